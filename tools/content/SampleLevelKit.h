// What the sample level files share: the field's size, the base properties
// and a few layout helpers. Each world's designed stages are written by a
// file of their own (SampleLevelsWorld<N>.cpp), keyed by level-data slot.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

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

// A bubble record at a point of the level (pixels), as the cell and the
// tenths of a cell that come nearest it.
inline BubbleRecord bubbleAt(int32_t x, int32_t y, int32_t kind, bool big = true, bool fixed = true) {
    const auto split = [](int32_t v, int32_t& cell, int32_t& tenths) {
        cell = (v - 8) >> 4;  // cells start at c * 16 + 8
        tenths = ((v - 8 - cell * 16) * 10 + 15) / 16;
    };
    BubbleRecord b{.kind = kind, .big = big, .fixed = fixed};
    split(x, b.column, b.tenthsX);
    split(y, b.row, b.tenthsY);
    return b;
}
// The pixel centre of a cell.
constexpr int32_t cellCentre(int32_t c) { return c * 16 + 8; }

// The colour (kind) of a picture's character: P G B Y V O or their lower
// case, * multicolour; 0 for anything else.
inline int32_t pictureColour(char c) {
    if (c == '*') return 8;
    const size_t i = std::string_view("PGBYVO").find(char(c & ~0x20));
    return i == std::string_view::npos ? 0 : int32_t(i) + 1;
}

// Bubbles laid out from a picture of the field, one character `dx` pixels
// across and each string `dy` pixels below the one before: the first
// character of the first string is centred on (x, y). P G B Y V O are big
// bubbles of colours 1 to 6 (pink, green, blue, yellow, violet, orange) and
// p g b y v o small ones, * a big multicolour bubble, # a fixed anchor
// (kind 7); anything else is an empty place. The defaults lay a fixed field
// on the cells, rows two cells apart, neighbours in a row two characters
// apart; loose bubbles want some air between them (dx 18, dy 31 or more),
// or their contacts throw them apart.
struct Picture {
    int32_t x = cellCentre(2), y = cellCentre(3);
    int32_t dx = 16, dy = 32;
    bool fixed = true;
    int32_t spawnArea = 0;
};
inline void drawBubbles(LevelWriter& w, std::initializer_list<const char*> rows, const Picture& at = {}) {
    int32_t y = at.y;
    for (std::string_view line : rows) {
        for (size_t c = 0; c < line.size(); ++c) {
            const char ch = line[c];
            const int32_t kind = ch == '#' ? 7 : pictureColour(ch);
            if (kind == 0) continue;
            BubbleRecord b = bubbleAt(at.x + int32_t(c) * at.dx, y, kind, ch < 'a', at.fixed || kind == 7);
            b.spawnArea = at.spawnArea;
            w.bubble(b);
        }
        y += at.dy;
    }
}

// The plain bubbles (colours 1 to 6 and multicolour) of a level's bubble
// records: what a field without spawners can give its pop goal.
inline int32_t plainBubbles(const LevelWriter& w) {
    const lang::Bytes bytes = w.build();
    int32_t n = 0;
    for (size_t at : w.recordOffsets()) {
        constexpr int32_t BUBBLE = 1, KIND = 3;
        if (int8_t(bytes[at]) != BUBBLE) continue;
        const int32_t kind = int8_t(bytes[at + KIND]);
        if ((kind >= 1 && kind <= 6) || kind == 8) ++n;
    }
    return n;
}

// A stage whose properties follow from what it lays: `draw` writes every
// record after the properties, `properties` makes them from the number of
// plain bubbles `draw` lays.
template <typename Properties, typename Draw>
void addStage(DesignedLevels& out, int32_t slot, Properties properties, Draw draw) {
    LevelWriter scratch(WIDTH, HEIGHT);
    draw(scratch);
    LevelWriter w(WIDTH, HEIGHT);
    w.properties(properties(plainBubbles(scratch)));
    draw(w);
    out.emplace(slot, std::move(w));
}

// A field to clear: fixed pictures of bubbles; a shot that misses lands
// loose and a gentle upward flow carries it back under the field, in the
// launcher's sight, where soft contacts hold it. Without a spawner the goal
// stays a few bubbles below those on the field, so that the stage ends once
// the field is clear (the bubble the fade shot hits leaves uncounted).
inline LevelProperties fieldProperties(int32_t goal, int32_t mode = 0) {
    LevelProperties p = baseProperties(0, mode);
    p.flowStrength = 10;
    p.flowY = -1;
    p.defaultStrength = 8;
    p.popPull = 0;
    p.popGoal = goal;
    return p;
}

// Fading pops over a fixed picture (level kind 2): a shot that misses lands
// loose and a gentle upward flow keeps it under the picture, where no
// resting bubble touches another.
inline LevelProperties fadingProperties(int32_t goal, int32_t mode = 1) {
    LevelProperties p = baseProperties(2, mode);
    p.flowStrength = 8;
    p.flowY = -1;
    p.popPull = 0;
    p.popGoal = goal;
    return p;
}

// A body at cell (x, y) that keeps a ring of up to `petals` bubbles linked
// round it, 40 pixels out, refilled every `period` ms from `colours` in
// turn; it travels down to row endY as the level advances.
inline SpawnerRecord ringSpawner(int32_t x, int32_t y, int32_t endY, std::vector<int32_t> colours, int32_t period,
                                 int32_t petals) {
    return {.kind = SpawnerKind::Travelling, .x = x, .y = y, .w = 0, .h = 0, .period = period,
            .initialCount = petals, .colours = std::move(colours), .ringQuarter = 10, .endX = x, .endY = endY,
            .stopLinks = petals};
}

// The properties with a list of power-up kinds and the index of the chance
// of a power-up bubble (0: every spawn while none is on the field or armed).
inline LevelProperties withPowerUps(LevelProperties p, std::vector<int32_t> kinds, int32_t chance = 0) {
    p.powerUps = std::move(kinds);
    p.powerUpChance = chance;
    return p;
}

// One bubble of the level's power-up list when play begins, then nothing:
// the level's power-up chance must be its first (every spawn).
inline void powerUpAtStart(LevelWriter& w, int32_t x, int32_t y) {
    w.spawner({.kind = SpawnerKind::Field, .x = x, .y = y, .period = 0, .initialCount = 1, .colours = {1}});
}

// `n` bubbles round a circle of radius r about (cx, cy), pixels, clockwise
// from `turn` of a whole turn past the top, `places` places to the circle
// (n of them by default); their colours follow `colours` round it (lower
// case: small).
inline void bubbleRing(LevelWriter& w, int32_t cx, int32_t cy, int32_t r, int32_t n, std::string_view colours,
                       bool fixed = true, double turn = 0, int32_t places = 0) {
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (turn + double(i) / (places > 0 ? places : n));
        const char ch = colours[size_t(i) % colours.size()];
        w.bubble(bubbleAt(cx + int32_t(std::lround(r * std::sin(a))), cy - int32_t(std::lround(r * std::cos(a))),
                          pictureColour(ch), ch < 'a', fixed));
    }
}

}  // namespace content::sample
