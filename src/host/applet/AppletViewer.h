// A desktop stand-in for the web page: one window of the applet's size whose
// main thread is the container's event thread. It runs the applet's
// lifecycle, delivers SDL's keys and mouse events to the handlers the applet
// registers, presents on repaint requests and opens shown documents in the
// user's browser (web addresses only).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/AppletContainer.h"
#include "host/FramePresenter.h"
#include "host/PresentPacer.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace host {

class AppletViewer : public AppletContainer {
public:
    AppletViewer(Applet& applet, int width, int height, std::map<std::string, std::string> parameters = {});
    ~AppletViewer() override;
    AppletViewer(const AppletViewer&) = delete;
    AppletViewer& operator=(const AppletViewer&) = delete;

    // Opens the window and runs the applet until the window is closed, then
    // stops and destroys it. The exit status: 0, or 1 without a display.
    int run();

    // Page parameters from "name=value" arguments; other arguments are ignored.
    static std::map<std::string, std::string> parseParameters(int argc, char** argv);

    // AppletContainer.
    void showDocument(const std::string& url, const std::string& target) override;
    void repaint() override;
    std::optional<std::string> getParameter(const std::string& name) const override;
    void addKeyListener(KeyListener* l) override { keyListeners_.push_back(l); }
    void addMouseListener(MouseListener* l) override { mouseListeners_.push_back(l); }
    void addMouseMotionListener(MouseMotionListener* l) override { motionListeners_.push_back(l); }
    void setCursor(std::shared_ptr<const HostImage> image, int hotX, int hotY, const std::string& name) override;
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }

private:
    void handle(const SDL_Event& e);
    // The applet's update into the area, then the area to the screen: what
    // changed, or (an expose) the whole area again.
    void present(bool expose);

    Applet& applet_;
    const int width_, height_;
    const std::map<std::string, std::string> parameters_;
    std::vector<KeyListener*> keyListeners_;
    std::vector<MouseListener*> mouseListeners_;
    std::vector<MouseMotionListener*> motionListeners_;
    std::optional<std::pair<int, int>> pressedAt_;
    bool closing_ = false;

    SDL_Window* window_ = nullptr;
    FramePresenter presenter_;
    SDL_Cursor* cursor_ = nullptr;
    std::shared_ptr<HostImage> surface_;
    PresentPacer pacer_;  // the viewer's thread only
    std::atomic<uint32_t> wakeType_{0};
    std::atomic<bool> repaintRequested_{false};
};

}  // namespace host
