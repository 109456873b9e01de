/*
 * Turns the packed data of one level slot into live entities and the static level settings of
 * GameWorld. loadLevel clears the per-level lists, then readSlot finds the slot through an offset
 * table, sizes the arrays from a short header and walks the records; recordLength proves that a
 * record fits before readRecord hands it to its reader. The readers share a Places value, which
 * counts the header's array places still free and tells whether levelObjects still has its group
 * layout. Entities come from EntityPool, which may refuse one when full, so the readers test each
 * spawn. postLoadSetup runs last, even after a cut-short load, because it needs the settings and
 * entities of all the records read.
 */
#include <algorithm>
#include <optional>
#include <string>

#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"
#include "game/world/TuningTables.h"
#include "game/world/ViewSeam.h"
#include "lang/Console.h"
#include "lang/Lang.h"

namespace world {

using lang::div32;
using lang::rem32;
using lang::sar;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;

// Swaps the turning sense: updateSteering compares it with the held left key, so when it is true,
// left turns the aim the way right otherwise does.
bool GameWorld::steerInverted;
// The loader turns a stored 0 in these three into INT32_MAX, so the divisions in
// computeLevelTiming come out as no advance and nothing divides by zero.
int32_t GameWorld::shotsPerAdvance, GameWorld::popDivisor, GameWorld::advanceSeconds;
// Both are parts of 65536, which is one full advance; fireBubble adds advancePerShot to the budget
// and caps the sum at that value.
int32_t GameWorld::moveSize, GameWorld::advancePerShot;
int32_t GameWorld::intervalClock;
int32_t GameWorld::powerUpChance, GameWorld::powerUpsEnabled;
// Percentages kept the other way round: a record stores a chance and skipChance turns it into 100
// minus that chance. loadLevel sets them to 0, so a level without such a record behaves like one
// that stores 100.
int32_t GameWorld::multicolourSkip, GameWorld::kind9Skip, GameWorld::kind10Skip;
// Left, top, width and height in pixels. loadLevel clears just the width and height, which is
// enough to leave the zone without area.
std::array<int32_t, 4> GameWorld::dangerZone;
bool GameWorld::dangerAnyBubble;
bool GameWorld::dangerFlag;
// One row of numbers for each spawner. The meaning of places 7 to 12 depends on the record type,
// and place 14 tells the variants apart: 0 for type 2, 1 for type 3, 3 for type 4 and 2 for type
// 5.
std::array<std::array<int32_t, GameWorld::SPAWNER_FIELDS>, GameWorld::MAX_SPAWNERS> GameWorld::spawners;
std::array<std::vector<int32_t>, GameWorld::MAX_SPAWNERS> GameWorld::spawnerColours;
std::array<int32_t, GameWorld::MAX_SPAWNERS> GameWorld::spawnerInitialCounts;
int32_t GameWorld::spawnerCount;
// A flat array with SPAWN_AREA_FIELDS numbers for each area, so area n starts at n times that
// size.
std::vector<int32_t> GameWorld::spawnAreas;
int32_t GameWorld::spawnAreaCount;
// An x, y pair for each place of the header's levelObjects array: place p has its target at 2p and
// 2p + 1.
std::vector<int32_t> GameWorld::objectTargets;
int32_t GameWorld::chainParam;
int32_t GameWorld::chainTargetX0, GameWorld::chainTargetY0, GameWorld::chainTargetX1, GameWorld::chainTargetY1;
// The two ends between which ringRadius interpolates, in pixels.
int32_t GameWorld::radiusStart, GameWorld::radiusEnd;
int32_t GameWorld::tiltRate, GameWorld::tiltThreshold, GameWorld::tiltParamH, GameWorld::tiltParamI;
int32_t GameWorld::tilt;
// Written by record types 16 to 19 alike, so with several of them in one level the last one read
// decides.
int32_t GameWorld::specialTargetX, GameWorld::specialTargetY;
int8_t GameWorld::wobbleRate, GameWorld::headOffset;
int32_t GameWorld::specialBubbleCap;
int32_t GameWorld::specialStartX, GameWorld::lapTopY;
int32_t GameWorld::segmentColours, GameWorld::segmentCount;
bool GameWorld::specialRuleTimed;
bool GameWorld::demoMode;
int32_t GameWorld::endlessWave;

// Puts the settings back to a blank level. loadLevel resets just some of them; spawnerCount, for
// one, is cleared here and not there, and readSpawner appends after whatever count it finds.
void GameWorld::initLevel() {
    steerInverted = false;
    shotsPerAdvance = popDivisor = advanceSeconds = 0;
    moveSize = advancePerShot = 0;
    intervalClock = 0;
    powerUpChance = powerUpsEnabled = 0;
    multicolourSkip = kind9Skip = kind10Skip = 0;
    dangerZone = {};
    dangerAnyBubble = false;
    dangerFlag = false;
    spawners = {};
    spawnerColours = {};
    spawnerInitialCounts = {};
    spawnerCount = 0;
    spawnAreas.clear();
    spawnAreaCount = 0;
    objectTargets.clear();
    chainParam = 0;
    chainTargetX0 = chainTargetY0 = chainTargetX1 = chainTargetY1 = 0;
    radiusStart = radiusEnd = 0;
    tiltRate = tiltThreshold = tiltParamH = tiltParamI = 0;
    tilt = 0;
    specialTargetX = specialTargetY = 0;
    wobbleRate = headOffset = 0;
    specialBubbleCap = 0;
    specialStartX = lapTopY = 0;
    segmentColours = segmentCount = 0;
    specialRuleTimed = false;
    demoMode = false;
    endlessWave = 0;
}

namespace {

using Bytes = std::vector<uint8_t>;

// Of these bytes the loader reads 5 and 6 (level size), 7 to 9 (array counts) and 10 and 11
// (record count); the records follow directly.
constexpr size_t HEADER_BYTES = 12;
constexpr uint8_t LAST_RECORD_TYPE = 26;
// Lengths of the record types of fixed length; 0 where a count decides.
constexpr std::array<uint8_t, LAST_RECORD_TYPE + 1> FIXED_LENGTH = {
    0, 8, 0, 18, 0, 0, 10, 1, 10, 5, 8, 11, 7, 7, 5, 5, 11, 11, 11, 12, 2, 3, 6, 0, 2, 2, 2,
};
// Used as a divisor it makes 65536 / NEVER equal 0, so the matching advance does not happen.
constexpr int32_t NEVER = INT32_MAX;
constexpr uint8_t LIST_END = 0xFF;
// The list keeps its terminator: at most 31 kinds in its 32 places.
constexpr int32_t MAX_LISTED = 31;
constexpr int32_t LAST_POWER_UP = 8;
// Entity kinds have one place each in colourCounts.
constexpr int32_t LAST_KIND = 12;
constexpr int32_t LAST_TABLE_INDEX = 4;
constexpr int32_t MAX_PATH_POINTS = 5;
// A code of the level data and not an entity kind: readBubble makes an anchor with pendulum motion
// from it, so a bubble record cannot produce kind 9.
constexpr int32_t PENDULUM_CODE = 9;
constexpr int32_t HEAVY_MASS = 4000;
constexpr int32_t BODY_MASS = 1000;
constexpr int32_t WALL_MASS = 10;
constexpr int32_t SMALL_RADIUS = 12;
constexpr int32_t OBJECT_STRENGTH = 1;
constexpr int32_t SPECIAL_STRENGTH = 4;
constexpr int32_t TIMED_RULE_START = 1000;
constexpr int32_t MAX_GROUP_CIRCLES = 3;
constexpr int32_t MIN_LINK_FACTOR = 64;

// Pixels: a point at the centre of cell c, a size of v cells, t tenths of a cell.
int32_t cellAt(int32_t c) { return wadd(wmul(c, 16), 8); }
// Sizes are whole cells of 16 pixels without the half-cell shift of cellAt: 3 cells are 48 pixels,
// while the centre of cell 3 is at 56.
int32_t cells(int32_t v) { return wmul(v, 16); }
// Guarded: a negative width or height counts as 0.
int32_t extent(int32_t v) { return v < 0 ? 0 : cells(v); }
// The fine offset within a cell, cut to whole pixels: 5 tenths give 80 / 10 = 8, and 3 tenths give
// 48 / 10 = 4.
int32_t tenths(int32_t t) { return div32(wmul(t, 16), 10); }
// Guarded: the contact-term, pop-reach and power-up chance indexes pick
// from tables of five.
size_t tableIndex(int32_t i) { return size_t(std::clamp(i, 0, LAST_TABLE_INDEX)); }
// Entity positions are 16.16 fixed point; the arithmetic shift takes the whole pixels and keeps
// the sign.
int32_t px(const Entity& e) { return sar(e.x, 16); }
int32_t py(const Entity& e) { return sar(e.y, 16); }

// The length of the record at `at`, none when it runs past the data.
std::optional<size_t> recordLength(const Bytes& d, size_t at) {
    // Tested before the subtraction below, which is unsigned and would wrap to a huge room for a
    // start past the end.
    if (at >= d.size()) return std::nullopt;
    const size_t room = d.size() - at;
    // A count byte of the record; a negative count is none.
    const auto count = [&](size_t i) -> std::optional<size_t> {
        // The count byte itself may lie past the data, so it is checked before it is read; no
        // count means no length, and the load ends there.
        if (i >= room) return std::nullopt;
        return size_t(std::max(lang::sbyte(d[at + i]), 0));
    };
    const uint8_t type = d[at];
    std::optional<size_t> length;
    if (type > LAST_RECORD_TYPE) {
        // An unknown type is taken as a single byte, so the walk goes on with the next byte as a
        // type and still uses up one of the header's records.
        length = 1;
    } else if (type == 0) {
        // 23 bytes up to and including the list count, the list, then 8 closing bytes. With 3
        // listed kinds the record is 34 bytes and its last one is at offset 33, matching
        // readProperties.
        if (auto n = count(22)) length = 31 + *n;
    } else if (type == 2 || type == 4 || type == 5) {
        // A common head of 12 bytes and the colours, then the tail: 4 bytes for type 2, 4 and a
        // flag byte for type 4, 2 + 4 and a flag byte for type 5. A change to what readSpawner
        // reads must be made here too.
        if (auto c = count(11)) length = size_t(type == 2 ? 16 : type == 4 ? 17 : 19) + *c;
    } else if (type == 23) {
        // The full stored count decides the length even though readSpawnArea keeps at most five
        // points; the surplus pairs are stepped over with the record.
        if (auto c = count(5)) length = 6 + 2 * *c;
    } else {
        // The zero entries of the table belong to the types handled above, so a length is at least
        // 1 here and the walk always moves forward.
        length = FIXED_LENGTH[type];
    }
    // The room includes the type byte, as the lengths do, so a record ending exactly at the end of
    // the data passes.
    if (!length || *length > room) return std::nullopt;
    return length;
}

// One record, read at offsets from its type byte; the loader has checked
// that the whole record lies within the data.
struct Record {
    // A reference, not a copy: a Record must not outlive the level data it reads.
    const Bytes& data;
    size_t at;

