// The stream error kinds of the design beyond lang::IOException.
#pragma once

#include "host/Lang.h"

namespace lang {

LANG_EXCEPTION(EOFException, IOException);
LANG_EXCEPTION(UTFDataFormatException, IOException);

}  // namespace lang
