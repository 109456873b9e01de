// The front end's screens: the splash group's pictures, node entry, the
// per-frame update, input, painting and the loading screens.
#include <exception>

#include "game/frontend/GameApp.h"
#include "game/frontend/MenuEngine.h"
#include "game/frontend/MenuHost.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/KitErrors.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Console.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace frontend {

using kit::ToolkitCanvas;

namespace {

constexpr int32_t WHITE = 0xFFFFFF;
// The fire action's digit, and up and down.
constexpr int32_t ACTION_FIRE = '5';
constexpr int32_t ACTION_UP = '2';
constexpr int32_t ACTION_DOWN = '8';

bool isSplash(int32_t screen) { return screen == MenuHost::FIRST_SPLASH || screen == MenuHost::SECOND_SPLASH; }

// The kind of a soft-key command; -1 for a command the table does not know.
int32_t commandKindOf(int32_t command) {
    try {
        return ToolkitCanvas::getCommandKind(command);
    } catch (const lang::NullPointerException&) {
        return -1;
    }
}

}  // namespace

// ---- Resource groups ------------------------------------------------------------------------

int32_t MenuHost::getGroupLoadSteps(int32_t group) {
    switch (group) {
        case MENU_GROUP:
            return 10;
        case SPLASH_GROUP:
            return 2;
        case HELP_GROUP:
            return 1;
        default:
            return 0;
    }
}

void MenuHost::unloadGroup(int32_t group) {
    if (group != SPLASH_GROUP) return;
    firstSplashImage = nullptr;
    secondSplashImage = nullptr;
}

void MenuHost::loadGroupStep(int32_t group, int32_t step) {
    if (group == SPLASH_GROUP && (step == 0 || step == 1)) loadSplashImage(step);
}

void MenuHost::loadSplashImage(int32_t which) {
    const int32_t id = which == 0 ? FIRST_SPLASH_IMAGE : SECOND_SPLASH_IMAGE;
    ImageRef image;
    std::string why = "no picture";
    try {
        if (which == 0) {
            image = kit::ImageFactory::loadImageVariant(id, 0, 0x10000);
        } else {
            if (secondSplashImage) return;
            // The decoded picture takes the place of its bytes in the
            // toolkit's cache.
            image = ToolkitCanvas::createPackImage(id);
        }
    } catch (const std::exception& e) {
        why = e.what();
    }
    // Guarded: a splash picture that is missing or does not decode leaves
    // its node a white screen; reported once.
    if (!image && !splashFailureLogged[size_t(which)]) {
        splashFailureLogged[size_t(which)] = true;
        lang::writeStderrLine("Splash picture " + kit::resourceName(id) + " not loaded (" + why + ")");
    }
    (which == 0 ? firstSplashImage : secondSplashImage) = std::move(image);
}

// ---- Loading ------------------------------------------------------------------------------------

void MenuHost::loadingChanged(bool started) {
    if (!started) return;
    ToolkitCanvas::stopMusic();
    ToolkitCanvas::closeEffectPlayer();
    menuMusicId = -1;
}

void MenuHost::paintLoading(lcdui::Graphics& g, int32_t percent, int32_t, int32_t toScreen, int32_t fromGroup,
                            int32_t toGroup) {
    if (fromGroup == FIRST_START_GROUP || toGroup == FIRST_START_GROUP) {
        GameApp::paintPlainLoadingBar(g, percent);
        return;
    }
    auto freshBackdrop = [](int32_t group) { return group == 0 || group == 1 || group == 3 || group == SPLASH_GROUP; };
    if (freshBackdrop(fromGroup) || freshBackdrop(toGroup)) GameApp::markScreenSizeSet();
    if (toScreen == SOUND_QUESTION)
        GameApp::paintPlainLoadingBar(g, percent);
    else
        world::GameWorld::view->drawLoadingProgress(g, percent, toScreen);
}

// ---- Input ----------------------------------------------------------------------------------------

