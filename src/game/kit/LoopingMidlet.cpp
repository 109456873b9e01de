#include "game/kit/LoopingMidlet.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

#include "game/kit/GameClock.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Process.h"
#include "lang/Console.h"

namespace kit {

using host::Emulator;

std::atomic<LoopingMidlet*> LoopingMidlet::instance{nullptr};
host::ThreadSlot LoopingMidlet::gameThread;

namespace {

// startApp is reached from the MIDlet thread and from showNotify on the game
// thread; the check and the start of the thread are one step.
std::mutex startMutex;

int32_t clampedSlot(int32_t v) { return std::min(v, LoopingMidlet::MAX_FRAME_MILLIS); }

}  // namespace

LoopingMidlet::LoopingMidlet() {
    instance = this;
    ToolkitCanvas::registerListener(this);
}

LoopingMidlet::~LoopingMidlet() {
    LoopingMidlet* self = this;
    instance.compare_exchange_strong(self, nullptr);
    if (ToolkitCanvas::listener.load() == this) ToolkitCanvas::listener = nullptr;
}

void LoopingMidlet::appEventOccurred(int) {}

// ---- Frame clock --------------------------------------------------------------------
void LoopingMidlet::resetFrameClock() {
    lastTick = GameClock::nowMillis();
    frameIndex = 0;
    frameTimes.fill(START_FRAME_MILLIS);
    frameTimeSum = START_FRAME_MILLIS * FRAME_SLOTS;
}

int32_t LoopingMidlet::sampleFrame() {
    const int64_t now = GameClock::nowMillis();
    // A clock that went back counts as no time; a gap past the int range as
    // the longest sample.
    const int32_t dt = int32_t(std::clamp<int64_t>(now - lastTick, 0, INT32_MAX));
    lastTick = now;
    frameTimeSum = frameTimeSum - clampedSlot(frameTimes[size_t(frameIndex)]) + clampedSlot(dt);
    frameTimes[size_t(frameIndex)] = dt;
    frameIndex = (frameIndex + 1) & (FRAME_SLOTS - 1);
    return lang::sar(frameTimeSum, 3);
}

// ---- Game loop ----------------------------------------------------------------------
void LoopingMidlet::firstPass() {
    resetFrameClock();
    ToolkitCanvas::initToolkit();
    appEvent(APP_START);
    loopStarted = true;
}

void LoopingMidlet::reportFailedPass(const std::string& what) {
    // One report per run of failures with the same text: a broken step that
    // fails on every pass is told once, not at the frame rate.
    if (failing_ && what == lastFailure_) return;
    failing_ = true;
    lastFailure_ = what;
    Emulator::println("Game loop exception: " + what);
    lang::writeStderrLine("Game loop exception: " + what);
}

void LoopingMidlet::run() {
    do {
        try {
            if (!loopStarted.load()) firstPass();
            if (!quit.load()) {
                updateFrame(sampleFrame());
                ToolkitCanvas::presentFrame();
            }
            failing_ = false;
            std::this_thread::yield();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            reportFailedPass(e.what());
            lang::sleepMillis(FAILED_PASS_BACKOFF_MILLIS);
        }
    } while (!quit.load());

    if (destroyed.load()) return;
    shutdown();
}

void LoopingMidlet::stopSound() {
    try {
        ToolkitCanvas::closeEffectPlayer();
    } catch (const std::exception&) {
    }
    try {
        ToolkitCanvas::stopMusic();
    } catch (const std::exception&) {
    }
}

void LoopingMidlet::shutdown() {
    stopSound();
    try {
        appEvent(APP_EXIT);
    } catch (const std::exception& e) {
        reportFailedPass(e.what());
    }
    Emulator::emuForceExit = true;
}

// ---- Lifecycle ----------------------------------------------------------------------
void LoopingMidlet::startApp() {
    std::lock_guard lock(startMutex);
    if (started.load()) return;
    ToolkitCanvas::skipShowNotify = true;
    // A thread left from an earlier MIDlet of this process (one that
    // outlived its destroyApp's wait) does not stand in for this one's.
    lang::Thread current = gameThread.get();
    if (!current || current != ownGameThread_) {
        ownGameThread_ = lang::startThread([this] { run(); }, "game");
        gameThread.set(ownGameThread_);
    }
    started = true;
}

void LoopingMidlet::pauseApp() {
    try {
        ToolkitCanvas::pauseMusic();
    } catch (const std::exception&) {
    }
    try {
        ToolkitCanvas::closeEffectPlayer();
    } catch (const std::exception&) {
    }
    appEvent(APP_PAUSE);
    ToolkitCanvas::releaseHeldKeys(false);
}

void LoopingMidlet::destroyApp(bool unconditional) {
    stopSound();
    destroyed = unconditional;
    quit = true;
    // The game thread may be waiting in the frame step for a presentation
    // that the caller (the window thread) will not make any more.
    Emulator::emuMIDletQuit = true;
    if (!unconditional) return;
    // The exit event waits for the loop to end, so that it never runs beside
    // a pass on the game thread. The wait is bounded: a game thread stuck in
    // a hook gets the event beside it all the same, and the process ends
    // after the close either way.
    lang::Thread game = gameThread.get();
    const bool waits = game && game != lang::currentThread();
    const bool ended = waits && game->join(std::chrono::milliseconds(DESTROY_JOIN_MILLIS));
    appEvent(APP_EXIT);
    if (ended) gameThread.set(nullptr);
}

bool LoopingMidlet::openUrl(const std::string& address) {
    LoopingMidlet* m = instance.load();
    if (!m) return false;
    m->platformRequest(address);
    return true;
}

}  // namespace kit
