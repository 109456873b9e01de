/*
 * Paints one frame of the game, back to front, from the shared state of GameWorld and EntityPool.
 * paintScene fixes the order of the layers and hands bubbles, walls, links, sparks, beams and
 * wedges to helpers that draw over what is already there. Level positions are doubled into view
 * pixels and shifted by the scroll; entity positions first drop 16 fraction bits. Sprites are
 * shared and hold a current frame, so the animated ones are set just before they are drawn.
 * Painting also changes game state, since a power-up carrier can spawn sparkles.
 */
#include <algorithm>

#include "game/kit/BitmapFont.h"
#include "game/view/GameView.h"
#include "game/world/BubbleLink.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "profile/lcdui/Graphics.h"

namespace view {

using lang::div32;
using lang::rem32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;
using lcdui::Graphics;
using world::BubbleLink;
using world::Entity;
using world::EntityPool;
using world::GameWorld;

namespace {

constexpr int32_t FRAME_SLIDE_MS = 1500;
constexpr int32_t POWER_UP_SPARKLE = 21;
constexpr int32_t SPARKLE_EVERY = 200;
constexpr int32_t AIM_NEAR = 90, AIM_FAR = 210, AIM_DOTS = 16;
constexpr int32_t BEAM_POINTS = 10, BEAM_TAIL_MS = 20;

int32_t magnitude(int32_t v) { return v < 0 ? lang::wneg(v) : v; }

// A level coordinate (whole pixels) in view pixels.
int32_t toView(int32_t v) { return sar(wmul(v, 512), 8); }

bool bubbleState(int32_t s) { return s == 0 || s == 1 || s == 4 || s == 5 || s == 6 || s == 8 || s == 9; }

}  // namespace

int32_t GameView::bannerY() const {
    const int32_t h = GameWorld::mainFont ? GameWorld::mainFont->getHeight() : 0;
    // The offset is 0 when bannerTimer is 2500, which puts the banner at mid-screen; the timer's
    // distance from 2500 moves it away in proportion to the font height. Without a font h is 0 and
    // it stays in the middle.
    return wsub(viewHeight / 2, div32(wmul(wsub(5000, wmul(2, bannerTimer)), h), BANNER_MS));
}

int32_t GameView::panelColourAt(int32_t line) const {
    // Brightness is added on lookup, so the stored palette is unchanged. The clamp keeps one
    // channel from spilling into the next: 230 plus 40 gives 255.
    const int32_t rgb = paletteColour(paletteRow, std::clamp(line, 0, viewHeight));
    int32_t out = 0;
    for (int32_t shift : {16, 8, 0})
        out = out << 8 | std::clamp<int32_t>(((rgb >> shift) & 255) + panelBrightness, 0, 255);
    return out;
}

void GameView::paintScene(Graphics& g) {
    const int32_t mode = GameWorld::gameMode;
    if (mode == -1) return;
    const bool active = GameWorld::isGameModeActive();
    // Screen point of level pixel (x, y); bubbles also take the shake.
    auto screenX = [&](int32_t x) { return wsub(toView(x), scrollX); };
    auto screenY = [&](int32_t y) { return wsub(toView(y), scrollY); };

    // 1, 2. The background, then the level's frame sliding in from outside
    // the screen over the level's first 1500 ms (and the stage-cleared
    // mode's first 1500).
    if (active) {
        drawGradientPanelRows(g, false);
        const int32_t W = wmul(2, GameWorld::levelWidth), H = wmul(2, GameWorld::levelHeight);
        int32_t e = std::max(0, wsub(FRAME_SLIDE_MS, GameWorld::levelClock));
        if (mode == 4) e = wadd(e, std::max(0, std::min(FRAME_SLIDE_MS, GameWorld::modeTimer)));
        // s is how far each wall still stands outside its place. At 800 x 600 with levelClock 750,
        // outside mode 4, it is 800 * 750 / 1500 = 400 pixels.
        const int32_t s = e == 0 ? 0 : int32_t(int64_t(std::max(viewWidth, viewHeight)) * e / FRAME_SLIDE_MS);
        const int32_t top = wsub(-16, scrollY), left = wsub(-16, scrollX);
        // The frame starts 16 pixels outside the level, so a column takes one tile more than fit
        // in H to reach the bottom row, which begins at H - 16.
        if (scrollX <= 16) drawWallColumn(g, wsub(left, s), top, H / WALL_TILE + 1, false);
        const int32_t right = wadd(wsub(wsub(W, 16), scrollX), s);
        if (right < viewWidth) drawWallColumn(g, right, top, H / WALL_TILE + 1, false);
        if (scrollY <= 16) drawWallRow(g, left, wsub(top, s), W / WALL_TILE + 1, false);
        const int32_t bottom = wadd(wsub(wsub(H, 16), scrollY), s);
        if (bottom < viewHeight) drawWallRow(g, left, bottom, W / WALL_TILE + 1, false);
    }

    // 3, 4.
    if (mode != 2 && (GameWorld::levelObjectCount > 0 || GameWorld::levelMode == 12)) paintLevelDecorations(g);
    paintEffects(g, 0, true);

    // 5. Link chains: dots that drift along every link.
    g.setColor(0);
    if (mode == 0) paintLinkChains(g);

    // 6. The entities.
    const Entity* pendingShot = nullptr;
    const bool powerUpRuns = GameWorld::activePowerUp != GameWorld::NO_POWER_UP;
    const int32_t levelMode = GameWorld::levelMode;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity* e = EntityPool::entities[size_t(i)];
        if (!e || !e->hasFlags(Entity::FLAG_DEFAULT)) continue;
        // An x of 100 << 16 is level pixel 100 and view pixel 200; with scrollX 40 it lands at
        // 160. slideOffsetY moves entities and link chains, but not the level frame.
        const int32_t sx = screenX(sar(e->x, 16));
        const int32_t sy = wadd(screenY(sar(e->y, 16)), slideOffsetY);
        // A rectangle is placed by its top-left corner and keeps its width in radius, so its
        // larger side is what surely covers it from there. The sums below use 64 bits so that a
        // far position cannot wrap back into view.
        const int32_t reach =
            wmul(2, e->type == Entity::TYPE_RECTANGLE ? std::max(e->radius, e->height) : e->radius);
        if (int64_t(sx) + reach <= 0 || int64_t(sx) - reach >= viewWidth || int64_t(sy) + reach <= 0 ||
            int64_t(sy) - reach >= viewHeight)
            continue;
        // The trail of an entity that asks for one (its second motion
        // value).
        if (e->motionParamCount > 1 && e->motionParams[1] != 0) {
            g.setColor(0);
            g.drawLine(screenX(sar(e->prevX, 16)), wadd(screenY(sar(e->prevY, 16)), slideOffsetY), sx, sy);
        }
        if (powerUpRuns && GameWorld::isProjectile(*e)) {
            pendingShot = e;
            continue;
        }
        if (e->type == Entity::TYPE_RECTANGLE) {
            paintRectangleWalls(*e, g, sx, sy);
            continue;
        }
        if (e->type != Entity::TYPE_CIRCLE || !bubbleState(e->popState)) continue;
        paintBubble(g, *e, sx, sy, levelMode);
        // Overlays.
        if (e->hasFlags(Entity::FLAG_ATTRACTS)) {
            const int32_t n = frameCount(bombOverlay);
            if (n > 0) {
                const int64_t a = magnitude(animClock);
                // One loop lasts 1000 clock units: with n = 8 and a = 2300, 300 * 8 / 1000 selects
                // frame 2. The remainder is below 1000, so the index stays below n.
                bombOverlay->setFrame(int32_t(((a % 1000) * n) / 1000));
                drawCurrentFrame(g, bombOverlay, sx, sy);
            }
        }
        if (e->popState == Entity::POP_STUNNED)
            drawAnimationFrame(g, stunnedOverlay, e->radius == Entity::FULL_RADIUS ? 1 : 0, 0, sx, sy);
        if ((mode == 0 || mode == 3) && e->hasFlags(Entity::FLAG_IN_PLAY) && e->hasFlags(Entity::FLAG_FLYING))
            drawCurrentFrame(g, flightOverlay, sx, sy);
    }

