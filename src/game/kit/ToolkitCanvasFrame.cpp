#include "game/kit/AnimationPlayer.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/LoopingMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"
#include "profile/lcdui/Graphics.h"

namespace kit {

int32_t ToolkitCanvas::cursorX = 0;
int32_t ToolkitCanvas::cursorY = 0;
bool ToolkitCanvas::cursorShown = true;
bool ToolkitCanvas::cursorTrailReady = false;
std::array<std::array<int32_t, 2>, 3> ToolkitCanvas::cursorTrail{};
std::array<std::array<int32_t, 3>, 3> ToolkitCanvas::cursorTrailOffsets{};

void ToolkitCanvas::presentFrame() {
    std::shared_ptr<lcdui::Graphics> g = backBufferGraphics;
    if (!g) throw lang::NullPointerException("no back buffer to paint");
    if (LoopingMidlet* l = listener.load()) l->paintFrame(*g);
    drawSoftKeyLabels(*g, softKeyFont.get());
    if (host::Emulator* em = host::Emulator::em.load()) em->makeMIDletRepaint();
}

namespace {

// One axis of a trail part: `weight` fortieths of the gap, truncated toward
// zero, but at least one pixel while there is a gap.
int32_t easeToward(int32_t target, int32_t at, int32_t weight) {
    const int32_t d = lang::wsub(target, at);
    if (d == 0) return at;
    int32_t s = int32_t(int64_t(weight) * d / 40);
    if (s == 0) s = d > 0 ? 1 : -1;
    return lang::wadd(at, s);
}

}  // namespace

void ToolkitCanvas::easeCursorTrail() {
    // Part i closes (i + 1) / 40 of the gap in x and (3 - i) / 40 in y, so
    // the parts spread behind a moving pointer.
    for (int32_t i = 0; i < 3; ++i) {
        auto& p = cursorTrail[size_t(i)];
        p[0] = easeToward(cursorX, p[0], i + 1);
        p[1] = easeToward(cursorY, p[1], 3 - i);
    }
}

void ToolkitCanvas::paint(lcdui::Graphics& g) {
    if (!cursorPlayerA) return;
    if (!cursorTrailReady) {
        for (auto& p : cursorTrail) p = {cursorX, cursorY};
        const std::vector<int16_t>& head = *cursorPlayerA->current;
        const int32_t w = head.at(2), h = head.at(3);
        cursorTrailOffsets = {{{w - 3, h - 11, 0}, {w + 7, h - 3, 1}, {w + 4, h + 9, 3}}};
        cursorTrailReady = true;
    }
    if (cursorShown) cursorPlayerA->drawFrame(g, cursorX, cursorY);
    // The trail eases on every presented frame, shown or not, so that it sits
    // on the pointer when the cursor comes back after a rest.
    easeCursorTrail();
    if (!cursorPlayerB) return;
    for (size_t i = 0; i < 3; ++i) {
        const auto& p = cursorTrail[i];
        const auto& o = cursorTrailOffsets[i];
        cursorPlayerB->setFrame(o[2]);
        if (cursorShown) cursorPlayerB->drawFrame(g, p[0] + o[0], p[1] + o[1]);
    }
}

}  // namespace kit
