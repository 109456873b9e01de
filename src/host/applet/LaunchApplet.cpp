#include "host/applet/LaunchApplet.h"

#include <SDL.h>

#include <chrono>

#include "host/Emulator.h"
#include "host/Launch.h"
#include "host/Process.h"
#include "lang/Console.h"
#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/Graphics.h"
#include "profile/midlet/MIDlet.h"

namespace host {

namespace {

// Keys that send the same code on press and on release.
std::optional<int> keyCode(int32_t key) {
    switch (key) {
        case SDLK_z:
        case SDLK_DELETE:
            return Emulator::leftSoftkey.load();
        case SDLK_x:
        case SDLK_PAGEDOWN:
            return Emulator::rightSoftkey.load();
        case SDLK_v: return Emulator::KEY_POUND;
        case SDLK_c: return Emulator::KEY_STAR;
        case SDLK_UP: return -1;
        case SDLK_DOWN: return -2;
        case SDLK_LEFT: return -3;
        case SDLK_RIGHT: return -4;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return -5;
        case SDLK_KP_0: return Emulator::KEY_NUM0;
        default: break;
    }
    if (key >= SDLK_0 && key <= SDLK_9) return Emulator::KEY_NUM0 + (key - SDLK_0);
    // SDL numbers the pad 1 .. 9 in a row, 0 apart; the rows keep their digits.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Emulator::KEY_NUM0 + 1 + (key - SDLK_KP_1);
    return std::nullopt;
}

void toCanvas(int code, bool press) {
    Emulator* host = Emulator::em.load();
    if (!host) return;
    host->canvasCalls.post(Emulator::canvas.load(), [code, press](lcdui::Canvas& c) {
        if (press) {
            c.keyPressed(code);
        } else {
            c.keyReleased(code);
        }
    });
}

// Waits for t to end, at most the applet's join bound; true if it ended.
bool joined(const lang::Thread& t) {
    return !t || t == lang::currentThread() || t->join(std::chrono::milliseconds(LaunchApplet::DESTROY_JOIN_MILLIS));
}

// Fills the back buffer with the erase colour; on the game thread between
// frames, or where no canvas draws at all.
void eraseBackBuffer() {
    auto gfx = Emulator::doubleBufferGfx.load();
    if (!gfx) return;
    {
        std::lock_guard lock(Emulator::backBufferLock);
        gfx->setColor(LaunchApplet::ERASE_COLOUR);
        gfx->fillRect(0, 0, Emulator::canvasWidth.load(), Emulator::canvasHeight.load());
    }
    Emulator::println("Screen erased.");
}

}  // namespace

std::optional<int> LaunchApplet::pressCode(int32_t key) { return keyCode(key); }
std::optional<int> LaunchApplet::releaseCode(int32_t key) { return keyCode(key); }

// ---- Lifecycle ----------------------------------------------------------------------------
void LaunchApplet::init() {
    Emulator::applet = getContainer();
    Emulator::initStatics();
    Emulator::emuAppletStopped = false;
    Emulator::smMouseType = Emulator::MOUSE_TYPE_APPLET;
    hideCursor();
    if (AppletContainer* page = getContainer()) {
        page->addKeyListener(this);
        page->addMouseListener(this);
        page->addMouseMotionListener(this);
    }
    myThread = lang::startThread([this] { run(); }, "LaunchApplet");
    startup_ = myThread;
}

void LaunchApplet::run() {
    Emulator::applet = getContainer();
    Emulator::exitAtTheEnd = false;
    Launch launch({"-canvas", std::to_string(CANVAS_WIDTH), std::to_string(CANVAS_HEIGHT), "-zoom", "1"});
}

void LaunchApplet::start() {}

void LaunchApplet::stop() {
    // The start-up thread publishes the applet reference and decides on the
    // window by it: it has to be done before the reference is cleared.
    if (startup_) startup_->join(std::chrono::milliseconds(DESTROY_JOIN_MILLIS));
    myThread = nullptr;
    Emulator::emuAppletStopped = true;
    Emulator::applet = nullptr;
}

void LaunchApplet::destroy() {
    // Each wait has a bound of its own. The start-up thread publishes the
    // host; it has to be done first.
    const bool builtUp = joined(startup_);
    Emulator::applet = nullptr;
    Emulator* host = Emulator::em.load();
    if (host) {
        host->destroyRequested = true;
        // destroyApp never runs beside the MIDlet's construction or startApp.
        lang::Thread t = host->runThread.get();
        const int64_t deadline = lang::monotonicMillis() + DESTROY_JOIN_MILLIS;
        while (!host->startAppReturned.load() && t && t->isAlive() && lang::monotonicMillis() < deadline) {
            lang::sleepMillis(2);
        }
    }
    Emulator::em.store(nullptr);
    Emulator::emuForceExit = true;
    // A startApp still running is followed by destroyApp on the MIDlet
    // thread, when it returns.
    if (host && host->startAppReturned.load()) host->destroyAppOnce();
    myThread = nullptr;
    startup_ = nullptr;
    if (!host || !builtUp) return;
    // Both run on the host object: the MIDlet thread's loop, and every thread
    // that ran a frame step (the game thread, and the MIDlet thread for a
    // serial task).
    bool ended = joined(host->runThread.get());
    for (const lang::Thread& t : host->frameStepThreads.all()) ended = joined(t) && ended;
    if (ended) delete host;
}

void LaunchApplet::paint(lcdui::Raster& g) { update(g); }

void LaunchApplet::update(lcdui::Raster& g) {
    std::lock_guard lock(presentLock_);
    if (Emulator* host = Emulator::em.load()) host->update(g);
}

void LaunchApplet::hideCursor() {
    AppletContainer* page = getContainer();
    if (!page) return;
    auto blank = std::make_shared<HostImage>();
    blank->width = blank->height = Emulator::INVISIBLE_CURSOR_SIZE;
    blank->pixels.assign(size_t(blank->width) * size_t(blank->height), 0u);
    page->setCursor(blank, 0, 0, "invisibleCursor");
}

// ---- Keys -----------------------------------------------------------------------------------
void LaunchApplet::keyPressed(int32_t key) {
    if (auto code = pressCode(key)) toCanvas(*code, true);
}

void LaunchApplet::keyReleased(int32_t key) {
    if (auto code = releaseCode(key)) {
        toCanvas(*code, false);
        return;
    }
    switch (key) {
        case SDLK_t: Emulator::emuRunOneTick = true; break;
        case SDLK_p: {
            const bool paused = !Emulator::emuMIDletPaused.load();
            Emulator::emuMIDletPaused = paused;
            if (paused) Emulator::println("Paused!");
            break;
        }
        case SDLK_e: erase(); break;
        case SDLK_d: Emulator::emuShowDebugInfo = !Emulator::emuShowDebugInfo.load(); break;
        default: break;
    }
}

void LaunchApplet::erase() {
    if (!Emulator::doubleBufferGfx.load()) return;
    // The game draws its frame through the back buffer's Graphics before its
    // frame step: the erase waits on the game thread for the next step, as
    // the canvas calls do.
    Emulator* host = Emulator::em.load();
    lcdui::Canvas* current = Emulator::canvas.load();
    if (host && current) {
        host->canvasCalls.post(current, [](lcdui::Canvas&) { eraseBackBuffer(); });
        return;
    }
    eraseBackBuffer();  // no canvas: nothing draws the frame
}

// ---- Pointer ------------------------------------------------------------------------------
void LaunchApplet::mousePressed(const MouseEvent& e) {
    if (Emulator* host = Emulator::em.load()) host->mousePressed(e.button, e.x, e.y);
}

void LaunchApplet::mouseReleased(const MouseEvent& e) {
    if (Emulator* host = Emulator::em.load()) host->mouseReleased(e.button, e.x, e.y);
}

void LaunchApplet::mouseMoved(const MouseEvent& e) {
    if (Emulator* host = Emulator::em.load()) host->mouseMoved(e.x, e.y, false);
}

void LaunchApplet::mouseEntered(const MouseEvent&) { Emulator::emuHasFocus = true; }

void LaunchApplet::mouseExited(const MouseEvent&) { Emulator::emuHasFocus = false; }

void LaunchApplet::focusGained() {
    lang::writeStdoutLine("--- LA focusGained ---");
    if (midlet::MIDlet* m = midlet::MIDlet::currentMIDlet.load()) m->appEventOccurred(Emulator::APP_EVENT_RESUME);
}

void LaunchApplet::focusLost() {
    lang::writeStdoutLine("--- LA focusLost ---");
    if (midlet::MIDlet* m = midlet::MIDlet::currentMIDlet.load()) m->appEventOccurred(Emulator::APP_EVENT_PAUSE);
}

}  // namespace host