    // 7. The shot of a running power-up, and the pending object of level
    // mode 9.
    if (pendingShot)
        drawPowerUpIcon(g, GameWorld::activePowerUp, screenX(sar(pendingShot->x, 16)),
                        wadd(screenY(sar(pendingShot->y, 16)), slideOffsetY));
    if (levelMode == 9)
        if (const Entity* pending = GameWorld::levelObject(0)) drawBubbleMarker(g, *pending, true, 0);

    // 8. The rings of fading bubbles.
    g.setColor(0xFFFFFF);
    // A second pass over the pool puts the rings above the bubbles of entities that come later in
    // it.
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity* e = EntityPool::entities[size_t(i)];
        if (!e || e->popState != Entity::POP_FADING) continue;
        if (GameWorld::levelKind != 2 && e->fadeOnPop == 0) continue;
        // Guarded: colours without an entry (0, 7, 9..12) are white, as
        // colour 8 is.
        const int32_t c = e->kind;
        g.setColor(c >= 1 && size_t(c) <= bubbleColours.size() ? bubbleColours[size_t(c - 1)] : 0xFFFFFF);
        const int32_t r = wmul(2, GameWorld::fadeByDistance(*e));
        const int32_t sx = screenX(sar(e->x, 16)), sy = wadd(screenY(sar(e->y, 16)), slideOffsetY);
        // drawArc takes the corner and size of the enclosing box, not a centre and radius.
        g.drawArc(wsub(sx, r), wsub(sy, r), wmul(2, r), wmul(2, r), 0, 360);
    }

    // 9. Sparks from every marked bubble to those of its colour.
    if (mode == 0) paintLinkSparks(g);

    // 10, 11. The launcher and its aim guide.
    if (mode != 2) paintLauncher(g, LAUNCHER_OWN_PLACE, LAUNCHER_OWN_PLACE, false);
    const int32_t lx = wsub(wmul(2, GameWorld::launcherScreenX()), scrollX);
    const int32_t ly = wsub(wmul(2, GameWorld::launcherScreenY()), scrollY);
    if (mode == 0 && GameWorld::menuState == 0 && GameWorld::canFire()) {
        if (GameWorld::activePowerUp != GameWorld::POWER_UP_BEAM_SWEEP) {
            const int32_t a = sar(GameWorld::aimAngle, 16);
            const int32_t dx = GameWorld::sin512(a), dy = lang::wneg(GameWorld::cos512(a));
            // The colour of the bubble in the launcher: the one the next
            // shot fires.
            const int32_t animation = powerUpRuns ? 2 : wsub(GameWorld::currentColour, 1);
            if (selectAnimation(aimDotSprite, animation)) {
                const int32_t phase = (animClock >> 1) & 255;
                for (int32_t k = 0; k < AIM_DOTS; ++k) {
                    // Dots are 256 phase steps apart and phase runs from 0 to 255, so when it
                    // wraps each dot has reached its neighbour's place and the row flows without a
                    // jump. d starts at 90 and peaks at 90 + 120 * 4095 / 4096 = 209.
                    const int32_t d = AIM_NEAR + (AIM_FAR - AIM_NEAR) * (phase + 256 * k) / 4096;
                    drawCurrentFrame(g, aimDotSprite, wadd(lx, sar(dx * d, 12)), wadd(ly, sar(dy * d, 12)));
                }
            }
        }
        if (GameWorld::armedPowerUp != GameWorld::NO_POWER_UP) drawPowerUpIcon(g, GameWorld::armedPowerUp, lx, ly);
        // The running power-up whose shot step 7 did not draw (the burst's
        // shot is gone once it bursts): its icon, for the burst the three
        // orbs circling the burst centre.
        if (powerUpRuns && !pendingShot && GameWorld::activePowerUp != GameWorld::POWER_UP_BEAM_SWEEP)
            drawPowerUpIcon(g, GameWorld::activePowerUp, lx, ly);
    }

    // 12. Beams: a streak over the last 20 ms of each beam's travel.
    paintBeams(g);

    // 13. The beam sweep's three wedges.
    if (GameWorld::activePowerUp == GameWorld::POWER_UP_BEAM_SWEEP) {
        g.setColor(0xFFFFFF);
        // Each wedge takes four numbers, its two outer corners in whole level pixels, so entries 0
        // to 11 are read. The launcher is the corner all three share.
        const auto& p = GameWorld::trajectoryPoints;
        for (size_t t = 0; t < 3; ++t)
            fillTriangleRows(g, lx, ly, screenX(p[4 * t]), screenY(p[4 * t + 1]), screenX(p[4 * t + 2]),
                             screenY(p[4 * t + 3]));
    }

    // 14 .. 16.
    paintEffects(g, 1, true);
    paintHeadsUp(g);
    paintMenuPanel(g);
}

