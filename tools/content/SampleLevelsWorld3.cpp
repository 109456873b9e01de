// World 3's designed stages (slots 49 to 63).
#include "content/SampleLevelKit.h"

namespace content::sample {

void addWorld3Levels(DesignedLevels& out) {
    {  // Mode 10: a block carrying two group spawners.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = baseProperties(0, 10);
        p.advanceSeconds = 60;
        w.properties(p);
        w.block(12, 3, 12, 5, 12, 2, 6, 30, false);
        addGroupSpawnerPair(w, 4);
        out.emplace(51, std::move(w));
    }
    {  // Mode 11: an arena with an inner circle.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(baseProperties(0, 11));
        w.arenaWithCircle(12, 11, 12, 11, 0, false, 20, 3, 30);
        w.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 6, .period = 1500, .initialCount = 4, .colours = {1, 2, 6}});
        out.emplace(56, std::move(w));
    }
    {  // Mode 12: phases of group spawners and field spawners.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = baseProperties(0, 12);
        p.advanceSeconds = 60;
        w.properties(p);
        w.arenaPair(12, 7, 12, 9, 8, 40, 16, 64, true);
        addGroupSpawnerPair(w, 2);
        for (int32_t x : {4, 20})
            w.spawner({.kind = SpawnerKind::Field, .x = x, .y = 6, .period = 1500, .initialCount = 3, .colours = {1, 2, 3}});
        out.emplace(63, std::move(w));
    }
    
}

}  // namespace content::sample
