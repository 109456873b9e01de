/*
 * Drives GameWorld::physicsStep() on small hand-built scenes and checks the positions, links and
 * flags that result. A test places entities and links through the fixture, sets the level mode and
 * its parameters, and then passes in frame times. The step adds each to physicsClock and runs one
 * 33 ms substep for as long as more than 33 ms are waiting, so a frame of 34 on an empty clock
 * gives exactly one substep and leaves 1. The world and pools are static, so tests with several
 * scenes call SetUp() between them.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "WorldScene.h"

namespace worldtest {
namespace {

using world::EntityHandle;

class WorldPhysics : public WorldField {
protected:
    // Both values are set alike, so the smoothing has no gap to close and the progress stays at p
    // during the step.
    static void progressAt(int32_t p) { GameWorld::specialProgress = GameWorld::advanceBudget = p; }
};

// The comparison is strict: 33 ms alone run nothing and stay in the clock. For {40, 27}, 40 runs
// one substep and leaves 7, then 7 + 27 = 34 runs another and leaves 1.
TEST_F(WorldPhysics, SubstepsOf33MillisecondsCarryTheRest) {
    struct Case {
        std::vector<int32_t> frames;
        int32_t substeps;
        int32_t left;
    };
    const std::vector<Case> cases = {
        {{40}, 1, 7}, {{27}, 0, 27}, {{47}, 1, 14}, {{40, 27}, 2, 1}, {{33}, 0, 33}, {{20, 20, 20, 20}, 2, 14},
        {{100}, 3, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        // A resting bubble counts every step it takes.
        Entity& e = bubble(200, 200);
        for (int32_t dt : c.frames) GameWorld::physicsStep(dt);
        EXPECT_EQ(e.sparkTimer, c.substeps) << c.frames.size() << " frames from " << c.frames[0];
        EXPECT_EQ(GameWorld::physicsClock, c.left) << c.frames.size() << " frames from " << c.frames[0];
    }
}

// A small cluster hanging from an anchor in a flow, a chain and a shot.
struct Snapshot {
    // Serial, position, previous position and flags, in pool order, so two runs that end with the
    // same entities in a different order do not compare equal.
    std::vector<std::array<int32_t, 6>> entities;
    int32_t clock;
    bool clusterFlag;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Each split must reach the same nine substeps with 3 ms left. In {7, 26, 1, 99, 167} the first
// two frames add up to 33 and run nothing, the third makes 34 and runs one, and the last two run
// three and five.
TEST_F(WorldPhysics, ATimeSplitTwoWaysGivesOneState) {
    const auto run = [this](const std::vector<int32_t>& frames) {
        SetUp();
        EntityPool::flowColumns = EntityPool::flowRows = 1;
        EntityPool::flowField = {3, 40};
        GameWorld::contactTermK = 7;
        GameWorld::contactTermL = 12;
        Entity& top = anchor(200, 60);
        Entity& a = bubble(200, 94, 1);
        Entity& b = bubble(226, 118, 2);
        link(top, a);
        link(a, b);
        bubble(180, 300, 3);
        EntityPool::spawnChain(40, 200, 120, 200, 4);
        Entity& s = shot(150, 420, 4);
        s.setVelocity(2 << 16, -(5 << 16));
        for (int32_t dt : frames) GameWorld::physicsStep(dt);
        Snapshot snap{{}, GameWorld::physicsClock, EntityPool::clusterFlag};
        for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
            const Entity& e = *EntityPool::entities[size_t(i)];
            snap.entities.push_back({e.serial, e.x, e.y, e.prevX, e.prevY, e.flags});
        }
        return snap;
    };
    const Snapshot whole = run({300});
    EXPECT_EQ(run({100, 200}), whole);
    EXPECT_EQ(run({7, 26, 1, 99, 167}), whole);
    // Only six substeps fit into 200 ms. Without this check a scene in which nothing moves would
    // pass the comparisons above.
    EXPECT_NE(run({200}), whole);  // the scene does move
}

// The shot is spawned first and the attracted bubble second, so the direction of the pass decides
// whether the bubble's own step comes before or after the pull.
TEST_F(WorldPhysics, TheEntityPassRunsForwardsAndBackwardsInTurn) {
    // An attracting shot sets the forces of its colour; the attracted bubble's
    // own step clears them again only when it comes later in the pass.
    EntityPool::flowStrength = 300;
    Entity& painter = bubble(100, 100, 3);
    painter.setFlags(Entity::FLAG_ATTRACTS | Entity::FLAG_FIXED, true);
    Entity& o = bubble(200, 100, 3);
    ASSERT_FALSE(EntityPool::clusterFlag);
    GameWorld::physicsStep(34);  // backwards: o first, then the pull
    EXPECT_TRUE(EntityPool::clusterFlag);
    EXPECT_LT(o.forceX, 0);
    // The step before left 1 ms in the clock, so 33 more make 34 and run exactly one substep, in
    // the other direction.
    GameWorld::physicsStep(33);  // forwards: the pull, then o steps and clears
    EXPECT_FALSE(EntityPool::clusterFlag);
    EXPECT_EQ(o.forceX, 0);
    EXPECT_LT(o.x, 200 << 16);
}

TEST_F(WorldPhysics, RigidLinksCorrectBothEndsOrTheFreeOneFully) {
    // Ends 50 pixels apart, rest 34: q = (34^2 << 8) / (50^2 + 34^2) = 80,
    // the correction (80 - 128) * 50 << 8 along the link.
    const int32_t correction = (80 - 128) * 50 << 8;
    {
        Entity& a = anchor(100, 100);
        Entity& b = bubble(150, 100);
        link(a, b);
        GameWorld::physicsStep(34);
        EXPECT_EQ(a.x, 100 << 16);
        EXPECT_EQ(b.x, (150 << 16) + correction);
        EXPECT_EQ(b.y, 100 << 16);
    }
    {
        SetUp();
        Entity& a = bubble(100, 100);
        Entity& b = bubble(150, 100);
        link(a, b);
        GameWorld::physicsStep(34);
        EXPECT_EQ(a.x, (100 << 16) - correction);
        EXPECT_EQ(b.x, (150 << 16) + correction);
    }
    {
        SetUp();
        Entity& a = anchor(100, 100);
        Entity& b = anchor(150, 100);
        link(a, b);
        GameWorld::physicsStep(34);
        EXPECT_EQ(a.x, 100 << 16);
        EXPECT_EQ(b.x, 150 << 16);
    }
}

// The integer division comes before the factor 100: 6656 / 50 is 133, hence 13300. The whole
// correction is -665000 in 16.16, about -10.1 pixels, shared between the ends by inverse mass.
TEST_F(WorldPhysics, SpringLinksShareTheCorrectionByMass) {
    // d = A - B = -50, rest 24: f = ((50 - 24) << 8) / 50 * 100 = 13300.
    const int32_t correction = -50 * 13300;
    struct Case {
        bool aFixed;
        int32_t massA, massB;
        int32_t moveA, moveB;
    };
    // The inverse masses are truncated to 65 and 655. In the last case the light end therefore
    // takes 655 / 720 of the correction and the heavy one 65 / 720.
    const int32_t wHeavy = 65536 / 1000, wLight = 65536 / 100;
    // Fixing one end does not pass its share on: b still moves by only half, about 5 pixels, when
    // a is held.
    const std::vector<Case> cases = {
        {true, 1000, 1000, 0, correction * wHeavy / (2 * wHeavy)},
        {false, 1000, 1000, -(correction * wHeavy / (2 * wHeavy)), correction * wHeavy / (2 * wHeavy)},
        {false, 1000, 100, -(correction * wHeavy / (wHeavy + wLight)), correction * wLight / (wHeavy + wLight)},
    };
    for (const Case& c : cases) {
        SetUp();
        Entity& a = bubble(100, 100);
        Entity& b = bubble(150, 100);
        a.setFlags(Entity::FLAG_FIXED, c.aFixed);
        a.mass = c.massA;
        b.mass = c.massB;
        BubbleLink* l = EntityPool::newLink(BubbleLink::TYPE_CHAIN, 24);
        l->linkEntities(a, b);
        GameWorld::physicsStep(34);
        EXPECT_EQ(a.x - (100 << 16), c.moveA) << c.massB;
        EXPECT_EQ(b.x - (150 << 16), c.moveB) << c.massB;
    }
}

TEST_F(WorldPhysics, ChainLinksOfLevelMode4StretchWithTheAdvance) {
    struct Case {
        int32_t chainParam, progress, rest;
    };
    // rest = r + (2r * chainParam / 128 (towards zero)) * p >> 16, r = 12.
    const std::vector<Case> cases = {{64, 0x8000, 18}, {64, 0, 12}, {64, 0x10000, 24}, {-5, 0x10000, 12}};
    for (const Case& c : cases) {
        SetUp();
        GameWorld::levelMode = 4;
        GameWorld::chainParam = c.chainParam;
        progressAt(c.progress);
        EntityPool::spawnChain(100, 100, 200, 100, 2);
        GameWorld::physicsStep(34);
        EXPECT_EQ(EntityPool::links[0]->restLength, c.rest) << c.chainParam << " at " << c.progress;
    }
}

// Distance and rest length are both 0, so the rigid link's divisor, the sum of their squares,
// would be 0 as well. The link has to be passed over before that division.
TEST_F(WorldPhysics, ARigidLinkOfRestLength0WithCoincidingEndsIsSkipped) {
    Entity& a = bubble(100, 100);
    Entity& b = bubble(100, 100);
    BubbleLink* l = EntityPool::newLink(BubbleLink::TYPE_LINK, 0);
    l->linkEntities(a, b);
    EXPECT_NO_THROW(GameWorld::physicsStep(34));
    EXPECT_EQ(a.x, 100 << 16);
    EXPECT_EQ(b.x, 100 << 16);
}

TEST_F(WorldPhysics, RemovalKeepsBothPoolsCompact) {
    // The tables are recorded in full, including the places beyond the current counts, so that
    // lost or doubled storage slots can be found afterwards.
    std::set<Entity*> entitiesBefore(EntityPool::entities.begin(), EntityPool::entities.end());
    std::set<BubbleLink*> linksBefore(EntityPool::links.begin(), EntityPool::links.end());
    // left - a - b - c - right, both ends anchored, 34 pixels apart.
    Entity& left = anchor(100, 100);
    Entity& a = bubble(134, 100);
    Entity& b = bubble(168, 100);
    Entity& c = bubble(202, 100);
    Entity& right = anchor(236, 100);
    link(left, a);
    BubbleLink& ab = link(a, b);
    BubbleLink& bc = link(b, c);
    link(c, right);
    // b-c went earlier in the tick; its slot waits for the removal pass.
    EntityPool::removeLink(linkIndex(bc));
    ASSERT_EQ(c.attachedLinks, 1);
    b.setFlags(Entity::FLAG_IN_PLAY, false);
    // The handle is taken while b is still in the pool, to be tried again once its storage has
    // been reused.
    const EntityHandle hb = EntityPool::handleOf(&b);

    GameWorld::physicsStep(34);

    // Only b goes from the five entities. Of the four links, a-b goes because its end is gone and
    // b-c because it was already inactive.
    EXPECT_EQ(EntityPool::entityCount, 4);
    EXPECT_EQ(EntityPool::linkCount, 2);
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        EXPECT_TRUE(EntityPool::entities[size_t(i)]->hasFlags(Entity::FLAG_IN_PLAY)) << i;
        EXPECT_NE(EntityPool::entities[size_t(i)], &b) << i;
    }
    for (int32_t i = 0; i < EntityPool::linkCount; ++i) {
        EXPECT_TRUE(EntityPool::links[size_t(i)]->active) << i;
        EXPECT_NE(EntityPool::links[size_t(i)], &ab) << i;
        EXPECT_NE(EntityPool::links[size_t(i)], &bc) << i;
    }
    // The removed link is not taken off c a second time.
    EXPECT_EQ(c.attachedLinks, 1);
    EXPECT_EQ(a.attachedLinks, 1);
    // Each storage slot is still in the tables once; the removed entity's
    // slot is the next one handed out.
    EXPECT_EQ(std::set<Entity*>(EntityPool::entities.begin(), EntityPool::entities.end()), entitiesBefore);
    EXPECT_EQ(std::set<BubbleLink*>(EntityPool::links.begin(), EntityPool::links.end()), linksBefore);
    EXPECT_EQ(&spawn(Entity::TYPE_CIRCLE, 1000), &b);
    // The storage of b now belongs to a new entity, so the old handle must resolve to nothing and
    // not to the newcomer.
    EXPECT_EQ(EntityPool::resolve(hb), nullptr);
}

// A bubble of radius 17 is held between 17 and 383 across and between 17 and 463 down, in a field
// of 400 by 480. The two axes are handled independently, so the one at (4, 6) ends at (17, 17).
// Kinds 0 and 11 and fixed entities keep their place outside those limits.
TEST_F(WorldPhysics, TheBordersKeepBubblesInsideButNotNodesObstaclesOrAnchors) {
    struct Case {
        int32_t kind;
        bool fixed;
        int32_t x, y;
        int32_t wantX, wantY;
    };
    const std::vector<Case> cases = {
        {1, false, 5, 200, 17, 200},   {1, false, 395, 200, 383, 200}, {1, false, 200, 3, 200, 17},
        {1, false, 200, 470, 200, 463}, {1, false, 4, 6, 17, 17},      {0, false, 5, 200, 5, 200},
        {11, false, 5, 200, 5, 200},    {1, true, 5, 200, 5, 200},
    };
    for (const Case& c : cases) {
        SetUp();
        Entity& e = bubble(c.x, c.y, c.kind);
        e.setFlags(Entity::FLAG_FIXED, c.fixed);
        GameWorld::physicsStep(34);
        EXPECT_EQ(px(e), c.wantX) << c.kind << " at " << c.x << ", " << c.y;
        EXPECT_EQ(py(e), c.wantY) << c.kind << " at " << c.x << ", " << c.y;
    }
}

// The wall is spawned before the circle, so the contact must be found whichever of the pair comes
// first in the pool. The bubble is moving further down into the wall and must still end with its
// lower edge at or above y = 200.
TEST_F(WorldPhysics, ARectangleEarlierInThePoolStillMeetsTheCircle) {
    Entity& wall = spawn(Entity::TYPE_RECTANGLE, 10);
    wall.setPosition(100, 200);
    wall.radius = 200;
    wall.height = 20;
    Entity& e = bubble(200, 195);  // 5 pixels into the wall's top
    e.setVelocity(0, 2 << 16);
    GameWorld::physicsStep(34);
    EXPECT_LE(py(e), 200 - 17);
}

TEST_F(WorldPhysics, LevelObjectsMoveByTheSmoothedAdvance) {
    // Mode 7: from the previous position towards the object's target by p.
    GameWorld::levelMode = 7;
    progressAt(0x8000);
    Entity& o = anchor(100, 100);
    Entity& gone = anchor(300, 300);
    placeLevelObjects({&o, &gone, nullptr});
    // The targets are x, y pairs, one per place. Half progress takes the first object from (100,
    // 100) halfway to (200, 300); the second place has a target of (0, 0) but must not use it.
    GameWorld::objectTargets = {200, 300, 0, 0};  // too short for place 2
    // A handle counts as valid only while the entity's serial matches, so changing the serial
    // makes it stale without freeing the entity.
    gone.serial += 1000;  // the place's handle is stale now
    GameWorld::physicsStep(34);
    EXPECT_EQ(px(o), 150);
    EXPECT_EQ(py(o), 200);
    // The previous position remains the starting point of the move. If it followed the object,
    // each substep would cover half of the remaining way again.
    EXPECT_EQ(o.prevX, 100 << 16);
    EXPECT_EQ(px(gone), 300);
    EXPECT_EQ(GameWorld::levelObject(1), nullptr);

    // Mode 4: the first object towards the first target, the last towards
    // the second.
    SetUp();
    GameWorld::levelMode = 4;
    progressAt(0x8000);
    Entity& first = anchor(50, 100);
    Entity& mid = anchor(100, 100);
    Entity& last = anchor(150, 100);
    placeLevelObjects({&first, &mid, &last});
    GameWorld::chainTargetX0 = 10;
    GameWorld::chainTargetY0 = 60;
    GameWorld::chainTargetX1 = 250;
    // Half progress moves the first object from (50, 100) to (30, 80) and the last from x = 150 to
    // 200; the middle one has no target here and stays.
    GameWorld::chainTargetY1 = 100;
    GameWorld::physicsStep(34);
    EXPECT_EQ(px(first), 30);
    EXPECT_EQ(py(first), 80);
    EXPECT_EQ(px(mid), 100);
    EXPECT_EQ(px(last), 200);

    // Modes 0, 2 and 6: the ring's radius.
    for (int32_t mode : {0, 2, 6}) {
        SetUp();
        GameWorld::levelMode = mode;
        progressAt(0x8000);
        GameWorld::radiusStart = 80;
        GameWorld::radiusEnd = 40;
        Entity& ring = anchor(200, 200);
        ring.kind = Entity::KIND_LEVEL_OBJECT;
        placeLevelObjects({&ring});
        GameWorld::physicsStep(34);
        EXPECT_EQ(GameWorld::objectRadiusNow(), 60);
        // Halfway from 80 to 40 is 60. Mode 6 is the exception: its ring gets 40, although
        // objectRadiusNow() still answers 60.
        EXPECT_EQ(ring.radius, mode == 6 ? 40 : 60) << mode;
    }

    // Mode 3: eight floor blocks on a line through the tilt.
    SetUp();
    GameWorld::levelMode = 3;
    GameWorld::tiltParamH = 100;
    GameWorld::tiltParamI = 40;
    // The tilt of 4 pixels raises the left end and lowers the right one by that much. The
    // difference of 8 over eight blocks makes each stand one pixel lower than the one before, and
    // x is left alone.
    GameWorld::tilt = 4 << 16;
    std::vector<Entity*> floor;
    GameWorld::levelObjects.clear();
    for (int32_t k = 0; k < 8; ++k) {
        Entity& block = spawn(Entity::TYPE_RECTANGLE, 1000);
        block.setPosition(k * 51, 320);
        block.kind = Entity::KIND_LEVEL_OBJECT;
        floor.push_back(&block);
        GameWorld::levelObjects.push_back(EntityPool::handleOf(&block));
    }
    GameWorld::levelObjectCount = 8;
    GameWorld::physicsStep(34);
    // base 480 - 100 = 380, from 376 to 384 in eighths.
    for (int32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(py(*floor[size_t(k)]), 376 + k) << k;
        EXPECT_EQ(px(*floor[size_t(k)]), k * 51) << k;
    }
}

// The progress moves by at most 300 per substep, without overshooting the budget: 0 to 1000 takes
// 300, 600, 900 and then 1000. It is also kept between 0 and 0x10000, so 200 with a budget of -500
// stops at 0.
TEST_F(WorldPhysics, TheSmoothedAdvanceFollowsTheBudgetWithinItsRange) {
    struct Case {
        int32_t start, budget, substeps, want;
    };
    const std::vector<Case> cases = {
        {0, 1000, 1, 300},       {0, 1000, 4, 1000},        {1000, 0, 1, 700},
        {0, 0x30000, 400, 0x10000}, {0x10000, -500, 1, 0x10000 - 300}, {200, -500, 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::specialProgress = c.start;
        GameWorld::advanceBudget = c.budget;
        // The first frame is 34 and the rest 33, which keeps 1 ms in the clock and gives exactly
        // one substep per frame.
        for (int32_t i = 0; i < c.substeps; ++i) GameWorld::physicsStep(33 + (i == 0 ? 1 : 0));
        EXPECT_EQ(GameWorld::specialProgress, c.want) << c.start << " to " << c.budget;
    }

    // A budget run far past 1.0 leaves the objects at their targets.
    SetUp();
    GameWorld::levelMode = 7;
    // The budget is close to the largest int32_t, yet the progress must stop at 0x10000. At 300 a
    // substep that takes 219 substeps, well within the 400 frames, and the remaining ones must not
    // carry the object past its target.
    GameWorld::advanceBudget = 0x7FFF0000;
    Entity& o = anchor(100, 100);
    placeLevelObjects({&o});
    GameWorld::objectTargets = {300, 20};
    for (int32_t i = 0; i < 400; ++i) GameWorld::physicsStep(34);
    EXPECT_EQ(px(o), 300);
    EXPECT_EQ(py(o), 20);

    // The open in-play menu holds the advance and the objects.
    SetUp();
    // With the menu closed this step would bring the progress to 300.
    GameWorld::menuState = 1000;
    GameWorld::advanceBudget = 1000;
    GameWorld::physicsStep(34);
    EXPECT_EQ(GameWorld::specialProgress, 0);
}

}  // namespace
}  // namespace worldtest