// Draws only the bubble's own picture: the overlays belong to paintScene and still appear when
// this returns early. The reveal changes the local colour and leaves e.kind alone.
void GameView::paintBubble(Graphics& g, const Entity& e, int32_t sx, int32_t sy, int32_t levelMode) {
    // In the reveal a bubble with serial 3 shows colour 7 until specialRuleClock reaches 3 * 64 +
    // 250 = 442; the latest end at 7 * 64 + 250 = 698.
    int32_t colour = e.kind;
    // The special levels' reveal: bubbles show as colour 7 for a moment
    // after the special rule switches on, each until its own time.
    if ((levelMode == 8 || levelMode == 9) && GameWorld::levelObject(0) != &e && e.attachedLinks == 0 &&
        !e.hasFlags(Entity::FLAG_FLYING) && GameWorld::specialModeActive() && GameWorld::specialRuleClock < 1000 &&
        GameWorld::specialRuleClock < (e.serial & 7) * 64 + 250)
        colour = Entity::KIND_ANCHOR;
    // In level mode 12 bubbles appear one by one: serial 20 gives 1280 % 1000 + 1000, so that
    // bubble is drawn once specialClock reaches 1280.
    if (levelMode == 12 && GameWorld::specialClock < rem32(wmul(e.serial, 64), 1000) + 1000) return;
    if (levelMode == 9 && colour == 0) return;
    const bool big = e.radius == Entity::FULL_RADIUS || e.popState == Entity::POP_GROWING;
    if (colour >= 1 && colour <= 6) {
        // Small sprites sit 8 places after the big ones: colour 2 is entry 2 or 10. In the special
        // set below the distance is 3, so colour 9 is entry 1 or 4.
        drawCurrentFrame(g, bubbleSprites[size_t(big ? colour : 8 + colour)], sx, sy);
    } else if (colour >= 8 && colour <= 10) {
        drawCurrentFrame(g, specialBubbleSprites[size_t((big ? 0 : 3) + colour - 8)], sx, sy);
    } else if (colour == Entity::KIND_ANCHOR) {
        // Two layers, each on a clock of its own; the second sits a pixel up
        // or down with the first one's frame.
        const Sprite& under = colourSevenSprites[0];
        const Sprite& over = colourSevenSprites[1];
        // Both sprites are shared by all colour 7 bubbles, so each is set to this bubble's own
        // time before drawing. The serial shifts that time by 16 per step, which keeps neighbours
        // from moving in unison.
        const int32_t lead = wmul(16, e.serial);
        resetAndAdvance(under, wadd(GameWorld::levelClock / 2, lead));
        resetAndAdvance(over, wadd(GameWorld::levelClock, lead));
        drawCurrentFrame(g, under, sx, sy);
        const int32_t shift = under && under->current && (under->frameIndex & 1) ? 1 : -1;
        drawCurrentFrame(g, over, sx, wadd(sy, shift));
    } else if (colour == Entity::KIND_POWER_UP) {
        drawCurrentFrame(g, carrierSprite, sx, sy);
        if (e.powerUpKind >= 0 && size_t(e.powerUpKind) < orbSprites.size())
            drawCurrentFrame(g, orbSprites[size_t(e.powerUpKind)], sx, sy);
        // All carriers share this one timer, so a sparkle appears at whichever is painted first
        // after it runs out, not at each of them.
        if (GameWorld::levelClock > nextSparkleTime) {
            spawnEffects(POWER_UP_SPARKLE, sar(e.x, 16), sar(e.y, 16), 1, 1, true);
            nextSparkleTime = wadd(GameWorld::levelClock, SPARKLE_EVERY);
        }
    }
}

