#include "game/world/GameWorld.h"
#include "lang/Lang.h"

// Every sum, product and shift that can leave 32 bits goes through lang's
// wrapping helpers: the results wrap as two's complement instead of being
// undefined signed overflow.
namespace world {

using lang::sar;
using lang::shl;
using lang::ushr;
using lang::wadd;
using lang::wmul;
using lang::wneg;
using lang::wsub;

int64_t GameWorld::randomSeed;
int32_t GameWorld::colourSeed;
std::array<int32_t, 512> GameWorld::sineTable;
bool GameWorld::sineTableBuilt;

void GameWorld::initNumerics() {
    randomSeed = 0;
    colourSeed = int32_t(lang::currentTimeMillis());
    sineTable = {};
    sineTableBuilt = false;
}

void GameWorld::buildSineTable() {
    if (sineTableBuilt) return;
    // Each step turns (s, c) by about 50/4096 of a radian, so 512 steps make
    // about one turn. The rounding of every step is part of the table: it is
    // not a true sine (its peak is 4094, at index 129).
    int32_t s = 0;
    int32_t c = 4096;
    for (int32_t& entry : sineTable) {
        entry = s;
        c = wsub(c, sar(wmul(50, s), 12));
        s = wadd(s, sar(wmul(50, c), 12));
    }
    sineTableBuilt = true;
}

int32_t GameWorld::sin512(int32_t angle) { return sineTable[size_t(angle & ANGLE_MASK)]; }

int32_t GameWorld::cos512(int32_t angle) { return sineTable[size_t(wadd(angle, QUARTER_TURN) & ANGLE_MASK)]; }

int32_t GameWorld::nextRandom24() {
    constexpr uint64_t MASK48 = (uint64_t(1) << 48) - 1;
    const uint64_t next = (uint64_t(randomSeed) * 0x5DEECE66Dull + 0xB) & MASK48;
    randomSeed = int64_t(next);
    return int32_t((next >> 16) & 0xFFFFFF);
}

int32_t GameWorld::nextRandom(int32_t n) {
    constexpr int32_t MULTIPLIER = int32_t(0x9E00AF5Du);
    colourSeed = wmul(wadd(colourSeed, 1), MULTIPLIER);
    // Spawner sizes from level data can be 0 or negative; the step is still
    // taken so the sequence does not depend on them, but the value is 0
    // instead of a number far outside [0, n).
    if (n <= 0) return 0;
    return ushr(wmul(colourSeed & 0xFFFF, n), 16);
}

int32_t GameWorld::randomColour() { return nextRandom(6) + 1; }

int32_t GameWorld::approxDistance(int32_t dx, int32_t dy) {
    const int32_t a = dx < 0 ? wneg(dx) : dx;
    const int32_t b = dy < 0 ? wneg(dy) : dy;
    const int32_t longer = a > b ? a : b;
    const int32_t shorter = a > b ? b : a;
    return wadd(longer, sar(wmul(53, shorter), 7));
}

int32_t GameWorld::fixedMul(int32_t a, int32_t b, int32_t shift, int32_t mask) {
    (void)shift;
    const int32_t aH = sar(a, 16), bH = sar(b, 16);
    const int32_t aL = a & mask, bL = b & mask;
    // The low halves are fractions: their product is taken unsigned, so a
    // product of 2^31 or more stays positive (0.75 * 0.75 is 0.5625).
    const int32_t low = int32_t((uint32_t(aL) * uint32_t(bL)) >> 16);
    return wadd(wadd(wadd(shl(wmul(aH, bH), 16), wmul(aH, bL)), wmul(aL, bH)), low);
}

bool GameWorld::isSpecialLevelMode() { return levelMode >= 8 && levelMode <= 12; }

bool GameWorld::isGameModeActive() { return gameMode >= 0 && gameMode <= 4; }

int32_t GameWorld::levelSlot(int32_t world, int32_t level) { return wadd(wmul(world, 10), level); }

}  // namespace world
