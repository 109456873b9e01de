/*
 * Builds small levels record by record with LevelWriter, most of them from the shared defaults of
 * field() and fixedBubble(). A builder sets the properties first and then adds its bubbles,
 * spawners and geometry; it returns either the writer, which levelData() packs into a whole table,
 * or finished bytes. everyRecord() also feeds hostileCutsOfEveryRecord(), which relies on the
 * writer's record offsets to know where to cut. The soft-key part is separate: one list, and a
 * function that enters it into the canvas's command table.
 */
#include "LevelFixtures.h"

#include <algorithm>

#include "game/kit/ToolkitCanvas.h"

namespace testsupport::levels {

using content::BubbleRecord;
using content::LevelData;
using content::LevelProperties;
using content::LevelWriter;
using content::SpawnAreaRecord;
using content::SpawnerKind;
using content::SpawnerRecord;

// The launcher row follows from the screen height: 19 - 3 = 16.
LevelProperties screenField(int32_t kind) {
    LevelProperties p;
    p.levelKind = kind;
    p.launcherY = SCREEN_ROWS - 3;
    p.viewH = SCREEN_ROWS;
    return p;
}

lang::Bytes levelData(const LevelWriter& level, int32_t slot) { return LevelData().slot(slot, level).build(); }

namespace {

// The pop goal of 6 is a default; builders that need another goal or a power-up list change the
// returned copy before handing it to the writer.
LevelProperties field(int32_t kind = 0, int32_t mode = 0) {
    LevelProperties p;
    p.levelKind = kind;
    p.levelMode = mode;
    p.popGoal = 6;
    return p;
}

BubbleRecord fixedBubble(int32_t column, int32_t row, int32_t kind) {
    return {.column = column, .row = row, .kind = kind, .big = true, .fixed = true};
}

}  // namespace

LevelWriter clearTheField() {
    LevelWriter w(25, 30);
    w.properties(field());
    // Columns 8, 10 and 12; the row below is shifted by one to 9, 11 and 13. The step of 2 leaves
    // a free column between neighbours.
    for (int32_t i = 0; i < 3; ++i) w.bubble(fixedBubble(8 + 2 * i, 3, 1));
    for (int32_t i = 0; i < 3; ++i) w.bubble(fixedBubble(9 + 2 * i, 5, 2));
    return w;
}

LevelWriter groupSpawner() {
    LevelWriter w(25, 30);
    LevelProperties p = field();
    p.popGoal = 10;
    w.properties(p);
    w.spawner({.kind = SpawnerKind::Group,
               .x = 12,
               .y = 3,
               .period = 1500,
               .initialCount = 1,
               .bigChance = 100,
               .colours = {3, 4},
               .linkFactor = 64,
               .groupLimit = 8});
    return w;
}

LevelWriter dangerFails() {
    LevelWriter w(25, 30);
    w.properties(field());
    // The zone begins at row 20, so the bubble on row 21 lies inside from the start, while the one
    // on row 18 is above it.
    w.dangerZone(0, 20, 25, 6, true);
    w.bubble(fixedBubble(12, 18, 7));
    w.bubble(fixedBubble(12, 21, 3));
    return w;
}

lang::Bytes twoStages() {
    LevelData data;
    for (int32_t stage = 0; stage < 2; ++stage) {
        // A fresh writer for each stage, so that slot 2 doesn't repeat the records of slot 1. The
        // stages differ only in colour; both use columns 6, 10, 14 and 18.
        LevelWriter w(25, 30);
        LevelProperties p = field();
        p.popGoal = 4;
        w.properties(p);
        for (int32_t i = 0; i < 4; ++i) w.bubble(fixedBubble(6 + 4 * i, 4, stage == 0 ? 1 : 5));
        data.slot(1 + stage, w);
    }
    return data.build();
}

LevelWriter fewShots() {
    LevelWriter w(25, 30);
    LevelProperties p = field(1);
    p.powerUps = {6};
    w.properties(p);
    // Colours alternate 3, 4, 3, 4, 3, 4 over columns 7 to 17, so no two neighbours in the row
    // match.
    for (int32_t i = 0; i < 6; ++i) w.bubble(fixedBubble(7 + 2 * i, 4, 3 + i % 2));
    w.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 2, .w = 2, .h = 1, .period = 250, .colours = {3, 4}});
    return w;
}

LevelWriter fadingPops() {
    LevelWriter w(25, 30);
    w.properties(field(2));
    w.fade(20);
    for (int32_t i = 0; i < 4; ++i) w.bubble(fixedBubble(8 + 2 * i, 3, 1));
    for (int32_t i = 0; i < 4; ++i) w.bubble(fixedBubble(9 + 2 * i, 5, 2));
    return w;
}

