// Error kinds of the game runtime kit.
#pragma once

#include "lang/Lang.h"

namespace kit {

// Game data that does not follow its format (a field past the end of a
// resource, a value outside what the format allows).
class ResourceFormatException : public lang::IOException {
public:
    using IOException::IOException;
};

}  // namespace kit
