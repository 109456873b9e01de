#include <utility>

#include "game/world/BubbleLink.h"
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

int32_t GameWorld::physicsClock;

namespace {

constexpr int32_t FULL_PROGRESS = 0x10000;  // 1.0 in 16.16
constexpr int32_t UNIT = 256;               // 1.0 in 8.8
constexpr int32_t HALF_UNIT = 128;

int32_t px(const Entity& e) { return sar(e.x, 16); }
int32_t py(const Entity& e) { return sar(e.y, 16); }
bool isFixed(const Entity& e) { return e.hasFlags(Entity::FLAG_FIXED); }

void moveBy(Entity& e, int32_t dx, int32_t dy) {
    if (isFixed(e)) return;
    e.x = wadd(e.x, dx);
    e.y = wadd(e.y, dy);
}

// The entity pass, forwards or backwards through the pool by clusterFlag, so
// that neither end of the pool always moves first.
void stepEntities() {
    const int32_t n = EntityPool::entityCount;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = EntityPool::clusterFlag ? k : n - 1 - k;
        Entity& e = *EntityPool::entities[size_t(i)];
        Entity::step(e);
        e.clearForce();
        Entity::applyFlow(e);
        if (e.hasFlags(Entity::FLAG_ATTRACTS)) EntityPool::attractSameColour(e);
    }
    EntityPool::clusterFlag = !EntityPool::clusterFlag;
}

void followAdvance() {
    // Guarded: the smoothed advance stays within 0 .. 1.0. The timed advance
    // keeps adding to advanceBudget past 1.0; followed there, the moving
    // geometry would run past its targets and its products would wrap.
    int32_t target = GameWorld::advanceBudget;
    target = target < 0 ? 0 : target > FULL_PROGRESS ? FULL_PROGRESS : target;
    const int32_t p = GameWorld::specialProgress;
    if (p < target)
        GameWorld::specialProgress = wsub(target, p) > GameWorld::PROGRESS_STEP ? wadd(p, GameWorld::PROGRESS_STEP) : target;
    else if (p > target)
        GameWorld::specialProgress = wsub(p, target) > GameWorld::PROGRESS_STEP ? wsub(p, GameWorld::PROGRESS_STEP) : target;
}

// previous + (target - previous) * p, with p in 16.16; the fine form keeps
// four more bits of the product.
int32_t towards(int32_t previous, int32_t target, int32_t p, bool fine) {
    const int32_t d = wsub(target, previous);
    return wadd(previous, fine ? sar(sar(wmul(wmul(d, 16), p), 16), 4) : sar(wmul(d, p), 16));
}

// Moves e's current position from its previous one (where a fixed level
// object stays parked) towards (tx, ty) pixels by the fraction p.
void moveFromPrevious(Entity& e, int32_t tx, int32_t ty, int32_t p, bool fine) {
    e.x = shl(towards(sar(e.prevX, 16), tx, p, fine), 16);
    e.y = shl(towards(sar(e.prevY, 16), ty, p, fine), 16);
}

