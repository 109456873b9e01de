// The world's screens: the results list, the level strip and the message
// panel, the key and pointer handlers of the level and world-select
// screens, their staged set-up and the world-select flow, with texts "t<id>"
// in a pack folder of the test's own and the progress store in it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LevelScene.h"
#include "TestSupport.h"
#include "content/ContentSet.h"
#include "content/Progress.h"
#include "game/frontend/MenuList.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/TuningTables.h"
#include "host/FileIO.h"
#include "lang/Lang.h"
#include "profile/rms/RecordStore.h"

namespace worldtest {
namespace {

using frontend::MenuList;
using kit::ToolkitCanvas;
using world::TuningTables;
using Keys = std::multiset<int32_t>;

constexpr int32_t LEFT = 0x1, RIGHT = 0x2, UP = 0x4, DOWN = 0x8, FIRE = 0x10, SWAP = 0x200, SKIP = 0x400;

std::string narrow(const lang::String16& s) {
    std::string out;
    for (char16_t c : s) out += char(c);
    return out;
}

std::string joined(const std::optional<std::vector<lang::String16>>& lines) {
    std::string out;
    if (!lines) return out;
    for (const lang::String16& l : *lines) out += (out.empty() ? "" : "/") + narrow(l);
    return out;
}

// An item as "text", "text=value" for a table row, "pic" for a picture and
// "!text" for a highlighted line; the items joined by " | ".
std::string describe(const MenuList& list) {
    std::string out;
    for (int32_t i = 0; i < list.itemCount; ++i) {
        const size_t s = size_t(i);
        const int32_t kind = list.itemKinds[s];
        if (kind == MenuList::KIND_EMPTY) continue;
        std::string item;
        if (kind == MenuList::KIND_TABLE_ROW) {
            const auto& cells = list.tableCellLines.size() > s ? list.tableCellLines[s] : std::nullopt;
            if (cells)
                for (size_t c = 0; c < cells->size(); ++c) item += (c ? "=" : "") + joined((*cells)[c]);
            else if (list.tableCellTexts.size() > s && list.tableCellTexts[s])
                for (size_t c = 0; c < list.tableCellTexts[s]->size(); ++c)
                    item += (c ? "=" : "") + narrow((*list.tableCellTexts[s])[c].value_or(u""));
        } else if (list.itemLines[s] || list.itemTexts[s]) {
            item = list.itemLines[s] ? joined(list.itemLines[s]) : narrow(*list.itemTexts[s]);
            if (kind == MenuList::KIND_LABEL_2) item = "!" + item;
        } else {
            item = list.itemAnimations[s] ? "pic" : "?";
        }
        out += (out.empty() ? "" : " | ") + item;
    }
    return out;
}

std::string titleOf(const MenuList& list) {
    if (list.titleLines) return joined(list.titleLines);
    return list.titleText ? narrow(*list.titleText) : "";
}

// A one-animation sprite the view hands out as a picture.
GameWorld::Sprite picture() {
    // One frame of one filled box: hotspot 0, 0, 8 x 8, 100 ms.
    std::vector<int16_t> a = {0, 0, 8, 8, 1, 7, 100, 0, 1, 2, 0x11, 0x2233, 0, 0, 8, 8};
    kit::AnimationSet set{std::make_shared<const std::vector<int16_t>>(std::move(a))};
    return std::make_shared<kit::AnimationPlayer>(set, true);
}

class Screens : public LevelScene {
protected:
    void SetUp() override {
        LevelScene::SetUp();
        GameWorld::mainFont = GameWorld::altFont = GameWorld::accentFont;
        rms::RecordStore::resetForTests();
        ToolkitCanvas::clearResourceCaches();
        ToolkitCanvas::setLanguage(0);
        host::setProgramFolderForTests(dir.path());
        cwd.emplace(dir.path());
        content::ContentSet set;
        for (int32_t id = 6; id <= 61; ++id)
            if (id != missingText) set.putText(0, id, "t" + std::to_string(id));
        set.putText(0, 0, "t0");
        set.writeTo(dir.path());
    }
    void TearDown() override {
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
        cwd.reset();
        rms::RecordStore::resetForTests();
        LevelScene::TearDown();
    }
    static Keys softKeys() {
        Keys k;
        for (int32_t c : {ToolkitCanvas::leftCommand.load(), ToolkitCanvas::rightCommand.load()})
            if (c != ToolkitCanvas::NO_COMMAND) k.insert(c);
        return k;
    }
    static void complete(int32_t world, int32_t level, int32_t mark = 1, int32_t best = 0) {
        GameWorld::levelRecords[size_t(GameWorld::levelSlot(world, level))][0] = mark;
        GameWorld::levelRecords[size_t(GameWorld::levelSlot(world, level))][1] = best;
    }
    static void completeWorld(int32_t world) {
        for (int32_t i = 0; i < TuningTables::worldLevels[size_t(world)].size(); ++i) complete(world, i);
    }

