// The host: the one Emulator object and the class-level state through which
// the window thread, the MIDlet thread and the game thread hand work to one
// another. The operations are spread over one .cpp per concern, named in the
// comment above each group.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/HostMenu.h"
#include "host/FramePresenter.h"
#include "host/HostQueues.h"
#include "host/PresentPacer.h"
#include "host/codec/HostImage.h"
#include "lang/Lang.h"

namespace lcdui {
class Canvas;
class Graphics;
class Image;
class Raster;
}  // namespace lcdui

namespace midlet {
class MIDlet;
}

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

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

// Every thread that has entered the frame step of one host, so that the
// browser edition's destroy can wait for each of them before it frees the
// host. Threads that have ended are dropped as new ones come.
class ThreadSet {
public:
    void add(const lang::Thread& t);
    std::vector<lang::Thread> all() const;

private:
    mutable std::mutex mutex_;
    std::vector<lang::Thread> threads_;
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
    // Colours are 0xRRGGBB (the alpha byte is ignored); null means none given.
    using Colours = std::optional<std::vector<int32_t>>;
    // The whole file; null after "Error leyendo: " + path when it cannot be read.
    static std::optional<lang::Bytes> loadFile(const std::filesystem::path& file);
    // A file of the working folder when one of that name exists, else the
    // resource of that name.
    static std::optional<lang::Bytes> loadFile(const std::string& name);
    static std::optional<lang::Bytes> loadFile(const char* name) { return loadFile(std::string(name)); }
    // Where loadFile(name) reads: the working folder's file of that name
    // when there is one (as an absolute path), else the resource's path
    // beside the executable; none for a name no resource can have.
    static std::optional<std::string> filePathOf(const std::string& name);
    // A file under the program's folder ("/"-separated, relative); null
    // when there is none.
    static std::optional<lang::Bytes> loadResource(const std::string& name);
    // PNG bytes (by name as loadFile finds them, or given) recoloured by
    // changePal and decoded; null after "Error leyendo Imagen: " + name or
    // "Error leyendo data Imagen". Given bytes are recoloured in a copy.
    static std::shared_ptr<HostImage> loadImage(const std::string& name);
    static std::shared_ptr<HostImage> loadImage(const std::string& name, const Colours& from, const Colours& to);
    static std::shared_ptr<HostImage> loadImage(const lang::Bytes& bytes, const Colours& from, const Colours& to);
    // Replaces the file with the bytes (or bytes[offset .. offset + length));
    // "Error Grabando: " + name when that fails, the file left as it was.
    static void saveFile(const std::string& name, const lang::Bytes& bytes);
    static void saveFile(const std::string& name, const lang::Bytes& bytes, int offset, int length);
    // Recolours, in place, every palette entry of indexed-colour PNG bytes
    // whose components match from[k] in their high four bits with to[k], and
    // rewrites the palette's CRC; returns data. lang::IllegalArgumentException
    // for bytes without a well-formed palette chunk.
    static lang::Bytes& changePal(lang::Bytes& data, const Colours& from, const Colours& to);
    // CRC-32 of PNG and zlib of data[offset .. offset + length); 0 for
    // length <= 0.
    static uint32_t crc_calc(const lang::Bytes& data, int offset, int length);

    // ---- Window.cpp: window, full screen, cursor, host settings ---------------
    virtual void setupWindow(bool mode);
    virtual void setdownWindow();
    virtual void resizeWindow();
    virtual void rotateWindow();
    virtual void hideCursor();
    virtual void showCursor();
    // The full-screen switch; window thread.
    virtual void toggleScreen();
    // Window events, on the window thread.
    virtual void windowActivated();
    virtual void windowDeiconified();
    virtual void windowDeactivated();
    virtual void windowIconified();
    // Ends the process with status 0.
    virtual void windowClosing();
    // The window thread's event loop; the entry thread runs it after start-up
    // and never returns from it.
    [[noreturn]] void eventLoop();
    // One pass of the event loop: waits up to timeoutMillis for events,
    // handles them, runs the posted tasks and a requested presentation.
    void pumpEvents(int timeoutMillis);
    // One desktop event, on the window thread.
    void handleEvent(const SDL_Event& event);
    // Runs the tasks posted with runOnWindowThread; window thread.
    void runWindowTasks();

