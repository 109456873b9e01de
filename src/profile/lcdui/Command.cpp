/*
 * Drops every constructor argument, so type and priority read as 0 and both labels as no value.
 */
#include "profile/lcdui/Command.h"

namespace lcdui {

Command::Command(const lang::String16&, int, int) {}
Command::Command(const lang::String16&, const lang::String16&, int, int) {}
int Command::getCommandType() { return 0; }
std::optional<lang::String16> Command::getLabel() { return std::nullopt; }
std::optional<lang::String16> Command::getLongLabel() { return std::nullopt; }
int Command::getPriority() { return 0; }

}  // namespace lcdui
