/*
 * Drives the music and effect playback of ToolkitCanvas and checks which calls reach the players,
 * and in what order. SoundTest installs a RecordingSound, whose players log lines such as "m#1
 * start", with the number counting the players made for that sound; take() hands over the lines so
 * far and empties the log. Mp3SoundTest instead runs the profile's own player into a captured
 * output. The held players, the music's id and loop count, the volume steps and the player cache
 * are static, so both fixtures put them to rest before and after a test.
 */
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "RecordingSound.h"
#include "content/ContentSet.h"
#include "profile/media/AudioOutput.h"
#include "profile/media/Player.h"

using kit::ToolkitCanvas;
using kittest::RecordingPlayer;
using kittest::RecordingSound;
using media::Player;

namespace {

constexpr int32_t MUSIC = 0x70000;
constexpr int32_t OTHER_MUSIC = 0x70001;
constexpr int32_t SOUND_A = 0xC0002;
constexpr int32_t SOUND_B = 0xC0003;
// Lies in the same pack as the effects, but SetUp writes nothing under it, so the pack exists and
// the entry does not.
constexpr int32_t MISSING = 0xC0030;

// Silent, nothing held or cached, as at start-up.
void restSound() {
    ToolkitCanvas::stopMusic();
    ToolkitCanvas::closeEffectPlayer();
    ToolkitCanvas::setMusicVolume(0);
    ToolkitCanvas::setSoundVolume(0);
    ToolkitCanvas::playerCache.clear();
    ToolkitCanvas::musicId = 0;
    ToolkitCanvas::musicLoopCount = 0;
}

// The entries' bytes are their players' names.
const std::map<int32_t, std::string> NAMES = {{MUSIC, "m"}, {OTHER_MUSIC, "n"}, {SOUND_A, "a"}, {SOUND_B, "b"}};

class SoundTest : public PackFolderTest {
protected:
    // The packs must be on disk before a sound is loaded, and the recorder must be in place before
    // a player is made.
    void SetUp() override {
        PackFolderTest::SetUp();
        content::ContentSet set;
        for (auto [id, name] : NAMES) set.put(id, lang::Bytes(name.begin(), name.end()));
        set.writeTo(dir.path());
        sound.emplace(NAMES);
        rest();
    }
    // Players are stopped while their recorder still exists. Then each player made is checked for
    // the MPEG content type and for the bytes of its own entry. A test may have dropped the
    // recorder itself, hence the test for it.
    void TearDown() override {
        rest();
        if (sound) {
            for (const RecordingSound::Creation& c : sound->creations()) {
                EXPECT_EQ(c.contentType, "audio/mpeg");
                EXPECT_EQ(std::string(c.bytes.begin(), c.bytes.end()), NAMES.at(c.id));
            }
        }
        sound.reset();
        PackFolderTest::TearDown();
    }
    static void rest() { restSound(); }
    std::vector<std::string> take() { return sound->take(); }
    // The n-th player (1-based) made for a sound.
    std::shared_ptr<RecordingPlayer> player(int32_t id, size_t n) { return sound->player(id, n); }

    std::optional<RecordingSound> sound;
};

using Lines = std::vector<std::string>;

}  // namespace

using Sound = SoundTest;

TEST_F(Sound, VolumeZeroThenThreeRestartsTheSameMusicAtLevel60) {
    ToolkitCanvas::setMusicVolume(2);
    ToolkitCanvas::playMusic(MUSIC, -1);
    // The level is the volume step times 20, so step 2 gives 40 and step 3 below gives 60. The
    // loop count -1 is passed on as it was given.
    EXPECT_EQ(take(), (Lines{"m#1 create", "m#1 prefetch", "m#1 loop -1", "m#1 level 40", "m#1 start"}));
    ToolkitCanvas::setMusicVolume(0);
    EXPECT_EQ(take(), (Lines{"m#1 stop"}));
    player(MUSIC, 1)->drain();
    // The restart stops the held player again, which closes it for good.
    ToolkitCanvas::setMusicVolume(3);
    // Since m#1 is closed for good, the restart has to make m#2, using the remembered id and loop
    // count.
    EXPECT_EQ(take(), (Lines{"m#1 stop", "m#2 create", "m#2 prefetch", "m#2 loop -1", "m#2 level 60", "m#2 start"}));
    EXPECT_EQ(ToolkitCanvas::musicId, MUSIC);
    EXPECT_EQ(ToolkitCanvas::musicLoopCount, -1);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 3);
    EXPECT_EQ(ToolkitCanvas::musicPlayer, std::shared_ptr<Player>(player(MUSIC, 2)));
}

