// World 0's designed stages (slots 1 to 16): the basics by the sea. Two or
// three colours; fading pops first, then fields to clear, walls to bank on,
// the piercing shot, the rainbow hole, the colour bomb, the machine and the
// multicolour bubbles, mixed in the last level.
#include <tuple>

#include "content/SampleLevelKit.h"

namespace content::sample {

namespace {

// Fading pops with the launcher's seven shots; `goal` is what they should
// pop. What misses lands loose, flows back to the launcher and is taken in
// by the block the launcher stands on.
LevelProperties fadeProperties(int32_t goal) {
    LevelProperties p = baseProperties(2);
    p.flowStrength = 8;
    p.popPull = 0;
    p.popGoal = goal;
    return p;
}
void launcherBlock(LevelWriter& w) { w.sink(11, 16, 3, 2); }

// Bubbles that rise from the sea at both sides of the launcher, every
// `period` ms while the goal wants more.
void risingAtSides(LevelWriter& w, int32_t period, std::vector<int32_t> colours) {
    for (int32_t x : {1, 19})
        w.spawner({.kind = SpawnerKind::Field,
                   .x = x,
                   .y = 12,
                   .w = 5,
                   .h = 1,
                   .period = period,
                   .initialCount = 1,
                   .colours = colours});
}

}  // namespace

void addWorld0Levels(DesignedLevels& out) {
    // Level 0: fading pops, seven shots; two colours, then three.
    addStage(out, 1, [](int32_t) { return fadeProperties(20); }, [](LevelWriter& w) {
        // Bands of two colours, one shot a band.
        w.fade(30);
        launcherBlock(w);
        drawBubbles(w,
                    {
                        "P P P P P P P P P",
                        " Y Y Y Y Y Y Y Y",
                        "  P P P P P P P",
                        "   Y Y Y Y Y Y",
                        "    P P P P P",
                    },
                    {.x = cellCentre(4)});
    });
    addStage(out, 2, [](int32_t) { return fadeProperties(26); }, [](LevelWriter& w) {
        // A gem: three rings of colour, the outer one first.
        w.fade(30);
        launcherBlock(w);
        drawBubbles(w,
                    {
                        "  P P P P P P",
                        " P G G G G G P",
                        "P G Y Y Y Y G P",
                        " P G G G G G P",
                        "  P P P P P P",
                    },
                    {.x = cellCentre(5)});
    });

    // Level 1: clear the field; the piercing shot.
    addStage(out, 3,
             [](int32_t n) { return withPowerUps(fieldProperties(n - 4), {3}); },
             [](LevelWriter& w) {
                 // A sailing boat: sail, hull and keel.
                 drawBubbles(w,
                             {
                                 "      Y",
                                 "     Y Y",
                                 "    Y Y Y",
                                 "P G P G P G P G P",
                                 " P G P G P G P G",
                             },
                             {.x = cellCentre(4)});
                 powerUpAtStart(w, 12, 13);
             });
    addStage(out, 4,
             [](int32_t n) { return withPowerUps(fieldProperties(n - 4), {3}); },
             [](LevelWriter& w) {
                 // Two islands, and the sea between them.
                 drawBubbles(w,
                             {
                                 "  G G         G G",
                                 " G Y G       G Y G",
                                 "P Y P Y P   P Y P Y P",
                                 " P P P P     P P P P",
                             },
                             {.x = cellCentre(2), .y = cellCentre(4)});
                 powerUpAtStart(w, 12, 12);
             });

    // Level 2: walls to bank on.
    addStage(out, 5, [](int32_t n) { return fieldProperties(n - 4, 1); }, [](LevelWriter& w) {
        // A roof over the middle: what is under it is reached off the sides.
        w.wall(7, 9, 11, 1);
        drawBubbles(w,
                    {
                        "G P G P G P G P G P G",
                        " P G P G P G P G P G",
                        "Y Y Y Y Y Y Y Y Y Y Y",
                    },
                    {.x = cellCentre(2)});
    });
    addStage(out, 6, [](int32_t n) { return fieldProperties(n - 4); }, [](LevelWriter& w) {
        // A castle: three towers with the bubbles in their yards.
        w.wall(2, 4, 1, 7).wall(12, 4, 1, 7).wall(22, 4, 1, 7);
        drawBubbles(w,
                    {
                        "P Y P Y    Y P Y P",
                        " Y G Y      Y G Y",
                        "G P G P    P G P G",
                        " G Y G      G Y G",
                    },
                    {.x = cellCentre(4), .y = cellCentre(4)});
    });

    // Level 3: fifteen piercing shots at a fish.
    addStage(out, 7,
             [](int32_t n) {
                 LevelProperties p = fieldProperties(n - 8);
                 p.levelKind = 1;
                 p.powerUps = {3};
                 return p;
             },
             [](LevelWriter& w) {
                 drawBubbles(w,
                             {
                                 "       B B B B",
                                 "  B   B Y Y Y B",
                                 " B Y B Y Y P Y Y",
                                 "  B   B Y Y Y B",
                                 "       B B B B",
                             },
                             {.x = cellCentre(2)});
                 // Its bubbles of air.
                 drawBubbles(w, {"B", " b", "b"}, {.x = cellCentre(20), .y = cellCentre(3)});
             });

    // Level 4: the rainbow hole, which closes as time goes by.
    addStage(out, 8,
             [](int32_t n) {
                 LevelProperties p = fieldProperties(n - 4);
                 p.advanceSeconds = 90;
                 return p;
             },
             [](LevelWriter& w) {
                 // A porthole of bubbles round the hole.
                 w.ring(12, 5, 5, 2);
                 bubbleRing(w, 200, 96, 52, 9, "PGY");
                 bubbleRing(w, 200, 96, 88, 15, "YYPPGGYYPPGGYYP");
             });
    addStage(out, 9,
             [](int32_t n) {
                 LevelProperties p = fieldProperties(n - 4, 6);
                 p.advanceSeconds = 90;
                 return p;
             },
             [](LevelWriter& w) {
                 // A sunflower: small seeds round the hole, petals round
                 // them, and leaves.
                 w.ring(12, 6, 4, 2);
                 bubbleRing(w, 200, 104, 40, 8, "y");
                 bubbleRing(w, 200, 104, 76, 14, "P");
                 drawBubbles(w, {"G G               G G", " G                 G"},
                             {.x = cellCentre(2), .y = cellCentre(9)});
             });

    // Level 5: the colour bomb; bubbles keep coming.
    addStage(out, 10,
             [](int32_t n) { return withPowerUps(fieldProperties(n - 4), {0}); },
             [](LevelWriter& w) {
                 // A beach towel of three colours in stripes.
                 drawBubbles(w,
                             {
                                 "P G Y P G Y P G Y P G",
                                 " G Y P G Y P G Y P G",
                                 "Y P G Y P G Y P G Y P",
                                 " P G Y P G Y P G Y P",
                             },
                             {.x = cellCentre(2)});
                 powerUpAtStart(w, 12, 13);
             });
    addStage(out, 11,
             [](int32_t n) { return withPowerUps(fieldProperties(n + 10), {0, 3}, 3); },
             [](LevelWriter& w) {
                 // A sandcastle; more bubbles rise from the sea on both sides
                 // until ten more have popped.
                 drawBubbles(w,
                             {
                                 "Y   Y   Y   Y   Y   Y",
                                 "Y P Y P Y P Y P Y P Y",
                                 " B Y B Y B Y B Y B Y",
                                 "  P B P B P B P B P",
                             },
                             {.x = cellCentre(2), .y = cellCentre(2)});
                 risingAtSides(w, 3000, {3, 1, 4});
             });

    // Level 6: the machine. A windmill carries a wreath of bubbles down
    // towards the launcher; while its sails turn, shots bounce off it and
    // pass the bubbles, until a shot finds the switch in the gap at the
    // bottom of the wreath.
    addStage(out, 12,
             [](int32_t) {
                 LevelProperties p = baseProperties(0, 8);
                 p.advanceSeconds = 60;
                 p.flowStrength = 0;
                 return p;
             },
             [](LevelWriter& w) {
                 w.arenaPair(12, 5, 12, 7, 0, 30, 21, 40, true);
                 bubbleRing(w, 200, 88, 66, 11, "YYPPPGGGYYY", false, 7.0 / 12, 12);
             });

    // Level 7: multicolour bubbles.
    addStage(out, 13,
             [](int32_t n) {
                 LevelProperties p = fieldProperties(n - 4);
                 p.popReach = 0;
                 return p;
             },
             [](LevelWriter& w) {
                 // Beach balls: a multicolour bubble at the heart of two,
                 // which pops the whole ball; the others take a colour at a
                 // time.
                 for (auto [x, y, heart] : {std::tuple{70, 80, 4}, {200, 80, 8}, {330, 80, 1}, {135, 185, 2}, {265, 185, 8}}) {
                     w.bubble(bubbleAt(x, y, heart));
                     bubbleRing(w, x, y, 35, 6, y < 100 ? "PGYPGY" : "YGPYGP");
                 }
             });
    addStage(out, 14,
             [](int32_t n) { return withPowerUps(fieldProperties(n + 8), {0, 3}, 2); },
             [](LevelWriter& w) {
                 // A sandbar; the bubbles that rise from the sea may come
                 // multicoloured.
                 w.multicolourChance(30);
                 drawBubbles(w,
                             {
                                 "B P B P B P B P B P B",
                                 " p b p b p b p b p b",
                                 "Y Y Y Y Y Y Y Y Y Y Y",
                             },
                             {.x = cellCentre(2)});
                 risingAtSides(w, 2500, {1, 3, 8, 4});
             });

    // Level 8: all of it.
    addStage(out, 15,
             [](int32_t n) {
                 LevelProperties p = fieldProperties(n - 4, 2);
                 p.advanceSeconds = 80;
                 p.powerUps = {3, 0};
                 return p;
             },
             [](LevelWriter& w) {
                 // The lagoon: small bubbles round the hole, two piers.
                 w.ring(12, 5, 4, 2);
                 w.wall(1, 10, 5, 1).wall(19, 10, 5, 1);
                 bubbleRing(w, 200, 88, 44, 8, "pgypgyp*");
                 drawBubbles(w,
                             {
                                 "G Y G Y         Y G Y G",
                                 " y P y P       P y P y",
                                 "P G P g *     * g P G P",
                                 " p   g           g   p",
                             },
                             {.x = cellCentre(1), .y = cellCentre(2)});
                 // The reef across the lagoon's mouth.
                 drawBubbles(w, {"Y p G p Y"}, {.x = cellCentre(8), .y = cellCentre(10)});
                 powerUpAtStart(w, 12, 12);
             });
    addStage(out, 16,
             [](int32_t n) { return withPowerUps(fieldProperties(n + 10), {0, 3}, 3); },
             [](LevelWriter& w) {
                 // A lighthouse: its light on top of a tower of walls, the
                 // sea on both sides.
                 w.multicolourChance(25);
                 w.nothing();  // a record that does nothing, as the format allows
                 w.wall(9, 5, 1, 7).wall(15, 5, 1, 7);
                 drawBubbles(w, {"Y Y Y", "Y * Y", " P P", "P P P", " Y Y"},
                             {.x = cellCentre(10), .y = cellCentre(2)});
                 drawBubbles(w,
                             {
                                 "B B B B       B B B B",
                                 " b P b         b P b",
                                 "B b B           B b B",
                                 " y               y",
                             },
                             {.x = cellCentre(2), .y = cellCentre(6)});
                 w.spawner({.kind = SpawnerKind::Field,
                            .x = 1,
                            .y = 13,
                            .w = 4,
                            .h = 1,
                            .period = 3000,
                            .initialCount = 1,
                            .colours = {3, 8, 1, 4}});
             });
}

}  // namespace content::sample
