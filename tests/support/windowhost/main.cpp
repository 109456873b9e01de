// The real entry with a test MIDlet that draws a known pattern and writes
// every canvas callback to standard output, one line each. EMU_WINDOW_TEST
// picks what it does besides:
//   pattern         - nothing (a real-window test drives it from outside)
//   close-paused    - after a few frames the window loses focus; it closes
//                     once the canvas has had hideNotify
//   close-midframe  - the window closes while a paint is under way
//   quit            - reports the window's form after the first frame and ends
//   close-building  - the window closes while the MIDlet's constructor runs
// In the close modes destroyApp raises a failure after waiting for the game
// thread, as a game's shutdown may.
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "ReportingCanvas.h"
#include "host/Emulator.h"
#include "host/Launch.h"
#include "host/Process.h"
#include "lang/Console.h"
#include "profile/lcdui/GameCanvas.h"
#include "profile/lcdui/Graphics.h"
#include "profile/midlet/MIDlet.h"
#include "profile/midlet/MIDletRegistry.h"

namespace {

std::string mode() {
    const char* m = std::getenv("EMU_WINDOW_TEST");
    return m ? m : "pattern";
}

void say(const std::string& line) { lang::writeStdoutLine(line); }

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// Quadrants red, green, blue and black, with single-pixel corner marks:
// yellow at the bottom right, magenta at the bottom left.
class PatternCanvas : public testsupport::ReportingCanvas<lcdui::GameCanvas> {
public:
    PatternCanvas() : ReportingCanvas(false) {}
    void paint(lcdui::Graphics& g) override {
        const int w = getWidth(), h = getHeight();
        testsupport::paintQuadrants(g, w, h);
        g.setColor(0xFFFF00);
        g.fillRect(w - 1, h - 1, 1, 1);
        g.setColor(0xFF00FF);
        g.fillRect(0, h - 1, 1, 1);
        if (slowPaint.exchange(false)) {
            // The close arrives while this paint is under way.
            say("closing");
            pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
            lang::sleepMillis(400);
        }
    }
    void report(const std::string& line) override { say(line); }
    void wheelScrolled(int x, int y, bool up) override {
        say("wheelScrolled " + std::to_string(x) + " " + std::to_string(y) + (up ? " up" : " down"));
    }
    void showNotify() override { say("showNotify"); }
    void hideNotify() override {
        say("hideNotify");
        if (mode() == "close-paused" && !closing.exchange(true)) {
            // The close follows the pause once the game has heard of it.
            lang::startThread([] {
                lang::sleepMillis(100);
                say("closing");
                pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
            });
        }
    }

    std::atomic<bool> slowPaint{false};
    std::atomic<bool> closing{false};
};

class WindowTestMidlet : public midlet::MIDlet {
public:
    WindowTestMidlet() {
        if (mode() == "close-building") {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            lang::sleepMillis(3000);  // a slow build; the close ends the process first
        }
        built_ = true;
    }
    void startApp() override {
        canvas_ = new PatternCanvas();  // lives for the process, as the host expects
        game_ = lang::startThread([this] { gameLoop(); }, "game");
    }
    void pauseApp() override {}
    void appEventOccurred(int) override {}
    void destroyApp(bool) override {
        say(built_.load() ? "destroyApp" : "destroyApp on a half-built MIDlet");
        if (!game_) return;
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
                // The MIDlet thread clears the exit flag when startApp returns,
                // which may come after this first frame: ask until the run ends.
                for (;;) {
                    notifyDestroyed();
                    lang::sleepMillis(20);
                }
            }
            if (frames == 5 && mode() == "close-paused") pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            if (frames == 5 && mode() == "close-midframe") canvas_->slowPaint = true;
            lang::sleepMillis(10);
        }
    }

    PatternCanvas* canvas_ = nullptr;
    lang::Thread game_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> built_{false};
};

}  // namespace

int main(int argc, char** argv) {
    midlet::registerMIDlet<WindowTestMidlet>(host::Launch::MIDLET_CLASS);
    host::Launch::main(argc, argv);
}
