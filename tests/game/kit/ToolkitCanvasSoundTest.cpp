#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "content/ContentSet.h"
#include "profile/media/AudioOutput.h"
#include "profile/media/InputStream.h"
#include "profile/media/Player.h"
#include "profile/media/VolumeControl.h"

using kit::ToolkitCanvas;
using media::Player;

namespace {

constexpr int32_t MUSIC = 0x70000;
constexpr int32_t OTHER_MUSIC = 0x70001;
constexpr int32_t SOUND_A = 0xC0002;
constexpr int32_t SOUND_B = 0xC0003;
constexpr int32_t MISSING = 0xC0030;

// What the fake players did, one line per call: "<name>#<serial> <call>".
struct CallLog {
    std::mutex mutex;
    std::vector<std::string> lines;
    void add(const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    }
    std::vector<std::string> take() {
        std::lock_guard lock(mutex);
        return std::exchange(lines, {});
    }
};

class FakeVolume : public media::VolumeControl {
public:
    FakeVolume(CallLog& log, std::string who) : log_(log), who_(std::move(who)) {}
    int getLevel() override { return level_; }
    bool isMuted() override { return false; }
    int setLevel(int level) override {
        log_.add(who_ + " level " + std::to_string(level));
        return level_ = level;
    }
    void setMute(bool) override {}

private:
    CallLog& log_;
    std::string who_;
    int level_ = 100;
};

// States as an MPEG player has them: a stop always leaves CLOSED; a player
// stopped while it played becomes PREFETCHED again when its line has played
// out (drain); one stopped while idle stays CLOSED.
class FakePlayer : public Player {
public:
    FakePlayer(CallLog& log, std::string who)
        : log_(log), who_(std::move(who)), volume_(std::make_shared<FakeVolume>(log, who_)) {
        log_.add(who_ + " create");
    }
    std::shared_ptr<media::Control> getControl(const std::string& name) override {
        return name == "VolumeControl" ? volume_ : nullptr;
    }
    std::optional<std::vector<std::shared_ptr<media::Control>>> getControls() override { return std::nullopt; }
    void addPlayerListener(std::shared_ptr<media::PlayerListener>) override {}
    void removePlayerListener(std::shared_ptr<media::PlayerListener>) override {}
    void close() override { log_.add(who_ + " close"); }
    void deallocate() override {}
    std::string getContentType() override { return ""; }
    int64_t getDuration() override { return 0; }
    int64_t getMediaTime() override { return 0; }
    int64_t setMediaTime(int64_t) override { return 0; }
    int getState() override { return state_; }
    void prefetch() override {
        log_.add(who_ + " prefetch");
        state_ = PREFETCHED;
    }
    void realize() override {}
    void setLoopCount(int count) override { log_.add(who_ + " loop " + std::to_string(count)); }
    void start() override {
        log_.add(who_ + " start");
        if (failStart) throw lang::IllegalStateException("no line");
        state_ = STARTED;
    }
    void stop() override {
        log_.add(who_ + " stop");
        draining_ = state_ == STARTED;
        state_ = stopCloses ? CLOSED : PREFETCHED;
        if (failStop) throw lang::IllegalStateException("stop failed");
    }

    // The sound reached its end.
    void playOut() {
        if (state_ == STARTED) state_ = PREFETCHED;
    }
    // The line of a stopped run has played out what it held.
    void drain() {
        if (state_ == CLOSED && draining_) state_ = PREFETCHED;
        draining_ = false;
    }

    std::atomic<bool> failStart{false}, failStop{false};
    // False: a stop leaves the player PREFETCHED, as a player of another
    // kind may.
    std::atomic<bool> stopCloses{true};

private:
    CallLog& log_;
    std::string who_;
    std::shared_ptr<FakeVolume> volume_;
    std::atomic<int> state_{UNREALIZED};
    std::atomic<bool> draining_{false};
};

std::string readAll(media::InputStream& in) {
    std::string s;
    uint8_t buf[64];
    for (int n; (n = in.read(buf, int(sizeof buf))) > 0;) s.append(reinterpret_cast<char*>(buf), size_t(n));
    return s;
}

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

class SoundTest : public PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        content::ContentSet set;
        for (auto [id, name] : std::map<int32_t, std::string>{{MUSIC, "m"}, {OTHER_MUSIC, "n"}, {SOUND_A, "a"}, {SOUND_B, "b"}})
            set.put(id, lang::Bytes(name.begin(), name.end()));
        set.writeTo(dir.path());
        ToolkitCanvas::setPlayerMakerForTests([this](std::shared_ptr<media::InputStream> in, const std::string& type) {
            EXPECT_EQ(type, "audio/mpeg");
            const std::string name = readAll(*in);
            auto p = std::make_shared<FakePlayer>(log, name + "#" + std::to_string(++made[name]));
            std::lock_guard lock(playersMutex);
            players[name].push_back(p);
            return p;
        });
        rest();
    }
    void TearDown() override {
        rest();
        ToolkitCanvas::setPlayerMakerForTests({});
        PackFolderTest::TearDown();
    }
    static void rest() { restSound(); }
    // The n-th player (1-based) made for a sound.
    std::shared_ptr<FakePlayer> player(const std::string& name, size_t n) {
        std::lock_guard lock(playersMutex);
        return players.at(name).at(n - 1);
    }

    CallLog log;
    std::map<std::string, int> made;
    std::mutex playersMutex;
    std::map<std::string, std::vector<std::shared_ptr<FakePlayer>>> players;
};

