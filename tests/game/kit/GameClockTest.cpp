/*
 * Checks that a fake clock answers GameClock::nowMillis for as long as the fake object lives, and
 * that the monotonic clock is back afterwards. One test counts exact readings on a single thread;
 * the other lets a reader thread call the clock while the test thread advances, replaces and
 * destroys fakes.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "FakeGameClock.h"
#include "game/kit/GameClock.h"
#include "lang/Lang.h"

using kit::GameClock;
using kittest::FakeGameClock;

namespace {

// The real clock: between two readings of the monotonic clock.
void expectRealClock() {
    const int64_t before = lang::monotonicMillis();
    const int64_t now = GameClock::nowMillis();
    EXPECT_LE(before, now);
    EXPECT_LE(now, lang::monotonicMillis());
}

}  // namespace

TEST(GameClock, AFakeReplacesTheClockForItsScope) {
    expectRealClock();
    {
        FakeGameClock clock(1000);
        EXPECT_EQ(GameClock::nowMillis(), 1000);
        clock.advance(25);
        EXPECT_EQ(GameClock::nowMillis(), 1025);
        clock.set(7);
        EXPECT_EQ(GameClock::nowMillis(), 7);
        // From here a reading first adds 3 and then returns, so 7 gives 10 and then 13.
        clock.advanceOnEveryRead(3);
        EXPECT_EQ(GameClock::nowMillis(), 10);
        EXPECT_EQ(GameClock::nowMillis(), 13);
        EXPECT_EQ(clock.now(), 13) << "now() is no reading";
        EXPECT_EQ(clock.readings(), 5);
    }
    expectRealClock();

    GameClock::setForTests([] { return int64_t(42); });
    EXPECT_EQ(GameClock::nowMillis(), 42);
    GameClock::resetForTests();
    expectRealClock();
}

// The game loop reads the clock while the test advances it, and a test may
// end its fake while a reading is in progress.
TEST(GameClockThreads, ReadersSeeEveryAdvanceInOrderWhileFakesComeAndGo) {
    constexpr int64_t STEPS = 2000;
    {
        FakeGameClock clock;
        std::atomic<int> decreases{0};
        lang::Thread reader = lang::startThread(
            [&] {
                // The loop ends only at a reading of 2000 or more, so the join succeeds only if
                // the reader sees the last advance.
                for (int64_t last = 0, now = 0; now < STEPS; last = now) {
                    now = GameClock::nowMillis();
                    if (now < last) ++decreases;
                }
            },
            "reader");
        for (int64_t i = 0; i < STEPS; ++i) clock.advance(1);
        ASSERT_TRUE(reader->join(std::chrono::seconds(10)));
        EXPECT_EQ(decreases.load(), 0);
    }

    std::atomic<bool> done{false};
    std::atomic<int64_t> reads{0};
    lang::Thread reader = lang::startThread(
        [&] {
            while (!done) {
                GameClock::nowMillis();
                ++reads;
            }
        },
        "reader");
    for (int i = 0; i < 200; ++i) {
        FakeGameClock clock(i);
        clock.advanceOnEveryRead(1);
        // The first of these two reads may have begun before this fake was in place; the second
        // starts after it.
        const int64_t goal = reads.load() + 2;
        while (reads.load() < goal) lang::sleepMillis(0);
    }
    done = true;
    ASSERT_TRUE(reader->join(std::chrono::seconds(10)));
    expectRealClock();
}
