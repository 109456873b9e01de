// The level loader: the fixtures' levels as entity tables and fields, E's
// sentinels behind every record type, the loader's edge cases and its
// handling of hostile data, and the level timing.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelScene.h"
#include "game/world/TuningTables.h"

namespace worldtest {
namespace {

using content::BubbleRecord;
using content::LevelProperties;
using content::LevelWriter;
using content::SpawnAreaRecord;
using content::SpawnerKind;
using content::SpawnerRecord;
using world::StoryScreen;

// One row of an entity table: type, kind, centre or corner (pixels),
// radius (or width), fixed.
struct Row {
    int32_t type, kind, x, y, radius;
    bool fixed;
    // Equality is member by member, so comparing two vectors of rows checks the number of
    // entities, their order in the pool and every column at once.
    friend bool operator==(const Row&, const Row&) = default;
    // GoogleTest prints a value through this operator when a comparison fails; without it a
    // mismatch would show up as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const Row& r) {
        return os << "{" << r.type << ", " << r.kind << ", " << r.x << ", " << r.y << ", " << r.radius << ", "
                  << r.fixed << "}";
    }
};

// Reads the pool from index 0 to entityCount, so the rows come out in pool order and the tests pin
// the order as well as the content. Positions are 16.16 fixed point; >> 16 drops the fraction, so
// a row cannot show an error of less than a pixel.
std::vector<Row> entityTable() {
    std::vector<Row> out;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        out.push_back({e.type, e.kind, e.x >> 16, e.y >> 16, e.radius, e.hasFlags(Entity::FLAG_FIXED)});
    }
    return out;
}

constexpr int32_t C = Entity::TYPE_CIRCLE, R = Entity::TYPE_RECTANGLE, A = Entity::TYPE_ARENA;

// Adds nothing to LevelScene and serves as the suite's name. GoogleTest builds a new fixture
// object for each test, but the world itself is static state, which is why tests that load more
// than once call resetWorld() in between.
class LevelLoad : public LevelScene {};

