#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"

namespace view {

using lang::sar;
using lang::shl;
using world::GameWorld;

namespace {

constexpr int32_t SOUND_BURST = 0xC0002;
constexpr int32_t SOUND_IMPACT = 0xC0004;
// Radii of the bursting bubbles that the burst events tell apart (a), and
// the chain count from which a burst adds its chain sparks (b).
constexpr int32_t MULTICOLOUR = 8;
constexpr int32_t BIG_RADIUS = 17;
constexpr int32_t CHAIN_SPARKS_FROM = 5;

}  // namespace

void GameView::playGameEvent(int32_t kind, int32_t x, int32_t y, int32_t colour, int32_t a, int32_t b) {
    const int32_t px = sar(x, 16), py = sar(y, 16);
    // n effects of kind k with parameter p at the event's place.
    auto spawn = [&](int32_t k, int32_t p, int32_t n, int32_t cycles = 1) {
        spawnEffects(k | shl(p, 8), px, py, n, cycles, true);
    };
    switch (kind) {
        case 0:
            // A bubble turns into the colour.
            spawn(7, colour, 15);
            spawn(3, 0, 1);
            break;
        case 1:
            spawn(4, 1, 10);
            break;
        case 2:
            // The banner of the feature title `colour`.
            bannerValue = colour;
            bannerTimer = BANNER_MS;
            break;
        case 3:
        case 5:
            // A bubble bursts (a its radius, b its chain count).
            kit::ToolkitCanvas::playSound(SOUND_BURST);
            if (a == 8) spawn(15, 0, 10, 3);
            if (colour != MULTICOLOUR) {
                spawn(4, colour, 10);
            } else {
                // One shard at a time, each of its own colour, in spawn order.
                for (int32_t i = 0; i < 10; ++i) spawn(4, randomBelow(6) + 1, 1);
            }
            if (a == BIG_RADIUS) {
                spawn(10, 0, 1);
                if (b >= CHAIN_SPARKS_FROM) spawn(12, 0, 1);
            } else {
                spawn(11, 0, 1);
                if (b >= CHAIN_SPARKS_FROM) spawn(13, 0, 1);
            }
            break;
        case 4:
            bumpImpactTimer();
            spawn(8, 0, 8);
            kit::ToolkitCanvas::playSound(SOUND_IMPACT);
            break;
        case 6:
            spawn(15, 0, 5);
            break;
        case 7:
            spawn(4, colour, 10);
            break;
        case 8:
            // The orb of power-up kind `colour` flies to the launcher.
            spawn(19, colour, 1);
            spawn(5, 0, 2);
            spawn(6, 0, 2);
            break;
        case 9:
            spawn(20, colour, 5);
            break;
        default:
            break;
    }
}

bool GameView::bannerVisible() const { return GameWorld::gameMode == 0 && bannerTimer > 0; }

}  // namespace view
