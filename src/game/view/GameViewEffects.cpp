#include <algorithm>

#include "game/view/GameView.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "profile/lcdui/Graphics.h"

namespace view {

using lang::div32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wneg;
using lang::wsub;
using world::EntityPool;
using world::GameWorld;

namespace {

constexpr int32_t SPARK_POP = 10;
constexpr int32_t AMBIENT_SPARKLE = 22;
constexpr int32_t AMBIENT_PERIOD = 300;
constexpr int32_t HOMING_ORB = 19;
constexpr int32_t HOMING_MS = 750;
constexpr int32_t HOMING_MS_SQUARED = HOMING_MS * HOMING_MS;
constexpr int32_t TRAIL_EVERY = 75;
constexpr int32_t TRAIL_PUFF = 5, TRAIL_FLASH = 6;
constexpr int32_t SCORE_NUMBER = 1;
constexpr int32_t PLUS_SHAPE = 10;

struct Velocity {
    int32_t x, y;
};

// An angle, then a speed of up to `range` (plus `base`), both drawn before
// the cosine and sine are taken.
struct Polar {
    int32_t angle, speed;
    static Polar draw(int32_t range, int32_t base = 0) {
        const int32_t angle = GameView::randomBelow(512);
        const int32_t speed = wadd(GameView::randomBelow(range), base);
        return {angle, speed};
    }
    // (cos, sin) x speed >> 12.
    Velocity along() const {
        return {sar(wmul(GameWorld::cos512(angle), speed), 12), sar(wmul(GameWorld::sin512(angle), speed), 12)};
    }
    // (sin, -cos) x speed >> 12: the shards fly across the angle.
    Velocity across() const {
        return {sar(wmul(GameWorld::sin512(angle), speed), 12), sar(wmul(wneg(GameWorld::cos512(angle)), speed), 12)};
    }
};

}  // namespace

int32_t GameView::randomBelow(int32_t n) { return GameWorld::nextRandom24() % n; }

void GameView::initView() {
    effects = {};
    slideOffsetY = slideStartOffset();
    GameWorld::beams = {};
}

void GameView::spawnEffects(int32_t kindWord, int32_t x, int32_t y, int32_t count, int32_t cycles, bool scaled) {
    // Guarded: a count of 0 or less starts nothing; the count is tested
    // only after a slot was taken, so it would never reach 0 and every free
    // slot would be filled.
    if (count <= 0) return;
    const int32_t kind = effectKind(kindWord);
    int32_t remaining = count;
    for (int32_t i = 0; i < EFFECT_SLOTS; ++i) {
        Effect& e = effects[size_t(i)];
        if (e[CYCLES_LEFT] > 0) continue;
        --remaining;
        e[ORIGIN_X] = scaled ? toViewPixels(x) : x;
        e[ORIGIN_Y] = scaled ? toViewPixels(y) : y;
        e[CYCLES_LEFT] = cycles;
        setEffectState(i, kindWord);
        if (kind == SCORE_NUMBER) e[PHASE_TIME] = effectDuration(effectParameter(kindWord));
        if (kind == HOMING_ORB) {
            e[VELOCITY_X] = e[ORIGIN_X];
            e[VELOCITY_Y] = e[ORIGIN_Y];
            e[ORIGIN_X] = e[ORIGIN_Y] = 0;
        }
        if (remaining == 0) break;
    }
}

void GameView::setEffectState(int32_t index, int32_t kindWord) {
    if (index < 0 || index >= EFFECT_SLOTS) return;
    Effect& e = effects[size_t(index)];
    e[KIND_WORD] = kindWord;
    e[LAYER] = 0;
    auto offsets = [&](int32_t x, int32_t y) {
        e[OFFSET_X] = x;
        e[OFFSET_Y] = y;
    };
    auto velocity = [&](Velocity v) {
        e[VELOCITY_X] = v.x;
        e[VELOCITY_Y] = v.y;
    };
    auto acceleration = [&](int32_t x, int32_t y) {
        e[ACCEL_X] = x;
        e[ACCEL_Y] = y;
    };
    auto still = [&] {
        offsets(0, 0);
        velocity({0, 0});
        acceleration(0, 0);
    };
    // A whole-pixel point on the circle of radius 8 at a fresh angle.
    auto ring8 = [&] {
        const int32_t a = randomBelow(512);
        offsets(shl(sar(wmul(GameWorld::cos512(a), 8), 12), 16), shl(sar(wmul(GameWorld::sin512(a), 8), 12), 16));
    };
    // Whole pixels -8..7 on each axis, x drawn first.
    auto jitter = [&] {
        const int32_t x = shl(randomBelow(16) - 8, 16);
        const int32_t y = shl(randomBelow(16) - 8, 16);
        offsets(x, y);
    };
    // The level's two physics values pull the puffs.
    auto levelPull = [&] { acceleration(EntityPool::physicsB, EntityPool::physicsC); };

    switch (effectKind(kindWord)) {
        case 0:
            still();
            velocity(Polar::draw(5000).along());
            e[PHASE_TIME] = randomBelow(600) + 400;
            break;
        case 1:
            // The phase time is the spawn's: its life grows with the number.
            still();
            e[LAYER] = 1;
            break;
        case 2:
        case 14:
            jitter();
            velocity(Polar::draw(1000).along());
            acceleration(0, 0);
            e[PHASE_TIME] = randomBelow(600);
            e[LAYER] = 1;
            break;
        case 3:
            still();
            e[PHASE_TIME] = 400;
            e[LAYER] = 1;
            break;
        case 4:
        case 9:
        case 20: {
            offsets(0, 0);
            Velocity v = Polar::draw(26000, 6500).across();
            if (effectKind(kindWord) == 20) v = {wmul(v.x, 2), wmul(v.y, 2)};
            velocity(v);
            acceleration(0, 0);
            e[PHASE_TIME] = randomBelow(250) + 250;
            e[LAYER] = effectKind(kindWord) == 9 ? 0 : 1;
            break;
        }
        case 5:
            // The velocity's angle and speed come before the ring's angle.
            velocity(Polar::draw(5000).along());
            ring8();
            levelPull();
            e[PHASE_TIME] = randomBelow(800);
            break;
        case 6:
            ring8();
            velocity(Polar::draw(1000).along());
            levelPull();
            e[PHASE_TIME] = randomBelow(600);
            break;
        case 7:
        case 15:
            ring8();
            velocity(Polar::draw(5000).along());
            acceleration(0, 0);
            e[PHASE_TIME] = randomBelow(3000);
            e[LAYER] = 1;
            break;
        case 8:
        case 22:
            still();
            velocity(Polar::draw(5000).along());
            e[PHASE_TIME] = randomBelow(150) + 850;
            e[LAYER] = 1;
            break;
        case 10:
        case 11:
        case 12:
        case 13:
            still();
            e[PHASE_TIME] = 300;
            e[LAYER] = 1;
            break;
        case 16:
            ring8();
            // Guarded: every cycle starts at rest; the slot's old velocity
            // (from whatever effect held it before) is not carried over.
            velocity({0, 0});
            levelPull();
            e[PHASE_TIME] = randomBelow(800);
            e[LAYER] = 1;
            break;
        case 17:
            jitter();
            velocity(Polar::draw(1000).along());
            acceleration(0, 0);
            e[PHASE_TIME] = 1500;
            e[LAYER] = 1;
            break;
        case 18:
            still();
            velocity(Polar::draw(5000).along());
            e[PHASE_TIME] = randomBelow(600) + 400;
            e[LAYER] = 1;
            break;
        case HOMING_ORB:
            still();
            e[PHASE_TIME] = HOMING_MS;
            e[LAYER] = 1;
            break;
        case 21:
            still();
            velocity(Polar::draw(5000).along());
            e[PHASE_TIME] = 1000;
            break;
        case 23:
            still();
            velocity(Polar::draw(5000).along());
            e[PHASE_TIME] = randomBelow(500);
            e[LAYER] = 1;
            break;
        default:
            break;
    }
}

void GameView::updateEffects(int32_t dt) {
    for (int32_t i = 0; i < EFFECT_SLOTS; ++i) {
        Effect& e = effects[size_t(i)];
        if (e[CYCLES_LEFT] <= 0) continue;
        const int32_t kind = effectKind(e[KIND_WORD]);
        if (kind == HOMING_ORB) {
            // The orb accelerates from its start S toward the launcher T,
            // arriving as its cycle ends, with a wobble that grows in and
            // fades out; a trail of puffs every 75 ms.
            const int32_t t = e[PHASE_TIME];
            const int32_t s = wsub(HOMING_MS, t);
            const int32_t s2 = wmul(s, s);
            const int32_t tx = wmul(2, GameWorld::launcherScreenX()), ty = wmul(2, GameWorld::launcherScreenY());
            const int32_t px = wadd(e[VELOCITY_X], div32(wmul(wsub(tx, e[VELOCITY_X]), s2), HOMING_MS_SQUARED));
            const int32_t py = wadd(e[VELOCITY_Y], div32(wmul(wsub(ty, e[VELOCITY_Y]), s2), HOMING_MS_SQUARED));
            const int32_t amplitude = std::min({t, 255, wsub(HOMING_MS, t)});
            const int32_t r = sar(wmul(amplitude, 60), 8);
            const int32_t w = wadd(wmul(25, effectParameter(e[KIND_WORD])), t);
            e[OFFSET_X] = shl(wadd(px, sar(wmul(GameWorld::sin512(w & 511), r), 12)), 16);
            e[OFFSET_Y] = shl(wadd(py, sar(wmul(GameWorld::sin512((w + 128) & 511), r), 12)), 16);
            if (e[ACCEL_X] == 0 || t < wsub(e[ACCEL_X], TRAIL_EVERY)) {
                const int32_t ox = sar(e[OFFSET_X], 16), oy = sar(e[OFFSET_Y], 16);
                spawnEffects(TRAIL_PUFF, ox, oy, 2, 1, false);
                spawnEffects(TRAIL_FLASH, ox, oy, 2, 1, false);
                e[ACCEL_X] = t;
            }
        } else {
            int32_t vx = e[VELOCITY_X], vy = e[VELOCITY_Y];
            if (kind == 0) {
                // The spark slows down as its cycle ends.
                vx = div32(wmul(e[PHASE_TIME], e[VELOCITY_X]), 1000);
                vy = div32(wmul(e[PHASE_TIME], e[VELOCITY_Y]), 1000);
            } else if (kind == 4) {
                const int32_t over = wsub(e[PHASE_TIME], 400);
                const int32_t f = e[PHASE_TIME] > 0 && over > 100 ? over : 100;
                vx = div32(wmul(f, e[VELOCITY_X]), 500);
                vy = div32(wmul(f, e[VELOCITY_Y]), 500);
            }
            e[VELOCITY_X] = wadd(e[VELOCITY_X], wmul(e[ACCEL_X], dt));
            e[VELOCITY_Y] = wadd(e[VELOCITY_Y], wmul(e[ACCEL_Y], dt));
            e[OFFSET_X] = wadd(e[OFFSET_X], wmul(dt, vx));
            e[OFFSET_Y] = wadd(e[OFFSET_Y], wmul(dt, vy));
        }
        e[PHASE_TIME] = wsub(e[PHASE_TIME], dt);
        if (e[PHASE_TIME] < 0) {
            // The next cycle, also after the last (the free slot's contents
            // are then ignored).
            --e[CYCLES_LEFT];
            setEffectState(i, e[KIND_WORD]);
        }
    }
}

void GameView::paintEffects(lcdui::Graphics& g, int32_t layer, bool scrolled) {
    for (int32_t i = 0; i < EFFECT_SLOTS; ++i) {
        const Effect& e = effects[size_t(i)];
        if (e[CYCLES_LEFT] <= 0 || e[LAYER] != layer) continue;
        const int32_t kind = effectKind(e[KIND_WORD]);
        const int32_t p = effectParameter(e[KIND_WORD]);
        const int32_t t = e[PHASE_TIME];
        int32_t x = wadd(sar(e[OFFSET_X], 16), e[ORIGIN_X]);
        int32_t y = wadd(sar(e[OFFSET_Y], 16), e[ORIGIN_Y]);
        if (scrolled && kind != AMBIENT_SPARKLE && kind != 23) {
            x = wsub(x, scrollX);
            y = wsub(y, scrollY);
        }
        // Frame f of animation a of the sprite, where f follows from the
        // animation's frame count n.
        auto draw = [&](const Sprite& sprite, int32_t animation, auto frameOf) {
            drawAnimationFrameOf(g, sprite, animation, frameOf, x, y);
        };
        auto cycling = [&](int32_t n) { return t % n; };
        // The last frame first, the first as the phase of `span` ms ends.
        auto backwards = [&](int32_t span) {
            return [&, span](int32_t n) { return wsub(n - 1, div32(wmul(n - 1, t), span)); };
        };
        auto forwards = [&](int32_t span) { return [&, span](int32_t n) { return div32(wmul(n, t), span); }; };
        // Held back for the first ms of an 850 ms life, then played.
        auto late = [&](int32_t n) { return div32(wmul(std::max(0, wsub(849, t)), n), 850); };
        // Guarded: a shard's colour outside 1..6 (an event's colour, a
        // world's bubble kind) has no animation and draws nothing.
        const int32_t shard = p - 1;
        switch (kind) {
            case 0:
            case 2:
            case 18:
                draw(effectSprite, 0, cycling);
                break;
            case SCORE_NUMBER:
                paintScoreNumber(g, p, t, x, y);
                break;
            case 3: {
                // A white ring that shrinks to nothing.
                const int32_t h = sar(div32(wmul(t, 34), 500), 1);
                g.setColor(0xFFFFFF);
                g.drawArc(x - h, y - h, 2 * h, 2 * h, 0, 360);
                g.drawArc(x - h - 1, y - h - 1, 2 * h + 1, 2 * h + 1, 0, 360);
                break;
            }
            case 4:
            case 9:
            case 20:
                draw(shardSprite, shard, backwards(500));
                break;
            case 5:
                draw(effectSprite, 1, forwards(800));
                break;
            case 6:
                draw(effectSprite, 1, forwards(600));
                break;
            case 7:
                draw(shardSprite, shard, backwards(3000));
                break;
            case 8:
                if (t < 850) draw(effectSprite, 2, late);
                break;
            case 10:
            case 11:
            case 12:
            case 13:
                // Guarded: kind 13 would take a fourth animation of the
                // spark sprite, which has three (a chain of five or more at
                // a small bubble); it shows the last one, as kind 12 does.
                draw(sparkSprite, std::min(kind - SPARK_POP, 2), backwards(300));
                break;
            case 14:
            case 15:
                draw(effectSprite, 3, cycling);
                break;
            case 16:
                draw(effectSprite, 1, [&](int32_t n) { return div32(wmul(std::max(0, wsub(799, t)), n), 800); });
                break;
            case HOMING_ORB:
                // Guarded: a power-up kind outside 0..8 has no orb.
                if (p >= 0 && size_t(p) < orbSprites.size()) drawCurrentFrame(g, orbSprites[size_t(p)], x, y);
                break;
            case 21:
                draw(sparkSprite, 1, backwards(1000));
                break;
            case AMBIENT_SPARKLE:
                if (t < 850) draw(ambientSprite, i % 4, late);
                break;
            case 23:
                draw(effectSprite, 0, forwards(500));
                break;
            default:
                // Kind 17 (and any kind past 23) draws nothing.
                break;
        }
    }
}

void GameView::paintScoreNumber(lcdui::Graphics& g, int32_t value, int32_t t, int32_t x, int32_t y) const {
    const int32_t m = std::min(10, value);
    if (m <= 0) return;
    const int32_t life = effectDuration(m);
    // 0 to 256 over the life: the number swells and shrinks once, larger
    // values more.
    const int32_t q = div32(shl(wsub(life, t), 8), life);
    const int32_t k = 16 + sar(shl(wmul(GameWorld::sin512(q), std::min(m, 4)), 5), 12);
    int32_t digits = 1;
    for (int32_t v = value; v >= 10; v /= 10) ++digits;
    const int32_t advance = (76 * k) >> 8;
    const int32_t hw = (76 * k) >> 9, hh = (84 * k) >> 9;
    const int32_t shadow = (5 * k) >> 8;
    const int32_t width = ((76 * digits + 76) * k) >> 8;
    int32_t x0 = wsub(wsub(x, ((digits >> 1) * 76 * k) >> 8), advance);
    // Pushed back inside the view: left, top, right, bottom.
    if (wsub(x0, hw) < 0) x0 = hw;
    if (wsub(y, hh) < 0) y = hh;
    if (wadd(x0, width) >= viewWidth) x0 = viewWidth - width;
    if (wadd(y, hh) > viewHeight) y = viewHeight - hh;
    // The plus sign, then the digits from the most significant.
    int32_t divisor = 1;
    for (int32_t d = 1; d < digits; ++d) divisor *= 10;
    for (int32_t s = 0; s <= digits; ++s) {
        int32_t shape = PLUS_SHAPE;
        if (s > 0) {
            shape = (value / divisor) % 10;
            divisor /= 10;
        }
        drawLayerShape(g, shape, x0 + shadow, y + shadow, k, false);
        drawLayerShape(g, shape, x0, y, k, true);
        x0 += advance;
    }
}

void GameView::clearEffects() { effects = {}; }

void GameView::killEffects() {
    for (Effect& e : effects) e[CYCLES_LEFT] = 0;
}

void GameView::spawnAmbientEffects(int32_t dt, int32_t width, int32_t height) {
    const int32_t sum = wadd(ambientClock, dt);
    if (sum < AMBIENT_PERIOD) {
        ambientClock = sum;
        return;
    }
    ambientClock = 0;
    // Guarded: the size is the level's (level data); an empty one has no
    // point to draw and spawns nothing instead of dividing by zero.
    if (width <= 0 || height <= 0) return;
    const int32_t x = randomBelow(width);
    const int32_t y = randomBelow(height);
    spawnEffects(AMBIENT_SPARKLE, x, y, 8, 1, false);
}

void GameView::flashAllBubbles() {
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const world::Entity* e = EntityPool::entities[size_t(i)];
        if (!e || e->type != world::Entity::TYPE_CIRCLE || e->hasFlags(world::Entity::FLAG_FLYING)) continue;
        if ((e->kind >= 1 && e->kind <= 6) || e->kind == world::Entity::KIND_MULTICOLOUR)
            spawnEffects(SPARK_POP, sar(e->x, 16), sar(e->y, 16), 1, 1, true);
    }
}

}  // namespace view
