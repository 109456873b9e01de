#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string_view>

#include "host/Emulator.h"
#include "host/Process.h"
#include "lang/Console.h"
#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/Image.h"
#include "profile/midlet/MIDlet.h"
#include "profile/rms/RecordStore.h"

namespace host {

std::atomic<uint32_t> Emulator::wakeEventType{0};
WakeFlag Emulator::emuResizeHold{false};
std::atomic<bool> Emulator::emuCanvasRotated{false};
WakeFlag Emulator::emuWindowClosing{false};

namespace {

DisplayMode toDisplayMode(const SDL_DisplayMode& m) {
    int bits = int(SDL_BITSPERPIXEL(m.format));
    if (bits == 24 && SDL_BYTESPERPIXEL(m.format) == 4) bits = 32;
    return {m.w, m.h, bits, m.refresh_rate};
}

// Set once the connection to the display is gone: nothing may be asked of
// the display from then on.
std::atomic<bool> displayLost{false};

// Xlib calls this when the connection to the X server breaks (the server
// ended, a remote display dropped). Its own handler ends the process through
// exit, whose static destructors wait on what other threads still hold; the
// process ends through the host's exit instead, with the record stores as
// last written (each write replaces its file whole).
int displayConnectionLost(void*) {
    displayLost = true;
    lang::writeStderrLine("No window: the connection to the display was lost");
    exitProcess(1);
    return 0;
}

// On X11, routes the loss of the display to displayConnectionLost. The
// client library is the one SDL loaded; without it there is nothing to route.
void watchDisplayConnection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    for (const char* name : {"libX11.so.6", "libX11.so"}) {
        void* lib = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
        if (!lib) continue;
        if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "XSetIOErrorHandler"))) set(displayConnectionLost);
        return;  // the library stays loaded for the process
    }
}

// Brings up SDL video once, on the calling thread; false when there is no
// display to open.
bool ensureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        lang::writeStderrLine(std::string("No window: ") + SDL_GetError());
        return false;
    }
    watchDisplayConnection();
    uint32_t type = SDL_RegisterEvents(1);
    if (type != uint32_t(-1)) Emulator::wakeEventType = type;
    return true;
}

bool onWindowThread(const Emulator& e) { return std::this_thread::get_id() == e.windowThreadId.load(); }

void applyIcon(SDL_Window* frame, const std::shared_ptr<lcdui::Image>& image) {
    if (!frame || !image) return;
    // SDL_SetWindowIcon only reads the pixels the surface lends it.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image->pixels()), image->getWidth(),
                                                           image->getHeight(), 32,
                                                           image->getWidth() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(frame, icon);
    SDL_FreeSurface(icon);
}

// The longest an exit waits for the window thread to leave full screen.
constexpr int EXIT_LEAVE_FULL_SCREEN_MILLIS = 500;

// Leaves full screen, which gives the display its desktop mode back: the
// process ends with _exit, and an X server keeps a mode that a client
// switched to after the client is gone.
void leaveFullScreenAtExit() {
    Emulator* e = Emulator::em.load();
    if (!e || displayLost.load()) return;
    auto leave = [e] {
        if (e->frame && (SDL_GetWindowFlags(e->frame) & SDL_WINDOW_FULLSCREEN)) SDL_SetWindowFullscreen(e->frame, 0);
    };
    if (onWindowThread(*e)) {
        leave();
        return;
    }
    const uint32_t type = Emulator::wakeEventType.load();
    if (type == 0) return;
    const unsigned long ticket = e->windowTasks.post(leave);
    SDL_Event wake{};
    wake.type = type;
    SDL_PushEvent(&wake);
    // Bounded: the window thread may itself be ending the process.
    const int64_t deadline = lang::monotonicMillis() + EXIT_LEAVE_FULL_SCREEN_MILLIS;
    e->windowTasks.waitDone(ticket, [deadline] { return lang::monotonicMillis() >= deadline; });
}

