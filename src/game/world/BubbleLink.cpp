#include "game/world/BubbleLink.h"

#include "game/world/Entity.h"
#include "game/world/EntityPool.h"

namespace world {

namespace {
void regroup(int32_t from, int32_t to) {
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        Entity& e = *EntityPool::entities[size_t(i)];
        if (e.group == from) e.group = to;
    }
}
}  // namespace

void BubbleLink::linkEntities(Entity& a, Entity& b) {
    // The side that is already linked is a cluster; it keeps its group.
    if (a.attachedLinks > 0)
        regroup(b.group, a.group);
    else
        regroup(a.group, b.group);
    entityA = &a;
    a.attachedLinks = int8_t(a.attachedLinks + 1);
    entityB = &b;
    b.attachedLinks = int8_t(b.attachedLinks + 1);
}

}  // namespace world
