/*
 * Paints the decorations of the current level, chosen by levelMode, and the heads-up elements over
 * the game, chosen mostly by gameMode. Positions come from the level objects in 16.16 level
 * pixels, are doubled into view pixels and then shifted by the scroll. Time is only read here:
 * updateView moves animClock, viewClock, overlayTimer and sceneClock, and GameWorld holds the
 * rest. The sprites are shared, and painting changes their selected animation or frame, so each
 * selection has to stand right before the drawing that needs it. In paintHeadsUp the order of the
 * steps is also the layering.
 */
#include <algorithm>

#include "game/kit/BitmapFont.h"
#include "game/view/GameView.h"
#include "game/world/Entity.h"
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
using world::Entity;
using world::GameWorld;
using world::TuningTables;

namespace {

constexpr int32_t RAIL_BLUE = 0x15A9D1, RAIL_WHITE = 0xFFFFFF;
constexpr int32_t GROW_MS = 1500;
constexpr int32_t DROP_MS = 3000, LEAVE_MS = 4000;
constexpr int32_t TICKER_SLIDE = 262144;  // 512 ms squared
constexpr int32_t FINALE_MS = 800;

// A level coordinate (whole pixels) in view pixels.
int32_t toView(int32_t v) { return sar(wmul(v, 512), 8); }

// Place i of the level objects. Guarded: an empty place (those an object
// group leaves over) is none, and every decoration skips it.
const Entity* object(int32_t i) { return GameWorld::levelObject(i); }

// How many of n objects show while they appear over GROW_MS of a clock.
int32_t grown(int32_t n, int32_t clock) { return std::min(n, div32(wmul(clock, n), GROW_MS)); }

}  // namespace

// ---- Level decorations ------------------------------------------------------------------------

void GameView::paintLevelDecorations(Graphics& g) {
    // In mode 4 the clock runs backwards, from 3000 down to 0, so that decorations which appear
    // with a rising t go away by the same formulas.
    const int32_t t = GameWorld::gameMode == 4 ? std::max(0, wsub(3000, GameWorld::modeTimer)) : animClock;
    switch (GameWorld::levelMode) {
        case 0:
        case 2:
        case 6:
            paintGoalHole(g, t);
            break;
        case 3:
        case 5:
            paintRail(g, t);
            break;
        case 4:
            paintChain(g, t);
            break;
        case 7:
            paintRisingShapes(g, t);
            break;
        case 8:
        case 10:
        case 12:
            paintMachine(g, t);
            break;
        case 9: {
            const int32_t w = animationWidth(markerBase);
            // Counting down paints the lower places over the higher ones. Place 0 gets no marker.
            for (int32_t i = GameWorld::levelObjectCount - 1; i >= 1; --i)
                if (const Entity* o = object(i)) drawBubbleMarker(g, *o, false, w);
            break;
        }
        default:
            break;
    }
}