    // A text id the pack leaves out (none by default).
    int32_t missingText = -100;
    testsupport::TempDir dir;
    std::optional<testsupport::ScopedChdir> cwd;
    GameWorld world{GameWorld::Unbuilt{}};
};

// ---- The results list ------------------------------------------------------------------------

TEST_F(Screens, TheResultsListShowsTheLinesOfTheLevelKindAndTheRun) {
    struct Case {
        int32_t levelKind, levelMode;
        bool endless, failed;
        int32_t bestBefore;
        bool newEndlessBest;
        std::string title, items;
    };
    // Score inputs: longest chain 3, 12 popped, 65 s of play; level kind 0
    // scores 3 * 20 = 60 plus the par bonus of world 0 level 0 (200 - 65) * 5.
    const Case cases[] = {
        {0, 0, false, false, 0, false, "t8", "pic | pic | t7=735 | t9=3 | t10=01:05 | pic | !t6"},
        {0, 0, false, false, 735, false, "t8", "pic | pic | t7=735 | t9=3 | t10=01:05 | pic"},
        {0, 0, false, true, 0, false, "t47", "pic | t9=3 | t10=01:05 | pic"},
        {1, 0, false, true, 0, false, "t47", "pic | t11=12 | t7=1200"},
        {2, 0, false, false, 0, false, "t8", "pic | pic | t9=3 | t7=60 | !t6"},
        // Level kind 3 outside the special modes has no score lines.
        {3, 0, false, false, 9999, false, "t8", "pic | pic"},
        // The special modes list as level kind 0 does.
        {1, 9, false, false, 9999, false, "t8", "pic | pic | t7=1200 | t9=3 | t10=01:05 | pic"},
        // The endless run: its own score, the popped count and its best.
        {0, 0, true, true, 0, false, "t48", "pic | t7=750 | t9=3 | t11=12 | pic | t60=4000"},
        {0, 0, true, true, 0, true, "t48", "pic | t7=750 | t9=3 | t11=12 | pic | !t6"},
    };
    view.picture = picture();
    view.ratings = {picture(), picture(), picture()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        GameWorld::closeMenu();
        GameWorld::currentWorld = GameWorld::currentLevel = 0;
        GameWorld::levelKind = c.levelKind;
        GameWorld::levelMode = c.levelMode;
        GameWorld::endlessMode = c.endless;
        GameWorld::gameMode = c.failed ? GameWorld::MODE_FAILED : GameWorld::MODE_COMPLETE;
        GameWorld::longestChain = 3;
        GameWorld::chainCount = 0;
        GameWorld::bubblesPopped = 12;
        GameWorld::playTime = 65000;
        GameWorld::bestScoreBefore = c.bestBefore;
        GameWorld::endlessBestScore = 4000;
        GameWorld::newEndlessBest = c.newEndlessBest;
        GameWorld::openResultsList(c.failed);
        ASSERT_NE(GameWorld::menuList, nullptr);
        EXPECT_EQ(titleOf(*GameWorld::menuList), c.title);
        EXPECT_EQ(describe(*GameWorld::menuList), c.items);
        EXPECT_EQ(GameWorld::menuState, 1);
        EXPECT_EQ(GameWorld::messagePanelWidth, 640);
        EXPECT_EQ(GameWorld::messagePanelHeight, c.failed ? 360 : 420);
    }
}

TEST_F(Screens, PlayTimesAreMinutesAndSecondsOfTwoDigits) {
    for (auto [ms, text] : {std::pair{65000, u"01:05"}, {600000, u"10:00"}, {999, u"00:00"}, {5999000, u"99:59"}})
        EXPECT_EQ(GameWorld::timeText(ms), text) << ms;
}

TEST_F(Screens, ASecondResultsListOrAPanelWhileOneIsShownChangesNothing) {
    GameWorld::openResultsList(false);
    const auto first = GameWorld::menuList;
    GameWorld::menuState = 500;
    GameWorld::openResultsList(true);
    GameWorld::openMessagePanel(nullptr, 43, 44, -1);
    EXPECT_EQ(GameWorld::menuList, first);
    EXPECT_EQ(GameWorld::menuState, 500);
}

TEST_F(Screens, AFailedLevelsListKeepsRetryAndQuitOnTheSoftKeys) {
    GameWorld::gameMode = GameWorld::MODE_FAILED;
    GameWorld::failClock = 2500;
    GameWorld::refreshSoftKeys();
    GameWorld::openResultsList(true);
    EXPECT_EQ(softKeys(), (Keys{GameWorld::COMMAND_RETRY, GameWorld::COMMAND_QUIT}));
}

// ---- The level strip and the message panel ----------------------------------------------------------

TEST_F(Screens, TheStripHasOneListPerLevelWithItsTitleAndState) {
    GameWorld::currentWorld = 1;
    complete(1, 0, 2, 4321);
    complete(1, 1, 1, 17);
    GameWorld::buildLevelStrip();
    const int32_t n = TuningTables::worldLevels[1].size();
    ASSERT_EQ(int32_t(GameWorld::levelStrip.size()), n);
    EXPECT_EQ(titleOf(*GameWorld::levelStrip[0]), "t58 2 - 1");
    EXPECT_EQ(titleOf(*GameWorld::levelStrip[size_t(n - 1)]), "t58 2 - " + std::to_string(n));
    EXPECT_EQ(describe(*GameWorld::levelStrip[0]), "t7/4321");
    EXPECT_EQ(describe(*GameWorld::levelStrip[1]), "t7/17");
    EXPECT_EQ(describe(*GameWorld::levelStrip[2]), "t15");
    EXPECT_EQ(describe(*GameWorld::levelStrip[3]), "t59");
    EXPECT_EQ(GameWorld::stripItemWidth, 640);
    EXPECT_GT(GameWorld::stripItemHeight, 0);
    EXPECT_LE(GameWorld::stripItemHeight, 300);
}

TEST_F(Screens, AMissingTextGivesNoItemOrAnEmptyLine) {
    missingText = 15;
    TearDown();
    SetUp();
    GameWorld::buildLevelStrip();
    ASSERT_GE(GameWorld::levelStrip.size(), 1u);
    EXPECT_EQ(describe(*GameWorld::levelStrip[0]), "");
    GameWorld::openMessagePanel(nullptr, 39, 15, 42);
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(titleOf(*GameWorld::menuList), "t39");
    EXPECT_EQ(describe(*GameWorld::menuList), "t42");
    // No title and no texts at all.
    GameWorld::closeMenu();
    GameWorld::openMessagePanel(nullptr, -1, -1, -1);
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(describe(*GameWorld::menuList), "");
}

TEST_F(Screens, AMessagePanelShowsItsIconAndTextsAndStartsOpening) {
    GameWorld::openMessagePanel(picture(), 39, 21, 30);
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(titleOf(*GameWorld::menuList), "t39");
    EXPECT_EQ(describe(*GameWorld::menuList), "pic | t21 | t30");
    EXPECT_EQ(GameWorld::menuState, 1);
    EXPECT_EQ(GameWorld::messagePanelHeight, 420);
}

// ---- Keys of the level screen ------------------------------------------------------------------

TEST_F(Screens, LevelKeysSetTheirBitsByGameMode) {
    struct Case {
        int32_t mode, key, events;
    };
    const Case cases[] = {
        {0, '#', SKIP}, {0, '*', SWAP}, {0, '4', LEFT}, {0, '6', RIGHT}, {0, '5', FIRE},
        {3, '2', UP | LEFT}, {3, '8', DOWN | RIGHT}, {5, '2', UP}, {5, '8', DOWN}, {-1, '2', UP},
        {0, 'a', 0}, {0, '1', 0}, {0, '0', 0},
    };
    for (const Case& c : cases) {
        GameWorld::gameMode = c.mode;
        GameWorld::levelEvents = GameWorld::uiFlags = 0;
        GameWorld::pointerAimed = false;
        world.levelKeyEvent(c.key, GameWorld::KEY_PRESS);
        EXPECT_EQ(GameWorld::levelEvents, c.events) << c.mode << " " << c.key;
        EXPECT_EQ(GameWorld::uiFlags, c.events) << c.mode << " " << c.key;
        EXPECT_TRUE(GameWorld::pointerAimed);
        // A repeat changes nothing.
        world.levelKeyEvent(c.key, GameWorld::KEY_REPEAT);
        EXPECT_EQ(GameWorld::levelEvents, c.events);
    }
}

TEST_F(Screens, ReleasingUpClearsTheHeldLeftAlthoughFourIsStillDown) {
    GameWorld::gameMode = GameWorld::MODE_PLAY;
    world.levelKeyEvent('4', GameWorld::KEY_PRESS);
    world.levelKeyEvent('2', GameWorld::KEY_PRESS);
    world.levelKeyEvent('2', GameWorld::KEY_RELEASE);
    EXPECT_EQ(GameWorld::uiFlags, 0);
    // Releases leave levelEvents alone; '*' and '5' have no held bit to clear.
    EXPECT_EQ(GameWorld::levelEvents, LEFT | UP);
    world.levelKeyEvent('*', GameWorld::KEY_PRESS);
    world.levelKeyEvent('*', GameWorld::KEY_RELEASE);
    world.levelKeyEvent('#', GameWorld::KEY_PRESS);
    world.levelKeyEvent('#', GameWorld::KEY_RELEASE);
    EXPECT_EQ(GameWorld::uiFlags, SWAP);
}

TEST_F(Screens, SteeringAndFiringInPlayMarkTheirProgressFlags) {
    for (auto [mode, flags] : {std::pair{0, 0x1C0}, {3, 0}}) {
        GameWorld::progressFlags = 0;
        GameWorld::gameMode = mode;
        for (int32_t k : {'4', '5', '6'}) world.levelKeyEvent(k, GameWorld::KEY_PRESS);
        EXPECT_EQ(GameWorld::progressFlags, flags) << mode;
    }
}

TEST_F(Screens, LevelCommandsByGameMode) {
    struct Case {
        int32_t mode, command, request, events;
    };
    const Case cases[] = {
        {0, 9, 1, 0}, {3, 9, 1, 0}, {2, 9, 0, 0}, {2, 1, 0, FIRE}, {5, 1, 0, FIRE},
        {0, 1, 0, 0}, {1, 23, 0, FIRE}, {1, 1, 0, 0}, {4, 9, 0, 0},
    };
    for (const Case& c : cases) {
        GameWorld::gameMode = c.mode;
        GameWorld::levelEvents = 0;
        world.worldRequest = 0;
        world.levelKeyEvent(c.command, GameWorld::KEY_COMMAND);
        EXPECT_EQ(world.worldRequest, c.request) << c.mode << " " << c.command;
        EXPECT_EQ(GameWorld::levelEvents, c.events) << c.mode << " " << c.command;
    }
}

TEST_F(Screens, QuittingAFailedLevelSavesClosesThePanelAndLeaves) {
    GameWorld::gameMode = GameWorld::MODE_FAILED;
    GameWorld::progressFlags = 0x20;
    GameWorld::openMessagePanel(nullptr, 47, -1, -1);
    ToolkitCanvas::setSoftKeys(GameWorld::COMMAND_QUIT, 0);
    world.levelKeyEvent(GameWorld::COMMAND_QUIT, GameWorld::KEY_COMMAND);
    EXPECT_EQ(world.worldRequest, 2);
    EXPECT_EQ(GameWorld::menuState, 0);
    EXPECT_EQ(GameWorld::menuList, nullptr);
    EXPECT_EQ(softKeys(), Keys{});
    const auto stored = content::storedProgress();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[3], 0x20);
}

TEST_F(Screens, KeysReachThePanelsListOnlyOnceItIsOpenAndThere) {
    GameWorld::gameMode = GameWorld::MODE_PLAY;
    GameWorld::openMessagePanel(nullptr, 43, 44, -1);
    // Still opening: no key for the list, but the bits are set.
    GameWorld::menuState = 500;
    world.levelKeyEvent(GameWorld::COMMAND_BACK, GameWorld::KEY_COMMAND);
    EXPECT_FALSE(GameWorld::menuList->eventPending);
    world.levelKeyEvent('6', GameWorld::KEY_PRESS);
    EXPECT_EQ(GameWorld::levelEvents, RIGHT);
    GameWorld::menuState = 1000;
    world.levelKeyEvent(GameWorld::COMMAND_BACK, GameWorld::KEY_COMMAND);
    // Fully open without a list (the opening may get there without one).
    GameWorld::menuList = nullptr;
    world.levelKeyEvent('5', GameWorld::KEY_PRESS);
    world.worldSelectKeyEvent('5', GameWorld::KEY_PRESS);
    EXPECT_EQ(GameWorld::menuState, 0);
}

// ---- Keys and pointer of the world-select screen ------------------------------------------------

TEST_F(Screens, WorldSelectPressesSetBitsAndReleasesClearOnlyTheirOwn) {
    for (int32_t k : {'#', '*', '2', '4', '5', '6', '8'}) world.worldSelectKeyEvent(k, GameWorld::KEY_PRESS);
    EXPECT_EQ(GameWorld::levelEvents, SKIP | SWAP | UP | LEFT | FIRE | RIGHT | DOWN);
    world.worldSelectKeyEvent('#', GameWorld::KEY_RELEASE);
    EXPECT_EQ(GameWorld::levelEvents, SWAP | UP | LEFT | FIRE | RIGHT | DOWN);
    world.worldSelectKeyEvent('6', GameWorld::KEY_REPEAT);
    world.worldSelectKeyEvent('4', GameWorld::KEY_RELEASE);
    EXPECT_EQ(GameWorld::levelEvents, SWAP | UP | FIRE | RIGHT | DOWN);
    EXPECT_EQ(GameWorld::uiFlags, 0);
}

TEST_F(Screens, WorldSelectCommandsByPanelState) {
    struct Case {
        int32_t panel, level, command, request, events;
    };
    // World 0 with one completed level: levels 0 and 1 are open.
    const Case cases[] = {
        {0, 0, 9, 1, 0},    {0, 0, 13, 4, 0},   {1, 0, 1, 0, FIRE}, {1, 1, 0, 0, FIRE},
        {1, 2, 0, 0, 0},    {1, 2, 32, 0, 0},   {1, 1, 32, 0, FIRE}, {0, 5, 32, 0, FIRE},
        {2, 5, 0, 0, FIRE}, {1, 2, 7, 0, 0},
    };
    complete(0, 0);
    for (const Case& c : cases) {
        GameWorld::panelState = c.panel;
        GameWorld::currentWorld = 0;
        GameWorld::currentLevel = c.level;
        GameWorld::levelEvents = 0;
        world.worldRequest = 0;
        world.worldSelectKeyEvent(c.command, GameWorld::KEY_COMMAND);
        EXPECT_EQ(world.worldRequest, c.request) << c.panel << " " << c.level << " " << c.command;
        EXPECT_EQ(GameWorld::levelEvents, c.events) << c.panel << " " << c.level << " " << c.command;
    }
}

TEST_F(Screens, BackFromTheStripGoesToWorldChoiceAndFromTheNoticeWithItsPanel) {
    for (auto [from, panel] : {std::pair{1, false}, {5, true}}) {
        GameWorld::closeMenu();
        GameWorld::panelState = from;
        view.overlayTimer = view.panelTimer = 77;
        GameWorld::levelEvents = FIRE;
        world.worldSelectKeyEvent(GameWorld::COMMAND_PANEL, GameWorld::KEY_COMMAND);
        EXPECT_EQ(GameWorld::panelState, 0);
        EXPECT_EQ(view.overlayTimer + view.panelTimer, 0);
        EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_NONE);
        EXPECT_EQ(GameWorld::levelEvents, 0);
        EXPECT_EQ(GameWorld::menuList != nullptr, panel) << from;
        if (panel) {
            EXPECT_EQ(titleOf(*GameWorld::menuList), "t50");
            EXPECT_EQ(softKeys(), Keys{GameWorld::COMMAND_BACK});
        } else {
            EXPECT_EQ(softKeys(), (Keys{GameWorld::COMMAND_QUIT, GameWorld::COMMAND_SELECT}));
        }
    }
}

