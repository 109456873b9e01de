// World 1's designed stages (slots 17 to 32): bubbles that drift. Three or
// four colours; currents that carry loose bubbles to the sinks, bubbles
// thrown in by moving spawners, lightning, the teleporter, fading pops with
// four colours, shelves that tilt and swell, the paint shot, the crane, the
// fade shot and the net, mixed in the last level.
#include "content/SampleLevelKit.h"

namespace content::sample {

namespace {

// A field in water that flows: (fx, fy) its direction, 0, 0 towards the
// launcher; soft contacts, no pull after a miss.
LevelProperties waterProperties(int32_t goal, int32_t fx, int32_t fy, int32_t strength, int32_t mode = 0) {
    LevelProperties p = baseProperties(0, mode);
    p.flowStrength = strength;
    p.flowX = fx;
    p.flowY = fy;
    p.defaultStrength = 8;
    p.popPull = 0;
    p.popGoal = goal;
    return p;
}
// Water that rises: misses float back up under the field.
LevelProperties risingProperties(int32_t goal, int32_t mode = 0) { return waterProperties(goal, 0, -1, 10, mode); }

// Fish: bubbles that enter at one side of the level every `period` ms while
// the goal wants more, for a current to carry across.
void fishFrom(LevelWriter& w, int32_t x, int32_t y, int32_t period, std::vector<int32_t> colours) {
    w.spawner({.kind = SpawnerKind::Field,
               .x = x,
               .y = y,
               .w = 1,
               .h = 3,
               .period = period,
               .initialCount = 1,
               .colours = colours});
}

// A shelf of loose bubbles for the floors of level modes 3 and 5: rows of
// eleven resting on the floor's top at y (pixels) and on each other.
void shelfRows(LevelWriter& w, int32_t y, std::initializer_list<const char*> rows) {
    drawBubbles(w, rows, {.x = 30, .y = y - 17 - 30 * (int32_t(rows.size()) - 1), .dx = 17, .dy = 30, .fixed = false});
}
// Floors that sink: heavy water pulls the shelf's bubbles down onto it.
LevelProperties shelfProperties(int32_t goal, int32_t mode) {
    LevelProperties p = waterProperties(goal, 0, 1, 16, mode);
    p.advanceSeconds = 90;
    p.defaultStrength = 4;
    return p;
}

// Anchors along the top of the level, which hold what floats up in the
// launcher's sight once the field below them is gone.
void anchorsAlongTheTop(LevelWriter& w) { drawBubbles(w, {"#   #   #   #   #   #"}, {.x = cellCentre(2), .y = 20}); }

// A net (an arena of radius 96 about cell (12, 5)) holding loose bubbles in
// five rows, and the power-up bubble at the start below it.
void netOf(LevelWriter& w, std::initializer_list<const char*> rows) {
    w.arena(12, 5, 12, 12);
    drawBubbles(w, rows, {.x = 132, .y = 26, .dx = 17, .dy = 30, .fixed = false});
    powerUpAtStart(w, 12, 13);
}

}  // namespace

void addWorld1Levels(DesignedLevels& out) {
    // Level 0: the current, and the sinks it runs into.
    addStage(out, 17, [](int32_t n) { return waterProperties(n + 6, 3, -1, 5); }, [](LevelWriter& w) {
        // A reef over a current that carries fish across into a cave; six
        // of them to catch.
        drawBubbles(w,
                    {
                        "O P O B O P O B O P O",
                        " B O P O B O P O B O",
                        "  P   B   O   P   B",
                    },
                    {.x = cellCentre(2), .y = cellCentre(2)});
        w.sink(24, 1, 1, 12);
        fishFrom(w, 0, 8, 2500, {3, 6, 1});
    });
    addStage(out, 18, [](int32_t n) { return waterProperties(n + 5, -3, -1, 6); }, [](LevelWriter& w) {
        // The current turns, from right to left round a rock.
        w.wall(10, 7, 5, 2);
        drawBubbles(w,
                    {
                        "G B Y G B Y G B Y G B",
                        " Y G B Y G B Y G B Y",
                    },
                    {.x = cellCentre(2), .y = cellCentre(2)});
        w.sink(0, 1, 1, 12);
        fishFrom(w, 23, 5, 2000, {2, 3, 4});
    });

    // Level 1: lightning; bubbles thrown in.
    addStage(out, 19,
             [](int32_t n) { return withPowerUps(risingProperties(n + 4), {2}, 4); },
             [](LevelWriter& w) {
                 drawBubbles(w,
                             {
                                 "V O V O V O V O V O V",
                                 " O B O B O B O B O B",
                                 "V B V B V B V B V B V",
                             },
                             {.x = cellCentre(2)});
                 // Thrown in from the lower left: orange bubbles, and now and
                 // then the lightning.
                 w.spawner({.kind = SpawnerKind::Moving,
                            .x = 0,
                            .y = 12,
                            .period = 4000,
                            .initialCount = 1,
                            .colours = {6},
                            .velocityX = 3,
                            .velocityY = -2});
             });
    addStage(out, 20,
             [](int32_t n) { return withPowerUps(risingProperties(n + 6), {2}, 3); },
             [](LevelWriter& w) {
                 anchorsAlongTheTop(w);
                 drawBubbles(w,
                             {
                                 "O O O O O O O O O O O",
                                 " B V B V B V B V B V",
                                 "  G O G O G O G O G",
                             },
                             {.x = cellCentre(2), .y = cellCentre(4)});
                 w.spawner({.kind = SpawnerKind::Moving,
                            .x = 0,
                            .y = 13,
                            .period = 3500,
                            .colours = {3},
                            .velocityX = 3,
                            .velocityY = -2});
                 w.spawner({.kind = SpawnerKind::Moving,
                            .x = 23,
                            .y = 13,
                            .period = 3500,
                            .colours = {5},
                            .velocityX = -3,
                            .velocityY = -2});
             });

    // Level 2: the teleporter.
    addStage(out, 21, [](int32_t n) { return risingProperties(n - 4); }, [](LevelWriter& w) {
        // A cave whose floor no shot gets through: the way in is the
        // teleporter, which drops shots in from above.
        w.wall(7, 1, 1, 9).wall(17, 1, 1, 9).wall(7, 10, 11, 1);
        drawBubbles(w,
                    {
                        "O B O B O",
                        " B O B O",
                        "P B P B P",
                        " P P P P",
                    },
                    {.x = cellCentre(8), .y = cellCentre(2)});
        drawBubbles(w, {"P P", " O", "B"}, {.x = cellCentre(1), .y = cellCentre(3)});
        drawBubbles(w, {"P P", " O", "  B"}, {.x = cellCentre(20), .y = cellCentre(3)});
        w.teleporter(1, 12, 3, 1, 9, 1, 6, 1, 2);
    });
    addStage(out, 22, [](int32_t n) { return risingProperties(n - 4); }, [](LevelWriter& w) {
        // A long wall under the field; the teleporter beside the launcher
        // sends shots up through it.
        w.wall(2, 9, 21, 1);
        drawBubbles(w,
                    {
                        "G V G V G V G V G V G",
                        " V O V O V O V O V O",
                        "O G O G O G O G O G O",
                    },
                    {.x = cellCentre(2)});
        w.teleporter(21, 13, 2, 2, 12, 7, 1, 1, 0);
    });

    // Level 3: fading pops, seven shots, four colours: a jellyfish.
    addStage(out, 23,
             [](int32_t) {
                 LevelProperties p = baseProperties(2);
                 p.flowStrength = 8;
                 p.popPull = 0;
                 p.popGoal = 20;
                 return p;
             },
             [](LevelWriter& w) {
                 w.fade(30);
                 w.sink(11, 16, 3, 2);
                 drawBubbles(w,
                             {
                                 "    V V V V V",
                                 "   V P P P P V",
                                 "  V P B B B P V",
                                 "  O O       O O",
                                 "   O O     O O",
                             },
                             {.x = cellCentre(3)});
             });

    // Level 4: floors that move.
    addStage(out, 24, [](int32_t n) { return shelfProperties(n - 4, 3); }, [](LevelWriter& w) {
        // A shelf that tilts under the heavier side and sinks towards the
        // launcher; icicles above it.
        w.tilt(1, 3, 12, 5);
        shelfRows(w, 112, {" O B O B O B O B O B", "B O B O B O B O B O B"});
        drawBubbles(w, {"G P G P G P G P G P G"}, {.x = 30, .y = 26, .dx = 17});
    });
    addStage(out, 25, [](int32_t n) { return shelfProperties(n - 4, 5); }, [](LevelWriter& w) {
        // A shelf on the swell; nothing may rest below the line across
        // the field.
        w.wave(4, 40, 12, 6);
        w.dangerZone(0, 12, 25, 2, true);
        shelfRows(w, 112, {" Y V Y V Y V Y V Y V", "V Y V Y V Y V Y V Y V"});
        drawBubbles(w, {"P Y P Y P Y P Y P Y P"}, {.x = 30, .y = 26, .dx = 17});
    });

    // Level 5: the paint shot.
    addStage(out, 26,
             [](int32_t n) { return withPowerUps(risingProperties(n - 4), {1}); },
             [](LevelWriter& w) {
                 // Four colours, no two alike side by side, under anchors.
                 anchorsAlongTheTop(w);
                 drawBubbles(w,
                             {
                                 "B O P G B O P G B O P",
                                 " P G B O P G B O P G",
                                 "O B G P O B G P O B G",
                                 " G P O B G P O B G P",
                             },
                             {.x = cellCentre(2), .y = cellCentre(4)});
                 powerUpAtStart(w, 12, 13);
             });
    addStage(out, 27,
             [](int32_t n) { return withPowerUps(risingProperties(n + 6), {1, 2}, 3); },
             [](LevelWriter& w) {
                 // A frozen waterfall between two cliffs; bubbles rise from
                 // the pools at their feet.
                 w.wall(0, 3, 2, 10).wall(23, 3, 2, 10);
                 drawBubbles(w,
                             {
                                 "B P V B P V B P V B",
                                 " V B P V B P V B P",
                                 "  P V B P V B P V",
                                 "   B P V B P V B",
                             },
                             {.x = cellCentre(3)});
                 for (int32_t x : {2, 18})
                     w.spawner({.kind = SpawnerKind::Field,
                                .x = x,
                                .y = 12,
                                .w = 5,
                                .h = 1,
                                .period = 3000,
                                .initialCount = 1,
                                .colours = {3, 1, 5}});
             });

    // Level 6: the crane. It lowers two chains of bubbles that grow as they
    // hang; while its wheel turns shots only push them, until one hits the
    // crane.
    addStage(out, 28,
             [](int32_t) {
                 LevelProperties p = waterProperties(30, 0, 0, 0, 10);
                 p.advanceSeconds = 75;
                 return p;
             },
             [](LevelWriter& w) {
                 w.block(12, 2, 12, 4, 14, 2, 6, 30, true);
                 for (int32_t x : {8, 16})
                     w.spawner({.kind = SpawnerKind::Group,
                                .x = x,
                                .y = 3,
                                .period = 1500,
                                .initialCount = 2,
                                .colours = {3, 6, 1},
                                .linkFactor = 64,
                                .groupLimit = 6});
             });

    // Level 7: the fade shot; the net.
    addStage(out, 29,
             [](int32_t n) { return withPowerUps(waterProperties(n - 4, 0, -1, 6), {8}); },
             [](LevelWriter& w) {
                 // A net full of bubbles.
                 netOf(w, {"   O B O", "  B P P B", " O P G P O", "  B P P B", "   O B O"});
             });
    addStage(out, 30,
             [](int32_t n) { return withPowerUps(waterProperties(n - 4, 0, -1, 6), {8, 1}); },
             [](LevelWriter& w) {
                 // The net between two drifts of snow.
                 netOf(w, {"   V Y V", "  Y B B Y", " V B O B V", "  Y B B Y", "   V Y V"});
                 drawBubbles(w, {"B B", " O", "Y Y"}, {.x = cellCentre(1), .y = cellCentre(2)});
                 drawBubbles(w, {"B B", " O", "Y Y"}, {.x = cellCentre(20), .y = cellCentre(2)});
             });

    // Level 8: all of it.
    addStage(out, 31,
             [](int32_t n) { return withPowerUps(waterProperties(n + 6, 3, -1, 5), {2, 1, 8}, 3); },
             [](LevelWriter& w) {
                 // The current, its sink, a teleporter back to the start and
                 // fish thrown across.
                 drawBubbles(w,
                             {
                                 "O P O B O P O B O P O",
                                 " B O P O B O P O B O",
                                 "V   B   V   B   V   B",
                             },
                             {.x = cellCentre(2), .y = cellCentre(2)});
                 w.sink(24, 1, 1, 12);
                 w.teleporter(0, 12, 2, 2, 20, 11, 2, 1, 0);
                 w.spawner({.kind = SpawnerKind::Moving,
                            .x = 0,
                            .y = 9,
                            .period = 3000,
                            .colours = {5},
                            .velocityX = 2,
                            .velocityY = 0});
             });
    addStage(out, 32,
             [](int32_t n) {
                 LevelProperties p = shelfProperties(n - 4, 3);
                 p.advanceSeconds = 60;
                 p.powerUps = {8, 2, 1};
                 return p;
             },
             [](LevelWriter& w) {
                 // A tilting shelf of four colours over the line.
                 w.tilt(2, 2, 12, 6);
                 w.dangerZone(0, 12, 25, 1, true);
                 w.marker();  // a record the game reads past, as the format allows
                 shelfRows(w, 112,
                           {"  B V O B V O B V O", " V O B V O B V O B V", "O B V O B V O B V O B"});
                 drawBubbles(w, {"P   P   P   P   P   P"}, {.x = 30, .y = 20, .dx = 17});
                 powerUpAtStart(w, 12, 2);
             });
}

}  // namespace content::sample
