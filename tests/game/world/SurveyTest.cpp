// The play tick's look at the whole field: tilt, survey, danger, timed
// advance and the spawners' timers.
#include <gtest/gtest.h>

#include "PlayScene.h"

namespace worldtest {
namespace {

// Puts a 400 x 480 field in play mode, so that a test can call one update step directly with
// hand-set inputs instead of running whole ticks.
class WorldSurvey : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        // A tracker in use holds back the failure for danger, so the tests start with none.
        freeTrackers();
        GameWorld::gameMode = GameWorld::MODE_PLAY;
        GameWorld::levelWidth = 400;
        GameWorld::levelHeight = 480;
        GameWorld::launcherPosX = 200;
        GameWorld::launcherPosY = 440;
    }
};

TEST_F(WorldSurvey, ABubbleInDangerFailsTheLevelAtThreeSecondsOfPlay) {
    playOneStage(levels::dangerFails());
    // A tick advances 300 ms at most, so the time is built up in steps: 9 x 300 + 299 = 2999, one
    // short of the limit.
    for (int32_t i = 0; i < 9; ++i) tick(300);
    tick(299);
    EXPECT_EQ(GameWorld::dangerClock, 2999);
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_PLAY);
    tick(1);
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_FAILED);
}

TEST_F(WorldSurvey, TheDangerClockWaitsForTrackersExceptInLevelMode9) {
    struct Case {
        int32_t levelMode, clock;
        bool tracking;
        int32_t mode;
    };
    // Each case adds 40 ms: 2960 reaches 3000 and fails, 2900 stops at 2940. In level mode 9 a
    // clock of 40 is already enough. A tracker in use blocks the failure in both modes, yet the
    // clock runs on.
    const Case cases[] = {
        {0, 2960, false, GameWorld::MODE_FAILED},
        {0, 2900, false, GameWorld::MODE_PLAY},
        {0, 2960, true, GameWorld::MODE_PLAY},
        {9, 0, false, GameWorld::MODE_FAILED},
        {9, 0, true, GameWorld::MODE_PLAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelMode * 10000 + c.clock + (c.tracking ? 1 : 0));
        GameWorld::gameMode = GameWorld::MODE_PLAY;
        GameWorld::levelMode = c.levelMode;
        GameWorld::dangerClock = c.clock;
        GameWorld::dangerFlag = true;
        freeTrackers();
        // Any value but FREE_TRACKER in a record's first field marks it as in use.
        if (c.tracking) GameWorld::trackers[0] = 3;
        GameWorld::updateDangerClock(40);
        EXPECT_EQ(GameWorld::gameMode, c.mode);
        EXPECT_EQ(GameWorld::dangerClock, c.clock + 40);
    }
    // The first tick without danger clears the clock.
    GameWorld::dangerFlag = false;
    // The last case left the clock at 40, so a zero here comes from the reset.
    GameWorld::updateDangerClock(40);
    EXPECT_EQ(GameWorld::dangerClock, 0);
}

TEST_F(WorldSurvey, TheDangerRectangleCountsAnchoredClustersUnlessAnyBubbleCounts) {
    // The bubble at y 320 lies inside the zone and the anchor at y 100 outside it, so the anchor
    // matters only through the group it shares with the bubble.
    GameWorld::dangerZone = {0, 300, 400, 100};
    struct Case {
        bool anyBubble, anchored;
        bool danger;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        EntityPool::initPools();
        GameWorld::dangerAnyBubble = c.anyBubble;
        Entity& b = bubble(100, 320, 3);
        Entity& a = bubble(300, 100, Entity::KIND_ANCHOR);
        a.setFlags(Entity::FLAG_FIXED, c.anchored);
        a.group = b.group = 4;
        GameWorld::surveyField();
        EXPECT_EQ(GameWorld::dangerFlag, c.danger);
        // The anchor is left out of bubbleCount but still has its entry in colourCounts.
        EXPECT_EQ(GameWorld::bubbleCount, 1);
        EXPECT_EQ(GameWorld::colourCounts[3], 1);
        EXPECT_EQ(GameWorld::colourCounts[Entity::KIND_ANCHOR], 1);
        // Cleared by hand so that the exact counts of 1 hold again in the next case.
        GameWorld::colourCounts = {};
    }
}

TEST_F(WorldSurvey, SplittingFillsThePoolAndOddKindsAreNotCounted) {
    Entity& splitter = bubble(100, 100, 2);
    splitter.setFlags(Entity::FLAG_SPLITS, true);
    splitter.popCountdown = 100;
    bubble(150, 100, 13);
    bubble(200, 100, -1);
    GameWorld::surveyField();
    EXPECT_EQ(EntityPool::entityCount, 4);
    // A split takes 35 off the countdown: 100 - 35 = 65.
    EXPECT_EQ(splitter.popCountdown, 65);
    // The split bubble takes the colour on the field and is surveyed too.
    EXPECT_EQ(EntityPool::entities[3]->kind, 2);
    EXPECT_EQ(GameWorld::colourCounts[2], 2);

    // Spawns until the pool returns null, leaving no room for another split bubble.
    while (EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000)) {
    }
    GameWorld::surveyField();
    EXPECT_EQ(EntityPool::entityCount, EntityPool::MAX_ENTITIES);
    // The countdown falls by 35 again, 65 to 30, even though the full pool could not take a new
    // bubble.
    EXPECT_EQ(splitter.popCountdown, 30);
}

