#include "game/world/BubbleLink.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::rem32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;

// The special levels' fields; their logic is in GameWorldSpecial.cpp.
int32_t GameWorld::specialClock, GameWorld::phaseClock;
int32_t GameWorld::specialProgress;
int32_t GameWorld::heldSpawner;
int32_t GameWorld::lapCount, GameWorld::lapClock;
int32_t GameWorld::lapStartX, GameWorld::lapStartY, GameWorld::lapDeltaX, GameWorld::lapDeltaY;

void GameWorld::initSpawners() {
    specialClock = phaseClock = 0;
    specialProgress = 0;
    heldSpawner = 0;
    lapCount = lapClock = 0;
    lapStartX = lapStartY = lapDeltaX = lapDeltaY = 0;
}

namespace {

constexpr int32_t SMALL_RADIUS = 12;  // pixels
constexpr int32_t SPAWN_MASS = 1000;
// Feature id of the multicolour bubble in the unlock table.
constexpr int32_t MULTICOLOUR_FEATURE = -5;
constexpr int32_t CODE_MULTICOLOUR = 8;
constexpr int32_t CODE_SPLITTER = 9;
constexpr int32_t CODE_CHAMELEON = 10;

// Spawner record fields.
enum Field : size_t {
    OPENING_X = 0, OPENING_Y = 1, OPENING_W = 2, OPENING_H = 3,
    TIMER = 4, PERIOD = 5, SEQUENCE_AT = 6,
    LINK_FACTOR = 7,    // type 2: 64ths; type 3 without a fixed body: ring radius; type 1: x velocity
    LAST_SERIAL = 8,    // type 2: serial of the last bubble; type 1: y velocity
    FAST_BELOW = 10, FAST_PERIOD = 11,
    TYPE = 14, BIG_CHANCE = 15,
};
constexpr int32_t TYPE_MOVING = 1;
constexpr int32_t TYPE_GROUP = 2;
constexpr int32_t TYPE_TRAVELLING = 3;

// Spawn-area fields.
enum AreaField : size_t {
    EASED = 0, PAUSE = 1, SPEED = 2, WAYPOINTS = 3, AREA_TIMER = 15, DURATION = 16, WAYPOINT_AT = 17,
    AREA_X = 18, AREA_Y = 19, AREA_ID = 20,
};
constexpr int32_t WAYPOINT_COUNT = 6;

bool anyEntity(bool (*test)(const Entity&)) {
    for (int32_t i = 0; i < EntityPool::entityCount; ++i)
        if (test(*EntityPool::entities[size_t(i)])) return true;
    return false;
}

bool isLivePowerUpBubble(const Entity& e) {
    return e.kind == Entity::KIND_POWER_UP && e.hasFlags(Entity::FLAG_IN_PLAY);
}
bool attracts(const Entity& e) { return e.hasFlags(Entity::FLAG_ATTRACTS); }

// Makes e a power-up bubble when the level's rules allow one now.
bool makePowerUpBubble(Entity& e) {
    if (GameWorld::levelKind == 1 || GameWorld::levelKind == 2) return false;
    if (anyEntity(isLivePowerUpBubble)) return false;
    if (GameWorld::armedPowerUp != GameWorld::NO_POWER_UP || GameWorld::activePowerUp != GameWorld::NO_POWER_UP)
        return false;
    if (GameWorld::powerUpsEnabled == 0) return false;
    if (!GameWorld::demoMode && GameWorld::nextRandom(1000) >= GameWorld::powerUpChance) return false;
    const int32_t k = GameWorld::nextListedPowerUp();
    // Guarded: a painted shot (0x40) on the field refuses a second power-up
    // 4; the bubble then takes a colour from the sequence like any other,
    // so that every spawned bubble has a kind the rules count and pop.
    if (k == GameWorld::POWER_UP_PAINTED_SHOT && anyEntity(attracts)) return false;
    e.kind = Entity::KIND_POWER_UP;
    e.powerUpKind = int8_t(k);
    return true;
}

// The chance in per cent that a code is passed over, 100 for a code that can
// never be taken now.
int32_t skipChanceOf(int32_t code) {
    switch (code) {
        case CODE_MULTICOLOUR:
            return GameWorld::isFeatureUnlocked(MULTICOLOUR_FEATURE) ? GameWorld::multicolourSkip : 100;
        case CODE_SPLITTER: return GameWorld::kind9Skip;
        case CODE_CHAMELEON: return GameWorld::kind10Skip;
        default: return 0;
    }
}

// Whether the spawner passes over this colour code for the bubble now: a
// fresh draw for each special code, then its chance.
bool skipsCode(int32_t code) {
    if (code != CODE_MULTICOLOUR && code != CODE_SPLITTER && code != CODE_CHAMELEON) return false;
    const int32_t draw = rem32(GameWorld::nextRandom24(), 100);
    return draw < skipChanceOf(code);
}

// Enough rounds that a code with a 1 % chance is taken short of them but
// for a chance below 1e-40; the bound only keeps the loop finite.
constexpr int32_t MAX_SEQUENCE_ROUNDS = 10000;

// The next colour of spawner i's sequence: one step on, then the codes in
// turn, round the sequence again and again, until one is taken.
int32_t nextSequenceColour(int32_t i) {
    auto& r = GameWorld::spawners[size_t(i)];
    const std::vector<int32_t>& codes = GameWorld::spawnerColours[size_t(i)];
    int32_t len = int32_t(codes.size());
    if (GameWorld::endlessMode && len > GameWorld::endlessWave) len = GameWorld::endlessWave;
    if (len < 1) len = 1;
    r[SEQUENCE_AT] = wadd(r[SEQUENCE_AT], 1);
    // Guarded: a spawner without codes, or whose codes can none of them be
    // taken (a skip chance of 100, the multicolour still locked), gives a
    // random colour instead of looping for ever or reading past the list.
    if (codes.empty()) return GameWorld::randomColour();
    bool anyTakeable = false;
    for (int32_t k = 0; k < len && !anyTakeable; ++k) anyTakeable = skipChanceOf(codes[size_t(k)]) < 100;
    if (!anyTakeable) return GameWorld::randomColour();
    for (int32_t k = 0; k < wmul(len, MAX_SEQUENCE_ROUNDS); ++k) {
        int32_t at = rem32(wadd(r[SEQUENCE_AT], k), len);
        if (at < 0) at += len;  // the position wrapped past INT32_MAX
        const int32_t code = codes[size_t(at)];
        if (!skipsCode(code)) return code;
    }
    return GameWorld::randomColour();
}

Entity* spawnerBody(int32_t i) { return EntityPool::resolve(GameWorld::spawnerEntities[size_t(i)]); }

// Links e to other with a rigid link of the given rest length; false when
// the link pool is full.
bool linkTo(Entity& e, Entity& other, int32_t restLength) {
    BubbleLink* l = EntityPool::newLink(BubbleLink::TYPE_LINK, restLength);
    if (!l) return false;
    l->linkEntities(e, other);
    return true;
}

void removeLinkBetween(const Entity& a, const Entity& b) {
    for (int32_t k = 0; k < EntityPool::linkCount; ++k) {
        const BubbleLink& l = *EntityPool::links[size_t(k)];
        if (l.active && l.holds(a) && l.holds(b)) {
            EntityPool::removeLink(k);
            return;
        }
    }
}

// Type 2: the chain grows at the body. The new bubble links to the body and
// to the last bubble, which then lets go of the body.
void growChain(int32_t i, Entity& e, Entity& body) {
    auto& r = GameWorld::spawners[size_t(i)];
    const int32_t factor = r[LINK_FACTOR];
    const bool toBody = linkTo(e, body, sar(wmul(wadd(body.radius, e.radius), factor), 6));
    Entity* last = EntityPool::resolve(GameWorld::spawnerEntities[size_t(GameWorld::MAX_SPAWNERS + i)]);
    if (last && last->hasFlags(Entity::FLAG_IN_PLAY) && last->serial == r[LAST_SERIAL]) {
        const bool toLast = linkTo(e, *last, sar(wmul(wadd(last->radius, e.radius), factor), 6));
        // Guarded: the last bubble lets go of the body only once the new one
        // holds both; with the link pool full the chain would drop off.
        if (toBody && toLast) removeLinkBetween(body, *last);
    }
    GameWorld::spawnerEntities[size_t(GameWorld::MAX_SPAWNERS + i)] = EntityPool::handleOf(&e);
    r[LAST_SERIAL] = e.serial;
}

// A waypoint of an area: (0, 0), the end marker, past the six places.
std::pair<int32_t, int32_t> waypoint(const int32_t* a, int32_t k) {
    if (k < 0 || k >= WAYPOINT_COUNT) return {0, 0};
    return {a[WAYPOINTS + size_t(2 * k)], a[WAYPOINTS + size_t(2 * k + 1)]};
}
bool isEndMarker(const int32_t* a, int32_t k) { return waypoint(a, k) == std::pair<int32_t, int32_t>{0, 0}; }

// The segment from the current waypoint to the next; the path is a loop.
std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> segmentOf(const int32_t* a) {
    const int32_t k = a[WAYPOINT_AT];
    const auto from = isEndMarker(a, k) ? waypoint(a, 0) : waypoint(a, k);
    auto to = waypoint(a, k + 1);
    if (to.first == 0) to = waypoint(a, 0);
    return {from, to};
}

void moveArea(int32_t* a, int32_t dt) {
    if (a[AREA_TIMER] < 0) {
        a[AREA_TIMER] = wadd(a[AREA_TIMER], dt);
        if (a[AREA_TIMER] < 0) return;
        a[WAYPOINT_AT] = wadd(a[WAYPOINT_AT], 1);
        if (isEndMarker(a, a[WAYPOINT_AT])) a[WAYPOINT_AT] = 0;
        const auto [from, to] = segmentOf(a);
        const int32_t d = GameWorld::approxDistance(wsub(to.first, from.first), wsub(to.second, from.second));
        a[AREA_TIMER] = 0;
        a[DURATION] = div32(wmul(d, 1000), wmul(a[SPEED], 4));
        return;
    }
    a[AREA_TIMER] = wadd(a[AREA_TIMER], dt);
    const int32_t t = a[AREA_TIMER];
    if (t > a[DURATION]) {
        a[AREA_TIMER] = -a[PAUSE];
        return;
    }
    const int32_t duration = a[DURATION] != 0 ? a[DURATION] : 1;
    const auto [from, to] = segmentOf(a);
    const auto along = [&](int32_t p, int32_t q) {
        if (a[EASED] != 0)
            return wadd(p, sar(wmul(wsub(q, p), GameWorld::sin512(div32(div32(wmul(t, 511), 4), duration))), 12));
        return wadd(p, div32(wmul(wsub(q, p), t), duration));
    };
    a[AREA_X] = along(from.first, to.first);
    a[AREA_Y] = along(from.second, to.second);
}

}  // namespace

