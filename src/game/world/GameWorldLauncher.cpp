#include <cmath>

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

int32_t GameWorld::swingReference;
bool GameWorld::swingReset;
bool GameWorld::pointerAimed;

namespace {

// The launcher slides in over the first 1500 ms of game mode 3 and out after
// 1500 ms of game mode 4: the time of the slide still ahead, ms.
constexpr int32_t SLIDE_MS = 1500;
// The vertical slide moves the view bounds' height per 500 ms still ahead.
constexpr int32_t SLIDE_Y_MS = 500;
// The recoil's full length in milliseconds of kick, and its pixels.
constexpr int32_t KICK_MS = 500;
constexpr int32_t KICK_PIXELS = 15;

// Pointer swing milestones (16.16 angle differences).
constexpr int32_t SWING_COUNTS = 650000;
constexpr int32_t SWING_RESTARTS = 2000000;
constexpr int32_t SWING_ONE_WAY = 0x40;
constexpr int32_t SWING_OTHER_WAY = 0x100;
constexpr int32_t POINTER_FIRED = 0x80;
constexpr int32_t COLOURS_SWAPPED = 0x200;

constexpr int32_t POINTER_RIGHT_PRESS = 1;
constexpr int32_t EVENT_FIRE = 0x10;
constexpr int32_t EVENT_SWAP = 0x200;

int32_t abs32(int32_t v) { return v < 0 ? wneg(v) : v; }
int32_t max0(int32_t v) { return v > 0 ? v : 0; }

int32_t slideLeft() {
    if (GameWorld::gameMode == 3) return max0(wsub(SLIDE_MS, GameWorld::view->viewClock));
    if (GameWorld::gameMode == 4) return max0(wsub(GameWorld::modeTimer, SLIDE_MS));
    return 0;
}

int32_t kick(bool scaled) {
    const int32_t k = div32(wmul(GameWorld::launcherKick, KICK_PIXELS), KICK_MS);
    return scaled ? wmul(k, 2) : k;
}

// floor(sqrt(v)); 0 when v is not positive.
int32_t integerSqrt(int32_t v) {
    if (v <= 0) return 0;
    int64_t r = int64_t(std::sqrt(double(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return int32_t(r);
}

void aimWithSwing(int32_t a) {
    if (GameWorld::gameMode != 0) return;
    if (GameWorld::hasProgressFlag(SWING_ONE_WAY) && GameWorld::hasProgressFlag(SWING_OTHER_WAY)) return;
    const int32_t d = abs32(wsub(a, GameWorld::swingReference));
    if (GameWorld::swingReference == 0 || GameWorld::swingReset) {
        if (d > SWING_COUNTS || GameWorld::swingReset) GameWorld::swingReference = a;
        GameWorld::swingReset = false;
    } else if (d >= SWING_RESTARTS) {
        GameWorld::swingReference = a;
        GameWorld::swingReset = false;
    } else if (d > SWING_COUNTS) {
        GameWorld::setProgressFlag(a < GameWorld::swingReference ? SWING_ONE_WAY : SWING_OTHER_WAY);
    } else {
        GameWorld::swingReset = false;
    }
}

}  // namespace

void GameWorld::initLauncher() {
    swingReference = 0;
    swingReset = false;
    pointerAimed = false;
}

int32_t GameWorld::launcherX(bool scaled, bool withKick) {
    const ViewSeam& v = *view;
    int32_t off = 0;
    if (scaled) {
        off = div32(wmul(v.boundsW, slideLeft()), SLIDE_MS);
        // It slides toward the nearer side.
        if (!(wadd(v.boundsX, div32(v.boundsW, 2)) < wmul(2, launcherPosX))) off = wneg(off);
    }
    const int32_t c = wsub(wmul(2, launcherPosX), v.boundsX);
    if (abs32(c) < 20)
        off = wadd(off, 20);
    else if (abs32(wsub(c, v.boundsW)) < 20)
        off = wsub(off, 20);
    if (scaled) off = wmul(off, 2);
    // The recoil points against the aim.
    if (withKick) off = wadd(off, sar(wmul(wneg(sin512(sar(aimAngle, 16) & ANGLE_MASK)), kick(scaled)), 12));
    return wadd(launcherPosX, off);
}

int32_t GameWorld::launcherY(bool scaled, bool withKick) {
    const ViewSeam& v = *view;
    int32_t off = div32(wmul(v.boundsH, slideLeft()), SLIDE_Y_MS);
    // In the upper half of the view bounds it slides upward.
    if (wmul(2, launcherPosY) <= wadd(v.boundsY, div32(v.boundsH, 2))) off = wneg(off);
    const int32_t y2 = wmul(2, launcherPosY);
    if (abs32(wsub(y2, v.boundsY)) < 30)
        off = wadd(off, 30);
    else if (abs32(wsub(wsub(y2, v.boundsY), v.boundsH)) < 30)
        off = wsub(off, 30);
    // A bob of 5 pixels every 600 ms.
    if (withKick) off = wadd(off, sar(wmul(sin512(div32(shl(v.animClock, 9), 600) & ANGLE_MASK), 5), 12));
    if (scaled) off = wmul(off, 2);
    if (withKick) off = wadd(off, sar(wmul(kick(scaled), cos512(sar(aimAngle, 16))), 12));
    return wadd(launcherPosY, off);
}

int32_t GameWorld::angleToPoint(int32_t x, int32_t y) {
    const int32_t dx = wsub(x, wmul(2, launcherX(true, false)));
    const int32_t dy = wsub(y, wmul(2, launcherY(true, false)));
    const int32_t n = integerSqrt(wadd(wmul(dx, dx), wmul(dy, dy))) | 1;
    const int32_t ux = div32(shl(dx, 16), n), uy = div32(shl(dy, 16), n);
    // The table entry nearest the direction: not always the exact angle
    // (straight right is 131, straight down 259).
    int32_t best = 999999, angle = 0;
    for (int32_t a = 0; a < 512; ++a) {
        const int32_t err =
            wadd(abs32(wsub(wmul(sin512(a), 16), ux)), abs32(wsub(wneg(wmul(sin512(a + QUARTER_TURN), 16)), uy)));
        if (err < best) {
            best = err;
            angle = a;
        }
    }
    return shl(angle, 16);
}

void GameWorld::computeTrajectory() {
    const int32_t sx = launcherX(true, true), sy = launcherY(true, true);
    const int32_t t = powerUpClock;
    const int32_t left = wsub(powerUpDuration, t);
    // The beams narrow over the last 800 ms.
    const int32_t w = left < 800 ? div32(wmul(left, 12), 800) : 12;
    const int32_t grown = div32(wmul(powerUpReach, t), 750);
    const int32_t r = grown < powerUpReach ? grown : powerUpReach;
    // A sweep of 8 steps each side every 600 ms.
    const int32_t c = wadd(pulseClock, sar(wmul(sin512(div32(shl(t, 9), 600) & ANGLE_MASK), 8), 12));
    const int32_t angles[6] = {wadd(wsub(c, 42), w), wsub(wsub(c, 42), w), wadd(c, w),
                               wsub(c, w),           wadd(wadd(c, 42), w), wsub(wadd(c, 42), w)};
    for (size_t i = 0; i < 6; ++i) {
        trajectoryPoints[2 * i] = wadd(sx, sar(wmul(sin512(angles[i]), r), 12));
        trajectoryPoints[2 * i + 1] = wsub(sy, sar(wmul(sin512(wadd(angles[i], QUARTER_TURN)), r), 12));
    }
}

void GameWorld::updateCameraTarget() {
    ViewSeam& v = *view;
    const int32_t w = screenWidth, h = screenHeight;
    const int32_t a = sar(aimAngle, 16);
    if (gameMode != 3) {
        v.cameraSpeed = 120;
        const int32_t ax = div32(w, 2) - div32(w, 8);
        const int32_t ay = div32(h, 2) - (div32(h, 8) > 16 ? div32(h, 8) : 16);
        const int32_t rx = ax < 200 ? div32(ax, 2) : 100;
        const int32_t ry = ay < 200 ? div32(ay, 2) : 100;
        const int32_t lx = launcherX(false, false), ly = launcherY(false, false);
        v.aimTargetX = shl(wadd(lx, sar(wmul(sin512(a), rx), 12)), 16);
        v.aimTargetY = shl(wsub(ly, sar(wmul(cos512(a), ry), 12)), 16);
        return;
    }
    // Aiming at the level start: a screen-sized window ahead of the
    // launcher, kept inside the view bounds.
    v.cameraSpeed = 110;
    const int32_t lx = launcherX(true, true), ly = launcherY(true, false);
    int32_t tx = wsub(wadd(lx, sar(wmul(div32(w, 2) - div32(w, 10), sin512(a)), 12)), div32(w, 2));
    int32_t ty = wsub(wsub(ly, sar(wmul(div32(h, 2) - div32(h, 10), cos512(a)), 12)), div32(h, 2));
    if (v.boundsY > ty)
        ty = v.boundsY;
    else if (wadd(v.boundsY, v.boundsH) < wadd(ty, h))
        ty = wsub(wadd(v.boundsY, v.boundsH), h);
    if (v.boundsX > tx)
        tx = v.boundsX;
    else if (wadd(v.boundsX, v.boundsW) < wadd(tx, w))
        tx = wsub(wadd(v.boundsX, v.boundsW), w);
    if (w >= v.boundsW) tx = wadd(v.boundsX, div32(wsub(v.boundsW, w), 2));
    if (v.boundsH < h) ty = wadd(v.boundsY, div32(wsub(v.boundsH, h), 2));
    v.aimTargetX = wadd(shl(div32(tx, 2), 16), shl(div32(w, 4), 16));
    v.aimTargetY = wadd(shl(div32(ty, 2), 16), shl(div32(h, 4), 16));
}

bool GameWorld::canFire() {
    // Guarded: the shot is a handle; a shot whose slot was spawned again is
    // no shot in flight, whatever the new bubble does.
    const Entity* shot = EntityPool::resolve(projectile);
    const bool inFlight = shot && shot->hasFlags(Entity::FLAG_FLYING);
    if (levelKind == 2 && hasActiveTrackers()) return false;
    return (activePowerUp == NO_POWER_UP && fireCooldown <= 0) || !inFlight;
}

void GameWorld::handlePointer(int32_t x, int32_t y, int32_t type) {
    pointerAimed = true;
    if (type != POINTER_PRESS && type != POINTER_RIGHT_PRESS && type != POINTER_DRAG) return;
    view->restartLauncherSprite();
    if (type == POINTER_RIGHT_PRESS) {
        // The swap works in any mode; only the milestone needs play.
        if (gameMode == 0) setProgressFlag(COLOURS_SWAPPED);
        levelEvents |= EVENT_SWAP;
        return;
    }
    const int32_t a = angleToPoint(wadd(x, view->scrollX), wadd(y, view->scrollY));
    aimWithSwing(a);
    if (type == POINTER_PRESS) {
        if (gameMode == 0) setProgressFlag(POINTER_FIRED);
        levelEvents |= EVENT_FIRE;
    }
    aimAngle = a;
}

}  // namespace world
