/*
 * Spreads a pop from one bubble to its matching neighbours. finishPopTimer calls spreadPop, which
 * scans the entity pool and gives each match within reach a countdown, a burst or fade state, and
 * the popping bubble's group. Fades share fadeRadius, which scales their reach, while bursts use
 * popReach. Direct removal through popEntity skips the spread.
 */
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::sar;
using lang::wadd;
using lang::wmul;
using lang::wsub;

namespace {

// Steps of a burst; of a fade started by the fade power-up or a fading
// finish.
constexpr int32_t BURST_STEPS = 9;
constexpr int32_t FADE_STEPS = 40;
// The fade reach at the start of a fade, pixels beyond the bubble's radius.
constexpr int32_t FADE_REACH = 34;

constexpr int32_t IMPACT_STEP = 200;
constexpr int32_t IMPACT_MAX = 1600;

bool isColourOrMulticolour(const Entity& e) {
    return e.type == Entity::TYPE_CIRCLE && ((e.kind >= 1 && e.kind <= 6) || e.kind == Entity::KIND_MULTICOLOUR);
}

bool coloursMatch(const Entity& e, const Entity& o) {
    // Equal kinds match whatever the entity type; the circle test applies only when exactly one
    // side is multicolour.
    if (e.kind == o.kind) return true;
    if (e.kind == Entity::KIND_MULTICOLOUR) return isColourOrMulticolour(o);
    if (o.kind == Entity::KIND_MULTICOLOUR) return isColourOrMulticolour(e);
    return false;
}

// Whether o's position, doubled into view pixels, lies in the view bounds.
bool insideViewBounds(const Entity& o) {
    const ViewSeam& v = *GameWorld::view;
    const int32_t x = wmul(2, sar(o.x, 16)), y = wmul(2, sar(o.y, 16));
    return v.boundsX <= x && x < wadd(v.boundsX, v.boundsW) && v.boundsY <= y && y < wadd(v.boundsY, v.boundsH);
}

}  // namespace

void GameWorld::raiseImpactTimer() {
    int32_t& t = view->impactTimer;
    // A negative timer restarts at 200 instead of being added to, so -1 gives 200, while 1500 is
    // capped at 1600.
    t = t < 0 ? IMPACT_STEP : wadd(t, IMPACT_STEP);
    if (t > IMPACT_MAX) t = IMPACT_MAX;
}

int32_t GameWorld::fadeByDistance(const Entity& e) {
    const int32_t r2 = wmul(fadeRadius, fadeRadius);
    // Guarded: fadeRadius is a level value and may be 0; the fade term is
    // then 0 instead of a division by zero.
    if (r2 == 0) return 0;
    const int32_t c = e.popCountdown;
    // Reach grows as the countdown falls, quickly at first: with fadeRadius 40, a countdown of 40
    // gives 0, 20 gives 34 * 1200 / 1600 = 25, and 0 gives 34.
    return div32(wmul(FADE_REACH, wsub(r2, wmul(c, c))), r2);
}

void GameWorld::spreadPop(Entity& e) {
    const bool fading = (levelKind == 2 || e.fadeOnPop != 0) && e.popState == Entity::POP_FADING;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        Entity& o = *EntityPool::entities[size_t(i)];
        // Entities already bursting or fading are passed over, so their countdowns aren't
        // restarted; stunned ones can still be caught.
        if (&o == &e || (o.popState != 0 && o.popState != Entity::POP_STUNNED) || !coloursMatch(e, o)) continue;
        if (activePowerUp == POWER_UP_PIERCING && isProjectile(o) && o.hasFlags(Entity::FLAG_FLYING)) continue;
        if (levelMode == 12 && !modeRuleOff && specialPhase == 2 && o.attachedLinks != 0) continue;

        int32_t reach;
        if (fading) {
            if (!insideViewBounds(o)) continue;
            // The fade term is 0 while fadeRadius is 0 (fadeByDistance).
            reach = wadd(fadeByDistance(e), o.radius);
        } else {
            // popReach counts in 128ths of the summed radii: two radii of 10 reach 20 pixels at
            // 128 and 30 at 192.
            reach = sar(wmul(wadd(o.radius, e.radius), popReach), 7);
        }
        const int32_t d = approxDistance(sar(wsub(o.x, e.x), 16), sar(wsub(o.y, e.y), 16));
        if (reach <= d) continue;

        if (levelKind != 2 && e.fadeOnPop == 0) {
            o.popCountdown = BURST_STEPS;
            o.popState = Entity::POP_BURSTING;
        } else {
            o.popState = Entity::POP_FADING;
            if (e.fadeOnPop != 0) {
                o.popCountdown = FADE_STEPS;
                o.fadeOnPop = 1;
            } else {
                o.popCountdown = fadeRadius;
            }
        }
        if (o.kind != Entity::KIND_MULTICOLOUR)
            view->playGameEvent(3, o.x, o.y, o.kind, o.radius, o.chainDepth);
        else
            view->playGameEvent(5, o.x, o.y, Entity::KIND_MULTICOLOUR, o.radius, 0);
        // Set after the event above, which therefore carries the depth o had before this catch.
        o.chainDepth = lang::toByte(e.chainDepth + 1);
        o.group = e.group;
        raiseImpactTimer();
        trackPop(e.group, sar(o.x, 16), sar(o.y, 16));
        onBubblesPopped(1);
    }
}

void GameWorld::popEntity(Entity& e) {
    e.setFlags(Entity::FLAG_IN_PLAY, false);
    e.popState = Entity::POP_GONE;
    if (e.isPlainBubble()) view->playGameEvent(3, e.x, e.y, e.kind, 3, 0);
}

void GameWorld::finishPopTimer(Entity& e) {
    // Must run before the state changes below, because spreadPop picks fade or burst reach from
    // e.popState.
    spreadPop(e);
    // On levelKind 2 a finished burst stays in play and starts a 40-step fade; with fadeOnPop 0,
    // finishing that fade takes the else branch.
    if ((levelKind == 2 && e.popState == Entity::POP_BURSTING) || e.fadeOnPop != 0) {
        e.popState = Entity::POP_FADING;
        fadeRadius = FADE_STEPS;
        e.popCountdown = FADE_STEPS;
    } else {
        e.setFlags(Entity::FLAG_IN_PLAY, false);
        e.popState = Entity::POP_GONE;
    }
}

}  // namespace world
