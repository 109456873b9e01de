/*
 * Hosts an applet without a window, on an event thread of its own that runs queued tasks one after
 * another. Lifecycle calls and input events go through invokeAndWait, so they have taken effect
 * when they return, while repaint only queues a present and comes back at once. The surface, the
 * press position and the running flag are used on the event thread alone; the queue, frame count,
 * documents and cursor are guarded by mutex_. One condition variable announces new tasks, new
 * frames and the end.
 */
#include "host/applet/HeadlessAppletContainer.h"

#include <chrono>
#include <future>

#include "host/codec/PngEncoder.h"
#include "profile/lcdui/Raster.h"

namespace host {

HeadlessAppletContainer::HeadlessAppletContainer(Applet& applet, int width, int height,
                                                 std::map<std::string, std::string> parameters)
    : applet_(applet), parameters_(std::move(parameters)), surface_(std::make_shared<HostImage>()) {
    surface_->width = width;
    surface_->height = height;
    surface_->pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
    applet_.setContainer(this);
    // The thread starts last, when the surface is ready and the applet knows its container.
    thread_ = lang::startThread([this] { eventLoop(); }, "AppletEvents");
}

HeadlessAppletContainer::~HeadlessAppletContainer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        changed_.notify_all();
    }
    thread_->join(std::chrono::hours(1));
}

void HeadlessAppletContainer::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    // Frame waiters share this condition variable, so waking a single thread could pick one of
    // them and leave the event loop asleep.
    changed_.notify_all();
}

void HeadlessAppletContainer::eventLoop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return quit_ || !tasks_.empty(); });
            // An empty queue here means quit_ is set. Tasks still queued at that point are run
            // first, so a caller blocked in invokeAndWait gets its answer.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // The task runs with the mutex released, because it may itself call repaint or
        // showDocument, which take it.
        task();
    }
}

// Must be called from a thread other than the event thread, which would otherwise wait for a task
// only it can run.
void HeadlessAppletContainer::invokeAndWait(std::function<void()> task) {
    std::promise<void> done;
    // Capturing by reference works because this frame stays in place until the task has finished.
    post([&] {
        try {
            task();
        } catch (...) {
        }
        // Reached even when the task throws; without it the caller would wait forever. The
        // exception itself is dropped.
        done.set_value();
    });
    done.get_future().wait();
}

// ---- Lifecycle ----------------------------------------------------------------------------
void HeadlessAppletContainer::init() {
    invokeAndWait([this] {
        applet_.init();
        // Set after the applet's init, so an init that throws leaves present drawing nothing.
        running_ = true;
    });
}

void HeadlessAppletContainer::start() {
    invokeAndWait([this] { applet_.start(); });
}

void HeadlessAppletContainer::stop() {
    invokeAndWait([this] {
        running_ = false;
        applet_.stop();
    });
}

void HeadlessAppletContainer::destroy() {
    invokeAndWait([this] { applet_.destroy(); });
}

// ---- Events --------------------------------------------------------------------------------
void HeadlessAppletContainer::keyPress(int32_t key) {
    invokeAndWait([this, key] {
        for (KeyListener* l : keyListeners_) l->keyPressed(key);
    });
}

void HeadlessAppletContainer::keyRelease(int32_t key) {
    invokeAndWait([this, key] {
        for (KeyListener* l : keyListeners_) l->keyReleased(key);
    });
}

void HeadlessAppletContainer::keyType(char32_t c) {
    invokeAndWait([this, c] {
        for (KeyListener* l : keyListeners_) l->keyTyped(c);
    });
}

void HeadlessAppletContainer::mousePress(int button, int x, int y) {
    invokeAndWait([this, button, x, y] {
        pressedAt_ = std::pair{x, y};
        for (MouseListener* l : mouseListeners_) l->mousePressed({x, y, button});
    });
}

void HeadlessAppletContainer::mouseRelease(int button, int x, int y) {
    invokeAndWait([this, button, x, y] {
        // Compared before the reset below. A release elsewhere, or after a move with a button
        // held, finds no match and gives no click.
        const bool click = pressedAt_ == std::pair{x, y};
        pressedAt_.reset();
        for (MouseListener* l : mouseListeners_) l->mouseReleased({x, y, button});
        if (click) {
            for (MouseListener* l : mouseListeners_) l->mouseClicked({x, y, button});
        }
    });
}

