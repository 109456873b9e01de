// World 3's designed stages (slots 49 to 63): the city. Five colours, then
// six; round fields that hold their bubbles, the magnet and the bursting
// shot, the machine of the last levels and everything of the worlds
// before mixed.
#include "content/SampleLevelKit.h"

namespace content::sample {

namespace {

// The machine's stages (level mode 12): its phases end on a cleared field,
// not on a goal; the field advances over `seconds` or `shots`, and `reach`
// picks how far a pop spreads to its colour.
LevelProperties machineProperties(int32_t seconds, int32_t shots, int32_t reach) {
    LevelProperties p = fieldProperties(0, 12);
    p.flowStrength = 6;
    p.advanceSeconds = seconds;
    p.shotsPerAdvance = shots;
    p.popReach = reach;
    return p;
}

}  // namespace

void addWorld3Levels(DesignedLevels& out) {
    // Level 1: round fields that hold their bubbles.
    {  // A glass globe full of loose bubbles, fed from above; it narrows as
       // time goes.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(20, 0);
        p.flowStrength = 4;
        p.flowY = 0;  // towards the launcher
        p.advanceSeconds = 120;
        p.shotsPerAdvance = 45;
        w.properties(p);
        w.arena(12, 5, 12, 8);
        w.spawner({.kind = SpawnerKind::Field, .x = 10, .y = 1, .w = 4, .h = 1, .period = 1300, .initialCount = 10,
                   .colours = {1, 2, 3, 4, 5}, .fastBelow = 8, .normalFrom = 14, .fastPeriod = 500});
        out.emplace(49, std::move(w));
    }
    {  // A wheel: a rim of fixed bubbles round a hub of loose ones that a
       // field no one sees holds round.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(17, 11);
        p.flowStrength = 0;
        w.properties(p);
        w.arenaWithCircle(12, 10, 12, 10, 0, false, 16, 0, 40);
        // The rim twelve fixed bubbles 80 pixels from the hub's centre, the
        // hub seven loose ones.
        constexpr int32_t CX = cellCentre(12), CY = cellCentre(6);
        bubbleRing(w, CX, CY, 80, 12, "GOBYPVGOBYPV");
        w.bubble(bubbleAt(CX, CY, 4, true, false));
        bubbleRing(w, CX, CY, 36, 6, "POGVBP", false, 1.0 / 12);
        out.emplace(50, std::move(w));
    }

    // Level 2: the magnet shot pulls its colour together.
    {  // Loose bubbles under a roof of stones; the first carrier makes a
       // magnet of the next shot.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(17, 1);
        p.flowStrength = 6;
        p.powerUps = {4};
        w.properties(p);
        drawBubbles(w, {"# # # # # # # # # # # #"}, {.x = cellCentre(1), .y = cellCentre(1)});
        drawBubbles(w,
                    {
                        "P  G  B  Y  V  P  G",
                        "  V  Y  P  B  G  Y",
                        "B  P  G  V  Y  B  P",
                    },
                    {.x = cellCentre(3), .y = cellCentre(4), .fixed = false});
        powerUpAtStart(w, 12, 12);
        out.emplace(51, std::move(w));
    }
    {  // Fifteen shots: a freezing one, a magnet, then plain ones, at a
       // field that a spawner keeps loose and full.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(10, 1);
        p.levelKind = 1;
        p.flowStrength = 4;
        p.powerUps = {4, 5};  // stored last first: the freeze comes first
        w.properties(p);
        drawBubbles(w, {"Y Y P P G G B B Y Y V V", " V Y Y P P G G B B Y Y"}, {.x = cellCentre(1), .y = cellCentre(1)});
        w.spawner({.kind = SpawnerKind::Field, .x = 4, .y = 7, .w = 16, .h = 1, .period = 1200, .initialCount = 8,
                   .colours = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5}, .fastBelow = 8,
                   .normalFrom = 16, .fastPeriod = 600});
        out.emplace(52, std::move(w));
    }

