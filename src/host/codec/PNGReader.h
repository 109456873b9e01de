// The host's own PNG decoder, for the subset that the game's in-memory PNG
// streams use: non-interlaced 8-bit images of colour types 0, 2, 3, 4 and 6,
// and 4-bit palette images, with the image data in one IDAT chunk. CRCs are
// read and not checked; other chunk types are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/codec/ByteArray.h"
#include "host/codec/HostImage.h"

namespace host {

class Inflater;

class PNGReader {
public:
    static constexpr int64_t PNG_SIGNATURE = int64_t(0x89504E470D0A1A0Aull);
    static constexpr int32_t CHUNK_IHDR = 0x49484452;
    static constexpr int32_t CHUNK_PLTE = 0x504C5445;
    static constexpr int32_t CHUNK_TRNS = 0x74524E53;
    static constexpr int32_t CHUNK_IDAT = 0x49444154;
    static constexpr int32_t CHUNK_IEND = 0x49454E44;
    static constexpr int32_t COLOR_TYPE_GRAYSCALE = 0;
    static constexpr int32_t COLOR_TYPE_RGB = 2;
    static constexpr int32_t COLOR_TYPE_PALETTE = 3;
    static constexpr int32_t COLOR_TYPE_GRAYSCALE_WITH_ALPHA = 4;
    static constexpr int32_t COLOR_TYPE_RGB_WITH_ALPHA = 6;
    static constexpr std::array<int32_t, 7> SAMPLES_PER_PIXEL = {1, 0, 3, 1, 2, 0, 4};
    static constexpr const char* PNG_ERROR_MESSAGE = "Error reading PNG file";
    static constexpr const char* ZLIB_ERROR_MESSAGE = "Invalid ZLIB data";
    // Largest image accepted, in pixels (256 MB of ARGB).
    static constexpr int64_t MAX_PIXELS = int64_t(1) << 26;

    PNGReader() = default;

    // Decodes the PNG stream at in's position and leaves the position after
    // the IEND chunk's CRC. Never returns null. Errors: lang::IOException with
    // PNG_ERROR_MESSAGE or ZLIB_ERROR_MESSAGE, lang::EOFException when the
    // stream ends early, lang::IndexOutOfBoundsException for a palette index
    // outside the palette or an IDAT running past the end, and
    // lang::IllegalArgumentException when no IHDR came before IEND.
    std::shared_ptr<HostImage> read(ByteArray& in);

private:
    void readHeader(ByteArray& in);
    void readPalette(ByteArray& in, int32_t length);
    void readTransparency(ByteArray& in, int32_t length);
    void readData(ByteArray& in, int32_t length);
    static void decodeFilter(uint8_t* current, const uint8_t* previous, size_t size, int filterType, size_t bpp);
    static int paethPredictor(int a, int b, int c);
    static void inflateFully(Inflater& inflater, uint8_t* buffer, size_t size);

    int32_t bitDepth = 0;
    int32_t colorType = 0;
    std::optional<std::vector<uint32_t>> palette;
    int32_t imgWidth = 0;
    int32_t imgHeight = 0;
    std::vector<uint32_t> imgDataARGB;
};

}  // namespace host
