// PNG fixtures for the tests: files written and read by libpng, and chunks
// assembled by hand for the malformed cases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

using Bytes = std::vector<uint8_t>;

struct PngSpec {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = 6;         // 0, 2, 3, 4, 6
    bool interlaced = false;
    int filters = -1;          // a PNG_FILTER_* mask; -1 keeps libpng's choice
    int level = 6;             // zlib level
    size_t idatSize = 0;       // > 0: IDAT chunks of at most this many bytes
    Bytes palette;             // colour type 3: R, G, B triples
    Bytes paletteAlpha;        // colour type 3: tRNS alpha bytes
    bool greyOrRgbKey = false; // colour types 0 and 2: a tRNS colour key (sample value 0)
};

// Encodes rows of packed samples (no filter bytes; 16-bit samples
// big-endian) with libpng. Aborts the test on a libpng error.
Bytes writePng(const PngSpec& spec, const Bytes& rows);

// Packed row size in bytes.
size_t rowBytes(const PngSpec& spec);

// Deterministic pseudo-random sample bytes of that shape; palette indices stay
// below the palette size.
Bytes randomRows(const PngSpec& spec, uint32_t seed);

struct Decoded {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, not premultiplied
};

// libpng's decode of any PNG to ARGB (depths reduced to 8 bits, tRNS made
// alpha, grey replicated).
Decoded readPng(const Bytes& png);

// Hand-made files: a chunk with its length and a CRC (a wrong one on request),
// the signature, and a zlib stream of raw scan lines.
Bytes chunk(const std::string& type, const Bytes& data, bool badCrc = false);
Bytes signature();
Bytes concat(const std::vector<Bytes>& parts);
Bytes ihdr(int width, int height, int bitDepth, int colorType, int interlace = 0);
Bytes zlibCompress(const Bytes& raw, int level = 6);
struct Chunk {
    std::string type;
    Bytes data;
    bool crcOk = false;
};
// The chunks after the signature; `complete` tells whether they fill the
// file exactly.
std::vector<Chunk> parseChunks(const Bytes& png, bool* complete = nullptr);
// Inflates one whole zlib stream (checking its Adler-32); false if it is not one.
bool zlibInflate(const Bytes& z, Bytes& out);
// Number of chunks of the given type in a PNG file.
int countChunks(const Bytes& png, const std::string& type);
uint32_t be32(const uint8_t* p);

}  // namespace pngtest