TEST_F(LevelLoad, FixturesAThroughDBuildTheirEntityTables) {
    ASSERT_TRUE(load(levels::clearTheField()));
    // A cell is 16 pixels wide and a bubble sits at its cell's centre: column 8 gives 8 * 16 + 8 =
    // 136, row 3 gives 56. Neighbours are 32 pixels apart with radii of 17, so they overlap by 2
    // pixels.
    EXPECT_EQ(entityTable(), (std::vector<Row>{{C, 1, 136, 56, 17, true},
                                               {C, 1, 168, 56, 17, true},
                                               {C, 1, 200, 56, 17, true},
                                               {C, 2, 152, 88, 17, true},
                                               {C, 2, 184, 88, 17, true},
                                               {C, 2, 216, 88, 17, true}}));
    EXPECT_EQ(GameWorld::levelWidth, 400);
    EXPECT_EQ(GameWorld::levelHeight, 480);
    EXPECT_EQ(GameWorld::launcherPosX, 200);
    EXPECT_EQ(GameWorld::launcherPosY, 440);
    EXPECT_EQ(GameWorld::popGoal, 6);
    EXPECT_EQ(GameWorld::spawnTotal, 6);
    EXPECT_EQ(GameWorld::spawnerCount, 0);

    // The table is compared whole, so each fixture starts from a reset world; an entity left over
    // from the load before would appear as an extra row.
    resetWorld();
    ASSERT_TRUE(load(levels::groupSpawner()));
    EXPECT_EQ(entityTable(), (std::vector<Row>{{C, Entity::KIND_ANCHOR, 200, 56, 17, true}}));
    EXPECT_TRUE(at(0).hasFlags(Entity::FLAG_DEFAULT));
    ASSERT_EQ(GameWorld::spawnerCount, 1);
    EXPECT_EQ(EntityPool::resolve(GameWorld::spawnerEntities[0]), &at(0));
    // Entries 0 and 1 are the spawner's position in pixels, the same as its body's, and entries 4
    // and 5 both hold the period. Other tests here index the row by these places.
    EXPECT_EQ(GameWorld::spawners[0],
              (std::array<int32_t, 16>{200, 56, 16, 16, 1500, 1500, 0, 64, 0, 0, 0, 0, 8, 0, 2, 100}));
    EXPECT_EQ(GameWorld::spawnerColours[0], (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(GameWorld::spawnerInitialCounts[0], 1);
    EXPECT_TRUE(GameWorld::hasType5Spawner);
    EXPECT_FALSE(GameWorld::hasType4Spawner);

    resetWorld();
    ASSERT_TRUE(load(levels::dangerFails()));
    EXPECT_EQ(entityTable(), (std::vector<Row>{{C, Entity::KIND_ANCHOR, 200, 296, 17, true}, {C, 3, 200, 344, 17, true}}));
    EXPECT_EQ(at(0).mass, 4000);
    EXPECT_EQ(at(1).mass, 1000);
    // The zone is x, y, width, height in pixels. Its band runs from y 320 to 416: the bubble at y
    // 344 with radius 17 (327 to 361) is inside it, and the anchor at y 296 ends at 313, above it.
    EXPECT_EQ(GameWorld::dangerZone, (std::array<int32_t, 4>{0, 320, 400, 96}));
    EXPECT_TRUE(GameWorld::dangerAnyBubble);

    resetWorld();
    // Both stages are in one block of level data, in slots 1 and 2. load() takes a writer and
    // wraps it as a single slot, so loadLevel is called directly here.
    const lang::Bytes stages = levels::twoStages();
    for (int32_t stage = 0; stage < 2; ++stage) {
        // Empties the pool between the stages, so that the count of 4 and the indexes 0 to 3 below
        // belong to the stage just loaded.
        EntityPool::initPools();
        ASSERT_TRUE(GameWorld::loadLevel(stages, 1 + stage));
        ASSERT_EQ(EntityPool::entityCount, 4);
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(at(i).kind, stage == 0 ? 1 : 5) << stage << " " << i;
    }
}

// The records follow one another, so a record type read one byte too long or too short shifts the
// reading of whatever comes next. The bubble placed behind each type then goes missing or lands
// elsewhere, and the index in the message points to the record type to look at.
TEST_F(LevelLoad, EveryRecordTypeKeepsTheSentinelBehindIt) {
    ASSERT_TRUE(load(levels::everyRecord()));
    for (int32_t i = 0; i < levels::EVERY_RECORD_SENTINELS; ++i) {
        const auto [x, y] = levels::sentinelAt(i);
        const std::vector<Entity*> found = entitiesAt(x, y);
        // An assertion and not an expectation, because found[0] is read right after it and would
        // be out of range for an empty result. Exactly one match also rules out a sentinel that
        // was built twice.
        ASSERT_EQ(found.size(), 1u) << "sentinel " << i;
        EXPECT_EQ(found[0]->kind, levels::sentinelKind(i)) << "sentinel " << i;
        EXPECT_EQ(found[0]->radius, 17) << "sentinel " << i;
        EXPECT_TRUE(found[0]->hasFlags(Entity::FLAG_FIXED)) << "sentinel " << i;
    }
}

TEST_F(LevelLoad, EveryRecordTypeHasItsEffect) {
    // Gives the entries behind the list a known value, so that entry 3 below can be checked.
    GameWorld::levelPowerUps.fill(0xFF);
    ASSERT_TRUE(load(levels::everyRecord()));

    // 0: properties (power-up chance index 1, list 3 5 0xFF, contact terms
    // 1, pop reach 3, four shots and a divisor of five per advance, 30 s).
    EXPECT_EQ(GameWorld::powerUpChance, 40);
    // The list is stored back to front with its terminator: 3, 5, 0xFF becomes 0xFF, 5, 3. The
    // count of 3 below includes the terminator.
    EXPECT_EQ(GameWorld::levelPowerUps[0], 0xFF);
    EXPECT_EQ(GameWorld::levelPowerUps[1], 5);
    EXPECT_EQ(GameWorld::levelPowerUps[2], 3);
    EXPECT_EQ(GameWorld::levelPowerUps[3], 0xFF);
    EXPECT_EQ(GameWorld::powerUpsEnabled, 3);
    EXPECT_EQ(GameWorld::contactTermK, 21);
    EXPECT_EQ(GameWorld::contactTermL, 4);
    // Integer arithmetic, in this order: 78 * 127 = 9906, divided by 100 gives 99, plus 127 gives
    // 226. Dividing first would give another result.
    EXPECT_EQ(GameWorld::popReach, 78 * 127 / 100 + 127);
    // Advances are 16.16 fractions where 65536 is one full advance, so four shots per advance give
    // 65536 / 4 = 16384.
    EXPECT_EQ(GameWorld::advancePerShot, 16384);
    EXPECT_EQ(GameWorld::moveOnPop, 32768);
    EXPECT_EQ(GameWorld::moveSize, 218);
    EXPECT_EQ(Entity::defaultStrength, 32);
    EXPECT_EQ(GameWorld::popPull, 6);
    EXPECT_EQ(GameWorld::minAngle, -100 << 16);
    EXPECT_EQ(GameWorld::maxAngle, 100 << 16);
    EXPECT_EQ(EntityPool::flowStrength, 300);
    // Compares the whole list of recorded calls, so a second call during the load would fail the
    // test too.
    EXPECT_EQ(view.named("setViewBounds"), (std::vector<ViewCall>{{"setViewBounds", {0, 0, 400, 480}}}));
    // Slot 1: camera preset (1 + 17) mod 10 = 8, {70, 25}.
    EXPECT_EQ(view.named("setCameraGoal"), (std::vector<ViewCall>{{"setCameraGoal", {560, 150}}}));

    // 1: kind 9 is a pendulum bubble of kind 7; small and fixed by its shape byte.
    const std::vector<Entity*> pendulum = entitiesAt(56, 168);
    ASSERT_EQ(pendulum.size(), 1u);
    // The record's kind 9 does not survive as the entity's kind: the bubble is stored as an
    // anchor, and what makes it a pendulum is its motion and the motion's parameters.
    EXPECT_EQ(pendulum[0]->kind, Entity::KIND_ANCHOR);
    EXPECT_EQ(pendulum[0]->mass, 4000);
    EXPECT_EQ(pendulum[0]->motion, Entity::MOTION_PENDULUM);
    EXPECT_EQ(pendulum[0]->motionParams, (std::array<int32_t, 10>{85, 125, 85, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pendulum[0]->radius, 12);
    EXPECT_TRUE(pendulum[0]->hasFlags(Entity::FLAG_FIXED));

    // 2 to 5: the four spawners; the travelling and group-fed ones have bodies.
    ASSERT_EQ(GameWorld::spawnerCount, 4);
    EXPECT_EQ(GameWorld::spawners[0],
              (std::array<int32_t, 16>{328, 136, 32, 32, 2000, 2000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100}));
    EXPECT_EQ(GameWorld::spawnerColours[0], (std::vector<int32_t>{1, 2, 8}));
    EXPECT_EQ(GameWorld::spawnerInitialCounts[0], 2);
    EXPECT_EQ(GameWorld::spawners[1],
              (std::array<int32_t, 16>{392, 136, 16, 16, 2000, 2000, 0, 1, -2, 0, 0, 0, 0, 0, 1, 100}));
    EXPECT_EQ(GameWorld::spawnerColours[1], (std::vector<int32_t>{5}));
    EXPECT_EQ(GameWorld::spawners[2],
              (std::array<int32_t, 16>{456, 136, 16, 16, 2000, 2000, 0, 40, 456, 136, 488, 136, 6, 0, 3, 100}));
    EXPECT_EQ(GameWorld::spawners[3],
              (std::array<int32_t, 16>{552, 136, 16, 16, 2000, 2000, 0, 80, 0, 0, 0, 0, 5, 0, 2, 100}));
    // Entry 14 of the rows tells the four spawners apart: 0 and 1 are the two without a body, 3
    // and 2 the two with one. Those without a body keep an empty handle at their index, so
    // spawners and spawnerEntities stay parallel.
    EXPECT_TRUE(GameWorld::spawnerEntities[0].isNone());
    EXPECT_TRUE(GameWorld::spawnerEntities[1].isNone());
    for (int32_t k : {2, 3}) {
        const Entity* body = EntityPool::resolve(GameWorld::spawnerEntities[size_t(k)]);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->kind, Entity::KIND_ANCHOR);
        // The spawner's row is in pixels and the body in 16.16, hence the shift before comparing.
        EXPECT_EQ(body->x >> 16, GameWorld::spawners[size_t(k)][0]);
        EXPECT_EQ(body->y >> 16, GameWorld::spawners[size_t(k)][1]);
        EXPECT_TRUE(body->hasFlags(Entity::FLAG_FIXED | Entity::FLAG_DEFAULT));
    }
    EXPECT_TRUE(GameWorld::hasType4Spawner && GameWorld::hasType5Spawner);

    // 6: a wall at cell (2, 30) plus five tenths in x.
    const std::vector<Entity*> wall = entitiesAt(48, 488, R);
    // The corner searched for is 2 * 16 + 8 = 40 plus five tenths of a cell, 8 pixels, so x is 48;
    // y is 30 * 16 + 8 = 488. For a rectangle the radius holds the width.
    ASSERT_EQ(wall.size(), 1u);
    EXPECT_EQ(wall[0]->radius, 160);
    EXPECT_EQ(wall[0]->height, 16);
    EXPECT_EQ(wall[0]->strength, 128);
    EXPECT_TRUE(wall[0]->blocksShots);

    // 8: the teleporter and its exit.
    const Entity* teleporter = EntityPool::resolve(GameWorld::teleporter);
    ASSERT_NE(teleporter, nullptr);
    // Kind and fixed are the same constants on both sides, so this compares type, position and
    // width alone.
    EXPECT_EQ((Row{teleporter->type, 0, teleporter->x >> 16, teleporter->y >> 16, teleporter->radius, true}),
              (Row{R, 0, 648, 488, 32, true}));
    EXPECT_EQ(teleporter->height, 32);
    EXPECT_EQ(GameWorld::teleportExitX, 808);
    EXPECT_EQ(GameWorld::teleportExitY, 88);
    EXPECT_EQ(GameWorld::teleportExitW, 48);
    EXPECT_EQ(GameWorld::teleportExitH, 32);
    EXPECT_EQ(GameWorld::teleportExitMode, 4);

    // 9: the one sink place of the header.
    ASSERT_EQ(GameWorld::sinkCount, 1);
    const Entity* sink = EntityPool::resolve(GameWorld::sinks[0]);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->x >> 16, 728);
    EXPECT_EQ(sink->y >> 16, 568);

    // 10: two circles of the world shape, radii half its widths, with their
    // target (both offsets use the x tenths).
    const std::vector<Entity*> group = entitiesAt(496, 332);
    ASSERT_EQ(group.size(), 2u);
    // SetUp makes the view answer widths of 20 and 30 for this shape, and the radii are their
    // halves. entitiesAt keeps pool order, so the first circle of the shape is found first.
    EXPECT_EQ(group[0]->radius, 10);
    EXPECT_EQ(group[1]->radius, 15);
    for (const Entity* e : group) {
        EXPECT_EQ(e->kind, Entity::KIND_LEVEL_OBJECT);
        EXPECT_EQ(e->height, levels::EVERY_RECORD_SHAPE);
        EXPECT_EQ(e->strength, 1);
    }
    // A group has three places with an x, y pair each. This shape fills two, which share the
    // target (576, 416); the pair of the unused third place stays 0.
    EXPECT_EQ(GameWorld::objectTargets, (std::vector<int32_t>{576, 416, 576, 416, 0, 0}));

    // 11: four nodes from the first cell's far corner to the second cell's
    // centre, the ends fixed, with the chain's parameters and targets.
    const std::pair<int32_t, int32_t> nodeAt[] = {{96, 256}, {173, 253}, {250, 250}, {327, 248}};
    // The nodes are evenly spaced, about 77 pixels in x and just under 3 in y, and the expected
    // positions are what remains when the fractions are dropped. That is why the last x is 327 and
    // not 328.
    for (size_t i = 0; i < 4; ++i) {
        const std::vector<Entity*> node = entitiesAt(nodeAt[i].first, nodeAt[i].second);
        ASSERT_EQ(node.size(), 1u) << "node " << i;
        EXPECT_EQ(node[0]->radius, 12);
        EXPECT_EQ(node[0]->kind, Entity::KIND_LEVEL_OBJECT);
        EXPECT_EQ(node[0]->hasFlags(Entity::FLAG_FIXED), i == 0 || i == 3) << "node " << i;
    }
    EXPECT_EQ(GameWorld::chainParam, 40);
    EXPECT_EQ(GameWorld::chainTargetX0, 88);
    EXPECT_EQ(GameWorld::chainTargetY0, 200);
    EXPECT_EQ(GameWorld::chainTargetX1, 328);
    EXPECT_EQ(GameWorld::chainTargetY1, 200);

    // 12 and 13: ring and arena at cell (30, 30); the arena's radii are the last.
    const std::vector<Entity*> ring = entitiesAt(488, 488);
    // Ring and arena share their centre; the type passed to entitiesAt is what separates them.
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0]->radius, 80);
    const std::vector<Entity*> arena = entitiesAt(488, 488, A);
    ASSERT_EQ(arena.size(), 1u);
    // The arena entity starts with the difference of the two radii, 240 - 80 = 160, while the
    // radii themselves are kept in radiusStart and radiusEnd.
    EXPECT_EQ(arena[0]->radius, 240 - 80);
    EXPECT_EQ(GameWorld::radiusStart, 240);
    EXPECT_EQ(GameWorld::radiusEnd, 80);

    // 14 then 15: the wave's values replace the tilt's.
    EXPECT_EQ(GameWorld::tiltRate, 32);
    EXPECT_EQ(GameWorld::tiltThreshold, 4);
    EXPECT_EQ(GameWorld::tiltParamH, 96);
    EXPECT_EQ(GameWorld::tiltParamI, 32);

    // 16: the arena pair's circle sits below the arena by its radius.
    const std::vector<Entity*> pairArena = entitiesAt(328, 408, A);
    ASSERT_EQ(pairArena.size(), 1u);
    EXPECT_EQ(pairArena[0]->radius, 40);
    const std::vector<Entity*> pairCircle = entitiesAt(328, 448);
    ASSERT_EQ(pairCircle.size(), 1u);
    EXPECT_EQ(pairCircle[0]->radius, 20);

    // 17: a block of 6 x 2 cells centred on cell (10, 25).
    const std::vector<Entity*> block = entitiesAt(168 - 48, 408 - 16, R);
    // A rectangle is found by its top-left corner. Cell (10, 25) has its centre at (168, 408), and
    // half of 6 x 2 cells is 48 x 16 pixels, so the corner is (120, 392).
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0]->kind, Entity::KIND_NODE);
    EXPECT_TRUE(block[0]->hasFlags(Entity::FLAG_DEFAULT | Entity::FLAG_FIXED));
    EXPECT_EQ(block[0]->strength, 4);

    // 18 and 19: the last records' special-level values.
    EXPECT_EQ(GameWorld::segmentColours, 4);
    EXPECT_EQ(GameWorld::segmentCount, 3);
    EXPECT_EQ(GameWorld::specialStartX, 408);
    EXPECT_EQ(GameWorld::lapTopY, 328);
    EXPECT_EQ(GameWorld::specialTargetX, 408);
    EXPECT_EQ(GameWorld::specialTargetY, 488);
    EXPECT_EQ(GameWorld::wobbleRate, 6);
    EXPECT_EQ(GameWorld::headOffset, 10);
    EXPECT_EQ(GameWorld::specialBubbleCap, 30);
    // Untimed: the special rule is off.
    EXPECT_FALSE(GameWorld::specialRuleTimed);
    EXPECT_TRUE(GameWorld::modeRuleOff);
    // The group, chain and ring records earlier in the slot set level objects too. A count of 2
    // shows that a later record replaces that list and does not add to it.
    ASSERT_EQ(GameWorld::levelObjectCount, 2);
    const Entity* outer = GameWorld::levelObject(0);
    const Entity* inner = GameWorld::levelObject(1);
    ASSERT_TRUE(outer && inner);
    // The outer arena's centre is its own radius of 40 above lapTopY, so its lowest point touches
    // y 328. The fixed column is true on both sides and is not compared.
    EXPECT_EQ((Row{outer->type, outer->kind, outer->x >> 16, outer->y >> 16, outer->radius, true}),
              (Row{A, Entity::KIND_LEVEL_OBJECT, 408, 328 - 40, 40, true}));
    EXPECT_EQ(inner->radius, 16);
    EXPECT_EQ(inner->kind, Entity::KIND_NODE);
    EXPECT_FALSE(inner->hasFlags(Entity::FLAG_DEFAULT));

    // 21, 22 and 24 to 26.
    EXPECT_EQ(GameWorld::fadeRadius, 20);
    EXPECT_EQ(GameWorld::dangerZone, (std::array<int32_t, 4>{0, 544, 960, 96}));
    EXPECT_FALSE(GameWorld::dangerAnyBubble);
    EXPECT_EQ(GameWorld::multicolourSkip, 70);
    EXPECT_EQ(GameWorld::kind9Skip, 60);
    EXPECT_EQ(GameWorld::kind10Skip, 50);

    // 23: the one spawn-area place.
    ASSERT_EQ(GameWorld::spawnAreaCount, 1);
    // One area takes 21 numbers. Entry 1 comes from the speed, entry 2 is the pause, 3 to 12 are
    // up to five x, y points in pixels with unused ones 0, 18 and 19 repeat the first point, and
    // 20 is the area's id. Points are cell corners: cell 2 gives 32, without the 8 that centres a
    // bubble.
    EXPECT_EQ(GameWorld::spawnAreas, (std::vector<int32_t>{1, 100, 3, 32, 32, 160, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                           -1, 32, 32, 1}));
}

