// Shared by the media tests: fixtures, the capture back end installed for a
// test, the debug log switched on, waiting with a bound.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "host/Emulator.h"
#include "lang/Lang.h"
#include "profile/media/AudioOutput.h"
#include "profile/media/InputStream.h"

namespace mediatest {

inline lang::Bytes fixture(const std::string& name) {
    std::string s = testsupport::readFile(std::string(FF_SOURCE_DIR) + "/tests/profile/media/fixtures/" + name);
    return lang::Bytes(s.begin(), s.end());
}

inline std::shared_ptr<media::InputStream> streamOf(const lang::Bytes& b) {
    return std::make_shared<media::ByteArrayInputStream>(b);
}

// Polls until pred holds, at most ms milliseconds.
inline bool waitFor(const std::function<bool()>& pred, int ms = 10000) {
    for (int i = 0; i < ms / 5; ++i) {
        if (pred()) return true;
        lang::sleepMillis(5);
    }
    return pred();
}

// RMS of interleaved samples from `from` on.
inline double rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Installs a capture back end for the test, with the debug log on.
class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture = std::make_shared<media::CaptureAudioOutput>();
        media::AudioOutput::setCurrent(capture);
        host::Emulator::emuMIDletStarted = true;
        host::Emulator::emuShowDebugInfo = true;
    }
    void TearDown() override {
        host::Emulator::emuMIDletStarted = false;
        host::Emulator::emuShowDebugInfo = false;
        media::AudioOutput::setCurrent(nullptr);
    }
    bool allLinesClosed() const {
        for (const auto& r : capture->lineRecords()) {
            if (r.open) return false;
        }
        return true;
    }
    std::shared_ptr<media::CaptureAudioOutput> capture;
};

}  // namespace mediatest
