#pragma once

#include <optional>
#include <string>

#include "profile/lcdui/Displayable.h"

namespace lcdui {

class Graphics;

// A drawable screen. Constructing one makes it the host's current canvas,
// which receives the key, pointer, visibility and paint callbacks. Every
// callback reaches it on the game thread, inside a frame step.
class Canvas : public Displayable {
public:
    static constexpr int UP = 1, LEFT = 2, RIGHT = 5, DOWN = 6, FIRE = 8;
    static constexpr int GAME_A = 9, GAME_B = 10, GAME_C = 11, GAME_D = 12;
    static constexpr int KEY_NUM0 = 48, KEY_NUM1 = 49, KEY_NUM2 = 50, KEY_NUM3 = 51, KEY_NUM4 = 52;
    static constexpr int KEY_NUM5 = 53, KEY_NUM6 = 54, KEY_NUM7 = 55, KEY_NUM8 = 56, KEY_NUM9 = 57;
    static constexpr int KEY_STAR = 42, KEY_POUND = 35, KEY_SPACE = 32;

    void sizeChanged(int w, int h) override;
    // The game action of the active key map's keypad codes; 0 for any other.
    virtual int getGameAction(int keyCode);
    virtual int getKeyCode(int gameAction);
    virtual std::optional<lang::String16> getKeyName(int keyCode);
    virtual bool hasPointerEvents();
    virtual bool hasPointerMotionEvents();
    virtual bool hasRepeatEvents();
    virtual void hideNotify();
    virtual bool isDoubleBuffered();
    virtual void keyPressed(int keyCode);
    virtual void keyReleased(int keyCode);
    virtual void keyRepeated(int keyCode);
    virtual void paint(Graphics& g) = 0;
    virtual void pointerDragged(int x, int y);
    virtual void pointerEntered();
    virtual void pointerExited();
    virtual void pointerMoved(int x, int y);
    virtual void pointerPressed(int x, int y);
    virtual void pointerPressed(int x, int y, bool rightButton);
    virtual void pointerReleased(int x, int y);
    virtual void setFullScreenMode(bool mode);
    virtual void showNotify();
    virtual void wheelScrolled(int x, int y, bool up);

    // Runs the host's frame step on the calling thread; returns when the
    // frame has been presented.
    void repaint();
    // Only writes a debug line; no frame step.
    void repaint(int x, int y, int width, int height);
    void serviceRepaints();

protected:
    Canvas();
};

}  // namespace lcdui
