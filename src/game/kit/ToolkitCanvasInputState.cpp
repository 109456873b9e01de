/*
 * Defines the canvas state shared by its input and drawing code; presentFrame throws while
 * backBufferGraphics is null, and paint draws nothing until cursorPlayerA is set.
 */
#include "game/kit/AnimationPlayer.h"
#include "game/kit/ToolkitCanvas.h"
#include "profile/lcdui/Graphics.h"

namespace kit {

std::atomic<int32_t> ToolkitCanvas::leftCommand{0};
std::atomic<int32_t> ToolkitCanvas::rightCommand{0};
lcdui::Font* ToolkitCanvas::toolkitFont = nullptr;
int32_t ToolkitCanvas::softKeyBarHeight = 0;
std::shared_ptr<lcdui::Graphics> ToolkitCanvas::backBufferGraphics;
std::shared_ptr<AnimationPlayer> ToolkitCanvas::cursorPlayerA;
std::shared_ptr<AnimationPlayer> ToolkitCanvas::cursorPlayerB;

}  // namespace kit
