/*
 * Turns the window's key and mouse events into calls on the current canvas, in two stages. The
 * handlers only record: keys, enter and leave are posted to canvasCalls as closures, while
 * presses, releases, moves and wheel steps go to mailbox in canvas coordinates. The frame step
 * later runs deliverCanvasCalls and then deliverPointerEvents, before it paints, so the canvas is
 * called on that thread.
 */
#include <SDL.h>

#include <exception>

#include "host/Emulator.h"
#include "profile/lcdui/Canvas.h"

namespace host {

namespace {

// Keys that give a code on press and on release alike. The keypad codes are loaded per event, so a
// changed assignment applies from the next one.
std::optional<int> codeForBoth(int32_t key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return Emulator::keypadOk.load();
        case SDLK_LEFT: return Emulator::keypadLeft.load();
        case SDLK_UP: return Emulator::keypadUp.load();
        case SDLK_RIGHT: return Emulator::keypadRight.load();
        case SDLK_DOWN: return Emulator::keypadDown.load();
        // The phone's keypad has 1 2 3 on top: the pad's middle column swaps.
        case SDLK_KP_2: return Emulator::KEY_NUM0 + 8;
        case SDLK_KP_8: return Emulator::KEY_NUM0 + 2;
        // The remaining pad keys keep their own digit: 7, at the pad's top left, still gives 7.
        case SDLK_KP_0: return Emulator::KEY_NUM0 + 0;
        case SDLK_KP_1: return Emulator::KEY_NUM0 + 1;
        case SDLK_KP_3: return Emulator::KEY_NUM0 + 3;
        case SDLK_KP_4: return Emulator::KEY_NUM0 + 4;
        case SDLK_KP_5: return Emulator::KEY_NUM0 + 5;
        case SDLK_KP_6: return Emulator::KEY_NUM0 + 6;
        case SDLK_KP_7: return Emulator::KEY_NUM0 + 7;
        case SDLK_KP_9: return Emulator::KEY_NUM0 + 9;
        default: break;
    }
    if (key >= SDLK_0 && key <= SDLK_9) return Emulator::KEY_NUM0 + (key - SDLK_0);
    return std::nullopt;
}

}  // namespace

// The shared table goes first; the keys below it have a press code only.
std::optional<int> Emulator::pressCode(int32_t key) {
    if (auto both = codeForBoth(key)) return both;
    switch (key) {
        case SDLK_BACKSPACE: return KEY_BACK_SPACE;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_F12:
            return KEY_POUND;
        case SDLK_ESCAPE: return leftSoftkey.load();
        case SDLK_F2: return KEY_F2;
        case SDLK_F3: return KEY_F3;
        case SDLK_F11: return KEY_F11;
        case SDLK_DELETE: return KEY_DELETE;
        default: break;
    }
    // SDL reports letters in lower case whatever the Shift state.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    return std::nullopt;
}

// Softkey, function keys and letters give nothing here, so the canvas gets no keyReleased for
// them.
std::optional<int> Emulator::releaseCode(int32_t key) { return codeForBoth(key); }

void Emulator::keyPressed(int32_t key) {
    // Only the latest key is remembered: a different key passes at once, the same one again after
    // any release.
    if (key == emuLastKeyPressed && emuKeyPressed) return;  // the desktop's auto-repeat
    emuKeyPressed = true;
    emuLastKeyPressed = key;
    if (auto code = pressCode(key)) {
        // The code is captured by value because the closure runs later, when the queue is drained.
        canvasCalls.post(canvas.load(), [c = *code](lcdui::Canvas& target) { target.keyPressed(c); });
    }
    // Cleared at once, so these three keys are posted again on every press event, auto-repeat
    // included.
    if (key == SDLK_F2 || key == SDLK_F3 || key == SDLK_F11) emuKeyPressed = false;
}

void Emulator::keyReleased(int32_t key) {
    emuKeyPressed = false;
    if (auto code = releaseCode(key)) {
        canvasCalls.post(canvas.load(), [c = *code](lcdui::Canvas& target) { target.keyReleased(c); });
    }
}

// Maps window pixels to a canvas pixel. At zoom 2 on a canvas 240 wide, window x 301 gives 150,
// and 500 gives 250, clamped to 239.
std::pair<int, int> Emulator::canvasPoint(int windowX, int windowY) {
    // At least 1, since it divides below.
    const int zoom = std::max(1, canvasZoom.load());
    int x = windowX / zoom;
    int y = windowY / zoom;
    if (smMouseType.load() == MOUSE_TYPE_APPLET) {
        // The browser edition's container reports points with its border.
        x += MOUSE_X_ADD_APPLET - 2;
        if (!emuFullScreenEnabled.load()) y += MOUSE_Y_ADD_APPLET - 11;
    }
    const int w = canvasWidth.load(), h = canvasHeight.load();
    x = x < 0 ? 0 : (x >= w ? w - 1 : x);
    y = y < 0 ? 0 : (y >= h ? h - 1 : y);
    return {x, y};
}

void Emulator::mousePressed(int button, int windowX, int windowY) {
    // SDL numbers the left button 1 and the right 3; others are dropped here and on release alike.
    if (button != 1 && button != 3) return;
    auto [x, y] = canvasPoint(windowX, windowY);
    mailbox.press(x, y, button == 3);
}

void Emulator::mouseReleased(int button, int windowX, int windowY) {
    if (button != 1 && button != 3) return;
    auto [x, y] = canvasPoint(windowX, windowY);
    println("- mouseReleased - (" + std::to_string(x) + "x" + std::to_string(y) + ")");
    mailbox.release(x, y);
}

void Emulator::mouseMoved(int windowX, int windowY, bool buttonHeld) {
    auto [x, y] = canvasPoint(windowX, windowY);
    // Recorded with or without a held button, which decides only the log line; delivery uses
    // pointerDragged for both.
    mailbox.move(x, y);
    if (!buttonHeld) println("- mouseMoved - (" + std::to_string(x) + "x" + std::to_string(y) + ")");
}

void Emulator::mouseWheelMoved(int rotation, bool unitScroll) {
    if (!unitScroll) return;
    // Negative is up: handleEvent negates SDL's count, so one step up arrives as -1. The size of
    // the rotation is not used.
    mailbox.wheel(rotation < 0);
}

void Emulator::mouseEntered() {
    canvasCalls.post(canvas.load(), [](lcdui::Canvas& target) {
        // A failure is logged inside the closure and does not leave it through the drain.
        try {
            target.pointerEntered();
        } catch (const std::exception& e) {
            println(std::string("pointer ") + e.what());
        }
    });
}

void Emulator::mouseExited() {
    canvasCalls.post(canvas.load(), [](lcdui::Canvas& target) { target.pointerExited(); });
}

void Emulator::deliverCanvasCalls() { canvasCalls.drain(); }

void Emulator::deliverPointerEvents() {
    lcdui::Canvas* target = canvas.load();
    if (!target) return;  // the events wait in the mailbox
    PointerDelivery d = mailbox.take();
    // At most one of these three calls is made per delivery, a press before a release before a
    // move; a scroll can accompany it.
    if (d.pressed) {
        target->pointerPressed(d.x, d.y, d.rightButton);
    } else if (d.released) {
        target->pointerReleased(d.x, d.y);
    } else if (d.moved) {
        target->pointerDragged(d.x, d.y);
    }
    if (d.scrolled) target->wheelScrolled(d.x, d.y, d.up);
}

}  // namespace host
