// The host's PNG writer. PngEncoder encodes a decoded picture (its ARGB
// pixels); PngEncoderB encodes an off-screen image by reading its pixel
// storage directly and can also write indexed-colour images with a palette.
// Failures give no bytes after a diagnostic line on standard error; the
// encoders raise nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/codec/HostImage.h"
#include "host/codec/Zlib.h"
#include "lang/Lang.h"

namespace host {

// An off-screen image as PngEncoderB reads it: its pixel storage, row by row
// without padding, and for indexed images its colour table.
struct RasterImage {
    static constexpr int TYPE_BYTE = 0;    // 8-bit samples
    static constexpr int TYPE_USHORT = 1;  // unsigned 16-bit values
    static constexpr int TYPE_INT = 3;     // 32-bit values
    int width = 0;
    int height = 0;
    int transferType = TYPE_INT;
    int numDataElements = 1;  // data elements per pixel
    bool rgb565 = false;      // TYPE_USHORT: 5-6-5 bits, else 5-5-5
    std::span<const uint8_t> bytes;
    std::span<const uint16_t> shorts;
    std::span<const uint32_t> ints;  // packed 0xAARRGGBB
    std::vector<uint32_t> colourTable;  // 0xAARRGGBB entries of an indexed image
    std::shared_ptr<const void> owner;  // keeps the storage alive
};

class PngEncoder {
public:
    static constexpr bool ENCODE_ALPHA = true;
    static constexpr bool NO_ALPHA = false;
    static constexpr int FILTER_NONE = 0;
    static constexpr int FILTER_SUB = 1;
    static constexpr int FILTER_UP = 2;
    static constexpr int FILTER_LAST = 2;

    // A compression level outside 0..9 leaves it at 0.
    explicit PngEncoder(std::shared_ptr<const HostImage> image = nullptr, bool encodeAlpha = false,
                        int filter = FILTER_NONE, int compressionLevel = 0);
    virtual ~PngEncoder() = default;

    void setImage(std::shared_ptr<const HostImage> image);
    void setEncodeAlpha(bool flag) { encodeAlpha = flag; }
    bool getEncodeAlpha() const { return encodeAlpha; }
    // Any value but FILTER_SUB and FILTER_UP selects FILTER_NONE.
    void setFilter(int f);
    int getFilter() const { return filter; }
    // Taken only if 0..9.
    void setCompressionLevel(int level);
    int getCompressionLevel() const { return compressionLevel; }

    std::optional<lang::Bytes> pngEncode() { return pngEncode(encodeAlpha); }
    // The PNG file's bytes, or nothing on failure.
    virtual std::optional<lang::Bytes> pngEncode(bool flag);

protected:
    // Each writes at offset (growing pngBytes by at least 1000 bytes when it
    // passes the end) and returns the offset after the bytes.
    size_t writeBytes(const uint8_t* data, size_t count, size_t offset);
    size_t writeBytes(const lang::Bytes& data, size_t offset) { return writeBytes(data.data(), data.size(), offset); }
    size_t writeByte(int b, size_t offset);
    size_t writeInt2(int n, size_t offset);
    size_t writeInt4(int n, size_t offset);
    // Ends the chunk whose type starts at typeStart with the CRC of its type
    // and data.
    void writeChunkCrc(size_t typeStart);

    void startOutput();
    void finishOutput();
    virtual void writeHeader();
    virtual bool writeImageData();
    void writeEnd();
    // Filter the bytes of one scan line row[start .. start + width) in place;
    // they need the unfiltered previous row (priorRow) and the unfiltered
    // current row (leftBytes).
    void filterSub(uint8_t* row, size_t start, size_t width);
    void filterUp(uint8_t* row, size_t start, size_t width);
    static lang::Bytes resizeByteArray(const lang::Bytes& bytes, size_t length);

    // Builds the scan lines batch by batch (about 32 KB at a time), filters
    // and compresses them and writes the IDAT chunk. pixelBytes(y, out)
    // writes the width x bytesPerPixel unfiltered bytes of row y.
    bool writeScanLines(const std::function<void(int y, uint8_t* out)>& pixelBytes);

    lang::Bytes pngBytes;
    int64_t crcValue = 0;
    lang::Bytes priorRow;
    lang::Bytes leftBytes;
    std::shared_ptr<const HostImage> image;
    int width = 0;
    int height = 0;
    size_t bytePos = 0;
    size_t maxPos = 0;
    Crc32 crc;
    int filter = FILTER_NONE;
    int bytesPerPixel = 3;
    int compressionLevel = 0;
    bool encodeAlpha = false;
};

class PngEncoderB : public PngEncoder {
public:
    explicit PngEncoderB(std::shared_ptr<const RasterImage> image = nullptr, bool encodeAlpha = false,
                         int filter = FILTER_NONE, int compressionLevel = 0);

    void setImage(std::shared_ptr<const RasterImage> image);
    std::optional<lang::Bytes> pngEncode(bool flag) override;
    using PngEncoder::pngEncode;

protected:
    bool writeImageData() override;
    bool establishStorageInfo();
    void writePalette(const std::vector<uint32_t>& table);

    std::shared_ptr<const RasterImage> image;
    const RasterImage* wRaster = nullptr;
    int tType = RasterImage::TYPE_INT;
};

}  // namespace host
