#include "profile/media/MidiSystem.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "profile/media/AudioOutput.h"

namespace media {

// ---- Sequence: the file check ----------------------------------------------------

namespace {

class Reader {
public:
    Reader(const lang::Bytes& b, size_t begin, size_t end) : b_(b), pos_(begin), end_(end) {}
    bool atEnd() const { return pos_ >= end_; }
    size_t pos() const { return pos_; }
    uint8_t byte() {
        if (pos_ >= end_) fail("event runs past the end of its track");
        return b_[pos_++];
    }
    uint32_t be(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | byte();
        return v;
    }
    // A variable-length quantity of at most four bytes.
    uint32_t varLen() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t c = byte();
            v = v << 7 | (c & 0x7F);
            if (!(c & 0x80)) return v;
        }
        fail("variable-length number longer than four bytes");
    }
    void skip(uint32_t n) {
        if (n > end_ - pos_) fail("event runs past the end of its track");
        pos_ += n;
    }
    [[noreturn]] static void fail(const std::string& why) {
        throw InvalidMidiDataException("invalid MIDI data: " + why);
    }

private:
    const lang::Bytes& b_;
    size_t pos_, end_;
};

struct TempoChange {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

// Checks one track's events; returns the tick of its last event and adds
// its tempo changes.
uint64_t checkTrack(const lang::Bytes& b, size_t begin, size_t end, std::vector<TempoChange>& tempos) {
    Reader r(b, begin, end);
    int running = 0;
    uint64_t tick = 0;
    while (!r.atEnd()) {
        tick += r.varLen();
        int status = r.byte();
        if (status < 0x80) {
            if (!running) Reader::fail("data byte without a status");
            status = running;
            r.skip((status & 0xE0) == 0xC0 ? 0 : 1);  // the first data byte was read as the status
            continue;
        }
        if (status < 0xF0) {
            running = status;
            r.skip((status & 0xE0) == 0xC0 ? 1 : 2);
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            r.skip(r.varLen());
        } else if (status == 0xFF) {
            running = 0;
            int type = r.byte();
            uint32_t length = r.varLen();
            size_t at = r.pos();
            r.skip(length);
            if (type == 0x51 && length == 3) {
                tempos.push_back({tick, uint32_t(b[at]) << 16 | uint32_t(b[at + 1]) << 8 | b[at + 2]});
            }
        } else {
            Reader::fail("status byte not allowed in a file");
        }
    }
    return tick;
}

}  // namespace

Sequence Sequence::read(const lang::Bytes& bytes) {
    const size_t size = bytes.size();
    auto be32 = [&](size_t at) { return lang::readU32BE(bytes.data() + at); };
    if (size < 14 || std::string(bytes.begin(), bytes.begin() + 4) != "MThd") Reader::fail("no header chunk");
    uint32_t headerLength = be32(4);
    if (headerLength < 6 || headerLength > size - 8) Reader::fail("bad header length");
    Sequence s;
    s.format_ = bytes[8] << 8 | bytes[9];
    s.tracks_ = bytes[10] << 8 | bytes[11];
    int division = bytes[12] << 8 | bytes[13];
    if (s.format_ > 2) Reader::fail("unknown file format " + std::to_string(s.format_));
    if (s.tracks_ == 0 || (s.format_ == 0 && s.tracks_ != 1)) Reader::fail("bad track count");
    if (division == 0 || (division & 0x8000)) Reader::fail("time division not supported");
    size_t pos = 8 + size_t(headerLength);
    int found = 0;
    uint64_t lastTick = 0;
    std::vector<TempoChange> tempos;
    while (found < s.tracks_) {
        if (size - pos < 8) Reader::fail("missing track chunk");
        uint32_t length = be32(pos + 4);
        if (length > size - pos - 8) Reader::fail("chunk runs past the end of the data");
        if (std::string(bytes.begin() + long(pos), bytes.begin() + long(pos) + 4) == "MTrk") {
            lastTick = std::max(lastTick, checkTrack(bytes, pos + 8, pos + 8 + length, tempos));
            ++found;
        }
        pos += 8 + size_t(length);
    }
    // One pass lasts until the last event of the longest track.
    std::stable_sort(tempos.begin(), tempos.end(), [](auto& a, auto& b) { return a.tick < b.tick; });
    double micros = 0;
    uint64_t at = 0;
    uint32_t tempo = 500000;  // 120 quarter notes a minute
    for (const auto& t : tempos) {
        if (t.tick >= lastTick) break;
        micros += double(t.tick - at) * tempo / division;
        at = t.tick;
        tempo = t.microsPerQuarter;
    }
    micros += double(lastTick - at) * tempo / division;
    s.durationMicros_ = int64_t(std::min(micros, double(MAX_PASS_MICROS)));
    s.bytes_ = bytes;
    return s;
}

