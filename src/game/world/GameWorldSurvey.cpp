/*
 * Surveys the field once per play tick and turns the result into tilt, danger, the end of a stage
 * and new bubbles. surveyField rebuilds bubbleCount and dangerFlag, which the end rules, the
 * danger clock and the spawner timers then read, so it has to run before them. It only adds to
 * colourCounts, which playTick clears just before. Countdowns are in milliseconds and entity
 * positions have 16 fraction bits, so sar by 16 gives pixels.
 */
#include <algorithm>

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

int32_t GameWorld::tiltBalance;

namespace {

// A splitting bubble sheds one bubble per this much of its countdown.
constexpr int32_t SPLIT_STEP = 35;
constexpr int32_t SPARK_EFFECT = 14;
constexpr int32_t SPARK_STEPS = 3;
constexpr int32_t TRAIL_EFFECT = 2;
// Launcher proximity: the half-size of the square around the launcher and
// the reach added to a bubble's radius (pixels); level mode 9 uses half.
constexpr int32_t NEAR_HALF = 50;
constexpr int32_t NEAR_HALF_MODE_9 = 25;
constexpr int32_t NEAR_REACH = 50;

// Spawner record fields read here.
constexpr size_t SP_X = 0, SP_Y = 1, SP_TIMER = 4, SP_PERIOD = 5, SP_START_X = 8, SP_START_Y = 9;
constexpr size_t SP_FAST_BELOW = 10, SP_FAST_PERIOD = 11, SP_LIMIT = 12, SP_NORMAL_FROM = 13, SP_TYPE = 14;
// Slots 10 and 11 have two readings: the end of the path for a travelling spawner, the
// fast-spawning count and period for the others. Test the type before reading them.
constexpr size_t SP_END_X = SP_FAST_BELOW, SP_END_Y = SP_FAST_PERIOD;
constexpr int32_t TYPE_GROUP = 2, TYPE_TRAVELLING = 3;

bool flying(const Entity& e) { return e.hasFlags(Entity::FLAG_FLYING); }

// Scans the whole pool, so testDanger asks for it only after the cheaper overlap test has passed.
bool groupAnchored(int32_t group) {
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& o = *EntityPool::entities[size_t(i)];
        if (o.group == group && o.hasFlags(Entity::FLAG_FIXED)) return true;
    }
    return false;
}

int32_t groupSize(int32_t group) {
    int32_t n = 0;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i)
        if (EntityPool::entities[size_t(i)]->group == group) n += 1;
    return n;
}

void countColour(const Entity& e) {
    // In special mode nothing is counted, except unattached entities in phase 2 of level mode 12.
    if (GameWorld::specialModeActive() &&
        !(GameWorld::levelMode == 12 && GameWorld::specialPhase == 2 && e.attachedLinks == 0))
        return;
    // Guarded: only kinds 0..12 have a count (the level loader keeps to
    // them; a kind from anywhere else is not counted).
    if (e.kind < 0 || e.kind >= int32_t(GameWorld::colourCounts.size())) return;
    GameWorld::colourCounts[size_t(e.kind)] += 1;
}

void testDanger(const Entity& e, bool firstObject) {
    const std::array<int32_t, 4>& z = GameWorld::dangerZone;
    // A zone of zero width or height is switched off, and a bubble in flight cannot trigger it.
    if (z[2] != 0 && z[3] != 0 && !flying(e)) {
        // measureBounds leaves its result in shared state that overlapsBounds reads, so the two
        // calls must stay together for the same entity.
        Entity::measureBounds(e);
        if (Entity::overlapsBounds(z[0], z[1], z[2], z[3]) && (GameWorld::dangerAnyBubble || groupAnchored(e.group)))
            GameWorld::dangerFlag = true;
    }
    int32_t half;
    // Level mode 9 tests its first object alone; otherwise level kinds 0 and 3 test each bubble
    // passed in, and other kinds stop here.
    if (GameWorld::levelMode == 9) {
        if (!firstObject) return;
        half = NEAR_HALF_MODE_9;
    } else if (GameWorld::levelKind == 0 || GameWorld::levelKind == 3) {
        half = NEAR_HALF;
    } else {
        return;
    }
    const int32_t lx = GameWorld::launcherX(false, false), ly = GameWorld::launcherY(false, false);
    Entity::measureBounds(e);
    if (!Entity::overlapsBounds(wsub(lx, half), wsub(ly, half), 2 * half, 2 * half)) return;
    // The square above is a quick first test and this distance decides. A bubble of radius 12
    // raises the flag when it is less than 62 pixels away.
    if (GameWorld::approxDistance(wsub(lx, sar(e.x, 16)), wsub(ly, sar(e.y, 16))) < wadd(e.radius, NEAR_REACH))
        GameWorld::dangerFlag = true;
}