    int32_t s8(size_t i) const { return lang::sbyte(data[at + i]); }
    int32_t u8(size_t i) const { return data[at + i]; }
    // High byte first and unsigned: the bytes 1 and 44 give 256 + 44 = 300.
    int32_t u16(size_t i) const { return data[at + i] << 8 | data[at + i + 1]; }
    // The cell is a signed byte, so points left of or above the level are possible: cell -1 has
    // its centre at pixel -8.
    int32_t cell(size_t i) const { return cellAt(s8(i)); }
    int32_t size(size_t i) const { return cells(s8(i)); }
};

// The places of the header's arrays still free. Guarded: the loader
// counts them itself, so that sinkCount, levelObjectCount and
// spawnAreaCount keep the header's counts and every stored place is seen.
struct Places {
    // The readers lower the count first and then use it as the index, so the arrays fill from the
    // back: with 3 sinks the first record takes place 2. Places without a record stay empty
    // handles at the front.
    int32_t sinks = 0, groups = 0, areas = 0;
    // levelObjects is still the header's array of object-group places.
    bool groupArray = false;
};

Entity* spawn(int32_t type, int32_t mass) { return EntityPool::spawnEntity(type, mass); }

// The kind is narrowed to a signed byte, as in the entity itself. The caller sets position and
// size, which this leaves alone.
void fixAsObject(Entity& e, int32_t kind, int32_t strength) {
    e.kind = int8_t(kind);
    e.setFlags(Entity::FLAG_FIXED, true);
    e.strength = strength;
}

// The level objects become exactly these.
void setLevelObjects(std::initializer_list<Entity*> objects, Places& places) {
    // Refused entities arrive as null and are left out, so the list may be shorter than the
    // arguments. Clearing groupArray keeps later object-group records from indexing into this
    // shorter list.
    GameWorld::levelObjects.clear();
    for (Entity* e : objects)
        if (e) GameWorld::levelObjects.push_back(EntityPool::handleOf(e));
    GameWorld::levelObjectCount = int32_t(GameWorld::levelObjects.size());
    places.groupArray = false;
}

// The special rule of record types 16 to 19: on after a time when v is 1.
void readTimedRule(int32_t v, bool clockStarts) {
    // The values other than 1 all mean the same: not timed, and the mode rule off. The clock is
    // set for types 16 and 17; types 18 and 19 pass false and leave it as it was.
    GameWorld::specialRuleTimed = v == 1;
    GameWorld::setModeRuleOff(v != 1);
    if (clockStarts && GameWorld::specialRuleTimed) GameWorld::specialRuleClock = TIMED_RULE_START;
}

void readPowerUpList(const Record& r, size_t first, int32_t n) {
    // Guarded: only kinds 0..8 are kept (they index the view's nine
    // icons), besides the terminator outside the endless run, and at most
    // 31, so that the list still ends in its terminator.
    std::array<uint8_t, MAX_LISTED> kept{};
    int32_t count = 0;
    for (int32_t i = 0; i < n && count < MAX_LISTED; ++i) {
        const int32_t v = r.u8(first + size_t(i));
        // In the endless run the terminator fails the range test like any other value above 8, and
        // kinds not yet unlocked are dropped. A level keeps the terminator and does not look at
        // unlocks.
        if (GameWorld::endlessMode) {
            if (v > LAST_POWER_UP || !GameWorld::isPowerUpUnlocked(v)) continue;
        } else if (v != LIST_END && v > LAST_POWER_UP) {
            continue;
        }
        kept[size_t(count++)] = uint8_t(v);
    }
    // The endless run keeps the record's order; levels list it backwards.
    for (int32_t i = 0; i < count; ++i)
        GameWorld::levelPowerUps[size_t(GameWorld::endlessMode ? i : count - 1 - i)] = kept[size_t(i)];
    // In a level the terminator is counted too. A record listing 255, 3, 1 is stored as 1, 3, 255
    // with a count of 3, so the terminator stands first in the record and last in the list.
    GameWorld::powerUpsEnabled = count;
}

void readProperties(const Record& r, int32_t slot) {
    GameWorld::launcherPosX = r.cell(1);
    GameWorld::launcherPosY = r.cell(2);
    GameWorld::steerInverted = r.s8(3) == 1;
    EntityPool::flowStrength = wmul(r.s8(4), 150);
    EntityPool::physicsB = r.s8(5);
    EntityPool::physicsC = r.s8(6);
    // Angles are 16.16 with 512 units to a full turn, so a stored 128 is a quarter turn. Equal
    // limits switch the clamping in updateSteering off.
    GameWorld::minAngle = shl(r.u16(7), 16);
    GameWorld::maxAngle = shl(r.u16(9), 16);
    GameWorld::levelKind = r.s8(11);
    GameWorld::levelMode = r.s8(12);
    GameWorld::intervalClock = 0;
    const auto orNever = [](int32_t v) { return v == 0 ? NEVER : v; };
    GameWorld::shotsPerAdvance = orNever(r.u16(13));
    GameWorld::popDivisor = orNever(r.u16(15));
    GameWorld::advanceSeconds = orNever(r.u16(17));
    // Must follow the three divisors above, from which it derives moveSize, advancePerShot and
    // moveOnPop.
    GameWorld::computeLevelTiming();
    GameWorld::popGoal = r.u16(19);
    GameWorld::powerUpChance = std::clamp(TuningTables::powerUpPerMille[tableIndex(r.s8(21))], 0, 1000);
    // Guarded: a negative count lists nothing.
    const int32_t n = std::max(r.s8(22), 0);
    readPowerUpList(r, 23, n);

    // The closing block starts right after the list, so it moves with the stored count n and not
    // with the number of kinds kept: for n = 3 it begins at offset 26.
    const size_t e = 23 + size_t(n);
    GameWorld::view->setViewBounds(r.size(e), r.size(e + 1), extent(r.s8(e + 2)), extent(r.s8(e + 3)));
    // Varies the camera start by slot: slot 0 takes preset 7 and slot 5 takes 22 % 10 = 2.
    // readSlot has already refused negative slots, so the index stays within 0 to 9.
    const auto& camera = GameWorld::cameraPresets[size_t(rem32(wadd(slot, 17), 10))];
    GameWorld::view->setCameraGoal(camera[0] * 8, camera[1] * 6);
    Entity::defaultStrength = r.s8(e + 4);
    GameWorld::popPull = r.s8(e + 5);
    // The table holds pairs in one flat row, so index 2 picks the entries 4 and 5.
    const size_t terms = 2 * tableIndex(r.s8(e + 6));
    GameWorld::contactTermK = TuningTables::contactTermTable[terms];
    GameWorld::contactTermL = TuningTables::contactTermTable[terms + 1];
    // The table value is a percentage added on top of a base of 127: 0 gives 127 and 100 gives
    // 254.
    GameWorld::popReach = TuningTables::popReachTable[tableIndex(r.s8(e + 7))] * 127 / 100 + 127;
}

void readBubble(const Record& r) {
    const int32_t code = r.s8(3);
    // Guarded: a kind without its place in colourCounts makes no bubble.
    if (code < 0 || code > LAST_KIND) return;
    const bool pendulum = code == PENDULUM_CODE;
    Entity* e = spawn(Entity::TYPE_CIRCLE, code == Entity::KIND_ANCHOR || pendulum ? HEAVY_MASS : BODY_MASS);
    // Guarded: a record whose entity the full pool refuses is skipped.
    if (!e) return;
    // Cell centre plus fine offset: cell 3 with 5 tenths lands on 56 + 8 = 64.
    e->setPosition(wadd(r.cell(1), tenths(r.s8(4))), wadd(r.cell(2), tenths(r.s8(5))));
    e->kind = int8_t(pendulum ? Entity::KIND_ANCHOR : code);
    if (pendulum) {
        e->motion = Entity::MOTION_PENDULUM;
        e->motionParams = {85, 125, 85};
        e->motionParamCount = Entity::MOTION_PARAMS;
    }
    // Bit 0 chooses the radius, and the rest must be exactly 1 to fix the bubble: 2 and 3 are
    // fixed, 0 and 1 are free, and so are 4 and above.
    const int32_t shape = r.s8(6);
    e->radius = (shape & 1) != 0 ? Entity::FULL_RADIUS : SMALL_RADIUS;
    e->setFlags(Entity::FLAG_FIXED, sar(shape, 1) == 1);
    // A non-zero id makes postLoadSetup attach the bubble to a spawn area once the whole slot is
    // read.
    e->spawnAreaId = int8_t(r.s8(7));
    // Counts just the bubbles really made; skipped codes and refused spawns return earlier.
    GameWorld::spawnTotal = wadd(GameWorld::spawnTotal, 1);
}

void readSpawner(const Record& r, int32_t type) {
    std::vector<int32_t> codes;
    // A cursor over the part whose place depends on the type and the number of colours. Each step
    // below moves it past what it has read, so the order of the steps is the layout of the record.
    size_t q = 12;
    if (type == 3) {
        // Type 3 has one colour where the other types have their count, so its tail starts at
        // offset 12 without a list.
        codes.push_back(r.s8(11));
    } else {
        const int32_t c = std::max(r.s8(11), 0);
        for (int32_t i = 0; i < c; ++i) codes.push_back(r.s8(12 + size_t(i)));
        q += size_t(c);
    }
    // Guarded: spawners past the tenth are read and ignored.
    if (GameWorld::spawnerCount >= GameWorld::MAX_SPAWNERS) return;
    // The same index serves spawners, spawnerInitialCounts, spawnerColours and spawnerEntities,
    // which have to stay in step.
    const int32_t k = GameWorld::spawnerCount;
    std::array<int32_t, GameWorld::SPAWNER_FIELDS>& row = GameWorld::spawners[size_t(k)];
    row = {};
    row[0] = wadd(r.cell(1), tenths(r.s8(5)));
    row[1] = wadd(r.cell(2), tenths(r.s8(6)));
    row[2] = r.size(3);
    row[3] = r.size(4);
    // Both take the stored period; a period of 0 in both is also how a spawner without its body is
    // kept idle below.
    row[4] = row[5] = r.u16(7);
    row[6] = 0;
    GameWorld::spawnerInitialCounts[size_t(k)] = r.s8(9);
    row[15] = r.s8(10);
    // Guarded: a code that is no entity kind is dropped.
    std::erase_if(codes, [](int32_t c) { return c < 0 || c > LAST_KIND; });
    GameWorld::spawnerColours[size_t(k)] = std::move(codes);

    switch (type) {
        case 3:
            row[7] = r.s8(q);
            row[8] = r.s8(q + 1);
            row[14] = 1;
            q += 2;
            break;
        case 4:
            row[14] = 3;
            row[7] = wmul(r.s8(q), 4);
            // Type 4 keeps its own start point here and a second point in places 10 and 11, so it
            // has two ends to work with.
            row[8] = row[0];
            row[9] = row[1];
            row[10] = r.cell(q + 1);
            row[11] = r.cell(q + 2);
            row[12] = r.s8(q + 3);
            q += 4;
            break;
        case 5:
            row[14] = 2;
            // The byte is signed, so after the lower bound the factor lies between 64 and 127.
            row[7] = std::max(MIN_LINK_FACTOR, r.s8(q));
            row[12] = r.s8(q + 1);
            q += 2;
            break;
        default:
            break;
    }
    // Type 4 has no such bytes in its record and already uses places 10 and 11 for its second
    // point.
    if (type != 4) {
        row[10] = r.s8(q);
        // The larger of the two bytes, so place 13 is never below place 10: bytes 5 and 3 give 5
        // in both, bytes 3 and 5 give 3 and 5.
        row[13] = std::max(r.s8(q), r.s8(q + 1));
        row[11] = r.u16(q + 2);
        q += 4;
    }
    if (type == 4 || type == 5) {
        Entity* body = spawn(Entity::TYPE_CIRCLE, BODY_MASS);
        if (body) {
            body->setPosition(row[0], row[1]);
            body->kind = Entity::KIND_ANCHOR;
            // Bit 0 fixes the body, and the rest must be exactly 1 for the default flag: 1 is
            // fixed alone, 2 default alone, 3 both.
            const int32_t f = r.s8(q);
            body->setFlags(Entity::FLAG_FIXED, (f & 1) == 1);
            body->setFlags(Entity::FLAG_DEFAULT, sar(f, 1) == 1);
            GameWorld::spawnerEntities[size_t(k)] = EntityPool::handleOf(body);
        } else {
            // Guarded: a spawner whose body the full pool refused never
            // spawns: no initial bubbles, no period.
            GameWorld::spawnerInitialCounts[size_t(k)] = 0;
            row[4] = row[5] = 0;
        }
        (type == 4 ? GameWorld::hasType4Spawner : GameWorld::hasType5Spawner) = true;
    }
    // Raised after the row is complete, and also when the body was refused, so that an idle
    // spawner keeps its place.
    GameWorld::spawnerCount = k + 1;
}

void readWall(const Record& r) {
    Entity* e = spawn(Entity::TYPE_RECTANGLE, WALL_MASS);
    if (!e) return;
    e->setPosition(wadd(r.cell(1), tenths(r.s8(5))), wadd(r.cell(2), tenths(r.s8(6))));
    // For a rectangle, radius holds the width; height has its own field. The other rectangle
    // readers follow the same rule.
    e->radius = extent(r.s8(3));
    e->height = extent(r.s8(4));
    e->blocksShots = r.s8(7) == 1;
    e->strength = r.u16(8);
}

// A rectangle (teleporter or sink) at cells +1, +2 of size +3, +4.
Entity* readCellRectangle(const Record& r) {
    Entity* e = spawn(Entity::TYPE_RECTANGLE, WALL_MASS);
    if (!e) return nullptr;
    e->setPosition(r.cell(1), r.cell(2));
    e->radius = extent(r.s8(3));
    e->height = extent(r.s8(4));
    return e;
}

void readTeleporter(const Record& r) {
    Entity* e = readCellRectangle(r);
    if (!e) return;
    // There is one teleporter handle, so a second record of this type replaces the first, exit
    // included.
    GameWorld::teleporter = EntityPool::handleOf(e);
    GameWorld::teleportExitX = r.cell(5);
    GameWorld::teleportExitY = r.cell(6);
    GameWorld::teleportExitW = extent(r.s8(7));
    GameWorld::teleportExitH = extent(r.s8(8));
    GameWorld::teleportExitMode = r.s8(9);
}

void readSink(const Record& r, Places& places) {
    // Records past the header's count are read and ignored.
    if (places.sinks <= 0) return;
    Entity* e = readCellRectangle(r);
    if (!e) return;
    // Taken after the spawn succeeded, so a refused sink uses up no place.
    places.sinks -= 1;
    GameWorld::sinks[size_t(places.sinks)] = EntityPool::handleOf(e);
}

void readObjectGroup(const Record& r, Places& places) {
    // Records past the header's count are read and ignored. Guarded: so
    // are those after a record that replaced the header's array, which has
    // no group places.
    if (places.groups <= 0 || !places.groupArray) return;
    const int32_t shape = r.s8(7);
    // Guarded: the view has two world shapes.
    if (shape != 0 && shape != 1) return;
    const int32_t x = wadd(r.cell(1), tenths(r.s8(5))), y = wadd(r.cell(2), tenths(r.s8(6)));
    const int32_t targetX = wadd(wadd(r.size(3), tenths(r.s8(5))), 8);
    const int32_t targetY = wadd(wadd(r.size(4), tenths(r.s8(5))), 8);
    // Unlike a sink, a group uses up its place before its circles are spawned, so a pool that
    // fills midway leaves the rest of the group's places empty.
    places.groups -= 1;
    // Each group owns three places whatever its number of circles: with 2 groups, the first record
    // read fills places 3 to 5 and the second 0 to 2.
    const size_t base = 3 * size_t(places.groups);
    const int32_t circles = std::min(MAX_GROUP_CIRCLES, GameWorld::view->spriteFrameValue(shape, 0, 4));
    for (int32_t i = 0; i < circles; ++i) {
        Entity* e = spawn(Entity::TYPE_CIRCLE, BODY_MASS);
        if (!e) return;
        e->setPosition(x, y);
        e->radius = div32(GameWorld::view->spriteFrameValue(shape, i, 2), 2);
        fixAsObject(*e, Entity::KIND_LEVEL_OBJECT, OBJECT_STRENGTH);
        // A circle has no height of its own to keep, so the field carries the shape number here.
        e->height = shape;
        const size_t place = base + size_t(i);
        GameWorld::levelObjects[place] = EntityPool::handleOf(e);
        GameWorld::objectTargets[2 * place] = targetX;
        GameWorld::objectTargets[2 * place + 1] = targetY;
    }
}

void readChain(const Record& r, Places& places) {
    // Remembered before the chain is spawned, so that the loop below touches the new nodes alone.
    const int32_t first = EntityPool::entityCount;
    EntityPool::spawnChain(wadd(r.cell(1), 8), wadd(r.cell(2), 8), r.cell(3), r.cell(4), r.s8(6));
    GameWorld::chainParam = r.s8(5);
    // The nodes took the pool's next places. Guarded: a full pool ends the
    // chain early, and the level objects are the nodes made.
    GameWorld::levelObjects.clear();
    for (int32_t i = first; i < EntityPool::entityCount; ++i) {
        Entity& node = *EntityPool::entities[size_t(i)];
        node.kind = Entity::KIND_LEVEL_OBJECT;
        GameWorld::levelObjects.push_back(EntityPool::handleOf(&node));
    }
    GameWorld::levelObjectCount = int32_t(GameWorld::levelObjects.size());
    places.groupArray = false;
    GameWorld::chainTargetX0 = r.cell(7);
    GameWorld::chainTargetY0 = r.cell(8);
    GameWorld::chainTargetX1 = r.cell(9);
    GameWorld::chainTargetY1 = r.cell(10);
}

// Record types 12 (a ring circle) and 13 (an arena).
void readRing(const Record& r, int32_t type, Places& places) {
    Entity* e = spawn(type, BODY_MASS);
    if (!e) return;
    e->setPosition(r.cell(1), r.cell(2));
    GameWorld::radiusStart = wmul(r.u16(3), 8);
    GameWorld::radiusEnd = wmul(r.u16(5), 8);
    // An arena starts with the difference of the two radii, a ring circle with the full start
    // radius.
    e->radius = type == Entity::TYPE_CIRCLE ? GameWorld::radiusStart
                                            : wsub(GameWorld::radiusStart, GameWorld::radiusEnd);
    fixAsObject(*e, Entity::KIND_LEVEL_OBJECT, OBJECT_STRENGTH);
    setLevelObjects({e}, places);
}

void readArenaPair(const Record& r, Places& places) {
    Entity* a = spawn(Entity::TYPE_ARENA, BODY_MASS);
    if (!a) return;
    a->setPosition(r.cell(1), r.cell(2));
    fixAsObject(*a, Entity::KIND_LEVEL_OBJECT, SPECIAL_STRENGTH);
    GameWorld::specialTargetX = r.cell(3);
    GameWorld::specialTargetY = r.cell(4);
    GameWorld::wobbleRate = int8_t(r.s8(5));
    GameWorld::specialBubbleCap = r.u16(6);
    GameWorld::headOffset = int8_t(r.s8(8));
    // The byte counts steps of 4 pixels: 20 gives a radius of 80. The circle below is placed and
    // sized from this value, so it has to be set first.
    a->radius = GameWorld::headOffset * 4;
    Entity* b = spawn(Entity::TYPE_CIRCLE, BODY_MASS);
    if (b) {
        // One radius from the arena's centre along y, which puts the circle's centre on the
        // arena's edge.
        b->setPosition(px(*a), wadd(py(*a), a->radius));
        // The byte is a fraction of 128 of the arena's radius: 64 with a radius of 80 gives 5120
        // >> 7 = 40.
        b->radius = sar(wmul(r.s8(9), a->radius), 7);
        b->setFlags(Entity::FLAG_FIXED, true);
        b->kind = Entity::KIND_LEVEL_OBJECT;
    }
    setLevelObjects({a, b}, places);
    readTimedRule(r.s8(10), true);
}

void readBlock(const Record& r, Places& places) {
    Entity* e = spawn(Entity::TYPE_RECTANGLE, BODY_MASS);
    if (!e) return;
    const int32_t w = extent(r.s8(5)), h = extent(r.s8(6));
    // The record names the middle, so half the size is taken off: a block 3 cells wide at cell 5
    // starts at 88 - 24 = 64.
    e->setPosition(wsub(r.cell(1), w / 2), wsub(r.cell(2), h / 2));
    e->radius = w;
    e->height = h;
    fixAsObject(*e, Entity::KIND_NODE, SPECIAL_STRENGTH);
    e->setFlags(Entity::FLAG_DEFAULT, true);
    GameWorld::specialTargetX = r.cell(3);
    GameWorld::specialTargetY = r.cell(4);
    GameWorld::wobbleRate = int8_t(r.s8(7));
    GameWorld::specialBubbleCap = r.u16(8);
    setLevelObjects({e}, places);
    readTimedRule(r.s8(10), true);
}

void readSegments(const Record& r, Places& places) {
    GameWorld::specialStartX = r.cell(1);
    GameWorld::lapTopY = r.cell(2);
    GameWorld::specialTargetX = r.cell(3);
    GameWorld::specialTargetY = r.cell(4);
    GameWorld::segmentColours = std::clamp(r.s8(5), 1, 6);
    GameWorld::wobbleRate = int8_t(r.s8(6));
    GameWorld::segmentCount = r.u16(7);
    readTimedRule(r.s8(9), false);
    // Cleared before the spawn so that it also holds on the path without a head, where the list
    // ends up empty.
    places.groupArray = false;
    Entity* head = spawn(Entity::TYPE_CIRCLE, BODY_MASS);
    // Guarded: without its head there is no body of segments.
    if (!head) {
        GameWorld::levelObjects.clear();
        GameWorld::levelObjectCount = 0;
        return;
    }
    head->setFlags(Entity::FLAG_FIXED, true);
    head->radius = wmul(r.s8(10), 8);
    head->kind = Entity::KIND_NODE;
    // One place for the head and one for each segment, empty at first. refillSegments is called
    // after the list has its size and its head.
    GameWorld::levelObjects.assign(size_t(GameWorld::segmentCount) + 1, EntityHandle{});
    GameWorld::levelObjects[0] = EntityPool::handleOf(head);
    GameWorld::levelObjectCount = GameWorld::segmentCount + 1;
    GameWorld::refillSegments(true);
}

void readArenaWithCircle(const Record& r, Places& places) {
    Entity* a = spawn(Entity::TYPE_ARENA, BODY_MASS);
    if (!a) return;
    GameWorld::specialStartX = r.cell(1);
    GameWorld::lapTopY = r.cell(2);
    GameWorld::specialTargetX = r.cell(3);
    GameWorld::specialTargetY = r.cell(4);
    GameWorld::wobbleRate = int8_t(r.s8(5));
    readTimedRule(r.s8(6), false);
    GameWorld::headOffset = int8_t(r.s8(8));
    const int32_t radius = GameWorld::headOffset * 4;
    // Raised by its radius, so that the arena's edge and not its centre lies on lapTopY: with
    // lapTopY 200 and a radius of 40 the centre is at 160.
    a->setPosition(GameWorld::specialStartX, wsub(GameWorld::lapTopY, radius));
    fixAsObject(*a, Entity::KIND_LEVEL_OBJECT, SPECIAL_STRENGTH);
    a->radius = radius;
    Entity* b = spawn(Entity::TYPE_CIRCLE, BODY_MASS);
    if (b) {
        b->radius = wmul(r.s8(9), 8);
        b->setFlags(Entity::FLAG_FIXED, true);
        b->kind = Entity::KIND_NODE;
        b->setFlags(Entity::FLAG_DEFAULT, false);
    }
    setLevelObjects({a, b}, places);
    GameWorld::specialBubbleCap = r.u16(10);
}

void readSpawnArea(const Record& r, Places& places) {
    // Records past the header's count are read and ignored.
    if (places.areas <= 0) return;
    places.areas -= 1;
    // Stays valid through the record because the array got its full size from the header and is
    // not resized while records are read.
    int32_t* b = &GameWorld::spawnAreas[size_t(places.areas) * GameWorld::SPAWN_AREA_FIELDS];
    b[20] = r.s8(1);
    b[0] = r.s8(2);
    b[2] = r.s8(3) == 0 ? 1 : r.s8(3);
    // A stored 0 counts as 1 here and in the field above, so neither is ever 0: 0 gives 50 and 2
    // gives 100.
    b[1] = wmul(r.s8(4) == 0 ? 1 : r.s8(4), 50);
    const int32_t points = std::clamp(r.s8(5), 0, MAX_PATH_POINTS);
    for (int32_t i = 0; i < points; ++i) {
        // The points fill the fields 3 to 12 as x, y pairs; five points are the most that fit
        // before field 17.
        b[3 + 2 * i] = r.size(6 + 2 * size_t(i));
        b[4 + 2 * i] = r.size(7 + 2 * size_t(i));
    }
    b[17] = -1;
    // The current position starts on the first point. Without points it is 0, 0, as the array was
    // filled with zeros.
    b[18] = b[3];
    b[19] = b[4];
}

// A chance of 30 is kept as 70; anything below 0 counts as 0 and gives 100.
int32_t skipChance(const Record& r) { return 100 - std::clamp(r.s8(1), 0, 100); }

void readRecord(const Record& r, int32_t slot, Places& places) {
    const uint8_t type = r.data[r.at];
    switch (type) {
        case 0: readProperties(r, slot); break;
        case 1: readBubble(r); break;
        case 2:
        case 3:
        case 4:
        case 5: readSpawner(r, type); break;
        case 6: readWall(r); break;
        case 8: readTeleporter(r); break;
        case 9: readSink(r, places); break;
        case 10: readObjectGroup(r, places); break;
        case 11: readChain(r, places); break;
        case 12: readRing(r, Entity::TYPE_CIRCLE, places); break;
        case 13: readRing(r, Entity::TYPE_ARENA, places); break;
        case 14:
            // Types 14 and 15 fill the same four fields in different units: here the rate is in
            // hundreds and the threshold is taken as stored, there the rate is in cells and the
            // threshold is a quarter of the byte.
            GameWorld::tiltRate = wmul(r.s8(1), 100);
            GameWorld::tiltThreshold = r.s8(2);
            GameWorld::tiltParamH = r.size(3);
            GameWorld::tiltParamI = r.size(4);
            break;
        case 15:
            GameWorld::tiltRate = r.size(1);
            // Times 16 and then down by 64 leaves a quarter: a stored 20 gives 320 >> 6 = 5.
            GameWorld::tiltThreshold = sar(wmul(r.s8(2), 16), 6);
            GameWorld::tiltParamH = r.size(3);
            GameWorld::tiltParamI = r.size(4);
            break;
        case 16: readArenaPair(r, places); break;
        case 17: readBlock(r, places); break;
        case 18: readSegments(r, places); break;
        case 19: readArenaWithCircle(r, places); break;
        case 21: GameWorld::fadeRadius = r.s8(1); break;
        case 22:
            GameWorld::dangerZone = {r.size(1), r.size(2), extent(r.s8(3)), extent(r.s8(4))};
            GameWorld::dangerAnyBubble = r.s8(5) == 1;
            break;
        case 23: readSpawnArea(r, places); break;
        case 24: GameWorld::multicolourSkip = skipChance(r); break;
        case 25: GameWorld::kind9Skip = skipChance(r); break;
        case 26: GameWorld::kind10Skip = skipChance(r); break;
        default:
            // 7, 20 and every type above 26 do nothing.
            break;
    }
}

// Guarded: every read of the level data is checked. A slot whose table
// entry or header lies outside the data, or a record that runs past it,
// ends the load there with one line naming the slot and the offset; what
// the records before it built stays.
bool cutShort(int32_t slot, int64_t offset) {
    // The result is always false, so that readSlot can report and leave in one statement.
    lang::writeStderrLine("Level data: slot " + std::to_string(slot) + " ends early at offset " +
                          std::to_string(offset));
    return false;
}

bool readSlot(const Bytes& data, int32_t slot) {
    if (slot < 0 || slot >= GameWorld::LEVEL_DATA_SLOTS) return cutShort(slot, 0);
    // The table starts at byte 1 with four bytes for each slot, so the entry of slot 3 is at
    // offset 13.
    const size_t entry = 4 * size_t(slot) + 1;
    if (entry + 4 > data.size()) return cutShort(slot, int64_t(entry));
    // The stored offset counts from a point that moves with the slot, so four bytes for each slot
    // are added: a stored 100 for slot 3 means 112. The sum is made in 64 bits and cannot wrap
    // past the check below.
    const int64_t start = int64_t(int32_t(lang::readU32BE(&data[entry]))) + 4 * int64_t(slot);
    if (start < 0 || start + int64_t(HEADER_BYTES) > int64_t(data.size())) return cutShort(slot, start);
    const size_t s = size_t(start);

    GameWorld::levelWidth = extent(lang::sbyte(data[s + 5]));
    GameWorld::levelHeight = extent(lang::sbyte(data[s + 6]));
    Places places;
    if (const int32_t m = lang::sbyte(data[s + 7]); m > 0) {
        // Sized before the records are read, because readSink stores by index.
        GameWorld::sinks.assign(size_t(m), EntityHandle{});
        GameWorld::sinkCount = m;
        places.sinks = m;
    }
    if (const int32_t t = lang::sbyte(data[s + 8]); t > 0) {
        GameWorld::levelObjects.assign(3 * size_t(t), EntityHandle{});
        GameWorld::levelObjectCount = 3 * t;
        // Two numbers for each of the three places of a group, which keeps the targets parallel to
        // levelObjects.
        GameWorld::objectTargets.assign(6 * size_t(t), 0);
        places.groups = t;
        places.groupArray = true;
    }
    if (const int32_t a = lang::sbyte(data[s + 9]); a > 0) {
        GameWorld::spawnAreas.assign(size_t(a) * GameWorld::SPAWN_AREA_FIELDS, 0);
        GameWorld::spawnAreaCount = a;
        places.areas = a;
    }
    const int32_t records = data[s + 10] << 8 | data[s + 11];

    size_t at = s + HEADER_BYTES;
    for (int32_t i = 0; i < records; ++i) {
        const std::optional<size_t> length = recordLength(data, at);
        if (!length) return cutShort(slot, int64_t(at));
        readRecord(Record{data, at}, slot, places);
        // Moves by the checked length and not by what a reader used, so ignored and refused
        // records are stepped over whole.
        at += *length;
    }
    return true;
}

}  // namespace

bool GameWorld::loadLevel(const std::vector<uint8_t>& data, int32_t slot) {
    // A special level replaces the requested slot, and it is this slot that a cut-short message
    // names.
    const int32_t loaded = StoryScreen::specialLevel ? INTRO_SLOT : slot;
    multicolourSkip = kind9Skip = kind10Skip = 0;
    levelObjectCount = 0;
    levelObjects.clear();
    objectTargets.clear();
    spawnAreaCount = 0;
    spawnAreas.clear();
    dangerFlag = false;
    dangerZone[2] = dangerZone[3] = 0;
    const bool whole = readSlot(data, loaded);
    // Runs for a cut-short slot as well, since what was built before the cut stays in play; the
    // caller learns of it from the result.
    postLoadSetup();
    return whole;
}

void GameWorld::postLoadSetup() {
    if (spawnAreaCount > 0)
        for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
            // Done after the whole slot is read, because a bubble's record may come before that of
            // its spawn area.
            Entity& e = *EntityPool::entities[size_t(i)];
            if (e.spawnAreaId != 0) rideSpawnArea(e);
        }
    if (levelMode == 12) {
        specialPhase = -1;
        advanceSpecialPhase();
    }
    if (isSpecialLevelMode()) updateSpecialLevel(0);
    updateCameraTarget();
}

