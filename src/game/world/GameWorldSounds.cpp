#include <mutex>

#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"

namespace world {

using kit::ToolkitCanvas;

void GameWorld::playSound(int32_t id) {
    if (id == ToolkitCanvas::NO_RESOURCE) return;
    // The window thread may stop the players meanwhile (a pause).
    std::lock_guard lock(ToolkitCanvas::soundLock);
    const int32_t level = ToolkitCanvas::soundVolume;
    if (level == 0) return;
    ToolkitCanvas::closeEffectPlayer();
    ToolkitCanvas::effectPlayer = ToolkitCanvas::playSoundResource(id, 1, level);
}

}  // namespace world