void GameView::paintGoalHole(Graphics& g, int32_t t) {
    const Entity* o = object(0);
    if (!o) return;
    const int32_t cx = wsub(toView(sar(o->x, 16)), scrollX), cy = wsub(toView(sar(o->y, 16)), scrollY);
    // The radius is in level pixels, so it is doubled like the coordinates. The sums that follow
    // use 64 bits, and the result is clamped before it is narrowed again.
    const int64_t R = 2 * int64_t(o->radius);
    int64_t d;
    // With R = 80 the size falls from 40 at modeTimer 0 to 0 at modeTimer 1000, and is negative
    // after that.
    if (GameWorld::gameMode == 4) {
        // The hole closes.
        d = R * (int64_t(t) - 2000) / 2000;
    } else {
        // A swelling of up to R / 2 that dies out over 4000 ms, one turn in
        // 2000 ms.
        const int64_t fade = std::max<int64_t>(0, 256 - (int64_t(t) * 256) / 4000);
        const int32_t w = int32_t((int64_t(t) * 512) / 2000);
        // The cosine has 12 fraction bits and the fade 8, hence the shift by 20. With R = 80, t =
        // 0 gives d = 40; at t = 1000 the cosine is at its lowest and the fade is 192, which gives
        // d = 110.
        d = R - ((GameWorld::cos512(w) * (R >> 1) * fade) >> 20);
    }
    d = std::clamp<int64_t>(d, INT32_MIN, INT32_MAX);
    const int32_t world = GameWorld::currentWorld;
    if (world == 0) {
        // A swirling rainbow tunnel: up to four rings 12 pixels apart.
        if (GameWorld::levelMode == 6) d += 24;
        int32_t k = 1024;
        // The rings go from the largest inward, each painted over the one before. Their centres
        // circle the hole at 4, 6, 8 and 10 pixels, each a sixteenth of a turn ahead of the last,
        // and one turn takes 2048 ms of animClock. A closing hole loses its inner rings first, as
        // d drops below 12.
        for (int32_t i = 0; i < 4 && d >= 12; ++i) {
            paletteRow = i + 1;
            g.setColor(panelColourAt(viewHeight / 2));
            const int32_t a = wadd(animClock >> 2, 32 * i);
            fillRing(g, wadd(cx, sar(wmul(GameWorld::sin512(a), k), 20)), wadd(cy, sar(wmul(GameWorld::cos512(a), k), 20)),
                     int32_t(d), 24);
            k += 512;
            d -= 12;
        }
    } else if (world > 0 && world < WORLDS) {
        // Here the rings grow outward by 2 pixels each, and a later colour covers an earlier one
        // where they meet. World numbers outside the table draw no rings.
        const std::span<const int32_t> rings = worldRingColours[size_t(world)];
        for (size_t i = 0; i < rings.size(); ++i) {
            g.setColor(rings[i]);
            fillRing(g, cx, cy, int32_t(std::clamp<int64_t>(d + 2 * int64_t(i), INT32_MIN, INT32_MAX)), 4);
        }
    }
}

void GameView::paintRail(Graphics& g, int32_t t) {
    const int32_t n = GameWorld::levelObjectCount;
    if (n <= 0) return;
    int32_t shown = n;
    // With 12 objects and viewClock at 500, 4 of them show. In mode 4 the rail stays whole until
    // modeTimer passes 1500 and then shrinks back towards its first object.
    if (GameWorld::gameMode == 3) shown = grown(n, viewClock);
    if (GameWorld::gameMode == 4) shown = grown(n, t);
    shown = std::max(shown, 1);
    auto X = [&](const Entity& o) { return wsub(toView(sar(o.x, 16)), scrollX); };
    auto Y = [&](const Entity& o) { return wsub(toView(sar(o.y, 16)), scrollY); };
    // Two blue lines over two white ones.
    auto segment = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        for (int32_t k = 0; k < 4; ++k) {
            g.setColor(k < 2 ? RAIL_BLUE : RAIL_WHITE);
            g.drawLine(x1, wadd(y1, k), x2, wadd(y2, k));
        }
    };
    if (GameWorld::gameMode == 0) {
        if (const Entity* first = object(0)) {
            // The radius is added undoubled, which shifts the rail by half a level radius; mode 10
            // in paintMachine shifts its machine the same way. These 16-pixel stubs extend the
            // rail beyond its two ends during play.
            const int32_t x = wadd(X(*first), first->radius);
            segment(wsub(x, 16), Y(*first), x, Y(*first));
        }
        if (const Entity* last = object(n - 1)) {
            const int32_t x = wadd(X(*last), last->radius);
            segment(x, Y(*last), wadd(x, 16), Y(*last));
        }
    }
    for (int32_t i = 1; i < shown; ++i) {
        const Entity* a = object(i);
        const Entity* b = object(i - 1);
        // An empty place breaks the rail on both of its sides instead of joining its neighbours
        // across the gap.
        if (!a || !b) continue;
        const int32_t r = b->radius;
        segment(wadd(X(*a), r), Y(*a), wadd(X(*b), r), Y(*b));
    }
}

