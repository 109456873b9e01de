// The MIDI side of the platform: a checked standard MIDI file, a sequencer
// that plays it (FluidSynth's player, rendered on a thread of its own) and
// the default synthesizer (a soundfont and an output line) it plays into.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lang/Lang.h"

namespace media {

class InvalidMidiDataException : public lang::Exception {
public:
    using lang::Exception::Exception;
};
class MidiUnavailableException : public lang::Exception {
public:
    using lang::Exception::Exception;
};

class SourceDataLine;

// A standard MIDI file whose header, chunk bounds and track events were
// checked, so that the synthesizer never reads past its data.
class Sequence {
public:
    // InvalidMidiDataException when the bytes are not such a file.
    static Sequence read(const lang::Bytes& bytes);

    const lang::Bytes& bytes() const { return bytes_; }
    int format() const { return format_; }
    int tracks() const { return tracks_; }
    // Longer passes (huge deltas at the slowest tempo) count as this long,
    // so that frame counts of any loop count stay inside 64 bits.
    static constexpr int64_t MAX_PASS_MICROS = 86400LL * 1000000;  // a day
    // One pass, from the first tick to the last event of the longest track.
    int64_t durationMicros() const { return durationMicros_; }

private:
    int64_t durationMicros_ = 0;
    lang::Bytes bytes_;
    int format_ = 0;
    int tracks_ = 0;
};

// A soundfont loaded for playing, and the output line it sounds on.
class MidiSynthesizer {
public:
    ~MidiSynthesizer();
    // MidiUnavailableException when no soundfont is found or no line opens.
    void open();
    void close();
    bool isOpen() const;
    std::string soundFont() const;
    // Null while closed.
    std::shared_ptr<SourceDataLine> line() const;

private:
    mutable std::mutex mutex_;
    std::string soundFont_;
    std::shared_ptr<SourceDataLine> line_;
};

class MidiSequencer {
public:
    // The meta event the end of the sequence is reported as.
    static constexpr int END_OF_TRACK = 0x2F;

    MidiSequencer();
    ~MidiSequencer();  // closes
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // This sequencer needs a synthesizer to sound.
    bool isSynthesizer() const { return false; }
    // Called on the sequencer's own thread with the meta event type.
    void addMetaEventListener(std::function<void(int type)> listener);
    // MidiUnavailableException when the synthesis engine cannot start.
    void open();
    // Passes to play: 0 and 1 play once, n plays n times, negative repeats
    // until stopped.
    void setLoopCount(int count);
    void setSequence(const Sequence& sequence);
    // Plays into the synthesizer's line. MidiUnavailableException when its
    // soundfont cannot be loaded. Without one the sequence runs silent, in
    // real time.
    void connect(std::shared_ptr<MidiSynthesizer> synthesizer);
    void start();
    void stop();
    // Safe from any thread, the sequencer's own (a listener) included.
    void close();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

struct MidiSystem {
    static std::shared_ptr<MidiSequencer> getSequencer();
    static std::shared_ptr<MidiSynthesizer> getSynthesizer();
    // The first readable soundfont of the search list.
    static std::optional<std::string> findSoundFont();
    // The search list: the Debian soundfont packages' files, unless a test
    // set another. setSoundFontPaths(nullopt) restores it.
    static std::vector<std::string> soundFontPaths();
    static void setSoundFontPaths(std::optional<std::vector<std::string>> paths);

    static constexpr int SAMPLE_RATE = 44100;
};

}  // namespace media
