// A fake kit::GameClock for the scope: installed on construction, the
// monotonic clock restored on destruction. Readings and changes may come
// from different threads (the game loop reads while the test advances).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace kittest {

class FakeGameClock {
public:
    explicit FakeGameClock(int64_t startMillis = 0);
    ~FakeGameClock();
    FakeGameClock(const FakeGameClock&) = delete;
    FakeGameClock& operator=(const FakeGameClock&) = delete;

    // The time without reading it (no step on read).
    int64_t now() const { return state_->now.load(); }
    void set(int64_t millis) { state_->now = millis; }
    void advance(int64_t millis) { state_->now += millis; }
    // Every reading through GameClock first advances the time by stepMillis
    // (0: readings leave it alone), as a clock that runs on between them.
    void advanceOnEveryRead(int64_t stepMillis) { state_->stepOnRead = stepMillis; }
    // Readings through GameClock since construction.
    int64_t readings() const { return state_->readings.load(); }

private:
    // Shared with the installed source, so that a reading in progress on
    // another thread outlives the fake.
    struct State {
        std::atomic<int64_t> now{0};
        std::atomic<int64_t> stepOnRead{0};
        std::atomic<int64_t> readings{0};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kittest
