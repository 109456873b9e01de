// Captures what the process writes to standard output while the debug log is
// live (a MIDlet running and "-debug" on), for tests of exact log lines.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/Emulator.h"

namespace testsupport {

class LogCapture {
public:
    explicit LogCapture(bool logOn = true)
        : started_(host::Emulator::emuMIDletStarted.load()), debug_(host::Emulator::emuShowDebugInfo.load()) {
        host::Emulator::emuMIDletStarted = logOn;
        host::Emulator::emuShowDebugInfo = logOn;
        testing::internal::CaptureStdout();
    }
    ~LogCapture() {
        if (!taken_) testing::internal::GetCapturedStdout();
        host::Emulator::emuMIDletStarted = started_;
        host::Emulator::emuShowDebugInfo = debug_;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything written so far; ends the capture.
    std::string take() {
        taken_ = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool started_, debug_;
    bool taken_ = false;
};

}  // namespace testsupport
