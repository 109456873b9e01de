/*
 * Checks the lcdui canvas, display and command classes against the host they rest on. Canvases
 * read their size, key map and drawing context from static Emulator state, and constructing a
 * canvas makes it the current one, so the order of construction matters. A repaint or flush runs
 * through to the FakePresenter, which counts presentations. The fixture resets the static state
 * around each test.
 */
#include <gtest/gtest.h>

#include "FakePresenter.h"
#include "host/Emulator.h"
#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/Command.h"
#include "profile/lcdui/Display.h"
#include "profile/lcdui/GameCanvas.h"

using host::Emulator;
using testsupport::FakePresenter;
using testsupport::RecordingCanvas;
using Log = std::vector<std::string>;

namespace {

class TestGameCanvas : public lcdui::GameCanvas {
public:
    TestGameCanvas() : lcdui::GameCanvas(true) {}
};

class CanvasClasses : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        emu = std::make_unique<FakePresenter>();
        emu->emuInit();
    }
    // Runs while emu still exists, since gtest destroys the fixture's members after TearDown.
    void TearDown() override { Emulator::resetForTests(); }
    std::unique_ptr<FakePresenter> emu;
};

}  // namespace

// Constructing the first canvas logs its classes from the base downwards. The second canvas and
// the second getDisplay add nothing, and neither does the Command.
TEST_F(CanvasClasses, FirstUseLogsEachClassOnce) {
    Emulator::emuMIDletStarted = true;
    Emulator::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    TestGameCanvas a;
    TestGameCanvas b;
    auto d = lcdui::Display::getDisplay(nullptr);
    lcdui::Display::getDisplay(nullptr);
    lcdui::Command c(u"OK", lcdui::Command::OK, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[EMU class Opened: javax.microedition.lcdui.Displayable]\n"
              "[EMU class Opened: javax.microedition.lcdui.Canvas]\n"
              "[EMU class Opened: javax.microedition.lcdui.Game.GameCanvas]\n"
              "[EMU class Opened: javax.microedition.lcdui.Display]\n");
}

TEST_F(CanvasClasses, GameActionsFollowTheActiveKeyMap) {
    RecordingCanvas c;
    struct Case {
        int key, action;
    };
    for (Case k : {Case{-1, lcdui::Canvas::UP}, Case{-2, lcdui::Canvas::DOWN}, Case{-3, lcdui::Canvas::LEFT},
                   Case{-4, lcdui::Canvas::RIGHT}, Case{-5, lcdui::Canvas::FIRE}, Case{-6, 0}, Case{-7, 0},
                   Case{'2', 0}, Case{'4', 0}, Case{'5', 0}, Case{'6', 0}, Case{'8', 0}}) {
        EXPECT_EQ(c.getGameAction(k.key), k.action) << k.key;
    }
    Emulator::keypadUp = -59;
    // Both actions now share one key, and UP is found before FIRE.
    Emulator::keypadOk = -59;  // first match wins
    EXPECT_EQ(c.getGameAction(-59), lcdui::Canvas::UP);
    // The key for UP has moved to -59, so -1 no longer means anything.
    EXPECT_EQ(c.getGameAction(-1), 0);
    // There is no lookup from action back to key, even though UP has a key assigned.
    EXPECT_EQ(c.getKeyCode(lcdui::Canvas::UP), 0);
    EXPECT_FALSE(c.getKeyName(-1).has_value());
    EXPECT_TRUE(c.hasPointerEvents());
    EXPECT_FALSE(c.hasPointerMotionEvents() || c.hasRepeatEvents() || c.isDoubleBuffered());
}

TEST_F(CanvasClasses, LastConstructedCanvasIsCurrent) {
    RecordingCanvas first;
    RecordingCanvas second;
    // setCurrent does not change which canvas the host uses: the second, constructed last, stays
    // current.
    lcdui::Display::getDisplay(nullptr)->setCurrent(&first);
    EXPECT_EQ(Emulator::canvas.load(), &second);
    // Called on the first canvas, yet the second is the one that gets painted.
    first.repaint();
    EXPECT_TRUE(first.take().empty());
    EXPECT_EQ(second.take(), (Log{"paint"}));
}

