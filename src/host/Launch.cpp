#include "host/Launch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "host/Emulator.h"
#include "host/Process.h"

namespace host {

bool Launch::takeInstanceLock(const char* lockPath) {
    // The file is never deleted: on Linux a held lock file can be removed,
    // and a second copy would then lock a fresh file of the same name and run.
    int fd = ::open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return false;
    }
    return true;  // the descriptor stays open, and the lock held, until the process ends
}

[[noreturn]] void Launch::main(int argc, char** argv) {
    if (!takeInstanceLock(LOCK_FILE)) exitProcess(0);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    Launch launch(args);
    Emulator::em.load()->eventLoop();
}

Launch::Launch(const std::vector<std::string>& args) {
    auto* emulator = new Emulator();  // lives for the process
    scanArguments(args);
    if (!Emulator::emuHandsetFont) {
        Emulator::emuHandsetFont = fontSetForArea(lang::wmul(Emulator::canvasWidth, Emulator::canvasHeight));
    }
    emulator->emuInit();
    // In a web page the applet's area is the screen.
    if (!Emulator::applet.load()) emulator->setupWindow(false);
    emulator->emuStart(MIDLET_CLASS);
}

const char* Launch::fontSetForArea(int32_t area) {
    if (area >= 56000) return "SE-S700";
    if (area >= 28000) return "NK-6600";
    if (area >= 18000) return "NK-6020";
    if (area >= 12000) return "NK-3300";
    return "SI-SL55";
}

bool Launch::parseInt(const std::string& text, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = int32_t(v);
    return true;
}

bool Launch::isFontSetName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

namespace {

// Reads the value at args[i] into target when it parses and lies in
// [lo, hi]; a value outside the range counts as one that does not parse.
bool readValue(const std::string& arg, std::atomic<int>& target, int32_t lo, int32_t hi) {
    int32_t v = 0;
    if (!Launch::parseInt(arg, v) || v < lo || v > hi) return false;
    target = v;
    return true;
}

}  // namespace

void Launch::applyKeyMap(const std::string& name) {
    Emulator::emuKeyMap = name;
    if (name == "SI-SL55") {
        Emulator::keypadUp = -59;
        Emulator::keypadDown = -60;
        Emulator::keypadLeft = -61;
        Emulator::keypadRight = -62;
        Emulator::keypadOk = -5;
        Emulator::leftSoftkey = -1;
        Emulator::rightSoftkey = -4;
    }
}

void Launch::scanArguments(const std::vector<std::string>& args) {
    constexpr int32_t anyLo = std::numeric_limits<int32_t>::min();
    constexpr int32_t anyHi = std::numeric_limits<int32_t>::max();
    const size_t n = args.size();
    size_t i = 0;
    // Each step looks at args[i] as the steps before it in the same pass left
    // it; a value that fails to parse is looked at by the following steps.
    // Running out of arguments in the middle of an option ends the scan.
    while (i < n) {
        if (args[i] == "-canvas" || args[i] == "-softkeys") {
            bool canvas = args[i] == "-canvas";
            auto& first = canvas ? Emulator::canvasWidth : Emulator::leftSoftkey;
            auto& second = canvas ? Emulator::canvasHeight : Emulator::rightSoftkey;
            int32_t lo = canvas ? 1 : anyLo, hi = canvas ? MAX_CANVAS_SIZE : anyHi;
            if (++i >= n) return;
            if (readValue(args[i], first, lo, hi)) {
                if (++i >= n) return;
                readValue(args[i], second, lo, hi);
            }
        }
        if (args[i] == "-zoom") {
            if (++i >= n) return;
            readValue(args[i], Emulator::canvasZoom, 1, MAX_ZOOM);
        }
        if (args[i] == "-debug") {
            Emulator::emuShowDebugInfo = true;
        }
        if (args[i] == "-font") {
            if (++i >= n) return;
            if (isFontSetName(args[i])) Emulator::emuHandsetFont = args[i];
        }
        if (args[i] == "-keymap") {
            if (++i >= n) return;
            applyKeyMap(args[i]);
        }
        ++i;
    }
}

}  // namespace host