void updatePopState(Entity& e) {
    switch (e.popState) {
        case Entity::POP_BURSTING:
            if (e.popCountdown <= 0) {
                GameWorld::finishPopTimer(e);
                return;
            }
            break;
        case Entity::POP_FADING:
            // A fading bubble calls spreadPop on each survey until its countdown has run out, and
            // only then leaves play.
            if (e.popCountdown > 0) {
                GameWorld::spreadPop(e);
            } else {
                e.setFlags(Entity::FLAG_IN_PLAY, false);
                e.popState = Entity::POP_GONE;
            }
            return;
        case Entity::POP_STUNNED:
            // The spark test below still runs on the survey that ends the stun, so a last spark
            // can appear as the bubble comes to rest.
            if (e.popCountdown <= 0) {
                e.popState = Entity::POP_AT_REST;
                e.setFlags(Entity::FLAG_FIXED, false);
            }
            if (e.sparkTimer <= 0) {
                e.sparkTimer = SPARK_STEPS;
                GameWorld::view->spawnEffects(SPARK_EFFECT, sar(e.x, 16), sar(e.y, 16), 1, 1, true);
            }
            return;
        default:
            break;
    }
    // Any other state, and a burst still counting down: a shot in flight
    // whose countdown runs leaves a trail.
    if (e.type == Entity::TYPE_CIRCLE && flying(e) && e.popCountdown > 2) {
        // Back to 0, so that the next piece of trail waits until the countdown is above 2 again.
        e.popCountdown = 0;
        GameWorld::view->spawnEffects(TRAIL_EFFECT, sar(e.x, 16), sar(e.y, 16), 3, 1, true);
    }
}

// Whether the field takes no more spawned bubbles.
bool fieldFull() {
    // A special level puts its own cap in place of the general limit.
    if (GameWorld::isSpecialLevelMode()) return GameWorld::specialBubbleCap <= GameWorld::bubbleCount;
    return GameWorld::bubbleCount >= GameWorld::FIELD_FULL;
}

}  // namespace

// Leans the tilt by where the plain bubbles lie, at full rate beyond the threshold and half rate
// below it. With threshold 2, rate 4 and dt 20, a balance of 3 lowers the tilt by 80 and a balance
// of 1 by 40; a balance of 0 leaves it alone.
void GameWorld::updateTilt(int32_t dt) {
    tiltBalance = 0;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (!e.isPlainBubble()) continue;
        Entity::measureBounds(e);
        // A bubble across the middle line still overlaps the left half and counts as +1.
        tiltBalance += Entity::overlapsBounds(0, 0, div32(levelWidth, 2), levelHeight) ? 1 : -1;
    }
    // In 64 bits, so that no rate wraps the tilt past its limits.
    const int64_t full = int64_t(tiltRate) * dt;
    int64_t t = tilt;
    if (tiltBalance > tiltThreshold)
        t -= full;
    else if (tiltBalance < -tiltThreshold)
        t += full;
    else if (tiltBalance < 0)
        t += full / 2;
    else if (tiltBalance > 0)
        t -= full / 2;
    tilt = int32_t(std::clamp<int64_t>(t, -TILT_LIMIT, TILT_LIMIT));
}

void GameWorld::surveyField() {
    dangerFlag = false;
    bubbleCount = 0;
    const Entity* firstObject = levelObject(0);
    // Splitting adds entities behind the survey; they are surveyed too.
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        Entity& e = *EntityPool::entities[size_t(i)];
        countColour(e);
        const bool isFirstObject = levelMode == 9 && &e == firstObject;
        // In level mode 9 the first object counts as a bubble even when it is not a plain one.
        if ((e.isPlainBubble() && !flying(e)) || isFirstObject) {
            bubbleCount += 1;
            testDanger(e, isFirstObject);
        }
        // One bubble is shed per survey: a countdown of 100 goes to 65 and then 30, which gives
        // two bubbles if nothing else changes it.
        if (e.hasFlags(Entity::FLAG_SPLITS) && e.popCountdown > SPLIT_STEP) {
            e.popCountdown -= SPLIT_STEP;
            // Guarded: spawnBubble refuses a full pool, so a splitting
            // bubble fills the field and never overflows it.
            spawnBubble(0, &e);
        }
        if (e.spawnAreaId != 0) rideSpawnArea(e);
        updatePopState(e);
    }
}

void GameWorld::applyEndRules() {
    if (levelMode == 9) {
        int32_t segments = 0;
        for (int32_t i = 0; i < levelObjectCount; ++i)
            if (isSegment(levelObject(i))) segments += 1;
        if (levelObjectCount <= 0 || segments <= 1) setGameMode(MODE_STAGE_CLEARED);
    }
    // Kind 1 also waits for running combos to finish; kind 2 does not.
    if (levelKind == 1 && shotsLeft <= 0 && canFire() && !hasActiveTrackers()) setGameMode(MODE_STAGE_CLEARED);
    if (levelKind == 2 && shotsLeft <= 0 && canFire()) setGameMode(MODE_STAGE_CLEARED);
    // bubblesPopped keeps a field that starts out empty from counting as cleared at once.
    if ((levelKind == 0 || levelKind == 3) && bubbleCount <= 0 && bubblesPopped > 0 && !moreBubblesNeeded()) {
        if (levelMode == 12 && specialPhase < 2)
            advanceSpecialPhase();
        else
            setGameMode(MODE_STAGE_CLEARED);
    }
}