    static bool getFullScreen();
    static void setFullScreen(bool on);
    // The first entry of BEST_DISPLAY_MODES that deviceModes offers (width,
    // height and depth; the refresh rate is not compared), as the device's
    // own mode; sets canvasZoom to 2 for a 640 x 480 hit.
    static std::optional<DisplayMode> getBestDisplayMode(const std::vector<DisplayMode>& deviceModes);
    // The display's modes in the host's terms: SDL reports a 32-bit desktop as
    // 24 bits per pixel in 4 bytes, which counts as 32 here.
    static std::vector<DisplayMode> displayModes(int displayIndex);
    static void loadSettings(bool atStart);
    static void saveSettings();
    static void setTitle(const std::string& text);
    static void setIcon(std::shared_ptr<lcdui::Image> icon);
    // Runs task on the window thread without waiting: at once when called
    // there, else at the window thread's next pass.
    void postToWindowThread(std::function<void()> task);
    static void setMouseType(int type);

    // Window fields; the SDL objects are made and used on the window thread
    // only. frame is made by the first setup and kept for the process.
    SDL_Window* frame = nullptr;
    // The window's way to the screen, made with the window and kept with it.
    FramePresenter presenter;
    SDL_Cursor* invisibleCursor = nullptr;
    int device = -1;  // the display taken into full screen; -1 while windowed
    std::optional<DisplayMode> originalDisplayMode;
    std::optional<DisplayMode> bestDisplayMode;
    // Whether key events reach the canvas (the window's key handler is set).
    std::atomic<bool> keyHandlerRegistered{false};
    // Tasks for the window thread (invoke and wait) and the event type that
    // wakes it; the event type is 0 until video is up.
    WindowTaskQueue windowTasks;
    static std::atomic<uint32_t> wakeEventType;
    // Closed by resizeWindow while it rebuilds the window; the frame step
    // waits at its start while it is closed.
    static WakeFlag emuResizeHold;
    // Set when the window closes: releases the frame step's waits while
    // destroyApp runs; the exit flag follows only then, so that the MIDlet
    // thread does not end the process under destroyApp.
    static WakeFlag emuWindowClosing;
    // The most a window close waits for destroyApp and the game thread.
    static constexpr int CLOSE_JOIN_MILLIS = 600;
    static std::atomic<bool> emuCanvasRotated;
    // The pointer's last known position, as a point of the window and of the
    // screen (the window's position plus that point), and both as they stood
    // when the window was last rebuilt, kept until the pointer moves from
    // there. A rebuild reports motion the player did not make: the window
    // moves under a still pointer, and SDL puts the pointer back at its old
    // point of the window when the window enters or leaves full screen.
    // Window thread only.
    struct PointerSpot {
        std::pair<int, int> inWindow, onScreen;
    };
    std::optional<PointerSpot> lastPointer;
    std::optional<PointerSpot> pointerAtRebuild;
    // Records where the pointer stands as the window is rebuilt.
    void notePointerAtRebuild() { pointerAtRebuild = lastPointer; }
    // A motion event of the window at window point (x, y): false for one
    // that a rebuild made under a pointer that has not moved.
    bool pointerMotionIsThePlayers(int x, int y);
    // The thread that owns SDL video (the entry thread, later the window thread).
    std::atomic<std::thread::id> windowThreadId;
    static constexpr int INVISIBLE_CURSOR_SIZE = 16;

