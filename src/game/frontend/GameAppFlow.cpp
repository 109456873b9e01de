// The in-game controller's flow: branch conditions, actions and the start of
// play, screen entry and its music, the per-frame update with its pacing,
// and the keys and pointer of each play screen.
#include <cstdlib>
#include <utility>

#include "game/frontend/GameApp.h"
#include "game/frontend/MenuEngine.h"
#include "game/frontend/MenuHost.h"
#include "game/frontend/MenuMidlet.h"
#include "game/kit/GameClock.h"
#include "game/kit/KitErrors.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"
#include "game/world/ViewSeam.h"

namespace frontend {

using kit::ToolkitCanvas;
using world::GameWorld;

namespace {

// The intro's soft keys: skip and pause.
constexpr int32_t COMMAND_SKIP = 14;
constexpr int32_t COMMAND_PAUSE = 9;
// An endless run starts on its third wave, 15 s long.
constexpr int32_t ENDLESS_FIRST_WAVE = 3;
constexpr int32_t ENDLESS_WAVE_MS = 15000;
// More open levels than this in one world: the ending is due.
constexpr int32_t ENDING_OPEN_LEVELS = 12;

bool isPlayScreen(int32_t screen) {
    return screen == GameApp::LEVEL_SCREEN || screen == GameApp::WORLD_SELECT_SCREEN || screen == GameApp::INTRO_SCREEN;
}

}  // namespace

// ---- Branch conditions ------------------------------------------------------------------------

bool GameApp::testCondition(int32_t node) {
    switch (node) {
        case 14:
            returnScreen = -1;
            return false;
        case 15:
            return !GameWorld::endlessMode;
        case 17:
            // Reset only when true: when false, node 21 still reads where
            // the options were opened from (its rule for a failed endless
            // run would otherwise never fire).
            if (GameWorld::endlessMode || returnScreen != WORLD_SELECT_SCREEN) return false;
            returnScreen = -1;
            return true;
        case 18:
            return !GameWorld::hasProgressFlag(INTRO_SEEN) && !GameWorld::endlessMode;
        case 19:
            // Reset only when true: when false, node 17 still reads where
            // the options were opened from (the resume route 0, 19, 17, 21).
            if (returnScreen != INTRO_SCREEN) return false;
            returnScreen = -1;
            return true;
        case 20:
            return isEndingReached();
        case 21: {
            // The last node of the resume route: reset once read, so that the
            // level resumed keeps no stale screen to return to.
            const int32_t from = std::exchange(returnScreen, -1);
            if (from == WORLD_SELECT_SCREEN || from == INTRO_SCREEN) return false;
            return !(from == LEVEL_SCREEN && GameWorld::endlessMode && GameWorld::gameMode == GameWorld::MODE_FAILED);
        }
        default:
            // 13, 16 and every other node.
            return false;
    }
}

bool GameApp::isEndingReached() {
    // With at most ten levels a world this stays false; kept as the rule
    // stands.
    if (GameWorld::endingSeen) return false;
    if (GameWorld::countOpenLevels(GameWorld::currentWorld) <= ENDING_OPEN_LEVELS) return false;
    GameWorld::endingSeen = true;
    GameWorld::saveProgress();
    return true;
}

// ---- Actions ------------------------------------------------------------------------------------

void GameApp::doAction(int32_t, int32_t target) {
    switch (target) {
        case TARGET_FULL_SCREEN:
            MenuEngine::setFullScreenFlag(!MenuEngine::getFullScreenFlag());
            break;
        case TARGET_VOLUME:
            if (shownList)
                if (const int32_t* v = optionValue(*shownList, VOLUME_ITEM)) MenuHost::applyVolumeLevel(*v);
            break;
        case TARGET_START_PLAY:
            startPlay();
            break;
        case TARGET_FRONT_END:
            returnScreen = -1;
            break;
        default:
            break;
    }
}

void GameApp::startPlay() {
    if (GameWorld::endlessMode) {
        GameWorld::endlessWave = ENDLESS_FIRST_WAVE;
        GameWorld::endlessWaveClock = ENDLESS_WAVE_MS;
        GameWorld::endlessRampClock = 0;
        GameWorld::newEndlessBest = false;
        GameWorld::currentWorld = 0;
        GameWorld::currentLevel = 0;
    }
    // The flags of a last run that was left unfinished are taken back; a
    // run that ended (completed or failed) kept its own.
    GameWorld::progressFlags &= ~GameWorld::newProgressFlags;
    GameWorld::newProgressFlags = 0;
    GameWorld::swingReference = 0;
    GameWorld::swingReset = true;
    GameWorld::closeMenu();
    GameWorld::pendingValue = 0;

    // Without its level data the game cannot go on: it stops naming the
    // resource, as the level screen's set-up does.
    GameWorld::levelData = kit::requireResource(LEVEL_DATA);
    midlet->resetFrameClock();
    GameWorld::startLevel();
    GameWorld::closeMenu();
    // The effects cleared, the camera at (400, 300).
    GameWorld::view->clearEffects();
    GameWorld::view->centreCamera();
    GameWorld::resetRunCounters();
    GameWorld::updateCameraTarget();
    bindPlaySoftKeys();
}

void GameApp::bindPlaySoftKeys() {
    // The world's soft keys by game mode; outside the failed mode the input
    // starts afresh (refreshSoftKeys clears it) and so does the frame clock.
    GameWorld::refreshSoftKeys();
    if (GameWorld::gameMode != GameWorld::MODE_FAILED) midlet->resetFrameClock();
}

// ---- Screen entry and music ------------------------------------------------------------------------

void GameApp::saveSettings() const {
    if (frontEndHandler) frontEndHandler->saveSettings();
}

void GameApp::screenEntered(int32_t oldScreen, int32_t newScreen, const ListRef& list) {
    if (oldScreen == OPTIONS_SCREEN) saveSettings();
    switch (newScreen) {
        case INTRO_SCREEN:
            ToolkitCanvas::clearSoftKeys();
            ToolkitCanvas::setSoftKeys(COMMAND_SKIP, 0);
            ToolkitCanvas::setSoftKeys(COMMAND_PAUSE, 0);
            midlet->resetFrameClock();
            break;
        case WORLD_SELECT_SCREEN:
            GameWorld::applyPanelSoftKeys();
            GameWorld::uiFlags = 0;
            GameWorld::levelEvents = 0;
            midlet->resetFrameClock();
            break;
        case LEVEL_SCREEN:
            bindPlaySoftKeys();
            break;
        case OPTIONS_SCREEN:
            if (returnScreen == -1) returnScreen = oldScreen;
            break;
        default:
            break;
    }
    selectScreenMusic(newScreen);
    shownList = list;
    shownScreen = newScreen;
    previousScreen = oldScreen;
}

int32_t GameApp::musicOf(int32_t screen) {
    switch (screen) {
        case NO_BACKDROP_SCREEN:
        case WORLD_SELECT_SCREEN:
        case INTRO_SCREEN:
            return STORY_MUSIC;
        case LEVEL_SCREEN:
            return GameWorld::gameMode == GameWorld::MODE_FAILED || GameWorld::gameMode == GameWorld::MODE_COMPLETE ||
                           GameWorld::gameMode == GameWorld::MODE_INTRO_WAIT
                       ? -1
                       : LEVEL_MUSIC;
        default:
            return -1;
    }
}

void GameApp::selectScreenMusic(int32_t screen) {
    if (paused) return;
    const int32_t id = musicOf(screen);
    if (id == -1) {
        ToolkitCanvas::stopMusic();
        currentMusic = -1;
        return;
    }
    if (id == currentMusic) return;
    // Silent: only remembered, so that the music is known when sound comes on.
    if (ToolkitCanvas::getVolume() != 0) ToolkitCanvas::playMusic(id, -1);
    currentMusic = id;
}

// ---- The per-frame update ----------------------------------------------------------------------

int32_t GameApp::updateScreen(int32_t screen, const ListRef&, int32_t) {
    if (shownScreen == OPTIONS_SCREEN && shownList &&
        followOptions(*shownList, FULL_SCREEN_ITEM, VOLUME_ITEM, optionsTouched))
        saveSettings();

    if (paused) {
        paused = false;
        if (isPlayScreen(screen)) return TARGET_PAUSE;
        selectScreenMusic(screen);
    }

    // Frames closer than MIN_STEP_MS to the last one handed on are skipped;
    // a longer gap counts as at most MAX_STEP_MS.
    const int64_t now = kit::GameClock::nowMillis();
    const int64_t gap = std::llabs(now - lastFrameTime);
    if (gap < MIN_STEP_MS) return MenuEngine::NO_TARGET;
    const int32_t d = int32_t(gap < MAX_STEP_MS ? gap : MAX_STEP_MS);
    lastFrameTime = now;

    switch (screen) {
        case INTRO_SCREEN: {
            world::StoryScreen& story = world->storyScreen();
            const int32_t r = story.updateIntro(d);
            story.request = 0;
            if (r == 0) return MenuEngine::NO_TARGET;
            GameWorld::keepProgressFlag(INTRO_SEEN);
            GameWorld::saveProgress();
            return r;
        }
        case WORLD_SELECT_SCREEN: {
            const int32_t r = world->updateWorldSelect(d);
            world->worldRequest = 0;
            switch (r) {
                case 1:
                    return TARGET_PAUSE;
                case 3:
                    GameWorld::endlessMode = false;
                    return TARGET_START_CHOSEN;
                case 2:
                case 4:
                    return TARGET_WORLD_SELECT_BACK;
                default:
                    return MenuEngine::NO_TARGET;
            }
        }
        case HAND_OVER_SCREEN:
            if (!leavingGame) {
                if (frontEndHandler) frontEndHandler->returnTarget = MenuEngine::FOLLOW_JUMP;
                leavingGame = true;
                return handOverTarget;
            }
            leavingGame = false;
            midlet->selectMenus(MenuMidlet::FRONT_END_MENUS);
            return MenuEngine::NO_TARGET;
        case LEVEL_SCREEN: {
            const int32_t r = world->updateWorld(d);
            GameWorld::levelEvents = 0;
            world->worldRequest = 0;
            if (r == 1) return TARGET_PAUSE;
            if (r != 2) return MenuEngine::NO_TARGET;
            if (!GameWorld::endlessMode) return TARGET_LEVEL_LEFT;
            ToolkitCanvas::clearSoftKeys();
            return MenuEngine::FOLLOW_JUMP;
        }
        default:
            return MenuEngine::NO_TARGET;
    }
}

// ---- The options' items follow the settings -------------------------------------------------------

void GameApp::refreshOptions(MenuList& list, int32_t fullScreenItem, int32_t volumeItem) {
    if (int32_t* volume = optionValue(list, volumeItem)) *volume = ToolkitCanvas::getVolume();
    if (int32_t* full = optionValue(list, fullScreenItem)) *full = MenuEngine::getFullScreenFlag() ? 1 : 0;
}

bool GameApp::followOptions(MenuList& list, int32_t fullScreenItem, int32_t volumeItem, bool& touched) {
    bool corrected = false;
    const int32_t full = MenuEngine::getFullScreenFlag() ? 1 : 0;
    if (int32_t* option = optionValue(list, fullScreenItem); option && *option != full) {
        *option = full;
        corrected = true;
    }
    // A value the player has just changed stays until its action applied it.
    int32_t* volume = optionValue(list, volumeItem);
    if (volume && *volume != ToolkitCanvas::getVolume() && !touched) *volume = ToolkitCanvas::getVolume();
    touched = false;
    return corrected;
}

// ---- Keys and pointer ----------------------------------------------------------------------------

void GameApp::keyEvent(int32_t screen, int32_t key, int32_t type) {
    switch (screen) {
        case OPTIONS_SCREEN:
            // A soft key steps an option too, so it counts as a press.
            if (type == ToolkitCanvas::KEY_PRESS || type == ToolkitCanvas::KEY_RELEASE ||
                type == ToolkitCanvas::KEY_COMMAND)
                optionsTouched = true;
            break;
        case LEVEL_SCREEN:
            world->levelKeyEvent(key, type);
            break;
        case WORLD_SELECT_SCREEN:
            world->worldSelectKeyEvent(key, type);
            break;
        case INTRO_SCREEN:
            world->storyScreen().introKeyEvent(key, type);
            break;
        default:
            break;
    }
}

void GameApp::pointerEvent(int32_t screen, int32_t x, int32_t y, int32_t type) {
    switch (screen) {
        case OPTIONS_SCREEN:
            if (type == ToolkitCanvas::POINTER_PRESS || type == ToolkitCanvas::POINTER_PRESS_SECONDARY)
                optionsTouched = true;
            break;
        case LEVEL_SCREEN:
            GameWorld::handlePointer(x, y, type);
            break;
        case WORLD_SELECT_SCREEN:
            world->worldSelectPointerEvent(x, y, type);
            break;
        case INTRO_SCREEN:
            if (type == ToolkitCanvas::POINTER_PRESS) world->storyScreen().introPointerEvent(type);
            break;
        default:
            break;
    }
}

}  // namespace frontend
