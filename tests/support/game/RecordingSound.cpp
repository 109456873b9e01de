/*
 * Replaces the toolkit's player maker with one that builds recording players, so a test can read
 * back what the toolkit did to its sounds. The constructor installs a maker that drains the
 * sound's stream, names the player and files it as a creation. From then on the player and its
 * volume control append their calls to one shared log, which the test empties with take. Creations
 * and log have a mutex each; the maker holds the first while a new player logs its creation, so
 * the locks nest in that order.
 */
#include "RecordingSound.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "game/kit/ToolkitCanvas.h"
#include "profile/media/InputStream.h"

namespace kittest {

namespace {

lang::Bytes readAll(media::InputStream& in) {
    lang::Bytes bytes;
    uint8_t buf[256];
    // Ends on 0 as well as on a negative result, so either way of reporting the end of the stream
    // will do.
    for (int n; (n = in.read(buf, int(sizeof buf))) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    return bytes;
}

std::string hexId(int32_t id) {
    char s[16];
    std::snprintf(s, sizeof s, "0x%X", unsigned(id));
    return s;
}

}  // namespace

// ---- SoundLog -----------------------------------------------------------------------
std::string SoundCall::line() const {
    std::string s = player + " " + what;
    if (what == "loop" || what == "level") s += " " + std::to_string(value);
    return s;
}

void SoundLog::add(SoundCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> SoundLog::take() {
    std::vector<std::string> lines;
    for (const SoundCall& c : takeCalls()) lines.push_back(c.line());
    return lines;
}

std::vector<SoundCall> SoundLog::takeCalls() {
    std::lock_guard lock(mutex_);
    // Reads and empties the list under one lock, so a call added by another thread lands in this
    // take or in the next, not in both or neither.
    return std::exchange(calls_, {});
}

std::vector<SoundCall> SoundLog::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// ---- RecordingVolume and RecordingPlayer ----------------------------------------------
RecordingVolume::RecordingVolume(std::shared_ptr<SoundLog> log, std::string player, int32_t id)
    : log_(std::move(log)), player_(std::move(player)), id_(id) {}

int RecordingVolume::setLevel(int level) {
    log_->add({player_, id_, "level", level});
    return level_ = level;
}

// volume_ is built from log_, name_ and id_, which works because the class declares it after them:
// members are initialised in order of declaration.
RecordingPlayer::RecordingPlayer(std::string name, int32_t id, std::shared_ptr<SoundLog> log)
    : name_(std::move(name)), id_(id), log_(std::move(log)), volume_(std::make_shared<RecordingVolume>(log_, name_, id_)) {
    add("create");
}

void RecordingPlayer::add(const std::string& what, int32_t value) { log_->add({name_, id_, what, value}); }

std::shared_ptr<media::Control> RecordingPlayer::getControl(const std::string& name) {
    return name == "VolumeControl" ? volume_ : nullptr;
}

void RecordingPlayer::close() { add("close"); }

void RecordingPlayer::prefetch() {
    add("prefetch");
    state_ = PREFETCHED;
}

void RecordingPlayer::setLoopCount(int count) { add("loop", count); }

void RecordingPlayer::start() {
    add("start");
    // Counted and logged before the throw, so a failed start still shows in both; the state stays
    // as it was.
    ++starts;
    if (failStart) throw lang::IllegalStateException("no line");
    state_ = STARTED;
}

void RecordingPlayer::stop() {
    add("stop");
    ++stops;
    // Must be read before the next line overwrites state_; drain needs to know whether the stopped
    // player was playing.
    draining_ = state_ == STARTED;
    state_ = stopCloses ? CLOSED : PREFETCHED;
    if (failStop) throw lang::IllegalStateException("stop failed");
}

void RecordingPlayer::playOut() {
    if (state_ == STARTED) state_ = PREFETCHED;
}

void RecordingPlayer::drain() {
    // With stopCloses false the state is PREFETCHED already, and a drain then just clears the
    // flag.
    if (state_ == CLOSED && draining_) state_ = PREFETCHED;
    draining_ = false;
}

// ---- RecordingSound -----------------------------------------------------------------
RecordingSound::RecordingSound(std::map<int32_t, std::string> names) {
    state_->names = std::move(names);
    // The maker holds the state and the log, so that a player built while
    // the recorder goes away still has both.
    kit::ToolkitCanvas::setPlayerMakerForTests(
        [state = state_, log = log_](std::shared_ptr<media::InputStream> in, const std::string& type, int32_t id) {
            // Read before the lock is taken, so a slow stream doesn't hold up the queries on other
            // threads.
            lang::Bytes bytes = readAll(*in);
            std::lock_guard lock(state->mutex);
            const auto named = state->names.find(id);
            const std::string name = named != state->names.end() ? named->second : hexId(id);
            // The serial counts by name, not by id: two ids both named "m" give "m#1" and "m#2".
            auto player = std::make_shared<RecordingPlayer>(name + "#" + std::to_string(++state->made[name]), id, log);
            state->creations.push_back({id, type, std::move(bytes), player});
            return std::shared_ptr<media::Player>(player);
        });
}

RecordingSound::~RecordingSound() { kit::ToolkitCanvas::setPlayerMakerForTests({}); }

std::vector<RecordingSound::Creation> RecordingSound::creations() const {
    std::lock_guard lock(state_->mutex);
    return state_->creations;
}

size_t RecordingSound::created(int32_t id) const {
    std::lock_guard lock(state_->mutex);
    size_t n = 0;
    for (const Creation& c : state_->creations) n += c.id == id;
    return n;
}

std::shared_ptr<RecordingPlayer> RecordingSound::player(int32_t id, size_t n) const {
    std::lock_guard lock(state_->mutex);
    // Raised before it is compared, so the first match is number 1 and an n of 0 matches nothing
    // and ends in the throw.
    size_t seen = 0;
    for (const Creation& c : state_->creations)
        if (c.id == id && ++seen == n) return c.player;
    throw std::out_of_range("no player " + std::to_string(n) + " for " + hexId(id));
}

}  // namespace kittest
