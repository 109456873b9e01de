#include <algorithm>

#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;

namespace {

constexpr int32_t FULL_PROGRESS = 0x10000;  // 1.0 in 16.16
// The special rule comes back on this long after it went off (ms).
constexpr int32_t RULE_OFF_MS = 8000;
// Pixels: where a lap starts off the level, what each segment adds to its
// length, and the gap between segments.
constexpr int32_t LAP_MARGIN = 68;
constexpr int32_t LAP_EXTRA = 102;
constexpr int32_t SEGMENT_LENGTH = 29;
constexpr int32_t SEGMENT_GAP = 31;
constexpr int32_t SEGMENT_MASS = 1000;
constexpr int32_t IMPACT_EVENT = 4;

// Spawner record fields used here.
constexpr size_t OPENING_X = 0, OPENING_Y = 1, OPENING_W = 2, OPENING_H = 3, TYPE = 14;
constexpr int32_t TYPE_GROUP = 2;
constexpr int32_t TYPE_TRAVELLING = 3;

int32_t px(const Entity& e) { return sar(e.x, 16); }
int32_t py(const Entity& e) { return sar(e.y, 16); }

bool isBodySpawner(int32_t i) {
    const int32_t type = GameWorld::spawners[size_t(i)][TYPE];
    return type == TYPE_GROUP || type == TYPE_TRAVELLING;
}

int32_t spawnersInUse() { return std::clamp(GameWorld::spawnerCount, 0, GameWorld::MAX_SPAWNERS); }

Entity* spawnerBody(int32_t i) {
    if (i < 0 || i >= GameWorld::MAX_SPAWNERS) return nullptr;
    return EntityPool::resolve(GameWorld::spawnerEntities[size_t(i)]);
}

// Spawner i's opening: the square of side 2s centred on (cx, cy), pixels.
void openAround(int32_t i, int32_t cx, int32_t cy, int32_t s) {
    auto& r = GameWorld::spawners[size_t(i)];
    r[OPENING_X] = wsub(cx, s);
    r[OPENING_Y] = wsub(cy, s);
    r[OPENING_W] = r[OPENING_H] = wmul(2, s);
}

// Towards the target by the fraction specialProgress, from the previous
// position, where the fixed head stays parked.
void homeHead(Entity& head) {
    const int32_t p = GameWorld::specialProgress;
    const auto towards = [p](int32_t from, int32_t to) {
        return wadd(from, sar(sar(wmul(wmul(wsub(to, from), 16), p), 16), 4));
    };
    head.x = shl(towards(sar(head.prevX, 16), GameWorld::specialTargetX), 16);
    head.y = shl(towards(sar(head.prevY, 16), GameWorld::specialTargetY), 16);
}

void wobbleHead(Entity& head) {
    const int32_t w = sar(wmul(GameWorld::specialClock, GameWorld::wobbleRate), 7);
    head.x = wadd(head.x, shl(sar(wmul(GameWorld::sin512(sar(w, 2)), 16), 12), 16));
    head.y = wadd(head.y, shl(sar(wmul(GameWorld::cos512(sar(w, 3)), 8), 12), 16));
}

// Level mode 10: the spawners hang in a row under the block.
void hangSpawnersUnder(const Entity& block) {
    const int32_t n = spawnersInUse();
    const int32_t step = div32(block.radius, n + 1);
    for (int32_t k = 0; k < n; ++k) {
        // Guarded: a spawner without a body is left alone, and its last
        // bubble is taken only while its handle's serial still matches (a
        // popped bubble's slot may hold another by now).
        Entity* body = spawnerBody(k);
        if (!body) continue;
        auto& r = GameWorld::spawners[size_t(k)];
        r[OPENING_X] = wadd(px(block), wmul(step, k + 1));
        r[OPENING_Y] = wadd(py(block), block.height);
        body->setPosition(r[OPENING_X], r[OPENING_Y]);
        body->setFlags(Entity::FLAG_DEFAULT, false);
        Entity* last = EntityPool::resolve(GameWorld::spawnerEntities[size_t(GameWorld::MAX_SPAWNERS + k)]);
        if (last && last->y < body->y) last->y = body->y;
    }
}

// Level mode 9: the lap clock, a new lap when it ends, and the segments
// placed along the wave behind the head.
void runLap(int32_t dt) {
    if (!GameWorld::hasActiveTrackers()) GameWorld::lapClock = wadd(GameWorld::lapClock, dt);
    const int32_t lap = std::max(sar(wsub(1275000, wmul(5000, GameWorld::wobbleRate)), 7), 1);
    if (GameWorld::lapClock > lap) {
        if (GameWorld::specialRuleTimed) GameWorld::setModeRuleOff(false);
        GameWorld::refillSegments(false);
        GameWorld::planLap(GameWorld::specialProgress, GameWorld::lapCount % 2 == 0);
        GameWorld::lapCount = wadd(GameWorld::lapCount, 1);
        GameWorld::lapClock = 0;
    }
    const int32_t x0 = wadd(GameWorld::lapStartX, div32(wmul(GameWorld::lapClock, GameWorld::lapDeltaX), lap));
    const int32_t y0 = wadd(GameWorld::lapStartY, div32(wmul(GameWorld::lapClock, GameWorld::lapDeltaY), lap));
    const bool odd = GameWorld::lapCount % 2 != 0;
    const bool wideWave = GameWorld::lapCount % 3 != 0;
    int32_t s = 0;
    for (int32_t k = 0; k < GameWorld::levelObjectCount; ++k) {
        if (k > 0) s = wadd(s, odd ? SEGMENT_GAP : -SEGMENT_GAP);
        Entity* e = GameWorld::levelObject(k);
        if (!GameWorld::isSegment(e)) continue;
        const int32_t x = wsub(x0, s);
        const int32_t wave = wideWave ? sar(wmul(GameWorld::sin512(sar(wmul(x, 16), 3)), 32), 12)
                                      : sar(wmul(GameWorld::sin512(sar(wmul(x, 16), 2)), 16), 12);
        e->setPosition(x, wadd(y0, wave));
    }
}

}  // namespace

