// One integer shared by reference: the in-game controller hands one to its
// menu lists as their common backdrop clock (milliseconds), which every
// list's per-frame update advances.
#pragma once

#include <cstdint>

namespace kit {

class ValueHolder {
public:
    ValueHolder() = default;

    int32_t value = 0;
};

}  // namespace kit
