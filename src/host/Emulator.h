// The host: the one Emulator object and the class-level state through which
// the window thread, the MIDlet thread and the game thread hand work to one
// another. The operations are spread over one .cpp per concern, named in the
// comment above each group.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "host/Lang.h"

namespace lcdui {
class Canvas;
class Graphics;
class Image;
}  // namespace lcdui

namespace midlet {
class MIDlet;
}

namespace host {

class AppletContainer;

// A full-screen display mode; refresh rate 0 matches any.
struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
};

// The one pending serial task (callSerially). Posting replaces a task that
// has not been taken yet; the MIDlet thread takes and clears it before it
// runs it.
class SerialSlot {
public:
    void post(std::function<void()> task);
    std::function<void()> take();
    bool pending() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::function<void()> task_;
};

// The thread that last ran the frame step, guarded so that any thread may
// read it while the game thread replaces it.
class ThreadSlot {
public:
    void set(lang::Thread t);
    lang::Thread get() const;

private:
    mutable std::mutex mutex_;
    lang::Thread thread_;
};

class Emulator {
public:
    // ---- Emulator.cpp: construction, back buffer, MIDlet thread -------------
    Emulator();
    virtual ~Emulator() = default;
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    static void initStatics();
    virtual void emuInit();
    virtual void emuStart(const std::string& className);
    // The MIDlet thread's body.
    virtual void run();

    // Restores every class-level field to its class default, as before the
    // one instance was made. Tests only: the program never goes back.
    static void resetForTests();

    // ---- DebugLog.cpp: the debug log ------------------------------------------
    static void println(const std::string& text);
    static void printlnClassOpen(const std::string& name);

    // ---- HostFiles.cpp: files, resources, images, CRC -------------------------

    // ---- Window.cpp: window, full screen, cursor, host settings ---------------
    virtual void setupWindow(bool mode);
    virtual void hideCursor();
    // The window thread's event loop; the entry thread runs it after start-up
    // and never returns from it.
    [[noreturn]] void eventLoop();

    // ---- FrameStep.cpp: frame step and presentation ---------------------------
    // Drops the zoom intermediate image so that it is made again at the new size.
    void forgetZoomImage();

    // ---- Input.cpp: keys, pointer and wheel -----------------------------------

    // ---- HostMenu.cpp: host menu and help -------------------------------------

    // ---- Screenshot.cpp: screenshots ------------------------------------------
    // Writes image as RGB to the next free "Screenshots/shot_NN.png"; failures
    // are reported on standard output and leave no file behind.
    void saveScreenShot(const std::shared_ptr<lcdui::Image>& image);
    // The number tried first for the next screenshot file.
    int screenShotCnt = 0;

    // ---- Instance fields --------------------------------------------------------
    std::string execClassName;
    ThreadSlot MIDletThread;

    // ---- Class-level state ------------------------------------------------------
    static std::atomic<Emulator*> em;
    // The current canvas; canvases live as long as the process.
    static std::atomic<lcdui::Canvas*> canvas;
    // The back buffer and its drawing context. Replaced as a whole when the
    // canvas size changes; a painter holds its own reference for the frame.
    static std::atomic<std::shared_ptr<lcdui::Image>> doubleBufferImg;
    static std::atomic<std::shared_ptr<lcdui::Graphics>> doubleBufferGfx;
    // The running MIDlet, owned here for the life of the run.
    static std::shared_ptr<midlet::MIDlet> midletInstance;

    static std::atomic<int> canvasWidth, canvasHeight, canvasZoom;
    static std::atomic<int> leftSoftkey, rightSoftkey;
    static std::atomic<int> keypadUp, keypadDown, keypadLeft, keypadRight, keypadOk;
    static std::string emuKeyMap;
    static std::optional<std::string> emuHandsetFont;

    static std::atomic<bool> emuShowDebugInfo;
    static std::atomic<bool> emuMIDletStarted;
    static SerialSlot emuSerially;
    static std::atomic<bool> emuPaintRunning;
    static std::atomic<bool> emuMakePaint;
    static std::atomic<bool> emuMIDletPaused;
    static std::atomic<bool> emuRunOneTick;
    static std::atomic<bool> emuToggleScreen;
    static std::atomic<bool> emuForceExit;
    static std::atomic<bool> emuCloseMIDletRequest;
    static std::atomic<bool> emuFullScreenEnabled;
    static std::atomic<bool> initialStartup;
    static std::atomic<bool> exitAtTheEnd;
    static std::atomic<bool> emuHasPointerEvents;
    static std::atomic<bool> emuHasFocus;
    static std::atomic<bool> emuAlwaysOnTop;
    static std::atomic<bool> cursorShown;
    static std::atomic<int> smMouseType;
    static std::atomic<bool> rightMouseButtonPressed;
    static std::string smAppName;
    static std::shared_ptr<lcdui::Image> smAppIcon;
    static AppletContainer* applet;
    static std::optional<std::string> appletParameters;

    static const std::array<DisplayMode, 6> BEST_DISPLAY_MODES;
    static const std::string EMULATOR_RECORD_STORE_NAME_SETTINGS;

    static constexpr int APP_EVENT_PAUSE = 0;
    static constexpr int APP_EVENT_RESUME = 1;
    static constexpr int APP_EVENT_START = 2;
    static constexpr int APP_EVENT_EXIT = 3;
    static constexpr int APP_EVENT_SCREEN_SIZE_CHANGED = 4;
    static constexpr int APP_EVENT_MOUSE_ENTERED = 5;
    static constexpr int APP_EVENT_MOUSE_EXITED = 6;
    static constexpr int LEFT = 2, RIGHT = 5, DOWN = 6, FIRE = 8;
    static constexpr int GAME_A = 9, GAME_B = 10, GAME_C = 11, GAME_D = 12;
    static constexpr bool EMULATOR_MENU = false;

    // Exit statuses of the MIDlet thread's start failures.
    static constexpr int EXIT_CLASS_NOT_FOUND = -2;
    static constexpr int EXIT_CLASS_ERROR = -3;
};

}  // namespace host
