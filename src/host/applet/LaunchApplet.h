// The browser edition: the emulator and the game as an applet of a web-page
// container. The applet's area is the screen; the options are fixed (canvas
// 550 x 500, zoom 1) and the applet translates the desktop keys itself.
#pragma once

#include <cstdint>
#include <mutex>

#include "host/AppletContainer.h"
#include "lang/Lang.h"

namespace host {

class LaunchApplet : public Applet, public KeyListener, public MouseListener, public MouseMotionListener {
public:
    // Publishes the container to the host, registers the handlers and starts
    // the start-up thread.
    void init() override;
    // The start-up thread's body: builds the host with the fixed options and
    // starts the MIDlet thread; no window, no lock file.
    void run();
    void start() override;
    void stop() override;
    // Ends the run: the exit flag, the MIDlet's destroyApp(true), and the host
    // released once its threads have ended. The process goes on.
    void destroy() override;
    void paint(lcdui::Raster& g) override;
    // Presents the back buffer into the applet's area; one at a time.
    void update(lcdui::Raster& g) override;
    // A fully transparent 16 x 16 pointer over the applet.
    void hideCursor();

    void keyPressed(int32_t desktopKey) override;
    void keyReleased(int32_t desktopKey) override;
    void keyTyped(char32_t) override {}
    void mousePressed(const MouseEvent& e) override;
    void mouseReleased(const MouseEvent& e) override;
    void mouseClicked(const MouseEvent&) override {}
    void mouseEntered(const MouseEvent& e) override;
    void mouseExited(const MouseEvent& e) override;
    void mouseMoved(const MouseEvent& e) override;
    void mouseDragged(const MouseEvent&) override {}
    // Never called: the applet registers no focus handler.
    void focusGained();
    void focusLost();

    // The phone key code a desktop key sends on press or on release, or none.
    static std::optional<int> pressCode(int32_t desktopKey);
    static std::optional<int> releaseCode(int32_t desktopKey);

    // The start-up thread, or none.
    lang::Thread myThread;

    static constexpr int CANVAS_WIDTH = 550;
    static constexpr int CANVAS_HEIGHT = 500;
    static constexpr int ERASE_COLOUR = 0xF5B9AF;
    // The longest each wait of stop and destroy lasts: for the start-up
    // thread, for startApp to return, and for each of the host's threads. A
    // host whose threads are still running then is never released.
    static constexpr int DESTROY_JOIN_MILLIS = 5000;

private:
    void erase();

    std::mutex presentLock_;
    // The start-up thread for destroy to wait for; stop forgets myThread.
    lang::Thread startup_;
};

}  // namespace host
