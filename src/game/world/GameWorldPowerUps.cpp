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
using lang::wneg;
using lang::wsub;

int32_t GameWorld::powerUpColour;
int8_t GameWorld::levelPowerUpIndex;
int32_t GameWorld::powerUpClock, GameWorld::powerUpDuration, GameWorld::powerUpReach;
int32_t GameWorld::pulseClock;
int32_t GameWorld::burstDone, GameWorld::burstX, GameWorld::burstY;
std::array<int32_t, GameWorld::BEAMS * GameWorld::BEAM_FIELDS> GameWorld::beams;

namespace {

constexpr uint8_t LIST_END = 0xFF;
constexpr int32_t NO_DURATION = -1;
// Milliseconds each power-up runs.
constexpr int32_t PAINT_MS = 3000;
constexpr int32_t PIERCING_MS = 1950;
constexpr int32_t BURST_MS = 1400;
constexpr int32_t LIGHTNING_MS = 2700;
// The beam sweep's full reach, pixels.
constexpr int32_t SWEEP_REACH = 320;
// Pixels of the burst ring once it is fully open.
constexpr int32_t BURST_RING = 102;
constexpr int32_t KICK = 500;

constexpr int32_t SHARD_EFFECT = 4;
constexpr int32_t BEAM_EFFECT = 18;

int32_t abs32(int32_t v) { return v < 0 ? wneg(v) : v; }

// The shot the armed power-up acts on: the projectile while it is in play
// and still flying. Guarded: the projectile is a handle, so once its slot
// was removed and spawned again the new bubble is no shot, and no power-up
// acts on that innocent bubble.
Entity* liveShot() {
    Entity* e = EntityPool::resolve(GameWorld::projectile);
    if (!e || !e->hasFlags(Entity::FLAG_IN_PLAY) || !e->hasFlags(Entity::FLAG_FLYING)) return nullptr;
    return e;
}

bool needsShot(int32_t kind) {
    return kind == GameWorld::POWER_UP_PAINT || kind == GameWorld::POWER_UP_PIERCING ||
           kind == GameWorld::POWER_UP_PAINTED_SHOT || kind == GameWorld::POWER_UP_BURST;
}

bool anyAttractingShot() {
    for (int32_t i = 0; i < EntityPool::entityCount; ++i)
        if (EntityPool::entities[size_t(i)]->hasFlags(Entity::FLAG_ATTRACTS)) return true;
    return false;
}

// The nearest plain bubble in play on the aim line ahead of the launcher,
// (ux, uy) the aim in pixels.
Entity* beamTarget(int32_t ux, int32_t uy) {
    const int32_t lx = GameWorld::launcherPosX, ly = GameWorld::launcherPosY;
    const int32_t ax = abs32(ux), ay = abs32(uy);
    const int32_t length = wadd(ax > ay ? ax : ay, sar(wmul(53, ax > ay ? ay : ax), 7));
    Entity* best = nullptr;
    int32_t bestDistance = 0;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        Entity& e = *EntityPool::entities[size_t(i)];
        if (!e.isPlainBubble() || !e.hasFlags(Entity::FLAG_IN_PLAY)) continue;
        const int32_t dx = wsub(lx, sar(e.x, 16)), dy = wsub(ly, sar(e.y, 16));
        const int32_t offLine = div32(abs32(wsub(wmul(dy, ux), wmul(dx, uy))), length);
        const bool ahead = wadd(wmul(dx, ux), wmul(dy, uy)) < 0;
        if (offLine >= e.radius || !ahead) continue;
        const int32_t distance = wadd(wmul(dx, dx), wmul(dy, dy));
        if (!best || distance < bestDistance) {
            best = &e;
            bestDistance = distance;
        }
    }
    return best;
}

void recordBeam(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    for (int32_t b = 0; b < GameWorld::BEAMS; ++b) {
        int32_t* rec = &GameWorld::beams[size_t(b * GameWorld::BEAM_FIELDS)];
        if (rec[0] != 0) continue;
        const int32_t duration = div32(wmul(GameWorld::approxDistance(wsub(toX, fromX), wsub(toY, fromY)), 2000), 500);
        rec[0] = 1;
        rec[1] = fromX;
        rec[2] = fromY;
        rec[3] = toX;
        rec[4] = toY;
        rec[5] = rec[6] = duration;
        return;
    }
}

}  // namespace

void GameWorld::initPowerUps() {
    powerUpColour = 0;
    levelPowerUpIndex = 0;
    powerUpClock = powerUpDuration = powerUpReach = 0;
    pulseClock = 0;
    burstDone = burstX = burstY = 0;
    beams = {};
}

