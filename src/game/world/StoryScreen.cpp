#include "game/world/StoryScreen.h"

namespace world {

bool StoryScreen::specialLevel = false;

}  // namespace world
