// Game modes: each mode's entry actions and the common tail, the soft keys
// of the play and world-select screens, the first-time hints and the hint
// ticker.
#include <gtest/gtest.h>

#include "KitMidletFixture.h"
#include "LevelScene.h"
#include "TestSupport.h"
#include "content/ContentSet.h"
#include "game/world/TuningTables.h"
#include "host/FileIO.h"

namespace worldtest {
namespace {

using kit::ToolkitCanvas;
using Keys = std::multiset<int32_t>;

// Adds nothing to LevelScene; it gives these tests a suite name of their own.
class GameModes : public LevelScene {};

TEST_F(GameModes, EveryModeEndsWithClearedInputAndItsSoftKeys) {
    struct Case {
        int32_t mode, menuState;
        Keys keys;
    };
    const Case cases[] = {
        // Completing a level opens its results list: the menu's soft key.
        {0, 0, {9}}, {1, 0, {}},    {2, 0, {1}},   {3, 0, {9}},    {4, 0, {}},    {5, 0, {1}}, {-1, 0, {}},
        {0, 1000, {1}}, {1, 1000, {}}, {2, 1000, {1}}, {3, 400, {1}}, {4, 1000, {1}}, {5, 1000, {1}},
    };
    for (const Case& c : cases) {
        // Set anew for each case, since a completed level leaves its own menu state behind.
        GameWorld::menuState = c.menuState;
        GameWorld::levelEvents = GameWorld::uiFlags = 0x210;
        GameWorld::modeClock = 1234;
        // Beyond the 2500 wait of a failed level. Mode 1 can show no keys only because entering it
        // puts this clock back to 0 before the keys are chosen.
        GameWorld::failClock = 3000;
        view.slideOffsetY = 5 << 16;
        // Keys left from before, so that an empty set in the table proves they were taken away and
        // not merely never set.
        ToolkitCanvas::setSoftKeys(13, 0);
        GameWorld::setGameMode(c.mode);
        EXPECT_EQ(GameWorld::gameMode, c.mode);
        EXPECT_EQ(softKeys(), c.keys) << c.mode << " menu " << c.menuState;
        EXPECT_EQ(GameWorld::levelEvents, 0) << c.mode;
        EXPECT_EQ(GameWorld::uiFlags, 0) << c.mode;
        EXPECT_EQ(GameWorld::modeClock, 0) << c.mode;
        EXPECT_EQ(view.slideOffsetY, 0) << c.mode;
    }
}

TEST_F(GameModes, AFailedLevelOffersRetryAndQuitOnlyAfterItsWait) {
    GameWorld::setGameMode(GameWorld::MODE_FAILED);
    EXPECT_EQ(GameWorld::failClock, 0);
    // The limit is inclusive: 2499 still shows nothing, 2500 shows both keys. The clock is written
    // directly, so no time has to be run.
    for (auto [clock, keys] : {std::pair{2499, Keys{}}, {2500, Keys{23, 13}}, {9000, Keys{23, 13}}}) {
        GameWorld::failClock = clock;
        GameWorld::levelEvents = 0x10;
        GameWorld::refreshSoftKeys();
        EXPECT_EQ(softKeys(), keys) << clock;
        // In the failed mode the refresh leaves the input alone.
        EXPECT_EQ(GameWorld::levelEvents, 0x10) << clock;
    }
    // The in-play menu does not change that.
    GameWorld::menuState = 1000;
    GameWorld::refreshSoftKeys();
    EXPECT_EQ(softKeys(), (Keys{23, 13}));
}

TEST_F(GameModes, TheWorldSelectPanelsHaveTheirSoftKeys) {
    struct Case {
        int32_t panel, menuState;
        Keys keys;
        bool inputCleared;
    };
    const Case cases[] = {
        {1, 0, {5, 0}, true}, {0, 0, {13, 0}, true}, {2, 0, {9}, true},
        {3, 0, {9}, true},    {1, 1000, {1}, false}, {0, 20, {1}, false},
    };
    for (const Case& c : cases) {
        GameWorld::panelState = c.panel;
        GameWorld::menuState = c.menuState;
        GameWorld::levelEvents = GameWorld::uiFlags = 0x4;
        // Keys that no case expects, so a call that set nothing would fail on the first
        // comparison.
        ToolkitCanvas::setSoftKeys(23, 0);
        GameWorld::applyPanelSoftKeys();
        EXPECT_EQ(softKeys(), c.keys) << c.panel << " menu " << c.menuState;
        EXPECT_EQ(GameWorld::levelEvents == 0 && GameWorld::uiFlags == 0, c.inputCleared) << c.panel;
    }
}

TEST_F(GameModes, PlayBeginsWithAnImpactAndTheSpawnersInitialBubbles) {
    ASSERT_TRUE(load(levels::groupSpawner()));
    ASSERT_EQ(EntityPool::entityCount, 1);
    // A negative timer gives exactly 200, not 170, so what is left below zero does not count. A
    // timer still running is raised instead of restarted: 1500 becomes 1600 further down.
    view.impactTimer = -30;
    GameWorld::setGameMode(GameWorld::MODE_PLAY);
    EXPECT_EQ(view.impactTimer, 200);
    // The group spawner's one initial bubble, linked to its body.
    EXPECT_EQ(EntityPool::entityCount, 2);
    EXPECT_EQ(EntityPool::linkCount, 1);

    view.impactTimer = 1500;
    // The world is not reset between the two halves. Had this second start of play added an
    // initial bubble again, the count would be 3 and not 2.
    GameWorld::levelMode = 12;
    GameWorld::setGameMode(GameWorld::MODE_PLAY);
    EXPECT_EQ(view.impactTimer, 1600);
    // Level mode 12 primes its spawners by phases instead.
    EXPECT_EQ(EntityPool::entityCount, 2);
}

TEST_F(GameModes, FailingStopsTheLevelObjectsOutsideTheSpecialModesAndKeepsTheEndlessBest) {
    // Level mode 0 is an ordinary level, whose objects are taken out of play on failing; in mode 9
    // they stay.
    for (int32_t mode : {0, 9}) {
        resetWorld();
        GameWorld::view = &view;
        GameWorld::levelMode = mode;
        Entity& a = bubble(50, 50, Entity::KIND_LEVEL_OBJECT);
        Entity& b = bubble(90, 50, Entity::KIND_LEVEL_OBJECT);
        // The gap in the middle checks that an empty slot is skipped and does not end the loop
        // before b is reached.
        placeLevelObjects({&a, nullptr, &b});
        GameWorld::showHint(u"hint");
        // This clock and animClock get odd values first, so the 0 and 2500 below must have been
        // written by the mode change.
        GameWorld::failClock = 700;
        view.animClock = 5;
        GameWorld::setGameMode(GameWorld::MODE_FAILED);
        EXPECT_EQ(a.hasFlags(Entity::FLAG_IN_PLAY), mode == 9) << mode;
        EXPECT_EQ(b.hasFlags(Entity::FLAG_IN_PLAY), mode == 9) << mode;
        EXPECT_EQ(view.animClock, 2500);
        EXPECT_EQ(GameWorld::failClock, 0);
        // State 3 is a hint sliding out: the mode change closes it but does not remove it at once.
        EXPECT_EQ(GameWorld::hintState, 3);
    }

    // The endless run keeps a better score as its best.
    GameWorld::endlessMode = true;
    // Below the score to be kept, so the failed run has to replace it and raise the flag.
    GameWorld::endlessBestScore = -1;
    GameWorld::setGameMode(GameWorld::MODE_FAILED);
    EXPECT_EQ(GameWorld::endlessBestScore, GameWorld::computeLevelScore());
    EXPECT_TRUE(GameWorld::newEndlessBest);
    // Cleared by hand, because the next check is that a run one point short of the best does not
    // raise it again.
    GameWorld::newEndlessBest = false;
    GameWorld::endlessBestScore = GameWorld::computeLevelScore() + 1;
    GameWorld::setGameMode(GameWorld::MODE_FAILED);
    EXPECT_FALSE(GameWorld::newEndlessBest);
}

TEST_F(GameModes, CompletingOpensTheResultsAndTheStrip) {
    view.overlayTimer = 900;
    GameWorld::showHint(u"hint");
    GameWorld::setGameMode(GameWorld::MODE_COMPLETE);
    EXPECT_EQ(view.overlayTimer, 0);
    ASSERT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(GameWorld::menuState, 1);
    // One strip entry for each level of the first world, taken from the tuning table.
    EXPECT_EQ(GameWorld::levelStrip.size(), world::TuningTables::worldLevels[0].size());
    EXPECT_EQ(GameWorld::hintState, 3);
}

TEST_F(GameModes, AClearedStageEndsBeamsPowerUpAndShot) {
    for (int32_t kind : {0, 1}) {
        resetWorld();
        GameWorld::view = &view;
        GameWorld::levelKind = kind;
        // Slot 0 is the only one that differs from the fill, and the index of -1 makes it the next
        // in line. A level of kind 1 therefore arms 3, and one of kind 0 leaves -1.
        GameWorld::levelPowerUps.fill(0xFF);
        GameWorld::levelPowerUps[0] = 3;
        GameWorld::levelPowerUpIndex = -1;
        GameWorld::modeTimer = 3000;
        GameWorld::beams.fill(1);
        GameWorld::activePowerUp = 5;
        GameWorld::powerUpDuration = 4000;
        GameWorld::powerUpClock = 800;
        Entity& s = shot(100, 100);
        GameWorld::showHint(u"hint");
        GameWorld::setGameMode(GameWorld::MODE_STAGE_CLEARED);
        EXPECT_EQ(GameWorld::modeTimer, 0);
        // The beams lie in one flat array, BEAM_FIELDS entries each, and only the first entry of a
        // beam is cleared. beams[1], a later field of the first beam, keeps its 1.
        for (int32_t b = 0; b < GameWorld::BEAMS; ++b) EXPECT_EQ(GameWorld::beams[size_t(b * GameWorld::BEAM_FIELDS)], 0);
        EXPECT_EQ(GameWorld::beams[1], 1);
        EXPECT_EQ(GameWorld::activePowerUp, -1);
        EXPECT_EQ(GameWorld::powerUpDuration, -1);
        EXPECT_EQ(GameWorld::powerUpClock, 0);
        // Level kind 1 arms the next listed power-up.
        EXPECT_EQ(GameWorld::armedPowerUp, kind == 1 ? 3 : -1);
        EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
        EXPECT_EQ(GameWorld::hintState, 3);
    }
}

TEST_F(GameModes, TwoModeChangesInOneTickLeaveTheLast) {
    GameWorld::setGameMode(GameWorld::MODE_STAGE_CLEARED);
    GameWorld::setGameMode(GameWorld::MODE_FAILED);
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_FAILED);
    EXPECT_EQ(GameWorld::modeTimer, 0);
    // The keys belong to the second mode alone: a level that has just failed has none until its
    // wait is over.
    EXPECT_EQ(softKeys(), Keys{});
}

// ---- The game loop's frame clock, with a running MIDlet

class SoftKeysAndFrameClock : public kittest::KitMidlet {
protected:
    void SetUp() override {
        kittest::KitMidlet::SetUp();
        // Comes after the base set-up and before the commands are defined.
        resetWorld();
        levels::defineSoftKeyCommands();
    }
    void TearDown() override {
        resetWorld();
        // The command table is static and would carry over into later tests, so it is emptied
        // before the base class takes the MIDlet down.
        kit::ToolkitCanvas::commandTable.clear();
        kittest::KitMidlet::TearDown();
    }
    // Eight measured frames of 7 ms.
    void measured() {
        midlet->frameTimes.fill(7);
        // The sum has to agree with the array, 8 * 7 = 56.
        midlet->frameTimeSum = 56;
    }
    // A restart fills the eight entries with 40 ms, 8 * 40 = 320. Call measured() before each
    // check that expects a restart, or the result of an earlier one would pass for it.
    bool restarted() const { return midlet->frameTimeSum == 320 && midlet->frameTimes[0] == 40; }
};

TEST_F(SoftKeysAndFrameClock, TheSoftKeysOfAModeRestartTheFrameClockButThoseOfAFailedLevel) {
    // Mode 1, the failed level, is left out; it is the exception tested below.
    for (int32_t mode : {0, 2, 3, 4, 5}) {
        measured();
        GameWorld::setGameMode(mode);
        EXPECT_TRUE(restarted()) << mode;
    }
    // One call serves both checks that follow, since neither entering the failed mode nor showing
    // its keys may touch the clock.
    measured();
    GameWorld::setGameMode(GameWorld::MODE_FAILED);
    EXPECT_FALSE(restarted());
    GameWorld::failClock = 2500;
    GameWorld::refreshSoftKeys();
    EXPECT_FALSE(restarted());

    // The world-select panels restart it unless the in-play menu is open
    // (the results list of mode 2 still is).
    GameWorld::closeMenu();
    GameWorld::applyPanelSoftKeys();
    EXPECT_TRUE(restarted());
    measured();
    GameWorld::menuState = 1000;
    GameWorld::applyPanelSoftKeys();
    EXPECT_FALSE(restarted());
}

// ---- First-time hints, with the hint texts in a pack folder of the test's own

class FirstTimeHints : public LevelScene {
protected:
    void SetUp() override {
        LevelScene::SetUp();
        // Texts cached by an earlier test would hide those of this folder, so the caches go before
        // the folder is switched. TearDown empties them again for the tests that follow.
        ToolkitCanvas::clearResourceCaches();
        ToolkitCanvas::setLanguage(0);
        host::setProgramFolderForTests(dir.path());
        content::ContentSet set;
        // Text 79 is left out on purpose for the case of a missing hint.
        set.putText(0, 78, "fade");
        set.putText(0, 80, "endless");
        set.writeTo(dir.path());
    }
    void TearDown() override {
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
        LevelScene::TearDown();
    }
    // Lives as long as the fixture object, which gtest destroys after TearDown, so the folder
    // still exists while the caches are emptied.
    testsupport::TempDir dir;
};

TEST_F(FirstTimeHints, PlayShowsEachFirstTimeHintOnce) {
    struct Case {
        const char* what;
        bool endless;
        int32_t stage, kind, flagsBefore;
        std::optional<std::u16string> text;
        int32_t flagsAfter;
    };
    const Case cases[] = {
        {"the endless run", true, 0, 2, 0, u"endless", 0x10},
        {"the endless run, seen", true, 0, 2, 0x10, std::nullopt, 0x10},
        {"kind 2", false, 0, 2, 0, u"fade", 0x4},
        {"kind 2, seen", false, 0, 2, 0x4, std::nullopt, 0x4},
        {"kind 2, second stage", false, 1, 2, 0, std::nullopt, 0},
        // Text 79 is missing: no hint, but marked as seen.
        {"kind 1, no text", false, 0, 1, 0, std::nullopt, 0x8},
        {"kind 0", false, 0, 0, 0, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        resetWorld();
        GameWorld::view = &view;
        // resetWorld comes first in each pass, then the font: the width check below needs its 6
        // pixels a character, 24 for "fade" and 42 for "endless".
        GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont());
        GameWorld::endlessMode = c.endless;
        GameWorld::pendingValue = c.stage;
        GameWorld::levelKind = c.kind;
        GameWorld::progressFlags = c.flagsBefore;
        // A mark to tell the two outcomes apart: a hint that is shown sets the clock to 0,
        // otherwise 4000 stays.
        GameWorld::hintClock = 4000;
        GameWorld::setGameMode(GameWorld::MODE_PLAY);
        EXPECT_EQ(GameWorld::hintText, c.text) << c.what;
        EXPECT_EQ(GameWorld::hintState, c.text ? 1 : 0) << c.what;
        EXPECT_EQ(GameWorld::hintClock, c.text ? 0 : 4000) << c.what;
        EXPECT_EQ(GameWorld::progressFlags, c.flagsAfter) << c.what;
        if (c.text) {
            EXPECT_EQ(GameWorld::hintWidth, 6 * int32_t(c.text->size())) << c.what;
        }
    }
}

// A run that ends, completed or failed, keeps the flags it set: only a run
// left while it still plays has them taken back at the next start of play.
TEST_F(FirstTimeHints, ARunThatEndsKeepsTheFlagsItSet) {
    struct Case {
        // Complete and failed empty newProgressFlags, which makes the run's flags final. The other
        // two modes happen within a run, so its 0x4 stays open to being taken back.
        int32_t mode, newAfter;
    } cases[] = {{GameWorld::MODE_COMPLETE, 0},
                 {GameWorld::MODE_FAILED, 0},
                 {GameWorld::MODE_STAGE_CLEARED, 0x4},
                 {GameWorld::MODE_INTRO_CAMERA, 0x4}};
    for (const Case& c : cases) {
        resetWorld();
        GameWorld::view = &view;
        GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont());
        GameWorld::levelKind = 2;
        GameWorld::setGameMode(GameWorld::MODE_PLAY);
        // Without the flag set here, a 0 after the mode change would prove nothing.
        ASSERT_EQ(GameWorld::newProgressFlags, 0x4);
        GameWorld::setGameMode(c.mode);
        EXPECT_EQ(GameWorld::newProgressFlags, c.newAfter) << c.mode;
        EXPECT_EQ(GameWorld::progressFlags, 0x4) << c.mode;
    }
}

