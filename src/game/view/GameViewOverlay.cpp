/*
 * Paints the layered scenery background, the world and level selection overlay, and the menu panel
 * that opens over it. A paint of the overlay first takes its geometry from overlayLayout, then
 * draws from back to front: backdrop, text block or level strip, effects, iris and fades,
 * letterbox, menu panel. What shows and where it stands follows from GameWorld's panelState,
 * menuState and transition clocks, together with the view's own timers, which updateResultEffects
 * steps between paints. Sizes come from the sprites themselves, and measuring one selects an
 * animation on the shared sprite, so no code here may rely on the animation an earlier call left
 * selected.
 */
#include <algorithm>

#include "game/frontend/MenuList.h"
#include "game/kit/BitmapFont.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"
#include "profile/lcdui/Graphics.h"

namespace view {

using lang::div32;
using lang::rem32;
using lang::sar;
using lang::wadd;
using lang::wmul;
using lang::wsub;
using lcdui::Graphics;
using world::GameWorld;
using world::TuningTables;

namespace {

// Length of the slide into place. The arrow nudge and the level panel's lift are scaled to the
// same 300, so a panelTimer of 300 is a full push.
constexpr int32_t SLIDE_MS = 300;
constexpr int32_t STRIP_MOVE_MS = 4000, NOTICE_MS = 5000;
// The menuState at which the menu panel has its full size; smaller values are thousandths of that
// size.
constexpr int32_t MENU_OPEN = 1000;
constexpr int32_t MENU_DOTS = 20;
constexpr int32_t MENU_TURN_MS = 20000;

// The overlay sprite's animations.
enum OverlayPiece : int32_t {
    // The values are the sprite's animation numbers, counted from 0, so the order must match the
    // sprite. SELECTION is 7 and RATING 12, which is where local names such as h7, w7 and h12
    // below come from.
    LEFT_ARROW,
    LEFT_ARROW_LIT,
    RIGHT_ARROW,
    RIGHT_ARROW_LIT,
    LOCK,
    OPEN_CELL,
    COMPLETED_CELL,
    SELECTION,
    MARK_OPEN,
    MARK_COMPLETED,
    LAST_MARK_OPEN,
    LAST_MARK_COMPLETED,
    RATING,
};
// This and the two dot animations belong to hudSprite, not to the overlay sprite. Animation 1 is
// the same top edge piece that hudIconWidth measures.
constexpr int32_t HUD_ICON = 1;
constexpr int32_t MENU_DOT_OUTER = 8, MENU_DOT_INNER = 13;

// Checked before the per-world scenery table is indexed, since currentWorld comes from the world
// state.
bool worldInRange(int32_t w) { return w >= 0 && w < GameView::WORLDS; }

// Levels of the current world; none outside the table.
int32_t levelsOfWorld() { return GameWorld::levelCount(GameWorld::currentWorld); }

// Row `row` of worldTexts. Guarded: a row the screens have not made is
// none, and its text draws nothing.
const std::vector<lang::String16>* textRow(int32_t row) {
    if (row < 0 || size_t(row) >= GameWorld::worldTexts.size()) return nullptr;
    return &GameWorld::worldTexts[size_t(row)];
}

int32_t magnitude(int32_t v) { return v < 0 ? lang::wneg(v) : v; }

}  // namespace

// ---- Background layers ----------------------------------------------------------------------

void GameView::drawGradientPanel(Graphics& g, int32_t layer, bool frontEnd) {
    // On the 800 x 600 screen the origin is (0, 0) wherever the camera is.
    const int32_t x0 = std::max(0, std::min(wsub(cameraX, viewWidth / 2), 800 - viewWidth));
    // The origin is held to 0..600 - viewHeight so that the view stays on the scenery; the outer
    // max wins when the view is larger than the screen and that limit turns negative. With a
    // 480-pixel view the origin runs from 0 to 120.
    const int32_t y0 = std::max(0, std::min(wsub(wadd(cameraY, slideOffsetY), viewHeight / 2), 600 - viewHeight));
    // Layer 0 also fills the whole view with the gradient, in bands 3 pixels high, so it has to be
    // drawn before the other layers or it would cover them.
    if (layer == 0) {
        paletteRow = 0;
        // Guarded: the flash ends with the impact timer; the brightness of
        // its last positive frame is not left on the background for good.
        panelBrightness = impactTimer > 0 ? div32(wmul(impactTimer, 30), 256) : 0;
        for (int32_t y = 0; y < viewHeight; y += 3) {
            g.setColor(panelColourAt(y));
            g.fillRect(0, y, viewWidth, 3);
        }
    }
    const int32_t w = GameWorld::currentWorld;
    if (!worldInRange(w)) return;
    const std::span<const SceneryEntry> scenery = worldSceneryTable[size_t(w)];
    // The index pairs a table entry with its sprite: loadWorldImages pushes one image for each
    // entry, in table order. The second bound covers an empty image list, as after
    // releaseGameImages.
    for (size_t i = 0; i < scenery.size() && i < worldImages.size(); ++i) {
        const SceneryEntry& e = scenery[i];
        if (e.layer != layer) continue;
        const Sprite& sprite = worldImages[i];
        if (!sprite || !sprite->current) continue;
        auto [x, y] = layoutPosition(e.position);
        // The entry's index sets its phase below, so pieces of scenery do not all move in step.
        const int32_t k = int32_t(i);
        // Stands this piece on the bottom edge of the view whatever its layout entry says. The y0
        // and hotspot added here cancel those taken off below, which leaves the top at viewHeight
        // minus the sprite's height.
        if (frontEnd && e.imageId == 0x13000E)
            y = wadd(wadd(wsub(viewHeight, animationHeight(sprite)), animationHotspotY(sprite)), y0);
        // These pieces drift sideways on a sine, up to about 266 pixels (800 / 3) each way. The
        // speed grows with the index: entry 0 moves 5 angle steps in 1500 ms, entry 5 moves 10,
        // and 512 steps make a full swing.
        if (e.imageId == 0x0F0004 || e.imageId == 0x22000C || e.imageId == 0x230002) {
            const int32_t a = wadd(k * 16, div32(wmul(k + 5, animClock), 1500)) & 511;
            x = wadd(x, sar(div32(wmul(GameWorld::sin512(a), 800), 3), 12));
        }
        // In play the scenery bobs by 17 pixels each way, one swing in 8192 ms (512 steps of 16
        // ms). The constant 17 moves that range to one side, so a piece only rises (-34..0) with
        // the camera in the upper half and only sinks (0..34) in the lower half.
        if (!frontEnd) {
            const int32_t bob = sar(wmul(GameWorld::sin512(wadd(k * 16, animClock >> 4) & 511), 17), 12);
            y = wadd(y, wadd(bob, cameraY < 300 ? -17 : 17));
        }
        const int32_t sx = wsub(x, x0), sy = wsub(y, y0);
        // Widened to 64 bits because sy may have wrapped to an extreme value. Only pieces wholly
        // above or below the view are skipped here; the sideways position is not tested.
        const int64_t top = int64_t(sy) - animationHotspotY(sprite);
        if (top >= viewHeight || top + animationHeight(sprite) <= 0) continue;
        sprite->drawFrameRegion(g, sx, sy, viewWidth, viewHeight);
    }
}

void GameView::drawGradientPanelRows(Graphics& g, bool frontEnd) {
    // Ascending order matters: layer 0 lays the gradient and sets the brightness, and higher
    // layers cover lower ones.
    for (int32_t layer = 0; layer <= 5; ++layer) drawGradientPanel(g, layer, frontEnd);
}

// ---- Geometry --------------------------------------------------------------------------------

namespace {

// Measuring leaves the animation selected on the sprite. A missing sprite or animation measures 0,
// so the layouts below still work out without the image.
int32_t widthOf(const Sprite& s, int32_t animation) {
    return GameView::selectAnimation(s, animation) ? GameView::animationWidth(s) : 0;
}
int32_t heightOf(const Sprite& s, int32_t animation) {
    return GameView::selectAnimation(s, animation) ? GameView::animationHeight(s) : 0;
}
int32_t hotspotYOf(const Sprite& s, int32_t animation) {
    return GameView::selectAnimation(s, animation) ? GameView::animationHotspotY(s) : 0;
}

}  // namespace

int32_t GameView::overlayBaseWidth() { return (widthOf(overlaySprite, LEFT_ARROW) + 8) / 2; }

int32_t GameView::overlayTotalWidth() {
    return widthOf(overlaySprite, LEFT_ARROW) + (hudSprite ? widthOf(hudSprite, HUD_ICON) : 0) + 4;
}

int32_t GameView::hudIconHeight() { return heightOf(hudSprite, HUD_ICON); }

int32_t GameView::overlayTitleHeight() { return heightOf(overlaySprite, SELECTION); }

// The 4 is the gap between neighbouring cells, so this is also the step from one cell to the next
// in overlayLayout.
int32_t GameView::overlayTitleWidth() { return widthOf(overlaySprite, SELECTION) + 4; }

int32_t GameView::overlaySlideTime() const {
    // Any other menuState counts as time 0, so the text block waits at the start of its slide
    // while a menu panel is opening or open.
    return GameWorld::menuState == 0 || GameWorld::menuState == 1 ? std::min(overlayTimer, SLIDE_MS) : 0;
}

int32_t GameView::overlaySlideOffset() {
    // The strip rests 39 pixels plus both piece heights above the bottom and starts three cell
    // heights lower. With h7 = 40 and 100 ms gone, s is 200 and the offset is 120 * 200 / 300 = 80
    // pixels below the resting place.
    const int32_t h7 = heightOf(overlaySprite, SELECTION), h12 = heightOf(overlaySprite, RATING);
    const int32_t s = GameWorld::menuState > 1 ? SLIDE_MS : std::max(0, wsub(SLIDE_MS, overlayTimer));
    return wadd(viewHeight - 39 - h7 - h12, div32(wmul(3 * h7, s), SLIDE_MS));
}

int32_t GameView::levelStripScroll() {
    const int32_t n = levelsOfWorld();
    const int32_t step = widthOf(overlaySprite, SELECTION) + 4;
    const int32_t total = wmul(n, step);
    // levelCursor is a cell position with 16 fraction bits, so a cursor between two cells scrolls
    // smoothly.
    int32_t c = sar(wmul(GameWorld::levelCursor, step), 16);
    // While newly opened levels are shown the cursor is ignored: the strip moves one cell on from
    // the last level open before, over 4000 ms.
    if (GameWorld::panelState == 2)
        c = wadd(wmul(GameWorld::levelsOpen - 1, step), div32(wmul(step, GameWorld::stripTransitionTime), STRIP_MOVE_MS));
    // The order of these limits counts. The left one lets the strip run one cell past its start,
    // the next holds its right end at the view's edge, and the last overrides both when the strip
    // is narrower than the view. Five cells at a step of 50 on an 800-pixel view give 400 - 125 =
    // 275 wherever the cursor is.
    int32_t x = std::max(wsub(c, viewWidth / 2), -step);
    if (total < wadd(x, viewWidth)) x = wsub(total, viewWidth);
    if (total < viewWidth) x = viewWidth / 2 - total / 2;
    return x;
}

int32_t GameView::levelStripLeft() {
    const int32_t w7 = widthOf(overlaySprite, SELECTION);
    return wadd(wsub(802, wmul(levelsOfWorld(), w7 + 4)), w7 / 2);
}

int32_t GameView::worldTextHeight() {
    const std::vector<lang::String16>* block = textRow(worldTextRow(GameWorld::currentWorld));
    const kit::BitmapFont* font = GameWorld::mainFont.get();
    return block && font ? wmul(int32_t(block->size()), font->getHeight()) : 0;
}

// Leaves out the offset of levelStripLeft, which overlayLayout adds for the cells it places.
int32_t GameView::levelStripCellX(int32_t i) {
    const int32_t cellWidth = widthOf(overlaySprite, SELECTION) + 4;
    return wsub(wmul(i, cellWidth), levelStripScroll());
}

GameView::OverlayLayout GameView::overlayLayout() {
    // The arrow positions and titleY are the points where sprites are anchored, while the boxes
    // are top left corners, found by taking the hotspot off those points.
    OverlayLayout out;
    const int32_t w = GameWorld::currentWorld;
    const int32_t h7 = overlayTitleHeight();
    out.titleY = wadd(overlaySlideOffset(), h7 / 2);
    const int32_t total = overlayTotalWidth();
    auto box = [&](int32_t animation, int32_t x, int32_t y) {
        // A missing image gives an empty box at the anchor point.
        if (!selectAnimation(overlaySprite, animation)) return Box{x, y, 0, 0};
        return Box{wsub(x, animationHotspotX(overlaySprite)), wsub(y, animationHotspotY(overlaySprite)),
                   animationWidth(overlaySprite), animationHeight(overlaySprite)};
    };
    out.leftArrowX = total;
    out.rightArrowX = wsub(viewWidth, total);
    out.leftArrow = box(LEFT_ARROW, out.leftArrowX, out.titleY);
    out.rightArrow = box(RIGHT_ARROW, out.rightArrowX, out.titleY);

    // The world's name in a panel at the top, clear of the border strip,
    // its text block below it, sliding down into place over the first 300
    // ms.
    const int32_t margin = 2 * hudIconHeight() + 8;
    const kit::BitmapFont* main = GameWorld::mainFont.get();
    if (const auto* name = textRow(worldNameRow(w)); name && main) {
        int32_t width = 0;
        for (const lang::String16& line : *name) width = std::max(width, main->stringWidth(line));
        const int32_t pw = width + 16, ph = int32_t(name->size()) * main->getHeight() + 4;
        out.titlePanel = {viewWidth / 2 - pw / 2, margin, pw, ph};
    } else {
        // The empty panel keeps its y, because the text block is placed below it; the zero width
        // tells paintOverlay to draw no title.
        out.titlePanel = {viewWidth / 2, margin, 0, 0};
    }
    const kit::BitmapFont* accent = GameWorld::accentFont.get();
    if (const auto* block = textRow(worldTextRow(w)); block && accent) {
        const int32_t height = int32_t(block->size()) * accent->getHeight();
        const int32_t rest = out.titlePanel.y + out.titlePanel.h + margin;
        // The block starts one full height above its resting place. A block of 60 pixels at 100 ms
        // stands 200 * 60 / 300 = 40 pixels above it.
        const int32_t y = wsub(rest, div32(wmul(SLIDE_MS - overlaySlideTime(), height), SLIDE_MS));
        // The same side margin, line height and font as in drawTextPanel, so the box matches the
        // panel painted there; a change to one needs the other.
        const int32_t m = hudIconWidth() + 4;
        out.textBlock = {m, y, viewWidth - 2 * m, height};
    }

    const int32_t w0 = widthOf(overlaySprite, LEFT_ARROW);
    // Keeps the cells clear of both arrows. With w0 = 40 on an 800-pixel view the band runs from
    // 47 to 753.
    out.stripBand = {w0 + 7, 0, viewWidth - 2 * w0 - 14, viewHeight};
    out.cellStep = overlayTitleWidth();
    out.cellCount = levelsOfWorld();
    // For five cells 46 wide on an 800-pixel view this is 802 - 250 + 23 - 275 = 300, so the cells
    // are anchored at 300, 350 and on to 500, evenly about the middle.
    out.firstCellX = wsub(levelStripLeft(), levelStripScroll());
    return out;
}

GameView::Box GameView::levelCellBox(const OverlayLayout& layout, int32_t i) {
    const int32_t x = wadd(layout.firstCellX, wmul(i, layout.cellStep));
    if (!selectAnimation(overlaySprite, SELECTION)) return {x, layout.titleY, 0, 0};
    return {wsub(x, animationHotspotX(overlaySprite)), wsub(layout.titleY, animationHotspotY(overlaySprite)),
            animationWidth(overlaySprite), animationHeight(overlaySprite)};
}

// ---- The selection overlay -------------------------------------------------------------------

void GameView::paintOverlay(Graphics& g) {
    const int32_t state = GameWorld::panelState;
    // In panel states 4 and 6 the backdrop and its effects are both left out.
    const bool backdrop = state != 4 && state != 6;
    if (backdrop) drawMenuBackdrop(g);
    const int32_t w = GameWorld::currentWorld;
    const OverlayLayout layout = overlayLayout();
    const int32_t cy = layout.titleY;
    const kit::BitmapFont* main = GameWorld::mainFont.get();

    // The title panel and the two arrows, a pressed one lit and nudged.
    auto titleAndArrows = [&] {
        if (const auto* name = textRow(worldNameRow(w)); name && main && layout.titlePanel.w > 0) {
            const Box& p = layout.titlePanel;
            drawHudPanel(g, p.x, p.y, p.w, p.h);
            drawTextLines(g, *name, *main, viewWidth / 2, p.y + 2);
        }
        // The sign names the arrow, positive for the left and negative for the right, and
        // updateResultEffects runs the value back to 0. An arrow is lit for the first half of a
        // 300 ms push; its nudge falls from 4 pixels at 300 to 2 at 150 and to none below 75.
        const int32_t timer = panelTimer;
        const int32_t nudge = div32(wmul(timer, 4), 300);
        drawAnimationFrame(g, overlaySprite, timer > 150 ? LEFT_ARROW_LIT : LEFT_ARROW, 0,
                           timer > 0 ? wadd(layout.leftArrowX, nudge) : layout.leftArrowX, cy);
        drawAnimationFrame(g, overlaySprite, timer < -150 ? RIGHT_ARROW_LIT : RIGHT_ARROW, 0,
                           timer < 0 ? wsub(layout.rightArrowX, nudge) : layout.rightArrowX, cy);
    };

    // The text block is drawn before the title because it slides down from behind the title panel.
    if (state == 0) {
        const kit::BitmapFont* accent = GameWorld::accentFont.get();
        if (const auto* block = textRow(worldTextRow(w)); block && accent)
            drawTextPanel(g, *block, layout.textBlock.y);
        titleAndArrows();
        // The lock of a locked world blinks, half a second on and half a second off.
        if (GameWorld::isWorldLocked(w) && rem32(animClock, 1000) < 500) drawAnimationFrame(g, overlaySprite, LOCK, 0, viewWidth / 2, cy);
    } else if (state == 1 || state == 2) {
        titleAndArrows();
        paintLevelStrip(g, layout);
    }

    if (backdrop) paintEffects(g, 1, false);
    // Over the first second the iris radius grows from 0 to the longer side of the view: 400 at
    // 500 ms when that side is 800. After that no mask is drawn.
    if (backdropTime < 1000) {
        const int32_t r = div32(wmul(std::max(viewWidth, viewHeight), backdropTime), 1000);
        drawIrisMask(g, viewWidth / 2, viewHeight / 2, r, r, IRIS_COLOUR);
    }
    // The notice's and the strip's own fades before the slide's.
    const int32_t strip = GameWorld::stripTransitionTime;
    // At most one fade is drawn. In state 2 the strip's own fade covers only its second half, so
    // before 2000 ms the slide's fade can still apply.
    if (state == 5)
        drawFadeOverlay(g, wadd(GameWorld::noticeClock, 2500), NOTICE_MS);
    else if (state == 2 && strip >= 2000 && strip < STRIP_MOVE_MS)
        drawFadeOverlay(g, strip, STRIP_MOVE_MS);
    else if (state != 0 && GameWorld::menuState == 0)
        drawFadeOverlay(g, overlaySlideTime() + 150, SLIDE_MS);
    // The value stays at 256 until the last 256 ms of the notice and then counts down with the
    // time left; at 4900 ms it is 100.
    if (state == 5) drawLetterbox(g, std::min(wsub(NOTICE_MS, GameWorld::noticeClock), 256));
    if (state == 3) drawLetterbox(g, std::min(wsub(STRIP_MOVE_MS, strip), 256));
    // The world select's own panels (a new feature, an unlocked world, the
    // ending) over all of it; they were opened and waited for, unseen.
    paintMenuPanel(g);
}

void GameView::paintLevelStrip(Graphics& g, const OverlayLayout& layout) {
    const int32_t w = GameWorld::currentWorld;
    const int32_t state = GameWorld::panelState;
    const int32_t n = layout.cellCount;
    const int32_t cy = layout.titleY;
    const int32_t strip = GameWorld::stripTransitionTime, open = GameWorld::levelsOpen;
    const Box& band = layout.stripBand;
    // Cells scrolled past either end are cut off at the band, so they never run over the arrows.
    g.setClip(band.x, band.y, band.w, band.h);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = wadd(layout.firstCellX, wmul(i, layout.cellStep));
        const bool locked = GameWorld::isLevelLocked(w, i);
        // A level that has just been unlocked keeps its lock for a while, and the locks give way
        // one after another: the first new level at 2000 ms, the next at 6000 ms.
        const bool opening = state == 2 && i >= open && !locked &&
                             strip < wadd(2000, wmul(STRIP_MOVE_MS, i - open));
        if (locked || opening) {
            int32_t y = cy;
            if (opening) {
                // The lock shakes harder until it gives way.
                const int32_t m = (div32(wmul(strip, heightOf(overlaySprite, LOCK)), 2) / 1000) | 1;
                // The lock jumps at random about cy. The lowest bit of m is set so that the
                // remainder never divides by 0 and the range is even on both sides: a lock 40 high
                // at 1500 ms gives m = 31, so it moves by -15..15.
                y = wsub(wadd(cy, GameWorld::nextRandom24() % m), m >> 1);
            }
            drawAnimationFrame(g, overlaySprite, LOCK, 0, x, y);
        } else {
            paintLevelCell(g, x, cy, i, n);
        }
        if (i == GameWorld::currentLevel && state == 1) drawAnimationFrame(g, overlaySprite, SELECTION, 0, x, cy);
    }
    // Has to come before the return below, or the effects and panels painted after the strip would
    // stay clipped to the band.
    g.setClip(0, 0, viewWidth, viewHeight);

