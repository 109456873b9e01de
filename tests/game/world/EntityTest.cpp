/*
 * Checks how single entities are spawned, moved, bounced, measured and pushed by the flow. A test
 * places entities through the helpers spawn, bubble, shot and link, sets their fields, calls one
 * of the static Entity functions and compares whole fixed-point results. Velocity is read as the
 * difference between x and prevX (or y and prevY), so a step is judged by both the position and
 * the previous position it leaves. Much of the input and output passes through static members of
 * GameWorld, EntityPool and Entity, which must be set before the call that reads them. Loops over
 * cases run SetUp again where leftovers would disturb the next case.
 */
#include <gtest/gtest.h>

#include "WorldScene.h"

namespace worldtest {
namespace {

constexpr int32_t PX = 65536;  // one pixel in 16.16

using WorldEntities = WorldScene;

TEST_F(WorldEntities, SpawnSetsUpEachType) {
    // Set to an unusual value before the spawn, so that 77 on the circle can only come from this
    // static. The rectangle below has 256 in spite of it.
    Entity::defaultStrength = 77;
    Entity& circle = spawn(Entity::TYPE_CIRCLE, 1000);
    // Only the range is checked, so the test holds whichever of the six colours the spawn picks.
    EXPECT_GE(circle.kind, 1);
    EXPECT_LE(circle.kind, 6);
    EXPECT_EQ(circle.radius, 17);
    EXPECT_EQ(circle.flags, 0x21);
    EXPECT_EQ(circle.strength, 77);
    EXPECT_EQ(circle.mass, 1000);
    EXPECT_EQ(circle.chainDepth, 1);
    EXPECT_TRUE(circle.blocksShots);

    Entity& rect = spawn(Entity::TYPE_RECTANGLE, 5000);
    EXPECT_EQ(rect.radius, 120);
    EXPECT_EQ(rect.height, 30);
    // The circle's 0x21 with bit 0x4 added.
    EXPECT_EQ(rect.flags, 0x25);
    EXPECT_EQ(rect.strength, 256);
    EXPECT_EQ(rect.mass, 100);  // the mass argument is ignored

    Entity& arena = spawn(Entity::TYPE_ARENA, 300);
    EXPECT_EQ(arena.mass, 300);
    EXPECT_EQ(arena.radius, 17);
    EXPECT_EQ(arena.kind, 0);

    Entity& plain = spawn(Entity::TYPE_PLAIN, 300);
    EXPECT_EQ(plain.mass, 100);
    EXPECT_EQ(plain.radius, 0);

    // Serials and groups run on; each spawn is its own group.
    EXPECT_EQ(rect.serial, circle.serial + 1);
    // arena is the spawn right after rect, so a step of exactly one shows that no group number is
    // shared or skipped.
    EXPECT_EQ(arena.group, rect.group + 1);
}

TEST_F(WorldEntities, TargetColourSurvivesTheSlotBeingSpawnedAgain) {
    Entity& e = bubble(10, 10);
    e.targetColour = 5;
    e.kind = 3;
    // Only the count goes back; the slot's fields are left as they were. The next spawn therefore
    // reuses the memory of e, and each field has either been written by the spawn or still has its
    // old value.
    EntityPool::entityCount = 0;  // the slot is free again (as after a removal)
    Entity& again = spawn(Entity::TYPE_CIRCLE, 1000);
    // The checks below mean something only if the spawn really took the same slot, so the test
    // stops here otherwise.
    ASSERT_EQ(&again, &e);
    EXPECT_EQ(again.targetColour, 5);
    EXPECT_EQ(again.popState, 0);
}

TEST_F(WorldEntities, StepClampsDampsAndFliesFree) {
    struct Case {
        const char* what;
        int32_t vx, vy;
        bool flying, linked;
        int32_t expectVx, expectVy;
    } cases[] = {
        // 6 px a step is cut to 350000 before the 254/256 damping.
        {"resting, too fast", 6 * PX, -6 * PX, false, false, (350000 * 254) >> 8, (-350000 * 254) >> 8},
        {"resting, 1 px", PX, 0, false, false, (PX * 254) >> 8, 0},
        {"free flight keeps its speed", 6 * PX, -6 * PX, true, false, 6 * PX, -6 * PX},
        {"flying while linked is damped", 6 * PX, 0, true, true, (350000 * 254) >> 8, 0},
    };
    for (const Case& c : cases) {
        // gtest runs SetUp once per test, so the loop calls it itself to begin each case from the
        // fixture's starting state.
        SetUp();
        Entity& e = bubble(100, 100);
        // The link is what separates the last two kinds of case: a flying entity escapes clamp and
        // damping only while nothing is linked to it.
        if (c.linked) link(e, bubble(200, 200));
        e.setFlags(Entity::FLAG_FLYING, c.flying);
        e.setVelocity(c.vx, c.vy);
        // Read after the velocity is set. The step has to move this position into prevX, which
        // makes x - prevX the distance travelled in this very step.
        const int32_t oldX = e.x;
        Entity::step(e);
        EXPECT_EQ(e.prevX, oldX) << c.what;
        EXPECT_EQ(e.x - e.prevX, c.expectVx) << c.what;
        EXPECT_EQ(e.y - e.prevY, c.expectVy) << c.what;
    }
}

TEST_F(WorldEntities, StepAppliesForceOverMassAndLeavesFixedEntitiesAlone) {
    Entity& e = bubble(100, 100);  // mass 1000: 65536 / 1000 = 65
    e.forceX = 100000;
    e.forceY = -100000;
    Entity::step(e);
    // 100000 * 65 = 6500000, shifted right by 16 gives 99. The negative force below gives -100, as
    // the shift rounds down.
    EXPECT_EQ(e.x - (100 << 16), (100000 * 65) >> 16);
    EXPECT_EQ(e.y - (100 << 16), (-100000 * 65) >> 16);

    Entity& wall = bubble(50, 50);
    wall.setFlags(Entity::FLAG_FIXED, true);
    wall.forceX = 1 << 20;
    wall.setVelocity(3 * PX, 0);
    // A full copy taken after the force and the velocity are set. Either of them would move a free
    // entity, so equal x and prevX show that the step changed neither.
    const Entity before = wall;
    Entity::step(wall);
    EXPECT_EQ(wall.x, before.x);
    EXPECT_EQ(wall.prevX, before.prevX);

    // A mass of 0 from level data does not divide by zero.
    Entity& weightless = bubble(10, 10);
    weightless.mass = 0;
    weightless.forceX = 1;
    Entity::step(weightless);
    // The result equals that of a mass of 1: 65536 / 1 = 65536, and (1 * 65536) >> 16 = 1.
    EXPECT_EQ(weightless.x, (10 << 16) + 1);
}

TEST_F(WorldEntities, PendulumSwingsFromItsAnchorAndIgnoresForces) {
    Entity& e = bubble(200, 100, Entity::KIND_ANCHOR);
    e.motion = Entity::MOTION_PENDULUM;
    e.motionParams = {85, 125, 85};
    e.motionParamCount = Entity::MOTION_PARAMS;
    e.forceX = 1 << 24;
    e.forceY = 1 << 24;
    GameWorld::levelClock = 0;
    Entity::step(e);
    // Angle 0: hanging straight below, (161 * 85) >> 12 = 3 across and
    // (-4008 * 85) >> 12 = -84 up, i.e. 84 down.
    EXPECT_EQ(px(e), 203);
    EXPECT_EQ(py(e), 184);
    // For a pendulum prevX holds the anchor, not the last position. If a step wrote the current x
    // into it, as it does for other entities, the anchor would wander.
    EXPECT_EQ(e.prevX, 200 << 16);
    // The position is computed from the clock and the anchor, not added up, so a second step at
    // the same clock must give the same place.
    Entity::step(e);
    EXPECT_EQ(px(e), 203);

    GameWorld::levelClock = 1500;
    Entity::step(e);
    EXPECT_NE(px(e), 203);
    EXPECT_EQ(e.prevX, 200 << 16);

    // Too few parameters, or another motion: the entity stays put.
    for (auto [motion, count] : {std::pair{1, 2}, std::pair{2, 10}}) {
        Entity& still = bubble(50, 60);
        still.motion = motion;
        still.motionParams = {85, 125, 85};
        still.motionParamCount = count;
        // Five pixels a step would be plain to see. An entity with a motion set does not fall back
        // to ordinary movement when that motion cannot run.
        still.setVelocity(5 * PX, 0);
        Entity::step(still);
        EXPECT_EQ(px(still), 50);
    }
}

TEST_F(WorldEntities, GrowingBubbleReachesFullSizeWithItsLinks) {
    Entity& small = bubble(100, 100);
    small.radius = 12;
    small.popState = 1;
    // The radius follows 17 - countdown * 5 / 25 in whole numbers: 12 at 25, 13 at 24 and 17 at 0.
    small.popCountdown = 25;
    Entity& big = bubble(129, 100);
    Entity& far = bubble(300, 300);
    BubbleLink& toBig = link(small, big);
    BubbleLink& longLink = link(small, far);
    // Longer than 34, two full radii of 17, which is the least length a link of the grown bubble
    // ends up with.
    longLink.restLength = 40;
    BubbleLink& other = link(big, far);
    other.restLength = 20;

    Entity::step(small);
    EXPECT_EQ(small.radius, 13);  // 17 - 24 * 5 / 25
    for (int i = 1; i < 25; ++i) Entity::step(small);
    EXPECT_EQ(small.popCountdown, 0);
    // The countdown reaching 0 does not finish the growth. That takes one more step, and until
    // then the links keep their old lengths, here the 29 pixels between x 100 and x 129.
    EXPECT_EQ(small.popState, 1);
    EXPECT_EQ(toBig.restLength, 29);

    Entity::step(small);
    EXPECT_EQ(small.popState, 0);
    EXPECT_EQ(small.popCountdown, 0);
    EXPECT_EQ(small.radius, 17);
    EXPECT_EQ(toBig.restLength, 34);
    EXPECT_EQ(longLink.restLength, 40);  // already long enough
    EXPECT_EQ(other.restLength, 20);     // does not hold the bubble
}

TEST_F(WorldEntities, FlightEndsAfterSixtySteps) {
    Entity& s = shot(100, 100, 2);
    // Fifty-nine steps stop just short of the limit, so the next single step pins the exact one on
    // which the shot leaves play.
    for (int i = 0; i < 59; ++i) Entity::step(s);
    EXPECT_TRUE(s.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_TRUE(view.calls.empty());
    Entity::step(s);
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
    // The event carries the position in 16.16 and then the shot's colour 2. The shot was given no
    // velocity, so it is still where it was placed.
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{{"playGameEvent", {3, 100 << 16, 100 << 16, 2, 0, 0}}}));

