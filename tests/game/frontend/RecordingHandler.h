// A menu handler for the engine's tests: it writes every call it gets, with
// its arguments, into a log, answers from a script, and fills the lists the
// way a real handler does (slots, items, titles, soft keys, a layout), so
// that the lists can be driven by keys and the pointer. Texts come back as
// "#" + the text id. The engine test fixture builds descriptions with the
// content library's writer.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ListFixture.h"
#include "content/Menus.h"
#include "game/frontend/MenuEngine.h"
#include "game/frontend/MenuHandler.h"
#include "host/Emulator.h"

namespace frontendtest {

using frontend::MenuEngine;
using frontend::MenuHandler;
using ListRef = MenuHandler::ListRef;
using content::BranchRecord;
using content::JumpRecord;
using content::ListRecord;
using content::MenuWriter;
using I = content::MenuItem;
// Short name for the tables of menu descriptions, where a record has no target.
constexpr int32_t N = content::NO_TARGET;

// An item as the handler got it: record number, kind (0 plain, 1 text,
// 2 range, 3 choice), text id, value.
struct AddedItem {
    // Holds what the call log leaves out, the text id, while the log holds the range's current and
    // maximum and the number of options.
    int32_t item, kind, text, value;
    friend bool operator==(const AddedItem&, const AddedItem&) = default;
};

// gtest prints values in failed comparisons through this operator, which it finds because it lives
// in the namespace of AddedItem.
inline std::ostream& operator<<(std::ostream& os, const AddedItem& a) {
    return os << "{item " << a.item << ", kind " << a.kind << ", text " << a.text << ", value " << a.value << "}";
}

// Each callback first logs itself and then answers or fills the list, so the order of `calls` is
// the order in which the engine called. Keys missing from the script have a fixed answer, so a
// test sets only what it cares about.
class RecordingHandler final : public MenuHandler {
public:
    // ---- The script ----------------------------------------------------------------------
    std::map<int32_t, int32_t> groupSteps, screenSteps, prepareShares;
    // Ordered pairs (a, b) as the engine asks them: an entry {1, 2} does not answer the question
    // for {2, 1}.
    std::set<std::pair<int32_t, int32_t>> partOf;
    std::map<int32_t, bool> conditions;   // default false
    std::set<int32_t> disabledScreens;    // isScreenEnabled false
    std::set<int32_t> notInHistory;       // isInHistory false
    std::deque<int32_t> updates;          // updateScreen's results, then -1
    // Optional hooks, run after the step is logged; left empty, they are skipped.
    std::function<void(int32_t, int32_t)> onGroupStep, onScreenStep;
    // Lays the list out once it is built; the default places it at (0, 0)
    // in 300 x 400.
    std::function<void(const ListRef&)> layout = [](const ListRef& l) { l->setBounds(0, 0, 300, 400); };

    // ---- What it got ---------------------------------------------------------------------
    std::vector<std::string> calls;
    // Items per screen, as added.
    std::map<int32_t, std::vector<AddedItem>> items;
    // Kept apart from `calls`, so take() does not empty it and the indices of percentOf run over
    // the handler's whole life.
    std::vector<int32_t> loadingPercents;
    // A bad index throws std::out_of_range, a negative one too, since it becomes a huge size_t.
    int32_t percentOf(int32_t index) const { return loadingPercents.at(size_t(index)); }

