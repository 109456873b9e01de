/*
 * Checks the ByteArray buffer, whose reads and writes share one position, together with its text
 * and zlib codecs. Values are written, compared byte by byte with the expected layout, then read
 * back after the position is set to the start. Failing calls are checked for their exception type
 * and, in several cases, for leaving data and position as they were. A test goes on with the same
 * buffer from step to step, so the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include <zlib.h>

#include "host/codec/ByteArray.h"
#include "host/codec/Zlib.h"

using host::ByteArray;
using lang::Bytes;
using lang::String16;

TEST(ByteArray, TypedValuesInBothByteOrders) {
    ByteArray b;
    b.setByteOrder(ByteArray::LITTLE_ENDIAN_ORDER);
    b.writeInt(1);
    EXPECT_EQ(b.getData(), (Bytes{1, 0, 0, 0}));
    b.setPosition(0);
    EXPECT_EQ(b.readInt(), 1);

    b.setPosition(0);
    // Writing at position 0 overwrites the four bytes of the int and extends the buffer to eight.
    b.writeLong(0x0102030405060708ll);
    EXPECT_EQ(b.getData(), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
    b.setPosition(0);
    EXPECT_EQ(b.readLong(), 0x0102030405060708ll);

    // Also drops the old content: the data compared below holds just the eight new bytes.
    b.reset();  // back to big-endian
    EXPECT_EQ(b.getByteOrder(), ByteArray::BIG_ENDIAN_ORDER);
    b.writeLong(0x0102030405060708ll);
    EXPECT_EQ(b.getData(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // 0x18000 loses its top bit and is stored as 80 00, which reads back as the signed value
    // -32768.
    b.writeShort(0x18000);  // low 16 bits only
    b.setPosition(8);
    EXPECT_EQ(b.readShort(), -32768);
    b.setByteOrder(7);  // anything but 1 is big-endian
    b.setPosition(0);
    EXPECT_EQ(b.readInt(), 0x01020304);

    ByteArray f;
    f.writeFloat(1.5f);
    f.writeDouble(-2.25);
    f.writeFloat(std::numeric_limits<float>::quiet_NaN());
    // NaN is written in one fixed form, so the sign given here is lost: the raw bits read back
    // below have the top bit clear.
    f.writeDouble(-std::numeric_limits<double>::quiet_NaN());
    f.writeBoolean(true);
    f.writeBoolean(false);
    f.writeByte(0x1FE);
    f.setPosition(0);
    EXPECT_EQ(f.readFloat(), 1.5f);
    EXPECT_EQ(f.readDouble(), -2.25);
    EXPECT_EQ(f.readInt(), 0x7FC00000);
    EXPECT_EQ(f.readLong(), 0x7FF8000000000000ll);
    // Two floats and two doubles take 4 + 8 + 4 + 8 = 24 bytes, so index 24 is the first boolean:
    // true is stored as 0xFF. The byte 0x1FE after them keeps its low eight bits, FE, and reads as
    // -2.
    EXPECT_EQ(f.getData()[24], 0xFF);
    EXPECT_TRUE(f.readBoolean());
    EXPECT_FALSE(f.readBoolean());
    EXPECT_EQ(f.readByte(), -2);
    EXPECT_EQ(f.available(), 0);
}

TEST(ByteArray, PositionLengthAndEndOfData) {
    ByteArray b(Bytes{1, 2, 3});
    EXPECT_EQ(b.length(), 3);
    // The position may equal the length, 3, but not pass it; there a read finds no data.
    b.setPosition(3);
    EXPECT_THROW(b.setPosition(4), lang::EOFException);
    EXPECT_THROW(b.setPosition(-1), lang::EOFException);
    EXPECT_THROW(b.readByte(), lang::EOFException);
    b.setPosition(0);
    EXPECT_THROW(b.readInt(), lang::EOFException);
    EXPECT_THROW(b.checkAvailable(4), lang::EOFException);
    Bytes out(5, 9);
    EXPECT_EQ(b.read(out, 0, 0), 0);
    EXPECT_THROW(b.read(out, 0, 4), lang::EOFException);
    // Reads the data from its first byte, so the failed reads above did not move the position.
    EXPECT_EQ(b.read(out, 2, 3), 3);
    EXPECT_EQ(out, (Bytes{9, 9, 1, 2, 3}));
    // Offset 4 plus 2 passes the five bytes of out. The buffer has no data left either, so the
    // index error shows that the target's bounds are checked first.
    EXPECT_THROW(b.read(out, 4, 2), lang::IndexOutOfBoundsException);

    b.setLength(6);  // grows with zeros, position kept
    EXPECT_EQ(b.getData(), (Bytes{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(b.position(), 3);
    b.setLength(2);  // the position follows a shorter length
    EXPECT_EQ(b.position(), 2);
    b.setPosition(1);
    b.truncate();
    EXPECT_EQ(b.getData(), (Bytes{1}));
    // Counts from the position, not from the start: 1 + 3 gives a length of 4.
    b.ensureCapacity(3);
    EXPECT_EQ(b.length(), 4);

    ByteArray w(2);
    w.setPosition(1);
    // Takes two bytes from index 1 of the source, 8 and 9. The first replaces the zero at position
    // 1, the second extends the buffer.
    w.write(Bytes{7, 8, 9}, 1, 2);
    EXPECT_EQ(w.getData(), (Bytes{0, 8, 9}));
    EXPECT_EQ(w.position(), 3);
}

TEST(ByteArray, StreamsCopyEverything) {
    Bytes big(10000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    std::istringstream in(std::string(big.begin(), big.end()));
    ByteArray b;
    b.writeByte(0x55);
    // Appends the whole stream behind the marker byte, hence 10001 bytes; reading from position 1
    // later skips the marker.
    b.write(in);
    EXPECT_EQ(b.length(), 10001);
    b.setPosition(1);
    std::ostringstream out;
    b.read(out);
    EXPECT_EQ(out.str(), std::string(big.begin(), big.end()));
    EXPECT_EQ(b.position(), b.length());
}

TEST(ByteArray, ModifiedUtf8RoundTrip) {
    // Values at the borders of the one, two and three byte forms. Zero takes two bytes and each
    // surrogate three: 1 + 2 + 1 + 2 + 2 + 3 + 3 + 3 + 3 = 20, the length in the prefix.
    const String16 text{u'A', 0, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0xD83D, 0xDE00};
    ByteArray b;
    b.writeUTF(text);
    const Bytes expected{0, 20, 'A', 0xC0, 0x80, 0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80,
                         0xEF, 0xBF, 0xBF, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80};
    EXPECT_EQ(b.getData(), expected);
    b.setPosition(0);
    EXPECT_EQ(b.readUTF(), text);
    EXPECT_EQ(b.available(), 0);

    // The length prefix follows the byte order.
    ByteArray le;
    le.setByteOrder(ByteArray::LITTLE_ENDIAN_ORDER);
    le.writeUTF(u"ab");
    EXPECT_EQ(le.getData(), (Bytes{2, 0, 'a', 'b'}));
    le.setPosition(0);
    EXPECT_EQ(le.readUTF(), u"ab");

    // The codec on its own.
    Bytes enc;
    host::encodeModifiedUtf8(text, enc);
    // The bare codec writes no length prefix, so the two leading bytes are left out of the
    // comparison.
    EXPECT_EQ(enc, Bytes(expected.begin() + 2, expected.end()));
    EXPECT_EQ(host::modifiedUtf8Length(text), 20u);
    EXPECT_EQ(host::decodeModifiedUtf8(enc), text);
    // Overlong forms decode as the design's reader does.
    EXPECT_EQ(host::decodeModifiedUtf8(Bytes{0xC1, 0x81, 0xE0, 0x81, 0x81}), (String16{u'A', u'A'}));
}

TEST(ByteArray, MalformedModifiedUtf8) {
    struct Case {
        Bytes bytes;
        bool eof;  // end-of-data rather than a format error
    };
    const Case cases[] = {
        {{0, 2, 0xC3, 0x41}, false},        // continuation byte missing its 10 prefix
        {{0, 3, 0xE2, 0x82, 0xC1}, false},  // bad third byte
        {{0, 2, 0xF0, 0x80}, false},        // four-byte lead
        {{0, 2, 0x80, 0x80}, false},        // lone continuation as lead
        {{0, 3, 0x41}, true},               // length beyond the data
        {{0}, true},                        // no room for the prefix
        {{0, 1, 0xE2, 0x82}, true},         // sequence read whole, past the data
    };
    for (const auto& c : cases) {
        ByteArray b(c.bytes);
        if (c.eof) {
            EXPECT_THROW(b.readUTF(), lang::EOFException);
        } else {
            EXPECT_THROW(b.readUTF(), lang::UTFDataFormatException);
        }
    }
    // A sequence that starts inside the length is read whole beyond it.
    ByteArray over(Bytes{0, 1, 0xE2, 0x82, 0xAC, 'x'});
    // The prefix says 1, but the lead byte E2 needs three bytes, which give 0x20AC. The position
    // ends at 2 + 3 = 5, with 'x' unread.
    EXPECT_EQ(over.readUTF(), (String16{0x20AC}));
    EXPECT_EQ(over.position(), 5);
    // The strict codec calls a cut sequence malformed text.
    EXPECT_THROW(host::decodeModifiedUtf8(Bytes{0xE2, 0x82}), lang::UTFDataFormatException);
}

TEST(ByteArray, TooLongTextIsRefusedAndNothingWritten) {
    ByteArray b;
    // 65535 is the most a 16-bit prefix can hold; with its two bytes the buffer is 65537 long.
    b.writeUTF(String16(65535, u'a'));
    EXPECT_EQ(b.length(), 65537);
    ByteArray c;
    c.writeByte(1);
    // The limit is on encoded bytes, not characters: 21846 × 3 = 65538 is too long, while 21845 ×
    // 3 = 65535 would fit. The length is checked before anything is written, so the marker byte
    // stays alone.
    EXPECT_THROW(c.writeUTF(String16(21846, char16_t(0x800))), lang::UTFDataFormatException);  // 65538 bytes
    EXPECT_THROW(c.writeUTF(String16(32768, char16_t(0))), lang::UTFDataFormatException);      // 65536 bytes
    EXPECT_EQ(c.length(), 1);
    EXPECT_EQ(c.position(), 1);
}

TEST(ByteArray, CompressAndDecompress) {
    Bytes content(20000);
    for (size_t i = 0; i < content.size(); ++i) content[i] = uint8_t((i * i) >> 3);
    ByteArray b(content);
    // compress() packs the whole content whatever the position: all 20000 bytes come back below.
    b.setPosition(100);
    b.compress();
    EXPECT_LT(b.length(), 20000);
    EXPECT_EQ(b.position(), b.length());
    // A real zlib stream.
    uLongf size = uLongf(content.size());
    Bytes check(content.size());
    ASSERT_EQ(uncompress(check.data(), &size, b.getData().data(), uLong(b.length())), Z_OK);
    EXPECT_EQ(check, content);
    b.decompress();
    EXPECT_EQ(b.getData(), content);
    // The member leaves the position at the start, whereas the static decompress used below leaves
    // it at the end, 5000.
    EXPECT_EQ(b.position(), 0);

    host::Deflater d(9);
    ByteArray packed = ByteArray::compress(d, content, 10, 5000);
    EXPECT_EQ(packed.position(), packed.length());
    // The static compress ends the deflater it is given, so a caller cannot use it for a second
    // run.
    EXPECT_THROW(d.reset(), lang::IllegalStateException);  // ended afterwards
    host::Inflater i;
    auto unpacked = ByteArray::decompress(i, packed.getData(), 0, packed.length());
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(unpacked->getData(), Bytes(content.begin() + 10, content.begin() + 5010));
    EXPECT_EQ(unpacked->position(), 5000);

    ByteArray empty;
    empty.compress();
    empty.decompress();
    EXPECT_EQ(empty.length(), 0);
}

TEST(ByteArray, MalformedZlibLeavesTheBufferAlone) {
    const Bytes good = [] {
        ByteArray b(Bytes(3000, 'q'));
        b.compress();
        return b.getData();
    }();
    Bytes corrupt = good;
    // Byte 2 is the first after the two-byte zlib header, so the header stays valid and the damage
    // is in the compressed data.
    corrupt[2] ^= 0xFF;
    // 0x78BB is 30907 = 31 × 997, so the header passes zlib's check and the stream fails for want
    // of its dictionary.
    Bytes dictionary{0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00};  // preset-dictionary flag set
    const Bytes cases[] = {
        {1, 2, 3, 4},
        corrupt,
        Bytes(good.begin(), good.end() - 5),  // cut before the end of the stream
        dictionary,
    };
    for (const auto& bad : cases) {
        ByteArray b(bad);
        // A position other than 0 shows that the failed call puts it back or leaves it alone.
        b.setPosition(1);
        EXPECT_THROW(b.decompress(), lang::IOException);
        EXPECT_EQ(b.getData(), bad);
        EXPECT_EQ(b.position(), 1);
        host::Inflater i;
        // The static form reports the same bad input by an empty result, not by an exception.
        EXPECT_FALSE(ByteArray::decompress(i, bad, 0, int32_t(bad.size())));
    }
}
