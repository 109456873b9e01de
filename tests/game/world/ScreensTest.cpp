// The world's screens: the results list, the level strip and the message
// panel, the key and pointer handlers of the level and world-select
// screens, their staged set-up and the world-select flow, with texts "t<id>"
// in a pack folder of the test's own and the progress store in it.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "LevelScene.h"
#include "TestSupport.h"
#include "content/ContentSet.h"
#include "content/Levels.h"
#include "content/Progress.h"
#include "game/frontend/MenuList.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/TuningTables.h"
#include "host/FileIO.h"
#include "lang/Lang.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"
#include "profile/rms/RecordStore.h"

namespace worldtest {
namespace {

using frontend::MenuList;
using kit::ToolkitCanvas;
using world::TuningTables;
using Keys = std::multiset<int32_t>;

// One bit for each input, so a test writes an expected set as an OR: LEFT | UP is 0x5. The same
// bits are looked for in levelEvents and in uiFlags.
constexpr int32_t LEFT = 0x1, RIGHT = 0x2, UP = 0x4, DOWN = 0x8, FIRE = 0x10, SWAP = 0x200, SKIP = 0x400;

// Cuts each UTF-16 unit down to one char. That loses nothing here because the expected texts are
// plain ASCII such as "t58 2 - 1"; a wider character would come out garbled.
std::string narrow(const lang::String16& s) {
    std::string out;
    for (char16_t c : s) out += char(c);
    return out;
}

// Wrapped lines become one string with "/" between them, so {"t7", "4321"} reads "t7/4321". An
// absent list and an empty one both give "", and an empty first line leaves no slash behind.
std::string joined(const std::optional<std::vector<lang::String16>>& lines) {
    std::string out;
    if (!lines) return out;
    for (const lang::String16& l : *lines) out += (out.empty() ? "" : "/") + narrow(l);
    return out;
}

// An item as "text", "text=value" for a table row, "pic" for a picture and
// "!text" for a highlighted line; the items joined by " | ".
std::string describe(const MenuList& list) {
    // Walks by itemCount and not by the size of the vectors, since the table vectors may be
    // shorter than the item list; they are checked against the index before use.
    std::string out;
    for (int32_t i = 0; i < list.itemCount; ++i) {
        const size_t s = size_t(i);
        const int32_t kind = list.itemKinds[s];
        // Empty slots leave no trace in the result, not even a separator, so an expected string
        // names just the items that show something.
        if (kind == MenuList::KIND_EMPTY) continue;
        std::string item;
        if (kind == MenuList::KIND_TABLE_ROW) {
            // Wrapped cell lines win over the raw cell texts. The raw ones are the fallback for a
            // row that has no wrapped lines, with an absent cell read as an empty text.
            const auto& cells = list.tableCellLines.size() > s ? list.tableCellLines[s] : std::nullopt;
            if (cells)
                for (size_t c = 0; c < cells->size(); ++c) item += (c ? "=" : "") + joined((*cells)[c]);
            else if (list.tableCellTexts.size() > s && list.tableCellTexts[s])
                for (size_t c = 0; c < list.tableCellTexts[s]->size(); ++c)
                    item += (c ? "=" : "") + narrow((*list.tableCellTexts[s])[c].value_or(u""));
        } else if (list.itemLines[s] || list.itemTexts[s]) {
            // The same preference as for table rows: the wrapped lines if there are some, else the
            // raw text. The branch condition has made sure that one of the two is there.
            item = list.itemLines[s] ? joined(list.itemLines[s]) : narrow(*list.itemTexts[s]);
            if (kind == MenuList::KIND_LABEL_2) item = "!" + item;
        } else {
            // An item with neither text nor animation shows as "?", so a picture that was not
            // handed over fails the comparison visibly instead of passing as "pic".
            item = list.itemAnimations[s] ? "pic" : "?";
        }
        out += (out.empty() ? "" : " | ") + item;
    }
    return out;
}

// Takes the wrapped title before the raw one. A list without a title gives "", the same as a list
// whose title is empty, so a test cannot tell those two apart by this value.
std::string titleOf(const MenuList& list) {
    if (list.titleLines) return joined(list.titleLines);
    return list.titleText ? narrow(*list.titleText) : "";
}

// A one-animation sprite the view hands out as a picture.
GameWorld::Sprite picture() {
    // One frame of one filled box: hotspot 0, 0, 8 x 8, 100 ms.
    std::vector<int16_t> a = {0, 0, 8, 8, 1, 7, 100, 0, 1, 2, 0x11, 0x2233, 0, 0, 8, 8};
    // The array is moved into shared ownership because the set is built from a shared pointer to
    // const data. Each call makes a player of its own, so two pictures in one test are separate
    // objects.
    kit::AnimationSet set{std::make_shared<const std::vector<int16_t>>(std::move(a))};
    return std::make_shared<kit::AnimationPlayer>(set, true);
}

// The common ground of the tests here: a folder with a text pack, an empty progress store and a
// world object to drive. Much of the state under test is static in GameWorld and thus outlives a
// single test, which is why the set-up and tear-down reset what they touch and the tests assign
// the fields they depend on.
class Screens : public LevelScene {
protected:
    void SetUp() override {
        LevelScene::SetUp();
        // The three font pointers are made to name one font, so text is measured and wrapped alike
        // whichever of them the code picks.
        GameWorld::mainFont = GameWorld::altFont = GameWorld::accentFont;
        // The store is reset here and again in TearDown, so progress saved by one test, such as
        // the one that quits a failed level, is not found by the next.
        rms::RecordStore::resetForTests();
        // Cached resources could otherwise answer with the texts of an earlier test's folder
        // instead of the pack written below.
        ToolkitCanvas::clearResourceCaches();
        ToolkitCanvas::setLanguage(0);
        // The program folder and the working directory both point at the test's folder, so a file
        // is found there whether its path is taken from the one or the other.
        host::setProgramFolderForTests(dir.path());
        cwd.emplace(dir.path());
        content::ContentSet set;
        // Ids 6 to 61 get a text that names the id, so a wrong id shows up directly in a failed
        // comparison. The id in missingText is left out, while text 0 lies outside the range and
        // is added on its own.
        for (int32_t id = 6; id <= 61; ++id)
            if (id != missingText) set.putText(0, id, "t" + std::to_string(id));
        set.putText(0, 0, "t0");
        set.writeTo(dir.path());
    }
    // Undoes SetUp before the base class does its own part. The working directory is given back
    // here, while the folder itself still exists: dir is a member and is destroyed after TearDown
    // has returned.
    void TearDown() override {
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
        cwd.reset();
        rms::RecordStore::resetForTests();
        LevelScene::TearDown();
    }
    // Reads both sides into a multiset, so a test states which commands are bound and not on which
    // side they are. NO_COMMAND is left out, but 0 counts as a command: one test expects Keys{5,
    // 0}.
    static Keys softKeys() {
        Keys k;
        for (int32_t c : {ToolkitCanvas::leftCommand.load(), ToolkitCanvas::rightCommand.load()})
            if (c != ToolkitCanvas::NO_COMMAND) k.insert(c);
        return k;
    }
    // Writes a level's record directly: entry 0 is its completion mark and entry 1 its best score.
    // A non-zero mark is what counts as completed; the defaults give a completed level without a
    // score.
    static void complete(int32_t world, int32_t level, int32_t mark = 1, int32_t best = 0) {
        GameWorld::levelRecords[size_t(GameWorld::levelSlot(world, level))][0] = mark;
        GameWorld::levelRecords[size_t(GameWorld::levelSlot(world, level))][1] = best;
    }
    // Takes the number of levels from levelCount, so it holds for worlds of different length. A
    // completed world opens the one after it, which the tests use to unlock world 1.
    static void completeWorld(int32_t world) {
        for (int32_t i = 0; i < GameWorld::levelCount(world); ++i) complete(world, i);
    }

