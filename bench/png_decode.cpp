// Decode throughput of the host's PNGReader against libspng on the in-memory
// PNG streams the image factory builds (800 x 600, RGBA and indexed). Prints
// the time ratio PNGReader / libspng for each image after the runs.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/kit/ImageFactory.h"
#include "host/codec/PNGReader.h"

namespace {

// The size goes into the streams, the output buffer and the byte counts alike, so change it only
// here; the text main prints spells it out separately.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

lang::Bytes sourcePixels(int bytesPerPixel) {
    lang::Bytes px(size_t(kWidth) * kHeight * size_t(bytesPerPixel));
    uint32_t x = 0x9E3779B9u;
    for (size_t i = 0; i < px.size(); ++i) {
        // Runs of equal pixels with some noise, as sprites have.
        if (i % 64 == 0) x = x * 1664525u + 1013904223u;
        // x changes every 64 bytes, that is every 16 RGBA pixels or 64 indexed ones. The added
        // term sets the channels apart: a top byte of 0x50 gives the pixel 50 51 52 53 in hex,
        // while indexed pixels get 0 added.
        px[i] = uint8_t((x >> 24) + (i % size_t(bytesPerPixel)));
    }
    return px;
}

const lang::Bytes& rgbaPng() {
    static const lang::Bytes png = kit::ImageFactory::buildPng({}, sourcePixels(4), kWidth, kHeight,
                                                               kit::ImageFactory::FORMAT_RGBA, 0, 0, 65536);
    return png;
}

const lang::Bytes& indexedPng() {
    static const lang::Bytes png = [] {
        std::vector<int32_t> palette;
        // 256 entries, so every byte sourcePixels can produce is a valid index. The low byte is
        // always 0xFF; entry 1 is 0x010203FF, and higher entries carry between bytes, as 128 does
        // with 0x810180FF.
        for (int i = 0; i < 256; ++i) palette.push_back(int32_t(uint32_t(i) * 0x01020300u | 0xFF));
        return kit::ImageFactory::buildPng(palette, sourcePixels(1), kWidth, kHeight,
                                           kit::ImageFactory::FORMAT_INDEXED, 0, 0, 65536);
    }();
    return png;
}

void decodeWithPNGReader(benchmark::State& state, const lang::Bytes& png) {
    host::ByteArray in(png);  // read in place, as libspng reads its buffer
    for (auto _ : state) {
        // The same array serves every pass, so each one has to start from its first byte.
        in.setPosition(0);
        auto image = host::PNGReader().read(in);
        benchmark::DoNotOptimize(image->pixels.data());
    }
    // Counts decoded output, 800 * 600 * 4 = 1,920,000 bytes a pass, for indexed streams too, so
    // the rates of both decoders compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void decodeWithSpng(benchmark::State& state, const lang::Bytes& png) {
    for (auto _ : state) {
        // A new picture per decode, as PNGReader makes.
        std::vector<uint8_t> out(size_t(kWidth) * kHeight * 4);
        // A libspng context decodes a single image, so each pass makes and frees its own, and that
        // cost is part of the time.
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, png.data(), png.size());
        // RGBA8 output expands palette indices as well, so the buffer of four bytes a pixel fits
        // both streams.
        if (spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
            state.SkipWithError("libspng failed");
        }
        spng_ctx_free(ctx);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

void BM_PNGReader_RGBA(benchmark::State& s) { decodeWithPNGReader(s, rgbaPng()); }
void BM_Spng_RGBA(benchmark::State& s) { decodeWithSpng(s, rgbaPng()); }
void BM_PNGReader_Indexed(benchmark::State& s) { decodeWithPNGReader(s, indexedPng()); }
void BM_Spng_Indexed(benchmark::State& s) { decodeWithSpng(s, indexedPng()); }
// All four share one unit, since the reporter stores times unconverted and main divides them
// directly. main also builds its keys from these function names.
BENCHMARK(BM_PNGReader_RGBA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spng_RGBA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PNGReader_Indexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spng_Indexed)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // Skips aggregates such as the mean and runs that failed. With repetitions the last
            // run's time stays.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* kind : {"RGBA", "Indexed"}) {
        const auto mine = reporter.times.find(std::string("BM_PNGReader_") + kind);
        const auto spng = reporter.times.find(std::string("BM_Spng_") + kind);
        // A benchmark that was filtered out or failed has no entry, and its ratio is left out. 12
        // ms against 8 ms prints 1.50.
        if (mine != reporter.times.end() && spng != reporter.times.end() && spng->second > 0) {
            std::printf("ratio PNGReader / libspng, %s 800x600: %.2f (time per decode)\n", kind,
                        mine->second / spng->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