void GameWorld::spawnBubble(int32_t spawner, Entity* source) {
    if (spawner < 0 || spawner >= MAX_SPAWNERS) return;
    auto& r = spawners[size_t(spawner)];
    const int32_t type = r[TYPE];
    Entity* body = spawnerBody(spawner);
    // Guarded: a ring or chain spawner whose body the level could not make
    // (or that is gone) spawns nothing; its bubbles are placed and linked
    // by the body.
    if (!source && (type == TYPE_GROUP || type == TYPE_TRAVELLING) && !body) return;
    // Guarded: with the pool full nothing is spawned and nothing drawn.
    Entity* made = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, SPAWN_MASS);
    if (!made) return;
    Entity& e = *made;
    const int32_t p = nextRandom(100);
    const int32_t radius = r[BIG_CHANCE] > p ? Entity::FULL_RADIUS : SMALL_RADIUS;

    if (!makePowerUpBubble(e))
        e.kind = int8_t(source ? pickColourOnField(-1) : nextSequenceColour(spawner));
    e.radius = (e.kind == Entity::KIND_MULTICOLOUR || e.kind == Entity::KIND_POWER_UP) ? Entity::FULL_RADIUS : radius;

    if (source) {
        e.setPosition(sar(source->x, 16), sar(source->y, 16));
        spawnTotal = wadd(spawnTotal, 1);
        return;
    }

    int32_t x = wadd(r[OPENING_X], nextRandom(r[OPENING_W]));
    int32_t y = wadd(r[OPENING_Y], nextRandom(r[OPENING_H]));
    if (type == TYPE_TRAVELLING) {
        const int32_t a = nextRandom24() & ANGLE_MASK;
        if (body->hasFlags(Entity::FLAG_FIXED)) {
            const int32_t reach = wadd(e.radius, body->radius);
            x = wadd(x, sar(wmul(sin512(a), reach), 12));
            y = wadd(y, sar(wmul(cos512(a), reach), 12));
        } else {
            x = wadd(sar(body->x, 16), sar(wmul(sin512(a), r[LINK_FACTOR]), 12));
            y = wadd(sar(body->y, 16), sar(wmul(cos512(a), r[LINK_FACTOR]), 12));
        }
    } else if (type == TYPE_GROUP) {
        int32_t reach = wadd(e.radius, body->radius);
        if (!body->hasFlags(Entity::FLAG_FIXED)) {
            x = sar(body->x, 16);
            y = sar(body->y, 16);
            reach = sar(wmul(reach, r[LINK_FACTOR]), 6);
        }
        // Out of the body along the flow.
        const int32_t fx = EntityPool::flowAtX(x, y), fy = EntityPool::flowAtY(x, y);
        int32_t n = approxDistance(fy, fx);
        if (n == 0) n = 1;
        x = wadd(x, sar(wmul(div32(shl(fx, 8), n), reach), 8));
        y = wadd(y, sar(wmul(div32(shl(fy, 8), n), reach), 8));
    }
    e.setPosition(x, y);
    e.setFlags(Entity::FLAG_SPLITS, e.kind == CODE_SPLITTER);

    if (type == TYPE_MOVING) {
        e.setVelocity(shl(r[LINK_FACTOR], 16), shl(r[LAST_SERIAL], 16));
    } else if (type == TYPE_TRAVELLING) {
        linkTo(e, *body, r[LINK_FACTOR]);
    } else if (type == TYPE_GROUP) {
        growChain(spawner, e, *body);
    }
    spawnTotal = wadd(spawnTotal, 1);
}

