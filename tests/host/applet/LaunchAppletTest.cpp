/*
 * Drives the applet launcher through a headless page, with a scripted MIDlet in place of the game,
 * and checks keys, pointer, pause, erase and shutdown. The fixture's boot() starts the page and
 * waits for the MIDlet, whose game thread loops on repaint() while its canvas logs what it
 * receives. The test thread runs beside the game thread, so the two share atomics, a mutex-guarded
 * log and polling waits. Host state lives in static members of Emulator, so the page has to be
 * destroyed before these are reset for the next test.
 */
#include "host/applet/LaunchApplet.h"

#include "ReportingCanvas.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "TestSupport.h"
#include "host/Emulator.h"
#include "host/Launch.h"
#include "host/applet/HeadlessAppletContainer.h"
#include "host/codec/ByteArray.h"
#include "host/codec/PNGReader.h"
#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"
#include "profile/lcdui/Raster.h"
#include "profile/midlet/MIDlet.h"
#include "profile/midlet/MIDletRegistry.h"
#include "profile/rms/RecordStore.h"

using host::Emulator;
using host::LaunchApplet;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;
// A fill with ERASE_COLOUR leaves pixels whose alpha byte is set, so the expected pixel has it
// or-ed in, while getColor() is compared with the bare constant.
constexpr uint32_t kErased = 0xFF000000u | LaunchApplet::ERASE_COLOUR;

// Quadrants red, green, blue and black over the canvas; logs what reaches it.
class PatternCanvas : public testsupport::ReportingCanvas<lcdui::Canvas> {
public:
    // The count goes up before the drawing check, so a paint counts even while drawing is off.
    // With drawing off the back buffer keeps its content, which the erase tests need to find the
    // erased pixels in later frames.
    void paint(lcdui::Graphics& g) override {
        ++paints;
        if (!drawing.load()) return;
        const int w = Emulator::canvasWidth, h = Emulator::canvasHeight;
        testsupport::paintQuadrants(g, w, h);
    }
    void wheelScrolled(int, int, bool) override { add("wheelScrolled"); }
    // A key handler that takes its time, while slowKeyMillis is set.
    void keyPressed(int k) override {
        // Read once, so the check and the sleep use the same value even if a test changes the
        // setting in between. At 0 the key goes straight to the log.
        if (const int ms = slowKeyMillis.load()) {
            {
                std::lock_guard lock(mutex);
                keyThread = lang::currentThread();
            }
            // Raised after keyThread is stored and before the sleep: a test that sees it true
            // finds the thread recorded and the handler still busy for about the whole delay.
            inSlowKey = true;
            lang::sleepMillis(ms);
        }
        // Passed on after the sleep, so the key's line in the log shows that the slow handler ran
        // on to its end.
        ReportingCanvas::keyPressed(k);
    }
    // Static, so that a test can set it before the MIDlet has made its canvas. TearDown puts it
    // back to 0.
    static inline std::atomic<int> slowKeyMillis{0};
    std::atomic<bool> inSlowKey{false};
    lang::Thread keyThread;  // the thread of the slow key handler; under mutex

    void add(const std::string& s) {
        std::lock_guard lock(mutex);
        log.push_back(s);
    }
    // Puts the base class's lines into the same log as wheel events and markers, so one take()
    // returns them in their order of arrival.
    void report(const std::string& line) override { add(line); }
    // Copies and empties the log under one lock, so a line added by the game thread meanwhile is
    // neither lost nor returned twice.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex);
        return std::exchange(log, {});
    }
    // Matches a whole line and leaves it in the log. "pointerPressed 0 499" would not match
    // "pointerPressed 0 499 right".
    bool has(const std::string& s) {
        std::lock_guard lock(mutex);
        return std::find(log.begin(), log.end(), s) != log.end();
    }

    std::atomic<int> paints{0};
    std::atomic<bool> drawing{true};
    // Guards log as well as keyThread. It is not recursive, so add, take and has, which lock it
    // themselves, must not be called while it is held.
    std::mutex mutex;
    std::vector<std::string> log;
};

