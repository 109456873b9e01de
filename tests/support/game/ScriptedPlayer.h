// A player that plays any level with what a player has: the aim, fire and
// the colour swap (the '*' key and a pointer press, as the level screen
// takes them). Before each shot it tries candidate aims, with and without
// the swap, on a copy of the world (WorldSnapshot), follows each shot
// until the field has settled, and fires the one whose outcome it values
// most: the stage cleared, then bubbles popped, then a field that keeps
// clear of the launcher and the danger zone and holds same-colour
// neighbours for later shots. The world is left exactly as it was.
//
//   ScriptedPlayer player(world);
//   for (;;) {
//       player.takeTurn(controls);  // a shot when the field is ready for one
//       world.updateWorld(40);
//   }
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "game/world/GameWorld.h"

namespace testsupport::play {

// One shot: the colours swapped first or not, then a pointer press aiming
// at `angle` (whole 512ths of a turn, 0 straight up, positive to the right).
struct Move {
    int32_t angle = 0;
    bool swap = false;
    friend bool operator==(const Move&, const Move&) = default;
};

struct PlayerOptions {
    // The frame time of the world's ticks, real and tried (ms).
    int32_t frameMs = 40;
    // Aims tried first, every coarseStep steps across the level's limits;
    // then every step around the `refined` best of them.
    int32_t coarseStep = 3;
    int32_t refined = 3;
    // The longest a tried shot is followed (ms).
    int32_t horizonMs = 4000;
    // Each chosen move, its value and the tries, on standard error.
    bool trace = false;
};

// Where the player's inputs go: the level screen's key and pointer
// handlers, or the game's own entry (the MIDlet) in a whole-game run.
class Controls {
public:
    virtual ~Controls() = default;
    // key: a key code (the '*' key for the swap); type: 0 press, 1 release.
    virtual void key(int32_t key, int32_t type) = 0;
    // Screen pixels; type 0 press.
    virtual void pointer(int32_t x, int32_t y, int32_t type) = 0;
};

// The level screen's handlers of the world itself.
class WorldControls final : public Controls {
public:
    explicit WorldControls(world::GameWorld& world) : world_(world) {}
    void key(int32_t key, int32_t type) override { world_.levelKeyEvent(key, type); }
    void pointer(int32_t x, int32_t y, int32_t type) override { world::GameWorld::handlePointer(x, y, type); }

private:
    world::GameWorld& world_;
};

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(world::GameWorld& world, PlayerOptions options = {});

    // Whether the player would shoot before the next tick of frameMs: the
    // stage in play, no menu, the launcher's delay over, no combo counting,
    // the last shot landed and nothing on the field still popping.
    static bool readyToFire(int32_t frameMs);
    // Whether the launcher takes a fire press in the next tick at all
    // (the rules' own test: the delay over and no combo counting).
    static bool takesFire(int32_t frameMs);

    // Whether the tick just run took a fire press (the launcher's delay
    // started again).
    static bool justFired();

    // Once a frame, before the world's next tick: a shot when the field has
    // settled since the last one, or SETTLE_MS after it whenever the
    // launcher takes one; true when it made a move.
    static constexpr int32_t SETTLE_MS = 3000;
    bool takeTurn(Controls& controls);

    // The move it values most, none when no tried move fires a shot (or
    // the pool is full, so that a fire press fires no bubble).
    std::optional<Move> chooseMove();
    // Makes the move: the '*' key pressed and released for the swap, then
    // a pointer press at aimPoint(angle).
    static void makeMove(const Move& move, Controls& controls);
    // A screen point (pixels) at which a pointer press aims at angle: on
    // the screen and above the soft-key bar. None when no such point
    // gives that angle.
    static std::optional<std::pair<int32_t, int32_t>> aimPoint(int32_t angle);
    // The aims a keyboard player may take: the level's limits in whole
    // steps (-128 .. 128 when the level sets none).
    static std::pair<int32_t, int32_t> aimRange();

    const PlayerOptions& options() const { return options_; }
    // Tried moves so far.
    int64_t simulations = 0;

private:
    // The value of the move tried from the state before it, none when it
    // fires nothing.
    std::optional<double> tryMove(const Move& move);

    world::GameWorld& world_;
    PlayerOptions options_;
    // Play time of the last shot seen (ms).
    int32_t lastShotAt_ = 0;
};

}  // namespace testsupport::play
