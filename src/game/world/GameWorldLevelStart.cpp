/*
 * Puts a level into its starting state: it clears what the run before left behind, loads the level
 * data and derives the rest from what was loaded. The order inside startLevel matters, because the
 * shots, the aim, the floor, the flow field and the first colours are worked out only once
 * loadLevel has run. All results go into static members of GameWorld and EntityPool, and
 * setGameMode then takes over with one of the two intro modes.
 */
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::sar;
using lang::wadd;
using lang::wmul;
using lang::wsub;

namespace {

constexpr int32_t HINT_STEP_MS = 40;
// The smallest 32-bit integer, so that no ordinary coordinate, negative ones included, is mistaken
// for it.
constexpr int32_t NO_EXIT = int32_t(0x80000000u);
// The floor of level modes 3 and 5: blocks, their height and how far
// above the bottom their tops stand (pixels).
constexpr int32_t FLOOR_BLOCKS = 8;
constexpr int32_t FLOOR_HEIGHT = 320;
constexpr int32_t FLOOR_RISE = 160;
constexpr int32_t FLOOR_MASS = 1000;

// The level-data slot of the current level: the endless run's own slot
// number, else the stage's slot of the current world and level; -1 for a
// position outside the table, which loads nothing.
int32_t currentSlot() {
    if (GameWorld::endlessMode) return GameWorld::currentLevel;
    const int32_t w = GameWorld::currentWorld, l = GameWorld::currentLevel, stage = GameWorld::pendingValue;
    // Guarded: a world, level or stage outside the table has no slot.
    if (w < 0 || w >= TuningTables::WORLDS || l < 0 || l >= TuningTables::LEVELS_PER_WORLD) return -1;
    const LevelStages& stages = TuningTables::worldLevels[size_t(w)][size_t(l)];
    return stage >= 0 && stage < stages.size() ? stages[stage] : -1;
}

void buildFloor() {
    // The count stays at eight even when the pool runs out, so code that walks the objects must
    // expect places without an entity.
    GameWorld::levelObjectCount = FLOOR_BLOCKS;
    GameWorld::levelObjects.assign(FLOOR_BLOCKS, EntityHandle{});
    // The added pixel makes up for what the division drops. In a level 320 wide, w is 41 and x0 is
    // 160 - 164 = -4, which puts the blocks at -4, 37 and so on up to 283.
    const int32_t w = wadd(div32(GameWorld::levelWidth, FLOOR_BLOCKS), 1);
    const int32_t x0 = wsub(div32(GameWorld::levelWidth, 2), div32(wmul(FLOOR_BLOCKS, w), 2));
    for (int32_t i = 0; i < FLOOR_BLOCKS; ++i) {
        Entity* block = EntityPool::spawnEntity(Entity::TYPE_RECTANGLE, FLOOR_MASS);
        // A full pool leaves the rest of the floor's places empty.
        if (!block) break;
        block->setPosition(wadd(x0, wmul(i, w)), wsub(GameWorld::levelHeight, FLOOR_RISE));
        block->radius = w;
        block->height = FLOOR_HEIGHT;
        block->setFlags(Entity::FLAG_FIXED, true);
        block->kind = Entity::KIND_LEVEL_OBJECT;
        GameWorld::levelObjects[size_t(i)] = EntityPool::handleOf(block);
    }
}

void buildFlowField() {
    // The extra column and row take in the remainder of the division: widths of 320 and 330 both
    // give 21 columns.
    const int32_t columns = wadd(div32(GameWorld::levelWidth, 16), 1);
    const int32_t rows = wadd(div32(GameWorld::levelHeight, 16), 1);
    EntityPool::flowColumns = columns;
    EntityPool::flowRows = rows;
    // Two numbers per cell, x before y, stored row after row.
    EntityPool::flowField.assign(2 * size_t(columns) * size_t(rows), 0);
    // If either value is set, every cell gets the same direction; with both at 0 each cell points
    // from its own centre to the launcher.
    const bool uniform = EntityPool::physicsB != 0 || EntityPool::physicsC != 0;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            int32_t vx = EntityPool::physicsB, vy = EntityPool::physicsC;
            if (!uniform) {
                vx = wsub(GameWorld::launcherPosX, wadd(wmul(c, 16), 8));
                vy = wsub(GameWorld::launcherPosY, wadd(wmul(r, 16), 8));
            }
            int32_t d = GameWorld::approxDistance(vx, vy);
            // Keeps the two divisions below from dividing by 0.
            if (d == 0) d = 1;
            const size_t cell = size_t(r) * size_t(columns) + size_t(c);
            // Multiplies before dividing, since vx / d alone would lose its fraction: a strength
            // of 100, a vx of 30 and a d of 50 give 60, not 0.
            EntityPool::flowField[2 * cell] = div32(wmul(EntityPool::flowStrength, vx), d);
            EntityPool::flowField[2 * cell + 1] = div32(wmul(EntityPool::flowStrength, vy), d);
        }
    }
}

}  // namespace

