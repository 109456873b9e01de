// World 1's designed stages (slots 17 to 32).
#include "content/SampleLevelKit.h"

namespace content::sample {

void addWorld1Levels(DesignedLevels& out) {
    {  // Level kind 2: pops fade outwards.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(baseProperties(2));
        w.fade(30);
        hangRows(w, 3, 3, 1);
        out.emplace(17, std::move(w));
    }
    {  // Level mode 3: a tilting floor of eight blocks.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(baseProperties(0, 3));
        w.tilt(2, 3, 8, 4);
        hangRows(w, 2, 4, 0);
        out.emplace(23, std::move(w));
    }
}

}  // namespace content::sample
