#pragma once

#include <memory>

#include "profile/lcdui/Canvas.h"

namespace lcdui {

// A canvas that draws into the host's back buffer and flushes it with a
// frame step.
class GameCanvas : public Canvas {
public:
    static constexpr int UP_PRESSED = 2, LEFT_PRESSED = 4, RIGHT_PRESSED = 32, DOWN_PRESSED = 64;
    static constexpr int FIRE_PRESSED = 256, GAME_A_PRESSED = 512, GAME_B_PRESSED = 1024;
    static constexpr int GAME_C_PRESSED = 2048, GAME_D_PRESSED = 4096;

    void paint(Graphics& g) override;
    // Both run the host frame step; the region is ignored.
    virtual void flushGraphics();
    virtual void flushGraphics(int x, int y, int width, int height);
    // The back buffer's drawing context: the same object on every call,
    // shared with the host, so its clip, colour and translation persist.
    virtual std::shared_ptr<Graphics> getGraphics();
    virtual int getKeyStates();

protected:
    // The flag is ignored.
    explicit GameCanvas(bool suppressKeyEvents);
};

}  // namespace lcdui
