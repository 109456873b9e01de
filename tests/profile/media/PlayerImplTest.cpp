#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "profile/media/Manager.h"
#include "profile/media/MidiSystem.h"
#include "profile/media/PlayerImpl.h"

using media::Player;
using media::PlayerImpl;
using mediatest::CaptureTest;
using mediatest::streamOf;
using mediatest::waitFor;

namespace {

// A quarter of a second: one track, 96 ticks a quarter note at 120 beats a
// minute, a piano C4 for 48 ticks, then the end of track.
const lang::Bytes kShortTune = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,   // format 0, 1 track
    'M', 'T', 'r', 'k', 0, 0, 0, 15,                      //
    0x00, 0xC0, 0x00,                                     // program 0
    0x00, 0x90, 60, 100,                                  // note on
    0x30, 60, 0,                                          // (running status) note off after 48 ticks
    0x00, 0xFF, 0x2F, 0x00,                               // end of track
    0x00,                                                 // padding byte: a delta without event
};

lang::Bytes tune() {
    lang::Bytes b = kShortTune;
    b.pop_back();
    b[21] = 14;
    return b;
}

class MidiPlayer : public CaptureTest {
protected:
    void TearDown() override {
        media::MidiSystem::setSoundFontPaths(std::nullopt);
        CaptureTest::TearDown();
    }
    std::shared_ptr<PlayerImpl> midi(const lang::Bytes& b) {
        auto p = std::dynamic_pointer_cast<PlayerImpl>(media::Manager::createPlayer(streamOf(b), "audio/midi"));
        EXPECT_NE(p, nullptr);
        return p;
    }
    bool haveSoundFont() { return media::MidiSystem::findSoundFont().has_value(); }
};

}  // namespace

TEST_F(MidiPlayer, StateTableAndLogLines) {
    auto p = midi(tune());
    testing::internal::CaptureStdout();
    p->realize();
    EXPECT_EQ(p->getState(), Player::REALIZED);
    p->prefetch();
    EXPECT_EQ(p->getState(), Player::PREFETCHED);
    p->deallocate();
    EXPECT_EQ(p->getState(), Player::REALIZED);
    p->setLoopCount(4);
    p->stop();
    EXPECT_EQ(p->getState(), Player::PREFETCHED);
    p->close();
    EXPECT_EQ(p->getState(), Player::CLOSED);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[EMU Player::public void realize()]\n"
              "[EMU Player::public void prefetch()]\n"
              "[EMU Player::public void deallocate()]\n"
              "[EMU Player::stop()]\n"
              "[EMU Player::close()]\n"
              "[EMU Player::stop()]\n");
    EXPECT_EQ(p->getControl("VolumeControl"), p->getControl("VolumeControl"));
    EXPECT_EQ(p->getControl("Volume"), nullptr);
}

TEST_F(MidiPlayer, ShortTuneSoundsAndReachesTheEndOfTrack) {
    if (!haveSoundFont()) GTEST_SKIP() << "no soundfont installed";
    auto p = midi(tune());
    auto vc = std::dynamic_pointer_cast<media::VolumeControl>(p->getControl("VolumeControl"));
    vc->setLevel(20);
    testing::internal::CaptureStdout();
    p->start();
    EXPECT_EQ(p->getState(), Player::STARTED);
    EXPECT_TRUE(waitFor([&] { return !p->hasSequencer(); }));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Player::public void setLoopCount(int loops)\n"), std::string::npos);
    EXPECT_EQ(p->getState(), Player::STARTED);  // the end of track keeps the state
    auto lines = capture->lineRecords();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].open);            // the synthesizer was closed
    EXPECT_FLOAT_EQ(lines[0].gainDb, 0.0f);  // the level is never applied
    EXPECT_EQ(lines[0].format, (media::AudioFormat{44100, 2}));
    double seconds = double(capture->capturedFrames()) / 44100;
    EXPECT_GT(seconds, 0.24);
    EXPECT_LT(seconds, 0.35);
    EXPECT_GT(mediatest::rms(capture->captured()), 0.005);
    p->stop();
    EXPECT_EQ(p->getState(), Player::PREFETCHED);
}

TEST_F(MidiPlayer, LoopCountsArePasses) {
    if (!haveSoundFont()) GTEST_SKIP() << "no soundfont installed";
    auto framesFor = [&](int count) {
        capture->clear();
        auto p = midi(tune());
        p->setLoopCount(count);
        p->start();
        EXPECT_TRUE(waitFor([&] { return !p->hasSequencer(); }));
        return double(capture->capturedFrames());
    };
    double once = framesFor(1);
    EXPECT_NEAR(framesFor(0), once, 1024);
    EXPECT_NEAR(framesFor(3), 3 * once, 3 * 1024);
}

