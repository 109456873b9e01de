/*
 * Decodes a PNG stream chunk by chunk into an ARGB picture. read checks the signature and hands
 * each chunk to its handler until IEND; the handlers share the header values, the palette and the
 * growing pixel vector as members, so IHDR must come before IDAT, and PLTE before tRNS and before
 * palette image data. For each row readData inflates the filter byte and the samples, undoes the
 * filter against the row above and converts the samples to ARGB. The finished pixels are then
 * moved into the HostImage.
 */
#include "host/codec/PNGReader.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "host/codec/Zlib.h"

namespace host {
namespace {

[[noreturn]] void pngError() { throw lang::IOException(PNGReader::PNG_ERROR_MESSAGE); }
[[noreturn]] void zlibError() { throw lang::IOException(PNGReader::ZLIB_ERROR_MESSAGE); }

// A byte buffer from calloc.
class ZeroedBytes {
public:
    // calloc may return null for a size of 0, which would look like a failed allocation, so at
    // least one byte is requested.
    explicit ZeroedBytes(size_t size) : data_(static_cast<uint8_t*>(std::calloc(std::max<size_t>(size, 1), 1))) {
        if (!data_) throw std::bad_alloc();
    }
    ~ZeroedBytes() { std::free(data_); }
    ZeroedBytes(const ZeroedBytes&) = delete;
    ZeroedBytes& operator=(const ZeroedBytes&) = delete;
    uint8_t* data() { return data_; }
    // Exchanges the pointers and copies no bytes, so readData can swap its rows at no cost that
    // grows with the width.
    friend void swap(ZeroedBytes& a, ZeroedBytes& b) noexcept { std::swap(a.data_, b.data_); }

private:
    uint8_t* data_;
};

void skip(ByteArray& in, int32_t length) {
    // Added in 64 bits, because position plus a length near 2^31 would overflow int32_t.
    const int64_t target = int64_t(in.position()) + length;
    if (target > std::numeric_limits<int32_t>::max()) throw lang::EOFException();
    in.setPosition(int32_t(target));
}

}  // namespace

std::shared_ptr<HostImage> PNGReader::read(ByteArray& in) {
    *this = PNGReader();  // nothing is kept from an earlier image
    if (in.readLong() != PNG_SIGNATURE) pngError();
    int32_t type = 0;
    do {
        const int32_t length = in.readInt();
        type = in.readInt();
        // A negative length would move the reader backwards, for ever.
        if (length < 0) pngError();
        // Each handler must leave the position just after the chunk's data, since the CRC and the
        // next chunk's length are read from there.
        switch (type) {
            case CHUNK_IHDR: readHeader(in); break;
            case CHUNK_PLTE: readPalette(in, length); break;
            case CHUNK_TRNS: readTransparency(in, length); break;
            case CHUNK_IDAT: readData(in, length); break;
            case CHUNK_IEND: break;
            default: skip(in, length); break;
        }
        in.readInt();  // CRC, not verified
    } while (type != CHUNK_IEND);

    // readHeader refuses sizes below 1, so a size of 0 here means that no IHDR was read.
    if (imgWidth <= 0 || imgHeight <= 0) {
        throw lang::IllegalArgumentException("image size " + std::to_string(imgWidth) + " x " +
                                             std::to_string(imgHeight) + " refused");
    }
    // Rows that no image data reached are transparent black.
    imgDataARGB.resize(size_t(imgWidth) * size_t(imgHeight), 0);
    auto image = std::make_shared<HostImage>();
    image->width = imgWidth;
    image->height = imgHeight;
    image->pixels = std::move(imgDataARGB);
    // Checked on the final pixels, so both tRNS alpha and rows filled in as transparent make it
    // false.
    image->opaque = allOpaque(image->pixels.data(), image->pixels.size());
    return image;
}

void PNGReader::readHeader(ByteArray& in) {
    const int32_t width = in.readInt();
    const int32_t height = in.readInt();
    const int32_t depth = in.readByte();
    const int32_t type = in.readByte();
    const int32_t compression = in.readByte();
    const int32_t filterMethod = in.readByte();
    const int32_t interlace = in.readByte();
    // readData indexes SAMPLES_PER_PIXEL with the type and does not check it again, so unknown
    // types must stop here.
    const bool knownType = type == COLOR_TYPE_GRAYSCALE || type == COLOR_TYPE_RGB || type == COLOR_TYPE_PALETTE ||
                           type == COLOR_TYPE_GRAYSCALE_WITH_ALPHA || type == COLOR_TYPE_RGB_WITH_ALPHA;
    const bool depthOk = depth == 8 || (depth == 4 && type == COLOR_TYPE_PALETTE);
    if (!knownType || !depthOk || compression != 0 || filterMethod != 0 || interlace != 0) pngError();
    // The product of two int32_t values fits in int64_t, so the comparison with MAX_PIXELS cannot
    // be fooled by overflow.
    if (width <= 0 || height <= 0 || int64_t(width) * height > MAX_PIXELS) pngError();
    bitDepth = depth;
    colorType = type;
    imgWidth = width;
    imgHeight = height;
    // Address space only while rows decode; the picture is filled out to its
    // full size at the end, so a header alone can cost up to MAX_PIXELS.
    imgDataARGB = std::vector<uint32_t>();
    imgDataARGB.reserve(size_t(width) * size_t(height));
}

void PNGReader::readPalette(ByteArray& in, int32_t length) {
    const int32_t n = length / 3;
    if (n * 3 != length) pngError();
    // The entries are read through a raw pointer, so the whole chunk must be known to be there
    // first.
    in.checkAvailable(length);
    const uint8_t* p = in.getData().data() + in.position();
    std::vector<uint32_t> entries(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i, p += 3) {
        // Entries start out opaque; a later tRNS chunk may lower their alpha.
        entries[size_t(i)] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    in.setPosition(in.position() + length);
    palette = std::move(entries);
}

void PNGReader::readTransparency(ByteArray& in, int32_t length) {
    // The alpha bytes belong to the first length entries of an earlier PLTE, so there must be at
    // least that many. Entries beyond them stay opaque.
    if (!palette || palette->size() < size_t(length)) pngError();
    for (int32_t i = 0; i < length; ++i) {
        const uint32_t alpha = uint8_t(in.readByte());
        uint32_t& entry = (*palette)[size_t(i)];
        // Replaces the alpha and keeps the colour: 0xFF102030 with an alpha byte of 0x80 becomes
        // 0x80102030.
        entry = alpha << 24 | (entry & 0xFFFFFFu);
    }
}

void PNGReader::readData(ByteArray& in, int32_t length) {
    // The inflater gets a raw pointer and a length, so the range is checked before it is set up.
    if (length > in.available()) throw lang::IndexOutOfBoundsException("IDAT runs past the end of the stream");
    Inflater inflater;
    inflater.setInput(in.getData().data() + in.position(), size_t(length));

    // Both byte counts round up. A 4-bit palette row of 5 pixels has 20 bits and takes 3 bytes,
    // and its filters use a distance of 1 byte although a pixel is half of one.
    const size_t bitsPerPixel = size_t(bitDepth) * size_t(SAMPLES_PER_PIXEL[size_t(colorType)]);
    const size_t bytesPerPixel = (bitsPerPixel + 7) / 8;
    const size_t rowBytes = (bitsPerPixel * size_t(imgWidth) + 7) / 8;
    // Zeroed by the allocator, so untouched pages of a wide row cost nothing.
    ZeroedBytes current(rowBytes);
    // Starts as zeros, which is what the filters take as the row above the first one.
    ZeroedBytes previous(rowBytes);
    const std::vector<uint32_t> noPalette;
    const std::vector<uint32_t>& pal = palette ? *palette : noPalette;
    // Indexes come from the image data and may exceed a short or absent palette, so each one is
    // checked before use.
    auto lookup = [&pal](uint32_t index) {
        if (index >= pal.size()) {
            throw lang::IndexOutOfBoundsException("palette index " + std::to_string(index) + " outside a palette of " +
                                                  std::to_string(pal.size()));
        }
        return pal[index];
    };

    const size_t width = size_t(imgWidth);
    imgDataARGB.clear();  // a later IDAT decodes the image again from its first row
    for (int32_t row = 0; row < imgHeight; ++row) {
        uint8_t filterType = 0;
        inflateFully(inflater, &filterType, 1);
        inflateFully(inflater, current.data(), rowBytes);
        const int32_t type = lang::sbyte(filterType);
        if (type >= 1 && type <= 4) {
            decodeFilter(current.data(), previous.data(), rowBytes, type, bytesPerPixel);
        } else if (type != 0) {
            pngError();
        }

        // Grows by one row at a time within the space reserved by readHeader, so the pixels are
        // not moved and a stream that breaks off early has filled no more than the rows it
        // reached.
        imgDataARGB.resize(imgDataARGB.size() + width);
        uint32_t* out = imgDataARGB.data() + size_t(row) * width;
        const uint8_t* s = current.data();
        switch (colorType) {
            case COLOR_TYPE_GRAYSCALE:
                // The multiplication copies the grey value into red, green and blue: 0x80 gives
                // 0x808080.
                for (size_t x = 0; x < width; ++x) out[x] = 0xFF000000u | uint32_t(s[x]) * 0x010101u;
                break;
            case COLOR_TYPE_RGB:
                for (size_t x = 0; x < width; ++x, s += 3) {
                    out[x] = 0xFF000000u | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
                }
                break;
            case COLOR_TYPE_PALETTE:
                if (bitDepth == 4) {
                    for (size_t x = 0; x < width; ++x) {
                        // Two pixels share a byte, the left one in the high half: 0xAB gives index
                        // 0xA, then 0xB.
                        const uint8_t b = s[x >> 1];
                        out[x] = lookup((x & 1) ? (b & 0x0Fu) : uint32_t(b >> 4));
                    }
                } else {
                    for (size_t x = 0; x < width; ++x) out[x] = lookup(s[x]);
                }
                break;
            case COLOR_TYPE_GRAYSCALE_WITH_ALPHA:
                for (size_t x = 0; x < width; ++x, s += 2) out[x] = uint32_t(s[1]) << 24 | uint32_t(s[0]) * 0x010101u;
                break;
            case COLOR_TYPE_RGB_WITH_ALPHA:
                for (size_t x = 0; x < width; ++x, s += 4) {
                    out[x] = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
                }
                break;
            default:
                break;
        }
        // The next row's filter needs this row's unfiltered bytes. The old previous row becomes
        // the buffer for the next one, and inflateFully overwrites all of it.
        swap(current, previous);
    }
    inflater.end();
    // Moves by the chunk length and not by what the inflater consumed, so spare bytes after the
    // compressed data are passed over.
    in.setPosition(in.position() + length);
}

// Undoes a row filter in place. Working from left to right matters: current[i - bpp] must already
// be decoded when byte i is. Sums wrap modulo 256, and the bytes left of the first pixel count as
// 0, which is why case 1 can start at bpp.
void PNGReader::decodeFilter(uint8_t* current, const uint8_t* previous, size_t size, int filterType, size_t bpp) {
    switch (filterType) {
        case 1:
            for (size_t i = bpp; i < size; ++i) current[i] = uint8_t(current[i] + current[i - bpp]);
            break;
        case 2:
            for (size_t i = 0; i < size; ++i) current[i] = uint8_t(current[i] + previous[i]);
            break;
        case 3:
            for (size_t i = 0; i < size; ++i) {
                const unsigned left = i >= bpp ? current[i - bpp] : 0;
                // The sum is taken in unsigned, not in 8 bits: 200 and 100 average to 150, while a
                // wrapped sum of 44 would give 22.
                current[i] = uint8_t(current[i] + ((left + previous[i]) >> 1));
            }
            break;
        case 4:
            for (size_t i = 0; i < size; ++i) {
                const int left = i >= bpp ? current[i - bpp] : 0;
                const int upperLeft = i >= bpp ? previous[i - bpp] : 0;
                current[i] = uint8_t(current[i] + paethPredictor(left, previous[i], upperLeft));
            }
            break;
        default:
            break;
    }
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. For 10, 20
// and 12 the estimate is 18, the distances are 8, 2 and 6, and the result is 20. The order of the
// tests settles ties, a before b before c, and must match the encoder's.
int PNGReader::paethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

// Fills the whole buffer or throws. One inflate call may give fewer bytes than asked for, hence
// the loop.
void PNGReader::inflateFully(Inflater& inflater, uint8_t* buffer, size_t size) {
    size_t filled = 0;
    while (filled < size) {
        size_t n = 0;
        try {
            n = inflater.inflate(buffer + filled, size - filled);
        } catch (const DataFormatException&) {
            zlibError();
        }
        // No progress: the input ran out, the stream ended early, or it asks
        // for a preset dictionary.
        if (n == 0) zlibError();
        filled += n;
    }
}

}  // namespace host
