// The static check that a stage can end, on stages built here and started
// as the game starts them: a pop goal beyond the bubbles a stage without a
// spawner holds, a stage of limited shots whose goal needs more shots than
// it has, a kind-1 stage whose power-ups never spend a shot, splitters
// that can hang from a spawner's body, and riders that their spawn area
// carries off the field; the stages that can end
// pass. (StagePlayTest holds the check against the scripted player's play.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/Levels.h"
#include "content/StageEnds.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"

namespace {

using content::BubbleRecord;
using content::LevelData;
using content::LevelProperties;
using content::LevelWriter;
using content::SpawnAreaRecord;
using content::SpawnerKind;

// Eight fixed bubbles of two colours on a 25 x 19 field, level kind `kind`.
LevelWriter eight(int32_t kind, int32_t goal, std::vector<int32_t> powerUps = {}) {
    LevelWriter w(25, 19);
    LevelProperties p;
    p.levelKind = kind;
    p.launcherY = 16;
    p.viewH = 19;
    p.popGoal = goal;
    p.powerUps = std::move(powerUps);
    w.properties(p);
    for (int32_t c = 0; c < 8; ++c)
        w.bubble({.column = 4 + 2 * c, .row = 4, .kind = 1 + c % 2, .big = true, .fixed = true});
    return w;
}

LevelWriter withRider(bool fixed, int32_t column, std::vector<std::array<int32_t, 2>> points) {
    LevelWriter w = eight(0, 6);
    w.spawnArea({.id = 2, .points = std::move(points)});
    w.bubble({.column = column, .row = 8, .kind = 3, .big = true, .fixed = fixed, .spawnArea = 2});
    return w;
}

struct Case {
    const char* what;
    LevelWriter level;
    // The start of the one fault wanted; empty: none.
    std::string fault;
};

TEST(StageEnds, StagesThatCannotEndAreToldWhyAndTheOthersPass) {
    LevelWriter spawning = eight(0, 10);
    spawning.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 8, .period = 1000, .colours = {1, 2}});
    LevelWriter shotsSpawning = eight(2, 40);
    shotsSpawning.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 8, .period = 1000, .colours = {1, 2}});
    const auto splitters = [](SpawnerKind kind) {
        LevelWriter w = eight(0, 6);
        w.kind9Chance(30);
        if (kind == SpawnerKind::Moving)
            w.spawner({.kind = kind, .x = 0, .y = 10, .period = 3000, .colours = {9}, .velocityX = 3});
        else
            w.spawner({.kind = kind, .x = 6, .y = 2, .period = 1500, .initialCount = 2, .colours = {1, 9, 2},
                       .linkFactor = 64, .groupLimit = 4});
        return w;
    };
    const std::vector<Case> cases = {
        {"a goal the bubbles reach", eight(0, 7), ""},
        {"a goal of all the bubbles", eight(0, 8), "its pop goal of 8 needs 9 pops, and it holds 8 bubbles"},
        {"a goal above the bubbles", eight(0, 10), "its pop goal of 10 needs 11 pops"},
        {"a goal above the bubbles, with a spawner", spawning, ""},
        {"seven shots for a goal of 14", eight(2, 14), ""},
        {"seven shots for a goal of 15", eight(2, 15), "its pop goal of 15 is above its 8 bubbles: it needs at least 8 shots"},
        {"fifteen shots for a goal of 22", eight(1, 22), ""},
        {"fifteen shots for a goal of 23", eight(1, 23), "its pop goal of 23 is above its 8 bubbles: it needs at least 16"},
        {"seven shots and a spawner for a goal of 40", shotsSpawning, ""},
        {"no goal", eight(2, 0), ""},
        {"only beam sweeps", eight(1, 0, {7, 7}), "every power-up it lists is the beam sweep"},
        {"a sweep among other power-ups", eight(1, 0, {7, 3}), ""},
        {"a fixed rider that stays", withRider(true, 12, {{2, 2}, {10, 2}, {2, 6}}), ""},
        {"a fixed rider carried off", withRider(true, 20, {{2, 2}, {10, 2}}), "a fixed rider at (328, 136) is carried"},
        {"splitters on a vine", splitters(SpawnerKind::Group), "a splitter from the spawner at (104, 40) can hang"},
        {"splitters thrown loose", splitters(SpawnerKind::Moving), ""},
        {"a loose rider with a small path", withRider(false, 12, {{2, 2}, {3, 2}}), ""},
        {"a loose rider with a long path", withRider(false, 12, {{2, 2}, {8, 2}}),
         "a loose rider at (200, 136) is pushed on by offsets of up to 96 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world::GameWorld::resetForTests();
        world::Entity::resetForTests();
        world::EntityPool::resetForTests();
        const std::vector<std::string> faults =
            content::stageEndFaults(LevelData().slot(7, c.level).build(), 0, 3, 0);
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << faults.front();
        }
    }
    world::GameWorld::resetForTests();
    world::Entity::resetForTests();
    world::EntityPool::resetForTests();
}

}  // namespace
