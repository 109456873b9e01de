/*
 * Switches the game between its modes and keeps the soft keys and the hint line in step with them.
 * setGameMode runs the entry work of the new mode, stores the mode, then clears its clock and the
 * pending input and picks the keys. Entry work may open or close a hint, which updateHint then
 * moves through its slide in, its scrolling and its slide out. The state is static and shared with
 * the level start and level flow code, which write many of these fields directly.
 */
#include "game/kit/BitmapFont.h"
#include "game/kit/LoopingMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using kit::ToolkitCanvas;
using lang::wadd;
using lang::wsub;

// May be null, in which case startLevel loads from an empty vector.
std::shared_ptr<const std::vector<uint8_t>> GameWorld::levelData;
bool GameWorld::introPending;
// modeClock restarts at each mode change; failClock decides when the failed mode offers its keys.
int32_t GameWorld::modeClock, GameWorld::failClock;
int32_t GameWorld::shotsLeft;
bool GameWorld::bubbleFired, GameWorld::shotTaken;
int32_t GameWorld::uiFlags;
int32_t GameWorld::pointerTravel;
bool GameWorld::pointerArmed;
int32_t GameWorld::endlessBestScore;
bool GameWorld::newEndlessBest;
int32_t GameWorld::panelState;
int8_t GameWorld::hintState;
std::optional<std::u16string> GameWorld::hintText;
int32_t GameWorld::hintTimer, GameWorld::hintWidth, GameWorld::hintOffset;
bool GameWorld::hintScrollLeft;
int32_t GameWorld::hintStepTimer;
// Play time counted towards the timed hints, which share this one clock; a first-time hint shown
// on entering play sets it back to 0.
int32_t GameWorld::hintClock;

namespace {

// First-time hints: the progress flag that marks each as seen, its text.
constexpr int32_t FLAG_FADE_HINT = 0x4;
constexpr int32_t FLAG_FEW_SHOTS_HINT = 0x8;
constexpr int32_t FLAG_ENDLESS_HINT = 0x10;
constexpr int32_t TEXT_FADE_HINT = 78;
constexpr int32_t TEXT_FEW_SHOTS_HINT = 79;
constexpr int32_t TEXT_ENDLESS_HINT = 80;

// The states follow one another in this order and return to none; a hint closed while it slides in
// skips the shown state.
constexpr int8_t HINT_NONE = 0;
constexpr int8_t HINT_SLIDING_IN = 1;
constexpr int8_t HINT_SHOWN = 2;
constexpr int8_t HINT_SLIDING_OUT = 3;
// Milliseconds of a slide, of a scroll step and of the pause at each end.
constexpr int32_t HINT_SLIDE_MS = 512;
constexpr int32_t HINT_STEP_MS = 40;
constexpr int32_t HINT_END_PAUSE_MS = 400;
// Pixels kept free at the screen's edges by a scrolling hint.
constexpr int32_t HINT_MARGIN = 3;

void showFirstTimeHint(int32_t flag, int32_t text) {
    if (std::optional<std::u16string> t = ToolkitCanvas::getString(text)) {
        GameWorld::showHint(std::move(t));
        // Restarts the wait of the timed hints, so that one of them does not replace this text at
        // once.
        GameWorld::hintClock = 0;
    }
    // A text that cannot be read is not offered again either.
    GameWorld::setProgressFlag(flag);
}

void enterPlay() {
    GameWorld::raiseImpactTimer();
    // In level mode 12 the spawners are left unprimed here.
    if (GameWorld::levelMode != 12)
        for (int32_t i = 0; i < GameWorld::spawnerCount; ++i) GameWorld::primeSpawner(i);
    // At most one hint is shown per entry into play, and outside the endless run only while
    // pendingValue is 0, so later stages do not bring it up.
    if (GameWorld::endlessMode) {
        if (!GameWorld::hasProgressFlag(FLAG_ENDLESS_HINT)) showFirstTimeHint(FLAG_ENDLESS_HINT, TEXT_ENDLESS_HINT);
    } else if (GameWorld::pendingValue == 0) {
        if (GameWorld::levelKind == 2 && !GameWorld::hasProgressFlag(FLAG_FADE_HINT))
            showFirstTimeHint(FLAG_FADE_HINT, TEXT_FADE_HINT);
        else if (GameWorld::levelKind == 1 && !GameWorld::hasProgressFlag(FLAG_FEW_SHOTS_HINT))
            showFirstTimeHint(FLAG_FEW_SHOTS_HINT, TEXT_FEW_SHOTS_HINT);
    }
}

// The run has ended: the flags it set (its hints seen) stay, and the next
// start of play takes none of them back.
void keepRunFlags() { GameWorld::newProgressFlags = 0; }

void enterFailed() {
    keepRunFlags();
    GameWorld::playSound(GameWorld::SOUND_LEVEL_FAILED);
    GameWorld::closeHint();
    // Holds back the retry and quit keys until the clock has reached FAIL_WAIT again.
    GameWorld::failClock = 0;
    if (GameWorld::endlessMode) {
        const int32_t score = GameWorld::computeLevelScore();
        // An equal score is no new best, so the flag stays as startEndlessPacing left it.
        if (score > GameWorld::endlessBestScore) {
            GameWorld::endlessBestScore = score;
            GameWorld::newEndlessBest = true;
        }
    }
    GameWorld::view->animClock = GameWorld::FAIL_WAIT;
    if (!GameWorld::isSpecialLevelMode())
        for (int32_t i = 0; i < GameWorld::levelObjectCount; ++i)
            if (Entity* e = GameWorld::levelObject(i)) e->setFlags(Entity::FLAG_IN_PLAY, false);
}

void enterComplete() {
    keepRunFlags();
    GameWorld::closeHint();
    GameWorld::playSound(GameWorld::SOUND_LEVEL_COMPLETE);
    GameWorld::view->overlayTimer = 0;
    GameWorld::openResultsList(false);
    GameWorld::buildLevelStrip();
}

void enterStageCleared() {
    GameWorld::modeTimer = 0;
    // Only the first field of each beam record is cleared; the others keep their old values.
    for (int32_t b = 0; b < GameWorld::BEAMS; ++b) GameWorld::beams[size_t(b * GameWorld::BEAM_FIELDS)] = 0;
    GameWorld::endPowerUp();
    // The handle may no longer lead to an entity, hence the test before the flag is changed.
    if (Entity* shot = EntityPool::resolve(GameWorld::projectile)) shot->setFlags(Entity::FLAG_IN_PLAY, false);
    GameWorld::closeHint();
}

void clearInput() { GameWorld::levelEvents = GameWorld::uiFlags = 0; }

}  // namespace

