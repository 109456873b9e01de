// The game's one time source: monotonic milliseconds. The frame clock of
// LoopingMidlet reads it, and so do the menu engine's loading budget and the
// in-game controller's pacing, so that a test that replaces it drives them
// all from one fake time.
#pragma once

#include <cstdint>
#include <functional>

namespace kit {

class GameClock {
public:
    // Milliseconds of a monotonic clock, or of the source a test installed.
    // Any thread; a source is replaced while other threads read it.
    static int64_t nowMillis();

    // Tests only: readings come from source (an empty function restores the
    // monotonic clock). A reading in progress on another thread finishes on
    // the source it started with.
    static void setForTests(std::function<int64_t()> source);
    static void resetForTests();
};

}  // namespace kit
