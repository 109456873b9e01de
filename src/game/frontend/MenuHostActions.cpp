// The front end's branch conditions and actions: starting play and the
// endless run, quitting, resetting the progress; the extras' access code
// and its message, the more-games link and the hand-over to the in-game
// menus.
#include "game/frontend/GameApp.h"
#include "game/frontend/MenuEngine.h"
#include "game/frontend/MenuHost.h"
#include "game/frontend/MenuMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"

namespace frontend {

using kit::ToolkitCanvas;
using world::GameWorld;

namespace {

// The message shown once the access code is complete: text 3 of bank 0.
constexpr int32_t CODE_MESSAGE_TEXT = 3;
constexpr int32_t MESSAGE_COMMAND = 1;

}  // namespace

bool MenuHost::testCondition(int32_t node) {
    if (node == NO_LANGUAGE_YET) return languageIndex == -1;
    return node == BACK_FROM_GAME;
}

void MenuHost::doAction(int32_t, int32_t target) {
    switch (target) {
        case TARGET_PLAY:
            GameWorld::endlessMode = false;
            GameWorld::freshEntry = true;
            break;
        case TARGET_ENDLESS:
            GameWorld::endlessMode = true;
            break;
        case TARGET_QUIT:
            midlet->setQuit();
            break;
        case TARGET_RESET_PROGRESS:
            GameWorld::resetProgress();
            GameWorld::saveProgress();
            break;
        case TARGET_VOLUME:
            applyVolume();
            break;
        case TARGET_FULL_SCREEN:
            toggleFullScreen();
            break;
        case TARGET_OPTIONS_LANGUAGE:
            chooseOptionsLanguage();
            break;
        case TARGET_SOUND_ON:
            soundOn();
            break;
        case TARGET_SOUND_OFF:
            soundOff();
            break;
        case TARGET_FIRST_LANGUAGE:
            chooseFirstLanguage();
            break;
        default:
            break;
    }
}

// ---- The access code -----------------------------------------------------------------------------

void MenuHost::typeCodeDigit(int32_t key) {
    // A wrong key starts the code again; it is not tried as its first digit.
    if (codePosition < 0 || size_t(codePosition) >= ACCESS_CODE_LENGTH ||
        key - '0' != accessCode[size_t(codePosition)] - '0') {
        codePosition = 0;
        return;
    }
    if (size_t(++codePosition) < ACCESS_CODE_LENGTH) return;
    GameWorld::cheatMode = true;
    messageClock = MESSAGE_MS;
    messageList = std::make_shared<MenuList>();
    messageList->initItems(MenuList::MODE_TEXT_PAGE, 2, 0);
    messageList->setTitleImage(lang::String16(), nullptr, 1);
    messageList->setItemImages(0, MenuList::KIND_LABEL, ToolkitCanvas::getString(CODE_MESSAGE_TEXT), std::nullopt,
                               -1);
    messageList->setItemImages(1, MenuList::KIND_LABEL, lang::String16(), std::nullopt, -1);
    messageList->defaultSoftKeys[0] = MESSAGE_COMMAND;
    messageList->setStyle(4);
    messageList->setBounds(100, 75, 600, 450);
    codePosition = 0;
}

// ---- The more-games link and the hand-over -------------------------------------------------------------

void MenuHost::openMoreGames() {
    // Guarded: the address is the build's own (an http or https site
    // checked at configure time, the path "/" and the query), never taken
    // from data, and goes only to the MIDlet's opener, which hands it to
    // the host's checked opener as one argument, without a shell.
    try {
        midlet->openUrl(moreGamesAddress());
    } catch (...) {
        // A refused address or a failed launch: the node still goes back.
    }
}

std::optional<int32_t> MenuHost::handOver() {
    if (handOverPending) {
        if (gameApp) gameApp->handOverTarget = MenuEngine::FOLLOW_JUMP;
        handOverPending = false;
        midlet->selectMenus(MenuMidlet::IN_GAME_MENUS);
        return std::nullopt;
    }
    handOverPending = true;
    return returnTarget;
}

}  // namespace frontend
