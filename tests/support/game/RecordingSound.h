// Sound players that record what the toolkit does with them, and a recorder
// that makes every toolkit sound player one of them while it lives.
//
//   RecordingSound sound({{MUSIC, "m"}});
//   kit::ToolkitCanvas::playMusic(MUSIC, -1);
//   EXPECT_EQ(sound.take(), (Lines{"m#1 create", "m#1 prefetch", "m#1 loop -1", "m#1 level 40", "m#1 start"}));
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lang/Lang.h"
#include "profile/media/Player.h"
#include "profile/media/VolumeControl.h"

namespace kittest {

// One call on a recorded player.
struct SoundCall {
    // "<name>#<serial>": the serial counts the players made for the name.
    std::string player;
    // The resource the player was made for; NO_ID for one made by hand.
    int32_t id = 0;
    // "create", "prefetch", "loop", "level", "start", "stop" or "close".
    std::string what;
    // The loop count of "loop", the level (0..100) of "level"; 0 otherwise.
    int32_t value = 0;

    static constexpr int32_t NO_ID = -1;

    // "<player> <what>", with " <value>" for "loop" and "level".
    std::string line() const;
};

// The calls of any number of players in the order they were made; any thread.
class SoundLog {
public:
    void add(SoundCall call);
    // The calls since the last take, as lines or as they are; both forget them.
    std::vector<std::string> take();
    std::vector<SoundCall> takeCalls();
    // The calls since the last take, kept.
    std::vector<SoundCall> calls() const;

private:
    mutable std::mutex mutex_;
    std::vector<SoundCall> calls_;
};

class RecordingVolume : public media::VolumeControl {
public:
    RecordingVolume(std::shared_ptr<SoundLog> log, std::string player, int32_t id);
    int getLevel() override { return level_; }
    bool isMuted() override { return false; }
    int setLevel(int level) override;
    void setMute(bool) override {}

private:
    std::shared_ptr<SoundLog> log_;
    std::string player_;
    int32_t id_;
    std::atomic<int> level_{100};
};

// States as an MPEG player has them: a stop always leaves CLOSED; a player
// stopped while it played becomes PREFETCHED again when its line has played
// out (drain); one stopped while idle stays CLOSED. Construction logs
// "create".
class RecordingPlayer : public media::PlayerWithoutMediaTime {
public:
    explicit RecordingPlayer(std::string name = "player", int32_t id = SoundCall::NO_ID,
                             std::shared_ptr<SoundLog> log = std::make_shared<SoundLog>());

    std::shared_ptr<media::Control> getControl(const std::string& name) override;
    void close() override;
    void deallocate() override {}
    int getState() override { return state_; }
    void prefetch() override;
    void realize() override {}
    void setLoopCount(int count) override;
    // Throws lang::IllegalStateException while failStart (after logging).
    void start() override;
    // Throws lang::IllegalStateException while failStop (after logging and
    // changing the state).
    void stop() override;

    // The sound reached its end.
    void playOut();
    // The line of a stopped run has played out what it held.
    void drain();

    const std::string& name() const { return name_; }
    int32_t id() const { return id_; }
    const std::shared_ptr<SoundLog>& log() const { return log_; }

    std::atomic<bool> failStart{false}, failStop{false};
    // False: a stop leaves the player PREFETCHED, as a player of another
    // kind may.
    std::atomic<bool> stopCloses{true};
    // Calls of start and stop, failed ones included.
    std::atomic<int> starts{0}, stops{0};

private:
    void add(const std::string& what, int32_t value = 0);

    std::string name_;
    int32_t id_;
    std::shared_ptr<SoundLog> log_;
    std::shared_ptr<RecordingVolume> volume_;
    std::atomic<int> state_{UNREALIZED};
    std::atomic<bool> draining_{false};
};

// While it lives, every player the toolkit builds (createSoundPlayer and
// what calls it) is a RecordingPlayer that logs into this recorder; the
// real maker is back after destruction. Players are named by the names given
// for their ids, others by the id in hex ("0xC0002").
class RecordingSound {
public:
    struct Creation {
        int32_t id;
        std::string contentType;
        lang::Bytes bytes;
        std::shared_ptr<RecordingPlayer> player;
    };

    explicit RecordingSound(std::map<int32_t, std::string> names = {});
    ~RecordingSound();
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    // The log every recorded player writes to.
    SoundLog& log() { return *log_; }
    std::vector<std::string> take() { return log_->take(); }

    // Every player built so far, oldest first.
    std::vector<Creation> creations() const;
    // How many players were built for the id.
    size_t created(int32_t id) const;
    // The n-th player (1-based) built for the id; std::out_of_range when
    // there is none.
    std::shared_ptr<RecordingPlayer> player(int32_t id, size_t n) const;

private:
    struct State {
        std::map<int32_t, std::string> names;
        mutable std::mutex mutex;
        std::vector<Creation> creations;
        std::map<std::string, int> made;
    };

    std::shared_ptr<SoundLog> log_ = std::make_shared<SoundLog>();
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kittest
