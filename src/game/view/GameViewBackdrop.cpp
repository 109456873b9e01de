/*
 * Builds and paints the menu's turning island scene, the plain sky screen that shares its strip
 * and border sprites, and the loading bar. initMenuBackdrop turns the cells of backdropMap into
 * items with a position and a kind. drawMenuBackdrop paints sea, sky and strip first, then walks
 * backdropOrder once per group of kinds, reading the screen position and depth stored in the
 * items. Until initMenuBackdrop has set backdropReady, the island is left out.
 */
#include <algorithm>

#include "game/frontend/MenuList.h"
#include "game/kit/BitmapFont.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "profile/lcdui/Graphics.h"

namespace view {

using frontend::MenuList;
using lang::div32;
using lang::rem32;
using lang::wadd;
using lang::wmul;
using lang::wsub;
using lcdui::Graphics;
using world::GameWorld;

namespace {

constexpr int32_t MAP_SIDE = 20;
// Cells are 39 pixels apart about the island's centre.
constexpr int32_t CELL = 39, HALF_SPAN = 390;
constexpr int32_t BAND = 2;

// -10 .. 9: a dot's offset from its cell, from the world's generator.
int32_t dotOffset() { return ((GameWorld::nextRandom24() % 39) - 19) >> 1; }

}  // namespace

void GameView::initMenuBackdrop() {
    backdropCount = 0;
    backdropParticles.assign(size_t(BACKDROP_ITEMS), {});
    backdropTime = 0;
    for (int32_t r = 0; r < MAP_SIDE; ++r) {
        for (int32_t c = 0; c < MAP_SIDE; ++c) {
            const int32_t i = MAP_SIDE * r + c;
            const int32_t m = backdropMap[size_t(i)];
            if (m == WATER_CELL) continue;
            // The map is centred on the origin: row 0 lands at -390, row 10 at 0 and row 19 at
            // 351. A map value other than 0 stays as the item's kind, and kind k is later drawn
            // with sprite k - 1.
            int32_t u = CELL * r - HALF_SPAN, w = CELL * c - HALF_SPAN, kind = m;
            if (m == 0) {
                // Each dot cell takes two values from the world's generator, the one for u first,
                // so another visiting order gives another island and shifts the values that later
                // callers get.
                const int32_t j1 = dotOffset();
                const int32_t j2 = dotOffset();
                u += j1;
                w += j2;
                // A land cell beside water is shore, away from the map's
                // first and last rows and its first column (no land cell
                // lies in its last column, so every neighbour is inside).
                auto water = [&](int32_t at) { return backdropMap[size_t(at)] == WATER_CELL; };
                // The range tests come first, so that no place outside the map is read. For r = 3
                // and c = 5 the cell is 65 and its neighbours are 45, 85, 64 and 66.
                const bool shore = r >= 1 && r <= MAP_SIDE - 2 && c >= 1 &&
                                   (water(i - MAP_SIDE) || water(i + MAP_SIDE) || water(i - 1) || water(i + 1));
                kind = shore ? SHORE_DOT : GRASS_DOT;
            }
            // The index is not checked, so BACKDROP_ITEMS has to cover every cell that is not
            // water.
            backdropParticles[size_t(backdropCount++)] = {u, 0, w, 0, 0, 0, kind};
        }
    }
    for (size_t k = 0; k < backdropSprites.size(); ++k) backdropSprites[k] = imageById(backdropSpriteIds[k]);
    backdropCameraY = -80;
    backdropCameraZ = -600;
    backdropReady = true;
    backdropOrder.assign(size_t(backdropCount), 0);
    applyWorldPalette();
    updateAmbientParticles();
}

void GameView::drawBackdropLayer(Graphics& g, int32_t red, int32_t green, int32_t blue, int32_t sizeScale,
                                 int32_t brightScale, int32_t maxDepth, int32_t layer) {
    for (const int32_t p : backdropOrder) {
        // The parity is that of the item, not of its place in the draw order, so the same dots
        // stay out of layer 0 however the order changes.
        if (layer == 0 && (p & 1) == 0) continue;
        const auto& item = backdropParticles[size_t(p)];
        const int32_t kind = item[ITEM_KIND];
        if (kind != layer && !(layer == 0 && kind == SHORE_DOT)) continue;
        const int32_t x = item[ITEM_SCREEN_X], y = item[ITEM_SCREEN_Y];
        if (kind != GRASS_DOT && kind != SHORE_DOT) {
            if (kind >= 1 && size_t(kind) <= backdropSprites.size()) drawCurrentFrame(g, backdropSprites[size_t(kind - 1)], x, y);
            continue;
        }
        const int32_t depth = item[ITEM_DEPTH];
        // The projection keeps depths positive; a depth of 0 would come
        // only from items never projected.
        if (depth > maxDepth || depth <= 0) continue;
        // Dots shrink and darken with depth. At depth 2500000 a size scale of 700 gives d = 18, an
        // ellipse 72 wide and 36 high, and a brightness scale of 12000 gives 314, held to 255. A
        // scale of 32768 or more would wrap the product.
        const int32_t d = div32(wmul(sizeScale, 65536), depth);
        const int32_t f = std::clamp(div32(wmul(brightScale, 65536), depth), 140, 255);
        g.setColor((red * f) >> 8, (green * f) >> 8, (blue * f) >> 8);
        g.fillArc(wsub(x, wmul(2, d)), y, wmul(4, d), wmul(2, d), 0, 360);
    }
}

void GameView::drawMenuBackdrop(Graphics& g) {
    const int32_t s = slideOffsetY >> 16;
    // With a viewHeight of 600 and no slide, e is 450, the sea starts at 150 and the band at 120.
    // A slide raises both edges alike, so the band keeps its height.
    const int32_t e = wadd((3 * viewHeight) >> 2, s);
    const int32_t seaTop = wsub(viewHeight, e);
    g.setColor(SEA_COLOUR);
    g.fillRect(0, seaTop, viewWidth, e);
    MenuList::fillFramedBox(g, 0, seaTop, viewWidth, 10, HORIZON_COLOUR, SEA_COLOUR, BAND);
    drawPanelBorder(g, true);
    g.setColor(SKY_COLOUR);
    g.fillRect(0, 0, viewWidth, seaTop);
    const int32_t bandTop = wsub(viewHeight / 5, s);
    MenuList::fillFramedBox(g, 0, bandTop, viewWidth, wsub(seaTop, bandTop), BAND_TOP_COLOUR, BAND_BOTTOM_COLOUR, BAND);
    drawPanelBorder(g, false);

    // The strip scrolls with the rotation and wraps. Guarded: a tile of no
    // width (the default sprite of a missing image) gives nothing to tile.
    const int32_t w = animationWidth(backdropStrip);
    if (w > 0) {
        // The row is longer than the view plus one tile, so wrapping leaves no gap. A view of 800
        // and tiles of 300 give n = 4 and total = 1200; at angle 128 the tiles stand at 400, 700,
        // -200 and 100.
        const int32_t n = (viewWidth + w) / w + 1;
        const int32_t total = w * n;
        // An angle of 512 moves the strip by its full length, so a whole turn ends where it began.
        // The added 100000 keeps the sum positive for small negative angles, whose remainder would
        // otherwise be negative.
        const int32_t offset = wadd(div32(wmul(backdropAngle, total), 512), 100000);
        for (int32_t k = 0; k < n; ++k)
            drawCurrentFrame(g, backdropStrip, wsub(rem32(wadd(w * k, offset), total), w), bandTop);
    }

    if (!backdropReady) return;
    // Kind 7 goes down first, so that the dots and the other sprites cover it.
    drawBackdropLayer(g, 0, 0, 0, 300, 6000, 5000000, 7);
    drawBackdropLayer(g, 255, 236, 179, 700, 12000, 2500000, SHORE_DOT);
    drawBackdropLayer(g, 0, 255, 30, 600, 6000, 5000000, GRASS_DOT);
    for (const int32_t p : backdropOrder) {
        const auto& item = backdropParticles[size_t(p)];
        const int32_t kind = item[ITEM_KIND];
        if (kind == GRASS_DOT || kind == 5 || kind == 7 || kind == SHORE_DOT) continue;
        if (kind >= 1 && size_t(kind) <= backdropSprites.size())
            drawCurrentFrame(g, backdropSprites[size_t(kind - 1)], item[ITEM_SCREEN_X], item[ITEM_SCREEN_Y]);
    }
}

void GameView::drawSkyBackdrop(Graphics& g) {
    g.setColor(SKY_COLOUR);
    g.fillRect(0, 0, viewWidth, viewHeight);
    const int32_t bandTop = (3 * viewHeight) >> 2;
    MenuList::fillFramedBox(g, 0, bandTop, viewWidth, viewHeight - bandTop, BAND_TOP_COLOUR, BAND_BOTTOM_COLOUR, BAND);
    // Guarded: a tile of no width gives nothing to tile.
    const int32_t w = animationWidth(backdropStrip);
    if (w > 0) {
        const int32_t n = (viewWidth + w) / w + 1;
        for (int32_t k = 0; k < n; ++k) drawCurrentFrame(g, backdropStrip, w * k, bandTop);
    }
    drawPanelBorder(g, false);
}

void GameView::drawPanelBorder(Graphics& g, bool bottom) {
    const Sprite& b = borderSprite;
    // Measuring selects an animation on the shared border sprite, which is why the piece helper
    // selects its own again before drawing.
    auto width = [&](int32_t piece) { return selectAnimation(b, piece) ? animationWidth(b) : 0; };
    auto piece = [&](int32_t animation, int32_t x, int32_t y) {
        if (selectAnimation(b, animation)) b->drawFrame(g, x, y);
    };
    // The edge tiles between the two corners. Guarded: a tile of no width
    // gives nothing to tile and no division.
    auto tiles = [&](int32_t animation, int32_t corner, int32_t y) {
        const int32_t cw = width(corner), tw = width(animation);
        const int32_t s = wsub(viewWidth, wmul(2, cw));
        if (s <= 0 || tw <= 0) return;
        // The last tile may run under the right-hand corner, which the callers draw afterwards. A
        // view of 800, corners of 32 and tiles of 50 give 15 tiles, from 32 to 782.
        for (int32_t k = 0, n = s / tw + 1; k < n; ++k) piece(animation, wadd(cw, wmul(k, tw)), y);
    };
    if (bottom) {
        piece(3, 0, viewHeight);
        tiles(4, 3, viewHeight);
        piece(5, viewWidth, viewHeight);
    } else {
        piece(0, 0, 0);
        tiles(1, 0, 0);
        piece(2, wsub(viewWidth, width(2)), 0);
    }
}

void GameView::drawLoadingProgress(Graphics& g, int32_t percent, int32_t screen) {
    // Other percentages draw over what is already on the screen; 150 asks for the backdrop without
    // the bar.
    if (percent <= 0 || percent == 150 || screenSizeSet) {
        drawSkyBackdrop(g);
        screenSizeSet = false;
    }
    const kit::BitmapFont* font = GameWorld::mainFont.get();
    if (GameWorld::introPending && screen == 6 && loadingHints && percent > 0 && font) {
        const int32_t lh = font->getHeight();
        const int32_t n = int32_t(loadingHints->size());
        drawHudPanel(g, 396 - loadingHintWidth / 2, 2 * lh + 4, loadingHintWidth + 8, n * lh + 8);
        for (int32_t k = 0; k < n; ++k)
            font->drawString(g, (*loadingHints)[size_t(k)], 400, 2 * lh + 8 + k * lh, Graphics::TOP | Graphics::HCENTER);
    }
    if (percent == 150) return;
    const Sprite& bar = loadingBarSprite;
    if (!selectAnimation(bar, 0)) return;
    const int32_t bx = (viewWidth - animationWidth(bar)) >> 1;
    const int32_t y = viewHeight - 2 * animationHeight(bar);
    bar->drawFrame(g, bx, y);
    if (!selectAnimation(bar, 1)) return;
    // The full bar is drawn at the empty bar's place and cut by the clip: 40 percent of a width of
    // 200 shows 80 pixels. The clip must be widened again afterwards, or later drawing would be
    // cut too.
    const int32_t fill = div32(wmul(animationWidth(bar), percent), 100);
    g.setClip(bx, 0, fill, viewHeight);
    bar->drawFrame(g, bx, y);
    g.setClip(0, 0, viewWidth, viewHeight);
}

}  // namespace view