// The game's stand-in: a game thread that repaints until the exit flag or
// destroyApp ends it, counting the repaints that returned.
class AppletMidlet : public midlet::MIDlet {
public:
    AppletMidlet() { last = this; }
    // Clears last only if it still points here, so a late destructor does not wipe out the pointer
    // to a newer MIDlet.
    ~AppletMidlet() override {
        AppletMidlet* self = this;
        last.compare_exchange_strong(self, nullptr);
    }
    void startApp() override {
        // Set before the hold below and cleared at the very end, so a test can tell that startApp
        // is running, and destroyApp can record an overlap with it.
        inStartApp = true;
        while (holdStartApp.load()) lang::sleepMillis(2);
        owned = std::make_unique<PatternCanvas>();  // kept past destroy, as the host expects
        // Published once the canvas is complete; the game thread started next and the tests reach
        // the canvas through this atomic pointer.
        canvas = owned.get();
        game = lang::startThread(
            [this] {
                while (holdFirstRepaint.load()) lang::sleepMillis(2);
                while (!quit.load() && !Emulator::emuForceExit.load()) {
                    if (drawsBeforeRepaint.load()) drawOwnFrame();
                    canvas.load()->repaint();
                    // repaint() returns when its frame step is over, so the count stands still
                    // while the pause or a stopped page holds the step. settledReturns() and the
                    // tests of both rely on this.
                    ++returns;
                    lang::sleepMillis(1);
                }
            },
            "game");
        inStartApp = false;
    }
    void pauseApp() override {}
    void appEventOccurred(int) override {}
    void destroyApp(bool) override {
        if (inStartApp.load()) destroyedInStartApp = true;
        ++destroyCalls;
        destroyed = true;
        // Has to come before the join: without it the game loop would have no reason to end here
        // and the join would use up its whole time.
        quit = true;
        // The wait is bounded. With 20 ms it gives up while a slow key handler is still running,
        // and destroyApp goes on beside a live game thread. game is empty if startApp has not got
        // as far as starting it.
        if (game) game->join(std::chrono::milliseconds(gameJoinMillis.load()));
        throw lang::RuntimeException("destroyApp fails");  // the applet ignores it
    }
    // As the kit does: the whole frame drawn through the back buffer's
    // Graphics before the frame step, and checked right after.
    void drawOwnFrame() {
        auto gfx = Emulator::doubleBufferGfx.load();
        auto image = Emulator::doubleBufferImg.load();
        gfx->setColor(0x00FF00);
        gfx->fillRect(0, 0, Emulator::canvasWidth, Emulator::canvasHeight);
        // Pixel 0 was filled green just above, so another value means that something else drew in
        // between. An erase landing there would leave kErased and count as one lost fill.
        if (image->pixels()[0] != kGreen) ++lostFills;
        ++ownFrames;
    }

    // Test switches, read by the next MIDlet.
    static inline std::atomic<bool> holdStartApp{false};
    // Keeps the game thread out of its first repaint, so that a test can queue a key which the
    // first frame step is then sure to meet.
    static inline std::atomic<bool> holdFirstRepaint{false};
    static inline std::atomic<int> gameJoinMillis{10000};

    static std::atomic<AppletMidlet*> last;
    std::unique_ptr<PatternCanvas> owned;
    std::atomic<PatternCanvas*> canvas{nullptr};
    lang::Thread game;
    std::atomic<int> returns{0};
    std::atomic<bool> quit{false};
    std::atomic<bool> destroyed{false};
    std::atomic<bool> inStartApp{false};
    std::atomic<bool> destroyedInStartApp{false};
    std::atomic<int> destroyCalls{0};
    std::atomic<bool> drawsBeforeRepaint{false};
    std::atomic<int> ownFrames{0};
    std::atomic<int> lostFills{0};
};
std::atomic<AppletMidlet*> AppletMidlet::last{nullptr};

// Polls every 2 ms and returns false on timeout, for the caller to assert on. The condition is
// tested before the clock, so one that already holds passes whatever the time limit. The clock is
// monotonic, so changes of the system time do not matter.
bool waitUntil(const std::function<bool()>& done, int millis = 10000) {
    const int64_t end = lang::monotonicMillis() + millis;
    while (!done()) {
        if (lang::monotonicMillis() > end) return false;
        lang::sleepMillis(2);
    }
    return true;
}

