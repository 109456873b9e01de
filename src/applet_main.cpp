#include "host/Process.h"
#include "host/applet/AppletViewer.h"
#include "host/applet/LaunchApplet.h"

int main(int argc, char** argv) {
    host::LaunchApplet applet;
    host::AppletViewer viewer(applet, host::LaunchApplet::CANVAS_WIDTH, host::LaunchApplet::CANVAS_HEIGHT,
                              host::AppletViewer::parseParameters(argc, argv));
    host::exitProcess(viewer.run());
}