using Lines = std::vector<std::string>;

}  // namespace

using Sound = SoundTest;

TEST_F(Sound, VolumeZeroThenThreeRestartsTheSameMusicAtLevel60) {
    ToolkitCanvas::setMusicVolume(2);
    ToolkitCanvas::playMusic(MUSIC, -1);
    EXPECT_EQ(log.take(), (Lines{"m#1 create", "m#1 prefetch", "m#1 loop -1", "m#1 level 40", "m#1 start"}));
    ToolkitCanvas::setMusicVolume(0);
    EXPECT_EQ(log.take(), (Lines{"m#1 stop"}));
    player("m", 1)->drain();
    // The restart stops the held player again, which closes it for good.
    ToolkitCanvas::setMusicVolume(3);
    EXPECT_EQ(log.take(), (Lines{"m#1 stop", "m#2 create", "m#2 prefetch", "m#2 loop -1", "m#2 level 60", "m#2 start"}));
    EXPECT_EQ(ToolkitCanvas::musicId, MUSIC);
    EXPECT_EQ(ToolkitCanvas::musicLoopCount, -1);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 3);
    EXPECT_EQ(ToolkitCanvas::musicPlayer, std::shared_ptr<Player>(player("m", 2)));
}

TEST_F(Sound, HeldPlayerThatStopsOpenIsStartedAgain) {
    ToolkitCanvas::setMusicVolume(2);
    ToolkitCanvas::playMusic(MUSIC, 1);
    ToolkitCanvas::setMusicVolume(0);
    player("m", 1)->stopCloses = false;
    log.take();
    ToolkitCanvas::setMusicVolume(3);
    EXPECT_EQ(log.take(), (Lines{"m#1 stop", "m#1 level 60", "m#1 start"}));
}

TEST_F(Sound, MusicAskedForWhileOffIsNotRemembered) {
    ToolkitCanvas::playMusic(MUSIC, -1);
    EXPECT_TRUE(log.take().empty());
    ToolkitCanvas::setMusicVolume(3);
    EXPECT_TRUE(log.take().empty());  // nothing held, nothing starts
    EXPECT_EQ(ToolkitCanvas::musicId, 0);

    ToolkitCanvas::playMusic(MUSIC, 1);
    ToolkitCanvas::setMusicVolume(0);
    ToolkitCanvas::playMusic(OTHER_MUSIC, -1);
    log.take();
    ToolkitCanvas::setMusicVolume(3);  // the held music, never the other
    EXPECT_EQ(log.take(), (Lines{"m#1 stop", "m#2 create", "m#2 prefetch", "m#2 loop 1", "m#2 level 60", "m#2 start"}));
    EXPECT_EQ(ToolkitCanvas::musicId, MUSIC);
}

TEST_F(Sound, NewMusicStepRestartsAtTheNewLevel) {
    ToolkitCanvas::setMusicVolume(2);
    ToolkitCanvas::playMusic(MUSIC, -1);
    log.take();
    ToolkitCanvas::setMusicVolume(4);
    EXPECT_EQ(log.take(), (Lines{"m#1 stop", "m#2 create", "m#2 prefetch", "m#2 loop -1", "m#2 level 80", "m#2 start"}));
}

TEST_F(Sound, NewMusicReplacesTheOld) {
    ToolkitCanvas::setMusicVolume(1);
    ToolkitCanvas::playMusic(MUSIC, -1);
    log.take();
    ToolkitCanvas::playMusic(OTHER_MUSIC, 1);
    EXPECT_EQ(log.take(), (Lines{"m#1 stop", "n#1 create", "n#1 prefetch", "n#1 loop 1", "n#1 level 20", "n#1 start"}));
    EXPECT_EQ(ToolkitCanvas::musicId, OTHER_MUSIC);
    EXPECT_EQ(ToolkitCanvas::musicLoopCount, 1);
}