// Waits until the game's repaints stop returning for a while; the count then.
int settledReturns(AppletMidlet& m) {
    int last = m.returns.load();
    // Thirty unchanged polls in a row, 10 ms apart, make at least 300 ms of quiet. A change at the
    // twentieth poll sets the count back to 0 and thirty more are needed. There is no time limit,
    // so the frame step must already be held when this is called, or the loop goes on.
    for (int quiet = 0; quiet < 30;) {
        lang::sleepMillis(10);
        const int now = m.returns.load();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    return last;
}

// Counts the threads of the whole process: Linux keeps one entry per thread in this directory.
// Tests therefore compare with a count taken before the page was started, not with a fixed number.
int threadCount() {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)e;
        ++n;
    }
    return n;
}

class BrowserEdition : public ::testing::Test {
protected:
    // Runs after the page is built but before init, so the registry already has AppletMidlet under
    // the game's class name when the host looks for its MIDlet.
    void SetUp() override {
        Emulator::resetForTests();
        rms::RecordStore::resetForTests();
        midlet::MIDletRegistry::clearForTests();
        midlet::registerMIDlet<AppletMidlet>(host::Launch::MIDLET_CLASS);
    }
    // The switches go back first: a startApp or a game thread still held by one of them could not
    // finish while the page is being destroyed.
    void TearDown() override {
        PatternCanvas::slowKeyMillis = 0;
        AppletMidlet::holdStartApp = false;
        AppletMidlet::holdFirstRepaint = false;
        AppletMidlet::gameJoinMillis = 10000;
        // A test that left early through a failed ASSERT has not destroyed its page, so that is
        // done here, before the statics its threads use are reset.
        if (!destroyed) {
            page.stop();
            page.destroy();
        }
        midlet::MIDletRegistry::clearForTests();
        rms::RecordStore::resetForTests();
        Emulator::resetForTests();
    }
    // init and start, then waits until the game has presented two frames.
    AppletMidlet& boot() {
        page.init();
        page.start();
        // last is set in the constructor but canvas only inside startApp, so both are awaited
        // before the canvas is used.
        EXPECT_TRUE(waitUntil([] { return AppletMidlet::last.load() && AppletMidlet::last.load()->canvas; }));
        midlet = AppletMidlet::last.load();
        EXPECT_TRUE(waitUntil([&] { return midlet->returns.load() >= 2; }));
        return *midlet;
    }
    void destroy() {
        page.stop();
        page.destroy();
        destroyed = true;
    }
    // Queues a marker behind the keys sent so far and waits for it, so that
    // all of them have reached the canvas.
    std::vector<std::string> drainKeys() {
        // The marker takes the same queue as the keys, which the game thread works off in order.
        // This also works under the pause, as the erase test shows. The cast holds because
        // startApp makes this canvas as a PatternCanvas.
        Emulator::em.load()->canvasCalls.post(midlet->canvas.load(), [](lcdui::Canvas& c) {
            static_cast<PatternCanvas&>(c).add("marker");
        });
        EXPECT_TRUE(waitUntil([&] { return midlet->canvas.load()->has("marker"); }));
        auto log = midlet->canvas.load()->take();
        // The marker was queued last, so dropping the end leaves the keys. take() has emptied the
        // log, so a second drain in the same test starts afresh.
        if (!log.empty()) log.pop_back();
        return log;
    }

    testsupport::TempDir dir;
    testsupport::ScopedChdir cd{dir.path()};
    LaunchApplet applet;
    // Declared after the applet it refers to, so it is destroyed before it. In the same way cd
    // goes before dir.
    host::HeadlessAppletContainer page{applet, LaunchApplet::CANVAS_WIDTH, LaunchApplet::CANVAS_HEIGHT, {{"lang", "en"}}};
    AppletMidlet* midlet = nullptr;
    bool destroyed = false;
};

using BrowserEditionThreads = BrowserEdition;

}  // namespace

