// Spawning, linking, regrouping and stepping work in the preallocated pools:
// a counting operator new sees no allocation while they run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "WorldScene.h"
#include "game/world/ViewSeam.h"

namespace {
std::atomic<long> allocations{0};
std::vector<int>* volatile probe;
}

// GCC pairs the free below with the sanitizers' own operator new and warns;
// the replacement is whole (new and both deletes), so the pair matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace worldtest {
namespace {

using WorldNoAllocation = WorldScene;

TEST_F(WorldNoAllocation, SpawnLinkSplitAndStep) {
    world::QuietView quiet;
    GameWorld::view = &quiet;
    EntityPool::flowColumns = EntityPool::flowRows = 1;
    EntityPool::flowField = {5, 5};
    freeTrackers();

    const long before = allocations.load();
    Entity* top = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
    top->kind = Entity::KIND_ANCHOR;
    Entity* prev = top;
    for (int i = 0; i < 30; ++i) {
        Entity* b = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
        b->setPosition(100, 34 * i);
        EntityPool::newLink(BubbleLink::TYPE_LINK, 34)->linkEntities(*prev, *b);
        prev = b;
    }
    EntityPool::spawnChain(0, 0, 300, 0, 10);
    EntityPool::spawnEntity(Entity::TYPE_RECTANGLE, 0);
    for (int t = 0; t < 100; ++t) {
        for (int i = 0; i < EntityPool::entityCount; ++i) {
            Entity& e = *EntityPool::entities[size_t(i)];
            Entity::applyFlow(e);
            Entity::step(e);
            e.clearForce();
        }
    }
    EntityPool::attractSameColour(*prev);
    EntityPool::removeLink(0);
    const long after = allocations.load();

    EXPECT_EQ(after - before, 0);
    probe = new std::vector<int>(64);  // the counter does count
    delete probe;
    EXPECT_GE(allocations.load() - after, 2);
    EXPECT_FALSE(prev->hasFlags(Entity::FLAG_IN_PLAY));  // the dropped cluster really ran
}

}  // namespace
}  // namespace worldtest