    // Hands the log over and leaves it empty, so the next take() or count() sees only later calls.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    // Matches the start of an entry only. A bare name also counts longer names, so "setTitle"
    // includes the setTitleImage calls and "testCondition 1" includes node 12; a trailing space or
    // comma narrows it.
    int32_t count(const std::string& prefix) const {
        int32_t n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    // Undoes getItemText: "#12" gives 12 and a missing text -1. Any other text without a number
    // after its first character makes std::stoi throw.
    static int32_t textIdOf(const Text& t) { return t ? std::stoi(lang::toUtf8(t->substr(1))) : -1; }

    void onPause() override { log("onPause"); }
    int32_t getGroupLoadSteps(int32_t group) override {
        log("getGroupLoadSteps", {group});
        return answer(groupSteps, group);
    }
    void unloadGroup(int32_t group) override { log("unloadGroup", {group}); }
    // Looks the node up with find rather than [], so asking about an unknown node does not add it
    // to the script.
    bool testCondition(int32_t node) override {
        log("testCondition", {node});
        auto it = conditions.find(node);
        return it != conditions.end() && it->second;
    }
    void doAction(int32_t screen, int32_t target) override { log("doAction", {screen, target}); }
    bool isGroupPartOf(int32_t a, int32_t b) override {
        log("isGroupPartOf", {a, b});
        return partOf.count({a, b}) > 0;
    }
    Text getItemText(int32_t screen, int32_t textId, int32_t item) override {
        log("getItemText", {screen, textId, item});
        // A negative id means no text, which textIdOf later turns into -1 again.
        if (textId < 0) return std::nullopt;
        return lang::toUtf16("#" + std::to_string(textId));
    }
    void keyEvent(int32_t screen, int32_t key, int32_t type) override { log("keyEvent", {screen, key, type}); }
    void pointerEvent(int32_t screen, int32_t x, int32_t y, int32_t type) override {
        log("pointerEvent", {screen, x, y, type});
    }
    void screenEntered(int32_t oldScreen, int32_t newScreen, const ListRef& list) override {
        log("screenEntered", {oldScreen, newScreen, list ? 1 : 0});
    }
    // Runs the layout on the finished list. A test can replace it to place the list elsewhere, or
    // set it empty to leave the bounds alone.
    void listBuilt(int32_t screen, const ListRef& list) override {
        log("listBuilt", {screen});
        if (layout) layout(list);
    }
    // Takes one scripted result per call, oldest first. Once the queue is empty it returns -1, so
    // frames after the scripted ones bring no new result.
    int32_t updateScreen(int32_t screen, const ListRef&, int32_t frameTime) override {
        log("updateScreen", {screen, frameTime});
        if (updates.empty()) return -1;
        const int32_t r = updates.front();
        updates.pop_front();
        return r;
    }
    void listPhase(int32_t screen, const ListRef&, int32_t phase) override { log("listPhase", {screen, phase}); }
    // Starts a list over: the slots are set up for count items before the engine adds them, and
    // the recorded items of the screen are dropped, so a list built twice does not show its items
    // double.
    void configureList(int32_t screen, const ListRef& list, int32_t layout1, int32_t count, int32_t layout2) override {
        log("configureList", {screen, layout1, count, layout2});
        list->initItems(layout1, count, layout2);
        items[screen].clear();
    }
    // Kind 0 becomes a plain row and any other kind a label row. The log has the numbers only; the
    // text id goes into `items`.
    void addItem(int32_t screen, const ListRef& list, int32_t item, int32_t kind, Text text, Player, Icons icons,
                 int32_t value) override {
        log("addItem", {screen, item, kind, value});
        items[screen].push_back({item, kind, textIdOf(text), value});
        list->setItemImages(item, kind == 0 ? MenuList::KIND_PLAIN : MenuList::KIND_LABEL, text, icons, value);
    }
    // Recorded as kind 2, with value in AddedItem; current and maximum appear only in the log, as
    // in "addRangeItem 4,0,3,5,7".
    void addRangeItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player, Icons icons,
                      int32_t current, int32_t maximum, int32_t value) override {
        log("addRangeItem", {screen, item, current, maximum, value});
        items[screen].push_back({item, 2, textIdOf(text), value});
        list->setRangeItemImages(item, text, icons, current, maximum, value);
    }
    // Logs how many options came, not their texts; the options themselves go to the list. Recorded
    // as kind 3.
    void addChoiceItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player, Icons icons,
                       std::vector<Text> options, Player, Icons optionIcons, int32_t value) override {
        log("addChoiceItem", {screen, item, int32_t(options.size()), value});
        items[screen].push_back({item, 3, textIdOf(text), value});
        list->setChoiceItem(item, text, icons, options, optionIcons, value);
    }
    // The style is only logged here, while setTitleImage also passes it on to the list.
    void setTitle(int32_t screen, const ListRef& list, Text title, Player animation, int32_t style) override {
        log("setTitle", {screen, style});
        list->setTitleAnimation(title, animation);
    }
    void setTitleImage(int32_t screen, const ListRef& list, Text title, ImageRef image, int32_t style) override {
        log("setTitleImage", {screen, style});
        list->setTitleImage(title, image, style);
    }
    // Painting callbacks draw nothing, so what appears on the target comes from the engine and the
    // lists.
    void paintScreen(int32_t screen, lcdui::Graphics&) override { log("paintScreen", {screen}); }
    void paintList(int32_t screen, lcdui::Graphics&, const ListRef&) override { log("paintList", {screen}); }
    void setListStyle(const ListRef& list, int32_t style) override {
        log("setListStyle", {style});
        list->setStyle(style);
    }
    // `side` is used directly as the index into the list's default soft keys.
    void setListSoftKey(const ListRef& list, int32_t command, int32_t side) override {
        log("setListSoftKey", {command, side});
        list->defaultSoftKeys[size_t(side)] = command;
    }
    void paintLoading(lcdui::Graphics&, int32_t percent, int32_t from, int32_t to, int32_t fromGroup,
                      int32_t toGroup) override {
        log("paintLoading", {percent, from, to, fromGroup, toGroup});
        loadingPercents.push_back(percent);
    }
    void loadingChanged(bool started) override { log("loadingChanged", {started ? 1 : 0}); }
    int32_t getScreenLoadSteps(int32_t screen) override {
        log("getScreenLoadSteps", {screen});
        return answer(screenSteps, screen);
    }
    // Both this and isInHistory answer true unless the screen is listed, the opposite of
    // testCondition, which needs an entry to be true.
    bool isScreenEnabled(int32_t screen) override {
        log("isScreenEnabled", {screen});
        return disabledScreens.count(screen) == 0;
    }
    void loadGroupStep(int32_t group, int32_t step) override {
        log("loadGroupStep", {group, step});
        // By now the step is in the log, so a hook that throws or reads `calls` finds its own
        // entry there.
        if (onGroupStep) onGroupStep(group, step);
    }
    int32_t getPrepareShare(int32_t screen) override {
        log("getPrepareShare", {screen});
        return answer(prepareShares, screen);
    }
    bool isInHistory(int32_t screen) override {
        log("isInHistory", {screen});
        return notInHistory.count(screen) == 0;
    }
    void loadScreenStep(int32_t screen, int32_t step) override {
        log("loadScreenStep", {screen, step});
        if (onScreenStep) onScreenStep(screen, step);
    }
    void screenLeaving(int32_t from, int32_t to) override { log("screenLeaving", {from, to}); }

private:
    // A group or screen without an entry answers 0: no load steps, no prepare share.
    static int32_t answer(const std::map<int32_t, int32_t>& m, int32_t key) {
        auto it = m.find(key);
        return it == m.end() ? 0 : it->second;
    }
    // Writes the name, a space and the arguments joined by commas, such as "addItem 3,0,1,7";
    // without arguments the name stands alone. Tests compare these strings, so a change of format
    // breaks them.
    void log(const std::string& name, std::initializer_list<int32_t> args = {}) {
        std::string s = name;
        const char* sep = " ";
        for (int32_t a : args) {
            s += sep + std::to_string(a);
            sep = ",";
        }
        calls.push_back(s);
    }
};