TEST_F(Sound, HeldPlayerThatStopsOpenIsStartedAgain) {
    ToolkitCanvas::setMusicVolume(2);
    ToolkitCanvas::playMusic(MUSIC, 1);
    ToolkitCanvas::setMusicVolume(0);
    // Makes the player stay open when stopped. The restart can then use it again, with no create,
    // prefetch or loop, only the new level and the start.
    player(MUSIC, 1)->stopCloses = false;
    take();
    ToolkitCanvas::setMusicVolume(3);
    EXPECT_EQ(take(), (Lines{"m#1 stop", "m#1 level 60", "m#1 start"}));
}

TEST_F(Sound, MusicAskedForWhileOffIsNotRemembered) {
    ToolkitCanvas::playMusic(MUSIC, -1);
    EXPECT_TRUE(take().empty());
    ToolkitCanvas::setMusicVolume(3);
    EXPECT_TRUE(take().empty());  // nothing held, nothing starts
    EXPECT_EQ(ToolkitCanvas::musicId, 0);

    ToolkitCanvas::playMusic(MUSIC, 1);
    ToolkitCanvas::setMusicVolume(0);
    // With the step at 0 this call must leave the held music alone, its loop count included: the
    // restart below uses loop 1, not -1.
    ToolkitCanvas::playMusic(OTHER_MUSIC, -1);
    take();
    ToolkitCanvas::setMusicVolume(3);  // the held music, never the other
    EXPECT_EQ(take(), (Lines{"m#1 stop", "m#2 create", "m#2 prefetch", "m#2 loop 1", "m#2 level 60", "m#2 start"}));
    EXPECT_EQ(ToolkitCanvas::musicId, MUSIC);
}

TEST_F(Sound, NewMusicStepRestartsAtTheNewLevel) {
    ToolkitCanvas::setMusicVolume(2);
    ToolkitCanvas::playMusic(MUSIC, -1);
    take();
    // A new step while music plays is not passed to the running player. That player is stopped and
    // a new one is made at 4 * 20 = 80.
    ToolkitCanvas::setMusicVolume(4);
    EXPECT_EQ(take(), (Lines{"m#1 stop", "m#2 create", "m#2 prefetch", "m#2 loop -1", "m#2 level 80", "m#2 start"}));
}

TEST_F(Sound, NewMusicReplacesTheOld) {
    ToolkitCanvas::setMusicVolume(1);
    ToolkitCanvas::playMusic(MUSIC, -1);
    take();
    ToolkitCanvas::playMusic(OTHER_MUSIC, 1);
    EXPECT_EQ(take(), (Lines{"m#1 stop", "n#1 create", "n#1 prefetch", "n#1 loop 1", "n#1 level 20", "n#1 start"}));
    EXPECT_EQ(ToolkitCanvas::musicId, OTHER_MUSIC);
    EXPECT_EQ(ToolkitCanvas::musicLoopCount, 1);
}

TEST_F(Sound, TwoQuickSoundsThenTheCachedPlayerAgain) {
    ToolkitCanvas::setSoundVolume(2);
    // Preloading only creates the player and puts it into the cache; the prefetch waits for the
    // first play.
    ToolkitCanvas::preloadSound(SOUND_A);
    EXPECT_EQ(take(), (Lines{"a#1 create"}));
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_EQ(take(), (Lines{"a#1 prefetch", "a#1 loop 1", "a#1 level 40", "a#1 start"}));
    // The cached a#1 was only just playing and cannot be used again at once, so a second player is
    // made. It does not take the place of a#1 in the cache, as the check below shows.
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_EQ(take(), (Lines{"a#1 stop", "a#2 create", "a#2 prefetch", "a#2 loop 1", "a#2 level 40", "a#2 start"}));
    EXPECT_EQ(ToolkitCanvas::playerCache.get(SOUND_A), std::shared_ptr<Player>(player(SOUND_A, 1)));
    player(SOUND_A, 1)->drain();
    // Now that a#1 has been drained, it is taken from the cache again. It is already prefetched,
    // so only loop, level and start follow the stop of a#2.
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_EQ(take(), (Lines{"a#2 stop", "a#1 loop 1", "a#1 level 40", "a#1 start"}));
    EXPECT_EQ(ToolkitCanvas::effectPlayer, std::shared_ptr<Player>(player(SOUND_A, 1)));
}