TEST_F(BrowserEditionThreads, FixedOptionsNoWindowAndFramesOfTheAppletArea) {
    boot();
    EXPECT_EQ(Emulator::canvasWidth.load(), 550);
    EXPECT_EQ(Emulator::canvasHeight.load(), 500);
    EXPECT_EQ(Emulator::canvasZoom.load(), 1);
    EXPECT_EQ(Emulator::emuHandsetFont, "SE-S700");
    EXPECT_EQ(Emulator::smMouseType.load(), Emulator::MOUSE_TYPE_APPLET);
    EXPECT_FALSE(Emulator::exitAtTheEnd.load());
    // This static holds the page's container, not the LaunchApplet.
    EXPECT_EQ(Emulator::applet.load(), &page);
    ASSERT_TRUE(Emulator::em.load());
    EXPECT_EQ(Emulator::em.load()->frame, nullptr);
    EXPECT_FALSE(std::filesystem::exists(host::Launch::LOCK_FILE));
    EXPECT_EQ(page.cursorName(), "invisibleCursor");
    auto cursor = page.cursorImage();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->width, 16);
    EXPECT_EQ(cursor->height, 16);
    // Zero includes the alpha byte, so the whole 16 by 16 cursor is transparent.
    EXPECT_TRUE(std::all_of(cursor->pixels.begin(), cursor->pixels.end(), [](uint32_t p) { return p == 0; }));
    EXPECT_EQ(applet.getParameter("lang"), "en");

    const int seen = page.frameCount();
    ASSERT_TRUE(page.waitForFrames(seen, 10000));
    const lang::Bytes png = page.lastFramePng();
    host::ByteArray in(png);
    auto frame = host::PNGReader().read(in);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 550);
    ASSERT_EQ(frame->height, 500);
    // Pixels lie row by row, 550 to a row: (0, 250) is index 137500.
    auto at = [&](int x, int y) { return frame->pixels[size_t(y) * 550 + size_t(x)]; };
    EXPECT_EQ(at(0, 0), kRed);
    // Half of 550 by 500 is 275 by 250, so (274, 249) is the last red pixel and green starts at x
    // 275, blue at y 250. The pairs at the borders would show a frame shifted by one pixel.
    EXPECT_EQ(at(274, 249), kRed);
    EXPECT_EQ(at(275, 0), kGreen);
    EXPECT_EQ(at(549, 249), kGreen);
    EXPECT_EQ(at(0, 250), kBlue);
    EXPECT_EQ(at(549, 499), kBlack);

    // The page context shows the MIDlet's platform requests.
    midlet->platformRequest("http://example.com/froth");
    EXPECT_THAT(page.documents(), ElementsAre("http://example.com/froth _blank"));
}

TEST_F(BrowserEditionThreads, KeyTableSendsFixedCodesOnPressAndRelease) {
    boot();
    struct Case {
        int32_t key;
        int code;  // 0: the key sends nothing
    };
    // Several keys share a code: z and Delete both send -6. Digits send their ASCII code from
    // either block, so 5 sends 53 and keypad 7 sends 55; v sends '#' (35) and c sends '*' (42).
    const Case cases[] = {
        {SDLK_z, -6}, {SDLK_DELETE, -6}, {SDLK_x, -7}, {SDLK_PAGEDOWN, -7}, {SDLK_v, 35},
        {SDLK_c, 42}, {SDLK_0, 48}, {SDLK_5, 53}, {SDLK_KP_0, 48}, {SDLK_KP_2, 50},
        {SDLK_KP_8, 56}, {SDLK_KP_7, 55}, {SDLK_KP_9, 57}, {SDLK_UP, -1}, {SDLK_DOWN, -2},
        {SDLK_LEFT, -3}, {SDLK_RIGHT, -4}, {SDLK_RETURN, -5}, {SDLK_KP_ENTER, -5}, {SDLK_a, 0},
        {SDLK_q, 0}, {SDLK_ESCAPE, 0}, {SDLK_SPACE, 0}, {SDLK_BACKSPACE, 0}, {SDLK_TAB, 0},
        {SDLK_F1, 0}, {SDLK_F2, 0}, {SDLK_F11, 0}, {SDLK_F12, 0}, {SDLK_LCTRL, 0},
    };
    std::vector<std::string> want;
    for (const Case& c : cases) {
        page.keyPress(c.key);
        page.keyRelease(c.key);
        // Keys with code 0 add nothing to the expected list, so a stray event from one of them
        // makes the comparison below fail.
        if (c.code != 0) {
            want.push_back("keyPressed " + std::to_string(c.code));
            want.push_back("keyReleased " + std::to_string(c.code));
        }
    }
    EXPECT_EQ(drainKeys(), want);

    // The soft keys follow the host's soft-key codes at every event.
    Emulator::leftSoftkey = -21;
    Emulator::rightSoftkey = -22;
    page.keyPress(SDLK_z);
    page.keyRelease(SDLK_PAGEDOWN);
    EXPECT_THAT(drainKeys(), ElementsAre("keyPressed -21", "keyReleased -22"));

    // No filter of the desktop's auto-repeat: a held key repeats its press.
    for (int i = 0; i < 3; ++i) page.keyPress(SDLK_KP_2);
    page.keyRelease(SDLK_KP_2);
    EXPECT_THAT(drainKeys(), ElementsAre("keyPressed 50", "keyPressed 50", "keyPressed 50", "keyReleased 50"));
}

