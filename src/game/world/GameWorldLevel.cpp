#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

bool GameWorld::steerInverted;
int32_t GameWorld::shotsPerAdvance, GameWorld::popDivisor, GameWorld::advanceSeconds;
int32_t GameWorld::moveSize, GameWorld::advancePerShot;
int32_t GameWorld::intervalClock;
int32_t GameWorld::powerUpChance, GameWorld::powerUpsEnabled;
int32_t GameWorld::multicolourSkip, GameWorld::kind9Skip, GameWorld::kind10Skip;
std::array<int32_t, 4> GameWorld::dangerZone;
bool GameWorld::dangerAnyBubble;
bool GameWorld::dangerFlag;
std::array<std::array<int32_t, GameWorld::SPAWNER_FIELDS>, GameWorld::MAX_SPAWNERS> GameWorld::spawners;
std::array<std::vector<int32_t>, GameWorld::MAX_SPAWNERS> GameWorld::spawnerColours;
std::array<int32_t, GameWorld::MAX_SPAWNERS> GameWorld::spawnerInitialCounts;
int32_t GameWorld::spawnerCount;
std::vector<int32_t> GameWorld::spawnAreas;
int32_t GameWorld::spawnAreaCount;
std::vector<int32_t> GameWorld::objectTargets;
int32_t GameWorld::chainParam;
int32_t GameWorld::chainTargetX0, GameWorld::chainTargetY0, GameWorld::chainTargetX1, GameWorld::chainTargetY1;
int32_t GameWorld::radiusStart, GameWorld::radiusEnd;
int32_t GameWorld::tiltRate, GameWorld::tiltThreshold, GameWorld::tiltParamH, GameWorld::tiltParamI;
int32_t GameWorld::tilt;
int32_t GameWorld::specialTargetX, GameWorld::specialTargetY;
int8_t GameWorld::wobbleRate, GameWorld::headOffset;
int32_t GameWorld::specialBubbleCap;
int32_t GameWorld::specialStartX, GameWorld::lapTopY;
int32_t GameWorld::segmentColours, GameWorld::segmentCount;
bool GameWorld::specialRuleTimed;
bool GameWorld::demoMode;
int32_t GameWorld::endlessWave;

void GameWorld::initLevel() {
    steerInverted = false;
    shotsPerAdvance = popDivisor = advanceSeconds = 0;
    moveSize = advancePerShot = 0;
    intervalClock = 0;
    powerUpChance = powerUpsEnabled = 0;
    multicolourSkip = kind9Skip = kind10Skip = 0;
    dangerZone = {};
    dangerAnyBubble = false;
    dangerFlag = false;
    spawners = {};
    spawnerColours = {};
    spawnerInitialCounts = {};
    spawnerCount = 0;
    spawnAreas.clear();
    spawnAreaCount = 0;
    objectTargets.clear();
    chainParam = 0;
    chainTargetX0 = chainTargetY0 = chainTargetX1 = chainTargetY1 = 0;
    radiusStart = radiusEnd = 0;
    tiltRate = tiltThreshold = tiltParamH = tiltParamI = 0;
    tilt = 0;
    specialTargetX = specialTargetY = 0;
    wobbleRate = headOffset = 0;
    specialBubbleCap = 0;
    specialStartX = lapTopY = 0;
    segmentColours = segmentCount = 0;
    specialRuleTimed = false;
    demoMode = false;
    endlessWave = 0;
}

}  // namespace world
