/*
 * Picks shots by simulation: it plays candidate moves on the live world state, values the field
 * each one leaves and puts the state back from a snapshot. takeTurn decides when to shoot,
 * chooseMove runs the coarse and the fine search, tryMove follows one move, and makeMove sends the
 * input. Tried and real moves go through the same makeMove, so a trial presses what the real shot
 * will press. The world's state is largely static, which is why each trial has to be followed by a
 * restore before the next.
 */
#include "ScriptedPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "WorldSnapshot.h"
#include "game/kit/LoopingMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/ViewSeam.h"

namespace testsupport::play {

using kit::ToolkitCanvas;
using world::Entity;
using world::EntityPool;
using world::GameWorld;

namespace {

constexpr int32_t SWAP_KEY = '*';
constexpr int32_t PRESS = 0, RELEASE = 1;
// The aims of a level without limits: the upper half turn.
constexpr int32_t FREE_AIM = 128;

// Values of an outcome: a cleared stage above everything, a lost one below.
constexpr double CLEARED = 1e9, LOST = -1e9, MISSED_GOAL = -5e8;
// The weights are on one scale, with a popped bubble as the unit: a power-up in hand is worth one
// and a half pops and a rule switched off four, while a danger flag wipes out two hundred.
constexpr double PER_POP = 1000;
constexpr double DANGER = 2e5;
constexpr double PER_BUBBLE_LEFT = 150;
// A small bubble (a shot that landed) takes a hit to grow before one pops it.
constexpr double PER_SMALL_BUBBLE = 400;
constexpr double PER_NEIGHBOUR = 120;
constexpr double POWER_UP_READY = 1500;
// In level kinds 0 and 3 a resting bubble closer than this to where the
// launcher line starts costs PER_PIXEL_CLOSE for each pixel closer (pixels).
constexpr int32_t CLOSE_MARGIN = 80;
constexpr double PER_PIXEL_CLOSE = 300;
// The special levels' progress: a phase of level mode 12 passed, and the
// special rule switched off by a hit on its target (modes 8, 9, 10, 12),
// which lets the next shots pop.
constexpr double PER_PHASE = 2e5;
constexpr double RULE_OFF = 4000;
// The launcher's danger reach beyond a bubble's radius (the survey's).
constexpr int32_t LAUNCHER_REACH = 50;

// The handle may resolve to null, which counts as no shot. Both flags are needed: an entity that
// flies but is out of play is ignored.
bool inFlight() {
    const Entity* shot = EntityPool::resolve(GameWorld::projectile);
    return shot && shot->hasFlags(Entity::FLAG_FLYING) && shot->hasFlags(Entity::FLAG_IN_PLAY);
}

// Some bubble still growing, bursting, fading, recolouring or landing.
bool fieldMoving() {
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (e.type != Entity::TYPE_CIRCLE || !e.hasFlags(Entity::FLAG_IN_PLAY)) continue;
        switch (e.popState) {
            case Entity::POP_GROWING:
            case Entity::POP_BURSTING:
            case Entity::POP_RECOLOURING:
            case Entity::POP_LANDING:
            case Entity::POP_DELAYED:
            case Entity::POP_FADING: return true;
            default: break;
        }
    }
    return false;
}

// These kinds are judged by a pop goal: ending the stage below it is a miss, bubbles left over
// cost nothing, and the colour swap isn't tried.
bool shotLimited() { return GameWorld::levelKind == 1 || GameWorld::levelKind == 2; }

// Whether a resting plain bubble of kind a would pop against one of kind b.
bool sameColour(int32_t a, int32_t b) {
    return a == b || a == Entity::KIND_MULTICOLOUR || b == Entity::KIND_MULTICOLOUR;
}

// What the value compares with: the special level's state before the shot.
struct Before {
    int32_t phase;
    bool ruleOff;
};

// The value of the field as it stands.
double fieldValue(const Before& before) {
    const int32_t mode = GameWorld::gameMode;
    // The play time makes a later loss the better one when every move loses: failing at 30000 ms
    // gives -999970000, failing at 10000 ms gives -999990000.
    if (mode == GameWorld::MODE_FAILED) return LOST + GameWorld::playTime;
    if (mode == GameWorld::MODE_STAGE_CLEARED || mode == GameWorld::MODE_COMPLETE) {
        const bool goalMet = !shotLimited() || GameWorld::bubblesPopped >= GameWorld::popGoal;
        // A missed goal still ranks above a lost stage, and more pops rank higher within either
        // case.
        return (goalMet ? CLEARED : MISSED_GOAL) + PER_POP * GameWorld::bubblesPopped;
    }
    double v = PER_POP * GameWorld::bubblesPopped;
    // Measured against the state before the shot, so phases passed earlier earn this move nothing.
    if (GameWorld::levelMode == 12) v += PER_PHASE * (GameWorld::specialPhase - before.phase);
    if (GameWorld::isSpecialLevelMode() && GameWorld::levelMode != 11 && GameWorld::modeRuleOff && !before.ruleOff)
        v += RULE_OFF;
    // The penalty grows with the clock: at a dangerClock of 500 it is 200000 * 1.5 = 300000, so
    // among moves that leave the flag up the one with the lower clock does better.
    if (GameWorld::dangerFlag) v -= DANGER * (1 + GameWorld::dangerClock / 1000.0);
    if (GameWorld::activePowerUp != GameWorld::NO_POWER_UP || GameWorld::armedPowerUp != GameWorld::NO_POWER_UP)
        v += POWER_UP_READY;

    const int32_t lx = GameWorld::launcherX(false, false), ly = GameWorld::launcherY(false, false);
    const bool launcherLine = GameWorld::levelKind == 0 || GameWorld::levelKind == 3;
    std::vector<const Entity*> resting;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (!e.isPlainBubble() || !e.hasFlags(Entity::FLAG_IN_PLAY) || e.hasFlags(Entity::FLAG_FLYING)) continue;
        resting.push_back(&e);
        if (e.radius < Entity::FULL_RADIUS) v -= PER_SMALL_BUBBLE;
        // Positions are 16.16 fixed point, hence the shifts. The result is the gap between the
        // bubble's edge and the launcher's reach: at distance 140 with radius 20 it is 140 - 20 -
        // 50 = 70, which is 10 pixels inside the margin and costs 3000.
        const int32_t d = GameWorld::approxDistance(lx - (e.x >> 16), ly - (e.y >> 16)) - e.radius - LAUNCHER_REACH;
        if (launcherLine && d < CLOSE_MARGIN) v -= PER_PIXEL_CLOSE * (CLOSE_MARGIN - d);
    }
    if (!shotLimited()) v -= PER_BUBBLE_LEFT * double(resting.size());
    for (size_t i = 0; i < resting.size(); ++i)
        for (size_t j = i + 1; j < resting.size(); ++j) {
            const Entity &a = *resting[i], &b = *resting[j];
            if (!sameColour(a.kind, b.kind)) continue;
            // Four pixels of slack let bubbles that almost touch count as neighbours. Two of
            // radius 12 reach 28 pixels, and comparing squares (784) needs no root.
            const int32_t reach = a.radius + b.radius + 4;
            const int32_t dx = (a.x >> 16) - (b.x >> 16), dy = (a.y >> 16) - (b.y >> 16);
            if (dx * dx + dy * dy <= reach * reach) v += PER_NEIGHBOUR;
        }
    return v;
}