void GameView::paintRectangleWalls(const Entity& e, Graphics& g, int32_t sx, int32_t sy) {
    if (GameWorld::isSpecialLevelMode()) return;
    // Not the teleporter, an obstacle object or the level's first object.
    if (e.kind == Entity::KIND_LEVEL_OBJECT || EntityPool::resolve(GameWorld::teleporter) == &e ||
        GameWorld::levelObject(0) == &e)
        return;
    const int32_t w = wmul(2, e.radius), h = wmul(2, e.height);
    // Partial tiles are dropped, and a side needs two whole tiles to get a wall. The far row and
    // column are measured from the far edge, so they meet it even when the size is no multiple of
    // the tile.
    const int32_t across = w / WALL_TILE, down = h / WALL_TILE;
    // The tiles' hotspots are their top-left corners (as the level frame
    // places them), so the walls lie inside the rectangle.
    if (across > 1) {
        drawWallRow(g, sx, sy, across, true);
        drawWallRow(g, sx, wsub(wadd(sy, h), WALL_TILE), across, true);
    }
    if (down > 1) {
        drawWallColumn(g, sx, sy, down, true);
        drawWallColumn(g, wsub(wadd(sx, w), WALL_TILE), sy, down, true);
    }
}

void GameView::paintLinkChains(Graphics& g) {
    const Sprite& sprite = GameWorld::levelMode == 10 ? mode10LinkSprite : linkSprite;
    // Guarded: a sprite of no width (the default sprite of a missing image)
    // gives no dot count.
    const int32_t fw = animationWidth(sprite);
    if (fw <= 0) return;
    auto chained = [](const Entity* e) { return e && (e->isPlainBubble() || e->kind == Entity::KIND_POWER_UP); };
    for (int32_t i = 0; i < EntityPool::linkCount; ++i) {
        const BubbleLink* link = EntityPool::links[size_t(i)];
        if (!link || !link->active || !chained(link->entityA) || !chained(link->entityB)) continue;
        const Entity& a = *link->entityA;
        const Entity& b = *link->entityB;
        if (GameWorld::levelMode == 10 && (a.kind == Entity::KIND_ANCHOR || b.kind == Entity::KIND_ANCHOR)) continue;
        const int32_t ax = wsub(toView(sar(a.x, 16)), scrollX), ay = wadd(wsub(toView(sar(a.y, 16)), scrollY), slideOffsetY);
        const int32_t bx = wsub(toView(sar(b.x, 16)), scrollX), by = wadd(wsub(toView(sar(b.y, 16)), scrollY), slideOffsetY);
        const int32_t dx = wsub(bx, ax), dy = wsub(by, ay);
        // The | 1 makes k odd and at least 1, so the division below is defined; its largest value
        // is 11. For dx = 80, dy = 0 and fw = 8, k is 5 and step 51, with dots at t = 0, 51, 102,
        // 153, 204 and 255.
        const int32_t k = std::min(10, (std::max(magnitude(dx), magnitude(dy)) / 2) / fw) | 1;
        const int32_t step = 256 / k;
        for (int32_t t = 0; t < 256; t += step) {
            // t is below 256 and cannot reach the bits that survive the shift by 11, so the dots
            // of a link drift together. The clamp keeps them between the two bubbles.
            const int32_t drift = sar(wmul(GameWorld::sin512(sar(wadd(shl(GameWorld::levelClock, 9), t), 11)), step), 12);
            const int32_t f = std::clamp(wadd(t, drift), 0, 256);
            drawCurrentFrame(g, sprite, wadd(ax, sar(wmul(dx, f), 8)), wadd(ay, sar(wmul(dy, f), 8)));
        }
    }
}

