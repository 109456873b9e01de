/*
 * Holds the shared state of the host and runs the MIDlet's life from creation to shutdown. The
 * constructor resets the flags and publishes the object, emuInit builds a white back buffer, and
 * emuStart launches the thread whose body is run. That thread starts the MIDlet, then polls for
 * serial tasks and for a reason to end. Threads meet through atomics, wake flags and small
 * mutex-guarded slots, which hand out copies or moved values so that no lock is held while the
 * caller uses them.
 */
#include "host/Emulator.h"

#include <algorithm>

#include "host/Process.h"
#include "lang/Console.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"
#include "profile/midlet/MIDlet.h"
#include "profile/midlet/MIDletRegistry.h"

namespace host {

// ---- Class-level state, at its class defaults -------------------------------
std::atomic<Emulator*> Emulator::em{nullptr};
std::atomic<lcdui::Canvas*> Emulator::canvas{nullptr};
std::atomic<std::shared_ptr<lcdui::Image>> Emulator::doubleBufferImg;
std::atomic<std::shared_ptr<lcdui::Graphics>> Emulator::doubleBufferGfx;
std::shared_ptr<midlet::MIDlet> Emulator::midletInstance;

std::atomic<int> Emulator::canvasWidth{800};
std::atomic<int> Emulator::canvasHeight{600};
std::atomic<int> Emulator::canvasZoom{1};
std::atomic<int> Emulator::leftSoftkey{-6};
std::atomic<int> Emulator::rightSoftkey{-7};
std::atomic<int> Emulator::keypadUp{-1};
std::atomic<int> Emulator::keypadDown{-2};
std::atomic<int> Emulator::keypadLeft{-3};
std::atomic<int> Emulator::keypadRight{-4};
std::atomic<int> Emulator::keypadOk{-5};
std::string Emulator::emuKeyMap = "Generic";
std::optional<std::string> Emulator::emuHandsetFont;

// This default holds only until an Emulator is constructed, because initStatics switches the debug
// output off.
std::atomic<bool> Emulator::emuShowDebugInfo{true};
std::atomic<bool> Emulator::emuMIDletStarted{false};
SerialSlot Emulator::emuSerially;
std::atomic<bool> Emulator::emuPaintRunning{false};
WakeFlag Emulator::emuMakePaint{false};
WakeFlag Emulator::emuMIDletPaused{false};
WakeFlag Emulator::emuRunOneTick{false};
std::atomic<bool> Emulator::emuToggleScreen{false};
WakeFlag Emulator::emuForceExit{false};
std::atomic<bool> Emulator::emuCloseMIDletRequest{false};
std::atomic<bool> Emulator::emuFullScreenEnabled{true};
std::atomic<bool> Emulator::initialStartup{true};
std::atomic<bool> Emulator::exitAtTheEnd{true};
std::atomic<bool> Emulator::emuHasPointerEvents{true};
std::atomic<bool> Emulator::emuHasFocus{true};
std::atomic<bool> Emulator::emuAlwaysOnTop{false};
std::atomic<bool> Emulator::cursorShown{true};
std::atomic<int> Emulator::smMouseType{1};
std::atomic<bool> Emulator::rightMouseButtonPressed{false};
std::mutex Emulator::smAppMutex;
bool Emulator::smAppNameSet = false;
std::string Emulator::smAppName = "Froth";
std::shared_ptr<lcdui::Image> Emulator::smAppIcon;
std::atomic<AppletContainer*> Emulator::applet{nullptr};
std::optional<std::string> Emulator::appletParameters;

// Order is preference, with size ahead of depth: a device offering 800 x 600 at 16 bits and 640 x
// 480 at 32 gets the former.
const std::array<DisplayMode, 6> Emulator::BEST_DISPLAY_MODES = {{
    {800, 600, 32, 0},
    {800, 600, 16, 0},
    {800, 600, 8, 0},
    {640, 480, 32, 0},
    {640, 480, 16, 0},
    {640, 480, 8, 0},
}};
const std::string Emulator::EMULATOR_RECORD_STORE_NAME_SETTINGS = "emu_settings";

// ---- Slots --------------------------------------------------------------------
void SerialSlot::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    task_ = std::move(task);
}