void GameView::paintChain(Graphics& g, int32_t t) {
    const int32_t n = GameWorld::levelObjectCount;
    int32_t shown = n;
    if (GameWorld::gameMode == 3) shown = grown(n, viewClock);
    // The chain goes faster than the rail: of 12 nodes, 8 show at modeTimer 0, 4 at 500 and none
    // from 1000 on. A negative count simply skips both loops.
    if (GameWorld::gameMode == 4) shown = grown(n, wsub(t, 2000));
    auto at = [&](const Entity& o) {
        return std::pair{wsub(toView(sar(o.x, 16)), scrollX), wsub(toView(sar(o.y, 16)), scrollY)};
    };
    // The links at every odd node and halfway to its neighbours. Guarded:
    // only toward neighbours that exist and show; the last odd node of an
    // even count has no right-hand one.
    for (int32_t i = 1; i < shown; i += 2) {
        const Entity* o = object(i);
        if (!o) continue;
        const auto [x, y] = at(*o);
        drawCurrentFrame(g, worldSprites[1], x, y);
        for (int32_t j : {i - 1, i + 1}) {
            const Entity* m = j < shown ? object(j) : nullptr;
            if (!m) continue;
            const auto [mx, my] = at(*m);
            drawCurrentFrame(g, worldSprites[1], wadd(x, mx) / 2, wadd(y, my) / 2);
        }
    }
    // The nodes need a pass of their own after all the links, so that they cover the link sprites
    // at the odd places.
    for (int32_t i = 0; i < shown; ++i)
        if (const Entity* o = object(i)) {
            const auto [x, y] = at(*o);
            drawCurrentFrame(g, worldSprites[0], x, y);
        }
}

void GameView::paintRisingShapes(Graphics& g, int32_t t) {
    // Only every third place is read as a shape.
    for (int32_t i = 0; i < GameWorld::levelObjectCount; i += 3) {
        const Entity* o = object(i);
        if (!o) continue;
        // Guarded: the shape index is the object's height, from the level
        // data; one outside the shapes draws nothing.
        if (o->height < 0 || size_t(o->height) >= shapeSprites.size()) continue;
        const Sprite& shape = shapeSprites[size_t(o->height)];
        if (!shape || !shape->current) continue;
        // The shape starts two of its own heights too low and reaches its place at t = 3000. A
        // height of 60 gives a rise of 80 at t = 1000. In mode 4 the falling t lowers it again.
        const int32_t rise = div32(wmul(wmul(2, animationHeight(shape)), std::max(0, wsub(3000, t))), 3000);
        shape->drawFrameRegion(g, wsub(toView(sar(o->x, 16)), scrollX),
                               wadd(wsub(toView(sar(o->y, 16)), scrollY), rise), viewWidth, viewHeight);
    }
}