    // A text id the pack leaves out (none by default).
    int32_t missingText = -100;
    // Declared before cwd on purpose: members are destroyed in reverse order, so the working
    // directory is given back before the folder goes, even if TearDown did not get that far.
    testsupport::TempDir dir;
    // Optional so that the change of directory can begin in SetUp and end in TearDown rather than
    // last as long as the fixture object.
    std::optional<testsupport::ScopedChdir> cwd;
    GameWorld world{GameWorld::Unbuilt{}};
};

// ---- The results list ------------------------------------------------------------------------

TEST_F(Screens, TheResultsListShowsTheLinesOfTheLevelKindAndTheRun) {
    // One row is one finished run. bestBefore decides the closing "!t6" line: a score of 735
    // against 0 shows it, against an equal 735 it does not, so the old best must be beaten and not
    // just matched. In the endless rows newEndlessBest decides it, and without a new best the list
    // ends with the stored one, t60=4000.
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
    // Pictures must be set before a list is built, or its picture items would be described as "?"
    // and not as "pic".
    view.picture = picture();
    view.ratings = {picture(), picture(), picture()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // A list that is still open makes openResultsList do nothing, so without this the second
        // row would be compared with the first row's list.
        GameWorld::closeMenu();
        // World 0 level 0 is fixed because its par time of 200 s goes into the expected 735.
        GameWorld::currentWorld = GameWorld::currentLevel = 0;
        GameWorld::levelKind = c.levelKind;
        GameWorld::levelMode = c.levelMode;
        GameWorld::endlessMode = c.endless;
        GameWorld::gameMode = c.failed ? GameWorld::MODE_FAILED : GameWorld::MODE_COMPLETE;
        GameWorld::longestChain = 3;
        GameWorld::chainCount = 0;
        GameWorld::bubblesPopped = 12;
        // 65000 ms serves two results at once: the line t10=01:05 and the par bonus of 135 s * 5 =
        // 675, which with the 60 of the chain makes 735.
        GameWorld::playTime = 65000;
        GameWorld::bestScoreBefore = c.bestBefore;
        GameWorld::endlessBestScore = 4000;
        GameWorld::newEndlessBest = c.newEndlessBest;
        GameWorld::openResultsList(c.failed);
        ASSERT_NE(GameWorld::menuList, nullptr);
        EXPECT_EQ(titleOf(*GameWorld::menuList), c.title);
        EXPECT_EQ(describe(*GameWorld::menuList), c.items);
        // menuState 0 is a closed panel. Opening starts it at 1 and the frames then raise it to
        // the fully open state, so 1 shows that the opening has begun and no frame has run yet.
        EXPECT_EQ(GameWorld::menuState, 1);
        EXPECT_EQ(GameWorld::messagePanelWidth, 640);
        EXPECT_EQ(GameWorld::messagePanelHeight, c.failed ? 360 : 420);
    }
}

TEST_F(Screens, PlayTimesAreMinutesAndSecondsOfTwoDigits) {
    // Whole seconds count and the rest is dropped: 999 ms is 00:00. 65000 ms is 65 s, thus 1
    // minute and 5 seconds; 5999000 ms is 5999 s = 99 * 60 + 59, the last time that fits two
    // digits of minutes.
    for (auto [ms, text] : {std::pair{65000, u"01:05"}, {600000, u"10:00"}, {999, u"00:00"}, {5999000, u"99:59"}})
        EXPECT_EQ(GameWorld::timeText(ms), text) << ms;
}

TEST_F(Screens, ASecondResultsListOrAPanelWhileOneIsShownChangesNothing) {
    GameWorld::openResultsList(false);
    const auto first = GameWorld::menuList;
    // Moved away from the starting value of 1, so that a second opening which restarted the panel
    // would be noticed even if it kept the same list.
    GameWorld::menuState = 500;
    GameWorld::openResultsList(true);
    GameWorld::openMessagePanel(nullptr, 43, 44, -1);
    EXPECT_EQ(GameWorld::menuList, first);
    EXPECT_EQ(GameWorld::menuState, 500);
}

TEST_F(Screens, AFailedLevelsListKeepsRetryAndQuitOnTheSoftKeys) {
    GameWorld::gameMode = GameWorld::MODE_FAILED;
    GameWorld::failClock = 2500;
    // The keys are set up before the list opens, so the first check shows that opening the results
    // does not take them away.
    GameWorld::refreshSoftKeys();
    GameWorld::openResultsList(true);
    EXPECT_EQ(softKeys(), (Keys{GameWorld::COMMAND_RETRY, GameWorld::COMMAND_QUIT}));
    // Still there once the panel is fully open, and quit leaves the level.
    GameWorld::updateInPlayMenu(GameWorld::MENU_OPEN);
    ASSERT_EQ(GameWorld::menuState, GameWorld::MENU_OPEN);
    EXPECT_EQ(softKeys(), (Keys{GameWorld::COMMAND_RETRY, GameWorld::COMMAND_QUIT}));
    // The command goes to the level handler while the panel is fully open. Quit has to act on the
    // level itself there and not end up as a key for the list.
    world.levelKeyEvent(GameWorld::COMMAND_QUIT, GameWorld::KEY_COMMAND);
    EXPECT_EQ(world.worldRequest, 2);
}

// ---- The level strip and the message panel ----------------------------------------------------------

TEST_F(Screens, TheStripHasOneListPerLevelWithItsTitleAndState) {
    // Titles count from one: world 1 and level 0 read "2 - 1" after text 58.
    GameWorld::currentWorld = 1;
    // Two completed levels give the strip its three states: levels 0 and 1 show their best score,
    // level 2 is the next open one with t15, and level 3 is still locked with t59.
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
    // The base set-up has already written a pack that contains text 15. The fixture is therefore
    // taken down and set up again, with missingText now in place, to get a pack without it.
    missingText = 15;
    TearDown();
    SetUp();
    GameWorld::buildLevelStrip();
    ASSERT_GE(GameWorld::levelStrip.size(), 1u);
    // Level 0 is open and not completed, so its line would be t15. Without that text the list
    // stays, but shows nothing.
    EXPECT_EQ(describe(*GameWorld::levelStrip[0]), "");
    // The three ids are the title and two texts. The absent 15 is dropped and 42 moves up without
    // an empty entry in front; an id of -1, used further down, asks for no text at all.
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
    // events is what a single press must leave in levelEvents and in uiFlags, both cleared
    // beforehand. Keys without a meaning, such as 'a' or '0', expect 0.
    struct Case {
        int32_t mode, key, events;
    };
    // The vertical keys depend on the mode: in mode 3 '2' also sets LEFT and '8' also sets RIGHT,
    // while in modes 5 and -1 they set just their own bit.
    const Case cases[] = {
        {0, '#', SKIP}, {0, '*', SWAP}, {0, '4', LEFT}, {0, '6', RIGHT}, {0, '5', FIRE},
        {3, '2', UP | LEFT}, {3, '8', DOWN | RIGHT}, {5, '2', UP}, {5, '8', DOWN}, {-1, '2', UP},
        {0, 'a', 0}, {0, '1', 0}, {0, '0', 0},
    };
    for (const Case& c : cases) {
        GameWorld::gameMode = c.mode;
        // The handler adds bits to what is there, so both fields start from 0 for each row.
        GameWorld::levelEvents = GameWorld::uiFlags = 0;
        // Reset for each row because a press sets it even when the key has no bit of its own, as
        // with 'a' and '1'.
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

// In play '2' stands for UP and LEFT together, and its release takes both out of uiFlags. The LEFT
// that '4' had set is the same bit, so it goes too. levelEvents collects presses and does not
// follow the releases.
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
    // The release of '#' cleared SKIP, whereas SWAP stays after the release of '*'. What remains
    // is exactly the SWAP bit.
    EXPECT_EQ(GameWorld::uiFlags, SWAP);
}

TEST_F(Screens, SteeringAndFiringInPlayMarkTheirProgressFlags) {
    // 0x1C0 is 0x40, 0x80 and 0x100 together, the three bits left after one press each of '4', '5'
    // and '6'. The same keys in mode 3 must leave no flag.
    for (auto [mode, flags] : {std::pair{0, 0x1C0}, {3, 0}}) {
        GameWorld::progressFlags = 0;
        GameWorld::gameMode = mode;
        for (int32_t k : {'4', '5', '6'}) world.levelKeyEvent(k, GameWorld::KEY_PRESS);
        EXPECT_EQ(GameWorld::progressFlags, flags) << mode;
    }
}

TEST_F(Screens, LevelCommandsByGameMode) {
    struct Case {
        // request is what the handler leaves in worldRequest for the controller, events the bits
        // it sets for the next tick. A command may cause the one, the other or neither.
        int32_t mode, command, request, events;
    };
    // What a command does hangs on the mode: 9 makes request 1 in modes 0 and 3 but nothing in 2
    // and 4, and 1 fires in modes 2 and 5 but not in 0 or 1. In mode 1 it is command 23 that
    // fires.
    const Case cases[] = {
        {0, 9, 1, 0}, {3, 9, 1, 0}, {2, 9, 0, 0}, {2, 1, 0, FIRE}, {5, 1, 0, FIRE},
        {0, 1, 0, 0}, {1, 23, 0, FIRE}, {1, 1, 0, 0}, {4, 9, 0, 0},
    };
    for (const Case& c : cases) {
        GameWorld::gameMode = c.mode;
        GameWorld::levelEvents = 0;
        // The handler does not clear an old request or old events; in the game the controller does
        // that between ticks, so the loop does it here.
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
    // A bound quit key is put in place first, so the later check for no keys proves that quitting
    // clears them.
    ToolkitCanvas::setSoftKeys(GameWorld::COMMAND_QUIT, 0);
    world.levelKeyEvent(GameWorld::COMMAND_QUIT, GameWorld::KEY_COMMAND);
    EXPECT_EQ(world.worldRequest, 2);
    EXPECT_EQ(GameWorld::menuState, 0);
    EXPECT_EQ(GameWorld::menuList, nullptr);
    EXPECT_EQ(softKeys(), Keys{});
    const auto stored = content::storedProgress();
    ASSERT_TRUE(stored);
    // The flags were 0x20 in memory and are found at index 3 of the stored data, where their low
    // byte lies. The flag of the first entry, tested further down, is at index 2.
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
    // Unlike on the level screen, '2' and '4' have separate bits here, and a release takes its bit
    // out of levelEvents itself. uiFlags has no part in it and stays 0.
    for (int32_t k : {'#', '*', '2', '4', '5', '6', '8'}) world.worldSelectKeyEvent(k, GameWorld::KEY_PRESS);
    EXPECT_EQ(GameWorld::levelEvents, SKIP | SWAP | UP | LEFT | FIRE | RIGHT | DOWN);
    world.worldSelectKeyEvent('#', GameWorld::KEY_RELEASE);
    EXPECT_EQ(GameWorld::levelEvents, SWAP | UP | LEFT | FIRE | RIGHT | DOWN);
    // A repeat neither sets nor clears: RIGHT is still there in the next check, and just LEFT is
    // gone after the release of '4'.
    world.worldSelectKeyEvent('6', GameWorld::KEY_REPEAT);
    world.worldSelectKeyEvent('4', GameWorld::KEY_RELEASE);
    EXPECT_EQ(GameWorld::levelEvents, SWAP | UP | FIRE | RIGHT | DOWN);
    EXPECT_EQ(GameWorld::uiFlags, 0);
}

TEST_F(Screens, WorldSelectCommandsByPanelState) {
    struct Case {
        // The level matters in panel state 1, where command 0 fires on the open level 1 but not on
        // the locked level 2. In panel states 0 and 2 the confirm passes even with level 5
        // current, since no level is being chosen there.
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
    // State 1 goes back quietly and state 5 opens the panel titled t50 on its way to world choice.
    // That the panel is there also decides the soft keys: back alone, or quit and select.
    for (auto [from, panel] : {std::pair{1, false}, {5, true}}) {
        GameWorld::closeMenu();
        GameWorld::panelState = from;
        // Timers and a pending FIRE are planted to be cleared. A FIRE that survived would at once
        // confirm the world in the state that follows.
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
    // Closing the panel in state 1 stays on the strip, with its two keys bound again; in state 4
    // it goes on to state 6, the fade-out, which leaves just command 9.
    for (auto [panel, after, keys] : {std::tuple{1, 1, Keys{5, 0}}, {4, 6, Keys{9}}}) {
        GameWorld::panelState = panel;
        // The fade-out runs on endingClock, so closing the ending's panel has to restart it at 0.
        // The strip's case must leave the 900 untouched.
        GameWorld::endingClock = 900;
        GameWorld::openMessagePanel(nullptr, 46, 45, -1);
        GameWorld::levelEvents = LEFT;
        // Still below 2: nothing closes, no bits.
        GameWorld::menuState = 1;
        world.worldSelectKeyEvent('4', GameWorld::KEY_PRESS);
        EXPECT_EQ(GameWorld::levelEvents, LEFT | LEFT);
        GameWorld::levelEvents = 0;
        // From 2 upwards the panel owns the keys, though it is not fully open at 600: '4' neither
        // closes it nor sets a bit, and '5' closes it.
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

// Gives the view a fixed layout, so a pointer position can be worked out by hand. Rectangles are
// x, y, width, height; the tiles cover x 100 to 639.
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
        // Two completed levels leave levels 0 to 2 open. Tile 2 is therefore the last one that can
        // start a level, and tile 3 the first that cannot.
        complete(0, 0);
        complete(0, 1);
    }
};

TEST_F(SelectPointer, WorldChoicePressesTheArrowsAndTheText) {
    GameWorld::panelState = 0;
    // The points sit at the borders. Y 139 is the last row of an arrow from 100 with height 40,
    // and x 50 is the first column past the left arrow (10 + 40). 450 lies below the text block,
    // which ends at 399.
    for (auto [x, y, bits] : {std::tuple{20, 110, LEFT}, {760, 139, RIGHT}, {400, 350, FIRE}, {400, 450, 0},
                              {50, 110, 0}}) {
        GameWorld::levelEvents = 0;
        world.worldSelectPointerEvent(x, y, GameWorld::POINTER_PRESS);
        EXPECT_EQ(GameWorld::levelEvents, bits) << x << "," << y;
        GameWorld::levelEvents = 0;
        // A drag over the same points must do nothing in world choice, else a finger sliding over
        // an arrow would change the world.
        world.worldSelectPointerEvent(x, y, GameWorld::POINTER_DRAG);
        EXPECT_EQ(GameWorld::levelEvents, 0);
    }
}

TEST_F(SelectPointer, OnTheStripArrowsStopAtTheEndsAndTilesSelectOrStart) {
    GameWorld::panelState = 1;
    GameWorld::currentWorld = 0;
    const int32_t last = TuningTables::worldLevels[0].size() - 1;
    struct Case {
        // type is the raw pointer event: 0 can press an arrow or start a level, 6 merely selects
        // the tile below it. levelAfter is the level current once the event is handled.
        int32_t level, x, type, bits, levelAfter;
    };
    // On the arrows the end levels give no bit: LEFT is refused at level 0 and RIGHT at the last
    // one. X 340 (100 + 60 * 4) is tile 4 and selects level 4 without a start. Pressing the tile
    // of the current level fires if that level is open, as 2 is and 3 is not.
    const Case cases[] = {
        {0, 20, 0, 0, 0},          {3, 20, 0, LEFT, 3},       {last, 760, 0, 0, last},
        {0, 760, 0, RIGHT, 0},     {0, 100 + 60 * 4, 0, 0, 4}, {2, 100 + 60 * 2, 0, FIRE, 2},
        {3, 100 + 60 * 3, 0, 0, 3}, {2, 100 + 60 * 2, 6, 0, 2}, {2, 100 + 60 * 5, 6, 0, 5},
    };
    for (const Case& c : cases) {
        GameWorld::currentLevel = c.level;
        GameWorld::levelEvents = 0;
        // Y 110 lies on the arrows (100 to 139) and on the tile row (90 to 149), so x alone
        // decides what is hit.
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
    // Steps of 20 pixels are shorter than a 60-pixel tile, so no tile is jumped over. X 130 and
    // 150 lie on tile 0, 170 to 210 on tile 1, and so on up to tile 8.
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

// ---- Staged set-up -------------------------------------------------------------------------

class ScreenSetup : public Screens {
protected:
    // The level data in pack 12, entry 10, with `level` in slot `slot`.
    void putLevelData(const content::LevelWriter& level, int32_t slot) {
        // A second set written into the same folder. The texts from SetUp remain readable beside
        // it: after the level is loaded the first feature title is still t21. The caches are
        // dropped afterwards so that the new pack is really read.
        content::ContentSet set;
        set.put(GameWorld::LEVEL_DATA_ID, levels::levelData(level, slot));
        set.writeTo(dir.path());
        ToolkitCanvas::clearResourceCaches();
    }
    // A sample of the loading steps from 0 to 99. Step 0 has to come first, as it prepares what
    // the later ones fill, and 99 last, as it starts the level.
    void loadLevel() {
        for (int32_t step : {0, 1, 2, 50, 99}) world.loadLevelStep(step);
    }
};

TEST_F(ScreenSetup, PlayImagesReloadOnlyForAnotherWorldOrWhenDropped) {
    // Slot 7 holds level 3 of world 0, the level chosen just below; the two must agree or step 99
    // finds no data.
    putLevelData(levels::clearTheField(), 7);
    GameWorld::currentWorld = 0;
    GameWorld::currentLevel = 3;
    // -1 equals no world's number, so the first load cannot take the images for already loaded.
    GameWorld::loadedWorld = -1;
    loadLevel();
    EXPECT_EQ(view.named("releaseGameImages").size(), 1u);
    // The share loaded is the step less one: steps 1, 2, 50 and 99 ask for 0, 1, 49 and 98. Step 0
    // asks for none, hence four calls for five steps.
    EXPECT_EQ(view.named("loadGameImages"),
              (std::vector<ViewCall>{{"loadGameImages", {0}}, {"loadGameImages", {1}}, {"loadGameImages", {49}},
                                     {"loadGameImages", {98}}}));
    EXPECT_EQ(GameWorld::loadedWorld, 0);
    EXPECT_TRUE(GameWorld::introPending);
    ASSERT_NE(GameWorld::levelData, nullptr);
    EXPECT_NE(GameWorld::gameMode, GameWorld::MODE_NONE);
    // The same world again, its images loaded: nothing reloads.
    view.calls.clear();
    view.imagesLoaded = true;
    loadLevel();
    EXPECT_TRUE(view.named("releaseGameImages").empty());
    EXPECT_TRUE(view.named("loadGameImages").empty());
    EXPECT_FALSE(GameWorld::introPending);
    // Dropped by the view: the shares load again.
    view.calls.clear();
    // loadedWorld still says 0 here. The view's own word that its images are gone must be enough
    // to load them again.
    view.imagesLoaded = false;
    loadLevel();
    EXPECT_EQ(view.named("loadGameImages").size(), 4u);
}

TEST_F(ScreenSetup, StepNinetyNineStartsTheLevelWithFreshRunCounters) {
    putLevelData(levels::clearTheField(), 7);
    GameWorld::currentWorld = 0;
    GameWorld::currentLevel = 3;
    complete(0, 3, 1, 5150);
    GameWorld::openMessagePanel(nullptr, 43, -1, -1);
    // Left-overs of an earlier run, given non-zero values so that a counter the start forgets to
    // reset would show.
    GameWorld::playTime = 9000;
    GameWorld::longestChain = GameWorld::chainCount = GameWorld::chainTotal = 4;
    GameWorld::newProgressFlags = 0x40;
    GameWorld::swingReference = 77;
    view.overlayTimer = 55;
    loadLevel();
    EXPECT_EQ(GameWorld::menuState, 0);
    EXPECT_EQ(GameWorld::menuList, nullptr);
    EXPECT_EQ(GameWorld::playTime + GameWorld::longestChain + GameWorld::chainCount + GameWorld::chainTotal, 0);
    EXPECT_EQ(GameWorld::newProgressFlags, 0);
    EXPECT_EQ(GameWorld::swingReference, 0);
    EXPECT_EQ(view.overlayTimer, 0);
    // The record's best score is copied as the level starts, so the results can later compare with
    // the old best although the record may have been rewritten by then.
    EXPECT_EQ(GameWorld::bestScoreBefore, 5150);
    EXPECT_FALSE(view.named("clearEffects").empty());
    EXPECT_FALSE(view.named("centreCamera").empty());
    EXPECT_EQ(GameWorld::featureTitles.size(), 9u);
    EXPECT_EQ(GameWorld::featureTitles[0], std::optional<std::u16string>(u"t21"));
    EXPECT_EQ(GameWorld::levelMessage, std::optional<std::u16string>(u"t61"));
}

TEST_F(ScreenSetup, AnEndlessRunStartsAtWorldZeroLevelZeroAndWaveThree) {
    GameWorld::endlessMode = true;
    GameWorld::currentWorld = 2;
    GameWorld::currentLevel = 5;
    // World 0 counts as loaded while world 2 is current. The endless run must switch to world 0
    // first and then compare, or it would take this for a change of world and leave introPending
    // set.
    GameWorld::loadedWorld = 0;
    GameWorld::introPending = true;
    world.loadLevelStep(0);
    EXPECT_EQ(GameWorld::currentWorld, 0);
    EXPECT_EQ(GameWorld::currentLevel, 0);
    EXPECT_EQ(GameWorld::endlessWave, 3);
    EXPECT_EQ(GameWorld::endlessWaveClock, 15000);
    EXPECT_EQ(GameWorld::endlessRampClock, 0);
    EXPECT_FALSE(GameWorld::introPending);
    EXPECT_EQ(GameWorld::endlessIntroLines, (std::vector<std::u16string>{u"t57"}));
}

TEST_F(ScreenSetup, MissingLevelDataStopsTheGameNamingIt) {
    // In this style the child process runs the test again from its start instead of going on from
    // the point of the fork, so fixture and folder are built afresh in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With the world's images counted as loaded, step 99 has no image work to do and comes
    // straight to the level data, the resource named in the expected message.
    GameWorld::loadedWorld = 0;
    view.imagesLoaded = true;
    EXPECT_EXIT(world.loadLevelStep(99), ::testing::ExitedWithCode(253), "Missing game resource: r12 entry 10");
}

TEST_F(ScreenSetup, TheFirstEntryShowsTheNoticeAndSavesItsFlag) {
    // The second pass repeats the entry with the flag already set: freshEntry alone must not bring
    // the notice back, so it ends in state 0 and not in 5.
    for (bool second : {false, true}) {
        GameWorld::freshEntry = true;
        GameWorld::panelState = 1;
        world.loadWorldSelectStep(0);
        world.loadWorldSelectStep(99);
        EXPECT_EQ(GameWorld::panelState, second ? 0 : 5) << second;
        EXPECT_FALSE(GameWorld::freshEntry);
        EXPECT_TRUE(GameWorld::hasProgressFlag(GameWorld::FLAG_WORLDS_ENTERED));
        const auto stored = content::storedProgress();
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)[2] & 0x08, 0x08);
        // The controller binds the screen's keys on entry.
        EXPECT_EQ(softKeys(), Keys{});
    }
}

TEST_F(ScreenSetup, WorldTextsWrapClearOfTheHudIcons) {
    // Eight characters of the test font a word: a width that holds one
    // word of "t12 t12 ..." but not two tells the widths apart.
    const int32_t word = GameWorld::mainFont->stringWidth(u"t12 ");
    // The icon is kept clear on both sides, plus 8 pixels of margin: with 100 the width is 800 - 2
    // * 100 - 8 = 592, and without an icon 792. Either must hold at least one word of the text.
    for (auto [icon, width] : {std::pair{0, 800 - 8}, {100, 800 - 200 - 8}}) {
        view.hudWidth = icon;
        GameWorld::wrapWorldTexts();
        ASSERT_EQ(GameWorld::worldTexts.size(), 8u);
        EXPECT_EQ(GameWorld::worldTexts[0], (std::vector<std::u16string>{u"t12"}));
        // The eight world texts run from t12 to t20. Those are nine ids, so one of them is passed
        // over and the last text is not simply 12 + 7.
        EXPECT_EQ(GameWorld::worldTexts[7], (std::vector<std::u16string>{u"t20"}));
        EXPECT_GT(width, word);
    }
    // The last world shown comes back once play images were loaded.
    GameWorld::loadedWorld = 2;
    GameWorld::lastWorld = 3;
    world.loadWorldSelectStep(99);
    EXPECT_EQ(GameWorld::currentWorld, 3);
}

TEST_F(ScreenSetup, TheWorldSelectStepsEndEffectsOnceAndPrepareTheEnding) {
    // State 4 is the ending, so the steps must also create the story screen and load its sprite.
    // The menu images are asked for at each of the four steps; the effects end and the world
    // images load just once.
    GameWorld::panelState = 4;
    for (int32_t step : {0, 1, 10, 99}) world.loadWorldSelectStep(step);
    EXPECT_EQ(view.named("killEffects").size(), 1u);
    EXPECT_EQ(view.named("loadMenuImages").size(), 4u);
    EXPECT_EQ(view.named("loadWorldImages").size(), 1u);
    ASSERT_NE(world.story, nullptr);
    // The ending's eight figures.
    EXPECT_EQ(view.named("loadSprite"), (std::vector<ViewCall>{{"loadSprite", {8}}}));
}

// ---- The world-select flow, on a fake clock of frames ----------------------------------------

class WorldSelectFlow : public Screens {
protected:
    // One frame; the view's slide timer runs out as the real view's does.
    int32_t frame(int32_t dt = 20) {
        // The timer's sign gives the direction of the slide, and it moves towards 0 from either
        // side without passing it: 300 becomes 280, -10 becomes 0. It has to move before the
        // update, which waits for it to be 0.
        const int32_t t = view.panelTimer;
        view.panelTimer = t > 0 ? std::max(t - dt, 0) : std::min(t + dt, 0);
        const int32_t r = world.updateWorldSelect(dt);
        // Cleared as the controller would do it, after the result was taken; otherwise one request
        // would come back in each later frame.
        world.worldRequest = 0;
        return r;
    }
    void press(int32_t key) { world.worldSelectKeyEvent(key, GameWorld::KEY_PRESS); }
    void release(int32_t key) { world.worldSelectKeyEvent(key, GameWorld::KEY_RELEASE); }
};

TEST_F(WorldSelectFlow, WorldsWrapAndAPressWaitsForTheSlide) {
    GameWorld::panelState = 0;
    GameWorld::currentWorld = 0;
    press('4');
    frame();
    EXPECT_EQ(GameWorld::currentWorld, 3);
    EXPECT_EQ(view.panelTimer, 300);
    // Pressed again while the slide runs: pending until the timer is 0.
    release('4');
    press('4');
    // 14 frames of 20 ms leave 20 of the 300, so the waiting press is not used yet. The next frame
    // brings the timer to 0 before its update, and the step to world 2 is taken.
    for (int32_t i = 0; i < 14; ++i) frame();
    EXPECT_EQ(GameWorld::currentWorld, 3);
    frame();
    EXPECT_EQ(GameWorld::currentWorld, 2);
    // Held down with repeats: one step only.
    world.worldSelectKeyEvent('4', GameWorld::KEY_REPEAT);
    for (int32_t i = 0; i < 40; ++i) frame();
    EXPECT_EQ(GameWorld::currentWorld, 2);
    GameWorld::currentWorld = 3;
    press('6');
    frame();
    EXPECT_EQ(GameWorld::currentWorld, 0);
    // Moving right slides the other way, hence the negative timer, and from world 3 it wraps round
    // to 0.
    EXPECT_EQ(view.panelTimer, -300);
    EXPECT_EQ(GameWorld::lastWorld, 0);
}

TEST_F(WorldSelectFlow, ALockedWorldOrLevelIgnoresTheConfirm) {
    GameWorld::panelState = 0;
    GameWorld::currentWorld = 1;
    press('5');
    frame();
    EXPECT_EQ(GameWorld::panelState, 0);
    // The refused confirm is used up and not left pending. If FIRE stayed, the world would open by
    // itself as soon as it was unlocked.
    EXPECT_EQ(GameWorld::levelEvents, 0);
    completeWorld(0);
    // The strip opens at the level last chosen in that world, and the cursor is placed on it at
    // once, without a slide. The cursor is in 16.16 fixed point, so level 2 is 2 << 16.
    GameWorld::worldLevelChoice[1] = 2;
    press('5');
    frame();
    EXPECT_EQ(GameWorld::panelState, 1);
    EXPECT_EQ(GameWorld::currentLevel, 2);
    EXPECT_EQ(GameWorld::levelCursor, 2 << 16);
    // Level 2 of world 1 is locked (only level 0 is open).
    press('5');
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(GameWorld::levelEvents & FIRE, 0);
    GameWorld::currentLevel = 0;
    press('5');
    EXPECT_EQ(frame(), 3);
    // The start notes how far things are open: one level in world 1, and world 1 itself. Comparing
    // with these after play shows what the level has opened.
    EXPECT_EQ(GameWorld::levelsOpen, 1);
    EXPECT_EQ(GameWorld::unlockedWorld, 1);
}

TEST_F(WorldSelectFlow, TheStripCursorMovesFasterAfterAWrap) {
    GameWorld::panelState = 1;
    GameWorld::currentWorld = 0;
    GameWorld::currentLevel = 1;
    GameWorld::levelCursor = 1 << 16;
    press('4');
    frame(10);
    EXPECT_EQ(GameWorld::currentLevel, 0);
    EXPECT_EQ(GameWorld::worldLevelChoice[0], 0);
    // The step's frame moved nothing yet; the next moves 150 a ms.
    frame(10);
    // 10 ms at 150 a ms is 1500 of the 65536 that separate two levels, so a step takes about 437
    // ms. The 60 frames that follow would cover 90000 and must stop at 0.
    EXPECT_EQ(GameWorld::levelCursor, (1 << 16) - 1500);
    for (int32_t i = 0; i < 60; ++i) frame(10);
    EXPECT_EQ(GameWorld::levelCursor, 0);
    // A wrap to the last level: 600 a ms, and exactly onto the target.
    release('4');
    press('4');
    frame(10);
    const int32_t last = TuningTables::worldLevels[0].size() - 1;
    EXPECT_EQ(GameWorld::currentLevel, last);
    frame(10);
    EXPECT_EQ(GameWorld::levelCursor, 6000);
    // At 6000 a frame, 200 frames are far more than the way to the last level needs. As last << 16
    // is no multiple of 6000, the cursor has to be held at the target and not run past it.
    for (int32_t i = 0; i < 200; ++i) frame(10);
    EXPECT_EQ(GameWorld::levelCursor, last << 16);
}

TEST_F(WorldSelectFlow, TheStripAdvancePlaysItsSoundAndOpensTheFeaturePanel) {
    // World 0 with levels 0..6 completed: level 7 opens, which introduces
    // the special feature -5 (the badge panel, texts 40 to 42).
    for (int32_t i = 0; i < 7; ++i) complete(0, i);
    view.badge = picture();
    ToolkitCanvas::setSoundVolume(0);
    GameWorld::panelState = 2;
    GameWorld::currentWorld = 0;
    GameWorld::currentLevel = 0;
    // Seven levels were open when play began. With level 6 completed there are eight, and that
    // difference is the advance to be shown.
    GameWorld::levelsOpen = 7;
    GameWorld::stripTransitionTime = 0;
    // 199 frames of 20 ms reach 3980 ms; the frame after the check brings the time to 4000 and
    // ends the advance.
    for (int32_t t = 0; t < 3980; t += 20) frame();
    EXPECT_EQ(GameWorld::panelState, 2);
    frame();
    EXPECT_EQ(GameWorld::panelState, 1);
    EXPECT_EQ(GameWorld::currentLevel, 7);
    EXPECT_EQ(GameWorld::worldLevelChoice[0], 7);
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(titleOf(*GameWorld::menuList), "t40");
    EXPECT_EQ(describe(*GameWorld::menuList), "pic | t41 | t42");
    // The panel opens over 1000 ms (its first frame's 20 ms included),
    // then binds its soft key.
    EXPECT_EQ(GameWorld::menuState, 21);
    int32_t frames = 0;
    while (GameWorld::menuState < 1000 && frames < 100) {
        // The keys are cleared before each frame, so what is bound after the loop was bound by the
        // frame in which the panel became fully open.
        ToolkitCanvas::clearSoftKeys();
        frame();
        ++frames;
    }
    // From 21, 48 frames reach 981 and the 49th passes 1000. The limit of 100 in the loop just
    // keeps a panel that does not open from hanging the test.
    EXPECT_EQ(frames, 49);
    EXPECT_EQ(softKeys(), Keys{GameWorld::COMMAND_BACK});
}

TEST_F(WorldSelectFlow, AFeatureLevelShowsTheFeaturesIconTitleAndText) {
    // World 1, level 1 introduces power-up 2.
    completeWorld(0);
    complete(1, 0);
    view.icons = {picture(), picture(), picture()};
    GameWorld::panelState = 2;
    GameWorld::currentWorld = 1;
    GameWorld::currentLevel = 0;
    // Level 1 is already counted as open here, and the panel comes with the first frame instead of
    // after the 4000 ms of an advance.
    GameWorld::levelsOpen = 2;
    frame();
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(titleOf(*GameWorld::menuList), "t39");
    EXPECT_EQ(describe(*GameWorld::menuList), "pic | t22 | t31");
}

TEST_F(WorldSelectFlow, CheatUnlockWithNoWorldLockedKeepsTheLastWorld) {
    GameWorld::cheatMode = true;
    // With the four worlds completed the search for a locked one finds nothing. It must then stay
    // within the worlds there are and not show a world 4.
    for (int32_t w = 0; w < 4; ++w) completeWorld(w);
    GameWorld::panelState = 0;
    GameWorld::currentWorld = 1;
    press('#');
    frame();
    EXPECT_EQ(GameWorld::currentWorld, 3);
    EXPECT_EQ(GameWorld::panelState, 0);
}

TEST_F(WorldSelectFlow, CheatUnlockCompletesTheOpenWorldAndShowsTheNextOne) {
    GameWorld::cheatMode = true;
    completeWorld(0);
    GameWorld::panelState = 0;
    GameWorld::currentWorld = 0;
    press('#');
    frame();
    // World 1 completed with random marks, world 2 opened and shown.
    EXPECT_EQ(GameWorld::panelState, 3);
    EXPECT_EQ(GameWorld::unlockedWorld, 1);
    EXPECT_EQ(GameWorld::currentWorld, 2);
    EXPECT_EQ(GameWorld::stripTransitionTime, 0);
    // The marks are drawn at random, each 1 or 2, so the test accepts both values together or
    // either of them alone. What it rules out is a level left at 0.
    std::set<int32_t> marks;
    for (int32_t i = 0; i < GameWorld::levelCount(1); ++i)
        marks.insert(GameWorld::levelRecords[size_t(GameWorld::levelSlot(1, i))][0]);
    EXPECT_TRUE(marks == std::set<int32_t>({1, 2}) || marks == std::set<int32_t>({1}) ||
                marks == std::set<int32_t>({2}));
    EXPECT_EQ(GameWorld::levelEvents, 0);
}

TEST_F(WorldSelectFlow, AWorldUnlockEndsInWorldChoiceWithItsPanelAt4000Ms) {
    GameWorld::panelState = 3;
    GameWorld::currentWorld = 2;
    // A choice left from earlier in this world. The unlock resets it to 0, so a newly opened world
    // starts at its first level.
    GameWorld::worldLevelChoice[2] = 5;
    GameWorld::stripTransitionTime = 0;
    for (int32_t t = 0; t < 3980; t += 20) frame();
    EXPECT_EQ(GameWorld::panelState, 3);
    frame();
    EXPECT_EQ(GameWorld::panelState, 0);
    EXPECT_EQ(GameWorld::worldLevelChoice[2], 0);
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(titleOf(*GameWorld::menuList), "t43");
}

TEST_F(WorldSelectFlow, TheEndingsPanelAt5000MsAndTheFadeOutToRequestTwo) {
    GameWorld::panelState = 4;
    world.storyScreen().prepareEnding();
    // 249 frames come to 4980 ms, and the 250th reaches the 5000 at which the panel opens.
    for (int32_t t = 0; t < 4980; t += 20) frame();
    EXPECT_EQ(GameWorld::menuList, nullptr);
    frame();
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(titleOf(*GameWorld::menuList), "t46");
    const auto panel = GameWorld::menuList;
    frame();
    // The clock stays past 5000 from now on, so the same list in the next frame shows that the
    // panel is opened once and not again in each frame.
    EXPECT_EQ(GameWorld::menuList, panel);
    // Read and closed: the fade-out.
    GameWorld::menuState = 1000;
    press('5');
    EXPECT_EQ(GameWorld::panelState, 6);
    int32_t request = 0, frames = 0;
    while (request == 0 && frames < 200) {
        request = frame();
        ++frames;
    }
    EXPECT_EQ(request, 2);
    EXPECT_EQ(GameWorld::endingClock, 1500);
    // The clock was set to 0 by the closing, and 1500 ms in frames of 20 are 75 frames.
    EXPECT_EQ(frames, 75);
    // The effects are updated once a frame throughout: 250 frames up to the panel, 1 behind it and
    // 75 of the fade-out.
    EXPECT_EQ(view.named("updateEffects").size(), size_t(250 + 1 + 75));
}

TEST_F(WorldSelectFlow, TheFadeOutTilesTheStripOfItsClock) {
    GameWorld::panelState = 6;
    view.strips.assign(16, lcdui::Image::createImage(800, 100));
    const auto canvas = lcdui::Image::createImage(800, 600);
    auto g = canvas->getGraphics();
    // The expected strips fit (clock - 1) * 16 / 1500 in whole numbers, held at 15: clock 94 gives
    // 1488 / 1500 = 0, 95 gives 1504 / 1500 = 1 and 750 gives 7. At 0 there is no strip yet, and
    // past the end the last one stays.
    for (auto [clock, index] : {std::pair{0, -1}, {1, 0}, {94, 0}, {95, 1}, {750, 7}, {1499, 15}, {1500, 15},
                                {9000, 15}}) {
        view.calls.clear();
        GameWorld::endingClock = clock;
        world.paintWorldSelect(*g);
        const auto fades = view.named("fadeStrip");
        if (index < 0) {
            EXPECT_TRUE(fades.empty()) << clock;
        } else {
            ASSERT_EQ(fades.size(), 1u) << clock;
            EXPECT_EQ(fades[0].args[0], index) << clock;
        }
        EXPECT_EQ(view.named("drawLetterbox").size(), 1u);
    }
}

TEST_F(WorldSelectFlow, TheNoticeGoesToWorldChoiceWithItsPanelAt5000Ms) {
    GameWorld::panelState = 5;
    GameWorld::noticeClock = 0;
    for (int32_t t = 0; t < 4980; t += 20) frame();
    EXPECT_EQ(GameWorld::panelState, 5);
    frame();
    EXPECT_EQ(GameWorld::panelState, 0);
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(titleOf(*GameWorld::menuList), "t50");
}

// ---- The intro and the ending ----------------------------------------------------------------

class Story : public ScreenSetup {
protected:
    void SetUp() override {
        ScreenSetup::SetUp();
        view.loaded = picture();
        view.sprites = {view.loaded};
        // The replaced clock reads wallMs through this fixture, so a test sets the time by
        // assignment. TearDown has to take the function out again, as it is static and would
        // outlive the object it points to.
        world::StoryScreen::wallClock = [this] { return wallMs; };
    }
    void TearDown() override {
        world::StoryScreen::wallClock = nullptr;
        ScreenSetup::TearDown();
    }
    world::StoryScreen& story() { return world.storyScreen(); }
    // Runs the intro to elapsed ms `to` in frames of at most dt.
    int32_t runTo(int32_t to, int32_t dt = 40) {
        // The last frame is cut short so that elapsed lands exactly on `to`: from 10602 to 19400
        // there are 219 frames of 40 ms and one of 38. That lets a test stand right on a boundary.
        // A request ends the run early and is returned.
        int32_t r = 0;
        while (story().elapsed < to && r == 0) r = story().updateIntro(std::min(dt, to - story().elapsed));
        return r;
    }
    int32_t count(const std::string& name) const { return int32_t(view.named(name).size()); }

    int64_t wallMs = 0;
};

TEST_F(Story, StepsChangeOnTheFrameThatPassesTheirTimeAndOneAtATime) {
    story().phase = 1;
    runTo(4000);
    // At exactly 4000 the step has not changed; it takes the next millisecond. Boundaries must be
    // passed and not just reached, and the end of phase 1 at 19400 follows the same rule.
    EXPECT_EQ(story().step, 0);
    story().updateIntro(1);
    EXPECT_EQ(story().step, 1);
    // One frame past both 8000 and 10500: one step now, the other next.
    story().elapsed = 10600;
    story().updateIntro(1);
    EXPECT_EQ(story().step, 2);
    story().updateIntro(1);
    EXPECT_EQ(story().step, 3);
    // Phase 1 ends at 19400 before step 7 is reached.
    runTo(19400);
    EXPECT_EQ(story().phase, 1);
    EXPECT_EQ(story().step, 6);
    story().updateIntro(1);
    EXPECT_EQ(story().phase, 2);
    EXPECT_EQ(story().step, 6);
}

TEST_F(Story, TheBurstsOfStepFourAndFiveComeOnce) {
    story().phase = 1;
    story().step = 3;
    // Placed just before step 4. Ten frames then run to 13200, well inside that step, so a burst
    // made by each frame instead of by the change of step would give more than eight calls.
    story().elapsed = 13000;
    view.calls.clear();
    for (int32_t i = 0; i < 10; ++i) story().updateIntro(20);
    EXPECT_EQ(story().step, 4);
    const auto bursts = view.named("spawnEffects");
    ASSERT_EQ(bursts.size(), 8u);
    EXPECT_EQ(count("bumpImpactTimer"), 1);
    // Two of ten for each side slot, in its colour, at its place.
    const std::vector<std::vector<int32_t>> expected = {
        {(2 << 8) | 7, 200, 439, 10, 1, 0}, {(6 << 8) | 7, 600, 439, 10, 1, 0},
        {(1 << 8) | 7, 296, 498, 10, 1, 0}, {(4 << 8) | 7, 531, 498, 10, 1, 0}};
    // Each place gets two equal calls in a row, so calls 2k and 2k + 1 are both compared with
    // entry k. The first argument carries the colour above its low byte: (2 << 8) | 7 is 519.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(bursts[2 * k].args, expected[k]) << k;
        EXPECT_EQ(bursts[2 * k + 1].args, expected[k]) << k;
    }
    view.calls.clear();
    story().elapsed = 15000;
    story().updateIntro(1);
    story().updateIntro(1);
    EXPECT_EQ(count("bumpImpactTimer"), 2);
    EXPECT_EQ(view.named("spawnEffects"), (std::vector<ViewCall>{{"spawnEffects", {8, 400, 445, 8, 1, 0}}}));
}

TEST_F(Story, TheSkipKeysAndThePointerPress) {
    struct Case {
        int32_t key, type, request;
    };
    // Of the key events just the press of '5' skips; its events of type 1 and 2 do nothing, nor
    // does '4'. Commands come as type 3: 14 passes through as request 14, while 9 turns into
    // request 12.
    const Case cases[] = {
        {'5', 0, 14}, {'5', 1, 0}, {'5', 2, 0}, {'4', 0, 0}, {14, 3, 14}, {9, 3, 12}, {13, 3, 0},
    };
    for (const Case& c : cases) {
        // A request stays until it is taken, so it is cleared for each row; else the row after a
        // skip would inherit its 14.
        story().request = 0;
        story().introKeyEvent(c.key, c.type);
        EXPECT_EQ(story().updateIntro(20), c.request) << c.key << " " << c.type;
    }
    for (auto [type, request] : {std::pair{0, 14}, {3, 0}, {6, 0}}) {
        story().request = 0;
        story().introPointerEvent(type);
        EXPECT_EQ(story().request, request) << type;
    }
}

TEST_F(Story, TheBackdropTurnsWithTheWallClockInStepOne) {
    view.backdropReady = true;
    story().phase = 1;
    story().step = 1;
    story().elapsed = 5000;
    // The wall clock reads 20005000 ms, far more than the intro's own 5000, and must still come
    // down to an angle of 128. The backdrop thus does not depend on the intro starting at a
    // certain time.
    wallMs = 20000LL * 1000 + 5000;
    story().updateIntro(10);
    EXPECT_EQ(view.backdropAngle, 128);
    EXPECT_EQ(view.slideOffsetY, -240 << 16);
    EXPECT_EQ(view.named("setCameraPos").back().args[0], 266);
    EXPECT_EQ(count("updateAmbientParticles"), 1);
    // From step 2 the camera looks at the middle.
    story().elapsed = 8001;
    story().updateIntro(10);
    EXPECT_EQ(view.named("setCameraPos").back().args[0], 400);
    EXPECT_EQ(view.slideOffsetY, 0);
}

TEST_F(Story, PaintedFramesOfThePhasesAndTheirOverlays) {
    const auto canvas = lcdui::Image::createImage(800, 600);
    auto g = canvas->getGraphics();
    story().actors = view.loaded;
    struct Case {
        int32_t phase, step, elapsed;
        // Compared in painting order, so a row also fixes what covers what: the letterbox comes
        // last and lies over the fade or the iris.
        std::vector<ViewCall> overlays;
    };
    // The fade of phase 1 grows from the last 900 ms before 19400: 1024 - 511 = 513. In phase 2 it
    // falls back with the time since 19400, here 19912 - 19400 = 512 of 1024. Phase 3 ends with an
    // iris of size 0 at the launcher's place.
    const Case cases[] = {
        {0, 0, 750, {{"paintEffects", {1, 0}}, {"drawIrisMask", {400, 300, 400, 400, 0x332D19}}, {"drawLetterbox", {255}}}},
        // f = 450 * 1024 / (900 | 1) = 511 of the last step.
        {1, 6, 18950, {{"paintEffects", {1, 0}}, {"drawFadeOverlay", {513, 1024}}, {"drawLetterbox", {255}}}},
        {2, 6, 19912, {{"drawFadeOverlay", {512, 1024}}, {"drawLetterbox", {255}}}},
        {3, 6, 31500, {{"drawIrisMask", {2 * GameWorld::launcherScreenX() - 0, 2 * GameWorld::launcherScreenY() - 0, 0, 0,
                                         0x332D19}},
                       {"drawLetterbox", {255}}}},
    };
    for (const Case& c : cases) {
        story().phase = int8_t(c.phase);
        story().step = int8_t(c.step);
        story().elapsed = c.elapsed;
        view.calls.clear();
        story().paintIntro(*g);
        std::vector<ViewCall> overlays;
        // Keeps the overlay calls and drops the rest of the frame. Effects are painted in more
        // than one pass; the one whose first argument is 1 belongs to the overlays.
        for (const ViewCall& call : view.calls)
            if (call.name == "drawIrisMask" || call.name == "drawFadeOverlay" || call.name == "drawLetterbox" ||
                (call.name == "paintEffects" && call.args[0] == 1))
                overlays.push_back(call);
        EXPECT_EQ(overlays, c.overlays) << c.phase << " " << c.step;
    }
    // Finished: nothing at all.
    story().phase = 4;
    view.calls.clear();
    story().paintIntro(*g);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(Story, LeavingReleasesTheFiguresAndNothingDrawsThemAfter) {
    const auto canvas = lcdui::Image::createImage(800, 600);
    auto g = canvas->getGraphics();
    story().actors = view.loaded;
    // The intro plays in world 0, and leaving it has to set that again whatever world was current.
    GameWorld::currentWorld = 2;
    story().phase = 1;
    story().step = 0;
    story().paintIntro(*g);
    EXPECT_GT(count("drawTimedSprite"), 0);
    story().introLeft();
    EXPECT_EQ(GameWorld::currentWorld, 0);
    EXPECT_TRUE(GameWorld::hasProgressFlag(GameWorld::FLAG_INTRO_SEEN));
    view.calls.clear();
    // Both paints run after the figures were released and must get by without them. The two
    // gradient panel calls show that the rest of the pictures is still drawn and that neither
    // paint simply returned early.
    story().paintIntro(*g);
    story().paintEnding(*g);
    EXPECT_EQ(count("drawTimedSprite"), 0);
    EXPECT_EQ(count("drawGradientPanelRows"), 2);
}

TEST_F(Story, TheEndingsFireworksComeFromTheColourGenerator) {
    story().prepareEnding();
    // The generator's seed is set right before the update, as the expected values are made by
    // drawing again from the same seed. The draws must then come in the same order and with the
    // same ranges, or the two sequences part.
    GameWorld::colourSeed = 4242;
    story().updateEnding(10);
    // The same draws again: the next burst's time, then colour, x, y twice.
    GameWorld::colourSeed = 4242;
    // 10 is the time already elapsed, and the next burst follows at least 50 ms later with a
    // random part on top.
    const int32_t next = 10 + 50 + GameWorld::nextRandom(350);
    std::vector<ViewCall> expected;
    for (int32_t k = 0; k < 2; ++k) {
        // Three separate statements keep the draws in their order: colour, x, y. The colour is
        // drawn from 1 upwards, so it is not 0.
        const int32_t c = 1 + GameWorld::nextRandom(4);
        const int32_t x = GameWorld::nextRandom(800);
        const int32_t y = GameWorld::nextRandom(300);
        expected.push_back({"spawnEffects", {(c << 8) | 7, x, y, 10, 1, 0}});
    }
    EXPECT_EQ(world::StoryScreen::nextBurst, next);
    EXPECT_EQ(view.named("spawnEffects"), expected);
    // Nothing more until the burst is due.
    view.calls.clear();
    // Brings the elapsed time exactly to `next`, which is not yet enough; the single millisecond
    // after it sets off the two bursts.
    story().updateEnding(next - 10);
    EXPECT_TRUE(view.named("spawnEffects").empty());
    story().updateEnding(1);
    EXPECT_EQ(view.named("spawnEffects").size(), 2u);
    EXPECT_EQ(view.named("setCameraPos").back().args[0], 800);
}

TEST_F(Story, TheIntroLoadsItsOwnLevelAndPlaysThroughToItsRequest) {
    putLevelData(levels::clearTheField(), GameWorld::INTRO_SLOT);
    // World 2 is current and loaded, so the checks below prove that the intro moves to world 0 by
    // itself.
    GameWorld::currentWorld = 2;
    GameWorld::loadedWorld = 2;
    for (int32_t step : {0, 1, 2, 99}) {
        story().loadIntroStep(step);
        // Checked after each step: the switch to the intro's level may hold while a step works,
        // but must not stay on between steps, where other code would load the wrong level.
        EXPECT_FALSE(world::StoryScreen::specialLevel);
    }
    EXPECT_EQ(GameWorld::currentWorld, 0);
    EXPECT_EQ(GameWorld::currentLevel, 3);
    EXPECT_EQ(GameWorld::loadedWorld, 0);
    EXPECT_TRUE(GameWorld::demoMode);
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_PLAY);
    EXPECT_EQ(softKeys(), Keys{});
    EXPECT_EQ(view.named("loadSprite"), (std::vector<ViewCall>{{"loadSprite", {11}}}));
    // The level is the intro's: its field has bubbles.
    EXPECT_GT(GameWorld::levelWidth, 0);
    // The command is defined before introEntered binds it. Its text id 89 is not in this test's
    // pack, but the test compares commands and not labels.
    ToolkitCanvas::defineCommand(world::StoryScreen::REQUEST_NEXT, content::textId(0, 89), 1);
    story().introEntered();
    EXPECT_EQ(softKeys(), (Keys{9, 14}));
    int32_t request = 0, frames = 0;
    // The intro needs more than 31500 ms, about 790 frames of 40. The limit of 2000 frames leaves
    // room and still ends the test if the request does not come.
    while (request == 0 && frames < 2000) {
        request = story().updateIntro(40);
        ++frames;
    }
    EXPECT_EQ(request, 14);
    EXPECT_EQ(story().phase, 4);
    EXPECT_GT(story().elapsed, 31500);
}

// ---- Through the screens as the controller drives them -----------------------------------------

class ScreensDriven : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        // World 0: level 3 (slot 7) and level 8 (slots 15 and 16).
        content::LevelData data;
        // The same simple field serves the three slots, as these tests are about the way through
        // the screens and not about play.
        for (int32_t slot : {7, 15, 16}) data.slot(slot, levels::clearTheField());
        content::ContentSet set;
        set.put(GameWorld::LEVEL_DATA_ID, data.build());
        set.writeTo(dir.path());
        ToolkitCanvas::clearResourceCaches();
        // Progress is not written in cheat mode, whose skip key ends a stage.
        GameWorld::cheatMode = true;
    }
    // One frame of the level screen: the tick, then the controller clears
    // the tick's input and request.
    int32_t levelFrame() {
        const int32_t r = world.updateWorld(40);
        GameWorld::levelEvents = 0;
        world.worldRequest = 0;
        return r;
    }
    int32_t selectFrame() {
        // The slide timer must run down here too, before the update, or a press that waits for the
        // end of a slide would wait for good.
        const int32_t t = view.panelTimer;
        view.panelTimer = t > 0 ? std::max(t - 40, 0) : std::min(t + 40, 0);
        const int32_t r = world.updateWorldSelect(40);
        world.worldRequest = 0;
        return r;
    }
    // From the strip's confirm through loading and play to the results'
    // confirm; the level-screen request that leaves it.
    int32_t playChosenLevel() {
        world.worldSelectKeyEvent('5', GameWorld::KEY_PRESS);
        EXPECT_EQ(selectFrame(), 3);
        // Loading runs to 99, the step that starts the level; the loop below relies on a game mode
        // set by it.
        for (int32_t step : {0, 1, 50, 99}) world.loadLevelStep(step);
        int32_t request = 0;
        for (int32_t frame = 0; frame < 2000 && request == 0; ++frame) {
            // Chosen anew in each frame from the mode and not from a fixed script, so waits of
            // unknown length and a level that plays in two stages, like level 8, need no handling
            // of their own.
            switch (GameWorld::gameMode) {
                case GameWorld::MODE_INTRO_WAIT: world.levelKeyEvent('5', GameWorld::KEY_PRESS); break;
                case GameWorld::MODE_PLAY: world.levelKeyEvent('#', GameWorld::KEY_PRESS); break;
                case GameWorld::MODE_COMPLETE:
                    // The back command reaches the results list only once the panel is fully open;
                    // sent earlier it would be lost, so the loop waits for 1000.
                    if (GameWorld::menuState == 1000) world.levelKeyEvent(GameWorld::COMMAND_BACK, GameWorld::KEY_COMMAND);
                    break;
                default: break;
            }
            request = levelFrame();
        }
        // 0 means that the 2000 frames ran out without a request, which the caller's comparison
        // with 2 then reports.
        return request;
    }
    void enterWorldSelect() {
        for (int32_t step : {0, 1, 10, 99}) world.loadWorldSelectStep(step);
    }
};

TEST_F(ScreensDriven, ALevelToItsResultsThenTheStripAdvanceAndAWorldUnlock) {
    // Levels 0 to 2 make level 3 an open one; on a locked level the confirm would be ignored and
    // no loading requested.
    for (int32_t i = 0; i < 3; ++i) complete(0, i);
    GameWorld::panelState = 1;
    GameWorld::currentWorld = 0;
    GameWorld::currentLevel = 3;
    EXPECT_EQ(playChosenLevel(), 2);
    EXPECT_GT(GameWorld::levelRecords[size_t(GameWorld::levelSlot(0, 3))][0], 0);
    EXPECT_EQ(GameWorld::panelState, 2);

    // Back on the world-select screen: the strip opens level 4.
    enterWorldSelect();
    // 200 frames of 40 ms are 8000 ms, twice the 4000 that the advance takes, so the limit stops
    // just a run that hangs.
    for (int32_t frame = 0; frame < 200 && GameWorld::panelState == 2; ++frame) selectFrame();
    EXPECT_EQ(GameWorld::panelState, 1);
    EXPECT_EQ(GameWorld::currentLevel, 4);

    // Levels 4 to 7 done meanwhile; the last level of world 0 opens world 1.
    for (int32_t i = 4; i < 8; ++i) complete(0, i);
    GameWorld::currentLevel = 8;
    // The level is set by hand, so the strip's cursor is set to match; otherwise it would still
    // have to travel there from level 4.
    GameWorld::levelCursor = 8 << 16;
    EXPECT_EQ(playChosenLevel(), 2);
    EXPECT_EQ(GameWorld::panelState, 3);
    EXPECT_EQ(GameWorld::currentWorld, 1);
    enterWorldSelect();
    for (int32_t frame = 0; frame < 200 && GameWorld::panelState == 3; ++frame) selectFrame();
    EXPECT_EQ(GameWorld::panelState, 0);
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(titleOf(*GameWorld::menuList), "t43");
    // The panel read, world 1's strip.
    GameWorld::menuState = 1000;
    // The first press is spent on closing the panel. The release comes before the second press, as
    // from a real key, and it is that second press which opens world 1's strip.
    world.worldSelectKeyEvent('5', GameWorld::KEY_PRESS);
    world.worldSelectKeyEvent('5', GameWorld::KEY_RELEASE);
    world.worldSelectKeyEvent('5', GameWorld::KEY_PRESS);
    selectFrame();
    EXPECT_EQ(GameWorld::panelState, 1);
    EXPECT_EQ(GameWorld::currentLevel, 0);
}

}  // namespace
}  // namespace worldtest
