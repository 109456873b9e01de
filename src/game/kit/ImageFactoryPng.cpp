/*
 * Builds a PNG in a single buffer whose exact size is computed before anything is written.
 * buildPng first checks its arguments, the output size and the range of source bytes it will read,
 * so the copy loops need no checks of their own. It then writes the chunks in order, with at as
 * the write position. sourceOf maps output to source coordinates for both the range check and the
 * copying, so the two must stay in step.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/kit/ImageFactory.h"
#include "host/codec/Zlib.h"

namespace kit {
namespace {

// Payload bytes of a stored deflate block: at most 65535, kept to 65531 as
// the stream format of the game's images has it.
constexpr int64_t kMaxBlock = 65531;
constexpr int32_t kUnitScale = 65536;

// PNG stores its integers with the high byte first.
void put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Source coordinate of output coordinate c: mirrored over size, then scaled.
int64_t sourceOf(int64_t c, int64_t size, bool mirrored, int32_t scale) {
    // Mirroring comes first because size counts output pixels. Two source columns at scale 131072
    // make four: mirrored c = 0 becomes 3, then source column 1.
    if (mirrored) c = size - 1 - c;
    if (scale != kUnitScale) c = (c << 16) / scale;
    return c;
}

}  // namespace

int32_t ImageFactory::crc32(std::span<const uint8_t> data, int32_t offset, int32_t length) {
    if (offset < 0 || length < 0 || int64_t(offset) + length > int64_t(data.size())) {
        throw lang::IndexOutOfBoundsException("crc32 range outside the data");
    }
    return int32_t(host::crc32(0, data.data() + offset, size_t(length)));
}

lang::Bytes ImageFactory::buildPng(std::span<const int32_t> palette, std::span<const uint8_t> pixels, int32_t width,
                                   int32_t height, int32_t format, int32_t offset, int32_t mirror, int32_t scale) {
    if (format != FORMAT_INDEXED && format != FORMAT_RGB && format != FORMAT_RGBA) {
        throw lang::IllegalArgumentException("unknown pixel format " + std::to_string(format));
    }
    if (scale <= 0) throw lang::IllegalArgumentException("scale must be positive");
    const bool indexed = format == FORMAT_INDEXED;
    const int64_t srcBpp = indexed ? 1 : (format == FORMAT_RGB ? 3 : 4);
    const int64_t outBpp = indexed ? 1 : 4;

    // ---- Sizes, in 64 bits.
    const int64_t outW = std::max<int64_t>(1, (int64_t(width) * scale) >> 16);
    // At least one row and one column come out, however small the scale.
    const int64_t outH = std::max<int64_t>(1, (int64_t(height) * scale) >> 16);
    // Each row starts with a filter byte.
    const int64_t rowSize = outW * outBpp + 1;
    // A longer row leaves no block size that holds whole rows.
    if (rowSize > kMaxBlock) throw lang::IllegalArgumentException("output row too long for a stored block");
    // Also keeps the offsets passed to crc32 within int32_t: a pixel takes at most 5 bytes, filter
    // byte included.
    if (outW * outH > MAX_PNG_PIXELS) throw lang::IllegalArgumentException("output image too large");
    const int64_t rawSize = outH * rowSize;
    // The largest multiple of a row that fits a block: rows of 101 bytes give 65448, which is 648
    // rows.
    const int64_t blockSize = kMaxBlock - kMaxBlock % rowSize;
    const int64_t blocks = (rawSize - 1) / blockSize + 1;
    // Two header bytes, five bytes ahead of each block, the rows, and four bytes of Adler-32.
    const int64_t zlibSize = 2 + 5 * blocks + rawSize + 4;
    const int64_t entries = indexed ? std::min<int64_t>(int64_t(palette.size()), 256) : 0;
    // The 63 is 8 for the signature, 25 for IHDR, 12 around the IDAT data, 6 for the zlib header
    // and Adler-32, and 12 for IEND. The 25 is 12 around the PLTE data and 13 for tRNS. Any change
    // to the chunks must change this sum too.
    const int64_t total = rawSize + 5 * blocks + 63 + (indexed ? 3 * entries + 25 : 0);

    const bool mirrorX = (mirror & 1) != 0;
    const bool mirrorY = (mirror & 2) != 0;
    const bool precomputed = indexed && offset != 0 && scale == kUnitScale && mirror == 0;

    // ---- Every byte read must lie in pixels. Source indices are linear in the
    // source row and column, so the corners bound them.
    const int64_t maxSx = sourceOf(outW - 1, outW, false, scale);
    const int64_t maxSy = sourceOf(outH - 1, outH, false, scale);
    int64_t lowest = INT64_MAX;
    int64_t highest = INT64_MIN;
    for (int64_t sy : {int64_t(0), maxSy}) {
        for (int64_t sx : {int64_t(0), maxSx}) {
            const int64_t i = (sy * width + sx) * srcBpp + offset;
            lowest = std::min(lowest, i);
            highest = std::max(highest, i);
        }
    }
    // The stored checksums occupy bytes 2 to 9, hence the minimum of 10.
    if (lowest < 0 || highest + srcBpp > int64_t(pixels.size()) || (precomputed && pixels.size() < 10)) {
        throw lang::IndexOutOfBoundsException("pixel source of " + std::to_string(pixels.size()) +
                                              " bytes too short for " + std::to_string(width) + " x " +
                                              std::to_string(height));
    }

    // The zero fill also supplies the compression, filter and interlace bytes of IHDR, which are
    // not written below.
    lang::Bytes out(static_cast<size_t>(total), 0);
    uint8_t* const base = out.data();

    // ---- Signature and IHDR.
    static constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    std::memcpy(base, kSignature, 8);
    put32(base + 8, 13);
    std::memcpy(base + 12, "IHDR", 4);
    put32(base + 16, uint32_t(outW));
    put32(base + 20, uint32_t(outH));
    base[24] = 8;
    base[25] = indexed ? 3 : 6;
    // A chunk's CRC covers its type and data but not its length: here 4 + 13 bytes from offset 12.
    put32(base + 29, uint32_t(crc32(out, 12, 17)));
    size_t at = 33;

    // ---- PLTE and tRNS.
    if (indexed) {
        put32(base + at, uint32_t(3 * entries));
        std::memcpy(base + at + 4, "PLTE", 4);
        uint8_t* p = base + at + 8;
        for (int64_t i = 0; i < entries; ++i) {
            const uint32_t e = uint32_t(palette[size_t(i)]);
            *p++ = uint8_t(e >> 24);
            *p++ = uint8_t(e >> 16);
            *p++ = uint8_t(e >> 8);
        }
        put32(p, uint32_t(crc32(out, int32_t(at + 4), int32_t(4 + 3 * entries))));
        at += size_t(12 + 3 * entries);
        put32(base + at, 1);
        std::memcpy(base + at + 4, "tRNS", 4);
        // A single alpha byte covers entry 0; PNG treats the entries after it as opaque.
        base[at + 8] = 0;
        put32(base + at + 9, uint32_t(crc32(out, int32_t(at + 4), 5)));
        at += 13;
    }

    // ---- IDAT: zlib header, stored blocks of whole rows, Adler-32.
    const size_t idat = at;
    put32(base + idat, uint32_t(zlibSize));
    std::memcpy(base + idat + 4, "IDAT", 4);
    base[idat + 8] = 0x78;
    base[idat + 9] = 0x01;
    at = idat + 10;

    // Source byte offset of each output column, worked out once so that the rows need no division
    // per pixel.
    std::vector<int64_t> columns(static_cast<size_t>(outW));
    for (int64_t x = 0; x < outW; ++x) columns[size_t(x)] = sourceOf(x, outW, mirrorX, scale) * srcBpp;
    // Rows can be copied whole only when columns and pixel size are unchanged. A top-bottom mirror
    // does not matter, since it only picks another source row.
    const bool straightRows = !mirrorX && scale == kUnitScale && srcBpp == outBpp;
    const uint8_t* const src = pixels.data();

    uint32_t adler = 1;
    int64_t rowsLeft = outH;
    int64_t y = 0;
    const int64_t rowsPerBlock = blockSize / rowSize;
    for (int64_t j = 0; j < blocks; ++j) {
        const int64_t rows = std::min(rowsPerBlock, rowsLeft);
        const uint32_t len = uint32_t(rows * rowSize);
        // Only the last block carries the final flag; the length and its complement follow with
        // the low byte first, unlike PNG's own integers.
        base[at] = j == blocks - 1 ? 1 : 0;
        base[at + 1] = uint8_t(len);
        base[at + 2] = uint8_t(len >> 8);
        base[at + 3] = uint8_t(~len);
        base[at + 4] = uint8_t(~len >> 8);
        at += 5;
        uint8_t* const payload = base + at;
        // y runs on across blocks, while r counts the rows of this one.
        for (int64_t r = 0; r < rows; ++r, ++y) {
            base[at++] = 0;  // filter type: none
            const int64_t sy = sourceOf(y, outH, mirrorY, scale);
            const uint8_t* row = src + offset + sy * width * srcBpp;
            uint8_t* o = base + at;
            if (straightRows) {
                std::memcpy(o, row, size_t(outW * outBpp));
            } else if (indexed) {
                for (int64_t x = 0; x < outW; ++x) o[x] = row[columns[size_t(x)]];
            } else if (format == FORMAT_RGB) {
                for (int64_t x = 0; x < outW; ++x, o += 4) {
                    const uint8_t* s = row + columns[size_t(x)];
                    o[0] = s[0];
                    o[1] = s[1];
                    o[2] = s[2];
                    o[3] = 0xFF;
                }
            } else {
                for (int64_t x = 0; x < outW; ++x, o += 4) std::memcpy(o, row + columns[size_t(x)], 4);
            }
            at += size_t(outW * outBpp);
        }
        // Adler-32 covers the rows with their filter bytes, but not the five bytes ahead of each
        // block, so it is carried from block to block.
        if (!precomputed) adler = host::adler32(adler, payload, len);
        rowsLeft -= rows;
    }

    // The stored CRC covers the zlib header and the block headers as well as the pixels, so
    // changing kMaxBlock or those bytes would make these images fail their check.
    if (precomputed) {
        std::memcpy(base + at, src + 2, 4);
        std::memcpy(base + at + 4, src + 6, 4);
    } else {
        put32(base + at, adler);
        // Must come after the Adler-32 is written, because the CRC covers it.
        put32(base + at + 4, uint32_t(crc32(out, int32_t(idat + 4), int32_t(4 + zlibSize))));
    }
    at += 8;

    // ---- IEND.
    static constexpr uint8_t kIEND[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // IEND has no data, so its CRC is constant.
    std::memcpy(base + at, kIEND, 12);
    return out;
}

}  // namespace kit
