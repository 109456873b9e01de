// CPU time to turn one minute of sound into the mix, as a fraction of that
// minute: MPEG audio (44.1 kHz stereo) through the decoder alone and through
// the player and mixer, and MIDI through FluidSynth and the mixer. The
// capture back end mixes as fast as it is fed, so nothing waits for a clock;
// the figure is the process's CPU time (all threads) over 60 seconds.
#include <benchmark/benchmark.h>

#include <time.h>

#include <fstream>
#include <iterator>

#include "profile/media/AudioOutput.h"
#include "profile/media/Manager.h"
#include "profile/media/MidiSystem.h"
#include "profile/media/MpegAudio.h"
#include "profile/media/PlayerImpl.h"

namespace {

constexpr double MINUTE = 60.0;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Sixty copies of a one-second clip made without a header frame, so that
// they join into one stream.
const lang::Bytes& minuteOfMpeg() {
    static const lang::Bytes bytes = [] {
        std::ifstream in(std::string(FF_SOURCE_DIR) + "/tests/profile/media/fixtures/chord1s.mp3", std::ios::binary);
        lang::Bytes one((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        lang::Bytes all;
        for (int i = 0; i < 60; ++i) all.insert(all.end(), one.begin(), one.end());
        return all;
    }();
    return bytes;
}

void varLen(lang::Bytes& out, uint32_t v) {
    uint8_t tmp[4];
    int n = 0;
    do {
        tmp[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n--) out.push_back(uint8_t(tmp[n] | (n ? 0x80 : 0)));
}

// One minute at 120 quarter notes a minute: a four-note piano chord and a
// bass note on every beat, hi-hat eighths on the drum channel.
lang::Bytes minuteOfMidi() {
    const int division = 96;
    lang::Bytes track;
    auto event = [&](uint32_t delta, std::initializer_list<uint8_t> bytes) {
        varLen(track, delta);
        track.insert(track.end(), bytes);
    };
    event(0, {0xC0, 0});   // piano
    event(0, {0xC1, 33});  // bass
    const uint8_t chords[4][4] = {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};
    for (int beat = 0; beat < 120; ++beat) {
        const uint8_t* c = chords[(beat / 4) % 4];
        for (int i = 0; i < 4; ++i) event(0, {0x90, c[i], 80});
        event(0, {0x91, uint8_t(c[0] - 24), 90});
        event(0, {0x99, 42, 70});
        event(division / 2, {0x99, 42, 0});
        event(0, {0x99, 42, 60});
        event(division / 2 - 1, {0x99, 42, 0});
        for (int i = 0; i < 4; ++i) event(0, {0x80, c[i], 0});
        event(0, {0x81, uint8_t(c[0] - 24), 0});
        event(1, {0xB0, 0x40, 0});  // one tick to the next beat
    }
    event(0, {0xFF, 0x2F, 0});
    lang::Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, division, 'M', 'T', 'r', 'k'};
    uint32_t n = uint32_t(track.size());
    for (int s = 24; s >= 0; s -= 8) file.push_back(uint8_t(n >> s));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

void report(benchmark::State& state, double cpu) {
    state.counters["cpu_per_realtime"] = benchmark::Counter(cpu / MINUTE / double(state.iterations()));
}

void BM_MpegDecodeMinute(benchmark::State& state) {
    double cpu = 0;
    for (auto _ : state) {
        double t0 = processCpuSeconds();
        auto in = media::AudioInputStream::open(std::make_shared<media::ByteArrayInputStream>(minuteOfMpeg()));
        media::DecodedAudioStream din(in, in->getFormat());
        std::vector<uint8_t> block(4096);
        int64_t bytes = 0;
        for (int n; (n = din.read(block.data(), 4096)) >= 0;) bytes += n;
        benchmark::DoNotOptimize(bytes);
        cpu += processCpuSeconds() - t0;
        if (bytes / 4 < 59 * 44100) state.SkipWithError("short decode");
    }
    report(state, cpu);
}

// Waits for `done` without using CPU worth counting.
template <class F>
void waitUntil(F done) {
    while (!done()) lang::sleepMillis(2);
}

void BM_MpegPlayMinute(benchmark::State& state) {
    auto capture = std::make_shared<media::CaptureAudioOutput>();
    media::AudioOutput::setCurrent(capture);
    double cpu = 0;
    for (auto _ : state) {
        capture->clear();
        double t0 = processCpuSeconds();
        auto p = media::Manager::createPlayer(std::make_shared<media::ByteArrayInputStream>(minuteOfMpeg()),
                                              "audio/mpeg");
        p->start();
        waitUntil([&] { return p->getState() == media::Player::PREFETCHED; });
        cpu += processCpuSeconds() - t0;
        if (capture->capturedFrames() < 59 * 44100) state.SkipWithError("short mix");
    }
    report(state, cpu);
    media::AudioOutput::setCurrent(nullptr);
}

void BM_MidiPlayMinute(benchmark::State& state) {
    if (!media::MidiSystem::findSoundFont()) {
        state.SkipWithError("no soundfont installed");
        return;
    }
    auto capture = std::make_shared<media::CaptureAudioOutput>();
    media::AudioOutput::setCurrent(capture);
    const lang::Bytes tune = minuteOfMidi();
    double cpu = 0;
    for (auto _ : state) {
        capture->clear();
        double t0 = processCpuSeconds();
        auto p = std::make_shared<media::PlayerImpl>(std::make_shared<media::ByteArrayInputStream>(tune), "audio/midi");
        p->start();
        waitUntil([&] { return !p->hasSequencer(); });
        cpu += processCpuSeconds() - t0;
        if (capture->capturedFrames() < 59 * 44100) state.SkipWithError("short mix");
    }
    report(state, cpu);
    media::AudioOutput::setCurrent(nullptr);
}

}  // namespace

BENCHMARK(BM_MpegDecodeMinute)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MpegPlayMinute)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_MidiPlayMinute)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
