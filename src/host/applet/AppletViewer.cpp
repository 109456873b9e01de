/*
 * Runs an applet in an SDL window, with one thread for lifecycle, input and drawing. The run loop
 * passes SDL events to handle, which calls the registered listeners, and draws through present:
 * the applet paints into surface_, and the presenter brings that to the window. A repaint request
 * only sets an atomic flag and pushes a wake-up event; the loop picks the flag up once the pacer
 * says a frame is due. The listener lists, the press position and the pacer have no lock and
 * belong to that thread.
 */
#include "host/applet/AppletViewer.h"

#include <SDL.h>

#include <algorithm>

#include "host/Browser.h"
#include "host/Process.h"
#include "lang/Console.h"
#include "profile/lcdui/Raster.h"

namespace host {

AppletViewer::AppletViewer(Applet& applet, int width, int height, std::map<std::string, std::string> parameters)
    : applet_(applet), width_(width), height_(height), parameters_(std::move(parameters)),
      surface_(std::make_shared<HostImage>()) {
    surface_->width = width;
    surface_->height = height;
    surface_->pixels.assign(size_t(width) * size_t(height), 0xFFFFFFFFu);
    applet_.setContainer(this);
}

// The presenter is closed before the window because its renderer was made for that window and must
// not outlive it.
AppletViewer::~AppletViewer() {
    if (cursor_) SDL_FreeCursor(cursor_);
    presenter_.close();
    if (window_) SDL_DestroyWindow(window_);
}

std::map<std::string, std::string> AppletViewer::parseParameters(int argc, char** argv) {
    std::map<std::string, std::string> params;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The split is at the first '=', so "a=b=c" gives a the value "b=c". An argument starting
        // with '=' has no name and is dropped; a repeated name keeps its last value.
        size_t eq = arg.find('=');
        if (eq != std::string::npos && eq > 0) params[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
    return params;
}

int AppletViewer::run() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        lang::writeStderrLine(std::string("No window: ") + SDL_GetError());
        return 1;
    }
    uint32_t type = SDL_RegisterEvents(1);
    // SDL returns -1 when it has no event number left. wakeType_ then stays 0, repaint pushes no
    // event, and a request is noticed when the wait below ends, after 100 ms at the latest.
    if (type != uint32_t(-1)) wakeType_ = type;
    window_ = SDL_CreateWindow("FrothFrolic", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, 0);
    if (!window_) {
        lang::writeStderrLine(std::string("No window: ") + SDL_GetError());
        return 1;
    }
    presenter_.open(window_);
    // This has to follow open, since the pacer reads the vsync flag from the renderer.
    pacer_.reset(window_, presenter_.renderer());

    applet_.init();
    applet_.start();
    present(true);
    while (!closing_) {
        // A requested repaint waits for its refresh time; events are handled
        // meanwhile.
        int wait = 100;
        // A request due in 5 ms shortens the wait to 5; one already due makes it 0, so pending
        // events are still taken before the frame is drawn.
        if (repaintRequested_.load()) wait = std::min(wait, pacer_.millisUntilDue(PresentPacer::nowMicros()));
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, wait)) {
            handle(e);
            while (!closing_ && SDL_PollEvent(&e)) handle(e);
        }
        // The exchange stands last so that a request that is not yet due keeps its flag. Clearing
        // the flag before drawing means a repaint asked for during the update leads to another
        // frame.
        if (!closing_ && pacer_.microsUntilDue(PresentPacer::nowMicros()) == 0 && repaintRequested_.exchange(false)) {
            present(false);
        }
    }
    applet_.stop();
    applet_.destroy();
    return 0;
}

