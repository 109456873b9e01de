// Static bounds that a stage can end, read from the stage as the game's
// level start builds it (no play): a pop goal within what its bubbles and
// spawners can ever give, enough shots for the goal of a stage of limited
// shots, and riders of the moving spawn areas that stay on the field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/Lang.h"

namespace content {

// Loads slot `slot` of `data` with the game's loader after emptying the
// tables a level start empties (the pools, the spawners, the sinks, the
// power-up list); false when it does not load whole.
bool loadSlotAfresh(const lang::Bytes& data, int32_t slot);

// Why stage `stage` of level `level` of world `world` can never end, one
// line each; empty when nothing is wrong (also for a slot that does not
// load: the loader's check tells that). The stage is loaded into the
// world's class-level state, which the caller resets.
//
// - Level kinds 0 and 3 end with the field empty once more bubbles have
//   popped than the goal (level mode 10: as many); without a spawner the
//   bubbles the stage places are all there is (modes 8, 9 and 12 end by
//   their own rules and are not bounded here).
// - Level kinds 1 and 2 end when their shots are spent; their pop goal is
//   what the shots must reach. Without a spawner the pops are the bubbles
//   the stage places and the shots that land and are popped later (each
//   but the last), so a goal above the bubbles needs that many shots more.
//   A stage of level kind 1 whose list holds only the beam sweep never
//   spends a shot.
// - In level kinds 0 and 3 no spawner that links its bubbles to its body
//   (a group or a travelling one) may list the splitter's code: a splitter
//   left hanging from the body when the spawner stops can never be cut
//   loose, and the bubbles it sheds keep the field from emptying.
// - A rider of a spawn area is carried by the area's offset from its first
//   point: a fixed one must stay on the field at every point of the path;
//   a loose one is pushed on by that offset every tick until the field's
//   edge stops it, and leaves the field once the offset is larger than its
//   radius.
std::vector<std::string> stageEndFaults(const lang::Bytes& data, int32_t world, int32_t level, int32_t stage);

// stageEndFaults of every stage of every level, each line led by the stage
// ("world 0 level 4 stage 1 (slot 7): ..."; levels and stages from 1).
std::vector<std::string> stagesThatCannotEnd(const lang::Bytes& data);

}  // namespace content
