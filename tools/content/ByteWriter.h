// Big-endian writing of the game's data formats.
#pragma once

#include <cstdint>
#include <string>

#include "lang/Lang.h"

namespace content {

class ByteWriter {
public:
    ByteWriter& u8(int32_t v);
    ByteWriter& s8(int32_t v) { return u8(v); }
    ByteWriter& u16(int32_t v);
    ByteWriter& s16(int32_t v) { return u16(v); }
    ByteWriter& s32(int32_t v);
    ByteWriter& bytes(const lang::Bytes& b);
    // A 16-bit byte count, then the text in modified UTF-8.
    ByteWriter& utf(const lang::String16& text);
    ByteWriter& utf(const std::string& utf8) { return utf(lang::toUtf16(utf8)); }

    const lang::Bytes& data() const { return data_; }
    lang::Bytes take() { return std::move(data_); }
    size_t size() const { return data_.size(); }

private:
    lang::Bytes data_;
};

// A range check for values written into fixed-width fields; lang::IllegalArgumentException.
void requireRange(int64_t v, int64_t lo, int64_t hi, const char* what);

}  // namespace content