// One desktop event; a handler's failure loses that event only, so that the
// window thread never ends the process past its exit hooks.
void handleGuarded(Emulator& host, const SDL_Event& event) {
    try {
        host.handleEvent(event);
    } catch (const std::exception& ex) {
        Emulator::println(std::string("Event exception: ") + ex.what());
        lang::writeStderrLine(std::string("Event exception: ") + ex.what());
    }
}

}  // namespace

bool Emulator::pointerMotionIsThePlayers(int x, int y) {
    int wx = 0, wy = 0;
    if (frame) SDL_GetWindowPosition(frame, &wx, &wy);
    const PointerSpot spot{{x, y}, {wx + x, wy + y}};
    lastPointer = spot;
    if (pointerAtRebuild &&
        (pointerAtRebuild->inWindow == spot.inWindow || pointerAtRebuild->onScreen == spot.onScreen)) {
        return false;
    }
    pointerAtRebuild.reset();
    return true;
}

// ---- Window forms -------------------------------------------------------------------
void Emulator::setupWindow(bool fullScreen) {
    if (initialStartup.load()) {
        loadSettings(true);
        initialStartup = false;
    } else {
        emuFullScreenEnabled = fullScreen;
    }
    if (!ensureVideo()) return;
    windowThreadId = std::this_thread::get_id();
    keyHandlerRegistered = true;

    const int zoom = std::max(1, canvasZoom.load());
    if (!frame) {
        frame = SDL_CreateWindow(windowTitle().c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 canvasWidth * zoom, canvasHeight * zoom, SDL_WINDOW_HIDDEN);
        if (!frame) {
            lang::writeStderrLine(std::string("No window: ") + SDL_GetError());
            return;
        }
        presenter.open(frame);
        presentStats.on = std::getenv("FF_PRESENT_STATS") != nullptr;
        if (SDL_Surface* blank = SDL_CreateRGBSurfaceWithFormat(0, INVISIBLE_CURSOR_SIZE, INVISIBLE_CURSOR_SIZE, 32,
                                                                SDL_PIXELFORMAT_ARGB8888)) {
            SDL_FillRect(blank, nullptr, 0x00000000);
            invisibleCursor = SDL_CreateColorCursor(blank, 0, 0);
            SDL_FreeSurface(blank);
        }
    }
    SDL_SetWindowResizable(frame, SDL_FALSE);

    if (emuFullScreenEnabled.load()) {
        static std::once_flag exitHook;
        std::call_once(exitHook, [] { addExitHook(leaveFullScreenAtExit); });
        canvasZoom = 1;
        SDL_SetWindowBordered(frame, SDL_FALSE);
        device = std::max(0, SDL_GetWindowDisplayIndex(frame));
        SDL_DisplayMode current{};
        if (SDL_GetDesktopDisplayMode(device, &current) == 0) originalDisplayMode = toDisplayMode(current);
        bestDisplayMode = getBestDisplayMode(displayModes(device));
        // The window is placed on the whole display before it is made full
        // screen: without a window manager nothing else moves or sizes it,
        // and SDL draws for the display's size all the same.
        SDL_Rect bounds{0, 0, canvasWidth * zoom, canvasHeight * zoom};
        SDL_GetDisplayBounds(device, &bounds);
        SDL_SetWindowPosition(frame, bounds.x, bounds.y);
        bool switched = false;
        if (bestDisplayMode) {
            for (int i = 0, n = SDL_GetNumDisplayModes(device); i < n && !switched; ++i) {
                SDL_DisplayMode m{};
                if (SDL_GetDisplayMode(device, i, &m) != 0) continue;
                DisplayMode d = toDisplayMode(m);
                if (d.width != bestDisplayMode->width || d.height != bestDisplayMode->height ||
                    d.bitsPerPixel != bestDisplayMode->bitsPerPixel || d.refreshRate != bestDisplayMode->refreshRate)
                    continue;
                SDL_SetWindowSize(frame, m.w, m.h);
                switched = SDL_SetWindowDisplayMode(frame, &m) == 0 &&
                           SDL_SetWindowFullscreen(frame, SDL_WINDOW_FULLSCREEN) == 0;
            }
        }
        // A refused or missing mode: the whole screen at the desktop's mode,
        // the canvas at its top-left corner.
        if (!switched) {
            SDL_SetWindowSize(frame, bounds.w, bounds.h);
            SDL_SetWindowFullscreen(frame, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        SDL_ShowWindow(frame);
    } else {
        SDL_SetWindowFullscreen(frame, 0);
        SDL_SetWindowBordered(frame, SDL_TRUE);
        resizeWindow();
    }
    SDL_RaiseWindow(frame);
    notePointerAtRebuild();
    presenter.invalidate();
    presentPacer.reset(frame, presenter.renderer());
    SDL_SetCursor(cursorShown.load() || !invisibleCursor ? SDL_GetDefaultCursor() : invisibleCursor);
}

void Emulator::resizeWindow() {
    if (!frame) return;
    const bool holdGame = bool(MIDletThread.get());
    if (holdGame) emuResizeHold = true;
    SDL_HideWindow(frame);
    const int zoom = std::max(1, canvasZoom.load());
    const int w = canvasWidth * zoom, h = canvasHeight * zoom;
    SDL_SetWindowSize(frame, w, h);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(frame, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    SDL_Rect screen{0, 0, w, h};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(frame)), &screen);
    // SDL places the client area; the outer window is centred.
    const int outerX = (screen.w - (w + left + right)) / 2;
    const int outerY = (screen.h - (h + top + bottom)) / 2;
    SDL_SetWindowPosition(frame, screen.x + outerX + left, screen.y + outerY + top);
    emuMakePaint = true;
    SDL_ShowWindow(frame);
    notePointerAtRebuild();
    if (holdGame) emuResizeHold = false;
}

void Emulator::rotateWindow() {
    int w = canvasWidth.load();
    canvasWidth = canvasHeight.load();
    canvasHeight = w;
    emuCanvasRotated = !emuCanvasRotated.load();
    emuInit();
    resizeWindow();
}

void Emulator::setdownWindow() {
    keyHandlerRegistered = false;
    if (!frame) return;
    if (emuFullScreenEnabled.load()) {
        // Leaving full screen gives the display its original mode back.
        SDL_SetWindowFullscreen(frame, 0);
        device = -1;
    }
    SDL_HideWindow(frame);
}

void Emulator::toggleScreen() {
    emuToggleScreen = false;
    try {
        setdownWindow();
        lang::sleepMillis(200);
    } catch (const std::exception&) {
    }
    emuFullScreenEnabled = !emuFullScreenEnabled.load();
    setupWindow(emuFullScreenEnabled);
    if (!emuFullScreenEnabled.load() && frame) {
        const std::string title = windowTitle();
        std::shared_ptr<lcdui::Image> icon;
        {
            std::lock_guard lock(smAppMutex);
            icon = smAppIcon;
        }
        SDL_SetWindowTitle(frame, title.c_str());
        applyIcon(frame, icon);
    }
    saveSettings();
}

bool Emulator::getFullScreen() { return emuFullScreenEnabled; }

void Emulator::setFullScreen(bool on) {
    const std::string text = on ? "true" : "false";
    if (on != emuFullScreenEnabled.load()) {
        println("Toggle screen" + text);
        emuToggleScreen = true;
    } else {
        println("Full screen already set to " + text);
    }
}

std::optional<DisplayMode> Emulator::getBestDisplayMode(const std::vector<DisplayMode>& deviceModes) {
    for (const DisplayMode& wanted : BEST_DISPLAY_MODES) {
        for (const DisplayMode& m : deviceModes) {
            if (m.width == wanted.width && m.height == wanted.height && m.bitsPerPixel == wanted.bitsPerPixel) {
                if (wanted.width == 640 && wanted.height == 480) canvasZoom = 2;
                return m;
            }
        }
    }
    return std::nullopt;
}

std::vector<DisplayMode> Emulator::displayModes(int displayIndex) {
    std::vector<DisplayMode> modes;
    for (int i = 0, n = SDL_GetNumDisplayModes(displayIndex); i < n; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(displayIndex, i, &m) == 0) modes.push_back(toDisplayMode(m));
    }
    return modes;
}

