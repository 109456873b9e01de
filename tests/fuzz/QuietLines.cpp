// Linked into every fuzz target (and their replay over the corpus): the
// game's lines on the standard streams are off, so that a target prints
// nothing for input it refuses as designed. Sanitizer reports do not go
// through those lines and still reach standard error.
#include "lang/Console.h"

namespace {

[[maybe_unused]] const bool linesOff = [] {
    lang::setStandardLinesOn(false);
    return true;
}();

}  // namespace