void GameView::paintLinkSparks(Graphics& g) {
    if (!selectAnimation(sparkSprite, 2)) return;
    const int32_t n = frameCount(sparkSprite);
    if (n <= 0) return;
    const int64_t clock = magnitude(animClock);
    for (int32_t ia = 0; ia < EntityPool::entityCount; ++ia) {
        const Entity* a = EntityPool::entities[size_t(ia)];
        if (!a || !a->hasFlags(Entity::FLAG_ATTRACTS)) continue;
        for (int32_t ib = 0; ib < EntityPool::entityCount; ++ib) {
            const Entity* b = EntityPool::entities[size_t(ib)];
            if (!b || b == a || b->kind != a->kind) continue;
            // Each pair runs on a cycle of 1000, offset by its pool indices, and shows a spark in
            // the first half only. With clock 750, ia 1 and ib 3, p is 150: the spark is 30
            // percent of the way from a to b, and of 10 frames it shows frame 3.
            const int32_t p = int32_t((clock + 100 * int64_t(ia) + 100 * int64_t(ib)) % 1000);
            if (p >= 500) continue;
            const int32_t ax = sar(a->x, 16), ay = sar(a->y, 16);
            const int32_t x = wadd(ax, div32(wmul(wsub(sar(b->x, 16), ax), p), 500));
            const int32_t y = wadd(ay, div32(wmul(wsub(sar(b->y, 16), ay), p), 500));
            sparkSprite->setFrame(n * p / 500);
            drawCurrentFrame(g, sparkSprite, wsub(toView(x), scrollX), wsub(toView(y), scrollY));
        }
    }
}

