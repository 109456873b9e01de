// The real entry with a test MIDlet that draws a known pattern and writes
// every canvas callback to standard output, one line each. EMU_WINDOW_TEST
// picks what it does besides:
//   pattern         - nothing (a real-window test drives it from outside)
//   close-paused    - after a few frames the window loses focus, then closes
//   close-midframe  - the window closes while a paint is under way
//   quit            - reports the window's form after the first frame and ends
// In the close modes destroyApp raises a failure after waiting for the game
// thread, as a game's shutdown may.
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "host/Emulator.h"
#include "host/Launch.h"
#include "host/Process.h"
#include "profile/lcdui/GameCanvas.h"
#include "profile/lcdui/Graphics.h"
#include "profile/midlet/MIDlet.h"
#include "profile/midlet/MIDletRegistry.h"

namespace {

std::string mode() {
    const char* m = std::getenv("EMU_WINDOW_TEST");
    return m ? m : "pattern";
}

void say(const std::string& line) { host::writeStdoutLine(line); }

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// Quadrants red, green, blue and black, with single-pixel corner marks:
// yellow at the bottom right, magenta at the bottom left.
class PatternCanvas : public lcdui::GameCanvas {
public:
    PatternCanvas() : lcdui::GameCanvas(false) {}
    void paint(lcdui::Graphics& g) override {
        const int w = getWidth(), h = getHeight();
        g.setColor(0xFF0000);
        g.fillRect(0, 0, w / 2, h / 2);
        g.setColor(0x00FF00);
        g.fillRect(w / 2, 0, w - w / 2, h / 2);
        g.setColor(0x0000FF);
        g.fillRect(0, h / 2, w / 2, h - h / 2);
        g.setColor(0x000000);
        g.fillRect(w / 2, h / 2, w - w / 2, h - h / 2);
        g.setColor(0xFFFF00);
        g.fillRect(w - 1, h - 1, 1, 1);
        g.setColor(0xFF00FF);
        g.fillRect(0, h - 1, 1, 1);
        if (slowPaint.load()) lang::sleepMillis(400);
    }
    void keyPressed(int k) override { say("keyPressed " + std::to_string(k)); }
    void keyReleased(int k) override { say("keyReleased " + std::to_string(k)); }
    void pointerPressed(int x, int y, bool right) override {
        say("pointerPressed " + std::to_string(x) + " " + std::to_string(y) + (right ? " right" : ""));
    }
    void pointerReleased(int x, int y) override {
        say("pointerReleased " + std::to_string(x) + " " + std::to_string(y));
    }
    void pointerDragged(int x, int y) override {
        say("pointerDragged " + std::to_string(x) + " " + std::to_string(y));
    }
    void wheelScrolled(int x, int y, bool up) override {
        say("wheelScrolled " + std::to_string(x) + " " + std::to_string(y) + (up ? " up" : " down"));
    }
    void showNotify() override { say("showNotify"); }
    void hideNotify() override { say("hideNotify"); }

    std::atomic<bool> slowPaint{false};
};

class WindowTestMidlet : public midlet::MIDlet {
public:
    void startApp() override {
        canvas_ = new PatternCanvas();  // lives for the process, as the host expects
        game_ = lang::startThread([this] { gameLoop(); }, "game");
    }
    void pauseApp() override {}
    void appEventOccurred(int) override {}
    void destroyApp(bool) override {
        say("destroyApp");
        quit_ = true;
        game_->join(std::chrono::seconds(30));  // unbounded for the host's purposes
        if (mode() != "pattern") throw std::runtime_error("destroyApp fails");
    }

private:
    void gameLoop() {
        int frames = 0;
        while (!quit_.load()) {
            canvas_->repaint();
            ++frames;
            if (frames == 1) say("ready " + std::to_string(host::Emulator::canvasZoom.load()));
            if (frames == 1 && mode() == "quit") {
                say(host::Emulator::getFullScreen() ? "full screen" : "window");
                notifyDestroyed();
                return;
            }
            if (frames == 5 && mode() == "close-paused") {
                pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                lang::startThread([] {
                    lang::sleepMillis(300);
                    say("closing");
                    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
                });
            }
            if (frames == 5 && mode() == "close-midframe") {
                canvas_->slowPaint = true;
                lang::startThread([] {
                    lang::sleepMillis(150);
                    say("closing");
                    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
                });
            }
            lang::sleepMillis(10);
        }
    }

    PatternCanvas* canvas_ = nullptr;
    lang::Thread game_;
    std::atomic<bool> quit_{false};
};

}  // namespace

int main(int argc, char** argv) {
    midlet::registerMIDlet<WindowTestMidlet>(host::Launch::MIDLET_CLASS);
    host::Launch::main(argc, argv);
}
