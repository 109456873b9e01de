// Short MPEG audio, made with sox (a tone) and lame (the encoding), and the
// music: short pieces rendered here note by note and encoded by lame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/Lang.h"

namespace content {

struct Tone {
    double hertz = 440;
    int32_t millis = 200;
    const char* shape = "sine";  // a sox synth shape: sine, square, triangle, sawtooth
};

// An MPEG-1 Layer III stream of the tone, mono, 22050 Hz. lang::IOException
// when sox or lame fail.
lang::Bytes mpegTone(const Tone& tone);

// One note of a melody: a MIDI note number (60 middle C), -1 a rest.
struct TuneNote {
    int32_t pitch = -1;
    int32_t eighths = 1;
};

// A chord of a bar: the bass root (a MIDI note number) and its triad.
struct TuneChord {
    int32_t root = 48;
    bool minor = false;
};

// A piece in 4/4: one chord a bar, a melody of eight eighths a bar, and a
// bass line on the chords' roots (crotchets of root and fifth, or with
// `drivingBass` eighths of root and octave).
struct Tune {
    int32_t beatsPerMinute = 120;
    std::vector<TuneChord> chords;
    std::vector<TuneNote> melody;
    bool drivingBass = false;
};

// Tunes written as text. Notes: a name, an optional '#' or 'b' and an
// octave, then '/' and the length in eighths ("E5/2", "G#4/1"; "-/4" a
// rest); chords: a name, optional '#' or 'b', optional 'm' for minor ("C",
// "Am", "F#m"), rooted in octave 3. lang::IOException for anything else.
std::vector<TuneNote> parseMelody(const std::string& notes);
std::vector<TuneChord> parseChords(const std::string& chords);

constexpr int32_t TUNE_SAMPLE_RATE = 22050;

// The piece as 16-bit mono samples at TUNE_SAMPLE_RATE, its last note
// fading out at the end of its last bar so that it loops cleanly.
// lang::IOException when the melody does not fill the bars exactly or the
// tempo is not above 0.
std::vector<int16_t> renderTune(const Tune& tune);

// renderTune encoded as mpegTone's sounds are.
lang::Bytes mpegTune(const Tune& tune);

// True when bytes begin with an MPEG audio frame header.
bool startsWithMpegFrame(const lang::Bytes& bytes);

}  // namespace content
