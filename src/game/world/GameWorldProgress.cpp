/*
 * Works out which worlds and levels are open from the completion marks in levelRecords, computed
 * afresh on each call. It also keeps the progress flags, with a second mask for newly gained ones,
 * and the switch that suspends the special level modes. Changes here stay in memory; saveProgress
 * writes the flags out.
 */
#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"
#include "lang/Lang.h"

namespace world {

using lang::wadd;
using lang::wneg;
using lang::wsub;

bool GameWorld::modeRuleOff;
int32_t GameWorld::specialRuleClock;

namespace {

bool lastLevelCompleted(int32_t world) {
    const int32_t slot = GameWorld::levelSlot(world, GameWorld::levelCount(world) - 1);
    return GameWorld::levelRecords[size_t(slot)][0] > 0;
}

}  // namespace

void GameWorld::initProgress() {
    modeRuleOff = false;
    specialRuleClock = 0;
}

void GameWorld::setProgressFlag(int32_t mask) {
    // New only when none of the mask's bits was set before.
    if ((progressFlags & mask) == 0) newProgressFlags |= mask;
    progressFlags |= mask;
}

void GameWorld::keepProgressFlag(int32_t mask) {
    progressFlags |= mask;
    // Clearing the new bit keeps the flag without counting it as newly gained.
    newProgressFlags &= ~mask;
}

bool GameWorld::hasProgressFlag(int32_t mask) { return (progressFlags & mask) != 0; }

int32_t GameWorld::levelCount(int32_t world) {
    if (world < 0 || world >= TuningTables::WORLDS) return 0;
    return TuningTables::worldLevels[size_t(world)].size();
}

// A world outside the table has 0 open levels, so its levels from 0 up are locked.
bool GameWorld::isLevelLocked(int32_t world, int32_t level) { return level >= countOpenLevels(world); }

bool GameWorld::isWorldLocked(int32_t world) {
    if (world <= 0) return false;
    // A world past the table has no previous world to open it.
    if (world > TuningTables::WORLDS) return true;
    // World WORLDS, one past the last, also gets here and opens once the final world is completed.
    return !lastLevelCompleted(world - 1);
}

int32_t GameWorld::lastUnlockedWorld() {
    // Stops at the first gap: completed worlds beyond an unfinished one don't count.
    for (int32_t w = 1; w < TuningTables::WORLDS; ++w)
        if (!lastLevelCompleted(w - 1)) return w - 1;
    return TuningTables::WORLDS - 1;
}

int32_t GameWorld::countOpenLevels(int32_t world) {
    const int32_t n = levelCount(world);
    if (n < 1) return n;
    // One level beyond the completed ones is open: 3 completed of 10 gives 4, while all 10 give
    // 11, capped to 10.
    int32_t open = 1;
    for (int32_t i = 0; i < n; ++i)
        if (levelRecords[size_t(levelSlot(world, i))][0] != 0) open += 1;
    return open < n ? open : n;
}

bool GameWorld::specialModeActive() {
    const bool mode = levelMode == 8 || levelMode == 9 || levelMode == 10 || levelMode == 12;
    return mode && !modeRuleOff;
}

void GameWorld::setModeRuleOff(bool off) {
    // The clock restarts on either change, even when the value stays the same.
    specialRuleClock = 0;
    modeRuleOff = off;
}

int32_t GameWorld::manhattanDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = wsub(x1, x2), dy = wsub(y1, y2);
    return wadd(dx < 0 ? wneg(dx) : dx, dy < 0 ? wneg(dy) : dy);
}

void GameWorld::closeMenu() {
    menuState = 0;
    menuList = nullptr;
}

}  // namespace world