    // The chosen level's information panel above the strip; its list only
    // once the strip stands still.
    const int32_t chosen = GameWorld::currentLevel;
    // chosen must be a cell of this strip, as it indexes the level lists below.
    if (state != 1 || GameWorld::menuState > 0 || chosen < 0 || chosen >= n) return;
    const int32_t hs = hudIconHeight() / 2;
    const int32_t hy7 = hotspotYOf(overlaySprite, SELECTION);
    const int32_t a = magnitude(panelTimer);
    const int32_t sw = GameWorld::stripItemWidth, sh = GameWorld::stripItemHeight;
    const int32_t px = viewWidth / 2 - sw / 2;
    // The panel stands above the cell and lifts by 4 pixels as the push runs out: 0 at a = 300, 2
    // at 150 and 4 at rest.
    const int32_t py = wsub(wsub(wsub(wsub(cy - 4, hy7), sh), hs), div32(wmul(4, SLIDE_MS - a), SLIDE_MS));
    drawHudPanel(g, px, py, sw, sh);
    // Guarded: the information list is painted only when the strip's lists
    // exist and hold the chosen level.
    if (panelTimer == 0 && size_t(chosen) < GameWorld::levelStrip.size() && GameWorld::levelStrip[size_t(chosen)])
        GameWorld::levelStrip[size_t(chosen)]->paintAt(g, px, py);
}

