#include <gtest/gtest.h>

#include "host/PresentPacer.h"

using host::PresentPacer;

namespace {

// Presents n frames as soon as each is due, starting at t; returns the time
// after the last.
int64_t presentWhenDue(PresentPacer& p, int64_t t, int n, int64_t frameMicros) {
    for (int i = 0; i < n; ++i) {
        t += p.microsUntilDue(t);
        p.presented(t);
        t += frameMicros;
    }
    return t;
}

}  // namespace

TEST(PresentPacer, WithoutVsyncPresentationsFollowTheRefreshPeriod) {
    struct Case {
        int reportedHz;
        int64_t periodMicros;
    };
    for (Case c : {Case{60, 16666}, Case{0, 16666}, Case{-1, 16666}, Case{75, 13333}, Case{144, 6944}}) {
        SCOPED_TRACE(c.reportedHz);
        PresentPacer p;
        p.reset(c.reportedHz, false);
        EXPECT_TRUE(p.pacing());
        EXPECT_EQ(p.periodMicros(), c.periodMicros);
        EXPECT_EQ(p.microsUntilDue(1000), 0);  // the first is due at once
        // A game that makes frames in 1 ms: 10 seconds' worth of frames take
        // 10 seconds (to within one period), never less.
        const int frames = 10 * 1'000'000 / int(c.periodMicros);
        const int64_t end = presentWhenDue(p, 1000, frames, 1000);
        EXPECT_GE(end - 1000, (frames - 1) * c.periodMicros);
        EXPECT_LE(end - 1000, frames * c.periodMicros + 1000);
    }
}

TEST(PresentPacer, DueTimeIsRoundedUpToWholeMilliseconds) {
    PresentPacer p;
    p.reset(60, false);
    p.presented(0);
    EXPECT_EQ(p.microsUntilDue(0), 16666);
    EXPECT_EQ(p.millisUntilDue(0), 17);
    EXPECT_EQ(p.millisUntilDue(16000), 1);
    EXPECT_EQ(p.millisUntilDue(16666), 0);
    EXPECT_EQ(p.millisUntilDue(20000), 0);
}

TEST(PresentPacer, LateFrameRestartsTheScheduleInsteadOfBursting) {
    PresentPacer p;
    p.reset(60, false);
    p.presented(0);
    p.presented(500'000);  // half a second late: the next is a period later
    EXPECT_EQ(p.microsUntilDue(500'000), 16666);
    // A little late: the next keeps the cadence.
    p.presented(520'000);
    EXPECT_EQ(p.microsUntilDue(520'000), 500'000 + 2 * 16666 - 520'000);
}

TEST(PresentPacer, VsyncIsTrustedWhileItHoldsPresentationsBack) {
    PresentPacer p;
    p.reset(60, true);
    // The renderer's vsync blocks each presentation for about a period.
    presentWhenDue(p, 0, 200, 16667);
    EXPECT_FALSE(p.pacing());
    EXPECT_EQ(p.microsUntilDue(10'000'000), 0);
}

TEST(PresentPacer, VsyncThatPresentsFasterThanTwiceTheRefreshIsPacedHere) {
    PresentPacer p;
    p.reset(60, true);
    int64_t t = presentWhenDue(p, 0, PresentPacer::VSYNC_CHECK_FRAMES, 2000);
    EXPECT_FALSE(p.pacing());  // not enough frames seen yet
    t = presentWhenDue(p, t, 1, 2000);
    EXPECT_TRUE(p.pacing());
    EXPECT_GT(p.microsUntilDue(t), 0);
    // A new renderer is trusted again.
    p.reset(60, true);
    EXPECT_FALSE(p.pacing());
}

TEST(PresentPacer, ALeftOutPresentationWaitsARefreshPeriodEvenWithVsync) {
    for (bool vsync : {true, false}) {
        SCOPED_TRACE(vsync);
        PresentPacer p;
        p.reset(60, vsync);
        p.presented(0);
        // Nothing new to show: no vsync holds the next request back, the
        // pacer does.
        p.skipped(20000);
        EXPECT_EQ(p.microsUntilDue(20000), 16666 + 16666 - 20000);
        EXPECT_EQ(p.microsUntilDue(33332), 0);
        // A game whose picture stays still: a request a period, not more.
        const int64_t end = [&] {
            int64_t t = 33332;
            for (int i = 0; i < 60; ++i) {
                t += p.microsUntilDue(t);
                p.skipped(t);
                t += 100;
            }
            return t;
        }();
        EXPECT_GE(end - 33332, 59 * 16666);
        p.presented(end);
        if (vsync) {
            EXPECT_EQ(p.microsUntilDue(end + 1), 0);  // vsync paces presentations again
        }
    }
}