std::function<void()> SerialSlot::take() {
    std::lock_guard lock(mutex_);
    // The exchange empties the slot, so a task is handed out once. The caller runs it after the
    // mutex is released, which lets the task post a successor without deadlock.
    return std::exchange(task_, nullptr);
}

bool SerialSlot::pending() const {
    std::lock_guard lock(mutex_);
    return bool(task_);
}

void SerialSlot::clear() { take(); }

void ThreadSlot::set(lang::Thread t) {
    std::lock_guard lock(mutex_);
    thread_ = std::move(t);
}

lang::Thread ThreadSlot::get() const {
    std::lock_guard lock(mutex_);
    return thread_;
}

void ThreadSet::add(const lang::Thread& t) {
    if (!t) return;
    std::lock_guard lock(mutex_);
    if (std::find(threads_.begin(), threads_.end(), t) != threads_.end()) return;
    // Ended threads are dropped only when a new one is added, so all() can still return threads
    // that are no longer alive.
    std::erase_if(threads_, [](const lang::Thread& old) { return !old->isAlive(); });
    threads_.push_back(t);
}

std::vector<lang::Thread> ThreadSet::all() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

// ---- Construction ---------------------------------------------------------------
Emulator::Emulator() : menusStr(makeMenuTokens()) {
    // The reset comes before em is set, so a thread that finds the object through em does not have
    // its flags reset underneath it.
    initStatics();
    em = this;
}

// Resets the per-run flags and settings only. Canvas size and zoom, key codes, exitAtTheEnd and
// applet keep whatever they held before construction.
void Emulator::initStatics() {
    emuShowDebugInfo = false;
    emuMIDletStarted = false;
    emuMIDletPaused = false;
    emuPaintRunning = false;
    emuRunOneTick = false;
    emuMakePaint = false;
    emuForceExit = false;
    emuAlwaysOnTop = false;
    emuCloseMIDletRequest = false;
    emuMIDletQuit = false;
    emuWindowClosing = false;
    emuResizeHold = false;
    emuMenuHold = false;
    emuToggleScreen = false;
    emuSerially.clear();
    emuHasPointerEvents = true;
    emuFullScreenEnabled = true;
    emuHasFocus = true;
    emuHandsetFont.reset();
    emuKeyMap = "Generic";
    appletParameters.reset();
    {
        std::lock_guard lock(smAppMutex);
        smAppName.clear();
        smAppNameSet = false;
    }
    smAppIcon.reset();
}

void Emulator::resetForTests() {
    // Must come first: the lines below overwrite values that initStatics sets differently from the
    // class defaults, such as emuShowDebugInfo and smAppName.
    initStatics();
    emuShowDebugInfo = true;
    em = nullptr;
    canvas = nullptr;
    doubleBufferImg.store(nullptr);
    doubleBufferGfx.store(nullptr);
    midletInstance.reset();
    canvasWidth = 800;
    canvasHeight = 600;
    canvasZoom = 1;
    leftSoftkey = -6;
    rightSoftkey = -7;
    keypadUp = -1;
    keypadDown = -2;
    keypadLeft = -3;
    keypadRight = -4;
    keypadOk = -5;
    initialStartup = true;
    exitAtTheEnd = true;
    cursorShown = true;
    smMouseType = 1;
    rightMouseButtonPressed = false;
    smAppName = "Froth";
    applet = nullptr;
    emuAppletStopped = false;
}

// ---- Back buffer ------------------------------------------------------------------
void Emulator::emuInit() {
    // The old buffer is withdrawn first and the new one stored only after it has been filled, so
    // other threads see either null or a finished white picture. The image and its graphics are
    // two separate stores, so a reader can briefly find one without the other.
    doubleBufferImg.store(nullptr);
    doubleBufferGfx.store(nullptr);
    auto image = lcdui::Image::createImage(canvasWidth, canvasHeight);
    auto gfx = image->getGraphics();
    gfx->setColor(0xFFFFFF);
    gfx->fillRect(0, 0, canvasWidth, canvasHeight);
    doubleBufferImg.store(image);
    doubleBufferGfx.store(gfx);
    forgetZoomImage();
    hideCursor();
}