// ---- The hint ticker

class HintTicker : public LevelScene {
protected:
    // Runs the ticker for ms milliseconds in steps of 1 ms; each change of
    // the text's x with the time it happened.
    static std::vector<std::pair<int32_t, int32_t>> run(int32_t ms) {
        std::vector<std::pair<int32_t, int32_t>> moves;
        for (int32_t t = 1; t <= ms; ++t) {
            const int32_t before = GameWorld::hintOffset;
            // Steps of 1 ms give the exact time of each change; a larger step could pass over
            // several pixels in one call.
            GameWorld::updateHint(1);
            if (GameWorld::hintOffset != before) moves.emplace_back(t, GameWorld::hintOffset);
        }
        return moves;
    }
};

TEST_F(HintTicker, ANarrowHintIsCentredSlidesInStaysAndSlidesOut) {
    GameWorld::showHint(u"ten chars!");
    EXPECT_EQ(GameWorld::hintWidth, 60);
    EXPECT_EQ(GameWorld::hintState, 1);
    // Sliding in takes 512 ms and ends only once the timer goes past that, so this call stays in
    // state 1 and the single millisecond below moves on to 2. The offset is (800 - 60) / 2 = 370.
    GameWorld::updateHint(512);
    EXPECT_EQ(GameWorld::hintOffset, 370);
    EXPECT_EQ(GameWorld::hintState, 1);
    GameWorld::updateHint(1);
    EXPECT_EQ(GameWorld::hintState, 2);
    EXPECT_EQ(GameWorld::hintTimer, 0);
    // Shown until closed.
    GameWorld::updateHint(60000);
    EXPECT_EQ(GameWorld::hintState, 2);
    GameWorld::closeHint();
    EXPECT_EQ(GameWorld::hintState, 3);
    // Closing a hint that is already sliding out leaves it in that state.
    GameWorld::closeHint();
    EXPECT_EQ(GameWorld::hintState, 3);
    // 513 ms in one call goes past the 512 of the slide, and the hint's text and width are dropped
    // with it.
    GameWorld::updateHint(513);
    EXPECT_EQ(GameWorld::hintState, 0);
    EXPECT_EQ(GameWorld::hintWidth, 0);
    EXPECT_FALSE(GameWorld::hintText);
    // Nothing runs with no hint.
    GameWorld::updateHint(100);
    EXPECT_EQ(GameWorld::hintTimer, 0);
}

