/*
 * Drives the host through its window: which display mode it picks, how it moves between a window
 * and full screen, and how window events, titles, presentations and pointer motion are handled.
 * Much of the state is static in Emulator and outlives any one host, so the tests call
 * resetForTests before they build on it and after. The Window fixture works on a real SDL window.
 * WindowThreads adds a game thread that runs frame steps while the test's own thread pumps events.
 * Two of the event tests use a FakePresenter and call the handlers directly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "FakePresenter.h"
#include "host/Emulator.h"
#include "host/Process.h"
#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/Graphics.h"

using host::DisplayMode;
using host::Emulator;
using testsupport::FakePresenter;
using testsupport::RecordingCanvas;
using Log = std::vector<std::string>;

namespace {

// The refresh rate is left out, so a caller that cares compares it separately. An empty optional
// gives false.
bool sameMode(const std::optional<DisplayMode>& m, int w, int h, int bits) {
    return m && m->width == w && m->height == h && m->bitsPerPixel == bits;
}

// The real host with its SDL window on the dummy video driver.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the host is built, so that the new host starts from fresh static
        // state.
        Emulator::resetForTests();
        Emulator::emuResizeHold = false;
        emu = std::make_unique<Emulator>();
        emu->emuInit();
    }
    void TearDown() override {
        emu->presenter.close();
        // A test can end without having opened a window, so both handles are checked before SDL
        // gets them.
        if (emu->frame) SDL_DestroyWindow(emu->frame);
        if (emu->invisibleCursor) SDL_FreeCursor(emu->invisibleCursor);
        Emulator::resetForTests();
    }
    Uint32 flags() const { return SDL_GetWindowFlags(emu->frame); }
    // Returned as a pair so that one EXPECT_EQ compares both sides and prints both when it fails.
    std::pair<int, int> size() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(emu->frame, &w, &h);
        return {w, h};
    }
    std::unique_ptr<Emulator> emu;
};

}  // namespace

// The order of preference decides, not the order of the device's list. An 800 x 600 mode wins over
// 1024 x 768 and 640 x 480, and at equal size 32 bits wins over 16 and 16 over 8.
TEST(BestDisplayMode, FirstPreferredEntryTheDeviceOffers) {
    Emulator::resetForTests();
    struct Case {
        std::vector<DisplayMode> modes;
        std::optional<DisplayMode> best;
        int zoom;
    };
    // The first list offers 800 x 600 at 16 bits before 32, and the 32-bit entry with its 75 Hz
    // still wins. In the third, 640 x 480 is chosen and the zoom becomes 2. In the fourth neither
    // 1024 x 768 nor a 24-bit mode counts, so the result is empty and the zoom stays 1.
    const std::vector<Case> cases = {
        {{{1024, 768, 32, 60}, {800, 600, 16, 60}, {800, 600, 32, 75}}, DisplayMode{800, 600, 32, 75}, 1},
        {{{640, 480, 32, 60}, {800, 600, 8, 60}}, DisplayMode{800, 600, 8, 60}, 1},
        {{{640, 480, 8, 60}, {640, 480, 16, 60}}, DisplayMode{640, 480, 16, 60}, 2},
        {{{1024, 768, 32, 60}, {800, 600, 24, 60}}, std::nullopt, 1},
        {{}, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        // getBestDisplayMode changes the zoom as a side effect. Without this line the 2 from the
        // third case could carry over into the last two, which expect 1.
        Emulator::canvasZoom = 1;
        auto best = Emulator::getBestDisplayMode(c.modes);
        ASSERT_EQ(best.has_value(), c.best.has_value());
        if (best) {
            EXPECT_TRUE(sameMode(best, c.best->width, c.best->height, c.best->bitsPerPixel));
            EXPECT_EQ(best->refreshRate, c.best->refreshRate);  // the device's own mode
        }
        EXPECT_EQ(Emulator::canvasZoom.load(), c.zoom);
    }
    Emulator::resetForTests();
}

TEST_F(Window, DummyDisplayModesCountFourByteTwentyFourBitAsThirtyTwo) {
    // Mode queries need the video subsystem. SDL counts its initialisations, so this works whether
    // or not video is already up.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    auto modes = Emulator::displayModes(0);
    ASSERT_FALSE(modes.empty());
    SDL_DisplayMode m{};
    ASSERT_EQ(SDL_GetDisplayMode(0, 0, &m), 0);
    // SDL gives such a format 24 bits because the fourth byte carries no colour. The depth is
    // checked just for a driver that reports this kind; the width is compared either way.
    if (SDL_BITSPERPIXEL(m.format) == 24 && SDL_BYTESPERPIXEL(m.format) == 4) {
        EXPECT_EQ(modes[0].bitsPerPixel, 32);
    }
    EXPECT_EQ(modes[0].width, m.w);
}

TEST_F(Window, WindowedFormIsCanvasTimesZoomAndFullScreenFallsBackToTheDesktop) {
    Emulator::initialStartup = false;
    Emulator::canvasWidth = 100;
    Emulator::canvasHeight = 80;
    Emulator::canvasZoom = 2;
    emu->setupWindow(false);
    ASSERT_NE(emu->frame, nullptr) << SDL_GetError();
    // 100 x 80 at zoom 2.
    EXPECT_EQ(size(), std::make_pair(200, 160));
    // SDL's desktop full-screen constant contains this bit too, so one test rules out both kinds
    // of full screen.
    EXPECT_EQ(flags() & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(flags() & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE), 0u);
    EXPECT_NE(flags() & SDL_WINDOW_SHOWN, 0u);
    EXPECT_TRUE(emu->keyHandlerRegistered.load());
    EXPECT_FALSE(Emulator::emuResizeHold.load());

    // Changed while the window is open; the title is looked at after the second toggle, when the
    // window form has been set up again.
    Emulator::smAppName = "Froth test";
    emu->toggleScreen();  // to full screen: the dummy display offers no preferred mode
    EXPECT_TRUE(Emulator::emuFullScreenEnabled.load());
    EXPECT_EQ(Emulator::canvasZoom.load(), 1);
    // Compared with the whole constant, since a plain nonzero test would also accept a real change
    // of display mode, which shares one of its bits.
    EXPECT_EQ(flags() & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    EXPECT_FALSE(emu->bestDisplayMode.has_value());
    EXPECT_FALSE(Emulator::emuToggleScreen.load());

    emu->toggleScreen();  // back to a window, keeping full screen's zoom
    EXPECT_FALSE(Emulator::emuFullScreenEnabled.load());
    EXPECT_EQ(flags() & SDL_WINDOW_FULLSCREEN, 0u);
    // Zoom is still 1 from full screen, so the window is 100 x 80 and not the earlier 200 x 160.
    EXPECT_EQ(size(), std::make_pair(100, 80));
    EXPECT_STREQ(SDL_GetWindowTitle(emu->frame), "Froth test");
}

// Asking for the state already in force logs a line and raises nothing. Asking for the other one
// raises emuToggleScreen, while getFullScreen keeps its old answer because the switch itself has
// not happened yet.
TEST_F(Window, SetFullScreenOnlySetsTheFlag) {
    Emulator::emuMIDletStarted = true;
    Emulator::emuShowDebugInfo = true;
    Emulator::emuFullScreenEnabled = true;
    testing::internal::CaptureStdout();
    Emulator::setFullScreen(true);
    EXPECT_FALSE(Emulator::emuToggleScreen.load());
    Emulator::setFullScreen(false);
    EXPECT_TRUE(Emulator::emuToggleScreen.load());
    EXPECT_TRUE(Emulator::getFullScreen());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[EMU Full screen already set to true]\n[EMU Toggle screenfalse]\n");
}

TEST(WindowEvents, ActivationPausesAndResumesInOrder) {
    Emulator::resetForTests();
    FakePresenter emu;
    emu.emuInit();
    // Not passed to the host anywhere: constructing a canvas makes it Emulator::canvas, which is
    // where the frame step finds it.
    RecordingCanvas canvas;
    struct Case {
        Uint8 event;
        bool paused;
        bool cursorShown;
        const char* call;
    };
    // Losing the focus and being minimized have the same effect, as do gaining the focus and being
    // restored. The order matters, because each case starts from the paused state the one before
    // it left.
    for (Case c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, true, true, "hideNotify"},
                   Case{SDL_WINDOWEVENT_FOCUS_GAINED, false, false, "showNotify"},
                   Case{SDL_WINDOWEVENT_MINIMIZED, true, true, "hideNotify"},
                   Case{SDL_WINDOWEVENT_RESTORED, false, false, "showNotify"}}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.event;
        emu.handleEvent(e);
        // The flags change at once; the canvas hears of it at the next frame step.
        EXPECT_EQ(Emulator::emuMIDletPaused.load(), c.paused);
        EXPECT_EQ(Emulator::cursorShown.load(), c.cursorShown);
        EXPECT_TRUE(canvas.take().empty());
        // Lets this one step run through to its paint in the paused cases as well, where the pause
        // would otherwise hold the game.
        Emulator::emuRunOneTick = true;
        emu.makeMIDletRepaint();
        // The notification comes before the paint of the same step.
        EXPECT_EQ(canvas.take(), (Log{c.call, "paint"}));
    }
    Emulator::resetForTests();
}

// With no canvas constructed, both handlers must manage without a current one.
TEST(WindowEvents, WithoutCanvasOnlyTheFlagsChange) {
    Emulator::resetForTests();
    FakePresenter emu;
    emu.windowDeactivated();
    EXPECT_TRUE(Emulator::emuMIDletPaused.load());
    EXPECT_EQ(emu.canvasCalls.size(), 0u);
    emu.windowActivated();
    EXPECT_FALSE(Emulator::emuMIDletPaused.load());
    Emulator::resetForTests();
}

// The real window thread (this test's main thread) and a game thread.
class WindowThreads : public Window {
protected:
    // A 64 x 48 canvas in a window.
    void openWindow() {
        Emulator::initialStartup = false;
        Emulator::canvasWidth = 64;
        Emulator::canvasHeight = 48;
        // SetUp has already called emuInit once; this second call runs with the 64 x 48 size in
        // place.
        emu->emuInit();
        emu->setupWindow(false);
        // A failed ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_NE(emu->frame, nullptr);
    }
    // Runs n frame steps on a game thread while this thread is the window's.
    void frameSteps(int n) {
        // Written by the game thread and read by this one, hence atomic.
        std::atomic<bool> done{false};
        lang::Thread game = lang::startThread([&] {
            for (int i = 0; i < n; ++i) emu->makeMIDletRepaint();
            done = true;
        });
        // This thread keeps pumping so that window work belonging to it can go on during the
        // steps. The 20 second limit turns a stuck step into a failed join below instead of an
        // endless loop.
        for (int64_t end = lang::monotonicMillis() + 20000; !done.load() && lang::monotonicMillis() < end;) {
            emu->pumpEvents(10);
        }
        ASSERT_TRUE(game->join(std::chrono::seconds(2)));
    }
};

TEST_F(WindowThreads, FrameStepSwitchesTheScreenAndPresents) {
    openWindow();
    RecordingCanvas canvas;
    // Raises the request; the single frame step that follows both carries out the switch and
    // paints.
    Emulator::setFullScreen(true);
    frameSteps(1);
    EXPECT_TRUE(Emulator::emuFullScreenEnabled.load());
    EXPECT_NE(flags() & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_FALSE(Emulator::emuMakePaint.load());
    EXPECT_EQ(canvas.take(), (Log{"paint"}));
    // The picture has the canvas's width, not the screen's.
    EXPECT_EQ(emu->presenter.pictureWidth(), 64);
}

TEST_F(Window, TheExitLeavesFullScreen) {
    Emulator::initialStartup = false;
    emu->setupWindow(true);
    ASSERT_NE(emu->frame, nullptr) << SDL_GetError();
    ASSERT_NE(flags() & SDL_WINDOW_FULLSCREEN, 0u);
    // Called directly, since a real exit would end the test program before the flags could be
    // read.
    host::runExitHooks();  // what exitProcess does before _exit
    EXPECT_EQ(flags() & SDL_WINDOW_FULLSCREEN, 0u);
}

namespace {
// A host whose activation handler fails.
class FailingHost : public Emulator {
public:
    // Reached through the FOCUS_GAINED event. The message is what the test looks for on standard
    // error.
    void windowActivated() override { throw lang::IllegalStateException("handler fails"); }
};
}  // namespace

TEST(WindowEvents, AFailingHandlerLosesItsEventOnly) {
    Emulator::resetForTests();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The inner block ends the host's life before the video subsystem is shut down.
        FailingHost host;
        Emulator::emuShowDebugInfo = false;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        SDL_Event next{};
        next.type = SDL_WINDOWEVENT;
        // Queued behind the event that fails. Its handler sets the pause flag, which shows that
        // pumping went on after the exception.
        next.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        ASSERT_EQ(SDL_PushEvent(&next), 1);
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(host.pumpEvents(10));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Event exception: handler fails"), std::string::npos);
        EXPECT_TRUE(Emulator::emuMIDletPaused.load());  // the next event was handled
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Emulator::resetForTests();
}

namespace {

// A canvas that fills itself with one colour, which the test may change.
class FillCanvas : public lcdui::Canvas {
public:
    void paint(lcdui::Graphics& g) override {
        g.setColor(colour.load());
        g.fillRect(0, 0, getWidth(), getHeight());
    }
    // Set by the test's thread and read by paint on the game thread.
    std::atomic<int> colour{0x336699};
};

}  // namespace

// Four steps with one colour give one presentation of 48 rows, the canvas's height. The new colour
// changes every row, so three more steps add one presentation and 48 rows, 96 in total.
TEST_F(WindowThreads, AnUnchangedFramePresentsNothingAndAChangedOnePresentsOnce) {
    openWindow();
    FillCanvas canvas;
    frameSteps(4);
    EXPECT_EQ(emu->presenter.presentations(), 1);
    EXPECT_EQ(emu->presenter.rowsUploaded(), 48);
    canvas.colour = 0x996633;
    frameSteps(3);
    EXPECT_EQ(emu->presenter.presentations(), 2);
    EXPECT_EQ(emu->presenter.rowsUploaded(), 96);
    // A new form of the window presents in full once more.
    Emulator::setFullScreen(true);
    frameSteps(2);
    EXPECT_EQ(emu->presenter.presentations(), 3);
}

TEST_F(Window, TheTitleIsTheGamesNameUnlessTheGameSetsOne) {
    struct Case {
        std::optional<std::string> setTitle;
        const char* title;
    };
    // An empty title set by the game is kept as empty and does not fall back to the default name.
    for (const Case& c : {Case{std::nullopt, "FrothFrolic"}, Case{"Bubbles", "Bubbles"}, Case{"", ""}}) {
        SCOPED_TRACE(c.title);
        Emulator::resetForTests();
        Emulator::initStatics();  // the program's start: no title set
        Emulator::initialStartup = false;
        if (emu->frame) SDL_DestroyWindow(emu->frame);
        emu->presenter.close();
        // The fixture's host serves all three cases, so the handle of the destroyed window must
        // not reach setupWindow or TearDown.
        emu->frame = nullptr;
        if (c.setTitle) Emulator::setTitle(*c.setTitle);
        emu->setupWindow(false);
        ASSERT_NE(emu->frame, nullptr) << SDL_GetError();
        EXPECT_STREQ(SDL_GetWindowTitle(emu->frame), c.title);
        emu->toggleScreen();
        emu->toggleScreen();  // back to a window, which takes the title again
        EXPECT_STREQ(SDL_GetWindowTitle(emu->frame), c.title);
    }
}

TEST_F(Window, ARebuildUnderAStillPointerReportsNoMotion) {
    Emulator::initialStartup = false;
    emu->setupWindow(false);
    ASSERT_NE(emu->frame, nullptr) << SDL_GetError();
    // Puts the window's origin at (112, 84), so its point (400, 300) is the screen's (512, 384).
    SDL_SetWindowPosition(emu->frame, 112, 84);
    auto motion = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        emu->handleEvent(e);
        // Taking the mailbox's content after each event ties the answer to that event.
        return emu->mailbox.take().moved;
    };
    EXPECT_TRUE(motion(400, 300));  // the player's: the screen's (512, 384)
    emu->toggleScreen();            // full screen at the display's origin
    int x = -1, y = -1;
    SDL_GetWindowPosition(emu->frame, &x, &y);
    // The screen points used below equal window points just when the origin is (0, 0).
    ASSERT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
    // SDL puts the pointer back at its point of the window, or the window
    // moved under it: neither is the player's.
    EXPECT_FALSE(motion(400, 300));
    EXPECT_FALSE(motion(512, 384));
    EXPECT_TRUE(motion(513, 384));  // the player moves
    // The same point was refused two events earlier. Once the player has moved by a pixel, going
    // back there counts as motion.
    EXPECT_TRUE(motion(512, 384));
    emu->toggleScreen();  // a window again, under the still pointer
    // The pointer's last point in the full-screen window, reported again by the new one.
    EXPECT_FALSE(motion(512, 384));
    EXPECT_TRUE(motion(100, 100));
}
