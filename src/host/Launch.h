#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The program's entry: the single-instance guard, the options, the back
// buffer, the window and the MIDlet thread.
class Launch {
public:
    // The process entry. Never returns: the entry thread goes on as the
    // window thread, and the process ends through exitProcess.
    [[noreturn]] static void main(int argc, char** argv);

    // The start-up sequence; the object keeps no state.
    explicit Launch(const std::vector<std::string>& args);

    // Reads the options into the Emulator's class-level settings.
    static void scanArguments(const std::vector<std::string>& args);
    // Stores the key-map name; "SI-SL55" also sets its keypad and soft-key codes.
    static void applyKeyMap(const std::string& name);
    // The handset font set for a canvas area when no "-font" was given.
    static const char* fontSetForArea(int32_t area);
    // Strict decimal: an optional '-' and digits within the 32-bit range.
    static bool parseInt(const std::string& text, int32_t& value);
    // Whether a "-font" value can serve as a folder name.
    static bool isFontSetName(const std::string& name);

    // Opens lockPath and takes an exclusive non-blocking lock that stays held
    // for the life of the process. False only when another holder has it
    // (the caller then ends with status 0); other failures are ignored.
    static bool takeInstanceLock(const char* lockPath);

    static constexpr const char* LOCK_FILE = "FrothFrolic.lock";
    static constexpr const char* MIDLET_CLASS = "KMFrothFrolic";
    static constexpr int MAX_CANVAS_SIZE = 4096;
    static constexpr int MAX_ZOOM = 16;
};

}  // namespace host