void GameView::paintLevelCell(Graphics& g, int32_t x, int32_t cy, int32_t i, int32_t n) {
    const int32_t w = GameWorld::currentWorld;
    const int32_t h7 = overlayTitleHeight();
    const bool last = i == n - 1;
    // The slot indexes the records directly, so i must be a level of the current world, as the
    // loop in paintLevelStrip ensures. A first value above 0 means completed, which also picks the
    // number sprite's second animation.
    const bool completed = GameWorld::levelRecords[size_t(GameWorld::levelSlot(w, i))][0] > 0;
    const int32_t numbers = completed ? 1 : 0;
    drawAnimationFrame(g, overlaySprite, completed ? COMPLETED_CELL : OPEN_CELL, 0, x, cy);
    // The fourth and seventh cells have their own mark, which takes precedence when one of them is
    // also the last.
    if (i == 3 || i == 6)
        drawAnimationFrame(g, overlaySprite, completed ? MARK_COMPLETED : MARK_OPEN, 0, x, cy);
    else if (last)
        drawAnimationFrame(g, overlaySprite, completed ? LAST_MARK_COMPLETED : LAST_MARK_OPEN, 0, x, cy);
    if (completed) {
        const int32_t r = GameWorld::levelRating(w, i, false);
        const int32_t w12 = widthOf(overlaySprite, RATING), h12 = heightOf(overlaySprite, RATING);
        // Puts the rating row just under the cell, 1 pixel below its lower edge when the hotspots
        // are central.
        const int32_t my = cy + 1 + h7 / 2 + h12 / 2;
        // A rating of r draws r + 1 pieces, so rating 0 still shows one. They spread evenly about
        // x: r = 2 with pieces 10 wide gives x - 10, x and x + 10.
        for (int32_t k = 0; k <= r; ++k)
            drawAnimationFrame(g, overlaySprite, RATING, 0, wadd(wsub(x, (r * w12) / 2), k * w12), my);
    }
    const int32_t wn = widthOf(levelNumberSprite, numbers);
    const int32_t ny = cy + h7 / 4;
    // The label is three frames side by side: frame 0 in the middle, the world to its left and the
    // level to its right, both counted from 1. World 0, level 4 uses frames 1 and 5.
    drawAnimationFrame(g, levelNumberSprite, numbers, 0, x, ny);
    drawAnimationFrame(g, levelNumberSprite, numbers, w + 1, wsub(x, wn), ny);
    drawAnimationFrame(g, levelNumberSprite, numbers, i + 1, wadd(x, wn), ny);
}