void HeadlessAppletContainer::mouseMove(int x, int y, int buttonHeld) {
    invokeAndWait([this, x, y, buttonHeld] {
        if (buttonHeld != 0) pressedAt_.reset();
        for (MouseMotionListener* l : motionListeners_) {
            if (buttonHeld != 0) {
                l->mouseDragged({x, y, buttonHeld});
            } else {
                l->mouseMoved({x, y, 0});
            }
        }
    });
}

void HeadlessAppletContainer::mouseEnter() {
    invokeAndWait([this] {
        for (MouseListener* l : mouseListeners_) l->mouseEntered({});
    });
}

void HeadlessAppletContainer::mouseExit() {
    invokeAndWait([this] {
        for (MouseListener* l : mouseListeners_) l->mouseExited({});
    });
}

void HeadlessAppletContainer::mouseWheel(int) {
    // The event has no listener, but the empty task still makes the caller wait until everything
    // queued earlier has run.
    invokeAndWait([] {});
}

void HeadlessAppletContainer::focus(bool) {
    invokeAndWait([] {});
}

// ---- Presentation ------------------------------------------------------------------------
void HeadlessAppletContainer::repaint() {
    std::lock_guard lock(mutex_);
    // Requests made while a present is waiting merge into it: five calls in a row give one frame.
    // After quit_ nothing more is queued.
    if (repaintPosted_ || quit_) return;
    repaintPosted_ = true;
    tasks_.push_back([this] { present(); });
    changed_.notify_all();
}

void HeadlessAppletContainer::present() {
    {
        std::lock_guard lock(mutex_);
        // Cleared before the update, so a repaint requested while the applet draws queues a
        // further frame instead of being lost.
        repaintPosted_ = false;
    }
    if (!running_) return;  // a stopped page shows nothing
    lcdui::Raster g(surface_);
    applet_.update(g);
    std::lock_guard lock(mutex_);
    ++frames_;
    changed_.notify_all();
}

int HeadlessAppletContainer::frameCount() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

bool HeadlessAppletContainer::waitForFrames(int n, int timeoutMillis) const {
    std::unique_lock lock(mutex_);
    // Waits for a total above n, not for n more frames: with n = 3 it returns true once the fourth
    // is counted. Passing an earlier frameCount therefore waits for the next one; false means the
    // time ran out.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMillis), [&] { return frames_ > n; });
}

HostImage HeadlessAppletContainer::lastFrame() {
    HostImage copy;
    // Copying on the event thread puts the copy between two updates, so the picture is not caught
    // half drawn.
    invokeAndWait([&] { copy = *surface_; });
    return copy;
}

lang::Bytes HeadlessAppletContainer::lastFramePng() {
    auto frame = std::make_shared<HostImage>(lastFrame());
    PngEncoder encoder(frame, PngEncoder::NO_ALPHA);
    // A failed encoding comes back as empty bytes.
    return encoder.pngEncode().value_or(lang::Bytes{});
}

// ---- Page context --------------------------------------------------------------------------
void HeadlessAppletContainer::showDocument(const std::string& url, const std::string& target) {
    std::lock_guard lock(mutex_);
    // Each entry is the address, one space and the target, kept in call order for documents.
    documents_.push_back(url + " " + target);
}

std::vector<std::string> HeadlessAppletContainer::documents() const {
    std::lock_guard lock(mutex_);
    return documents_;
}

std::optional<std::string> HeadlessAppletContainer::getParameter(const std::string& name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second;
}

void HeadlessAppletContainer::setCursor(std::shared_ptr<const HostImage> image, int, int, const std::string& name) {
    std::lock_guard lock(mutex_);
    cursor_ = std::move(image);
    cursorName_ = name;
}

std::string HeadlessAppletContainer::cursorName() const {
    std::lock_guard lock(mutex_);
    return cursorName_;
}

// The shared pointer keeps the returned image alive even if a later setCursor replaces it.
std::shared_ptr<const HostImage> HeadlessAppletContainer::cursorImage() const {
    std::lock_guard lock(mutex_);
    return cursor_;
}

}  // namespace host
