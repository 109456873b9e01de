// The in-game lists' arrows, which the in-game controller makes.
#include "game/kit/AnimationPlayer.h"
#include "game/world/GameWorld.h"

namespace world {

std::shared_ptr<kit::AnimationPlayer> GameWorld::upArrowPlayer;
std::shared_ptr<kit::AnimationPlayer> GameWorld::downArrowPlayer;

}  // namespace world