TEST_F(CanvasClasses, RepaintIsOneFrameStepAndTheRegionFormOnlyLogs) {
    RecordingCanvas c;
    c.repaint();
    // The step has run by the time repaint returns, so no waiting is needed.
    EXPECT_EQ(emu->presentations(), 1);
    Emulator::emuMIDletStarted = true;
    Emulator::emuShowDebugInfo = true;
    testing::internal::CaptureStdout();
    c.repaint(0, 0, 10, 10);
    c.serviceRepaints();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[EMU Canvas.repaint(x,y,w,h);]\n");
    // Still 1: neither the region form nor serviceRepaints caused a step.
    EXPECT_EQ(emu->presentations(), 1);
    EXPECT_EQ(c.take(), (Log{"paint"}));
}

TEST_F(CanvasClasses, GameCanvasSharesTheBackBufferContext) {
    TestGameCanvas g;
    auto gfx = g.getGraphics();
    EXPECT_EQ(gfx, g.getGraphics());
    EXPECT_EQ(gfx, Emulator::doubleBufferGfx.load());
    g.flushGraphics();
    g.flushGraphics(1, 2, 3, 4);
    // Both forms present once each, the one with a region included.
    EXPECT_EQ(emu->presentations(), 2);
    EXPECT_EQ(g.getKeyStates(), 0);
    EXPECT_EQ(lcdui::GameCanvas::FIRE_PRESSED, 256);
}

TEST_F(CanvasClasses, SizeFollowsTheHostCanvas) {
    RecordingCanvas c;
    // Set after the canvas was constructed, so the getters must read the host's values on each
    // call.
    Emulator::canvasWidth = 640;
    Emulator::canvasHeight = 480;
    EXPECT_EQ(c.getWidth(), 640);
    EXPECT_EQ(c.getHeight(), 480);
    EXPECT_FALSE(c.isShown());
    EXPECT_FALSE(c.getTitle().has_value());
    EXPECT_EQ(c.getTicker(), nullptr);
}

TEST_F(CanvasClasses, DisplayAndCommandConstants) {
    auto a = lcdui::Display::getDisplay(nullptr);
    // The first object is still held by a, so a different pointer proves that each call makes a
    // new one.
    EXPECT_NE(a, lcdui::Display::getDisplay(nullptr));
    EXPECT_TRUE(a->isColor());
    EXPECT_EQ(a->numColors(), 65536);
    EXPECT_EQ(a->numAlphaLevels(), 1);
    EXPECT_FALSE(a->flashBacklight(10) || a->vibrate(10));
    EXPECT_EQ(a->getCurrent(), nullptr);
    EXPECT_EQ(a->getColor(lcdui::Display::COLOR_BORDER), 0);
    lcdui::Command c(u"short", u"long", lcdui::Command::EXIT, 3);
    // The constructor's arguments are not kept: priority 3 and two labels go in, 0 and no labels
    // come out.
    EXPECT_EQ(c.getCommandType(), 0);
    EXPECT_EQ(c.getPriority(), 0);
    EXPECT_FALSE(c.getLabel().has_value() || c.getLongLabel().has_value());
}

TEST_F(CanvasClasses, CallSeriallyKeepsOnlyTheLastTask) {
    auto d = lcdui::Display::getDisplay(nullptr);
    int runs1 = 0, runs2 = 0;
    d->callSerially([&] { ++runs1; });
    d->callSerially([&] { ++runs2; });
    // Taking the task empties the single slot, so nothing is pending afterwards.
    auto task = Emulator::emuSerially.take();
    ASSERT_TRUE(task);
    task();
    EXPECT_EQ(runs1, 0);
    EXPECT_EQ(runs2, 1);
    EXPECT_FALSE(Emulator::emuSerially.pending());
}

// A null task still has effects before it throws: the waiting task is dropped, at least 500 ms
// pass and the canvas is painted once.
TEST_F(CanvasClasses, CallSeriallyWithoutTaskDropsWaitsPaintsAndFails) {
    RecordingCanvas c;
    auto d = lcdui::Display::getDisplay(nullptr);
    d->callSerially([] {});
    const int64_t start = lang::monotonicMillis();
    EXPECT_THROW(d->callSerially(nullptr), lang::NullPointerException);
    EXPECT_GE(lang::monotonicMillis() - start, 500);
    EXPECT_FALSE(Emulator::emuSerially.pending());
    EXPECT_EQ(c.take(), (Log{"paint"}));
}
