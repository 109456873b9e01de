// The play model: one world per process, held as class-level state that the
// rules, the view and the screens read and write directly. The operations
// are spread over one .cpp per concern, named above each group; every field
// starts at its class-initialisation value (set by that group's init
// function) and resetForTests restores them all.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/world/EntityHandle.h"

namespace kit {
class BitmapFont;
}

namespace world {

class Entity;
class ViewSeam;

class GameWorld {
public:
    GameWorld() = delete;

    // ---- GameWorldNumerics.cpp: fixed point, angles, generators ---------------------------------
    // Positions are 16.16 level pixels, unit vectors and restitutions 8.8,
    // angles 512 steps a turn, sines scaled by 4096. All arithmetic wraps
    // at 32 bits.
    static constexpr int32_t ANGLE_MASK = 511;
    static constexpr int32_t QUARTER_TURN = 128;
    // Seed the constructor gives the 48-bit generator (low 48 bits used).
    static constexpr int64_t RANDOM_SEED_START = 0xFFFA14125CD3;

    // Fills sineTable unless it is built.
    static void buildSineTable();
    // 4096 = 1.0; any angle, taken modulo 512.
    static int32_t sin512(int32_t angle);
    static int32_t cos512(int32_t angle);
    // 0 .. 16777215: one step of the 48-bit generator on randomSeed.
    static int32_t nextRandom24();
    // 0 .. n - 1: one step of the 32-bit generator on colourSeed.
    static int32_t nextRandom(int32_t n);
    // A bubble colour 1..6: nextRandom(6) + 1.
    static int32_t randomColour();
    // max(|dx|, |dy|) + 53/128 min(|dx|, |dy|).
    static int32_t approxDistance(int32_t dx, int32_t dy);
    // 16.16 product; the fraction is 16 bits whatever shift says, mask
    // selects the low halves.
    static int32_t fixedMul(int32_t a, int32_t b, int32_t shift = 16, int32_t mask = 0xFFFF);
    static bool isSpecialLevelMode();
    static bool isGameModeActive();
    // Index of levelRecords: world * 10 + level.
    static int32_t levelSlot(int32_t world, int32_t level);

    // Only the low 48 bits of randomSeed are used. Tests may set both seeds.
    static int64_t randomSeed;
    static int32_t colourSeed;
    static std::array<int32_t, 512> sineTable;
    static bool sineTableBuilt;

    // ---- GameWorldPops.cpp: pop statistics and combo trackers ------------------------------------
    static constexpr int32_t TRACKERS = 5;
    static constexpr int32_t TRACKER_FIELDS = 5;  // key, count, timer (ms), x, y (pixels)
    static constexpr int32_t FREE_TRACKER = int32_t(0x80000000u);
    // 0.7 of the field advance, 16.16.
    static constexpr int32_t ADVANCE_SPEND_KNEE = 0xB333;

    // Counts one pop under key at (x, y); the new count, 0 when all five
    // trackers hold other keys.
    static int32_t trackPop(int32_t key, int32_t x, int32_t y);
    // Milliseconds a combo stays open after its last pop.
    static int32_t comboWindow();
    static bool hasActiveTrackers();
    static void countChain(int32_t size);
    static void onBubblesPopped(int32_t count);

    static int32_t bubblesPopped;
    static bool anyPopped;
    static int32_t chainCount, chainTotal, longestChain;
    static std::array<int32_t, TRACKERS * TRACKER_FIELDS> trackers;
    // Field advance and what each popped bubble spends of it, 16.16.
    static int32_t advanceBudget;
    static int32_t moveOnPop;

    // ---- GameWorldState.cpp: progress, play state, level, launcher, companions ------------------
    // Logic in the rules, levels, progress, tick and screens; here the fields
    // and their class-initialisation values.
    static int32_t screenWidth, screenHeight;
    // Progress position: world 0..3, level 0..8 within it, stage 0 or 1 of
    // the level; the world whose images are loaded (-1 none).
    static int32_t currentWorld, currentLevel, pendingValue, loadedWorld;
    static constexpr int32_t LEVEL_SLOTS = 90;
    static std::array<std::array<int32_t, 4>, LEVEL_SLOTS> levelRecords;
    static int32_t progressFlags, newProgressFlags;
    static bool endlessMode;
    // -1 no level, 0 play, 1 failed, 2 complete, 3 intro camera, 4 stage
    // cleared, 5 intro wait.
    static int32_t gameMode;
    static int32_t menuState;
    static bool cheatMode;

    // Level geometry and parameters: pixels, 16.16 angles.
    static int32_t levelWidth, levelHeight;
    static int32_t launcherPosX, launcherPosY;
    static int32_t minAngle, maxAngle;
    static int32_t levelKind, levelMode;
    // Milliseconds since the level started.
    static int32_t levelClock;
    static int32_t timeInterval;
    // Fade reach of popping bubbles in level kind 2 (steps).
    static int32_t fadeRadius;
    static int32_t popGoal;
    // Plain bubbles at rest seen by the last field survey.
    static int32_t bubbleCount;
    // Bubbles of each colour seen by the last field survey.
    static std::array<int32_t, 13> colourCounts;
    static bool hasType4Spawner, hasType5Spawner;
    // The level's power-up kinds; 0xFF ends the list.
    static std::array<uint8_t, 32> levelPowerUps;
    // Running and armed power-up kinds, -1 none.
    static int32_t activePowerUp, armedPowerUp;
    // The shot in flight.
    static EntityHandle projectile;

    // Aim (16.16 angle) and the launcher's colours 1..6.
    static int32_t aimAngle;
    static int32_t currentColour, nextColour;
    // Six x, y pairs of the beam sweep, level pixels.
    static std::array<int32_t, 12> trajectoryPoints;
    // Per world the level last chosen on its strip.
    static std::array<int32_t, 4> worldLevelChoice;

    // Camera start of a level: ten rows of two percentages.
    static const std::array<std::array<int32_t, 2>, 10> cameraPresets;
    // Text ids of the feature titles and texts, and (text, flag) pairs of
    // the worlds, read by the screen set-up and results code.
    static const std::array<int32_t, 9> featureTitleTexts;
    static const std::array<int32_t, 9> featureTexts;
    static const std::array<int32_t, 16> worldTextTable;

    // The view the rules reach (never null: a quiet view until the real one
    // is set) and the game's three fonts.
    static ViewSeam* view;
    static std::shared_ptr<kit::BitmapFont> mainFont, altFont, accentFont;

    // Whether e is the shot in flight.
    static bool isProjectile(const Entity& e);

    // Every field back at its class-initialisation value. Tests only.
    static void resetForTests();

private:
    static void initNumerics();
    static void initPops();
    static void initState();
    // Runs the three init functions once, at program start.
    static const bool classInitialised;
};

}  // namespace world
