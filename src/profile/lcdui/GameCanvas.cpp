/*
 * Sends both flush forms through Canvas::repaint and hands out the host's shared back-buffer
 * context. Its own paint draws nothing, and key states read as 0.
 */
#include "profile/lcdui/GameCanvas.h"

#include "host/ClassOpen.h"
#include "host/Emulator.h"

namespace lcdui {

GameCanvas::GameCanvas(bool) { host::classOpenedOnce<GameCanvas>("javax.microedition.lcdui.Game.GameCanvas"); }

void GameCanvas::paint(Graphics&) {}
void GameCanvas::flushGraphics() { repaint(); }
void GameCanvas::flushGraphics(int, int, int, int) { repaint(); }
std::shared_ptr<Graphics> GameCanvas::getGraphics() { return host::Emulator::doubleBufferGfx.load(); }
int GameCanvas::getKeyStates() { return 0; }

}  // namespace lcdui
