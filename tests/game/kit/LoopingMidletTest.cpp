/*
 * These tests run a midlet's game loop on its own thread and steer it through hooks such as
 * onUpdate and onApp. A typical test starts the loop with startApp, waits until a hook or the
 * paint counter shows progress, ends it through quit or destroyApp, and then compares the logged
 * events. The game thread, the sound players and the emulator flags are static, so they are shared
 * between the test body and the loop. Hooks run on the game thread: what they share with the test
 * body is atomic or is read after a join.
 */
#include <gtest/gtest.h>

#include "FakeGameClock.h"
#include "KitMidletFixture.h"
#include "game/kit/LoopingMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"

using kit::LoopingMidlet;
using kit::ToolkitCanvas;
using kittest::FakeGameClock;
using kittest::RecordingPlayer;
using kittest::KitMidlet;
using kittest::Log;

namespace {

using FrameClock = KitMidlet;
// Tests that start, pause or end the loop. Many of them capture locals by reference in hooks, so
// the game thread has to be out of such a hook for good before the test returns.
class LifecycleThreads : public KitMidlet {
protected:
    // Starts the loop, holds the game thread in its update hook until
    // release is set, and calls destroyApp(true) while it is held. The
    // thread that did not end, or none.
    lang::Thread destroyWhileAHookHolds(std::atomic<bool>& release) {
        // The hook keeps a reference to release after this helper returns, so the caller must set
        // it and join the thread before the flag goes out of scope.
        midlet->onUpdate = [this, &release](int) {
            hookEntered = true;
            while (!release.load()) lang::sleepMillis(2);
        };
        midlet->startApp();
        // Without this wait destroyApp could run before the first pass, and the thread would end
        // without ever being held in the hook.
        EXPECT_TRUE(waitFor([&] { return hookEntered.load(); }));
        midlet->destroyApp(true);
        return LoopingMidlet::gameThread.get();
    }

    // A member and not a local of the helper, because the held hook may still be running after the
    // helper has returned.
    std::atomic<bool> hookEntered{false};
};

// Pixel of a fake window thread that never presents: the frame step waits
// for it until the run is told to end.
class StalledPresenter : public testsupport::FakePresenter {
public:
    // Records the request and completes nothing, so a test that sees waiting set knows the game
    // thread has reached the presentation step.
    void requestPresentation() override { waiting = true; }
    std::atomic<bool> waiting{false};
};

}  // namespace

// The average is the sum of eight slots shifted right by 3, and a reset fills the slots with 40.
// With one stall that gives (7 * 40 + 500) / 8 = 97. After the backward step the sum is 7 * 40 +
// 0, which gives 35, and the last row gives (6 * 40 + 0 + 16) / 8 = 32. The 35 in the row after
// the backward step also shows that the clock's lower reading became the new base: measured from
// the old one, the next 40 ms would still count as 0.
TEST_F(FrameClock, AveragesOverEightClampedSamples) {
    FakeGameClock clock(1000);
    struct Step {
        int64_t dt;      // clock advance before the sample
        int32_t average; // what updateFrame would get
    };
    // A 5000 ms stall weighs 500 on exactly eight frames; a clock that goes
    // back counts as 0 ms.
    const Step steps[] = {{40, 40},  {5000, 97}, {40, 97}, {40, 97}, {40, 97}, {40, 97}, {40, 97},
                          {40, 97},  {40, 97},   {40, 40}, {-300, 35}, {40, 35}, {16, 32}};
    midlet->resetFrameClock();
    for (size_t i = 0; i < std::size(steps); ++i) {
        clock.advance(steps[i].dt);
        EXPECT_EQ(midlet->sampleFrame(), steps[i].average) << "frame " << i;
        if (i == 1) {
            // The clamp to 500 is applied when the average is summed, not when the sample is
            // stored.
            EXPECT_EQ(midlet->frameTimes[1], 5000) << "the slot keeps the unclamped sample";
        }
        // The slots form a ring, so sample 10 lands in slot 10 % 8 = 2.
        if (i == 10) {
            EXPECT_EQ(midlet->frameTimes[2], 0) << "a backward step is stored as 0";
        }
    }

    // Reset: the next eight averages start from 40 whatever came before.
    clock.advance(5000);
    // Puts another 5000 ms stall into the ring. If the reset left it there, the averages below
    // would come out as 97.
    midlet->sampleFrame();
    midlet->resetFrameClock();
    for (int i = 0; i < 8; ++i) {
        clock.advance(40);
        EXPECT_EQ(midlet->sampleFrame(), 40);
    }
}