TEST_F(MidiPlayer, StopWhilePlayingKeepsTheSynthesizerUntilTheNextStart) {
    if (!haveSoundFont()) GTEST_SKIP() << "no soundfont installed";
    auto p = midi(tune());
    p->setLoopCount(-1);
    p->start();
    EXPECT_TRUE(waitFor([&] { return capture->capturedFrames() > 44100; }));
    p->stop();
    EXPECT_EQ(p->getState(), Player::PREFETCHED);
    EXPECT_FALSE(p->hasSequencer());
    ASSERT_EQ(capture->lineRecords().size(), 1u);
    EXPECT_TRUE(capture->lineRecords()[0].open);
    p->setLoopCount(1);
    p->start();
    EXPECT_TRUE(waitFor([&] { return !p->hasSequencer(); }));
    EXPECT_TRUE(waitFor([&] { return allLinesClosed(); }));
}

TEST_F(MidiPlayer, BadDataFailsTheStartWithoutACrash) {
    lang::Bytes pastEnd = tune();
    pastEnd[21] = 40;  // track length beyond the data
    lang::Bytes noStatus = tune();
    noStatus[23] = 0x05;  // a data byte where the first status belongs
    lang::Bytes longHeader = tune();
    longHeader[7] = 200;
    lang::Bytes longMeta = tune();
    longMeta[35] = 0x7F;  // meta length past the end of the track
    lang::Bytes twoTracksFormat0 = tune();
    twoTracksFormat0[11] = 2;
    lang::Bytes smpte = tune();
    smpte[12] = 0xE7;
    const std::vector<lang::Bytes> cases = {
        {}, lang::Bytes(3000, 0xAB), lang::Bytes{'M', 'T', 'h', 'd'}, pastEnd, noStatus,
        longHeader, longMeta, twoTracksFormat0, smpte};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto p = midi(cases[i]);
        testing::internal::CaptureStderr();
        p->start();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(p->getState(), Player::STARTED);
        EXPECT_EQ(err.rfind("invalid MIDI data", 0), 0u) << err;
        EXPECT_FALSE(p->hasSequencer());
        p->stop();
        EXPECT_EQ(p->getState(), Player::PREFETCHED);
    }
    EXPECT_TRUE(capture->lineRecords().empty());
}

TEST_F(MidiPlayer, NoSoundFontRunsSilentToTheEnd) {
    media::MidiSystem::setSoundFontPaths(std::vector<std::string>{"/nonexistent/none.sf2"});
    auto p = midi(tune());
    testing::internal::CaptureStderr();
    p->start();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "no soundfont found\n");
    EXPECT_EQ(p->getState(), Player::STARTED);
    EXPECT_TRUE(p->hasSequencer());
    // The sequence keeps its own time: a quarter of a second.
    EXPECT_TRUE(waitFor([&] { return !p->hasSequencer(); }, 3000));
    EXPECT_TRUE(capture->lineRecords().empty());
}

TEST_F(MidiPlayer, TrailingBytesAndUnknownChunksAreAccepted) {
    lang::Bytes b = tune();
    const uint8_t extra[] = {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2, 9};
    b.insert(b.begin() + 14, extra, extra + 10);  // an unknown chunk before the track
    b.push_back(0x42);                            // a byte after the last chunk
    EXPECT_NO_THROW(media::Sequence::read(b));
    EXPECT_EQ(media::Sequence::read(b).tracks(), 1);
}

TEST(MidiSequence, PassLengthFollowsTheTempoMapOfAllTracks) {
    // Track 1 holds the tempo (a quarter note in 0.25 s), track 2 a note of
    // half a quarter: one pass lasts an eighth of a second.
    const lang::Bytes twoTracks = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96,
                                   'M', 'T', 'r', 'k', 0, 0, 0, 11, 0, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90, 0, 0xFF, 0x2F, 0,
                                   'M', 'T', 'r', 'k', 0, 0, 0, 14, 0, 0xC0, 0, 0, 0x90, 60, 100, 48, 60, 0, 0, 0xFF, 0x2F, 0};
    auto s = media::Sequence::read(twoTracks);
    EXPECT_EQ(s.format(), 1);
    EXPECT_EQ(s.tracks(), 2);
    EXPECT_EQ(s.durationMicros(), 125000);
    EXPECT_EQ(media::Sequence::read(tune()).durationMicros(), 250000);
    lang::Bytes oneTrack(twoTracks.begin(), twoTracks.begin() + 33);
    EXPECT_THROW(media::Sequence::read(oneTrack), media::InvalidMidiDataException);  // a track is missing

    // 64 empty text events, each 2^28 - 1 ticks after the last, one tick a
    // quarter at the slowest tempo: some nine thousand years in one pass.
    std::string track("\0\xFF\x51\x03\xFF\xFF\xFF", 7);
    for (int i = 0; i < 64; ++i) track += std::string("\xFF\xFF\xFF\x7F\xFF\x01\0", 7);
    track += std::string("\0\xFF\x2F\0", 4);
    std::string file = std::string("MThd\0\0\0\x06\0\0\0\x01\0\x01MTrk\0\0", 20) + char(track.size() >> 8) +
                       char(track.size() & 0xFF) + track;
    const lang::Bytes slow(file.begin(), file.end());
    EXPECT_EQ(media::Sequence::read(slow).durationMicros(), media::Sequence::MAX_PASS_MICROS);
}
