#pragma once

#include <atomic>
#include <string>

#include "lang/Lang.h"

namespace midlet {

class MIDletStateChangeException : public lang::Exception {
public:
    MIDletStateChangeException() = default;
    // The message is not kept.
    explicit MIDletStateChangeException(const std::string&) {}
};

// The base class of an application. Constructing one publishes it as
// currentMIDlet; the host drives it through the lifecycle operations.
class MIDlet {
public:
    virtual ~MIDlet();
    MIDlet(const MIDlet&) = delete;
    MIDlet& operator=(const MIDlet&) = delete;

    virtual void appEventOccurred(int event) = 0;
    virtual void destroyApp(bool unconditional) = 0;
    virtual void pauseApp() = 0;
    virtual void startApp() = 0;

    int checkPermission(const std::string& permission);
    // The empty string for every key: no property is ever set.
    std::string getAppProperty(const std::string& key);
    // Sets the host's exit flag and returns at once.
    void notifyDestroyed();
    void notifyPaused();
    // Opens the address in the user's browser; always false.
    bool platformRequest(const std::string& url);
    void resumeRequest();

    // The most recently constructed application; not owning.
    static std::atomic<MIDlet*> currentMIDlet;

protected:
    MIDlet();
};

}  // namespace midlet
