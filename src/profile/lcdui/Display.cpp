/*
 * Hands out display handles that hold no state and posts serial tasks to a queue owned by the
 * host, shared by all handles. The other operations return constants or do nothing.
 */
#include "profile/lcdui/Display.h"

#include "host/ClassOpen.h"
#include "host/Emulator.h"

namespace lcdui {

using host::Emulator;

Display::Display() = default;

std::shared_ptr<Display> Display::getDisplay(midlet::MIDlet*) {
    host::classOpenedOnce<Display>("javax.microedition.lcdui.Display");
    // Display's constructor is protected, so make_shared cannot call it; this local subclass can
    // be built.
    struct Made : Display {};
    return std::make_shared<Made>();
}

void Display::callSerially(std::function<void()> task) {
    // Emptiness is noted before the move, because a moved-from std::function has an unspecified
    // value.
    const bool none = !task;
    Emulator::emuSerially.post(std::move(task));
    if (!none) return;
    lang::sleepMillis(500);
    if (Emulator* em = Emulator::em.load()) em->makeMIDletRepaint();
    throw lang::NullPointerException("callSerially: no task to run");
}

bool Display::flashBacklight(int) { return false; }
int Display::getBestImageHeight(int) { return 0; }
int Display::getBestImageWidth(int) { return 0; }
int Display::getBorderStyle(bool) { return 0; }
int Display::getColor(int) { return 0; }
Displayable* Display::getCurrent() { return nullptr; }
bool Display::isColor() { return true; }
int Display::numAlphaLevels() { return 1; }
int Display::numColors() { return 65536; }
void Display::setCurrent(Displayable*) {}
bool Display::vibrate(int) { return false; }

}  // namespace lcdui
