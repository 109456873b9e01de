// The project's modified-UTF-8 codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/Lang.h"
#include "host/LangIO.h"

namespace host {

// Appends the encoding of s to out (no length prefix).
void encodeModifiedUtf8(std::u16string_view s, lang::Bytes& out);
// Decodes exactly the given bytes; lang::UTFDataFormatException when malformed.
lang::String16 decodeModifiedUtf8(std::span<const uint8_t> bytes);

}  // namespace host
