/*
 * Decodes PNG data through libspng into ARGB pictures, and tells whether a run of pixels is fully
 * opaque. decodeImage checks the size given in the header before it allocates, lets the library
 * write RGBA bytes straight into the picture's pixel vector, then has toArgb reorder them in place
 * and find the opaque flag in the same pass. Library errors become lang::IOException through fail.
 */
#include "host/codec/HostImage.h"

#include <bit>

#include <spng.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {
namespace {

// Per-side limit; the pixel count is checked against kMaxImagePixels too.
constexpr uint32_t kMaxSide = 1u << 20;
// Largest chunk, and most memory for ancillary chunks, in bytes.
constexpr size_t kMaxChunk = size_t(1) << 26;

// Owns the decoder context, so that it is freed on each way out of decodeImage, exceptions
// included.
struct SpngContext {
    spng_ctx* ctx = spng_ctx_new(0);
    ~SpngContext() { spng_ctx_free(ctx); }
};

// R, G, B, A bytes, read as little-endian words (0xAABBGGRR), to 0xAARRGGBB:
// red and blue swap. Returns whether every pixel is opaque.
bool toArgb(uint32_t* p, size_t n) {
    static_assert(std::endian::native == std::endian::little);
    size_t i = 0;
    // ANDing the pixels keeps an alpha of 0xFF just when every pixel has it; with n of 0 the ones
    // remain and the result is true.
    uint32_t all = 0xFFFFFFFFu;
#if defined(__SSE2__)
    const __m128i ag = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    __m128i all4 = _mm_set1_epi32(-1);
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Bytes 11 22 33 80 load as 0x80332211: ag keeps 0x80002200, rb is 0x00110033, and
        // together they give 0x80112233.
        const __m128i rb = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(v, low), 16),
                                        _mm_and_si128(_mm_srli_epi32(v, 16), low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_or_si128(_mm_and_si128(v, ag), rb));
        all4 = _mm_and_si128(all4, v);
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all4);
    all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    // Takes the n % 4 pixels left by the SSE2 loop, or all of them without SSE2.
    for (; i < n; ++i) {
        all &= p[i];
        p[i] = (p[i] & 0xFF00FF00u) | (p[i] & 0xFFu) << 16 | (p[i] >> 16 & 0xFFu);
    }
    return all >> 24 == 0xFFu;
}

[[noreturn]] void fail(int err) { throw lang::IOException(std::string("PNG: ") + spng_strerror(err)); }

}  // namespace

bool allOpaque(const uint32_t* pixels, size_t n) {
    // Whole blocks without an early exit, so that the loop vectorises.
    constexpr size_t kBlock = 256;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        uint32_t all = 0xFFFFFFFFu;
        for (size_t k = 0; k < kBlock; ++k) all &= pixels[i + k];
        if (all >> 24 != 0xFFu) return false;
    }
    // The remainder, under 256 pixels; an empty range counts as opaque.
    uint32_t all = 0xFFFFFFFFu;
    for (; i < n; ++i) all &= pixels[i];
    return all >> 24 == 0xFFu;
}

std::shared_ptr<HostImage> decodeImage(const lang::Bytes& png) { return decodeImage(png.data(), png.size()); }

std::shared_ptr<HostImage> decodeImage(const uint8_t* data, size_t size) {
    if (!data || size == 0) throw lang::IOException("PNG: no data");
    SpngContext c;
    if (!c.ctx) throw lang::IOException("PNG: decoder unavailable");
    spng_set_crc_action(c.ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_image_limits(c.ctx, kMaxSide, kMaxSide);
    spng_set_chunk_limits(c.ctx, kMaxChunk, kMaxChunk);
    if (int err = spng_set_png_buffer(c.ctx, data, size)) fail(err);
    spng_ihdr ihdr{};
    if (int err = spng_get_ihdr(c.ctx, &ihdr)) fail(err);
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the check.
    if (uint64_t(ihdr.width) * ihdr.height > uint64_t(kMaxImagePixels)) throw lang::IOException("PNG: too large");
    size_t bytes = 0;
    if (int err = spng_decoded_image_size(c.ctx, SPNG_FMT_RGBA8, &bytes)) fail(err);
    auto image = std::make_shared<HostImage>();
    image->width = int(ihdr.width);
    image->height = int(ihdr.height);
    image->pixels.resize(size_t(ihdr.width) * ihdr.height);
    // The library fills the vector as plain bytes, so both sizes must agree before it starts.
    if (bytes != image->pixels.size() * 4) throw lang::IOException("PNG: unexpected size");
    if (int err = spng_decode_image(c.ctx, image->pixels.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) fail(err);
    image->opaque = toArgb(image->pixels.data(), image->pixels.size());
    return image;
}

}  // namespace host