// The level objects of the level modes with moving geometry. Guarded: every
// pass skips places the level left empty and handles gone stale
// (GameWorld::levelObject answers none for both), and mode 7 reads
// objectTargets only within its size.
void moveLevelObjects() {
    const int32_t n = GameWorld::levelObjectCount;
    if (n <= 0) return;
    const int32_t p = GameWorld::specialProgress;
    switch (GameWorld::levelMode) {
        case 3: {
            const int32_t hi = GameWorld::tiltParamH, lo = GameWorld::tiltParamI;
            const int32_t base = wadd(wsub(GameWorld::levelHeight, hi), sar(wmul(wsub(hi, lo), p), 16));
            const int32_t t = sar(GameWorld::tilt, 16);
            const int32_t from = shl(wsub(base, t), 8);
            const int32_t slope = div32(shl(wmul(2, t), 8), n);
            for (int32_t k = 0; k < n; ++k)
                if (Entity* e = GameWorld::levelObject(k)) e->y = shl(sar(wadd(from, wmul(k, slope)), 8), 16);
            break;
        }
        case 5: {
            const int32_t hi = GameWorld::tiltParamH, lo = GameWorld::tiltParamI;
            const int32_t c = wsub(hi, sar(wmul(wsub(hi, lo), p), 16));
            for (int32_t k = 0; k < n; ++k) {
                Entity* e = GameWorld::levelObject(k);
                if (!e) continue;
                const int32_t a = sar(wmul(wadd(sar(GameWorld::levelClock, 4), div32(wmul(340, k), wmul(2, n))),
                                           GameWorld::tiltRate),
                                      7);
                const int32_t wave = sar(wmul(GameWorld::sin512(a), GameWorld::tiltThreshold), 12);
                e->y = shl(wsub(wsub(GameWorld::levelHeight, c), wave), 16);
            }
            break;
        }
        case 0:
        case 2:
        case 6:
            if (Entity* e = GameWorld::levelObject(0)) {
                const int32_t r = GameWorld::objectRadiusNow();
                e->radius = GameWorld::levelMode == 6 ? div32(wmul(r, 2), 3) : r;
            }
            break;
        case 7: {
            const auto& targets = GameWorld::objectTargets;
            for (int32_t k = 0; k < n; ++k) {
                Entity* e = GameWorld::levelObject(k);
                if (!e || size_t(2 * k + 1) >= targets.size()) continue;
                moveFromPrevious(*e, targets[size_t(2 * k)], targets[size_t(2 * k + 1)], p, true);
            }
            break;
        }
        case 4:
            if (Entity* first = GameWorld::levelObject(0))
                moveFromPrevious(*first, GameWorld::chainTargetX0, GameWorld::chainTargetY0, p, false);
            if (Entity* last = GameWorld::levelObject(n - 1))
                moveFromPrevious(*last, GameWorld::chainTargetX1, GameWorld::chainTargetY1, p, false);
            break;
        default:
            break;
    }
}

// 65536 / mass, a mass of 0 taken as 1 (as the entity step does).
int32_t inverseMass(const Entity& e) { return div32(65536, e.mass != 0 ? e.mass : 1); }

void pullSpring(BubbleLink& l) {
    Entity& a = *l.entityA;
    Entity& b = *l.entityB;
    if (GameWorld::levelMode == 4) {
        // The stretch term divides, truncating towards zero.
        const int32_t stretch = div32(wmul(wmul(2, a.radius), GameWorld::chainParam), 128);
        l.restLength = wadd(a.radius, sar(wmul(stretch, GameWorld::specialProgress), 16));
    }
    if (isFixed(a) && isFixed(b)) return;
    const int32_t dx = sar(wsub(a.x, b.x), 16), dy = sar(wsub(a.y, b.y), 16);
    int32_t n = GameWorld::approxDistance(dx, dy);
    if (n == 0) n = 1;
    const int32_t f = wmul(div32(shl(wsub(n, l.restLength), 8), n), l.stiffness);
    const int32_t cx = wmul(dx, f), cy = wmul(dy, f);
    const int32_t wA = inverseMass(a), wB = inverseMass(b);
    const int32_t w = wadd(wA, wB);
    // Two masses above 65536 both weigh 0; nothing to share out.
    if (w == 0) return;
    moveBy(a, wneg(div32(wmul(cx, wA), w)), wneg(div32(wmul(cy, wA), w)));
    moveBy(b, div32(wmul(cx, wB), w), div32(wmul(cy, wB), w));
}

// A distance constraint without a square root: q is 128 at the rest length,
// below it when the ends are too far apart.
void holdRigid(BubbleLink& l) {
    Entity& a = *l.entityA;
    Entity& b = *l.entityB;
    if (isFixed(a) && isFixed(b)) return;
    const int32_t dx = sar(wsub(b.x, a.x), 16), dy = sar(wsub(b.y, a.y), 16);
    const int32_t rest2 = wmul(l.restLength, l.restLength);
    const int32_t denominator = wadd(wadd(wmul(dx, dx), wmul(dy, dy)), rest2);
    // Guarded: a link of rest length 0 whose ends coincide has nothing to
    // correct, and the constraint would divide by zero.
    if (denominator == 0) return;
    const int32_t q = wsub(div32(shl(rest2, 8), denominator), HALF_UNIT);
    const int32_t cx = shl(wmul(q, dx), 8), cy = shl(wmul(q, dy), 8);
    moveBy(a, wneg(cx), wneg(cy));
    moveBy(b, cx, cy);
}

