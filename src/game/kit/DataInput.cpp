/*
 * Reads advance a private position over the shared bytes; the fixed-size reads check the length
 * through need before they move it, so a failed one leaves the position unchanged.
 */
#include "game/kit/DataInput.h"

#include "host/codec/ByteArray.h"

namespace kit {

void DataInput::need(size_t n) const {
    if (bytes_->size() - pos_ < n) throw lang::EOFException("end of data");
}

int32_t DataInput::read() {
    if (pos_ >= bytes_->size()) return -1;
    return (*bytes_)[pos_++];
}

int32_t DataInput::readUnsignedByte() {
    need(1);
    return (*bytes_)[pos_++];
}

int32_t DataInput::readByte() { return lang::sbyte(uint8_t(readUnsignedByte())); }

int32_t DataInput::readUnsignedShort() {
    need(2);
    int32_t v = (*bytes_)[pos_] << 8 | (*bytes_)[pos_ + 1];
    pos_ += 2;
    return v;
}

// The cast restores the sign: bytes FF FE read as 65534 and become -2.
int32_t DataInput::readShort() { return int16_t(readUnsignedShort()); }

uint16_t DataInput::readChar() { return uint16_t(readUnsignedShort()); }

int32_t DataInput::readInt() {
    need(4);
    const int32_t v = bigEndianInt(bytes_->data() + pos_);
    pos_ += 4;
    return v;
}

lang::String16 DataInput::readUTF() {
    size_t length = size_t(readUnsignedShort());
    // If the text is cut short, the two count bytes are already consumed.
    need(length);
    lang::String16 text = host::decodeModifiedUtf8(std::span<const uint8_t>(bytes_->data() + pos_, length));
    pos_ += length;
    return text;
}

}  // namespace kit
