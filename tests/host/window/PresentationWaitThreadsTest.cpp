// The frame step's waits block on the host's condition: the presentation
// wait in forceRender, the holds at the start of a step, of a paused window
// and of a stopped applet. Each is woken by what ends it and by nothing else,
// and a waiting game thread uses next to no processor time.
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "FakePresenter.h"
#include "host/Emulator.h"

using host::Emulator;
using testsupport::FakePresenter;
using testsupport::RecordingCanvas;

namespace {

int64_t threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

int64_t wallMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// A game thread running one call, with the processor and wall time it took.
class Waiter {
public:
    explicit Waiter(std::function<void()> body)
        : thread_([this, body = std::move(body)] {
              const int64_t cpu0 = threadCpuMicros(), wall0 = wallMicros();
              body();
              cpuMicros = threadCpuMicros() - cpu0;
              wallMicrosTaken = wallMicros() - wall0;
              done = true;
          }) {}
    ~Waiter() {
        if (thread_.joinable()) thread_.join();
    }
    // Gives a wait that would end wrongly the chance to do so.
    bool stillWaitingAfter(int millis) {
        std::this_thread::sleep_for(std::chrono::milliseconds(millis));
        return !done.load();
    }
    // Bounded, so that a wait that is never woken fails instead of hanging.
    bool endsSoon() {
        for (int i = 0; i < 500 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done.load()) return false;
        thread_.join();
        return true;
    }

    std::atomic<bool> done{false};
    int64_t cpuMicros = 0;
    int64_t wallMicrosTaken = 0;

private:
    std::thread thread_;
};

class PresentationWaitThreads : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        emu = std::make_unique<FakePresenter>();
        emu->emuInit();
        canvas = std::make_unique<RecordingCanvas>();
        emu->holdPresentations = true;
    }
    void TearDown() override {
        // Whatever a failed case left waiting ends with the run.
        Emulator::emuForceExit = true;
        Emulator::resetForTests();
    }
    std::unique_ptr<FakePresenter> emu;
    std::unique_ptr<RecordingCanvas> canvas;
};

}  // namespace

TEST_F(PresentationWaitThreads, WaitBlocksWithoutUsingTheProcessorUntilPresented) {
    Waiter game([this] { emu->forceRender(); });
    ASSERT_TRUE(game.stillWaitingAfter(200));
    EXPECT_EQ(emu->presentations(), 1);
    emu->presentHeld();
    ASSERT_TRUE(game.endsSoon());
    // The wait lasted at least 200 ms; a yielding loop spends about all of
    // that on the processor, a blocked thread next to nothing.
    EXPECT_LT(game.cpuMicros, 40'000) << game.cpuMicros << " us of processor time in " << game.wallMicrosTaken
                                      << " us";
}

TEST_F(PresentationWaitThreads, EndOfTheRunWakesTheWait) {
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"exit flag", [] { Emulator::emuForceExit = true; }},
        {"window closing", [] { Emulator::emuWindowClosing = true; }},
        {"MIDlet quit", [] { Emulator::emuMIDletQuit = true; }},
        {"applet stopped", [] { Emulator::emuAppletStopped = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Emulator::emuForceExit = Emulator::emuWindowClosing = Emulator::emuMIDletQuit = false;
        Emulator::emuAppletStopped = false;
        Waiter game([this] { emu->forceRender(); });
        ASSERT_TRUE(game.stillWaitingAfter(30));
        c.end();
        EXPECT_TRUE(game.endsSoon());
        EXPECT_TRUE(Emulator::emuMakePaint.load());  // nothing was presented
    }
}

TEST_F(PresentationWaitThreads, PauseWakesTheWaitIntoLooksThatStillNeedThePresentation) {
    Waiter game([this] { emu->forceRender(); });
    ASSERT_TRUE(game.stillWaitingAfter(30));
    Emulator::emuMIDletPaused = true;
    EXPECT_TRUE(game.stillWaitingAfter(100));  // paused, and still not presented
    emu->presentHeld();
    EXPECT_TRUE(game.endsSoon());

    // While paused, the end of the run cuts the 30 ms looks short as well.
    Waiter again([this] { emu->forceRender(); });
    ASSERT_TRUE(again.stillWaitingAfter(50));
    Emulator::emuForceExit = true;
    EXPECT_TRUE(again.endsSoon());
}

TEST_F(PresentationWaitThreads, FrameStepHoldsEndWhenTheirFlagClears) {
    emu->holdPresentations = false;
    struct Case {
        const char* what;
        std::function<void()> hold, release;
    };
    const Case cases[] = {
        {"resize", [] { Emulator::emuResizeHold = true; }, [] { Emulator::emuResizeHold = false; }},
        {"host menu", [] { Emulator::emuMenuHold = true; }, [] { Emulator::emuMenuHold = false; }},
        {"paused window", [] { Emulator::emuMIDletPaused = true; }, [] { Emulator::emuMIDletPaused = false; }},
        {"one tick", [] { Emulator::emuMIDletPaused = true; }, [] { Emulator::emuRunOneTick = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hold();
        Waiter game([this] { emu->makeMIDletRepaint(); });
        ASSERT_TRUE(game.stillWaitingAfter(120));
        c.release();
        EXPECT_TRUE(game.endsSoon());
        Emulator::emuMIDletPaused = false;
        Emulator::emuRunOneTick = false;
        canvas->take();
    }
}

TEST_F(PresentationWaitThreads, StoppedAppletHoldsTheStepUntilTheExitFlag) {
    emu->holdPresentations = false;
    Emulator::emuAppletStopped = true;
    Waiter game([this] { emu->makeMIDletRepaint(); });
    ASSERT_TRUE(game.stillWaitingAfter(60));
    Emulator::emuForceExit = true;
    EXPECT_TRUE(game.endsSoon());
}

TEST_F(PresentationWaitThreads, PauseHoldPresentsAgainWhileItHolds) {
    emu->holdPresentations = false;
    Emulator::emuMIDletPaused = true;
    Waiter game([this] { emu->makeMIDletRepaint(); });
    ASSERT_TRUE(game.stillWaitingAfter(30));
    // The hold's presentations go on, about one per PAUSE_HOLD_MILLIS.
    for (int i = 0; i < 300 && emu->presentations() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(emu->presentations(), 3);
    Emulator::emuMIDletPaused = false;
    EXPECT_TRUE(game.endsSoon());
}