    // ---- FrameStep.cpp: frame step and presentation ---------------------------
    // The frame step: queued canvas calls, one pointer event and one wheel
    // step, paint into the back buffer, presentation, pause hold. Game thread.
    virtual void makeMIDletRepaint();
    // Carries out a pending full-screen switch, asks for a presentation and
    // waits until the window thread has done it (or the exit flag is set).
    // The wait blocks on HostWake; while paused it looks every
    // PAUSED_LOOK_MILLIS.
    virtual void forceRender();
    static constexpr int PAUSED_LOOK_MILLIS = 30;
    // The pause hold presents the back buffer again every PAUSE_HOLD_MILLIS.
    static constexpr int PAUSE_HOLD_MILLIS = 50;
    // Asks the window thread to present the back buffer; the presentation
    // clears emuMakePaint. A test's fake presenter overrides it.
    virtual void requestPresentation();
    // Runs task on the window thread and waits until it has run; the wait
    // also ends when the exit flag is set. A fake presenter runs it in place.
    virtual void runOnWindowThread(std::function<void()> task);
    // Window thread: with upload set (a frame step's request) presents the
    // back buffer at canvasZoom, uploading only what changed since the last
    // presentation and presenting nothing when nothing did; otherwise (an
    // expose) shows the last presented frame again.
    void presentFrame(bool upload);
    // True once the run is ending (the exit flag, or the window closing):
    // every wait of the frame step ends then.
    static bool exitRequested();
    // Set by the MIDlet when its game loop is told to end from another
    // thread: the frame step's waits end then too.
    static WakeFlag emuMIDletQuit;
    // Held by a frame step while it paints and presents, and by the MIDlet
    // thread while it looks for a serial task and runs it, so that the two
    // never overlap. Recursive: a serial task may run a frame step itself.
    static std::recursive_mutex serialTaskLock;
    // Takes serialTaskLock, waiting for a running serial task; unowned when
    // the run ends first.
    static std::unique_lock<std::recursive_mutex> holdSerialTasks();
    // Makes the next presentation present the whole picture again.
    void forgetZoomImage();
    // Frames counted in the last full second; now in milliseconds.
    int getFps();
    int getFps(int64_t nowMillis);

    // Set by requestPresentation, taken by the window thread; only such a
    // request uploads the back buffer.
    std::atomic<bool> presentRequested{false};
    // Holds the requested presentations back to the display's refresh where
    // the renderer's vsync does not; window thread only.
    PresentPacer presentPacer;
    // With FF_PRESENT_STATS set in the environment, one line a second on
    // standard error: "presentation: R requested, P presented, U rows", the
    // frame steps' requests in that second, the presentations they made
    // (a picture that did not change makes none) and the rows uploaded.
    // For the benchmarks. Window thread only.
    void reportPresentStats();
    struct PresentStats {
        bool on = false;
        int64_t since = -1;
        int requests = 0;
        int64_t presentations = 0, rows = 0;
    } presentStats;
    // Set by emuInit for a new back buffer: the next presentation is whole.
    std::atomic<bool> zoomTextureStale{true};
    int fpsCount = 0;
    int64_t fpsMillis = -1;
    int lastFpsCount = 0;

    // ---- Input.cpp: keys, pointer and wheel -----------------------------------
    // Desktop key handlers (SDL key codes), window thread.
    void keyPressed(int32_t desktopKey);
    void keyReleased(int32_t desktopKey);
    // Phone key codes for a desktop key; nothing for keys without an entry.
    static std::optional<int> pressCode(int32_t desktopKey);
    static std::optional<int> releaseCode(int32_t desktopKey);
    // Pointer handlers: x and y in client-area pixels; buttons 1 primary,
    // 2 middle, 3 secondary.
    void mousePressed(int button, int x, int y);
    void mouseReleased(int button, int x, int y);
    void mouseMoved(int x, int y, bool buttonHeld);
    // rotation < 0 is the wheel turned up, away from the user.
    void mouseWheelMoved(int rotation, bool unitScroll);
    void mouseEntered();
    void mouseExited();
    // Client-area point to canvas point, clamped to the canvas.
    static std::pair<int, int> canvasPoint(int x, int y);
    // Runs the canvas calls queued by the window thread, in order; game thread.
    void deliverCanvasCalls();
    // Hands the waiting pointer event and wheel step to the canvas.
    void deliverPointerEvents();

    static constexpr int KEY_BACK_SPACE = 1000;
    static constexpr int KEY_DELETE = 1001;
    static constexpr int KEY_ESCAPE = 1002;
    static constexpr int KEY_F11 = 1003;
    static constexpr int KEY_F2 = 1004;
    static constexpr int KEY_F3 = 1005;
    static constexpr int KEY_NUM0 = 48;
    static constexpr int KEY_POUND = 35;
    static constexpr int KEY_STAR = 42;
    static constexpr int KEY_SPACE = 32;
    static constexpr int MOUSE_TYPE_APPLET = 0;
    static constexpr int MOUSE_TYPE_PC = 1;
    // Window-border offsets of the browser edition's pointer coordinates; the
    // desktop window reports client-area points and needs none.
    static constexpr int MOUSE_X_ADD_PC = -3;
    static constexpr int MOUSE_Y_ADD_PC = -17;
    static constexpr int MOUSE_X_ADD_APPLET = 1;
    static constexpr int MOUSE_Y_ADD_APPLET = 11;

