#include "host/Emulator.h"

namespace host {

// The desktop window is not built yet: the host runs without one.
void Emulator::setupWindow(bool) { initialStartup = false; }

void Emulator::hideCursor() { cursorShown = false; }

void Emulator::eventLoop() {
    for (;;) lang::sleepMillis(1000);
}

}  // namespace host
