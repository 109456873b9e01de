#include <algorithm>

#include "game/frontend/MenuList.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using kit::ToolkitCanvas;
using lang::shl;
using lang::wadd;
using lang::wsub;

int32_t GameWorld::endlessRampClock, GameWorld::endlessWaveClock;
int32_t GameWorld::bestScoreBefore;
int32_t GameWorld::unlockedWorld, GameWorld::lastWorld, GameWorld::levelsOpen, GameWorld::levelCursor;
int32_t GameWorld::stripTransitionTime, GameWorld::stripMoveClock, GameWorld::noticeClock;

namespace {

// First-time hints that wait for an event or a time in play: the progress
// flag that marks each as seen and its text.
constexpr int32_t FLAG_AIM_HINT = 0x1;
constexpr int32_t FLAG_DANGER_HINT = 0x2;
constexpr int32_t FLAG_SPECIAL_HINT = 0x20;
constexpr int32_t TEXT_AIM_HINT = 76;
constexpr int32_t TEXT_DANGER_HINT = 77;
constexpr int32_t TEXT_SPECIAL_HINT = 81;
constexpr int32_t AIM_HINT_MS = 5000;
constexpr int32_t SPECIAL_HINT_MS = 15000;

// The endless run: its first wave is shorter; the pace tightens every
// ramp, down to its floor.
constexpr int32_t ENDLESS_FIRST_WAVE = 3;
constexpr int32_t ENDLESS_FIRST_WAVE_MS = 15000;
constexpr int32_t ENDLESS_WAVE_MS = 30000;
constexpr int32_t ENDLESS_RAMP_MS = 15000;
constexpr int32_t ENDLESS_MESSAGE_MS = 2000;
constexpr int32_t MIN_ADVANCE_SECONDS = 10;
constexpr int32_t MIN_SHOTS_PER_ADVANCE = 5;

constexpr int32_t CAMERA_CENTRE_X = 400, CAMERA_CENTRE_Y = 300;

// The record of the current level; none outside the table.
std::array<int32_t, 4>* currentRecord() {
    const int32_t w = GameWorld::currentWorld, l = GameWorld::currentLevel;
    if (w < 0 || w >= TuningTables::WORLDS || l < 0 || l >= TuningTables::LEVELS_PER_WORLD) return nullptr;
    return &GameWorld::levelRecords[size_t(GameWorld::levelSlot(w, l))];
}

bool onLastLevel() {
    const int32_t lastWorld = TuningTables::WORLDS - 1;
    return GameWorld::currentWorld == lastWorld &&
           GameWorld::currentLevel == TuningTables::worldLevels[size_t(lastWorld)].size() - 1;
}

void showTimedHint(int32_t flag, int32_t text) {
    GameWorld::showHint(ToolkitCanvas::getString(text));
    GameWorld::setProgressFlag(flag);
}

}  // namespace

void GameWorld::completeLevel() {
    if (!endlessMode) {
        // Guarded: a position outside the table has no record to keep.
        if (std::array<int32_t, 4>* rec = currentRecord()) {
            std::array<int32_t, 4>& r = *rec;
            r[0] = std::max(r[0], 1 + nextRandom24() % 2);
            r[1] = std::max(r[1], computeLevelScore());
            r[2] = std::max(r[2], longestChain);
            if (r[3] == -1 || playTime < r[3]) r[3] = playTime;
        }
    }
    closeMenu();
    saveProgress();

    const int32_t w = lastUnlockedWorld();
    if (unlockedWorld < w) {
        stripTransitionTime = 0;
        panelState = 3;
        currentWorld = lastWorld = w;
    } else if (const int32_t n = countOpenLevels(currentWorld); levelsOpen < n) {
        currentLevel = levelsOpen - 1;
        stripTransitionTime = 0;
        levelCursor = shl(levelsOpen - 1, 16);
        setPanelState(2, false);
    } else if (!endingSeen && onLastLevel()) {
        setPanelState(4, false);
    } else {
        setPanelState(1, false);
    }
    worldRequest = 2;
}

