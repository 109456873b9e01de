/*
 * Writes level data and reads its structure back. LevelWriter appends records to body_, noting
 * each one's offset and tallying the kinds that need slots, and build() puts the 12-byte header in
 * front, using the tallies unless an explicit count was set. LevelData joins finished levels
 * behind a table of offsets, with one shared empty level for unfilled slots. levelRecordLength
 * works out a record's size from its type and count bytes, and readLevelShape follows the table
 * and steps from record to record with it. The writers and the length rules must change together,
 * or the walk loses its place.
 */
#include "content/Levels.h"

#include <algorithm>
#include <string>

#include "content/ByteWriter.h"

namespace content {

namespace {

constexpr int32_t TYPE_PROPERTIES = 0;
constexpr int32_t TYPE_BUBBLE = 1;
constexpr int32_t TYPE_SINK = 9;
constexpr int32_t TYPE_GROUP = 10;
constexpr int32_t TYPE_AREA = 23;
// levelRecordLength takes types past this one to be a lone type byte. Raising it needs a matching
// entry in kFixedLength, whose lengths include the type byte: a bubble is 1 + 7 = 8.
constexpr int32_t LAST_TYPE = 26;

// Fixed lengths by type; 0 for the types whose length depends on a count.
constexpr std::array<size_t, LAST_TYPE + 1> kFixedLength = {
    0, 8, 0, 18, 0, 0, 10, 1, 10, 5, 8, 11, 7, 7, 5, 5, 11, 11, 11, 12, 2, 3, 6, 0, 2, 2, 2,
};

}  // namespace

// ---- LevelWriter ----------------------------------------------------------------

LevelWriter::LevelWriter(int32_t widthCells, int32_t heightCells) : width_(widthCells), height_(heightCells) {
    requireRange(widthCells, -128, 127, "level width");
    requireRange(heightCells, -128, 127, "level height");
}

// This and the two setters below override the tallies in build(), so a header can hold a count
// that differs from the records, 0 and negative ones included.
LevelWriter& LevelWriter::sinkSlots(int32_t m) {
    requireRange(m, -128, 127, "sink slots");
    sinkSlots_ = m;
    return *this;
}

LevelWriter& LevelWriter::groupSlots(int32_t t) {
    requireRange(t, -128, 127, "object-group slots");
    groupSlots_ = t;
    return *this;
}

LevelWriter& LevelWriter::areaSlots(int32_t s) {
    requireRange(s, -128, 127, "spawn-area slots");
    areaSlots_ = s;
    return *this;
}

// Replaces the number of records in the header; the body is written in full either way.
LevelWriter& LevelWriter::recordCount(int32_t n) {
    requireRange(n, 0, 0xFFFF, "record count");
    recordCount_ = n;
    return *this;
}

// Accepts the signed and the unsigned spelling of a byte: -56 and 200 both store C8.
void LevelWriter::byte(int32_t v, const char* what) {
    requireRange(v, -128, 255, what);
    body_.push_back(uint8_t(v));
}

// Big-endian, and like byte() open to both spellings: -1 and 65535 both store FF FF.
void LevelWriter::u16(int32_t v, const char* what) {
    requireRange(v, -32768, 0xFFFF, what);
    body_.push_back(uint8_t(v >> 8));
    body_.push_back(uint8_t(v));
}

// Starts a record. The offset is taken before the type byte goes in and counts from the start of
// the level, so the first record is at HEADER_BYTES. Types 9, 10 and 23 also raise the default
// slot counts.
LevelWriter& LevelWriter::begin(int32_t type) {
    offsets_.push_back(HEADER_BYTES + body_.size());
    records_ += 1;
    if (type == TYPE_SINK) sinks_ += 1;
    if (type == TYPE_GROUP) groups_ += 1;
    if (type == TYPE_AREA) areas_ += 1;
    byte(type, "record type");
    return *this;
}

// Takes one-byte fields only and does not compare their number with the type's length. The record
// stays open: byte() and u16() calls that follow extend it until the next begin().
LevelWriter& LevelWriter::record(int32_t type, std::initializer_list<int32_t> bytes) {
    begin(type);
    for (int32_t b : bytes) byte(b, "record byte");
    return *this;
}

LevelWriter& LevelWriter::properties(const LevelProperties& p) {
    // The count is read back as a signed byte, so 127 is the most it can say.
    requireRange(int64_t(p.powerUps.size()), 0, 127, "power-up count");
    begin(TYPE_PROPERTIES);
    byte(p.launcherX, "launcher x");
    byte(p.launcherY, "launcher y");
    byte(p.steerInverted ? 1 : 0, "steering");
    byte(p.flowStrength, "flow strength");
    byte(p.flowX, "flow x");
    byte(p.flowY, "flow y");
    u16(p.minAngle, "minimum angle");
    u16(p.maxAngle, "maximum angle");
    byte(p.levelKind, "level kind");
    byte(p.levelMode, "level mode");
    u16(p.shotsPerAdvance, "shots per advance");
    u16(p.popDivisor, "pop divisor");
    u16(p.advanceSeconds, "advance seconds");
    u16(p.popGoal, "pop goal");
    byte(p.powerUpChance, "power-up chance index");
    // This count sits at byte 22 of the record, where levelRecordLength looks for it; three
    // power-ups make 31 + 3 = 34 bytes. A field added above would move it.
    byte(int32_t(p.powerUps.size()), "power-up count");
    for (int32_t k : p.powerUps) byte(k, "power-up kind");
    byte(p.viewX, "view x");
    byte(p.viewY, "view y");
    byte(p.viewW, "view width");
    byte(p.viewH, "view height");
    byte(p.defaultStrength, "default strength");
    byte(p.popPull, "pop pull");
    byte(p.contactTerms, "contact terms index");
    byte(p.popReach, "pop reach index");
    return *this;
}

LevelWriter& LevelWriter::bubble(const BubbleRecord& b) {
    // Bit 1 is fixed and bit 0 is big, so a bubble that is both stores 3.
    const int32_t shape = (b.fixed ? 2 : 0) | (b.big ? 1 : 0);
    return record(TYPE_BUBBLE, {b.column, b.row, b.kind, b.tenthsX, b.tenthsY, shape, b.spawnArea});
}

LevelWriter& LevelWriter::spawner(const SpawnerRecord& s) {
    // The enumerator's value is the record type itself.
    const int32_t type = int32_t(s.kind);
    requireRange(type, 2, 5, "spawner record type");
    // A moving spawner gets no count byte below, so its record has room for exactly one code.
    if (s.kind == SpawnerKind::Moving && s.colours.size() != 1)
        throw lang::IllegalArgumentException("a moving spawner has exactly one colour code");
    requireRange(int64_t(s.colours.size()), 0, 127, "colour-code count");
    begin(type);
    byte(s.x, "spawner x");
    byte(s.y, "spawner y");
    byte(s.w, "spawner width");
    byte(s.h, "spawner height");
    byte(s.tenthsX, "spawner x tenths");
    byte(s.tenthsY, "spawner y tenths");
    u16(s.period, "spawner period");
    byte(s.initialCount, "initial count");
    byte(s.bigChance, "big-bubble chance");
    // The count is byte 11 of the record, and levelRecordLength reads it there.
    if (s.kind != SpawnerKind::Moving) byte(int32_t(s.colours.size()), "colour-code count");
    for (int32_t c : s.colours) byte(c, "colour code");
    // After the codes come 4 bytes for Field, 6 for Moving, 5 for Travelling and 7 for Group, the
    // shared fields below the switch included.
    switch (s.kind) {
        case SpawnerKind::Field:
            break;
        case SpawnerKind::Moving:
            byte(s.velocityX, "velocity x");
            byte(s.velocityY, "velocity y");
            break;
        case SpawnerKind::Travelling:
            byte(s.ringQuarter, "ring radius / 4");
            byte(s.endX, "end x");
            byte(s.endY, "end y");
            byte(s.stopLinks, "stop links");
            break;
        case SpawnerKind::Group:
            byte(s.linkFactor, "link factor");
            byte(s.groupLimit, "group limit");
            break;
    }
    if (s.kind != SpawnerKind::Travelling) {
        byte(s.fastBelow, "fast-period count");
        byte(s.normalFrom, "normal-period count");
        u16(s.fastPeriod, "fast period");
    }
    // Bit 0 holds bodyFixed and bit 1 bodyDefaultFlag, so both together store 3.
    if (s.kind == SpawnerKind::Travelling || s.kind == SpawnerKind::Group)
        byte((s.bodyFixed ? 1 : 0) | (s.bodyDefaultFlag ? 2 : 0), "body flags");
    return *this;
}

LevelWriter& LevelWriter::wall(int32_t x, int32_t y, int32_t w, int32_t h, int32_t tenthsX, int32_t tenthsY,
                               bool blocksShots, int32_t strength) {
    // Strength is 16 bits wide, so it cannot go through record() and is added after it; 1 + 7 + 2
    // gives the fixed length 10.
    record(6, {x, y, w, h, tenthsX, tenthsY, blocksShots ? 1 : 0});
    u16(strength, "wall strength");
    return *this;
}

LevelWriter& LevelWriter::nothing() { return record(7, {}); }

LevelWriter& LevelWriter::teleporter(int32_t x, int32_t y, int32_t w, int32_t h, int32_t exitX, int32_t exitY,
                                     int32_t exitW, int32_t exitH, int32_t exitMode) {
    return record(8, {x, y, w, h, exitX, exitY, exitW, exitH, exitMode});
}

LevelWriter& LevelWriter::sink(int32_t x, int32_t y, int32_t w, int32_t h) { return record(TYPE_SINK, {x, y, w, h}); }

LevelWriter& LevelWriter::objectGroup(int32_t x, int32_t y, int32_t targetX, int32_t targetY, int32_t tenthsX,
                                      int32_t tenthsY, int32_t shape) {
    return record(TYPE_GROUP, {x, y, targetX, targetY, tenthsX, tenthsY, shape});
}

LevelWriter& LevelWriter::chain(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t chainParam, int32_t nodes,
                                int32_t targetX0, int32_t targetY0, int32_t targetX1, int32_t targetY1) {
    return record(11, {x0, y0, x1, y1, chainParam, nodes, targetX0, targetY0, targetX1, targetY1});
}

// Both radii take 16 bits, which makes 7 bytes with the type and position. arena() has the same
// layout under another type.
LevelWriter& LevelWriter::ring(int32_t x, int32_t y, int32_t radiusStart8, int32_t radiusEnd8) {
    record(12, {x, y});
    u16(radiusStart8, "ring start radius");
    u16(radiusEnd8, "ring end radius");
    return *this;
}

LevelWriter& LevelWriter::arena(int32_t x, int32_t y, int32_t radiusStart8, int32_t radiusEnd8) {
    record(13, {x, y});
    u16(radiusStart8, "arena start radius");
    u16(radiusEnd8, "arena end radius");
    return *this;
}

LevelWriter& LevelWriter::tilt(int32_t rate, int32_t threshold, int32_t high, int32_t low) {
    return record(14, {rate, threshold, high, low});
}

LevelWriter& LevelWriter::wave(int32_t rate, int32_t threshold, int32_t high, int32_t low) {
    return record(15, {rate, threshold, high, low});
}

LevelWriter& LevelWriter::arenaPair(int32_t x, int32_t y, int32_t targetX, int32_t targetY, int32_t wobble,
                                    int32_t cap, int32_t headRadius4, int32_t headScale, bool timed) {
    // The two-byte cap follows at byte 6, in the middle of the record, so the fields after it are
    // written one by one.
    record(16, {x, y, targetX, targetY, wobble});
    u16(cap, "bubble cap");
    byte(headRadius4, "head offset");
    byte(headScale, "inner scale");
    byte(timed ? 1 : 0, "timed rule");
    return *this;
}

LevelWriter& LevelWriter::block(int32_t x, int32_t y, int32_t targetX, int32_t targetY, int32_t w, int32_t h,
                                int32_t wobble, int32_t cap, bool timed) {
    record(17, {x, y, targetX, targetY, w, h, wobble});
    u16(cap, "bubble cap");
    byte(timed ? 1 : 0, "timed rule");
    return *this;
}

LevelWriter& LevelWriter::segments(int32_t startX, int32_t topY, int32_t targetX, int32_t targetY, int32_t colours,
                                   int32_t wobble, int32_t count, bool timed, int32_t headRadius8) {
    // The two-byte count follows at byte 7, ahead of the last two fields, for 11 bytes in all.
    record(18, {startX, topY, targetX, targetY, colours, wobble});
    u16(count, "segment count");
    byte(timed ? 1 : 0, "timed rule");
    byte(headRadius8, "head radius");
    return *this;
}

LevelWriter& LevelWriter::arenaWithCircle(int32_t startX, int32_t topY, int32_t targetX, int32_t targetY,
                                          int32_t wobble, bool timed, int32_t headOffset, int32_t innerRadius8,
                                          int32_t cap) {
    // The constant 0 fills byte 7 of the record and keeps headOffset at byte 8. Unlike in
    // arenaPair(), cap comes last.
    record(19, {startX, topY, targetX, targetY, wobble, timed ? 1 : 0, 0, headOffset, innerRadius8});
    u16(cap, "bubble cap");
    return *this;
}

LevelWriter& LevelWriter::marker(int32_t payload) { return record(20, {payload}); }

// The second value still takes its byte, since the record's fixed length is 3.
LevelWriter& LevelWriter::fade(int32_t radius, int32_t unused) { return record(21, {radius, unused}); }

LevelWriter& LevelWriter::dangerZone(int32_t x, int32_t y, int32_t w, int32_t h, bool anyBubble) {
    return record(22, {x, y, w, h, anyBubble ? 1 : 0});
}

LevelWriter& LevelWriter::spawnArea(const SpawnAreaRecord& a) {
    // POINT_COUNT stands for the real number of points; any other value is stored as given, even
    // if it disagrees with the list.
    const int32_t stored = a.storedCount == SpawnAreaRecord::POINT_COUNT ? int32_t(a.points.size()) : a.storedCount;
    requireRange(stored, -128, 127, "path-point count");
    begin(TYPE_AREA);
    byte(a.id, "area id");
    byte(a.eased ? 1 : 0, "eased");
    byte(a.speed, "area speed");
    byte(a.pauseSteps, "area pause");
    byte(stored, "path-point count");
    // The game reads as many pairs as the stored count says.
    const size_t pairs = size_t(std::max(stored, 0));
    // Missing points are filled with 0, 0 and surplus ones dropped, so the record matches its
    // count: a stored 4 with two points gives 6 + 8 = 14 bytes. A negative count writes no pairs.
    for (size_t i = 0; i < pairs; ++i) {
        const std::array<int32_t, 2> point = i < a.points.size() ? a.points[i] : std::array<int32_t, 2>{0, 0};
        byte(point[0], "path x");
        byte(point[1], "path y");
    }
    return *this;
}

LevelWriter& LevelWriter::multicolourChance(int32_t percent) { return record(24, {percent}); }
LevelWriter& LevelWriter::kind9Chance(int32_t percent) { return record(25, {percent}); }
LevelWriter& LevelWriter::kind10Chance(int32_t percent) { return record(26, {percent}); }

// Appends a ready-made record, type byte first, without comparing its length with the type's. Only
// the record tally grows; sinks, groups and areas added this way need sinkSlots(), groupSlots() or
// areaSlots() to be counted.
LevelWriter& LevelWriter::raw(const lang::Bytes& bytes) {
    if (bytes.empty()) throw lang::IllegalArgumentException("a record has at least its type byte");
    offsets_.push_back(HEADER_BYTES + body_.size());
    records_ += 1;
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
}

lang::Bytes LevelWriter::build() const {
    ByteWriter w;
    // Bytes 0..4 carry nothing the game reads.
    for (int i = 0; i < 5; ++i) w.u8(0);
    w.s8(width_).s8(height_);
    // An explicit value wins even when it is 0, as value_or falls back only when nothing was set.
    w.s8(sinkSlots_.value_or(sinks_));
    w.s8(groupSlots_.value_or(groups_));
    w.s8(areaSlots_.value_or(areas_));
    const int32_t n = recordCount_.value_or(records_);
    // Matters for the tally; recordCount() has already checked an explicit value.
    requireRange(n, 0, 0xFFFF, "record count");
    w.u16(n);
    w.bytes(body_);
    return w.take();
}

// ---- LevelData --------------------------------------------------------------------

LevelData& LevelData::slot(int32_t index, lang::Bytes level) {
    requireRange(index, 0, SLOTS - 1, "level slot");
    // Filling a slot again replaces its level.
    slots_[index] = std::move(level);
    return *this;
}

// Changes only the table entry. The slot's level, if it has one, is still written, and the value
// goes in as is, without the 4i taken off.
LevelData& LevelData::rawOffset(int32_t index, int32_t value) {
    requireRange(index, 0, SLOTS - 1, "level slot");
    rawOffsets_[index] = value;
    return *this;
}

// Adds up the levels that come before. With 40 bytes in slot 0 and 60 in slot 2, slot 2 starts at
// TABLE_BYTES + 40 and every unfilled slot at TABLE_BYTES + 100.
size_t LevelData::slotStart(int32_t index) const {
    requireRange(index, 0, SLOTS - 1, "level slot");
    // The slots in index order after the table; the shared empty level last.
    size_t at = TABLE_BYTES;
    for (const auto& [i, bytes] : slots_) {
        if (i == index) return at;
        at += bytes.size();
    }
    return at;
}

lang::Bytes LevelData::build() const {
    const lang::Bytes empty = LevelWriter(1, 1).build();
    ByteWriter w;
    // Its one byte puts entry i at 4i + 1, where readLevelShape looks for it.
    w.u8(0);  // not read
    for (int32_t i = 0; i < SLOTS; ++i) {
        auto raw = rawOffsets_.find(i);
        // Entry i holds the slot's start less 4i.
        w.s32(raw != rawOffsets_.end() ? raw->second : int32_t(slotStart(i)) - 4 * i);
    }
    // Has to keep the order slotStart() adds up, with the empty level after all others, or the
    // table entries point into the wrong level.
    for (const auto& [i, bytes] : slots_) w.bytes(bytes);
    // Left out when every slot is filled, as no computed entry refers to it then.
    if (int32_t(slots_.size()) < SLOTS) w.bytes(empty);
    return w.take();
}

// ---- Read-back ----------------------------------------------------------------------

std::optional<size_t> levelRecordLength(const lang::Bytes& data, size_t offset) {
    // Gives nothing for a record that starts, or would end, outside the data; one that ends
    // exactly with the data is accepted.
    if (offset >= data.size()) return std::nullopt;
    const int32_t type = data[offset];
    // Reads a count byte relative to the record as a signed value. Past the end it gives nothing,
    // which leaves length unset and makes the whole call fail.
    const auto at = [&](size_t i) -> std::optional<int32_t> {
        if (offset + i >= data.size()) return std::nullopt;
        return lang::sbyte(data[offset + i]);
    };
    std::optional<size_t> length;
    if (type > LAST_TYPE) {
        length = 1;
    } else if (type == TYPE_PROPERTIES) {
        // A negative power-up count reads no entries.
        if (auto n = at(22)) length = 31 + size_t(std::max(*n, 0));
    } else if (type == 2 || type == 4 || type == 5) {
        if (auto c = at(11)) {
            // Negative counts add no codes. Type 2 with three codes is 16 + 3 = 19 bytes, of which
            // 12 come before the codes and 4 after.
            const size_t codes = size_t(std::max(*c, 0));
            length = (type == 2 ? 16 : type == 4 ? 17 : 19) + codes;
        }
    } else if (type == TYPE_AREA) {
        // Pairs as stored (above 5 only five are used); none for a count
        // of 0 or less.
        if (auto c = at(5)) length = 6 + 2 * size_t(std::max(*c, 0));
    } else {
        // Does not yield 0: the types whose table entry is 0 are handled above, so a walk over the
        // records moves forward at each step.
        length = kFixedLength[size_t(type)];
    }
    if (!length || offset + *length > data.size()) return std::nullopt;
    return length;
}

// Finds the level through the table, then walks its records without decoding their fields. Bad
// data throws, so no partial shape is returned.
LevelShape readLevelShape(const lang::Bytes& data, int32_t slot) {
    requireRange(slot, 0, LevelData::SLOTS - 1, "level slot");
    const size_t entry = 4 * size_t(slot) + 1;
    if (entry + 4 > data.size()) throw lang::IOException("level data ends in the slot table");
    // Undoes the 4i that LevelData::build() took off: slot 3 with entry 488 starts at 500. The
    // entry is signed and the sum 64-bit, so an extreme rawOffset() value cannot overflow before
    // the range check.
    const int64_t start = int64_t(int32_t(lang::readU32BE(&data[entry]))) + 4 * int64_t(slot);
    // The whole header has to fit, as its bytes are read next without further checks.
    if (start < 0 || start + int64_t(LevelWriter::HEADER_BYTES) > int64_t(data.size()))
        throw lang::IOException("slot " + std::to_string(slot) + " starts outside the data");
    const size_t s = size_t(start);
    LevelShape shape;
    shape.width = lang::sbyte(data[s + 5]);
    shape.height = lang::sbyte(data[s + 6]);
    shape.sinks = lang::sbyte(data[s + 7]);
    shape.groups = lang::sbyte(data[s + 8]);
    shape.areas = lang::sbyte(data[s + 9]);
    // Unsigned, high byte first: 01 02 means 258 records.
    const int32_t n = data[s + 10] << 8 | data[s + 11];
    size_t at = s + LevelWriter::HEADER_BYTES;
    for (int32_t i = 0; i < n; ++i) {
        const std::optional<size_t> length = levelRecordLength(data, at);
        if (!length)
            throw lang::IOException("slot " + std::to_string(slot) + ": record " + std::to_string(i) +
                                    " runs past the data at " + std::to_string(at));
        // Offsets here count from the start of the data, whereas LevelWriter notes them from the
        // start of its level.
        shape.records.emplace_back(data[at], at);
        at += *length;
    }
    return shape;
}

}  // namespace content