void GameWorld::primeSpawner(int32_t i) {
    // Guarded: -1 (a spawner the level lacks) primes nothing.
    if (i < 0 || i >= MAX_SPAWNERS) return;
    const int32_t count = spawnerInitialCounts[size_t(i)];
    for (int32_t k = 0; k < count; ++k) spawnBubble(i, nullptr);
    auto& r = spawners[size_t(i)];
    if (r[TYPE] != TYPE_TRAVELLING && r[FAST_BELOW] > 0 && count <= r[FAST_BELOW]) r[TIMER] = r[FAST_PERIOD];
}

void GameWorld::moveSpawnAreas(int32_t dt) {
    const int32_t n = spawnAreaCount;
    for (int32_t i = 0; i < n; ++i) {
        const size_t base = size_t(i) * SPAWN_AREA_FIELDS;
        if (base + SPAWN_AREA_FIELDS > spawnAreas.size()) break;
        int32_t* a = &spawnAreas[base];
        // Guarded: an area no record filled has speed 0 (the loader stores
        // at least 1), which the segment time would divide by.
        if (a[SPEED] == 0) continue;
        moveArea(a, dt);
    }
}

void GameWorld::rideSpawnArea(Entity& e) {
    const int32_t n = spawnAreaCount;
    for (int32_t i = 0; i < n; ++i) {
        const size_t base = size_t(i) * SPAWN_AREA_FIELDS;
        if (base + SPAWN_AREA_FIELDS > spawnAreas.size()) break;
        const int32_t* a = &spawnAreas[base];
        if (a[AREA_ID] != e.spawnAreaId) continue;
        e.x = shl(wsub(wadd(sar(e.prevX, 16), a[AREA_X]), a[WAYPOINTS]), 16);
        e.y = shl(wsub(wadd(sar(e.prevY, 16), a[AREA_Y]), a[WAYPOINTS + 1]), 16);
        return;
    }
}

}  // namespace world