// While the player's copies run: no sound, and no game loop whose frame
// clock the game modes would restart.
class Quiet {
public:
    // Each exchange stores the quiet value and hands back the old one for the destructor to
    // restore, so the object has to outlive all the trials.
    Quiet()
        : sound_(ToolkitCanvas::soundVolume.exchange(0)), midlet_(kit::LoopingMidlet::instance.exchange(nullptr)) {}
    ~Quiet() {
        ToolkitCanvas::soundVolume = sound_;
        kit::LoopingMidlet::instance = midlet_;
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int32_t sound_;
    kit::LoopingMidlet* midlet_;
};

}  // namespace

ScriptedPlayer::ScriptedPlayer(world::GameWorld& world, PlayerOptions options) : world_(world), options_(options) {}

// The next tick counts the delay down before it looks at the press, so frameMs is taken off here:
// a delay of 40 with 40 ms frames is already over. Level kind 2 also refuses a press while a shot
// flies.
bool ScriptedPlayer::takesFire(int32_t frameMs) {
    return GameWorld::gameMode == GameWorld::MODE_PLAY && GameWorld::menuState == 0 &&
           GameWorld::fireDelay - frameMs <= 0 && !GameWorld::hasActiveTrackers() &&
           !(GameWorld::levelKind == 2 && inFlight());
}

