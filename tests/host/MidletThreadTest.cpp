/*
 * Checks the life of a MIDlet from class lookup to its end. The MidletEntry tests run the test
 * host as a child process, because there the end shows as an exit status and a debug log. The
 * MidletThreads tests run the MIDlet thread inside this process and steer it through the static
 * flags and the serial task slot of Emulator, polling for the effect. The thread works on its own
 * ticks, so a test waits for a state before it goes on.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "TestSupport.h"
#include "host/Emulator.h"
#include "host/Launch.h"
#include "profile/lcdui/Canvas.h"
#include "profile/midlet/MIDlet.h"
#include "profile/midlet/MIDletRegistry.h"

using host::Emulator;
using testsupport::runChild;
using testsupport::TempDir;

namespace {

// The end of the debug log after a normal stop. It has to match to the character, as the test
// compares the whole output.
const char* kTrailer =
    "[EMU  ]\n"
    "[EMU ---------------]\n"
    "[EMU MIDlet Stopped!]\n"
    "[EMU ===============]\n"
    "[EMU  ]\n";

}  // namespace

// The lookup fails before a MIDlet exists, so the log holds the one line and no trailer.
TEST(MidletEntry, UnknownClassEndsWith254) {
    TempDir dir;
    auto r = runChild({FF_TESTHOST, "-debug"}, dir.path(), 10000, {"EMU_TEST_MIDLET=unregistered"});
    EXPECT_EQ(r.exitCode, 254);
    EXPECT_EQ(r.out, "[EMU Class not found: KMFrothFrolic]\n");
    EXPECT_NE(r.err.find("KMFrothFrolic"), std::string::npos);
}

TEST(MidletEntry, UnknownClassWithoutDebugWritesNothing) {
    TempDir dir;
    auto r = runChild({FF_TESTHOST}, dir.path(), 10000, {"EMU_TEST_MIDLET=unregistered"});
    EXPECT_EQ(r.exitCode, 254);
    EXPECT_EQ(r.out, "");
}

TEST(MidletEntry, FailingConstructionOrStartEndsWith253) {
    // One mode fails while the object is constructed, the other in its start; both must end with
    // the same status.
    for (const char* mode : {"ctor", "throw"}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        auto r = runChild({FF_TESTHOST, "-debug"}, dir.path(), 10000, {std::string("EMU_TEST_MIDLET=") + mode});
        EXPECT_EQ(r.exitCode, 253);
        EXPECT_NE(r.out.find("[EMU Error opening Class: KMFrothFrolic]\n"), std::string::npos);
    }
}

TEST(MidletEntry, NotifyDestroyedEndsWithZeroAndTrailer) {
    TempDir dir;
    auto r = runChild({FF_TESTHOST, "-debug"}, dir.path(), 10000, {"EMU_TEST_MIDLET=exit"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, std::string("[EMU class Opened: javax.microedition.midlet]\n"
                                 "[EMU test MIDlet started]\n") + kTrailer);
    // No "createImage(" line: the first back buffer is made before the log is live.
    EXPECT_EQ(r.out.find("createImage("), std::string::npos);
}

TEST(MidletEntry, NormalRunWithoutDebugWritesNothing) {
    TempDir dir;
    auto r = runChild({FF_TESTHOST}, dir.path(), 10000, {"EMU_TEST_MIDLET=exit"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

namespace {

// Atomic because the MIDlet thread counts up while the test thread polls.
std::atomic<int> gStarts{0};

class IdleMidlet : public midlet::MIDlet {
public:
    void startApp() override {
        ++gStarts;
        notifyDestroyed();  // lost: the MIDlet thread clears the flag after startApp
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
    void appEventOccurred(int) override {}
};

// Runs the MIDlet thread in this process; it ends without ending the process.
class MidletThreads : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        midlet::registerMIDlet<IdleMidlet>("IdleMidlet");
        emulator_ = std::make_unique<Emulator>();
        // Without this the end of the MIDlet thread would take the test process with it.
        Emulator::exitAtTheEnd = false;
        gStarts = 0;
    }
    // The order matters: ask the thread to end, wait until it reports so, give it a moment to
    // leave its last steps, and then destroy the emulator it works with.
    void TearDown() override {
        Emulator::emuForceExit = true;
        waitFor([] { return !Emulator::emuMIDletStarted.load(); });
        lang::sleepMillis(10);
        emulator_.reset();
        Emulator::resetForTests();
    }
    // Polls every 5 ms, so the default 3000 ms makes 600 rounds. The last check after the loop
    // catches a condition that came true during the final sleep.
    static bool waitFor(const std::function<bool()>& cond, int ms = 3000) {
        for (int i = 0; i < ms / 5; ++i) {
            if (cond()) return true;
            lang::sleepMillis(5);
        }
        return cond();
    }
    void startIdle() {
        emulator_->emuStart("IdleMidlet");
        ASSERT_TRUE(waitFor([] { return gStarts.load() == 1; }));
        // The count rises at the top of startApp, before the flag is set and cleared, so a count
        // of 1 does not yet mean that the thread has settled.
        lang::sleepMillis(40);  // past the clearing of the exit flag
    }
    std::unique_ptr<Emulator> emulator_;
};

}  // namespace

TEST_F(MidletThreads, NotifyDestroyedDuringStartAppIsLost) {
    startIdle();
    EXPECT_TRUE(Emulator::emuMIDletStarted.load());
    EXPECT_FALSE(Emulator::emuForceExit.load());
}

// There is one slot for a waiting task. The two tasks add different amounts, so the sum tells
// which ran: 1 for the first, 10 for the second, 11 for both.
TEST_F(MidletThreads, SecondSerialTaskReplacesFirstAndWaitsForPainting) {
    startIdle();
    std::atomic<int> ran{0};
    Emulator::emuPaintRunning = true;  // a frame step is painting
    Emulator::emuSerially.post([&] { ran += 1; });
    Emulator::emuSerially.post([&] { ran += 10; });
    // Long enough for a task that ignored the painting flag to run and be noticed.
    lang::sleepMillis(100);
    EXPECT_EQ(ran.load(), 0);
    Emulator::emuPaintRunning = false;
    ASSERT_TRUE(waitFor([&] { return ran.load() != 0; }));
    // Leaves time for a wrongly kept first task to run after the second.
    lang::sleepMillis(60);
    EXPECT_EQ(ran.load(), 10);
}

TEST_F(MidletThreads, SerialTaskNeverRunsBesideAFrameStepsPaint) {
    startIdle();
    emulator_->emuInit();
    struct SlowCanvas : lcdui::Canvas {
        // Stretches a paint to about 2 ms, which gives a task running beside it a real chance to
        // see inPaint set.
        void paint(lcdui::Graphics&) override {
            inPaint = true;
            lang::sleepMillis(2);
            inPaint = false;
        }
        std::atomic<bool> inPaint{false};
    } canvas;
    // A game thread stepping frames with short gaps between them.
    std::atomic<bool> stop{false};
    lang::Thread game = lang::startThread([&] {
        while (!stop.load()) {
            emulator_->makeMIDletRepaint();
            lang::sleepMillis(1);
        }
    });
    constexpr int kTasks = 15;
    std::atomic<int> done{0}, overlaps{0};
    for (int i = 0; i < kTasks; ++i) {
        Emulator::emuSerially.post([&] {
            // Looks five times over about 5 ms, longer than a paint and the gap after it, so that
            // an overlap is hard to miss.
            for (int k = 0; k < 5; ++k) {
                if (canvas.inPaint.load()) ++overlaps;
                lang::sleepMillis(1);
            }
            ++done;
        });
        // The next post has to wait for this task, since it would replace one still pending.
        ASSERT_TRUE(waitFor([&] { return done.load() == i + 1; }, 10000));
    }
    stop = true;
    // The game thread uses the canvas and the stop flag by reference, so it must have ended before
    // they go out of scope.
    ASSERT_TRUE(game->join(std::chrono::seconds(10)));
    EXPECT_EQ(overlaps.load(), 0) << "in " << kTasks << " tasks";
}

TEST_F(MidletThreads, ThrowingTaskLeavesThreadAlive) {
    startIdle();
    Emulator::emuSerially.post([] { throw std::runtime_error("task fails"); });
    // Wait until the failing task has been taken, or the second post would replace it and nothing
    // would throw.
    ASSERT_TRUE(waitFor([] { return !Emulator::emuSerially.pending(); }));
    std::atomic<bool> ran{false};
    Emulator::emuSerially.post([&] { ran = true; });
    EXPECT_TRUE(waitFor([&] { return ran.load(); }));
}

TEST_F(MidletThreads, ExitFlagEndsTheThreadWithinAFewTicks) {
    startIdle();
    Emulator::emuForceExit = true;
    EXPECT_TRUE(waitFor([] { return !Emulator::emuMIDletStarted.load(); }, 500));
}

// A close request does not end the MIDlet while its frame thread is alive. Once that thread ends,
// the request is cleared and the thread slot emptied.
TEST_F(MidletThreads, CloseRequestWaitsForTheFrameThreadToEnd) {
    startIdle();
    std::atomic<bool> release{false};
    auto frameThread = lang::startThread([&] {
        while (!release) lang::sleepMillis(2);
    });
    emulator_->MIDletThread.set(frameThread);
    Emulator::emuCloseMIDletRequest = true;
    lang::sleepMillis(100);
    EXPECT_TRUE(Emulator::emuMIDletStarted.load());
    release = true;
    EXPECT_TRUE(waitFor([] { return !Emulator::emuMIDletStarted.load(); }));
    EXPECT_FALSE(Emulator::emuCloseMIDletRequest.load());
    EXPECT_EQ(emulator_->MIDletThread.get(), nullptr);
}

TEST(MidletRegistry, UnknownNameAndEmptyFactory) {
    EXPECT_THROW(midlet::MIDletRegistry::create("NoSuchClass"), lang::ClassNotFoundException);
    // A name that is registered but yields a null MIDlet fails with a different exception from an
    // unknown name.
    midlet::MIDletRegistry::add("NullFactory", [] { return std::shared_ptr<midlet::MIDlet>(); });
    EXPECT_THROW(midlet::MIDletRegistry::create("NullFactory"), lang::ClassCastException);
}
