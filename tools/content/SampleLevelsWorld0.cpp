// World 0's designed stages (slots 1 to 16).
#include "content/SampleLevelKit.h"

namespace content::sample {

void addWorld0Levels(DesignedLevels& out) {
    // World 0, level 0, the first level a new player meets: two short
    // stages of level kind 2, which end once the launcher's few shots are
    // spent whatever their colours hit, and cannot be lost to the launcher
    // line.
    {  // Stage 1: two colours to learn the aim.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(baseProperties(2));
        w.fade(30);
        hangRows(w, 1, 2, 0);
        out.emplace(1, std::move(w));
    }
    {  // Stage 2: three colours and walls at the sides.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(baseProperties(2));
        w.fade(30);
        w.wall(0, 12, 3, 1, 0, 0, true, 200).wall(22, 12, 3, 1, 0, 0, true, 200);
        hangRows(w, 2, 3, 0);
        out.emplace(2, std::move(w));
    }
    {  // A shrinking ring of bubbles round an obstacle.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = baseProperties();
        p.advanceSeconds = 60;
        w.properties(p);
        w.ring(12, 7, 8, 3);
        for (int32_t a = 0; a < 8; ++a)
            w.bubble({.column = 8 + (a % 4) * 3, .row = 3 + (a / 4) * 8, .kind = 1 + a % 4, .big = true, .fixed = true});
        out.emplace(7, std::move(w));
    }
    {  // Level kind 1: fifteen shots and a list of power-ups.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = baseProperties(1);
        p.powerUps = {0, 2, 6};
        w.properties(p);
        hangRows(w, 3, 4, 2);
        out.emplace(12, std::move(w));
    }
}

}  // namespace content::sample