bool ScriptedPlayer::readyToFire(int32_t frameMs) {
    return takesFire(frameMs) && GameWorld::canFire() && !inFlight() && !fieldMoving();
}

// Holds right after the tick that took the press, as later ticks count the delay down from its
// full value. Callers therefore ask after every tick.
bool ScriptedPlayer::justFired() {
    return GameWorld::gameMode == GameWorld::MODE_PLAY && GameWorld::fireDelay == GameWorld::FIRE_DELAY_MS;
}

bool ScriptedPlayer::takeTurn(Controls& controls) {
    const int32_t now = GameWorld::playTime, dt = options_.frameMs;
    // A new level's play time starts again.
    if (justFired() || now < lastShotAt_) lastShotAt_ = now;
    // Stays below the update of lastShotAt_, so shots and level restarts are noted even when no
    // move can follow.
    if (GameWorld::gameMode != GameWorld::MODE_PLAY) return false;
    // The second test keeps a field that never comes to rest from blocking play: after a shot at
    // 1000 ms, from 4000 ms on it is enough that the launcher takes a press.
    if (!readyToFire(dt) && !(now - lastShotAt_ >= SETTLE_MS && takesFire(dt))) return false;
    const std::optional<Move> move = chooseMove();
    if (move) makeMove(*move, controls);
    return move.has_value();
}

std::pair<int32_t, int32_t> ScriptedPlayer::aimRange() {
    const int32_t lo = GameWorld::minAngle >> 16, hi = GameWorld::maxAngle >> 16;
    // Equal limits stand for no limits. Otherwise they are put in order, since callers loop from
    // the first to the second.
    if (lo == hi) return {-FREE_AIM, FREE_AIM};
    return {std::min(lo, hi), std::max(lo, hi)};
}

std::optional<std::pair<int32_t, int32_t>> ScriptedPlayer::aimPoint(int32_t angle) {
    const world::ViewSeam& v = *GameWorld::view;
    // Launcher coordinates are doubled to get view pixels, and the scroll is taken off to get
    // screen pixels.
    const int32_t bx = 2 * GameWorld::launcherX(true, false) - v.scrollX;
    const int32_t by = 2 * GameWorld::launcherY(true, false) - v.scrollY;
    // At least 30 pixels at the bottom are kept clear, even when the soft-key bar is lower or
    // absent.
    const int32_t bottom = kit::ToolkitCanvas::SCREEN_HEIGHT - std::max(ToolkitCanvas::softKeyBarHeight, 30);
    const int32_t want = angle & GameWorld::ANGLE_MASK;
    // Starts far out, where a pixel changes the angle least and whole pixels can hit the wanted
    // step more exactly, and comes closer when the point is off the screen or rounds to another
    // angle.
    for (int32_t r = 320; r >= 24; r -= 8) {
        const int32_t x = bx + ((GameWorld::sin512(angle) * r) >> 12);
        const int32_t y = by - ((GameWorld::cos512(angle) * r) >> 12);
        if (x < 0 || x >= kit::ToolkitCanvas::SCREEN_WIDTH || y < 0 || y >= bottom) continue;
        // Asks the game's own conversion which angle this pixel gives. Without the check, rounding
        // to whole pixels could aim a step beside the one that was simulated.
        if ((GameWorld::angleToPoint(x + v.scrollX, y + v.scrollY) >> 16) == want) return std::pair{x, y};
    }
    return std::nullopt;
}

void ScriptedPlayer::makeMove(const Move& move, Controls& controls) {
    // The swap has to come before the press, since the press fires with the colours as they then
    // are.
    if (move.swap) {
        controls.key(SWAP_KEY, PRESS);
        controls.key(SWAP_KEY, RELEASE);
    }
    if (const auto p = aimPoint(move.angle)) controls.pointer(p->first, p->second, PRESS);
}