// ---- The in-play menu panel ------------------------------------------------------------------

void GameView::paintMenuPanel(Graphics& g) {
    const int32_t s = GameWorld::menuState;
    if (s <= 1) return;
    // menuState doubles as the opening progress, so the panel grows from the centre of the view:
    // at 250 it has a quarter of its full width and height. States 0 and 1 mean no panel and have
    // returned above.
    const int32_t w = div32(wmul(GameWorld::messagePanelWidth, s), MENU_OPEN);
    const int32_t h = div32(wmul(GameWorld::messagePanelHeight, s), MENU_OPEN);
    const int32_t cx = viewWidth / 2, cy = viewHeight / 2;
    drawHudPanel(g, cx - w / 2, cy - h / 2, w, h);
    // The outer ring takes four fifths of half the shorter side, so it grows with the panel: 300
    // by 200 gives 80, and 60 for the inner ring.
    const int32_t r = (std::min(w, h) / 2) * 4 / 5;
    // One turn in 20 s; the clock's whole turns drop out before the
    // product, which would wrap after 70 minutes.
    const int32_t a = rem32(animClock, MENU_TURN_MS) * 512 / MENU_TURN_MS;
    auto ring = [&](int32_t animation, int32_t radius, int32_t turn) {
        if (!selectAnimation(hudSprite, animation)) return;
        for (int32_t k = 0; k < MENU_DOTS; ++k) {
            // The mask also brings the inner ring's negative turn into 0..511: dot 1 at turn -100
            // is 25 - 100 = -75, which becomes 437.
            const int32_t angle = (512 * k / MENU_DOTS + turn) & 511;
            drawCurrentFrame(g, hudSprite, wadd(cx, sar(wmul(GameWorld::cos512(angle), radius), 12)),
                             wadd(cy, sar(wmul(GameWorld::sin512(angle), radius), 12)));
        }
    };
    ring(MENU_DOT_OUTER, r, a);
    ring(MENU_DOT_INNER, 3 * r / 4, -a);
    // Once open, the menu's list on the panel (laid out for its full size).
    if (s >= GameWorld::MENU_OPEN && GameWorld::menuList)
        GameWorld::menuList->paintAt(g, cx - GameWorld::messagePanelWidth / 2, cy - GameWorld::messagePanelHeight / 2);
}

}  // namespace view
