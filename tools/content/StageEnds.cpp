#include "content/StageEnds.h"

#include <algorithm>

#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"
#include "game/world/TuningTables.h"

namespace content {

namespace {

using world::Entity;
using world::EntityPool;
using world::GameWorld;

// The field of a spawner record that holds its type, the types whose
// bubbles hang from the spawner's body, and the colour code of a splitter.
constexpr size_t SPAWNER_TYPE_FIELD = 14;
constexpr int32_t LINKED_GROUP = 2, LINKED_RING = 3;
constexpr int32_t SPLITTER_CODE = 9;

bool spawns() {
    for (int32_t i = 0; i < GameWorld::spawnerCount; ++i)
        if (GameWorld::spawners[size_t(i)][5] > 0 && !GameWorld::spawnerColours[size_t(i)].empty()) return true;
    return false;
}

std::string at(const Entity& e) {
    return "(" + std::to_string(e.x >> 16) + ", " + std::to_string(e.y >> 16) + ")";
}

// The largest offset from the first point of area `id` on each axis, and
// the point at which the rider's centre is farthest out of the field: its
// distance outside (0 when every point keeps it on the field).
struct Carry {
    bool found = false;
    int32_t most = 0;      // largest |offset| on either axis
    int32_t outside = 0;   // pixels the centre lies beyond the field at worst
};

Carry carried(const Entity& e) {
    Carry c;
    for (int32_t a = 0; a < GameWorld::spawnAreaCount; ++a) {
        const size_t base = size_t(a) * GameWorld::SPAWN_AREA_FIELDS;
        if (base + GameWorld::SPAWN_AREA_FIELDS > GameWorld::spawnAreas.size()) break;
        const int32_t* area = &GameWorld::spawnAreas[base];
        if (area[20] != e.spawnAreaId) continue;
        c.found = true;
        const int32_t x0 = area[3], y0 = area[4], ex = e.x >> 16, ey = e.y >> 16;
        for (int32_t p = 0; p < 6; ++p) {
            const int32_t px = area[3 + 2 * p], py = area[4 + 2 * p];
            if (p > 0 && px == 0 && py == 0) break;
            const int32_t dx = px - x0, dy = py - y0;
            c.most = std::max({c.most, std::abs(dx), std::abs(dy)});
            const int32_t x = ex + dx, y = ey + dy;
            c.outside = std::max({c.outside, -x, x - GameWorld::levelWidth, -y, y - GameWorld::levelHeight});
        }
        return c;
    }
    return c;
}

}  // namespace

bool loadSlotAfresh(const lang::Bytes& data, int32_t slot) {
    GameWorld::buildSineTable();
    world::StoryScreen::specialLevel = false;
    GameWorld::endlessMode = false;
    EntityPool::initPools();
    GameWorld::spawnerCount = 0;
    GameWorld::sinks.clear();
    GameWorld::sinkCount = 0;
    GameWorld::levelPowerUps.fill(0xFF);
    return GameWorld::loadLevel(data, slot);
}

std::vector<std::string> stageEndFaults(const lang::Bytes& data, int32_t world, int32_t level, int32_t stage) {
    std::vector<std::string> out;
    if (!loadSlotAfresh(data, world::TuningTables::worldLevels[size_t(world)][size_t(level)][stage])) return out;
    const int32_t kind = GameWorld::levelKind, mode = GameWorld::levelMode, goal = GameWorld::popGoal;
    const bool spawning = spawns();

    // The poppable bubbles the stage places: the colours, multicolour and
    // the chameleons, which take a colour when hit.
    int32_t placed = 0;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (e.type == Entity::TYPE_CIRCLE && e.hasFlags(Entity::FLAG_IN_PLAY) &&
            (e.isPlainBubble() || e.kind == Entity::KIND_CHAMELEON))
            placed += 1;
    }

