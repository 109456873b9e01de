// Level data of any content: the level start and its loader read only
// within the data and leave every table they fill consistent and within
// its bounds.
// Input: the position (first byte: in the endless run 0..65 standing for
// slots -1..64, else world, level and stage from its digits), the options
// (second byte: bit 0 the endless run, bit 1 the intro's flag, bit 2 the
// second stage), then the level data.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/kit/ToolkitCanvas.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"

namespace {

using world::Entity;
using world::EntityPool;
using world::GameWorld;

void require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        GameWorld::buildSineTable();
        GameWorld::screenWidth = 800;
        GameWorld::screenHeight = 600;
        // The soft keys of the level's first modes.
        kit::ToolkitCanvas::defineCommand(1, -1, 4);
        kit::ToolkitCanvas::defineCommand(9, -1, 3);
        return true;
    }();
    (void)started;
    if (size < 2) return 0;
    GameWorld::endlessMode = (data[1] & 1) != 0;
    world::StoryScreen::specialLevel = (data[1] & 2) != 0;
    if (GameWorld::endlessMode) {
        GameWorld::currentLevel = data[0] % 66 - 1;
    } else {
        GameWorld::currentWorld = data[0] / 10 % 6 - 1;
        GameWorld::currentLevel = data[0] % 10;
        GameWorld::pendingValue = (data[1] & 4) != 0 ? 1 : 0;
    }
    GameWorld::levelData = std::make_shared<const std::vector<uint8_t>>(data + 2, data + size);
    GameWorld::startLevel();

    require(EntityPool::entityCount >= 0 && EntityPool::entityCount <= EntityPool::MAX_ENTITIES);
    require(EntityPool::linkCount >= 0 && EntityPool::linkCount <= EntityPool::MAX_LINKS);
    require(GameWorld::levelObjectCount >= 0 && size_t(GameWorld::levelObjectCount) <= GameWorld::levelObjects.size());
    for (int32_t i = 0; i < GameWorld::levelObjectCount; ++i) GameWorld::levelObject(i);
    require(GameWorld::sinkCount >= 0 && size_t(GameWorld::sinkCount) <= GameWorld::sinks.size());
    require(size_t(GameWorld::spawnAreaCount) * GameWorld::SPAWN_AREA_FIELDS == GameWorld::spawnAreas.size());
    require(GameWorld::spawnerCount >= 0 && GameWorld::spawnerCount <= GameWorld::MAX_SPAWNERS);
    for (int32_t k = 0; k < GameWorld::spawnerCount; ++k)
        for (int32_t code : GameWorld::spawnerColours[size_t(k)]) require(code >= 0 && code <= 12);
    for (uint8_t kind : GameWorld::levelPowerUps) require(kind <= 8 || kind == 0xFF);
    require(GameWorld::levelPowerUps[31] == 0xFF);
    require(GameWorld::levelWidth >= 0 && GameWorld::levelHeight >= 0);
    require(EntityPool::flowField.size() == 2 * size_t(EntityPool::flowColumns) * size_t(EntityPool::flowRows));
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        require(e.kind >= 0 && e.kind <= 12);
    }
    return 0;
}
