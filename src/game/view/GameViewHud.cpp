#include <algorithm>

#include "game/kit/BitmapFont.h"
#include "game/view/GameView.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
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

namespace {

constexpr int32_t RING_DOTS = 16;
constexpr int32_t RING_GROWS_MS = 750;
constexpr int32_t DANGER_RING_MS = 3000;
constexpr int32_t LAYER_MS = 500, POSE_MS = 600, TOP_MS = 700;
constexpr int32_t REVEAL_STEPS = 30;
constexpr int32_t REVEAL_IDLE_MS = 1000;

// Frame of `count` frames that a clock t shows over a cycle of period ms.
int32_t cycleFrame(int32_t count, int32_t period, int32_t t) { return div32(wmul(rem32(t, period), count), period); }

// The HUD frame's pieces.
enum HudPiece : int32_t {
    TOP_LEFT,
    TOP_EDGE,
    TOP_RIGHT,
    RIGHT_EDGE,
    BOTTOM_RIGHT,
    BOTTOM_EDGE,
    BOTTOM_LEFT,
    LEFT_EDGE,
};

}  // namespace

void GameView::paintLauncher(Graphics& g, int32_t x, int32_t y, bool preview) {
    int32_t X = x, Y = y;
    if (x == LAUNCHER_OWN_PLACE && y == LAUNCHER_OWN_PLACE) {
        X = wsub(wmul(2, GameWorld::launcherX(false, true)), scrollX);
        Y = wsub(wmul(2, GameWorld::launcherY(false, true)), scrollY);
    }
    const int32_t clock = GameWorld::levelClock;
    const bool danger = GameWorld::dangerFlag;
    const int32_t mode = GameWorld::gameMode;

    // The guide ring: dots that grow out to 100 pixels over the level's
    // first 750 ms and turn, faster in danger; in game mode 1 it widens
    // past the screen as the fail animation runs.
    if (!GameWorld::demoMode && clock > 0 && (GameWorld::levelKind == 0 || GameWorld::levelKind == 3)) {
        const int32_t t = std::min(clock, RING_GROWS_MS);
        int32_t radius = (t * t * 100) / (RING_GROWS_MS * RING_GROWS_MS);
        const int32_t phase = clock / (danger ? 15 : 20);
        if (mode == 1)
            radius = wadd(radius, div32(wmul(std::max(viewWidth, viewHeight), wsub(2500, animClock)), 2500));
        const Sprite& dot = danger && mode == 0 ? dangerDotSprite : guideDotSprite;
        int32_t offset = sar(wmul(danger ? 8 : 4, clock), 3);
        // Dot i at angle a of the ring about (X, Y): drawn, reset and
        // advanced by `advance` (when set), unless its box lies wholly
        // outside the view.
        auto ringDot = [&](const Sprite& sprite, int32_t a, int32_t r, bool advance, int32_t by) {
            const int32_t sw = animationWidth(sprite), sh = animationHeight(sprite);
            const int32_t dx = wadd(X, sar(wmul(GameWorld::sin512(a), r), 12));
            const int32_t dy = wadd(Y, sar(wmul(GameWorld::sin512(wadd(a, 128)), r), 12));
            if (wsub(dx, sw) >= viewWidth || wadd(dx, sw) <= 0 || wsub(dy, sh) >= viewHeight || wadd(dy, sh) <= 0)
                return;
            if (advance)
                resetAndAdvance(sprite, by);
            else
                resetSprite(sprite);
            drawCurrentFrame(g, sprite, dx, dy);
        };
        for (int32_t i = 0; i < RING_DOTS; ++i) {
            // Neighbouring dots are 100 ms apart in their animation.
            ringDot(dot, wadd(phase, 32 * i), radius, !danger, offset);
            if (!danger) offset = wadd(offset, 100);
        }
        // The danger ring shrinks from 100 pixels to none over 3000 ms,
        // every dot advanced by the level clock.
        if (danger && mode == 0) {
            // Guarded: while a combo tracker holds the failure past 3000 ms
            // the ring stays closed instead of opening again inside out.
            const int32_t radius2 =
                std::max(div32(wsub(300000, wmul(100, GameWorld::dangerClock)), DANGER_RING_MS), 0);
            for (int32_t i = 0; i < RING_DOTS; ++i) ringDot(dangerDotSprite, 32 * i, radius2, true, offset);
        }
    }

    // The layers: base, recoil, turn or pose, and the two top layers.
    const Sprite& s = launcherSprite;
    const int32_t p = std::max(sceneClock, 0);
    auto layer = [&](int32_t animation, auto frameOf) { return drawAnimationFrameOf(g, s, animation, frameOf, X, Y); };
    layer(0, [&](int32_t n) { return cycleFrame(n, LAYER_MS, p); });
    const int32_t recoil = GameWorld::launcherRecoilTimer;
    layer(1, [&](int32_t n) { return recoil > 0 ? div32(wmul(wsub(LAYER_MS, recoil), n), LAYER_MS) : 0; });
    const int32_t turn = GameWorld::launcherTurnTimer;
    if (turn > 0) {
        layer(2 + GameWorld::launcherFlip, [&](int32_t n) { return div32(wmul(wsub(LAYER_MS, turn), n), LAYER_MS); });
    } else {
        int32_t pose = 4;
        if (mode == 1 || danger || preview)
            pose = 6;
        else if (GameWorld::hasActiveTrackers())
            pose = 8;
        layer(pose + GameWorld::launcherFacing, [&](int32_t n) { return cycleFrame(n, POSE_MS, p); });
    }
    const int32_t top = layer(10, [&](int32_t n) { return cycleFrame(n, TOP_MS, p); });
    if (top >= 0) layer(11, [&](int32_t) { return top; });
}