void GameWorld::resetLevelRun() {
    menuState = 0;
    menuList = nullptr;
    view->clearEffects();
    view->cameraPosX = shl(CAMERA_CENTRE_X, 16);
    view->cameraPosY = shl(CAMERA_CENTRE_Y, 16);
    view->overlayTimer = 0;
    playTime = 0;
    levelEvents = uiFlags = 0;
    pendingValue = 0;
    chainTotal = chainCount = longestChain = 0;
    newProgressFlags = 0;
    // The physics' unsimulated rest and the launcher's steering, turn and
    // danger state of the run before start again too, so that a level
    // plays the same whatever was played before it.
    physicsClock = 0;
    aimSpeed = 0;
    launcherFacing = launcherFlip = launcherTurnTimer = launcherRecoilTimer = 0;
    fireDelay = 0;
    dangerClock = 0;
    if (!endlessMode) {
        const std::array<int32_t, 4>* rec = currentRecord();
        bestScoreBefore = rec ? (*rec)[1] : 0;
    }
    updateCameraTarget();
    refreshSoftKeys();
    levelEvents = uiFlags = 0;
    restartFrameClock();
}

void GameWorld::updateTimedHints(int32_t dt) {
    if (demoMode) return;
    if (!hasProgressFlag(FLAG_DANGER_HINT) && dangerFlag) showTimedHint(FLAG_DANGER_HINT, TEXT_DANGER_HINT);
    if (!hasProgressFlag(FLAG_AIM_HINT)) {
        if (bubbleFired) {
            setProgressFlag(FLAG_AIM_HINT);
        } else {
            hintClock = wadd(hintClock, dt);
            if (hintClock > AIM_HINT_MS) showTimedHint(FLAG_AIM_HINT, TEXT_AIM_HINT);
        }
    }
    if (!hasProgressFlag(FLAG_SPECIAL_HINT) && specialRuleTimed && !anyPopped && isSpecialLevelMode()) {
        hintClock = wadd(hintClock, dt);
        if (hintClock > SPECIAL_HINT_MS) showTimedHint(FLAG_SPECIAL_HINT, TEXT_SPECIAL_HINT);
    }
}

void GameWorld::startEndlessPacing() {
    endlessWave = ENDLESS_FIRST_WAVE;
    endlessWaveClock = ENDLESS_FIRST_WAVE_MS;
    endlessRampClock = 0;
    endlessMode = true;
    newEndlessBest = false;
}

void GameWorld::updateEndlessPacing(int32_t dt) {
    endlessRampClock = wadd(endlessRampClock, dt);
    endlessWaveClock = wsub(endlessWaveClock, dt);
    view->messageTimer = wsub(view->messageTimer, dt);
    if (endlessWaveClock < 0) {
        endlessWaveClock = ENDLESS_WAVE_MS;
        endlessWave = wadd(endlessWave, 1);
    }
    if (endlessRampClock > ENDLESS_RAMP_MS) {
        advanceSeconds = std::max(wsub(advanceSeconds, 25), MIN_ADVANCE_SECONDS);
        shotsPerAdvance = std::max(wsub(shotsPerAdvance, 2), MIN_SHOTS_PER_ADVANCE);
        computeLevelTiming();
        endlessRampClock = 0;
        view->messageTimer = ENDLESS_MESSAGE_MS;
    }
}

void GameWorld::updateInPlayMenu(int32_t dt) {
    const int32_t v = std::min(wadd(menuState, dt), MENU_OPEN);
    if (v < MENU_OPEN || !menuList) {
        menuState = v;
        return;
    }
    const bool opening = menuState < MENU_OPEN;
    menuState = MENU_OPEN;
    menuList->getEvent(dt);
    if (!opening) return;
    // Fully open: the soft keys of the mode with the menu open, and fresh
    // input. Guarded: a failed level's panel keeps retry and quit (the
    // failed mode's keys); clearing them here left quit out of reach, and
    // the player could only start the level again.
    refreshSoftKeys();
    levelEvents = uiFlags = 0;
    restartFrameClock();
}

}  // namespace world