TEST_F(LevelLoad, ABubbleSitsAtItsCellPlusItsTenths) {
    LevelWriter w = level();
    w.bubble({.column = 2, .row = 3, .kind = 3, .tenthsX = 5, .tenthsY = 5});
    ASSERT_TRUE(load(w));
    // x is 2 * 16 + 8 + 8 = 48 and y is 3 * 16 + 8 + 8 = 64: the cell's centre plus five tenths of
    // 16 pixels each way.
    EXPECT_EQ(entityTable(), (std::vector<Row>{{C, 3, 48, 64, 17, false}}));
}

TEST_F(LevelLoad, AnEmptySlotHasItsSizeOnly) {
    LevelWriter w(10, 12);
    // A slot without a single record, not even properties, is a valid level and loads with
    // success.
    ASSERT_TRUE(load(w));
    EXPECT_EQ(GameWorld::levelWidth, 160);
    EXPECT_EQ(GameWorld::levelHeight, 192);
    EXPECT_EQ(EntityPool::entityCount, 0);
}

TEST_F(LevelLoad, ThePowerUpListIsReversedOutsideTheEndlessRunAndFilteredInIt) {
    LevelProperties p;
    p.powerUps = {0xFF, 3, 2, 0, 9, 200, 5};
    GameWorld::levelPowerUps.fill(0xFF);
    ASSERT_TRUE(load(level(p)));
    // Kinds past 8 have no icon and are dropped; the terminator is kept.
    EXPECT_EQ(std::vector<int32_t>(GameWorld::levelPowerUps.begin(), GameWorld::levelPowerUps.begin() + 6),
              (std::vector<int32_t>{5, 0, 2, 3, 0xFF, 0xFF}));
    // Five entries are left once 9 and 200 are dropped: 5, 0, 2, 3 and the terminator, which is
    // counted here.
    EXPECT_EQ(GameWorld::powerUpsEnabled, 5);

    // The endless run keeps the open kinds in order: with six levels of
    // world 0 done, kinds 3 (level 1) and 0 (level 5), not 2 (world 1).
    resetWorld();
    // From here the same list goes through the other branch: filtered by what is unlocked, and not
    // reversed.
    GameWorld::endlessMode = true;
    for (int32_t l = 0; l < 6; ++l) GameWorld::levelRecords[size_t(l)][0] = 1;
    GameWorld::levelPowerUps.fill(0xFF);
    ASSERT_TRUE(load(level(p)));
    EXPECT_EQ(std::vector<int32_t>(GameWorld::levelPowerUps.begin(), GameWorld::levelPowerUps.begin() + 3),
              (std::vector<int32_t>{3, 0, 0xFF}));
    // Counts the two open kinds and not the 0xFF behind them, unlike the count of 5 above.
    EXPECT_EQ(GameWorld::powerUpsEnabled, 2);
}

