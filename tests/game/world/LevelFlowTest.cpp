// Level completion (the slot's record and the panel that follows), the run
// reset, the timed first-time hints and the endless run's pacing.
#include <gtest/gtest.h>

#include "PlayScene.h"
#include "game/kit/ToolkitCanvas.h"

namespace worldtest {
namespace {

class WorldLevelFlow : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        // Completion saves; cheat mode keeps these tests off the disk.
        GameWorld::cheatMode = true;
        GameWorld::resetProgress();
    }
    static std::array<int32_t, 4>& slot(int32_t world, int32_t level) {
        return GameWorld::levelRecords[size_t(GameWorld::levelSlot(world, level))];
    }
    // Every level of the worlds before `world` and the first `levels` of it completed.
    static void completeUpTo(int32_t world, int32_t levels) {
        for (int32_t w = 0; w < world; ++w)
            for (int32_t l = 0; l < 9; ++l) slot(w, l)[0] = 1;
        for (int32_t l = 0; l < levels; ++l) slot(world, l)[0] = 1;
    }
};

TEST_F(WorldLevelFlow, CompletionKeepsTheBestOfEachRecordField) {
    struct Case {
        std::array<int32_t, 4> before;
        int32_t playTime;
        std::array<int32_t, 4> after;  // mark -1: 1 or 2 at random
    };
    // The score of level kind 0 with one chain of 3: 3 * 20 + 3 * 100 = 360,
    // and the par bonus of slot 0's 200 s: 5 * (200 - 5) = 975.
    const Case cases[] = {
        {{0, 0, 0, -1}, 5000, {-1, 1335, 3, 5000}},
        {{2, 9999, 7, 4000}, 5000, {2, 9999, 7, 4000}},
        {{1, 100, 1, 6000}, 5000, {-1, 1335, 3, 5000}},
    };
    for (const Case& c : cases) {
        GameWorld world{GameWorld::Unbuilt{}};
        GameWorld::currentWorld = GameWorld::currentLevel = 0;
        GameWorld::levelKind = 0;
        slot(0, 0) = c.before;
        GameWorld::chainCount = 1;
        GameWorld::chainTotal = GameWorld::longestChain = 3;
        GameWorld::playTime = c.playTime;
        world.completeLevel();
        const std::array<int32_t, 4>& r = slot(0, 0);
        if (c.after[0] < 0) {
            EXPECT_TRUE(r[0] == 1 || r[0] == 2) << r[0];
        } else {
            EXPECT_EQ(r[0], c.after[0]);
        }
        EXPECT_EQ(r[1], c.after[1]);
        EXPECT_EQ(r[2], c.after[2]);
        EXPECT_EQ(r[3], c.after[3]);
        EXPECT_EQ(world.worldRequest, 2);
        EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_NONE);
    }
}

