#include <algorithm>

#include "game/view/GameView.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace view {

using lcdui::Graphics;

namespace {

// The largest n in 0..limit with n * n <= value (value >= 0).
int64_t isqrtAtMost(int64_t value, int64_t limit) {
    int64_t lo = 0, hi = limit;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (mid <= value / mid) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// One row of pixels x0 .. x0 + width - 1 on line y, cut to the columns
// -1 .. viewWidth so that a span from a huge radius still fits an int.
void row(Graphics& g, int64_t x0, int64_t width, int32_t y, int32_t viewWidth) {
    const int64_t left = std::max<int64_t>(x0, -1);
    const int64_t right = std::min<int64_t>(x0 + width, int64_t(viewWidth) + 1);
    if (right > left) g.fillRect(int32_t(left), y, int32_t(right - left), 1);
}

}  // namespace

void GameView::drawLetterbox(Graphics& g, int32_t amount) const {
    const int64_t a = std::max(amount, 0);
    // A bar past the view's height looks like one of the height (both bars
    // then cover it); the cut keeps a huge amount from wrapping.
    const int32_t bar = int32_t(std::min<int64_t>(((viewHeight >> 4) * a) >> 8, viewHeight));
    g.setColor(0);
    g.fillRect(0, 0, viewWidth, bar);
    g.fillRect(0, viewHeight - bar, viewWidth, bar);
}

void GameView::drawFadeOverlay(Graphics& g, int32_t elapsed, int32_t total) const {
    // Guarded: a total of 0 or less draws nothing, and the index is held to
    // the 16 strips; a long frame makes the intro's 1024 - f negative.
    if (total <= 0 || elapsed >= total) return;
    const int64_t index = std::clamp<int64_t>(((int64_t(total) - 1 - elapsed) * 16) / total, 0, 15);
    const std::shared_ptr<lcdui::Image>& strip = fadeStrips[size_t(index)];
    if (!strip || !fadeStrips[0]) return;
    const int32_t h = fadeStrips[0]->getHeight();
    if (h <= 0) return;
    for (int32_t y = 0; y < viewHeight; y += h) g.drawImage(strip, 0, y, Graphics::TOP | Graphics::LEFT);
}

void GameView::fillRing(Graphics& g, int32_t cx, int32_t cy, int32_t radius, int32_t thickness) const {
    if (radius <= 0) return;
    const int64_t r = radius;
    const int64_t inner = r - thickness;
    // Guarded: the squares are 64-bit and rows off the view are skipped
    // before any work, so a goal hole of a huge radius from level data
    // neither wraps nor costs a frame. Each half-width follows from the
    // last row's by single steps.
    const int64_t firstDy = std::max<int64_t>(-r, -int64_t(cy));
    const int64_t lastDy = std::min<int64_t>(r, int64_t(viewHeight) - 1 - cy);
    if (firstDy > lastDy) return;
    const int64_t rr = r * r, ii = inner > 0 ? inner * inner : 0;
    int64_t n = isqrtAtMost(rr - firstDy * firstDy, r);
    int64_t m = inner > 0 && std::abs(firstDy) < inner ? isqrtAtMost(ii - firstDy * firstDy, inner) : 0;
    for (int64_t dy = firstDy; dy <= lastDy; ++dy) {
        const int64_t d2 = dy * dy;
        while (n < r && (n + 1) * (n + 1) <= rr - d2) ++n;
        while (n > 0 && n * n > rr - d2) --n;
        const int32_t y = int32_t(cy + dy);
        if (n == 0) continue;
        if (std::abs(dy) < inner) {
            while (m < inner && (m + 1) * (m + 1) <= ii - d2) ++m;
            while (m > 0 && m * m > ii - d2) --m;
            if (cx > m) row(g, int64_t(cx) - 1 - n, n - m, y, viewWidth);
            if (cx + m < viewWidth) row(g, int64_t(cx) + m, n - m, y, viewWidth);
        } else {
            row(g, int64_t(cx) - 1 - n, 2 * n + 1, y, viewWidth);
        }
    }
}

void GameView::drawIrisMask(Graphics& g, int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t colour) const {
    g.setColor(colour);
    if (rx <= 0 || ry <= 0) {
        g.fillRect(0, 0, viewWidth, viewHeight);
        return;
    }
    // Guarded: 64 bits for k and for n^2 x k, which passes 32 bits from
    // n = 725 on, so an off-centre iris of radius 725..800 left its corners
    // open.
    const int64_t q = (int64_t(ry) * 64) / rx;
    const int64_t k = q * q;
    if (int64_t(cy) - ry > 0) g.fillRect(0, 0, viewWidth, cy - ry);
    if (int64_t(viewHeight) - cy - ry > 0) g.fillRect(0, cy + ry, viewWidth, viewHeight - cy - ry);
    // The half-width grows toward the middle row, so it steps up from the
    // last row's.
    int64_t n = 0;
    const int64_t ryy = int64_t(ry) * ry;
    for (int64_t i = -int64_t(ry); i <= 0; ++i) {
        const int64_t bound = ryy - i * i;
        while (n < rx && (((n + 1) * (n + 1) * k) >> 12) <= bound) ++n;
        const int64_t left = int64_t(cx) - n - 1;
        const int64_t right = int64_t(viewWidth) - cx - n;
        const int64_t below = cy + i, above = cy - i;
        for (int64_t y : {below, above}) {
            if (y < 0 || y >= viewHeight) continue;
            if (left > 0) g.fillRect(0, int32_t(y), int32_t(std::min<int64_t>(left, viewWidth)), 1);
            if (right > 0)
                g.fillRect(int32_t(std::max<int64_t>(cx + n, -1)), int32_t(y), int32_t(std::min<int64_t>(right, viewWidth + 1)), 1);
        }
    }
}

void GameView::drawLayerShape(Graphics& g, int32_t shape, int32_t x, int32_t y, int32_t scale, bool outlined) const {
    if (shape < 0 || size_t(shape) >= dotShapes.size()) return;
    const std::vector<int32_t>& points = dotShapes[size_t(shape)];
    const int32_t L = (12 * scale) >> 8, M = (10 * scale) >> 8, S = (6 * scale) >> 8;
    auto dot = [&](int32_t X, int32_t Y, int32_t grow) {
        g.fillRect(X - grow - L, Y - grow - S, 2 * L + 2 * grow, 2 * S + 2 * grow);
        g.fillRect(X - grow - S, Y - grow - L, 2 * S + 2 * grow, 2 * L + 2 * grow);
        g.fillRect(X - grow - M, Y - grow - M, 2 * M + 2 * grow, 2 * M + 2 * grow);
    };
    const int32_t passes = outlined ? 2 : 1;
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (size_t j = 0; j + 1 < points.size(); j += 2) {
            const int32_t X = x + ((2 * points[j] * scale) >> 8);
            const int32_t Y = y + ((2 * points[j + 1] * scale) >> 8);
            if (!outlined) {
                g.setColor(DOT_BROWN);
                dot(X, Y, 0);
            } else if (pass == 0) {
                g.setColor(DOT_BROWN);
                dot(X, Y, 1);
                g.setColor(DOT_CREAM);
                dot(X, Y, 0);
            } else {
                g.setColor(DOT_CREAM);
                dot(X, Y, 0);
            }
        }
    }
}