LevelWriter tiltingFloor() {
    LevelWriter w(25, 30);
    w.properties(field(0, 3));
    w.tilt(3, 2, 6, 2);
    // Columns 3, 5, 7, 9 and 11 all lie left of the middle column 12 of the 25, which puts the
    // whole load on one side.
    for (int32_t i = 0; i < 5; ++i)
        w.bubble({.column = 3 + 2 * i, .row = 10, .kind = 6, .big = true, .fixed = false});
    return w;
}

LevelWriter everyRecord() {
    LevelWriter w(60, 40);
    int32_t place = 0;
    // Takes place by reference and advances it, so the calls must follow the records one for one.
    // After record 6 it writes column 7 with kind 6 % 6 + 1 = 1. A record added without its
    // sentinel shifts the place of every later one, and EVERY_RECORD_SENTINELS must match the
    // number of calls.
    const auto sentinel = [&] {
        w.bubble(fixedBubble(place + 1, 1, sentinelKind(place)));
        place += 1;
    };

    LevelProperties p = field();
    p.powerUpChance = 1;
    p.powerUps = {3, 5, 0xFF};
    p.contactTerms = 1;
    p.popReach = 3;
    p.shotsPerAdvance = 4;
    p.popDivisor = 5;
    p.advanceSeconds = 30;
    w.properties(p);
    sentinel();
    // Row 10 keeps this bubble apart from the sentinels, which are all on row 1.
    w.bubble({.column = 3, .row = 10, .kind = 9, .big = false, .fixed = true});
    sentinel();
    w.spawner({.kind = SpawnerKind::Field, .x = 20, .y = 8, .w = 2, .h = 2, .initialCount = 2, .colours = {1, 2, 8}});
    sentinel();
    w.spawner({.kind = SpawnerKind::Moving, .x = 24, .y = 8, .colours = {5}, .velocityX = 1, .velocityY = -2});
    sentinel();
    w.spawner({.kind = SpawnerKind::Travelling,
               .x = 28,
               .y = 8,
               .colours = {2, 3},
               .ringQuarter = 10,
               .endX = 30,
               .endY = 8,
               .stopLinks = 6});
    sentinel();
    w.spawner({.kind = SpawnerKind::Group, .x = 34, .y = 8, .colours = {4}, .linkFactor = 80, .groupLimit = 5});
    sentinel();
    w.wall(2, 30, 10, 1, 5, 0, true, 128);
    sentinel();
    w.nothing();
    sentinel();
    w.teleporter(40, 30, 2, 2, 50, 5, 3, 2, 4);
    sentinel();
    w.sink(45, 35, 2, 1);
    sentinel();
    // The shape number must be one that the test's view can answer for, hence the shared constant.
    w.objectGroup(30, 20, 35, 25, 5, 3, EVERY_RECORD_SHAPE);
    sentinel();
    w.chain(5, 15, 20, 15, 40, 4, 5, 12, 20, 12);
    sentinel();
    w.ring(30, 30, 10, 4);
    sentinel();
    w.arena(30, 30, 30, 10);
    sentinel();
    w.tilt(3, 5, 6, 2);
    sentinel();
    w.wave(2, 16, 6, 2);
    sentinel();
    w.arenaPair(20, 25, 20, 28, 12, 40, 10, 64, true);
    sentinel();
    w.block(10, 25, 10, 28, 6, 2, 8, 40, false);
    sentinel();
    w.segments(0, 20, 40, 30, 4, 10, 3, true, 2);
    sentinel();
    w.arenaWithCircle(25, 20, 25, 30, 6, false, 10, 2, 30);
    sentinel();
    w.marker(99);
    sentinel();
    w.fade(20, 7);
    sentinel();
    w.dangerZone(0, 34, 60, 6, false);
    sentinel();
    w.spawnArea({.id = 1, .eased = true, .speed = 3, .pauseSteps = 2, .points = {{2, 2}, {10, 2}}});
    sentinel();
    w.multicolourChance(30);
    sentinel();
    w.kind9Chance(40);
    sentinel();
    w.kind10Chance(50);
    sentinel();
    // The type byte alone, with no data after it.
    w.raw({200});
    sentinel();
    return w;
}

