// The preallocated entities and links of a level and the operations that
// hand them out, join them and regroup clusters; also the flow field and the
// contact registers. Class-level state only; spawning, linking and the
// regrouping never allocate.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/world/BubbleLink.h"
#include "game/world/Entity.h"
#include "game/world/EntityHandle.h"

namespace world {

class EntityPool {
public:
    EntityPool() = delete;

    static constexpr int32_t MAX_ENTITIES = 120;
    static constexpr int32_t MAX_LINKS = 100;

    // ---- EntityPool.cpp: pools, spawning, links, groups ------------------------------------
    // Makes every entity and link new: counts 0, groupCounter 0. Handles
    // taken before answer none afterwards.
    static void initPools();
    // The next free entity, set up for its type; none when all are in use.
    static Entity* spawnEntity(int32_t type, int32_t mass);
    // The next free link; none when all are handed out.
    static BubbleLink* newLink(int32_t linkType, int32_t restLength);
    // Deactivates links[index] and regroups both ends that are in play.
    static void removeLink(int32_t index);
    // Gives e a fresh group, spreads it over its linked in-play cluster and
    // drops the cluster unless something anchors it.
    static void splitGroup(Entity& e);
    // count nodes from (x0, y0) to (x1, y1) (pixels) joined by chain links,
    // both ends fixed.
    static void spawnChain(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t count);

    // The handle of a pooled entity; none for null.
    static EntityHandle handleOf(const Entity* e);
    // The entity of a handle; none for a none handle or a stale one.
    static Entity* resolve(EntityHandle h);

    // ---- EntityPoolField.cpp: flow field, attraction, contact geometry ----------------------
    // Pulls every other entity of e's kind (not itself attracting) toward e.
    static void attractSameColour(const Entity& e);
    // The flow vector of the cell of pixel (px, py).
    static int32_t flowAtX(int32_t px, int32_t py);
    static int32_t flowAtY(int32_t px, int32_t py);
    // Contact of a circle of radius r about (cx, cy) (pixels) in the
    // direction of (px, py): sets normalX/Y (8.8) and contactX/Y (16.16).
    static void contactPoint(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r);
    // (px - cx)^2 + (py - cy)^2 < r^2, pixels.
    static bool withinRadius(int32_t px, int32_t py, int32_t r, int32_t cx, int32_t cy);

    // ---- State (EntityPool.cpp) ---------------------------------------------------------------
    // entities[0, entityCount) are in use in spawn order; the table may be
    // reordered, the storage behind it never moves.
    static std::array<Entity*, MAX_ENTITIES> entities;
    static int32_t entityCount;
    // links[0, linkCount) were handed out; a removed link stays, inactive.
    static std::array<BubbleLink*, MAX_LINKS> links;
    static int32_t linkCount;

    // Results of the last contact computation: 16.16 point, 8.8 normal.
    static int32_t contactX, contactY;
    static int32_t normalX, normalY;

    // Per 16-pixel cell a flow vector: x at [2 * cell], y at [2 * cell + 1],
    // cell = (py >> 4) * flowColumns + (px >> 4). Built at level start.
    static std::vector<int32_t> flowField;
    static int32_t flowColumns, flowRows;
    // Flow strength and the uniform flow direction of the level.
    static int32_t flowStrength, physicsB, physicsC;
    static bool clusterFlag;

    // Renewed pools and every field at its class-initialisation value.
    static void resetForTests();

private:
    // Sets up the tables at program start, so that the pools are usable
    // before the world first makes them.
    static const bool classInitialised;
    static std::array<Entity, MAX_ENTITIES> entityStorage;
    static std::array<BubbleLink, MAX_LINKS> linkStorage;
};

}  // namespace world