    // Level 3: the machine: clear the scaffold round it, then pop what it
    // spills, twice over.
    {
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(machineProperties(200, 80, 4));
        w.arenaPair(12, 6, 12, 7, 8, 24, 16, 64, false);
        drawBubbles(w,
                    {
                        "P P P G G G B B B Y Y Y",
                        " P P G G G B B B Y Y",
                    },
                    {.x = cellCentre(1), .y = cellCentre(1)});
        for (int32_t k = 0; k < 2; ++k)
            w.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 6, .period = 900, .initialCount = 8,
                       .colours = {1 + k, 1 + k, 1 + k, 4, 4, 4, 3 - k, 3 - k, 3 - k}});
        out.emplace(53, std::move(w));
    }

    {  // Cable cars: three cars of fixed riders run along their cables, each
       // at its own pace.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(fieldProperties(17, 1));
        w.spawnArea({.id = 1, .speed = 4, .pauseSteps = 30, .points = {{3, 2}, {19, 2}}});
        w.spawnArea({.id = 2, .speed = 3, .pauseSteps = 30, .points = {{19, 5}, {3, 5}}});
        w.spawnArea({.id = 3, .speed = 4, .pauseSteps = 20, .points = {{3, 8}, {17, 8}}});
        drawBubbles(w, {"Y P G", " B Y"}, {.x = cellCentre(1), .y = cellCentre(0), .spawnArea = 1});
        drawBubbles(w, {"V G B", " P G"}, {.x = cellCentre(19), .y = cellCentre(4), .spawnArea = 2});
        drawBubbles(w, {"B B V V P", " Y G O"}, {.x = cellCentre(1), .y = cellCentre(8), .spawnArea = 3});
        out.emplace(54, std::move(w));
    }

    // Level 4: a skyline of six colours that fades.
    {
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(fadingProperties(26));
        w.fade(36);
        drawBubbles(w,
                    {
                        "   B         V",
                        "  B B   O   V V",
                        "  B B  O O  V V   G",
                        "Y B B  O O  V V  G G",
                        "Y Y P  O O  Y V  G G",
                        "Y P P  O P  Y Y  G P",
                    },
                    {.x = cellCentre(2), .y = cellCentre(1)});
        out.emplace(55, std::move(w));
    }

    // Level 5: the worlds before, mixed.
    {  // Rings round bodies that ride a rope down.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(22, 4);
        p.flowStrength = 4;
        p.defaultStrength = 24;
        p.advanceSeconds = 110;
        p.shotsPerAdvance = 40;
        w.properties(p);
        w.chain(1, 8, 23, 8, 20, 27, 1, 10, 23, 10);
        for (int32_t k = 0; k < 3; ++k)
            w.spawner(ringSpawner(4 + 8 * k, 3 + (k % 2), 5 + (k % 2), {1 + k, 4 + k % 3, 2 + k, 6}, 1800, 6));
        out.emplace(56, std::move(w));
    }
    {  // Towers rise under a floating field and press it to the roof.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(20, 7);
        p.flowStrength = 8;
        p.advanceSeconds = 80;
        p.shotsPerAdvance = 30;
        w.properties(p);
        w.groupSlots(4);
        w.objectGroup(3, 17, 3, 9, 0, 0, 0).objectGroup(8, 17, 8, 11, 0, 0, 1).objectGroup(16, 17, 16, 11, 0, 0, 1).objectGroup(21, 17, 21, 9, 0, 0, 0);
        drawBubbles(w, {"O G Y B P V O G Y B P", " P V O G Y B P V O G"}, {.x = cellCentre(2), .y = cellCentre(1)});
        drawBubbles(w, {"Y  P  B  G  V  O"}, {.x = cellCentre(4), .y = cellCentre(6), .fixed = false});
        out.emplace(57, std::move(w));
    }

    // Level 6: the bursting shot paints what is round it.
    {  // Fifteen shots that burst into colours or blast one colour away.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(36, 1);
        p.levelKind = 1;
        p.powerUps = {6, 0};
        w.properties(p);
        drawBubbles(w,
                    {
                        "O P G B Y V O P G B Y V",
                        " V Y B G P O V Y B G P",
                        "  G B Y V O P G B Y V",
                        "   P O G Y B V P O G",
                    },
                    {.x = cellCentre(1), .y = cellCentre(1)});
        out.emplace(58, std::move(w));
    }
    {  // Bursting carriers among vines of six colours.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(32, 1);
        p.flowStrength = 8;
        p.flowY = 0;
        p.powerUpChance = 3;
        p.powerUps = {6};
        w.properties(p);
        w.sinkSlots(1).sink(10, 15, 5, 3);
        for (int32_t k = 0; k < 4; ++k)
            w.spawner({.kind = SpawnerKind::Group, .x = 3 + 6 * k, .y = 2, .period = 1500, .initialCount = 3,
                       .colours = {1 + k, 2 + (k + 2) % 5, 6, 5 - k}, .linkFactor = 64, .groupLimit = 4});
        out.emplace(59, std::move(w));
    }

    // Level 7: the machine with its flowers: in its last phase the flowers
    // stay closed until the lamp on top is hit, and close again a while
    // after.
    {
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(machineProperties(200, 80, 4));
        w.arenaPair(12, 6, 12, 7, 8, 28, 16, 127, false);
        for (int32_t x : {4, 20})
            w.spawner(ringSpawner(x, 3, 3, {x == 4 ? 1 : 5, x == 4 ? 1 : 5, 3, 3}, 2500, 5));
        for (int32_t k = 0; k < 2; ++k)
            w.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 6, .period = 800, .initialCount = 8,
                       .colours = {1 + k, 1 + k, 1 + k, 1 + k, 4, 4, 4, 4, 3, 3, 3, 3, 6 - k, 6 - k, 6 - k, 6 - k}});
        out.emplace(60, std::move(w));
    }

    // Level 8: across the city.
    {  // A walled yard at the top that no shot reaches but through the
       // tunnel: a shot into its mouth by the kerb comes out inside, rising.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(fieldProperties(22, 1));
        w.wall(6, 0, 1, 7).wall(18, 0, 1, 7).wall(6, 7, 13, 1);
        w.teleporter(1, 11, 3, 1, 8, 5, 9, 1, 0);
        // Two posts mark the tunnel's mouth; shots pass them.
        w.wall(0, 10, 1, 2, 0, 0, false).wall(4, 10, 1, 2, 0, 0, false);
        drawBubbles(w, {"V O P G B", " G B V O"}, {.x = cellCentre(8), .y = cellCentre(1)});
        drawBubbles(w, {"P Y", " G", "B O"}, {.x = cellCentre(1), .y = cellCentre(1)});
        drawBubbles(w, {"Y B", " V", "O P"}, {.x = cellCentre(20), .y = cellCentre(1)});
        drawBubbles(w, {"Y G V O B P Y G"}, {.x = cellCentre(5), .y = cellCentre(10)});
        out.emplace(61, std::move(w));
    }
    {  // Loose bubbles on a floor that tilts under their weight, lifts of
       // fixed riders going up and down over it.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = fieldProperties(17, 3);
        p.flowStrength = 8;
        p.flowY = 0;  // towards the launcher, onto the floor
        p.advanceSeconds = 120;
        p.shotsPerAdvance = 40;
        w.properties(p);
        w.tilt(2, 3, 9, 8);
        w.spawnArea({.id = 1, .speed = 3, .pauseSteps = 24, .points = {{4, 2}, {4, 5}}});
        w.spawnArea({.id = 2, .speed = 3, .pauseSteps = 24, .points = {{20, 5}, {20, 2}}});
        drawBubbles(w, {"P G B", " Y V"}, {.x = cellCentre(2), .y = cellCentre(1), .spawnArea = 1});
        drawBubbles(w, {"O B Y", " G P"}, {.x = cellCentre(18), .y = cellCentre(4), .spawnArea = 2});
        drawBubbles(w, {"V  O  P  G  B  Y", "  G  Y  O  V  P"}, {.x = cellCentre(4), .y = cellCentre(5), .fixed = false});
        out.emplace(62, std::move(w));
    }

    // Level 9, the last: the machine comes down over the city behind its
    // scaffold and its flowers, in six colours.
    {
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(machineProperties(240, 90, 3));
        w.arenaPair(12, 5, 12, 7, 10, 30, 16, 100, false);
        drawBubbles(w, {"O O P P G G B B Y Y V V", " O P P G G B B Y Y V"}, {.x = cellCentre(1), .y = cellCentre(1)});
        for (int32_t x : {3, 21})
            w.spawner(ringSpawner(x, 6, 6, {x == 3 ? 2 : 6, x == 3 ? 2 : 6, 4, 4, 1, 1}, 1500, 6));
        for (int32_t k = 0; k < 2; ++k)
            w.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 5, .period = 900, .initialCount = 8,
                       .colours = {1 + k, 1 + k, 1 + k, 3, 3, 3, 5 - k, 5 - k, 5 - k, 6, 6, 6}});
        out.emplace(63, std::move(w));
    }
}

}  // namespace content::sample
