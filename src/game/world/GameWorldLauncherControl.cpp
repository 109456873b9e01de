#include <algorithm>
#include <utility>

#include "game/kit/ToolkitCanvas.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using kit::ToolkitCanvas;
using lang::div32;
using lang::rem32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wneg;
using lang::wsub;

int32_t GameWorld::aimSpeed;
int32_t GameWorld::fireDelay;

namespace {

// The beam sweep: a bubble within twice its radius of a sample point is
// hit; a hit keeps the sweep running this much longer and reaching this
// much further.
constexpr int32_t SWEEP_EXTENSION_MS = 800;
constexpr int32_t SWEEP_EXTENSION_REACH = 68;
constexpr int32_t SHAKE_MS = 300;
// The burst explodes this long after its start; its ring recolours
// bubbles within this many pixels of its three points.
constexpr int32_t BURST_FUSE_MS = 800;
constexpr int32_t BURST_REACH = 102;
// The lightning pulses at most this often.
constexpr int32_t PULSE_MS = 300;
// The shot: mass, radius, and the pixels of its first step along the aim.
constexpr int32_t SHOT_MASS = 1000;
constexpr int32_t SHOT_RADIUS = 12;
constexpr int32_t SHOT_FIRST_STEP = 9;
constexpr int32_t FLIGHT_CAMERA_SPEED = 200;
constexpr int32_t FLAG_SWAPPED = 0x200;
constexpr int32_t FULL_ADVANCE = 0x10000;
constexpr int32_t EVENT_RECOLOUR = 0;
constexpr int32_t EVENT_PIERCED = 1;

Entity* shotEntity() { return EntityPool::resolve(GameWorld::projectile); }

// The aim at a level point (pixels): angleToPoint takes view pixels.
void aimAt(const Entity& e) {
    GameWorld::aimAngle = GameWorld::angleToPoint(wmul(2, sar(e.x, 16)), wmul(2, sar(e.y, 16)));
    GameWorld::levelEvents |= GameWorld::INPUT_FIRE;
}

void sweepBeams() {
    GameWorld::computeTrajectory();
    for (size_t p = 0; p < 6; ++p) {
        const int32_t px = GameWorld::trajectoryPoints[2 * p], py = GameWorld::trajectoryPoints[2 * p + 1];
        for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
            Entity& e = *EntityPool::entities[size_t(i)];
            // Guarded: a bubble the sweep has popped is not hit again by
            // the next sample point, which would count it twice.
            if (!e.isPlainBubble() || !e.hasFlags(Entity::FLAG_IN_PLAY)) continue;
            if (GameWorld::approxDistance(wsub(sar(e.x, 16), px), wsub(sar(e.y, 16), py)) >= wmul(2, e.radius))
                continue;
            if (GameWorld::powerUpClock < wsub(GameWorld::powerUpDuration, SWEEP_EXTENSION_MS)) {
                GameWorld::powerUpDuration = wadd(GameWorld::powerUpClock, SWEEP_EXTENSION_MS);
                GameWorld::powerUpReach = wadd(GameWorld::powerUpReachNow(), SWEEP_EXTENSION_REACH);
            }
            GameWorld::popEntity(e);
            GameWorld::view->shakeTimer = SHAKE_MS;
            GameWorld::onBubblesPopped(1);
        }
    }
    GameWorld::view->shakeTimer = SHAKE_MS;
}

void explodeBurst() {
    if (GameWorld::powerUpClock < BURST_FUSE_MS || GameWorld::burstDone != 0) return;
    // Guarded: the shot is a handle. Once its slot was spawned again there
    // is no shot to explode: no centre or colour is taken from the new
    // bubble, and the burst's ring waits for a burst that did explode.
    Entity* shot = shotEntity();
    if (!shot) return;
    GameWorld::burstDone = 1;
    GameWorld::burstX = shot->x;
    GameWorld::burstY = shot->y;
    shot->kind = int8_t(GameWorld::pickColourOnField(-1));
    shot->setFlags(Entity::FLAG_IN_PLAY, false);
    GameWorld::view->bumpImpactTimer();
    GameWorld::view->bumpImpactTimer();
}

void recolourAroundBurst() {
    int32_t colours[3];
    for (int32_t& c : colours) c = GameWorld::pickColourOnField(-1);
    for (int32_t p = 0; p < 3; ++p) {
        const int32_t px = GameWorld::burstPointX(p), py = GameWorld::burstPointY(p);
        for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
            Entity& e = *EntityPool::entities[size_t(i)];
            if (!e.isPlainBubble() || e.kind == colours[p]) continue;
            const int32_t d = GameWorld::approxDistance(sar(wsub(e.x, px), 16), sar(wsub(e.y, py), 16));
            if (d >= BURST_REACH) continue;
            // A negative countdown: the bubbles further out turn later.
            e.popCountdown = wmul(2, div32(wneg(d), 8));
            e.popState = Entity::POP_RECOLOURING;
            e.targetColour = int8_t(colours[p]);
            GameWorld::view->playGameEvent(EVENT_RECOLOUR, e.x, e.y, colours[p], 0, 0);
        }
    }
}

