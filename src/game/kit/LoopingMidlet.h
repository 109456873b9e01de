// The game's MIDlet base: owns the game thread, on which all game logic and
// painting run, measures the frame time on the GameClock over the last eight
// frames and turns the lifecycle calls into the five hooks a concrete MIDlet
// implements.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "host/Emulator.h"
#include "lang/Lang.h"
#include "profile/midlet/MIDlet.h"

namespace lcdui {
class Graphics;
}

namespace kit {

class LoopingMidlet : public midlet::MIDlet {
public:
    // Frame times are milliseconds. A slot's sample enters the sum as at most
    // MAX_FRAME_MILLIS, so one long stall weighs on eight frames only.
    static constexpr int FRAME_SLOTS = 8;
    static constexpr int32_t START_FRAME_MILLIS = 40;
    static constexpr int32_t MAX_FRAME_MILLIS = 500;
    // How long destroyApp(true) waits for the game thread before it sends
    // the exit event: half the host's bound on a window close, so that the
    // event has the rest.
    static constexpr int DESTROY_JOIN_MILLIS = host::Emulator::CLOSE_JOIN_MILLIS / 2;
    // The pause after a pass that failed, so that a failure repeated on every
    // pass does not spin a core.
    static constexpr int FAILED_PASS_BACKOFF_MILLIS = 20;

    static constexpr int APP_PAUSE = 0;
    static constexpr int APP_START = 2;
    static constexpr int APP_EXIT = 3;

    ~LoopingMidlet() override;

    void appEventOccurred(int event) override;
    void destroyApp(bool unconditional) override;
    void pauseApp() override;
    // Starts the game thread on the first call; later calls do nothing.
    void startApp() override;

    // One call per frame, before the frame is painted.
    virtual void updateFrame(int averageMs) = 0;
    // type 0 press, 1 release, 2 repeat, 3 soft-key command (key = command).
    virtual void keyEvent(int key, int type) = 0;
    // type 0 press, 1 secondary press, 3 release, 6 drag, 7 wheel up, 8 down.
    virtual void pointerEvent(int x, int y, int type) = 0;
    // Paints the whole frame into the back buffer.
    virtual void paintFrame(lcdui::Graphics& g) = 0;
    // 2 start (first loop pass), 0 pause, 3 exit.
    virtual void appEvent(int event) = 0;

    // The game loop: the game thread's body.
    virtual void run();

    // Forgets the measured frame times; the average restarts at 40 ms. Game
    // thread, after the loop's first pass.
    void resetFrameClock();
    // One frame's sample: replaces the oldest slot and returns the average
    // of the eight slots, floored (the sum shifted right by 3).
    int32_t sampleFrame();

    // Opens a web address in the user's browser through the MIDlet's
    // platform request (which refuses addresses with "_error_"); false only
    // when there is no MIDlet to ask.
    static bool openUrl(const std::string& address);

    // The one MIDlet; set by the constructor and never cleared while it lives.
    static std::atomic<LoopingMidlet*> instance;
    // The game thread; none until the first startApp, forgotten by
    // destroyApp(true) once it has ended.
    static host::ThreadSlot gameThread;

    int32_t frameIndex = 0;
    // GameClock milliseconds of the last sample or reset.
    int64_t lastTick = 0;
    // The last eight samples, unclamped; frameTimeSum is the sum of
    // min(slot, 500) over them.
    std::array<int32_t, FRAME_SLOTS> frameTimes{};
    int32_t frameTimeSum = 0;
    std::atomic<bool> started{false};
    std::atomic<bool> loopStarted{false};
    // Ends the loop at its next test; set by destroyApp and by the game.
    std::atomic<bool> quit{false};
    // The argument of the last destroyApp: the loop then ends without its
    // own shutdown steps.
    std::atomic<bool> destroyed{false};

protected:
    LoopingMidlet();

private:
    void firstPass();
    void shutdown();
    void stopSound();
    void reportFailedPass(const std::string& what);

    std::string lastFailure_;
    bool failing_ = false;
    // The game thread this MIDlet started; gameThread may still hold the
    // thread of an earlier MIDlet that outlived its destroyApp.
    lang::Thread ownGameThread_;
};

}  // namespace kit
