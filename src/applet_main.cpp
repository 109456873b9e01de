#include "game/app/KMFrolic2Go.h"
#include "host/Launch.h"
#include "host/Process.h"
#include "host/applet/AppletViewer.h"
#include "host/applet/LaunchApplet.h"
#include "profile/midlet/MIDletRegistry.h"

int main(int argc, char** argv) {
    // The MIDlet the applet's host starts by name, as the desktop entry has it.
    midlet::registerMIDlet<app::KMFrothFrolic>(host::Launch::MIDLET_CLASS);
    host::LaunchApplet applet;
    host::AppletViewer viewer(applet, host::LaunchApplet::CANVAS_WIDTH, host::LaunchApplet::CANVAS_HEIGHT,
                              host::AppletViewer::parseParameters(argc, argv));
    host::exitProcess(viewer.run());
}
