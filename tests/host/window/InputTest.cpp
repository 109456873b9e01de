/*
 * Calls the emulator's key, mouse and SDL event handlers as a window thread would, and compares
 * the text lines a recording canvas logs. Handlers only queue or post; the canvas hears of them
 * when a test calls deliverCanvasCalls for keys and enter or exit, or deliverPointerEvents for
 * buttons, drags and the wheel. Taking the log empties it, so each comparison covers what came
 * since the last one. The emulator's settings are static and shared by all tests, hence the reset
 * before and after each.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "FakePresenter.h"
#include "host/Emulator.h"
#include "host/Launch.h"

using host::Emulator;
using testsupport::FakePresenter;
using testsupport::RecordingCanvas;
using Log = std::vector<std::string>;

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        emu = std::make_unique<FakePresenter>();
        emu->emuInit();
        canvas = std::make_unique<RecordingCanvas>();
    }
    void TearDown() override { Emulator::resetForTests(); }
    // The canvas calls the window thread has queued, as the next frame step
    // delivers them.
    Log delivered() {
        // Queued calls must run before the log is taken, else the log would still lack them.
        emu->deliverCanvasCalls();
        return canvas->take();
    }
    void tap(int32_t key) {
        emu->keyPressed(key);
        emu->keyReleased(key);
    }
    std::unique_ptr<FakePresenter> emu;
    std::unique_ptr<RecordingCanvas> canvas;
};

// An empty optional means that the event yields no code, so the canvas is told nothing for it.
struct KeyCase {
    int32_t key;
    std::optional<int> press;
    std::optional<int> release;
};

void expectKeyTable(const std::vector<KeyCase>& table) {
    for (const KeyCase& c : table) {
        // Puts the key's name into any failure message, since the loop's expectations share the
        // same two lines.
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        EXPECT_EQ(Emulator::pressCode(c.key), c.press);
        EXPECT_EQ(Emulator::releaseCode(c.key), c.release);
    }
}

}  // namespace

// Digits give their ASCII codes, and letters their upper-case ones on press alone. On the keypad 2
// and 8 trade places: SDLK_KP_2 gives 56, the code of '8', and SDLK_KP_8 gives 50, that of '2'.
// The other keypad digits keep their own codes.
TEST_F(Input, GenericKeyTable) {
    const std::optional<int> none;
    expectKeyTable({
        {SDLK_BACKSPACE, 1000, none},
        {SDLK_RETURN, -5, -5},
        {SDLK_LCTRL, 35, none},
        {SDLK_RCTRL, 35, none},
        {SDLK_ESCAPE, -6, none},
        {SDLK_SPACE, -5, -5},
        {SDLK_LEFT, -3, -3},
        {SDLK_UP, -1, -1},
        {SDLK_RIGHT, -4, -4},
        {SDLK_DOWN, -2, -2},
        {SDLK_0, 48, 48},
        {SDLK_5, 53, 53},
        {SDLK_9, 57, 57},
        {SDLK_KP_0, 48, 48},
        {SDLK_KP_1, 49, 49},
        {SDLK_KP_2, 56, 56},
        {SDLK_KP_3, 51, 51},
        {SDLK_KP_4, 52, 52},
        {SDLK_KP_5, 53, 53},
        {SDLK_KP_6, 54, 54},
        {SDLK_KP_7, 55, 55},
        {SDLK_KP_8, 50, 50},
        {SDLK_KP_9, 57, 57},
        {SDLK_a, 'A', none},
        {SDLK_z, 'Z', none},
        {SDLK_F2, 1004, none},
        {SDLK_F3, 1005, none},
        {SDLK_F11, 1003, none},
        {SDLK_F12, 35, none},
        {SDLK_DELETE, 1001, none},
        {SDLK_LALT, none, none},
        {SDLK_F1, none, none},
        {SDLK_TAB, none, none},
        {SDLK_KP_MULTIPLY, none, none},
    });
}

// The table is looked up per event, so a map applied after emuInit still takes effect. Arrows
// change codes while Return and the keypad keep theirs; Escape now gives -1, which is Up in the
// generic table.
TEST_F(Input, SecondKeyMapIsReadAtEveryEvent) {
    host::Launch::applyKeyMap("SI-SL55");
    const std::optional<int> none;
    expectKeyTable({
        {SDLK_UP, -59, -59},
        {SDLK_DOWN, -60, -60},
        {SDLK_LEFT, -61, -61},
        {SDLK_RIGHT, -62, -62},
        {SDLK_RETURN, -5, -5},
        {SDLK_ESCAPE, -1, none},
        {SDLK_KP_8, 50, 50},
    });
}

TEST_F(Input, AutoRepeatOfAHeldKeyIsIgnoredExceptForF2F3F11) {
    emu->keyPressed(SDLK_a);  // the first press after start always passes
    emu->keyPressed(SDLK_a);
    emu->keyPressed(SDLK_a);
    EXPECT_EQ(delivered(), (Log{"keyPressed 65"}));
    emu->keyReleased(SDLK_a);
    emu->keyPressed(SDLK_a);
    EXPECT_EQ(delivered(), (Log{"keyPressed 65"}));  // letters send nothing on release

    // These three pass the filter on every press, so two presses without a release give two calls.
    // Their release sends nothing, otherwise the next round would count three.
    for (int32_t f : {SDLK_F2, SDLK_F3, SDLK_F11}) {
        emu->keyPressed(f);
        emu->keyPressed(f);
        EXPECT_EQ(delivered().size(), 2u);
        emu->keyReleased(f);
    }

    tap(SDLK_KP_8);
    tap(SDLK_ESCAPE);
    EXPECT_EQ(delivered(), (Log{"keyPressed 50", "keyReleased 50", "keyPressed -6"}));
}

// Any release clears the remembered key, not just the release of the key that is held. Down was
// not pressed here, yet its release is sent and lets the second Up through.
TEST_F(Input, ReleaseOfAnotherKeyReopensTheFilter) {
    emu->keyPressed(SDLK_UP);
    emu->keyReleased(SDLK_DOWN);
    emu->keyPressed(SDLK_UP);
    EXPECT_EQ(delivered(), (Log{"keyPressed -1", "keyReleased -2", "keyPressed -1"}));
}

TEST_F(Input, KeysWithoutCanvasAreDropped) {
    Emulator::canvas = nullptr;
    tap(SDLK_5);
    // The canvas is back before delivery, so an empty log shows that the keys were dropped when
    // they arrived and not merely held up in the queue.
    Emulator::canvas = canvas.get();
    EXPECT_TRUE(delivered().empty());
}

TEST_F(Input, CanvasPointIsClientAreaOverZoomClamped) {
    struct Case {
        int zoom, x, y, cx, cy;
    };
    // Division comes first, then the clamp to 0..799 by 0..599. At zoom 3, 2399 / 3 gives 799 and
    // 5 / 3 gives 1, both rounded down; at zoom 1, 900 is cut to 799 and -4 raised to 0. Zoom 0
    // acts as 1, which avoids a division by zero.
    for (Case c : std::vector<Case>{{1, 0, 0, 0, 0},
                                    {1, 6, 29, 6, 29},
                                    {1, 900, 700, 799, 599},
                                    {1, -4, -9, 0, 0},
                                    {2, 100, 100, 50, 50},
                                    {2, 1599, 1199, 799, 599},
                                    {3, 2399, 5, 799, 1},
                                    {0, 10, 10, 10, 10}}) {
        Emulator::canvasZoom = c.zoom;
        EXPECT_EQ(Emulator::canvasPoint(c.x, c.y), std::make_pair(c.cx, c.cy)) << c.zoom << " " << c.x;
    }
}

// With this mouse type x loses 1 before the clamp and y is unchanged: 3 becomes 2, while 0 becomes
// -1 and is clamped to 0. Full screen makes no difference to it.
TEST_F(Input, BrowserEditionKeepsItsContainerOffsets) {
    Emulator::smMouseType = Emulator::MOUSE_TYPE_APPLET;
    Emulator::emuFullScreenEnabled = false;
    EXPECT_EQ(Emulator::canvasPoint(3, 3), std::make_pair(2, 3));
    EXPECT_EQ(Emulator::canvasPoint(0, 0), std::make_pair(0, 0));
    Emulator::emuFullScreenEnabled = true;
    EXPECT_EQ(Emulator::canvasPoint(10, 10), std::make_pair(9, 10));
}

TEST_F(Input, ButtonsAndWheel) {
    emu->mousePressed(2, 5, 5);  // middle button: nothing
    emu->mouseReleased(2, 5, 5);
    emu->deliverPointerEvents();
    EXPECT_TRUE(canvas->take().empty());

    emu->mouseMoved(7, 8, true);  // a middle-button drag
    emu->deliverPointerEvents();
    EXPECT_EQ(canvas->take(), (Log{"pointerDragged 7 8"}));

    // Two presses before one delivery merge into one: the later position wins, but the
    // right-button mark of the first stays until delivered. The next press shows that delivery
    // clears it.
    emu->mousePressed(3, 1, 1);
    emu->mousePressed(1, 2, 2);
    emu->deliverPointerEvents();
    EXPECT_EQ(canvas->take(), (Log{"pointerPressed 2 2 right"}));
    emu->mousePressed(1, 3, 3);
    emu->deliverPointerEvents();
    EXPECT_EQ(canvas->take(), (Log{"pointerPressed 3 3"}));

    emu->mouseWheelMoved(-1, false);  // block scrolling
    emu->deliverPointerEvents();
    EXPECT_TRUE(canvas->take().empty());

    // Wheel moves merge too, and the last direction wins. The sum here is -2, which would be up,
    // yet the result is down because +1 came last. The position is that of the last press, 3 3.
    emu->mouseWheelMoved(-1, true);
    emu->mouseWheelMoved(-2, true);
    emu->mouseWheelMoved(1, true);
    emu->deliverPointerEvents();
    EXPECT_EQ(canvas->take(), (Log{"wheelScrolled 3 3 down"}));
    emu->mouseWheelMoved(-1, true);
    emu->deliverPointerEvents();
    EXPECT_EQ(canvas->take(), (Log{"wheelScrolled 3 3 up"}));
}

// A drag and a press write no line, so only two of the four calls show up. The logged position is
// already clamped: 900 becomes 799.
TEST_F(Input, ReleaseAndPlainMotionWriteDebugLines) {
    Emulator::emuMIDletStarted = true;
    Emulator::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    emu->mouseReleased(1, 12, 13);
    emu->mouseMoved(900, 3, false);
    emu->mouseMoved(4, 4, true);
    emu->mousePressed(1, 4, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[EMU - mouseReleased - (12x13)]\n[EMU - mouseMoved - (799x3)]\n");
}

TEST_F(Input, EnterAndExitReachTheCanvasAndAFailureIsLogged) {
    struct Failing : RecordingCanvas {
        void pointerEntered() override { throw lang::RuntimeException("no entry"); }
    };
    emu->mouseEntered();
    emu->mouseExited();
    EXPECT_EQ(delivered(), (Log{"pointerEntered", "pointerExited"}));
    // No assignment to Emulator::canvas is needed; constructing the canvas is enough to make it
    // the one that receives calls.
    Failing failing;
    Emulator::emuMIDletStarted = true;
    Emulator::emuShowDebugInfo = true;
    emu->mouseEntered();
    // Capture starts after the event is queued, so the text can only come from the delivery, where
    // the exception is caught and logged instead of reaching the caller.
    testing::internal::CaptureStdout();
    emu->deliverCanvasCalls();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[EMU pointer no entry]\n");
}

// SDL events as the window thread receives them.
TEST_F(Input, SdlEventsAreTranslated) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_KP_2;
    // Key events pass only while this flag is set; the end of the test clears it and expects
    // silence.
    emu->keyHandlerRegistered = true;
    emu->handleEvent(e);
    e.type = SDL_KEYUP;
    emu->handleEvent(e);
    EXPECT_EQ(delivered(), (Log{"keyPressed 56", "keyReleased 56"}));

    // At zoom 2 the press at 21, 41 lands on 10, 20, rounded down. The wheel event below carries
    // no position of its own here and reports that same point.
    Emulator::canvasZoom = 2;
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    b.button.x = 21;
    b.button.y = 41;
    emu->handleEvent(b);
    emu->deliverPointerEvents();
    EXPECT_EQ(canvas->take(), (Log{"pointerPressed 10 20 right"}));

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 1;  // away from the user
    emu->handleEvent(w);
    emu->deliverPointerEvents();
    EXPECT_EQ(canvas->take(), (Log{"wheelScrolled 10 20 up"}));
    w.wheel.y = 0;
    w.wheel.x = 3;  // sideways
    emu->handleEvent(w);
    emu->deliverPointerEvents();
    EXPECT_TRUE(canvas->take().empty());

    emu->keyHandlerRegistered = false;  // between teardown and setup
    // The key was released earlier, so the repeat filter would let this press through; only the
    // cleared flag can stop it.
    e.type = SDL_KEYDOWN;
    emu->handleEvent(e);
    EXPECT_TRUE(delivered().empty());
}

TEST(InputThreads, MailboxTakesAreWhole) {
    Emulator::resetForTests();
    FakePresenter emu;
    std::atomic<bool> done{false};
    lang::Thread writer = lang::startThread([&] {
        // Both coordinates of a press are equal, so a take that mixed two presses would show x
        // different from y.
        for (int i = 0; i < 20000; ++i) emu.mailbox.press(i % 100, i % 100, (i & 1) != 0);
        done = true;
    });
    int taken = 0;
    // The flag is set after the last press, so once it reads true a look at the mailbox finds any
    // press still waiting. Presses overwrite one another, so the number taken may be far below
    // 20000.
    while (!done.load() || emu.mailbox.peek().pressed) {
        auto d = emu.mailbox.take();
        if (d.pressed) {
            ++taken;
            EXPECT_EQ(d.x, d.y);
        }
    }
    EXPECT_TRUE(writer->join(std::chrono::seconds(5)));
    EXPECT_GT(taken, 0);
    Emulator::resetForTests();
}