void GameWorld::updateDangerClock(int32_t dt) {
    // One survey without danger resets the clock, so the danger must last unbroken for DANGER_MS.
    if (!dangerFlag) {
        dangerClock = 0;
        return;
    }
    // The clock keeps running during a combo, so an overdue failure comes on the first tick after
    // the combo ends.
    dangerClock = wadd(dangerClock, dt);
    // Level mode 9 fails at once; a running combo holds the failure back.
    if ((dangerClock >= DANGER_MS || levelMode == 9) && !hasActiveTrackers()) setGameMode(MODE_FAILED);
}

void GameWorld::updateTimedAdvance(int32_t dt) {
    intervalClock = wadd(intervalClock, dt);
    // Guarded: an interval of 0 or less would never end the loop; the
    // advance then waits.
    if (timeInterval <= 0) return;
    // With an interval of 100 and a clock of 250 this advances twice and carries 50 over. A clock
    // equal to the interval waits.
    while (intervalClock > timeInterval) {
        advanceBudget = wadd(advanceBudget, moveSize);
        intervalClock -= timeInterval;
    }
}

// The period grows in a straight line between two counts. With 500 ms below 10 bubbles and 1500 ms
// from 20, a count of 15 gives 500 + 5 * 1000 / 10 = 1000. The divisor cannot be 0, because the
// line is reached only when n lies between the two counts.
int32_t GameWorld::spawnerPeriod(int32_t i, int32_t n) {
    const auto& r = spawners[size_t(i)];
    if (n < r[SP_FAST_BELOW]) return r[SP_FAST_PERIOD];
    if (n < r[SP_NORMAL_FROM])
        return wadd(r[SP_FAST_PERIOD], div32(wmul(wsub(n, r[SP_FAST_BELOW]), wsub(r[SP_PERIOD], r[SP_FAST_PERIOD])),
                                             wsub(r[SP_NORMAL_FROM], r[SP_FAST_BELOW])));
    return r[SP_PERIOD];
}

void GameWorld::updateSpawnerTimers(int32_t dt) {
    const int32_t count = std::clamp(spawnerCount, 0, MAX_SPAWNERS);
    for (int32_t i = 0; i < count; ++i) {
        auto& r = spawners[size_t(i)];
        r[SP_TIMER] = wsub(r[SP_TIMER], dt);
        if (r[SP_TIMER] >= 0) continue;
        bool want = !(levelMode == 12 && i == heldSpawner) && r[SP_PERIOD] > 0;
        int32_t period = r[SP_PERIOD];
        Entity* body = EntityPool::resolve(spawnerEntities[size_t(i)]);
        if (r[SP_TYPE] == TYPE_TRAVELLING) {
            if (levelMode == 12 || !isSpecialLevelMode()) {
                // Guarded: a spawner whose body is gone wants nothing.
                if (!body) {
                    want = false;
                } else {
                    if (body->hasFlags(Entity::FLAG_FIXED) &&
                        (r[SP_END_X] != r[SP_START_X] || r[SP_END_Y] != r[SP_START_Y])) {
                        const auto along = [](int32_t from, int32_t to) {
                            // specialProgress is a 16.16 fraction: from 100 to 200 at 32768 gives
                            // 150. The factor 16 keeps four more fraction bits, and at full
                            // progress the product fits 32 bits only for distances below 2048.
                            return wadd(from, sar(sar(wmul(wmul(wsub(to, from), 16), specialProgress), 16), 4));
                        };
                        r[SP_X] = along(r[SP_START_X], r[SP_END_X]);
                        r[SP_Y] = along(r[SP_START_Y], r[SP_END_Y]);
                        body->setPosition(r[SP_X], r[SP_Y]);
                    }
                    want = want && r[SP_LIMIT] > body->attachedLinks;
                }
            }
        } else if (r[SP_TYPE] == TYPE_GROUP) {
            if (!body) {
                want = false;
            } else {
                const int32_t n = groupSize(body->group);
                // groupSize counts the spawner's body too, hence the + 1: a limit of 5 allows the
                // body and five more.
                if (r[SP_LIMIT] > 0) want = want && n < wadd(r[SP_LIMIT], 1);
                if (r[SP_FAST_BELOW] > 0) period = spawnerPeriod(i, n);
            }
        } else if (r[SP_FAST_BELOW] > 0) {
            period = spawnerPeriod(i, bubbleCount);
        }
        // Guarded: spawnBubble refuses a full pool, so the spawners fill
        // the field and never overflow it.
        if (want && !fieldFull() && moreBubblesNeeded()) spawnBubble(i, nullptr);
        // The overshoot is dropped, and a refused spawn also waits a full period before the next
        // try.
        r[SP_TIMER] = period;
    }
}

}  // namespace world
