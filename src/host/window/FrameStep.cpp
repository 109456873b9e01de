#include <SDL.h>

#include <algorithm>
#include <exception>

#include "host/AppletContainer.h"
#include "host/Emulator.h"
#include "host/Process.h"
#include "lang/Console.h"
#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace host {

namespace {

// Sets the drawing context's clip where the context offers one.
template <class G>
void clipToCanvas(G& g, int width, int height) {
    if constexpr (requires { g.setClip(0, 0, width, height); }) g.setClip(0, 0, width, height);
}

}  // namespace

void Emulator::makeMIDletRepaint() {
    // Recorded before anything else: the browser edition's destroy frees
    // this host only once every thread that entered a frame step has ended.
    const lang::Thread self = lang::currentThread();
    frameStepThreads.add(self);
    MIDletThread.set(self);

    HostWake::waitUntil([] { return (!emuResizeHold.load() && !emuMenuHold.load()) || exitRequested(); });

    deliverCanvasCalls();
    deliverPointerEvents();

    if (emuCloseMIDletRequest.load()) throw lang::ThreadStop{};

    // Serial tasks stay out from here to the end of the presentation.
    std::unique_lock serialTasks = holdSerialTasks();
    emuPaintRunning = true;
    struct PaintRunning {
        ~PaintRunning() { emuPaintRunning = false; }
    } paintRunning;
    auto image = doubleBufferImg.load();
    auto gfx = doubleBufferGfx.load();
    lcdui::Canvas* current = canvas.load();
    if (image && gfx && current && serialTasks.owns_lock()) {
        {
            std::lock_guard lock(backBufferLock);
            try {
                clipToCanvas(*gfx, canvasWidth.load(), canvasHeight.load());
            } catch (const std::exception&) {
            }
            try {
                current->paint(*gfx);
            } catch (const std::exception& e) {
                println("*** Render Exception ***");
                lang::writeStderrLine(std::string("Render exception: ") + e.what());
            }
        }
        forceRender();
    }
    emuPaintRunning = false;
    if (serialTasks.owns_lock()) serialTasks.unlock();

    while (emuMIDletPaused.load() && !emuRunOneTick.load() && !exitRequested()) {
        // The notifications of the deactivation (and of the activation that
        // ends the hold) reach the canvas while it is held.
        deliverCanvasCalls();
        try {
            forceRender();
        } catch (const std::exception&) {
        }
        // 50 ms between presentations of the hold; its end is seen at once.
        HostWake::waitFor(PAUSE_HOLD_MILLIS,
                          [] { return !emuMIDletPaused.load() || emuRunOneTick.load() || exitRequested(); });
    }
    // A stopped applet has nowhere to present until it is destroyed.
    HostWake::waitUntil([] { return !emuAppletStopped.load() || exitRequested(); });
    emuRunOneTick = false;
}

void Emulator::forceRender() {
    if (emuToggleScreen.load()) {
        try {
            runOnWindowThread([this] { toggleScreen(); });
        } catch (const std::exception&) {
        }
    }
    emuMakePaint = true;
    requestPresentation();
    // No time limit: only the presentation, the end of the run or a stopped
    // applet ends the wait.
    auto ended = [] { return exitRequested() || emuAppletStopped.load(); };
    while (emuMakePaint.load() && !ended()) {
        if (emuMIDletPaused.load()) {
            // Paused: a look every 30 ms; the end of the run cuts the sleep short.
            HostWake::waitFor(PAUSED_LOOK_MILLIS, ended);
        } else {
            HostWake::waitUntil([&] { return !emuMakePaint.load() || ended() || emuMIDletPaused.load(); });
        }
    }
}

void Emulator::requestPresentation() {
    if (AppletContainer* page = applet.load()) {
        presentRequested = true;
        page->repaint();  // the container's update marks it done
        return;
    }
    uint32_t type = wakeEventType.load();
    if (type == 0) {
        emuMakePaint = false;  // no window thread to present: nothing is shown
        return;
    }
    presentRequested = true;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);  // a lost wake-up is made good by the event loop's timeout
}

void Emulator::runOnWindowThread(std::function<void()> task) {
    uint32_t type = wakeEventType.load();
    if (type == 0) {
        task();
        return;
    }
    unsigned long ticket = windowTasks.post(std::move(task));
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
    windowTasks.waitDone(ticket, [] { return exitRequested(); });
}

void Emulator::presentFrame(bool upload) {
    if (presenter.path() == FramePresenter::Path::NONE) {
        if (upload) emuMakePaint = false;
        return;
    }
    if (!upload) {
        presenter.showAgain();  // an expose: the frame step may be drawing
        return;
    }
    if (zoomTextureStale.exchange(false)) presenter.invalidate();
    const int zoom = std::max(1, canvasZoom.load());
    bool shown = true;
    if (auto image = doubleBufferImg.load()) {
        // The game thread waits in forceRender until emuMakePaint clears, so
        // the back buffer is whole and still while it is compared and copied.
        shown = presenter.present(image->pixels(), image->getWidth(), image->getHeight(), zoom);
    } else {
        presenter.presentBlank(canvasWidth.load(), canvasHeight.load(), zoom);
    }
    const int64_t now = PresentPacer::nowMicros();
    if (shown) {
        presentPacer.presented(now);
    } else {
        presentPacer.skipped(now);
    }
    emuMakePaint = false;
    if (presentStats.on) reportPresentStats();
}

void Emulator::reportPresentStats() {
    PresentStats& s = presentStats;
    const int64_t now = lang::monotonicMillis();
    ++s.requests;
    if (s.since < 0) {
        s = {true, now, 0, presenter.presentations(), presenter.rowsUploaded()};
        return;
    }
    if (now - s.since < 1000) return;
    lang::writeStderrLine("presentation: " + std::to_string(s.requests) + " requested, " +
                          std::to_string(presenter.presentations() - s.presentations) + " presented, " +
                          std::to_string(presenter.rowsUploaded() - s.rows) + " rows");
    s = {true, now, 0, presenter.presentations(), presenter.rowsUploaded()};
}

WakeFlag Emulator::emuMIDletQuit{false};
std::recursive_mutex Emulator::serialTaskLock;

std::unique_lock<std::recursive_mutex> Emulator::holdSerialTasks() {
    // Polled rather than blocked on: a task that never ends does not hold
    // up the end of the run. (Timed locks are also invisible to the thread
    // sanitizer.) The poll runs only while a task runs.
    std::unique_lock lock(serialTaskLock, std::try_to_lock);
    while (!lock.owns_lock() && !exitRequested()) {
        lang::sleepMillis(1);
        lock.try_lock();
    }
    return lock;
}

bool Emulator::exitRequested() {
    return emuForceExit.load() || emuWindowClosing.load() || emuMIDletQuit.load();
}

void Emulator::forgetZoomImage() { zoomTextureStale = true; }

int Emulator::getFps() { return getFps(lang::monotonicMillis()); }

int Emulator::getFps(int64_t nowMillis) {
    if (fpsMillis < 0) fpsMillis = nowMillis;
    ++fpsCount;
    if (nowMillis - fpsMillis >= 1000) {
        lastFpsCount = fpsCount;
        fpsCount = 0;
        fpsMillis = nowMillis;
    }
    return lastFpsCount;
}

}  // namespace host