// ---- MidiSystem ---------------------------------------------------------------------

namespace {

void quietLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

// The library sets up state shared by all its synths with the first synth
// and tears it down with the last, under locks of its own. One synth that
// lives as long as the process keeps that state, so sequencers made and
// deleted on different threads never set it up or tear it down again.
fluid_synth_t* heldSynth = nullptr;  // never deleted

void holdLibraryState() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_settings_t* settings = new_fluid_settings();
        if (!settings) return;
        fluid_settings_setint(settings, "synth.polyphony", 1);
        heldSynth = new_fluid_synth(settings);
    });
}

std::mutex pathsMutex;
std::optional<std::vector<std::string>> pathsOverride;

// Synths share loaded soundfont samples through a cache of the library,
// which is locked by a lock the thread sanitizer cannot see. Loading a
// soundfont and deleting a synth (which releases its share) take this lock
// too, so the hand-over of cached samples between threads is visibly
// ordered; both are rare.
std::mutex soundFontCacheMutex;

}  // namespace

std::vector<std::string> MidiSystem::soundFontPaths() {
    std::lock_guard lock(pathsMutex);
    if (pathsOverride) return *pathsOverride;
    return {
        "/usr/share/sounds/sf2/default-GM.sf2",   "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",   "/usr/share/sounds/sf3/MuseScore_General.sf3",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",     "/usr/share/sounds/sf2/GeneralUser-GS.sf2",
        "/usr/share/soundfonts/default.sf2",      "/usr/share/soundfonts/FluidR3_GM.sf2",
    };
}

void MidiSystem::setSoundFontPaths(std::optional<std::vector<std::string>> paths) {
    std::lock_guard lock(pathsMutex);
    pathsOverride = std::move(paths);
}

std::optional<std::string> MidiSystem::findSoundFont() {
    quietLibrary();
    for (const auto& p : soundFontPaths()) {
        if (::access(p.c_str(), R_OK) == 0 && fluid_is_soundfont(p.c_str())) return p;
    }
    return std::nullopt;
}

std::shared_ptr<MidiSequencer> MidiSystem::getSequencer() { return std::make_shared<MidiSequencer>(); }

std::shared_ptr<MidiSynthesizer> MidiSystem::getSynthesizer() { return std::make_shared<MidiSynthesizer>(); }

// ---- MidiSynthesizer ----------------------------------------------------------------

MidiSynthesizer::~MidiSynthesizer() { close(); }

void MidiSynthesizer::open() {
    std::lock_guard lock(mutex_);
    if (line_) return;
    auto font = MidiSystem::findSoundFont();
    if (!font) throw MidiUnavailableException("no soundfont found");
    try {
        line_ = AudioOutput::current()->openLine(AudioFormat{MidiSystem::SAMPLE_RATE, 2});
    } catch (const LineUnavailableException& e) {
        throw MidiUnavailableException(e.what());
    }
    line_->start();
    soundFont_ = *font;
}

