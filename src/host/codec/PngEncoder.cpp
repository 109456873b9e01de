/*
 * Writes pictures as PNG data with 8-bit samples into one buffer, pngBytes, at the running offset
 * bytePos. pngEncode takes the size from the image, then runs startOutput, the header, the image
 * data and finishOutput in that order, as each appends where the last one stopped. writeScanLines
 * filters and compresses for both classes and asks a callback for the raw bytes of each row:
 * PngEncoder supplies them from ARGB pixels, PngEncoderB from several raster layouts, one of them
 * with a palette. If the image data fails, the buffer is cleared and nullopt returned.
 */
#include "host/codec/PngEncoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lang/Console.h"

namespace host {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr uint8_t kIHDR[4] = {'I', 'H', 'D', 'R'};
constexpr uint8_t kIDAT[4] = {'I', 'D', 'A', 'T'};
constexpr uint8_t kIEND[4] = {'I', 'E', 'N', 'D'};
constexpr uint8_t kPLTE[4] = {'P', 'L', 'T', 'E'};
constexpr uint8_t kTRNS[4] = {'t', 'R', 'N', 'S'};

// Scan lines per batch stay within this many bytes (at least one line).
constexpr int kBatchBytes = 32767;

}  // namespace

// ---- PngEncoder: settings ---------------------------------------------------------
PngEncoder::PngEncoder(std::shared_ptr<const HostImage> picture, bool alpha, int f, int level)
    : image(std::move(picture)), encodeAlpha(alpha) {
    // Set through the setters, so that constructor arguments get the same range checks as later
    // changes.
    setFilter(f);
    setCompressionLevel(level);
}

void PngEncoder::setImage(std::shared_ptr<const HostImage> picture) {
    image = std::move(picture);
    pngBytes.clear();
}

// Any other value falls back to FILTER_NONE. The result also goes into the stream as each row's
// filter byte, so it must be a filter that writeScanLines really applies.
void PngEncoder::setFilter(int f) { filter = (f == FILTER_SUB || f == FILTER_UP) ? f : FILTER_NONE; }

void PngEncoder::setCompressionLevel(int level) {
    // A level outside 0 to 9 is ignored and the earlier one stays.
    if (level >= 0 && level <= 9) compressionLevel = level;
}

// ---- Output -----------------------------------------------------------------------
size_t PngEncoder::writeBytes(const uint8_t* data, size_t count, size_t offset) {
    // Remembers the furthest byte written, as the buffer is usually longer than its content;
    // finishOutput cuts it there.
    maxPos = std::max(maxPos, offset + count);
    if (offset + count > pngBytes.size()) {
        // Growing by at least 1000 bytes keeps a run of small writes from copying the buffer each
        // time. Adding count is enough because the callers write at bytePos, which is never past
        // the end of the buffer.
        pngBytes = resizeByteArray(pngBytes, pngBytes.size() + std::max<size_t>(1000, count));
    }
    if (count > 0) std::memcpy(pngBytes.data() + offset, data, count);
    return offset + count;
}

size_t PngEncoder::writeByte(int b, size_t offset) {
    const uint8_t v = uint8_t(b);
    return writeBytes(&v, 1, offset);
}

size_t PngEncoder::writeInt2(int n, size_t offset) {
    // PNG integers are big-endian, so the high byte goes first.
    const uint8_t v[2] = {uint8_t(n >> 8), uint8_t(n)};
    return writeBytes(v, 2, offset);
}

