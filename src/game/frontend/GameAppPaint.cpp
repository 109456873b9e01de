// The in-game controller's painting: the play screens, the lists over the
// sky backdrop or white, and the loading screens.
#include "game/frontend/GameApp.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"
#include "profile/lcdui/Graphics.h"

namespace frontend {

using world::GameWorld;

namespace {

constexpr int32_t WHITE = 0xFFFFFF;
// The plain loading bar: its frame, its inside and the bar.
constexpr int32_t BAR_FRAME = 0x730F22;
constexpr int32_t BAR_COLOUR = 0xFC3754;
constexpr int32_t BAR_WIDTH = 696;

void fillScreenWhite(lcdui::Graphics& g) {
    MenuList::fillFramedBox(g, 0, 0, MenuList::SCREEN_WIDTH, MenuList::SCREEN_HEIGHT, WHITE, WHITE, 3);
}

}  // namespace

view::GameView* GameApp::gameView() { return dynamic_cast<view::GameView*>(GameWorld::view); }

void GameApp::markScreenSizeSet() {
    if (view::GameView* v = gameView()) v->screenSizeSet = true;
}

void GameApp::paintScreen(int32_t screen, lcdui::Graphics& g) {
    switch (screen) {
        case INTRO_SCREEN:
            world->storyScreen().paintIntro(g);
            break;
        case WORLD_SELECT_SCREEN:
            world->paintWorldSelect(g);
            break;
        case LEVEL_SCREEN:
            // The loading panel in the intro wait, else the scene.
            GameWorld::paintWorld(g);
            break;
        default:
            break;
    }
}

void GameApp::paintList(int32_t, lcdui::Graphics& g, const ListRef& list) {
    if (isCentredStyle(list->listStyle))
        fillScreenWhite(g);
    else
        paintSkyBackdrop(g);
    list->paintAt(g, list->listX, list->listY);
}

void GameApp::paintSkyBackdrop(lcdui::Graphics& g) {
    // Guarded: the view's sky leaves out a strip that is missing or has no
    // width (no division by it, no endless tiling).
    if (view::GameView* v = gameView()) v->drawSkyBackdrop(g);
}

void GameApp::paintPlainLoadingBar(lcdui::Graphics& g, int32_t percent) {
    fillScreenWhite(g);
    g.setColor(BAR_FRAME);
    g.fillRect(50, 285, 700, 30);
    g.setColor(WHITE);
    g.fillRect(51, 286, 698, 27);
    g.setColor(BAR_COLOUR);
    g.fillRect(52, 287, BAR_WIDTH * percent / 100, 25);
}

void GameApp::paintLoading(lcdui::Graphics& g, int32_t percent, int32_t, int32_t toScreen, int32_t fromGroup,
                           int32_t toGroup) {
    auto freshBackdrop = [](int32_t group) { return (group >= 0 && group <= 3) || group == 7; };
    if (freshBackdrop(fromGroup) || freshBackdrop(toGroup)) markScreenSizeSet();
    if (toScreen == 2)
        paintPlainLoadingBar(g, percent);
    else
        GameWorld::view->drawLoadingProgress(g, percent, toScreen);
}

}  // namespace frontend