void GameWorld::computeLevelTiming() {
    // Guarded: in 64 bits, so that a stored 0 (never, INT32_MAX seconds)
    // gives no timed advance instead of a wrapped negative one.
    const int64_t interval = timeInterval != 0 ? timeInterval : 1;
    // With 30 seconds and an interval of 50 ms this is 600 steps, and each moves 65536 / 600 =
    // 109.
    int64_t steps = int64_t(advanceSeconds) * 1000 / interval;
    // Less than one interval would give 0 steps and a division by zero; as one step it makes a
    // full advance at once.
    if (steps == 0) steps = 1;
    moveSize = int32_t(65536 / steps);
    // A 0 here can come only from outside the loader, which stores never.
    advancePerShot = shotsPerAdvance != 0 ? div32(65536, shotsPerAdvance) : 0;
    // Ten shots' worth of advance shared out by the divisor: 8 shots per advance give 8192, and a
    // divisor of 20 makes that 81920 / 20 = 4096.
    moveOnPop = popDivisor != 0 ? div32(wmul(advancePerShot, 10), popDivisor) : 0;
}

bool GameWorld::isPowerUpUnlocked(int32_t kind) {
    for (const auto& row : TuningTables::powerUpUnlocks) {
        // A row holds world, level and kind. The first row of the kind decides; a kind without a
        // row stays locked.
        if (row[2] != kind) continue;
        const int32_t reach = lastUnlockedWorld();
        // A world before the last unlocked one is enough by itself and a later one is not. In the
        // same world, the level must be below the number of open ones: level 2 needs at least 3
        // open.
        if (row[0] != reach) return row[0] < reach;
        return row[1] < countOpenLevels(reach);
    }
    return false;
}

int32_t GameWorld::ringRadius() {
    // A straight line in 16.16 progress: from 200 to 80 at half way, 32768, it is 200 - 60 = 140.
    // Progress 0 gives radiusStart and 65536 gives radiusEnd.
    return wsub(radiusStart, sar(wmul(wsub(radiusStart, radiusEnd), specialProgress), 16));
}

}  // namespace world
