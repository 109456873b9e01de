/*
 * Puts a counting source into kit::GameClock; a reading returns the time after its step, so 100
 * with step 5 gives 105.
 */
#include "FakeGameClock.h"

#include "game/kit/GameClock.h"

namespace kittest {

FakeGameClock::FakeGameClock(int64_t startMillis) {
    state_->now = startMillis;
    kit::GameClock::setForTests([state = state_] {
        ++state->readings;
        return state->now += state->stepOnRead.load();
    });
}

FakeGameClock::~FakeGameClock() { kit::GameClock::resetForTests(); }

}  // namespace kittest
