// World 2's designed stages (slots 33 to 48).
#include "content/SampleLevelKit.h"

namespace content::sample {

void addWorld2Levels(DesignedLevels& out) {
    {  // A spawn area carrying a small cluster round a triangle.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(baseProperties());
        w.spawnArea({.id = 1, .speed = 3, .pauseSteps = 6, .points = {{6, 4}, {18, 4}, {12, 10}}});
        for (int32_t c = 0; c < 3; ++c)
            w.bubble({.column = 6 + c, .row = 4, .kind = 2 + c, .big = true, .fixed = c == 1, .spawnArea = 1});
        hangRows(w, 1, 4, 3);
        out.emplace(33, std::move(w));
    }
    {  // Mode 8: an arena that homes in, a spawner at its heart.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = baseProperties(0, 8);
        p.advanceSeconds = 60;
        w.properties(p);
        w.arenaPair(12, 6, 12, 8, 10, 30, 16, 64, true);
        w.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 6, .period = 1500, .initialCount = 4, .colours = {1, 2, 3}});
        out.emplace(40, std::move(w));
    }
    {  // Mode 9: a body of segments crossing the level.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = baseProperties(0, 9);
        p.advanceSeconds = 60;
        w.properties(p);
        w.segments(0, 3, 0, 11, 4, 10, 8, true, 2);
        out.emplace(44, std::move(w));
    }
}

}  // namespace content::sample
