// Stand-ins: the intro's operations the in-game controller calls, until the
// screens code replaces them.
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"

namespace world {

using kit::ToolkitCanvas;

namespace {

constexpr int32_t REQUEST_SKIP = 14;
constexpr int32_t REQUEST_PAUSE = 12;
constexpr int32_t INTRO_SEEN = 0x400;

}  // namespace

void StoryScreen::loadIntroStep(int32_t) {}

// The request is only read here, not cleared, so the same value comes back on each call until
// something writes another.
int32_t StoryScreen::updateIntro(int32_t) { return request; }

void StoryScreen::introKeyEvent(int32_t key, int32_t type) {
    if (type == ToolkitCanvas::KEY_PRESS && ToolkitCanvas::gameActionOf(key) == '5') request = REQUEST_SKIP;
    // 14 is both the command number tested and the request stored, so one constant serves for
    // both; command 9 has to be translated to 12.
    if (type == ToolkitCanvas::KEY_COMMAND && key == REQUEST_SKIP) request = REQUEST_SKIP;
    if (type == ToolkitCanvas::KEY_COMMAND && key == 9) request = REQUEST_PAUSE;
}

void StoryScreen::introPointerEvent(int32_t type) {
    if (type == ToolkitCanvas::POINTER_PRESS) request = REQUEST_SKIP;
}

void StoryScreen::paintIntro(lcdui::Graphics&) {}

// The flag is a single bit, 0x400, in the progress flags.
void StoryScreen::introLeft() {
    GameWorld::currentWorld = 0;
    GameWorld::setProgressFlag(INTRO_SEEN);
}

}  // namespace world
