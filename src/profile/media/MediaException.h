#pragma once

#include "lang/Lang.h"

namespace media {

// The profile's media exception; the reason text becomes the message.
class MediaException : public lang::Exception {
public:
    using lang::Exception::Exception;
};

}  // namespace media