TEST_F(WorldSurvey, TheTimedAdvanceStepsWhileTheClockExceedsTheInterval) {
    struct Case {
        int32_t clock, dt, steps, left;
    };
    // The cases step by 100 and keep the remainder: 350 gives 3 steps and leaves 50. A clock of
    // exactly 100 does not step, while 100 + 1 steps once and leaves 1.
    for (const Case& c : {Case{0, 350, 3, 50}, Case{0, 100, 0, 100}, Case{100, 1, 1, 1}, Case{0, 301, 3, 1}}) {
        SCOPED_TRACE(c.dt);
        GameWorld::intervalClock = c.clock;
        GameWorld::advanceBudget = 0;
        GameWorld::moveSize = 1000;
        GameWorld::updateTimedAdvance(c.dt);
        EXPECT_EQ(GameWorld::advanceBudget, c.steps * 1000);
        EXPECT_EQ(GameWorld::intervalClock, c.left);
    }
}

TEST_F(WorldSurvey, AFieldFedSpawnersPeriodFollowsTheBubbleCount) {
    GameWorld::spawnerCount = 1;
    auto& r = GameWorld::spawners[0];
    r = {};
    r[2] = r[3] = 16;  // the opening
    r[5] = 2000;
    r[10] = 10;
    r[11] = 500;
    r[13] = 20;
    r[15] = 100;
    GameWorld::spawnerColours[0] = {3};
    GameWorld::popGoal = 999;
    struct Case {
        int32_t bubbles, period;
        bool spawns;
    };
    // Below r[10] bubbles the period is r[11], from r[13] on it is r[5], and between them it rises
    // linearly: 15 bubbles give 500 + 1500 x 5 / 10 = 1250. At 32 bubbles nothing is spawned.
    for (const Case& c : {Case{9, 500, true}, Case{15, 1250, true}, Case{25, 2000, true}, Case{32, 2000, false}}) {
        SCOPED_TRACE(c.bubbles);
        EXPECT_EQ(GameWorld::spawnerPeriod(0, c.bubbles), c.period);
        // The timers read this count, not the pool, so the bubbles spawned by earlier cases do not
        // shift the period.
        GameWorld::bubbleCount = c.bubbles;
        const int32_t before = EntityPool::entityCount;
        // The first 20 ms leave 10 and spawn nothing; the second 20 ms run the timer out.
        r[4] = 30;
        GameWorld::updateSpawnerTimers(20);
        EXPECT_EQ(EntityPool::entityCount, before);
        EXPECT_EQ(r[4], 10);
        GameWorld::updateSpawnerTimers(20);
        EXPECT_EQ(EntityPool::entityCount, before + (c.spawns ? 1 : 0));
        // The timer restarts at the full period without carrying over the 10 ms overrun, and does
        // so even when no bubble was spawned.
        EXPECT_EQ(r[4], c.period);
    }
}

TEST_F(WorldSurvey, TheTiltFollowsTheBalanceAndStaysWithin25) {
    GameWorld::levelMode = 3;
    GameWorld::tiltRate = 300;
    GameWorld::tiltThreshold = 2;
    struct Case {
        int32_t left, right, change;
    };
    // Past the threshold the full rate; within it half; balanced nothing.
    for (const Case& c : {Case{4, 0, -300 * 40}, Case{1, 0, -150 * 40}, Case{0, 2, 150 * 40}, Case{0, 3, 300 * 40},
                          Case{2, 2, 0}}) {
        // The balance is a plain count of bubbles left of the middle minus those right of it, so
        // the pool is emptied for each case. A heavier left side gives a negative tilt; a
        // difference of exactly 2 still counts as within the threshold.
        EntityPool::initPools();
        for (int32_t i = 0; i < c.left; ++i) bubble(40 + 30 * i, 300);
        for (int32_t i = 0; i < c.right; ++i) bubble(240 + 30 * i, 300);
        GameWorld::tilt = 0;
        GameWorld::updateTilt(40);
        EXPECT_EQ(GameWorld::tiltBalance, c.left - c.right);
        EXPECT_EQ(GameWorld::tilt, c.change);
    }
    EntityPool::initPools();
    for (int32_t i = 0; i < 4; ++i) bubble(40 + 30 * i, 300);
    // At the full rate this would add up to 300 x 300 x 1000 = 90,000,000, so the tilt ends on the
    // limit only because it is clamped.
    for (int32_t i = 0; i < 1000; ++i) GameWorld::updateTilt(300);
    EXPECT_EQ(GameWorld::tilt, -GameWorld::TILT_LIMIT);
}

TEST_F(WorldSurvey, TheFloorOfATiltingLevelTiltsInPlay) {
    playOneStage(levels::tiltingFloor());
    EXPECT_EQ(GameWorld::levelObjectCount, 8);
    // Two seconds of real ticks. The bubbles may move meanwhile, so the checks are on sign and
    // range, not on exact values.
    for (int32_t i = 0; i < 50; ++i) tick(40);
    EXPECT_GT(GameWorld::tiltBalance, 2);
    EXPECT_LT(GameWorld::tilt, 0);
    EXPECT_GE(GameWorld::tilt, -GameWorld::TILT_LIMIT);
}

}  // namespace
}  // namespace worldtest
