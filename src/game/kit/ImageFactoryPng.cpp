#include <zlib.h>

#include <algorithm>

#include "game/kit/ImageFactory.h"

namespace kit {

namespace {

void put32(lang::Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}

void putType(lang::Bytes& b, size_t at, const char* type) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(type[i]);
}

uint32_t crcOf(std::span<const uint8_t> b, size_t from, size_t n) {
    return uint32_t(::crc32(::crc32(0, nullptr, 0), b.data() + from, uInt(n)));
}

}  // namespace

int32_t ImageFactory::crc32(std::span<const uint8_t> data, int32_t offset, int32_t length) {
    if (offset < 0 || length < 0 || size_t(offset) + size_t(length) > data.size())
        throw lang::IndexOutOfBoundsException("crc32 range");
    return int32_t(crcOf(data, size_t(offset), size_t(length)));
}

lang::Bytes ImageFactory::buildPng(std::span<const int32_t> palette, std::span<const uint8_t> pixels, int32_t width,
                                   int32_t height, int32_t format, int32_t offset, int32_t mirror, int32_t scale) {
    if (format != FORMAT_INDEXED && format != FORMAT_RGB && format != FORMAT_RGBA)
        throw lang::IllegalArgumentException("PNG builder format " + std::to_string(format));
    if (scale <= 0) throw lang::IllegalArgumentException("PNG builder scale " + std::to_string(scale));
    const bool indexed = format == -1;
    const int64_t srcBpp = indexed ? 1 : format == 254 ? 3 : 4;
    int64_t w2 = (int64_t(width) * scale) >> 16, h2 = (int64_t(height) * scale) >> 16;
    if (w2 <= 0) w2 = 1;
    if (h2 <= 0) h2 = 1;
    const int64_t outBpp = indexed ? 1 : 4;
    const int64_t row = outBpp * w2 + 1;
    if (row > 65531 || h2 >= 65536 || w2 * h2 > MAX_PNG_PIXELS) throw lang::IllegalArgumentException("image too large for the PNG builder");
    const int64_t raw = h2 * row;
    const int64_t block = 65531 - (65531 % row);
    const int64_t blocks = (raw - 1) / block + 1;
    const int64_t zlen = 2 + 5 * blocks + raw + 4;
    const size_t n = indexed ? std::min<size_t>(palette.size(), 256) : 0;
    const int64_t total = raw + 5 * blocks + 63 + (indexed ? int64_t(3 * n + 25) : 0);
    lang::Bytes out(size_t(total), 0);

    static const uint8_t signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    std::copy(signature, signature + 8, out.begin());
    put32(out, 8, 13);
    putType(out, 12, "IHDR");
    put32(out, 16, uint32_t(w2));
    put32(out, 20, uint32_t(h2));
    out[24] = 8;
    out[25] = indexed ? 3 : 6;
    put32(out, 29, crcOf(out, 12, 17));
    size_t at = 33;
    if (indexed) {
        put32(out, at, uint32_t(3 * n));
        putType(out, at + 4, "PLTE");
        for (size_t j = 0; j < n; ++j) {
            uint32_t e = uint32_t(palette[j]);
            out[at + 8 + 3 * j] = uint8_t(e >> 24);
            out[at + 9 + 3 * j] = uint8_t(e >> 16);
            out[at + 10 + 3 * j] = uint8_t(e >> 8);
        }
        put32(out, at + 8 + 3 * n, crcOf(out, at + 4, 4 + 3 * n));
        at += 12 + 3 * n;
        put32(out, at, 1);
        putType(out, at + 4, "tRNS");
        out[at + 8] = 0;
        put32(out, at + 9, crcOf(out, at + 4, 5));
        at += 13;
    }
    const size_t idat = at;
    put32(out, idat, uint32_t(zlen));
    putType(out, idat + 4, "IDAT");
    out[idat + 8] = 0x78;
    out[idat + 9] = 0x01;
    size_t p = idat + 10;
    const size_t rawStart = p;
    int64_t written = 0;
    int64_t y = 0, x = -1;  // x = -1 stands for the row's filter byte
    for (int64_t j = 0; j < blocks; ++j) {
        const int64_t len = j == blocks - 1 ? raw - (blocks - 1) * block : block;
        out[p] = j == blocks - 1 ? 1 : 0;
        out[p + 1] = uint8_t(len);
        out[p + 2] = uint8_t(len >> 8);
        out[p + 3] = uint8_t(~len);
        out[p + 4] = uint8_t(~len >> 8);
        p += 5;
        for (int64_t k = 0; k < len;) {
            if (x < 0) {
                out[p++] = 0;
                ++k;
                x = 0;
                continue;
            }
            int64_t sy = (mirror & 2) ? h2 - 1 - y : y;
            int64_t sx = (mirror & 1) ? w2 - 1 - x : x;
            if (scale != 65536) {
                sy = (sy << 16) / scale;
                sx = (sx << 16) / scale;
            }
            const int64_t i = (sy * width + sx) * srcBpp + offset;
            if (i < 0 || i + srcBpp > int64_t(pixels.size()))
                throw lang::IndexOutOfBoundsException("pixel " + std::to_string(i) + " outside the source");
            if (indexed) {
                out[p++] = pixels[size_t(i)];
            } else {
                out[p++] = pixels[size_t(i)];
                out[p++] = pixels[size_t(i) + 1];
                out[p++] = pixels[size_t(i) + 2];
                out[p++] = srcBpp == 4 ? pixels[size_t(i) + 3] : 0xFF;
            }
            k += outBpp;
            if (++x == w2) {
                x = -1;
                ++y;
            }
        }
        written += len;
    }
    const bool precomputed = indexed && offset != 0 && scale == 65536 && mirror == 0;
    if (precomputed) {
        if (pixels.size() < 10) throw lang::IndexOutOfBoundsException("indexed source without checksums");
        std::copy(pixels.begin() + 2, pixels.begin() + 10, out.begin() + long(p));
    } else {
        uLong adler = ::adler32(0, nullptr, 0);
        size_t q = rawStart;
        for (int64_t j = 0; j < blocks; ++j) {
            const int64_t len = j == blocks - 1 ? raw - (blocks - 1) * block : block;
            adler = ::adler32(adler, out.data() + q + 5, uInt(len));
            q += 5 + size_t(len);
        }
        put32(out, p, uint32_t(adler));
        put32(out, p + 4, crcOf(out, idat + 4, size_t(4 + zlen)));
    }
    (void)written;
    p += 8;
    put32(out, p, 0);
    putType(out, p + 4, "IEND");
    put32(out, p + 8, 0xAE426082u);
    return out;
}

}  // namespace kit
