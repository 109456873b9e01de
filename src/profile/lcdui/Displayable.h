#pragma once

#include <optional>

#include "lang/Lang.h"

namespace lcdui {

class Command;
class CommandListener;
class Ticker;

// The root of everything that can be shown. On this host it only reports the
// canvas size; the rest of its operations keep the profile's shape.
class Displayable {
public:
    virtual ~Displayable() = default;
    Displayable(const Displayable&) = delete;
    Displayable& operator=(const Displayable&) = delete;

    virtual void addCommand(Command* cmd);
    // The host's canvas height at the time of the call.
    virtual int getHeight();
    virtual Ticker* getTicker();
    virtual std::optional<lang::String16> getTitle();
    // The host's canvas width at the time of the call.
    virtual int getWidth();
    virtual bool isShown();
    virtual void removeCommand(Command* cmd);
    virtual void setCommandListener(CommandListener* listener);
    virtual void setTicker(Ticker* ticker);
    virtual void setTitle(const std::optional<lang::String16>& title);
    virtual void sizeChanged(int w, int h);

protected:
    Displayable();
};

}  // namespace lcdui