// ---- MIDlet thread ------------------------------------------------------------------
void Emulator::emuStart(const std::string& className) {
    // Written before the thread starts, because run reads it without a lock.
    execClassName = className;
    runThread.set(lang::startThread([this] { run(); }, "MIDlet"));
}

void Emulator::run() {
    // Set before the MIDlet is created, since println stays silent until then and the class-open
    // lines of start-up would be lost.
    emuMIDletStarted = true;
    const std::string name = execClassName;
    try {
        midletInstance = midlet::MIDletRegistry::create(name);
        midletInstance->startApp();
    } catch (const lang::ClassNotFoundException&) {
        println("Class not found: " + name);
        lang::writeStderrLine("lang.ClassNotFoundException: " + name);
        exitProcess(EXIT_CLASS_NOT_FOUND);
    } catch (const std::exception& e) {
        println("Error opening Class: " + name);
        lang::writeStderrLine(std::string("Error opening class ") + name + ": " + e.what());
        exitProcess(EXIT_CLASS_ERROR);
    } catch (...) {
        println("Error opening Class: " + name);
        lang::writeStderrLine("Error opening class " + name);
        exitProcess(EXIT_CLASS_ERROR);
    }

    // Clears an exit flag left from start-up. The order matters: destroyRequested is read after
    // the clearing, so a destroy that set both during startApp gets its exit flag back and the
    // loop below does not run.
    emuForceExit = false;
    // An exit that the applet's destroy asked for during start-up stays.
    if (destroyRequested.load()) emuForceExit = true;
    // Stored before destroyRequested is read again, so a destroy arriving around now can be served
    // by either thread; destroyAppOnce keeps the two from both calling destroyApp.
    startAppReturned = true;
    // The destroy gave up waiting for startApp: destroyApp runs now, after it.
    if (destroyRequested.load()) destroyAppOnce();
    while (!emuForceExit.load()) {
        try {
            if (emuSerially.pending()) {
                // Never beside a frame step's paint: one that starts now waits
                // for the task, and a running one keeps the lock.
                std::unique_lock frameSteps(serialTaskLock, std::try_to_lock);
                // If a frame step holds the lock or is painting, the task stays in the slot and is
                // tried again on the next pass, so this thread never blocks here and can still
                // notice an exit.
                if (frameSteps.owns_lock() && !emuPaintRunning.load()) {
                    // The slot is already empty when the task runs, so a task that posts itself
                    // again is kept for the next pass.
                    if (auto task = emuSerially.take()) task();
                }
            }
            if (emuCloseMIDletRequest.load()) {
                lang::Thread t = MIDletThread.get();
                // A close request ends the loop only once the game thread has died. Until then, or
                // while no thread is recorded, the request stays set and is looked at again.
                if (t && !t->isAlive()) {
                    emuCloseMIDletRequest = false;
                    MIDletThread.set(nullptr);
                    break;
                }
            }
        } catch (const lang::ThreadStop&) {
            // A serial task ran a frame step while a close was requested: this
            // thread was the one to stop, so the close is done.
            emuCloseMIDletRequest = false;
            MIDletThread.set(nullptr);
            break;
        } catch (...) {
            // A failing serial task does not end the MIDlet thread.
        }
        // Caps serial tasks at one per pass, roughly 33 a second, and delays the reaction to an
        // exit flag by up to 30 ms.
        lang::sleepMillis(30);
    }

    // A task still waiting when the loop ends is dropped without being run.
    emuSerially.clear();
    println(" ");
    println("---------------");
    println("MIDlet Stopped!");
    println("===============");
    println(" ");
    if (exitAtTheEnd.load()) exitProcess(0);
    // Reached when exitAtTheEnd is off and the process lives on. It comes after the closing lines
    // because println prints nothing once this flag is false.
    emuMIDletStarted = false;
}

void Emulator::destroyAppOnce() {
    // The exchange lets just the first caller through. Later callers return at once, even if
    // destroyApp is still running on the first thread, and a call that threw or found no current
    // MIDlet is not repeated.
    if (destroyAppTaken.exchange(true)) return;
    try {
        if (midlet::MIDlet* m = midlet::MIDlet::currentMIDlet.load()) m->destroyApp(true);
    } catch (...) {
    }
}

}  // namespace host
