/*
 * Checks the MP3 player made by Manager: its states, log lines, loops, restarts and volume. A
 * started player decodes into a line of the capture back end while the test polls its state, so
 * results are read after waitFor has seen PREFETCHED or closed lines. decodedFrames decodes the
 * same fixture without a player and gives the length that playback is compared with. Tests hold
 * the capture when they need a player caught in the middle of its sound, and clear it when they
 * play more than once and count from zero.
 */
#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "profile/media/Manager.h"
#include "profile/media/MpegAudio.h"
#include "profile/media/PlayerImpl.h"
#include "profile/media/PlayerImplMP3.h"
#include "profile/media/VolumeControlImpl.h"

using media::Player;
using mediatest::CaptureTest;
using mediatest::fixture;
using mediatest::streamOf;
using mediatest::waitFor;

namespace {

// Frames of PCM the decoder gives for a whole fixture.
int64_t decodedFrames(const std::string& name, media::AudioFormat* format = nullptr) {
    auto in = media::AudioInputStream::open(streamOf(fixture(name)));
    media::DecodedAudioStream din(in, in->getFormat());
    if (format) *format = in->getFormat();
    std::vector<uint8_t> buf(4096);
    int64_t bytes = 0;
    // read gives a negative count at the end of the stream, so a zero would not end the loop.
    for (int n; (n = din.read(buf.data(), 4096)) >= 0;) bytes += n;
    // Bytes become frames by the source format: 16-bit stereo takes 4 bytes a frame, so 8192 bytes
    // are 2048 frames.
    return bytes / in->getFormat().frameSize();
}

// Output written after body returns is not caught, so body itself has to wait for playback whose
// log lines are to be checked.
std::string stdoutOf(const std::function<void()>& body) {
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

class PlayerMP3 : public CaptureTest {
protected:
    std::shared_ptr<Player> mp3(const std::string& name = "stereo44.mp3") {
        return media::Manager::createPlayer(streamOf(fixture(name)), "audio/mpeg");
    }
    // Plays to the end and returns the frames captured.
    int64_t playToEnd(Player& p) {
        p.start();
        EXPECT_TRUE(waitFor([&] { return p.getState() == Player::PREFETCHED; }));
        // allLinesClosed also holds when no line was ever opened, so this wait means something
        // only after the player has got through its sound.
        EXPECT_TRUE(waitFor([&] { return allLinesClosed(); }));
        // Counts everything captured since the last clear(), not just this player's sound; a test
        // that plays several times must clear in between.
        return capture->capturedFrames();
    }
};

}  // namespace

TEST_F(PlayerMP3, CreatePlayerDispatchesOnTheExactType) {
    auto mpeg = mp3();
    EXPECT_NE(dynamic_cast<media::PlayerImplMP3*>(mpeg.get()), nullptr);
    // Put together at run time, so the type has to match by its characters and not by being the
    // same literal.
    std::string built = std::string("audio/") + "mpeg";
    EXPECT_NE(dynamic_cast<media::PlayerImplMP3*>(media::Manager::createPlayer(streamOf({}), built).get()), nullptr);
    // Anything but the exact string gives a PlayerImpl, even with MP3 bytes in the stream: other
    // types, the empty string, capitals and a trailing space.
    for (const char* type : {"audio/midi", "audio/wav", "audio/amr", "", "AUDIO/MPEG", "audio/mpeg "}) {
        SCOPED_TRACE(type);
        auto p = media::Manager::createPlayer(streamOf(fixture("stereo44.mp3")), type);
        ASSERT_NE(dynamic_cast<media::PlayerImpl*>(p.get()), nullptr);
        EXPECT_EQ(p->getState(), Player::UNREALIZED);
    }
    EXPECT_EQ(media::Manager::createPlayer("device://midi"), nullptr);
    // The answer is an absent value, which differs from an empty list.
    EXPECT_FALSE(media::Manager::getSupportedContentTypes("http").has_value());
    EXPECT_FALSE(media::Manager::getSupportedProtocols("audio/mpeg").has_value());
    EXPECT_EQ(mpeg->getState(), Player::UNREALIZED);
    EXPECT_EQ(mpeg->getContentType(), "");
    EXPECT_EQ(mpeg->getDuration(), 0);
    EXPECT_EQ(mpeg->setMediaTime(5000), 0);
    EXPECT_FALSE(mpeg->getControls().has_value());
}

TEST_F(PlayerMP3, StateTableAndLogLines) {
    auto p = mp3();
    std::string out = stdoutOf([&] {
        p->realize();
        EXPECT_EQ(p->getState(), Player::REALIZED);
        p->prefetch();
        EXPECT_EQ(p->getState(), Player::PREFETCHED);
        p->deallocate();
        EXPECT_EQ(p->getState(), Player::REALIZED);
        p->setLoopCount(2);
        p->stop();  // never started: stays CLOSED
        EXPECT_EQ(p->getState(), Player::CLOSED);
        // Leaves time for a late state change. After a stop during playback the state moves on to
        // PREFETCHED, but here there is no sound to drain.
        lang::sleepMillis(50);
        EXPECT_EQ(p->getState(), Player::CLOSED);
        p->close();
        EXPECT_EQ(p->getState(), Player::CLOSED);
    });
    // close() also runs stop(), hence the stop line at the end. The two lines without brackets are
    // those printed even when the debug log is off.
    EXPECT_EQ(out,
              "[EMU Player::public void realize()]\n"
              "[EMU Player::public void prefetch()]\n"
              "Player::deallocate()\n"
              "[EMU Player::public void deallocate()]\n"
              "[EMU Player::public void setLoopCount(int loops)]\n"
              "[EMU Player::stop()]\n"
              "Player::close()\n"
              "[EMU Player::close()]\n"
              "[EMU Player::stop()]\n");
    EXPECT_TRUE(capture->lineRecords().empty());
}

TEST_F(PlayerMP3, AlwaysWrittenLinesWithoutDebugLog) {
    // SetUp has switched the debug log on, so it is switched off again before the player is made.
    host::Emulator::emuShowDebugInfo = false;
    auto p = mp3();
    std::string out = stdoutOf([&] {
        p->deallocate();
        p->close();
    });
    EXPECT_EQ(out, "Player::deallocate()\nPlayer::close()\n");
}

TEST_F(PlayerMP3, UndecodableBytesGiveAPlayerThatPlaysNothing) {
    const lang::Bytes garbage[] = {{}, lang::Bytes(5000, 0), lang::Bytes{'n', 'o', 't', ' ', 'm', 'p', '3'}};
    for (const auto& bytes : garbage) {
        std::shared_ptr<Player> p;
        std::string out = stdoutOf([&] {
            // The player is created inside the captured body so that the loading lines are caught
            // along with those of the start.
            p = media::Manager::createPlayer(streamOf(bytes), "audio/mpeg");
            EXPECT_EQ(p->getState(), Player::UNREALIZED);
            p->start();
            // A start that fails still leaves the player in STARTED; only the log tells that
            // nothing plays.
            EXPECT_EQ(p->getState(), Player::STARTED);
        });
        EXPECT_NE(out.find("[EMU Player: Loading Mp3]\n[EMU MP3 load exception: "), std::string::npos) << out;
        EXPECT_NE(out.find("[EMU Player::public void start()]\n[EMU MP3 Start Exception: "), std::string::npos) << out;
        EXPECT_EQ(out.find("*** MP3 START"), std::string::npos);
    }
    EXPECT_TRUE(capture->lineRecords().empty());
    // A null stream is accepted as well and behaves like undecodable data.
    auto none = media::Manager::createPlayer(nullptr, "audio/mpeg");
    none->start();
    EXPECT_EQ(none->getState(), Player::STARTED);
}

TEST_F(PlayerMP3, FormatsComeFromTheSource) {
    struct Case {
        const char* file;
        int rate, channels;
    };
    for (Case c : {Case{"stereo44.mp3", 44100, 2}, Case{"vbr44.mp3", 44100, 2}, Case{"mono22.mp3", 22050, 1},
                   Case{"mono11.mp3", 11025, 1}}) {
        SCOPED_TRACE(c.file);
        // The records add up over the cases, and the check below expects exactly one line.
        capture->clear();
        media::AudioFormat format;
        int64_t frames = decodedFrames(c.file, &format);
        EXPECT_EQ(format, (media::AudioFormat{c.rate, c.channels}));
        // Half a second and the encoder's padding.
        EXPECT_GE(double(frames) / c.rate, 0.5);
        EXPECT_LE(double(frames) / c.rate, 0.65);
        auto p = mp3(c.file);
        int64_t captured = playToEnd(*p);
        auto lines = capture->lineRecords();
        ASSERT_EQ(lines.size(), 1u);
        // The line is opened in the format of the file; changing rate and channels is left to the
        // mixer.
        EXPECT_EQ(lines[0].format, format);
        EXPECT_EQ(lines[0].bytesWritten, frames * format.frameSize());
        // The mixer runs at 44100 Hz, so 11025 Hz frames count four times and 22050 Hz frames
        // twice, give or take the edges of the conversion.
        EXPECT_NEAR(double(captured), double(frames) * 44100 / c.rate, 64.0);
    }
}

TEST_F(PlayerMP3, LoopCountsPlayInOneRunOnOneLine) {
    const int64_t pass = decodedFrames("stereo44.mp3");
    struct Case {
        int count;
        int passes;
        const char* loopLines;
    };
    // Counts 0 and 1 both give a single pass without a loop line. Count 3 logs the passes still to
    // come after each restart: 2, then 1.
    for (Case c : {Case{0, 1, ""}, Case{1, 1, ""}, Case{3, 3, "[EMU loop: 2 true]|[EMU loop: 1 true]|"}}) {
        SCOPED_TRACE(c.count);
        capture->clear();
        auto p = mp3();
        int64_t frames = 0;
        std::string out = stdoutOf([&] {
            p->setLoopCount(c.count);
            frames = playToEnd(*p);
        });
        // Exact, with no tolerance, because the fixture already has the mixer's rate and channels.
        // A gap or a lost buffer between passes would show here.
        EXPECT_EQ(frames, pass * c.passes);
        EXPECT_EQ(capture->lineRecords().size(), 1u);
        std::string loops;
        // Collects each loop line up to its newline, joined by bars. The ++at steps past the match
        // just handled, or the search would find it again forever.
        for (size_t at = 0; (at = out.find("[EMU loop: ", at)) != std::string::npos; ++at) {
            loops += out.substr(at, out.find('\n', at) - at) + "|";
        }
        EXPECT_EQ(loops, c.loopLines);
        EXPECT_NE(out.find("[EMU ready for next play]"), std::string::npos);
    }
}

TEST_F(PlayerMP3, LoopLineCarriesTheRestartLines) {
    auto p = mp3();
    std::string out = stdoutOf([&] {
        p->setLoopCount(2);
        p->start();
        EXPECT_TRUE(waitFor([&] { return p->getState() == Player::PREFETCHED; }));
    });
    // A new pass logs the start and stop lines of a restart although the sound goes on, and this
    // order is part of the expected log.
    EXPECT_NE(out.find("[EMU loop: 1 true]\n"
                       "[EMU Player::public void start()]\n"
                       "[EMU Player::stop()]\n"
                       "[EMU Stop: ready for next play]\n"
                       "[EMU *** MP3 START]\n"),
              std::string::npos)
        << out;
}

TEST_F(PlayerMP3, EndlessLoopPlaysUntilStopped) {
    // 44100 / 11025 = 4 mixed frames for each decoded one.
    const int64_t pass = decodedFrames("mono11.mp3") * 4;  // at 44.1 kHz
    auto p = mp3("mono11.mp3");
    std::string out = stdoutOf([&] {
        p->setLoopCount(-1);
        p->start();
        // More than four whole passes have been mixed, so the run does not end after some small
        // count.
        EXPECT_TRUE(waitFor([&] { return capture->capturedFrames() > 4 * pass; }));
        EXPECT_EQ(p->getState(), Player::STARTED);
        // Held, so that the line cannot drain (and the state move on) before
        // the check.
        capture->hold(true);
        p->stop();
        EXPECT_EQ(p->getState(), Player::CLOSED);
        capture->hold(false);
        EXPECT_TRUE(waitFor([&] { return p->getState() == Player::PREFETCHED; }));
    });
    // An endless loop logs -1 each time; the count is not lowered and so never reaches 0.
    EXPECT_NE(out.find("[EMU loop: -1 true]\n"), std::string::npos);
    EXPECT_EQ(out.find("[EMU loop: 0"), std::string::npos);
    EXPECT_TRUE(waitFor([&] { return allLinesClosed(); }));
    EXPECT_EQ(capture->lineRecords().size(), 1u);
}

TEST_F(PlayerMP3, StopReadsClosedUntilTheLineHasDrained) {
    capture->hold(true);
    auto p = mp3();
    p->start();
    // Wait for sound in the line, since a stop before that would leave nothing to drain and the
    // CLOSED state could not be observed reliably.
    EXPECT_TRUE(waitFor([&] {
        auto r = capture->lineRecords();
        return !r.empty() && r[0].bytesWritten > 0;
    }));
    p->stop();
    EXPECT_EQ(p->getState(), Player::CLOSED);
    lang::sleepMillis(50);
    EXPECT_EQ(p->getState(), Player::CLOSED);  // the line still holds sound
    capture->hold(false);
    EXPECT_TRUE(waitFor([&] { return p->getState() == Player::PREFETCHED; }));
    // No waiting here: by the time the state reads PREFETCHED the line must already be closed.
    EXPECT_TRUE(allLinesClosed());
    // Stopping a player whose sound has ended reads CLOSED from then on.
    p->stop();
    lang::sleepMillis(30);
    EXPECT_EQ(p->getState(), Player::CLOSED);
}

TEST_F(PlayerMP3, RestartPlaysFromTheBeginningOnANewLine) {
    const int64_t pass = decodedFrames("stereo44.mp3");
    // Held so that the first run cannot finish before the second start cuts it off.
    capture->hold(true);
    auto p = mp3();
    p->start();
    EXPECT_TRUE(waitFor([&] {
        auto r = capture->lineRecords();
        return !r.empty() && r[0].bytesWritten > 0;
    }));
    p->start();
    capture->hold(false);
    EXPECT_TRUE(waitFor([&] { return p->getState() == Player::PREFETCHED; }));
    EXPECT_TRUE(waitFor([&] { return allLinesClosed(); }));
    auto lines = capture->lineRecords();
    ASSERT_EQ(lines.size(), 2u);
    // Stereo frames are 4 bytes, so pass * 4 is the whole file. The held line has room for a
    // quarter of a second and the file lasts at least half, so the first run cannot have written
    // it all.
    EXPECT_LT(lines[0].bytesWritten, pass * 4);
    EXPECT_EQ(lines[1].bytesWritten, pass * 4);
    // Two empty heads would compare equal, so the next check proves a start from the beginning
    // only if there are bytes in them.
    ASSERT_FALSE(lines[1].head.empty());
    EXPECT_EQ(lines[1].head, lines[0].head);
    // And again after a stop.
    capture->clear();
    p->stop();
    p->start();
    EXPECT_TRUE(waitFor([&] { return p->getState() == Player::PREFETCHED; }));
    ASSERT_EQ(capture->lineRecords().size(), 1u);
    EXPECT_EQ(capture->lineRecords()[0].bytesWritten, pass * 4);
    EXPECT_EQ(capture->lineRecords()[0].head, lines[0].head);
}

TEST_F(PlayerMP3, VolumeIsTheLineGainReadAtStart) {
    auto playAt = [&](int level) {
        capture->clear();
        auto p = mp3();
        auto vc = std::dynamic_pointer_cast<media::VolumeControl>(p->getControl("VolumeControl"));
        EXPECT_EQ(vc->setLevel(level), level);
        playToEnd(*p);
        // at(0) throws if the player opened no line, where an index would read past the end.
        return std::make_pair(mediatest::rms(capture->captured()), capture->lineRecords().at(0).gainDb);
    };
    auto [full, gain100] = playAt(100);
    auto [fifth, gain20] = playAt(20);
    // Level is a linear factor on the samples: 20 of 100 gives 0.2 of the loudness measured as
    // RMS.
    EXPECT_NEAR(fifth / full, 0.2, 0.002);
    EXPECT_FLOAT_EQ(gain100, 0.0f);
    // The gain is 20 * log10(level / 100): 20 * log10(0.2) = -13.979 dB, and level 60 gives -4.437
    // dB. Level 0 has no logarithm and comes out as -80 dB.
    EXPECT_NEAR(gain20, -13.979, 0.001);
    EXPECT_NEAR(playAt(0).second, -80.0, 1e-4);
    EXPECT_NEAR(playAt(60).second, -4.437, 0.001);
    // Beyond what the line takes: clamped, not a failure.
    EXPECT_NEAR(playAt(150).second, 3.522, 0.001);
    // Level 1000 would be +20 dB, which the line cuts to its maximum; a negative level ends at the
    // minimum.
    EXPECT_NEAR(playAt(1000).second, media::SourceDataLine::MAX_GAIN_DB, 1e-4);
    EXPECT_NEAR(playAt(-5).second, media::SourceDataLine::MIN_GAIN_DB, 1e-4);
}

TEST_F(PlayerMP3, LevelSetDuringPlaybackWaitsForTheNextStart) {
    capture->hold(true);
    auto p = mp3();
    auto vc = std::dynamic_pointer_cast<media::VolumeControl>(p->getControl("VolumeControl"));
    p->start();
    // The line may still be playing, but its gain was settled at the start, so only the second
    // start picks up 40: 20 * log10(0.4) = -7.959 dB.
    vc->setLevel(40);
    capture->hold(false);
    EXPECT_TRUE(waitFor([&] { return p->getState() == Player::PREFETCHED; }));
    p->start();
    EXPECT_TRUE(waitFor([&] { return p->getState() == Player::PREFETCHED; }));
    auto lines = capture->lineRecords();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].gainDb, 0.0f);
    EXPECT_NEAR(lines[1].gainDb, -7.959, 0.001);
}

