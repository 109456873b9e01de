/*
 * Builds, decodes and takes apart PNG files held in byte vectors. On the libpng side randomRows
 * fills a buffer shaped by rowBytes, writePng encodes it and readPng decodes to ARGB; the rows
 * must be made for the same PngSpec that writes them. On the manual side chunk frames a payload,
 * ihdr builds on it, and concat joins the pieces unchecked, so broken files can be made.
 * parseChunks and zlibInflate undo that work. writePng and zlibCompress abort on failure, while
 * readPng and zlibInflate report it to the caller.
 */
#include "PngTestKit.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pngtest {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Passed because a null flush function would make libpng use its own, which treats the io pointer
// as a FILE.
void noFlush(png_structp) {}

void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

// Only plain values live in this frame, so the longjmp of a libpng error
// skips no destructor.
bool writeWithLibpng(const PngSpec& spec, const uint8_t* rows, size_t stride, Bytes* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) return false;
    // setjmp returns 0 at first; a later libpng error jumps back here with a nonzero value. Both
    // pointers are unchanged since then, so they can still be destroyed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, noFlush);
    png_set_compression_level(png, spec.level);
    if (spec.filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, spec.filters);
    if (spec.idatSize > 0) png_set_compression_buffer_size(png, spec.idatSize);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_color colours[256];
    png_byte alphas[256];
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
        const int n = int(spec.palette.size() / 3);
        for (int i = 0; i < n; ++i) {
            colours[i] = {spec.palette[size_t(3 * i)], spec.palette[size_t(3 * i + 1)], spec.palette[size_t(3 * i + 2)]};
        }
        png_set_PLTE(png, info, colours, n);
        if (!spec.paletteAlpha.empty()) {
            std::memcpy(alphas, spec.paletteAlpha.data(), spec.paletteAlpha.size());
            png_set_tRNS(png, info, alphas, int(spec.paletteAlpha.size()), nullptr);
        }
    } else if (spec.greyOrRgbKey) {
        png_color_16 key{};
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Gives seven passes for Adam7 and one otherwise. Each pass hands over all the full rows, and
    // libpng picks the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < spec.height; ++y) png_write_row(png, rows + size_t(y) * stride);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// Rounds up to whole bytes: 5 palette pixels of 2 bits are 10 bits, and (10 + 7) / 8 gives 2
// bytes.
size_t rowBytes(const PngSpec& spec) {
    const int samples = spec.colorType == 0 ? 1 : spec.colorType == 2 ? 3 : spec.colorType == 3 ? 1
                        : spec.colorType == 4 ? 2 : 4;
    return (size_t(spec.width) * size_t(samples * spec.bitDepth) + 7) / 8;
}

Bytes randomRows(const PngSpec& spec, uint32_t seed) {
    const size_t stride = rowBytes(spec);
    Bytes rows(stride * size_t(spec.height));
    // Seed 0 still starts at 12345; a state of 0 would stay 0 through the shifts and xors.
    uint32_t x = seed * 2654435761u + 12345u;
    for (auto& b : rows) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x >> 7);
    }
    if (spec.colorType == 3) {
        // Keep every index inside the palette.
        const unsigned n = unsigned(spec.palette.size() / 3);
        const int perByte = 8 / spec.bitDepth;
        for (size_t y = 0; y < size_t(spec.height); ++y) {
            uint8_t* r = rows.data() + y * stride;
            for (int px = 0; px < spec.width; ++px) {
                const size_t at = size_t(px / perByte);
                // Pixels fill a byte from the high bits down: at depth 2, pixel 5 lies in byte 1
                // with shift 8 - 2 * 2 = 4.
                const int shift = 8 - spec.bitDepth * (px % perByte + 1);
                const unsigned mask = (1u << spec.bitDepth) - 1;
                // With 3 palette entries, a 2-bit value of 3 becomes 0. The palette must not be
                // empty, as n is the divisor.
                const unsigned v = ((r[at] >> shift) & mask) % n;
                r[at] = uint8_t((r[at] & ~(mask << shift)) | v << shift);
            }
        }
    }
    return rows;
}

