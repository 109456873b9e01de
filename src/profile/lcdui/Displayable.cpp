/*
 * Answers size queries from the host's canvas dimensions, read afresh on each call, so no
 * displayable holds a size of its own. Titles, tickers, commands and listeners are dropped when
 * set, and the title and ticker getters report none.
 */
#include "profile/lcdui/Displayable.h"

#include "host/ClassOpen.h"
#include "host/Emulator.h"

namespace lcdui {

Displayable::Displayable() { host::classOpenedOnce<Displayable>("javax.microedition.lcdui.Displayable"); }

void Displayable::addCommand(Command*) {}
int Displayable::getHeight() { return host::Emulator::canvasHeight; }
Ticker* Displayable::getTicker() { return nullptr; }
std::optional<lang::String16> Displayable::getTitle() { return std::nullopt; }
int Displayable::getWidth() { return host::Emulator::canvasWidth; }
bool Displayable::isShown() { return false; }
void Displayable::removeCommand(Command*) {}
void Displayable::setCommandListener(CommandListener*) {}
void Displayable::setTicker(Ticker*) {}
void Displayable::setTitle(const std::optional<lang::String16>&) {}
void Displayable::sizeChanged(int, int) {}

}  // namespace lcdui
