/*
 * Holds the game world's shared static state and gives it its starting values. initState fills the
 * fields defined here, while the launcher, level, spawners and other parts have init functions of
 * their own. The initialiser of classInitialised runs the whole list once during static
 * initialisation, and resetForTests runs it again on demand. The fields are static, so the class's
 * methods all work on one world.
 */
#include "game/kit/BitmapFont.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"

namespace world {

namespace {
// initState points view here, so calls such as view->playGameEvent have an object to reach until
// another view is set. Defined above classInitialised, it is constructed before that initialiser
// runs.
QuietView quietView;
}

int32_t GameWorld::screenWidth, GameWorld::screenHeight;
int32_t GameWorld::currentWorld, GameWorld::currentLevel, GameWorld::pendingValue, GameWorld::loadedWorld;
std::array<std::array<int32_t, 4>, GameWorld::LEVEL_SLOTS> GameWorld::levelRecords;
int32_t GameWorld::progressFlags, GameWorld::newProgressFlags;
// While set, nextSequenceColour draws only on the first endlessWave codes of a spawner's list: ten
// codes at wave 3 give the first three.
bool GameWorld::endlessMode;
int32_t GameWorld::gameMode;
int32_t GameWorld::menuState;
std::shared_ptr<frontend::MenuList> GameWorld::menuList;
bool GameWorld::cheatMode;
int32_t GameWorld::modeTimer;
int32_t GameWorld::playTime;
int32_t GameWorld::fireCooldown;
int32_t GameWorld::levelEvents;

int32_t GameWorld::levelWidth, GameWorld::levelHeight;
int32_t GameWorld::launcherPosX, GameWorld::launcherPosY;
int32_t GameWorld::minAngle, GameWorld::maxAngle;
int32_t GameWorld::levelKind, GameWorld::levelMode;
int32_t GameWorld::levelClock;
int32_t GameWorld::timeInterval;
int32_t GameWorld::fadeRadius;
int32_t GameWorld::popGoal;
int32_t GameWorld::bubbleCount;
std::array<int32_t, 13> GameWorld::colourCounts;
bool GameWorld::hasType4Spawner, GameWorld::hasType5Spawner;
std::array<uint8_t, 32> GameWorld::levelPowerUps;
int32_t GameWorld::activePowerUp, GameWorld::armedPowerUp;
EntityHandle GameWorld::projectile;
std::vector<EntityHandle> GameWorld::levelObjects;
int32_t GameWorld::levelObjectCount;
EntityHandle GameWorld::teleporter;
int32_t GameWorld::teleportExitX, GameWorld::teleportExitY, GameWorld::teleportExitW, GameWorld::teleportExitH;
int32_t GameWorld::teleportExitMode;
std::vector<EntityHandle> GameWorld::sinks;
int32_t GameWorld::sinkCount;
int32_t GameWorld::popPull;
int32_t GameWorld::contactTermK, GameWorld::contactTermL;
int32_t GameWorld::popReach;
// Two halves: place i holds spawner i's body, place MAX_SPAWNERS + i the last bubble it spawned.
std::array<EntityHandle, GameWorld::SPAWNER_ENTITIES> GameWorld::spawnerEntities;
int32_t GameWorld::spawnTotal;
int8_t GameWorld::specialPhase;
int32_t GameWorld::launcherKick;

int32_t GameWorld::aimAngle;
int32_t GameWorld::currentColour, GameWorld::nextColour;
std::array<int32_t, 12> GameWorld::trajectoryPoints;
std::array<int32_t, 4> GameWorld::worldLevelChoice;
int32_t GameWorld::dangerClock;
int32_t GameWorld::launcherRecoilTimer;
int32_t GameWorld::launcherTurnTimer, GameWorld::launcherFlip, GameWorld::launcherFacing;

const std::array<std::array<int32_t, 2>, 10> GameWorld::cameraPresets = {{
    {50, 56}, {30, 25}, {84, 49}, {10, 80}, {48, 90}, {80, 40}, {90, 85}, {30, 30}, {70, 25}, {55, 35},
}};
const std::array<int32_t, 9> GameWorld::featureTitleTexts = {21, 23, 22, 24, 27, 29, 25, 26, 28};
const std::array<int32_t, 9> GameWorld::featureTexts = {30, 32, 31, 33, 35, 37, 38, 34, 36};
const std::array<int32_t, 16> GameWorld::worldTextTable = {12, 0, 16, 0, 13, 1, 14, 1, 17, 1, 18, 1, 19, 1, 20, 1};

ViewSeam* GameWorld::view;
std::shared_ptr<kit::BitmapFont> GameWorld::mainFont, GameWorld::altFont, GameWorld::accentFont;

// Every field of GameWorld (here and in the other files of the class) is
// constant-initialised, so the init functions may run from here whatever the
// order of the translation units.
const bool GameWorld::classInitialised =
    (initNumerics(), initPops(), initState(), initPowerUps(), initLauncher(), initProgress(), initModes(), initLevel(),
     initSpawners(), initPhysics(), initTick(), initSceneFields(), initScreens(), true);

void GameWorld::initState() {
    // The constructor sets the screen size.
    screenWidth = screenHeight = 0;
    currentWorld = currentLevel = pendingValue = 0;
    loadedWorld = -1;
    levelRecords = {};
    progressFlags = newProgressFlags = 0;
    endlessMode = false;
    // paintWorld draws nothing at -1; 0 would already paint the scene.
    gameMode = -1;
    menuState = 0;
    menuList = nullptr;
    cheatMode = false;
    modeTimer = 0;
    playTime = 0;
    fireCooldown = 0;
    levelEvents = 0;

    levelWidth = levelHeight = 0;
    launcherPosX = launcherPosY = 0;
    minAngle = maxAngle = 0;
    levelKind = levelMode = 0;
    levelClock = 0;
    timeInterval = 100;
    fadeRadius = 0;
    popGoal = 0;
    bubbleCount = 0;
    colourCounts = {};
    hasType4Spawner = hasType5Spawner = false;
    levelPowerUps = {};
    // makePowerUpBubble refuses a new power-up bubble while either of these differs from
    // NO_POWER_UP.
    activePowerUp = armedPowerUp = -1;
    projectile = {};
    // Cleared together with levelObjectCount: the count is kept apart from the vector's size, and
    // loops such as runLap's run up to the count.
    levelObjects.clear();
    levelObjectCount = 0;
    teleporter = {};
    teleportExitX = teleportExitY = teleportExitW = teleportExitH = 0;
    teleportExitMode = 0;
    sinks.clear();
    sinkCount = 0;
    popPull = 0;
    contactTermK = contactTermL = 0;
    popReach = 0;
    spawnerEntities = {};
    spawnTotal = 0;
    // advanceSpecialPhase adds 1 before it chooses a case, so from 0 its first call enters phase
    // 1; phase 0 is entered only from -1.
    specialPhase = 0;
    launcherKick = 0;

    aimAngle = 0;
    currentColour = nextColour = 0;
    trajectoryPoints = {};
    worldLevelChoice = {};
    demoMode = false;
    dangerFlag = false;
    dangerClock = 0;
    launcherRecoilTimer = 0;
    launcherTurnTimer = launcherFlip = launcherFacing = 0;
    lapCount = 0;
    specialRuleTimed = false;

    view = &quietView;
    mainFont = altFont = accentFont = nullptr;
}

// Compares addresses, so a copy of the projectile does not count. The handle is resolved on each
// call; when it resolves to null the answer is false.
bool GameWorld::isProjectile(const Entity& e) { return EntityPool::resolve(projectile) == &e; }

// Repeats the calls of classInitialised in the same order, so an init function added to one list
// belongs in the other too.
void GameWorld::resetForTests() {
    initNumerics();
    initPops();
    initState();
    initPowerUps();
    initLauncher();
    initProgress();
    initModes();
    initLevel();
    initSpawners();
    initPhysics();
    initTick();
    initSceneFields();
    initScreens();
}

}  // namespace world
