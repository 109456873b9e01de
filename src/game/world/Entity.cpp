/*
 * Keeps velocity implicit as the difference between the current and the previous position, so
 * placing an entity stops it, and a velocity has to be set after the position. Bounds go through
 * one shared box: measureBounds fills it and overlapsBounds compares against it, so measuring a
 * second entity loses the first box unless the caller copies it.
 */
#include "game/world/Entity.h"

#include "game/world/GameWorld.h"
#include "lang/Lang.h"

namespace world {

using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;

int32_t Entity::defaultStrength;
int32_t Entity::serialCounter;
int32_t Entity::groupCounter;
int32_t Entity::boxX, Entity::boxY, Entity::boxW, Entity::boxH;

void Entity::resetForTests() {
    defaultStrength = 0;
    serialCounter = 0;
    groupCounter = 0;
    boxX = boxY = boxW = boxH = 0;
}

void Entity::setPosition(int32_t px, int32_t py) {
    x = prevX = shl(px, 16);
    y = prevY = shl(py, 16);
}

void Entity::setVelocity(int32_t vx, int32_t vy) {
    // Only the previous position moves. For a pendulum that pair holds the anchor, which this
    // would shift.
    prevX = wsub(x, vx);
    prevY = wsub(y, vy);
}

void Entity::setFlags(int32_t mask, bool on) {
    if (on)
        flags |= mask;
    else
        flags &= ~mask;
}

bool Entity::isPlainBubble() const {
    return type == TYPE_CIRCLE && (kind == KIND_MULTICOLOUR || (kind >= 1 && kind <= 6));
}

void Entity::measureBounds(const Entity& e) {
    switch (e.type) {
        case TYPE_CIRCLE:
            boxX = wsub(sar(e.x, 16), e.radius);
            boxY = wsub(sar(e.y, 16), e.radius);
            boxW = boxH = wmul(2, e.radius);
            break;
        case TYPE_RECTANGLE:
            boxX = sar(e.x, 16);
            boxY = sar(e.y, 16);
            boxW = e.radius;
            boxH = e.height;
            break;
        case TYPE_ARENA:
            boxX = boxY = 0;
            boxW = GameWorld::levelWidth;
            boxH = GameWorld::levelHeight;
            break;
        default:
            break;
    }
}

bool Entity::overlapsBounds(int32_t x, int32_t y, int32_t w, int32_t h) {
    return rectsOverlap(boxX, boxY, boxW, boxH, x, y, w, h);
}

bool Entity::rectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                          int32_t h2) {
    // Boxes that share only an edge do not overlap: x 0, width 10 against x 10 fails on 10 < 10.
    return x1 < wadd(x2, w2) && x2 < wadd(x1, w1) && y1 < wadd(y2, h2) && y2 < wadd(y1, h1);
}

}  // namespace world