void endRunningPowerUp(int32_t t) {
    const int32_t kind = GameWorld::activePowerUp;
    GameWorld::powerUpClock = t;
    // Guarded: the shot is a handle; without a live one the piercing end
    // raises no event and no flag of the bubble now in its slot is cleared.
    Entity* shot = shotEntity();
    if (kind == GameWorld::POWER_UP_PIERCING && shot)
        GameWorld::view->playGameEvent(EVENT_PIERCED, shot->x, shot->y, shot->kind, 0, 0);
    else if (kind == GameWorld::POWER_UP_BEAM_SWEEP)
        GameWorld::view->bumpImpactTimer();
    else if (kind == GameWorld::POWER_UP_BURST) {
        // Guarded: the ring only follows a burst that exploded.
        if (GameWorld::burstDone != 0) recolourAroundBurst();
        GameWorld::burstDone = 0;
    }
    if (kind != GameWorld::POWER_UP_LIGHTNING && kind != GameWorld::POWER_UP_BEAM_SWEEP && shot)
        shot->setFlags(Entity::FLAG_IN_PLAY, false);
    GameWorld::endPowerUp();
}

void fireBubble() {
    using G = GameWorld;
    if (G::levelKind == 1 || G::levelKind == 2) G::shotsLeft = wsub(G::shotsLeft, 1);
    G::shotTaken = G::bubbleFired = true;
    G::fireDelay = G::FIRE_DELAY_MS;
    // With the pool full the fire costs its shot and its delay, and makes
    // no bubble.
    if (EntityPool::entityCount < EntityPool::MAX_ENTITIES) {
        if (Entity* e = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, SHOT_MASS)) {
            e->setFlags(Entity::FLAG_FLYING, true);
            e->radius = SHOT_RADIUS;
            e->kind = int8_t(G::currentColour);
            G::currentColour = G::nextColour;
            G::nextColour = G::randomColour();
            const int32_t lx = G::launcherX(false, true), ly = G::launcherY(false, true);
            const int32_t a = sar(G::aimAngle, 16);
            e->setPosition(lx, ly);
            // The previous position one step back along the aim. Guarded:
            // the step is kept in 16.16; cut to whole pixels it would leave
            // a shot only the few directions of integer steps of 9 pixels,
            // whatever the aim.
            e->prevX = wsub(e->x, shl(wmul(G::sin512(a), SHOT_FIRST_STEP), 4));
            e->prevY = wadd(e->y, shl(wmul(G::cos512(a), SHOT_FIRST_STEP), 4));
            G::launcherKick = G::LAUNCHER_ANIMATION_MS;
            G::projectile = EntityPool::handleOf(e);
            if (G::armedPowerUp != G::NO_POWER_UP) G::applyArmedPowerUp();
            ToolkitCanvas::playSound(G::SOUND_FIRE);
            G::fireCooldown = G::FIRE_COOLDOWN_MS;
        }
    }
    G::advanceBudget = std::min(wadd(G::advanceBudget, G::advancePerShot), FULL_ADVANCE);
    G::launcherRecoilTimer = G::LAUNCHER_ANIMATION_MS;
    if (G::armedPowerUp != G::NO_POWER_UP) G::applyArmedPowerUp();
}

}  // namespace

void GameWorld::autoplayAim() {
    if (!canFire() || EntityPool::entityCount == 0) return;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (e.kind == Entity::KIND_POWER_UP) return aimAt(e);
    }
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (e.isPlainBubble() && !e.hasFlags(Entity::FLAG_FLYING) && e.kind == currentColour) return aimAt(e);
    }
}

void GameWorld::updateRunningPowerUp(int32_t dt) {
    if (activePowerUp == NO_POWER_UP) return;
    switch (activePowerUp) {
        case POWER_UP_BEAM_SWEEP:
            sweepBeams();
            break;
        case POWER_UP_BURST:
            explodeBurst();
            break;
        case POWER_UP_LIGHTNING:
            if (powerUpDuration != -1 && pulseClock < wsub(powerUpClock, PULSE_MS)) {
                fireBeam();
                pulseClock = powerUpClock;
            }
            break;
        default:
            break;
    }
    if (powerUpDuration == -1) return;
    const int32_t t = wadd(powerUpClock, dt);
    if (t <= powerUpDuration)
        powerUpClock = t;
    else
        endRunningPowerUp(t);
}

void GameWorld::updateFireDelay(int32_t dt) {
    if (fireDelay > 0) fireDelay = wsub(fireDelay, dt);
}