TEST_F(HintTicker, AWideHintScrollsAPixelEvery40MsAndPausesAtEachEnd) {
    // 150 characters, 900 pixels: from x = 3 down to 800 - 900 - 3.
    GameWorld::showHint(std::u16string(150, u'x'));
    // Long enough for both ends: x reaches 3 at 121 ms, leaves it at 601, is at -103 by 4801,
    // turns at 5281 and is back at 3 by 9481, with the next turn at 9961.
    const auto moves = run(12000);
    ASSERT_GE(moves.size(), 4u);
    // The text starts at x = 0 and first goes right to 3. A pixel is due once more than 40 ms have
    // gathered, hence 41 and then every 40 ms.
    EXPECT_EQ(moves[0], (std::pair{41, 1}));
    EXPECT_EQ(moves[1], (std::pair{81, 2}));
    EXPECT_EQ(moves[2], (std::pair{121, 3}));
    int32_t lowest = 0, highest = 0;
    for (size_t i = 1; i < moves.size(); ++i) {
        const int32_t step = moves[i].second - moves[i - 1].second;
        // A jump of more than one pixel would also spoil the time gaps checked below, so the test
        // stops at the first one.
        ASSERT_TRUE(step == 1 || step == -1) << i;
        lowest = std::min(lowest, moves[i].second);
        highest = std::max(highest, moves[i].second);
        // 40 ms a pixel; at either end 400 ms more.
        const int32_t gap = moves[i].first - moves[i - 1].first;
        // 3 and -103 are the turning points; the first move away from either comes 480 ms after
        // the one that reached it.
        const bool fromEnd = moves[i - 1].second == 3 || moves[i - 1].second == -103;
        if (i > 2) {
            EXPECT_EQ(gap, fromEnd ? 480 : 40) << i << " at " << moves[i - 1].second;
        }
    }
    EXPECT_EQ(lowest, -103);
    EXPECT_EQ(highest, 3);
}

TEST_F(HintTicker, ANewHintReplacesOneSlidingOutAndNoTextChangesNothing) {
    GameWorld::showHint(u"first");
    // More than the 512 ms of the slide, so the hint is fully in before it is closed; the 200 ms
    // after that leave it in the middle of sliding out.
    GameWorld::updateHint(600);
    GameWorld::closeHint();
    GameWorld::updateHint(200);
    GameWorld::showHint(u"second one");
    EXPECT_EQ(GameWorld::hintState, 1);
    // The new hint begins its own slide from 0 and does not take over the 200 ms of the old one.
    EXPECT_EQ(GameWorld::hintTimer, 0);
    EXPECT_EQ(GameWorld::hintText, std::u16string(u"second one"));
    EXPECT_EQ(GameWorld::hintWidth, 60);

    GameWorld::updateHint(100);
    GameWorld::showHint(std::nullopt);
    EXPECT_EQ(GameWorld::hintText, std::u16string(u"second one"));
    // Had the call without a text restarted the hint, the timer would be back at 0.
    EXPECT_EQ(GameWorld::hintTimer, 100);
}

}  // namespace
}  // namespace worldtest
