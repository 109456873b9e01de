/*
 * Advances an entity by one step and changes its motion at surfaces and in the flow field. A step
 * first runs the pop-state counters, which may hold the entity still or take it out of play, then
 * integrates position from the previous position and the gathered force. The force is read but not
 * cleared here, so flow must be applied before the step that uses it. A bounce relies on contact
 * registers filled beforehand.
 */
#include "game/world/BubbleLink.h"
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

constexpr int32_t LINK_FULL_REST = 34;  // pixels: two full radii

int32_t clampSpeed(int32_t v) {
    return v < -Entity::MAX_SPEED ? -Entity::MAX_SPEED : v > Entity::MAX_SPEED ? Entity::MAX_SPEED : v;
}

bool isStraightShot(const Entity& e, bool flying) {
    return flying && GameWorld::activePowerUp == GameWorld::POWER_UP_PIERCING && GameWorld::isProjectile(e);
}

void swingPendulum(Entity& e) {
    // The anchor is held in prevX, prevY; the entity hangs below it.
    const int32_t* p = e.motionParams.data();
    const int32_t a = div32(wmul(p[0], GameWorld::levelClock), 1000) & GameWorld::ANGLE_MASK;
    const int32_t w = sar(wmul(GameWorld::sin512(a), 100), 12);
    // With 512 units to a turn, the offsets 256 and 384 give -sin and -cos, so w = 0 hangs the
    // entity p[2] pixels straight below the anchor.
    e.x = wadd(e.prevX, shl(sar(wmul(GameWorld::sin512((w + 256) & GameWorld::ANGLE_MASK), p[2]), 12), 16));
    e.y = wsub(e.prevY, shl(sar(wmul(GameWorld::sin512((w + 384) & GameWorld::ANGLE_MASK), p[2]), 12), 16));
}

// The pop-state counters; false when the state holds the entity still.
bool countPopState(Entity& e, bool flying) {
    switch (e.popState) {
        case Entity::POP_GROWING:
            e.popCountdown = wsub(e.popCountdown, 1);
            // Grows from 12 pixels at countdown 25 through 15 at 10 to 17 at 0. The state ends at
            // -1, where -5 / 25 truncates to 0, so the links below already see 17.
            e.radius = wsub(Entity::FULL_RADIUS, div32(wmul(e.popCountdown, 5), 25));
            if (e.popCountdown < 0) {
                for (int32_t i = 0; i < EntityPool::linkCount; ++i) {
                    BubbleLink& l = *EntityPool::links[size_t(i)];
                    if (l.restLength < LINK_FULL_REST && l.holds(e))
                        l.restLength = wadd(l.entityA->radius, l.entityB->radius);
                }
                e.radius = Entity::FULL_RADIUS;
                e.popCountdown = 0;
                e.popState = 0;
            }
            return true;
        case Entity::POP_BURSTING:
            e.popCountdown = wsub(e.popCountdown, 1);
            return true;
        case Entity::POP_RECOLOURING:
            e.popCountdown = wadd(e.popCountdown, 1);
            // Tested for equality, so the count must enter this state below 4; from 0 the colour
            // changes on the fourth step.
            if (e.popCountdown == 4) {
                e.kind = e.targetColour;
                e.popState = 0;
            }
            return true;
        case Entity::POP_DELAYED:
            e.popCountdown = wadd(e.popCountdown, 1);
            // The delay is stored negative: -10 pops on the tenth step.
            if (e.popCountdown >= 0) {
                GameWorld::view->playGameEvent(4, e.x, e.y, 0, 0, 0);
                e.setFlags(Entity::FLAG_IN_PLAY, false);
            }
            return true;
        case Entity::POP_FADING:
            e.popCountdown = wsub(e.popCountdown, 1);
            return false;
        case Entity::POP_STUNNED:
            e.popCountdown = wsub(e.popCountdown, 1);
            e.sparkTimer = wsub(e.sparkTimer, 1);
            return false;
        default:
            break;
    }
    e.popCountdown = wadd(e.popCountdown, 1);
    e.sparkTimer = wadd(e.sparkTimer, 1);
    // A piercing shot has no flight limit.
    if (isStraightShot(e, flying)) return true;
    if (e.type == Entity::TYPE_CIRCLE && flying && e.sparkTimer >= Entity::FLIGHT_STEPS) {
        if (e.popState == Entity::POP_LANDING) {
            e.popState = (GameWorld::hasType4Spawner || GameWorld::hasType5Spawner) ? Entity::POP_LANDED : Entity::POP_AT_REST;
            e.setFlags(Entity::FLAG_FLYING, false);
        } else {
            // The shot pops in the air.
            e.setFlags(Entity::FLAG_IN_PLAY, false);
            if (e.isPlainBubble()) GameWorld::view->playGameEvent(3, e.x, e.y, e.kind, 0, 0);
        }
    }
    return true;
}

}  // namespace