void GameWorld::initModes() {
    levelData = nullptr;
    introPending = false;
    modeClock = failClock = 0;
    shotsLeft = 0;
    bubbleFired = shotTaken = false;
    uiFlags = 0;
    pointerTravel = 0;
    pointerArmed = false;
    endlessBestScore = 0;
    newEndlessBest = false;
    panelState = 0;
    hintState = HINT_NONE;
    hintText.reset();
    hintTimer = hintWidth = hintOffset = 0;
    hintScrollLeft = false;
    hintStepTimer = 0;
    hintClock = 0;
}

// The entry work runs before gameMode is stored, so it still sees the mode being left.
// refreshSoftKeys must come last, because it chooses the keys by the new mode.
void GameWorld::setGameMode(int32_t mode) {
    view->slideOffsetY = 0;
    switch (mode) {
        case MODE_PLAY: enterPlay(); break;
        case MODE_FAILED: enterFailed(); break;
        case MODE_COMPLETE: enterComplete(); break;
        case MODE_INTRO_CAMERA: updateCameraTarget(); break;
        case MODE_STAGE_CLEARED: enterStageCleared(); break;
        default: break;
    }
    gameMode = mode;
    modeClock = 0;
    // Needed although refreshSoftKeys clears input too: in the failed mode that method returns
    // before it gets there.
    clearInput();
    // failClock is 0 here in the failed mode, so its keys stay cleared.
    refreshSoftKeys();
}

void GameWorld::refreshSoftKeys() {
    ToolkitCanvas::clearSoftKeys();
    if (gameMode == MODE_FAILED) {
        // Until the wait is over no key is offered, so this method has to be called again
        // afterwards for them to appear.
        if (failClock >= FAIL_WAIT) {
            ToolkitCanvas::setSoftKeys(COMMAND_RETRY, 0);
            ToolkitCanvas::setSoftKeys(COMMAND_QUIT, 0);
        }
        return;
    }
    if (menuState != 0)
        ToolkitCanvas::setSoftKeys(COMMAND_BACK, 0);
    else if (gameMode == MODE_PLAY || gameMode == MODE_INTRO_CAMERA)
        ToolkitCanvas::setSoftKeys(COMMAND_PAUSE, 0);
    // Replaces whatever was chosen above: the intro wait offers only the back key, with or without
    // a menu.
    if (gameMode == MODE_INTRO_WAIT) {
        ToolkitCanvas::clearSoftKeys();
        ToolkitCanvas::setSoftKeys(COMMAND_BACK, 0);
    }
    // Drops presses made under the old keys, so they are not taken for the new ones.
    clearInput();
    restartFrameClock();
}