TEST_F(LevelLoad, ALongPowerUpListKeepsItsTerminatorAndANegativeCountListsNothing) {
    LevelProperties p;
    p.powerUps.assign(40, 1);
    GameWorld::levelPowerUps.fill(0xFF);
    LevelWriter w = level(p);
    w.bubble({.column = 1, .row = 1, .kind = 4});
    ASSERT_TRUE(load(w));
    // Of the 40 entries 31 are kept, which leaves index 31 for the 0xFF that ends the list. A 32nd
    // entry would leave the list without an end.
    EXPECT_EQ(GameWorld::powerUpsEnabled, 31);
    EXPECT_EQ(std::count(GameWorld::levelPowerUps.begin(), GameWorld::levelPowerUps.end(), 1), 31);
    EXPECT_EQ(GameWorld::levelPowerUps[31], 0xFF);
    // The bubble follows the properties, so finding it at 1 * 16 + 8 = 24 shows that all 40 list
    // bytes were read past, including the nine that were not kept.
    EXPECT_EQ(entitiesAt(24, 24).size(), 1u);

    // A count of -1: a record of 31 bytes with an empty list.
    resetWorld();
    lang::Bytes properties = level().build();
    // Cuts the slot's header off, leaving a bare properties record that can be appended to another
    // writer as raw bytes.
    properties.erase(properties.begin(), properties.begin() + LevelWriter::HEADER_BYTES);
    // Byte 22 is the list's count, read as signed: 0xFF is -1.
    properties[22] = 0xFF;
    LevelWriter hostile(25, 30);
    hostile.raw(properties).bubble({.column = 1, .row = 1, .kind = 4});
    ASSERT_TRUE(load(hostile));
    EXPECT_EQ(GameWorld::powerUpsEnabled, 0);
    // The count is taken as 0 for the reading position as well; if the loader moved back by one
    // byte, this bubble would be misread.
    EXPECT_EQ(entitiesAt(24, 24).size(), 1u);
}

