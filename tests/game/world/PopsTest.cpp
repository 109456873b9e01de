/*
 * Checks the bookkeeping that GameWorld does around popped bubbles: pop trackers grouped by key,
 * the combo window, chain counters, the advance budget and the recolouring of the last bubbles.
 * GameWorld keeps its state in static members, so a test sets the fields it needs, calls a
 * function and reads the fields back. Tests that loop over cases call SetUp() by hand before each
 * case, because counters such as bubblesPopped would otherwise carry over.
 */
#include <gtest/gtest.h>

#include "WorldScene.h"

namespace worldtest {
namespace {

using WorldPops = WorldScene;

TEST_F(WorldPops, TrackPopGroupsPopsByKey) {
    freeTrackers();
    EXPECT_FALSE(GameWorld::hasActiveTrackers());
    EXPECT_EQ(GameWorld::trackPop(7, 10, 20), 1);
    EXPECT_EQ(GameWorld::trackPop(9, 30, 40), 1);
    EXPECT_EQ(GameWorld::trackPop(7, 50, 60), 2);
    EXPECT_TRUE(GameWorld::hasActiveTrackers());
    // A record takes five places: key, pop count, combo window, then x and y. The second pop for
    // key 7 raises the count and replaces (10, 20) with (50, 60), so only the latest position is
    // kept.
    EXPECT_EQ((std::array{GameWorld::trackers[0], GameWorld::trackers[1], GameWorld::trackers[2],
                          GameWorld::trackers[3], GameWorld::trackers[4]}),
              (std::array{7, 2, 561, 50, 60}));
    EXPECT_EQ(GameWorld::trackers[5], 9);

    // A record freed in the middle is the first free one.
    GameWorld::trackers[0] = GameWorld::FREE_TRACKER;
    EXPECT_EQ(GameWorld::trackPop(11, 0, 0), 1);
    EXPECT_EQ(GameWorld::trackers[0], 11);
}

TEST_F(WorldPops, TrackPopWithFiveOtherKeysBusyRecordsNothing) {
    freeTrackers();
    for (int32_t key = 1; key <= 5; ++key) GameWorld::trackPop(key, key, key);
    const auto before = GameWorld::trackers;
    // Five records are the limit and keys 1 to 5 hold them, so key 6 gets count 0 and changes
    // nothing. A key that already has a record still counts on, as key 3 shows.
    EXPECT_EQ(GameWorld::trackPop(6, 99, 99), 0);
    EXPECT_EQ(GameWorld::trackers, before);
    EXPECT_EQ(GameWorld::trackPop(3, 99, 99), 2);
}

TEST_F(WorldPops, ComboWindowAndChains) {
    EXPECT_EQ(GameWorld::comboWindow(), 561);
    GameWorld::levelKind = 2;
    GameWorld::fadeRadius = 40;
    EXPECT_EQ(GameWorld::comboWindow(), 33 * 40 + 264);
    freeTrackers();
    GameWorld::trackPop(1, 0, 0);
    // The window is stored in the record when the pop is tracked: 33 * 40 + 264 = 1584.
    EXPECT_EQ(GameWorld::trackers[2], 1584);

    GameWorld::countChain(3);
    GameWorld::countChain(1);
    GameWorld::countChain(2);
    EXPECT_EQ(GameWorld::chainCount, 3);
    EXPECT_EQ(GameWorld::chainTotal, 6);
    EXPECT_EQ(GameWorld::longestChain, 3);
}

TEST_F(WorldPops, OnBubblesPoppedSpendsTheAdvanceBudget) {
    struct Case {
        const char* what;
        int32_t budget, moveOnPop, count, expected;
    } cases[] = {
        {"at 0.7 the spend is plain", 0xB333, 0x1000, 2, 0xB333 - 2 * 0x1000},
        // m = 4096 + ((4096 * 635) >> 7) * (65536 - 45875) / 19661 = 24416
        {"at 1.0 each pop spends more", 0x10000, 0x1000, 1, 0x10000 - 24416},
        {"never below 0", 0x2000, 0x1000, 5, 0},
        {"nothing to spend", 0, 0x1000, 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::advanceBudget = c.budget;
        GameWorld::moveOnPop = c.moveOnPop;
        GameWorld::onBubblesPopped(c.count);
        EXPECT_EQ(GameWorld::advanceBudget, c.expected) << c.what;
        EXPECT_EQ(GameWorld::bubblesPopped, c.count) << c.what;
        EXPECT_TRUE(GameWorld::anyPopped) << c.what;
    }
}

TEST_F(WorldPops, LastBubblesTakeTheCommonestColour) {
    struct Case {
        const char* what;
        bool endless;
        int32_t levelMode, levelKind, bubbleCount, popGoal;
        bool recolours;
    } cases[] = {
        {"few left, goal within reach", false, 0, 0, 3, 10, true},
        {"endless run", true, 0, 0, 3, 10, false},
        {"special level mode", false, 8, 0, 3, 10, false},
        {"other level kind", false, 0, 1, 3, 10, false},
        {"six left", false, 0, 0, 6, 10, false},
        {"more to pop than left", false, 0, 0, 3, 11, false},
    };
    // Each refused case changes one condition of the first. With goal 11, 11 - 8 = 3 is not below
    // the 3 bubbles left. With six left the goal is within reach (2 < 6), so it is the number left
    // that refuses it.
    for (const Case& c : cases) {
        SetUp();
        GameWorld::endlessMode = c.endless;
        GameWorld::levelMode = c.levelMode;
        GameWorld::levelKind = c.levelKind;
        GameWorld::bubbleCount = c.bubbleCount;
        GameWorld::popGoal = c.popGoal;
        GameWorld::bubblesPopped = 7;  // 8 after the pop: 10 - 8 = 2 < 3
        GameWorld::colourCounts = {0, 1, 2, 0, 2, 0, 1};  // 2 and 4 tie: the first wins

        Entity& resting = bubble(0, 0, 1);
        // A radius below 17 shows that recolouring also restores the full radius.
        resting.radius = 12;
        Entity& multi = bubble(40, 0, Entity::KIND_MULTICOLOUR);
        Entity& flying = bubble(80, 0, 5);
        flying.setFlags(Entity::FLAG_FLYING, true);
        Entity& bursting = bubble(120, 0, 5);
        bursting.popState = 2;
        Entity& anchorBody = anchor(160, 0);

        GameWorld::onBubblesPopped(1);
        EXPECT_EQ(resting.kind, c.recolours ? 2 : 1) << c.what;
        EXPECT_EQ(resting.radius, c.recolours ? 17 : 12) << c.what;
        EXPECT_EQ(multi.kind, c.recolours ? 2 : Entity::KIND_MULTICOLOUR) << c.what;
        EXPECT_EQ(flying.kind, 5) << c.what;
        EXPECT_EQ(bursting.kind, 5) << c.what;
        EXPECT_EQ(anchorBody.kind, Entity::KIND_ANCHOR) << c.what;
    }

    // No colour counted at all: colour 1.
    SetUp();
    GameWorld::bubbleCount = 1;
    GameWorld::popGoal = 1;
    Entity& last = bubble(0, 0, 6);
    GameWorld::onBubblesPopped(1);
    EXPECT_EQ(last.kind, 1);
}

}  // namespace
}  // namespace worldtest
