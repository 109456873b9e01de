/*
 * Tests the frame step, makeMIDletRepaint, which hands waiting events to the canvas, paints, has
 * the frame presented and may then hold. The FrameStep tests call it on their own thread and read
 * the order of calls from the logs of the canvas and the presenter. Those in the middle present
 * through a software renderer and read back its pixels. FrameStepThreads runs steps on a game
 * thread against a presenter that answers late, to test waiting, pausing and stopping. Emulator's
 * state is static, so both fixtures reset it before and after each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "FakePresenter.h"
#include "host/Emulator.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

using host::Emulator;
using testsupport::FakePresenter;
using testsupport::RecordingCanvas;
using Log = std::vector<std::string>;

namespace {

class FrameStep : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        // A step waits while this is set, and here no second thread exists that could clear it.
        Emulator::emuResizeHold = false;
        emu = std::make_unique<FakePresenter>();
        emu->emuInit();
        canvas = std::make_unique<RecordingCanvas>();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, while the presenter and canvas still
        // exist.
        Emulator::resetForTests();
    }
    std::unique_ptr<FakePresenter> emu;
    std::unique_ptr<RecordingCanvas> canvas;
};

}  // namespace

TEST_F(FrameStep, PressAndReleaseBetweenStepsDeliverThePressAtTheReleasePosition) {
    emu->mousePressed(1, 10, 20);
    emu->mouseReleased(1, 30, 40);
    emu->mouseMoved(50, 60, false);
    emu->makeMIDletRepaint();
    // Three events fold into one callback: the press wins over the release, and the position is
    // the last one reported, 50 60 from the move.
    EXPECT_EQ(canvas->take(), (Log{"pointerPressed 50 60", "paint"}));
    emu->makeMIDletRepaint();
    // The release was used up with the press and does not arrive a step late.
    EXPECT_EQ(canvas->take(), (Log{"paint"}));
}

TEST_F(FrameStep, ReleaseTakesPrecedenceOverMotionAndWheelFollowsThePress) {
    emu->mouseMoved(5, 5, true);
    emu->mouseReleased(3, 7, 8);
    emu->makeMIDletRepaint();
    // The drag to 5 5 leaves no callback of its own once a release is waiting.
    EXPECT_EQ(canvas->take(), (Log{"pointerReleased 7 8", "paint"}));

    emu->mousePressed(3, 1, 2);
    emu->mouseWheelMoved(1, true);
    emu->makeMIDletRepaint();
    EXPECT_EQ(canvas->take(), (Log{"pointerPressed 1 2 right", "wheelScrolled 1 2 down", "paint"}));
    // The flag is down after the step although no release was sent.
    EXPECT_FALSE(Emulator::rightMouseButtonPressed.load());
}

TEST_F(FrameStep, ThrowingPaintIsLoggedPresentedAndPaintedAgainNextFrame) {
    Emulator::emuMIDletStarted = true;
    Emulator::emuShowDebugInfo = true;
    canvas->throwInPaint = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    emu->makeMIDletRepaint();
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "[EMU *** Render Exception ***]\n");
    EXPECT_NE(err.find("paint fails"), std::string::npos);
    // A failed paint still counts as a frame, so the presentation goes ahead.
    EXPECT_EQ(emu->presentations(), 1);
    emu->makeMIDletRepaint();
    // The log is read only now, so it holds the failed paint and the one of the following step.
    EXPECT_EQ(canvas->take(), (Log{"paint", "paint"}));
    EXPECT_EQ(emu->presentations(), 2);
}

TEST_F(FrameStep, ToggleRunsOnTheWindowThreadBeforeThePresentation) {
    Emulator::emuFullScreenEnabled = true;
    Emulator::setFullScreen(false);
    EXPECT_TRUE(Emulator::emuToggleScreen.load());
    EXPECT_TRUE(emu->takeEvents().empty());  // setFullScreen only sets the flag
    emu->makeMIDletRepaint();
    // The step hands the toggle to the window thread and asks for the presentation only after it
    // has run, so the frame goes to the changed window.
    EXPECT_EQ(emu->takeEvents(), (Log{"window-task", "toggle", "present"}));
    emu->makeMIDletRepaint();
    // The request is used up by the first step.
    EXPECT_EQ(emu->takeEvents(), (Log{"present"}));
}

TEST_F(FrameStep, WithoutCanvasNothingIsPaintedAndPointerEventsWait) {
    Emulator::canvas = nullptr;
    emu->mousePressed(1, 4, 4);
    emu->makeMIDletRepaint();
    // Without a canvas the step returns early; the press stays pending and is delivered once the
    // canvas is back.
    EXPECT_EQ(emu->presentations(), 0);
    Emulator::canvas = canvas.get();
    emu->makeMIDletRepaint();
    EXPECT_EQ(canvas->take(), (Log{"pointerPressed 4 4", "paint"}));
}

TEST_F(FrameStep, CloseRequestStopsTheCallingThread) {
    Emulator::emuCloseMIDletRequest = true;
    EXPECT_THROW(emu->makeMIDletRepaint(), lang::ThreadStop);
    EXPECT_TRUE(canvas->take().empty());
    // The stop leaves the step through an exception, and the running mark must not stay set behind
    // it.
    EXPECT_FALSE(Emulator::emuPaintRunning.load());
    // On a thread of its own, the stop ends that thread quietly.
    lang::Thread t = lang::startThread([this] { emu->makeMIDletRepaint(); });
    ASSERT_TRUE(t->join(std::chrono::seconds(5)));
    // The presenter remembers the thread that ran the latest step.
    EXPECT_EQ(emu->MIDletThread.get(), t);
}

TEST_F(FrameStep, PauseHoldLetsOneStepThroughPerOneTick) {
    Emulator::emuMIDletPaused = true;
    // Must be set before the step: a hold on the test's own thread would never end.
    Emulator::emuRunOneTick = true;
    emu->makeMIDletRepaint();  // returns: the one tick
    EXPECT_FALSE(Emulator::emuRunOneTick.load());
    EXPECT_EQ(canvas->take(), (Log{"paint"}));
}

TEST(GetFps, CountsTheFramesOfTheLastFullSecond) {
    Emulator::resetForTests();
    FakePresenter emu;
    const int64_t t0 = 5000;
    // These frames run from 5000 to 5870, inside the first second, so no full count exists yet and
    // the result is 0.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(emu.getFps(t0 + i * 30), 0);
    // The frame at 6000 closes the second and is counted in it: 30 + 1.
    EXPECT_EQ(emu.getFps(t0 + 1000), 31);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(emu.getFps(t0 + 1100 + i), 31);
    // Nine frames since 6000 and the closing one at 7000 make 10; until then the old count stands.
    EXPECT_EQ(emu.getFps(t0 + 2000), 10);
    Emulator::resetForTests();
}

// ---- Presentation through SDL's software renderer ------------------------------

namespace {

struct SoftwareTarget {
    SoftwareTarget(int w, int h) {
        // The same layout as the canvas pixels, so at() can be compared with them directly.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareTarget() {
        // The renderer draws into the surface and so has to go first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t at(int x, int y) const {
        // The pitch is the length of a row in bytes, padding included; divided by 4 it counts
        // pixels. The coordinates are not checked.
        return static_cast<const uint32_t*>(surface->pixels)[size_t(y) * (surface->pitch / 4) + x];
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// A colour that names its canvas pixel.
uint32_t colourOf(int x, int y) { return 0xFF000000u | uint32_t(x) << 10 | uint32_t(y); }

}  // namespace

TEST_F(FrameStep, ZoomedPresentationMapsWindowPixelsToCanvasPixels) {
    auto image = Emulator::doubleBufferImg.load();
    const int w = image->getWidth(), h = image->getHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->writablePixels()[size_t(y) * w + x] = colourOf(x, y);

    for (int zoom : {2, 3}) {
        SCOPED_TRACE(zoom);
        Emulator::canvasZoom = zoom;
        // The few extra columns and rows show whether anything is drawn outside the zoomed canvas.
        SoftwareTarget target(w * zoom + 7, h * zoom + 5);
        ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
        emu->presenter.useRenderer(target.renderer);
        Emulator::emuMakePaint = true;
        emu->presentFrame(true);
        // Clearing this flag tells a waiting frame step that its frame has been shown.
        EXPECT_FALSE(Emulator::emuMakePaint.load());
        if (zoom == 2) {
            EXPECT_EQ(target.at(0, 0), colourOf(0, 0));
            EXPECT_EQ(target.at(1, 1), colourOf(0, 0));
            EXPECT_EQ(target.at(2, 3), colourOf(1, 1));
            EXPECT_EQ(target.at(1599, 1199), colourOf(799, 599));
        }
        int wrong = 0;
        // Integer division gives the canvas pixel behind each window pixel; any smoothing between
        // neighbours would count as wrong. The mismatches are summed so that a failure is one
        // message, not thousands.
        for (int Y = 0; Y < h * zoom; ++Y)
            for (int X = 0; X < w * zoom; ++X) wrong += target.at(X, Y) != colourOf(X / zoom, Y / zoom);
        EXPECT_EQ(wrong, 0);
        // Beyond canvas x zoom the window is not drawn on.
        EXPECT_EQ(target.at(w * zoom + 3, 0) & 0xFFFFFF, 0u);
        EXPECT_EQ(target.at(0, h * zoom + 2) & 0xFFFFFF, 0u);

        // Comes before the end of the loop body, where target destroys the renderer the presenter
        // has been using.
        emu->presenter.close();
    }
}

TEST_F(FrameStep, ExposeShowsTheLastUploadedFrameNotTheBackBuffer) {
    auto image = Emulator::doubleBufferImg.load();
    SoftwareTarget target(image->getWidth(), image->getHeight());
    emu->presenter.useRenderer(target.renderer);
    image->writablePixels()[0] = 0xFF112233;
    emu->presentFrame(true);
    image->writablePixels()[0] = 0xFF445566;  // a frame being drawn
    Emulator::emuMakePaint = true;
    // With false the presenter shows its last upload again and does not look at the back buffer,
    // which may be half drawn.
    emu->presentFrame(false);
    EXPECT_EQ(target.at(0, 0), 0xFF112233u);
    EXPECT_TRUE(Emulator::emuMakePaint.load());  // an expose answers no frame step
    emu->presentFrame(true);
    EXPECT_EQ(target.at(0, 0), 0xFF445566u);
    emu->presenter.close();
}

TEST_F(FrameStep, WithoutBackBufferTheCanvasAreaIsWhite) {
    Emulator::doubleBufferImg.store(nullptr);
    Emulator::doubleBufferGfx.store(nullptr);
    Emulator::canvasWidth = 20;
    Emulator::canvasHeight = 10;
    Emulator::canvasZoom = 2;
    SoftwareTarget target(50, 30);
    emu->presenter.useRenderer(target.renderer);
    emu->presentFrame(true);
    EXPECT_EQ(target.at(0, 0), 0xFFFFFFFFu);
    // 20 x 10 at zoom 2 covers 40 x 20 window pixels: (39, 19) is the last inside and (40, 19) the
    // first outside.
    EXPECT_EQ(target.at(39, 19), 0xFFFFFFFFu);
    EXPECT_EQ(target.at(40, 19) & 0xFFFFFF, 0u);
    emu->presenter.close();
}

// ---- Threads ------------------------------------------------------------------------

namespace {

// Whether the canvas has had that call, leaving its log as it is.
bool logged(RecordingCanvas& c, const std::string& call) {
    // The game thread adds to the log while the test searches it.
    std::lock_guard lock(c.mutex);
    return std::find(c.log.begin(), c.log.end(), call) != c.log.end();
}

// The bounds only catch a hang: every wait ends as soon as its condition holds.
constexpr int WAIT_MILLIS = 20000;

// A window thread that presents every request after a short delay.
class SlowPresenter : public FakePresenter {
public:
    void requestPresentation() override {
        // Counted before the thread starts, so TearDown cannot see zero while a helper is about to
        // begin.
        ++helpers;
        lang::startThread([this] {
            lang::sleepMillis(5);
            emuMakePaint = false;
            // Must stay the last use of the presenter: once the count is zero, the fixture may
            // destroy it.
            --helpers;
        });
    }
    // The presenting threads still running; none may outlive the test.
    std::atomic<int> helpers{0};
};

class FrameStepThreads : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        Emulator::emuResizeHold = false;
        emu = std::make_unique<SlowPresenter>();
        emu->emuInit();
        canvas = std::make_unique<RecordingCanvas>();
    }
    void TearDown() override {
        // Comes first because it ends the hold and the wait for a presentation; without it a held
        // game thread could not be joined. The reset follows only after the helpers are done,
        // since they write to Emulator's state.
        Emulator::emuForceExit = true;
        if (game) {
            EXPECT_TRUE(game->join(std::chrono::milliseconds(WAIT_MILLIS)));
        }
        for (int64_t end = lang::monotonicMillis() + WAIT_MILLIS; emu->helpers.load() > 0 && lang::monotonicMillis() < end;)
            lang::sleepMillis(2);
        EXPECT_EQ(emu->helpers.load(), 0);
        Emulator::resetForTests();
    }
    // Starts a game thread that runs frame steps until told to stop.
    void startGame() {
        game = lang::startThread([this] {
            while (!stop.load() && !Emulator::emuForceExit.load()) {
                emu->makeMIDletRepaint();
                // Counts steps that have returned, so a step that is being held does not show in
                // the number.
                ++frames;
            }
        });
    }
    std::unique_ptr<SlowPresenter> emu;
    std::unique_ptr<RecordingCanvas> canvas;
    lang::Thread game;
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
};

bool waitFor(const std::function<bool()>& cond, int ms = WAIT_MILLIS) {
    for (int64_t end = lang::monotonicMillis() + ms; lang::monotonicMillis() < end;) {
        if (cond()) return true;
        lang::sleepMillis(2);
    }
    // One more look after the deadline, for a condition that became true during the last sleep.
    return cond();
}

}  // namespace

TEST_F(FrameStepThreads, PauseHoldsTheGameUntilActivation) {
    startGame();
    ASSERT_TRUE(waitFor([&] { return frames.load() > 2; }));
    emu->windowDeactivated();
    // hideNotify reaches the canvas in the step that holds (paused is set
    // before it is queued), so from then on no step returns.
    ASSERT_TRUE(waitFor([&] { return logged(*canvas, "hideNotify"); }));
    int held = frames.load();
    lang::sleepMillis(200);
    // A presentation takes about 5 ms, so a game that was still running would have finished many
    // steps in this time.
    EXPECT_EQ(frames.load(), held);
    emu->windowActivated();
    // The held step returns; showNotify reaches the canvas in the hold or at
    // the start of a later step, before that step's paint.
    EXPECT_TRUE(waitFor([&] { return frames.load() > held; }));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(canvas->mutex);
        auto show = std::find(canvas->log.begin(), canvas->log.end(), "showNotify");
        // The test looks at the entry after showNotify below, so it waits until that entry exists.
        return show != canvas->log.end() && show + 1 != canvas->log.end();
    }));
    auto log = canvas->take();
    auto hide = std::find(log.begin(), log.end(), "hideNotify");
    auto show = std::find(log.begin(), log.end(), "showNotify");
    ASSERT_NE(hide, log.end());
    EXPECT_LT(hide, show);
    EXPECT_EQ(*(show + 1), "paint");
}

// A deactivation that the window thread handles while it presents the frame
// (after the step's start) still reaches the canvas while the step holds.
TEST_F(FrameStepThreads, DeactivationDuringThePresentationReachesTheHeldCanvas) {
    class DeactivatingPresenter : public FakePresenter {
    public:
        void requestPresentation() override {
            // The exchange makes this happen once. It runs inside the step's own request, after
            // the step has looked at its waiting events.
            if (!deactivated.exchange(true)) windowDeactivated();
            FakePresenter::requestPresentation();
        }
        std::atomic<bool> deactivated{false};
    };
    DeactivatingPresenter presenter;
    presenter.emuInit();
    std::atomic<bool> returned{false};
    lang::Thread t = lang::startThread([&] {
        presenter.makeMIDletRepaint();
        returned = true;
    });
    EXPECT_TRUE(waitFor([&] { return logged(*canvas, "hideNotify"); }));
    // The canvas has been told, yet the step is still inside its hold.
    EXPECT_FALSE(returned.load());
    presenter.windowActivated();
    // The thread uses this function's locals by reference, so it has to end before they do.
    ASSERT_TRUE(t->join(std::chrono::milliseconds(WAIT_MILLIS)));
    auto log = canvas->take();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "paint");
    EXPECT_EQ(log[1], "hideNotify");
}

TEST_F(FrameStepThreads, OneTickLetsExactlyOneHeldStepReturn) {
    Emulator::emuMIDletPaused = true;
    startGame();
    lang::sleepMillis(100);
    EXPECT_EQ(frames.load(), 0);
    Emulator::emuRunOneTick = true;
    EXPECT_TRUE(waitFor([&] { return frames.load() == 1; }));
    // Time for a second step to slip through if the tick were not used up by the first.
    lang::sleepMillis(150);
    EXPECT_EQ(frames.load(), 1);
}

TEST_F(FrameStepThreads, ExitFlagEndsTheHoldAndThePresentWait) {
    class NeverPresents : public FakePresenter {
    public:
        // Leaves emuMakePaint set, so the step goes on waiting for its frame.
        void requestPresentation() override {}
    };
    Emulator::resetForTests();
    NeverPresents never;
    never.emuInit();
    RecordingCanvas c;
    lang::Thread t = lang::startThread([&] { never.makeMIDletRepaint(); });
    lang::sleepMillis(50);
    EXPECT_TRUE(t->isAlive());
    Emulator::emuForceExit = true;
    EXPECT_TRUE(t->join(std::chrono::milliseconds(WAIT_MILLIS)));

    // The second half tests the pause hold instead, with a presenter that does answer; the exit
    // flag must be down again or the step would not wait.
    Emulator::emuForceExit = false;
    Emulator::emuMIDletPaused = true;
    t = lang::startThread([&] { emu->makeMIDletRepaint(); });
    lang::sleepMillis(50);
    EXPECT_TRUE(t->isAlive());
    Emulator::emuForceExit = true;
    EXPECT_TRUE(t->join(std::chrono::milliseconds(WAIT_MILLIS)));
}

TEST_F(FrameStepThreads, ResizeGateHoldsTheNextStep) {
    Emulator::emuResizeHold = true;
    startGame();
    lang::sleepMillis(60);
    // The step is held at its start, so the count stays at zero until the gate opens.
    EXPECT_EQ(frames.load(), 0);
    Emulator::emuResizeHold = false;
    EXPECT_TRUE(waitFor([&] { return frames.load() > 0; }));
}

TEST_F(FrameStepThreads, PointerEventsFromTheWindowThreadReachTheGameThread) {
    startGame();
    lang::Thread window = lang::startThread([this] {
        for (int i = 0; i < 2000; ++i) {
            emu->mouseMoved(i % 800, i % 600, false);
            if (i % 7 == 0) emu->mousePressed(1, 1, 1);
            if (i % 11 == 0) emu->mouseWheelMoved(-1, true);
            if (i % 13 == 0) emu->keyPressed(SDLK_a), emu->keyReleased(SDLK_a);
        }
    });
    ASSERT_TRUE(window->join(std::chrono::milliseconds(WAIT_MILLIS)));
    int before = frames.load();
    // The step in progress may have passed its event handling already. The second one to return
    // began after the window thread had ended, so it saw what was left.
    ASSERT_TRUE(waitFor([&] { return frames.load() > before + 1; }));
    stop = true;
    // Once the game thread has ended, nothing is added to the log any more.
    ASSERT_TRUE(game->join(std::chrono::milliseconds(WAIT_MILLIS)));
    auto log = canvas->take();
    // Moves and presses fold together depending on timing, so the test asks only for a key, which
    // arrives as 65, the code of the capital letter.
    EXPECT_NE(std::find(log.begin(), log.end(), "keyPressed 65"), log.end());
}