void GameWorld::startLevel() {
    demoMode = false;
    bubbleFired = false;
    anyPopped = false;
    pointerAimed = false;
    projectile = {};
    hintText.reset();
    hintTimer = hintOffset = 0;
    hintScrollLeft = false;
    hintState = 0;
    hintStepTimer = HINT_STEP_MS;
    hintClock = 0;

    EntityPool::initPools();

    levelPowerUps.fill(0xFF);
    levelPowerUpIndex = -1;
    activePowerUp = armedPowerUp = NO_POWER_UP;
    pulseClock = 0;
    pointerTravel = 0;
    pointerArmed = true;
    levelClock = 0;
    shotTaken = false;
    bubblesPopped = 0;
    aimAngle = 0;
    spawnTotal = 0;
    bubbleCount = 0;

    view->resetViewTimers();
    view->killEffects();
    specialProgress = advanceBudget = 0;
    view->applyWorldPalette();

    // The combo window still follows the previous level's kind and fade.
    for (int32_t r = 0; r < TRACKERS; ++r) {
        int32_t* rec = &trackers[size_t(r * TRACKER_FIELDS)];
        rec[0] = FREE_TRACKER;
        rec[1] = 0;
        rec[2] = comboWindow();
        rec[3] = rec[4] = 0;
    }

    spawnerColours = {};
    spawnerEntities = {};
    spawners = {};
    spawnerInitialCounts = {};
    spawnerCount = 0;
    teleporter = {};
    teleportExitX = teleportExitY = teleportExitW = teleportExitH = NO_EXIT;
    hasType4Spawner = hasType5Spawner = false;
    sinkCount = 0;
    sinks.clear();

    restartFrameClock();

    // Static and const like the loaded data, so the choice below yields a reference and copies no
    // vector.
    static const std::vector<uint8_t> noData;
    loadLevel(levelData ? *levelData : noData, currentSlot());

    shotsLeft = startingShots(levelKind);
    // The middle of the allowed range replaces the 0 set earlier; limits of -80 and 60 give -10.
    aimAngle = sar(wadd(minAngle, maxAngle), 1);
    if (levelMode == 3 || levelMode == 5) {
        buildFloor();
        if (levelMode == 3) tilt = 0;
    }
    // Reads the level's size and the launcher's position, so it has to follow loadLevel.
    buildFlowField();
    view->setScroll(launcherPosX);
    colourCounts = {};

    // Both colours are drawn before either is stored, so the second draw still sees the old
    // currentColour.
    const int32_t first = randomColour();
    const int32_t second = randomColour();
    currentColour = first;
    nextColour = second;
    if (levelKind == 1) activatePowerUp(nextListedPowerUp());

    setGameMode(introPending ? MODE_INTRO_WAIT : MODE_INTRO_CAMERA);
    updateCameraTarget();
}

}  // namespace world
