// The start-up loader over the sample content: its frame table and loading
// bar, the engine switch, the pause events, the command table and the
// language change; and the resources the game cannot start without, each
// ending the process with the start-failure status and its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../frontend/RecordingHandler.h"
#include "FrameDriver.h"
#include "TestSupport.h"
#include "content/ContentSet.h"
#include "content/SampleContent.h"
#include "content/Texts.h"
#include "game/app/KMFrolic2Go.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/KitErrors.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"
#include "profile/rms/RecordStore.h"

namespace apptest {
namespace {

using app::KMFrolic2Go;
using kit::ToolkitCanvas;

constexpr uint32_t FILL = 0xFF000000u | KMFrolic2Go::BAR_FILL_COLOUR;
constexpr uint32_t FRAME = 0xFF000000u | KMFrolic2Go::BAR_FRAME_COLOUR;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr int32_t BAR_ROW = 300;

// The sample set without sounds and handset fonts, with changes.
void writeSample(const std::string& folder, const std::function<void(content::ContentSet&)>& change = {}) {
    content::ContentSet set;
    content::addSampleContent(set, {.sounds = false, .profileFonts = false});
    if (change) change(set);
    set.writeTo(folder);
}

// Filled pixels of the bar, counted along its middle row from its left end.
int32_t barFill(const kittest::FrameDriver& driver) {
    int32_t n = 0;
    while (driver.pixel(52 + n, BAR_ROW) == FILL) ++n;
    return n;
}

class Loader : public frontendtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writeSample(dir.path());
        ToolkitCanvas::clearResourceCaches();
        ToolkitCanvas::initToolkit();
        kit::ImageFactory::resetForTests();
        resetHandlers();
        cwd.emplace(dir.path());
    }
    void TearDown() override {
        cwd.reset();
        resetHandlers();
        ToolkitCanvas::setLanguage(0);
        ToolkitCanvas::clearResourceCaches();
        EngineTest::TearDown();
    }
    static void resetHandlers() {
        frontend::MenuHost::resetForTests();
        frontend::GameApp::resetForTests();
        rms::RecordStore::resetForTests();
    }
    // Frames 1 to 12: armed, the ten steps, the end.
    void load(KMFrolic2Go& m) { driver.run(m, 12, 40); }

    kittest::FakeGameClock clock;
    kittest::FrameDriver driver{clock};
    std::optional<testsupport::ScopedChdir> cwd;
};

TEST_F(Loader, FrameTableBarAndHandOver) {
    KMFrolic2Go m;
    driver.run(m, 1, 40);
    EXPECT_TRUE(m.loading);
    EXPECT_EQ(m.loaderStep, 0);
    EXPECT_EQ(barFill(driver), 0);
    EXPECT_EQ(driver.pixel(50, BAR_ROW), FRAME);
    EXPECT_EQ(driver.pixel(51, BAR_ROW), WHITE);
    EXPECT_EQ(driver.pixel(10, 10), WHITE);

    for (int32_t step = 0; step < KMFrolic2Go::LOADER_STEPS; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        driver.run(m, 1, 40);
        EXPECT_EQ(m.loaderStep, step + 1);
        EXPECT_EQ(barFill(driver), (step + 1) * 5 * 696 / 100);
    }
    EXPECT_TRUE(m.altFont && m.mainFont && m.accentFont && m.fourthFont);
    // The world's three fonts are the front end's (the world's own set
    // stays the lists' defaults).
    EXPECT_TRUE(frontend::MenuList::defaultTitleFont);
    EXPECT_EQ(world::GameWorld::altFont, m.altFont);
    EXPECT_EQ(world::GameWorld::mainFont, m.mainFont);
    EXPECT_EQ(world::GameWorld::accentFont, m.accentFont);
    // The world draws through a play-screen view of its own.
    EXPECT_NE(dynamic_cast<view::GameView*>(world::GameWorld::view), nullptr);
    EXPECT_EQ(m.menuHost->gameApp, m.gameApp.get());
    EXPECT_EQ(m.gameApp->frontEndHandler, m.menuHost.get());
    EXPECT_TRUE(frontend::MenuList::defaultUpArrow && frontend::MenuList::defaultRightArrow);
    EXPECT_TRUE(m.commandTableLoaded);
    EXPECT_TRUE(m.frontEngine && m.gameEngine);
    EXPECT_EQ(kit::ImageFactory::pendingImageCount(), 0);

    // Frame 12 ends the loader and paints nothing.
    driver.graphics().setColor(0x123456);
    driver.graphics().fillRect(0, 0, 1, 1);
    driver.run(m, 1, 40);
    EXPECT_TRUE(m.loaded);
    EXPECT_FALSE(m.loading);
    EXPECT_EQ(m.currentEngine, nullptr);
    EXPECT_EQ(driver.pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(barFill(driver), 348);

    // Frame 13: the front-end engine is current; the bar goes on from 50 %.
    driver.run(m, 1, 40);
    EXPECT_EQ(m.currentEngine, m.frontEngine.get());
    m.engineLoadPercent = 37;
    m.paintFrame(driver.graphics());
    EXPECT_EQ(barFill(driver), 473);
    m.engineLoadPercent = -1;
    driver.run(m, 1, 40);
    EXPECT_EQ(m.engineLoadPercent, -1);
}

TEST_F(Loader, SelectMenusAndPauseEvents) {
    KMFrolic2Go m;
    driver.run(m, 2, 40);
    m.appEvent(0);  // dropped while loading
    load(m);
    driver.run(m, 1, 40);
    ASSERT_EQ(m.currentEngine, m.frontEngine.get());

    m.selectMenus(3);
    driver.run(m, 1, 40);
    EXPECT_EQ(m.currentEngine, m.frontEngine.get());
    m.selectMenus(2);
    EXPECT_EQ(m.currentEngine, m.frontEngine.get());
    driver.run(m, 1, 40);
    EXPECT_EQ(m.currentEngine, m.gameEngine.get());

    // 0 and 1 reach the current handler's onPause (the in-game one marks
    // its pause), 2 and 3 nothing.
    for (int event : {0, 1, 2, 3}) {
        SCOPED_TRACE(event);
        frontend::GameApp::paused = false;
        m.appEvent(event);
        EXPECT_EQ(frontend::GameApp::paused, event <= 1);
    }
    frontend::GameApp::paused = false;
}

TEST_F(Loader, MissingListMarkIsTheDefaultSpriteAndTheLoaderGoesOn) {
    writeSample(dir.path(), [](content::ContentSet& set) { set.put(0x5D0004, {1, 2, 3}); });
    ToolkitCanvas::clearResourceCaches();
    view::GameView::resetLoggedIdsForTests();
    KMFrolic2Go m;
    testing::internal::CaptureStderr();
    driver.run(m, 4, 40);  // armed, steps 0 to 2
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.loaderStep, 3);
    ASSERT_TRUE(frontend::MenuList::defaultUpArrow);
    EXPECT_NE(err.find("r93 entry 4"), std::string::npos) << err;
    view::GameView::resetLoggedIdsForTests();
}

