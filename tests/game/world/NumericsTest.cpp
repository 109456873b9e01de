#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <set>

#include "WorldScene.h"
#include "game/world/TuningTables.h"

namespace worldtest {
namespace {

using world::TuningTables;

using WorldNumerics = WorldScene;

TEST_F(WorldNumerics, SineTableEntriesAndExtremes) {
    const std::pair<int32_t, int32_t> entries[] = {{0, 0},     {1, 50},    {64, 2866},  {128, 4093},
                                                   {129, 4094}, {256, 161}, {384, -4008}, {511, -208}};
    for (auto [index, value] : entries) EXPECT_EQ(GameWorld::sineTable[size_t(index)], value) << index;
    const auto& t = GameWorld::sineTable;
    EXPECT_EQ(std::max_element(t.begin(), t.end()) - t.begin(), 129);
    EXPECT_EQ(*std::max_element(t.begin(), t.end()), 4094);
    EXPECT_EQ(std::min_element(t.begin(), t.end()) - t.begin(), 386);
    EXPECT_EQ(*std::min_element(t.begin(), t.end()), -4011);

    // Angles wrap modulo 512; cosine is a quarter turn on.
    EXPECT_EQ(GameWorld::sin512(-1), -208);
    EXPECT_EQ(GameWorld::sin512(512), 0);
    EXPECT_EQ(GameWorld::cos512(0), 4093);
    EXPECT_EQ(GameWorld::cos512(INT32_MAX), GameWorld::sineTable[(511 + 128) & 511]);

    // A second build leaves the table as it is.
    GameWorld::sineTable[5] = 1;
    GameWorld::buildSineTable();
    EXPECT_EQ(GameWorld::sineTable[5], 1);
}

TEST_F(WorldNumerics, Random24FollowsTheDrand48GeneratorFromTheConstructorSeed) {
    const uint64_t seed = uint64_t(GameWorld::RANDOM_SEED_START);
    unsigned short state[3] = {uint16_t(seed), uint16_t(seed >> 16), uint16_t(seed >> 32)};
    GameWorld::randomSeed = GameWorld::RANDOM_SEED_START;
    for (int i = 0; i < 200000; ++i) {
        const int32_t expected = int32_t(jrand48(state)) & 0xFFFFFF;
        ASSERT_EQ(GameWorld::nextRandom24(), expected) << "step " << i;
    }
    // Bits above 48 of the seed do not matter.
    GameWorld::randomSeed = GameWorld::RANDOM_SEED_START | (int64_t(0x7123) << 48);
    const int32_t high = GameWorld::nextRandom24();
    GameWorld::randomSeed = GameWorld::RANDOM_SEED_START;
    EXPECT_EQ(GameWorld::nextRandom24(), high);
}

TEST_F(WorldNumerics, NextRandomFirstValuesRangeAndDegenerateBounds) {
    GameWorld::colourSeed = 0;
    std::vector<int32_t> first;
    for (int i = 0; i < 6; ++i) first.push_back(GameWorld::nextRandom(6));
    EXPECT_EQ(first, (std::vector<int32_t>{4, 5, 2, 3, 3, 2}));

    GameWorld::colourSeed = 12345;
    first.clear();
    for (int i = 0; i < 6; ++i) first.push_back(GameWorld::nextRandom(100));
    EXPECT_EQ(first, (std::vector<int32_t>{16, 63, 77, 93, 61, 91}));
    EXPECT_EQ(uint32_t(GameWorld::colourSeed), 0xFA2EE993u);

    std::set<int32_t> seen;
    for (int i = 0; i < 5000; ++i) {
        const int32_t v = GameWorld::nextRandom(6);
        ASSERT_TRUE(v >= 0 && v <= 5) << v;
        seen.insert(v);
        ASSERT_EQ(GameWorld::nextRandom(1), 0);
    }
    EXPECT_EQ(seen.size(), 6u);

    // n of 0 or below still steps the generator, and answers 0 rather than
    // a large value (-1 would give up to 65535).
    for (int32_t n : {0, -1, -40000, INT32_MIN}) {
        GameWorld::colourSeed = 777;
        EXPECT_EQ(GameWorld::nextRandom(n), 0) << n;
        const int32_t after = GameWorld::colourSeed;
        GameWorld::colourSeed = 777;
        GameWorld::nextRandom(6);
        EXPECT_EQ(GameWorld::colourSeed, after) << n;
    }
}

TEST_F(WorldNumerics, ApproxDistance) {
    struct Case {
        int32_t dx, dy, expected;
    } cases[] = {
        {3, 4, 5}, {4, 3, 5}, {0, 0, 0}, {-10, 0, 10}, {0, -10, 10}, {-3, -4, 5},
        {100, 100, 141},  // 100 + (5300 >> 7)
        {1, 1, 1},        // the shorter side adds 53 >> 7 = 0
        // |MIN| wraps to itself, and so does 53 * MIN: the result wraps as
        // 32-bit arithmetic does, with no overflow trap.
        {INT32_MIN, 0, -16777216},
    };
    for (const Case& c : cases) EXPECT_EQ(GameWorld::approxDistance(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
}

TEST_F(WorldNumerics, FixedMul) {
    struct Case {
        int32_t a, b, expected;
    } cases[] = {
        {0x10000, 0x10000, 0x10000},
        {0x18000, 0x18000, 0x24000},  // low product 0x40000000 stays below 2^31
        {0xC000, 0xC000, 0x9000},     // 0.75 * 0.75 = 0.5625: the low product is taken unsigned
        {0x8000, 0x8000, 0x4000},     // 0.5 * 0.5: low product exactly 2^30
        {0xFFFF, 0xFFFF, 0xFFFE},
        {-0x10000, 0x20000, -0x20000},
        {-0x8000, 0x10000, -0x8000},
        {0x10000 * 300, 0x10000 * 300, int32_t(uint32_t(90000) << 16)},  // wraps without trapping
    };
    for (const Case& c : cases) EXPECT_EQ(GameWorld::fixedMul(c.a, c.b), c.expected) << c.a << " * " << c.b;
    // The shift argument does not change the result.
    EXPECT_EQ(GameWorld::fixedMul(0x18000, 0x18000, 3, 0xFFFF), 0x24000);
}

TEST_F(WorldNumerics, ModeQueriesAndLevelSlot) {
    const std::pair<int32_t, bool> special[] = {{7, false}, {8, true}, {12, true}, {13, false}, {0, false}};
    for (auto [mode, expected] : special) {
        GameWorld::levelMode = mode;
        EXPECT_EQ(GameWorld::isSpecialLevelMode(), expected) << mode;
    }
    const std::pair<int32_t, bool> active[] = {{-1, false}, {0, true}, {4, true}, {5, false}};
    for (auto [mode, expected] : active) {
        GameWorld::gameMode = mode;
        EXPECT_EQ(GameWorld::isGameModeActive(), expected) << mode;
    }
    EXPECT_EQ(GameWorld::levelSlot(0, 0), 0);
    EXPECT_EQ(GameWorld::levelSlot(3, 8), 38);
}

TEST_F(WorldNumerics, ClassInitialisationValues) {
    EXPECT_EQ(GameWorld::gameMode, -1);
    EXPECT_EQ(GameWorld::loadedWorld, -1);
    EXPECT_EQ(GameWorld::activePowerUp, -1);
    EXPECT_EQ(GameWorld::armedPowerUp, -1);
    EXPECT_EQ(GameWorld::timeInterval, 100);
    EXPECT_TRUE(GameWorld::projectile.isNone());
    EXPECT_EQ(GameWorld::featureTitleTexts[0], 21);
    EXPECT_EQ(GameWorld::featureTexts[8], 36);
    EXPECT_EQ(GameWorld::worldTextTable[15], 1);
    EXPECT_EQ(GameWorld::cameraPresets[9][1], 35);
}

TEST_F(WorldNumerics, WorldLevelsCoverEveryLevelSlotOnceInOrder) {
    // Slots 1..63 each belong to exactly one stage of one level, in order;
    // 0 and 64 (the special level) to none.
    int32_t expected = 1;
    for (const auto& world : TuningTables::worldLevels) {
        for (const auto& level : world) {
            ASSERT_TRUE(level.size() == 1 || level.size() == 2);
            for (int32_t s = 0; s < level.size(); ++s) EXPECT_EQ(level[s], expected++);
        }
    }
    EXPECT_EQ(expected, 64);
    // Two thresholds per level, the higher one second.
    for (const auto& row : TuningTables::ratingThresholds)
        for (size_t i = 0; i < row.size(); i += 2) EXPECT_LT(row[i], row[i + 1]);
}

}  // namespace
}  // namespace worldtest
