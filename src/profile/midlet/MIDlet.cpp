/*
 * Keeps track of the current application object and passes its exit and address requests to the
 * host; the permission, property, pause and resume calls are fixed answers or do nothing.
 */
#include "profile/midlet/MIDlet.h"

#include "host/AppletContainer.h"
#include "host/Browser.h"
#include "host/ClassOpen.h"
#include "host/Emulator.h"

namespace midlet {

std::atomic<MIDlet*> MIDlet::currentMIDlet{nullptr};

MIDlet::MIDlet() {
    host::classOpenedOnce<MIDlet>("javax.microedition.midlet");
    currentMIDlet = this;
}

MIDlet::~MIDlet() {
    MIDlet* self = this;
    // Clears the pointer only if it still names this object: after A and then B are constructed,
    // destroying A leaves B current.
    currentMIDlet.compare_exchange_strong(self, nullptr);
}

int MIDlet::checkPermission(const std::string&) { return 0; }

std::string MIDlet::getAppProperty(const std::string&) { return ""; }

void MIDlet::notifyDestroyed() { host::Emulator::emuForceExit = true; }

void MIDlet::notifyPaused() {}

void MIDlet::resumeRequest() {}

bool MIDlet::platformRequest(const std::string& url) {
    try {
        if (host::AppletContainer* applet = host::Emulator::applet.load()) {
            applet->showDocument(url, "_blank");
        } else if (url.find("_error_") == std::string::npos) {
            host::openInBrowser(url);
        }
    } catch (...) {
        // Every failure on the way is swallowed.
    }
    return false;
}

}  // namespace midlet