TEST_F(Screens, ClosingTheWorldSelectPanelAndAfterTheEndingTheFadeOut) {
    for (auto [panel, after, keys] : {std::tuple{1, 1, Keys{5, 0}}, {4, 6, Keys{9}}}) {
        GameWorld::panelState = panel;
        GameWorld::endingClock = 900;
        GameWorld::openMessagePanel(nullptr, 46, 45, -1);
        GameWorld::levelEvents = LEFT;
        // Still below 2: nothing closes, no bits.
        GameWorld::menuState = 1;
        world.worldSelectKeyEvent('4', GameWorld::KEY_PRESS);
        EXPECT_EQ(GameWorld::levelEvents, LEFT | LEFT);
        GameWorld::levelEvents = 0;
        GameWorld::menuState = 600;
        world.worldSelectKeyEvent('4', GameWorld::KEY_PRESS);
        EXPECT_NE(GameWorld::menuList, nullptr);
        EXPECT_EQ(GameWorld::levelEvents, 0);
        world.worldSelectKeyEvent('5', GameWorld::KEY_PRESS);
        EXPECT_EQ(GameWorld::menuList, nullptr);
        EXPECT_EQ(GameWorld::menuState, 0);
        EXPECT_EQ(GameWorld::panelState, after);
        EXPECT_EQ(GameWorld::endingClock, panel == 4 ? 0 : 900);
        EXPECT_EQ(softKeys(), keys);
    }
}