size_t PngEncoder::writeInt4(int n, size_t offset) {
    const uint8_t v[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    return writeBytes(v, 4, offset);
}

// Ends a chunk. The CRC covers the type and the data but not the length, so typeStart must be the
// offset of the type, and everything up to bytePos must already be written.
void PngEncoder::writeChunkCrc(size_t typeStart) {
    crc.reset();
    crc.update(pngBytes.data() + typeStart, bytePos - typeStart);
    crcValue = crc.getValue();
    bytePos = writeInt4(int(uint32_t(crcValue)), bytePos);
}

lang::Bytes PngEncoder::resizeByteArray(const lang::Bytes& bytes, size_t length) {
    lang::Bytes out(length);
    // The smaller size is copied, so the same function serves to grow the buffer and to trim it.
    std::memcpy(out.data(), bytes.data(), std::min(length, bytes.size()));
    return out;
}

void PngEncoder::startOutput() {
    // A first guess at the size, not a limit: 100 x 50 pixels give 3 * 101 * 50 + 200 = 15350
    // bytes. writeBytes extends the buffer if the output needs more.
    pngBytes.assign(size_t(3) * (size_t(width) + 1) * size_t(height) + 200, 0);
    maxPos = 0;
    bytePos = writeBytes(kSignature, 8, 0);
}

void PngEncoder::finishOutput() {
    // The end chunk must be written before the trim, since it moves maxPos to the true end.
    writeEnd();
    pngBytes = resizeByteArray(pngBytes, maxPos);
}

// ---- Chunks -----------------------------------------------------------------------
void PngEncoder::writeHeader() {
    // The data length: two 4-byte sizes and five single bytes make 13.
    bytePos = writeInt4(13, bytePos);
    const size_t start = bytePos;
    bytePos = writeBytes(kIHDR, 4, bytePos);
    bytePos = writeInt4(width, bytePos);
    bytePos = writeInt4(height, bytePos);
    bytePos = writeByte(8, bytePos);
    // Colour type 3 is palette, 6 is RGB with alpha and 2 is RGB. The rows written later must have
    // the matching number of bytes per pixel.
    bytePos = writeByte(bytesPerPixel == 1 ? 3 : (encodeAlpha ? 6 : 2), bytePos);
    // Three zeros: deflate compression, the standard set of row filters, no interlacing.
    bytePos = writeByte(0, bytePos);
    bytePos = writeByte(0, bytePos);
    bytePos = writeByte(0, bytePos);
    writeChunkCrc(start);
}

void PngEncoder::writeEnd() {
    bytePos = writeInt4(0, bytePos);
    const size_t start = bytePos;
    bytePos = writeBytes(kIEND, 4, bytePos);
    writeChunkCrc(start);
}

void PngEncoder::filterSub(uint8_t* row, size_t start, size_t rowWidth) {
    const size_t bpp = size_t(bytesPerPixel);
    // The row is overwritten in place, but each difference needs the unfiltered byte to its left,
    // so a copy is taken first. With 3 bytes per pixel, 10 20 30 15 becomes 10 20 30 5; negative
    // differences wrap modulo 256.
    leftBytes.assign(row + start, row + start + rowWidth);
    for (size_t i = bpp; i < rowWidth; ++i) row[start + i] = uint8_t(leftBytes[i] - leftBytes[i - bpp]);
}

void PngEncoder::filterUp(uint8_t* row, size_t start, size_t rowWidth) {
    for (size_t i = 0; i < rowWidth; ++i) {
        // The raw byte is saved before it is replaced, because priorRow must hold unfiltered
        // values for the next row. Rows therefore have to come in order from the top, each exactly
        // once.
        const uint8_t raw = row[start + i];
        row[start + i] = uint8_t(raw - priorRow[i]);
        priorRow[i] = raw;
    }
}

// ---- Image data ---------------------------------------------------------------------
bool PngEncoder::writeScanLines(const std::function<void(int y, uint8_t* out)>& pixelBytes) {
    if (width <= 0 || height <= 0) return false;
    const size_t lineBytes = size_t(width) * size_t(bytesPerPixel);
    priorRow.assign(lineBytes, 0);  // the row above the first row is zero
    lang::Bytes compressed;
    try {
        Deflater deflater(compressionLevel);
        lang::Bytes scanLines;
        int rowsLeft = height;
        int startRow = 0;
        while (rowsLeft > 0) {
            // Counts one extra byte per pixel, which is never less than the single filter byte a
            // row really needs. At 100 pixels of 3 bytes this is 400, so a batch has 81 rows and
            // takes 81 * 301 = 24381 bytes.
            const int64_t perRow = int64_t(width) * (bytesPerPixel + 1);
            // A row wider than the batch limit still goes through, alone in its batch.
            const int n = int(std::max<int64_t>(1, std::min<int64_t>(kBatchBytes / perRow, rowsLeft)));
            scanLines.resize(size_t(n) * (lineBytes + 1));
            uint8_t* p = scanLines.data();
            for (int k = 0; k < n; ++k, p += lineBytes + 1) {
                p[0] = uint8_t(filter);
                // The raw bytes go in after the filter byte, and before the filters, which work on
                // them in place.
                pixelBytes(startRow + k, p + 1);
                if (filter == FILTER_SUB) filterSub(p, 1, lineBytes);
                if (filter == FILTER_UP) filterUp(p, 1, lineBytes);
            }
            // The next batch refills scanLines, so the deflater's output is collected before the
            // loop goes round.
            deflater.setInput(scanLines.data(), scanLines.size());
            deflater.deflateInto(compressed);
            startRow += n;
            rowsLeft -= n;
        }
        // Ends the zlib stream; the second deflateInto then appends what the deflater still held
        // back.
        deflater.finish();
        deflater.deflateInto(compressed);
    } catch (const std::exception& e) {
        lang::writeStderrLine(e.what());
        return false;
    }
    // The length comes before the data in a chunk, so all rows are compressed before the first
    // byte of IDAT is written. A failure above thus leaves no partial IDAT in the buffer.
    bytePos = writeInt4(int(compressed.size()), bytePos);
    const size_t start = bytePos;
    bytePos = writeBytes(kIDAT, 4, bytePos);
    bytePos = writeBytes(compressed, bytePos);
    writeChunkCrc(start);
    return true;
}

bool PngEncoder::writeImageData() {
    bytesPerPixel = encodeAlpha ? 4 : 3;
    const HostImage& picture = *image;
    // The callback below reads through a raw pointer, so a picture with fewer pixels than its size
    // claims is refused here.
    if (picture.pixels.size() < size_t(width) * size_t(height)) return false;
    return writeScanLines([&](int y, uint8_t* out) {
        const uint32_t* argb = picture.pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = argb[x];
            *out++ = uint8_t(v >> 16);
            *out++ = uint8_t(v >> 8);
            *out++ = uint8_t(v);
            // The fourth byte must be written exactly when bytesPerPixel is 4, or the callback
            // would run past its row or leave a gap in it.
            if (encodeAlpha) *out++ = uint8_t(v >> 24);
        }
    });
}