void GameWorld::applyPanelSoftKeys() {
    ToolkitCanvas::clearSoftKeys();
    if (menuState != 0) {
        ToolkitCanvas::setSoftKeys(COMMAND_BACK, 0);
        // With a menu open, pending input and the frame clock are left as they are.
        return;
    }
    if (panelState == 1) {
        ToolkitCanvas::setSoftKeys(COMMAND_PANEL, 0);
        ToolkitCanvas::setSoftKeys(COMMAND_SELECT, 0);
    } else if (panelState == 0) {
        ToolkitCanvas::setSoftKeys(COMMAND_QUIT, 0);
        ToolkitCanvas::setSoftKeys(COMMAND_SELECT, 0);
    } else {
        // Covers the panel states 2, 3 and 4 that completeLevel can choose.
        ToolkitCanvas::setSoftKeys(COMMAND_PAUSE, 0);
    }
    clearInput();
    restartFrameClock();
}

void GameWorld::restartFrameClock() {
    // The pointer is read once, so the test and the call use the same instance; without one
    // nothing happens.
    if (kit::LoopingMidlet* m = kit::LoopingMidlet::instance.load()) m->resetFrameClock();
}

void GameWorld::showHint(std::optional<std::u16string> text) {
    // A missing text leaves the current hint untouched, while a new text replaces it at once and
    // slides in from the start.
    if (!text) return;
    // Guarded: before the world has its fonts a hint measures 0.
    hintWidth = accentFont ? accentFont->stringWidth(*text) : 0;
    hintText = std::move(text);
    hintTimer = 0;
    hintOffset = 0;
    hintScrollLeft = false;
    hintStepTimer = HINT_STEP_MS;
    hintState = HINT_SLIDING_IN;
}

void GameWorld::updateHint(int32_t dt) {
    if (hintState == HINT_NONE) return;
    hintTimer = wadd(hintTimer, dt);
    // The 6 is twice HINT_MARGIN. A hint scrolls only when it is wider than the screen by more
    // than that; narrower ones are centred.
    const int32_t over = wsub(wsub(hintWidth, screenWidth), 6);
    if (over > 0) {
        // For a hint 300 wide on a screen of 240 this is -63, which puts the text's right edge at
        // 237, three pixels from the border. The offset thus travels between 3 and -63.
        const int32_t leftEnd = wsub(wsub(screenWidth, hintWidth), HINT_MARGIN);
        hintStepTimer = wsub(hintStepTimer, dt);
        // A long frame makes up its missed steps: with 40 on the timer and a dt of 100, the loop
        // moves two pixels and leaves 20.
        while (hintStepTimer < 0) {
            hintOffset += hintScrollLeft ? -1 : 1;
            hintStepTimer = wadd(hintStepTimer, HINT_STEP_MS);
            if (hintOffset > HINT_MARGIN) {
                hintOffset = HINT_MARGIN;
                hintScrollLeft = true;
                // The pause is added to the normal step time, so the text rests about 440 ms
                // before it turns back.
                hintStepTimer = wadd(hintStepTimer, HINT_END_PAUSE_MS);
            } else if (hintOffset < leftEnd) {
                hintOffset = leftEnd;
                hintScrollLeft = false;
                hintStepTimer = wadd(hintStepTimer, HINT_END_PAUSE_MS);
            }
        }
    } else {
        hintOffset = wsub(screenWidth, hintWidth) / 2;
    }
    // A shown hint has no time limit here; it stays until closeHint is called or another text
    // replaces it.
    if (hintState == HINT_SLIDING_IN && hintTimer > HINT_SLIDE_MS) {
        hintState = HINT_SHOWN;
        hintTimer = 0;
    } else if (hintState == HINT_SLIDING_OUT && hintTimer > HINT_SLIDE_MS) {
        hintState = HINT_NONE;
        hintTimer = 0;
        // Width and text are kept until the slide out has ended, because the scrolling above still
        // needs the width.
        hintWidth = 0;
        hintText.reset();
    }
}

void GameWorld::closeHint() {
    // A hint already sliding out is left alone, so repeated calls do not restart its slide. One
    // closed halfway in still gets the full time to slide out.
    if (hintState == HINT_SLIDING_IN || hintState == HINT_SHOWN) {
        hintState = HINT_SLIDING_OUT;
        hintTimer = 0;
    }
}

}  // namespace world
