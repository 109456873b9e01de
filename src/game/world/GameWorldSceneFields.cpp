#include "game/frontend/MenuList.h"
#include "game/world/GameWorld.h"

namespace world {

bool GameWorld::introPending;
int32_t GameWorld::panelState;
int8_t GameWorld::hintState;
std::optional<std::u16string> GameWorld::hintText;
int32_t GameWorld::hintTimer, GameWorld::hintOffset;
int32_t GameWorld::shotsLeft;
int32_t GameWorld::specialClock, GameWorld::phaseClock;
int8_t GameWorld::wobbleRate;
int32_t GameWorld::levelsOpen, GameWorld::levelCursor;
int32_t GameWorld::stripTransitionTime, GameWorld::noticeClock;
std::vector<std::shared_ptr<frontend::MenuList>> GameWorld::levelStrip;
int32_t GameWorld::stripItemWidth, GameWorld::stripItemHeight;
int32_t GameWorld::messagePanelWidth, GameWorld::messagePanelHeight;
std::vector<std::vector<std::u16string>> GameWorld::worldTexts;
std::vector<std::optional<std::u16string>> GameWorld::featureTitles;
std::optional<std::u16string> GameWorld::levelMessage;
std::vector<std::u16string> GameWorld::endlessIntroLines;

void GameWorld::initSceneFields() {
    introPending = false;
    panelState = 0;
    hintState = 0;
    hintText.reset();
    hintTimer = hintOffset = 0;
    shotsLeft = 0;
    specialClock = phaseClock = 0;
    wobbleRate = 0;
    levelsOpen = levelCursor = 0;
    stripTransitionTime = noticeClock = 0;
    levelStrip.clear();
    stripItemWidth = stripItemHeight = 0;
    messagePanelWidth = messagePanelHeight = 0;
    worldTexts.clear();
    featureTitles.clear();
    levelMessage.reset();
    endlessIntroLines.clear();
}

}  // namespace world
