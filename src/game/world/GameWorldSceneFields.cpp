/*
 * Defines the static fields for the level strip, the message panel and the scene texts, and resets
 * them together to empty or zero.
 */
#include "game/frontend/MenuList.h"
#include "game/world/GameWorld.h"

namespace world {

std::vector<std::shared_ptr<frontend::MenuList>> GameWorld::levelStrip;
int32_t GameWorld::stripItemWidth, GameWorld::stripItemHeight;
int32_t GameWorld::messagePanelWidth, GameWorld::messagePanelHeight;
std::vector<std::vector<std::u16string>> GameWorld::worldTexts;
std::vector<std::optional<std::u16string>> GameWorld::featureTitles;
std::optional<std::u16string> GameWorld::levelMessage;
std::vector<std::u16string> GameWorld::endlessIntroLines;

void GameWorld::initSceneFields() {
    // Drops only this vector's references; a list held elsewhere lives on.
    levelStrip.clear();
    stripItemWidth = stripItemHeight = 0;
    messagePanelWidth = messagePanelHeight = 0;
    worldTexts.clear();
    featureTitles.clear();
    // Leaves no message at all, which differs from an empty text.
    levelMessage.reset();
    endlessIntroLines.clear();
}

}  // namespace world
