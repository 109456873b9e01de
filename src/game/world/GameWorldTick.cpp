#include <algorithm>

#include "game/frontend/MenuList.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using kit::ToolkitCanvas;
using lang::div32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;

namespace {

// A finished combo of two or more shows its count (effect kind 1), kept
// this far inside the screen's edges.
constexpr int32_t COMBO_EFFECT = 1;
constexpr int32_t COMBO_MARGIN = 15;
constexpr int32_t STAGE_POP_EFFECT = 0;
constexpr int32_t STAGE_POP_STEPS = 9;
constexpr int32_t INTRO_CAMERA_SPEED = 110;

int32_t clampTo(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The stages of the current level; none for a position outside the table.
const LevelStages* currentStages() {
    const int32_t w = GameWorld::currentWorld, l = GameWorld::currentLevel;
    if (w < 0 || w >= TuningTables::WORLDS || l < 0 || l >= TuningTables::LEVELS_PER_WORLD) return nullptr;
    return &TuningTables::worldLevels[size_t(w)][size_t(l)];
}

void startNextStage(const LevelStages& stages) {
    GameWorld::pendingValue += 1;
    ViewSeam& v = *GameWorld::view;
    // The stage keeps the scroll of the one before; the screen's top-left
    // is kept too, so that the frame painted after the change does not
    // show the level start's scroll.
    const int32_t centreX = v.scrollCentreX, centreY = v.scrollCentreY;
    const int32_t scrollX = v.scrollX, scrollY = v.scrollY;
    static const std::vector<uint8_t> noData;
    const std::vector<uint8_t>& data = GameWorld::levelData ? *GameWorld::levelData : noData;
    // Guarded: the next stage is loaded over the stage just cleared before
    // startLevel renews the pools and loads it again, so that the level
    // start (its tracker reset among it) reads the new stage's values.
    // spawnEntity refuses a full pool, so the load over the old entities
    // cannot write past the pool.
    GameWorld::loadLevel(data, stages[GameWorld::pendingValue]);
    GameWorld::startLevel();
    v.scrollCentreX = centreX;
    v.scrollCentreY = centreY;
    v.scrollX = scrollX;
    v.scrollY = scrollY;
    GameWorld::updateCameraTarget();
}

}  // namespace

void GameWorld::initTick() {
    endlessRampClock = endlessWaveClock = 0;
    bestScoreBefore = 0;
    unlockedWorld = lastWorld = levelsOpen = levelCursor = 0;
    stripTransitionTime = stripMoveClock = noticeClock = 0;
    tiltBalance = 0;
    aimSpeed = 0;
    fireDelay = 0;
    endingSeen = false;
    progressStoreHeld = false;
    saveFailureLogged = false;
}

int32_t GameWorld::updateWorld(int32_t dt) {
    // The intro wait: nothing moves, not even the view, until confirm.
    if (introPending && gameMode == MODE_INTRO_WAIT) {
        if ((levelEvents & INPUT_FIRE) != 0) {
            setGameMode(MODE_INTRO_CAMERA);
            introPending = false;
            ToolkitCanvas::playMusic(LEVEL_MUSIC, -1);
        }
        return worldRequest;
    }
    dt = clampTo(dt, MIN_TICK_MS, MAX_TICK_MS);
    launcherRecoilTimer = std::max(wsub(launcherRecoilTimer, dt), 0);
    view->updateView(dt);
    modeClock = wadd(modeClock, dt);
    updateTrackers(dt);
    fireCooldown = wsub(fireCooldown, dt);
    if (gameMode == MODE_FAILED) failClock = wadd(failClock, dt);

    if ((levelEvents & INPUT_FIRE) != 0) {
        if (gameMode == MODE_FAILED && failClock >= FAIL_WAIT) {
            saveProgress();
            resetLevelRun();
            startLevel();
            if (endlessMode) startEndlessPacing();
        } else if (gameMode == MODE_COMPLETE) {
            completeLevel();
            return worldRequest;
        }
    }

    if (menuState != 0) {
        updateInPlayMenu(dt);
        return worldRequest;
    }

    switch (gameMode) {
        case MODE_STAGE_CLEARED:
            updateStageCleared(dt);
            break;
        case MODE_INTRO_CAMERA:
            view->cameraSpeed = INTRO_CAMERA_SPEED;
            physicsStep(dt);
            if (view->viewClock >= INTRO_CAMERA_MS) {
                // Guarded: a danger clock left running by the last failure
                // would fail a level whose field starts in danger at its
                // first tick of play; each play starts from 0.
                dangerClock = 0;
                setGameMode(MODE_PLAY);
            }
            break;
        case MODE_COMPLETE:
            if (menuList) menuList->getEvent(dt);
            updateHint(dt);
            break;
        case MODE_FAILED:
            if (failClock >= FAIL_WAIT) {
                refreshSoftKeys();
                openResultsList(true);
            }
            updateHint(dt);
            physicsStep(dt);
            break;
        case MODE_PLAY:
            playTick(dt);
            break;
        default:
            break;
    }
    return worldRequest;
}

void GameWorld::updateTrackers(int32_t dt) {
    const ViewSeam& v = *view;
    for (int32_t r = 0; r < TRACKERS; ++r) {
        int32_t* rec = &trackers[size_t(r * TRACKER_FIELDS)];
        if (rec[0] == FREE_TRACKER) continue;
        if (rec[2] > 0) {
            rec[2] = wsub(rec[2], dt);
            continue;
        }
        const int32_t count = rec[1];
        if (count >= 2) {
            // The pop is in level pixels, the scroll in view pixels (twice
            // as many): the badge is kept COMBO_MARGIN view pixels inside the
            // screen, in level pixels.
            const auto onScreen = [](int32_t at, int32_t scroll, int32_t extent) {
                return clampTo(at, sar(wadd(scroll, COMBO_MARGIN + 1), 1),
                               sar(wsub(wadd(scroll, extent), COMBO_MARGIN), 1));
            };
            const int32_t x = onScreen(rec[3], v.scrollX, screenWidth);
            const int32_t y = onScreen(rec[4], v.scrollY, screenHeight);
            view->spawnEffects(shl(count, 8) | COMBO_EFFECT, x, y, 1, 1, true);
        }
        countChain(count);
        rec[0] = FREE_TRACKER;
        rec[1] = 0;
        rec[2] = comboWindow();
        rec[3] = rec[4] = 0;
    }
}

void GameWorld::updateBeams(int32_t dt) {
    for (int32_t b = 0; b < BEAMS; ++b) {
        int32_t* rec = &beams[size_t(b * BEAM_FIELDS)];
        if (rec[0] == 0) continue;
        if (rec[5] < 0) rec[0] = 0;
        rec[5] = wsub(rec[5], dt);
    }
}

void GameWorld::updateStageCleared(int32_t dt) {
    physicsStep(dt);
    // The bubbles left pop one after the other, in pool order.
    const int32_t k = div32(wmul(modeTimer, STAGE_POPS_PER_SECOND), 1000);
    for (int32_t i = 0; i < EntityPool::entityCount && i < k; ++i) {
        Entity& e = *EntityPool::entities[size_t(i)];
        if (e.type != Entity::TYPE_CIRCLE || e.popState == Entity::POP_BURSTING || e.popState == Entity::POP_GONE)
            continue;
        e.popCountdown = STAGE_POP_STEPS;
        e.popState = Entity::POP_BURSTING;
        view->spawnEffects(STAGE_POP_EFFECT, sar(e.x, 16), sar(e.y, 16), 5, 1, true);
    }
    levelClock = wadd(levelClock, dt);
    modeTimer = wadd(modeTimer, dt);
    if (modeTimer >= STAGE_CLEARED_MS) {
        const LevelStages* stages = currentStages();
        if (!endlessMode && stages && pendingValue < stages->size() - 1)
            startNextStage(*stages);
        else if (gameMode != MODE_COMPLETE)
            setGameMode(MODE_COMPLETE);
    }
    updateHint(dt);
}

void GameWorld::playTick(int32_t dt) {
    // Level kind 1 starts its clock with the first fire action.
    if (levelKind != 1 || shotTaken) levelClock = wadd(levelClock, dt);
    playTime = wadd(playTime, dt);
    launcherKick = std::max(wsub(launcherKick, dt), 0);
    if (endlessMode) updateEndlessPacing(dt);
    updateTimedHints(dt);
    updateHint(dt);
    if (demoMode) autoplayAim();
    updateRunningPowerUp(dt);
    moveSpawnAreas(dt);
    updateFireDelay(dt);
    updatePlayCamera();
    physicsStep(dt);
    if (levelMode == 3) updateTilt(dt);
    updateSpecialLevel(dt);
    updateBeams(dt);
    colourCounts = {};
    surveyField();
    if (!endlessMode) applyEndRules();
    updateDangerClock(dt);
    updateTimedAdvance(dt);
    updateSpawnerTimers(dt);
    updateColourQueue();
    updateSteering(dt);
    if ((levelEvents & INPUT_FIRE) != 0) fire();
    skipAndSwap();
}

}  // namespace world
