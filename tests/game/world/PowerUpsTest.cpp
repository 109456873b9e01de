// Power-ups: their contact rules, their start on the shot, activation, the
// level's list, lightning beams and the burst ring.
#include <gtest/gtest.h>

#include "WorldScene.h"

namespace worldtest {
namespace {

// Entity positions are 16.16 fixed point, so this is one pixel. The launcher position and the
// scene helpers take whole pixels.
constexpr int32_t PX = 65536;
constexpr int32_t RED = 1, BLUE = 2, GREEN = 3;

using Events = std::vector<std::vector<int32_t>>;

// Extends the common scene with a launcher and an empty tracker table. Tests either force a
// power-up to be active with run() and then call a contact rule, or go through arming with
// activatePowerUp() and applyArmedPowerUp().
class WorldPowerUps : public WorldScene {
protected:
    // Also called by hand inside tests, between cases, to get back to this state. Entity
    // references taken before such a call belong to the previous scene and must not be used after
    // it.
    void SetUp() override {
        WorldScene::SetUp();
        GameWorld::popReach = 193;  // two full radii reach 51 px
        GameWorld::popGoal = 1000;  // no last-bubbles recolouring
        freeTrackers();
        // A launcher at (200, 400) in a level whose view bounds keep it off
        // every edge.
        GameWorld::launcherPosX = 200;
        GameWorld::launcherPosY = 400;
        GameWorld::levelWidth = 400;
        GameWorld::levelHeight = 600;
        view.boundsW = 800;
        view.boundsH = 1200;
    }
    // Keeps only the playGameEvent calls, in the order they were made, so a comparison with the
    // full list also proves that no other event was played.
    Events events() const {
        Events out;
        for (const ViewCall& c : view.named("playGameEvent")) out.push_back(c.args);
        return out;
    }
    // Makes a power-up active without arming it, so nothing is done to the shot or to
    // powerUpClock. Tests that depend on the clock set it themselves.
    static void run(int32_t kind) {
        GameWorld::activePowerUp = kind;
        GameWorld::powerUpDuration = 3000;
    }
    // Places not given stay 0xFF, which ends the list. The cursor levelPowerUpIndex is left alone
    // and has to be set separately.
    static void listPowerUps(std::initializer_list<uint8_t> kinds) {
        GameWorld::levelPowerUps.fill(0xFF);
        size_t i = 0;
        for (uint8_t k : kinds) GameWorld::levelPowerUps[i++] = k;
    }
};

TEST_F(WorldPowerUps, ThePiercingShotPopsPlainBubblesAndFliesOn) {
    run(GameWorld::POWER_UP_PIERCING);
    Entity& red = bubble(100, 100, RED);
    Entity& chameleon = bubble(60, 60, Entity::KIND_CHAMELEON);
    Entity& obstacle = bubble(140, 60, Entity::KIND_LEVEL_OBJECT);
    Entity& s = shot(100, 70, GREEN);

    // The centres are 30 px apart and the two radii add up to 34, so the circles do overlap. The
    // false result means that the shot does not bounce or stop.
    EXPECT_FALSE(Entity::collideCircles(s, red, false));
    EXPECT_FALSE(red.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(red.popState, Entity::POP_GONE);
    EXPECT_EQ(events(), (Events{{3, red.x, red.y, RED, 3, 0}}));
    EXPECT_EQ(view.shakeTimer, 300);
    // The chameleon and the obstacle are about 41 px from the shot, too far to touch it. Calling
    // popRules() directly tests the rule without the overlap check.
    EXPECT_FALSE(GameWorld::popRules(s, chameleon));
    EXPECT_FALSE(chameleon.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_FALSE(GameWorld::popRules(s, obstacle));
    EXPECT_TRUE(obstacle.hasFlags(Entity::FLAG_IN_PLAY));
    // The red bubble and the chameleon count; the obstacle stays in play and adds nothing, neither
    // here nor to the impact bumps.
    EXPECT_EQ(GameWorld::bubblesPopped, 2);
    EXPECT_EQ(view.named("bumpImpactTimer").size(), 2u);
    EXPECT_TRUE(s.hasFlags(Entity::FLAG_FLYING));
    EXPECT_TRUE(s.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(GameWorld::activePowerUp, GameWorld::POWER_UP_PIERCING);
}

TEST_F(WorldPowerUps, TheColourBlastPopsTheHitColourOutwardFromTheHit) {
    run(GameWorld::POWER_UP_COLOUR_BLAST);
    Entity& hit = bubble(100, 100, RED);
    Entity& near = bubble(100, 140, RED);
    Entity& side = bubble(180, 100, RED);
    Entity& far = bubble(400, 400, RED);
    Entity& blue = bubble(100, 134, BLUE);
    Entity& s = shot(100, 70, GREEN);

    EXPECT_FALSE(GameWorld::popRules(s, hit));
    // -(d / 8): 0 at the hit, 40 px -5, 80 px -10, (300, 300) is 424 px: -53.
    for (auto [e, countdown] : {std::pair<Entity*, int32_t>{&hit, 0}, {&near, -5}, {&side, -10}, {&far, -53}}) {
        EXPECT_EQ(e->popState, Entity::POP_DELAYED);
        EXPECT_EQ(e->popCountdown, countdown);
    }
    // Blue is only 34 px from the hit, nearer than two of the popped bubbles, so colour and not
    // distance decides what the blast takes.
    EXPECT_EQ(blue.popState, 0);
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
    // All four are counted at once, as one chain, although they are still waiting in POP_DELAYED
    // for their countdowns.
    EXPECT_EQ(GameWorld::bubblesPopped, 4);
    EXPECT_EQ(GameWorld::longestChain, 4);
    EXPECT_EQ(GameWorld::activePowerUp, -1);
    EXPECT_EQ(GameWorld::powerUpDuration, -1);

    // A shot of the hit colour is one of the blast's circles: it leaves play
    // first, yet it is counted and set to pop with the others.
    SetUp();
    run(GameWorld::POWER_UP_COLOUR_BLAST);
    Entity& hit2 = bubble(100, 100, RED);
    Entity& near2 = bubble(100, 140, RED);
    Entity& red = shot(100, 70, RED);
    EXPECT_FALSE(GameWorld::popRules(red, hit2));
    EXPECT_FALSE(red.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(red.popState, Entity::POP_DELAYED);
    EXPECT_EQ(red.popCountdown, -3);  // 30 px from the hit
    EXPECT_EQ(near2.popCountdown, -5);
    EXPECT_EQ(GameWorld::bubblesPopped, 3);
    EXPECT_EQ(GameWorld::longestChain, 3);

    // A non-plain other is passed.
    SetUp();
    run(GameWorld::POWER_UP_COLOUR_BLAST);
    Entity& heavy = bubble(100, 100, Entity::KIND_ANCHOR);
    Entity& s2 = shot(100, 70, GREEN);
    EXPECT_FALSE(GameWorld::popRules(s2, heavy));
    // A passed contact does not use up the power-up: the shot flies on and can still set off the
    // blast on a plain bubble.
    EXPECT_TRUE(s2.hasFlags(Entity::FLAG_FLYING));
    EXPECT_EQ(GameWorld::activePowerUp, GameWorld::POWER_UP_COLOUR_BLAST);
}

TEST_F(WorldPowerUps, PaintRecoloursTheNeighbourhoodOfTheShot) {
    run(GameWorld::POWER_UP_PAINT);
    Entity& hit = bubble(100, 100, RED);
    Entity& blue = bubble(160, 70, BLUE);
    // About 42 px from the shot and so inside the reach that takes in blue at 60 px; it is skipped
    // because it already has the shot's colour.
    Entity& same = bubble(70, 70, GREEN);
    Entity& far = bubble(250, 70, RED);
    Entity& s = shot(100, 70, GREEN);

    EXPECT_FALSE(GameWorld::popRules(s, hit));
    // 2 * -(d / 8): 30 px gives -6, 60 px -14.
    EXPECT_EQ(hit.popState, Entity::POP_RECOLOURING);
    // Distances are taken from the shot, not from the hit bubble as in the colour blast. The
    // division truncates before the doubling: 60 / 8 = 7 gives -14, not -15.
    EXPECT_EQ(hit.popCountdown, -6);
    EXPECT_EQ(hit.targetColour, GREEN);
    EXPECT_EQ(blue.popCountdown, -14);
    EXPECT_EQ(blue.targetColour, GREEN);
    EXPECT_EQ(same.popState, 0);
    EXPECT_EQ(far.popState, 0);
    EXPECT_EQ(events(), (Events{{0, hit.x, hit.y, GREEN, 0, 0}, {0, blue.x, blue.y, GREEN, 0, 0}}));
    EXPECT_EQ(view.named("bumpImpactTimer").size(), 1u);
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(GameWorld::activePowerUp, -1);

    // Recolouring runs in the step: the delay counts up to 4.
    for (int i = 0; i < 9; ++i) Entity::step(hit);
    // Nine steps take the countdown from -6 to 3, one short of the limit. The tenth reaches 4, and
    // only then do the kind and the state change.
    EXPECT_EQ(hit.popState, Entity::POP_RECOLOURING);
    Entity::step(hit);
    EXPECT_EQ(hit.kind, GREEN);
    EXPECT_EQ(hit.popState, 0);
}

TEST_F(WorldPowerUps, FadeMarksTheHitBubbleWhichFadesWithItsChain) {
    run(GameWorld::POWER_UP_FADE);
    Entity& hit = bubble(100, 100, RED);
    // Exactly two radii (34 px) from the hit and of the same colour, so it belongs to the hit
    // bubble's chain.
    Entity& neighbour = bubble(134, 100, RED);
    Entity& s = shot(100, 70, GREEN);
    EXPECT_FALSE(GameWorld::popRules(s, hit));
    EXPECT_EQ(hit.popState, Entity::POP_FADING);
    EXPECT_EQ(hit.popCountdown, 40);
    // Fading bubbles are marked but stay in play, while the shot that marked them is used up and
    // the power-up ends.
    EXPECT_TRUE(hit.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(neighbour.popState, Entity::POP_FADING);
    EXPECT_EQ(neighbour.popCountdown, 40);
    EXPECT_EQ(neighbour.fadeOnPop, 1);
    EXPECT_EQ(GameWorld::fadeRadius, 40);
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(GameWorld::activePowerUp, -1);
}

TEST_F(WorldPowerUps, FreezeStunsTheNeighbourhood) {
    run(GameWorld::POWER_UP_FREEZE);
    Entity& hit = bubble(100, 100, RED);
    Entity& pinned = bubble(130, 70, RED);
    // Fixed for a reason other than a stun, since popState is still 0. It is as near to the shot
    // as the hit bubble, yet freeze must leave it alone.
    pinned.setFlags(Entity::FLAG_FIXED, true);
    Entity& again = bubble(70, 70, BLUE);
    again.setFlags(Entity::FLAG_FIXED, true);
    // Also fixed, but by an earlier stun with 12 left. Such a bubble is stunned afresh and its
    // countdown goes back to 400, so the fixed flag alone must not exclude it.
    again.popState = Entity::POP_STUNNED;
    again.popCountdown = 12;
    Entity& far = bubble(300, 70, RED);
    Entity& s = shot(100, 70, GREEN);

    EXPECT_FALSE(GameWorld::popRules(s, hit));
    for (Entity* e : {&hit, &again}) {
        EXPECT_EQ(e->popState, Entity::POP_STUNNED);
        EXPECT_EQ(e->popCountdown, 400);
        EXPECT_EQ(e->sparkTimer, 0);
        EXPECT_TRUE(e->hasFlags(Entity::FLAG_FIXED));
    }
    EXPECT_EQ(pinned.popState, 0);
    EXPECT_EQ(far.popState, 0);
    // The events carry the colour of the shot, GREEN, and not that of the frozen bubbles.
    EXPECT_EQ(events(), (Events{{6, hit.x, hit.y, GREEN, 0, 0}, {6, again.x, again.y, GREEN, 0, 0}}));
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(GameWorld::activePowerUp, -1);
}

TEST_F(WorldPowerUps, TheBurstShotPassesEverythingAndNonPlainOthersMeetTheColourRules) {
    run(GameWorld::POWER_UP_BURST);
    Entity& red = bubble(100, 100, RED);
    Entity& s = shot(100, 70, GREEN);
    EXPECT_FALSE(Entity::collideCircles(s, red, false));
    EXPECT_EQ(red.popState, 0);
    EXPECT_EQ(s.popState, 0);
    // The shot overlaps the red bubble by 4 px, but it is not pushed back out either.
    EXPECT_EQ(s.y, 70 * PX);

    for (int32_t kind : {GameWorld::POWER_UP_PAINT, GameWorld::POWER_UP_FREEZE, GameWorld::POWER_UP_FADE}) {
        SetUp();
        run(kind);
        Entity& node = bubble(100, 100, Entity::KIND_NODE);
        Entity& anchorBody = anchor(100, 40);
        Entity& s2 = shot(100, 70, GREEN);
        EXPECT_FALSE(GameWorld::popRules(s2, node)) << kind;  // passes a node
        EXPECT_TRUE(GameWorld::popRules(s2, anchorBody)) << kind;  // sticks to an anchor
        EXPECT_EQ(s2.popState, Entity::POP_LANDING) << kind;
        // Landing on an anchor does not use the power-up up; it is still active after both
        // contacts.
        EXPECT_EQ(GameWorld::activePowerUp, kind) << kind;
    }
}

TEST_F(WorldPowerUps, InLevelKind1TheNextListedPowerUpFollows) {
    GameWorld::levelKind = 1;
    listPowerUps({3, 5});
    // The cursor is moved on before the list is read, so -1 makes the first place, kind 3, the
    // next one.
    GameWorld::levelPowerUpIndex = -1;
    run(GameWorld::POWER_UP_COLOUR_BLAST);
    Entity& hit = bubble(100, 100, RED);
    Entity& s = shot(100, 70, GREEN);
    GameWorld::popRules(s, hit);
    EXPECT_EQ(GameWorld::activePowerUp, -1);
    EXPECT_EQ(GameWorld::armedPowerUp, 3);
    // The only event is the one announcing kind 3. Ending the blast arms the next power-up but
    // does not start it, which is why activePowerUp is -1 here.
    EXPECT_EQ(events(), (Events{{2, 0, 0, 3, 0, 0}}));
    GameWorld::endPowerUp();
    EXPECT_EQ(GameWorld::armedPowerUp, 5);
}

TEST_F(WorldPowerUps, ApplyArmedPowerUpStartsEachKindOnTheShot) {
    struct Case {
        int32_t kind, active, duration;
        int32_t shotKind, shotRadius;
        bool attracts, keepsShot;
        int32_t pulse;
    } cases[] = {
        {0, 0, 3000, BLUE, 12, false, true, 9},
        {1, 1, 3000, 5, 12, false, true, 5},
        {2, 2, -1, BLUE, 12, false, false, 0},
        {3, 3, 1950, BLUE, 17, false, true, 9},
        {4, -1, 3000, 5, 12, true, true, 5},
        {5, 5, 3000, BLUE, 12, false, true, 9},
        {6, 6, 1400, BLUE, 12, false, true, 9},
        {7, 7, 3000, BLUE, 12, false, false, 100},
        {8, 8, 3000, BLUE, 12, false, true, 9},
    };
    for (const Case& c : cases) {
        SetUp();
        // These start values differ from the expected results wherever a reset is checked, so a
        // field that was not written shows up. A pulse of 9 in the table therefore means that the
        // kind leaves pulseClock alone.
        GameWorld::powerUpColour = 5;
        GameWorld::pulseClock = 9;
        GameWorld::powerUpClock = 777;
        GameWorld::burstDone = 1;
        GameWorld::aimAngle = 100 << 16;
        GameWorld::trajectoryPoints.fill(-1);
        Entity& s = shot(200, 380, BLUE);
        s.radius = 12;
        GameWorld::armedPowerUp = c.kind;
        GameWorld::applyArmedPowerUp();
        EXPECT_EQ(GameWorld::armedPowerUp, -1) << c.kind;
        // Kind 4 ends up with no active power-up: its whole effect is put on the shot, which gets
        // the colour 5 and FLAG_ATTRACTS. Kind 2 starts with duration -1, and the first beam sets
        // the real one.
        EXPECT_EQ(GameWorld::activePowerUp, c.active) << c.kind;
        EXPECT_EQ(GameWorld::powerUpDuration, c.duration) << c.kind;
        EXPECT_EQ(GameWorld::powerUpClock, 0) << c.kind;
        EXPECT_EQ(GameWorld::pulseClock, c.pulse) << c.kind;
        EXPECT_EQ(s.kind, c.shotKind) << c.kind;
        EXPECT_EQ(s.radius, c.shotRadius) << c.kind;
        EXPECT_EQ(s.hasFlags(Entity::FLAG_ATTRACTS), c.attracts) << c.kind;
        // Kinds 2 and 7 take the shot away. Their s.kind and s.radius are still checked, as the
        // entity's own fields keep their values.
        EXPECT_EQ(GameWorld::projectile.isNone(), !c.keepsShot) << c.kind;
        if (c.kind == GameWorld::POWER_UP_BURST) {
            EXPECT_EQ(GameWorld::burstDone, 0);
        }
        if (c.kind == GameWorld::POWER_UP_BEAM_SWEEP) {
            // This is the full reach. What powerUpReachNow() gives grows with powerUpClock, which
            // has just been set to 0.
            EXPECT_EQ(GameWorld::powerUpReach, 320);
            // At t = 0 the sweep has no reach: all six points on the launcher.
            for (size_t i = 0; i < 6; ++i) {
                EXPECT_EQ(GameWorld::trajectoryPoints[2 * i], 200) << i;
                EXPECT_EQ(GameWorld::trajectoryPoints[2 * i + 1], 400) << i;
            }
        }
    }
    // Nothing armed: nothing happens.
    SetUp();
    GameWorld::powerUpClock = 777;
    GameWorld::applyArmedPowerUp();
    // The clock keeps its value, so with nothing armed the function returns before it resets
    // anything.
    EXPECT_EQ(GameWorld::powerUpClock, 777);
    EXPECT_EQ(GameWorld::activePowerUp, -1);
}

TEST_F(WorldPowerUps, AShotPowerUpWithoutAShotStaysArmedForTheNextOne) {
    // Three ways to have no usable shot: no projectile was set, the projectile's slot now holds
    // another entity, or the projectile has stopped flying.
    enum NoShot { NONE, REUSED_SLOT, LANDED };
    // These kinds change or need the shot itself, so they have to stay armed until there is one.
    for (int32_t kind : {1, 3, 4, 6}) {
        for (NoShot how : {NONE, REUSED_SLOT, LANDED}) {
            SetUp();
            GameWorld::powerUpColour = 5;
            Entity* innocent = nullptr;
            if (how == REUSED_SLOT) {
                Entity& old = shot(200, 380, BLUE);
                EntityPool::entityCount -= 1;  // the shot removed, its slot spawned again
                innocent = &bubble(300, 100, BLUE);
                // The case only means something if the new bubble really has the old shot's slot.
                // The projectile reference then points at a live entity that must not be taken for
                // the shot.
                ASSERT_EQ(innocent, &old);
            } else if (how == LANDED) {
                innocent = &shot(200, 380, BLUE);
                innocent->setFlags(Entity::FLAG_FLYING, false);
            }
            GameWorld::armedPowerUp = kind;
            GameWorld::applyArmedPowerUp();
            EXPECT_EQ(GameWorld::armedPowerUp, kind) << kind << " " << how;
            EXPECT_EQ(GameWorld::activePowerUp, -1) << kind << " " << how;
            if (innocent) {
                // The entity found through the old reference keeps its kind, radius and flags; a
                // resting bubble must not be painted in place of a shot.
                EXPECT_EQ(innocent->kind, BLUE) << kind << " " << how;
                EXPECT_EQ(innocent->radius, 17) << kind << " " << how;
                EXPECT_FALSE(innocent->hasFlags(Entity::FLAG_ATTRACTS)) << kind << " " << how;
            }

            // The next shot takes it.
            Entity& next = shot(200, 380, BLUE);
            next.radius = 12;
            GameWorld::applyArmedPowerUp();
            EXPECT_EQ(GameWorld::armedPowerUp, -1) << kind << " " << how;
            // Kind 4 is done once the shot is painted, so even on success it leaves no active
            // power-up.
            EXPECT_EQ(GameWorld::activePowerUp, kind == 4 ? -1 : kind) << kind << " " << how;
            if (kind == 1 || kind == 4) {
                EXPECT_EQ(next.kind, 5) << kind << " " << how;
            }
            if (kind == 3) {
                EXPECT_EQ(next.radius, 17) << how;
            }
        }
    }
    // Power-ups that need no shot start without one.
    for (int32_t kind : {0, 2, 5, 7, 8}) {
        // No shot is made here, and these kinds still become active. That includes 2 and 7, which
        // would have removed a shot if there had been one.
        SetUp();
        GameWorld::armedPowerUp = kind;
        GameWorld::applyArmedPowerUp();
        EXPECT_EQ(GameWorld::armedPowerUp, -1) << kind;
        EXPECT_EQ(GameWorld::activePowerUp, kind) << kind;
    }
}

TEST_F(WorldPowerUps, ActivatePowerUp) {
    // Paint and the painted shot take a colour from the field.
    GameWorld::colourCounts[2] = 1;
    GameWorld::colourCounts[4] = 3;
    // The draw is made once to learn its result, then the seed is put back so that
    // activatePowerUp() draws the same number. Both colours are equally likely choices whatever
    // their counts: 0 gives colour 2 and 1 gives colour 4.
    const int32_t seed = GameWorld::colourSeed;
    const int32_t r = GameWorld::nextRandom(2);
    GameWorld::colourSeed = seed;
    GameWorld::activatePowerUp(1);
    EXPECT_EQ(GameWorld::armedPowerUp, 1);
    EXPECT_EQ(GameWorld::powerUpColour, r == 0 ? 2 : 4);
    EXPECT_EQ(events(), (Events{{2, 0, 0, 1, 0, 0}}));

    SetUp();
    GameWorld::activatePowerUp(4);  // an empty field: colour 1
    EXPECT_EQ(GameWorld::armedPowerUp, 4);
    EXPECT_EQ(GameWorld::powerUpColour, 1);

    // One painted shot at a time: the banner shows, nothing is armed.
    SetUp();
    // A bubble carrying FLAG_ATTRACTS is what tells that a painted shot is already on the field.
    bubble(100, 100, RED).setFlags(Entity::FLAG_ATTRACTS, true);
    GameWorld::activatePowerUp(4);
    EXPECT_EQ(GameWorld::armedPowerUp, -1);
    EXPECT_EQ(events(), (Events{{2, 0, 0, 4, 0, 0}}));

    // Lightning starts at once and stops what runs.
    SetUp();
    // A running power-up, a clock at 500 and a shot in flight give the lightning something to
    // replace; the checks below show all three cleared or taken over.
    run(GameWorld::POWER_UP_PIERCING);
    GameWorld::powerUpClock = 500;
    shot(200, 380, BLUE);
    GameWorld::activatePowerUp(2);
    EXPECT_EQ(GameWorld::armedPowerUp, -1);
    EXPECT_EQ(GameWorld::activePowerUp, 2);
    EXPECT_EQ(GameWorld::powerUpDuration, -1);
    EXPECT_EQ(GameWorld::powerUpClock, 0);
    EXPECT_TRUE(GameWorld::projectile.isNone());

    // The others wait for the next shot.
    for (int32_t kind : {0, 3, 5, 6, 7, 8}) {
        SetUp();
        GameWorld::activatePowerUp(kind);
        // They are only armed here. applyArmedPowerUp() is what makes them active.
        EXPECT_EQ(GameWorld::armedPowerUp, kind) << kind;
        EXPECT_EQ(GameWorld::activePowerUp, -1) << kind;
    }
}

TEST_F(WorldPowerUps, NextListedPowerUpWrapsAtTheTerminatorAndTheEnd) {
    struct Case {
        const char* what;
        std::vector<uint8_t> list;  // empty places 0xFF; a full list has none
        int32_t start;
        std::vector<int32_t> kinds;
    } cases[] = {
        {"from the level start", {3, 5}, -1, {3, 5, 3, 5}},
        {"from the class's 0", {3, 5}, 0, {5, 3}},
        {"an empty list", {}, -1, {0, 0, 0}},
        {"a cursor out of the list", {3, 5}, 40, {3, 5}},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::levelPowerUps.fill(0xFF);
        std::copy(c.list.begin(), c.list.end(), GameWorld::levelPowerUps.begin());
        // The cursor advances first and then reads. From 0 in {3, 5} it goes to place 1 and gives
        // 5, then meets 0xFF at place 2, wraps and gives 3. A cursor of 40 starts again at place
        // 0, and an empty list gives kind 0 each time.
        GameWorld::levelPowerUpIndex = int8_t(c.start);
        std::vector<int32_t> got;
        for (size_t i = 0; i < c.kinds.size(); ++i) got.push_back(GameWorld::nextListedPowerUp());
        EXPECT_EQ(got, c.kinds) << c.what;
    }

    // A list without its terminator wraps at the end of the 32 places.
    SetUp();
    for (size_t i = 0; i < 32; ++i) GameWorld::levelPowerUps[i] = uint8_t(i % 9);
    // From 30 the cursor goes to 31, the last place, where 31 % 9 = 4. The next step would be 32,
    // so it wraps to place 0.
    GameWorld::levelPowerUpIndex = 30;
    EXPECT_EQ(GameWorld::nextListedPowerUp(), 31 % 9);
    EXPECT_EQ(GameWorld::nextListedPowerUp(), 0);
    EXPECT_EQ(GameWorld::levelPowerUpIndex, 0);
    EXPECT_EQ(GameWorld::nextListedPowerUp(), 1);
}

TEST_F(WorldPowerUps, FireBeamPopsTheNearestBubbleOnTheAimLine) {
    // Aim straight up from (200, 400): u = (0, -499).
    bubble(200, 500, RED);                   // behind the launcher
    bubble(240, 300, RED);                   // 40 px off the line
    Entity& first = bubble(210, 300, RED);   // 10 px off, 10100 px^2 away
    Entity& tie = bubble(190, 300, BLUE);    // as far: the first found wins
    Entity& far = bubble(200, 200, GREEN);
    // A duration of -1 marks lightning that has not fired yet. The first beam sets it to 2700 and
    // restarts the clock, which is why 300 becomes 0 below.
    GameWorld::powerUpDuration = -1;
    GameWorld::powerUpClock = 300;

    GameWorld::fireBeam();
    EXPECT_FALSE(first.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_TRUE(tie.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(GameWorld::bubblesPopped, 1);
    EXPECT_EQ(view.named("spawnEffects"), (std::vector<ViewCall>{
                                              {"spawnEffects", {(RED << 8) | 4, 210, 300, 10, 1, 1}},
                                              {"spawnEffects", {18, 210, 300, 5, 1, 1}},
                                          }));
    // (10, -100) is 104 long: 104 * 2000 / 500 = 416 ms.
    EXPECT_EQ((std::array{GameWorld::beams[0], GameWorld::beams[1], GameWorld::beams[2], GameWorld::beams[3],
                          GameWorld::beams[4], GameWorld::beams[5], GameWorld::beams[6]}),
              (std::array{1, 200, 400, 210, 300, 416, 416}));
    // A beam record has seven fields: an in-use mark, start x and y, end x and y, and the time
    // twice. The length 104 is an approximation, as the exact one is about 100.5.
    EXPECT_EQ(GameWorld::powerUpDuration, 2700);
    EXPECT_EQ(GameWorld::powerUpClock, 0);
    EXPECT_EQ(view.impactTimer, 200);
    EXPECT_EQ(GameWorld::launcherKick, 500);

    // The next beam takes the next record and starts from the recoiling
    // launcher: (30 * 4093) >> 12 = 29 px lower.
    GameWorld::powerUpClock = 1000;
    GameWorld::fireBeam();
    // With the first bubble gone, the one that lost the tie is now the nearest. The duration is no
    // longer -1, so this beam leaves the clock at 1000, while impactTimer gains another 200.
    EXPECT_FALSE(tie.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(GameWorld::beams[7], 1);
    EXPECT_EQ(GameWorld::beams[9], 429);
    EXPECT_EQ(GameWorld::powerUpClock, 1000);
    EXPECT_EQ(view.impactTimer, 400);
    GameWorld::fireBeam();
    // The third beam reaches the last bubble on the line. The ones behind the launcher and 40 px
    // to the side are not candidates.
    EXPECT_FALSE(far.hasFlags(Entity::FLAG_IN_PLAY));
}

TEST_F(WorldPowerUps, AMissingBeamRunsPastTheLevel) {
    GameWorld::aimAngle = 128 << 16;  // to the right; nothing there
    // Straight above the launcher, so it is off the line once the aim is a quarter turn to the
    // right (128 of 512 steps).
    bubble(200, 300, RED);
    GameWorld::fireBeam();
    // 2 * max(400, 600) = 1200 px along the aim: (4093 * 1200) >> 12 = 1199
    // across, (161 * 1200) >> 12 = 47 up; 1218 long, 4872 ms.
    EXPECT_EQ((std::array{GameWorld::beams[0], GameWorld::beams[1], GameWorld::beams[2], GameWorld::beams[3],
                          GameWorld::beams[4], GameWorld::beams[5], GameWorld::beams[6]}),
              (std::array{1, 200, 400, 1399, 353, 4872, 4872}));
    EXPECT_EQ(GameWorld::bubblesPopped, 0);

    // With every record in use the beam still pops but is not recorded.
    SetUp();
    // Any mark other than 0 keeps a record busy, so 2 in the first field of each one leaves no
    // free record.
    for (int32_t b = 0; b < GameWorld::BEAMS; ++b) GameWorld::beams[size_t(b * GameWorld::BEAM_FIELDS)] = 2;
    const auto before = GameWorld::beams;
    Entity& target = bubble(200, 300, RED);
    GameWorld::fireBeam();
    EXPECT_FALSE(target.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(GameWorld::beams, before);
}

TEST_F(WorldPowerUps, ReachAndBurstRing) {
    GameWorld::powerUpReach = 320;
    struct Case {
        int32_t clock, reach;
    } reaches[] = {{0, 0}, {375, 160}, {750, 320}, {2000, 320}};
    for (const Case& c : reaches) {
        GameWorld::powerUpClock = c.clock;
        // The reach grows evenly over 750 ms and then stays: 320 * 375 / 750 = 160, and 2000 ms
        // still gives 320.
        EXPECT_EQ(GameWorld::powerUpReachNow(), c.reach) << c.clock;
    }

    GameWorld::burstX = 100 * PX;
    GameWorld::burstY = 200 * PX;
    GameWorld::powerUpDuration = 1400;
    // Opening: (1000 * 85 - 68000) / 600 = 28 px; open past the duration: 102.
    for (auto [clock, ring] : {std::pair{1000, 28}, std::pair{1500, 102}}) {
        // By the opening formula the ring starts from 0 at clock 800, as 800 * 85 = 68000, and
        // gets to 85 at 1400. Past the duration it is a fixed 102.
        GameWorld::powerUpClock = clock;
        EXPECT_EQ(GameWorld::burstPointX(0), 100 * PX) << clock;
        // The sine table peaks at 4093, not 4096, so the shift loses a pixel: 28 gives 27 and 102
        // gives 101.
        EXPECT_EQ(GameWorld::burstPointY(0), (200 - ((ring * 4093) >> 12)) * PX) << clock;
        // Point 1 a third of a turn on (angle 170).
        EXPECT_EQ(GameWorld::burstPointX(1), (100 + ((ring * GameWorld::sin512(170)) >> 12)) * PX) << clock;
        // The vertical part reads the sine a quarter turn ahead, 170 + 128 = 298, which makes it a
        // cosine. It is subtracted because y grows downwards.
        EXPECT_EQ(GameWorld::burstPointY(1), (200 - ((ring * GameWorld::sin512(298)) >> 12)) * PX) << clock;
    }
}

}  // namespace
}  // namespace worldtest
