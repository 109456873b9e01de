// Error kinds of the game runtime kit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lang/Lang.h"

namespace kit {

// Game data that does not follow its format (a field past the end of a
// resource, a value outside what the format allows).
class ResourceFormatException : public lang::IOException {
public:
    using IOException::IOException;
};

// A resource the game cannot run without is missing or unreadable: the game
// names it on standard error and ends through the host's exit, with the
// status of a MIDlet that cannot start, rather than retry a loading step
// for ever.
constexpr int MISSING_RESOURCE_STATUS = 253;
[[noreturn]] void missingResource(const std::string& what);

// "r<pack> entry <index>" for a resource id.
std::string resourceName(int32_t id);

// The entry's bytes as ToolkitCanvas::getResource gives them; ends the game
// through missingResource, naming the entry and why it cannot be read (the
// pack file missing or shorter than its table, with its path), when there
// are none.
std::shared_ptr<const lang::Bytes> requireResource(int32_t id);

}  // namespace kit