void AppletViewer::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closing_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closing_ = true; break;
                case SDL_WINDOWEVENT_EXPOSED: present(true); break;
                case SDL_WINDOWEVENT_ENTER:
                    for (MouseListener* l : mouseListeners_) l->mouseEntered({});
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    for (MouseListener* l : mouseListeners_) l->mouseExited({});
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            for (KeyListener* l : keyListeners_) l->keyPressed(e.key.keysym.sym);
            break;
        case SDL_KEYUP:
            for (KeyListener* l : keyListeners_) l->keyReleased(e.key.keysym.sym);
            break;
        case SDL_TEXTINPUT:
            // Plain ASCII only; the applet's handler takes none of it.
            for (const char* c = e.text.text; *c; ++c) {
                if (static_cast<unsigned char>(*c) < 0x80) {
                    for (KeyListener* l : keyListeners_) l->keyTyped(char32_t(*c));
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            MouseEvent m{e.button.x, e.button.y, e.button.button};
            pressedAt_ = std::pair{m.x, m.y};
            for (MouseListener* l : mouseListeners_) l->mousePressed(m);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            MouseEvent m{e.button.x, e.button.y, e.button.button};
            // A click needs press and release on the same pixel: pressed at 10,20 and released at
            // 11,20 gives only mouseReleased. With no press on record the comparison is false as
            // well.
            const bool click = pressedAt_ == std::pair{m.x, m.y};
            pressedAt_.reset();
            for (MouseListener* l : mouseListeners_) l->mouseReleased(m);
            if (click) {
                for (MouseListener* l : mouseListeners_) l->mouseClicked(m);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            const bool held = e.motion.state != 0;
            // A drag cancels the click for good, even if the pointer returns to the pixel where it
            // was pressed.
            if (held) pressedAt_.reset();
            // Motion carries a mask of held buttons but the event has room for one: left wins over
            // right, and whatever else is held is reported as the middle button.
            int button = 0;
            if (e.motion.state & SDL_BUTTON_LMASK) {
                button = SDL_BUTTON_LEFT;
            } else if (e.motion.state & SDL_BUTTON_RMASK) {
                button = SDL_BUTTON_RIGHT;
            } else if (held) {
                button = SDL_BUTTON_MIDDLE;
            }
            MouseEvent m{e.motion.x, e.motion.y, button};
            for (MouseMotionListener* l : motionListeners_) {
                if (held) {
                    l->mouseDragged(m);
                } else {
                    l->mouseMoved(m);
                }
            }
            break;
        }
        default:
            break;  // the wheel and focus have no applet handlers
    }
}

void AppletViewer::present(bool expose) {
    lcdui::Raster g(surface_);
    applet_.update(g);
    if (expose) presenter_.invalidate();
    const bool shown = presenter_.present(surface_->pixels.data(), width_, height_, 1);
    // Exposes stay out of the pacer's schedule and its vsync check, because they follow the window
    // system and not the frame rate.
    if (expose) return;
    if (shown) {
        pacer_.presented(PresentPacer::nowMicros());
    } else {
        pacer_.skipped(PresentPacer::nowMicros());
    }
}

void AppletViewer::repaint() {
    // The flag is set before the wake-up is pushed, so the loop finds it when the event arrives.
    // The event itself falls into handle's default case and does nothing more.
    repaintRequested_ = true;
    if (uint32_t type = wakeType_.load()) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);  // a lost wake-up waits for the loop's timeout
    }
}

void AppletViewer::showDocument(const std::string& url, const std::string&) { openInBrowser(url); }

std::optional<std::string> AppletViewer::getParameter(const std::string& name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second;
}

void AppletViewer::setCursor(std::shared_ptr<const HostImage> image, int hotX, int hotY, const std::string&) {
    // The applet sets its cursor from init, on the viewer's thread.
    if (!image || !window_) return;
    // The surface borrows the image's pixels instead of copying them, so it is freed before this
    // method returns and gives up the image. A row is width times 4 bytes, one ARGB word per
    // pixel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image->pixels.data()), image->width,
                                                        image->height, 32, image->width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
    SDL_FreeSurface(s);
    if (!c) return;
    // The new cursor is made active before the old one is freed, so the cursor in use is not the
    // one destroyed.
    SDL_SetCursor(c);
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = c;
}

}  // namespace host
