// What the sample level files share: the field's size, the base properties
// and a few layout helpers. Each world's designed stages are written by a
// file of their own (SampleLevelsWorld<N>.cpp), keyed by level-data slot.
#pragma once

#include <cstdint>
#include <map>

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

}  // namespace content::sample
