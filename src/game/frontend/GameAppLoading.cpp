// The in-game controller's staged set-up of the play screens, and leaving
// the intro.
#include "game/frontend/GameApp.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"

namespace frontend {

using kit::ToolkitCanvas;
using world::GameWorld;

void GameApp::loadingChanged(bool started) {
    if (!started) return;
    ToolkitCanvas::stopMusic();
    ToolkitCanvas::closeEffectPlayer();
    currentMusic = -1;
}

int32_t GameApp::getScreenLoadSteps(int32_t screen) {
    // Back from the options (or through the resume branches) the screen is
    // still set up.
    if (previousScreen == OPTIONS_SCREEN || previousScreen == 17 || previousScreen == 19) return 0;
    return screen == LEVEL_SCREEN || screen == WORLD_SELECT_SCREEN || screen == INTRO_SCREEN ? SETUP_STEPS : 0;
}

void GameApp::loadScreenStep(int32_t screen, int32_t step) {
    switch (screen) {
        case INTRO_SCREEN:
            world->storyScreen().loadIntroStep(step);
            break;
        case WORLD_SELECT_SCREEN:
            world->loadWorldSelectStep(step);
            break;
        case LEVEL_SCREEN:
            // The loading screen's tip comes first.
            if (step == 0)
                if (view::GameView* v = gameView()) v->pickLoadingTip();
            world->loadLevelStep(step);
            break;
        default:
            break;
    }
}

void GameApp::screenLeaving(int32_t fromScreen, int32_t toScreen) {
    if (fromScreen == INTRO_SCREEN && toScreen != OPTIONS_SCREEN) world->storyScreen().introLeft();
}

}  // namespace frontend