void GameView::drawWallTile(Graphics& g, const Sprite& sprite, int32_t animation, int32_t x, int32_t y) const {
    // Guarded: an absent or released wall sprite, or one with fewer
    // animations, draws nothing.
    if (!sprite || !sprite->set || size_t(animation) >= sprite->set->size()) return;
    sprite->setAnimation(animation, 1, false);
    sprite->drawFrame(g, x, y);
}

void GameView::drawWallRow(Graphics& g, int32_t x, int32_t y, int32_t tiles, bool capped) const {
    const int32_t n = std::max(tiles, 2);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t animation = k == 0 ? (capped ? 3 : 0) : k == n - 1 ? (capped ? 4 : 0) : k % 3;
        drawWallTile(g, wallRowSprite, animation, lang::wadd(x, lang::wmul(k, WALL_TILE)), y);
    }
}

void GameView::drawWallColumn(Graphics& g, int32_t x, int32_t y, int32_t tiles, bool capped) const {
    const int32_t n = std::max(tiles, 2);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t animation = k == 0 ? (capped ? 3 : 0) : k == n - 1 ? (capped ? 4 : 0) : ((1 - k) % 3 + 3) % 3;
        drawWallTile(g, wallColumnSprite, animation, x, lang::wadd(y, lang::wmul(k, WALL_TILE)));
    }
}

}  // namespace view
