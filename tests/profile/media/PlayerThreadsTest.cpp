#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "MediaTestSupport.h"
#include "profile/media/Manager.h"
#include "profile/media/MidiSystem.h"
#include "profile/media/PlayerImpl.h"
#include "profile/media/PlayerImplMP3.h"

using media::Player;
using mediatest::CaptureTest;
using mediatest::waitFor;

namespace {

// These run under the thread sanitizer too. Without a soundfont here;
// MidiSoundFontThreads below loads one (its OpenMP loader threads are
// suppressed in tests/sanitizers/tsan.supp).
class PlayerThreads : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        // The log lines are not what this checks.
        host::Emulator::emuShowDebugInfo = false;
        media::MidiSystem::setSoundFontPaths(std::vector<std::string>{});
    }
    void TearDown() override {
        media::MidiSystem::setSoundFontPaths(std::nullopt);
        CaptureTest::TearDown();
    }
    // Two threads (the game's and the window's, say) start, stop and close
    // the same player at random, with a third stopping all sounds.
    void hammer(Player& p, int rounds) {
        auto body = [&](unsigned seed) {
            std::mt19937 rng(seed);
            for (int i = 0; i < rounds; ++i) {
                switch (rng() % 6) {
                    case 0:
                    case 1: p.start(); break;
                    case 2: p.stop(); break;
                    case 3: p.close(); break;
                    case 4: p.setLoopCount(int(rng() % 5) - 1); break;
                    default: (void)p.getState(); break;
                }
                if (rng() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
            }
        };
        std::thread a(body, 1), b(body, 2);
        std::thread c([&] {
            for (int i = 0; i < rounds / 4; ++i) {
                media::PlayerImplMP3::emuStopAllSounds();
                media::PlayerImpl::emuStopAllSounds();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        a.join();
        b.join();
        c.join();
    }
};

}  // namespace

TEST_F(PlayerThreads, MpegStartStopAndCloseFromTwoThreads) {
    testing::internal::CaptureStdout();  // "Player::close()" is always written
    {
        auto p = media::Manager::createPlayer(mediatest::streamOf(mediatest::fixture("mono22.mp3")), "audio/mpeg");
        hammer(*p, 300);
        p->close();
        EXPECT_EQ(p->getState(), Player::CLOSED);
        // Every run ends and closes its line. The state is PREFETCHED if a
        // run was still draining at the close, CLOSED if none was.
        EXPECT_TRUE(waitFor([&] { return allLinesClosed(); }));
        lang::sleepMillis(20);
        int state = p->getState();
        EXPECT_TRUE(state == Player::PREFETCHED || state == Player::CLOSED) << state;
        // A player that was hammered still plays a whole pass from the start.
        capture->clear();
        p->setLoopCount(1);
        p->start();
        EXPECT_TRUE(waitFor([&] { return p->getState() == Player::PREFETCHED && allLinesClosed(); }));
        auto lines = capture->lineRecords();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_GT(lines[0].bytesWritten, 22050);
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(PlayerThreads, MpegPlayerDroppedWhileAnotherThreadStopsIt) {
    for (int i = 0; i < 20; ++i) {
        auto p = media::Manager::createPlayer(mediatest::streamOf(mediatest::fixture("mono11.mp3")), "audio/mpeg");
        p->setLoopCount(-1);
        p->start();
        std::thread t([p] { p->stop(); });
        p.reset();
        t.join();
    }
    EXPECT_TRUE(waitFor([&] { return allLinesClosed(); }));
}

namespace {

const lang::Bytes kTune = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 14,
                           0, 0xC0, 0, 0, 0x90, 60, 100, 0x10, 60, 0, 0, 0xFF, 0x2F, 0};

}  // namespace

TEST_F(PlayerThreads, MidiStartStopAndCloseFromTwoThreads) {
    ASSERT_FALSE(media::MidiSystem::findSoundFont());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        auto p = media::Manager::createPlayer(mediatest::streamOf(kTune), "audio/midi");
        hammer(*p, 200);
        p->close();
        EXPECT_EQ(p->getState(), Player::CLOSED);
    }
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
}

namespace {
class MidiSoundFontThreads : public PlayerThreads {
protected:
    void SetUp() override {
        PlayerThreads::SetUp();
        media::MidiSystem::setSoundFontPaths(std::nullopt);
    }
};
}  // namespace

TEST_F(MidiSoundFontThreads, StartStopAndCloseFromTwoThreads) {
    if (!media::MidiSystem::findSoundFont()) GTEST_SKIP() << "no soundfont installed";
    testing::internal::CaptureStdout();
    {
        auto p = media::Manager::createPlayer(mediatest::streamOf(kTune), "audio/midi");
        hammer(*p, 60);
        p->close();
        EXPECT_EQ(p->getState(), Player::CLOSED);
    }
    // The player is gone: its sequencers and synthesizers are closed.
    EXPECT_TRUE(waitFor([&] { return allLinesClosed(); }));
    testing::internal::GetCapturedStdout();
}
