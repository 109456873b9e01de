// Small levels written with the content library's level writer, for the
// world's tests, the play tests and the loader's fuzz corpus. Each is one
// slot of level data; levelData() puts it into a whole 65-slot table.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content/Levels.h"
#include "content/Texts.h"

namespace testsupport::levels {

// The sample levels' field: the screen's width and a little more than its
// height (25 x 19 cells), the launcher on row 16, the view the whole field;
// the properties of such a level of kind `kind`, otherwise as written.
constexpr int32_t SCREEN_COLUMNS = 25, SCREEN_ROWS = 19;
content::LevelProperties screenField(int32_t kind = 0);

// A level in slot `slot` of otherwise empty level data.
lang::Bytes levelData(const content::LevelWriter& level, int32_t slot = 1);

// A: a field to clear. Level kind 0, mode 0, 25 x 30 cells; two anchored
// rows of bubbles of colours 1 and 2 hung from three fixed anchors, the
// launcher at the bottom; no spawner, pop goal 6.
content::LevelWriter clearTheField();
// B: a group-fed spawner (record 5) whose body hangs at the top centre and
// whose bubbles link into a chain; one initial bubble, colours 3 and 4.
content::LevelWriter groupSpawner();
// C: a danger rectangle over the lower field that a resting anchored
// cluster already overlaps (any bubble counts), so the level fails.
content::LevelWriter dangerFails();
// D: two stages in slots 1 and 2 (world 0, level 0), kinds 0, four bubbles
// each, told apart by their colours (1 in the first stage, 5 in the second).
lang::Bytes twoStages();

// F: few shots. Level kind 1 (15 shots, the clock starts with the first
// fire action): a row of anchored bubbles of colours 3 and 4, a field-fed
// spawner at the top (cells 12, 2) every 250 ms with colours 3 and 4, and
// the power-up list {6}, so that the level arms the burst at its start.
content::LevelWriter fewShots();
// G: fading pops. Level kind 2 (7 shots) with a fade radius of 20: two
// anchored rows of colours 1 and 2.
content::LevelWriter fadingPops();
// H: a tilting floor. Level mode 3 (the level start builds the floor of
// eight blocks) with a tilt record (rate 3, threshold 2): five loose
// bubbles of colour 6 dropped over the left half, so the floor tilts.
content::LevelWriter tiltingFloor();

// E: one record of every type 0 .. 26 and one of type 200, each followed by
// a sentinel bubble: fixed, big, kind sentinelKind(i), at column i + 1,
// row 1, where i is the record's place (0 for record 0, ... 27 for the
// type-200 record). A record read with a wrong length moves or loses the
// sentinels after it. Level mode 0, 60 x 40 cells.
content::LevelWriter everyRecord();
constexpr int32_t EVERY_RECORD_SENTINELS = 28;
inline int32_t sentinelKind(int32_t i) { return i % 6 + 1; }
// The pixel centre of sentinel i.
inline std::array<int32_t, 2> sentinelAt(int32_t i) { return {(i + 1) * 16 + 8, 24}; }
// E's world shape for the object group (record 10), and what the test view
// answers for it: 2 circles, widths 20 and 30.
constexpr int32_t EVERY_RECORD_SHAPE = 1;

// E cut short at every record start and a few bytes into each record, as
// whole level data in slot 1.
std::vector<lang::Bytes> hostileCutsOfEveryRecord();

// One level per special level mode 8 .. 12 with its moving geometry and
// spawners (mode 12: two group spawners and two field spawners).
content::LevelWriter specialLevel(int32_t mode);

// A spawn area of three waypoints (pixels (80, 80), (240, 80), (240, 240)),
// linear, speed 4, pauses of 200 ms, id 1, and a bubble riding it at cell
// (5, 5) (the first waypoint's cell).
content::LevelWriter threeWaypointArea();

// The soft-key commands the play screens bind: 0, 1, 5, 9, 13 and 23 with
// their kinds, each labelled by a text 84.. (labels are not needed).
std::vector<content::Command> softKeyCommands();
// Enters softKeyCommands() into the kit's command table, as the start-up
// loader does from the table resource.
void defineSoftKeyCommands();

}  // namespace testsupport::levels