void Emulator::setTitle(const std::string& text) {
    {
        std::lock_guard lock(smAppMutex);
        smAppName = text;
        smAppNameSet = true;
    }
    if (Emulator* e = em.load()) {
        e->postToWindowThread([e, text] {
            if (e->frame) SDL_SetWindowTitle(e->frame, text.c_str());
        });
    }
}

std::string Emulator::windowTitle() {
    std::lock_guard lock(smAppMutex);
    return smAppName.empty() && !smAppNameSet ? DEFAULT_WINDOW_TITLE : smAppName;
}

void Emulator::setIcon(std::shared_ptr<lcdui::Image> icon) {
    {
        std::lock_guard lock(smAppMutex);
        smAppIcon = icon;
    }
    if (Emulator* e = em.load()) e->postToWindowThread([e, icon] { applyIcon(e->frame, icon); });
}

void Emulator::postToWindowThread(std::function<void()> task) {
    if (onWindowThread(*this)) {
        task();
        return;
    }
    uint32_t type = wakeEventType.load();
    if (type == 0) return;  // no window: nothing to change
    windowTasks.post(std::move(task));
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

void Emulator::setMouseType(int type) { smMouseType = type; }

// ---- Cursor ---------------------------------------------------------------------------
void Emulator::hideCursor() {
    if (onWindowThread(*this) && invisibleCursor) SDL_SetCursor(invisibleCursor);
    cursorShown = false;
}

void Emulator::showCursor() {
    if (onWindowThread(*this)) SDL_SetCursor(SDL_GetDefaultCursor());
    cursorShown = true;
}

// ---- Window events ----------------------------------------------------------------------
void Emulator::windowActivated() {
    hideCursor();
    emuMIDletPaused = false;
    canvasCalls.post(canvas.load(), [](lcdui::Canvas& c) { c.showNotify(); });
}

void Emulator::windowDeiconified() { windowActivated(); }

void Emulator::windowDeactivated() {
    showCursor();
    emuMIDletPaused = true;
    canvasCalls.post(canvas.load(), [](lcdui::Canvas& c) { c.hideNotify(); });
}

void Emulator::windowIconified() { windowDeactivated(); }

void Emulator::windowClosing() {
    emuWindowClosing = true;
    const int64_t deadline = lang::monotonicMillis() + CLOSE_JOIN_MILLIS;
    // destroyApp may wait for the game thread; it runs on its own thread so
    // that the close is bounded in time whatever it does.
    lang::Thread closer;
    try {
        closer = lang::startThread(
            [this, deadline] {
                // The MIDlet is published by its base constructor: destroyApp
                // waits until it is built and started, within the close's
                // bound, and is left out otherwise.
                while (!startAppReturned.load() && lang::monotonicMillis() < deadline) lang::sleepMillis(2);
                if (!startAppReturned.load()) return;
                try {
                    if (midlet::MIDlet* m = midlet::MIDlet::currentMIDlet.load()) m->destroyApp(true);
                } catch (...) {
                }
            },
            "destroyApp");
    } catch (const std::exception&) {
        // No thread to bound it with: the close goes on without destroyApp.
    }
    if (closer) closer->join(std::chrono::milliseconds(CLOSE_JOIN_MILLIS));
    if (lang::Thread game = MIDletThread.get()) {
        game->join(std::chrono::milliseconds(std::max<int64_t>(0, deadline - lang::monotonicMillis())));
    }
    emuForceExit = true;
    exitProcess(0);
}

// ---- Event loop ---------------------------------------------------------------------------
void Emulator::runWindowTasks() { windowTasks.runAll(); }

void Emulator::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            windowClosing();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: windowActivated(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: windowDeactivated(); break;
                case SDL_WINDOWEVENT_MINIMIZED: windowIconified(); break;
                case SDL_WINDOWEVENT_RESTORED: windowDeiconified(); break;
                case SDL_WINDOWEVENT_CLOSE: windowClosing(); break;
                case SDL_WINDOWEVENT_EXPOSED: presentFrame(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: presenter.invalidate(); break;
                case SDL_WINDOWEVENT_ENTER: mouseEntered(); break;
                case SDL_WINDOWEVENT_LEAVE: mouseExited(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (keyHandlerRegistered.load()) keyPressed(e.key.keysym.sym);
            break;
        case SDL_KEYUP:
            if (keyHandlerRegistered.load()) keyReleased(e.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            mousePressed(e.button.button, e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            mouseReleased(e.button.button, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (pointerMotionIsThePlayers(e.motion.x, e.motion.y)) {
                mouseMoved(e.motion.x, e.motion.y, e.motion.state != 0);
            }
            break;
        case SDL_MOUSEWHEEL: {
            int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            // SDL counts up (away from the user) as positive; the host's
            // rotation is negative for up. Sideways scrolling is not a step.
            if (steps != 0) mouseWheelMoved(-steps, true);
            break;
        }
        default:
            break;
    }
}

void Emulator::pumpEvents(int timeoutMillis) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        lang::sleepMillis(timeoutMillis);  // no display: nothing to handle
        return;
    }
    // A requested presentation waits for its refresh time; events are
    // handled meanwhile.
    int wait = timeoutMillis;
    if (presentRequested.load()) wait = std::min(wait, presentPacer.millisUntilDue(PresentPacer::nowMicros()));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, wait)) {
        handleGuarded(*this, e);
        while (SDL_PollEvent(&e)) handleGuarded(*this, e);
    }
    runWindowTasks();
    if (presentPacer.microsUntilDue(PresentPacer::nowMicros()) == 0 && presentRequested.exchange(false)) {
        presentFrame(true);
    }
}

void Emulator::eventLoop() {
    for (;;) pumpEvents(100);
}

// ---- Host settings ------------------------------------------------------------------------
void Emulator::loadSettings(bool atStart) {
    std::optional<lang::Bytes> record;
    std::string damage;
    int32_t bytesInFile = 0;
    try {
        auto store = rms::RecordStore::openRecordStore(EMULATOR_RECORD_STORE_NAME_SETTINGS, false);
        if (!store) throw lang::IOException("no store " + EMULATOR_RECORD_STORE_NAME_SETTINGS);
        record = store->getRecord(1);
        if (record) bytesInFile = store->getRecordBytesInFile(1);
        damage = store->fileDamage();
        store->closeRecordStore();
    } catch (const std::exception&) {
        lang::writeStdoutLine("Record does not exist!");
        return;
    }
    if (!record || record->empty()) {
        // A damaged store without its record says so; its next save
        // writes it anew.
        if (!damage.empty()) lang::writeStdoutLine("Record does not exist!");
        return;
    }
    if (bytesInFile < 1) {
        // Guarded: the file ends before the choice's byte, so nothing was
        // stored; the default stands (full screen at start-up, the current
        // choice later) and is written back, before the byte the cut left
        // in its place could be read as a window at the next start.
        lang::writeStderrLine("Host settings: " + EMULATOR_RECORD_STORE_NAME_SETTINGS +
                              ".rms ends before its full-screen byte; the default is used and the record written "
                              "again");
        saveSettings();
        return;
    }
    // 1 is full screen; any other byte a window.
    const bool fullScreen = (*record)[0] == 1;
    if (atStart) {
        emuFullScreenEnabled = fullScreen;
    } else {
        setFullScreen(fullScreen);
    }
}

void Emulator::saveSettings() {
    const lang::Bytes record{uint8_t(emuFullScreenEnabled.load() ? 1 : 0)};
    try {
        auto store = rms::RecordStore::openRecordStore(EMULATOR_RECORD_STORE_NAME_SETTINGS, true);
        if (!store) throw lang::IOException("no store " + EMULATOR_RECORD_STORE_NAME_SETTINGS);
        if (store->getNumRecords() >= 1) {
            store->setRecord(1, record, 0, 1);
        } else {
            store->addRecord(record, 0, 1);
        }
        store->closeRecordStore();
    } catch (const std::exception&) {
        lang::writeStdoutLine("Saving failed!");
    }
}

}  // namespace host