TEST_F(BrowserEditionThreads, ButtonsAndPlainMotionReachTheCanvasDragsAndWheelDoNot) {
    boot();
    PatternCanvas& canvas = *midlet->canvas.load();
    // The applet's net offset is one pixel to the left.
    page.mouseMove(100, 50);
    // Motion with no button held arrives as pointerDragged, with x 100 turned into 99. Each
    // pointer event that should arrive is awaited before the next is sent.
    ASSERT_TRUE(waitUntil([&] { return canvas.has("pointerDragged 99 50"); }));
    page.mousePress(1, 10, 20);
    ASSERT_TRUE(waitUntil([&] { return canvas.has("pointerPressed 9 20"); }));
    page.mouseMove(200, 210, 1);
    page.mouseWheel(-1);
    // The drag and the wheel should leave no line, so there is nothing to wait for. Three more
    // paints give a wrongly delivered event time to reach the log before the release.
    const int paints = canvas.paints.load();
    ASSERT_TRUE(waitUntil([&] { return canvas.paints.load() >= paints + 3; }));
    page.mouseRelease(1, 30, 40);
    ASSERT_TRUE(waitUntil([&] { return canvas.has("pointerReleased 29 40"); }));
    page.mousePress(3, 0, 600);
    // Positions are held to the canvas after the offset: x 0 - 1 becomes 0, and y 600 becomes 499.
    // Button 3 adds "right" to the press but not to the release.
    ASSERT_TRUE(waitUntil([&] { return canvas.has("pointerPressed 0 499 right"); }));
    page.mousePress(2, 5, 5);  // the middle button counts for nothing
    page.mouseRelease(3, 0, 600);
    ASSERT_TRUE(waitUntil([&] { return canvas.has("pointerReleased 0 499"); }));
    // The exact list is what shows that the drag, the wheel and the middle button left nothing
    // behind.
    EXPECT_THAT(canvas.take(), ElementsAre("pointerDragged 99 50", "pointerPressed 9 20", "pointerReleased 29 40",
                                           "pointerPressed 0 499 right", "pointerReleased 0 499"));

    page.mouseExit();
    EXPECT_FALSE(Emulator::emuHasFocus.load());
    page.mouseEnter();
    EXPECT_TRUE(Emulator::emuHasFocus.load());
    page.focus(false);  // no focus handler: nothing happens
    EXPECT_TRUE(Emulator::emuHasFocus.load());
}

TEST_F(BrowserEditionThreads, PauseKeyHoldsOneTickPassesOneFrameAndPauseAgainResumes) {
    AppletMidlet& m = boot();
    page.keyRelease(SDLK_d);  // the debug log on
    ASSERT_TRUE(Emulator::emuShowDebugInfo.load());
    testing::internal::CaptureStdout();
    page.keyPress(SDLK_p);
    EXPECT_FALSE(Emulator::emuMIDletPaused.load());  // presses do nothing
    page.keyRelease(SDLK_p);
    EXPECT_TRUE(Emulator::emuMIDletPaused.load());
    // The base for the next checks: the count has stopped, so each later return is due to a tick
    // or to the end of the pause.
    const int held = settledReturns(m);
    page.keyRelease(SDLK_t);
    ASSERT_TRUE(waitUntil([&] { return m.returns.load() == held + 1; }));
    // Reaching held + 1 does not rule out a second step soon after, so the count has to settle at
    // that value too.
    EXPECT_EQ(settledReturns(m), held + 1);  // and the next frame holds again
    page.keyRelease(SDLK_p);
    EXPECT_FALSE(Emulator::emuMIDletPaused.load());
    // More than five further returns cannot come from a single tick: the game runs freely again.
    EXPECT_TRUE(waitUntil([&] { return m.returns.load() > held + 5; }));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("[EMU Paused!]\n"));
    // The first and the last match are at the same place only if the text occurs once, so neither
    // the hold, the tick nor the resuming printed it again.
    EXPECT_EQ(out.find("[EMU Paused!]"), out.rfind("[EMU Paused!]"));  // only when it becomes paused

    page.keyRelease(SDLK_d);
    EXPECT_FALSE(Emulator::emuShowDebugInfo.load());
}