class SelectPointer : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        view.regions.leftArrow = {10, 100, 40, 40};
        view.regions.rightArrow = {750, 100, 40, 40};
        view.regions.textBlock = {100, 300, 600, 100};
        view.regions.stripBand = {57, 0, 686, 600};
        // Tiles of 60 pixels from x 100 on the title row.
        for (int32_t i = 0; i < 9; ++i) view.tiles.push_back({100 + 60 * i, 90, 60, 60});
        complete(0, 0);
        complete(0, 1);
    }
};

TEST_F(SelectPointer, WorldChoicePressesTheArrowsAndTheText) {
    GameWorld::panelState = 0;
    for (auto [x, y, bits] : {std::tuple{20, 110, LEFT}, {760, 139, RIGHT}, {400, 350, FIRE}, {400, 450, 0},
                              {50, 110, 0}}) {
        GameWorld::levelEvents = 0;
        world.worldSelectPointerEvent(x, y, GameWorld::POINTER_PRESS);
        EXPECT_EQ(GameWorld::levelEvents, bits) << x << "," << y;
        GameWorld::levelEvents = 0;
        world.worldSelectPointerEvent(x, y, GameWorld::POINTER_DRAG);
        EXPECT_EQ(GameWorld::levelEvents, 0);
    }
}

