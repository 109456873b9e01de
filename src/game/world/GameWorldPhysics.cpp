#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "lang/Lang.h"

namespace world {

int32_t GameWorld::physicsClock;

void GameWorld::initPhysics() { physicsClock = 0; }

}  // namespace world