void GameView::paintMachine(Graphics& g, int32_t t) {
    const Entity* o = object(0);
    if (!o) return;
    const int32_t mode = GameWorld::gameMode, modeTimer = GameWorld::modeTimer;
    const bool timed = GameWorld::specialRuleTimed, active = GameWorld::specialModeActive();
    const bool ruleJustOff = GameWorld::modeRuleOff && GameWorld::specialRuleClock < 2500;
    // A part whose frame stands still unless `moving`.
    auto part = [&](const Sprite& s, int32_t x, int32_t y, bool moving = true) {
        // advanceDecorations advances all parts on every update, so a part that should stand still
        // is put back just before it is drawn.
        if (!moving) resetSprite(s);
        drawCurrentFrame(g, s, x, y);
    };
    int32_t px = wsub(toView(sar(o->x, 16)), scrollX), py = wsub(toView(sar(o->y, 16)), scrollY);
    switch (GameWorld::levelMode) {
        case 8: {
            const auto& m = mode8Sprites;
            const int32_t h = animationHeight(m[0]);
            // A whole view plus the sprite's own height, enough to move it fully off the screen.
            // With a drop of 700 the machine is 350 above its place at t = 1500 and arrives at t =
            // 3000.
            const int32_t drop = wadd(viewHeight, h);
            if (mode == 3) {
                // It drops in from above, swinging.
                py = wadd(wsub(py, drop), div32(wmul(drop, t), DROP_MS));
                // The swing widens from 0 to 40 pixels over the drop, and one full swing takes
                // 1024 ms.
                px = wadd(px, sar(wmul(GameWorld::cos512(t / 2), wmul(2, div32(wmul(20, t), DROP_MS))), 12));
            } else if (mode == 4) {
                // It leaves upward.
                py = wsub(py, div32(wmul(drop, modeTimer), LEAVE_MS));
                px = wadd(px, sar(wmul(GameWorld::cos512(modeTimer / 2), wmul(2, div32(wmul(30, modeTimer), LEAVE_MS))), 12));
            }
            // The parts share one anchor point and are stacked in this order, so moving a line
            // changes which part covers which.
            part(m[0], px, py);
            part(m[6], px, py, timed && active);
            part(timed && GameWorld::modeRuleOff ? m[2] : m[1], px, py);
            part(m[5], px, py);
            part(m[3], px, py, timed && active);
            part(m[4], px, py);
            break;
        }
        case 10: {
            const auto& m = mode10Sprites;
            const int32_t h = animationHeight(m[4]);
            const int32_t r = o->radius;
            px = wsub(wmul(2, wadd(sar(o->x, 16), r / 2)), scrollX);
            py = wadd(wsub(wmul(2, sar(o->y, 16)), scrollY), h / 2);
            const int32_t drop = wadd(viewHeight, h);
            if (mode == 3) {
                py = wadd(wsub(py, drop), div32(wmul(drop, t), DROP_MS));
                px = wadd(px, sar(wmul(GameWorld::cos512(modeTimer / 2), wmul(2, div32(wmul(30, modeTimer), LEAVE_MS))), 12));
            } else if (mode == 4) {
                py = wsub(py, div32(wmul(drop, modeTimer), LEAVE_MS));
            }
            part(m[4], px, py);
            part(m[2], px, py, timed && active);
            part(m[3], px, py);
            // The second look lasts while trackers are active and for the first 2500 ms of
            // specialRuleClock after the rule went off.
            part(GameWorld::hasActiveTrackers() || ruleJustOff ? m[1] : m[0], px, py);
            break;
        }
        case 12: {
            if (GameWorld::specialPhase <= 0) return;
            const auto& m = mode12Sprites;
            // The level y bobs with the wobble.
            const int32_t bob =
                sar(wmul(GameWorld::cos512(sar(wmul(GameWorld::wobbleRate, GameWorld::specialClock), 11)), 8), 13);
            py = wsub(toView(wadd(sar(o->y, 16), bob)), scrollY);
            if (GameWorld::specialPhase == 1 && GameWorld::phaseClock < 1000) {
                const int32_t h = animationHeight(m[1]);
                // In the first second of phase 1 the machine slides down from above: with h = 100
                // and a view of 600 it is still 525 too high at phaseClock 250.
                py = wsub(py, div32(wmul(wadd(h, viewHeight), wsub(1000, GameWorld::phaseClock)), 1000));
            }
            part(m[5], px, py);
            part(m[1], px, py);
            part(m[4], px, py);
            part(m[0], px, py, active);
            part((timed && active) || GameWorld::hasActiveTrackers() || ruleJustOff ? m[2] : m[3], px, py);
            break;
        }
        default:
            break;
    }
}

// ---- Heads-up elements ------------------------------------------------------------------------

