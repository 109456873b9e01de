/*
 * Converts between UTF-16 units and modified UTF-8, in which each unit is coded by itself in one
 * to three bytes. A surrogate pair therefore becomes two three-byte groups, not one four-byte
 * group, and decoding gives the two units back.
 */
#include "host/ByteArray.h"

#include <string>

namespace host {

lang::String16 decodeModifiedUtf8(std::span<const uint8_t> data) {
    const size_t length = data.size();
    lang::String16 out;
    size_t i = 0;
    // Returns the low six bits of continuation byte k. Running past the end counts as malformed
    // too, so a truncated group throws instead of reading outside the span.
    auto cont = [&](size_t k) -> uint32_t {
        if (k >= length || (data[k] & 0xC0) != 0x80)
            throw lang::UTFDataFormatException("malformed input around byte " + std::to_string(k));
        return data[k] & 0x3F;
    };
    while (i < length) {
        uint32_t b = data[i];
        if (b < 0x80) {
            out.push_back(char16_t(b));
            i += 1;
        } else if ((b & 0xE0) == 0xC0) {
            out.push_back(char16_t((b & 0x1F) << 6 | cont(i + 1)));
            i += 2;
        } else if ((b & 0xF0) == 0xE0) {
            uint32_t c1 = cont(i + 1), c2 = cont(i + 2);
            out.push_back(char16_t((b & 0x0F) << 12 | c1 << 6 | c2));
            i += 3;
        } else {
            throw lang::UTFDataFormatException("malformed input around byte " + std::to_string(i));
        }
    }
    return out;
}

void encodeModifiedUtf8(std::u16string_view text, lang::Bytes& out) {
    for (char16_t u : text) {
        uint32_t c = u;
        // Zero fails this test and takes the two-byte form C0 80, so the output never holds a zero
        // byte.
        if (c >= 1 && c < 0x80) {
            out.push_back(uint8_t(c));
        } else if (c < 0x800) {
            out.push_back(uint8_t(0xC0 | c >> 6));
            out.push_back(uint8_t(0x80 | (c & 0x3F)));
        } else {
            // For example 0x20AC becomes E2 82 AC.
            out.push_back(uint8_t(0xE0 | c >> 12));
            out.push_back(uint8_t(0x80 | (c >> 6 & 0x3F)));
            out.push_back(uint8_t(0x80 | (c & 0x3F)));
        }
    }
}

}  // namespace host
