#pragma once

#include "host/Emulator.h"

namespace host {

// Writes "class Opened: " + name the first time the class Tag is used, as
// the profile's classes do when they are first initialised. Thread-safe.
template <class Tag>
void classOpenedOnce(const char* name) {
    static const bool logged = (Emulator::printlnClassOpen(name), true);
    (void)logged;
}

}  // namespace host