    if ((kind == 0 || kind == 3) && mode != 8 && mode != 9 && mode != 12 && !spawning) {
        const int32_t needed = mode == 10 ? std::max(goal, 1) : goal + 1;
        if (needed > placed)
            out.push_back("its pop goal of " + std::to_string(goal) + " needs " + std::to_string(needed) +
                          " pops, and it holds " + std::to_string(placed) + " bubbles and no spawner");
    }
    if (kind == 1 || kind == 2) {
        const int32_t shots = GameWorld::startingShots(kind);
        int32_t listed = 0, sweeps = 0;
        if (kind == 1)
            for (uint8_t p : GameWorld::levelPowerUps) {
                if (p == 0xFF) continue;
                listed += 1;
                sweeps += p == GameWorld::POWER_UP_BEAM_SWEEP;
            }
        if (listed > 0 && sweeps == listed)
            out.push_back("every power-up it lists is the beam sweep, whose fire presses spend no shot");
        // Each pop beyond the bubbles placed is a shot that landed and was
        // popped later; the last shot cannot be one.
        if (goal > placed && !spawning && shots < goal - placed + 1)
            out.push_back("its pop goal of " + std::to_string(goal) + " is above its " + std::to_string(placed) +
                          " bubbles: it needs at least " + std::to_string(goal - placed + 1) +
                          " shots, of which all but the last land and are popped, and it has " + std::to_string(shots));
    }
    // A splitter is no colour a shot pops: it leaves the field only by
    // falling. One that a spawner links to its body can stay there, alone
    // on the link, once the spawner stops, and sheds bubbles for ever.
    if ((kind == 0 || kind == 3) && GameWorld::kind9Skip < 100)
        for (int32_t i = 0; i < std::min<int32_t>(GameWorld::spawnerCount, int32_t(GameWorld::spawners.size())); ++i) {
            const auto& r = GameWorld::spawners[size_t(i)];
            const auto& codes = GameWorld::spawnerColours[size_t(i)];
            if ((r[SPAWNER_TYPE_FIELD] == LINKED_GROUP || r[SPAWNER_TYPE_FIELD] == LINKED_RING) &&
                std::find(codes.begin(), codes.end(), SPLITTER_CODE) != codes.end())
                out.push_back("a splitter from the spawner at (" + std::to_string(r[0]) + ", " +
                              std::to_string(r[1]) +
                              ") can hang from its body, where no shot cuts it loose, and shed bubbles for ever");
        }
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (e.spawnAreaId == 0 || !e.hasFlags(Entity::FLAG_IN_PLAY)) continue;
        const Carry c = carried(e);
        if (!c.found) continue;
        if (e.hasFlags(Entity::FLAG_FIXED)) {
            if (c.outside > 0)
                out.push_back("a fixed rider at " + at(e) + " is carried " + std::to_string(c.outside) +
                              " pixels off the field");
        } else if (c.most > e.radius) {
            out.push_back("a loose rider at " + at(e) + " is pushed on by offsets of up to " + std::to_string(c.most) +
                          " pixels, more than its radius of " + std::to_string(e.radius) + ", off the field");
        }
    }
    return out;
}

std::vector<std::string> stagesThatCannotEnd(const lang::Bytes& data) {
    using world::TuningTables;
    std::vector<std::string> out;
    for (int32_t w = 0; w < TuningTables::WORLDS; ++w)
        for (int32_t l = 0; l < TuningTables::LEVELS_PER_WORLD; ++l) {
            const world::LevelStages& stages = TuningTables::worldLevels[size_t(w)][size_t(l)];
            for (int32_t s = 0; s < stages.size(); ++s)
                for (const std::string& f : stageEndFaults(data, w, l, s))
                    out.push_back("world " + std::to_string(w) + " level " + std::to_string(l + 1) + " stage " +
                                  std::to_string(s + 1) + " (slot " + std::to_string(stages[s]) + "): " + f);
        }
    return out;
}

}  // namespace content