void MidiSynthesizer::close() {
    std::shared_ptr<SourceDataLine> line;
    {
        std::lock_guard lock(mutex_);
        line.swap(line_);
    }
    if (line) line->close();
}

bool MidiSynthesizer::isOpen() const {
    std::lock_guard lock(mutex_);
    return line_ != nullptr;
}

std::string MidiSynthesizer::soundFont() const {
    std::lock_guard lock(mutex_);
    return soundFont_;
}

std::shared_ptr<SourceDataLine> MidiSynthesizer::line() const {
    std::lock_guard lock(mutex_);
    return line_;
}

// ---- MidiSequencer ------------------------------------------------------------------

// The FluidSynth objects are touched by the render thread only while it
// runs, and by the owner's calls only while it does not.
struct MidiSequencer::Impl {
    static constexpr int BLOCK_FRAMES = 1024;

    std::mutex mutex;  // guards the fields up to `thread`
    std::vector<std::function<void(int)>> listeners;
    std::shared_ptr<MidiSynthesizer> synthesizer;
    lang::Thread thread;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    std::atomic<bool> stopping{false};
    std::atomic<int> loopCount{1};
    std::atomic<bool> loopChanged{true};
    int64_t passFrames = 0;  // one pass of the sequence; set before the thread starts

    ~Impl() {
        if (player) delete_fluid_player(player);
        if (synth) {
            std::lock_guard lock(soundFontCacheMutex);
            delete_fluid_synth(synth);
        }
        if (settings) delete_fluid_settings(settings);
    }

    static void render(std::shared_ptr<Impl> self);
};

// FluidSynth's player plays on for a grace period after the last pass, so
// the end of track is taken from the sequence's own length: passes x one
// pass, in rendered frames. The player still counts the passes itself.
void MidiSequencer::Impl::render(std::shared_ptr<Impl> self) {
    std::vector<int16_t> buf(size_t(BLOCK_FRAMES) * 2);
    const int64_t pass = self->passFrames;
    int64_t rendered = 0;
    int64_t end = -1;  // the frame the last pass ends at; -1 while endless
    auto due = std::chrono::steady_clock::now();
    std::shared_ptr<SourceDataLine> line;
    while (!self->stopping) {
        if (self->loopChanged.exchange(false)) {
            int count = self->loopCount;
            int64_t done = pass > 0 ? rendered / pass : 0;
            int left = count < 0 ? -1 : int(std::max<int64_t>(count - done, 1));
            fluid_player_set_loop(self->player, left);
            end = left < 0 ? -1 : (done + left) * pass;
        }
        bool ended = (end >= 0 && rendered >= end) || fluid_player_get_status(self->player) != FLUID_PLAYER_PLAYING;
        if (ended) {
            if (line) line->drain();
            std::vector<std::function<void(int)>> listeners;
            {
                std::lock_guard lock(self->mutex);
                listeners = self->listeners;
            }
            if (!self->stopping) {
                for (auto& l : listeners) l(END_OF_TRACK);
            }
            return;
        }
        int frames = BLOCK_FRAMES;
        if (end >= 0) frames = int(std::min<int64_t>(frames, end - rendered));
        fluid_synth_write_s16(self->synth, frames, buf.data(), 0, 2, buf.data(), 1, 2);
        rendered += frames;
        {
            std::lock_guard lock(self->mutex);
            line = self->synthesizer ? self->synthesizer->line() : nullptr;
        }
        const int bytes = frames * 4;
        int written = line ? line->write(reinterpret_cast<const uint8_t*>(buf.data()), bytes) : 0;
        if (written == bytes) {
            due = std::chrono::steady_clock::now();
            continue;
        }
        // Silent: keep the sequence's own time.
        due += std::chrono::microseconds(int64_t(frames) * 1000000 / MidiSystem::SAMPLE_RATE);
        while (!self->stopping && std::chrono::steady_clock::now() < due) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

MidiSequencer::MidiSequencer() : impl_(std::make_shared<Impl>()) {}

MidiSequencer::~MidiSequencer() { close(); }

void MidiSequencer::addMetaEventListener(std::function<void(int)> listener) {
    std::lock_guard lock(impl_->mutex);
    impl_->listeners.push_back(std::move(listener));
}

void MidiSequencer::open() {
    quietLibrary();
    holdLibraryState();
    std::lock_guard lock(impl_->mutex);
    if (impl_->player) return;
    impl_->settings = new_fluid_settings();
    if (!impl_->settings) throw MidiUnavailableException("MIDI synthesis not available");
    fluid_settings_setnum(impl_->settings, "synth.sample-rate", MidiSystem::SAMPLE_RATE);
    fluid_settings_setint(impl_->settings, "synth.cpu-cores", 1);
    // FluidSynth's default of 0.2 leaves a single note near -30 dBFS.
    fluid_settings_setnum(impl_->settings, "synth.gain", 0.8);
    // The player's clock is the rendered samples, so the sequence keeps
    // time with what is heard, at any rendering speed.
    fluid_settings_setstr(impl_->settings, "player.timing-source", "sample");
    impl_->synth = new_fluid_synth(impl_->settings);
    if (!impl_->synth) throw MidiUnavailableException("MIDI synthesis not available");
    impl_->player = new_fluid_player(impl_->synth);
    if (!impl_->player) throw MidiUnavailableException("MIDI sequencer not available");
}

void MidiSequencer::setLoopCount(int count) {
    impl_->loopCount = count;
    impl_->loopChanged = true;
}

void MidiSequencer::setSequence(const Sequence& sequence) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->player) throw lang::IllegalStateException("sequencer not open");
    if (impl_->thread && impl_->thread->isAlive()) throw lang::IllegalStateException("sequencer is playing");
    if (fluid_player_add_mem(impl_->player, sequence.bytes().data(), sequence.bytes().size()) != FLUID_OK) {
        throw InvalidMidiDataException("invalid MIDI data");
    }
    impl_->passFrames = sequence.durationMicros() * MidiSystem::SAMPLE_RATE / 1000000;
}

