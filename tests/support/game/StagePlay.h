// Plays one stage of a level with the scripted player, as a player meets it:
// the level screen's set-up (its loading steps, the play images of the
// stage's world loaded afresh), every level before it completed, the
// stage's colour seed fixed; the intro wait confirmed, the opening camera
// watched, then shots until the stage ends or a limit is reached. While it plays it checks that
// every entity stays within the level's bounds, and once the camera has
// come to rest at the start of play that the field's bubbles are on the
// screen.
//
// A stage is cleared when the game clears it (game mode 4) after at least
// one shot and without a failure. Level kinds 1 and 2 end a stage once its
// shots are spent whatever they hit; there the stage's pop goal, when it
// has one, is what those shots must reach.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedPlayer.h"
#include "TestSupport.h"
#include "game/world/GameWorld.h"
#include "lang/Lang.h"

namespace view {
class GameView;
}

namespace testsupport::play {

class WorldSnapshot;

enum class Outcome {
    Cleared,
    // The stage failed: a bubble too near the launcher, or in the danger zone.
    LauncherLine,
    DangerZone,
    // Level kinds 1 and 2: the shots spent below the pop goal; other kinds:
    // the player's own budget of shots spent.
    ShotsOut,
    // The player's time spent without the stage ending.
    TimeOut,
    // No aim fired a shot for the whole of StageLimits::idleMs.
    NoShotPossible,
    // The stage ended before the first shot.
    NoShotFired,
};
const char* outcomeName(Outcome outcome);

struct StageLimits {
    // Play time (ms) and, in level kinds 0 and 3, shots the player spends
    // on a stage at most.
    int32_t playMs = 180000;
    int32_t shots = 100;
    // Play time (ms) without a shot possible after which it gives up.
    int32_t idleMs = 20000;
};

struct StageResult {
    Outcome outcome = Outcome::TimeOut;
    // Fire actions, and the play time (ms) when the stage ended.
    int32_t shots = 0;
    int32_t playMs = 0;
    int32_t popped = 0;
    int32_t goal = 0;
    // Entities that left the level's bounds, bubbles off the screen when
    // play began: a line for each kind of fault, with its first case.
    std::vector<std::string> faults;
    bool cleared() const { return outcome == Outcome::Cleared; }
};

// The world's stage, level and position in a run.
struct StageId {
    int32_t world = 0, level = 0, stage = 0;
    int32_t slot() const;
    std::string text() const;
};

// The stage that plays `slot` (each slot 1..63 is one stage's); throws
// std::out_of_range for a slot no level plays.
StageId stageOfSlot(int32_t slot);

// The seeds of run k of a stage (both generators).
void seedRun(uint32_t seed);

// A folder with the sample content's view pictures, play texts and menus
// (the soft keys' labels) and `levelData` as the level data, the kit
// pointed at it, the real view in the world and the play screens' soft
// keys; everything put back when it goes.
class PlayBench {
public:
    explicit PlayBench(const lang::Bytes& levelData);
    ~PlayBench();
    PlayBench(const PlayBench&) = delete;
    PlayBench& operator=(const PlayBench&) = delete;

    // Starts the stage as the level screen does and plays it to its end.
    // Each run starts from the bench's state at set-up, so a stage and seed
    // come out the same whatever the bench played before.
    StageResult play(const StageId& id, uint32_t seed, const StageLimits& limits = {},
                     const PlayerOptions& options = {});
    // Starts the stage as the level screen does (mode 3 or 5 follows).
    void start(const StageId& id, uint32_t seed);

    world::GameWorld world{world::GameWorld::Unbuilt{}};
    std::unique_ptr<view::GameView> view;
    // Tried moves over all stages played.
    int64_t simulations = 0;

private:
    TempDir dir_;
    // The play state of the bench when it was set up.
    std::unique_ptr<WorldSnapshot> fresh_;
};

// The entities now out of the level's bounds, by serial, each with a line
// that tells where (the level objects of modes 3, 5 and 8 to 12, which move
// in from a side or stand below the floor, are left out).
std::vector<std::pair<int32_t, std::string>> boundsFaults();
// The field's plain bubbles whose rows are off the screen at the view's
// scroll now ("bubble at level y 310, screen row 640").
std::vector<std::string> offScreenBubbles();

}  // namespace testsupport::play