TEST_F(BrowserEditionThreads, EraseOnReleaseFillsTheBackBufferAndShowsAtTheNextPresentation) {
    AppletMidlet& m = boot();
    // Paused first, so that no paint covers the erased buffer before it is checked.
    page.keyRelease(SDLK_p);
    settledReturns(m);
    auto image = Emulator::doubleBufferImg.load();
    auto pixel = [&](int x, int y) {
        // The host's threads may use the back buffer at the same time, so each read takes its
        // lock.
        std::lock_guard lock(Emulator::backBufferLock);
        return image->pixels()[size_t(y) * 550 + size_t(x)];
    };
    page.keyPress(SDLK_e);
    EXPECT_EQ(pixel(0, 0), kRed);

    page.keyRelease(SDLK_d);
    testing::internal::CaptureStdout();
    page.keyRelease(SDLK_e);
    drainKeys();  // the erase runs on the game thread, queued with the keys
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("[EMU Screen erased.]\n"));
    EXPECT_EQ(pixel(0, 0), kErased);
    EXPECT_EQ(pixel(549, 499), kErased);
    EXPECT_EQ(Emulator::doubleBufferGfx.load()->getColor(), LaunchApplet::ERASE_COLOUR);  // stays set

    // The pause hold presents every 50 ms: the erased buffer shows.
    const int seen = page.frameCount();
    // Erasing was over before seen was read, so a frame counted after it shows the erased buffer.
    ASSERT_TRUE(page.waitForFrames(seen + 1, 10000));
    host::HostImage frame = page.lastFrame();
    EXPECT_TRUE(std::all_of(frame.pixels.begin(), frame.pixels.end(), [](uint32_t p) { return p == kErased; }));

    // Drawing that sets no colour draws in the erase colour.
    m.canvas.load()->drawing = false;
    page.keyRelease(SDLK_p);
    {
        std::lock_guard lock(Emulator::backBufferLock);
        Emulator::doubleBufferGfx.load()->fillRect(0, 0, 1, 1);
    }
    EXPECT_EQ(pixel(0, 0), kErased);
    page.keyRelease(SDLK_d);
}

TEST_F(BrowserEditionThreads, StopHoldsTheFrameStepAndDestroyEndsEveryThread) {
    const int before = threadCount();
    AppletMidlet& m = boot();
    Emulator* host = Emulator::em.load();
    // Both handles are copied now, because em is null after destroy and the threads could not be
    // asked for their state through it.
    lang::Thread midletThread = host->runThread.get();
    lang::Thread gameThread = host->MIDletThread.get();
    ASSERT_TRUE(midletThread && gameThread);
    EXPECT_GT(threadCount(), before);

    page.stop();
    EXPECT_EQ(Emulator::applet.load(), nullptr);
    EXPECT_EQ(applet.myThread, nullptr);
    const int held = settledReturns(m);
    const int frames = page.frameCount();
    // The count has already settled; a further 100 ms shows that neither repaints nor presented
    // frames go on. The game thread is held in its step, not ended.
    lang::sleepMillis(100);
    EXPECT_EQ(m.returns.load(), held) << "the frame step ran on without a page";
    EXPECT_EQ(page.frameCount(), frames);
    EXPECT_TRUE(gameThread->isAlive());

    destroy();
    EXPECT_TRUE(m.destroyed.load());
    EXPECT_EQ(Emulator::em.load(), nullptr);
    EXPECT_TRUE(Emulator::emuForceExit.load());
    EXPECT_FALSE(midletThread->isAlive());
    EXPECT_FALSE(gameThread->isAlive());
    // Polled, since a thread can be reported as ended shortly before the system drops its entry.
    EXPECT_TRUE(waitUntil([&] { return threadCount() <= before; }));
    EXPECT_FALSE(Emulator::emuMIDletStarted.load());  // the MIDlet thread ended without ending the process
}