    // A colourless node pops silently.
    view.calls.clear();
    Entity& node = shot(10, 10, Entity::KIND_NODE);
    for (int i = 0; i < 60; ++i) Entity::step(node);
    EXPECT_FALSE(node.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(WorldEntities, LandingBubbleRestsAtFlightEnd) {
    for (bool spawner : {false, true}) {
        SetUp();
        GameWorld::hasType5Spawner = spawner;
        Entity& s = shot(100, 100);
        // State 5 marks a shot that is to stay: when the flight time runs out it loses the flying
        // flag but remains in play and sends no event. The state it goes on to depends on the
        // spawner flag.
        s.popState = 5;
        for (int i = 0; i < 60; ++i) Entity::step(s);
        EXPECT_TRUE(s.hasFlags(Entity::FLAG_IN_PLAY));
        EXPECT_FALSE(s.hasFlags(Entity::FLAG_FLYING));
        EXPECT_EQ(s.popState, spawner ? 9 : 0);
    }
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(WorldEntities, StraightShotPowerUpKeepsTheProjectileFlying) {
    GameWorld::activePowerUp = 3;
    Entity& s = shot(100, 100);
    Entity& other = bubble(200, 200);
    // Flying as well, but not the entity the world holds as its projectile. After 100 steps, well
    // past the limit of 60, it must be gone, so the power-up goes by identity and not by the flag.
    other.setFlags(Entity::FLAG_FLYING, true);
    for (int i = 0; i < 100; ++i) {
        Entity::step(s);
        Entity::step(other);
    }
    EXPECT_TRUE(s.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_FALSE(other.hasFlags(Entity::FLAG_IN_PLAY));  // not the projectile
}

TEST_F(WorldEntities, PopStateCounters) {
    Entity& delayed = bubble(40, 50);
    delayed.popState = 6;
    // With -2 the first step still leaves the bubble in play and the second removes it.
    delayed.popCountdown = -2;
    Entity::step(delayed);
    EXPECT_TRUE(delayed.hasFlags(Entity::FLAG_IN_PLAY));
    Entity::step(delayed);
    EXPECT_FALSE(delayed.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{{"playGameEvent", {4, 40 << 16, 50 << 16, 0, 0, 0}}}));

    Entity& recolour = bubble(10, 10, 1);
    recolour.popState = 4;
    // A countdown of 1 takes three steps: two keep the old colour, the third puts in targetColour
    // and returns the state to 0.
    recolour.popCountdown = 1;
    recolour.targetColour = 5;
    Entity::step(recolour);
    Entity::step(recolour);
    EXPECT_EQ(recolour.kind, 1);
    Entity::step(recolour);
    EXPECT_EQ(recolour.kind, 5);
    EXPECT_EQ(recolour.popState, 0);

    // Fading and stunned bubbles count but do not move.
    for (int state : {7, 8}) {
        Entity& held = bubble(70, 70);
        held.popState = int8_t(state);
        held.popCountdown = 10;
        held.sparkTimer = 10;
        held.setVelocity(3 * PX, 0);
        Entity::step(held);
        EXPECT_EQ(px(held), 70) << state;
        EXPECT_EQ(held.popCountdown, 9) << state;
        // Only state 8 runs the spark timer as well; in state 7 it stays at 10.
        EXPECT_EQ(held.sparkTimer, state == 8 ? 9 : 10) << state;
    }

    Entity& flier = shot(0, 0);
    Entity::step(flier);
    EXPECT_EQ(flier.flyCooldown, 5);
    flier.setFlags(Entity::FLAG_FLYING, false);
    // Counting down by one a step, seven steps would take 5 to -2, so a result of 0 also shows
    // that the cooldown stops there.
    for (int i = 0; i < 7; ++i) Entity::step(flier);
    EXPECT_EQ(flier.flyCooldown, 0);
}

TEST_F(WorldEntities, BounceReflectsByRestitution) {
    struct Case {
        const char* what;
        int32_t restitution;
        bool freeShot;
        int32_t expectVy;
    } cases[] = {
        {"full restitution", 256, false, -4 * PX},
        {"wall strength 128", 128, false, -2 * PX},
        {"dead wall", 0, false, 0},
        {"a free shot always bounces fully", 128, true, -4 * PX},
    };
    for (const Case& c : cases) {
        SetUp();
        Entity& e = bubble(100, 100);
        e.setFlags(Entity::FLAG_FLYING, c.freeShot);
        e.setVelocity(3 * PX, 4 * PX);
        EntityPool::normalX = 0;
        // The normal has length 256 for 1.0 and points up, since y grows downwards. bounce takes
        // the normal and the contact point from these statics, not as arguments, so they must be
        // set before the call.
        EntityPool::normalY = -256;
        EntityPool::contactX = e.x;
        EntityPool::contactY = e.y - 2 * PX;
        Entity::bounce(e, c.restitution);
        EXPECT_EQ(e.y, (98 << 16)) << c.what;
        EXPECT_EQ(e.x - e.prevX, 3 * PX) << c.what;  // along the surface unchanged
        // Only the part along the normal is scaled: 4 pixels at 128 / 256 come back as -2, while
        // the 3 pixels along x stay even at restitution 0.
        EXPECT_EQ(e.y - e.prevY, c.expectVy) << c.what;
    }

    // A fixed entity is not moved to the contact.
    Entity& fixedOne = bubble(10, 10);
    fixedOne.setFlags(Entity::FLAG_FIXED, true);
    EntityPool::contactY = 0;
    Entity::bounce(fixedOne, 256);
    EXPECT_EQ(py(fixedOne), 10);
}

TEST_F(WorldEntities, BoundsAndStrictOverlap) {
    Entity& c = bubble(100, 50);
    c.radius = 10;
    Entity::measureBounds(c);
    // A circle is placed by its centre: 100 - 10 = 90, 50 - 10 = 40, and the box is two radii
    // wide. The rectangle below is placed by its top left corner, and the arena covers the whole
    // level.
    EXPECT_EQ((std::array{Entity::boxX, Entity::boxY, Entity::boxW, Entity::boxH}), (std::array{90, 40, 20, 20}));

    Entity& r = spawn(Entity::TYPE_RECTANGLE, 0);
    r.setPosition(5, 6);
    Entity::measureBounds(r);
    EXPECT_EQ((std::array{Entity::boxX, Entity::boxY, Entity::boxW, Entity::boxH}), (std::array{5, 6, 120, 30}));

    GameWorld::levelWidth = 640;
    GameWorld::levelHeight = 480;
    Entity::measureBounds(spawn(Entity::TYPE_ARENA, 100));
    EXPECT_EQ((std::array{Entity::boxX, Entity::boxY, Entity::boxW, Entity::boxH}), (std::array{0, 0, 640, 480}));

    Entity::measureBounds(spawn(Entity::TYPE_PLAIN, 100));  // leaves the registers
    EXPECT_EQ(Entity::boxW, 640);

    Entity::boxX = 0, Entity::boxY = 0, Entity::boxW = 10, Entity::boxH = 10;
    struct Case {
        int32_t x, y, w, h;
        bool overlaps;
    } cases[] = {
        {5, 5, 10, 10, true}, {10, 0, 5, 5, false}, {-5, 0, 5, 5, false}, {0, 10, 5, 5, false},
        {9, 9, 1, 1, true},   {2, 2, 1, 1, true},   {-5, -5, 30, 30, true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Entity::overlapsBounds(k.x, k.y, k.w, k.h), k.overlaps) << k.x << "," << k.y;
        EXPECT_EQ(Entity::rectsOverlap(k.x, k.y, k.w, k.h, 0, 0, 10, 10), k.overlaps) << k.x << "," << k.y;
    }
}

TEST_F(WorldEntities, FlowPushesByCellAndMass) {
    EXPECT_EQ(EntityPool::flowAtX(10, 10), 0);  // no field built yet
    EXPECT_EQ(EntityPool::flowAtY(-10, 5000), 0);

    EntityPool::flowColumns = 2;
    EntityPool::flowRows = 2;
    // Two values for each cell, x then y, row after row. Point (20, 5) is column 1 of row 0,
    // entries 3 and 4; (-50, 999) is clamped to column 0 of row 1, whose x entry is 5.
    EntityPool::flowField = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(EntityPool::flowAtX(20, 5), 3);
    EXPECT_EQ(EntityPool::flowAtY(20, 5), 4);
    EXPECT_EQ(EntityPool::flowAtX(-50, 999), 5);  // clamped into the field
    EXPECT_EQ(EntityPool::flowAtY(999, 999), 8);

    Entity& drifting = bubble(20, 5);
    Entity::applyFlow(drifting);
    // Flow times mass, 3 * 1000. As step divides the force by the mass, heavy and light entities
    // drift about alike.
    EXPECT_EQ(drifting.forceX, 3000);
    EXPECT_EQ(drifting.forceY, 4000);

    Entity& fixedOne = bubble(20, 5);
    fixedOne.setFlags(Entity::FLAG_FIXED, true);
    Entity& freeShot = shot(20, 5);
    Entity& linkedShot = shot(20, 5);
    link(linkedShot, bubble(0, 0));
    for (Entity* e : {&fixedOne, &freeShot}) {
        Entity::applyFlow(*e);
        EXPECT_EQ(e->forceX, 0);
    }
    Entity::applyFlow(linkedShot);
    EXPECT_EQ(linkedShot.forceX, 3000);
    GameWorld::activePowerUp = 3;  // the projectile is linkedShot now
    // Without this the 3000 from the call before would still be there and hide whether the second
    // call added anything.
    linkedShot.clearForce();
    Entity::applyFlow(linkedShot);
    EXPECT_EQ(linkedShot.forceX, 0);
}

}  // namespace
}  // namespace worldtest