void enforceLinks() {
    for (int32_t i = 0; i < EntityPool::linkCount; ++i) {
        BubbleLink& l = *EntityPool::links[size_t(i)];
        // Guarded: a link removed earlier in the tick stays in its slot until
        // the removal pass; it holds nothing any more, so it pulls nothing.
        if (!l.active || !l.entityA || !l.entityB) continue;
        if (l.linkType == BubbleLink::TYPE_CHAIN)
            pullSpring(l);
        else if (l.linkType == BubbleLink::TYPE_LINK)
            holdRigid(l);
    }
}

void bounceAt(Entity& e, int32_t cx, int32_t cy, int32_t nx, int32_t ny) {
    EntityPool::contactX = shl(cx, 16);
    EntityPool::contactY = shl(cy, 16);
    EntityPool::normalX = nx;
    EntityPool::normalY = ny;
    Entity::bounce(e, Entity::FULL_RESTITUTION);
}

// Keeps e inside the level; each side looks at e where the sides before
// left it.
void keepInside(Entity& e) {
    const int32_t r = e.radius, w = GameWorld::levelWidth, h = GameWorld::levelHeight;
    if (wsub(px(e), r) < 0) bounceAt(e, r, py(e), UNIT, 0);
    if (wadd(px(e), r) > w) bounceAt(e, wsub(w, r), py(e), -UNIT, 0);
    if (wsub(py(e), r) < 0) bounceAt(e, px(e), r, 0, UNIT);
    if (wadd(py(e), r) > h) bounceAt(e, px(e), wsub(h, r), 0, -UNIT);
}

void resolveContacts() {
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        Entity& e = *EntityPool::entities[size_t(i)];
        if (!e.hasFlags(Entity::FLAG_IN_PLAY)) continue;
        for (int32_t j = i + 1; j < EntityPool::entityCount; ++j) {
            Entity& o = *EntityPool::entities[size_t(j)];
            if (!o.hasFlags(Entity::FLAG_IN_PLAY)) continue;
            // The circle moves against the other shape.
            if (e.type == Entity::TYPE_CIRCLE)
                Entity::collide(e, o);
            else
                Entity::collide(o, e);
        }
        if (!isFixed(e) && e.kind != Entity::KIND_NODE && e.kind != Entity::KIND_LEVEL_OBJECT) keepInside(e);
    }
}

// Takes out every entity that left play, with its links, and every link no
// longer in use; both pools stay compact. The table entries are swapped, not
// overwritten, so each storage slot stays in the table once.
void removeDead() {
    for (int32_t i = 0; i < EntityPool::entityCount;) {
        Entity* e = EntityPool::entities[size_t(i)];
        if (e->hasFlags(Entity::FLAG_IN_PLAY)) {
            i += 1;
            continue;
        }
        for (int32_t k = 0; k < EntityPool::linkCount; ++k) {
            const BubbleLink& l = *EntityPool::links[size_t(k)];
            // Guarded: a link already removed is not removed again, which
            // would take its other end's link count down twice.
            if (l.active && l.holds(*e)) EntityPool::removeLink(k);
        }
        const int32_t last = EntityPool::entityCount - 1;
        std::swap(EntityPool::entities[size_t(i)], EntityPool::entities[size_t(last)]);
        EntityPool::entityCount = last;
    }
    for (int32_t i = 0; i < EntityPool::linkCount;) {
        if (EntityPool::links[size_t(i)]->active) {
            i += 1;
            continue;
        }
        const int32_t last = EntityPool::linkCount - 1;
        std::swap(EntityPool::links[size_t(i)], EntityPool::links[size_t(last)]);
        EntityPool::linkCount = last;
    }
}

void substep() {
    stepEntities();
    if (GameWorld::menuState == 0) {
        followAdvance();
        moveLevelObjects();
    }
    enforceLinks();
    resolveContacts();
    removeDead();
}

}  // namespace

void GameWorld::initPhysics() { physicsClock = 0; }

void GameWorld::physicsStep(int32_t dt) {
    physicsClock = wadd(physicsClock, dt);
    while (physicsClock > PHYSICS_STEP_MS) {
        substep();
        physicsClock -= PHYSICS_STEP_MS;
    }
}

int32_t GameWorld::objectRadiusNow() { return ringRadius(); }

}  // namespace world