void MidiSequencer::connect(std::shared_ptr<MidiSynthesizer> synthesizer) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->synth) throw lang::IllegalStateException("sequencer not open");
    if (!synthesizer || !synthesizer->isOpen()) throw MidiUnavailableException("synthesizer not open");
    std::string font = synthesizer->soundFont();
    std::lock_guard cacheLock(soundFontCacheMutex);
    if (fluid_synth_sfload(impl_->synth, font.c_str(), 1) == FLUID_FAILED) {
        throw MidiUnavailableException("soundfont could not be loaded: " + font);
    }
    impl_->synthesizer = std::move(synthesizer);
}

void MidiSequencer::start() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->player) throw lang::IllegalStateException("sequencer not open");
    if (impl_->thread && impl_->thread->isAlive()) return;
    impl_->stopping = false;
    if (fluid_player_get_status(impl_->player) != FLUID_PLAYER_PLAYING) fluid_player_play(impl_->player);
    impl_->thread = lang::startThread([self = impl_] { Impl::render(self); }, "midi sequencer");
}

void MidiSequencer::stop() {
    lang::Thread t;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        t = impl_->thread;
    }
    if (!t || t->id() == std::this_thread::get_id()) return;
    // A render block ends within a line's stall limit.
    if (!t->join(std::chrono::milliseconds(5000))) return;
    std::lock_guard lock(impl_->mutex);
    impl_->thread.reset();
    if (impl_->player) fluid_player_stop(impl_->player);
}

void MidiSequencer::close() {
    stop();
    std::lock_guard lock(impl_->mutex);
    impl_->synthesizer.reset();
    impl_->listeners.clear();
}

}  // namespace media