Bytes writePng(const PngSpec& spec, const Bytes& rows) {
    Bytes out;
    if (!writeWithLibpng(spec, rows.data(), rowBytes(spec), &out)) {
        std::fprintf(stderr, "libpng could not write the fixture\n");
        std::abort();
    }
    return out;
}

Decoded readPng(const Bytes& png) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        d.error = image.message;
        return d;
    }
    // Set after the begin call, which stores the file's own format in this field.
    image.format = PNG_FORMAT_BGRA;  // as a little-endian uint32: 0xAARRGGBB
    d.argb.resize(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, d.argb.data(), 0, nullptr)) {
        d.error = image.message;
        png_image_free(&image);
        return d;
    }
    d.ok = true;
    d.width = int(image.width);
    d.height = int(image.height);
    return d;
}

// The length counts the data alone, while the CRC covers type and data; type must have four
// characters.
Bytes chunk(const std::string& type, const Bytes& data, bool badCrc) {
    Bytes out;
    put32(out, uint32_t(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(type.data()), uInt(type.size()));
    // crc32 returns its start value for a null buffer, and an empty vector may give one, so
    // skipping the call keeps the CRC of the type.
    if (!data.empty()) crc = ::crc32(crc, data.data(), uInt(data.size()));
    put32(out, uint32_t(crc) ^ (badCrc ? 0x5A5A5A5Au : 0u));
    return out;
}

Bytes signature() { return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}; }

Bytes concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes ihdr(int width, int height, int bitDepth, int colorType, int interlace) {
    Bytes d;
    put32(d, uint32_t(width));
    put32(d, uint32_t(height));
    d.push_back(uint8_t(bitDepth));
    d.push_back(uint8_t(colorType));
    d.push_back(0);
    d.push_back(0);
    d.push_back(uint8_t(interlace));
    return chunk("IHDR", d);
}

Bytes zlibCompress(const Bytes& raw, int level) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), uLong(raw.size()), level) != Z_OK) std::abort();
    out.resize(size);
    return out;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::vector<Chunk> parseChunks(const Bytes& png, bool* complete) {
    std::vector<Chunk> out;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const size_t n = be32(&png[at]);
        // A chunk cut short is not listed, and at stays before it, so complete becomes false. A
        // wrong CRC is only recorded and does not stop the walk.
        if (at + 12 + n > png.size()) break;
        Chunk c{std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8),
                Bytes(png.begin() + long(at) + 8, png.begin() + long(at + 8 + n)), false};
        c.crcOk = be32(&png[at + 8 + n]) == uint32_t(::crc32(0, &png[at + 4], uInt(4 + n)));
        out.push_back(std::move(c));
        at += 12 + n;
    }
    if (complete) *complete = png.size() >= 8 && at == png.size();
    return out;
}

bool zlibInflate(const Bytes& z, Bytes& out) {
    out.clear();
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return false;
    s.next_in = const_cast<Bytef*>(z.data());
    s.avail_in = uInt(z.size());
    int rc = Z_OK;
    uint8_t buf[16384];
    while (rc == Z_OK) {
        s.next_out = buf;
        s.avail_out = sizeof buf;
        rc = inflate(&s, Z_NO_FLUSH);
        out.insert(out.end(), buf, buf + (sizeof buf - s.avail_out));
        // Input used up with room left in buf means the stream was cut short, and Z_BUF_ERROR ends
        // the loop. A full buf may have more output waiting, so it goes round again.
        if (rc == Z_OK && s.avail_in == 0 && s.avail_out != 0) rc = Z_BUF_ERROR;
    }
    // Bytes left over after the end of the stream also make it fail.
    const bool ok = rc == Z_STREAM_END && s.avail_in == 0;
    inflateEnd(&s);
    return ok;
}

int countChunks(const Bytes& png, const std::string& type) {
    int n = 0;
    size_t at = 8;
    // Steps by the stored length without checking CRCs; a last chunk whose data is cut short can
    // still count, unlike in parseChunks.
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(&png[at]);
        if (std::memcmp(&png[at + 4], type.data(), 4) == 0) ++n;
        at += 12 + size_t(length);
    }
    return n;
}

}  // namespace pngtest