void GameWorld::applyArmedPowerUp() {
    const int32_t kind = armedPowerUp;
    if (kind == NO_POWER_UP) return;
    Entity* shot = liveShot();
    // Guarded: a power-up that acts on the shot waits, armed, for the next
    // one when there is no shot in flight (a fire with the pool full makes
    // none).
    if (needsShot(kind) && !shot) return;

    playSound(SOUND_IMPACT);
    armedPowerUp = NO_POWER_UP;
    powerUpClock = 0;
    switch (kind) {
        case POWER_UP_PAINT:
            activePowerUp = kind;
            powerUpDuration = PAINT_MS;
            pulseClock = powerUpColour;
            shot->kind = int8_t(powerUpColour);
            break;
        case POWER_UP_LIGHTNING:
            // Runs until its beams are spent.
            activePowerUp = kind;
            powerUpDuration = NO_DURATION;
            pulseClock = 0;
            projectile = {};
            break;
        case POWER_UP_PIERCING:
            activePowerUp = kind;
            powerUpDuration = PIERCING_MS;
            shot->radius = Entity::FULL_RADIUS;
            break;
        case POWER_UP_PAINTED_SHOT:
            // Only the shot changes; nothing keeps running.
            shot->setFlags(Entity::FLAG_ATTRACTS, true);
            shot->kind = int8_t(powerUpColour);
            pulseClock = powerUpColour;
            powerUpDuration = PAINT_MS;
            activePowerUp = NO_POWER_UP;
            break;
        case POWER_UP_BURST:
            activePowerUp = kind;
            powerUpDuration = BURST_MS;
            burstDone = 0;
            break;
        case POWER_UP_BEAM_SWEEP:
            activePowerUp = kind;
            powerUpDuration = PAINT_MS;
            pulseClock = sar(aimAngle, 16);
            projectile = {};
            powerUpReach = SWEEP_REACH;
            computeTrajectory();
            break;
        default:  // colour blast, freeze, fade
            activePowerUp = kind;
            powerUpDuration = PAINT_MS;
            break;
    }
}

void GameWorld::endPowerUp() {
    activePowerUp = NO_POWER_UP;
    powerUpDuration = NO_DURATION;
    powerUpClock = 0;
    if (levelKind == 1) activatePowerUp(nextListedPowerUp());
}

void GameWorld::fireBeam() {
    if (powerUpDuration == NO_DURATION) {
        powerUpDuration = LIGHTNING_MS;
        powerUpClock = 0;
    }
    const int32_t a = sar(aimAngle, 16);
    const int32_t ux = sar(wmul(sin512(a), 500), 12);
    const int32_t uy = wneg(sar(wmul(cos512(a), 500), 12));
    Entity* target = beamTarget(ux, uy);

    const int32_t fromX = launcherX(true, true), fromY = launcherY(true, true);
    int32_t toX, toY;
    if (target) {
        toX = sar(target->x, 16);
        toY = sar(target->y, 16);
        target->setFlags(Entity::FLAG_IN_PLAY, false);
        onBubblesPopped(1);
        if (target->kind >= 1 && target->kind <= 6)
            view->spawnEffects(shl(target->kind, 8) | SHARD_EFFECT, toX, toY, 10, 1, true);
        view->spawnEffects(BEAM_EFFECT, toX, toY, 5, 1, true);
        playSound(SOUND_BURST);
    } else {
        // Past the far side of the level, whatever its shape.
        const int32_t reach = wmul(2, levelWidth > levelHeight ? levelWidth : levelHeight);
        toX = wadd(fromX, sar(wmul(sin512(a), reach), 12));
        toY = wsub(fromY, sar(wmul(cos512(a), reach), 12));
    }
    recordBeam(fromX, fromY, toX, toY);
    raiseImpactTimer();
    launcherKick = KICK;
}

void GameWorld::activatePowerUp(int32_t kind) {
    playSound(SOUND_POWER_UP);
    view->playGameEvent(2, 0, 0, kind, 0, 0);
    switch (kind) {
        case POWER_UP_PAINT:
        case POWER_UP_PAINTED_SHOT:
            armedPowerUp = kind;
            powerUpColour = pickColourOnField(-1);
            // One painted shot at a time.
            if (kind == POWER_UP_PAINTED_SHOT && anyAttractingShot()) armedPowerUp = NO_POWER_UP;
            break;
        case POWER_UP_LIGHTNING:
            armedPowerUp = kind;
            if (activePowerUp != NO_POWER_UP) {
                activePowerUp = NO_POWER_UP;
                powerUpDuration = NO_DURATION;
                powerUpClock = 0;
                if (levelKind == 1) activatePowerUp(nextListedPowerUp());
            }
            applyArmedPowerUp();
            break;
        default:
            // Applied with the next shot.
            armedPowerUp = kind;
            break;
    }
}

int32_t GameWorld::nextListedPowerUp() {
    int32_t i = levelPowerUpIndex + 1;
    // Guarded: the cursor wraps at the terminator or at the end of the list,
    // so a list without a terminator is never read past.
    if (i < 0 || i >= int32_t(levelPowerUps.size()) || levelPowerUps[size_t(i)] == LIST_END) i = 0;
    levelPowerUpIndex = int8_t(i);
    const uint8_t kind = levelPowerUps[size_t(i)];
    return kind == LIST_END ? 0 : kind;
}

int32_t GameWorld::powerUpReachNow() {
    const int32_t r = div32(wmul(powerUpReach, powerUpClock), 750);
    return r < powerUpReach ? r : powerUpReach;
}

namespace {
// The burst ring's radius (pixels) and the angle of point i.
int32_t burstRing() {
    return GameWorld::powerUpDuration < GameWorld::powerUpClock
               ? BURST_RING
               : div32(wsub(wmul(GameWorld::powerUpClock, 85), 68000), 600);
}
int32_t burstAngle(int32_t i) { return div32(wmul(i, 512), 3); }
}  // namespace

int32_t GameWorld::burstPointX(int32_t i) {
    return wadd(shl(sar(wmul(burstRing(), sin512(burstAngle(i))), 12), 16), burstX);
}

int32_t GameWorld::burstPointY(int32_t i) {
    return wsub(burstY, shl(sar(wmul(burstRing(), sin512(wadd(burstAngle(i), 128))), 12), 16));
}

}  // namespace world