void GameView::drawPowerUpIcon(Graphics& g, int32_t kind, int32_t x, int32_t y) {
    // The colour of power-ups 1 and 4: the armed one's, else the running
    // one's.
    auto colourOf = [](int32_t powerUp) {
        return GameWorld::armedPowerUp == powerUp ? GameWorld::powerUpColour : GameWorld::pulseClock;
    };
    // Guarded: a colour or kind from the world that falls outside a table
    // draws nothing.
    auto from = [](const auto& sprites, int64_t i) -> const Sprite* {
        return i >= 0 && i < int64_t(sprites.size()) ? &sprites[size_t(i)] : nullptr;
    };
    if (kind == GameWorld::POWER_UP_PAINT) {
        if (const Sprite* icon = from(colourIcons, int64_t(colourOf(kind)) - 1)) drawCurrentFrame(g, *icon, x, y);
        return;
    }
    if (kind == GameWorld::POWER_UP_PAINTED_SHOT) {
        if (const Sprite* bubble = from(bubbleSprites, int64_t(colourOf(kind)) + 8)) drawCurrentFrame(g, *bubble, x, y);
        const int32_t n = frameCount(bombOverlay);
        if (n > 0) {
            const int64_t a = animClock < 0 ? -int64_t(animClock) : animClock;
            bombOverlay->setFrame(int32_t(((a % 1000) * n) / 1000));
            drawCurrentFrame(g, bombOverlay, x, y);
        }
        return;
    }
    if (kind == GameWorld::POWER_UP_BURST && GameWorld::burstDone != 0) {
        // Three orbs circle the burst centre on its ring (x and y are not
        // used).
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t px = wsub(wmul(2, sar(GameWorld::burstPointX(i), 16)), scrollX);
            const int32_t py = wsub(wmul(2, sar(GameWorld::burstPointY(i), 16)), scrollY);
            drawCurrentFrame(g, orbSprites[size_t(GameWorld::POWER_UP_BURST)], px, py);
        }
        return;
    }
    if (const Sprite* orb = from(orbSprites, kind)) drawCurrentFrame(g, *orb, x, y);
}

void GameView::drawBubbleMarker(Graphics& g, const world::Entity& entity, bool highlight, int32_t halfWidth) {
    const int32_t w = halfWidth > 0 ? halfWidth : animationWidth(markerBase);
    using world::Entity;
    const bool coloured = (entity.kind >= 1 && entity.kind <= 6) || entity.kind == Entity::KIND_MULTICOLOUR;
    const bool freeBigBubble = entity.type == Entity::TYPE_CIRCLE && coloured && !entity.hasFlags(Entity::FLAG_FLYING) &&
                               entity.hasFlags(Entity::FLAG_IN_PLAY) && entity.radius == Entity::FULL_RADIUS &&
                               entity.attachedLinks == 0;
    if (!freeBigBubble && GameWorld::levelObject(0) != &entity) return;
    const int32_t sx = wsub(wmul(2, sar(entity.x, 16)), scrollX);
    const int32_t sy = wsub(wmul(2, sar(entity.y, 16)), scrollY);
    if (int64_t(sx) + w < 0 || int64_t(sx) - w > viewWidth) return;
    if (highlight) {
        const bool timed = GameWorld::specialRuleTimed;
        const bool active = GameWorld::specialModeActive();
        if (!(timed && active)) resetSprite(markerHighlightA);
        drawCurrentFrame(g, markerHighlightA, sx, sy);
        if (timed && !active) resetSprite(markerHighlightB);
        drawCurrentFrame(g, markerHighlightB, sx, sy);
    } else {
        drawCurrentFrame(g, markerBase, sx, sy);
        drawCurrentFrame(g, (GameWorld::lapCount & 1) ? markerOdd : markerEven, sx, sy);
    }
}

