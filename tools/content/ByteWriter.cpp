/*
 * Appends numbers, byte runs and length-prefixed text to one growing buffer, high byte first, each
 * call returning the writer so that calls can be chained.
 */
#include "content/ByteWriter.h"

#include "host/codec/ByteArray.h"

namespace content {

void requireRange(int64_t v, int64_t lo, int64_t hi, const char* what) {
    if (v < lo || v > hi)
        throw lang::IllegalArgumentException(std::string(what) + " " + std::to_string(v) + " outside " +
                                             std::to_string(lo) + ".." + std::to_string(hi));
}

// Keeps the low eight bits: -1 is stored as FF.
ByteWriter& ByteWriter::u8(int32_t v) {
    data_.push_back(uint8_t(v));
    return *this;
}

ByteWriter& ByteWriter::u16(int32_t v) {
    data_.push_back(uint8_t(v >> 8));
    data_.push_back(uint8_t(v));
    return *this;
}

ByteWriter& ByteWriter::s32(int32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) data_.push_back(uint8_t(uint32_t(v) >> shift));
    return *this;
}

ByteWriter& ByteWriter::bytes(const lang::Bytes& b) {
    data_.insert(data_.end(), b.begin(), b.end());
    return *this;
}

ByteWriter& ByteWriter::utf(const lang::String16& text) {
    lang::Bytes encoded;
    host::encodeModifiedUtf8(text, encoded);
    // The length prefix has 16 bits. Checking before anything is appended leaves the buffer
    // unchanged when a text is refused.
    requireRange(int64_t(encoded.size()), 0, 0xFFFF, "text byte count");
    u16(int32_t(encoded.size()));
    return bytes(encoded);
}

}  // namespace content
