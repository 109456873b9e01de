#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "profile/media/Player.h"

namespace kit {

void ToolkitCanvas::clearCaches(uint32_t which) {
    if (which & CACHE_RESOURCES) {
        resourceCache.clear();
        openPackName.reset();
        packBytes.reset();
        packFailure.reset();
    }
    if (which & CACHE_TEXTS) textCache.clear();
    if (which & CACHE_IMAGE_VARIANTS) ImageFactory::variantCache.clear();
    if (which & CACHE_SOUNDS) {
        // Under soundLock, so the players in use cannot change while the
        // cache is told apart from them.
        std::lock_guard lock(soundLock);
        for (auto& [id, player] : playerCache.takeAll()) {
            if (!player || player == musicPlayer || player == effectPlayer) continue;
            try {
                player->close();
            } catch (const std::exception&) {
            }
        }
    }
}

}  // namespace kit
