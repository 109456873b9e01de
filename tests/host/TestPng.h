// Small PNG files for tests: 8-bit indexed pictures one row high, with the
// palette, the pixels and the chunks around them chosen by the test.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/Lang.h"

namespace testpng {

inline void putInt(lang::Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

inline uint32_t getInt(const lang::Bytes& b, size_t pos) {
    return uint32_t(b[pos]) << 24 | uint32_t(b[pos + 1]) << 16 | uint32_t(b[pos + 2]) << 8 | b[pos + 3];
}

inline void putChunk(lang::Bytes& png, const char* type, const lang::Bytes& data) {
    putInt(png, uint32_t(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putInt(png, uint32_t(::crc32(0, png.data() + start, uInt(png.size() - start))));
}

inline lang::Bytes signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

inline lang::Bytes ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType) {
    lang::Bytes d;
    putInt(d, w);
    putInt(d, h);
    d.insert(d.end(), {depth, colourType, 0, 0, 0});
    return d;
}

inline lang::Bytes idat(const lang::Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    lang::Bytes out(size);
    ::compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

// A picture one pixel per palette entry wide, pixel i showing entry i.
// `before` chunks go between the header and the palette.
inline lang::Bytes indexed(const std::vector<uint32_t>& palette,
                           const std::vector<std::pair<std::string, lang::Bytes>>& before = {}) {
    lang::Bytes png = signature();
    putChunk(png, "IHDR", ihdr(uint32_t(palette.size()), 1, 8, 3));
    for (const auto& [type, data] : before) putChunk(png, type.c_str(), data);
    lang::Bytes plte;
    for (uint32_t c : palette) plte.insert(plte.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    putChunk(png, "PLTE", plte);
    lang::Bytes raw{0};  // filter byte of the one row
    for (size_t i = 0; i < palette.size(); ++i) raw.push_back(uint8_t(i));
    putChunk(png, "IDAT", idat(raw));
    putChunk(png, "IEND", {});
    return png;
}

// An 8-bit grey picture of one pixel: no palette.
inline lang::Bytes grey() {
    lang::Bytes png = signature();
    putChunk(png, "IHDR", ihdr(1, 1, 8, 0));
    putChunk(png, "IDAT", idat({0, 0x80}));
    putChunk(png, "IEND", {});
    return png;
}

// Offset of the first chunk of that type (its length field), or npos.
inline size_t findChunk(const lang::Bytes& png, const char* type) {
    for (size_t pos = 8; pos + 8 <= png.size(); pos += 12 + getInt(png, pos)) {
        if (std::string(png.begin() + long(pos) + 4, png.begin() + long(pos) + 8) == type) return pos;
    }
    return std::string::npos;
}

// True when the chunk at `pos` carries the CRC of its type and data.
inline bool chunkCrcValid(const lang::Bytes& png, size_t pos) {
    uint32_t n = getInt(png, pos);
    return getInt(png, pos + 8 + n) == uint32_t(::crc32(0, png.data() + pos + 4, uInt(n + 4)));
}

}  // namespace testpng