TEST_F(WorldLevelFlow, TheCompletedLevelChoosesTheWorldSelectPanel) {
    struct Case {
        const char* what;
        int32_t world, level, completedWorlds, completedLevels, unlockedWorld, levelsOpen;
        bool endingSeen;
        int32_t panel, currentWorld, currentLevel;
    };
    const Case cases[] = {
        // The last level of world 0 opened world 1.
        {"world unlocked", 0, 8, 1, 0, 0, 9, false, 3, 1, 8},
        // Level 2 of world 1 completed for the first time: the strip moves on.
        {"level opened", 1, 2, 1, 3, 1, 3, false, 2, 1, 2},
        // The last level of the last world, the ending not yet seen.
        {"ending", 3, 8, 4, 0, 3, 9, false, 4, 3, 8},
        {"ending seen", 3, 8, 4, 0, 3, 9, true, 1, 3, 0},
        {"replayed", 1, 0, 1, 3, 1, 4, false, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld::resetProgress();
        completeUpTo(c.completedWorlds, c.completedLevels);
        GameWorld::currentWorld = c.world;
        GameWorld::currentLevel = c.level;
        GameWorld::unlockedWorld = c.unlockedWorld;
        GameWorld::levelsOpen = c.levelsOpen;
        GameWorld::endingSeen = c.endingSeen;
        GameWorld::panelState = 0;
        GameWorld world{GameWorld::Unbuilt{}};
        world.completeLevel();
        EXPECT_EQ(GameWorld::panelState, c.panel);
        EXPECT_EQ(GameWorld::currentWorld, c.currentWorld);
        EXPECT_EQ(GameWorld::currentLevel, c.currentLevel);
        if (c.panel == 2) {
            EXPECT_EQ(GameWorld::levelCursor, (c.levelsOpen - 1) << 16);
        }
        if (c.panel == 3) {
            EXPECT_EQ(GameWorld::lastWorld, c.currentWorld);
        }
        EXPECT_EQ(GameWorld::endingSeen, c.endingSeen || c.panel == 4);
    }
}

TEST_F(WorldLevelFlow, TheRunResetZeroesTheRunAndRemembersTheSlotsBest) {
    slot(1, 4)[1] = 4321;
    GameWorld::currentWorld = 1;
    GameWorld::currentLevel = 4;
    GameWorld::menuState = 1000;
    GameWorld::playTime = 9000;
    GameWorld::pendingValue = 1;
    GameWorld::chainCount = GameWorld::chainTotal = GameWorld::longestChain = 5;
    GameWorld::newProgressFlags = 0x40;
    GameWorld::levelEvents = GameWorld::uiFlags = 0x13;
    GameWorld::view->overlayTimer = 77;
    GameWorld::resetLevelRun();
    EXPECT_EQ(GameWorld::menuState, 0);
    EXPECT_EQ(GameWorld::menuList, nullptr);
    EXPECT_EQ(GameWorld::playTime, 0);
    EXPECT_EQ(GameWorld::pendingValue, 0);
    EXPECT_EQ(GameWorld::chainCount + GameWorld::chainTotal + GameWorld::longestChain, 0);
    EXPECT_EQ(GameWorld::newProgressFlags, 0);
    EXPECT_EQ(GameWorld::levelEvents | GameWorld::uiFlags, 0);
    EXPECT_EQ(GameWorld::bestScoreBefore, 4321);
    EXPECT_EQ(GameWorld::view->overlayTimer, 0);
    EXPECT_EQ(GameWorld::view->cameraPosX, 400 << 16);
    EXPECT_EQ(GameWorld::view->cameraPosY, 300 << 16);
    EXPECT_EQ(view.named("clearEffects").size(), 1u);

    // An endless run keeps the best it had.
    GameWorld::endlessMode = true;
    slot(1, 4)[1] = 1;
    GameWorld::resetLevelRun();
    EXPECT_EQ(GameWorld::bestScoreBefore, 4321);
}

TEST_F(WorldLevelFlow, TimedHintsWaitForTheirTimeOrEvent) {
    playOneStage(levels::clearTheField());
    const int32_t flags = GameWorld::progressFlags;
    // 5000 ms without a fired bubble do not yet count; the next tick does.
    for (int32_t i = 0; i < 125; ++i) tick(40);
    EXPECT_FALSE(GameWorld::hasProgressFlag(0x1));
    tick(40);
    EXPECT_TRUE(GameWorld::hasProgressFlag(0x1));
    EXPECT_EQ(GameWorld::newProgressFlags & 0x1, 0x1);
    EXPECT_EQ(flags & 0x1, 0);

    // A fired bubble marks the hint as seen at once; the demo never shows hints.
    GameWorld::progressFlags = 0;
    GameWorld::hintClock = 0;
    GameWorld::bubbleFired = true;
    GameWorld::updateTimedHints(40);
    EXPECT_TRUE(GameWorld::hasProgressFlag(0x1));
    GameWorld::progressFlags = 0;
    GameWorld::dangerFlag = true;
    GameWorld::demoMode = true;
    GameWorld::updateTimedHints(40);
    EXPECT_EQ(GameWorld::progressFlags, 0);
    GameWorld::demoMode = false;
    GameWorld::updateTimedHints(40);
    EXPECT_TRUE(GameWorld::hasProgressFlag(0x2));
}

TEST_F(WorldLevelFlow, TheEndlessRunTightensItsPaceDownToItsFloor) {
    GameWorld::startEndlessPacing();
    EXPECT_TRUE(GameWorld::endlessMode);
    EXPECT_EQ(GameWorld::endlessWave, 3);
    GameWorld::advanceSeconds = 60;
    GameWorld::shotsPerAdvance = 9;
    int32_t waves = 0, ramps = 0;
    for (int32_t ms = 0; ms < 120000; ms += 100) {
        const int32_t wave = GameWorld::endlessWave, seconds = GameWorld::advanceSeconds;
        GameWorld::updateEndlessPacing(100);
        waves += GameWorld::endlessWave - wave;
        if (GameWorld::advanceSeconds != seconds) {
            ramps += 1;
            EXPECT_EQ(GameWorld::view->messageTimer, 2000);
        }
    }
    // The first wave ends after 15 s, the next ones every 30 s.
    EXPECT_EQ(waves, 4);
    EXPECT_EQ(GameWorld::endlessWave, 7);
    // 60 s, then 35, then 10 and no lower; 9 shots, then 7, then 5.
    EXPECT_EQ(ramps, 2);
    EXPECT_EQ(GameWorld::advanceSeconds, 10);
    EXPECT_EQ(GameWorld::shotsPerAdvance, 5);
    EXPECT_EQ(GameWorld::moveSize, 65536 / 100);
}

}  // namespace
}  // namespace worldtest
