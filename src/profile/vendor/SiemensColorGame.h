// com.siemens.mp.color_game: a game canvas that behaves like the profile's.
#pragma once

#include <memory>

#include "profile/lcdui/Canvas.h"

namespace vendor::siemens::color_game {

// Derives from the profile's Canvas (not its GameCanvas) and offers the same
// operations: the back buffer's context and flushes through the frame step.
class GameCanvas : public lcdui::Canvas {
public:
    static constexpr int UP_PRESSED = 2, LEFT_PRESSED = 4, RIGHT_PRESSED = 32, DOWN_PRESSED = 64;
    static constexpr int FIRE_PRESSED = 256, GAME_A_PRESSED = 512, GAME_B_PRESSED = 1024;
    static constexpr int GAME_C_PRESSED = 2048, GAME_D_PRESSED = 4096;

    void paint(lcdui::Graphics&) override {}
    // Both run the host frame step; the region is ignored.
    virtual void flushGraphics();
    virtual void flushGraphics(int x, int y, int width, int height);
    virtual std::shared_ptr<lcdui::Graphics> getGraphics();
    virtual int getKeyStates() { return 0; }

protected:
    // The flag is ignored.
    explicit GameCanvas(bool suppressKeyEvents);
};

}  // namespace vendor::siemens::color_game
