// The game's constant tuning tables, as data in one place (TuningTables.cpp).
// Built once and never changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace world {

// The level-data slots of one level: one stage, or two played in turn.
struct LevelStages {
    std::array<int32_t, 2> slots;
    int32_t count;

    int32_t size() const { return count; }
    int32_t operator[](int32_t stage) const { return slots[size_t(stage)]; }
};

class TuningTables {
public:
    TuningTables() = delete;

    static constexpr int32_t WORLDS = 4;
    static constexpr int32_t LEVELS_PER_WORLD = 9;

    // Level record 0 picks one: the pop reach is value * 127 / 100 + 127.
    static const std::array<int32_t, 5> popReachTable;
    // Per world, two score thresholds for each of its nine levels.
    static const std::array<std::array<int32_t, 18>, WORLDS> ratingThresholds;
    // Per world and level the level-data slots of its stages; slot 0 is
    // unused, slot 64 is the special level.
    static const std::array<std::array<LevelStages, LEVELS_PER_WORLD>, WORLDS> worldLevels;
    // Five pairs (contact term K, contact term L); level record 0 picks one.
    static const std::array<int32_t, 10> contactTermTable;
    // Rows of (world, level, power-up kind): where a kind becomes available.
    static const std::array<std::array<int32_t, 3>, 10> powerUpUnlocks;
    // Chance of a power-up bubble, per mille; level record 0 picks one.
    static const std::array<int32_t, 5> powerUpPerMille;
    // Par time in seconds of each level, indexed world * 9 + level.
    static const std::array<int32_t, 36> scoreTable;
};

}  // namespace world
