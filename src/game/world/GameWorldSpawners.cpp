#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

int32_t GameWorld::specialClock, GameWorld::phaseClock;
int32_t GameWorld::specialProgress;
int32_t GameWorld::heldSpawner;
int32_t GameWorld::lapCount, GameWorld::lapClock;
int32_t GameWorld::lapStartX, GameWorld::lapStartY, GameWorld::lapDeltaX, GameWorld::lapDeltaY;

void GameWorld::initSpawners() {
    specialClock = phaseClock = 0;
    specialProgress = 0;
    heldSpawner = 0;
    lapCount = lapClock = 0;
    lapStartX = lapStartY = lapDeltaX = lapDeltaY = 0;
}

// Stand-ins for the spawner and special-level operations the level loader
// and the game modes call, until their own code is here.
void GameWorld::spawnBubble(int32_t, Entity*) {}
void GameWorld::primeSpawner(int32_t) {}
void GameWorld::updateSpecialLevel(int32_t) {}
void GameWorld::refillSegments(bool) {}
void GameWorld::advanceSpecialPhase() {}

}  // namespace world