TEST_F(Sound, TwoQuickSoundsThenTheCachedPlayerAgain) {
    ToolkitCanvas::setSoundVolume(2);
    ToolkitCanvas::preloadSound(SOUND_A);
    EXPECT_EQ(log.take(), (Lines{"a#1 create"}));
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_EQ(log.take(), (Lines{"a#1 prefetch", "a#1 loop 1", "a#1 level 40", "a#1 start"}));
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_EQ(log.take(), (Lines{"a#1 stop", "a#2 create", "a#2 prefetch", "a#2 loop 1", "a#2 level 40", "a#2 start"}));
    EXPECT_EQ(ToolkitCanvas::playerCache.get(SOUND_A), std::shared_ptr<Player>(player("a", 1)));
    player("a", 1)->drain();
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_EQ(log.take(), (Lines{"a#2 stop", "a#1 loop 1", "a#1 level 40", "a#1 start"}));
    EXPECT_EQ(ToolkitCanvas::effectPlayer, std::shared_ptr<Player>(player("a", 1)));
}

TEST_F(Sound, PlayedOutPlayerStoppedWhileIdleIsNeverUsedAgain) {
    ToolkitCanvas::setSoundVolume(1);
    ToolkitCanvas::preloadSound(SOUND_A);
    ToolkitCanvas::playSound(SOUND_A);
    player("a", 1)->playOut();
    ToolkitCanvas::playSound(SOUND_B);  // stops the idle cached player: CLOSED for good
    log.take();
    for (size_t n = 2; n <= 3; ++n) {
        player("a", 1)->drain();
        ToolkitCanvas::playSound(SOUND_A);
        const std::string who = "a#" + std::to_string(n);
        const Lines got = log.take();
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[1], who + " create");
        EXPECT_EQ(got.back(), who + " start");
        player("a", n)->playOut();
    }
    EXPECT_EQ(player("a", 1)->getState(), Player::CLOSED);
}

TEST_F(Sound, NoneAndMissingIdsChangeNothing) {
    ToolkitCanvas::setMusicVolume(3);
    ToolkitCanvas::setSoundVolume(3);
    ToolkitCanvas::playMusic(MUSIC, -1);
    ToolkitCanvas::playSound(SOUND_A);
    log.take();
    ToolkitCanvas::playSound(-1);
    ToolkitCanvas::playMusic(-1, 1);
    ToolkitCanvas::preloadSound(-1);
    ToolkitCanvas::preloadSound(MISSING);
    EXPECT_EQ(ToolkitCanvas::createSoundPlayer(-1), nullptr);
    EXPECT_EQ(ToolkitCanvas::createSoundPlayer(MISSING), nullptr);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(ToolkitCanvas::playerCache.size(), 0u);
    EXPECT_EQ(ToolkitCanvas::musicId, MUSIC);
    EXPECT_NE(ToolkitCanvas::effectPlayer, nullptr);

    // A missing sound stops the current one and leaves no effect player.
    ToolkitCanvas::playSound(MISSING);
    EXPECT_EQ(log.take(), (Lines{"a#1 stop"}));
    EXPECT_EQ(ToolkitCanvas::effectPlayer, nullptr);
    ToolkitCanvas::playMusic(MISSING, -1);
    EXPECT_EQ(ToolkitCanvas::musicPlayer, nullptr);
    EXPECT_EQ(ToolkitCanvas::musicId, MISSING);
}

TEST_F(Sound, SoundStepAppliesToTheNextEffect) {
    ToolkitCanvas::setSoundVolume(1);
    ToolkitCanvas::playSound(SOUND_A);
    log.take();
    ToolkitCanvas::setSoundVolume(2);
    EXPECT_TRUE(log.take().empty());  // the playing effect keeps its level
    ToolkitCanvas::playSound(SOUND_B);
    EXPECT_EQ(log.take(), (Lines{"a#1 stop", "b#1 create", "b#1 prefetch", "b#1 loop 1", "b#1 level 40", "b#1 start"}));
    ToolkitCanvas::setSoundVolume(0);
    EXPECT_EQ(log.take(), (Lines{"b#1 stop"}));
    EXPECT_EQ(ToolkitCanvas::effectPlayer, nullptr);
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(Sound, PauseKeepsTheMusicAndStopForgetsIt) {
    ToolkitCanvas::setMusicVolume(2);
    ToolkitCanvas::setSoundVolume(5);
    ToolkitCanvas::playMusic(MUSIC, -1);
    log.take();
    ToolkitCanvas::pauseMusic();
    EXPECT_EQ(log.take(), (Lines{"m#1 stop"}));
    EXPECT_EQ(ToolkitCanvas::musicId, MUSIC);
    EXPECT_NE(ToolkitCanvas::musicPlayer, nullptr);
    ToolkitCanvas::stopMusic();
    EXPECT_EQ(ToolkitCanvas::musicId, -1);
    EXPECT_EQ(ToolkitCanvas::musicPlayer, nullptr);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 2);  // the music step, not the effects'
    ToolkitCanvas::setMusicVolume(4);
    EXPECT_EQ(log.take(), (Lines{"m#1 stop"}));  // stopMusic's; nothing is held to restart
}

