#pragma once

#include <functional>
#include <memory>

namespace midlet {
class MIDlet;
}

namespace lcdui {

class Displayable;

// The MIDlet's handle on the screen; a new one per getDisplay. The screen is
// always the host's current canvas.
class Display {
public:
    static constexpr int COLOR_BACKGROUND = 0, COLOR_FOREGROUND = 1, COLOR_HIGHLIGHTED_BACKGROUND = 2;
    static constexpr int COLOR_HIGHLIGHTED_FOREGROUND = 3, COLOR_BORDER = 4, COLOR_HIGHLIGHTED_BORDER = 5;
    static constexpr int LIST_ELEMENT = 1, CHOICE_GROUP_ELEMENT = 2, ALERT = 3;

    virtual ~Display() = default;

    // The argument is not used.
    static std::shared_ptr<Display> getDisplay(midlet::MIDlet* m);

    // Makes task the one pending serial task (replacing one not yet taken);
    // the MIDlet thread runs it. An empty task drops the pending one, waits
    // 500 ms, runs one frame step and then raises NullPointerException.
    virtual void callSerially(std::function<void()> task);
    virtual bool flashBacklight(int duration);
    virtual int getBestImageHeight(int imageType);
    virtual int getBestImageWidth(int imageType);
    virtual int getBorderStyle(bool highlighted);
    virtual int getColor(int colorSpecifier);
    virtual Displayable* getCurrent();
    virtual bool isColor();
    virtual int numAlphaLevels();
    virtual int numColors();
    virtual void setCurrent(Displayable* next);
    virtual bool vibrate(int duration);

protected:
    Display();
};

}  // namespace lcdui
