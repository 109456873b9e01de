#include "game/world/EntityPool.h"

#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;

std::array<Entity, EntityPool::MAX_ENTITIES> EntityPool::entityStorage;
std::array<BubbleLink, EntityPool::MAX_LINKS> EntityPool::linkStorage;
std::array<Entity*, EntityPool::MAX_ENTITIES> EntityPool::entities;
int32_t EntityPool::entityCount;
std::array<BubbleLink*, EntityPool::MAX_LINKS> EntityPool::links;
int32_t EntityPool::linkCount;
int32_t EntityPool::contactX, EntityPool::contactY;
int32_t EntityPool::normalX, EntityPool::normalY;
std::vector<int32_t> EntityPool::flowField;
int32_t EntityPool::flowColumns, EntityPool::flowRows;
int32_t EntityPool::flowStrength, EntityPool::physicsB, EntityPool::physicsC;
bool EntityPool::clusterFlag;
const bool EntityPool::classInitialised = (initPools(), true);

namespace {
constexpr int32_t SHARD_EFFECT = 4;
constexpr int32_t SHARDS_PER_BUBBLE = 10;
constexpr int32_t CHAIN_NODE_RADIUS = 12;  // pixels
constexpr int32_t CHAIN_NODE_MASS = 1000;
}  // namespace

void EntityPool::initPools() {
    // New objects in the same storage: a fresh record has serial -1, which
    // no handle carries, so every handle taken before answers none.
    for (size_t i = 0; i < entityStorage.size(); ++i) {
        entityStorage[i] = Entity{};
        entities[i] = &entityStorage[i];
    }
    for (size_t i = 0; i < linkStorage.size(); ++i) {
        linkStorage[i] = BubbleLink{};
        links[i] = &linkStorage[i];
    }
    entityCount = linkCount = 0;
    Entity::groupCounter = 0;
}

Entity* EntityPool::spawnEntity(int32_t type, int32_t mass) {
    // Callers test the field's fill before spawning; a full pool still
    // answers none instead of writing past it, and every caller copes.
    if (entityCount >= MAX_ENTITIES) return nullptr;
    Entity& e = *entities[size_t(entityCount)];
    entityCount += 1;

    // targetColour keeps its value from the entity's last use.
    const int8_t targetColour = e.targetColour;
    e = Entity{};
    e.targetColour = targetColour;
    e.group = Entity::groupCounter;
    Entity::groupCounter = wadd(Entity::groupCounter, 1);
    e.serial = Entity::serialCounter;
    Entity::serialCounter = wadd(Entity::serialCounter, 1);
    e.type = type;
    e.strength = Entity::defaultStrength;
    e.flags = Entity::FLAG_IN_PLAY | Entity::FLAG_DEFAULT;
    e.chainDepth = 1;
    e.blocksShots = true;
    switch (type) {
        case Entity::TYPE_CIRCLE:
            e.kind = int8_t(GameWorld::randomColour());
            e.mass = mass;
            e.radius = Entity::FULL_RADIUS;
            break;
        case Entity::TYPE_RECTANGLE:
            e.radius = 120;
            e.height = 30;
            e.strength = Entity::FULL_RESTITUTION;
            e.flags |= Entity::FLAG_FIXED;
            break;
        case Entity::TYPE_ARENA:
            e.mass = mass;
            e.radius = Entity::FULL_RADIUS;
            break;
        default:
            break;
    }
    return &e;
}

BubbleLink* EntityPool::newLink(int32_t linkType, int32_t restLength) {
    if (linkCount >= MAX_LINKS) return nullptr;
    BubbleLink& l = *links[size_t(linkCount)];
    linkCount += 1;
    l.active = true;
    l.linkType = linkType;
    l.entityA = l.entityB = nullptr;
    l.stiffness = 0;
    if (linkType == BubbleLink::TYPE_LINK || linkType == BubbleLink::TYPE_CHAIN) l.restLength = restLength;
    if (linkType == BubbleLink::TYPE_CHAIN) l.stiffness = BubbleLink::CHAIN_STIFFNESS;
    return &l;
}

void EntityPool::removeLink(int32_t index) {
    if (index < 0 || index >= linkCount) return;
    BubbleLink& l = *links[size_t(index)];
    // A link that was handed out but never joined has no ends.
    if (l.entityA) l.entityA->attachedLinks = int8_t(l.entityA->attachedLinks - 1);
    if (l.entityB) l.entityB->attachedLinks = int8_t(l.entityB->attachedLinks - 1);
    l.active = false;
    if (l.entityA && l.entityA->hasFlags(Entity::FLAG_IN_PLAY)) splitGroup(*l.entityA);
    if (l.entityB && l.entityB->hasFlags(Entity::FLAG_IN_PLAY)) splitGroup(*l.entityB);
}