    int emuLastKeyPressed = 1234567;  // window thread only
    bool emuKeyPressed = false;       // window thread only
    PointerMailbox mailbox;
    CanvasCallQueue canvasCalls;

    // ---- HostMenu.cpp: host menu and help -------------------------------------
    // A bar built from menusStr; nothing builds one while EMULATOR_MENU is false.
    MenuBar menuBarCreate();
    // The item of the window's menu bar (menuBar) with that command id, or null.
    std::shared_ptr<MenuItem> findMenuItem(const std::string& id);
    // The handler of every menu item; window thread. Holds the frame-step
    // thread around the command without waiting for it.
    virtual void menuCommand(const std::string& commandId);
    // The "About" and "Help" boxes over the window.
    virtual void showInfoBox(const std::string& title, const std::string& text);

    std::vector<MenuTokens> menusStr;
    // The bar the window carries; none in this program.
    std::optional<MenuBar> menuBar;
    // Set by menuCommand while a command runs; the frame step waits at its
    // start while it is set.
    static WakeFlag emuMenuHold;

    // ---- Screenshot.cpp: screenshots ------------------------------------------
    // Writes image as RGB to the next free "Screenshots/shot_NN.png"; failures
    // are reported on standard output and leave no file behind.
    void saveScreenShot(const std::shared_ptr<lcdui::Image>& image);
    // The number tried first for the next screenshot file.
    int screenShotCnt = 0;

    // ---- AppletPresentation.cpp: the browser edition's presentation ------------
    // Presents the back buffer into the applet's area g at canvasZoom (white
    // over the canvas area without a back buffer) and marks the presentation
    // done; the container's event thread.
    void update(lcdui::Raster& g);
    void paint(lcdui::Raster& g);

    // Held while the back buffer is drawn by the frame step's paint, by the
    // browser edition's erase key, and while it is presented into the applet.
    static std::recursive_mutex backBufferLock;
    // Set from the applet's stop until the next init: there is no target to
    // present to, and the frame step holds until the exit flag is set.
    static WakeFlag emuAppletStopped;
    // The MIDlet thread (the body run()), as emuStart started it.
    ThreadSlot runThread;
    // Set by the MIDlet thread once the MIDlet is built and startApp has
    // returned: from then on it may be destroyed from another thread.
    std::atomic<bool> startAppReturned{false};
    // Set by the applet's destroy: the MIDlet thread keeps the exit flag set
    // after startApp, and calls destroyApp itself when startApp returns
    // after destroy gave up waiting for it.
    std::atomic<bool> destroyRequested{false};
    std::atomic<bool> destroyAppTaken{false};
    // destroyApp(true) on the current MIDlet, once per host whoever asks;
    // failures are ignored.
    void destroyAppOnce();
    // Every thread that ran a frame step of this host.
    ThreadSet frameStepThreads;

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
    static WakeFlag emuMakePaint;
    static WakeFlag emuMIDletPaused;
    static WakeFlag emuRunOneTick;
    static std::atomic<bool> emuToggleScreen;
    static WakeFlag emuForceExit;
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
    // Title and icon of the window; written by any thread, read by the
    // window thread when it rebuilds the window: guarded by smAppMutex.
    static std::mutex smAppMutex;
    static std::string smAppName;
    // Whether setTitle was called: until then an empty smAppName shows as
    // DEFAULT_WINDOW_TITLE.
    static bool smAppNameSet;
    static constexpr const char* DEFAULT_WINDOW_TITLE = "FrothFrolic";
    // The title the window shows; takes smAppMutex.
    static std::string windowTitle();
    static std::shared_ptr<lcdui::Image> smAppIcon;
    // The browser edition's container; written by its threads, read by the
    // host's.
    static std::atomic<AppletContainer*> applet;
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