void GameView::paintHeadsUp(Graphics& g) {
    const int32_t mode = GameWorld::gameMode;
    const kit::BitmapFont* main = GameWorld::mainFont.get();
    const int32_t fh = main ? main->getHeight() : 0;
    const bool shotsRow = GameWorld::levelKind == 1 || GameWorld::levelKind == 2;
    // A frame with its bottom edge at y.
    auto onBottom = [&](const Sprite& s, int32_t animation, int32_t x, int32_t y) {
        if (!selectAnimation(s, animation)) return;
        s->drawFrame(g, x, wsub(wadd(y, animationHotspotY(s)), animationHeight(s)));
    };

    // 1. The shots left and the pointer hints.
    if (mode == 0) {
        if (shotsRow && selectAnimation(shotSprite, 1)) {
            const int32_t n = frameCount(shotSprite), w = animationWidth(shotSprite);
            const int32_t hx = animationHotspotX(shotSprite), hy = animationHotspotY(shotSprite);
            // Guarded: icon i shows frame i modulo the frame count, and the
            // row stops at the screen's edge.
            for (int32_t i = 0; i < GameWorld::shotsLeft && n > 0; ++i) {
                // The icons overlap by half their width, so a width of 24 puts them at 8, 20 and
                // 32. If half the width is 0, one icon is drawn and the loop ends, as the rest
                // would pile up on it.
                const int64_t left = 8 + int64_t(i) * (w / 2);
                if (left >= viewWidth || (w / 2 <= 0 && i > 0)) break;
                shotSprite->setFrame(i % n);
                shotSprite->drawFrame(g, int32_t(left) + hx, 4 + hy);
            }
        }
        if (!GameWorld::demoMode) {
            // The hints switch between frames 0 and 1 every 500 ms. A negative clock can give -1
            // here, and a sprite may have a single frame, so the value is tested before use.
            const int32_t blink = rem32(animClock, 1000) / 500;
            for (const Sprite& s : pointerHints)
                if (blink >= 0 && blink < frameCount(s)) s->setFrame(blink);
            const int32_t w = animationWidth(pointerHints[0]);
            const int32_t x0 = GameWorld::screenWidth - w - w / 2 - 4, y0 = GameWorld::screenHeight - w - w / 2 - 4;
            // Each hint carries the progress flag that hides it. On a screen 800 wide with hints
            // of 40 the three stand at 656, 716 and 776.
            const std::array<std::pair<int32_t, int32_t>, 3> hints = {{{x0 - 2 * w, 0x40}, {x0 - w / 2, 0x80}, {x0 + w, 0x100}}};
            for (size_t k = 0; k < hints.size(); ++k)
                if (!GameWorld::hasProgressFlag(hints[k].second)) drawCurrentFrame(g, pointerHints[k], hints[k].first, y0);
        }
    }

    // 2. The opening iris.
    if (mode != 2 && overlayTimer < 1000) {
        // The opening grows from nothing to the longer side of the view in one second. It covers
        // the icons drawn above, while the banners below stay visible over it.
        const int32_t r = div32(wmul(std::max(viewWidth, viewHeight), overlayTimer), 1000);
        drawIrisMask(g, viewWidth / 2, viewHeight / 2, r, r, IRIS_COLOUR);
    }

    // 3. The power-up banner, or else the endless run's message.
    if (bannerVisible()) {
        const int32_t y = bannerY();
        onBottom(bannerSprite, 1, viewWidth / 2, wsub(y, fh));
        // Guarded: a title outside the table, or a missing one, draws nothing.
        const auto& titles = GameWorld::featureTitles;
        if (bannerValue >= 0 && size_t(bannerValue) < titles.size() && titles[size_t(bannerValue)])
            drawRevealText(g, y, *titles[size_t(bannerValue)], wsub(BANNER_MS, bannerTimer), BANNER_MS);
    } else if (mode == 0 && GameWorld::endlessMode && messageTimer > 0) {
        const auto& lines = GameWorld::endlessIntroLines;
        const int32_t n = int32_t(lines.size());
        // The text block drifts upward as messageTimer runs down. For three lines of 20 in a view
        // of 600, top is 260 at 2000, 240 at 1000 and 220 at 0.
        const int32_t top = wsub(viewHeight / 2 - (n * fh) / 2 - fh / 2, div32(wmul(wsub(4000, wmul(2, messageTimer)), fh), 2000));
        onBottom(bannerSprite, 0, viewWidth / 2, top);
        if (main) drawTextLines(g, lines, *main, viewWidth / 2, top);
    }

    // 4. The failed level's iris closing on the launcher, then the cue.
    if (mode == 1) {
        // updateView counts animClock down in this mode, so the opening shrinks from the full
        // longer side at 2500 to half of it at 1250. From 0 on the whole view is filled, and the
        // cue is drawn on top.
        if (animClock > 0) {
            const int32_t r = div32(wmul(std::max(viewWidth, viewHeight), animClock), 2500);
            drawIrisMask(g, wsub(wmul(2, GameWorld::launcherScreenX()), scrollX),
                         wsub(wmul(2, GameWorld::launcherScreenY()), scrollY), r, r, IRIS_COLOUR);
        } else {
            g.setColor(IRIS_COLOUR);
            g.fillRect(0, 0, viewWidth, viewHeight);
            if (!GameWorld::endlessMode) drawCurrentFrame(g, failCueSprite, viewWidth / 2, viewHeight);
        }
    }

    // 5. The level message.
    if (mode == 3 && shotsRow) {
        // The message climbs by two text heights over 3000 ms of overlayTimer.
        const int32_t y = wsub(viewHeight / 2, div32(wmul(wmul(2, overlayTimer), fh), 3000));
        onBottom(bannerSprite, 2, viewWidth / 2, y);
        // Guarded: a missing message draws nothing.
        if (GameWorld::levelMessage) drawRevealText(g, y, *GameWorld::levelMessage, overlayTimer, 3000);
    }

    // 6. The special levels' finale.
    if (GameWorld::isSpecialLevelMode()) {
        auto finale = [&](int32_t animation, auto place) {
            if (!selectAnimation(finaleSprite, animation)) return;
            const int32_t n = frameCount(finaleSprite);
            if (n <= 0) return;
            // The frame follows sceneClock, so no advancing is needed: with 8 frames, a clock of
            // 1900 leaves 300 and shows frame 3. Multiplying before dividing keeps the fraction.
            finaleSprite->setFrame(n * rem32(sceneClock, FINALE_MS) / FINALE_MS);
            place();
        };
        const int32_t w = GameWorld::currentWorld, l = GameWorld::currentLevel;
        // The index tests must stay ahead of the table lookup. The value is compared with the last
        // index, so a level with 3 stages matches at pendingValue 2.
        const bool lastStage = w >= 0 && w < TuningTables::WORLDS && l >= 0 && l < TuningTables::LEVELS_PER_WORLD &&
                               GameWorld::pendingValue == TuningTables::worldLevels[size_t(w)][size_t(l)].size() - 1;
        if (mode == 4 && lastStage) {
            const int32_t timer = GameWorld::modeTimer;
            finale(0, [&] {
                // The sprite falls through the whole view in 4000 ms while swaying three times by
                // up to a quarter of its width. In a view of 800 by 600, modeTimer 1000 puts it at
                // x = 200, y = 150.
                const int32_t sway = sar(wmul(GameWorld::sin512(div32(wmul(wmul(3, timer), 512), LEAVE_MS)), viewWidth >> 2), 12);
                finaleSprite->drawFrame(g, wadd(viewWidth / 2, sway), div32(wmul(timer, viewHeight), LEAVE_MS));
            });
        } else if (mode == 2) {
            finale(1, [&] {
                finaleSprite->drawFrame(
                    g, viewWidth / 2, wsub(wadd(viewHeight, animationHotspotY(finaleSprite)), animationHeight(finaleSprite)));
            });
        }
    }

    // 7. The cleared stage's fade.
    if (mode == 4) drawFadeOverlay(g, GameWorld::modeTimer, 1000);

    // 8. The hint ticker, at the top while the launcher is in the level's
    // lower half.
    if (mode == 0 && GameWorld::hintState != 0 && !GameWorld::demoMode) {
        const kit::BitmapFont* accent = GameWorld::accentFont.get();
        const int32_t ah = accent ? accent->getHeight() : 0;
        // With a font height of 14 in a view of 600 the panel's y is 25 or 575, away from the half
        // that holds the launcher.
        const int32_t y = GameWorld::launcherY(false, false) >= GameWorld::levelHeight / 2 ? ah + 11 : viewHeight - 5 - (ah + 6);
        // The slide speeds up with the square of the time: a view of 800 has moved 200 at 256 ms
        // and 800 at 512. State 1 brings the panel in from the left, state 3 takes it out to the
        // right, and state 2 holds it at 0 while the text moves by hintOffset.
        const int64_t slide = int64_t(viewWidth) * GameWorld::hintTimer * GameWorld::hintTimer / TICKER_SLIDE;
        int32_t x = 0;
        if (GameWorld::hintState == 1) x = int32_t(std::max<int64_t>(slide - viewWidth, INT32_MIN));
        if (GameWorld::hintState == 3) x = int32_t(std::min<int64_t>(slide, INT32_MAX));
        drawHudPanel(g, x, y, viewWidth, ah + 6);
        if (GameWorld::hintState == 2 && accent && GameWorld::hintText)
            accent->drawString(g, *GameWorld::hintText, wadd(x, GameWorld::hintOffset), y + 3, Graphics::TOP | Graphics::LEFT);
    }
}

}  // namespace view
