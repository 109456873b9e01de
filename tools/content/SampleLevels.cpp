// The sample level data (0xC000A): a loadable level in every one of the 65
// slots. Slot 0 is the endless run, slot 64 the intro's self-playing level;
// a few slots are designed levels that show the level kinds and modes, and
// every other slot holds a small default field whose colours and layout
// follow the slot number.
#include <map>
#include <string>

#include "content/Levels.h"
#include "content/SampleContent.h"
#include "game/kit/ToolkitCanvas.h"

namespace content {

namespace {

// Cells: 400 x 304 pixels, the screen's width and a little more than its
// height at the view's double scale, so that the camera resting on the
// launcher shows the whole field, and the launcher three cells above the
// bottom wall.
constexpr int32_t WIDTH = 25, HEIGHT = 19, LAUNCHER_ROW = 16;

LevelProperties baseProperties(int32_t kind = 0, int32_t mode = 0) {
    LevelProperties p;
    p.levelKind = kind;
    p.levelMode = mode;
    p.launcherY = LAUNCHER_ROW;
    p.viewW = WIDTH;
    p.viewH = HEIGHT;
    p.popGoal = 10;
    return p;
}

// Two group spawners at columns 8 and 16 of row y, as the special levels
// with groups use them.
void addGroupSpawnerPair(LevelWriter& w, int32_t y) {
    for (int32_t x : {8, 16})
        w.spawner({.kind = SpawnerKind::Group,
                   .x = x,
                   .y = y,
                   .period = 1500,
                   .initialCount = 2,
                   .colours = {4, 5},
                   .linkFactor = 64,
                   .groupLimit = 6});
}

// Rows of bubbles hung from a row of fixed anchors; colours cycle through
// `colours` starting at `first`.
void hangRows(LevelWriter& w, int32_t rows, int32_t colours, int32_t first) {
    for (int32_t c = 4; c <= 20; c += 8) w.bubble({.column = c, .row = 3, .kind = 7, .big = true, .fixed = true});
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < 8; ++c)
            w.bubble({.column = 5 + 2 * c + (r & 1),
                      .row = 5 + 2 * r,
                      .kind = 1 + (first + c + r) % colours,
                      .big = true,
                      .fixed = r == 0});
}

// The default field: two or three rows of twelve fixed bubbles across the
// level's whole width, staggered by a cell so that each touches its
// neighbours and no gap at the sides lets a bubble by. Nothing links bubbles
// in a level without a linking spawner, so only the fixed flag holds them:
// the field hangs until it is shot away. A shot that misses lands loose; an
// upward flow carries it back against the field's underside, in the
// launcher's sight, instead of down onto the launcher, and soft contacts (a
// low default strength, no pull after a miss) keep it from bouncing off. No
// anchors stand above the field: a bubble that rises through a gap to the
// top stays in the launcher's sight once the rows below it are gone. The
// goal is a little below the bubbles on the field, so that clearing the
// field completes the level and the last few bubbles take one colour.
constexpr int32_t FIELD_ROW_BUBBLES = 12;
LevelWriter defaultLevel(int32_t slot) {
    LevelWriter w(WIDTH, HEIGHT);
    const int32_t rows = 2 + slot % 2;
    // The deeper fields, whose last row is nearer the launcher, keep to
    // three or four colours; the shallower ones take three to six.
    const int32_t colours = rows == 3 ? 3 + (slot / 2) % 2 : 3 + slot % 4;
    LevelProperties p = baseProperties();
    p.advanceSeconds = 90;
    p.shotsPerAdvance = 6;
    p.popDivisor = 10;
    p.popGoal = rows * FIELD_ROW_BUBBLES - 4;
    p.flowStrength = 12;
    p.flowX = 0;
    p.flowY = -1;
    p.defaultStrength = 8;
    p.popPull = 0;
    w.properties(p);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < FIELD_ROW_BUBBLES; ++c)
            w.bubble({.column = 1 + 2 * c + (r & 1),
                      .row = 5 + 2 * r,
                      .kind = 1 + (slot + c + r) % colours,
                      .tenthsX = -5,  // half a cell left: the rows centred
                      .big = true,
                      .fixed = true});
    return w;
}