std::optional<lang::Bytes> PngEncoder::pngEncode(bool flag) {
    encodeAlpha = flag;
    if (!image) return std::nullopt;
    width = image->width;
    height = image->height;
    if (width <= 0 || height <= 0) return std::nullopt;  // nothing to encode
    startOutput();
    writeHeader();
    if (!writeImageData()) {
        pngBytes.clear();
        return std::nullopt;
    }
    finishOutput();
    // Returns a copy; the buffer keeps the data until the next encoding or setImage.
    return pngBytes;
}

// ---- PngEncoderB ---------------------------------------------------------------------
PngEncoderB::PngEncoderB(std::shared_ptr<const RasterImage> raster, bool alpha, int f, int level)
    : PngEncoder(nullptr, alpha, f, level), image(std::move(raster)) {}

void PngEncoderB::setImage(std::shared_ptr<const RasterImage> raster) {
    // This is the class's own raster member, separate from the base class picture, which the
    // constructor leaves null.
    image = std::move(raster);
    pngBytes.clear();
}

// Chooses bytesPerPixel from the raster's layout and checks that the storage holds width x height
// pixels. Both sizes must be set before the call, and the call must come before writeHeader, which
// takes the colour type from bytesPerPixel.
bool PngEncoderB::establishStorageInfo() {
    // A plain pointer, valid as long as image holds the raster, and set afresh for each encoding.
    wRaster = image.get();
    tType = wRaster->transferType;
    const int elements = wRaster->numDataElements;
    const size_t pixels = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    bool ok = false;
    if (tType == RasterImage::TYPE_BYTE && elements == 4) {
        // Counts the bytes written per pixel, not those stored: without alpha, four stored samples
        // become three.
        bytesPerPixel = encodeAlpha ? 4 : 3;
        ok = wRaster->bytes.size() >= pixels * 4;
    } else if (tType == RasterImage::TYPE_INT && elements == 1) {
        bytesPerPixel = encodeAlpha ? 4 : 3;
        ok = wRaster->ints.size() >= pixels;
    } else if (tType == RasterImage::TYPE_USHORT && elements == 1) {
        bytesPerPixel = encodeAlpha ? 4 : 3;
        ok = wRaster->shorts.size() >= pixels;
    } else if (tType == RasterImage::TYPE_BYTE && elements == 1) {
        // One byte per pixel marks a palette image for both writeHeader and writeImageData.
        bytesPerPixel = 1;
        ok = wRaster->bytes.size() >= pixels;
    }
    if (!ok) {
        lang::writeStderrLine("PNG encoder cannot establish storage info:");
        lang::writeStderrLine("  TransferType == " + std::to_string(tType));
        lang::writeStderrLine("  NumDataElements == " + std::to_string(elements));
    }
    return ok;
}