TEST_F(PlayerMP3, VolumeControlIsOneObjectUnderItsExactName) {
    auto p = mp3();
    auto a = p->getControl("VolumeControl");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, p->getControl("VolumeControl"));
    EXPECT_EQ(p->getControl("volumecontrol"), nullptr);
    EXPECT_EQ(p->getControl("VolumeControl "), nullptr);
    media::VolumeControlImpl vc;
    EXPECT_EQ(vc.getLevel(), 100);
    // The control itself keeps a level above 100 as given; limiting happens later, in the line's
    // gain.
    EXPECT_EQ(vc.setLevel(150), 150);
    EXPECT_EQ(vc.getLevel(), 150);
    vc.setMute(true);
    EXPECT_TRUE(vc.isMuted());
}

TEST_F(PlayerMP3, EmuStopAllSoundsStopsTheLastStarted) {
    // Held so that CLOSED can still be read after the stop, before the line drains.
    capture->hold(true);
    auto p = mp3();
    p->setLoopCount(-1);
    p->start();
    media::PlayerImplMP3::emuStopAllSounds();
    EXPECT_EQ(p->getState(), Player::CLOSED);
    capture->hold(false);
    EXPECT_TRUE(waitFor([&] { return p->getState() == Player::PREFETCHED; }));
    // With no player current the call leaves the state alone, whereas calling stop() on the
    // finished player would turn it to CLOSED.
    media::PlayerImplMP3::emuStopAllSounds();  // nothing current
    EXPECT_EQ(p->getState(), Player::PREFETCHED);
}

TEST_F(PlayerMP3, DestroyingAPlayingPlayerEndsItsRun) {
    {
        auto p = mp3();
        // An endless run cannot end by itself, so closed lines at the end can only come from the
        // destruction of the player.
        p->setLoopCount(-1);
        p->start();
        // Make sure the run is really producing sound before the last reference held here goes
        // away at the end of the block.
        EXPECT_TRUE(waitFor([&] { return capture->capturedFrames() > 0; }));
    }
    EXPECT_TRUE(waitFor([&] { return allLinesClosed(); }));
}
