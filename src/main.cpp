/*
 * Registers the MIDlet under the launcher's class name, then runs the launcher.
 */
#include "game/app/KMFrolic2Go.h"
#include "host/Launch.h"
#include "profile/midlet/MIDletRegistry.h"

int main(int argc, char** argv) {
    midlet::registerMIDlet<app::KMFrothFrolic>(host::Launch::MIDLET_CLASS);
    host::Launch::main(argc, argv);
}
