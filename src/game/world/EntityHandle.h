// A reference to a pooled entity that is kept across ticks: the entity's
// storage slot and the serial it had when the handle was taken. Resolved
// through EntityPool::resolve, which answers none once the slot was handed
// out again or the pools were renewed.
#pragma once

#include <cstdint>

namespace world {

struct EntityHandle {
    int32_t slot = -1;
    int32_t serial = -1;

    bool isNone() const { return slot < 0; }
    friend bool operator==(const EntityHandle&, const EntityHandle&) = default;
};

}  // namespace world