void MenuHost::keyEvent(int32_t screen, int32_t key, int32_t type) {
    // Guarded: a command the table does not know is no select command (its
    // kind would raise).
    const bool select = (type == ToolkitCanvas::KEY_PRESS && ToolkitCanvas::gameActionOf(key) == ACTION_FIRE) ||
                        (type == ToolkitCanvas::KEY_COMMAND && commandKindOf(key) == 0);
    if (isSplash(screen)) {
        if (select) splashClock = 0;
    } else if (screen == OPTIONS) {
        // A soft key steps an option too (the select command on the volume
        // or full-screen item), so it counts as a press.
        if (type == ToolkitCanvas::KEY_PRESS || type == ToolkitCanvas::KEY_COMMAND) optionsTouched = true;
    } else if (screen == FIRST_LANGUAGE) {
        const int32_t action = ToolkitCanvas::gameActionOf(key);
        if (type == ToolkitCanvas::KEY_PRESS && (action == ACTION_UP || action == ACTION_DOWN)) updateSelectLabel();
    } else if (screen == EXTRAS) {
        if (codeEnabled && type == ToolkitCanvas::KEY_PRESS) typeCodeDigit(key);
    }
}

void MenuHost::pointerEvent(int32_t screen, int32_t, int32_t, int32_t type) {
    if (isSplash(screen)) {
        if (type == ToolkitCanvas::POINTER_PRESS) splashClock = 0;
    } else if (screen == FIRST_LANGUAGE) {
        if (type == ToolkitCanvas::POINTER_PRESS || type == ToolkitCanvas::POINTER_MOVE) updateSelectLabel();
    } else if (screen == OPTIONS) {
        if (type == ToolkitCanvas::POINTER_PRESS || type == ToolkitCanvas::POINTER_PRESS_SECONDARY)
            optionsTouched = true;
    }
}

// ---- Node entry and the per-frame update -------------------------------------------------------------

void MenuHost::screenEntered(int32_t oldScreen, int32_t newScreen, const ListRef& list) {
    if (oldScreen == OPTIONS) saveSettings();
    // Guarded: the cursor is set, not toggled: hidden from the entry of the
    // first splash until the second is left, whatever the way between them.
    if (oldScreen == SECOND_SPLASH) ToolkitCanvas::cursorShown = true;
    if (newScreen == FIRST_SPLASH) ToolkitCanvas::cursorShown = false;
    if (isSplash(newScreen)) splashClock = SPLASH_MS;
    selectMenuMusic(newScreen);
    shownList = list;
    shownScreen = newScreen;
}

int32_t MenuHost::updateScreen(int32_t screen, const ListRef&, int32_t frameTime) {
    if (shownScreen == OPTIONS) followOptions();
    if (isSplash(screen)) {
        splashClock -= frameTime;
        if (splashClock < 0) return MenuEngine::FOLLOW_JUMP;
    } else if (screen == MORE_GAMES) {
        openMoreGames();
        return MenuEngine::GO_BACK;
    } else if (screen == HAND_OVER) {
        if (const std::optional<int32_t> back = handOver()) return *back;
    }
    if (codeEnabled && messageClock > 0) {
        messageClock -= frameTime;
        if (messageClock <= 0 && messageList) {
            messageList->clearAll();
            messageList = nullptr;
        }
    }
    return MenuEngine::NO_TARGET;
}

// ---- Painting -----------------------------------------------------------------------------------

void MenuHost::paintScreen(int32_t screen, lcdui::Graphics& g) {
    if (!isSplash(screen)) return;
    if (screen == FIRST_SPLASH) {
        g.setColor(WHITE);
        g.fillRect(0, 0, MenuList::SCREEN_WIDTH, MenuList::SCREEN_HEIGHT);
    } else {
        MenuList::fillFramedBox(g, 0, 0, MenuList::SCREEN_WIDTH, MenuList::SCREEN_HEIGHT, WHITE, WHITE, 3);
    }
    // Guarded: without its picture the splash stays white.
    const ImageRef& image = screen == FIRST_SPLASH ? firstSplashImage : secondSplashImage;
    if (image)
        g.drawImage(image, MenuList::SCREEN_WIDTH / 2, MenuList::SCREEN_HEIGHT / 2,
                    lcdui::Graphics::HCENTER | lcdui::Graphics::VCENTER);
}

void MenuHost::paintList(int32_t screen, lcdui::Graphics& g, const ListRef& list) {
    list->paint(g);
    if (screen == EXTRAS && codeEnabled && messageList) messageList->paint(g);
}

}  // namespace frontend
