// Scores, ratings, colour choice, the spawn need, and the progress queries
// over the level records.
#include <gtest/gtest.h>

#include "WorldScene.h"

namespace worldtest {
namespace {

using WorldScore = WorldScene;

// The kind 0 rows add 25 per bubble of the longest chain, 100 times the average chain, and 5 per
// whole second left of par. Without chains the average counts as 0 rather than dividing by zero.
// Milliseconds are cut to seconds, so 99999 counts as 99 and the bonus is 5 * 301 = 1505. An
// endless run of kind 1 scores its 30 bubbles at 100 each, without the chain term of the other
// endless row.
TEST_F(WorldScore, ComputeLevelScorePerLevelKind) {
    struct Case {
        const char* what;
        int32_t kind;
        bool endless;
        int32_t world, level;
        int32_t longest, total, chains, popped, playTime;
        int32_t expected;
    } cases[] = {
        {"kind 2: the longest chain", 2, false, 0, 0, 4, 9, 3, 7, 150500, 4 * 25},
        {"kind 1: bubbles popped", 1, false, 0, 0, 4, 9, 3, 7, 150500, 700},
        // L 4: 100; average 3: 3 * 100 = 300; par 200 s, 150 s played: + 250.
        {"kind 0 within par", 0, false, 0, 0, 4, 9, 3, 7, 150500, 650},
        {"kind 0 at par: no bonus", 0, false, 0, 0, 4, 9, 3, 7, 200000, 400},
        {"kind 0 past par: no penalty", 0, false, 0, 0, 4, 9, 3, 7, 400000, 400},
        {"kind 0 without chains", 0, false, 0, 0, 4, 0, 0, 7, 200000, 100},
        {"kind 3 like kind 0", 3, false, 0, 0, 4, 9, 3, 7, 150500, 650},
        // world 1 level 3 has par 0.
        {"a level of par 0", 0, false, 1, 3, 4, 9, 3, 7, 0, 400},
        {"world 3 level 8: par 400", 0, false, 3, 8, 0, 0, 0, 7, 99999, 5 * (400 - 99)},
        {"the endless run", 0, true, 0, 27, 4, 9, 3, 30, 150500, (30 + 4) * 50},
        {"endless, level kind 1", 1, true, 0, 27, 4, 9, 3, 30, 150500, 3000},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::levelKind = c.kind;
        GameWorld::endlessMode = c.endless;
        GameWorld::currentWorld = c.world;
        GameWorld::currentLevel = c.level;
        GameWorld::longestChain = c.longest;
        GameWorld::chainTotal = c.total;
        GameWorld::chainCount = c.chains;
        GameWorld::bubblesPopped = c.popped;
        GameWorld::playTime = c.playTime;
        EXPECT_EQ(GameWorld::computeLevelScore(), c.expected) << c.what;
    }
}

// The two thresholds are compared differently: reaching the first is enough for rating 1, but the
// second must be passed, so 4500 still rates 1 and 4501 rates 2.
TEST_F(WorldScore, LevelRatingAtAndAroundBothThresholds) {
    // World 0 level 0: 2000 and 4500; world 2 level 3: 1000 and 4300.
    struct Case {
        int32_t world, level, best, rating;
    } cases[] = {
        {0, 0, 1999, 0}, {0, 0, 2000, 1}, {0, 0, 4500, 1}, {0, 0, 4501, 2}, {0, 0, -1, 0},
        {2, 3, 999, 0},  {2, 3, 1000, 1}, {2, 3, 4300, 1}, {2, 3, 4301, 2},
    };
    for (const Case& c : cases) {
        // Entry 1 of a record is the best score. Each row overwrites the slot it reads, so no
        // reset is needed between rows.
        GameWorld::levelRecords[size_t(GameWorld::levelSlot(c.world, c.level))][1] = c.best;
        EXPECT_EQ(GameWorld::levelRating(c.world, c.level, false), c.rating) << c.world << ":" << c.level << " " << c.best;
    }
    // The current score instead of the best: level kind 1, 20 bubbles.
    GameWorld::levelKind = 1;
    // 20 bubbles at 100 make 2000, just the first threshold. The stored best of 99999 would rate
    // 2, so a result of 1 shows that the current score was used.
    GameWorld::bubblesPopped = 20;
    GameWorld::levelRecords[0][1] = 99999;
    EXPECT_EQ(GameWorld::levelRating(0, 0, true), 1);
    // A level outside the table (an endless slot) has no thresholds.
    EXPECT_EQ(GameWorld::levelRating(0, 27, true), 0);
}

TEST_F(WorldScore, PickColourOnField) {
    struct Case {
        const char* what;
        std::vector<int32_t> onField;
        // -1 excludes nothing.
        int32_t exclude;
        std::vector<int32_t> choices;  // in ascending order; the draw picks one
    } cases[] = {
        {"only the excluded colour", {3}, 3, {}},
        {"an empty field", {}, -1, {}},
        {"an empty field, excluding 4", {}, 4, {}},
        {"three colours, one excluded", {1, 3, 5}, 3, {1, 5}},
        {"all six", {1, 2, 3, 4, 5, 6}, -1, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        // The rows rely on this to clear the colour counts: the second row expects an empty field
        // after the first has put colour 3 on it.
        SetUp();
        for (int32_t colour : c.onField) GameWorld::colourCounts[size_t(colour)] = 4;
        GameWorld::colourCounts[0] = GameWorld::colourCounts[8] = 9;  // never a colour to pick
        // The negative seed checks that the draw still lands within the list.
        for (int32_t seed : {1, 77, 4242, -5}) {
            GameWorld::colourSeed = seed;
            // With nothing to choose from, the excluded colour itself comes back, or colour 1 when
            // none is excluded.
            int32_t expected = c.exclude == -1 ? 1 : c.exclude;
            int32_t seedAfter = seed;
            if (!c.choices.empty()) {
                // The test makes the draw first, notes the seed it leads to and puts the old seed
                // back. The tested call must then make the same single draw over the ascending
                // list: for {1, 5}, a draw of 0 means colour 1 and a draw of 1 means colour 5.
                expected = c.choices[size_t(GameWorld::nextRandom(int32_t(c.choices.size())))];
                seedAfter = GameWorld::colourSeed;
                GameWorld::colourSeed = seed;
            }
            EXPECT_EQ(GameWorld::pickColourOnField(c.exclude), expected) << c.what << " seed " << seed;
            // Without choices the seed must stay as it was, since an extra draw would shift the
            // colours that follow.
            EXPECT_EQ(GameWorld::colourSeed, seedAfter) << c.what << ": one draw, or none";
        }
    }
}

// The rows fix which rule comes first: endless wins over mode 8, and mode 8 wins over kind 1. Mode
// 12 looks at its phase's limit, 45 or 80, and mode 10 at the goal alone, whatever is on the
// field. Kind 0 compares what is left to pop with the field: 15 - 5 = 10 against 10 bubbles needs
// more, 15 - 6 = 9 doesn't.
TEST_F(WorldScore, MoreBubblesNeeded) {
    struct Case {
        const char* what;
        bool endless;
        int32_t mode, kind, phase, popped, goal, onField;
        bool needed;
    } cases[] = {
        {"endless", true, 8, 0, 0, 0, 0, 0, true},
        {"mode 12 phase 1 below 45", false, 12, 0, 1, 44, 0, 0, true},
        {"mode 12 phase 1 at 45", false, 12, 0, 1, 45, 0, 0, false},
        {"mode 12 phase 2 at 79", false, 12, 0, 2, 79, 0, 0, true},
        {"mode 12 phase 2 at 80", false, 12, 0, 2, 80, 0, 0, false},
        {"mode 12 phase 0", false, 12, 0, 0, 0, 0, 0, false},
        {"mode 8", false, 8, 1, 0, 0, 100, 0, false},
        {"mode 10, one to go", false, 10, 0, 0, 9, 10, 50, true},
        {"mode 10, goal reached", false, 10, 0, 0, 10, 10, 0, false},
        {"kind 1 always", false, 0, 1, 0, 100, 10, 50, true},
        {"kind 0, as many left to pop as on the field", false, 0, 0, 0, 5, 15, 10, true},
        {"kind 0, fewer left to pop than on the field", false, 0, 0, 0, 6, 15, 10, false},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::endlessMode = c.endless;
        GameWorld::levelMode = c.mode;
        GameWorld::levelKind = c.kind;
        GameWorld::specialPhase = int8_t(c.phase);
        GameWorld::bubblesPopped = c.popped;
        GameWorld::popGoal = c.goal;
        GameWorld::bubbleCount = c.onField;
        EXPECT_EQ(GameWorld::moreBubblesNeeded(), c.needed) << c.what;
    }
}

TEST_F(WorldScore, OpenLevelsAndLockedWorlds) {
    // Entry 0 of a record is the completion mark, where 1 and -1 are told apart below.
    const auto complete = [](int32_t world, int32_t level, int32_t mark = 1) {
        GameWorld::levelRecords[size_t(GameWorld::levelSlot(world, level))][0] = mark;
    };
    // Fresh progress: only level 0 of world 0.
    EXPECT_EQ(GameWorld::countOpenLevels(0), 1);
    EXPECT_FALSE(GameWorld::isLevelLocked(0, 0));
    EXPECT_TRUE(GameWorld::isLevelLocked(0, 1));
    EXPECT_EQ(GameWorld::lastUnlockedWorld(), 0);
    EXPECT_FALSE(GameWorld::isWorldLocked(0));
    EXPECT_TRUE(GameWorld::isWorldLocked(1));

    // Completed levels open the next ones, in any order.
    complete(0, 0);
    complete(0, 2);
    // The count is the completed levels plus one, not the furthest level reached: levels 0 and 2
    // are done, so levels 0 to 2 are open even though level 1 isn't done.
    EXPECT_EQ(GameWorld::countOpenLevels(0), 3);
    EXPECT_FALSE(GameWorld::isLevelLocked(0, 2));
    EXPECT_TRUE(GameWorld::isLevelLocked(0, 3));
    // A mark of -1 counts as done for the strip but opens no world.
    complete(0, 8, -1);
    // Three marks, at levels 0, 2 and 8, plus one.
    EXPECT_EQ(GameWorld::countOpenLevels(0), 4);
    EXPECT_TRUE(GameWorld::isWorldLocked(1));

    // The last level of world 0 (slot 8) opens world 1.
    complete(0, 8);
    EXPECT_FALSE(GameWorld::isWorldLocked(1));
    EXPECT_TRUE(GameWorld::isWorldLocked(2));
    EXPECT_EQ(GameWorld::lastUnlockedWorld(), 1);
    // A newly opened world starts like world 0, with its first level open and nothing done.
    EXPECT_EQ(GameWorld::countOpenLevels(1), 1);

    // Every level done: the count stops at the world's nine levels.
    for (int32_t level = 0; level < 9; ++level) complete(0, level);
    // Nine completed plus one would be 10, so this checks the cap; without it, index 9 below would
    // count as open.
    EXPECT_EQ(GameWorld::countOpenLevels(0), 9);
    EXPECT_FALSE(GameWorld::isLevelLocked(0, 8));
    EXPECT_TRUE(GameWorld::isLevelLocked(0, 9));

    // All worlds open: the last world is the last unlocked one.
    for (int32_t world = 1; world < 4; ++world) complete(world, 8);
    // World 3's last level is done too, but there is no further world for it to open.
    EXPECT_EQ(GameWorld::lastUnlockedWorld(), 3);
    EXPECT_FALSE(GameWorld::isWorldLocked(3));

    // A world without levels: every level index counts as locked.
    EXPECT_EQ(GameWorld::countOpenLevels(4), 0);
    EXPECT_TRUE(GameWorld::isLevelLocked(4, 0));
    // A level is locked when its index is not below the open count: with a count of 0, index 0 is
    // locked and -1 is not.
    EXPECT_FALSE(GameWorld::isLevelLocked(4, -1));
}

TEST_F(WorldScore, ProgressFlagsRecordOnlyMasksNewAsAWhole) {
    GameWorld::setProgressFlag(0x1);
    EXPECT_EQ(GameWorld::newProgressFlags, 0x1);
    // Emptied by hand, so that the next check sees just what the next call records.
    GameWorld::newProgressFlags = 0;
    GameWorld::setProgressFlag(0x3);  // 0x1 was set: nothing new is recorded
    EXPECT_EQ(GameWorld::newProgressFlags, 0);
    // The new bit 0x2 is still set in the progress itself; it is the record of new flags that
    // leaves it out.
    EXPECT_EQ(GameWorld::progressFlags, 0x3);
    EXPECT_TRUE(GameWorld::hasProgressFlag(0x2));
    // One shared bit is enough: 0x3 and 0x6 have 0x2 in common, while 0x3 and 0x4 share nothing.
    EXPECT_TRUE(GameWorld::hasProgressFlag(0x6));
    EXPECT_FALSE(GameWorld::hasProgressFlag(0x4));
    GameWorld::setProgressFlag(0x30);
    // Neither bit of 0x30 was set before, so the whole mask is recorded.
    EXPECT_EQ(GameWorld::newProgressFlags, 0x30);
}

TEST_F(WorldScore, SpecialModeAndSmallQueries) {
    for (int32_t mode = 0; mode <= 13; ++mode) {
        GameWorld::levelMode = mode;
        // Switched back on for each mode, because the previous round ended with the rule off.
        GameWorld::modeRuleOff = false;
        const bool special = mode == 8 || mode == 9 || mode == 10 || mode == 12;
        EXPECT_EQ(GameWorld::specialModeActive(), special) << mode;
        // A value other than 0, so that the reset shows. It is expected in all fourteen modes, not
        // just the special ones.
        GameWorld::specialRuleClock = 500;
        GameWorld::setModeRuleOff(true);
        EXPECT_FALSE(GameWorld::specialModeActive()) << mode;
        EXPECT_EQ(GameWorld::specialRuleClock, 0) << mode;
    }
    // |3 + 2| + |-4 - 6| = 5 + 10.
    EXPECT_EQ(GameWorld::manhattanDistance(3, -4, -2, 6), 15);

    // Set away from 0 so that closing has something to reset.
    GameWorld::menuState = 700;
    GameWorld::closeMenu();
    EXPECT_EQ(GameWorld::menuState, 0);
    EXPECT_EQ(GameWorld::menuList, nullptr);
}

}  // namespace
}  // namespace worldtest
