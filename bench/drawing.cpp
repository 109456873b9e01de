// Throughput of the software rasterizer against pixman doing the same work
// and against memcpy of the same bytes, and of the platform PNG decoder
// (libspng) against libpng, printed as ratios after the runs.
//
// pixman works on premultiplied pixels; its sources are premultiplied once
// at set-up. The opaque background is given to it as x8r8g8b8 and copied
// with SRC, its fastest road for the work. Its text is the same strings pre-rendered as a8 masks (a glyph
// cache's work) composited through a solid colour, its ellipses the same row
// spans as rectangles.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include "DrawingFrame.h"
#include "profile/lcdui/OutlineFont.h"

namespace {

using namespace drawingbench;

// ---- pixman set-up ------------------------------------------------------------------

uint32_t premultiply(uint32_t p) {
    // Rounds each channel to about c * a / 255. With alpha 128 a channel of 100 becomes (12800 +
    // 127) / 255 = 50, and alpha 255 leaves it as it was.
    const uint32_t a = p >> 24;
    auto ch = [&](int s) { return (((p >> s) & 0xFF) * a + 127) / 255; };
    return a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
}

// Owns both the pixels and the pixman handle over them. pixman works directly on the caller's
// memory, so bits has to stay put and outlive img; the destructor drops the handle before the
// vector goes. A copy would release the same handle twice, so build it in place.
struct PixmanImage {
    std::vector<uint32_t> bits;
    pixman_image_t* img = nullptr;
    PixmanImage(int w, int h, const std::vector<uint32_t>& px, bool premul,
                pixman_format_code_t format = PIXMAN_a8r8g8b8)
        : bits(px) {
        // Changes only this object's copy, so the shared pictures that the other engines draw keep
        // their straight alpha.
        if (premul)
            for (auto& p : bits) p = premultiply(p);
        img = pixman_image_create_bits(format, w, h, bits.data(), w * 4);
    }
    ~PixmanImage() { pixman_image_unref(img); }
};

// The benchmark string as an a8 mask, and its size.
struct TextMask {
    // Held as 32-bit words because pixman takes a uint32_t pointer and a row stride that is a
    // multiple of 4. 200 x 16 bytes make 800 words.
    std::vector<uint32_t> bits;  // a8, rows padded to 4 bytes
    int w = 0, h = 16;
    pixman_image_t* img = nullptr;
    TextMask() {
        auto target = picture(200, 16);
        // picture() hands out opaque white, so it is cleared first; after that a nonzero pixel can
        // only come from the text.
        std::fill(target->pixels.begin(), target->pixels.end(), 0u);
        lcdui::Raster r(target);
        r.setColor(0xFFFFFFFFu);
        // The 12 matches the offset Ours::strings adds to p.y, so compositing the mask at p.y puts
        // the letters in the same place.
        r.drawString(kText, 0, 12);
        w = 200;
        const int stride = 200;
        bits.assign(size_t(stride * h / 4), 0);
        auto* bytes = reinterpret_cast<uint8_t*>(bits.data());
        // Any drawn pixel becomes full coverage, so the mask holds just 0 and 0xFF.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bytes[y * stride + x] = target->pixels[size_t(y * 200 + x)] ? 0xFF : 0;
        img = pixman_image_create_bits(PIXMAN_a8, w, h, bits.data(), stride);
    }
    ~TextMask() { pixman_image_unref(img); }
};

// Row spans of the benchmark ellipse, as rectangles relative to its box.
std::vector<pixman_rectangle16_t> ellipseSpans() {
    std::vector<pixman_rectangle16_t> v;
    for (int r = 0; r < kEllipseH; ++r) {
        const int64_t l = lcdui::ellipseLeft(kEllipseW, kEllipseH, r);
        // l is the gap on the left, and the right side mirrors it: l = 5 gives a span at x 5 that
        // is 40 - 10 = 30 wide. Rows with no width left are skipped, which also keeps the unsigned
        // width from wrapping.
        if (2 * l < kEllipseW) v.push_back({int16_t(l), int16_t(r), uint16_t(kEllipseW - 2 * l), 1});
    }
    return v;
}

// Its operations carry the same names as those of Ours and Copy, because typicalFrame and the
// DRAWING macro call them by name on each engine. The destination starts opaque white, like the
// one in Ours.
struct Pixman {
    PixmanImage dst{W, H, std::vector<uint32_t>(size_t(W) * H, 0xFFFFFFFFu), false};
    PixmanImage spr{SPRITE, SPRITE, spriteImg()->pixels, true};
    PixmanImage bg{W, H, backgroundImg()->pixels, true};
    // The background as pixman's opaque format: its alpha byte is ignored.
    PixmanImage opaqueBg{W, H, backgroundImg()->pixels, false, PIXMAN_x8r8g8b8};
    TextMask text;
    pixman_image_t* ink;
    std::vector<pixman_rectangle16_t> spans = ellipseSpans();
    Pixman() {
        // pixman colours have 16 bits a channel, so this is the 0x204080 of Ours::strings with
        // each byte moved to the high half. Alpha is full, so premultiplying would change nothing.
        pixman_color_t c{0x2000, 0x4000, 0x8000, 0xFFFF};
        ink = pixman_image_create_solid_fill(&c);
    }
    ~Pixman() { pixman_image_unref(ink); }
    void rects() {
        pixman_color_t c{0x1000, 0x2000, 0x3000, 0xFFFF};
        std::vector<pixman_rectangle16_t> r;
        // The rectangles go to pixman in one call, while Ours makes one call for each. The casts
        // are in range, as positions() stays inside the 800 x 600 picture.
        for (Pos p : rectPos()) r.push_back({int16_t(p.x), int16_t(p.y), 64, 64});
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst.img, &c, int(r.size()), r.data());
    }
    void sprites() {
        for (Pos p : spritePos())
            pixman_image_composite32(PIXMAN_OP_OVER, spr.img, nullptr, dst.img, 0, 0, 0, 0, p.x, p.y, SPRITE, SPRITE);
    }
    void full() { pixman_image_composite32(PIXMAN_OP_OVER, bg.img, nullptr, dst.img, 0, 0, 0, 0, 0, 0, W, H); }
    void opaque() {
        pixman_image_composite32(PIXMAN_OP_SRC, opaqueBg.img, nullptr, dst.img, 0, 0, 0, 0, 0, 0, W, H);
    }
    void strings() {
        for (Pos p : textPos())
            pixman_image_composite32(PIXMAN_OP_OVER, ink, text.img, dst.img, 0, 0, 0, 0, p.x, p.y, text.w, text.h);
    }
    void ellipses() {
        pixman_color_t c{0x8000, 0x2000, 0x1000, 0xFFFF};
        // Sized once and overwritten for each ellipse, so the loop allocates nothing; spans stays
        // relative to the ellipse's box and is shifted by p here.
        std::vector<pixman_rectangle16_t> r(spans.size());
        for (Pos p : ellipsePos()) {
            for (size_t i = 0; i < spans.size(); ++i)
                r[i] = {int16_t(spans[i].x + p.x), int16_t(spans[i].y + p.y), spans[i].width, 1};
            pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst.img, &c, int(r.size()), r.data());
        }
    }
};

