// The web-page container of the browser edition and the applet it runs: the
// lifecycle the container drives, the events it delivers to the handlers the
// applet registers, its repaints, the page's parameters and the page context
// that shows documents. None of it exists in the desktop edition.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/codec/HostImage.h"

namespace lcdui {
class Raster;
}

namespace host {

// A mouse event over the applet's area: x and y in applet pixels; button 1
// primary, 2 middle, 3 secondary, 0 for a motion with no button held.
struct MouseEvent {
    int x = 0;
    int y = 0;
    int button = 0;
};

// Desktop keys are SDL key codes (letters in lower case whatever the Shift
// state); a held key sends repeated presses.
class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual void keyPressed(int32_t desktopKey) = 0;
    virtual void keyReleased(int32_t desktopKey) = 0;
    virtual void keyTyped(char32_t character) = 0;
};

class MouseListener {
public:
    virtual ~MouseListener() = default;
    virtual void mousePressed(const MouseEvent& e) = 0;
    virtual void mouseReleased(const MouseEvent& e) = 0;
    // A press and a release at the same point, after the release.
    virtual void mouseClicked(const MouseEvent& e) = 0;
    virtual void mouseEntered(const MouseEvent& e) = 0;
    virtual void mouseExited(const MouseEvent& e) = 0;
};

class MouseMotionListener {
public:
    virtual ~MouseMotionListener() = default;
    // A motion with no button held.
    virtual void mouseMoved(const MouseEvent& e) = 0;
    // A motion with a button held.
    virtual void mouseDragged(const MouseEvent& e) = 0;
};

// The host's view of the container (the page the applet runs in). The
// container calls every Applet operation and every handler on its one event
// thread; the operations below may be called from any thread. Wheel and focus
// events have no handlers here: a container drops them.
class AppletContainer {
public:
    virtual ~AppletContainer() = default;
    // Shows the document at url in the named target frame ("_blank": a new
    // browser window).
    virtual void showDocument(const std::string& url, const std::string& target) = 0;
    // Asks for a presentation: the container calls its applet's update soon.
    virtual void repaint() {}
    // The page's parameter of that name, or none.
    virtual std::optional<std::string> getParameter(const std::string&) const { return std::nullopt; }
    virtual void addKeyListener(KeyListener*) {}
    virtual void addMouseListener(MouseListener*) {}
    virtual void addMouseMotionListener(MouseMotionListener*) {}
    // The pointer over the applet becomes the picture, with its hot spot.
    virtual void setCursor(std::shared_ptr<const HostImage>, int /*hotX*/, int /*hotY*/, const std::string& /*name*/) {}
    // The applet's area in pixels.
    virtual int getWidth() const { return 0; }
    virtual int getHeight() const { return 0; }
};

// An applet: what a container runs. The container attaches itself before
// init and calls init, start, and later stop and destroy, in that order.
class Applet {
public:
    virtual ~Applet() = default;

    void setContainer(AppletContainer* container) { container_ = container; }
    AppletContainer* getContainer() const { return container_; }

    virtual void init() {}
    virtual void start() {}
    virtual void stop() {}
    virtual void destroy() {}
    // g draws into the applet's area.
    virtual void paint(lcdui::Raster&) {}
    virtual void update(lcdui::Raster& g) { paint(g); }

    void repaint() {
        if (container_) container_->repaint();
    }
    std::optional<std::string> getParameter(const std::string& name) const {
        return container_ ? container_->getParameter(name) : std::nullopt;
    }

private:
    AppletContainer* container_ = nullptr;
};

}  // namespace host
