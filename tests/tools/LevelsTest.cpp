/*
 * Checks the level writer and the slot table against the functions that read them back.
 * LevelWriter appends records behind a header, LevelData places the finished levels behind a table
 * of offsets, and levelRecordLength and readLevelShape walk the result. Records follow one another
 * without padding, so a length on which writer and reader disagree would shift everything after
 * it. The tests therefore compare exact sizes, header bytes and offsets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/Levels.h"

using content::LevelData;
using content::LevelWriter;
using content::SpawnerKind;
using lang::Bytes;

namespace {

int32_t be32(const Bytes& b, size_t at) { return int32_t(lang::readU32BE(&b[at])); }

}  // namespace

// Writes one record at a time and measures it twice: by the bytes the writer added and by the
// length the reader works out.
TEST(LevelWriter, EveryRecordTypeHasTheLengthTheLoaderReads) {
    struct Case {
        const char* what;
        std::function<void(LevelWriter&)> write;
        size_t length;
    };
    // Some lengths depend on the contents. Properties take 31 bytes plus one for each power-up, so
    // three make 34. A spawn area takes 6 plus two for each stored point: a stored count of 7
    // gives 6 + 14 = 20 even with no points supplied, and -2 adds none.
    const std::vector<Case> cases = {
        {"properties, no power-ups", [](LevelWriter& w) { w.properties({}); }, 31},
        {"properties, three power-ups", [](LevelWriter& w) { w.properties({.powerUps = {1, 2, 0xFF}}); }, 34},
        {"bubble", [](LevelWriter& w) { w.bubble({}); }, 8},
        {"field spawner, two codes",
         [](LevelWriter& w) { w.spawner({.kind = SpawnerKind::Field, .colours = {1, 2}}); }, 18},
        {"moving spawner", [](LevelWriter& w) { w.spawner({.kind = SpawnerKind::Moving}); }, 18},
        {"travelling spawner, three codes",
         [](LevelWriter& w) { w.spawner({.kind = SpawnerKind::Travelling, .colours = {1, 2, 3}}); }, 20},
        {"group spawner, one code", [](LevelWriter& w) { w.spawner({.kind = SpawnerKind::Group}); }, 20},
        {"wall", [](LevelWriter& w) { w.wall(1, 2, 3, 4); }, 10},
        {"nothing", [](LevelWriter& w) { w.nothing(); }, 1},
        {"teleporter", [](LevelWriter& w) { w.teleporter(1, 2, 3, 4, 5, 6, 7, 8, 9); }, 10},
        {"sink", [](LevelWriter& w) { w.sink(1, 2, 3, 4); }, 5},
        {"object group", [](LevelWriter& w) { w.objectGroup(1, 2, 3, 4, 5, 6, 0); }, 8},
        {"chain", [](LevelWriter& w) { w.chain(1, 2, 3, 4, 5, 6, 7, 8, 9, 10); }, 11},
        {"ring", [](LevelWriter& w) { w.ring(1, 2, 300, 4); }, 7},
        {"arena", [](LevelWriter& w) { w.arena(1, 2, 3, 4); }, 7},
        {"tilt", [](LevelWriter& w) { w.tilt(1, 2, 3, 4); }, 5},
        {"wave", [](LevelWriter& w) { w.wave(1, 2, 3, 4); }, 5},
        {"arena pair", [](LevelWriter& w) { w.arenaPair(1, 2, 3, 4, 5, 600, 7, 8, true); }, 11},
        {"block", [](LevelWriter& w) { w.block(1, 2, 3, 4, 5, 6, 7, 800, false); }, 11},
        {"segments", [](LevelWriter& w) { w.segments(1, 2, 3, 4, 5, 6, 700, true, 9); }, 11},
        {"arena with circle", [](LevelWriter& w) { w.arenaWithCircle(1, 2, 3, 4, 5, true, 7, 8, 900); }, 12},
        {"marker", [](LevelWriter& w) { w.marker(); }, 2},
        {"fade", [](LevelWriter& w) { w.fade(30); }, 3},
        {"danger zone", [](LevelWriter& w) { w.dangerZone(1, 2, 3, 4, true); }, 6},
        {"spawn area, two points", [](LevelWriter& w) { w.spawnArea({.points = {{1, 1}, {2, 2}}}); }, 10},
        {"spawn area storing 7 points", [](LevelWriter& w) { w.spawnArea({.storedCount = 7}); }, 20},
        {"spawn area storing -2 points", [](LevelWriter& w) { w.spawnArea({.storedCount = -2}); }, 6},
        {"colour chances", [](LevelWriter& w) { w.multicolourChance(1); }, 2},
        {"type 200", [](LevelWriter& w) { w.raw({200}); }, 1},
    };
    for (const Case& c : cases) {
        LevelWriter w(10, 10);
        c.write(w);
        const Bytes data = LevelData().slot(0, w).build();
        // Slot 0 is the only level given and comes straight after the table, so its first record
        // starts one header further on.
        const size_t at = LevelData::TABLE_BYTES + LevelWriter::HEADER_BYTES;
        EXPECT_EQ(w.build().size() - LevelWriter::HEADER_BYTES, c.length) << c.what;
        EXPECT_EQ(content::levelRecordLength(data, at), c.length) << c.what;
    }
}

TEST(LevelWriter, HeaderCountsFollowTheRecordsUnlessSet) {
    LevelWriter w(20, -3);
    w.sink(0, 0, 1, 1).sink(1, 1, 1, 1).objectGroup(0, 0, 0, 0, 0, 0, 1).spawnArea({}).nothing();
    Bytes b = w.build();
    EXPECT_EQ(lang::sbyte(b[5]), 20);
    EXPECT_EQ(lang::sbyte(b[6]), -3);
    // Two sinks, one object group, one spawn area and five records in all; the last count is two
    // bytes, high byte first.
    EXPECT_EQ((std::vector<int32_t>{b[7], b[8], b[9], b[10] << 8 | b[11]}), (std::vector<int32_t>{2, 1, 1, 5}));

    // Values set by hand replace the counted ones although the records stay the same. 300 needs
    // both count bytes: 1 * 256 + 44.
    w.sinkSlots(0).groupSlots(4).areaSlots(-1).recordCount(300);
    b = w.build();
    EXPECT_EQ((std::vector<int32_t>{b[7], b[8], lang::sbyte(b[9]), b[10] << 8 | b[11]}),
              (std::vector<int32_t>{0, 4, -1, 300}));
    // 300 does not fit a byte and is refused, not cut down to 44.
    EXPECT_THROW(w.bubble({.kind = 300}), lang::IllegalArgumentException);
}

// The entry of slot n is a big-endian integer at byte 4 * n + 1 and holds the level's start less 4
// * n, so a reader adds 4 * n back. A raw offset is stored unchanged.
TEST(LevelData, SlotTableEntriesAreTheStartLessFourTimesTheSlot) {
    LevelWriter a(5, 5), b(6, 6);
    a.nothing();
    b.nothing().nothing();
    LevelData d;
    d.slot(3, a).slot(64, b).rawOffset(10, -7);
    const Bytes data = d.build();
    // The table, both levels and a single empty level, however many slots use it.
    EXPECT_EQ(data.size(), LevelData::TABLE_BYTES + a.build().size() + b.build().size() + LevelWriter(1, 1).build().size());
    EXPECT_EQ(be32(data, 4 * 3 + 1) + 4 * 3, int32_t(LevelData::TABLE_BYTES));
    EXPECT_EQ(be32(data, 4 * 64 + 1) + 4 * 64, int32_t(d.slotStart(64)));
    EXPECT_EQ(be32(data, 4 * 10 + 1), -7);
    // Slots not given share one empty level.
    EXPECT_EQ(be32(data, 4 * 0 + 1) + 0, int32_t(d.slotStart(0)));
    EXPECT_EQ(be32(data, 4 * 5 + 1) + 4 * 5, int32_t(d.slotStart(0)));

    const content::LevelShape shape = content::readLevelShape(data, 64);
    EXPECT_EQ(shape.width, 6);
    ASSERT_EQ(shape.records.size(), 2u);
    // The first record is one byte long, so the second starts one byte after the header.
    EXPECT_EQ(shape.records[1].second, d.slotStart(64) + LevelWriter::HEADER_BYTES + 1);
    EXPECT_EQ(content::readLevelShape(data, 0).records.size(), 0u);
    // The raw entry leads to -7 + 40 = 33, which is still inside the table.
    EXPECT_THROW(content::readLevelShape(data, 10), lang::IOException);
    // The cut keeps the header, which promises two records, and just the first of them.
    const Bytes cut(data.begin(), data.begin() + std::ptrdiff_t(d.slotStart(64) + LevelWriter::HEADER_BYTES + 1));
    EXPECT_THROW(content::readLevelShape(cut, 64), lang::IOException);
}