// A command table's bytes: count, then entries (command, text, icon, kind).
lang::Bytes table(int32_t count, const std::vector<content::Command>& entries, size_t cut = 0) {
    lang::Bytes b = content::commandTable(entries);
    b[0] = uint8_t(count);
    b.resize(b.size() - cut);
    return b;
}

TEST_F(Loader, CommandTableReadsWholeEntriesOnly) {
    const content::Command a{40, content::textId(0, 92), -1, 2}, b{41, -1, -1, 3}, c{42, -2, -1, 1};
    struct Case {
        const char* name;
        lang::Bytes bytes;
        std::vector<int32_t> defined;  // commands with a kind entry afterwards
        bool reported;
    };
    const Case cases[] = {
        {"two entries in 21 bytes", table(2, {a, b}), {40, 41}, false},
        {"two declared, 20 bytes", table(2, {a, b}, 1), {40}, true},
        {"three declared, two there", table(3, {a, b}), {40, 41}, true},
        {"count 0", table(0, {a, b}), {}, false},
        {"negative count", table(-1, {a, b}), {}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        writeSample(dir.path(), [&](content::ContentSet& set) { set.put(KMFrolic2Go::COMMAND_TABLE, k.bytes); });
        ToolkitCanvas::clearResourceCaches();
        ToolkitCanvas::commandTable.clear();
        KMFrolic2Go m;
        testing::internal::CaptureStderr();
        m.loadCommandTable();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(!err.empty(), k.reported) << err;
        EXPECT_TRUE(m.commandTableLoaded);
        for (int32_t cmd : {40, 41, 42}) {
            const bool expected = std::find(k.defined.begin(), k.defined.end(), cmd) != k.defined.end();
            EXPECT_EQ(ToolkitCanvas::commandTable.get(cmd | ToolkitCanvas::KIND_KEY).has_value(), expected) << cmd;
        }
    }

    // Labels: a text, none for -1 (its text id and kind still stored), the
    // empty text for -2.
    writeSample(dir.path(), [&](content::ContentSet& set) { set.put(KMFrolic2Go::COMMAND_TABLE, table(3, {a, b, c})); });
    ToolkitCanvas::clearResourceCaches();
    ToolkitCanvas::commandTable.clear();
    KMFrolic2Go m;
    m.loadCommandTable();
    const auto label = [](int32_t cmd) { return ToolkitCanvas::commandTable.get(cmd | ToolkitCanvas::LABEL_KEY); };
    ASSERT_TRUE(label(40));
    EXPECT_EQ(std::get<lang::String16>(*label(40)), u"Play");
    EXPECT_FALSE(label(41));
    EXPECT_EQ(std::get<int32_t>(*ToolkitCanvas::commandTable.get(41)), -1);
    EXPECT_EQ(std::get<int32_t>(*ToolkitCanvas::commandTable.get(41 | ToolkitCanvas::KIND_KEY)), 3);
    ASSERT_TRUE(label(42));
    EXPECT_EQ(std::get<lang::String16>(*label(42)), u"");
}

TEST_F(Loader, ChangeLanguage) {
    KMFrolic2Go m;
    // Before the loader has finished: no engine to reset, the table is read
    // in the new language.
    m.changeLanguage(1);
    EXPECT_EQ(ToolkitCanvas::getLanguage(), 1);
    EXPECT_TRUE(m.commandTableLoaded);
    const auto backLabel = [] {
        const auto label = ToolkitCanvas::commandTable.get(2 | ToolkitCanvas::LABEL_KEY);
        return label ? std::get<lang::String16>(*label) : lang::String16();
    };
    EXPECT_EQ(backLabel(), u"Retour");

    // Outside the languages found: nothing changes.
    for (int32_t index : {-1, 3, 127}) {
        SCOPED_TRACE(index);
        m.changeLanguage(index);
        EXPECT_EQ(ToolkitCanvas::getLanguage(), 1);
        EXPECT_TRUE(m.commandTableLoaded);
    }

    // Once loaded, both engines' lists are dropped and rebuilt.
    load(m);
    driver.run(m, 3, 40);
    ASSERT_TRUE(m.frontEngine);
    const int32_t screen = m.frontEngine->currentScreen;
    m.changeLanguage(2);
    EXPECT_EQ(ToolkitCanvas::getLanguage(), 2);
    EXPECT_EQ(backLabel(), u"Zur\u00FCck");
    EXPECT_EQ(m.frontEngine->currentScreen, -1);
    EXPECT_EQ(m.frontEngine->pendingScreen == -1 ? screen : m.frontEngine->pendingScreen, screen);
}

// Each resource the game cannot start without, missing or damaged: the
// process ends with the start-failure status, naming it (a step that kept
// failing would be tried again on every frame behind a frozen bar).
TEST(LoaderDeathTest, FatalResourcesEndWithTheirName) {
    struct Case {
        const char* name;
        std::function<void(content::ContentSet&)> change;
        int32_t lastStep;
        const char* message;
        // Done to the folder once the content is written.
        std::function<void(const std::string&)> damage = {};
    };
    const lang::Bytes junk = {1, 2, 3};
    const auto cutToHalf = [](const std::string& file) {
        const std::string bytes = testsupport::readFile(file);
        testsupport::writeFile(file, bytes.substr(0, bytes.size() / 2));
    };
    const Case cases[] = {
        {"palettes pack missing", {}, 0, "Missing game resource: palettes: r93 entry 55 not read",
         [](const std::string& folder) { std::filesystem::remove(folder + "/r93"); }},
        {"palette missing", [](content::ContentSet& s) { s.put(0x5D0037, {0x00, 0x5D, 0x7F, 0x00}); }, 0,
         "Missing game resource: palettes: r93 entry 32512 not read"},
        {"command table empty", [](content::ContentSet& s) { s.put(0x5D0032, {}); }, 8,
         "Missing game resource: r93 entry 50"},
        {"font description damaged", [&](content::ContentSet& s) { s.put(0x50002, junk); }, 1,
         "Missing game resource: game font r5 entry 2"},
        {"glyph sheet damaged", [&](content::ContentSet& s) { s.put(0x40000, junk); }, 1,
         "Missing game resource: game font r4 entry 0"},
        {"front-end menu damaged", [&](content::ContentSet& s) { s.put(0xC000C, junk); }, 5, "r12 entry 12"},
        {"in-game menu damaged", [&](content::ContentSet& s) { s.put(0xC000B, junk); }, 6, "r12 entry 11"},
        {"font pack removed", {}, 1,
         "Missing game resource: game font r5 entry 3 \\(the pack file .*/r5 is missing\\)",
         [](const std::string& folder) { std::filesystem::remove(folder + "/r5"); }},
        {"font pack cut", {}, 1,
         "Missing game resource: game font r5 entry 3 \\(the pack file .*/r5 is [0-9]+ bytes long, shorter than "
         "the [0-9]+ bytes its header declares\\)",
         [&](const std::string& folder) { cutToHalf(folder + "/r5"); }},
        {"menu pack cut", {}, 5,
         "Missing game resource: r12 entry 12 \\(the pack file .*/r12 is [0-9]+ bytes long, shorter than the "
         "[0-9]+ bytes its header declares\\)",
         [&](const std::string& folder) { cutToHalf(folder + "/r12"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testsupport::TempDir folder;
        writeSample(folder.path(), k.change);
        if (k.damage) k.damage(folder.path());
        const auto run = [&] {
            host::setProgramFolderForTests(folder.path());
            ToolkitCanvas::clearResourceCaches();
            ToolkitCanvas::initToolkit();
            KMFrolic2Go m;
            for (int32_t step = 0; step <= k.lastStep; ++step) m.runLoaderStep(step);
        };
        EXPECT_EXIT(run(), testing::ExitedWithCode(kit::MISSING_RESOURCE_STATUS), k.message);
    }
}

}  // namespace
}  // namespace apptest
