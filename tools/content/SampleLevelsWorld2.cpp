// World 2's designed stages (slots 33 to 48): the desert. Four colours,
// then five; the bodies that move across the field: spawn areas and their
// riders, the spawners with bodies, the chain, the rising rocks and the
// caravan of segments.
#include "content/SampleLevelKit.h"

namespace content::sample {

void addWorld2Levels(DesignedLevels& out) {
    // Level 1: spawn areas carry their riders.
    {  // Two caravans of fixed riders cross the field, one each way.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(fieldProperties(11, 1));
        w.spawnArea({.id = 1, .speed = 5, .pauseSteps = 20, .points = {{4, 4}, {18, 4}}});
        w.spawnArea({.id = 2, .speed = 4, .pauseSteps = 20, .points = {{18, 8}, {4, 8}}});
        drawBubbles(w, {" G Y", "B P B", " Y G"}, {.x = cellCentre(2), .y = cellCentre(3), .spawnArea = 1});
        drawBubbles(w, {"P B Y P", " G P G"}, {.x = cellCentre(16), .y = cellCentre(8), .spawnArea = 2});
        out.emplace(33, std::move(w));
    }
    {  // Floats under a ledge: the loose riders press against it and bob
       // with the fixed rafts.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(fieldProperties(13, 1));
        w.wall(0, 1, 25, 1, -5, -5, true, 0);
        w.spawnArea({.id = 1, .speed = 1, .pauseSteps = 20, .points = {{12, 6}, {12, 5}}});
        drawBubbles(w, {"Y  G  B  P  Y  G"}, {.x = cellCentre(4), .y = cellCentre(3), .fixed = false, .spawnArea = 1});
        drawBubbles(w, {"P G P     B Y B", " B Y       G P"}, {.x = cellCentre(5), .y = cellCentre(7), .spawnArea = 1});
        out.emplace(34, std::move(w));
    }

    // Level 2: bodies that keep a ring of bubbles; the freezing shot.
    {  // Fifteen freezing shots: a frozen ring pops whole at the next hit.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(24, 1);
        p.levelKind = 1;
        p.powerUps = {5};
        p.flowStrength = 3;
        p.defaultStrength = 24;
        w.properties(p);
        for (int32_t k = 0; k < 3; ++k)
            w.spawner(ringSpawner(4 + 8 * k, 4 + (k % 2) * 2, 4 + (k % 2) * 2, {1 + k, 2 + k, 4}, 1500, 6));
        out.emplace(35, std::move(w));
    }
    {  // Three flowers sink towards the launcher as time goes; a freezing
       // shot now and then among their petals.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(20, 1);
        p.advanceSeconds = 120;
        p.shotsPerAdvance = 40;
        p.powerUpChance = 2;
        p.powerUps = {5};
        p.flowStrength = 0;
        p.defaultStrength = 24;
        w.properties(p);
        for (int32_t k = 0; k < 3; ++k)
            w.spawner(ringSpawner(4 + 8 * k, 3, k == 1 ? 8 : 10, {1 + k, 3, 2 + k, 4}, 2000, 6));
        out.emplace(36, std::move(w));
    }

    // Level 3: vines that grow from their roots; a shot that misses sticks.
    {  // Four vines hang towards the launcher; cut one high and all below
       // it falls.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(18, 1);
        p.flowStrength = 6;
        p.flowY = 0;  // towards the launcher
        w.properties(p);
        for (int32_t k = 0; k < 4; ++k)
            w.spawner({.kind = SpawnerKind::Group, .x = 3 + 6 * k, .y = 2, .period = 1800, .initialCount = 3,
                       .colours = {1 + k % 4, 1 + (k + 1) % 4, 1 + (k + 2) % 4}, .linkFactor = 64, .groupLimit = 4});
        out.emplace(37, std::move(w));
    }
    {  // Vines among a hanging garden of fixed bubbles.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(22, 1);
        p.flowStrength = 6;
        p.flowY = 0;
        w.properties(p);
        drawBubbles(w, {"G P       Y B", " B G     P Y"}, {.x = cellCentre(6), .y = cellCentre(3)});
        for (int32_t k = 0; k < 3; ++k)
            w.spawner({.kind = SpawnerKind::Group, .x = 3 + 9 * k, .y = 2, .period = 1500, .initialCount = 2,
                       .colours = {2 + k, 4, 1 + k}, .linkFactor = 72, .groupLimit = 5, .fastBelow = 2,
                       .normalFrom = 4, .fastPeriod = 700});
        out.emplace(38, std::move(w));
    }

    // Level 4: seven fading shots.
    {  // A pyramid in stripes of colour from its peak to its foot, each
       // stripe in the launcher's sight: one good shot fades it whole.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(fadingProperties(22));
        w.fade(34);
        drawBubbles(w,
                    {
                        "            Y",
                        "           Y Y",
                        "          P Y B",
                        "         P Y Y B",
                        "        G P Y B V",
                        "       G P Y Y B V",
                        "      G G P Y B V V",
                    },
                    {.x = cellCentre(0), .y = cellCentre(1)});
        out.emplace(39, std::move(w));
    }

    // Level 5: a rope slung across the field; as time goes its ends come
    // down and it slackens.
    {  // A hammock slung above the launcher: shots pass the rope, the
       // bubbles fall into it, and it slackens as time goes.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(13, 4);
        p.flowStrength = 12;
        p.flowY = 0;  // towards the launcher
        p.advanceSeconds = 150;
        p.shotsPerAdvance = 60;
        w.properties(p);
        w.chain(1, 7, 23, 7, 24, 27, 1, 9, 23, 9);
        drawBubbles(w, {"P  G  B  Y  P  G", "  Y  B  G  P  Y", "B  P  Y  G  B  P"},
                    {.x = cellCentre(4), .y = cellCentre(1), .fixed = false});
        out.emplace(40, std::move(w));
    }
    {  // Rain into a hammock: a spawner over the field drops bubbles of five
       // colours, the rope catches them.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(20, 4);
        p.flowStrength = 12;
        p.flowY = 0;
        p.advanceSeconds = 120;
        p.shotsPerAdvance = 50;
        w.properties(p);
        w.chain(1, 7, 23, 7, 16, 27, 1, 8, 23, 8);
        w.spawner({.kind = SpawnerKind::Field, .x = 7, .y = 1, .w = 10, .h = 1, .period = 1400, .initialCount = 4,
                   .colours = {1, 2, 3, 4, 5}, .fastBelow = 6, .normalFrom = 12, .fastPeriod = 600});
        out.emplace(41, std::move(w));
    }

    // Level 6: bubbles of every colour and of none; the sweeping beam.
    {  // A sweeping beam from the first carrier, and rainbow bubbles that
       // match any shot.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(24, 1);
        p.powerUps = {7};
        w.properties(p);
        drawBubbles(w,
                    {
                        "V B * G Y P * B V",
                        " P Y G V B G Y P",
                        "  G V B * Y B V",
                        "   B P Y G P Y",
                    },
                    {.x = cellCentre(4), .y = cellCentre(3)});
        powerUpAtStart(w, 12, 12);
        out.emplace(42, std::move(w));
    }
    {  // Fifteen shots that sweep or freeze, at bubbles that take a colour
       // when hit.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(28, 1);
        p.levelKind = 1;
        p.powerUps = {7, 5};
        p.flowStrength = 6;
        p.flowY = 0;  // towards the launcher
        w.properties(p);
        w.kind10Chance(40).multicolourChance(25);
        for (int32_t k = 0; k < 3; ++k)
            w.spawner({.kind = SpawnerKind::Group, .x = 4 + 8 * k, .y = 2, .period = 1200, .initialCount = 4,
                       .colours = {1 + k, 10, 3 + k, 8, 5 - k}, .linkFactor = 64, .groupLimit = 5});
        out.emplace(43, std::move(w));
    }

    // Level 7: the caravan: a head and its train cross the field lap after
    // lap, lower each time; hit the head to open the train to the shots.
    {
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(0, 9);
        p.advanceSeconds = 120;
        p.shotsPerAdvance = 40;
        w.properties(p);
        w.segments(0, 3, 0, 9, 5, 20, 12, true, 2);
        out.emplace(44, std::move(w));
    }

    // Level 8: rocks rising out of the sand; bubbles that split.
    {  // Rocks rise under a field of loose bubbles and press them up.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(16, 7);
        p.flowStrength = 8;
        p.advanceSeconds = 90;
        p.shotsPerAdvance = 30;
        w.properties(p);
        w.groupSlots(4);
        w.objectGroup(3, 12, 3, 6, 0, 0, 0).objectGroup(9, 14, 9, 8, 0, 0, 0);
        w.objectGroup(15, 14, 15, 8, 0, 0, 0).objectGroup(21, 12, 21, 6, 0, 0, 0);
        drawBubbles(w, {"G Y B P V G Y B P V G", " P V G Y B P V G Y B"}, {.x = cellCentre(2), .y = cellCentre(1)});
        drawBubbles(w, {"Y  P  B  G  V  Y"}, {.x = cellCentre(4), .y = cellCentre(6), .fixed = false});
        out.emplace(45, std::move(w));
    }
    {  // Vines, and splitters thrown in over them: a splitter sheds loose
       // bubbles as it drifts down, until the launcher's sink takes it with
       // the rest of what falls. (A splitter no shot pops, so none hangs
       // from a vine's body, where nothing could cut it loose.)
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(24, 1);
        p.flowStrength = 14;
        p.flowY = 0;  // towards the launcher
        w.properties(p);
        w.kind9Chance(60);
        w.sinkSlots(1).sink(10, 15, 5, 3);
        for (int32_t k = 0; k < 4; ++k)
            w.spawner({.kind = SpawnerKind::Group, .x = 3 + 6 * k, .y = 2, .period = 1600, .initialCount = 3,
                       .colours = {1 + k, 2 + (k + 1) % 4, 5}, .linkFactor = 64, .groupLimit = 4});
        w.spawner({.kind = SpawnerKind::Moving, .x = 0, .y = 5, .period = 6000, .colours = {9}, .velocityX = 3,
                   .velocityY = -1});
        out.emplace(46, std::move(w));
    }

    // Level 9: everything of the desert at once.
    {  // Two caravans, one above the other, faster and with more colours.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(0, 9);
        p.advanceSeconds = 90;
        p.shotsPerAdvance = 30;
        w.properties(p);
        w.segments(0, 2, 0, 8, 5, 60, 16, true, 2);
        w.spawnArea({.id = 1, .speed = 3, .pauseSteps = 30, .points = {{4, 12}, {20, 12}}});
        drawBubbles(w, {"# # #"}, {.x = cellCentre(1), .y = cellCentre(12), .spawnArea = 1});
        out.emplace(47, std::move(w));
    }
    {  // Flowers, vines and a caravan of riders over a hammock.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(34, 4);
        p.flowStrength = 10;
        p.flowY = 0;
        p.advanceSeconds = 100;
        p.shotsPerAdvance = 40;
        p.powerUpChance = 3;
        p.powerUps = {7, 5};
        w.properties(p);
        w.chain(1, 9, 23, 9, 20, 27, 1, 10, 23, 10);
        SpawnerRecord flower = ringSpawner(5, 3, 5, {1, 2, 3, 4, 5}, 1800, 6);
        flower.initialCount = 5;
        w.spawner(flower);
        w.spawner({.kind = SpawnerKind::Group, .x = 19, .y = 2, .period = 1500, .initialCount = 3,
                   .colours = {5, 4, 3, 2, 1}, .linkFactor = 64, .groupLimit = 4});
        w.spawnArea({.id = 1, .speed = 3, .pauseSteps = 20, .points = {{9, 5}, {15, 5}}});
        drawBubbles(w, {"P Y", " B"}, {.x = cellCentre(10), .y = cellCentre(3), .spawnArea = 1});
        out.emplace(48, std::move(w));
    }
}

}  // namespace content::sample
