/*
 * Checks what spawners put into the world, and how spawn areas travel their paths and carry
 * bubbles. The rules work on static state in GameWorld and EntityPool: a test writes a spawner's
 * integer record and the settings, calls the rule, then reads the newest pool entry, the links and
 * the record. Tests that walk a table of scenes call SetUp again for each one, as the framework
 * runs it once per test and earlier bubbles would otherwise count in the next scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "WorldScene.h"

namespace worldtest {
namespace {

using world::EntityHandle;

class WorldSpawners : public WorldField {
protected:
    // Needs a pool that is not empty. After a refused spawn this is still the older entity, not a
    // new one.
    static Entity& lastSpawned() { return *EntityPool::entities[size_t(EntityPool::entityCount - 1)]; }
    static std::vector<int32_t> spawnKinds(int32_t spawnerIndex, int32_t n) {
        std::vector<int32_t> kinds;
        for (int32_t k = 0; k < n; ++k) {
            GameWorld::spawnBubble(spawnerIndex, nullptr);
            kinds.push_back(lastSpawned().kind);
        }
        return kinds;
    }
    static void completeWorld0Levels(int32_t n) {
        for (int32_t l = 0; l < n; ++l) GameWorld::levelRecords[size_t(l)][0] = 1;
    }
};

TEST_F(WorldSpawners, ColourSequencesStepOnePlaceABubbleAndSkipCodesByChance) {
    struct Case {
        const char* what;
        std::vector<int32_t> codes;
        bool endless;
        int32_t wave;
        int32_t kind9Skip;
        std::vector<int32_t> kinds;
    };
    // The place in the sequence steps before the code is read, so {1, 2, 3, 4} starts with 2.
    // Endless play uses just the first codes: three in wave 3, one in wave 0. A code passed over
    // hands its turn to the next: in {9, 3} with 9 skipped, 3 comes every time.
    const std::vector<Case> cases = {
        {"whole sequence", {1, 2, 3, 4}, false, 0, 0, {2, 3, 4, 1, 2, 3}},
        {"endless wave 3 uses three codes", {1, 2, 3, 4}, true, 3, 0, {2, 3, 1, 2, 3, 1}},
        {"endless wave 0 uses one", {5, 6}, true, 0, 0, {5, 5, 5}},
        {"locked multicolour moves on", {8, 2}, false, 0, 0, {2, 2, 2, 2}},
        {"code 9 always skipped", {9, 3}, false, 0, 100, {3, 3, 3}},
        {"code 9 never skipped", {9, 3}, false, 0, 0, {3, 9, 3}},
    };
    for (const Case& c : cases) {
        SetUp();
        setSpawner(0, FIELD, 100, 100, c.codes);
        GameWorld::endlessMode = c.endless;
        GameWorld::endlessWave = c.wave;
        GameWorld::kind9Skip = c.kind9Skip;
        EXPECT_EQ(spawnKinds(0, int32_t(c.kinds.size())), c.kinds) << c.what;
    }
}

TEST_F(WorldSpawners, TheSplitterCodeMarksItsBubble) {
    setSpawner(0, FIELD, 100, 100, {3, 9});
    GameWorld::spawnBubble(0, nullptr);
    EXPECT_EQ(lastSpawned().kind, 9);
    EXPECT_TRUE(lastSpawned().hasFlags(Entity::FLAG_SPLITS));
    GameWorld::spawnBubble(0, nullptr);
    EXPECT_FALSE(lastSpawned().hasFlags(Entity::FLAG_SPLITS));
}

TEST_F(WorldSpawners, MulticolourComesOnlyOnceUnlockedAndAlwaysBig) {
    auto& r = setSpawner(0, FIELD, 100, 100, {8, 2});
    r[BIG_CHANCE] = 0;
    completeWorld0Levels(6);  // the multicolour opens at level 8 of world 0
    // Passing over the locked 8 does not move the stored place, which steps just once a bubble.
    // Four bubbles take it from 0 through 1, 0, 1 back to 0, so the two spawns after the unlock
    // read place 1, then 0: 2, then 8.
    EXPECT_EQ(spawnKinds(0, 4), (std::vector<int32_t>{2, 2, 2, 2}));
    EXPECT_EQ(lastSpawned().radius, 12);

    completeWorld0Levels(7);
    EXPECT_EQ(spawnKinds(0, 2), (std::vector<int32_t>{2, 8}));
    EXPECT_EQ(lastSpawned().radius, 17);

    // A skip chance of 100 per cent passes over it all the same.
    GameWorld::multicolourSkip = 100;
    EXPECT_EQ(spawnKinds(0, 2), (std::vector<int32_t>{2, 2}));
}

TEST_F(WorldSpawners, CodesThatFailTheirChanceAreTriedInTurnUntilOneIsTaken) {
    struct Case {
        const char* what;
        std::vector<int32_t> codes;
        int32_t kind9Skip, kind10Skip;
        std::vector<int32_t> allowed;
    };
    const std::vector<Case> cases = {
        {"one code at a half chance", {9}, 50, 0, {9}},
        {"two codes at a half chance", {9, 10}, 50, 50, {9, 10}},
        {"a locked multicolour beside a rare code", {8, 10}, 0, 90, {10}},
    };
    for (const Case& c : cases) {
        SetUp();
        setSpawner(0, FIELD, 100, 100, c.codes);
        GameWorld::kind9Skip = c.kind9Skip;
        GameWorld::kind10Skip = c.kind10Skip;
        std::vector<int32_t> seen;
        for (int32_t kind : spawnKinds(0, 40)) {
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), kind), c.allowed.end()) << c.what << ": " << kind;
            if (std::find(seen.begin(), seen.end(), kind) == seen.end()) seen.push_back(kind);
        }
        EXPECT_EQ(seen.size(), c.allowed.size()) << c.what;
    }
}

TEST_F(WorldSpawners, ASequenceWithNothingToTakeGivesARandomColour) {
    // Here no code can be taken: 8 is locked, 9 and 10 are skipped at 100, and one sequence is
    // empty. Trying codes in turn has to end all the same, with a colour from 1 to 6.
    for (const std::vector<int32_t>& codes :
         {std::vector<int32_t>{8}, std::vector<int32_t>{}, std::vector<int32_t>{9, 9}, std::vector<int32_t>{8, 10}}) {
        SetUp();
        GameWorld::kind9Skip = 100;
        GameWorld::kind10Skip = 100;
        setSpawner(0, FIELD, 100, 100, codes);
        for (int32_t kind : spawnKinds(0, 20)) {
            EXPECT_GE(kind, 1) << codes.size();
            EXPECT_LE(kind, 6) << codes.size();
        }
    }
}

TEST_F(WorldSpawners, AFullPoolSpawnsNothingAndDrawsNothing) {
    setSpawner(0, FIELD, 100, 100, {1});
    while (EntityPool::entityCount < EntityPool::MAX_ENTITIES) spawn(Entity::TYPE_CIRCLE, 1000);
    // Both seeds are saved because a refused spawn must not use up a draw: the pool has to be
    // checked before anything is chosen. A moved seed would change what is drawn later.
    const int64_t seed = GameWorld::randomSeed;
    const int32_t colourSeed = GameWorld::colourSeed;
    GameWorld::spawnBubble(0, nullptr);
    GameWorld::spawnBubble(0, EntityPool::entities[0]);
    EXPECT_EQ(EntityPool::entityCount, EntityPool::MAX_ENTITIES);
    EXPECT_EQ(GameWorld::spawnTotal, 0);
    EXPECT_EQ(GameWorld::randomSeed, seed);
    EXPECT_EQ(GameWorld::colourSeed, colourSeed);
}

TEST_F(WorldSpawners, PowerUpBubblesWhenTheLevelAllowsOne) {
    struct Case {
        const char* what;
        int32_t levelKind;
        int32_t armed;
        int32_t enabled;
        bool demo;
        int32_t chance;
        bool powerUp;
    };
    // Demo mode needs no luck, so a chance of 0 still gives the power-up. Level kinds 1 and 2, a
    // power-up already armed (-1 stands for none) and an enabled value of 0 each block it even in
    // demo mode, and the bubble takes colour 3.
    const std::vector<Case> cases = {
        {"demo", 0, -1, 1, true, 0, true},
        {"sure chance", 3, -1, 1, false, 1000, true},
        {"no chance", 0, -1, 1, false, 0, false},
        {"level kind 1", 1, -1, 1, true, 1000, false},
        {"level kind 2", 2, -1, 1, true, 1000, false},
        {"one armed", 0, 3, 1, true, 1000, false},
        {"none listed", 0, -1, 0, true, 1000, false},
    };
    for (const Case& c : cases) {
        SetUp();
        auto& r = setSpawner(0, FIELD, 100, 100, {3});
        r[BIG_CHANCE] = 0;
        GameWorld::levelKind = c.levelKind;
        GameWorld::armedPowerUp = c.armed;
        GameWorld::powerUpsEnabled = c.enabled;
        GameWorld::demoMode = c.demo;
        GameWorld::powerUpChance = c.chance;
        GameWorld::levelPowerUps[0] = 5;
        GameWorld::spawnBubble(0, nullptr);
        const Entity& e = lastSpawned();
        EXPECT_EQ(e.kind, c.powerUp ? Entity::KIND_POWER_UP : 3) << c.what;
        EXPECT_EQ(e.powerUpKind, c.powerUp ? 5 : 0) << c.what;
        EXPECT_EQ(e.radius, c.powerUp ? 17 : 12) << c.what;
    }

    // One power-up bubble on the field at a time.
    SetUp();
    setSpawner(0, FIELD, 100, 100, {3});
    GameWorld::powerUpsEnabled = 1;
    GameWorld::demoMode = true;
    GameWorld::levelPowerUps[0] = 6;
    EXPECT_EQ(spawnKinds(0, 2), (std::vector<int32_t>{Entity::KIND_POWER_UP, 3}));
}

TEST_F(WorldSpawners, ARefusedPaintedShotPowerUpFallsThroughToTheColours) {
    setSpawner(0, FIELD, 100, 100, {4, 5});
    GameWorld::powerUpsEnabled = 1;
    GameWorld::demoMode = true;
    GameWorld::levelPowerUps[0] = GameWorld::POWER_UP_PAINTED_SHOT;
    Entity& painted = bubble(300, 300, 2);
    painted.setFlags(Entity::FLAG_ATTRACTS, true);
    // The refusal costs no bubble: the sequence is used as usual, and {4, 5} gives 5 first. With
    // the flag cleared the same call succeeds.
    GameWorld::spawnBubble(0, nullptr);
    EXPECT_EQ(lastSpawned().kind, 5);
    EXPECT_EQ(lastSpawned().powerUpKind, 0);

    painted.setFlags(Entity::FLAG_ATTRACTS, false);
    GameWorld::spawnBubble(0, nullptr);
    EXPECT_EQ(lastSpawned().kind, Entity::KIND_POWER_UP);
    EXPECT_EQ(lastSpawned().powerUpKind, GameWorld::POWER_UP_PAINTED_SHOT);
}

TEST_F(WorldSpawners, ABubbleSplitOffASourceTakesAFieldColourAtItsPlace) {
    setSpawner(0, FIELD, 100, 100, {1});
    Entity& source = bubble(250, 260, 4);
    GameWorld::colourCounts[4] = 3;
    GameWorld::spawnBubble(0, &source);
    const Entity& e = lastSpawned();
    EXPECT_NE(&e, &source);
    EXPECT_EQ(e.kind, 4);
    EXPECT_EQ(px(e), 250);
    EXPECT_EQ(py(e), 260);
    // Velocity is kept as the distance between position and previous position, so equal values
    // mean that the bubble starts with no sideways speed.
    EXPECT_EQ(e.prevX, e.x);
    EXPECT_EQ(GameWorld::spawnTotal, 1);
    EXPECT_EQ(EntityPool::linkCount, 0);
}

TEST_F(WorldSpawners, OpeningsMovingAndRingSpawners) {
    // A field spawner places the bubble in its opening.
    auto& f = setSpawner(0, FIELD, 100, 120, {1});
    f[OPENING_W] = 40;
    f[OPENING_H] = 10;
    // Repeated, as the place varies within the opening. The far edges are outside it: x runs from
    // 100 to 139, y from 120 to 129.
    for (int32_t k = 0; k < 10; ++k) {
        GameWorld::spawnBubble(0, nullptr);
        EXPECT_GE(px(lastSpawned()), 100);
        EXPECT_LT(px(lastSpawned()), 140);
        EXPECT_GE(py(lastSpawned()), 120);
        EXPECT_LT(py(lastSpawned()), 130);
    }

    // A moving spawner gives its bubble the record's velocity.
    auto& m = setSpawner(1, MOVING, 200, 100, {2});
    // What these two fields mean depends on the spawner type. For a moving one they are the x and
    // y velocity in pixels, turned into 16.16 fixed point, so -2 goes upwards. For a ring spawner
    // LINK_FACTOR is a length in pixels, for a group one a factor in 64ths.
    m[LINK_FACTOR] = 3;
    m[LAST_SERIAL] = -2;
    GameWorld::spawnBubble(1, nullptr);
    EXPECT_EQ(lastSpawned().x - lastSpawned().prevX, 3 << 16);
    EXPECT_EQ(lastSpawned().y - lastSpawned().prevY, -(2 << 16));

    // A ring spawner round a fixed body: on the body's rim, linked to it.
    auto& t = setSpawner(2, TRAVELLING, 300, 300, {3});
    t[LINK_FACTOR] = 40;
    Entity& b = setSpawnerBody(2);
    GameWorld::spawnBubble(2, nullptr);
    Entity& ringed = lastSpawned();
    // The distance is 34, although the link is 40 long, the record's value. The tolerance allows
    // for whole-pixel coordinates.
    EXPECT_NEAR(std::hypot(px(ringed) - 300, py(ringed) - 300), 34, 1.5);
    ASSERT_EQ(EntityPool::linkCount, 1);
    EXPECT_TRUE(EntityPool::links[0]->holds(ringed) && EntityPool::links[0]->holds(b));
    EXPECT_EQ(EntityPool::links[0]->restLength, 40);
    EXPECT_EQ(ringed.group, b.group);

    // Round a free body the ring radius is the record's.
    b.setFlags(Entity::FLAG_FIXED, false);
    GameWorld::spawnBubble(2, nullptr);
    EXPECT_NEAR(std::hypot(px(lastSpawned()) - 300, py(lastSpawned()) - 300), 40, 1.5);
}

TEST_F(WorldSpawners, ASpawnerThatNeedsABodyWithoutOneSpawnsNothing) {
    for (int32_t type : {GROUP, TRAVELLING}) {
        SetUp();
        setSpawner(0, type, 100, 100, {1});
        GameWorld::spawnBubble(0, nullptr);
        EXPECT_EQ(EntityPool::entityCount, 0) << type;
        // Gone from the pool: its handle is stale.
        Entity& gone = setSpawnerBody(0);
        // A handle holds the serial it was taken with, so changing the entity's serial makes the
        // spawner's handle fail to resolve. The 1 counted below is the body itself.
        gone.serial += 7;
        GameWorld::spawnBubble(0, nullptr);
        EXPECT_EQ(EntityPool::entityCount, 1) << type;
    }
}

TEST_F(WorldSpawners, AGroupSpawnerGrowsAChainAtItsBody) {
    // The flow points down: bubbles come out below the body.
    EntityPool::flowColumns = EntityPool::flowRows = 1;
    EntityPool::flowField = {0, 300};
    auto& r = setSpawner(0, GROUP, 200, 50, {1, 2});
    r[LINK_FACTOR] = 64;
    Entity& top = setSpawnerBody(0);

    GameWorld::spawnBubble(0, nullptr);
    Entity& first = lastSpawned();
    EXPECT_EQ(px(first), 200);
    EXPECT_EQ(py(first), 84);
    EXPECT_EQ(r[LAST_SERIAL], first.serial);

    // The new bubble goes in between the body and the first: it links to both, and the old link is
    // given up. That must not take the first out of play.
    GameWorld::spawnBubble(0, nullptr);
    Entity& second = lastSpawned();
    // body - second - first: the first let go of the body.
    EXPECT_EQ(top.attachedLinks, 1);
    EXPECT_EQ(second.attachedLinks, 2);
    EXPECT_EQ(first.attachedLinks, 1);
    int32_t active = 0;
    for (int32_t i = 0; i < EntityPool::linkCount; ++i) {
        const BubbleLink& l = *EntityPool::links[size_t(i)];
        if (!l.active) continue;
        active += 1;
        EXPECT_TRUE(l.holds(second)) << i;
        EXPECT_EQ(l.restLength, 34) << i;
    }
    EXPECT_EQ(active, 2);
    EXPECT_EQ(first.group, top.group);
    EXPECT_EQ(second.group, top.group);
    EXPECT_TRUE(first.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(r[LAST_SERIAL], second.serial);

    // The link length follows the factor in 64ths.
    r[LINK_FACTOR] = 96;
    GameWorld::spawnBubble(0, nullptr);
    // The newest link is last in the list: 34 * 96 / 64 = 51. The factor of 64 before left the 34
    // as it was.
    EXPECT_EQ(EntityPool::links[size_t(EntityPool::linkCount - 1)]->restLength, 51);
}

TEST_F(WorldSpawners, AGroupSpawnerDoesNotLinkToABubbleInTheLastOnesReusedSlot) {
    auto& r = setSpawner(0, GROUP, 200, 50, {3});
    r[LINK_FACTOR] = 64;
    setSpawnerBody(0);
    GameWorld::spawnBubble(0, nullptr);
    GameWorld::spawnBubble(0, nullptr);
    Entity& last = lastSpawned();
    // Slots are used again, so the reference last points at a live entity even after the pop, and
    // an address cannot tell the old bubble from the new one. The ASSERTs below make sure that the
    // reuse happened.
    const EntityHandle lastHandle = EntityPool::handleOf(&last);

    // The last bubble pops and leaves the pool; another takes its slot.
    last.setFlags(Entity::FLAG_IN_PLAY, false);
    GameWorld::physicsStep(34);
    Entity& other = bubble(60, 400, 5);
    ASSERT_EQ(&other, &last);
    ASSERT_EQ(EntityPool::resolve(lastHandle), nullptr);

    GameWorld::spawnBubble(0, nullptr);
    Entity& next = lastSpawned();
    // The remembered serial no longer matches, so the new bubble links to the body alone and the
    // stranger in the slot stays free.
    EXPECT_EQ(other.attachedLinks, 0);
    EXPECT_EQ(next.attachedLinks, 1);
    EXPECT_EQ(r[LAST_SERIAL], next.serial);
}

TEST_F(WorldSpawners, WithTheLinkPoolFullTheChainKeepsHoldingTheBody) {
    auto& r = setSpawner(0, GROUP, 200, 50, {3});
    r[LINK_FACTOR] = 64;
    Entity& top = setSpawnerBody(0);
    GameWorld::spawnBubble(0, nullptr);
    Entity& first = lastSpawned();
    while (EntityPool::linkCount < EntityPool::MAX_LINKS - 1) EntityPool::newLink(BubbleLink::TYPE_LINK, 34);
    // One link left: the new bubble holds the body, not the first one.
    GameWorld::spawnBubble(0, nullptr);
    // Putting a bubble in between needs two links. With one to be had, the body takes the new
    // bubble and also keeps the first, for giving that link up would cut the first loose.
    EXPECT_EQ(top.attachedLinks, 2);
    EXPECT_EQ(first.attachedLinks, 1);
    EXPECT_TRUE(first.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(GameWorld::bubblesPopped, 0);
}

TEST_F(WorldSpawners, PrimingSpawnsTheInitialCountAndMayStartTheFastPeriod) {
    struct Case {
        int32_t type, initial, fastBelow;
        bool fast;
    };
    // The fast period starts when its limit is not 0 and the initial count is at or below it: 3
    // against 3 is fast, 4 against 3 is not. A travelling spawner stays slow even with 2 against
    // 5.
    const std::vector<Case> cases = {
        {FIELD, 3, 5, true}, {FIELD, 3, 3, true}, {FIELD, 4, 3, false}, {FIELD, 3, 0, false},
        {GROUP, 2, 5, true}, {TRAVELLING, 2, 5, false},
    };
    for (const Case& c : cases) {
        SetUp();
        auto& r = setSpawner(0, c.type, 200, 60, {1});
        r[TIMER] = 2000;
        r[PERIOD] = 2000;
        r[FAST_BELOW] = c.fastBelow;
        r[FAST_PERIOD] = 400;
        GameWorld::spawnerInitialCounts[0] = c.initial;
        // The comma expression places the body that group and travelling spawners need, then
        // yields 1 to keep that body out of the count.
        const int32_t before = c.type == FIELD ? 0 : (setSpawnerBody(0), 1);
        GameWorld::primeSpawner(0);
        EXPECT_EQ(EntityPool::entityCount - before, c.initial) << c.type << " " << c.initial;
        EXPECT_EQ(GameWorld::spawnTotal, c.initial);
        EXPECT_EQ(r[TIMER], c.fast ? 400 : 2000) << c.type << " " << c.initial << " " << c.fastBelow;
    }
    EXPECT_NO_THROW(GameWorld::primeSpawner(-1));
}

// A spawn area: linear, speed 4, 200 ms pauses, id 1, through three
// waypoints.
class WorldSpawnAreas : public WorldScene {
protected:
    // Points into one flat array of records. makeAreas may move that array, so it has to come
    // first, and pointers from before it are no longer good.
    static int32_t* area(int32_t i) { return &GameWorld::spawnAreas[size_t(i * GameWorld::SPAWN_AREA_FIELDS)]; }
    static void makeAreas(int32_t count) {
        GameWorld::spawnAreas.assign(size_t(count * GameWorld::SPAWN_AREA_FIELDS), 0);
        GameWorld::spawnAreaCount = count;
    }
    static void threeWaypoints(int32_t* a, bool eased) {
        // Record layout: 0 eased, 1 pause in ms, 2 speed, 3 to 8 the waypoints as x, y pairs; 15
        // the clock, negative during a pause, 16 the segment's duration, 17 the waypoint it leaves
        // from, -1 for none yet, 18 and 19 the position, 20 the id. Clock and duration keep the 0
        // from makeAreas.
        const int32_t fields[] = {eased ? 1 : 0, 200, 4, 80, 80, 240, 80, 240, 240};
        std::copy(std::begin(fields), std::end(fields), a);
        a[17] = -1;
        a[18] = 80;
        a[19] = 80;
        a[20] = 1;
    }
};

TEST_F(WorldSpawnAreas, AThreeWaypointPathRunsRoundWithPauses) {
    makeAreas(1);
    int32_t* a = area(0);
    threeWaypoints(a, false);
    // Segments of 160, 160 and 226 pixels at 16 pixels a second.
    struct Leg {
        int32_t from;
        std::array<int32_t, 2> start, end;
        int32_t duration;
    };
    // Durations are length * 1000 / 16: 160 gives 10000 ms, and the diagonal, cut to 226, gives
    // 14125. The fourth leg is the first again, so the path closes.
    const std::vector<Leg> legs = {
        {0, {80, 80}, {240, 80}, 10000}, {1, {240, 80}, {240, 240}, 10000},
        {2, {240, 240}, {80, 80}, 14125}, {0, {80, 80}, {240, 80}, 10000},
    };
    // The first tick finds a segment of no length: the area pauses at the
    // first waypoint.
    GameWorld::moveSpawnAreas(20);
    EXPECT_EQ(a[15], -200);
    for (const Leg& leg : legs) {
        // The pause: the position holds.
        int32_t paused = 0;
        while (a[15] < 0) {
            const std::array<int32_t, 2> held = {a[18], a[19]};
            GameWorld::moveSpawnAreas(20);
            EXPECT_EQ((std::array<int32_t, 2>{a[18], a[19]}), held);
            paused += 20;
        }
        EXPECT_EQ(paused, 200);
        EXPECT_EQ(a[17], leg.from);
        EXPECT_EQ(a[16], leg.duration);
        // Half way along the segment.
        int32_t t = 0;
        while (t < leg.duration / 2) {
            GameWorld::moveSpawnAreas(20);
            t += 20;
        }
        // Integer division cuts towards zero, also on legs that run back: on the diagonal t is
        // 7080, so x is 240 - 160 * 7080 / 14125 = 240 - 80 = 160.
        EXPECT_EQ(a[18], leg.start[0] + (leg.end[0] - leg.start[0]) * t / leg.duration) << leg.from;
        EXPECT_EQ(a[19], leg.start[1] + (leg.end[1] - leg.start[1]) * t / leg.duration) << leg.from;
        while (a[15] >= 0) GameWorld::moveSpawnAreas(20);
        EXPECT_EQ(a[15], -200);
        // The last position worked out before the end can be a pixel short: at 9980 of 10000 it is
        // 80 + 159 = 239.
        EXPECT_NEAR(a[18], leg.end[0], 1) << leg.from;
        EXPECT_NEAR(a[19], leg.end[1], 1) << leg.from;
    }
}

TEST_F(WorldSpawnAreas, EasedMotionFollowsAQuarterSine) {
    makeAreas(1);
    int32_t* a = area(0);
    threeWaypoints(a, true);
    GameWorld::moveSpawnAreas(20);
    while (a[15] < 0) GameWorld::moveSpawnAreas(20);
    for (int32_t t = 0; t < 5000; t += 20) GameWorld::moveSpawnAreas(20);
    // t = 5000 of 10000: sin512(5000 * 511 / 4 / 10000) = sin512(63).
    EXPECT_EQ(a[18], 80 + (160 * GameWorld::sin512(63) >> 12));
    EXPECT_EQ(a[19], 80);
}

TEST_F(WorldSpawnAreas, BubblesRideTheirAreaAndEmptyAreasStayPut) {
    makeAreas(2);
    // Area 0 holds no record (speed 0); area 1 is the path, id 1.
    int32_t* a = area(1);
    threeWaypoints(a, false);
    Entity& rider = bubble(100, 90);
    rider.spawnAreaId = 1;
    Entity& other = bubble(300, 300);
    other.spawnAreaId = 2;
    GameWorld::moveSpawnAreas(20);
    while (a[15] < 0) GameWorld::moveSpawnAreas(20);
    for (int32_t t = 0; t < 2500; t += 20) GameWorld::moveSpawnAreas(20);
    ASSERT_EQ(a[18], 80 + 160 * 2500 / 10000);
    GameWorld::rideSpawnArea(rider);
    GameWorld::rideSpawnArea(other);
    // One call moves the bubble by all 40 pixels that the area has covered since its waypoint, 80
    // to 120. prevX stays behind, so the shift also shows as speed.
    EXPECT_EQ(px(rider), 100 + 40);
    EXPECT_EQ(py(rider), 90);
    EXPECT_EQ(rider.prevX, 100 << 16);
    EXPECT_EQ(px(other), 300);
    // A record with speed 0 is left out whole: even its clock and segment fields stay 0.
    for (int32_t f = 0; f < GameWorld::SPAWN_AREA_FIELDS; ++f) EXPECT_EQ(area(0)[f], 0) << f;
}

}  // namespace
}  // namespace worldtest