std::vector<lang::Bytes> hostileCutsOfEveryRecord() {
    const LevelWriter e = everyRecord();
    const lang::Bytes whole = levelData(e, 1);
    // Record offsets count from the start of the slot, so this is added to turn them into
    // positions in the whole data.
    const size_t start = LevelData().slot(1, e).slotStart(1);
    // Two cuts inside the level header: after three bytes, and with just its last byte missing.
    std::vector<size_t> cuts = {start + 3, start + LevelWriter::HEADER_BYTES - 1};
    const std::vector<size_t>& offsets = e.recordOffsets();
    for (size_t i = 0; i < offsets.size(); ++i) {
        const size_t at = start + offsets[i];
        // The last record has no successor and is taken to run to the end of the data, which holds
        // because slot 1 is the only one filled.
        const size_t next = i + 1 < offsets.size() ? start + offsets[i + 1] : whole.size();
        cuts.push_back(at);
        // The length tests keep each cut inside its record. Five bytes give cuts at 0, 1, 2 and 4,
        // a single byte only the one at 0; with three bytes the middle falls on 1 again, so that
        // cut appears twice.
        if (next - at > 1) cuts.push_back(at + 1);
        if (next - at > 2) cuts.push_back(at + (next - at) / 2);
        if (next - at > 3) cuts.push_back(next - 1);
    }
    std::vector<lang::Bytes> out;
    // Each result keeps the bytes before the cut. All cuts lie behind the slot's start, so what
    // precedes the slot stays complete and only the level itself ends early.
    for (size_t cut : cuts) out.emplace_back(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
    return out;
}

LevelWriter specialLevel(int32_t mode) {
    LevelWriter w(25, 30);
    LevelProperties p = field(0, mode);
    p.popGoal = 20;
    p.advanceSeconds = 60;
    w.properties(p);
    // Templates for the cases below; a case that needs a second spawner copies one and moves only
    // its x, so that the two don't sit on the same cell.
    const SpawnerRecord fieldFed{.kind = SpawnerKind::Field,
                                 .x = 12,
                                 .y = 8,
                                 .period = 1500,
                                 .initialCount = 3,
                                 .colours = {1, 2, 3}};
    const SpawnerRecord groupFed{.kind = SpawnerKind::Group,
                                 .x = 8,
                                 .y = 4,
                                 .period = 1500,
                                 .initialCount = 2,
                                 .colours = {4, 5},
                                 .linkFactor = 64,
                                 .groupLimit = 6};
    switch (mode) {
        case 8:
            w.arenaPair(12, 8, 12, 14, 10, 30, 16, 64, true);
            w.spawner(fieldFed);
            break;
        case 9:
            // This mode gets geometry only, no spawner.
            w.segments(0, 6, 0, 20, 4, 10, 8, true, 2);
            break;
        case 10: {
            w.block(12, 5, 12, 12, 12, 2, 6, 30, false);
            SpawnerRecord second = groupFed;
            second.x = 16;
            w.spawner(groupFed).spawner(second);
            break;
        }
        case 11:
            w.arenaWithCircle(12, 15, 12, 15, 0, false, 20, 3, 30);
            w.spawner(fieldFed);
            break;
        case 12: {
            w.arenaPair(12, 10, 12, 14, 8, 40, 16, 64, true);
            SpawnerRecord second = groupFed;
            second.x = 16;
            SpawnerRecord otherField = fieldFed;
            otherField.x = 4;
            // Group spawners at columns 8 and 16 on row 4, field spawners at 12 and 4 on row 8.
            // The chained calls add them in this order.
            w.spawner(groupFed).spawner(second).spawner(fieldFed).spawner(otherField);
            break;
        }
        default:
            // Throws so that a wrong mode can't pass as a level that merely lacks its geometry.
            throw lang::IllegalArgumentException("no special level of mode " + std::to_string(mode));
    }
    return w;
}

LevelWriter threeWaypointArea() {
    LevelWriter w(25, 30);
    w.properties(field());
    // Points are in cells of 16 pixels, so 5 is pixel 80 and 15 is 240. The four pause steps make
    // up the 200 ms, 50 ms each.
    w.spawnArea({.id = 1, .eased = false, .speed = 4, .pauseSteps = 4, .points = {{5, 5}, {15, 5}, {15, 15}}});
    // spawnArea must equal the id given above; it is what ties the bubble to the area.
    w.bubble({.column = 5, .row = 5, .kind = 2, .big = true, .fixed = false, .spawnArea = 1});
    return w;
}

// The label numbers run from 84 to 88 and then jump to 90, so they can't be computed from the
// position in the list.
std::vector<content::Command> softKeyCommands() {
    return {
        {0, content::textId(0, 84), -1, 0}, {1, content::textId(0, 85), -1, 1},
        {5, content::textId(0, 86), -1, 2}, {9, content::textId(0, 87), -1, 3},
        {13, content::textId(0, 88), -1, 2}, {23, content::textId(0, 90), -1, 1},
    };
}

void defineSoftKeyCommands() {
    for (const content::Command& c : softKeyCommands())
        kit::ToolkitCanvas::defineCommand(c.command, c.labelTextId, c.kind);
}

}  // namespace testsupport::levels
