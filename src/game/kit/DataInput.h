// A big-endian reader over a shared, read-only byte array: the stream that
// readPackChars hands out. Copying one copies the position, not the bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "lang/Lang.h"

namespace kit {

// The big-endian 32-bit value of p[0..3]: the one reader of game data's ints.
inline int32_t bigEndianInt(const uint8_t* p) { return int32_t(lang::readU32BE(p)); }

class DataInput {
public:
    explicit DataInput(std::shared_ptr<const lang::Bytes> bytes, size_t position = 0)
        : bytes_(std::move(bytes)), pos_(position) {}

    // One unsigned byte, or -1 at the end of the data.
    int32_t read();
    // The reads below raise lang::IOException at the end of the data.
    int32_t readUnsignedByte();
    int32_t readByte();
    int32_t readShort();
    int32_t readUnsignedShort();
    uint16_t readChar();
    int32_t readInt();
    // A 16-bit byte count, then that many bytes of modified UTF-8.
    lang::String16 readUTF();

    size_t position() const { return pos_; }
    size_t available() const { return bytes_->size() - pos_; }
    const lang::Bytes& bytes() const { return *bytes_; }

private:
    void need(size_t n) const;

    std::shared_ptr<const lang::Bytes> bytes_;
    size_t pos_;
};

}  // namespace kit