TEST_F(LevelLoad, TableIndexesOutsideTheirTablesAreClamped) {
    // Power-up chance, contact terms and pop reach at index -3 and at 9.
    for (int32_t index : {-3, 9}) {
        resetWorld();
        LevelProperties p;
        p.powerUpChance = index;
        p.contactTerms = index;
        p.popReach = index;
        ASSERT_TRUE(load(level(p)));
        // The tables have five entries, 0 to 4: index -3 must read entry 0 and index 9 entry 4.
        const size_t i = index < 0 ? 0 : 4;
        EXPECT_EQ(GameWorld::powerUpChance, world::TuningTables::powerUpPerMille[i]) << index;
        // Contact terms are stored in pairs, so entry i is at 2 * i and 2 * i + 1; the clamped
        // index 4 reads places 8 and 9.
        EXPECT_EQ(GameWorld::contactTermK, world::TuningTables::contactTermTable[2 * i]) << index;
        EXPECT_EQ(GameWorld::contactTermL, world::TuningTables::contactTermTable[2 * i + 1]) << index;
        EXPECT_EQ(GameWorld::popReach, world::TuningTables::popReachTable[i] * 127 / 100 + 127) << index;
    }
}

TEST_F(LevelLoad, KindsWithoutAPlaceAreRefused) {
    LevelWriter w = level();
    w.bubble({.column = 1, .row = 1, .kind = 13});
    w.bubble({.column = 2, .row = 1, .kind = -1});
    w.bubble({.column = 3, .row = 1, .kind = 12});
    w.spawner({.kind = SpawnerKind::Field, .colours = {-1, 3, 13, 12, 100}});
    ASSERT_TRUE(load(w));
    // Kind 12 is the highest that is accepted. Kinds 13 and -1 build nothing, and the records
    // behind them are still read correctly.
    EXPECT_EQ(entityTable(), (std::vector<Row>{{C, 12, 56, 24, 17, false}}));
    // A refused bubble does not count towards the total.
    EXPECT_EQ(GameWorld::spawnTotal, 1);
    // The spawner's colours pass the same limits as bubble kinds: -1, 13 and 100 are dropped, and
    // 3 and 12 keep their order.
    EXPECT_EQ(GameWorld::spawnerColours[0], (std::vector<int32_t>{3, 12}));
}

TEST_F(LevelLoad, SpawnersPastTheTenthAreReadAndIgnored) {
    LevelWriter w = level();
    for (int32_t k = 0; k < 12; ++k)
        w.spawner({.kind = SpawnerKind::Group, .x = k, .y = 2, .initialCount = 1, .colours = {1, 2}});
    w.bubble({.column = 20, .row = 20, .kind = 4});
    ASSERT_TRUE(load(w));
    EXPECT_EQ(GameWorld::spawnerCount, 10);
    // Ten bodies, then the bubble after the ignored records.
    ASSERT_EQ(EntityPool::entityCount, 11);
    // The tenth spawner has x = 9, so its body is at 9 * 16 + 8 = 152; the ten that are kept are
    // the first ten in the data.
    EXPECT_EQ(at(9).x >> 16, 9 * 16 + 8);
    // The bubble at index 10 shows that the two surplus records were read to their end. Radius and
    // fixed are constants on both sides and are not compared.
    EXPECT_EQ((Row{at(10).type, at(10).kind, at(10).x >> 16, at(10).y >> 16, 17, false}),
              (Row{C, 4, 328, 328, 17, false}));
}

