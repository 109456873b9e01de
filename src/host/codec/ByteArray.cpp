/*
 * Converts between typed values and raw bytes at a moving position, with modified UTF-8 text and
 * zlib compression on top. Reads first check what is left and throw when it is too little; writes
 * first lengthen the content to reach past the position, then overwrite in place. The four-byte
 * helpers carry the byte order for int, long, float and double, and the string methods take their
 * length prefix from the short ones. Both decoders share one template, and both pairs of compress
 * and decompress share deflateAll and inflateAll, which build a separate result before any content
 * is replaced.
 */
#include "host/codec/ByteArray.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

#include "host/codec/Zlib.h"

namespace host {

// ---- Modified UTF-8 ---------------------------------------------------------
namespace {

// Strict decoding treats a sequence cut off at size as malformed text; the
// buffer's reader treats it as running out of data.
template <bool Strict>
size_t decodeSequences(const uint8_t* data, size_t size, size_t pos, size_t end, lang::String16& out) {
    auto next = [&]() -> uint32_t {
        if (pos >= size) {
            if constexpr (Strict) {
                throw lang::UTFDataFormatException("malformed input: partial character at end");
            } else {
                throw lang::EOFException();
            }
        }
        return data[pos++];
    };
    // The index passed in is that of the sequence's first byte, so an error names where the
    // character starts, not which continuation byte was wrong.
    auto continuation = [&](size_t at) {
        const uint32_t c = next();
        if ((c & 0xC0) != 0x80) {
            throw lang::UTFDataFormatException("malformed input around byte " + std::to_string(at));
        }
        return c & 0x3F;
    };
    while (pos < end) {
        const size_t at = pos;
        // This read has no bounds check of its own: the loop only guarantees pos < end, so callers
        // must keep end within size.
        const uint32_t c = data[pos++];
        if (c < 0x80) {
            out.push_back(char16_t(c));
            continue;
        }
        // The second byte is fetched before the lead byte is classified. An invalid lead such as
        // F0 as the very last byte is therefore reported as data running out, not as a bad lead.
        const uint32_t c2 = continuation(at);
        if ((c & 0xE0) == 0xC0) {
            // C3 A9 gives 3 << 6 | 0x29 = 0xE9. Overlong forms pass as well, which C0 80 for
            // U+0000 depends on.
            out.push_back(char16_t((c & 0x1F) << 6 | c2));
        } else if ((c & 0xF0) == 0xE0) {
            const uint32_t c3 = continuation(at);
            // E2 82 AC gives 2 << 12 | 2 << 6 | 0x2C = 0x20AC.
            out.push_back(char16_t((c & 0x0F) << 12 | c2 << 6 | c3));
        } else {
            throw lang::UTFDataFormatException("malformed input around byte " + std::to_string(at));
        }
    }
    return pos;
}

}  // namespace

size_t modifiedUtf8Length(std::u16string_view s) {
    size_t n = 0;
    // The ranges must match the branches of encodeModifiedUtf8. Zero fails both tests and so
    // counts as two bytes.
    for (char16_t c : s) n += (c >= 0x0001 && c <= 0x007F) ? 1 : (c >= 0x0800 ? 3 : 2);
    return n;
}

void encodeModifiedUtf8(std::u16string_view s, lang::Bytes& out) {
    out.reserve(out.size() + modifiedUtf8Length(s));
    for (char16_t c : s) {
        if (c >= 0x0001 && c <= 0x007F) {
            out.push_back(uint8_t(c));
        } else if (c >= 0x0800) {
            out.push_back(uint8_t(0xE0 | ((c >> 12) & 0x0F)));
            out.push_back(uint8_t(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(uint8_t(0x80 | (c & 0x3F)));
        } else {
            out.push_back(uint8_t(0xC0 | ((c >> 6) & 0x1F)));
            out.push_back(uint8_t(0x80 | (c & 0x3F)));
        }
    }
}

size_t decodeModifiedUtf8(const uint8_t* data, size_t size, size_t begin, size_t end, lang::String16& out) {
    return decodeSequences<false>(data, size, begin, end, out);
}

lang::String16 decodeModifiedUtf8(std::span<const uint8_t> bytes) {
    lang::String16 out;
    decodeSequences<true>(bytes.data(), bytes.size(), 0, bytes.size(), out);
    return out;
}

// ---- ByteArray: construction and position -------------------------------------
ByteArray::ByteArray(int32_t n) {
    if (n < 0) throw lang::IllegalArgumentException("negative length");
    data_.resize(size_t(n));
}

ByteArray::ByteArray(lang::Bytes d) : data_(std::move(d)) {
    // length() narrows the size to 32 bits, so a larger buffer would report a wrong length.
    if (data_.size() > size_t(std::numeric_limits<int32_t>::max())) {
        throw lang::IllegalArgumentException("buffer too large");
    }
}

// Only the position and byte order go back to their defaults; the content stays.
void ByteArray::reset() {
    position_ = 0;
    byteOrder_ = BIG_ENDIAN_ORDER;
}

void ByteArray::setPosition(int32_t p) {
    // A position equal to the length is valid: it is where appending starts and where nothing is
    // left to read.
    if (p < 0 || p > length()) throw lang::EOFException();
    position_ = p;
}

void ByteArray::setLength(int32_t n) {
    if (n < 0) throw lang::IllegalArgumentException("negative length");
    if (n == length()) return;
    data_.resize(size_t(n));
    // Shrinking pulls the position back to the new end, so available() does not turn negative.
    if (position_ > n) position_ = n;
}

void ByteArray::checkAvailable(int32_t n) const {
    if (n > available()) throw lang::EOFException();
}

// Callers add in 64 bits, so a position near the 32-bit limit plus a count is caught here instead
// of wrapping to a negative number. Content is never shortened.
void ByteArray::grow(int64_t n) {
    if (n > std::numeric_limits<int32_t>::max()) throw lang::IllegalArgumentException("buffer too large");
    if (n > length()) setLength(int32_t(n));
}

// Lengthens the content itself instead of only reserving memory: at position 10 of 12 bytes,
// asking for 4 makes the length 14.
void ByteArray::ensureCapacity(int32_t n) { grow(int64_t(position_) + n); }

// ---- Typed reads ----------------------------------------------------------------
int8_t ByteArray::readByte() {
    checkAvailable(1);
    return int8_t(data_[size_t(position_++)]);
}

int16_t ByteArray::readShort() {
    checkAvailable(2);
    const uint8_t* p = data_.data() + position_;
    position_ += 2;
    // The cast makes the result signed: bytes FF FE read as -2 big-endian and as -257
    // little-endian.
    return int16_t(littleEndian() ? (p[1] << 8 | p[0]) : (p[0] << 8 | p[1]));
}

uint32_t ByteArray::readU32() {
    checkAvailable(4);
    const uint8_t* p = data_.data() + position_;
    position_ += 4;
    if (littleEndian()) return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    return lang::readU32BE(p);
}

int32_t ByteArray::readInt() { return int32_t(readU32()); }

int64_t ByteArray::readLong() {
    // Checking all eight bytes first keeps the position unmoved on failure; otherwise the first
    // half could be consumed before the second one throws.
    checkAvailable(8);
    const uint64_t first = readU32();
    const uint64_t second = readU32();
    // Each half already has its own bytes in order, so only the order of the halves is left to
    // choose.
    return int64_t(littleEndian() ? (second << 32 | first) : (first << 32 | second));
}

float ByteArray::readFloat() { return std::bit_cast<float>(readU32()); }

double ByteArray::readDouble() { return std::bit_cast<double>(readLong()); }

int32_t ByteArray::read(lang::Bytes& b, int32_t off, int32_t len) {
    // A zero length returns before the range test, so any offset is accepted with it.
    if (len == 0) return 0;
    if (off < 0 || len < 0 || int64_t(off) + len > int64_t(b.size())) {
        throw lang::IndexOutOfBoundsException("read range outside the array");
    }
    checkAvailable(len);
    std::memcpy(b.data() + off, data_.data() + position_, size_t(len));
    position_ += len;
    return len;
}

void ByteArray::read(std::ostream& out) {
    out.write(reinterpret_cast<const char*>(data_.data() + position_), std::streamsize(available()));
    // The position moves to the end even when the stream failed and the exception follows.
    position_ = length();
    if (!out) throw lang::IOException("write failed");
}

lang::String16 ByteArray::readUTF() {
    // The mask undoes the sign of readShort: a stored length of 40000 arrives as -25536.
    const int32_t utflen = readShort() & 0xFFFF;
    checkAvailable(utflen);
    lang::String16 out;
    const size_t end = size_t(position_) + size_t(utflen);
    // The whole buffer size is passed, so a last character that crosses the declared end is still
    // read, and the position lands after it. If decoding throws, the position stays just behind
    // the length prefix.
    position_ = int32_t(decodeModifiedUtf8(data_.data(), data_.size(), size_t(position_), end, out));
    return out;
}

// ---- Typed writes ---------------------------------------------------------------
void ByteArray::writeByte(int32_t v) {
    grow(int64_t(position_) + 1);
    data_[size_t(position_++)] = uint8_t(v);
}

void ByteArray::writeShort(int32_t v) {
    grow(int64_t(position_) + 2);
    // The pointer is taken after grow, which may move the storage.
    uint8_t* p = data_.data() + position_;
    const uint16_t u = uint16_t(v);
    if (littleEndian()) {
        p[0] = uint8_t(u);
        p[1] = uint8_t(u >> 8);
    } else {
        p[0] = uint8_t(u >> 8);
        p[1] = uint8_t(u);
    }
    position_ += 2;
}

void ByteArray::writeU32(uint32_t v) {
    grow(int64_t(position_) + 4);
    uint8_t* p = data_.data() + position_;
    // For 0x01020304 the first byte written is 01 big-endian (shift 24) and 04 little-endian
    // (shift 0).
    for (int k = 0; k < 4; ++k) p[k] = uint8_t(v >> (littleEndian() ? 8 * k : 24 - 8 * k));
    position_ += 4;
}

void ByteArray::writeInt(int32_t v) { writeU32(uint32_t(v)); }

void ByteArray::writeLong(int64_t v) {
    // Growing for both halves at once means a size failure throws before either is written.
    grow(int64_t(position_) + 8);
    const uint64_t u = uint64_t(v);
    if (littleEndian()) {
        writeU32(uint32_t(u));
        writeU32(uint32_t(u >> 32));
    } else {
        writeU32(uint32_t(u >> 32));
        writeU32(uint32_t(u));
    }
}

// Every NaN bit pattern collapses into one; all other values, infinities included, keep their
// exact bits.
void ByteArray::writeFloat(float v) { writeU32(std::isnan(v) ? 0x7FC00000u : std::bit_cast<uint32_t>(v)); }

void ByteArray::writeDouble(double v) {
    writeLong(std::isnan(v) ? int64_t(0x7FF8000000000000ull) : std::bit_cast<int64_t>(v));
}

void ByteArray::write(const lang::Bytes& b, int32_t off, int32_t len) {
    if (len == 0) return;
    if (off < 0 || len < 0 || int64_t(off) + len > int64_t(b.size())) {
        throw lang::IndexOutOfBoundsException("write range outside the array");
    }
    grow(int64_t(position_) + len);
    // b may be this buffer's own content, obtained through getData(). Its address is therefore
    // read after grow, and memmove copes with overlapping ranges.
    std::memmove(data_.data() + position_, b.data() + off, size_t(len));
    position_ += len;
}

void ByteArray::write(std::istream& in) {
    lang::Bytes chunk(4096);
    while (in) {
        in.read(reinterpret_cast<char*>(chunk.data()), std::streamsize(chunk.size()));
        // The last, short read sets the stream's fail state but still delivers bytes, so the count
        // decides what is stored. Chunks written before a read error remain in the buffer.
        const auto count = int32_t(in.gcount());
        if (count > 0) write(chunk, 0, count);
    }
    if (in.bad()) throw lang::IOException("read failed");
}

void ByteArray::writeUTF(std::u16string_view s) {
    const size_t utflen = modifiedUtf8Length(s);
    // The prefix has 16 bits: 21845 three-byte characters make exactly 65535 and fit, one more
    // does not. The test comes before anything is written.
    if (utflen > 65535) throw lang::UTFDataFormatException("encoded string too long: " + std::to_string(utflen) + " bytes");
    lang::Bytes encoded;
    encodeModifiedUtf8(s, encoded);
    // Room for prefix and text is made together, so a size failure cannot leave a prefix without
    // its text.
    grow(int64_t(position_) + int64_t(utflen) + 2);
    writeShort(int32_t(utflen));
    write(encoded);
}

// ---- Compression ------------------------------------------------------------------
namespace {

// The design's compress and decompress end the deflater or inflater they are
// given, also when they fail.
template <typename Z>
struct EndOnExit {
    Z& z;
    ~EndOnExit() { z.end(); }
};

lang::Bytes deflateAll(Deflater& d, const uint8_t* data, size_t size) {
    EndOnExit<Deflater> guard{d};
    d.reset();
    d.setInput(data, size);
    d.finish();
    lang::Bytes out;
    d.deflateInto(out);
    return out;
}

// Nothing when the bytes are not one whole zlib stream: malformed, cut off
// before its end, or asking for a preset dictionary.
std::optional<lang::Bytes> inflateAll(Inflater& i, const uint8_t* data, size_t size) {
    EndOnExit<Inflater> guard{i};
    i.reset();
    i.setInput(data, size);
    constexpr size_t kChunk = 4096;
    lang::Bytes out;
    try {
        for (;;) {
            const size_t used = out.size();
            out.resize(used + kChunk);
            const size_t n = i.inflate(out.data() + used, kChunk);
            out.resize(used + n);
            // Tested before the zero check, because the call that reaches the end of the stream
            // may produce no bytes.
            if (i.finished()) break;
            // No output and no end means the inflater cannot go on with this input; without this
            // exit the loop would never finish.
            if (n == 0) return std::nullopt;
            if (out.size() > size_t(std::numeric_limits<int32_t>::max())) return std::nullopt;
        }
    } catch (const DataFormatException&) {
        return std::nullopt;
    }
    return out;
}

// Unlike read and write, a zero length does not excuse a bad offset here.
void checkRange(const lang::Bytes& b, int32_t off, int32_t len) {
    if (off < 0 || len < 0 || int64_t(off) + len > int64_t(b.size())) {
        throw lang::IndexOutOfBoundsException("range outside the array");
    }
}

}  // namespace

void ByteArray::compress() {
    Deflater d;
    compress(d);
}

void ByteArray::compress(Deflater& d) {
    data_ = deflateAll(d, data_.data(), data_.size());
    // Left at the end, so further writes append after the compressed bytes.
    position_ = length();
}

void ByteArray::decompress() {
    Inflater i;
    decompress(i);
}

void ByteArray::decompress(Inflater& i) {
    auto out = inflateAll(i, data_.data(), data_.size());
    if (!out) throw lang::IOException();
    data_ = std::move(*out);
    position_ = 0;
}

ByteArray ByteArray::compress(Deflater& d, const lang::Bytes& b, int32_t off, int32_t len) {
    // A bad range throws before deflateAll takes over, so in that case the deflater is not ended.
    checkRange(b, off, len);
    ByteArray result(deflateAll(d, b.data() + off, size_t(len)));
    result.position_ = result.length();
    return result;
}

std::optional<ByteArray> ByteArray::decompress(Inflater& i, const lang::Bytes& b, int32_t off, int32_t len) {
    checkRange(b, off, len);
    auto out = inflateAll(i, b.data() + off, size_t(len));
    if (!out) return std::nullopt;
    ByteArray result(std::move(*out));
    // The position is at the end, unlike the member decompress, so a caller must move it back
    // before reading.
    result.position_ = result.length();
    return result;
}

}  // namespace host