void GameView::drawRevealText(Graphics& g, int32_t y, std::optional<std::u16string_view> text, int32_t elapsed,
                              int32_t period) {
    const kit::BitmapFont* font = GameWorld::mainFont.get();
    // Guarded: no text (a missing title) draws nothing.
    if (!text || !font) return;
    const int32_t n = int32_t(text->size());
    const int32_t x0 = wsub(viewWidth / 2, font->stringWidth(text) / 2);
    // Guarded: a period of 1030 ms or less leaves less than a millisecond a
    // character (and none at all at 1000); the whole text shows at once.
    if (period <= REVEAL_IDLE_MS + REVEAL_STEPS) {
        font->drawString(g, text, x0, y, Graphics::TOP | Graphics::LEFT);
        return;
    }
    const int32_t phase = rem32(elapsed, period);
    const int32_t span = period - REVEAL_IDLE_MS;
    const int32_t step = span / REVEAL_STEPS;
    const int32_t shown = std::clamp(div32(wmul(phase, REVEAL_STEPS), span), 0, n);
    const std::u16string_view prefix = text->substr(0, size_t(shown));
    font->drawString(g, prefix, x0, y, Graphics::TOP | Graphics::LEFT);
    if (shown < n) {
        // The next character hops up by up to a quarter line and drops
        // into place as the one after it shows.
        const int32_t raise = div32(wmul(font->getHeight() >> 2, rem32(phase, step)), step);
        font->drawString(g, text->substr(size_t(shown), 1), wadd(x0, font->stringWidth(prefix)), wsub(y, raise),
                         Graphics::TOP | Graphics::LEFT);
    }
}

void GameView::drawHudPanel(Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) {
    const Sprite& s = hudSprite;
    auto width = [&](int32_t piece) { return selectAnimation(s, piece) ? animationWidth(s) : 0; };
    auto height = [&](int32_t piece) { return selectAnimation(s, piece) ? animationHeight(s) : 0; };
    auto piece = [&](int32_t animation, int32_t px, int32_t py) {
        if (selectAnimation(s, animation)) s->drawFrame(g, px, py);
    };
    // Pieces along an edge from `from` while before `end`, `size` apart.
    // Guarded: a piece of size 0 (the default sprite of a missing image) is
    // drawn once instead of for ever.
    auto tile = [&](int32_t animation, int64_t from, int64_t end, int32_t size, auto at) {
        for (int64_t t = from; t < end; t += size) {
            at(animation, int32_t(t));
            if (size <= 0) break;
        }
    };
    g.setClip(0, 0, viewWidth, viewHeight);
    const int32_t hw = width(LEFT_EDGE) / 2, hh = height(TOP_EDGE) / 2;
    g.setColor(HUD_PANEL_COLOUR);
    g.fillRect(x, y, w, h);

    g.setClip(x - hw, y, w + 2 * hw, h);
    const int32_t leftH = height(LEFT_EDGE), rightH = height(RIGHT_EDGE), rightW = width(RIGHT_EDGE);
    tile(LEFT_EDGE, y, int64_t(y) + h + leftH, leftH, [&](int32_t a, int32_t t) { piece(a, x - hw, t); });
    tile(RIGHT_EDGE, y, int64_t(y) + h + rightH, rightH, [&](int32_t a, int32_t t) { piece(a, x + w + hw - rightW, t); });

    g.setClip(x, y - hh, w, h + 2 * hh);
    const int32_t topW = width(TOP_EDGE), bottomW = width(BOTTOM_EDGE), bottomH = height(BOTTOM_EDGE);
    tile(TOP_EDGE, x, int64_t(x) + w + topW, topW, [&](int32_t a, int32_t t) { piece(a, t, y - hh); });
    tile(BOTTOM_EDGE, x, int64_t(x) + w + bottomW, bottomW,
         [&](int32_t a, int32_t t) { piece(a, t, y + h + hh - bottomH); });

    g.setClip(0, 0, viewWidth, viewHeight);
    piece(TOP_LEFT, x - hw, y - hh);
    piece(TOP_RIGHT, x + w + hw - width(TOP_RIGHT), y - hh);
    piece(BOTTOM_LEFT, x - hw, y + h + hh - height(BOTTOM_LEFT));
    piece(BOTTOM_RIGHT, x + w + hw - width(BOTTOM_RIGHT), y + h + hh - height(BOTTOM_RIGHT));
}

int32_t GameView::drawTextPanel(Graphics& g, std::span<const lang::String16> lines, int32_t y) {
    const int32_t m = hudIconWidth() + 4;
    const int32_t n = int32_t(lines.size());
    const kit::BitmapFont* font = GameWorld::accentFont.get();
    const int32_t lh = font ? font->getHeight() : 0;
    drawHudPanel(g, m, y, viewWidth - 2 * m, n * lh);
    if (font)
        for (int32_t i = 0; i < n; ++i)
            font->drawString(g, lines[size_t(i)], viewWidth / 2, y + i * lh, Graphics::TOP | Graphics::HCENTER);
    return n * lh;
}

void GameView::drawTextLines(Graphics& g, std::span<const lang::String16> lines, const kit::BitmapFont& font,
                             int32_t x, int32_t y) const {
    const int32_t lh = font.getHeight();
    for (size_t i = 0; i < lines.size(); ++i)
        font.drawString(g, lines[i], x, wadd(y, wmul(int32_t(i), lh)), Graphics::TOP | Graphics::HCENTER);
}

int32_t GameView::hudIconWidth() { return selectAnimation(hudSprite, TOP_EDGE) ? animationWidth(hudSprite) : 0; }

}  // namespace view