// ---- memcpy of the same bytes -------------------------------------------------------------

struct Copy {
    std::vector<uint32_t> dst = std::vector<uint32_t>(size_t(W) * H);
    // srcStride counts pixels, not bytes: W for a piece of the background, SPRITE for the sprite.
    // There is no clipping, so the block must lie inside dst, which positions() ensures by keeping
    // x below W - w and y below H - h.
    void block(const uint32_t* src, int srcStride, Pos p, int w, int h) {
        for (int y = 0; y < h; ++y) std::memcpy(&dst[size_t((p.y + y) * W + p.x)], src + y * srcStride, size_t(w) * 4);
    }
    void rects() {
        // The source is always the background's top left corner, since only the number of bytes
        // moved matters.
        for (Pos p : rectPos()) block(backgroundImg()->pixels.data(), W, p, 64, 64);
    }
    void sprites() {
        for (Pos p : spritePos()) block(spriteImg()->pixels.data(), SPRITE, p, SPRITE, SPRITE);
    }
    void full() { std::memcpy(dst.data(), backgroundImg()->pixels.data(), dst.size() * 4); }
    // A copy takes no notice of alpha, so both background rows are measured against the same work.
    void opaque() { full(); }
    void strings() {
        for (Pos p : textPos()) block(backgroundImg()->pixels.data(), W, p, 200, 16);
    }
    // Copies the whole 40 x 30 box, corners included, so it moves more pixels than the ellipse
    // itself covers.
    void ellipses() {
        for (Pos p : ellipsePos()) block(backgroundImg()->pixels.data(), W, p, kEllipseW, kEllipseH);
    }
};

// One instance for each engine type, built on first use and shared by all its benchmarks, so the
// destination keeps what earlier operations drew.
template <class Engine>
Engine& engine() {
    static Engine e;
    return e;
}

// The operation is a template argument, so each pair of engine and operation gets its own function
// to register. The engine is fetched before the loop to keep its set-up out of the time, and
// ClobberMemory makes the compiler treat the drawn pixels as used.
template <class Engine, void (Engine::*Op)()>
void run(benchmark::State& state) {
    Engine& e = engine<Engine>();
    for (auto _ : state) {
        (e.*Op)();
        benchmark::ClobberMemory();
    }
}

template <class Engine>
void frame(benchmark::State& state) {
    Engine& e = engine<Engine>();
    for (auto _ : state) {
        typicalFrame(e);
        benchmark::ClobberMemory();
    }
}

