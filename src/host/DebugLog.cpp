/*
 * Prints debug lines as "[EMU text]" on standard output, but only while emuMIDletStarted and
 * emuShowDebugInfo are both set.
 */
#include "host/Emulator.h"
#include "host/Process.h"
#include "lang/Console.h"

namespace host {

void Emulator::println(const std::string& text) {
    if (emuMIDletStarted.load() && emuShowDebugInfo.load()) {
        lang::writeStdoutLine("[EMU " + text + "]");
    }
}

void Emulator::printlnClassOpen(const std::string& name) { println("class Opened: " + name); }

}  // namespace host
