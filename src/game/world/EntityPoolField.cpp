#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;

namespace {

// Every normalisation divides by the length estimate; a zero length (two
// equal points) is taken as 1 so that no division is by zero.
int32_t lengthForDivision(int32_t dx, int32_t dy) {
    const int32_t d = GameWorld::approxDistance(dx, dy);
    return d == 0 ? 1 : d;
}

// Index of the x component of the flow vector of pixel (px, py), clamped to
// the field; -1 while no field is built, where the clamp would give -1.
int32_t flowIndex(int32_t px, int32_t py) {
    const int32_t cols = EntityPool::flowColumns, rows = EntityPool::flowRows;
    if (cols <= 0 || rows <= 0) return -1;
    int32_t cx = sar(px, 4), cy = sar(py, 4);
    cx = cx < 0 ? 0 : cx > cols - 1 ? cols - 1 : cx;
    cy = cy < 0 ? 0 : cy > rows - 1 ? rows - 1 : cy;
    const int64_t index = 2 * (int64_t(cy) * cols + cx);
    if (index + 1 >= int64_t(EntityPool::flowField.size())) return -1;
    return int32_t(index);
}

}  // namespace

void EntityPool::attractSameColour(const Entity& e) {
    for (int32_t i = 0; i < entityCount; ++i) {
        Entity& o = *entities[size_t(i)];
        if (&o == &e || o.kind != e.kind || o.hasFlags(Entity::FLAG_ATTRACTS)) continue;
        const int32_t dx = sar(wsub(e.x, o.x), 16), dy = sar(wsub(e.y, o.y), 16);
        o.clearForce();
        const int32_t d = lengthForDivision(dx, dy);
        const int32_t pull = wmul(3, o.mass);
        o.forceX = wadd(o.forceX, wmul(div32(wmul(flowStrength, dx), d), pull));
        o.forceY = wadd(o.forceY, wmul(div32(wmul(flowStrength, dy), d), pull));
    }
}

int32_t EntityPool::flowAtX(int32_t px, int32_t py) {
    const int32_t i = flowIndex(px, py);
    return i < 0 ? 0 : flowField[size_t(i)];
}

int32_t EntityPool::flowAtY(int32_t px, int32_t py) {
    const int32_t i = flowIndex(px, py);
    return i < 0 ? 0 : flowField[size_t(i) + 1];
}

void EntityPool::contactPoint(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r) {
    // A circle centre exactly on a rectangle corner gives equal points; the
    // normal is then (0, 0) and the contact the corner itself.
    const int32_t dx = wsub(px, cx), dy = wsub(py, cy);
    const int32_t d = lengthForDivision(dx, dy);
    normalX = div32(shl(dx, 8), d);
    normalY = div32(shl(dy, 8), d);
    contactX = shl(wadd(cx, sar(wmul(normalX, r), 8)), 16);
    contactY = shl(wadd(cy, sar(wmul(normalY, r), 8)), 16);
}

bool EntityPool::withinRadius(int32_t px, int32_t py, int32_t r, int32_t cx, int32_t cy) {
    const int32_t dx = wsub(px, cx), dy = wsub(py, cy);
    return wadd(wmul(dx, dx), wmul(dy, dy)) < wmul(r, r);
}

}  // namespace world