TEST_F(BrowserEditionThreads, StopAndDestroyRightAfterInitStillEndEveryThread) {
    const int before = threadCount();
    page.init();
    page.stop();
    // The host exists as soon as init returns, even though the page was stopped without a start.
    ASSERT_TRUE(Emulator::em.load());
    EXPECT_EQ(Emulator::em.load()->frame, nullptr) << "a window was built for a stopped page";
    page.destroy();
    destroyed = true;
    EXPECT_EQ(Emulator::em.load(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return threadCount() <= before; }));
    page.keyPress(SDLK_z);  // no host: dropped
    page.mousePress(1, 1, 1);
}

TEST_F(BrowserEditionThreads, DestroyWithoutStopWhileTheMidletStarts) {
    const int before = threadCount();
    page.init();
    // Without a stop, destroy itself has to clear Emulator::applet, which is checked below.
    page.destroy();
    destroyed = true;
    EXPECT_EQ(Emulator::em.load(), nullptr);
    EXPECT_EQ(Emulator::applet.load(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return threadCount() <= before; }));
}

TEST_F(BrowserEditionThreads, DestroyDuringTheFirstFrameStepWaitsForTheGameThread) {
    // The game's first frame step runs a slow key handler; destroyApp waits
    // for the game thread only briefly, as the kit's does.
    AppletMidlet::holdFirstRepaint = true;
    // The join gives up after 20 ms while the key handler sleeps for 400, so destroyApp returns
    // with the game thread still inside the host, and the host has to wait for it on its own.
    AppletMidlet::gameJoinMillis = 20;
    PatternCanvas::slowKeyMillis = 400;
    page.init();
    page.start();
    ASSERT_TRUE(waitUntil([] { return AppletMidlet::last.load() && AppletMidlet::last.load()->canvas; }));
    AppletMidlet& m = *AppletMidlet::last.load();
    // Queued while the game thread is held back, so the key is already waiting when the first
    // frame step starts.
    page.keyPress(SDLK_z);
    AppletMidlet::holdFirstRepaint = false;
    ASSERT_TRUE(waitUntil([&] { return m.canvas.load()->inSlowKey.load(); }));
    lang::Thread game;
    {
        std::lock_guard lock(m.canvas.load()->mutex);
        game = m.canvas.load()->keyThread;
    }
    destroy();
    EXPECT_EQ(Emulator::em.load(), nullptr);
    // The host was freed only after the game thread had left it.
    EXPECT_FALSE(game->isAlive());
    // A host freed under the game thread shows here, as the thread returns
    // into it (the address sanitizer reports it).
    EXPECT_TRUE(game->join(std::chrono::seconds(5)));
    EXPECT_TRUE(m.canvas.load()->has("keyPressed -6"));
}

TEST_F(BrowserEditionThreads, DestroyDuringASlowStartAppRunsDestroyAppAfterItAndEndsTheRun) {
    AppletMidlet::holdStartApp = true;
    page.init();
    // Waits for inStartApp and not for the canvas, which is made only after the hold ends.
    ASSERT_TRUE(waitUntil([] { return AppletMidlet::last.load() && AppletMidlet::last.load()->inStartApp; }));
    AppletMidlet& m = *AppletMidlet::last.load();
    lang::Thread midletThread = Emulator::em.load()->runThread.get();
    // destroy waits for startApp as long as it may, then goes on; startApp
    // returns only after that.
    std::thread destroyer([&] { destroy(); });
    // em turns null while holdStartApp is still set, so destroy has gone on without startApp. The
    // limit is above the usual 10 seconds because destroy first waits for startApp.
    ASSERT_TRUE(waitUntil([] { return Emulator::em.load() == nullptr; }, 30000));
    EXPECT_EQ(m.destroyCalls.load(), 0) << "destroyApp ran beside startApp";
    AppletMidlet::holdStartApp = false;
    // The join also makes the destroyed flag, written by that thread, visible to TearDown.
    destroyer.join();
    EXPECT_TRUE(waitUntil([&] { return !midletThread->isAlive(); }, 20000)) << "the exit was lost";
    EXPECT_EQ(m.destroyCalls.load(), 1);
    EXPECT_FALSE(m.destroyedInStartApp.load());
    EXPECT_TRUE(Emulator::emuForceExit.load());
    EXPECT_TRUE(waitUntil([&] { return !m.game || !m.game->isAlive(); }));
}