void GameView::paintBeams(Graphics& g) {
    const int32_t n = selectAnimation(beamSprite, 0) ? frameCount(beamSprite) : 0;
    const auto& beams = GameWorld::beams;
    for (int32_t i = 0; i < GameWorld::BEAMS; ++i) {
        // b[0] is the state, drawn for 1 and 2; b[1] to b[4] are start and end in whole level
        // pixels; b[5] is the time left and b[6] the whole duration.
        const int32_t* b = &beams[size_t(i * GameWorld::BEAM_FIELDS)];
        if (b[0] != 1 && b[0] != 2) continue;
        const int32_t fromX = b[1], fromY = b[2], toX = b[3], toY = b[4];
        const int32_t duration = b[6];
        const int32_t e = wsub(duration, b[5]);
        int32_t headX = toX, headY = toY, tailX = toX, tailY = toY;
        // Guarded: a beam of no duration (fired at distance 0) is drawn at
        // its end point instead of dividing by its duration.
        if (duration != 0) {
            // With a duration of 100 and 70 left, e is 30: the head is 30 percent along the path
            // and the tail 10 percent.
            headX = wadd(fromX, div32(wmul(wsub(toX, fromX), e), duration));
            headY = wadd(fromY, div32(wmul(wsub(toY, fromY), e), duration));
            tailX = wadd(fromX, div32(wmul(wsub(toX, fromX), wsub(e, BEAM_TAIL_MS)), duration));
            tailY = wadd(fromY, div32(wmul(wsub(toY, fromY), wsub(e, BEAM_TAIL_MS)), duration));
        }
        // The ten points start at the tail and end a tenth short of the head, since k stops at 9.
        // The frame advances with k and stays below n.
        for (int32_t k = 0; k < BEAM_POINTS; ++k) {
            const int32_t x = wadd(tailX, div32(wmul(wsub(headX, tailX), k), BEAM_POINTS));
            const int32_t y = wadd(tailY, div32(wmul(wsub(headY, tailY), k), BEAM_POINTS));
            if (n <= 0) continue;
            beamSprite->setFrame(n * k / BEAM_POINTS);
            drawCurrentFrame(g, beamSprite, wsub(toView(x), scrollX), wsub(toView(y), scrollY));
        }
    }
}

// Sorts the corners by y, then fills each row between the long edge, from top to bottom corner,
// and whichever short edge covers that row. Row y2 itself is not filled.
void GameView::fillTriangleRows(Graphics& g, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2) const {
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (y2 < y0) {
        std::swap(x0, x2);
        std::swap(y0, y2);
    }
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Guarded: a triangle or an edge of no height has no rows to fill and
    // is not divided by; at the sweep's first frame all its points lie on
    // the launcher.
    if (y2 == y0) return;
    const int64_t top = std::max<int64_t>(y0, 0), end = std::min<int64_t>(y2, viewHeight);
    for (int64_t y = top; y < end; ++y) {
        // For corners (0, 0), (10, 10) and (0, 20), row 15 gives a = 0 and b = 10 + (0 - 10) * 5 /
        // 10 = 5, so pixels 0 to 5 are filled.
        const int64_t a = x0 + (int64_t(x2) - x0) * (y - y0) / (int64_t(y2) - y0);
        int64_t b;
        if (y < y1)
            b = x0 + (int64_t(x1) - x0) * (y - y0) / (int64_t(y1) - y0);
        else if (y2 != y1)
            b = x1 + (int64_t(x2) - x1) * (y - y1) / (int64_t(y2) - y1);
        else
            b = x1;
        // A row wholly off screen ends with right below left and is skipped: x from -10 to -5
        // becomes left -1 and right -5. Clipping also keeps the width within 32 bits.
        const int64_t left = std::max<int64_t>(std::min(a, b), -1);
        const int64_t right = std::min<int64_t>(std::max(a, b), viewWidth);
        if (right >= left) g.fillRect(int32_t(left), int32_t(y), int32_t(right - left + 1), 1);
    }
}

}  // namespace view
