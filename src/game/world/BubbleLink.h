// A link joining two entities into a cluster. Links live only in
// EntityPool's storage.
#pragma once

#include <cstddef>
#include <cstdint>

namespace world {

class Entity;

class BubbleLink {
public:
    static constexpr int32_t TYPE_LINK = 1;
    static constexpr int32_t TYPE_CHAIN = 2;
    static constexpr int32_t CHAIN_STIFFNESS = 100;

    int32_t linkType = 0;
    // The two ends. Links and entities are made anew together, an entity
    // never moves in its storage, and the removal of an entity drops its
    // links first, so an end is never stale while its link is pooled.
    Entity* entityA = nullptr;
    Entity* entityB = nullptr;
    // Pixels; normally the sum of the two radii.
    int32_t restLength = 0;
    int32_t stiffness = 0;
    bool active = false;

    friend bool operator==(const BubbleLink&, const BubbleLink&) = default;

    // Merges the groups of a and b (the side that already has links keeps
    // its group), then joins them. BubbleLink.cpp.
    void linkEntities(Entity& a, Entity& b);
    bool holds(const Entity& e) const { return entityA == &e || entityB == &e; }
};

}  // namespace world