TEST_F(LevelLoad, ASpawnerWhoseBodyThePoolRefusesNeverSpawns) {
    LevelWriter w = level();
    // Fills the pool to its last place, so that each entity a later record asks for is refused.
    for (int32_t i = 0; i < EntityPool::MAX_ENTITIES; ++i) w.bubble({.column = 1, .row = 1, .kind = 1});
    w.spawner({.kind = SpawnerKind::Group, .x = 3, .y = 3, .period = 1500, .initialCount = 4, .colours = {1}});
    w.spawner({.kind = SpawnerKind::Field, .x = 3, .y = 3, .period = 1500, .initialCount = 4, .colours = {1}});
    // Records whose entity the full pool refuses are skipped.
    w.bubble({.column = 2, .row = 2, .kind = 1}).wall(1, 1, 2, 2).ring(4, 4, 10, 2);
    ASSERT_TRUE(load(w));
    EXPECT_EQ(EntityPool::entityCount, EntityPool::MAX_ENTITIES);
    // Neither the refused bubble nor the spawners' initial counts are part of the total after the
    // load.
    EXPECT_EQ(GameWorld::spawnTotal, EntityPool::MAX_ENTITIES);
    ASSERT_EQ(GameWorld::spawnerCount, 2);
    EXPECT_TRUE(GameWorld::spawnerEntities[0].isNone());
    // The spawner keeps its index, so the one after it stays at 1. What stops it is an initial
    // count of 0 and a 0 in both period entries.
    EXPECT_EQ(GameWorld::spawnerInitialCounts[0], 0);
    EXPECT_EQ(GameWorld::spawners[0][4], 0);
    EXPECT_EQ(GameWorld::spawners[0][5], 0);
    // A spawner without a body spawns as its record says.
    EXPECT_EQ(GameWorld::spawnerInitialCounts[1], 4);
    EXPECT_EQ(GameWorld::spawners[1][5], 1500);
    // The refused ring leaves neither a level object nor its radii behind.
    EXPECT_EQ(GameWorld::levelObjectCount, 0);
    EXPECT_EQ(GameWorld::radiusStart, 0);
}

TEST_F(LevelLoad, AChainInAFullPoolKeepsTheNodesItGot) {
    LevelWriter w = level();
    // Leaves exactly three places free, fewer than the chain asks for.
    for (int32_t i = 0; i < EntityPool::MAX_ENTITIES - 3; ++i) w.bubble({.column = 1, .row = 1, .kind = 1});
    w.chain(2, 5, 20, 5, 10, 6, 2, 4, 20, 4);
    ASSERT_TRUE(load(w));
    ASSERT_EQ(GameWorld::levelObjectCount, 3);
    for (int32_t i = 0; i < 3; ++i) {
        const Entity* node = GameWorld::levelObject(i);
        ASSERT_NE(node, nullptr);
        // The nodes take the last three places of the pool in chain order. The level objects list
        // just these three, so no empty entry stands for a node that was refused.
        EXPECT_EQ(node, &at(EntityPool::MAX_ENTITIES - 3 + i));
        EXPECT_EQ(node->kind, Entity::KIND_LEVEL_OBJECT);
    }
    EXPECT_EQ(GameWorld::chainParam, 10);
}

TEST_F(LevelLoad, SinkAndGroupPlacesFillFromTheLastAndTheCountsStay) {
    LevelWriter w = level();
    w.sinkSlots(2).sink(1, 1, 1, 1).sink(5, 1, 1, 1).sink(9, 1, 1, 1);
    w.groupSlots(2).objectGroup(3, 3, 4, 4, 0, 0, 1).objectGroup(6, 6, 7, 7, 0, 0, 2).objectGroup(8, 8, 9, 9, 0, 0, 1);
    ASSERT_TRUE(load(w));
    // The third sink has no place left and makes nothing.
    EXPECT_EQ(GameWorld::sinkCount, 2);
    // Places are handed out from the highest index down: the first sink gets place 1, the second
    // place 0.
    EXPECT_EQ(EntityPool::resolve(GameWorld::sinks[1]), entitiesAt(24, 24, R).at(0));
    EXPECT_EQ(EntityPool::resolve(GameWorld::sinks[0]), entitiesAt(88, 24, R).at(0));
    EXPECT_TRUE(entitiesAt(152, 24, R).empty());
    // Shape 2 is no world shape: that group is skipped and the next takes
    // the place it would have had.
    EXPECT_EQ(GameWorld::levelObjectCount, 6);
    // Two groups reserve 2 * 3 = 6 places. The first group takes places 3 to 5; its shape has two
    // circles, so place 5 stays empty. The third record then takes places 0 to 2.
    EXPECT_EQ(GameWorld::levelObject(3), entitiesAt(56, 56).at(0));
    EXPECT_EQ(GameWorld::levelObject(4), entitiesAt(56, 56).at(1));
    EXPECT_EQ(GameWorld::levelObject(5), nullptr);
    EXPECT_EQ(GameWorld::levelObject(0), entitiesAt(136, 136).at(0));
    EXPECT_TRUE(entitiesAt(104, 104).empty());
    // Place 3 has its target at 3 * 2 = 6, and cell 4 gives 4 * 16 + 8 = 72.
    EXPECT_EQ(GameWorld::objectTargets[6], 64 + 8);
    EXPECT_EQ(GameWorld::objectTargets[0], 144 + 8);
}

TEST_F(LevelLoad, AGroupAfterARecordThatReplacedTheLevelObjectsIsIgnored) {
    LevelWriter w = level();
    // groupSlots reserves places in the level objects, the ring then makes that list its own with
    // one entry, and the group behind it finds no place left. Writing into the old places would
    // overwrite the ring or go past the list's end.
    w.groupSlots(1).ring(5, 5, 10, 2).objectGroup(3, 3, 4, 4, 0, 0, 1);
    ASSERT_TRUE(load(w));
    ASSERT_EQ(GameWorld::levelObjectCount, 1);
    EXPECT_EQ(GameWorld::levelObject(0), &at(0));
    EXPECT_EQ(EntityPool::entityCount, 1);
}