TEST_F(FrameClock, FirstFrameIncludesStartUpTimeClampedTo500) {
    FakeGameClock clock;
    // Every reading advances 700 ms: the first frame's sample is at least that.
    clock.advanceOnEveryRead(700);
    // Quitting in the first update leaves exactly one average to compare.
    midlet->onUpdate = [&](int) { midlet->quit = true; };
    midlet->startApp();
    ASSERT_TRUE(waitFor([&] { return !LoopingMidlet::gameThread.get() || !LoopingMidlet::gameThread.get()->isAlive(); }));
    // The reset filled the slots with 8 * 40 = 320. The first sample replaces one 40 by the
    // clamped 500, so the result is 780 >> 3 = 97.
    EXPECT_EQ(midlet->takeAverages(), std::vector<int>{(320 - 40 + 500) >> 3});
}

TEST_F(LifecycleThreads, SecondStartAppStartsNoSecondThreadNorSecondStart) {
    midlet->startApp();
    lang::Thread first = LoopingMidlet::gameThread.get();
    ASSERT_TRUE(first);
    // startApp arms this flag so that the first showNotify after it is swallowed instead of
    // starting the midlet again.
    EXPECT_TRUE(ToolkitCanvas::skipShowNotify.load());
    ASSERT_TRUE(waitFor([&] { return midlet->paints.load() >= 3; }));
    midlet->startApp();
    ToolkitCanvas::canvas.load()->showNotify();  // consumes the armed flag
    ToolkitCanvas::canvas.load()->showNotify();  // calls startApp, which does nothing now
    EXPECT_EQ(LoopingMidlet::gameThread.get(), first);
    // The start event is logged as "app 2"; a second one would mean that a repeated startApp had
    // initialised the game again.
    EXPECT_EQ(midlet->count("app 2"), 1);
}

TEST_F(LifecycleThreads, QuitEndsTheLoopWithOneExitEventBothPlayersStoppedAndTheExitFlag) {
    auto music = std::make_shared<RecordingPlayer>();
    auto effect = std::make_shared<RecordingPlayer>();
    ToolkitCanvas::musicPlayer = music;
    ToolkitCanvas::effectPlayer = effect;
    ToolkitCanvas::musicId = 0x70000;
    int frames = 0;
    // The counter can be a plain int: the game thread alone writes it, and the test reads it after
    // the join.
    midlet->onUpdate = [&](int) {
        if (++frames == 3) midlet->quit = true;  // the game's own exit action
    };
    midlet->startApp();
    lang::Thread t = LoopingMidlet::gameThread.get();
    // The join has a time limit, so a loop that does not end fails the test instead of hanging it.
    ASSERT_TRUE(t->join(std::chrono::seconds(10)));
    EXPECT_EQ(frames, 3) << "the pass that set quit is the last";
    EXPECT_EQ(midlet->take(), (Log{"app 2", "app 3"}));
    EXPECT_EQ(music->stops.load(), 1);
    EXPECT_EQ(effect->stops.load(), 1);
    // When the loop ends, both players are stopped and also dropped, unlike a pause, which keeps
    // the music player.
    EXPECT_FALSE(ToolkitCanvas::musicPlayer);
    EXPECT_FALSE(ToolkitCanvas::effectPlayer);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), -1);
    EXPECT_TRUE(host::Emulator::emuForceExit.load());
}

