/*
 * Decodes PNG bytes through libspng to RGBA and repacks them as ARGB pixels, throwing
 * lang::IOException on failure.
 */
#include "host/HostImage.h"

#include <spng.h>

namespace host {
namespace {

// Largest picture the platform decoder accepts, in pixels.
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

// Frees the decoder context on the throwing paths too; spng_ctx_free accepts null.
struct SpngContext {
    spng_ctx* ctx = spng_ctx_new(0);
    ~SpngContext() { spng_ctx_free(ctx); }
};

}  // namespace

std::shared_ptr<HostImage> decodeImage(const lang::Bytes& png) {
    SpngContext c;
    if (!c.ctx) throw lang::IOException("decoder unavailable");
    // Damaged CRCs are tolerated, as the host's own decoder does.
    spng_set_crc_action(c.ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_image_limits(c.ctx, 1u << 16, 1u << 16);
    spng_set_chunk_limits(c.ctx, 1u << 26, 1u << 26);
    if (spng_set_png_buffer(c.ctx, png.data(), png.size()) != 0) throw lang::IOException("bad PNG");
    spng_ihdr ihdr{};
    if (int err = spng_get_ihdr(c.ctx, &ihdr)) throw lang::IOException(spng_strerror(err));
    // Multiplied in 64 bits, since 65536 x 65536 does not fit in 32. The limit equals 8192 x 8192
    // and is tested before the pixel buffers are allocated.
    if (uint64_t(ihdr.width) * ihdr.height > kMaxPixels) throw lang::IOException("PNG too large");
    size_t size = 0;
    if (int err = spng_decoded_image_size(c.ctx, SPNG_FMT_RGBA8, &size)) throw lang::IOException(spng_strerror(err));
    std::vector<uint8_t> rgba(size);
    if (int err = spng_decode_image(c.ctx, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        throw lang::IOException(spng_strerror(err));
    }
    auto image = std::make_shared<HostImage>();
    image->width = int(ihdr.width);
    image->height = int(ihdr.height);
    image->pixels.resize(size_t(ihdr.width) * ihdr.height);
    for (size_t i = 0; i < image->pixels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // RGBA bytes 11 22 33 80 (hex) become 0x80112233.
        image->pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return image;
}

}  // namespace host
