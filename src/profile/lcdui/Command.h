#pragma once

#include <optional>

#include "lang/Lang.h"

namespace lcdui {

// A command of the profile; nothing is kept and nothing is shown.
class Command {
public:
    static constexpr int SCREEN = 1, BACK = 2, CANCEL = 3, OK = 4, HELP = 5, STOP = 6, EXIT = 7, ITEM = 8;

    Command(const lang::String16& label, int commandType, int priority);
    Command(const lang::String16& shortLabel, const lang::String16& longLabel, int commandType, int priority);
    virtual ~Command() = default;

    virtual int getCommandType();
    virtual std::optional<lang::String16> getLabel();
    virtual std::optional<lang::String16> getLongLabel();
    virtual int getPriority();
};

}  // namespace lcdui