std::optional<double> ScriptedPlayer::tryMove(const Move& move) {
    // Taken before any input, because the ticks below change both values.
    const Before before{GameWorld::specialPhase, GameWorld::modeRuleOff};
    ++simulations;
    if (!aimPoint(move.angle)) return std::nullopt;
    WorldControls controls(world_);
    makeMove(move, controls);
    const int32_t dt = options_.frameMs;
    bool fired = false;
    for (int32_t t = 0; t < options_.horizonMs; t += dt) {
        world_.updateWorld(dt);
        // Nothing here acts on events or requests, so they are dropped after each tick, as
        // PlayBench::play does in the real run.
        GameWorld::levelEvents = 0;
        world_.worldRequest = 0;
        if (t == 0) {
            // The fire press took: the delay starts after this tick's countdown.
            fired = justFired();
            // Still in play without a new delay means the press fired nothing. If the first tick
            // ended the stage instead, the move goes on to be valued.
            if (!fired && GameWorld::gameMode == GameWorld::MODE_PLAY) return std::nullopt;
        }
        if (GameWorld::gameMode != GameWorld::MODE_PLAY) break;
        // Runs at least two ticks before the field may count as settled. An active power-up keeps
        // the trial going, and at the default 4000 ms and 40 ms it is cut off after 100 ticks.
        if (t > 0 && !inFlight() && !fieldMoving() && !GameWorld::hasActiveTrackers() &&
            GameWorld::activePowerUp == GameWorld::NO_POWER_UP)
            break;
    }
    return fieldValue(before);
}

std::optional<Move> ScriptedPlayer::chooseMove() {
    // With the pool full a fire press fires no bubble; only a power-up
    // that needs none can act.
    const bool poolFull = EntityPool::entityCount >= EntityPool::MAX_ENTITIES;
    if (poolFull && GameWorld::activePowerUp == GameWorld::NO_POWER_UP &&
        GameWorld::armedPowerUp != GameWorld::POWER_UP_BEAM_SWEEP)
        return std::nullopt;
    const WorldSnapshot before = WorldSnapshot::take();
    std::optional<Move> best;
    double bestValue = 0;
    {
        const Quiet quiet;
        // Swapping equal colours would only repeat the unswapped shot at twice the cost.
        const bool canSwap = !shotLimited() && GameWorld::armedPowerUp == GameWorld::NO_POWER_UP &&
                             GameWorld::currentColour != GameWorld::nextColour && GameWorld::canFire();
        struct Tried {
            Move move;
            double value;
        };
        std::vector<Tried> tried;
        const auto attempt = [&](const Move& m) {
            // Fine searches overlap: with a step of 3, the aims 0 and 3 both lead to 1 and 2,
            // which are then simulated once. Moves that fired nothing aren't remembered here.
            if (std::any_of(tried.begin(), tried.end(), [&](const Tried& t) { return t.move == m; })) return;
            const std::optional<double> v = tryMove(m);
            if (getenv("FF_TRACE_TRIES"))
                std::fprintf(stderr, "    try %d%s: %s %.0f popped %d mode %d\n", m.angle, m.swap ? " swapped" : "",
                             v ? "value" : "no shot", v.value_or(0), GameWorld::bubblesPopped, GameWorld::gameMode);
            // Comes after the trace, which prints the counters the trial left, and before the
            // early return, so a move without a shot is undone too.
            before.restore();
            if (!v) return;
            tried.push_back({m, *v});
            // The strict comparison leaves a tie with the move tried first, which keeps the choice
            // repeatable.
            if (!best || *v > bestValue) {
                best = m;
                bestValue = *v;
            }
        };
        const auto [lo, hi] = aimRange();
        // A step of 0 would never end the loop below. With limits of -128..128 and a step of 3
        // there are 86 aims, or 172 trials with swaps; a step of 1 leaves nothing to refine.
        const int32_t step = std::max(options_.coarseStep, 1);
        for (int32_t a = lo; a <= hi; a += step)
            for (bool swap : {false, true})
                if (!swap || canSwap) attempt({a, swap});
        // Every step around the best coarse aims.
        std::vector<Tried> coarse = tried;
        std::sort(coarse.begin(), coarse.end(), [](const Tried& a, const Tried& b) { return a.value > b.value; });
        if (coarse.size() > size_t(options_.refined)) coarse.resize(size_t(options_.refined));
        for (const Tried& c : coarse)
            for (int32_t d = 1; d < step; ++d)
                for (int32_t a : {c.move.angle - d, c.move.angle + d})
                    if (a >= lo && a <= hi) attempt({a, c.move.swap});
    }
    before.restore();
    if (options_.trace && best)
        std::fprintf(stderr, "  shot at %d%s: value %.0f (popped %d, colours %d/%d, aims %d..%d)\n", best->angle,
                     best->swap ? " swapped" : "", bestValue, GameWorld::bubblesPopped, GameWorld::currentColour,
                     GameWorld::nextColour, aimRange().first, aimRange().second);
    return best;
}

}  // namespace testsupport::play
