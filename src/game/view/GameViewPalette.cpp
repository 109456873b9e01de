/*
 * Builds a table of colour rows, one packed RGB value per screen line, and looks colours up in it.
 * A gradient is first stored by setGradient and then written out by fillPaletteRow, so a fill uses
 * whichever gradient was set last. applyWorldPalette rebuilds the whole table from the current
 * world and screen size, and has to run again when either changes.
 */
#include <algorithm>

#include "game/view/GameView.h"
#include "game/world/GameWorld.h"

namespace view {

using world::GameWorld;

namespace {

int32_t channel(int32_t colour, int32_t shift) { return (colour >> shift) & 255; }

}  // namespace

GameView::GameView() = default;

void GameView::setGradient(int32_t from, int32_t to, int32_t start, int32_t end) {
    gradientFrom = from;
    gradientTo = to;
    gradientStart = start;
    gradientEnd = end;
    panelBrightness = 0;
}

void GameView::fillPaletteRow(int32_t row, bool partial) {
    if (row < 0 || size_t(row) >= panelColours.size()) return;
    std::vector<int32_t>& line = panelColours[size_t(row)];
    // A partial fill writes lines gradientStart to gradientEnd - 1, so two gradients that meet at
    // a line do not overwrite each other.
    const int64_t first = partial ? gradientStart : 0;
    const int64_t last = partial ? int64_t(gradientEnd) - 1 : int64_t(line.size()) - 1;
    if (last < first) return;
    int64_t span = std::abs(int64_t(gradientEnd) - gradientStart);
    if (span == 0) span = 1;
    for (int64_t y = std::max<int64_t>(first, 0); y <= last && y < int64_t(line.size()); ++y) {
        const int64_t d = std::min<int64_t>(std::max<int64_t>(y - gradientStart, 0), gradientEnd);
        const int64_t f = (d * 65536) / span;
        int32_t rgb = 0;
        for (int32_t shift : {16, 8, 0}) {
            const int64_t c0 = channel(gradientFrom, shift), c1 = channel(gradientTo, shift);
            // 64 bits: the product leaves 32 bits for a full row whose
            // gradient starts late (f far above 1.0); the clamp then holds.
            const int64_t v = std::clamp<int64_t>(c0 + (((c1 - c0) * f) >> 16) + panelBrightness, 0, 255);
            rgb = (rgb << 8) | int32_t(v);
        }
        line[size_t(y)] = rgb;
    }
}

void GameView::applyWorldPalette() {
    const int32_t length = std::max(viewWidth, viewHeight);
    panelColours.assign(PALETTE_ROWS, std::vector<int32_t>(size_t(std::max(length, 0)), 0));
    const int32_t w = GameWorld::currentWorld;
    // A world outside the four leaves the sky row black.
    if (w >= 0 && w < WORLDS) {
        const std::span<const int32_t> stops = worldSkyColours[size_t(w)];
        setGradient(stops[0], stops[1], 0, viewHeight);
        fillPaletteRow(0, false);
        if (stops.size() == 3) {
            // The top third in two steps; the lines below keep the
            // full-height gradient of the first pass.
            setGradient(stops[0], stops[1], 0, viewHeight / 6);
            fillPaletteRow(0, true);
            setGradient(stops[1], stops[2], viewHeight / 6, viewHeight / 3);
            fillPaletteRow(0, true);
        }
    }
    for (size_t k = 1; k <= 4; ++k) {
        setGradient(rainbowStops[k - 1], rainbowStops[k], 0, viewHeight);
        fillPaletteRow(int32_t(k), false);
    }
}

int32_t GameView::paletteColour(int32_t row, int32_t line) const {
    if (row < 0 || size_t(row) >= panelColours.size()) return 0;
    const std::vector<int32_t>& r = panelColours[size_t(row)];
    if (line < 0 || size_t(line) >= r.size()) return 0;
    return r[size_t(line)];
}

// For a height of 600 this is -240 pixels, shifted up by 16 fraction bits.
int32_t GameView::slideStartOffset() const { return lang::shl(-(2 * viewHeight) / 5, 16); }

int32_t GameView::effectDuration(int32_t level) {
    return lang::wadd(500, lang::wmul(100, std::min(level, 10)));
}

void GameView::setScreenSize() {
    viewWidth = 800;
    viewHeight = 600;
    screenSizeSet = true;
    // The palette is sized from both values, so they must be set first.
    applyWorldPalette();
}

}  // namespace view
