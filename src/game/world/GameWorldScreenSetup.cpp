// The staged set-up of the level screen and the world-select screen: step 0
// prepares texts and flags, the steps in between load a share of images
// each, step 99 starts the level or settles the world-select state.
#include "game/frontend/MenuList.h"
#include "game/kit/KitErrors.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"
#include "game/world/ViewSeam.h"

namespace world {

using frontend::MenuList;
using kit::ToolkitCanvas;

namespace {

constexpr int32_t TEXT_ENDLESS_INTRO = 57;
constexpr int32_t TEXT_LEVEL_MESSAGE = 61;

const std::shared_ptr<kit::BitmapFont>& fontOf(int32_t which) {
    if (which == 0) return GameWorld::accentFont;
    if (which == 1) return GameWorld::mainFont;
    return GameWorld::altFont;
}

}  // namespace

StoryScreen& GameWorld::storyScreen() {
    if (!story) story = std::make_shared<StoryScreen>(*this);
    return *story;
}

void GameWorld::prepareLevelTexts() {
    introPending = false;
    if (endlessMode) {
        startEndlessPacing();
        currentWorld = 0;
        currentLevel = 0;
        // Guarded: a missing text wraps as the empty text.
        endlessIntroLines =
            MenuList::wrapTextWithFont(ToolkitCanvas::getString(TEXT_ENDLESS_INTRO), accentFont, screenWidth - 8);
    }
    featureTitles.clear();
    for (int32_t id : featureTitleTexts) featureTitles.push_back(ToolkitCanvas::getString(id));
    levelMessage = ToolkitCanvas::getString(TEXT_LEVEL_MESSAGE);
    if (currentWorld != loadedWorld) {
        introPending = true;
        view->releaseGameImages();
    }
}

void GameWorld::loadLevelStep(int32_t step) {
    if (step == 0) {
        prepareLevelTexts();
        return;
    }
    if (currentWorld != loadedWorld || !view->playImagesLoaded()) view->loadGameImages(step - 1);
    if (step != 99) return;
    // Guarded: without its level data the game cannot go on; it stops with
    // the resource named rather than retry this step for ever.
    levelData = kit::requireResource(LEVEL_DATA_ID);
    loadedWorld = currentWorld;
    closeMenu();
    pendingValue = 0;
    swingReference = 0;
    swingReset = true;
    restartFrameClock();
    startLevel();
    closeMenu();
    view->clearEffects();
    view->centreCamera();
    resetRunCounters();
    updateCameraTarget();
    refreshSoftKeys();
}

void GameWorld::resetRunCounters() {
    pendingValue = 0;
    view->overlayTimer = 0;
    playTime = 0;
    levelEvents = uiFlags = 0;
    chainTotal = chainCount = longestChain = 0;
    newProgressFlags = 0;
    if (!endlessMode && currentWorld >= 0 && currentLevel >= 0 && levelSlot(currentWorld, currentLevel) < LEVEL_SLOTS)
        bestScoreBefore = levelRecords[size_t(levelSlot(currentWorld, currentLevel))][1];
}

void GameWorld::wrapWorldTexts() {
    const int32_t icon = view->hudIconWidth();
    const int32_t width = icon > 0 ? screenWidth - 2 * icon - 8 : screenWidth - 8;
    worldTexts.clear();
    for (size_t i = 0; i + 1 < worldTextTable.size(); i += 2)
        worldTexts.push_back(
            MenuList::wrapTextWithFont(ToolkitCanvas::getString(worldTextTable[i]), fontOf(worldTextTable[i + 1]), width));
}

void GameWorld::loadWorldSelectStep(int32_t step) {
    if (step == 0 && panelState == PANEL_ENDING) storyScreen().prepareEnding();
    if (step == 10 && panelState == PANEL_ENDING) {
        view->loadWorldLayout();
        view->loadWorldImages();
    }
    if (step == 1) view->killEffects();
    view->loadMenuImages(step);
    if (step != 99) return;
    if (loadedWorld != -1) currentWorld = lastWorld;
    closeMenu();
    wrapWorldTexts();
    if (freshEntry) {
        if (hasProgressFlag(FLAG_WORLDS_ENTERED)) {
            setPanelState(PANEL_WORLDS, true);
        } else {
            // The first entry: the notice, remembered at once and for good.
            keepProgressFlag(FLAG_WORLDS_ENTERED);
            setPanelState(PANEL_NOTICE, true);
            saveProgress();
        }
        freshEntry = false;
    }
    ToolkitCanvas::clearSoftKeys();
}

}  // namespace world
