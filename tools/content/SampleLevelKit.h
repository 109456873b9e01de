// What the sample level files share: the field's size, the base properties
// and a few layout helpers. Each world's designed stages are written by a
// file of their own (SampleLevelsWorld<N>.cpp), keyed by level-data slot.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string_view>

#include "content/Levels.h"

namespace content::sample {

// Cells: 400 x 304 pixels, the screen's width and a little more than its
// height at the view's double scale, so that the camera resting on the
// launcher shows the whole field, and the launcher three cells above the
// bottom wall.
constexpr int32_t WIDTH = 25, HEIGHT = 19, LAUNCHER_ROW = 16;

LevelProperties baseProperties(int32_t kind = 0, int32_t mode = 0);

// Two group spawners at columns 8 and 16 of row y, as the special levels
// with groups use them.
void addGroupSpawnerPair(LevelWriter& w, int32_t y);

// Rows of bubbles hung from a row of fixed anchors; colours cycle through
// `colours` starting at `first`.
void hangRows(LevelWriter& w, int32_t rows, int32_t colours, int32_t first);

using DesignedLevels = std::map<int32_t, LevelWriter>;

// Each adds its world's designed stages (world 0: slots 1..16, world 1:
// 17..32, world 2: 33..48, world 3: 49..63).
void addWorld0Levels(DesignedLevels& out);
void addWorld1Levels(DesignedLevels& out);
void addWorld2Levels(DesignedLevels& out);
void addWorld3Levels(DesignedLevels& out);

// Bubbles laid out from a picture of the field, one character a cell
// across and `rowStep` cells down: the first string is row `row`, its first
// character column `column`. P G B Y V
// O are big bubbles of colours 1 to 6 (pink, green, blue, yellow, violet,
// orange) and p g b y v o small ones, * a big multicolour bubble, # a fixed
// anchor (kind 7); anything else is an empty cell. Every bubble is placed at
// its cell plus the tenths, fixed unless `fixed` is false.
struct Picture {
    int32_t column = 0, row = 0;
    int32_t rowStep = 2;
    int32_t tenthsX = 0, tenthsY = 0;
    bool fixed = true;
    int32_t spawnArea = 0;
};
inline void drawBubbles(LevelWriter& w, std::initializer_list<const char*> rows, const Picture& at = {}) {
    constexpr std::string_view colours = "PGBYVO";
    int32_t row = at.row;
    for (std::string_view line : rows) {
        for (int32_t c = 0; c < int32_t(line.size()); ++c) {
            const char ch = line[size_t(c)];
            int32_t kind = 0;
            bool big = true;
            if (const size_t i = colours.find(ch); i != std::string_view::npos) {
                kind = int32_t(i) + 1;
            } else if (const size_t j = colours.find(char(ch - 'a' + 'A')); ch >= 'a' && j != std::string_view::npos) {
                kind = int32_t(j) + 1;
                big = false;
            } else if (ch == '*') {
                kind = 8;
            } else if (ch == '#') {
                kind = 7;
            }
            if (kind == 0) continue;
            w.bubble({.column = at.column + c,
                      .row = row,
                      .kind = kind,
                      .tenthsX = at.tenthsX,
                      .tenthsY = at.tenthsY,
                      .big = big,
                      .fixed = at.fixed || kind == 7,
                      .spawnArea = at.spawnArea});
        }
        row += at.rowStep;
    }
}

}  // namespace content::sample

// TEMPORARY (levels-b): until levels-a's kit helpers are committed.
namespace content::sample {
inline LevelProperties fieldProperties(int32_t goal, int32_t mode = 0) {
    LevelProperties p = baseProperties(0, mode);
    p.flowStrength = 10;
    p.flowY = -1;
    p.defaultStrength = 8;
    p.popPull = 0;
    p.popGoal = goal;
    return p;
}
inline void powerUpAtStart(LevelWriter& w, int32_t x, int32_t y, int32_t colour) {
    w.spawner({.kind = SpawnerKind::Field, .x = x, .y = y, .period = 0, .initialCount = 1, .colours = {colour}});
}
}  // namespace content::sample
