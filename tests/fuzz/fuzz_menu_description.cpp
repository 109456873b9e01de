// Menu descriptions of any content: the engine either refuses one with a
// format error or reads it whole, and then builds every list screen's list,
// follows every target and runs the switches without reading outside the
// description. The pack folder is empty, so pictures named by image specs
// are missing (and left out).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/frontend/MenuEngine.h"
#include "game/kit/KitErrors.h"
#include "host/FileIO.h"

namespace {

using frontend::MenuHandler;
using frontend::MenuList;

// The static's initializer runs once per process, on the first input, so later calls cost nothing.
// The process id in the name keeps fuzzers running side by side out of each other's folder.
void emptyFolder() {
    static const bool made = [] {
        std::string d =
            (std::filesystem::temp_directory_path() / ("fuzz_menu." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(d);
        host::setProgramFolderForTests(d);
        // atexit takes a plain function, so the lambda captures nothing and asks the host for the
        // folder again. The error_code overload keeps a failed removal from throwing during exit,
        // which would end the process abnormally.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(host::programFolder(), ec);
        });
        return true;
    }();
    (void)made;
}

// Fills the lists as a handler does, answers every question alike.
class FillingHandler final : public MenuHandler {
public:
    void onPause() override {}
    int32_t getGroupLoadSteps(int32_t) override { return 1; }
    void unloadGroup(int32_t) override {}
    // Even nodes hold and odd ones do not, so one description can reach both outcomes. A negative
    // odd node leaves remainder -1 and also fails.
    bool testCondition(int32_t node) override { return node % 2 == 0; }
    void doAction(int32_t, int32_t) override {}
    // The strict comparison means no group is part of itself, and two groups are never part of
    // each other.
    bool isGroupPartOf(int32_t a, int32_t b) override { return a < b; }
    // Text id -1 yields a default-constructed Text, so items are filled both with and without real
    // words.
    Text getItemText(int32_t, int32_t textId, int32_t) override {
        return textId == -1 ? Text() : Text(u"item");
    }
    void keyEvent(int32_t, int32_t, int32_t) override {}
    void pointerEvent(int32_t, int32_t, int32_t, int32_t) override {}
    void screenEntered(int32_t, int32_t, const ListRef&) override {}
    // The bounds are the same for every list, whatever the description says.
    void listBuilt(int32_t, const ListRef& list) override { list->setBounds(0, 0, 300, 200); }
    int32_t updateScreen(int32_t, const ListRef&, int32_t) override { return -1; }
    void listPhase(int32_t, const ListRef&, int32_t) override {}
    // Only layout1 == 1 makes a text page; every other value, however odd, falls back to the menu
    // mode.
    void configureList(int32_t, const ListRef& list, int32_t layout1, int32_t count, int32_t layout2) override {
        list->initItems(layout1 == 1 ? MenuList::MODE_TEXT_PAGE : MenuList::MODE_MENU, count, layout2);
    }
    void addItem(int32_t, const ListRef& list, int32_t item, int32_t kind, Text text, Player animation, Icons,
                 int32_t value) override {
        list->setItemAnimation(item, kind, text, animation, value);
    }
    void addRangeItem(int32_t, const ListRef& list, int32_t item, Text text, Player animation, Icons,
                      int32_t current, int32_t maximum, int32_t value) override {
        list->setRangeItem(item, text, animation, current, maximum, value);
    }
    void addChoiceItem(int32_t, const ListRef& list, int32_t item, Text text, Player, Icons icons,
                       std::vector<Text> options, Player, Icons optionIcons, int32_t value) override {
        list->setChoiceItem(item, text, icons, options, optionIcons, value);
    }
    void setTitle(int32_t, const ListRef& list, Text title, Player animation, int32_t) override {
        list->setTitleAnimation(title, animation);
    }
    void setTitleImage(int32_t, const ListRef& list, Text title, ImageRef image, int32_t style) override {
        list->setTitleImage(title, image, style);
    }
    void paintScreen(int32_t, lcdui::Graphics&) override {}
    void paintList(int32_t, lcdui::Graphics&, const ListRef&) override {}
    void setListStyle(const ListRef& list, int32_t style) override { list->setStyle(style); }
    void setListSoftKey(const ListRef& list, int32_t command, int32_t side) override {
        list->defaultSoftKeys[size_t(side)] = command;
    }
    void paintLoading(lcdui::Graphics&, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void loadingChanged(bool) override {}
    int32_t getScreenLoadSteps(int32_t) override { return 0; }
    // Screens 1, 4, 7 and so on are disabled, so navigation meets both enabled and disabled
    // screens.
    bool isScreenEnabled(int32_t screen) override { return screen % 3 != 1; }
    void loadGroupStep(int32_t, int32_t) override {}
    int32_t getPrepareShare(int32_t) override { return 0; }
    bool isInHistory(int32_t) override { return true; }
    void loadScreenStep(int32_t, int32_t) override {}
    void screenLeaving(int32_t, int32_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The folder must be in place before the engine exists, so that no picture lookup can reach
    // real files.
    emptyFolder();
    // Declared ahead of the engine, so it is destroyed after it and stays valid for every
    // callback.
    FillingHandler handler;
    std::unique_ptr<frontend::MenuEngine> engine;
    try {
        // The engine gets its own copy of the input. Only the format error counts as a refusal:
        // any other exception leaves the target and is reported as a crash.
        engine = std::make_unique<frontend::MenuEngine>(std::make_shared<const lang::Bytes>(data, data + size),
                                                        handler, "fuzz");
    } catch (const kit::ResourceFormatException&) {
        return 0;
    }
    for (int32_t s = 0; s < engine->listScreenCount; ++s) engine->buildList(s);
    // Starting at -3 tries negative targets as well as each entry of the map. The size is cast to
    // a signed type because in an unsigned comparison -3 would become huge and the loop would
    // never run.
    for (int32_t t = -3; t < int32_t(engine->targetMap.size()); ++t) {
        engine->navigate(t);
        // Four updates of 40, 160 in all, let a switch begun by navigate move on before the next
        // target interrupts it.
        for (int frame = 0; frame < 4; ++frame) engine->updateMenu(40);
    }
    return 0;
}