TEST_F(Sound, PlayedOutPlayerStoppedWhileIdleIsNeverUsedAgain) {
    ToolkitCanvas::setSoundVolume(1);
    ToolkitCanvas::preloadSound(SOUND_A);
    ToolkitCanvas::playSound(SOUND_A);
    player(SOUND_A, 1)->playOut();
    ToolkitCanvas::playSound(SOUND_B);  // stops the idle cached player: CLOSED for good
    take();
    for (size_t n = 2; n <= 3; ++n) {
        player(SOUND_A, 1)->drain();
        ToolkitCanvas::playSound(SOUND_A);
        const std::string who = "a#" + std::to_string(n);
        const Lines got = take();
        ASSERT_GE(got.size(), 2u);
        // Index 1, because the first line is the stop of the effect played before: b#1 in the
        // first round and a#2 in the second.
        EXPECT_EQ(got[1], who + " create");
        EXPECT_EQ(got.back(), who + " start");
        player(SOUND_A, n)->playOut();
    }
    EXPECT_EQ(player(SOUND_A, 1)->getState(), Player::CLOSED);
}

// The id -1 means no sound and is ignored. An id with no entry behind it is different: playing it
// ends what was playing.
TEST_F(Sound, NoneAndMissingIdsChangeNothing) {
    ToolkitCanvas::setMusicVolume(3);
    ToolkitCanvas::setSoundVolume(3);
    ToolkitCanvas::playMusic(MUSIC, -1);
    ToolkitCanvas::playSound(SOUND_A);
    take();
    ToolkitCanvas::playSound(-1);
    ToolkitCanvas::playMusic(-1, 1);
    ToolkitCanvas::preloadSound(-1);
    ToolkitCanvas::preloadSound(MISSING);
    EXPECT_EQ(ToolkitCanvas::createSoundPlayer(-1), nullptr);
    EXPECT_EQ(ToolkitCanvas::createSoundPlayer(MISSING), nullptr);
    EXPECT_TRUE(take().empty());
    // Zero also shows that playing SOUND_A did not cache its player; preloadSound is what puts one
    // there.
    EXPECT_EQ(ToolkitCanvas::playerCache.size(), 0u);
    EXPECT_EQ(ToolkitCanvas::musicId, MUSIC);
    EXPECT_NE(ToolkitCanvas::effectPlayer, nullptr);

    // A missing sound stops the current one and leaves no effect player.
    ToolkitCanvas::playSound(MISSING);
    EXPECT_EQ(take(), (Lines{"a#1 stop"}));
    EXPECT_EQ(ToolkitCanvas::effectPlayer, nullptr);
    ToolkitCanvas::playMusic(MISSING, -1);
    EXPECT_EQ(ToolkitCanvas::musicPlayer, nullptr);
    // The id asked for is remembered even though no player came of it.
    EXPECT_EQ(ToolkitCanvas::musicId, MISSING);
}

TEST_F(Sound, RecorderKnowsEachPlayersIdAndGivesTheRealMakerBack) {
    // emplace destroys the old recorder before it builds the new one, so two are never installed
    // at once.
    sound.emplace();  // no names: players are named by their ids
    ToolkitCanvas::setSoundVolume(2);
    ToolkitCanvas::playSound(SOUND_A);
    const std::vector<kittest::SoundCall> calls = sound->log().calls();
    ASSERT_EQ(calls.size(), 5u);
    // The calls are create, prefetch, loop, level and start, so index 3 is the level, with 2 * 20
    // = 40.
    EXPECT_EQ(calls[3].id, SOUND_A);
    EXPECT_EQ(calls[3].what, "level");
    EXPECT_EQ(calls[3].value, 40);
    EXPECT_EQ(take(), (Lines{"0xC0002#1 create", "0xC0002#1 prefetch", "0xC0002#1 loop 1", "0xC0002#1 level 40",
                             "0xC0002#1 start"}));
    EXPECT_EQ(sound->created(SOUND_A), 1u);
    EXPECT_EQ(sound->created(SOUND_B), 0u);
    EXPECT_EQ(ToolkitCanvas::effectPlayer, std::shared_ptr<Player>(player(SOUND_A, 1)));
    EXPECT_THROW(player(SOUND_A, 2), std::out_of_range);

    // Lets go of the recorded player before its recorder is dropped. After that createSoundPlayer
    // must make a player of another type.
    ToolkitCanvas::closeEffectPlayer();
    sound.reset();
    const std::shared_ptr<Player> real = ToolkitCanvas::createSoundPlayer(SOUND_B);
    EXPECT_EQ(std::dynamic_pointer_cast<RecordingPlayer>(real), nullptr);
}

