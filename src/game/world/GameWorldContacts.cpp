/*
 * Settles what happens when two entities touch. canCollide weeds out pairs by flags, shape, links
 * and level mode; contactFilter handles bodies that act on whatever reaches them, such as the
 * teleporter and the sinks; popRules decides the outcome of a hit. In popRules the first rule with
 * an answer wins: stunned bubbles, special levels, power-up pickups, the running power-up, then
 * colour matching and sticking. The helper rules return -1 to pass the contact on, so their order
 * is part of the game's behaviour. Results are left as flags, popState and popCountdown on the
 * entities, and as shared GameWorld state such as modeRuleOff and the active power-up.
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
using lang::wneg;
using lang::wsub;

namespace {

constexpr int32_t SHARD_EFFECT = 4;
constexpr int32_t SPARK_EFFECT = 7;
constexpr int32_t TARGET_EFFECT = 10;
constexpr int32_t EFFECTS_PER_BUBBLE = 10;

// Pixels: the reach of the paint and freeze power-ups.
constexpr int32_t POWER_UP_REACH = 102;
constexpr int32_t GROWTH_STEPS = 25;
constexpr int32_t STUN_STEPS = 400;
constexpr int32_t SHAKE_MS = 300;
// Extra rest length of a landing link, pixels.
constexpr int32_t LANDING_SLACK = 3;

// Positions are 16.16 fixed point. The arithmetic shift rounds down, so -0.5 becomes pixel -1, not
// 0.
int32_t px(const Entity& e) { return sar(e.x, 16); }
int32_t py(const Entity& e) { return sar(e.y, 16); }

// Subtracts in fixed point before dropping the fraction, so two entities less than a pixel apart
// are not pushed apart by separate rounding. Swapping the arguments can shift a component by one
// pixel: a difference of 0.5 gives 0 one way and -1 the other.
int32_t pixelDistance(const Entity& a, const Entity& b) {
    return GameWorld::approxDistance(sar(wsub(a.x, b.x), 16), sar(wsub(a.y, b.y), 16));
}

bool isCircle(const Entity& e) { return e.type == Entity::TYPE_CIRCLE; }
bool isArena(const Entity& e) { return e.type == Entity::TYPE_ARENA; }
bool isRectangle(const Entity& e) { return e.type == Entity::TYPE_RECTANGLE; }
bool flies(const Entity& e) { return e.hasFlags(Entity::FLAG_FLYING); }
bool inPlay(const Entity& e) { return e.hasFlags(Entity::FLAG_IN_PLAY); }

// The shot, taken out of the game by a rule that used it up.
void stopAndRemove(Entity& mover) {
    // canFire reads this flag on the current shot: once it is cleared, neither a running power-up
    // nor the cooldown holds back the next shot.
    mover.setFlags(Entity::FLAG_FLYING, false);
    mover.setFlags(Entity::FLAG_IN_PLAY, false);
}

// Packs the bubble's kind above the low 8 bits and the effect number into them, so kind 3 with
// effect 4 is passed as 3 * 256 + 4 = 772. An effect number must stay below 256 or it would change
// the kind.
void shards(const Entity& e, int32_t effect) {
    GameWorld::view->spawnEffects(shl(e.kind, 8) | effect, px(e), py(e), EFFECTS_PER_BUBBLE, 1, true);
}

void shake() {
    GameWorld::view->shakeTimer = SHAKE_MS;
    GameWorld::view->bumpImpactTimer();
}

// Compares resolved handles by address; a place that resolves to null can't match, since e is a
// real entity.
bool isSpawnerBody(const Entity& e) {
    for (int32_t i = 0; i < 3; ++i)
        if (EntityPool::resolve(GameWorld::spawnerEntities[size_t(i)]) == &e) return true;
    return false;
}

// A hit on a stunned bubble pops the whole stunned field at once.
void popStunned() {
    int32_t count = 0;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        Entity& e = *EntityPool::entities[size_t(i)];
        if (e.popState != Entity::POP_STUNNED) continue;
        GameWorld::onBubblesPopped(1);
        GameWorld::popEntity(e);
        // Shakes once for the whole field, on the first bubble popped, while the chain is counted
        // once at the end with the full total.
        if (count == 0) shake();
        count += 1;
    }
    GameWorld::countChain(count);
}

// The special levels' rules; -1 when they leave the contact to the others,
// else the answer (0 or 1).
int32_t specialLevelRules(Entity& mover, Entity& other) {
    const int32_t mode = GameWorld::levelMode;
    const bool active = GameWorld::specialModeActive();
    // While the special mode is inactive the shot passes the level objects of mode 8, the target
    // included, so this must come before the target test.
    if (mode == 8 && !active && other.kind == Entity::KIND_LEVEL_OBJECT) return 0;

    // The target is level object 1 in modes 8 and 12 and level object 0 in mode 9. levelObject may
    // return null, which equals no entity's address. In mode 12 the test also needs the rule still
    // on, so a target already hit falls through to the rules below.
    const bool target = (mode == 8 && GameWorld::levelObject(1) == &other) ||
                        (mode == 9 && GameWorld::levelObject(0) == &other) ||
                        (mode == 12 && active && GameWorld::levelObject(1) == &other && !GameWorld::modeRuleOff);
    if (target) {
        // A target that has already been hit answers as an ordinary contact, so the flash and the
        // effects don't repeat.
        if ((mode == 8 || mode == 9) && GameWorld::modeRuleOff) return 1;
        GameWorld::view->flashAllBubbles();
        GameWorld::setModeRuleOff(true);
        mover.setFlags(Entity::FLAG_IN_PLAY, false);
        shards(mover, SHARD_EFFECT);
        GameWorld::view->spawnEffects(shl(mover.kind, 8) | SPARK_EFFECT, px(other), py(other), EFFECTS_PER_BUBBLE, 1,
                                      true);
        return 0;
    }
    // Open means phase 2 and a body with no links. In active mode 12 anything else ends at the
    // next test with answer 1.
    const bool phaseOpen = GameWorld::specialPhase == 2 && other.attachedLinks == 0;
    if (mode == 12) {
        if (active && !phaseOpen) return 1;
        if (isSpawnerBody(other)) return 0;
    }
    if (active && other.kind != Entity::KIND_LEVEL_OBJECT) {
        if (mode == 8) return 0;
        if (mode == 10) return 1;
        if (mode == 9 && other.attachedLinks == 0) return 0;
        if (mode == 12 && !phaseOpen) return 0;
    }
    return -1;
}

// Every plain bubble in play within the power-up reach of the mover.
template <typename F>
void forPlainBubblesNear(const Entity& mover, F&& act) {
    // The mover is skipped, so a power-up never repaints or freezes its own shot. The reach is
    // exclusive: a bubble at 101 pixels is affected, one at 102 is not.
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        Entity& e = *EntityPool::entities[size_t(i)];
        if (&e == &mover || !e.isPlainBubble() || !inPlay(e)) continue;
        const int32_t d = pixelDistance(e, mover);
        if (d < POWER_UP_REACH) act(e, d);
    }
}

// The running power-up's rule; -1 when it leaves the contact to the colour
// rules, else the answer (0 or 1).
int32_t powerUpRules(Entity& mover, Entity& other) {
    const bool plain = other.isPlainBubble();
    switch (GameWorld::activePowerUp) {
        // The answer is 0 for whatever is hit, and the power-up is not ended here, so one shot can
        // pop several bubbles on its way.
        case GameWorld::POWER_UP_PIERCING:
            if (plain || other.kind == Entity::KIND_CHAMELEON) {
                GameWorld::popEntity(other);
                shake();
                GameWorld::onBubblesPopped(1);
            }
            return 0;
        case GameWorld::POWER_UP_COLOUR_BLAST: {
            if (!plain) return 0;
            stopAndRemove(mover);
            // Pops run outward from the hit: one step later per 8 pixels.
            // Every circle of the colour counts, the shot among them when it
            // has the colour, though it has just left play.
            int32_t count = 0;
            for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
                Entity& e = *EntityPool::entities[size_t(i)];
                if (!isCircle(e) || e.kind != other.kind) continue;
                e.popState = Entity::POP_DELAYED;
                // The countdown starts at or below zero: a bubble 40 pixels from the hit starts at
                // -5, one 7 pixels away at 0.
                e.popCountdown = wneg(div32(pixelDistance(e, other), 8));
                count += 1;
            }
            GameWorld::onBubblesPopped(count);
            GameWorld::countChain(count);
            GameWorld::endPowerUp();
            return 0;
        }
        case GameWorld::POWER_UP_PAINT:
            // Anything but a plain bubble goes on to the colour rules, and the power-up stays
            // active for a later hit.
            if (!plain) return -1;
            forPlainBubblesNear(mover, [&](Entity& e, int32_t d) {
                if (e.kind == mover.kind) return;
                e.popState = Entity::POP_RECOLOURING;
                // Twice the delay of the colour blast: at 50 pixels, 50 / 8 gives 6, so the
                // countdown starts at -12. The bubble keeps its present kind here; the new one
                // waits in targetColour.
                e.popCountdown = wmul(2, wneg(div32(d, 8)));
                e.targetColour = mover.kind;
                GameWorld::view->playGameEvent(0, e.x, e.y, mover.kind, 0, 0);
            });
            GameWorld::view->bumpImpactTimer();
            stopAndRemove(mover);
            GameWorld::endPowerUp();
            return 0;
        case GameWorld::POWER_UP_FADE:
            if (!plain) return -1;
            other.fadeOnPop = 1;
            GameWorld::finishPopTimer(other);
            mover.setFlags(Entity::FLAG_IN_PLAY, false);
            GameWorld::endPowerUp();
            return 0;
        case GameWorld::POWER_UP_FREEZE:
            if (!plain) return -1;
            forPlainBubblesNear(mover, [&](Entity& e, int32_t) {
                // Bubbles fixed for another reason are left alone, while those already stunned
                // have their time restarted at the full STUN_STEPS.
                if (e.hasFlags(Entity::FLAG_FIXED) && e.popState != Entity::POP_STUNNED) return;
                e.setFlags(Entity::FLAG_FIXED, true);
                e.popCountdown = STUN_STEPS;
                e.sparkTimer = 0;
                e.popState = Entity::POP_STUNNED;
                GameWorld::view->playGameEvent(6, e.x, e.y, mover.kind, 0, 0);
            });
            GameWorld::view->bumpImpactTimer();
            stopAndRemove(mover);
            GameWorld::endPowerUp();
            return 0;
        case GameWorld::POWER_UP_BURST:  // the shot passes everything
            return 0;
        default:
            return -1;
    }
}

// The chameleon takes the lowest colour on the field that differs from the
// shot's, else the shot's own.
void turnChameleon(Entity& chameleon, const Entity& mover) {
    int32_t found[2] = {0, 0};
    int32_t n = 0;
    // Two colours are enough, since at most one of them can equal the shot's. With 2 and 5 on the
    // field, a shot of 2 gives 5 and a shot of 5 gives 2; with only 2 on the field, a shot of 2
    // gives 2.
    for (int32_t c = 1; c <= 6 && n < 2; ++c)
        if (GameWorld::colourCounts[size_t(c)] != 0) found[n++] = c;
    int32_t colour = mover.kind;
    if (n >= 1 && found[0] != mover.kind)
        colour = found[0];
    else if (n >= 2 && found[1] != mover.kind)
        colour = found[1];
    chameleon.kind = int8_t(colour);
    GameWorld::view->playGameEvent(7, chameleon.x, chameleon.y, chameleon.kind, 0, 0);
}

// Two bubbles at rest (or a stuck shot): a landed bubble links to the
// cluster it touches.
bool restingContact(Entity& a, Entity& b) {
    // Linking is a side effect: every path answers true, whether or not a link is made.
    if (a.popState != Entity::POP_LANDED && b.popState != Entity::POP_LANDED) return true;
    // n is the landed bubble and o the one it touches. When both have landed, b is taken as n.
    Entity& n = b.popState == Entity::POP_LANDED ? b : a;
    Entity& o = &n == &b ? a : b;
    if (GameWorld::isSpecialLevelMode() && o.attachedLinks == 0) return true;
    if (!(o.isPlainBubble() || o.kind == Entity::KIND_POWER_UP || o.kind == Entity::KIND_ANCHOR)) return true;
    if (!GameWorld::hasType4Spawner && !GameWorld::hasType5Spawner) return true;
    // A landed bubble gets a link here only while it has none, so touching several neighbours, or
    // the same one again, adds no more.
    if (n.attachedLinks != 0) return true;
    // A full link pool leaves the pair unlinked.
    if (BubbleLink* link = EntityPool::newLink(BubbleLink::TYPE_LINK, n.radius + o.radius + LANDING_SLACK))
        link->linkEntities(n, o);
    return true;
}

}  // namespace

// Turns a level object's index into its entity, or null, so callers can compare the result with an
// address without checking the range first.
Entity* GameWorld::levelObject(int32_t i) {
    // Guarded: the level data decides how many level objects there are; a
    // place past them, or one the level left empty, is no target.
    if (i < 0 || i >= levelObjectCount || size_t(i) >= levelObjects.size()) return nullptr;
    return EntityPool::resolve(levelObjects[size_t(i)]);
}

// Says whether a pair may touch at all. Most tests are written for both orders, since either
// entity may come first.
bool GameWorld::canCollide(const Entity& a, const Entity& b) {
    if (a.hasFlags(Entity::FLAG_FIXED) && b.hasFlags(Entity::FLAG_FIXED)) return false;
    if (levelKind == 2 && isCircle(a) && isCircle(b) && !flies(a) && !flies(b)) return false;
    if (flies(a) && flies(b)) return false;
    // A shot meets only bodies that have blocksShots set.
    if ((flies(a) && !b.blocksShots) || (flies(b) && !a.blocksShots)) return false;
    if ((isRectangle(a) || isArena(a)) && !isCircle(b)) return false;
    if ((isRectangle(b) || isArena(b)) && !isCircle(a)) return false;
    // Shots meet the arena only in mode 8, and there only until the rule is switched off.
    if (!(levelMode == 8 && !modeRuleOff) && ((isArena(a) && flies(b)) || (isArena(b) && flies(a)))) return false;
    if (levelMode == 12 && (isArena(a) || isArena(b))) {
        // The shape tests above have already made sure that an arena's partner is a circle.
        const Entity& circle = isArena(a) ? b : a;
        if (specialPhase <= 0 || circle.attachedLinks != 0) return false;
    }
    if (a.attachedLinks != 0 && b.attachedLinks != 0 && (a.kind == Entity::KIND_NODE || a.kind == Entity::KIND_LEVEL_OBJECT))
        return false;
    const auto obstacleMeetsShot = [](const Entity& r, const Entity& c) {
        return isRectangle(r) && r.kind == Entity::KIND_LEVEL_OBJECT && flies(c);
    };
    if (obstacleMeetsShot(a, b) || obstacleMeetsShot(b, a)) return false;
    return true;
}

// Finds the shot in the pair and runs the rules in order. With no shot, the pair is treated as two
// resting bubbles.
bool GameWorld::popRules(Entity& a, Entity& b) {
    Entity* moverP = nullptr;
    Entity* otherP = nullptr;
    if (flies(a)) {
        moverP = &a;
        otherP = &b;
    } else if (flies(b)) {
        moverP = &b;
        otherP = &a;
    } else {
        return restingContact(a, b);
    }
    Entity& mover = *moverP;
    Entity& other = *otherP;

    // Comes before the special level and power-up rules, so a stunned field pops whatever the shot
    // carries. The shot's own flags are not changed here.
    if (other.popState == Entity::POP_STUNNED) {
        popStunned();
        return false;
    }
    if (isSpecialLevelMode()) {
        const int32_t answer = specialLevelRules(mover, other);
        if (answer >= 0) return answer != 0;
    }
    // Checked before the running power-up, so even a piercing shot collects the pickup and is used
    // up by it.
    if (other.kind == Entity::KIND_POWER_UP) {
        view->playGameEvent(8, other.x, other.y, other.powerUpKind, 0, 0);
        other.setFlags(Entity::FLAG_IN_PLAY, false);
        stopAndRemove(mover);
        shards(mover, SHARD_EFFECT);
        activatePowerUp(other.powerUpKind);
        return false;
    }
    const int32_t powerUp = powerUpRules(mover, other);
    if (powerUp >= 0) return powerUp != 0;

    if (other.kind == Entity::KIND_NODE || other.kind == Entity::KIND_LEVEL_OBJECT) return false;
    if (mover.hasFlags(Entity::FLAG_ATTRACTS)) {
        mover.setFlags(Entity::FLAG_FLYING, false);
        return false;
    }
    // A multicolour bubble matches any shot. A radius that is neither full nor 12 falls through to
    // the sticking code, unless levelKind is 2.
    if (mover.kind == other.kind || other.kind == Entity::KIND_MULTICOLOUR) {
        if (other.radius == Entity::FULL_RADIUS || levelKind == 2) {
            finishPopTimer(mover);
            mover.setFlags(Entity::FLAG_FLYING, false);
            return false;
        }
        if (other.radius == 12) {
            if (other.isPlainBubble() && other.kind != Entity::KIND_MULTICOLOUR)
                view->playGameEvent(9, other.x, other.y, other.kind, 0, 0);
            if (other.popState == Entity::POP_STUNNED) {
                other.radius = Entity::FULL_RADIUS;
                other.popState = 0;
                other.setFlags(Entity::FLAG_FIXED, false);
            } else {
                // A small bubble that is matched starts growing instead of popping, at the cost of
                // the shot.
                other.popCountdown = GROWTH_STEPS;
                other.popState = Entity::POP_GROWING;
            }
            stopAndRemove(mover);
            return false;
        }
    }

    // No match: the shot sticks and is pulled on for popPull steps before
    // it lands.
    if (other.kind == Entity::KIND_CHAMELEON && mover.isPlainBubble()) turnChameleon(other, mover);
    mover.popState = Entity::POP_LANDING;
    mover.sparkTimer = wsub(Entity::FLIGHT_STEPS, popPull);
    return restingContact(a, b);
}

// Handles the teleporter, the sinks and level object 0. It returns false when one of them has
// dealt with the contact, and true to leave it to the other rules.
bool GameWorld::contactFilter(Entity& obstacle, Entity& mover) {
    if (EntityPool::resolve(teleporter) == &obstacle && mover.kind != Entity::KIND_LEVEL_OBJECT) {
        // Velocity is the change in position since the last step, so it must be read before
        // setPosition moves the bubble to the exit.
        int32_t vx = wsub(mover.x, mover.prevX), vy = wsub(mover.y, mover.prevY);
        // The generator steps only for a positive spread.
        const int32_t x = teleportExitW > 0 ? wadd(teleportExitX, nextRandom(teleportExitW)) : teleportExitX;
        const int32_t y = teleportExitH > 0 ? wadd(teleportExitY, nextRandom(teleportExitH)) : teleportExitY;
        mover.setPosition(x, y);
        // With y growing downward, modes 0 to 3 force the exit direction up, left, down or right:
        // in mode 0 a vy of 3 becomes -3, while -3 stays. Modes 5 and 6 mirror one axis, 7 stops
        // the bubble, 8 and 9 keep only the sideways or the vertical part, and other values leave
        // the velocity alone.
        switch (teleportExitMode) {
            case 0: if (vy > 0) vy = wneg(vy); break;
            case 1: if (vx > 0) vx = wneg(vx); break;
            case 2: if (vy < 0) vy = wneg(vy); break;
            case 3: if (vx < 0) vx = wneg(vx); break;
            case 5: vx = wneg(vx); break;
            case 6: vy = wneg(vy); break;
            case 7: vx = vy = 0; break;
            case 8: vy = 0; break;
            case 9: vx = 0; break;
            default: break;
        }
        mover.setVelocity(vx, vy);
        return false;
    }

    if (gameMode != 1 && mover.kind != Entity::KIND_LEVEL_OBJECT) {
        // Guarded: any stored sink of sinks[0, sinkCount) matches; a place
        // the level left empty is skipped, and a count past the stored
        // places reads none beyond them.
        const int32_t n = sinkCount < int32_t(sinks.size()) ? sinkCount : int32_t(sinks.size());
        for (int32_t i = 0; i < n; ++i) {
            if (EntityPool::resolve(sinks[size_t(i)]) != &obstacle) continue;
            // A shot crosses a sink unharmed; only bubbles that aren't flying are swallowed.
            if (flies(mover)) return false;
            mover.setFlags(Entity::FLAG_IN_PLAY, false);
            // Each swallowed bubble lowers the spawn total, which stops at zero.
            if (spawnTotal > 0) spawnTotal -= 1;
            return false;
        }
    }

    // Works once: the hit switches the rule off, and this test then fails until it is switched on
    // again.
    if (levelObject(0) == &obstacle && !modeRuleOff && flies(mover)) {
        for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
            const Entity& e = *EntityPool::entities[size_t(i)];
            if (e.isPlainBubble() && !flies(e)) view->spawnEffects(TARGET_EFFECT, px(e), py(e), 1, 1, true);
        }
        setModeRuleOff(true);
        mover.setFlags(Entity::FLAG_IN_PLAY, false);
        shards(mover, SHARD_EFFECT);
        shards(mover, SPARK_EFFECT);
        return false;
    }
    return true;
}

}  // namespace world
