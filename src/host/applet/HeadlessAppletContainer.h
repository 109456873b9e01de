// A container without a display, for tests: the test drives the lifecycle
// and injects events, which run on the container's own event thread as a
// page's would; presentations are drawn into an ARGB area and kept, and
// documents shown are recorded.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/AppletContainer.h"
#include "lang/Lang.h"

namespace host {

class HeadlessAppletContainer : public AppletContainer {
public:
    HeadlessAppletContainer(Applet& applet, int width, int height, std::map<std::string, std::string> parameters = {});
    // Ends the event thread; the applet is not destroyed.
    ~HeadlessAppletContainer() override;
    HeadlessAppletContainer(const HeadlessAppletContainer&) = delete;
    HeadlessAppletContainer& operator=(const HeadlessAppletContainer&) = delete;

    // Each runs on the event thread and returns once it has run there.
    void init();
    void start();
    void stop();
    void destroy();
    void keyPress(int32_t desktopKey);
    void keyRelease(int32_t desktopKey);
    void keyType(char32_t character);
    void mousePress(int button, int x, int y);
    // A release where the press was is also a click.
    void mouseRelease(int button, int x, int y);
    // buttonHeld 0 for a plain motion, else the held button.
    void mouseMove(int x, int y, int buttonHeld = 0);
    void mouseEnter();
    void mouseExit();
    // Wheel and focus events: no applet handler takes them.
    void mouseWheel(int rotation);
    void focus(bool gained);
    // Runs task on the event thread and waits for it.
    void invokeAndWait(std::function<void()> task);

    // Presentations served so far (updates between init and stop).
    int frameCount() const;
    // Waits up to timeoutMillis until more than n frames were presented.
    bool waitForFrames(int n, int timeoutMillis) const;
    // The applet's area after the last presentation, as a picture and as
    // PNG bytes (RGB).
    HostImage lastFrame();
    lang::Bytes lastFramePng();
    // Every showDocument call as url + " " + target.
    std::vector<std::string> documents() const;
    // The name and picture of the last cursor set.
    std::string cursorName() const;
    std::shared_ptr<const HostImage> cursorImage() const;

    // AppletContainer.
    void showDocument(const std::string& url, const std::string& target) override;
    void repaint() override;
    std::optional<std::string> getParameter(const std::string& name) const override;
    void addKeyListener(KeyListener* l) override { keyListeners_.push_back(l); }
    void addMouseListener(MouseListener* l) override { mouseListeners_.push_back(l); }
    void addMouseMotionListener(MouseMotionListener* l) override { motionListeners_.push_back(l); }
    void setCursor(std::shared_ptr<const HostImage> image, int hotX, int hotY, const std::string& name) override;
    int getWidth() const override { return surface_->width; }
    int getHeight() const override { return surface_->height; }

private:
    void post(std::function<void()> task);
    void eventLoop();
    void present();

    Applet& applet_;
    const std::map<std::string, std::string> parameters_;
    std::shared_ptr<HostImage> surface_;
    // Listeners: event thread only.
    std::vector<KeyListener*> keyListeners_;
    std::vector<MouseListener*> mouseListeners_;
    std::vector<MouseMotionListener*> motionListeners_;
    bool running_ = false;  // between init and stop; event thread only
    std::optional<std::pair<int, int>> pressedAt_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool quit_ = false;
    bool repaintPosted_ = false;
    int frames_ = 0;
    std::vector<std::string> documents_;
    std::string cursorName_;
    std::shared_ptr<const HostImage> cursor_;
    lang::Thread thread_;
};

}  // namespace host
