/*
 * Checks the checksums against known values, then sends data through Deflater and Inflater to see
 * which state each kind of input leaves behind.
 */
#include <gtest/gtest.h>

#include "host/codec/Zlib.h"

using lang::Bytes;

TEST(Zlib, Checksums) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(host::crc32(0, abc, 3), 0x352441C2u);
    EXPECT_EQ(host::adler32(1, abc, 3), 0x024D0127u);
    // Empty input continues the value (zlib itself would restart it).
    EXPECT_EQ(host::crc32(0x352441C2u, nullptr, 0), 0x352441C2u);
    EXPECT_EQ(host::adler32(0x024D0127u, nullptr, 0), 0x024D0127u);
    host::Crc32 crc;
    crc.update(abc, 1);
    // Feeding the bytes in two parts must give the value of the single call above.
    crc.update(abc + 1, 2);
    EXPECT_EQ(crc.getValue(), 0x352441C2u);
    crc.reset();
    EXPECT_EQ(crc.getValue(), 0u);
}

TEST(Zlib, InflaterStates) {
    host::Deflater d(0);
    const Bytes text(100, 'z');
    d.setInput(text.data(), text.size());
    d.finish();
    Bytes z;
    d.deflateInto(z);
    EXPECT_TRUE(d.finished());

    host::Inflater i;
    z.push_back(0x42);  // a byte after the stream's end
    i.setInput(z.data(), z.size());
    Bytes out(200);
    EXPECT_EQ(i.inflate(out.data(), out.size()), 100u);
    EXPECT_TRUE(i.finished());
    EXPECT_EQ(i.getRemaining(), 1u);
    // A finished inflater writes nothing more and does not treat the extra byte as a new stream.
    EXPECT_EQ(i.inflate(out.data(), out.size()), 0u);

    i.reset();
    // Bit 0x20 of the second header byte announces a preset dictionary; the next four bytes are
    // its checksum.
    const Bytes dict{0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00};
    i.setInput(dict.data(), dict.size());
    EXPECT_EQ(i.inflate(out.data(), out.size()), 0u);
    EXPECT_TRUE(i.needsDictionary());

    i.reset();
    const Bytes garbage{0x12, 0x34, 0x56};
    i.setInput(garbage.data(), garbage.size());
    EXPECT_THROW(i.inflate(out.data(), out.size()), host::DataFormatException);
    i.end();
    // After end the inflater cannot be revived.
    EXPECT_THROW(i.reset(), lang::IllegalStateException);

    EXPECT_THROW(host::Deflater(10), lang::IllegalArgumentException);
    EXPECT_NO_THROW(host::Deflater(host::Deflater::DEFAULT_COMPRESSION));
}
