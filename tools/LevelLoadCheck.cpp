// ffcontent check, part two: every slot of the sample level data through
// the game's own level loader; the first level's stages are of limited shots.
#include <string>

#include "content/SampleContent.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "host/FileIO.h"
#include "lang/Lang.h"

namespace content {

void checkSampleLevelsLoad(const std::string& folder) {
    using world::GameWorld;
    kit::ToolkitCanvas::clearResourceCaches();
    host::setProgramFolderForTests(folder);
    struct Restore {
        ~Restore() {
            kit::ToolkitCanvas::clearResourceCaches();
            host::setProgramFolderForTests("");
        }
    } restore;

    const std::shared_ptr<const lang::Bytes> data = kit::ToolkitCanvas::getResource(ids::LEVEL_DATA);
    if (!data) throw lang::IllegalStateException("sample content: no level data");
    for (int32_t slot = 0; slot < GameWorld::LEVEL_DATA_SLOTS; ++slot) {
        // The tables a level start empties before it loads.
        world::EntityPool::initPools();
        GameWorld::spawnerCount = 0;
        GameWorld::sinks.clear();
        GameWorld::sinkCount = 0;
        GameWorld::levelPowerUps.fill(0xFF);
        const std::string what = "sample content: level slot " + std::to_string(slot);
        if (!GameWorld::loadLevel(*data, slot)) throw lang::IllegalStateException(what + " does not load whole");
        if (GameWorld::levelWidth <= 0 || GameWorld::levelHeight <= 0)
            throw lang::IllegalStateException(what + " loads without a size");
        // The first level's two stages end on their shots whatever the
        // colours: level kind 2.
        if ((slot == 1 || slot == 2) && GameWorld::levelKind != 2)
            throw lang::IllegalStateException(what + " is not a stage of limited shots");
    }
}

}  // namespace content
