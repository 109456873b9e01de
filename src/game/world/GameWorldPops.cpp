/*
 * Keeps the running totals of pops and chains, and the records that count pops sharing a key. Each
 * reported pop also spends part of advanceBudget, which the physics pass follows to place the
 * moving geometry, so popping pushes the field back. Near the end of a plain level the same call
 * recolours the remaining bubbles.
 */
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::sar;
using lang::wadd;
using lang::wmul;
using lang::wsub;

int32_t GameWorld::bubblesPopped;
bool GameWorld::anyPopped;
int32_t GameWorld::chainCount;
int32_t GameWorld::chainTotal;
int32_t GameWorld::longestChain;
std::array<int32_t, GameWorld::TRACKERS * GameWorld::TRACKER_FIELDS> GameWorld::trackers;
int32_t GameWorld::advanceBudget;
int32_t GameWorld::moveOnPop;

void GameWorld::initPops() {
    bubblesPopped = 0;
    anyPopped = false;
    chainCount = chainTotal = longestChain = 0;
    // Zeros, not free records: the level start frees them.
    trackers = {};
    advanceBudget = 0;
    moveOnPop = 0;
}

// Takes the first record that holds the key or is free, and returns the key's running count: 1 for
// a fresh record, 0 when other keys fill the table.
int32_t GameWorld::trackPop(int32_t key, int32_t x, int32_t y) {
    for (int32_t r = 0; r < TRACKERS; ++r) {
        int32_t* rec = &trackers[size_t(r * TRACKER_FIELDS)];
        if (rec[0] != key && rec[0] != FREE_TRACKER) continue;
        if (rec[0] == key) {
            rec[1] = wadd(rec[1], 1);
        } else {
            rec[0] = key;
            rec[1] = 1;
        }
        // Every pop restarts the full window and moves the record to the latest position.
        rec[2] = comboWindow();
        rec[3] = x;
        rec[4] = y;
        return rec[1];
    }
    return 0;
}

// For level kind 2 the window grows with fadeRadius: a radius of 9 gives 33 * 9 + 264 = 561, the
// fixed window of the other kinds.
int32_t GameWorld::comboWindow() { return levelKind == 2 ? wadd(wmul(33, fadeRadius), 264) : 561; }

bool GameWorld::hasActiveTrackers() {
    for (int32_t r = 0; r < TRACKERS; ++r)
        if (trackers[size_t(r * TRACKER_FIELDS)] != FREE_TRACKER) return true;
    return false;
}

void GameWorld::countChain(int32_t size) {
    chainCount = wadd(chainCount, 1);
    chainTotal = wadd(chainTotal, size);
    if (size > longestChain) longestChain = size;
}

void GameWorld::onBubblesPopped(int32_t count) {
    bubblesPopped = wadd(bubblesPopped, count);
    anyPopped = true;

    // Above 0.7 of the budget each pop spends more, so a crowded field
    // recedes faster.
    int32_t m = moveOnPop;
    // The surcharge rises linearly from 0 at the knee. With moveOnPop 100 and a budget 19661 above
    // the knee, it adds 496, so each pop costs 596.
    if (advanceBudget > ADVANCE_SPEND_KNEE)
        m = wadd(m, div32(wmul(sar(wmul(m, 635), 7), wsub(advanceBudget, ADVANCE_SPEND_KNEE)), 19661));
    const int32_t left = wsub(advanceBudget, wmul(count, m));
    advanceBudget = left > 0 ? left : 0;

    // The last few bubbles of a level all turn to the commonest colour, so
    // the level can still be finished.
    if (endlessMode || isSpecialLevelMode() || levelKind != 0) return;
    // Recolours only when at most five bubbles remain and fewer pops are needed than there are
    // bubbles.
    if (bubbleCount >= 6 || wsub(popGoal, bubblesPopped) >= bubbleCount) return;
    int32_t colour = 1;
    // The strict comparison leaves ties with the lowest colour number.
    for (int32_t c = 2; c <= 6; ++c)
        if (colourCounts[size_t(c)] > colourCounts[size_t(colour)]) colour = c;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        Entity& e = *EntityPool::entities[size_t(i)];
        const bool plainKind = (e.kind >= 1 && e.kind <= 6) || e.kind == Entity::KIND_MULTICOLOUR;
        if (e.type != Entity::TYPE_CIRCLE || !plainKind || e.hasFlags(Entity::FLAG_FLYING) || e.popState != 0)
            continue;
        e.kind = int8_t(colour);
        e.radius = Entity::FULL_RADIUS;
    }
}

}  // namespace world
