// The stream error kinds of the design beyond lang::IOException.
#pragma once

#include "lang/Lang.h"

namespace lang {

// Fewer bytes remain than a read needs, or a position lies outside the data.
LANG_EXCEPTION(EOFException, IOException);
// Bytes that are not modified UTF-8, or a text too long for its 16-bit length.
LANG_EXCEPTION(UTFDataFormatException, IOException);

}  // namespace lang