// Engines over descriptions written in the test, a recording handler, the
// commands 0 (select kind) and 2 (back kind), and the host's full-screen
// state reset.
class EngineTest : public ListTest {
public:
    static constexpr int32_t SELECT = 0, BACK = 2;

    void SetUp() override {
        ListTest::SetUp();
        // A new handler value in the same member, so script and log start empty while references
        // to the member stay valid.
        handler = RecordingHandler();
        MenuEngine::resetForTests();
        // The full-screen flags are static and would carry over from one test to the next, so they
        // are cleared both here and in TearDown.
        host::Emulator::emuFullScreenEnabled = false;
        host::Emulator::emuToggleScreen = false;
        defineCommand(SELECT, 0);
        defineCommand(BACK, 2);
    }
    // Undoes SetUp in reverse: the engine and host state first, the base fixture last.
    void TearDown() override {
        MenuEngine::resetForTests();
        host::Emulator::emuFullScreenEnabled = false;
        host::Emulator::emuToggleScreen = false;
        ListTest::TearDown();
    }

    // Frames until no switch is pending and nothing loads (at most 50).
    static void settle(MenuEngine& engine) {
        // Runs no frame when the engine is already settled. After 50 frames of 40 ms it gives up
        // without a failure, so a test has to check the screen it expects.
        for (int i = 0; i < 50 && (engine.loading || engine.pendingScreen != -1); ++i) engine.updateMenu(40);
    }

    // A frame whose screen result is target, then frames until settled.
    void result(MenuEngine& engine, int32_t target) {
        // Goes to the end of the queue: results scripted earlier are used first, so the queue
        // should be empty for target to count in this frame.
        handler.updates.push_back(target);
        engine.updateMenu(40);
        settle(engine);
    }
    // The current list raises an item event of value; a frame, then frames
    // until settled.
    static void itemEvent(MenuEngine& engine, int32_t value) {
        // Puts the event into the list directly, without key or pointer input. currentList must be
        // set, so the engine has to be settled on a screen with a list.
        engine.currentList->pendingEvent = {MenuList::EVENT_ITEM, value};
        engine.currentList->eventPending = true;
        engine.updateMenu(40);
        settle(engine);
    }

    // Copies the bytes into shared, constant storage, so the caller's buffer may go away. Each
    // engine gets the fixture's one handler, so the calls of several engines end up in one log.
    std::unique_ptr<MenuEngine> engineOver(const lang::Bytes& bytes) {
        return std::make_unique<MenuEngine>(std::make_shared<const lang::Bytes>(bytes), handler, "test");
    }

    RecordingHandler handler;
};

}  // namespace frontendtest
