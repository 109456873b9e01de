// The screens' fields: the world's lists, the set-up's texts and the
// world-select screen's state, at their class-initialisation values.
#include "game/frontend/MenuList.h"
#include "game/kit/AnimationPlayer.h"
#include "game/world/GameWorld.h"

namespace world {

std::vector<std::shared_ptr<frontend::MenuList>> GameWorld::levelStrip;
int32_t GameWorld::stripItemWidth, GameWorld::stripItemHeight;
int32_t GameWorld::messagePanelWidth, GameWorld::messagePanelHeight;
GameWorld::Sprite GameWorld::upArrowPlayer, GameWorld::downArrowPlayer;
bool GameWorld::freshEntry;
std::vector<std::optional<std::u16string>> GameWorld::featureTitles;
std::optional<std::u16string> GameWorld::levelMessage;
std::vector<std::u16string> GameWorld::endlessIntroLines;
std::vector<std::vector<std::u16string>> GameWorld::worldTexts;
int32_t GameWorld::bestScoreBefore;
int32_t GameWorld::endlessRampClock, GameWorld::endlessWaveClock;
int32_t GameWorld::unlockedWorld, GameWorld::lastWorld, GameWorld::levelsOpen, GameWorld::levelCursor,
    GameWorld::previousLevel;
int32_t GameWorld::stripMoveClock, GameWorld::stripTransitionTime, GameWorld::noticeClock, GameWorld::endingClock;

void GameWorld::initScreens() {
    levelStrip.clear();
    stripItemWidth = stripItemHeight = 0;
    messagePanelWidth = messagePanelHeight = 0;
    upArrowPlayer = downArrowPlayer = nullptr;
    freshEntry = false;
    featureTitles.clear();
    levelMessage.reset();
    endlessIntroLines.clear();
    worldTexts.clear();
    bestScoreBefore = 0;
    endlessRampClock = endlessWaveClock = 0;
    unlockedWorld = lastWorld = levelsOpen = levelCursor = previousLevel = 0;
    stripMoveClock = stripTransitionTime = noticeClock = endingClock = 0;
}

}  // namespace world