TEST_F(BrowserEditionThreads, EraseNeverMeetsTheGamesOwnDrawing) {
    AppletMidlet& m = boot();
    // The canvas paints nothing here, so green comes from drawOwnFrame() and the erase colour from
    // an erase.
    m.canvas.load()->drawing = false;
    m.drawsBeforeRepaint = true;
    ASSERT_TRUE(waitUntil([&] { return m.ownFrames.load() > 2; }));
    // Sent without waiting, so that many requests meet the game thread at different points,
    // between its fill and its check as well.
    for (int i = 0; i < 200; ++i) page.keyRelease(SDLK_e);
    const int frames = m.ownFrames.load();
    // More than two further frames let requests still queued run before the lost fills are
    // counted.
    ASSERT_TRUE(waitUntil([&] { return m.ownFrames.load() > frames + 2; }));
    EXPECT_EQ(m.lostFills.load(), 0) << "of " << m.ownFrames.load() << " frames";
    // Each erase ran in a frame step: the presentation after it shows it.
    m.drawsBeforeRepaint = false;
    page.keyRelease(SDLK_e);
    ASSERT_TRUE(waitUntil([&] {
        host::HostImage f = page.lastFrame();
        return f.pixels[0] == kErased;
    }));
}

TEST(BrowserEditionPresentation, OnlyARequestedPresentationEndsTheFrameStepsWait) {
    Emulator::resetForTests();
    struct Page : host::AppletContainer {
        void showDocument(const std::string&, const std::string&) override {}
        void repaint() override { ++repaints; }
        int repaints = 0;
    } container;
    Emulator::applet = &container;
    Emulator::canvasWidth = 2;
    Emulator::canvasHeight = 2;
    {
        // The inner block ends the host before the statics are reset, and while the container is
        // still there.
        Emulator host;
        host.emuInit();
        auto area = std::make_shared<host::HostImage>();
        area->width = area->height = 2;
        // Blue in all four pixels, unlike the white back buffer, so any copy made by update shows.
        area->pixels.assign(4, kBlue);
        lcdui::Raster g(area);
        Emulator::emuMakePaint = true;  // a frame step waits
        host.update(g);                 // an expose: nobody asked
        EXPECT_TRUE(Emulator::emuMakePaint.load());
        EXPECT_EQ(area->pixels[0], kBlue) << "an expose read the back buffer";
        // Asks the container for one repaint and lets the next update present: that update copies
        // the buffer and clears emuMakePaint, which the one above left set.
        host.requestPresentation();
        EXPECT_EQ(container.repaints, 1);
        host.update(g);
        EXPECT_FALSE(Emulator::emuMakePaint.load());
        EXPECT_EQ(area->pixels[0], 0xFFFFFFFFu);  // the white back buffer
    }
    Emulator::resetForTests();
}

// The applet is used without init, so no host or page exists. Developer keys still work, as they
// switch static flags, and they act on release, not on press.
TEST(BrowserEditionKeys, DeveloperKeysWithoutAHost) {
    Emulator::resetForTests();
    LaunchApplet applet;
    applet.keyReleased(SDLK_e);  // no back buffer yet: nothing
    applet.keyPressed(SDLK_z);   // no host: dropped
    applet.mousePressed({1, 1, 1});
    Emulator::emuShowDebugInfo = false;
    applet.keyPressed(SDLK_d);
    EXPECT_FALSE(Emulator::emuShowDebugInfo.load());
    applet.keyReleased(SDLK_d);
    EXPECT_TRUE(Emulator::emuShowDebugInfo.load());
    applet.keyReleased(SDLK_d);
    EXPECT_FALSE(Emulator::emuShowDebugInfo.load());
    applet.keyReleased(SDLK_t);
    EXPECT_TRUE(Emulator::emuRunOneTick.load());
    applet.keyReleased(SDLK_p);
    EXPECT_TRUE(Emulator::emuMIDletPaused.load());
    applet.keyReleased(SDLK_p);
    EXPECT_FALSE(Emulator::emuMIDletPaused.load());
    // t is a developer key with no code for the canvas, so the result is empty. Keypad 1 gives 49,
    // the ASCII code of '1'.
    EXPECT_EQ(LaunchApplet::pressCode(SDLK_t), std::nullopt);
    EXPECT_EQ(LaunchApplet::releaseCode(SDLK_KP_1), 49);
    Emulator::resetForTests();
}