TEST_F(Sound, SoundStepAppliesToTheNextEffect) {
    ToolkitCanvas::setSoundVolume(1);
    ToolkitCanvas::playSound(SOUND_A);
    take();
    ToolkitCanvas::setSoundVolume(2);
    EXPECT_TRUE(take().empty());  // the playing effect keeps its level
    ToolkitCanvas::playSound(SOUND_B);
    EXPECT_EQ(take(), (Lines{"a#1 stop", "b#1 create", "b#1 prefetch", "b#1 loop 1", "b#1 level 40", "b#1 start"}));
    // Unlike a change between other steps, 0 acts at once: it stops the playing effect and gives
    // up its player.
    ToolkitCanvas::setSoundVolume(0);
    EXPECT_EQ(take(), (Lines{"b#1 stop"}));
    EXPECT_EQ(ToolkitCanvas::effectPlayer, nullptr);
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_TRUE(take().empty());
}

TEST_F(Sound, PauseKeepsTheMusicAndStopForgetsIt) {
    ToolkitCanvas::setMusicVolume(2);
    // Differs from the music's step so that getVolume shows which of the two it returns.
    ToolkitCanvas::setSoundVolume(5);
    ToolkitCanvas::playMusic(MUSIC, -1);
    take();
    ToolkitCanvas::pauseMusic();
    EXPECT_EQ(take(), (Lines{"m#1 stop"}));
    EXPECT_EQ(ToolkitCanvas::musicId, MUSIC);
    EXPECT_NE(ToolkitCanvas::musicPlayer, nullptr);
    // Goes further than a pause: it drops the player and sets the id to -1, so a later volume
    // change has nothing to restart.
    ToolkitCanvas::stopMusic();
    EXPECT_EQ(ToolkitCanvas::musicId, -1);
    EXPECT_EQ(ToolkitCanvas::musicPlayer, nullptr);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 2);  // the music step, not the effects'
    ToolkitCanvas::setMusicVolume(4);
    EXPECT_EQ(take(), (Lines{"m#1 stop"}));  // stopMusic's; nothing is held to restart
}

TEST_F(Sound, StepsFromOutsideTheRangeAreClamped) {
    ToolkitCanvas::setMusicVolume(9);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 5);
    ToolkitCanvas::playMusic(MUSIC, -1);
    // The fourth line is the level, after create, prefetch and loop. The 9 was cut to 5, and 5 *
    // 20 = 100.
    EXPECT_EQ(take()[3], "m#1 level 100");
    ToolkitCanvas::setSoundVolume(-3);
    EXPECT_EQ(ToolkitCanvas::soundVolume, 0);
    // Adds no line, because -3 was cut to 0 and effects are off. The only line left to take is
    // therefore the music's stop.
    ToolkitCanvas::playSound(SOUND_A);
    ToolkitCanvas::setMusicVolume(-1);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 0);
    EXPECT_EQ(take(), (Lines{"m#1 stop"}));
}

TEST_F(Sound, PlayerFailuresAreDropped) {
    ToolkitCanvas::setSoundVolume(3);
    ToolkitCanvas::preloadSound(SOUND_A);
    player(SOUND_A, 1)->failStart = true;
    player(SOUND_A, 1)->failStop = true;
    std::shared_ptr<Player> p;
    // The start throws inside the call, yet the player is still returned, so that the caller can
    // close it.
    EXPECT_NO_THROW(p = ToolkitCanvas::playSoundResource(SOUND_A, 1, 3));
    EXPECT_EQ(p, std::shared_ptr<Player>(player(SOUND_A, 1)));  // as far as it got
    // The stop fails too and must not reach the caller. Closing a null player is allowed.
    EXPECT_NO_THROW(ToolkitCanvas::closePlayer(p));
    EXPECT_NO_THROW(ToolkitCanvas::closePlayer(nullptr));
    take();
    ToolkitCanvas::playSound(SOUND_B);
    ToolkitCanvas::playSound(SOUND_A);  // the cached player failed its stop: CLOSED
    const Lines got = take();
    EXPECT_EQ(got.back(), "a#2 start");
}

