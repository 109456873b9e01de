// The buffer's modified-UTF-8 reader on any bytes, and the codec's round trip:
// whatever decodes re-encodes to bytes that decode to the same text.
#include <cstddef>
#include <cstdint>

#include "host/codec/ByteArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::ByteArray in(lang::Bytes(data, data + size));
    if (size > 0 && (data[0] & 1)) in.setByteOrder(host::ByteArray::LITTLE_ENDIAN_ORDER);
    try {
        while (in.available() > 0) {
            const lang::String16 text = in.readUTF();
            host::ByteArray out;
            out.writeUTF(text);
            out.setPosition(0);
            if (out.readUTF() != text || out.available() != 0) __builtin_trap();
        }
    } catch (const lang::IOException&) {
    }
    try {
        const lang::String16 strict = host::decodeModifiedUtf8(std::span<const uint8_t>(data, size));
        lang::Bytes again;
        host::encodeModifiedUtf8(strict, again);
        if (host::decodeModifiedUtf8(again) != strict || again.size() != host::modifiedUtf8Length(strict)) {
            __builtin_trap();
        }
    } catch (const lang::UTFDataFormatException&) {
    }
    return 0;
}
