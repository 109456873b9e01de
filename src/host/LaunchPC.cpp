/*
 * Fixes the canvas size and zoom before emuInit, then opens the window, starts the MIDlet thread
 * and keeps the calling thread in eventLoop.
 */
#include "host/LaunchPC.h"

#include <string>
#include <vector>

#include "host/Emulator.h"

namespace host {

[[noreturn]] void LaunchPC::main(int argc, char** argv) {
    // With argc 0 there is no program name to skip.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    (void)args;
    auto* emulator = new Emulator();  // lives for the process
    Emulator::canvasWidth = 800;
    Emulator::canvasHeight = 600;
    Emulator::canvasZoom = 1;
    Emulator::emuShowDebugInfo = false;
    emulator->emuInit();
    emulator->hideCursor();
    // Window mode whatever "emu_settings" holds.
    Emulator::initialStartup = false;
    emulator->setupWindow(false);
    emulator->emuStart(MIDLET_CLASS);
    emulator->eventLoop();
}

}  // namespace host
