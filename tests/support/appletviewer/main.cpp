// The browser edition in the SDL viewer with a test MIDlet under the game's
// class name: it draws quadrants red, green, blue and black and writes every
// canvas callback to standard output, one line each; "ready" after its first
// frame, "destroyApp" when the viewer destroys the applet.
#include <atomic>
#include <string>

#include "ReportingCanvas.h"
#include "host/Emulator.h"
#include "host/Launch.h"
#include "host/Process.h"
#include "host/applet/AppletViewer.h"
#include "host/applet/LaunchApplet.h"
#include "lang/Console.h"
#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/Graphics.h"
#include "profile/midlet/MIDlet.h"
#include "profile/midlet/MIDletRegistry.h"

namespace {

void say(const std::string& line) { lang::writeStdoutLine(line); }

class QuadrantCanvas : public testsupport::ReportingCanvas<lcdui::Canvas> {
public:
    void paint(lcdui::Graphics& g) override {
        if (!drawing.load()) return;
        const int w = host::Emulator::canvasWidth, h = host::Emulator::canvasHeight;
        testsupport::paintQuadrants(g, w, h);
    }
    void keyPressed(int k) override {
        ReportingCanvas::keyPressed(k);
        if (k == 35) drawing = false;  // '#' stops drawing, so that an erase stays on screen
    }
    void report(const std::string& line) override { say(line); }
    void wheelScrolled(int, int, bool) override { say("wheelScrolled"); }

    std::atomic<bool> drawing{true};
};

class ViewerMidlet : public midlet::MIDlet {
public:
    void startApp() override {
        canvas_ = new QuadrantCanvas();  // lives for the process, as the host expects
        game_ = lang::startThread(
            [this] {
                bool first = true;
                while (!quit_.load() && !host::Emulator::emuForceExit.load()) {
                    canvas_->repaint();
                    if (first) say("ready");
                    first = false;
                    lang::sleepMillis(10);
                }
            },
            "game");
    }
    void pauseApp() override {}
    void appEventOccurred(int) override {}
    void destroyApp(bool) override {
        say("destroyApp");
        quit_ = true;
        game_->join(std::chrono::seconds(10));
    }

private:
    QuadrantCanvas* canvas_ = nullptr;
    lang::Thread game_;
    std::atomic<bool> quit_{false};
};

}  // namespace

int main(int argc, char** argv) {
    midlet::registerMIDlet<ViewerMidlet>(host::Launch::MIDLET_CLASS);
    host::LaunchApplet applet;
    host::AppletViewer viewer(applet, host::LaunchApplet::CANVAS_WIDTH, host::LaunchApplet::CANVAS_HEIGHT,
                              host::AppletViewer::parseParameters(argc, argv));
    const int status = viewer.run();
    say("viewer closed");
    host::exitProcess(status);
}