// With true, destroyApp waits for the thread and sends the exit event itself. The loop then skips
// its own shutdown, which would send a second event and set the forced-exit flag.
TEST_F(LifecycleThreads, DestroyAppTrueSendsExitOnceAndForgetsTheEndedThread) {
    midlet->startApp();
    ASSERT_TRUE(waitFor([&] { return midlet->paints.load() >= 2; }));
    midlet->destroyApp(true);
    EXPECT_FALSE(LoopingMidlet::gameThread.get()) << "joined and forgotten";
    EXPECT_EQ(midlet->count("app 3"), 1);
    EXPECT_FALSE(host::Emulator::emuForceExit.load()) << "the loop's own shutdown did not run";
}

TEST_F(LifecycleThreads, DestroyAppTrueSendsExitOnlyAfterThePassInProgress) {
    std::atomic<bool> inHook{false};
    std::atomic<int> exitsDuringAPass{0};
    midlet->onUpdate = [&](int) {
        inHook = true;
        // The long pass gives an exit event that did not wait for it time to land while inHook is
        // still true.
        lang::sleepMillis(60);
        inHook = false;
    };
    midlet->onApp = [&](int event) {
        if (event == LoopingMidlet::APP_EXIT && inHook.load()) ++exitsDuringAPass;
    };
    midlet->startApp();
    ASSERT_TRUE(waitFor([&] { return inHook.load(); }));
    midlet->destroyApp(true);
    EXPECT_EQ(midlet->count("app 3"), 1);
    EXPECT_EQ(exitsDuringAPass.load(), 0) << "the exit event ran beside the game thread's pass";
    EXPECT_FALSE(LoopingMidlet::gameThread.get());
}

// The wait in destroyApp is bounded. When it runs out, the exit event is sent all the same, and
// gameThread keeps the thread so that it can still be joined later.
TEST_F(LifecycleThreads, DestroyAppTrueReturnsWhileTheGameThreadIsStuckInAHook) {
    std::atomic<bool> release{false};
    lang::Thread t = destroyWhileAHookHolds(release);
    ASSERT_TRUE(t) << "a thread that did not end stays known";
    EXPECT_TRUE(t->isAlive()) << "destroyApp returned before the hook let go";
    EXPECT_EQ(midlet->count("app 3"), 1);
    release = true;
    EXPECT_TRUE(t->join(std::chrono::seconds(10)));
    EXPECT_EQ(midlet->count("app 3"), 1) << "the loop ends without a second exit event";
}

TEST_F(LifecycleThreads, ANewMidletStartsItsLoopBesideAThreadThatOutlivedDestroyApp) {
    std::atomic<bool> release{false};
    lang::Thread stale = destroyWhileAHookHolds(release);
    ASSERT_TRUE(stale && stale->isAlive());

    // The next run of the process (the browser edition built again).
    host::Emulator::emuMIDletQuit = false;
    auto next = std::make_unique<kittest::FakeMidlet>();
    std::atomic<int> updates{0};
    next->onUpdate = [&](int) { ++updates; };
    next->startApp();
    // Two updates show that the new loop goes round and does not stop after its first pass.
    EXPECT_TRUE(waitFor([&] { return updates.load() >= 2; })) << "the new MIDlet's loop never started";
    EXPECT_NE(LoopingMidlet::gameThread.get(), stale);
    // The new loop ends first: the two would share the back buffer.
    next->quit = true;
    host::Emulator::emuMIDletQuit = true;
    EXPECT_TRUE(LoopingMidlet::gameThread.get()->join(std::chrono::seconds(10)));
    release = true;
    EXPECT_TRUE(stale->join(std::chrono::seconds(10)));
    // The midlet is destroyed after its thread has been joined, since the loop calls into it until
    // then.
    next.reset();
}

TEST_F(LifecycleThreads, DestroyAppTrueReleasesAFrameStepWaitingForPresentation) {
    // The fixture's presenter has to go first so that the stalled one can take its place.
    emu.reset();
    auto stalled = std::make_unique<StalledPresenter>();
    stalled->emuInit();
    midlet->startApp();
    // Makes sure the game thread is inside the wait for presentation when destroyApp is called;
    // otherwise it could end without having to be released.
    ASSERT_TRUE(waitFor([&] { return stalled->waiting.load(); }));
    midlet->destroyApp(true);
    EXPECT_FALSE(LoopingMidlet::gameThread.get()) << "the game thread left the frame step and ended";
    // The fixture's presenter is already gone, so the test takes down the midlet and then the
    // static emulator state itself, while the stalled presenter still exists.
    midlet.reset();
    host::Emulator::resetForTests();
}