// The window thread stops the players on pause while the game thread plays.
using SoundThreads = SoundTest;
// The order of the calls differs from run to run, so only what holds in any order is checked: both
// threads finish, and no music is left.
TEST_F(SoundThreads, PauseFromAnotherThread) {
    ToolkitCanvas::setMusicVolume(3);
    ToolkitCanvas::setSoundVolume(3);
    ToolkitCanvas::preloadSound(SOUND_A);
    std::atomic<bool> done{false};
    lang::Thread pauser = lang::startThread(
        [&] {
            while (!done) {
                ToolkitCanvas::pauseMusic();
                ToolkitCanvas::closeEffectPlayer();
            }
            // Runs after the game loop has ended, since done is set only then. That makes it the
            // last call on the music and fixes the end state checked below.
            ToolkitCanvas::stopMusic();
        },
        "pause");
    for (int i = 0; i < 300; ++i) {
        ToolkitCanvas::playSound(i % 2 ? SOUND_A : SOUND_B);
        ToolkitCanvas::playMusic(i % 3 ? MUSIC : OTHER_MUSIC, -1);
        // The steps run from 1 to 5 and never reach 0, so the music stays on and each change can
        // restart it against the pausing thread.
        ToolkitCanvas::setMusicVolume(1 + i % 5);
    }
    done = true;
    // A pausing thread that is stuck shows up as a false result after five seconds.
    EXPECT_TRUE(pauser->join(std::chrono::milliseconds(5000)));
    EXPECT_EQ(ToolkitCanvas::musicPlayer, nullptr);
    EXPECT_EQ(ToolkitCanvas::musicId, -1);
}

// ---- Through the profile's MPEG player -----------------------------------------------

namespace {

// Polls every 5 ms for about ten seconds at most. The condition is asked once more at the end, so
// a change during the last sleep still counts.
bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) lang::sleepMillis(5);
    return done();
}

class Mp3SoundTest : public PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        const lang::Bytes mp3 = host::readFile(std::string(FF_SOURCE_DIR) + "/tests/profile/media/fixtures/mono22.mp3");
        content::ContentSet set;
        set.put(SOUND_A, mp3);
        set.put(SOUND_B, mp3);
        set.writeTo(dir.path());
        // The output must be in place before a sound plays, so that its line is captured.
        media::AudioOutput::setCurrent(capture);
        restSound();
    }
    // Closing a player does not mean that its line has closed yet, so the output is taken away
    // only after the wait. The wait's result is ignored: after about ten seconds the teardown goes
    // on regardless.
    void TearDown() override {
        restSound();
        waitUntil([&] {
            for (const auto& line : capture->lineRecords())
                if (line.open) return false;
            return true;
        });
        media::AudioOutput::setCurrent(nullptr);
        PackFolderTest::TearDown();
    }
    std::shared_ptr<media::CaptureAudioOutput> capture = std::make_shared<media::CaptureAudioOutput>();
};

}  // namespace

using SoundMp3Threads = Mp3SoundTest;

TEST_F(SoundMp3Threads, AnEffectStoppedAfterItsEndIsNeverPlayedAgain) {
    ToolkitCanvas::setSoundVolume(2);
    ToolkitCanvas::preloadSound(SOUND_A);
    // Kept so that later checks can follow this very player after ToolkitCanvas has moved on to
    // others.
    const std::shared_ptr<Player> cached = *ToolkitCanvas::playerCache.get(SOUND_A);
    EXPECT_EQ(cached->getState(), Player::UNREALIZED);
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_EQ(ToolkitCanvas::effectPlayer, cached);
    // The effect has played to its end when its state falls back from STARTED to PREFETCHED.
    ASSERT_TRUE(waitUntil([&] { return cached->getState() == Player::PREFETCHED; }));
    ASSERT_EQ(capture->lineRecords().size(), 1u);
    // Step 2 is level 40, a factor of 0.4, and 20 * log10(0.4) is about -7.96 dB.
    EXPECT_NEAR(capture->lineRecords()[0].gainDb, 20 * std::log10(0.4), 0.01);

    // Held, so that the capture, which mixes at no pace, cannot play the
    // fresh player to its end before it is looked at.
    capture->hold(true);
    // Starting another effect stops the cached player, which has already played out, and that
    // closes it.
    ToolkitCanvas::playSound(SOUND_B);
    EXPECT_EQ(cached->getState(), Player::CLOSED);
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_NE(ToolkitCanvas::effectPlayer, cached);
    EXPECT_EQ(ToolkitCanvas::effectPlayer->getState(), Player::STARTED);
    // Closed while the capture is still held, so the fresh player cannot run to its end first.
    ToolkitCanvas::closeEffectPlayer();
    capture->hold(false);
    // Gives a playback thread time to act late; the cached player must still be CLOSED afterwards.
    lang::sleepMillis(50);
    EXPECT_EQ(cached->getState(), Player::CLOSED);
}
