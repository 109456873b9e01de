// An Emulator whose window thread is played by the test: presentations and
// window-thread tasks are recorded and carried out at once on the caller.
// Header-only, for the tests that link the host.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "host/Emulator.h"
#include "ReportingCanvas.h"
#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/Image.h"

namespace testsupport {

class FakePresenter : public host::Emulator {
public:
    // Resets the host's class-level state first, as a fresh process has it.
    FakePresenter() : host::Emulator() {}

    void requestPresentation() override {
        std::lock_guard lock(mutex);
        events.push_back("present");
        auto image = doubleBufferImg.load();
        presentedCorner.push_back(image ? image->pixels()[0] : 0);
        if (!holdPresentations) emuMakePaint = false;
    }
    // With holdPresentations set, a request is only recorded; the test then
    // plays the window thread's presentation with presentHeld().
    void presentHeld() { emuMakePaint = false; }
    void runOnWindowThread(std::function<void()> task) override {
        {
            std::lock_guard lock(mutex);
            events.push_back("window-task");
        }
        task();
    }
    void toggleScreen() override {
        {
            std::lock_guard lock(mutex);
            events.push_back("toggle");
        }
        emuToggleScreen = false;
    }
    std::vector<std::string> takeEvents() {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
    int presentations() {
        std::lock_guard lock(mutex);
        int n = 0;
        for (auto& e : events) n += e == "present";
        return n;
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<uint32_t> presentedCorner;  // back-buffer pixel (0, 0) at each presentation
    std::atomic<bool> holdPresentations{false};
};

// A canvas that writes every callback it gets into a log.
class RecordingCanvas : public ReportingCanvas<lcdui::Canvas> {
public:
    void paint(lcdui::Graphics&) override {
        add("paint");
        if (throwInPaint) {
            throwInPaint = false;
            throw lang::RuntimeException("paint fails");
        }
    }
    void wheelScrolled(int x, int y, bool up) override {
        add("wheelScrolled " + std::to_string(x) + " " + std::to_string(y) + (up ? " up" : " down"));
    }
    void pointerEntered() override { add("pointerEntered"); }
    void pointerExited() override { add("pointerExited"); }
    void showNotify() override { add("showNotify"); }
    void hideNotify() override { add("hideNotify"); }

    std::vector<std::string> take() {
        std::lock_guard lock(mutex);
        return std::exchange(log, {});
    }
    void add(const std::string& s) {
        std::lock_guard lock(mutex);
        log.push_back(s);
    }
    void report(const std::string& line) override { add(line); }

    std::mutex mutex;
    std::vector<std::string> log;
    bool throwInPaint = false;
};

}  // namespace testsupport