// The names built here are the keys printRatios looks up, so a new operation needs an entry in its
// list as well.
#define DRAWING(op)                                                 \
    BENCHMARK(run<Ours, &Ours::op>)->Name("ours/" #op);             \
    BENCHMARK(run<Pixman, &Pixman::op>)->Name("pixman/" #op);       \
    BENCHMARK(run<Copy, &Copy::op>)->Name("memcpy/" #op)

DRAWING(rects);
DRAWING(sprites);
DRAWING(full);
DRAWING(opaque);
DRAWING(strings);
DRAWING(ellipses);
BENCHMARK(frame<Ours>)->Name("ours/frame");
BENCHMARK(frame<Pixman>)->Name("pixman/frame");
BENCHMARK(frame<Copy>)->Name("memcpy/frame");

// ---- PNG decoding --------------------------------------------------------------------------

std::vector<uint8_t> encodePng(bool indexed) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = W;
    image.height = H;
    std::vector<uint8_t> px;
    std::vector<uint8_t> colormap;
    if (indexed) {
        image.format = PNG_FORMAT_RGBA_COLORMAP;
        image.colormap_entries = 64;
        // Entry 0 is fully transparent and the others opaque; entry 10 is (40, 215, 20, 255).
        for (int i = 0; i < 64; ++i) colormap.insert(colormap.end(), {uint8_t(i * 4), uint8_t(255 - i * 4), uint8_t(i * 2), uint8_t(i == 0 ? 0 : 255)});
        // Tiles of 16 x 16 pixels with one index each: x = 40, y = 20 gives 2 ^ 1 = 3.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) px.push_back(uint8_t(((x / 16) ^ (y / 16)) & 63));
    } else {
        image.format = PNG_FORMAT_RGBA;
        uint32_t seed = 1;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                seed = seed * 1103515245u + 12345u;
                // Gradients with 0 to 7 of noise in blue, wrapping at 256. The left half is
                // opaque; in the right half alpha follows the row, so the picture has both opaque
                // and translucent pixels.
                px.insert(px.end(), {uint8_t(x), uint8_t(y), uint8_t((x + y) / 2 + ((seed >> 16) & 7)), uint8_t(x < 400 ? 255 : y)});
            }
        }
    }
    // The first call, without a buffer, only reports the size needed; the second writes the
    // stream. A row stride of 0 means tightly packed rows.
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, indexed ? colormap.data() : nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, indexed ? colormap.data() : nullptr);
    out.resize(size);
    return out;
}

const std::vector<uint8_t>& pngBytes(bool indexed) {
    static const std::vector<uint8_t> rgba = encodePng(false), pal = encodePng(true);
    return indexed ? pal : rgba;
}

void spngDecode(benchmark::State& state) {
    const auto& bytes = pngBytes(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(host::decodeImage(bytes.data(), bytes.size()));
}

void libpngDecode(benchmark::State& state) {
    const auto& bytes = pngBytes(state.range(0) != 0);
    std::vector<uint32_t> argb(size_t(W) * H);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        // Has to be set between the two calls: the first fills in the file's own format, the
        // second converts to the one set here. With a direct colour format an indexed file is
        // expanded too, so no colormap is passed.
        image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word
        png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr);
        benchmark::DoNotOptimize(argb.data());
    }
}

// Arg adds "/0" or "/1" to the reported name; TimesReporter cuts at the second slash, which leaves
// the key printRatios asks for.
BENCHMARK(spngDecode)->Name("spng/decode_rgba")->Arg(0);
BENCHMARK(libpngDecode)->Name("libpng/decode_rgba")->Arg(0);
BENCHMARK(spngDecode)->Name("spng/decode_indexed")->Arg(1);
BENCHMARK(libpngDecode)->Name("libpng/decode_indexed")->Arg(1);

class RatioReporter : public TimesReporter {
public:
    void printRatios() const {
        std::printf("\n%-10s %12s %12s %12s %14s %14s\n", "work", "ours us", "pixman us", "memcpy us", "ours/pixman",
                    "ours/memcpy");
        for (const char* op : {"rects", "sprites", "full", "opaque", "strings", "ellipses", "frame"}) {
            // Times are in nanoseconds. One that was filtered out comes back as NAN and prints as
            // such, along with its ratios. 50000 ns against 40000 ns prints 50.0, 40.0 and 1.25,
            // so above 1 means ours is slower.
            const double o = get(std::string("ours/") + op), p = get(std::string("pixman/") + op),
                         m = get(std::string("memcpy/") + op);
            std::printf("%-10s %12.1f %12.1f %12.1f %14.2f %14.2f\n", op, o / 1e3, p / 1e3, m / 1e3, o / p, o / m);
        }
        std::printf("full: the opaque background composed with its alpha (pixman OVER); opaque: the same known to be\n"
                    "opaque (pixman SRC of x8r8g8b8)\n");
        std::printf("typical frame (opaque background, %d sprites, %d strings, %d ellipses): %.3f ms\n", kSprites, kStrings,
                    kEllipses, get("ours/frame") / 1e6);
        for (const char* kind : {"rgba", "indexed"}) {
            const double s = get(std::string("spng/decode_") + kind), l = get(std::string("libpng/decode_") + kind);
            std::printf("decode 800x600 %-8s spng %.2f ms, libpng %.2f ms, spng/libpng %.2f\n", kind, s / 1e6, l / 1e6,
                        s / l);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv first, so that whatever remains can be reported as
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
