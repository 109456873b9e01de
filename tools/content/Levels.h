// Writers of the level data (resource 0xC000A): the 65-slot table, each
// slot's header and its tagged records, one typed writer per record type.
// Positions are given as the data stores them: cells (the game puts a point
// at c * 16 + 8), sizes in cells (v * 16), tenths of a cell.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "lang/Lang.h"

namespace content {

// Record 0: the level's properties.
struct LevelProperties {
    int32_t launcherX = 12, launcherY = 27;  // cells
    bool steerInverted = false;
    int32_t flowStrength = 2;  // times 150
    int32_t flowX = 0, flowY = 0;  // uniform flow direction; 0, 0 flows to the launcher
    int32_t minAngle = -100, maxAngle = 100;  // 512ths of a turn, 0 straight up
    int32_t levelKind = 0;
    int32_t levelMode = 0;
    // 0 is stored as 0: the game reads it as "never".
    int32_t shotsPerAdvance = 0, popDivisor = 0, advanceSeconds = 0;
    int32_t popGoal = 0;
    int32_t powerUpChance = 0;  // index 0..4
    std::vector<int32_t> powerUps{};  // kinds, or 0xFF
    int32_t viewX = 0, viewY = 0, viewW = 25, viewH = 30;  // cells
    int32_t defaultStrength = 32;
    int32_t popPull = 6;
    int32_t contactTerms = 2;  // index 0..4
    int32_t popReach = 2;  // index 0..4
};

// Record 1.
struct BubbleRecord {
    int32_t column = 0, row = 0;
    int32_t kind = 1;  // 1..6 colours, 7 anchor, 8 multicolour, 9 pendulum, 10 chameleon ...
    int32_t tenthsX = 0, tenthsY = 0;
    bool big = true;
    bool fixed = false;
    int32_t spawnArea = 0;
};

// Records 2 to 5.
enum class SpawnerKind : int32_t {
    Field = 2,       // bubbles appear in the opening
    Moving = 3,      // bubbles leave with a velocity
    Travelling = 4,  // a body that travels and keeps a ring of bubbles
    Group = 5,       // a body that feeds a chain of linked bubbles
};
struct SpawnerRecord {
    SpawnerKind kind = SpawnerKind::Field;
    int32_t x = 0, y = 0;  // cells
    int32_t w = 1, h = 1;  // sizes
    int32_t tenthsX = 0, tenthsY = 0;
    int32_t period = 2000;  // ms (u16)
    int32_t initialCount = 0;
    int32_t bigChance = 100;  // per cent
    std::vector<int32_t> colours = {1};  // Moving: exactly one
    // Moving: the velocity (pixels a step).
    int32_t velocityX = 0, velocityY = 0;
    // Travelling: ring radius / 4, end cell, the links at which it stops.
    int32_t ringQuarter = 0, endX = 0, endY = 0, stopLinks = 0;
    // Group: link length in 64ths (at least 64), the largest group fed.
    int32_t linkFactor = 64, groupLimit = 0;
    // Field, Moving, Group: the fast period below fastBelow bubbles, the
    // normal one from normalFrom on.
    int32_t fastBelow = 0, normalFrom = 0, fastPeriod = 0;
    // Travelling and Group: the body's flags.
    bool bodyFixed = true, bodyDefaultFlag = true;
};

// Record 23: a moving spawn area.
struct SpawnAreaRecord {
    int32_t id = 1;
    bool eased = false;
    int32_t speed = 4;  // 0 is stored and read as 1
    int32_t pauseSteps = 4;  // times 50 ms, 0 read as 1
    std::vector<std::array<int32_t, 2>> points{};  // sizes (v * 16 pixels)
    // The path-point count as stored; POINT_COUNT writes points.size().
    static constexpr int32_t POINT_COUNT = INT32_MIN;
    int32_t storedCount = POINT_COUNT;
};

// One slot of the level data.
class LevelWriter {
public:
    LevelWriter(int32_t widthCells, int32_t heightCells);

    // The header counts follow the records (sinks, object groups, spawn
    // areas, all records) unless set here.
    LevelWriter& sinkSlots(int32_t m);
    LevelWriter& groupSlots(int32_t t);
    LevelWriter& areaSlots(int32_t s);
    LevelWriter& recordCount(int32_t n);