void GameWorld::updatePlayCamera() {
    const Entity* shot = shotEntity();
    if (canFire() || levelKind == 2 || !shot) {
        updateCameraTarget();
        return;
    }
    // Ahead of the shot along its flight.
    const int32_t vx = wsub(shot->x, shot->prevX), vy = wsub(shot->y, shot->prevY);
    int32_t n = approxDistance(vx, vy);
    if (n == 0) n = 1;
    const int32_t tx = wadd(sar(shot->x, 16), div32(wmul(div32(screenWidth, 4), vx), n));
    const int32_t ty = wadd(sar(shot->y, 16), div32(wmul(div32(screenHeight, 4), vy), n));
    view->cameraSpeed = FLIGHT_CAMERA_SPEED;
    view->setCameraTarget(tx, ty);
}

void GameWorld::updateColourQueue() {
    // Guarded: a colour outside the counts' table counts as none left.
    const auto onField = [](int32_t c) {
        return c >= 0 && c < int32_t(colourCounts.size()) && colourCounts[size_t(c)] > 0;
    };
    if (!onField(currentColour)) currentColour = pickColourOnField(-1);
    if (!onField(nextColour) || nextColour == currentColour) nextColour = pickColourOnField(currentColour);
}

void GameWorld::updateSteering(int32_t dt) {
    const int32_t held = levelEvents | uiFlags;
    const bool left = (held & INPUT_LEFT) != 0, right = (held & INPUT_RIGHT) != 0;
    if (!left && !right) {
        aimSpeed = 0;
    } else if (left != steerInverted) {
        aimSpeed = std::min(wadd(std::max(aimSpeed, 0), wmul(AIM_RAMP, dt)), MAX_AIM_SPEED);
    } else {
        aimSpeed = std::max(wsub(std::min(aimSpeed, 0), wmul(AIM_RAMP, dt)), -MAX_AIM_SPEED);
    }
    if (canFire() || levelKind == 2) {
        aimAngle = wsub(aimAngle, wmul(aimSpeed, dt));
        if (!demoMode && !pointerAimed && minAngle != maxAngle) {
            if (aimAngle < minAngle) aimAngle = minAngle;
            if (aimAngle > maxAngle) aimAngle = maxAngle;
        }
    }
    int32_t t = std::max(wsub(launcherTurnTimer, dt), 0);
    const int32_t a = rem32(sar(aimAngle, 16), 512);
    if (a < 0 || a > 256) {
        if (launcherFacing == 0) {
            launcherFlip = 0;
            t = LAUNCHER_ANIMATION_MS;
        }
        launcherFacing = 1;
    } else {
        if (launcherFacing != 0) {
            launcherFlip = 1;
            t = LAUNCHER_ANIMATION_MS;
        }
        launcherFacing = 0;
    }
    launcherTurnTimer = t;
}

void GameWorld::fire() {
    // A press refused here keeps its bit; the caller clears the input
    // after the tick.
    if (levelKind == 2) {
        // Guarded: only a shot still in play holds the next one back. A
        // shot that popped in the air keeps its flight flag after it has
        // left the field, and would hold every further shot of the level.
        const Entity* shot = shotEntity();
        if (shot && shot->hasFlags(Entity::FLAG_IN_PLAY) && shot->hasFlags(Entity::FLAG_FLYING)) return;
    }
    if (hasActiveTrackers() || fireDelay > 0) return;
    if (activePowerUp == POWER_UP_LIGHTNING) {
        playSound(SOUND_IMPACT);
        shotTaken = true;
        fireDelay = FIRE_DELAY_MS;
        if (powerUpDuration == -1) {
            shotsLeft = wsub(shotsLeft, 1);
            fireBeam();
        }
    } else if (activePowerUp != NO_POWER_UP) {
        shotTaken = true;
        fireDelay = FIRE_DELAY_MS;
    } else if (armedPowerUp == POWER_UP_BEAM_SWEEP) {
        shotTaken = true;
        fireDelay = FIRE_DELAY_MS;
        applyArmedPowerUp();
    } else {
        fireBubble();
    }
    closeHint();
    levelEvents &= ~INPUT_FIRE;
}

void GameWorld::skipAndSwap() {
    if (cheatMode && (levelEvents & INPUT_SKIP) != 0) setGameMode(MODE_STAGE_CLEARED);
    if ((levelEvents & (INPUT_SWAP | INPUT_SKIP)) != 0 && armedPowerUp == NO_POWER_UP && levelKind != 1 &&
        levelKind != 2 && canFire()) {
        setProgressFlag(FLAG_SWAPPED);
        launcherRecoilTimer = LAUNCHER_ANIMATION_MS;
        std::swap(currentColour, nextColour);
    }
    levelEvents &= ~(INPUT_SWAP | INPUT_SKIP);
}

}  // namespace world
