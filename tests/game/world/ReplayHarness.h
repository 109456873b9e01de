// Replays of whole levels through the world's real entry points: both
// seeds set at each level start, scripted frame times, key presses and
// releases set the input bits as the level screen's key handler does,
// pointer events go to handlePointer, and each tick runs updateWorld
// followed by what the controller does after it (levelEvents and
// worldRequest back to 0). Every tick leaves one trace line: the tick, the
// game mode, the request, the score and a hash of the play state (mode,
// clocks, scores, launcher, power-ups, generators, the entity table).
//
// A replay's trace is compared with one stored under tests/: a normal run
// never writes it; FF_UPDATE_GOLDENS=1 writes a missing or changed one. A
// mismatch names the first differing tick and writes the actual trace
// under the build folder's golden-output/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "game/world/GameWorld.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace worldtest {

struct ScriptedInput {
    enum class Kind { Press, Release, Pointer };
    int32_t tick;
    Kind kind;
    // Press and Release: the normalised key ('2', '4', '5', '6', '8', '*', '#').
    char key = 0;
    // Pointer: screen pixels and the pointer type (0 press, 1 right press, 6 drag).
    int32_t x = 0, y = 0, type = 0;
};

inline ScriptedInput press(int32_t tick, char key) { return {tick, ScriptedInput::Kind::Press, key}; }
inline ScriptedInput release(int32_t tick, char key) { return {tick, ScriptedInput::Kind::Release, key}; }
// A pointer press that aims at level pixel (px, py) and fires: view
// pixels are level pixels doubled, less the view's scroll when the press is
// made.
inline ScriptedInput shootAt(int32_t tick, int32_t px, int32_t py) {
    return {tick, ScriptedInput::Kind::Pointer, 0, 2 * px, 2 * py, 0};
}

struct Script {
    int32_t ticks = 0;
    // Frame times in ms, used in turn.
    std::vector<int32_t> frameTimes = {40};
    std::vector<ScriptedInput> inputs;
};

class Replay {
public:
    Replay();

    // Starts the level in world `world`, level `level` of `data` as the
    // world-select screen does (the run reset, then the level start),
    // with both generators seeded afresh. Leaves a trace line.
    void startLevel(const std::vector<uint8_t>& data, int32_t world, int32_t level);
    // Runs the script's ticks; returns the request of the last tick.
    int32_t run(const Script& script);
    // One tick of dt ms, inputs already applied.
    int32_t tick(int32_t dt);

    void pressKey(char key);
    void releaseKey(char key);

    // Painting: with a screen set, every tick ends with the world's paint
    // into it, as the controller paints after each update. With undoDraws
    // the shared generator is put back after each paint, so that painting
    // leaves the play exactly as it was.
    void paintEveryTick(std::shared_ptr<lcdui::Image> screen, bool undoDraws = false);

    // The hash of the play state now, and of the entity table and links
    // alone. Entity serials count on across levels; they are hashed from
    // the first serial of the level last started.
    static uint64_t stateHash();
    static uint64_t fieldHash();
    static inline int32_t serialBase = 0;

    world::GameWorld world{world::GameWorld::Unbuilt{}};
    std::vector<std::string> trace;
    std::shared_ptr<lcdui::Image> screen;
    std::shared_ptr<lcdui::Graphics> graphics;
    bool undoDraws = false;
    int32_t ticks = 0;
    // The first tick (of this replay's ticks) that saw each game mode.
    std::vector<int32_t> modes;
};

// The trace against the stored one at storedPath (relative to the source tree).
::testing::AssertionResult matchesStoredTrace(const std::vector<std::string>& trace, const std::string& storedPath);

}  // namespace worldtest