void GameWorld::updateSpecialLevel(int32_t dt) {
    if (!isSpecialLevelMode()) return;
    if (dt == 0) {
        lapCount = 1;
        lapClock = 0;
        planLap(specialProgress, true);
    }
    specialClock = wadd(specialClock, dt);
    specialRuleClock = wadd(specialRuleClock, dt);

    const int32_t mode = levelMode;
    const bool homing = mode == 8 || mode == 10 || mode == 12;
    if (homing && modeRuleOff && specialRuleTimed && specialRuleClock > RULE_OFF_MS) setModeRuleOff(false);
    Entity* head = levelObject(0);
    if (homing && head) homeHead(*head);
    if ((mode == 8 || mode == 10) && head) wobbleHead(*head);

    switch (mode) {
        case 12: {
            phaseClock = wadd(phaseClock, dt);
            if (!head) break;
            // Guarded: without a second level object there is none to place.
            if (Entity* inner = levelObject(1)) {
                inner->x = head->x;
                inner->y = wsub(head->y, shl(wmul(4, headOffset), 16));
            }
            const int32_t s = div32(wmul(2, head->radius), 3);
            for (int32_t i = 0; i < spawnersInUse(); ++i)
                if (!isBodySpawner(i)) openAround(i, px(*head), py(*head), s);
            break;
        }
        case 8:
            if (!head) break;
            // Guarded: without a second level object there is none to place.
            if (Entity* below = levelObject(1)) {
                below->x = head->x;
                below->y = wadd(head->y, shl(head->radius, 16));
            }
            openAround(0, px(*head), py(*head), div32(wmul(2, head->radius), 3));
            break;
        case 10:
            if (head) hangSpawnersUnder(*head);
            break;
        case 9:
            runLap(dt);
            break;
        default:  // 11: the clocks only
            break;
    }
}

void GameWorld::planLap(int32_t progress, bool forward) {
    int32_t w = wadd(levelWidth, LAP_EXTRA);
    for (int32_t k = 0; k < levelObjectCount; ++k)
        if (k == 0 || isSegment(levelObject(k))) w = wadd(w, SEGMENT_LENGTH);
    // A level no wider than 0 still makes a lap of some length.
    if (w == 0) w = 1;

    if (progress < 0) {
        lapStartX = -LAP_MARGIN;
        lapStartY = lapTopY;
        lapDeltaX = w;
        if (specialRuleTimed) lapDeltaY = 64;
        return;
    }
    if (progress > FULL_PROGRESS) {
        lapStartY = specialTargetY;
        lapDeltaY = -32;
    } else {
        // Guarded: the tenth of the advance reached (0 to 10) is taken from
        // a 64-bit product; in 32 bits it wraps on the widest levels.
        const int32_t step = int32_t(((int64_t(progress) * w * 10) >> 16) / w);
        lapStartY = wadd(lapTopY, wmul(div32(wsub(specialTargetY, lapTopY), 10), step));
        lapDeltaY = 32;
    }
    lapStartX = forward ? -LAP_MARGIN : wadd(levelWidth, LAP_MARGIN);
    lapDeltaX = forward ? w : -w;
}

