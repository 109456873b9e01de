// Test canvases that report the callbacks they get as text lines, and the
// quadrant pattern several test MIDlets draw. Header-only: the test hosts
// (separate executables) include it too.
#pragma once

#include <string>

#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/Graphics.h"

namespace testsupport {

// Base is lcdui::Canvas or one of its subclasses. Keys and pointer events are
// reported as "keyPressed 50", "pointerPressed 10 20 right" and so on; the
// subclass says where the lines go.
template <class Base>
class ReportingCanvas : public Base {
public:
    using Base::Base;
    void keyPressed(int k) override { report("keyPressed " + std::to_string(k)); }
    void keyReleased(int k) override { report("keyReleased " + std::to_string(k)); }
    void pointerPressed(int x, int y, bool right) override {
        report("pointerPressed " + point(x, y) + (right ? " right" : ""));
    }
    void pointerReleased(int x, int y) override { report("pointerReleased " + point(x, y)); }
    void pointerDragged(int x, int y) override { report("pointerDragged " + point(x, y)); }

protected:
    virtual void report(const std::string& line) = 0;
    static std::string point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
};

// Quadrants red, green, blue and black over a w x h canvas.
inline void paintQuadrants(lcdui::Graphics& g, int w, int h) {
    g.setColor(0xFF0000);
    g.fillRect(0, 0, w / 2, h / 2);
    g.setColor(0x00FF00);
    g.fillRect(w / 2, 0, w - w / 2, h / 2);
    g.setColor(0x0000FF);
    g.fillRect(0, h / 2, w / 2, h - h / 2);
    g.setColor(0x000000);
    g.fillRect(w / 2, h / 2, w - w / 2, h - h / 2);
}

}  // namespace testsupport
