/*
 * Holds the numbers behind level tuning, scoring and unlocking as constant arrays whose meaning
 * lies in position alone, so moving an entry changes the world, level or record value it applies
 * to.
 */
#include "game/world/TuningTables.h"

namespace world {

// Entry 0 gives 52 * 127 / 100 + 127 = 193 in integer arithmetic, entry 4 gives 238.
const std::array<int32_t, 5> TuningTables::popReachTable = {52, 62, 70, 78, 88};

// Level n owns columns 2n and 2n + 1, lower threshold first: world 0, level 6 has 11000 and 16000.
const std::array<std::array<int32_t, 18>, TuningTables::WORLDS> TuningTables::ratingThresholds = {{
    {2000, 4500, 1800, 3000, 1000, 2000, 1000, 1800, 1900, 3000, 1200, 1500, 11000, 16000, 6000, 10000, 1400, 2200},
    {2300, 3500, 1000, 1500, 1100, 1700, 900, 1500, 3200, 5000, 900, 1300, 15000, 19000, 1600, 2200, 1500, 2000},
    {4500, 6300, 1300, 2000, 1400, 2200, 1000, 4300, 800, 1400, 1200, 1800, 10000, 13000, 600, 1200, 1000, 1600},
    {1000, 1600, 1100, 2000, 2000, 3200, 700, 1500, 1300, 2000, 500, 900, 12000, 17000, 600, 1200, 1500, 2200},
}};

namespace {
constexpr LevelStages two(int32_t a, int32_t b) { return {{a, b}, 2}; }
// The 0 only fills the array; a count of 1 keeps it out of the stages.
constexpr LevelStages one(int32_t a) { return {{a, 0}, 1}; }
}  // namespace

// Slots run from 1 to 63 without a gap or repeat.
const std::array<std::array<LevelStages, TuningTables::LEVELS_PER_WORLD>, TuningTables::WORLDS>
    TuningTables::worldLevels = {{
        {two(1, 2), two(3, 4), two(5, 6), one(7), two(8, 9), two(10, 11), one(12), two(13, 14), two(15, 16)},
        {two(17, 18), two(19, 20), two(21, 22), one(23), two(24, 25), two(26, 27), one(28), two(29, 30),
         two(31, 32)},
        {two(33, 34), two(35, 36), two(37, 38), one(39), two(40, 41), two(42, 43), one(44), two(45, 46),
         two(47, 48)},
        {two(49, 50), two(51, 52), two(53, 54), one(55), two(56, 57), two(58, 59), one(60), two(61, 62), one(63)},
    }};

// Pair i starts at index 2i, so 2 picks (36, 2).
const std::array<int32_t, 10> TuningTables::contactTermTable = {12, 7, 21, 4, 36, 2, 52, 1, 75, 0};

const std::array<std::array<int32_t, 3>, 10> TuningTables::powerUpUnlocks = {{
    {0, 1, 3}, {0, 5, 0}, {0, 7, -5}, {1, 1, 2}, {1, 5, 1}, {1, 7, 8}, {2, 1, 5}, {2, 5, 7}, {3, 1, 4}, {3, 5, 6},
}};

const std::array<int32_t, 5> TuningTables::powerUpPerMille = {1000, 40, 80, 150, 280};

// Each line covers two worlds; levels 3 and 6 of every world hold 0.
const std::array<int32_t, 36> TuningTables::scoreTable = {
    200, 275, 250, 0, 250, 200, 0,   275, 125, 275, 325, 375, 0,   300, 275, 0,   400, 500,
    300, 350, 375, 0, 350, 450, 0,   325, 300, 225, 350, 300, 0,   350, 350, 0,   300, 400,
};

}  // namespace world
