// The screens' fields: the world's lists, the set-up's texts and the
// world-select screen's state, at their class-initialisation values.
#include "game/frontend/MenuList.h"
#include "game/kit/AnimationPlayer.h"
#include "game/world/GameWorld.h"

namespace world {

GameWorld::Sprite GameWorld::upArrowPlayer, GameWorld::downArrowPlayer;
bool GameWorld::freshEntry;
int32_t GameWorld::previousLevel;
int32_t GameWorld::endingClock;

void GameWorld::initScreens() {
    upArrowPlayer = downArrowPlayer = nullptr;
    freshEntry = false;
    previousLevel = 0;
    endingClock = 0;
}

}  // namespace world
