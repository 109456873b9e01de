/*
 * Drives the special level modes 8 to 12 of GameWorld in small time steps and checks where their
 * objects, spawner openings and clocks end up. Game state is static, so a test writes GameWorld
 * fields directly, calls updateSpecialLevel or advanceSpecialPhase, and reads the same fields and
 * pool entities back. Mode, targets and level objects therefore have to be in place before the
 * first update. Hand-built scenes pin exact pixels, and the WorldSpecialFixtures tests repeat the
 * modes on loaded levels. Entity coordinates carry 16 fraction bits, which px and py drop. Feature
 * unlocking, the choice of screen and a rider on a moving spawn area are covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LevelFixtures.h"
#include "WorldScene.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace worldtest {
namespace {

using world::EntityHandle;

class WorldSpecialLevels : public WorldField {
protected:
    // Starts from an anchor at the given place and overrides its size and kind. The kind is
    // narrowed to int8_t, so it has to fit that range.
    static Entity& fixedCircle(int32_t x, int32_t y, int32_t radius, int32_t kind) {
        Entity& e = anchor(x, y);
        e.radius = radius;
        e.kind = int8_t(kind);
        return e;
    }
};

// Level mode 9: a head and four segments crossing a 400-pixel level.
class WorldLap : public WorldSpecialLevels {
protected:
    Entity* head = nullptr;
    // 1225000 >> 7 = 9570 ms for one crossing. The value holds for the rate of 10 that SetUp
    // assigns, so the two have to change together.
    static constexpr int32_t LAP_MS = (1275000 - 5000 * 10) >> 7;  // wobble rate 10
    // 400 + 102 + 145 = 647 pixels. From -68 the head reaches 579, where the fourth segment, 124
    // pixels behind, is at 455 and so past the right edge of the level.
    static constexpr int32_t LAP_WIDTH = 400 + 102 + 29 * 5;

    // Builds the body in the order the calls depend on: rules and targets first, then the head in
    // place 0 of an otherwise empty list, then refillSegments(true) to fill places 1 to 4. The
    // closing update of 0 ms puts the body at its lap position without spending any lap time.
    void SetUp() override {
        WorldSpecialLevels::SetUp();
        GameWorld::levelMode = 9;
        GameWorld::levelKind = 1;  // more bubbles always wanted
        GameWorld::wobbleRate = 10;
        GameWorld::lapTopY = 96;
        GameWorld::specialTargetY = 320;
        GameWorld::segmentColours = 4;
        head = &fixedCircle(0, 0, 16, Entity::KIND_NODE);
        GameWorld::levelObjects.assign(5, EntityHandle{});
        GameWorld::levelObjects[0] = EntityPool::handleOf(head);
        GameWorld::levelObjectCount = 5;
        GameWorld::refillSegments(true);
        GameWorld::updateSpecialLevel(0);
    }
    // Expected vertical offset at pixel x. Laps whose number divides by 3 double the angle per
    // pixel (4x instead of 2x) and halve the height factor (16 instead of 32). The angle is
    // negative left of the level: at x = -68 on lap 1 it is -136.
    static int32_t wave(int32_t x, int32_t lapCount) {
        return lapCount % 3 != 0 ? GameWorld::sin512((x * 16) >> 3) * 32 >> 12 : GameWorld::sin512((x * 16) >> 2) * 16 >> 12;
    }
    // Every segment where the lap puts it now.
    void expectBody(const char* when) {
        // Linear interpolation with integer division. On lap 1 at clock 4000 the head is at -68 +
        // 4000 * 647 / 9570 = -68 + 270 = 202, and the base line at 96 + 4000 * 32 / 9570 = 109.
        const int32_t x0 = GameWorld::lapStartX + GameWorld::lapClock * GameWorld::lapDeltaX / LAP_MS;
        const int32_t y0 = GameWorld::lapStartY + GameWorld::lapClock * GameWorld::lapDeltaY / LAP_MS;
        // Odd laps run to the right, so the body trails at smaller x; even laps run to the left
        // and the sign flips to keep it behind the head.
        const int32_t gap = GameWorld::lapCount % 2 != 0 ? 31 : -31;
        for (int32_t k = 0; k < 5; ++k) {
            const Entity* e = GameWorld::levelObject(k);
            ASSERT_NE(e, nullptr) << when << " " << k;
            // The wave is taken at the segment's own x, not the head's, so the segments lie along
            // one curve instead of sharing a height.
            const int32_t x = x0 - k * gap;
            EXPECT_EQ(px(*e), x) << when << " " << k;
            EXPECT_EQ(py(*e), y0 + wave(x, GameWorld::lapCount)) << when << " " << k;
        }
    }
    // Advances in whole steps of 100 ms, so a time that is no multiple of 100 is rounded up:
    // run(5670) makes 57 steps, or 5700 ms.
    static void run(int32_t ms) {
        for (int32_t t = 0; t < ms; t += 100) GameWorld::updateSpecialLevel(100);
    }
};

TEST_F(WorldLap, TheLapsAlternateDirectionWithTheSegmentsBehindTheHead) {
    ASSERT_EQ(GameWorld::lapCount, 1);
    EXPECT_EQ(GameWorld::lapStartX, -68);
    EXPECT_EQ(GameWorld::lapDeltaX, LAP_WIDTH);
    EXPECT_EQ(GameWorld::lapStartY, 96);
    EXPECT_EQ(GameWorld::lapDeltaY, 32);
    for (int32_t k = 1; k < 5; ++k) {
        const Entity* s = GameWorld::levelObject(k);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(GameWorld::isSegment(s));
        EXPECT_GE(s->kind, 1);
        EXPECT_LE(s->kind, 4);
    }
    expectBody("start");
    // 4000 ms is well inside the 9570 ms lap, so the body is checked in mid-crossing, with the
    // head near x = 202.
    run(4000);
    expectBody("lap 1");
    EXPECT_GT(px(*head), 100);

    // The lap ends after LAP_MS: back from the right, segments on the other side.
    run(LAP_MS - 4000 + 100);
    EXPECT_EQ(GameWorld::lapCount, 2);
    // The lap ends on the 96th step since the start, at 9600 ms, and one more step follows. The
    // new clock stays below 200 whether or not the 30 ms of overshoot are carried over.
    EXPECT_LT(GameWorld::lapClock, 200);
    EXPECT_EQ(GameWorld::lapStartX, 400 + 68);
    EXPECT_EQ(GameWorld::lapDeltaX, -LAP_WIDTH);
    run(3000);
    expectBody("lap 2");
    // On the way back the head has the smaller x, so the first segment has to be to its right.
    EXPECT_LT(px(*GameWorld::levelObject(0)), px(*GameWorld::levelObject(1)));

    // Lap 3 goes forward again, on the narrower wave.
    run(LAP_MS);
    EXPECT_EQ(GameWorld::lapCount, 3);
    EXPECT_EQ(GameWorld::lapStartX, -68);
    run(2000);
    expectBody("lap 3");
}

TEST_F(WorldLap, ALapWaitsWhileAComboIsCounting) {
    run(1000);
    const int32_t clock = GameWorld::lapClock;
    // The trackers are emptied first so that the pop tracked next is the one combo that holds the
    // lap.
    freeTrackers();
    GameWorld::trackPop(7, 100, 100);
    run(5000);
    EXPECT_EQ(GameWorld::lapClock, clock);
    freeTrackers();
    run(500);
    // The clock goes on from where it stopped: the 5000 ms of waiting are not made up afterwards.
    // With about 1500 ms counted in all, no lap change can disturb the comparison.
    EXPECT_EQ(GameWorld::lapClock, clock + 500);
}

TEST_F(WorldLap, TheLapsStepDownTheLevelWithTheAdvance) {
    struct Case {
        int32_t progress;
        int32_t startY, deltaY;
    };
    // (320 - 96) / 10 = 22 per tenth of the advance.
    const std::vector<Case> cases = {
        {0, 96, 32}, {0x8000, 96 + 22 * 5, 32}, {0x10000, 96 + 22 * 10, 32}, {0x10001, 320, -32}, {-1, 96, 32},
    };
    for (const Case& c : cases) {
        // Put back for each case because planLap changes the drift; the turned sign from 0x10001
        // would otherwise be carried into the next case.
        GameWorld::lapDeltaY = 32;
        GameWorld::planLap(c.progress, false);
        EXPECT_EQ(GameWorld::lapStartY, c.startY) << c.progress;
        EXPECT_EQ(GameWorld::lapDeltaY, c.deltaY) << c.progress;
        EXPECT_EQ(GameWorld::lapStartX, c.progress < 0 ? -68 : 468) << c.progress;
    }
    GameWorld::specialRuleTimed = true;
    GameWorld::planLap(-1, false);
    // The timed rule doubles the drift per lap, from 32 to 64.
    EXPECT_EQ(GameWorld::lapDeltaY, 64);
}

TEST_F(WorldLap, SegmentsThatLeftCloseUpAndAreRefilledOnlyWhenAsked) {
    // The pointers are taken before the list is rearranged, so the checks below can tell which
    // entity moved to which place.
    Entity* s1 = GameWorld::levelObject(1);
    Entity* s2 = GameWorld::levelObject(2);
    Entity* s3 = GameWorld::levelObject(3);
    Entity* s4 = GameWorld::levelObject(4);
    s2->setFlags(Entity::FLAG_IN_PLAY, false);  // popped
    s4->radius = 12;                            // no segment any more
    GameWorld::refillSegments(false);
    // The survivors keep their order and slide forward: head, s1, s2, s3, s4 becomes head, s1, s3
    // and two empty places. The count stays 5 because it counts places, not live segments, and a
    // later refill needs the empty ones.
    EXPECT_EQ(GameWorld::levelObject(0), head);
    EXPECT_EQ(GameWorld::levelObject(1), s1);
    EXPECT_EQ(GameWorld::levelObject(2), s3);
    EXPECT_EQ(GameWorld::levelObject(3), nullptr);
    EXPECT_EQ(GameWorld::levelObject(4), nullptr);
    EXPECT_EQ(GameWorld::levelObjectCount, 5);

    // Without more bubbles wanted nothing comes.
    GameWorld::levelKind = 0;
    GameWorld::popGoal = GameWorld::bubblesPopped = GameWorld::bubbleCount = 1;
    GameWorld::refillSegments(true);
    EXPECT_EQ(GameWorld::levelObject(3), nullptr);

    // With the pool one short, one of the two places is filled.
    GameWorld::levelKind = 1;
    while (EntityPool::entityCount < EntityPool::MAX_ENTITIES - 1) spawn(Entity::TYPE_CIRCLE, 1000);
    // One free pool entry is left for two empty places. The nearer place, 3, gets it and place 4
    // stays empty, so a full pool shortens the body instead of failing.
    GameWorld::refillSegments(true);
    const Entity* added = GameWorld::levelObject(3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->radius, 17);
    EXPECT_TRUE(added->hasFlags(Entity::FLAG_IN_PLAY) && added->hasFlags(Entity::FLAG_FIXED));
    EXPECT_TRUE(GameWorld::isSegment(added));
    EXPECT_EQ(GameWorld::levelObject(4), nullptr);
}

// Each rejected row departs from an accepted bubble in one respect, which shows what disqualifies
// it. The flags need care: 0x21 passes and 0x23 does not, so the 0x02 bit rules a bubble out,
// while the 0x04 bit may be set or clear.
TEST_F(WorldSpecialLevels, WhatCountsAsASegment) {
    Entity& first = fixedCircle(10, 10, 30, Entity::KIND_NODE);
    placeLevelObjects({&first});
    struct Case {
        const char* what;
        int32_t type, kind, radius, flags, links;
        bool segment;
    };
    const std::vector<Case> cases = {
        {"plain", 1, 3, 17, 0x25, 0, true},       {"multicolour", 1, 8, 17, 0x21, 0, true},
        {"small", 1, 3, 12, 0x25, 0, false},      {"flying", 1, 3, 17, 0x23, 0, false},
        {"out of play", 1, 3, 17, 0x24, 0, false}, {"linked", 1, 3, 17, 0x25, 1, false},
        {"anchor", 1, 7, 17, 0x25, 0, false},     {"rectangle", 3, 3, 17, 0x25, 0, false},
    };
    for (const Case& c : cases) {
        Entity& e = bubble(100, 100);
        e.type = c.type;
        e.kind = int8_t(c.kind);
        e.radius = c.radius;
        e.flags = c.flags;
        e.attachedLinks = int8_t(c.links);
        EXPECT_EQ(GameWorld::isSegment(&e), c.segment) << c.what;
    }
    // The level's first object counts as a segment despite its radius of 30 and its node kind,
    // which is how the head passes the same test as its body.
    EXPECT_TRUE(GameWorld::isSegment(&first));
    EXPECT_FALSE(GameWorld::isSegment(nullptr));
}

TEST_F(WorldSpecialLevels, Mode8HomesAndWobblesTheArenaWithItsCircleAndOpening) {
    GameWorld::levelMode = 8;
    GameWorld::specialTargetX = 200;
    GameWorld::specialTargetY = 300;
    GameWorld::specialProgress = 0x8000;
    Entity& arena = fixedCircle(200, 100, 64, Entity::KIND_LEVEL_OBJECT);
    arena.type = Entity::TYPE_ARENA;
    Entity& below = fixedCircle(200, 164, 32, Entity::KIND_LEVEL_OBJECT);
    placeLevelObjects({&arena, &below});
    setSpawner(0, FIELD, 0, 0, {1});

    GameWorld::updateSpecialLevel(20);
    // Half way from the parked position; the wobble at clock 20 and rate 0
    // is (0, cos512(0) * 8 >> 12) = (0, 7).
    EXPECT_EQ(px(arena), 200);
    EXPECT_EQ(py(arena), 200 + 7);
    // The previous position is recorded before the move, in fixed point, so it still holds the
    // parked 100 and not the new 207.
    EXPECT_EQ(arena.prevY, 100 << 16);
    EXPECT_EQ(px(below), 200);
    // The second object is hung one arena radius, 64 pixels, below the arena's centre after the
    // wobble, so both swing together.
    EXPECT_EQ(py(below), 207 + 64);
    const auto& r = GameWorld::spawners[0];
    // The opening is a square centred on the arena with a half side of two thirds of the radius: 2
    // * 64 / 3 = 42, so the side is 84.
    EXPECT_EQ(r[OPENING_X], 200 - 42);
    EXPECT_EQ(r[OPENING_Y], 207 - 42);
    EXPECT_EQ(r[OPENING_W], 84);
    EXPECT_EQ(r[OPENING_H], 84);

    // The wobble swings round the homed point, it does not add up.
    GameWorld::wobbleRate = 100;
    std::vector<int32_t> xs;
    for (int32_t t = 0; t < 40000; t += 40) {
        GameWorld::updateSpecialLevel(40);
        xs.push_back(px(arena));
    }
    // 1000 samples have to stay within 16 pixels of the homed x; offsets added up from step to
    // step would drift out of that band. The spread of more than 20 below shows that the arena
    // really swings.
    EXPECT_GE(*std::min_element(xs.begin(), xs.end()), 200 - 16);
    EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 200 + 16);
    EXPECT_GT(*std::max_element(xs.begin(), xs.end()) - *std::min_element(xs.begin(), xs.end()), 20);

    // Without its second object the arena still moves.
    placeLevelObjects({&arena});
    EXPECT_NO_THROW(GameWorld::updateSpecialLevel(40));
}

TEST_F(WorldSpecialLevels, Mode12RaisesTheCircleAndOpensTheFieldSpawnersOnTheArena) {
    GameWorld::levelMode = 12;
    GameWorld::specialTargetX = 100;
    GameWorld::specialTargetY = 100;
    GameWorld::headOffset = 16;
    Entity& arena = fixedCircle(200, 200, 64, Entity::KIND_LEVEL_OBJECT);
    arena.type = Entity::TYPE_ARENA;
    Entity& inner = fixedCircle(0, 0, 24, Entity::KIND_NODE);
    placeLevelObjects({&arena, &inner});
    auto& group = setSpawner(0, GROUP, 0, 0, {1});
    // A marker value: the update moves field openings onto the arena and has to leave this group
    // opening at 5.
    group[OPENING_X] = 5;
    auto& field = setSpawner(1, FIELD, 0, 0, {1});

    GameWorld::updateSpecialLevel(30);
    EXPECT_EQ(GameWorld::phaseClock, 30);
    // No progress, no wobble: the arena stays parked.
    EXPECT_EQ(px(arena), 200);
    EXPECT_EQ(py(arena), 200);
    EXPECT_EQ(px(inner), 200);
    // The inner circle sits above the centre by four times headOffset, 4 * 16 = 64. It started at
    // (0, 0), so its place comes wholly from the arena.
    EXPECT_EQ(py(inner), 200 - 64);
    EXPECT_EQ(group[OPENING_X], 5);
    EXPECT_EQ(field[OPENING_X], 200 - 42);
    EXPECT_EQ(field[OPENING_W], 84);

    GameWorld::specialProgress = 0x10000;
    GameWorld::updateSpecialLevel(30);
    // Full progress puts the arena exactly on its target, and the inner circle follows in the same
    // update.
    EXPECT_EQ(px(arena), 100);
    EXPECT_EQ(py(inner), 100 - 64);
}

TEST_F(WorldSpecialLevels, Mode10HangsTheSpawnersUnderTheBlock) {
    GameWorld::levelMode = 10;
    Entity& block = spawn(Entity::TYPE_RECTANGLE, 1000);
    block.setPosition(100, 50);
    block.radius = 200;
    block.height = 20;
    placeLevelObjects({&block});
    setSpawner(0, GROUP, 0, 0, {1});
    setSpawner(1, GROUP, 0, 0, {2});
    // Has no body entity, so it is not moved, yet it still counts when the block's width is shared
    // out.
    auto& bodiless = setSpawner(2, GROUP, 0, 0, {3});
    bodiless[OPENING_X] = 7;
    Entity& b0 = setSpawnerBody(0);
    Entity& b1 = setSpawnerBody(1);
    Entity& high = bubble(150, 30);
    // Entry 10 is the last bubble of spawner 0's chain. It starts at y = 30, above where the body
    // will hang, so the update has to pull it down.
    GameWorld::spawnerEntities[10] = EntityPool::handleOf(&high);
    Entity& gone = bubble(150, 30);
    GameWorld::spawnerEntities[11] = EntityPool::handleOf(&gone);
    // Changing the serial makes the stored handle stale. The entity still exists, but the handle
    // no longer resolves to it, so it must stay at y = 30.
    gone.serial += 1;

    GameWorld::updateSpecialLevel(0);
    // Wobble at clock 0: (0, 7) on the block, which sits at (100, 57).
    ASSERT_EQ(py(block), 57);
    // For a rectangle the radius is its width and the position its left edge. Three spawners split
    // 200 into four steps of 50, giving x = 150 and 200; y is the wobbled top plus the height, 57
    // + 20 = 77.
    EXPECT_EQ(GameWorld::spawners[0][OPENING_X], 100 + 50);
    EXPECT_EQ(GameWorld::spawners[0][OPENING_Y], 57 + 20);
    EXPECT_EQ(GameWorld::spawners[1][OPENING_X], 100 + 100);
    EXPECT_EQ(bodiless[OPENING_X], 7);
    EXPECT_EQ(px(b0), 150);
    EXPECT_EQ(py(b1), 77);
    EXPECT_FALSE(b0.hasFlags(Entity::FLAG_DEFAULT));
    EXPECT_EQ(py(high), 77);
    EXPECT_EQ(py(gone), 30);
}

TEST_F(WorldSpecialLevels, TheTimedRuleComesBackAfterEightSeconds) {
    struct Case {
        int32_t mode;
        bool timed;
        bool backOn;
    };
    const std::vector<Case> cases = {{8, true, true}, {10, true, true}, {12, true, true},
                                     {8, false, false}, {11, true, false}, {9, true, false}};
    for (const Case& c : cases) {
        // Run again by hand so that every case starts with fresh clocks; specialClock could not be
        // 15 in each case otherwise.
        SetUp();
        GameWorld::levelMode = c.mode;
        GameWorld::specialRuleTimed = c.timed;
        GameWorld::setModeRuleOff(true);
        // 7990 + 5 = 7995 is still short of the 8000 ms limit, and the next 10 ms reach 8005. The
        // two updates thus bracket the moment at which the rule returns.
        GameWorld::specialRuleClock = 7990;
        GameWorld::updateSpecialLevel(5);
        EXPECT_TRUE(GameWorld::modeRuleOff) << c.mode;
        GameWorld::updateSpecialLevel(10);
        EXPECT_EQ(!GameWorld::modeRuleOff, c.backOn) << c.mode << " " << c.timed;
        EXPECT_EQ(GameWorld::specialClock, 15) << c.mode;
    }
    SetUp();
    GameWorld::levelMode = 7;
    GameWorld::updateSpecialLevel(10);
    // Mode 7 is not one of the special modes, so not even the clock runs.
    EXPECT_EQ(GameWorld::specialClock, 0);
}

TEST_F(WorldSpecialLevels, Mode12PhasesPrimeAndHoldTheirSpawners) {
    GameWorld::levelMode = 12;
    GameWorld::levelKind = 0;
    setSpawner(0, GROUP, 100, 40, {1}, 2);
    setSpawner(1, FIELD, 0, 0, {2}, 1);
    setSpawner(2, GROUP, 300, 40, {3}, 2);
    setSpawner(3, FIELD, 0, 0, {4}, 3);
    Entity& g1 = setSpawnerBody(0);
    Entity& g2 = setSpawnerBody(2);
    Entity& powerUp = bubble(200, 200, Entity::KIND_POWER_UP);
    // Counts pool entries by kind whatever their flags, so it shows how many bubbles priming has
    // added.
    const auto countKind = [](int32_t kind) {
        int32_t n = 0;
        for (int32_t i = 0; i < EntityPool::entityCount; ++i)
            if (EntityPool::entities[size_t(i)]->kind == kind) n += 1;
        return n;
    };
    // -1 stands before the first phase, so the first advance enters phase 0.
    GameWorld::specialPhase = -1;
    GameWorld::advanceSpecialPhase();
    EXPECT_EQ(GameWorld::specialPhase, 0);
    EXPECT_FALSE(powerUp.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_TRUE(GameWorld::modeRuleOff);
    // Phase 0 primes both group spawners, two bubbles each, and no field spawner. The second field
    // spawner, index 3, is the one held.
    EXPECT_EQ(GameWorld::heldSpawner, 3);
    EXPECT_EQ(countKind(1), 2);
    EXPECT_EQ(countKind(3), 2);
    EXPECT_EQ(countKind(2) + countKind(4), 0);

    GameWorld::advanceBudget = GameWorld::specialProgress = 0x4000;
    GameWorld::advanceSpecialPhase();
    EXPECT_EQ(GameWorld::specialPhase, 1);
    EXPECT_EQ(GameWorld::heldSpawner, 3);
    // Entering phase 1 clears the budget and the progress set above, so the arena's advance starts
    // over. The first field spawner now adds its single bubble.
    EXPECT_EQ(GameWorld::advanceBudget, 0);
    EXPECT_EQ(GameWorld::specialProgress, 0);
    EXPECT_EQ(countKind(2), 1);
    EXPECT_FALSE(g1.hasFlags(Entity::FLAG_DEFAULT));
    EXPECT_FALSE(g2.hasFlags(Entity::FLAG_DEFAULT));
    // One event for each group body, in spawner order, with the raw fixed-point coordinates and
    // not pixels.
    EXPECT_EQ(view.named("playGameEvent"),
              (std::vector<ViewCall>{{"playGameEvent", {4, g1.x, g1.y, 0, 0, 0}},
                                     {"playGameEvent", {4, g2.x, g2.y, 0, 0, 0}}}));

    view.calls.clear();
    GameWorld::advanceSpecialPhase();
    EXPECT_EQ(GameWorld::specialPhase, 2);
    EXPECT_FALSE(GameWorld::modeRuleOff);
    // In the last phase the hold passes to the first field spawner, index 1, while the second is
    // primed with its three bubbles. The groups are primed again, from 2 to 4 each, and their
    // bodies get the default flag back.
    EXPECT_EQ(GameWorld::heldSpawner, 1);
    EXPECT_EQ(countKind(4), 3);
    EXPECT_EQ(countKind(1), 4);
    EXPECT_EQ(countKind(3), 4);
    EXPECT_TRUE(g1.hasFlags(Entity::FLAG_DEFAULT));
    EXPECT_EQ(view.named("playGameEvent").size(), 2u);
}

// With a single field spawner there is no second one to hold, so phases 0 and 1 report -1 and
// phase 2 holds index 0. Without group bodies no event is played.
TEST_F(WorldSpecialLevels, Mode12PhasesSkipTheSpawnersALevelLacks) {
    GameWorld::levelMode = 12;
    setSpawner(0, FIELD, 0, 0, {2}, 1);
    GameWorld::specialPhase = -1;
    for (int32_t phase = 0; phase < 3; ++phase) {
        EXPECT_NO_THROW(GameWorld::advanceSpecialPhase());
        EXPECT_EQ(GameWorld::heldSpawner, phase == 2 ? 0 : -1) << phase;
    }
    EXPECT_TRUE(view.named("playGameEvent").empty());
}

TEST_F(WorldSpecialLevels, FeaturesUnlockWithProgress) {
    struct Case {
        const char* what;
        std::vector<int32_t> completedSlots;
        int32_t feature;
        bool unlocked;
    };
    // Record slots go in tens per world, with the level as the last digit. Slots 8, 18 and 28 open
    // the next world each time, so a feature of an earlier world is unlocked even with that
    // world's other levels undone. In the last open world the level before is needed: slot 30 for
    // its level 1.
    const std::vector<Case> cases = {
        {"no row", {}, 99, false},
        {"world 0 level 1, nothing done", {}, 3, false},
        {"world 0 level 1, level 0 done", {0}, 3, true},
        {"multicolour at level 7", {0, 1, 2, 3, 4, 5}, -5, false},
        {"multicolour at level 7", {0, 1, 2, 3, 4, 5, 6}, -5, true},
        {"an earlier world", {8, 18, 28}, 8, true},
        {"the last open world's level 1", {8, 18, 28}, 4, false},
        {"the last open world's level 1", {8, 18, 28, 30}, 4, true},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int32_t slot : c.completedSlots) GameWorld::levelRecords[size_t(slot)][0] = 1;
        EXPECT_EQ(GameWorld::isFeatureUnlocked(c.feature), c.unlocked) << c.what;
    }
}

TEST_F(WorldSpecialLevels, TheLevelScreenPaintsTheLoadingScreenInMode5AndElseTheScene) {
    auto image = lcdui::Image::createImage(8, 8);
    auto g = image->getGraphics();
    struct Case {
        int32_t mode;
        std::vector<ViewCall> calls;
    };
    const std::vector<Case> cases = {
        {5, {{"drawLoadingProgress", {150, 6}}}},
        {0, {{"paintScene", {}}}},
        {2, {{"paintScene", {}}}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        // The view records every call, so the list is emptied to compare what this one mode
        // paints. Mode -1 must paint nothing at all.
        view.calls.clear();
        GameWorld::gameMode = c.mode;
        GameWorld::paintWorld(*g);
        EXPECT_EQ(view.calls, c.calls) << c.mode;
    }
}


// The content library's special levels, loaded as the game loads them.
class WorldSpecialFixtures : public WorldSpecialLevels {
protected:
    // A separate void function because ASSERT_TRUE returns from the function it is in. A failed
    // load ends this helper but not the calling test.
    static void load(const content::LevelWriter& level) {
        ASSERT_TRUE(GameWorld::loadLevel(testsupport::levels::levelData(level), 1));
    }
    static int32_t countKind(int32_t kind) {
        int32_t n = 0;
        for (int32_t i = 0; i < EntityPool::entityCount; ++i)
            if (EntityPool::entities[size_t(i)]->kind == kind) n += 1;
        return n;
    }
};

TEST_F(WorldSpecialFixtures, Mode8CarriesTheCircleAndTheOpeningWithTheArena) {
    load(testsupport::levels::specialLevel(8));
    ASSERT_EQ(GameWorld::levelMode, 8);
    Entity* arena = GameWorld::levelObject(0);
    Entity* below = GameWorld::levelObject(1);
    ASSERT_TRUE(arena && below);
    ASSERT_EQ(arena->type, Entity::TYPE_ARENA);
    ASSERT_EQ(arena->radius, 64);
    // A reference, so that expectCarried reads the opening as it is at the time of each call.
    const auto& r = GameWorld::spawners[0];
    const auto expectCarried = [&](const char* when) {
        EXPECT_EQ(px(*below), px(*arena)) << when;
        EXPECT_EQ(py(*below), py(*arena) + 64) << when;
        // Compares centres: the opening's left edge plus half its width of 84 has to land on the
        // arena's x, whatever the wobble adds.
        EXPECT_EQ(r[OPENING_X] + r[OPENING_W] / 2, px(*arena)) << when;
        EXPECT_EQ(r[OPENING_Y] + r[OPENING_H] / 2, py(*arena)) << when;
        EXPECT_EQ(r[OPENING_W], 2 * (2 * 64 / 3)) << when;
    };
    expectCarried("loaded");
    // Parked at cell (12, 8); the whole advance takes it to cell (12, 14),
    // give or take the wobble.
    EXPECT_NEAR(py(*arena), 8 * 16 + 8, 8);
    // Sets the full advance directly, without playing the level. The arena then has to stay around
    // (200, 232), the centre of cell (12, 14), for 200 updates.
    GameWorld::specialProgress = 0x10000;
    for (int32_t t = 0; t < 8000; t += 40) {
        GameWorld::updateSpecialLevel(40);
        ASSERT_NEAR(px(*arena), 12 * 16 + 8, 16) << t;
        ASSERT_NEAR(py(*arena), 14 * 16 + 8, 8) << t;
    }
    expectCarried("advanced");
}

TEST_F(WorldSpecialFixtures, Mode9LoadsItsSegmentsAndRunsItsLaps) {
    load(testsupport::levels::specialLevel(9));
    ASSERT_EQ(GameWorld::levelObjectCount, 9);
    for (int32_t k = 1; k < 9; ++k) {
        const Entity* s = GameWorld::levelObject(k);
        ASSERT_TRUE(GameWorld::isSegment(s)) << k;
        EXPECT_GE(s->kind, 1);
        EXPECT_LE(s->kind, 4);
    }
    EXPECT_EQ(GameWorld::lapCount, 1);
    EXPECT_EQ(GameWorld::lapStartX, -68);
    EXPECT_EQ(px(*GameWorld::levelObject(0)), -68);
    // Eight segments 31 pixels apart put the last at -68 - 248 = -316, so the whole body starts
    // out of view.
    EXPECT_EQ(px(*GameWorld::levelObject(8)), -68 - 8 * 31);
    const int32_t lap = (1275000 - 5000 * 10) >> 7;
    std::vector<int32_t> starts;
    for (int32_t t = 0; t < 3 * lap + 500; t += 50) {
        const int32_t before = GameWorld::lapCount;
        GameWorld::updateSpecialLevel(50);
        // Notes the start side at each change of lap. The loop covers 29250 ms, enough for three
        // laps of 9570 ms but not four, so the list has three entries and the count ends at 4.
        if (GameWorld::lapCount != before) starts.push_back(GameWorld::lapStartX);
    }
    EXPECT_EQ(starts, (std::vector<int32_t>{400 + 68, -68, 400 + 68}));
    EXPECT_EQ(GameWorld::lapCount, 4);
}

TEST_F(WorldSpecialFixtures, Mode10HangsItsSpawnersUnderTheBlock) {
    load(testsupport::levels::specialLevel(10));
    const Entity* block = GameWorld::levelObject(0);
    ASSERT_TRUE(block);
    ASSERT_EQ(block->type, Entity::TYPE_RECTANGLE);
    ASSERT_EQ(GameWorld::spawnerCount, 2);
    // Two spawners split the width into three steps, so the bodies hang at one third and two
    // thirds of the block.
    const int32_t step = block->radius / 3;
    for (int32_t k = 0; k < 2; ++k) {
        const Entity* b = EntityPool::resolve(GameWorld::spawnerEntities[size_t(k)]);
        ASSERT_TRUE(b) << k;
        EXPECT_EQ(px(*b), px(*block) + step * (k + 1)) << k;
        EXPECT_EQ(py(*b), py(*block) + block->height) << k;
        EXPECT_FALSE(b->hasFlags(Entity::FLAG_DEFAULT)) << k;
    }
    // The chain's last bubble never hangs above its body.
    GameWorld::primeSpawner(0);
    Entity* last = EntityPool::resolve(GameWorld::spawnerEntities[10]);
    ASSERT_TRUE(last);
    // Lifts the last bubble by 20 pixels in fixed point. The update has to bring it back level
    // with its body, whose own y has by then moved with the wobble, so the body is read again
    // afterwards.
    last->y -= 20 << 16;
    GameWorld::updateSpecialLevel(40);
    EXPECT_EQ(last->y, EntityPool::resolve(GameWorld::spawnerEntities[0])->y);
}

TEST_F(WorldSpecialFixtures, Mode11OnlyRunsTheClocks) {
    load(testsupport::levels::specialLevel(11));
    const Entity* arena = GameWorld::levelObject(0);
    ASSERT_TRUE(arena);
    const int32_t x = arena->x, y = arena->y;
    // A copy of the whole spawner, not a reference; a reference would compare the spawner with
    // itself and could not show a change.
    const auto opening = GameWorld::spawners[0];
    GameWorld::updateSpecialLevel(100);
    EXPECT_EQ(GameWorld::specialClock, 100);
    EXPECT_EQ(arena->x, x);
    EXPECT_EQ(arena->y, y);
    EXPECT_EQ(GameWorld::spawners[0], opening);
}

TEST_F(WorldSpecialFixtures, Mode12StartsInPhase0AndStepsThroughItsPhases) {
    load(testsupport::levels::specialLevel(12));
    // Group spawners 0 and 1 (colours 4, 5), field spawners 2 and 3.
    EXPECT_EQ(GameWorld::specialPhase, 0);
    EXPECT_TRUE(GameWorld::modeRuleOff);
    EXPECT_EQ(GameWorld::heldSpawner, 3);
    // Loading has already primed the groups, two bubbles each, while the field spawners have yet
    // to add any.
    EXPECT_EQ(countKind(4) + countKind(5), 4);
    EXPECT_EQ(countKind(1) + countKind(2) + countKind(3), 0);
    const Entity* arena = GameWorld::levelObject(0);
    const Entity* inner = GameWorld::levelObject(1);
    ASSERT_TRUE(arena && inner);
    EXPECT_EQ(py(*inner), py(*arena) - 4 * GameWorld::headOffset);
    for (size_t i : {2u, 3u}) {
        const auto& r = GameWorld::spawners[i];
        EXPECT_EQ(r[OPENING_X] + r[OPENING_W] / 2, px(*arena)) << i;
    }
    EXPECT_NE(GameWorld::spawners[0][OPENING_X] + GameWorld::spawners[0][OPENING_W] / 2, px(*arena));

    GameWorld::advanceSpecialPhase();
    EXPECT_EQ(GameWorld::specialPhase, 1);
    EXPECT_EQ(countKind(1) + countKind(2) + countKind(3), 3);
    EXPECT_EQ(view.named("playGameEvent").size(), 2u);
    GameWorld::advanceSpecialPhase();
    EXPECT_EQ(GameWorld::specialPhase, 2);
    EXPECT_FALSE(GameWorld::modeRuleOff);
    EXPECT_EQ(GameWorld::heldSpawner, 2);
    // The second field spawner adds its three to the three from phase 1, and the groups are primed
    // once more, from 4 bubbles to 8.
    EXPECT_EQ(countKind(1) + countKind(2) + countKind(3), 6);
    EXPECT_EQ(countKind(4) + countKind(5), 8);
}

TEST_F(WorldSpecialFixtures, ABubbleRidesTheThreeWaypointArea) {
    load(testsupport::levels::threeWaypointArea());
    ASSERT_EQ(GameWorld::spawnAreaCount, 1);
    Entity* rider = nullptr;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i)
        if (EntityPool::entities[size_t(i)]->spawnAreaId == 1) rider = EntityPool::entities[size_t(i)];
    ASSERT_TRUE(rider);
    // Points into the flat array at the first area's values. Its entry 15 is negative while the
    // area pauses and zero or more while it moves.
    const int32_t* a = &GameWorld::spawnAreas[0];
    // Where the rider is each time the area starts a pause.
    std::vector<std::array<int32_t, 2>> stops;
    // Starts as false so that a pause at the very beginning is not counted; a stop needs a change
    // from moving to pausing.
    bool moving = false;
    for (int32_t t = 0; t < 60000 && stops.size() < 4; t += 20) {
        // The area moves first and the rider is placed on it afterwards, so the position noted
        // belongs to the same step. The limit of 60000 ms ends the loop if the area should never
        // stop.
        GameWorld::moveSpawnAreas(20);
        GameWorld::rideSpawnArea(*rider);
        if (moving && a[15] < 0) stops.push_back({px(*rider), py(*rider)});
        moving = a[15] >= 0;
    }
    ASSERT_EQ(stops.size(), 4u);
    // The rider sits on the first waypoint's cell centre (88, 88).
    const std::vector<std::array<int32_t, 2>> want = {{248, 88}, {248, 248}, {88, 88}, {248, 88}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(stops[i][0], want[i][0], 1) << i;
        EXPECT_NEAR(stops[i][1], want[i][1], 1) << i;
    }
}

}  // namespace
}  // namespace worldtest
