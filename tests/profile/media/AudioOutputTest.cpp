/*
 * Checks the audio output layer from a single line up to a whole program run. Most tests open
 * lines on a CaptureAudioOutput, write 16-bit PCM and then look at the mixed samples or at the
 * line records. hold(true) keeps the mixer from taking sound, which makes a full line buffer
 * repeatable; it has to be released before a test waits for sound to be mixed. The later tests go
 * through Manager players, the SDL back end and a child process. The current back end and the
 * Emulator flags are shared by the whole process, so tests that set them put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "MediaTestSupport.h"
#include "profile/media/AudioOutput.h"
#include "profile/media/Manager.h"
#include "profile/media/MidiSystem.h"
#include "profile/media/Mixer.h"
#include "profile/media/PlayerImpl.h"

using media::AudioFormat;
using media::CaptureAudioOutput;
using media::SourceDataLine;
using mediatest::waitFor;

namespace {

// Builds interleaved 16-bit samples, low byte first: 8192 is 0x2000 and becomes the bytes 0x00,
// 0x20. The cast to uint16_t before the shift keeps the sign bits of a negative value out of the
// high byte.
std::vector<uint8_t> constantPcm(int frames, int channels, int16_t value) {
    std::vector<uint8_t> b;
    for (int i = 0; i < frames * channels; ++i) {
        b.push_back(uint8_t(value & 0xFF));
        b.push_back(uint8_t(uint16_t(value) >> 8));
    }
    return b;
}

}  // namespace

TEST(AudioOutput, LinesAreConvertedToTheMixFormatAndAdded) {
    auto a = constantPcm(4410, 1, 8192);  // 0.25 of full scale, a fifth of a second at 22.05 kHz
    auto b = constantPcm(8820, 2, 4096);  // 0.125, at 44.1 kHz
    {
        CaptureAudioOutput capture(44100);
        auto mono = capture.openLine({22050, 1});
        mono->start();
        EXPECT_EQ(mono->write(a.data(), int(a.size())), int(a.size()));
        mono->drain();
        // 4410 frames at 22050 Hz become 8820 at 44100 Hz; the 64 frames of tolerance leave room
        // for the edges of the rate conversion.
        EXPECT_NEAR(double(capture.capturedFrames()), 8820.0, 64.0);
        auto s = capture.captured();
        // Captured samples are interleaved stereo, so frame 4000 sits at indexes 8000 and 8001. A
        // mono line has to sound at the same strength in both channels: 8192 / 32768 = 0.25.
        EXPECT_NEAR(s[2 * 4000], 0.25, 0.01);
        EXPECT_NEAR(s[2 * 4000 + 1], 0.25, 0.01);
    }
    // Both queued before the mix begins, so that they line up in it (but for
    // the frames the converter holds back until the drain).
    CaptureAudioOutput capture(44100);
    capture.hold(true);
    auto mono = capture.openLine({22050, 1});
    auto stereo = capture.openLine({44100, 2});
    mono->start();
    stereo->start();
    EXPECT_EQ(mono->write(a.data(), int(a.size())), int(a.size()));
    EXPECT_EQ(stereo->write(b.data(), int(b.size())), int(b.size()));
    // The hold must end before the drains, which otherwise wait for a mixer that takes nothing.
    capture.hold(false);
    mono->drain();
    stereo->drain();
    auto s = capture.captured();
    ASSERT_GT(s.size(), 2u * 2000);
    // The two lines add up: 0.25 + 0.125 = 0.375. Frame 2000 lies well inside both sounds, which
    // are about 8820 mixed frames long.
    EXPECT_NEAR(s[2 * 2000], 0.375, 0.01);
    EXPECT_NEAR(s[2 * 2000 + 1], 0.375, 0.01);
}

TEST(AudioOutput, GainIsClampedToTheLineRange) {
    CaptureAudioOutput capture;
    auto line = capture.openLine({44100, 2});
    line->setMasterGain(-200.0f);
    EXPECT_EQ(line->getMasterGain(), SourceDataLine::MIN_GAIN_DB);
    line->setMasterGain(40.0f);
    EXPECT_EQ(line->getMasterGain(), SourceDataLine::MAX_GAIN_DB);
    // NaN compares false with every number, so it can slip through an ordinary range check; here
    // it has to end up as the minimum gain.
    line->setMasterGain(std::nanf(""));
    EXPECT_EQ(line->getMasterGain(), SourceDataLine::MIN_GAIN_DB);
    line->setMasterGain(-6.0f);
    EXPECT_FLOAT_EQ(line->getMasterGain(), -6.0f);
}

TEST(AudioOutput, BadFormatsAreRefused) {
    CaptureAudioOutput capture;
    EXPECT_THROW(capture.openLine({44100, 0}), media::LineUnavailableException);
    EXPECT_THROW(capture.openLine({0, 2}), media::LineUnavailableException);
}

TEST(AudioOutputThreads, FullWriteIsWokenByCloseAndStop) {
    CaptureAudioOutput capture;
    // Stays held for both rounds, so the only thing that can free a waiting writer is the close or
    // the stop.
    capture.hold(true);
    for (bool byClose : {true, false}) {
        SCOPED_TRACE(byClose);
        auto line = capture.openLine({44100, 2});
        line->start();
        auto pcm = constantPcm(44100, 2, 1000);  // a second: four line buffers
        // -1 means that write has not returned yet, as a finished write stores its byte count
        // here.
        std::atomic<int> written{-1};
        std::thread writer([&] { written = line->write(pcm.data(), int(pcm.size())); });
        EXPECT_TRUE(waitFor([&] {
            auto r = capture.lineRecords();
            // Both rounds share one capture and its records, so the newest line is the last one. A
            // full buffer means that the writer has to wait for room.
            return !r.empty() && r.back().bytesWritten >= line->getBufferSize();
        }));
        // Gives a write that wrongly returns on a full buffer time to show itself.
        lang::sleepMillis(30);
        EXPECT_EQ(written.load(), -1);  // still waiting for room
        if (byClose) {
            line->close();
        } else {
            line->stop();
        }
        // Join before the locals used by the thread go away. The checks above are EXPECT, not
        // ASSERT, because leaving early would destroy a joinable thread and terminate the process.
        writer.join();
        // A woken write reports the part it had queued: more than nothing, but less than the whole
        // second.
        EXPECT_GT(written.load(), 0);
        EXPECT_LT(written.load(), int(pcm.size()));
    }
}

TEST(AudioOutputThreads, StalledOutputEndsAWriteAndADrain) {
    CaptureAudioOutput capture(44100, std::chrono::milliseconds(200));
    capture.hold(true);
    auto line = capture.openLine({44100, 2});
    line->start();
    auto pcm = constantPcm(44100, 2, 1000);
    // Both return, after the stall limit, with nothing taken by the mixer.
    int n = line->write(pcm.data(), int(pcm.size()));
    line->drain();
    // Bytes count as written once they are in the line buffer, even though the mixer never took
    // them.
    EXPECT_GT(n, 0);
    EXPECT_LT(n, int(pcm.size()));
    EXPECT_EQ(capture.capturedFrames(), 0);
}

// A held capture (or one whose pump the machine starves) keeps its writer
// waiting past the device's stall limit instead of dropping the sound.
TEST(AudioOutputThreads, HeldCaptureKeepsItsWriterPastTheDeviceStallLimit) {
    CaptureAudioOutput capture;
    capture.hold(true);
    auto line = capture.openLine({44100, 2});
    line->start();
    auto pcm = constantPcm(44100, 2, 1000);  // a second: four line buffers
    std::atomic<int> written{-1};
    std::thread writer([&] { written = line->write(pcm.data(), int(pcm.size())); });
    // Sleeps past the device's limit, so a capture that used that limit would already have given
    // up and stored a short count.
    lang::sleepMillis(int(media::Mixer::STALL_LIMIT.count()) + 300);
    EXPECT_EQ(written.load(), -1);
    capture.hold(false);
    writer.join();
    EXPECT_EQ(written.load(), int(pcm.size()));
    line->drain();
    EXPECT_NEAR(double(capture.capturedFrames()), 44100.0, 64.0);
}

TEST(AudioOutput, BackEndWithoutDeviceLeavesPlayersSilent) {
    // A back end that fails as soon as its mixer is asked for.
    struct NoDevice : media::AudioOutput {
        std::shared_ptr<media::Mixer> mixer() override {
            throw media::LineUnavailableException("no audio output device: none here");
        }
    };
    media::AudioOutput::setCurrent(std::make_shared<NoDevice>());
    host::Emulator::emuMIDletStarted = true;
    host::Emulator::emuShowDebugInfo = true;
    auto mp3 = media::Manager::createPlayer(mediatest::streamOf(mediatest::fixture("stereo44.mp3")), "audio/mpeg");
    testing::internal::CaptureStdout();
    mp3->start();
    std::string out = testing::internal::GetCapturedStdout();
    // A failed start is logged, not thrown, and the player still reads STARTED.
    EXPECT_EQ(mp3->getState(), media::Player::STARTED);
    EXPECT_NE(out.find("[EMU MP3 Start Exception: no audio output device: none here]\n"), std::string::npos) << out;
    // Without a soundfont the start prints a different message, so the expected text would not
    // match.
    if (media::MidiSystem::findSoundFont()) {
        // The smallest useful file: format 0, one track, 96 ticks a quarter note, and a four-byte
        // track that holds just the end-of-track event.
        auto midi = media::Manager::createPlayer(mediatest::streamOf({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                                                      'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0}),
                                                 "audio/midi");
        testing::internal::CaptureStderr();
        midi->start();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "no audio output device: none here\n");
        EXPECT_EQ(midi->getState(), media::Player::STARTED);
    }
    host::Emulator::emuMIDletStarted = false;
    host::Emulator::emuShowDebugInfo = false;
    media::AudioOutput::setCurrent(nullptr);
}

// Runs in a child process of its own, so that the device is opened there
// for the first time.
TEST(SdlAudioDeathTest, NoDeviceIsALineUnavailableFailure) {
    EXPECT_EXIT(
        {
            ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            try {
                media::AudioOutput::current()->openLine({44100, 2});
            } catch (const media::LineUnavailableException& e) {
                std::fprintf(stderr, "%s\n", e.what());
                // Code 3 stands for the expected exception, while 0 means the line opened and
                // fails the test. _Exit skips exit handlers and static destructors in the child;
                // the message is already out because stderr is unbuffered.
                std::_Exit(3);
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(3), "no audio output");
}

// The last argument of setenv is 0, so a driver already chosen in the environment is kept.
TEST(SdlAudio, DummyDriverPlaysAnMp3ToTheEnd) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    media::AudioOutput::setCurrent(nullptr);
    host::Emulator::emuMIDletStarted = true;
    host::Emulator::emuShowDebugInfo = true;
    auto p = media::Manager::createPlayer(mediatest::streamOf(mediatest::fixture("stereo44.mp3")), "audio/mpeg");
    testing::internal::CaptureStdout();
    p->start();
    // PREFETCHED marks the end of the sound. The wait lies inside the stdout capture because the
    // closing log lines are written during playback.
    bool ended = waitFor([&] { return p->getState() == media::Player::PREFETCHED; }, 5000);
    std::string out = testing::internal::GetCapturedStdout();
    host::Emulator::emuMIDletStarted = false;
    host::Emulator::emuShowDebugInfo = false;
    EXPECT_TRUE(ended);
    EXPECT_NE(out.find("[EMU *** MP3 START]"), std::string::npos) << out;
    EXPECT_NE(out.find("[EMU ready for next play]"), std::string::npos) << out;
    EXPECT_EQ(out.find("Exception"), std::string::npos) << out;
}

// The whole road: a MIDlet in the real entry plays an MP3 and a MIDI file
// through the SDL device (the dummy driver here) and exits when both ended.
TEST(SoundMidlet, PlaysAnMp3AndAMidiFileThroughTheDevice) {
    testsupport::TempDir dir;
    std::string fixtures = std::string(FF_SOURCE_DIR) + "/tests/profile/media/fixtures/";
    auto r = testsupport::runChild({FF_TESTHOST, "-debug"}, dir.path(), 20000,
                                   {"EMU_TEST_MIDLET=sound", "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy",
                                    "EMU_TEST_MP3=" + fixtures + "stereo44.mp3", "EMU_TEST_MIDI=" + fixtures + "scale.mid"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("[EMU *** MP3 START]\n[EMU loop: 1 true]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[EMU test MIDlet: MP3 ended]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[EMU test MIDlet: MIDI ended]\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Exception"), std::string::npos) << r.out;
    if (media::MidiSystem::findSoundFont()) {
        // The test host has no profile fonts beside it, and says so.
        const std::string fonts = "Font folder LumivoxEmuFonts/";
        // rfind(fonts, 0) == 0 asks whether the text starts with the font notice. If so, that
        // first line is cut off, and whatever is left must be empty.
        EXPECT_EQ(r.err.rfind(fonts, 0) == 0 ? r.err.substr(r.err.find('\n') + 1) : r.err, "");
    }
}
