// The real entry with a small MIDlet on the game loop and the toolkit
// canvas: two soft keys ("Menu" on the left, "Back" on the right), the
// animated cursor following the mouse, and every key, pointer and
// application event written to the debug log (run with -debug).
//   '1' switches the labels between the outlined profile font and a game font
//       (which also makes the soft-key band sensitive to the pointer);
//   '2' hides or shows the cursor;
//   the right soft key's command ends the game through the loop's quit.
// The host's frame count (getFps) is logged once a second as "fps N".
// "ready" is written once the first frame is out.
#include <string>

#include "game/kit/BitmapFont.h"
#include "game/kit/LoopingMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"
#include "host/Launch.h"
#include "host/Process.h"
#include "lang/Console.h"
#include "profile/lcdui/Font.h"
#include "profile/lcdui/Graphics.h"
#include "profile/midlet/MIDletRegistry.h"

namespace {

using kit::ToolkitCanvas;

constexpr int32_t MENU = 1;  // kind 4: placed on the left
constexpr int32_t BACK = 2;  // kind 0: placed on the right
constexpr int BACKGROUND = 0x2050A0;
constexpr int LABEL_FONT_COLOUR = 0xFFD040;

void log(const std::string& text) { host::Emulator::println(text); }

class ToolkitDemo : public kit::LoopingMidlet {
public:
    void updateFrame(int averageMs) override {
        average_ = averageMs;
        // The host's frame count, once a second (read by bench/cpu_use.sh).
        if (host::Emulator* em = host::Emulator::em.load()) {
            const int fps = em->getFps();
            const int64_t now = lang::monotonicMillis();
            if (now - fpsLogged_ >= 1000) {
                fpsLogged_ = now;
                log("fps " + std::to_string(fps));
            }
        }
        if (!commandsMade_) {
            // The game loads these from its command table resource.
            ToolkitCanvas::commandTable.put(MENU, 0);
            ToolkitCanvas::commandTable.put(MENU | ToolkitCanvas::LABEL_KEY, lang::String16(u"Menu"));
            ToolkitCanvas::commandTable.put(MENU | ToolkitCanvas::KIND_KEY, 4);
            ToolkitCanvas::commandTable.put(BACK, 0);
            ToolkitCanvas::commandTable.put(BACK | ToolkitCanvas::LABEL_KEY, lang::String16(u"Back"));
            ToolkitCanvas::commandTable.put(BACK | ToolkitCanvas::KIND_KEY, 0);
            ToolkitCanvas::clearSoftKeys();
            ToolkitCanvas::setSoftKeys(MENU, 0);
            ToolkitCanvas::setSoftKeys(BACK, 0);
            labelFont_ = std::make_shared<kit::BitmapFont>(
                nullptr, std::nullopt,
                lcdui::Font::getFont(lcdui::Font::FACE_SYSTEM, lcdui::Font::STYLE_BOLD, lcdui::Font::SIZE_LARGE),
                LABEL_FONT_COLOUR, 0x000000);
            commandsMade_ = true;
        }
    }

    void keyEvent(int key, int type) override {
        log("keyEvent " + std::to_string(key) + " " + std::to_string(type));
        if (type == ToolkitCanvas::KEY_COMMAND && key == BACK) quit = true;
        if (type != ToolkitCanvas::KEY_PRESS) return;
        if (key == '1') {
            fontLabels_ = !fontLabels_;
            ToolkitCanvas::setSoftKeyFont(fontLabels_ ? labelFont_ : nullptr);
            log(fontLabels_ ? "labels: game font" : "labels: outlined");
        } else if (key == '2') {
            ToolkitCanvas::toggleCursor();
        }
    }

    void pointerEvent(int x, int y, int type) override {
        log("pointerEvent " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(type));
    }

    void paintFrame(lcdui::Graphics& g) override {
        g.setClip(0, 0, ToolkitCanvas::SCREEN_WIDTH, ToolkitCanvas::SCREEN_HEIGHT);
        g.setColor(BACKGROUND);
        g.fillRect(0, 0, ToolkitCanvas::SCREEN_WIDTH, ToolkitCanvas::SCREEN_HEIGHT);
        g.setColor(0x3060B8);
        for (int x = 0; x < ToolkitCanvas::SCREEN_WIDTH; x += 100) g.drawLine(x, 0, x, 560);
        for (int y = 0; y <= 500; y += 100) g.drawLine(0, y, ToolkitCanvas::SCREEN_WIDTH - 1, y);
        g.setFont(ToolkitCanvas::toolkitFont);
        g.setColor(0xFFFFFF);
        g.drawString(u"Toolkit canvas: '1' label font, '2' cursor, Escape and Back soft keys", 10, 10,
                     lcdui::Graphics::LEFT | lcdui::Graphics::TOP);
        g.drawString(lang::toUtf16("average frame " + std::to_string(average_) + " ms"), 10, 30,
                     lcdui::Graphics::LEFT | lcdui::Graphics::TOP);
        if (!readySaid_) {
            readySaid_ = true;
            readyNext_ = true;
        } else if (readyNext_) {
            // The first frame has been presented by now.
            readyNext_ = false;
            lang::writeStdoutLine("ready");
        }
    }

    void appEvent(int event) override { log("appEvent " + std::to_string(event)); }

private:
    int average_ = 0;
    int64_t fpsLogged_ = 0;
    bool commandsMade_ = false;
    bool fontLabels_ = false;
    bool readySaid_ = false;
    bool readyNext_ = false;
    std::shared_ptr<kit::BitmapFont> labelFont_;
};

}  // namespace

int main(int argc, char** argv) {
    midlet::registerMIDlet<ToolkitDemo>(host::Launch::MIDLET_CLASS);
    host::Launch::main(argc, argv);
}
