// The game's image factory: class-level state and operations only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "host/Lang.h"

namespace kit {

class ImageFactory {
public:
    ImageFactory() = delete;

    // ---- ImageFactoryPng.cpp: in-memory PNG builder ---------------------------
    // Source formats of buildPng.
    static constexpr int32_t FORMAT_INDEXED = -1;  // 1 byte a pixel: a palette index
    static constexpr int32_t FORMAT_RGB = 254;     // 3 bytes R, G, B
    static constexpr int32_t FORMAT_RGBA = 255;    // 4 bytes R, G, B, A

    // A complete PNG file of the source pixels[offset ..] (width x height,
    // row by row), mirrored (bit 0 left-right, bit 1 top-bottom, applied to
    // output coordinates) and scaled nearest-neighbour by scale (16.16 fixed
    // point), with the image data uncompressed in stored deflate blocks.
    // FORMAT_INDEXED writes colour type 3 with the palette (entries
    // R << 24 | G << 16 | B << 8 | A; A unused; at most 256 written; an empty
    // span for none) and index 0 transparent; the others write RGBA.
    // Indexed sources at offset > 0, scale 65536 and mirror 0 carry the
    // Adler-32 and IDAT CRC of their stream in bytes 2..5 and 6..9 of pixels,
    // which are copied instead of computed.
    // lang::IndexOutOfBoundsException when pixels is too short for what is
    // read; lang::IllegalArgumentException for a format other than the three,
    // a scale not above 0, an output row of more than 65531 bytes, or more
    // than MAX_PNG_PIXELS output pixels.
    static lang::Bytes buildPng(std::span<const int32_t> palette, std::span<const uint8_t> pixels, int32_t width,
                                int32_t height, int32_t format, int32_t offset, int32_t mirror, int32_t scale);
    // CRC-32 of data[offset .. offset + length), as PNG chunks use it.
    static int32_t crc32(std::span<const uint8_t> data, int32_t offset, int32_t length);
    // Largest output of buildPng, in pixels (the host decoder's limit).
    static constexpr int64_t MAX_PNG_PIXELS = int64_t(1) << 26;

private:
    // ---- ImageFactoryPng.cpp --------------------------------------------------
    // The 256-entry CRC-32 table, made on first use.
    static const std::array<uint32_t, 256>& crcTable();
};

}  // namespace kit
