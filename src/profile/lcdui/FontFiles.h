// The host services the bitmap fonts read their files and strips through.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/HostImage.h"
#include "host/Lang.h"

namespace lcdui {

// A font file: the working folder's file of that name, else the program's
// resource; none when neither can be read.
std::optional<lang::Bytes> readFontFile(const std::string& name);

// The strip decoded, with its near-black palette entries recoloured to tint
// when one is given (on a copy of the bytes); null on failure.
std::shared_ptr<host::HostImage> decodeFontStrip(const lang::Bytes& png, std::optional<int> tint);

}  // namespace lcdui
