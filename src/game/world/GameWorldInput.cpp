// The key and pointer handlers of the level and world-select screens. They
// never act on the world themselves: they set the input bits the next tick
// reads, bind or clear soft keys and leave a request in worldRequest.
#include "game/frontend/MenuList.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"

namespace world {

using kit::ToolkitCanvas;

namespace {

// The input bit a normalised key sets on the world-select screen and, with
// the level screen's additions, in play.
int32_t keyBit(int32_t key) {
    switch (key) {
        case '#': return 0x400;
        case '*': return 0x200;
        case '2': return 0x4;
        case '4': return 0x1;
        case '5': return 0x10;
        case '6': return 0x2;
        case '8': return 0x8;
        default: return 0;
    }
}

// Game modes 0 to 4, where '2' and '8' also steer.
bool steeringMode() { return GameWorld::gameMode >= 0 && GameWorld::gameMode <= 4; }

int32_t levelKeyBits(int32_t key) {
    int32_t bits = keyBit(key);
    if (key == '2' && steeringMode()) bits |= 0x1;
    if (key == '8' && steeringMode()) bits |= 0x2;
    return bits;
}

}  // namespace

int32_t GameWorld::normaliseKey(int32_t key) { return ToolkitCanvas::gameActionOf(key); }

void GameWorld::levelKeyEvent(int32_t key, int32_t type) {
    pointerAimed = true;
    const int32_t k = normaliseKey(key);
    // Guarded: the in-play menu can be fully open without a list (the
    // opening reaches 1000 with none), so keys reach a list only when there
    // is one.
    if (menuState >= MENU_OPEN && menuList) menuList->keyEvent(key, type);
    if (type == KEY_PRESS) {
        const int32_t bits = levelKeyBits(k);
        levelEvents |= bits;
        uiFlags |= bits;
        if (gameMode == MODE_PLAY) {
            if (k == '4') setProgressFlag(0x40);
            if (k == '5') setProgressFlag(0x80);
            if (k == '6') setProgressFlag(0x100);
        }
    } else if (type == KEY_RELEASE) {
        if (k == '4' || k == '6' || k == '2' || k == '8' || k == '#') uiFlags &= ~levelKeyBits(k);
    } else if (type == KEY_COMMAND) {
        const int32_t mode = gameMode;
        if ((mode == MODE_PLAY || mode == MODE_INTRO_CAMERA) && key == COMMAND_PAUSE) {
            worldRequest = 1;
        } else if ((mode == MODE_COMPLETE || mode == MODE_INTRO_WAIT) && key == COMMAND_BACK) {
            levelEvents |= 0x10;
        } else if (mode == MODE_FAILED && key == COMMAND_RETRY) {
            levelEvents |= 0x10;
        } else if (mode == MODE_FAILED && key == COMMAND_QUIT) {
            // saveProgress writes nothing in cheat mode and swallows a
            // failing store: the panel closes and the request stands anyway.
            saveProgress();
            closeMenu();
            ToolkitCanvas::clearSoftKeys();
            worldRequest = 2;
        }
    }
}

void GameWorld::closeWorldSelectPanel() {
    closeMenu();
    view->overlayTimer = 0;
    applyPanelSoftKeys();
    if (panelState == PANEL_ENDING) {
        // The ending's panel read: on to the fade-out.
        setPanelState(PANEL_FADE_OUT, true);
        endingClock = 0;
    }
}

void GameWorld::worldSelectKeyEvent(int32_t key, int32_t type) {
    const int32_t k = normaliseKey(key);
    const bool select = type == KEY_PRESS && k == '5';
    if (menuState > 1) {
        // Guarded: as on the level screen, only a list that exists gets keys.
        if (menuState >= MENU_OPEN && menuList) menuList->keyEvent(key, type);
        if ((type == KEY_COMMAND && key == COMMAND_BACK) || select) closeWorldSelectPanel();
        return;
    }
    if (type == KEY_PRESS) {
        levelEvents |= keyBit(k);
    } else if (type == KEY_RELEASE) {
        levelEvents &= ~keyBit(k);
    } else if (type == KEY_COMMAND) {
        switch (key) {
            case COMMAND_PANEL:
                setPanelState(PANEL_WORLDS, true);
                // Fresh input even when the notice's panel opened with it.
                levelEvents = uiFlags = 0;
                restartFrameClock();
                break;
            case COMMAND_PAUSE: worldRequest = 1; break;
            case COMMAND_QUIT: worldRequest = 4; break;
            case COMMAND_BACK: levelEvents |= 0x10; break;
            case COMMAND_SELECT:
            case COMMAND_CONFIRM:
                // A locked level is not started.
                if (panelState != PANEL_STRIP || currentLevel < countOpenLevels(currentWorld)) levelEvents |= 0x10;
                break;
            default: break;
        }
    }
}

void GameWorld::worldSelectPointerEvent(int32_t x, int32_t y, int32_t type) {
    if (type != POINTER_PRESS && type != POINTER_DRAG) return;
    const bool press = type == POINTER_PRESS;
    const ViewSeam::SelectRegions regions = view->selectRegions();
    if (panelState == PANEL_WORLDS) {
        if (!press) return;
        if (regions.leftArrow.contains(x, y))
            worldSelectKeyEvent('4', KEY_PRESS);
        else if (regions.rightArrow.contains(x, y))
            worldSelectKeyEvent('6', KEY_PRESS);
        else if (regions.textBlock.contains(x, y))
            worldSelectKeyEvent('5', KEY_PRESS);
        return;
    }
    if (panelState != PANEL_STRIP) return;
    if (press && regions.leftArrow.contains(x, y)) {
        if (currentLevel > 0) worldSelectKeyEvent('4', KEY_PRESS);
        return;
    }
    if (press && regions.rightArrow.contains(x, y)) {
        if (currentLevel < levelCount(currentWorld) - 1) worldSelectKeyEvent('6', KEY_PRESS);
        return;
    }
    if (!regions.stripBand.contains(x, y)) return;
    const int32_t levels = levelCount(currentWorld);
    for (int32_t i = 0; i < levels; ++i) {
        if (!view->levelTile(i).contains(x, y)) continue;
        if (i != currentLevel)
            currentLevel = i;
        else if (press && i < countOpenLevels(currentWorld))
            worldSelectKeyEvent('5', KEY_PRESS);
        return;
    }
}

}  // namespace world
