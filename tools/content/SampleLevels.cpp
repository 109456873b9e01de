// The sample level data (0xC000A): a loadable level in every one of the 65
// slots. Slot 0 is the endless run, slot 64 the intro's self-playing level;
// slots 1 to 63 hold the designed stages of the four worlds, each world's
// written by SampleLevelsWorld<N>.cpp.
#include <map>
#include <string>

#include "content/Levels.h"
#include "content/SampleLevelKit.h"
#include "content/SampleContent.h"
#include "game/kit/ToolkitCanvas.h"

namespace content {

namespace sample {

// Builds the level data from one LevelWriter per slot and checks the finished resource.
// sampleLevelData takes the endless and intro levels from here and the worlds' stages from a map
// keyed by slot, and throws if a stage is absent. Levels start from these base properties and
// overwrite what differs before handing them to the writer. Properties go in ahead of the other
// records, an order checkSampleLevels tests when it reads the data back through ToolkitCanvas.
LevelProperties baseProperties(int32_t kind, int32_t mode) {
    LevelProperties p;
    p.levelKind = kind;
    p.levelMode = mode;
    p.launcherY = LAUNCHER_ROW;
    p.viewW = WIDTH;
    p.viewH = HEIGHT;
    p.popGoal = 10;
    return p;
}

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

// `colours` must be 1 to 6 and `first` not negative: zero would divide by zero, and 7 would yield
// kind 7, the anchor.
void hangRows(LevelWriter& w, int32_t rows, int32_t colours, int32_t first) {
    for (int32_t c = 4; c <= 20; c += 8) w.bubble({.column = c, .row = 3, .kind = 7, .big = true, .fixed = true});
    // Odd rows shift by one cell: row 0 takes columns 5 to 19, row 1 columns 6 to 20. Only row 0
    // is fixed; the rows below it are loose.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < 8; ++c)
            w.bubble({.column = 5 + 2 * c + (r & 1),
                      .row = 5 + 2 * r,
                      .kind = 1 + (first + c + r) % colours,
                      .big = true,
                      .fixed = r == 0});
}

}  // namespace sample

namespace {

using namespace sample;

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
    // The spawners' colours skip 7, the anchor's kind, and go on to 8, multicolour.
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
    // 30 - 27 keeps the launcher three rows from the bottom, as 19 - 16 does elsewhere. The
    // writer's height, launcherY and viewH must change together.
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
    // Gives kinds 2, 3, 1, 2, 3, 1, 2, 3, all among the spawner's colours.
    hangRows(w, 1, 3, 1);
    return w;
}

// addStage uses emplace, so a second stage for a slot is dropped and the first one stays.
std::map<int32_t, LevelWriter> designedLevels() {
    DesignedLevels out;
    addWorld0Levels(out);
    addWorld1Levels(out);
    addWorld2Levels(out);
    addWorld3Levels(out);
    return out;
}

}  // namespace

lang::Bytes sampleLevelData() {
    LevelData data;
    data.slot(0, endlessLevel());
    data.slot(ids::INTRO_LEVEL_SLOT, introLevel());
    std::map<int32_t, LevelWriter> designed = designedLevels();
    // Covers just the slots between the endless run and the intro; a stage keyed outside them
    // would not be picked up.
    for (int32_t slot = 1; slot < ids::INTRO_LEVEL_SLOT; ++slot) {
        auto it = designed.find(slot);
        if (it == designed.end())
            throw lang::IllegalStateException("sample content: no stage designed for level slot " +
                                              std::to_string(slot));
        data.slot(slot, it->second);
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
        // The first record must be of type 0, the properties; the empty test comes first because
        // front() needs a record.
        if (shape.records.empty() || shape.records.front().first != 0)
            throw lang::IllegalStateException(what + " does not start with its properties");
    }
}

}  // namespace content
