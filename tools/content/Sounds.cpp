/*
 * Turns a tone or a written tune into MPEG audio bytes, with the external programs sox and lame
 * doing the file work. Text goes through parseMelody and parseChords into notes and chords,
 * renderTune mixes them into 16-bit samples, and mpegTune writes those as a WAVE file for lame. A
 * plain tone skips the mixing, since sox writes its WAVE file directly. Both paths meet in
 * encodeMpeg, which owns the temporary folder and checks the result. Failures of the parsers, the
 * programs and the files are reported as lang::IOException.
 */
#include "content/Sounds.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

extern char** environ;

namespace content {

namespace {

// Runs a program found through PATH and waits for it to end. Its output is discarded, so the
// exception, which names only the program, is all a caller learns of a failure.
void run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn
    // returns. The null added after them ends the list, as exec requires.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw lang::IOException("cannot run " + args[0]);
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so the wait is repeated on
    // EINTR.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Some systems report a program that cannot be executed as a child exiting with 127 instead of
    // a spawn error, and that case ends here. Death by a signal counts as failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw lang::IOException(args[0] + " failed");
}

// In a temporary folder: `write` makes tone.wav, lame encodes it.
template <typename WriteWav>
lang::Bytes encodeMpeg(WriteWav write) {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char tmpl[] = "/tmp/ffsound.XXXXXX";
    if (!::mkdtemp(tmpl)) throw lang::IOException("no temporary folder");
    const std::filesystem::path dir = tmpl;
    const std::string wav = (dir / "tone.wav").string(), mp3 = (dir / "tone.mp3").string();
    lang::Bytes bytes;
    try {
        write(wav);
        // -t: no information frame, so the stream starts with an audio frame.
        run({"lame", "--silent", "-t", "--noreplaygain", "-b", "48", wav, mp3});
        std::ifstream in(mp3, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (...) {
        std::filesystem::remove_all(dir);
        throw;
    }
    std::filesystem::remove_all(dir);
    // An mp3 file that could not be opened leaves `bytes` empty, which this test rejects as well.
    if (!startsWithMpegFrame(bytes)) throw lang::IOException("lame wrote no MPEG audio");
    return bytes;
}

// A RIFF WAVE file of 16-bit mono samples.
void writeWav(const std::string& path, const std::vector<int16_t>& samples, int32_t rate) {
    std::ofstream out(path, std::ios::binary);
    auto le = [&out](uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) out.put(char((v >> (8 * k)) & 0xFF));
    };
    const uint32_t data = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    le(36 + data, 4);
    out.write("WAVEfmt ", 8);
    le(16, 4);
    le(1, 2);  // PCM
    le(1, 2);  // mono
    le(uint32_t(rate), 4);
    le(uint32_t(rate * 2), 4);
    le(2, 2);
    le(16, 2);
    out.write("data", 4);
    le(data, 4);
    for (int16_t v : samples) le(uint16_t(v), 2);
    if (!out) throw lang::IOException("cannot write " + path);
}

// The semitone of a note name from C, with its sharp or flat; `at` moves
// past what was read.
int32_t semitone(const std::string& s, size_t& at) {
    // The index of each letter is its semitone: C is 0, E 4, F 5 and B 11. The spaces stand for
    // the black keys, so a space must be refused as a name.
    static const std::string names = "C D EF G A B";
    const size_t letter = at < s.size() ? names.find(s[at]) : std::string::npos;
    if (letter == std::string::npos || s[at] == ' ') throw lang::IOException("no note name in \"" + s + "\"");
    int32_t v = int32_t(letter);
    ++at;
    // The result is not wrapped into 0 to 11: "Cb" gives -1 and "B#" gives 12, so "Cb4" becomes
    // 59, just below middle C.
    if (at < s.size() && (s[at] == '#' || s[at] == 'b')) v += s[at++] == '#' ? 1 : -1;
    return v;
}

// Adds a note of `seconds` from `start` to the mix: a sum of harmonics
// (amplitudes `partials`) under a short attack and an exponential decay,
// with a 10 ms release at its end so that notes never click.
void addNote(std::vector<float>& mix, double start, double seconds, int32_t pitch, float level,
             std::initializer_list<float> partials, double decayPerSecond) {
    constexpr double PI = 3.14159265358979323846;
    const double hertz = 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
    const size_t first = size_t(start * TUNE_SAMPLE_RATE);
    const size_t count = size_t(seconds * TUNE_SAMPLE_RATE);
    const double attack = 0.008 * TUNE_SAMPLE_RATE, release = 0.010 * TUNE_SAMPLE_RATE;
    // Start and length are truncated to whole samples separately, so the second bound keeps a last
    // note from running past the mix.
    for (size_t n = 0; n < count && first + n < mix.size(); ++n) {
        const double t = double(n) / TUNE_SAMPLE_RATE;
        double envelope = std::exp(-decayPerSecond * t);
        // The smallest factor wins: a rise from 0 over about 176 samples, a fall over the last 220
        // or so, and 1 between them. A very short note simply never reaches 1.
        envelope *= std::min({1.0, double(n) / attack, double(count - n) / release});
        double wave = 0;
        int harmonic = 1;
        for (float a : partials) wave += a * std::sin(2 * PI * hertz * harmonic++ * t);
        mix[first + n] += float(level * envelope * wave);
    }
}

}  // namespace

lang::Bytes mpegTone(const Tone& tone) {
    return encodeMpeg([&](const std::string& wav) {
        // sox makes the tone from no input file. The fade has no rise and takes the last 20 ms
        // down to silence, and the gain lowers the level by 6 dB.
        run({"sox", "-n", "-r", "22050", "-c", "1", "-b", "16", wav, "synth", std::to_string(tone.millis / 1000.0),
             tone.shape, std::to_string(tone.hertz), "fade", "0", "0", "0.02", "gain", "-6"});
    });
}

std::vector<TuneNote> parseMelody(const std::string& notes) {
    std::vector<TuneNote> out;
    std::istringstream words(notes);
    for (std::string w; words >> w;) {
        const size_t slash = w.find('/');
        if (slash == std::string::npos || slash + 1 >= w.size()) throw lang::IOException("no length in \"" + w + "\"");
        TuneNote note;
        // The digits are accumulated onto this, so the default length of 1 must be cleared first,
        // or "/2" would read as 12.
        note.eighths = 0;
        for (size_t k = slash + 1; k < w.size(); ++k) {
            // Testing the value before each further digit stops it at 649 at most, so a long run
            // of digits cannot overflow.
            if (!std::isdigit(static_cast<unsigned char>(w[k])) || note.eighths > 64)
                throw lang::IOException("no length in \"" + w + "\"");
            note.eighths = 10 * note.eighths + (w[k] - '0');
        }
        // A rest skips this block and keeps the default pitch of -1, which no named note can
        // reach: the lowest, "Cb0", is 11.
        if (w.substr(0, slash) != "-") {
            size_t at = 0;
            const int32_t v = semitone(w, at);
            // Exactly one digit must stand between the name and the slash. "E5/2" has its slash at
            // 2 and `at` at 1, and gives 12 * (5 + 1) + 4 = 76.
            if (at + 1 != slash || !std::isdigit(static_cast<unsigned char>(w[at])))
                throw lang::IOException("no octave in \"" + w + "\"");
            note.pitch = 12 * (w[at] - '0' + 1) + v;
        }
        if (note.eighths <= 0) throw lang::IOException("no length in \"" + w + "\"");
        out.push_back(note);
    }
    return out;
}

std::vector<TuneChord> parseChords(const std::string& chords) {
    std::vector<TuneChord> out;
    std::istringstream words(chords);
    for (std::string w; words >> w;) {
        size_t at = 0;
        TuneChord chord;
        chord.root = 48 + semitone(w, at);
        chord.minor = at < w.size() && w[at] == 'm';
        // Nothing may follow the name and the optional 'm', so "Am" passes and "Am7" is refused.
        if (at + (chord.minor ? 1 : 0) != w.size()) throw lang::IOException("not a chord: \"" + w + "\"");
        out.push_back(chord);
    }
    return out;
}

std::vector<int16_t> renderTune(const Tune& tune) {
    const size_t bars = tune.chords.size();
    int32_t eighths = 0;
    for (const TuneNote& note : tune.melody) eighths += note.eighths;
    if (bars == 0 || eighths != int32_t(8 * bars)) throw lang::IOException("the melody does not fill the bars");
    if (tune.beatsPerMinute <= 0) throw lang::IOException("no tempo");
    // A beat is a crotchet of 60 / tempo seconds and an eighth is half of it: at 120 beats, 0.25
    // s, which makes a bar 2 s or 44100 samples.
    const double eighth = 30.0 / tune.beatsPerMinute;

    std::vector<float> mix(size_t(8 * bars * eighth * TUNE_SAMPLE_RATE));
    // The melody: bright, with a gentle decay.
    double at = 0;
    for (const TuneNote& note : tune.melody) {
        if (note.pitch >= 0) addNote(mix, at, note.eighths * eighth, note.pitch, 0.30f, {1.0f, 0.35f, 0.15f}, 1.5);
        at += note.eighths * eighth;
    }
    for (size_t bar = 0; bar < bars; ++bar) {
        const TuneChord& chord = tune.chords[bar];
        const double start = 8 * double(bar) * eighth;
        // The chord: its triad an octave above the root, soft, on beats 1 and 3.
        for (int32_t half = 0; half < 2; ++half)
            for (int32_t interval : {0, chord.minor ? 3 : 4, 7})
                addNote(mix, start + 4 * half * eighth, 4 * eighth, chord.root + 12 + interval, 0.07f, {1.0f, 0.2f},
                        2.0);
        // The bass.
        for (int32_t step = 0; step < (tune.drivingBass ? 8 : 4); ++step) {
            // For a C chord (root 48) the bass alternates 36 and 43, or 36 and 48 when driving.
            const int32_t pitch = chord.root - 12 + (tune.drivingBass ? 12 * (step % 2) : 7 * (step % 2));
            const double length = tune.drivingBass ? eighth : 2 * eighth;
            addNote(mix, start + step * length, length, pitch, 0.22f, {1.0f, 0.5f, 0.25f}, 3.0);
        }
    }
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    // Scaling the loudest sample to 70% of full range keeps the rounded values within 16 bits
    // however many notes overlap. A silent mix gets 0 instead of a division by zero.
    const float scale = peak > 0 ? 0.7f * 32767 / peak : 0;
    std::vector<int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [scale](float v) { return int16_t(std::lround(v * scale)); });
    return samples;
}

lang::Bytes mpegTune(const Tune& tune) {
    // Rendering comes first, so a tune that is refused throws before a temporary folder exists.
    const std::vector<int16_t> samples = renderTune(tune);
    return encodeMpeg([&](const std::string& wav) { writeWav(wav, samples, TUNE_SAMPLE_RATE); });
}

bool startsWithMpegFrame(const lang::Bytes& b) {
    // Eleven set bits mark the sync. Layer bits of 0 are reserved and a bitrate index of 15 is
    // invalid, so both are refused, as are fewer than 4 bytes.
    return b.size() >= 4 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0 && (b[2] & 0xF0) != 0xF0;
}

}  // namespace content
