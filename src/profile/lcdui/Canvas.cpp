/*
 * Supplies the default behaviour of a canvas subclass. Constructing one stores it in the host's
 * canvas slot, and from then on the event callbacks do nothing unless the subclass overrides them.
 * A full repaint goes straight to the host's frame step, while the region form ends in a printed
 * line.
 */
#include "profile/lcdui/Canvas.h"

#include "host/ClassOpen.h"
#include "host/Emulator.h"

namespace lcdui {

using host::Emulator;

Canvas::Canvas() {
    host::classOpenedOnce<Canvas>("javax.microedition.lcdui.Canvas");
    // The latest canvas constructed replaces the earlier one in this slot. The slot is set before
    // the subclass's own constructor body runs.
    Emulator::canvas = this;
}

void Canvas::sizeChanged(int, int) {}

int Canvas::getGameAction(int keyCode) {
    // Should two keypad fields hold the same code, the earlier test wins. GAME_A to GAME_D are
    // never returned.
    if (keyCode == Emulator::keypadUp) return UP;
    if (keyCode == Emulator::keypadDown) return DOWN;
    if (keyCode == Emulator::keypadLeft) return LEFT;
    if (keyCode == Emulator::keypadRight) return RIGHT;
    if (keyCode == Emulator::keypadOk) return FIRE;
    return 0;
}

int Canvas::getKeyCode(int) { return 0; }
std::optional<lang::String16> Canvas::getKeyName(int) { return std::nullopt; }
bool Canvas::hasPointerEvents() { return Emulator::emuHasPointerEvents; }
bool Canvas::hasPointerMotionEvents() { return false; }
bool Canvas::hasRepeatEvents() { return false; }
void Canvas::hideNotify() {}
bool Canvas::isDoubleBuffered() { return false; }
void Canvas::keyPressed(int) {}
void Canvas::keyReleased(int) {}
void Canvas::keyRepeated(int) {}
void Canvas::pointerDragged(int, int) {}
void Canvas::pointerEntered() {}
void Canvas::pointerExited() {}
void Canvas::pointerMoved(int, int) {}
void Canvas::pointerPressed(int, int) {}
void Canvas::pointerPressed(int, int, bool) {}
void Canvas::pointerReleased(int, int) {}
void Canvas::setFullScreenMode(bool) {}
void Canvas::showNotify() {}
void Canvas::wheelScrolled(int, int, bool) {}

void Canvas::repaint() {
    // The host pointer is loaded once and tested, so a repaint without a host does nothing.
    if (Emulator* em = Emulator::em.load()) em->makeMIDletRepaint();
}

void Canvas::repaint(int, int, int, int) { Emulator::println("Canvas.repaint(x,y,w,h);"); }

void Canvas::serviceRepaints() {}

}  // namespace lcdui