    LevelWriter& properties(const LevelProperties& p);  // 0
    LevelWriter& bubble(const BubbleRecord& b);  // 1
    LevelWriter& spawner(const SpawnerRecord& s);  // 2..5
    // 6: top-left cell plus tenths, size; strength 256 = full restitution.
    LevelWriter& wall(int32_t x, int32_t y, int32_t w, int32_t h, int32_t tenthsX = 0, int32_t tenthsY = 0,
                      bool blocksShots = true, int32_t strength = 256);
    LevelWriter& nothing();  // 7
    // 8: the rectangle, its exit area and exit mode 0..9.
    LevelWriter& teleporter(int32_t x, int32_t y, int32_t w, int32_t h, int32_t exitX, int32_t exitY, int32_t exitW,
                            int32_t exitH, int32_t exitMode);
    LevelWriter& sink(int32_t x, int32_t y, int32_t w, int32_t h);  // 9
    // 10: circles of the world shape `shape` at the cell, moving to the target.
    LevelWriter& objectGroup(int32_t x, int32_t y, int32_t targetX, int32_t targetY, int32_t tenthsX,
                             int32_t tenthsY, int32_t shape);
    // 11: n nodes from cell (x0, y0) to cell (x1, y1); chainParam stretches
    // the links in level mode 4 towards the two targets.
    LevelWriter& chain(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t chainParam, int32_t nodes,
                       int32_t targetX0, int32_t targetY0, int32_t targetX1, int32_t targetY1);
    // 12 and 13: radii stored in steps of 8 pixels (radius = value * 8); the
    // ring shrinks from the first to the second as the level advances.
    LevelWriter& ring(int32_t x, int32_t y, int32_t radiusStart8, int32_t radiusEnd8);
    LevelWriter& arena(int32_t x, int32_t y, int32_t radiusStart8, int32_t radiusEnd8);
    // 14 (rate * 100 per ms) and 15 (rate as a size, threshold * 16 >> 6).
    LevelWriter& tilt(int32_t rate, int32_t threshold, int32_t high, int32_t low);
    LevelWriter& wave(int32_t rate, int32_t threshold, int32_t high, int32_t low);
    // 16: an arena with a circle below it; headRadius4 * 4 pixels the
    // arena's radius, the circle's (headScale * that) >> 7.
    LevelWriter& arenaPair(int32_t x, int32_t y, int32_t targetX, int32_t targetY, int32_t wobble, int32_t cap,
                           int32_t headRadius4, int32_t headScale, bool timed);
    // 17: a block of size (w, h) centred on the cell.
    LevelWriter& block(int32_t x, int32_t y, int32_t targetX, int32_t targetY, int32_t w, int32_t h,
                       int32_t wobble, int32_t cap, bool timed);
    // 18: a head and count segments crossing the level.
    LevelWriter& segments(int32_t startX, int32_t topY, int32_t targetX, int32_t targetY, int32_t colours,
                          int32_t wobble, int32_t count, bool timed, int32_t headRadius8);
    // 19: an arena with an inner circle.
    LevelWriter& arenaWithCircle(int32_t startX, int32_t topY, int32_t targetX, int32_t targetY, int32_t wobble,
                                 bool timed, int32_t headOffset, int32_t innerRadius8, int32_t cap);
    LevelWriter& marker(int32_t payload = 0);  // 20
    LevelWriter& fade(int32_t radius, int32_t unused = 0);  // 21
    // 22: sizes; anyBubble: every bubble in it counts, else only anchored ones.
    LevelWriter& dangerZone(int32_t x, int32_t y, int32_t w, int32_t h, bool anyBubble);
    LevelWriter& spawnArea(const SpawnAreaRecord& a);  // 23
    // 24..26: the per-cent chance that colour code 8, 9, 10 is used.
    LevelWriter& multicolourChance(int32_t percent);
    LevelWriter& kind9Chance(int32_t percent);
    LevelWriter& kind10Chance(int32_t percent);

    // A record written as given (type byte first), counted as one record.
    LevelWriter& raw(const lang::Bytes& record);

    // The header and the records.
    lang::Bytes build() const;
    // Where each record starts in build()'s bytes.
    const std::vector<size_t>& recordOffsets() const { return offsets_; }

    static constexpr size_t HEADER_BYTES = 12;

private:
    LevelWriter& record(int32_t type, std::initializer_list<int32_t> bytes);
    LevelWriter& begin(int32_t type);
    void byte(int32_t v, const char* what);
    void u16(int32_t v, const char* what);

    int32_t width_, height_;
    int32_t sinks_ = 0, groups_ = 0, areas_ = 0, records_ = 0;
    std::optional<int32_t> sinkSlots_, groupSlots_, areaSlots_, recordCount_;
    lang::Bytes body_;
    std::vector<size_t> offsets_;
};

// The level data: a slot table of 65 entries, then the slots. Slots not
// given share one empty level; offsets can be set to anything (hostile data).
class LevelData {
public:
    static constexpr int32_t SLOTS = 65;
    static constexpr size_t TABLE_BYTES = 1 + 4 * SLOTS;

    LevelData& slot(int32_t index, lang::Bytes level);
    LevelData& slot(int32_t index, const LevelWriter& level) { return slot(index, level.build()); }
    // Stores value as slot index's table entry instead of its real offset.
    LevelData& rawOffset(int32_t index, int32_t value);

    lang::Bytes build() const;
    // Where slot index begins in build()'s bytes.
    size_t slotStart(int32_t index) const;

private:
    std::map<int32_t, lang::Bytes> slots_;
    std::map<int32_t, int32_t> rawOffsets_;
};

// Reads back the shape of level data, as the game's loader walks it: each
// slot's size, counts and the type and offset of each record. Raises
// lang::Exception for a table entry or record that runs past the data.
struct LevelShape {
    int32_t width, height, sinks, groups, areas;
    std::vector<std::pair<int32_t, size_t>> records;  // type, offset in the data
};
LevelShape readLevelShape(const lang::Bytes& data, int32_t slot);
// The length of the record at offset (type byte first), or none when it
// runs past the data.
std::optional<size_t> levelRecordLength(const lang::Bytes& data, size_t offset);

}  // namespace content