void EntityPool::splitGroup(Entity& e) {
    const int32_t g = Entity::groupCounter;
    Entity::groupCounter = wadd(Entity::groupCounter, 1);
    e.group = g;

    // Spread g over the active links between in-play entities until it
    // stops growing.
    for (bool changed = true; changed;) {
        changed = false;
        for (int32_t i = 0; i < linkCount; ++i) {
            BubbleLink& l = *links[size_t(i)];
            if (!l.active || !l.entityA || !l.entityB) continue;
            if (!l.entityA->hasFlags(Entity::FLAG_IN_PLAY) || !l.entityB->hasFlags(Entity::FLAG_IN_PLAY)) continue;
            if ((l.entityA->group == g) != (l.entityB->group == g)) {
                l.entityA->group = l.entityB->group = g;
                changed = true;
            }
        }
    }

    for (int32_t i = 0; i < entityCount; ++i) {
        const Entity& m = *entities[size_t(i)];
        if (m.group != g) continue;
        if ((m.hasFlags(Entity::FLAG_FIXED) && m.popState != Entity::POP_STUNNED) || m.kind == Entity::KIND_ANCHOR) return;
    }

    for (int32_t i = 0; i < entityCount; ++i) {
        Entity& m = *entities[size_t(i)];
        if (m.group != g || !m.hasFlags(Entity::FLAG_IN_PLAY)) continue;
        const int32_t px = sar(m.x, 16), py = sar(m.y, 16);
        GameWorld::onBubblesPopped(1);
        GameWorld::trackPop(g, px, py);
        m.setFlags(Entity::FLAG_IN_PLAY, false);
        if (m.isPlainBubble())
            GameWorld::view->spawnEffects(shl(m.kind, 8) | SHARD_EFFECT, px, py, SHARDS_PER_BUBBLE, 1, true);
    }
}

void EntityPool::spawnChain(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t count) {
    // A negative count makes no chain; 0 makes one node, which needs no step
    // (and must not divide by n - 1 = 0).
    const int32_t n = count == 0 ? 1 : count;
    if (n < 1) return;
    int32_t stepX = 0, stepY = 0;  // pixels, 8 fractional bits
    if (n > 1) {
        stepX = div32(shl(wsub(x1, x0), 8), n - 1);
        stepY = div32(shl(wsub(y1, y0), 8), n - 1);
    }

    // The nodes take consecutive pool slots. A chain longer than the free
    // entities stops at the last node it got; that node is its far end.
    const int32_t first = entityCount;
    int32_t made = 0;
    for (int32_t i = 0; i < n; ++i) {
        Entity* node = spawnEntity(Entity::TYPE_CIRCLE, CHAIN_NODE_MASS);
        if (!node) break;
        // The start carries the same 8 fractional bits as the steps, so the
        // chain runs from its first point to its last.
        node->setPosition(sar(wadd(shl(x0, 8), wmul(i, stepX)), 8), sar(wadd(shl(y0, 8), wmul(i, stepY)), 8));
        node->radius = CHAIN_NODE_RADIUS;
        node->kind = Entity::KIND_NODE;
        made += 1;
    }
    if (made == 0) return;
    entities[size_t(first)]->setFlags(Entity::FLAG_FIXED, true);
    entities[size_t(first + made - 1)]->setFlags(Entity::FLAG_FIXED, true);

    // Stops at the first link it cannot get; the rest of the chain hangs
    // from its fixed first node.
    for (int32_t i = 0; i + 1 < made; ++i) {
        Entity& a = *entities[size_t(first + i)];
        Entity& b = *entities[size_t(first + i + 1)];
        BubbleLink* l = newLink(BubbleLink::TYPE_CHAIN, wadd(a.radius, b.radius));
        if (!l) break;
        l->linkEntities(a, b);
    }
}

EntityHandle EntityPool::handleOf(const Entity* e) {
    if (!e) return {};
    const auto slot = e - entityStorage.data();
    if (slot < 0 || slot >= MAX_ENTITIES) return {};
    return {int32_t(slot), e->serial};
}

Entity* EntityPool::resolve(EntityHandle h) {
    if (h.slot < 0 || h.slot >= MAX_ENTITIES) return nullptr;
    Entity& e = entityStorage[size_t(h.slot)];
    // A slot handed out again, or renewed with the pools, has another serial.
    return e.serial == h.serial && e.serial >= 0 ? &e : nullptr;
}

void EntityPool::resetForTests() {
    initPools();
    contactX = contactY = normalX = normalY = 0;
    flowField = {};
    flowColumns = flowRows = 0;
    flowStrength = physicsB = physicsC = 0;
    clusterFlag = false;
}

}  // namespace world
