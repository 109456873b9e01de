// A LoopingMidlet whose hooks write what they get into a log, and a fixture
// with a fake window thread, a fresh canvas state, the real game clock and a
// cursor that needs no resource packs. Players to hand to the toolkit are
// RecordingPlayers (RecordingSound.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "FakePresenter.h"
#include "RecordingSound.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/GameClock.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/LoopingMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"

namespace kittest {

using Log = std::vector<std::string>;

// The game thread may call the hooks while the test reads, so log and averages are touched under
// mutex and paints is atomic.
class FakeMidlet : public kit::LoopingMidlet {
public:
    void updateFrame(int averageMs) override {
        {
            // The inner block releases the lock before onUpdate runs. The mutex isn't recursive,
            // so a callback that calls add(), count() or take() would otherwise block itself.
            std::lock_guard lock(mutex);
            averages.push_back(averageMs);
        }
        if (onUpdate) onUpdate(averageMs);
    }
    void keyEvent(int key, int type) override {
        add("key " + std::to_string(key) + " " + std::to_string(type));
        if (onKey) onKey(key, type);
    }
    void pointerEvent(int x, int y, int type) override {
        add("pointer " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(type));
    }
    void paintFrame(lcdui::Graphics&) override { ++paints; }
    void appEvent(int event) override {
        add("app " + std::to_string(event));
        if (onApp) onApp(event);
    }

    void add(const std::string& s) {
        std::lock_guard lock(mutex);
        log.push_back(s);
    }
    // Empties the log in the same locked step that reads it, so an entry added meanwhile lands in
    // the next take() and none is lost or seen twice.
    Log take() {
        std::lock_guard lock(mutex);
        return std::exchange(log, {});
    }
    int count(const std::string& s) {
        std::lock_guard lock(mutex);
        return int(std::count(log.begin(), log.end(), s));
    }
    std::vector<int> takeAverages() {
        std::lock_guard lock(mutex);
        return std::exchange(averages, {});
    }

    std::mutex mutex;
    Log log;
    std::vector<int> averages;
    std::atomic<int> paints{0};
    // Not guarded by mutex: assign the callbacks while no other thread can call the hooks. An
    // empty one is skipped.
    std::function<void(int)> onUpdate;
    std::function<void(int, int)> onKey;
    std::function<void(int)> onApp;
};

class KitMidlet : public ::testing::Test {
protected:
    // The statics outlive a test, so each is put back before the midlet is made.
    void SetUp() override {
        host::Emulator::resetForTests();
        host::Emulator::emuResizeHold = false;
        emu = std::make_unique<testsupport::FakePresenter>();
        emu->emuInit();
        kit::ToolkitCanvas::resetCanvasForTests();
        kit::GameClock::resetForTests();
        kit::LoopingMidlet::gameThread.set(nullptr);
        kit::ToolkitCanvas::musicPlayer.reset();
        kit::ToolkitCanvas::effectPlayer.reset();
        kit::ToolkitCanvas::musicId = 0;
        midlet = std::make_unique<FakeMidlet>();
        // A cursor of the built-in empty sprite: initToolkit then loads none.
        kit::ToolkitCanvas::cursorPlayerA = std::make_shared<kit::AnimationPlayer>(kit::ImageFactory::loadImage(-1));
    }
    void TearDown() override {
        // The loop must end before the midlet is destroyed, as the game thread still calls its
        // hooks.
        stopLoop();
        midlet.reset();
        kit::ToolkitCanvas::resetCanvasForTests();
        kit::LoopingMidlet::gameThread.set(nullptr);
        host::Emulator::resetForTests();
    }
    // Ends a running game loop, whatever its state.
    void stopLoop() {
        // midlet is null when SetUp ended early or the test has already released it.
        if (!midlet) return;
        midlet->quit = true;
        host::Emulator::emuMIDletQuit = true;
        if (lang::Thread t = kit::LoopingMidlet::gameThread.get()) t->join(std::chrono::seconds(10));
    }
    // Polls every 2 ms, so 5000 allows 2500 tries; the sleeps may run longer than asked, which
    // makes ms a rough limit.
    static bool waitFor(const std::function<bool()>& done, int ms = 5000) {
        for (int i = 0; i < ms / 2; ++i) {
            if (done()) return true;
            lang::sleepMillis(2);
        }
        // A last look after the final sleep; with ms below 2 it is the only one.
        return done();
    }

    std::unique_ptr<testsupport::FakePresenter> emu;
    std::unique_ptr<FakeMidlet> midlet;
};

}  // namespace kittest