TEST_F(Sound, StepsFromOutsideTheRangeAreClamped) {
    ToolkitCanvas::setMusicVolume(9);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 5);
    ToolkitCanvas::playMusic(MUSIC, -1);
    EXPECT_EQ(log.take()[3], "m#1 level 100");
    ToolkitCanvas::setSoundVolume(-3);
    EXPECT_EQ(ToolkitCanvas::soundVolume, 0);
    ToolkitCanvas::playSound(SOUND_A);
    ToolkitCanvas::setMusicVolume(-1);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 0);
    EXPECT_EQ(log.take(), (Lines{"m#1 stop"}));
}

TEST_F(Sound, PlayerFailuresAreDropped) {
    ToolkitCanvas::setSoundVolume(3);
    ToolkitCanvas::preloadSound(SOUND_A);
    player("a", 1)->failStart = true;
    player("a", 1)->failStop = true;
    std::shared_ptr<Player> p;
    EXPECT_NO_THROW(p = ToolkitCanvas::playSoundResource(SOUND_A, 1, 3));
    EXPECT_EQ(p, std::shared_ptr<Player>(player("a", 1)));  // as far as it got
    EXPECT_NO_THROW(ToolkitCanvas::closePlayer(p));
    EXPECT_NO_THROW(ToolkitCanvas::closePlayer(nullptr));
    log.take();
    ToolkitCanvas::playSound(SOUND_B);
    ToolkitCanvas::playSound(SOUND_A);  // the cached player failed its stop: CLOSED
    const Lines got = log.take();
    EXPECT_EQ(got.back(), "a#2 start");
}

// The window thread stops the players on pause while the game thread plays.
using SoundThreads = SoundTest;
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
            ToolkitCanvas::stopMusic();
        },
        "pause");
    for (int i = 0; i < 300; ++i) {
        ToolkitCanvas::playSound(i % 2 ? SOUND_A : SOUND_B);
        ToolkitCanvas::playMusic(i % 3 ? MUSIC : OTHER_MUSIC, -1);
        ToolkitCanvas::setMusicVolume(1 + i % 5);
    }
    done = true;
    EXPECT_TRUE(pauser->join(std::chrono::milliseconds(5000)));
    EXPECT_EQ(ToolkitCanvas::musicPlayer, nullptr);
    EXPECT_EQ(ToolkitCanvas::musicId, -1);
}

// ---- Through the profile's MPEG player -----------------------------------------------

namespace {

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
        media::AudioOutput::setCurrent(capture);
        restSound();
    }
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
    const std::shared_ptr<Player> cached = *ToolkitCanvas::playerCache.get(SOUND_A);
    EXPECT_EQ(cached->getState(), Player::UNREALIZED);
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_EQ(ToolkitCanvas::effectPlayer, cached);
    ASSERT_TRUE(waitUntil([&] { return cached->getState() == Player::PREFETCHED; }));
    ASSERT_EQ(capture->lineRecords().size(), 1u);
    EXPECT_NEAR(capture->lineRecords()[0].gainDb, 20 * std::log10(0.4), 0.01);

    // Held, so that the capture, which mixes at no pace, cannot play the
    // fresh player to its end before it is looked at.
    capture->hold(true);
    ToolkitCanvas::playSound(SOUND_B);
    EXPECT_EQ(cached->getState(), Player::CLOSED);
    ToolkitCanvas::playSound(SOUND_A);
    EXPECT_NE(ToolkitCanvas::effectPlayer, cached);
    EXPECT_EQ(ToolkitCanvas::effectPlayer->getState(), Player::STARTED);
    ToolkitCanvas::closeEffectPlayer();
    capture->hold(false);
    lang::sleepMillis(50);
    EXPECT_EQ(cached->getState(), Player::CLOSED);
}