TEST_F(LevelLoad, SpawnAreasFillFromTheLastAndReadFivePointsAtMost) {
    LevelWriter w = level();
    w.areaSlots(2);
    w.spawnArea({.id = 3,
                 .speed = 0,
                 .pauseSteps = 0,
                 .points = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}});
    w.bubble({.column = 9, .row = 9, .kind = 2});
    ASSERT_TRUE(load(w));
    // Speed and pause 0 are read as 1; the sixth and seventh points are
    // read past and not kept.
    EXPECT_EQ(std::vector<int32_t>(GameWorld::spawnAreas.begin() + 21, GameWorld::spawnAreas.end()),
              (std::vector<int32_t>{0, 50, 1, 16, 16, 32, 16, 48, 16, 64, 16, 80, 16, 0, 0, 0, 0, -1, 16, 16, 3}));
    // The first of the two reserved areas stays all 0, as a single record fills the last one.
    EXPECT_EQ(std::vector<int32_t>(GameWorld::spawnAreas.begin(), GameWorld::spawnAreas.begin() + 21),
              std::vector<int32_t>(21, 0));
    // The bubble behind the area is in its place, so the bytes of the two points that were dropped
    // have been consumed too.
    EXPECT_EQ(entitiesAt(152, 152).size(), 1u);
}

TEST_F(LevelLoad, AThreeWaypointAreaCarriesItsBubbleAtLoad) {
    ASSERT_TRUE(load(levels::threeWaypointArea()));
    ASSERT_EQ(GameWorld::spawnAreaCount, 1);
    EXPECT_EQ(GameWorld::spawnAreas, (std::vector<int32_t>{0, 200, 4, 80, 80, 240, 80, 240, 240, 0, 0, 0, 0, 0, 0, 0,
                                                           0, -1, 80, 80, 1}));
    ASSERT_EQ(EntityPool::entityCount, 1);
    // The bubble in the area's cell is tied to it by the area's id, the last of the 21 numbers,
    // and not by its index, which is 0 here.
    EXPECT_EQ(at(0).spawnAreaId, 1);
    // At the first waypoint the offset is 0: the bubble stays, at rest.
    EXPECT_EQ(at(0).x, 88 << 16);
    EXPECT_EQ(at(0).y, 88 << 16);
    EXPECT_EQ(at(0).prevX, at(0).x);
}

TEST_F(LevelLoad, TheIntroFlagLoadsSlot64WhateverSlotIsAsked) {
    LevelWriter intro = level();
    intro.bubble({.column = 3, .row = 3, .kind = 6});
    // Both slots hold a level, so the entity table tells which was loaded: slot 1 would give six
    // bubbles, slot 64 gives one of kind 6.
    const lang::Bytes both = content::LevelData().slot(1, levels::clearTheField()).slot(64, intro).build();
    StoryScreen::specialLevel = true;
    ASSERT_TRUE(GameWorld::loadLevel(both, 1));
    EXPECT_EQ(entityTable(), (std::vector<Row>{{C, 6, 56, 56, 17, false}}));
    // Camera preset of slot 64: (64 + 17) mod 10 = 1, {30, 25}.
    EXPECT_EQ(view.named("setCameraGoal").back().args, (std::vector<int32_t>{240, 150}));
}

TEST_F(LevelLoad, HostileCutsOfEveryRecordEndTheLoadWithOneLine) {
    // The data ends in the level the table shares among the other slots;
    // a cut there leaves slot 1 whole.
    const size_t slotEnd = content::LevelData().slot(1, levels::everyRecord()).slotStart(1) +
                           levels::everyRecord().build().size();
    size_t previous = 0;
    for (const lang::Bytes& cut : levels::hostileCutsOfEveryRecord()) {
        resetWorld();
        GameWorld::view = &view;
        // A cut of exactly slotEnd bytes still contains the whole slot, hence < and not <=.
        const bool inSlot = cut.size() < slotEnd;
        captureStderr();
        EXPECT_EQ(GameWorld::loadLevel(cut, 1), !inSlot) << cut.size();
        const std::string log = stderrText();
        // Counting line ends checks that a cut is reported once and that a whole slot reports
        // nothing.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), inSlot ? 1 : 0) << log;
        if (inSlot) {
            // rfind with position 0 can match at the start of the text alone, so this is a test
            // for the prefix; the offset behind it is left open.
            EXPECT_EQ(log.rfind("Level data: slot 1 ends early at offset ", 0), 0u) << log;
        }
        // What the records before the cut built stays, in its place.
        size_t sentinels = 0;
        for (int32_t i = 0; i < levels::EVERY_RECORD_SENTINELS; ++i) {
            const auto [x, y] = levels::sentinelAt(i);
            for (const Entity* e : entitiesAt(x, y)) {
                EXPECT_EQ(e->kind, levels::sentinelKind(i));
                sentinels += 1;
            }
        }
        // Expects the cuts in order of growing length: a longer cut must keep at least the
        // sentinels of the shorter one before it.
        EXPECT_GE(sentinels, previous) << cut.size();
        if (!inSlot) {
            EXPECT_EQ(sentinels, size_t(levels::EVERY_RECORD_SENTINELS));
        }
        previous = sentinels;
    }
}

TEST_F(LevelLoad, SlotTablesAndHeadersOutsideTheDataLoadNothing) {
    const lang::Bytes whole = levels::levelData(levels::clearTheField(), 1);
    struct Case {
        const char* what;
        lang::Bytes data;
        int32_t slot;
    };
    const std::vector<Case> cases = {
        {"no data", {}, 1},
        {"a table that ends before the slot", lang::Bytes(whole.begin(), whole.begin() + 6), 1},
        {"an offset past the end", content::LevelData().slot(1, levels::clearTheField()).rawOffset(1, 1 << 20).build(), 1},
        {"a negative offset", content::LevelData().slot(1, levels::clearTheField()).rawOffset(1, -400).build(), 1},
        {"a slot past the table", whole, 65},
        {"a negative slot", whole, -1},
    };
    for (const Case& c : cases) {
        resetWorld();
        GameWorld::view = &view;
        GameWorld::levelWidth = 999;
        captureStderr();
        EXPECT_FALSE(GameWorld::loadLevel(c.data, c.slot)) << c.what;
        const std::string log = stderrText();
        // The message names the slot that was asked for, also when there is no such slot, as with
        // 65 and -1.
        EXPECT_EQ(log.rfind("Level data: slot " + std::to_string(c.slot) + " ends early at offset ", 0), 0u)
            << c.what << ": " << log;
        EXPECT_EQ(EntityPool::entityCount, 0) << c.what;
    }
}

