// A growable byte buffer with a read/write position and a selectable byte
// order, and the project's modified-UTF-8 codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

#include "lang/Lang.h"
#include "lang/LangIO.h"

namespace host {

class Deflater;
class Inflater;

// ---- Modified UTF-8 ---------------------------------------------------------
// 16-bit units, one to three bytes each: 0x0001..0x007F as one byte, 0x0000
// and 0x0080..0x07FF as two (so U+0000 is C0 80), 0x0800 and above as three;
// surrogates are encoded one unit at a time.

// Encoded size of s in bytes.
size_t modifiedUtf8Length(std::u16string_view s);
// Appends the encoding of s to out (no length prefix).
void encodeModifiedUtf8(std::u16string_view s, lang::Bytes& out);
// Decodes the sequences that start in data[begin .. end), appending to out; a
// sequence that starts before end is read whole even where it runs past end,
// up to size. Returns the index after the last byte read.
// UTFDataFormatException for malformed bytes, EOFException when a sequence
// runs past size.
size_t decodeModifiedUtf8(const uint8_t* data, size_t size, size_t begin, size_t end, lang::String16& out);
// Decodes exactly the given bytes; a sequence cut off at their end is a
// UTFDataFormatException.
lang::String16 decodeModifiedUtf8(std::span<const uint8_t> bytes);

// ---- ByteArray ----------------------------------------------------------------
// Lengths, positions and counts are 32-bit signed as in the design. Reads
// past the end, and positions outside 0..length, raise lang::EOFException.
class ByteArray {
public:
    // Byte orders. Any value other than LITTLE_ENDIAN_ORDER means big-endian.
    // (The C library defines BIG_ENDIAN and LITTLE_ENDIAN as macros.)
    static constexpr int32_t BIG_ENDIAN_ORDER = 0;
    static constexpr int32_t LITTLE_ENDIAN_ORDER = 1;

    ByteArray() = default;
    // n zero bytes.
    explicit ByteArray(int32_t n);
    // The bytes themselves become the content (moved in, not copied).
    explicit ByteArray(lang::Bytes d);

    void reset();
    lang::Bytes& getData() { return data_; }
    const lang::Bytes& getData() const { return data_; }
    int32_t length() const { return int32_t(data_.size()); }
    int32_t position() const { return position_; }
    int32_t getByteOrder() const { return byteOrder_; }
    void setByteOrder(int32_t order) { byteOrder_ = order; }
    void setPosition(int32_t p);
    void setLength(int32_t n);
    void truncate() { setLength(position_); }
    int32_t available() const { return length() - position_; }
    void checkAvailable(int32_t n) const;
    void ensureCapacity(int32_t n);

    int8_t readByte();
    bool readBoolean() { return readByte() != 0; }
    int16_t readShort();
    int32_t readInt();
    int64_t readLong();
    float readFloat();
    double readDouble();
    int32_t read(lang::Bytes& b, int32_t off, int32_t len);
    int32_t read(lang::Bytes& b) { return read(b, 0, int32_t(b.size())); }
    // Writes everything from the position to the end to out; position = length.
    void read(std::ostream& out);
    lang::String16 readUTF();

    void writeByte(int32_t v);
    void writeBoolean(bool v) { writeByte(v ? 0xFF : 0); }
    void writeShort(int32_t v);
    void writeInt(int32_t v);
    void writeLong(int64_t v);
    // NaNs are written as the canonical NaN.
    void writeFloat(float v);
    void writeDouble(double v);
    void write(const lang::Bytes& b, int32_t off, int32_t len);
    void write(const lang::Bytes& b) { write(b, 0, int32_t(b.size())); }
    // Reads in to its end and appends what it gives at the position.
    void write(std::istream& in);
    void writeUTF(std::u16string_view s);

    // Replace the whole content (from index 0, whatever the position) by its
    // zlib compression (position = the new length) or its inflation
    // (position 0). The deflater or inflater is reset first and ended
    // afterwards. decompress raises lang::IOException, leaving the content
    // as it was, for data that is not one whole zlib stream.
    void compress();
    void compress(Deflater& d);
    void decompress();
    void decompress(Inflater& i);
    // A new buffer holding the compression or inflation of b[off .. off+len),
    // positioned at its end; decompress gives nothing for malformed data.
    static ByteArray compress(Deflater& d, const lang::Bytes& b, int32_t off, int32_t len);
    static std::optional<ByteArray> decompress(Inflater& i, const lang::Bytes& b, int32_t off, int32_t len);

private:
    bool littleEndian() const { return byteOrder_ == LITTLE_ENDIAN_ORDER; }
    void grow(int64_t n);
    uint32_t readU32();
    void writeU32(uint32_t v);

    lang::Bytes data_;
    int32_t position_ = 0;
    int32_t byteOrder_ = BIG_ENDIAN_ORDER;
};

}  // namespace host
