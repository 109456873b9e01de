// Stand-ins for the toolkit's start-up and sound operations that the game
// loop and the canvas call, until the texts, start-up and sound concerns
// land with their own definitions: the start-up sets only the canvas state
// (command table, soft keys, fonts, back buffer, cursor players), and the
// sound operations stop and forget the two players.
#include <exception>

#include "game/kit/AnimationPlayer.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"
#include "profile/lcdui/Font.h"
#include "profile/media/Player.h"

namespace kit {

std::shared_ptr<media::Player> ToolkitCanvas::musicPlayer;
std::shared_ptr<media::Player> ToolkitCanvas::effectPlayer;
int32_t ToolkitCanvas::musicId = 0;

namespace {

constexpr int32_t CURSOR_HEAD = 0x59002E;
constexpr int32_t CURSOR_TRAIL = 0x590028;

void stopQuietly(const std::shared_ptr<media::Player>& p) {
    if (!p) return;
    try {
        p->stop();
    } catch (const std::exception&) {
    }
}

}  // namespace

void ToolkitCanvas::initToolkit() {
    commandTable.clear();
    leftCommand = NO_COMMAND;
    rightCommand = NO_COMMAND;
    toolkitFont = lcdui::Font::getFont(lcdui::Font::FACE_SYSTEM, lcdui::Font::STYLE_BOLD, lcdui::Font::SIZE_SMALL);
    softKeyBarHeight = toolkitFont->getHeight() + 6;
    backBufferGraphics = host::Emulator::doubleBufferGfx.load();
    if (!cursorPlayerA) {
        cursorPlayerA = std::make_shared<AnimationPlayer>(ImageFactory::loadImage(CURSOR_HEAD, true));
        cursorPlayerA->setAnimation(0, 1, false);
        cursorPlayerA->setFrame(1);
        cursorPlayerB = std::make_shared<AnimationPlayer>(ImageFactory::loadImage(CURSOR_TRAIL, true));
        cursorPlayerB->setAnimation(0, 1, false);
        cursorPlayerB->setFrame(0);
    }
}

void ToolkitCanvas::pauseMusic() { stopQuietly(musicPlayer); }

void ToolkitCanvas::stopMusic() {
    pauseMusic();
    musicPlayer.reset();
    musicId = -1;
}

void ToolkitCanvas::closeEffectPlayer() {
    stopQuietly(effectPlayer);
    effectPlayer.reset();
}

}  // namespace kit