TEST_F(SelectPointer, OnTheStripArrowsStopAtTheEndsAndTilesSelectOrStart) {
    GameWorld::panelState = 1;
    GameWorld::currentWorld = 0;
    const int32_t last = TuningTables::worldLevels[0].size() - 1;
    struct Case {
        int32_t level, x, type, bits, levelAfter;
    };
    const Case cases[] = {
        {0, 20, 0, 0, 0},          {3, 20, 0, LEFT, 3},       {last, 760, 0, 0, last},
        {0, 760, 0, RIGHT, 0},     {0, 100 + 60 * 4, 0, 0, 4}, {2, 100 + 60 * 2, 0, FIRE, 2},
        {3, 100 + 60 * 3, 0, 0, 3}, {2, 100 + 60 * 2, 6, 0, 2}, {2, 100 + 60 * 5, 6, 0, 5},
    };
    for (const Case& c : cases) {
        GameWorld::currentLevel = c.level;
        GameWorld::levelEvents = 0;
        world.worldSelectPointerEvent(c.x, 110, c.type);
        EXPECT_EQ(GameWorld::levelEvents, c.bits) << c.level << " " << c.x << " " << c.type;
        EXPECT_EQ(GameWorld::currentLevel, c.levelAfter) << c.level << " " << c.x << " " << c.type;
    }
}

TEST_F(SelectPointer, ADragAcrossTheStripSelectsTileByTileAndNeverStarts) {
    GameWorld::panelState = 1;
    GameWorld::currentLevel = 0;
    world.worldSelectPointerEvent(130, 110, GameWorld::POINTER_PRESS);
    std::vector<int32_t> seen;
    for (int32_t x = 130; x < 100 + 60 * 9; x += 20) {
        world.worldSelectPointerEvent(x, 110, GameWorld::POINTER_DRAG);
        if (seen.empty() || seen.back() != GameWorld::currentLevel) seen.push_back(GameWorld::currentLevel);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(GameWorld::levelEvents, FIRE);  // only the press on the current, open tile
    // Other panel states ignore the pointer.
    GameWorld::levelEvents = 0;
    for (int32_t state : {2, 3, 4, 5, 6}) {
        GameWorld::panelState = state;
        world.worldSelectPointerEvent(20, 110, GameWorld::POINTER_PRESS);
    }
    EXPECT_EQ(GameWorld::levelEvents, 0);
}

}  // namespace
}  // namespace worldtest