TEST_F(LevelLoad, ANegativeSizeCountsAsNothing) {
    LevelWriter w(-5, -1);
    w.properties({});
    // The wall is still built, with width and height 0, so the negative sizes do not cost an
    // entity: at(0) below is that wall.
    w.wall(1, 1, -3, -2).dangerZone(1, 1, -4, 5, true);
    ASSERT_TRUE(load(w));
    EXPECT_EQ(GameWorld::levelWidth, 0);
    EXPECT_EQ(GameWorld::levelHeight, 0);
    EXPECT_EQ(at(0).radius, 0);
    EXPECT_EQ(at(0).height, 0);
    EXPECT_EQ(GameWorld::dangerZone[2], 0);
}

TEST_F(LevelLoad, ARecordAbove26IsOneByte) {
    LevelWriter w = level();
    // Known record types end at 26. Each of these three bytes is skipped by itself; if one were
    // given a longer body, the bubble behind them at 4 * 16 + 8 = 72 would be lost.
    w.raw({200}).raw({27}).raw({255}).bubble({.column = 4, .row = 4, .kind = 5});
    ASSERT_TRUE(load(w));
    EXPECT_EQ(entitiesAt(72, 72).size(), 1u);
}

// Seconds of a full timed advance, shots per advance and the pop divisor
// as stored (0 meaning never), with the interval of a timed step.
struct Timing {
    int32_t seconds, shots, divisor, interval;
    int32_t moveSize, advancePerShot, moveOnPop;
};

TEST_F(LevelLoad, LevelTimingFollowsTheStoredValues) {
    const Timing cases[] = {
        {30, 4, 5, 100, 218, 16384, 32768},
        {1, 1, 1, 100, 6553, 65536, 655360},
        // A stored 0 never advances.
        {0, 0, 0, 100, 0, 0, 0},
        {0, 4, 0, 100, 0, 16384, 0},
        {60, 3, 7, 250, 273, 21845, 31207},
        // Fewer milliseconds than a step: one step.
        {1, 2, 2, 5000, 65536, 32768, 163840},
    };
    // The interval is set before each load because moveSize is worked out from it while loading. A
    // world reset is not needed, since each load writes all three values anew.
    for (const Timing& t : cases) {
        LevelProperties p;
        p.advanceSeconds = t.seconds;
        p.shotsPerAdvance = t.shots;
        p.popDivisor = t.divisor;
        GameWorld::timeInterval = t.interval;
        ASSERT_TRUE(load(level(p)));
        // 65536 divided by the number of steps: 30 s at 100 ms are 300 steps, giving 218; 60 s at
        // 250 ms are 240 steps, giving 273. With 1 s and a 5000 ms step the quotient would be 0,
        // so one step is used and the whole 65536 is moved at once.
        EXPECT_EQ(GameWorld::moveSize, t.moveSize) << t.seconds << " s, interval " << t.interval;
        EXPECT_EQ(GameWorld::advancePerShot, t.advancePerShot) << t.shots;
        // Ten advances' worth divided by shots times divisor: 655360 / (4 * 5) = 32768 and 655360
        // / (3 * 7) = 31207, fraction dropped. A 0 in either value gives 0 and must not be divided
        // by.
        EXPECT_EQ(GameWorld::moveOnPop, t.moveOnPop) << t.shots << " / " << t.divisor;
    }
}

TEST_F(LevelLoad, TheRingRadiusShrinksWithTheProgress) {
    GameWorld::radiusStart = 80;
    GameWorld::radiusEnd = 32;
    // Progress is 16.16, with 0x10000 as complete. The radius runs linearly between the two ends:
    // at 0x4000, a quarter, it is 80 - 48 / 4 = 68, and at 0x8000 it is 56.
    for (auto [progress, radius] : {std::pair{0, 80}, {0x8000, 56}, {0x10000, 32}, {0x4000, 68}}) {
        GameWorld::specialProgress = progress;
        EXPECT_EQ(GameWorld::ringRadius(), radius) << progress;
    }
}

TEST_F(LevelLoad, PowerUpsOpenWithTheirWorldAndLevel) {
    // Rows (0,1,3), (0,5,0), (1,1,2); kind 9 has no row.
    struct Case {
        int32_t completedInWorld0, completedInWorld1;
        bool kind3, kind0, kind2;
    };
    const Case cases[] = {
        {0, 0, false, false, false},
        {1, 0, true, false, false},
        {5, 0, true, true, false},
        {9, 0, true, true, false},
        {9, 1, true, true, true},
    };
    for (const Case& c : cases) {
        // Clears the records first, so that levels marked by the case before do not count in this
        // one.
        GameWorld::levelRecords = {};
        for (int32_t l = 0; l < c.completedInWorld0; ++l) GameWorld::levelRecords[size_t(l)][0] = 1;
        // World 1 begins at record 10, as each world has ten levels. The case with nine levels
        // done in world 0 and none in world 1 shows that progress in one world does not open the
        // other's kind.
        for (int32_t l = 0; l < c.completedInWorld1; ++l) GameWorld::levelRecords[size_t(10 + l)][0] = 1;
        EXPECT_EQ(GameWorld::isPowerUpUnlocked(3), c.kind3) << c.completedInWorld0 << "/" << c.completedInWorld1;
        EXPECT_EQ(GameWorld::isPowerUpUnlocked(0), c.kind0) << c.completedInWorld0 << "/" << c.completedInWorld1;
        EXPECT_EQ(GameWorld::isPowerUpUnlocked(2), c.kind2) << c.completedInWorld0 << "/" << c.completedInWorld1;
        EXPECT_FALSE(GameWorld::isPowerUpUnlocked(9));
    }
}

}  // namespace
}  // namespace worldtest
