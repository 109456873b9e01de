// Stand-ins: the screens' operations the in-game controller calls, until the
// screens code replaces them. Each does nothing, but for the story, made on
// first use.
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"

namespace world {

bool GameWorld::freshEntry = false;

void GameWorld::levelKeyEvent(int32_t, int32_t) {}
void GameWorld::worldSelectKeyEvent(int32_t, int32_t) {}
void GameWorld::worldSelectPointerEvent(int32_t, int32_t, int32_t) {}
void GameWorld::loadLevelStep(int32_t) {}
void GameWorld::loadWorldSelectStep(int32_t) {}
int32_t GameWorld::updateWorldSelect(int32_t) { return worldRequest; }
void GameWorld::paintWorldSelect(lcdui::Graphics&) {}

StoryScreen& GameWorld::storyScreen() {
    if (!story) story = std::make_shared<StoryScreen>(*this);
    return *story;
}

}  // namespace world