void Entity::step(Entity& e) {
    const bool flying = e.hasFlags(FLAG_FLYING);
    // Stays above 0 for four steps after the last flying one; collide reads it to tell a recent
    // shot from a resting bubble.
    if (flying)
        e.flyCooldown = 5;
    else if (e.flyCooldown > 0)
        e.flyCooldown = int8_t(e.flyCooldown - 1);

    // Must return before the integration below, which would overwrite the anchor in prevX, prevY.
    // Pop states do not advance either.
    if (e.motion != MOTION_FREE) {
        if (e.motion == MOTION_PENDULUM && e.motionParamCount > 2) swingPendulum(e);
        return;
    }
    if (!countPopState(e, flying)) return;
    if (e.hasFlags(FLAG_FIXED)) return;

    // The flag was read before the counters ran, so a shot whose flight has just ended still moves
    // undamped this step.
    const bool freeFlight = flying && e.attachedLinks == 0;
    if (!freeFlight) {
        e.prevX = wsub(e.x, clampSpeed(wsub(e.x, e.prevX)));
        e.prevY = wsub(e.y, clampSpeed(wsub(e.y, e.prevY)));
    }
    // A mass of 0 (possible only from level data) is taken as 1, so the step
    // cannot divide by zero.
    const int32_t inv = div32(65536, e.mass != 0 ? e.mass : 1);
    // Multiplies by a 16.16 reciprocal and rounds down: mass 100 gives 655, so a force of 1000
    // pushes by 9 and -1000 by -10.
    const int32_t pushX = sar(wmul(e.forceX, inv), 16);
    const int32_t pushY = sar(wmul(e.forceY, inv), 16);
    const int32_t oldX = e.x, oldY = e.y;
    if (freeFlight) {
        e.x = wadd(wsub(wmul(2, e.x), e.prevX), pushX);
        e.y = wadd(wsub(wmul(2, e.y), e.prevY), pushY);
    } else {
        e.x = wadd(wadd(e.x, sar(wmul(wsub(e.x, e.prevX), DAMPING), 8)), pushX);
        e.y = wadd(wadd(e.y, sar(wmul(wsub(e.y, e.prevY), DAMPING), 8)), pushY);
    }
    e.prevX = oldX;
    e.prevY = oldY;
}

void Entity::bounce(Entity& e, int32_t restitution) {
    if (e.fliesFree()) restitution = FULL_RESTITUTION;
    // Taken before the position snaps to the contact point, or the snap would count as speed.
    const int32_t vx = wsub(e.x, e.prevX);
    const int32_t vy = wsub(e.y, e.prevY);
    const int32_t dot = wadd(sar(wmul(vx, EntityPool::normalX), 8), sar(wmul(vy, EntityPool::normalY), 8));
    if (!e.hasFlags(FLAG_FIXED)) {
        e.x = EntityPool::contactX;
        e.y = EntityPool::contactY;
    }
    const int32_t factor = wadd(restitution, 256);
    // Removes (1 + restitution) times the normal part of the velocity. With vy 1000, normal -256
    // and restitution 256, prevY becomes y + 1000, a velocity of -1000; restitution 0 would leave
    // 0.
    e.prevX = wadd(wsub(e.x, vx), sar(wmul(sar(wmul(EntityPool::normalX, dot), 8), factor), 8));
    e.prevY = wadd(wsub(e.y, vy), sar(wmul(sar(wmul(EntityPool::normalY, dot), 8), factor), 8));
}

void Entity::applyFlow(Entity& e) {
    if (e.hasFlags(FLAG_FIXED) || e.fliesFree() || isStraightShot(e, e.hasFlags(FLAG_FLYING))) return;
    const int32_t px = sar(e.x, 16), py = sar(e.y, 16);
    // Scaled by mass because step divides by it, so light and heavy entities drift alike.
    e.forceX = wadd(e.forceX, wmul(EntityPool::flowAtX(px, py), e.mass));
    e.forceY = wadd(e.forceY, wmul(EntityPool::flowAtY(px, py), e.mass));
}

}  // namespace world