bool GameWorld::isSegment(const Entity* e) {
    if (!e) return false;
    if (e == levelObject(0)) return true;
    const bool colour = (e->kind >= 1 && e->kind <= 6) || e->kind == Entity::KIND_MULTICOLOUR;
    return e->type == Entity::TYPE_CIRCLE && colour && !e->hasFlags(Entity::FLAG_FLYING) &&
           e->hasFlags(Entity::FLAG_IN_PLAY) && e->radius == Entity::FULL_RADIUS && e->attachedLinks == 0;
}

void GameWorld::refillSegments(bool refill) {
    const int32_t n = std::min(levelObjectCount, int32_t(levelObjects.size()));
    if (n < 2) return;
    // Segments that left the body go; the rest close up behind the head in
    // their order.
    int32_t kept = 1;
    for (int32_t k = 1; k < n; ++k)
        if (isSegment(levelObject(k))) levelObjects[size_t(kept++)] = levelObjects[size_t(k)];
    for (int32_t k = kept; k < n; ++k) levelObjects[size_t(k)] = {};
    if (!refill) return;
    for (int32_t k = kept; k < n && moreBubblesNeeded(); ++k) {
        // Guarded: a full pool ends the refill; the body keeps what it got.
        Entity* e = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, SEGMENT_MASS);
        if (!e) break;
        e->radius = Entity::FULL_RADIUS;
        e->setFlags(Entity::FLAG_IN_PLAY | Entity::FLAG_FIXED, true);
        e->kind = int8_t(wadd(nextRandom(segmentColours), 1));
        levelObjects[size_t(k)] = EntityPool::handleOf(e);
    }
}

void GameWorld::advanceSpecialPhase() {
    // The first two spawners with a body (g) and the first two without (f);
    // -1 where the level has fewer.
    int32_t g[2] = {-1, -1}, f[2] = {-1, -1};
    int32_t gs = 0, fs = 0;
    for (int32_t i = 0; i < spawnersInUse(); ++i) {
        if (isBodySpawner(i)) {
            if (gs < 2) g[gs++] = i;
        } else if (fs < 2) {
            f[fs++] = i;
        }
    }
    specialPhase = int8_t(specialPhase + 1);
    phaseClock = 0;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        Entity& e = *EntityPool::entities[size_t(i)];
        if (e.kind == Entity::KIND_POWER_UP) e.setFlags(Entity::FLAG_IN_PLAY, false);
    }

    // Guarded: spawner -1 (one the level lacks) is not primed, held or
    // marked; holding -1 holds none.
    const auto impactAt = [](int32_t i, bool lit) {
        Entity* body = spawnerBody(i);
        if (!body) return;
        body->setFlags(Entity::FLAG_DEFAULT, lit);
        view->playGameEvent(IMPACT_EVENT, body->x, body->y, 0, 0, 0);
    };
    switch (specialPhase) {
        case 0:
            modeRuleOff = true;
            primeSpawner(g[0]);
            primeSpawner(g[1]);
            heldSpawner = f[1];
            break;
        case 1:
            modeRuleOff = true;
            heldSpawner = f[1];
            advanceBudget = specialProgress = 0;
            primeSpawner(f[0]);
            impactAt(g[0], false);
            impactAt(g[1], false);
            break;
        case 2:
            modeRuleOff = false;
            heldSpawner = f[0];
            advanceBudget = specialProgress = 0;
            updateSpecialLevel(0);
            primeSpawner(f[1]);
            primeSpawner(g[0]);
            primeSpawner(g[1]);
            impactAt(g[0], true);
            impactAt(g[1], true);
            break;
        default:
            break;
    }
    updateSpecialLevel(0);
}

bool GameWorld::isFeatureUnlocked(int32_t feature) {
    // Features and power-up kinds open by the same rows of the unlock table.
    return isPowerUpUnlocked(feature);
}

void GameWorld::paintWorld(lcdui::Graphics& g) {
    if (gameMode == 5)
        view->drawLoadingProgress(g, 150, 6);
    else if (gameMode != -1)
        view->paintScene(g);
}

}  // namespace world
