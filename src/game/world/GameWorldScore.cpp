#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::wadd;
using lang::wmul;
using lang::wsub;

namespace {

// n * (k * n + k): the chain terms of the score.
int32_t chainTerm(int32_t n, int32_t k) { return wmul(n, wadd(wmul(k, n), k)); }

bool inTable(int32_t world, int32_t level) {
    return world >= 0 && world < TuningTables::WORLDS && level >= 0 && level < TuningTables::LEVELS_PER_WORLD;
}

}  // namespace

int32_t GameWorld::computeLevelScore() {
    const int32_t longest = longestChain;
    if (levelKind == 2) return chainTerm(longest, 5);
    if (levelKind == 1) return wmul(bubblesPopped, 100);

    // Level kinds 0 and 3 (and any other): chains, then the par-time bonus.
    const int32_t average = chainCount != 0 ? div32(chainTotal, chainCount) : 0;
    const int32_t base = wadd(chainTerm(longest, 5), chainTerm(average, 25));
    if (endlessMode) return wmul(wadd(bubblesPopped, longest), 50);
    // A level outside the table (none of the game's) has no par time.
    if (!inTable(currentWorld, currentLevel)) return base;
    const int32_t seconds = div32(playTime, 1000);
    const int32_t par = TuningTables::scoreTable[size_t(currentWorld * TuningTables::LEVELS_PER_WORLD + currentLevel)];
    return seconds < par ? wadd(base, wmul(5, wsub(par, seconds))) : base;
}

bool GameWorld::moreBubblesNeeded() {
    if (endlessMode) return true;
    switch (levelMode) {
        case 12:
            return (specialPhase == 1 && bubblesPopped < 45) || (specialPhase == 2 && bubblesPopped <= 79);
        case 8:
            return false;
        case 10:
            return wsub(popGoal, bubblesPopped) >= 1;
        default:
            return levelKind != 0 || wsub(popGoal, bubblesPopped) >= bubbleCount;
    }
}

int32_t GameWorld::pickColourOnField(int32_t exclude) {
    const auto present = [&](int32_t c) { return colourCounts[size_t(c)] > 0 && c != exclude; };
    int32_t n = 0;
    for (int32_t c = 1; c <= 6; ++c)
        if (present(c)) n += 1;
    if (n == 0) return exclude == -1 ? 1 : exclude;
    int32_t pick = nextRandom(n);
    for (int32_t c = 1; c <= 6; ++c) {
        if (!present(c)) continue;
        if (pick == 0) return c;
        pick -= 1;
    }
    return exclude == -1 ? 1 : exclude;  // not reached: pick < n
}

int32_t GameWorld::levelRating(int32_t world, int32_t level, bool useCurrentScore) {
    // Guarded: a level outside the table (the endless run's slot numbers)
    // has no thresholds and rates 0.
    if (!inTable(world, level)) return 0;
    const auto& row = TuningTables::ratingThresholds[size_t(world)];
    const int32_t low = row[size_t(2 * level)], high = row[size_t(2 * level + 1)];
    const int32_t score = useCurrentScore ? computeLevelScore() : levelRecords[size_t(levelSlot(world, level))][1];
    if (score < low) return 0;
    return score <= high ? 1 : 2;
}

}  // namespace world