// Writes the full 256 entries, 768 bytes, whatever the table's size. A shorter table is filled up
// with black, so every 8-bit index has an entry, and entries past 256 are dropped.
void PngEncoderB::writePalette(const std::vector<uint32_t>& table) {
    bytePos = writeInt4(768, bytePos);
    size_t start = bytePos;
    bytePos = writeBytes(kPLTE, 4, bytePos);
    uint8_t entries[768] = {};
    for (size_t i = 0; i < 256 && i < table.size(); ++i) {
        entries[3 * i] = uint8_t(table[i] >> 16);
        entries[3 * i + 1] = uint8_t(table[i] >> 8);
        entries[3 * i + 2] = uint8_t(table[i]);
    }
    bytePos = writeBytes(entries, sizeof entries, bytePos);
    writeChunkCrc(start);
    // A single alpha byte of 0 makes palette entry 0 fully transparent; PNG treats the entries
    // without a byte as opaque.
    if (encodeAlpha) {
        bytePos = writeInt4(1, bytePos);
        start = bytePos;
        bytePos = writeBytes(kTRNS, 4, bytePos);
        bytePos = writeByte(0, bytePos);
        writeChunkCrc(start);
    }
}

bool PngEncoderB::writeImageData() {
    const RasterImage& r = *wRaster;
    const size_t w = size_t(width);
    if (bytesPerPixel == 1) {
        // The palette has to stand before the image data in the file. The rows are then the stored
        // indexes, copied as they are.
        writePalette(r.colourTable);
        return writeScanLines([&](int y, uint8_t* out) { std::memcpy(out, r.bytes.data() + size_t(y) * w, w); });
    }
    const bool alpha = encodeAlpha;
    switch (tType) {
        case RasterImage::TYPE_INT:
            return writeScanLines([&](int y, uint8_t* out) {
                const uint32_t* p = r.ints.data() + size_t(y) * w;
                for (size_t x = 0; x < w; ++x) {
                    const uint32_t v = p[x];
                    *out++ = uint8_t(v >> 16);
                    *out++ = uint8_t(v >> 8);
                    *out++ = uint8_t(v);
                    if (alpha) *out++ = uint8_t(v >> 24);
                }
            });
        case RasterImage::TYPE_USHORT:
            return writeScanLines([&](int y, uint8_t* out) {
                const uint16_t* p = r.shorts.data() + size_t(y) * w;
                for (size_t x = 0; x < w; ++x) {
                    const unsigned v = p[x];
                    // Both layouts put red in the top bits and blue in the lowest five; green has
                    // six bits in 565 and five in the other. Each is shifted to the top of its
                    // byte with the low bits zero: 0xF800 in 565 gives 248, 0, 0, and so does
                    // 0x7C00 in the other.
                    if (r.rgb565) {
                        *out++ = uint8_t((v >> 8) & 0xF8);
                        *out++ = uint8_t((v >> 3) & 0xFC);
                    } else {
                        *out++ = uint8_t((v >> 7) & 0xF8);
                        *out++ = uint8_t((v >> 2) & 0xF8);
                    }
                    *out++ = uint8_t((v << 3) & 0xF8);
                    // 16-bit storage has no alpha: opaque, so that every
                    // pixel has the four bytes the header announces.
                    if (alpha) *out++ = 0xFF;
                }
            });
        default:  // four 8-bit samples
            return writeScanLines([&](int y, uint8_t* out) {
                const uint8_t* p = r.bytes.data() + size_t(y) * w * 4;
                for (size_t x = 0; x < w; ++x, p += 4) {
                    *out++ = p[0];
                    *out++ = p[1];
                    *out++ = p[2];
                    // The fourth sample is skipped when there is no alpha, while p still advances
                    // by four.
                    if (alpha) *out++ = p[3];
                }
            });
    }
}

std::optional<lang::Bytes> PngEncoderB::pngEncode(bool flag) {
    encodeAlpha = flag;
    if (!image) {
        lang::writeStderrLine("pngEncode: image is null; returning null");
        return std::nullopt;
    }
    width = image->width;
    height = image->height;
    // The sizes are tested first, so establishStorageInfo runs on positive ones, and nothing is
    // written until the layout is known to be supported.
    if (width <= 0 || height <= 0 || !establishStorageInfo()) {
        lang::writeStderrLine("pngEncode: cannot establish storage info");
        return std::nullopt;
    }
    startOutput();
    writeHeader();
    if (!writeImageData()) {
        lang::writeStderrLine("pngEncode: writeImageData failed => null");
        pngBytes.clear();
        return std::nullopt;
    }
    finishOutput();
    return pngBytes;
}

}  // namespace host
