#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wneg;
using lang::wsub;

namespace {

constexpr int32_t UNIT = 256;  // 1.0 in 8.8

// ((v * m) >> 7) << 7: a contact push in 16.16.
int32_t push(int32_t v, int32_t m) { return shl(sar(wmul(v, m), 7), 7); }

void moveBy(Entity& e, int32_t dx, int32_t dy) {
    if (e.hasFlags(Entity::FLAG_FIXED)) return;
    e.x = wadd(e.x, dx);
    e.y = wadd(e.y, dy);
}

void setContact(int32_t px, int32_t py, int32_t nx, int32_t ny) {
    EntityPool::contactX = shl(px, 16);
    EntityPool::contactY = shl(py, 16);
    EntityPool::normalX = nx;
    EntityPool::normalY = ny;
}

// The circle's bounding square, pixels.
struct Square {
    int32_t x, y, size;
};
Square squareOf(const Entity& e) {
    return {wsub(sar(e.x, 16), e.radius), wsub(sar(e.y, 16), e.radius), wmul(2, e.radius)};
}

// The arena holds the circle inside: a circle that reaches past its rim is
// pushed back toward the centre (and the arena, unless fixed, away).
bool holdInsideArena(Entity& a, Entity& b) {
    const int32_t r = wsub(a.radius, b.radius);
    const int32_t dx = sar(wsub(a.x, b.x), 16), dy = sar(wsub(a.y, b.y), 16);
    const int32_t r2 = wmul(r, r);
    const int32_t d2 = wadd(wmul(dx, dx), wmul(dy, dy));
    if (r2 >= d2) return false;
    const int32_t f = div32(shl(r2, 8), wadd(r2, d2));
    const int32_t k = wmul(f, wadd(a.strength, b.strength));
    const int32_t pushX = push(dx, k), pushY = push(dy, k);
    moveBy(a, wneg(pushX), wneg(pushY));
    moveBy(b, pushX, pushY);
    return true;
}

// Circle (cx, cy, r) against the rectangle [left, right) x [top, bottom),
// pixels: fills the contact registers when they touch.
bool circleTouchesRectangle(int32_t cx, int32_t cy, int32_t r, int32_t left, int32_t top, int32_t right,
                            int32_t bottom) {
    if (left <= cx && cx < right) {
        if (cy < top) {
            if (r < wsub(top, cy)) return false;
            setContact(cx, wsub(top, r), 0, -UNIT);
        } else {
            if (r < wsub(cy, bottom)) return false;
            setContact(cx, wadd(bottom, r), 0, UNIT);
        }
        return true;
    }
    if (top <= cy && cy < bottom) {
        if (cx < left) {
            if (r < wsub(left, cx)) return false;
            setContact(wsub(left, r), cy, -UNIT, 0);
        } else {
            if (r < wsub(cx, right)) return false;
            setContact(wadd(right, r), cy, UNIT, 0);
        }
        return true;
    }
    const int32_t cornerX = cx < left ? left : right;
    const int32_t cornerY = cy < top ? top : bottom;
    if (!EntityPool::withinRadius(cx, cy, r, cornerX, cornerY)) return false;
    EntityPool::contactPoint(cx, cy, cornerX, cornerY, r);
    return true;
}

}  // namespace

bool Entity::collide(Entity& a, Entity& b) {
    if (!GameWorld::canCollide(a, b)) return false;
    if (a.type == TYPE_CIRCLE && b.type == TYPE_CIRCLE) return collideCircles(a, b, false);

    if (b.type == TYPE_ARENA && a.type == TYPE_CIRCLE) {
        const Square sa = squareOf(a), sb = squareOf(b);
        if (!rectsOverlap(sa.x, sa.y, sa.size, sa.size, sb.x, sb.y, sb.size, sb.size)) return false;
        // In level mode 8, while the special rule runs, the arena is a solid
        // body for the shot.
        if (GameWorld::levelMode == 8 && a.hasFlags(FLAG_FLYING) && GameWorld::specialModeActive())
            return collideCircles(a, b, true);
        return holdInsideArena(a, b);
    }

    measureBounds(a);
    const int32_t ax = boxX, ay = boxY, aw = boxW, ah = boxH;
    measureBounds(b);
    if (!rectsOverlap(ax, ay, aw, ah, boxX, boxY, boxW, boxH)) return false;
    if (b.type != TYPE_RECTANGLE || a.type != TYPE_CIRCLE) return false;

    const int32_t cx = sar(a.x, 16), cy = sar(a.y, 16), r = a.radius;
    const int32_t left = sar(b.x, 16), top = sar(b.y, 16);
    const int32_t right = wadd(left, b.radius), bottom = wadd(top, b.height);
    if (!circleTouchesRectangle(cx, cy, r, left, top, right, bottom)) return false;
    if (!GameWorld::contactFilter(b, a)) return false;

    if (b.kind == KIND_LEVEL_OBJECT) {
        // An obstacle's side is taken as its top, so a shot never slides
        // down along it.
        if (EntityPool::normalX == 0) {
            EntityPool::contactX = a.x;
            EntityPool::contactY = shl(wsub(top, r), 16);
            EntityPool::normalX = 0;
            EntityPool::normalY = -UNIT;
        }
        bounce(a, FULL_RESTITUTION);
        return true;
    }

    // The wall pop: a shot that flew in the last steps and reached deep into
    // the wall bursts instead of bouncing.
    const int32_t depth = GameWorld::manhattanDistance(cx, cy, sar(EntityPool::contactX, 16),
                                                       sar(EntityPool::contactY, 16));
    if (a.flyCooldown > 0 && depth > WALL_POP_DEPTH) {
        GameWorld::popEntity(a);
    } else {
        bounce(a, b.strength);
    }
    return true;
}

bool Entity::collideCircles(Entity& a, Entity& b, bool force) {
    const int32_t r = wadd(a.radius, b.radius);
    const int32_t dx = sar(wsub(a.x, b.x), 16), dy = sar(wsub(a.y, b.y), 16);
    const int32_t r2 = wmul(r, r);
    const int32_t d2 = wadd(wmul(dx, dx), wmul(dy, dy));
    if (d2 >= r2) return false;
    if (!force && !GameWorld::popRules(a, b)) return false;

    // 128 at touching, up to 256 when the centres meet.
    const int32_t f = div32(shl(r2, 8), wadd(r2, d2));
    const int32_t px = wmul(dx, f), py = wmul(dy, f);
    const int32_t s = wadd(a.strength, b.strength);
    const bool aFlies = a.hasFlags(FLAG_FLYING), bFlies = b.hasFlags(FLAG_FLYING);
    if (aFlies || bFlies) {
        // Both terms look at b's links.
        const int32_t mA = wadd(s, aFlies && b.attachedLinks == 0 ? GameWorld::contactTermL : GameWorld::contactTermK);
        const int32_t mB = wadd(s, bFlies && b.attachedLinks == 0 ? GameWorld::contactTermL : GameWorld::contactTermK);
        moveBy(a, push(px, mA), push(py, mA));
        moveBy(b, wneg(push(px, mB)), wneg(push(py, mB)));
    } else {
        const bool obstacle = a.kind == KIND_LEVEL_OBJECT || b.kind == KIND_LEVEL_OBJECT;
        const int32_t m = GameWorld::levelMode == 0 && obstacle ? 2 : s;
        moveBy(a, push(px, m), push(py, m));
        moveBy(b, wneg(push(px, m)), wneg(push(py, m)));
    }
    return true;
}

}  // namespace world