// With false, the exit event and the forced-exit flag come from the loop's own shutdown on the
// game thread, so the test joins that thread before it checks either.
TEST_F(LifecycleThreads, DestroyAppFalseLeavesTheShutdownToTheLoop) {
    midlet->startApp();
    ASSERT_TRUE(waitFor([&] { return midlet->paints.load() >= 2; }));
    midlet->destroyApp(false);
    lang::Thread t = LoopingMidlet::gameThread.get();
    ASSERT_TRUE(t->join(std::chrono::seconds(10)));
    EXPECT_EQ(midlet->count("app 3"), 1);
    EXPECT_TRUE(host::Emulator::emuForceExit.load());
}

TEST_F(LifecycleThreads, PauseAppSilencesAndReleasesHeldKeysOldestFirst) {
    auto music = std::make_shared<RecordingPlayer>();
    auto effect = std::make_shared<RecordingPlayer>();
    ToolkitCanvas::musicPlayer = music;
    ToolkitCanvas::effectPlayer = effect;
    ToolkitCanvas::musicId = 0x70000;
    ToolkitCanvas::leftCommand = ToolkitCanvas::NO_COMMAND;
    ToolkitCanvas& c = *ToolkitCanvas::canvas.load();
    // Key 50 is pressed twice and so is stacked twice, which gives two releases below, each in its
    // own place in the order.
    for (int k : {50, -6, 52, 50}) c.keyPressed(k);
    midlet->take();
    c.hideNotify();
    // The pause event comes before the key releases. Key -6 gets a release here although it has no
    // command, whereas an ordinary keyReleased sends nothing for it.
    EXPECT_EQ(midlet->take(), (Log{"app 0", "key 50 1", "key -6 1", "key 52 1", "key 50 1"}));
    EXPECT_EQ(ToolkitCanvas::heldKeyTop, -1);
    EXPECT_EQ(music->stops.load(), 1);
    EXPECT_EQ(ToolkitCanvas::musicPlayer, music) << "the music is kept for the resume";
    EXPECT_EQ(ToolkitCanvas::musicId.load(), 0x70000);
    EXPECT_EQ(effect->stops.load(), 1);
    EXPECT_FALSE(ToolkitCanvas::effectPlayer);
}

TEST_F(LifecycleThreads, AFailingPassIsLoggedOnceAndTheLoopGoesOn) {
    int frames = 0;
    midlet->onUpdate = [&](int) {
        ++frames;
        if (frames >= 10) midlet->quit = true;
        // Passes 1 to 7 throw the same exception and leave one line in the log. Passes 8, 9 and 10
        // succeed, and the last of them sets quit but still paints, hence the three paints below.
        if (frames < 8) throw lang::IllegalStateException("loader step 4 fails");
    };
    testing::internal::CaptureStderr();
    midlet->startApp();
    // The captured text is read after the join, so the loop can add nothing to it any more.
    ASSERT_TRUE(LoopingMidlet::gameThread.get()->join(std::chrono::seconds(10)));
    const std::string err = testing::internal::GetCapturedStderr();
    // Start-up names the text pack the fixture lacks, once; the failing
    // passes are logged once.
    EXPECT_EQ(err, "Text l0_0 entry 0 not loaded (" + ToolkitCanvas::packFileText("l0_0") +
                       " is missing)\nGame loop exception: loader step 4 fails\n");
    EXPECT_EQ(midlet->paints.load(), 3) << "the failed passes painted nothing";
}

TEST_F(LifecycleThreads, OpenUrlAsksThePlatformAndIsFalseOnlyWithoutAMidlet) {
    // The top-level name invalid is reserved and does not resolve, so the request opens no real
    // page.
    EXPECT_TRUE(LoopingMidlet::openUrl("http://example.invalid/_error_"));
    midlet.reset();
    EXPECT_FALSE(LoopingMidlet::openUrl("http://example.invalid/_error_"));
}