LevelWriter endlessLevel() {
    LevelWriter w(WIDTH, HEIGHT);
    LevelProperties p = baseProperties();
    p.advanceSeconds = 40;
    p.shotsPerAdvance = 5;
    p.popDivisor = 8;
    p.popGoal = 0;
    p.powerUpChance = 2;
    p.powerUps = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    w.properties(p);
    w.multicolourChance(20);
    for (int32_t x : {6, 18})
        w.spawner({.kind = SpawnerKind::Field,
                   .x = x,
                   .y = 2,
                   .w = 2,
                   .h = 1,
                   .period = 1800,
                   .initialCount = 6,
                   .colours = {1, 2, 3, 4, 5, 6, 8},
                   .fastBelow = 10,
                   .normalFrom = 24,
                   .fastPeriod = 600});
    hangRows(w, 1, 6, 0);
    return w;
}

// The intro's self-playing level keeps the taller field its scene was laid
// out for.
LevelWriter introLevel() {
    constexpr int32_t INTRO_HEIGHT = 30, INTRO_LAUNCHER_ROW = 27;
    LevelWriter w(WIDTH, INTRO_HEIGHT);
    LevelProperties p = baseProperties();
    p.launcherY = INTRO_LAUNCHER_ROW;
    p.viewH = INTRO_HEIGHT;
    p.popGoal = 0;
    w.properties(p);
    w.spawner({.kind = SpawnerKind::Group,
               .x = 12,
               .y = 3,
               .period = 900,
               .initialCount = 4,
               .colours = {1, 2, 3},
               .linkFactor = 64,
               .groupLimit = 12});
    hangRows(w, 1, 3, 1);
    return w;
}

// Designed levels: the first level's two stages, a wall level, a ring, a
// level of limited shots with power-ups, a fading level, a tilting floor, a
// spawn area, and one of each special mode.
std::map<int32_t, LevelWriter> designedLevels() {
    std::map<int32_t, LevelWriter> out;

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
    {  // Mode 10: a block carrying two group spawners.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = baseProperties(0, 10);
        p.advanceSeconds = 60;
        w.properties(p);
        w.block(12, 3, 12, 5, 12, 2, 6, 30, false);
        addGroupSpawnerPair(w, 4);
        out.emplace(51, std::move(w));
    }
    {  // Mode 11: an arena with an inner circle.
        LevelWriter w(WIDTH, HEIGHT);
        w.properties(baseProperties(0, 11));
        w.arenaWithCircle(12, 11, 12, 11, 0, false, 20, 3, 30);
        w.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 6, .period = 1500, .initialCount = 4, .colours = {1, 2, 6}});
        out.emplace(56, std::move(w));
    }
    {  // Mode 12: phases of group spawners and field spawners.
        LevelWriter w(WIDTH, HEIGHT);
        LevelProperties p = baseProperties(0, 12);
        p.advanceSeconds = 60;
        w.properties(p);
        w.arenaPair(12, 7, 12, 9, 8, 40, 16, 64, true);
        addGroupSpawnerPair(w, 2);
        for (int32_t x : {4, 20})
            w.spawner({.kind = SpawnerKind::Field, .x = x, .y = 6, .period = 1500, .initialCount = 3, .colours = {1, 2, 3}});
        out.emplace(63, std::move(w));
    }
    return out;
}

}  // namespace

bool isDefaultLevelSlot(int32_t slot) {
    return slot > 0 && slot < ids::INTRO_LEVEL_SLOT && designedLevels().count(slot) == 0;
}

lang::Bytes sampleLevelData() {
    LevelData data;
    data.slot(0, endlessLevel());
    data.slot(ids::INTRO_LEVEL_SLOT, introLevel());
    std::map<int32_t, LevelWriter> designed = designedLevels();
    for (int32_t slot = 1; slot < ids::INTRO_LEVEL_SLOT; ++slot) {
        auto it = designed.find(slot);
        data.slot(slot, it != designed.end() ? it->second : defaultLevel(slot));
    }
    return data.build();
}

void checkSampleLevels() {
    const std::shared_ptr<const lang::Bytes> data = kit::ToolkitCanvas::getResource(ids::LEVEL_DATA);
    if (!data) throw lang::IllegalStateException("sample content: no level data");
    for (int32_t slot = 0; slot < LevelData::SLOTS; ++slot) {
        const std::string what = "sample content: level slot " + std::to_string(slot);
        const LevelShape shape = readLevelShape(*data, slot);
        if (shape.width <= 0 || shape.height <= 0) throw lang::IllegalStateException(what + " has no size");
        if (shape.records.empty() || shape.records.front().first != 0)
            throw lang::IllegalStateException(what + " does not start with its properties");
    }
}

}  // namespace content
