/*
 * Tests the PNG files that ImageFactory::buildPng assembles: their exact bytes, the split of the
 * pixel data into stored deflate blocks, copied and computed checksums, mirroring, scaling and
 * refused inputs. Format -1 means one-byte palette indices, 254 RGB and 255 RGBA; mirror bit 1
 * flips left-right and bit 2 top-bottom. Expected files are put together separately with zlib's
 * checksums, while larger results go through checkedPixels, where libpng and the host decoder must
 * agree before the pixels are compared with a model.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "PngTestKit.h"
#include "game/kit/ImageFactory.h"
#include "host/codec/PNGReader.h"

using kit::ImageFactory;
using lang::Bytes;

namespace {

// The scale 1.0 in 16.16 fixed point. An output side is side * scale >> 16, so 7 pixels at 3 *
// kOne / 2 become 10.
constexpr int32_t kOne = 65536;

// An Adler-32 starts from 1, not 0; zlib's function continues from the value it is given.
uint32_t adlerOf(const Bytes& raw) { return uint32_t(adler32(1, raw.data(), uInt(raw.size()))); }

// PNG and zlib store their numbers with the high byte first, unlike the lengths in the header of a
// stored deflate block.
Bytes be(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// The expected file, assembled independently with zlib's checksums.
Bytes expectedPng(int w, int h, bool indexed, const Bytes& plte, const Bytes& blocks, const Bytes& raw) {
    Bytes header = be(uint32_t(w));
    const Bytes hb = be(uint32_t(h));
    header.insert(header.end(), hb.begin(), hb.end());
    // Eight bits per channel, then colour type 3 for a palette or 6 for RGBA; compression, filter
    // and interlace methods are 0. RGB sources are written as type 6 too.
    header.insert(header.end(), {8, uint8_t(indexed ? 3 : 6), 0, 0, 0});
    // The zlib header: deflate with a 32K window and no dictionary. Read as one big-endian number
    // it must be a multiple of 31, and 0x7801 is 31 * 991.
    Bytes z{0x78, 0x01};
    z.insert(z.end(), blocks.begin(), blocks.end());
    // The Adler-32 covers the rows with their filter bytes but not the block headers, which is why
    // raw and blocks are passed separately.
    const Bytes a = be(adlerOf(raw));
    z.insert(z.end(), a.begin(), a.end());
    std::vector<Bytes> parts{pngtest::signature(), pngtest::chunk("IHDR", header)};
    if (indexed) {
        parts.push_back(pngtest::chunk("PLTE", plte));
        // The single tRNS byte gives index 0 the alpha 0; entries without a byte are opaque. The
        // chunk has to stand between PLTE and IDAT.
        parts.push_back(pngtest::chunk("tRNS", {0}));
    }
    parts.push_back(pngtest::chunk("IDAT", z));
    parts.push_back(pngtest::chunk("IEND", {}));
    return pngtest::concat(parts);
}

std::vector<uint32_t> hostDecode(const Bytes& png) {
    host::ByteArray in(png);
    return host::PNGReader().read(in)->pixels;
}

// Checks the stream the way an outside decoder sees it: chunk CRCs, one
// IDAT whose zlib stream inflates with a good Adler-32, and libpng's pixels
// equal to the host decoder's. Returns the pixels.
std::vector<uint32_t> checkedPixels(const Bytes& png) {
    bool complete = false;
    const auto chunks = pngtest::parseChunks(png, &complete);
    EXPECT_TRUE(complete);
    int idats = 0;
    for (const auto& c : chunks) {
        EXPECT_TRUE(c.crcOk) << c.type;
        if (c.type == "IDAT") {
            ++idats;
            Bytes raw;
            EXPECT_TRUE(pngtest::zlibInflate(c.data, raw));
        }
    }
    EXPECT_EQ(idats, 1);
    const auto ref = pngtest::readPng(png);
    EXPECT_TRUE(ref.ok) << ref.error;
    const auto mine = hostDecode(png);
    EXPECT_EQ(mine, ref.argb);
    return mine;
}

// The stored blocks' header bytes and lengths.
std::vector<std::pair<int, int>> blockHeaders(const Bytes& png) {
    std::vector<std::pair<int, int>> out;
    for (const auto& c : pngtest::parseChunks(png)) {
        if (c.type != "IDAT") continue;
        // The walk starts behind the two bytes of the zlib header.
        size_t at = 2;
        for (;;) {
            const int final = c.data[at];
            // A stored block starts with five bytes: the final flag, the length and the length's
            // complement, both low byte first. The flag fills a whole byte because stored data
            // begins at a byte boundary.
            const int len = c.data[at + 1] | c.data[at + 2] << 8;
            EXPECT_EQ(len ^ 0xFFFF, c.data[at + 3] | c.data[at + 4] << 8);
            out.emplace_back(final, len);
            at += 5 + size_t(len);
            if (final) break;
        }
        // Only the four bytes of the Adler-32 may follow the final block.
        EXPECT_EQ(at + 4, c.data.size());
    }
    return out;
}

// An indexed pixel source: width, the two checksums of its unscaled stream,
// then the indices.
Bytes indexedSource(int w, const Bytes& indices, const std::vector<int32_t>& palette) {
    const int h = int(indices.size()) / w;
    // At offset 0 buildPng computes the checksums itself, so they can be taken out of its result.
    const Bytes plain = ImageFactory::buildPng(palette, indices, w, h, -1, 0, 0, kOne);
    // The position of the IDAT length: 8 bytes of signature, 25 of IHDR, 12 around the palette and
    // 13 of tRNS make 58, then three bytes for each palette entry, of which at most 256 are
    // written.
    const size_t idat = 58 + 3 * std::min<size_t>(palette.size(), 256);
    Bytes src{uint8_t(w >> 8), uint8_t(w)};
    // The file ends with the Adler-32 (4 bytes), the IDAT CRC (4) and the IEND chunk (12), so
    // these eight bytes are the two checksums.
    src.insert(src.end(), plain.end() - 20, plain.end() - 12);  // Adler-32, IDAT CRC
    // Behind the IDAT position lie 12 bytes of chunk framing and 12 of IEND besides the data,
    // which confirms that the position is right.
    EXPECT_EQ(pngtest::be32(&plain[idat]), plain.size() - idat - 24);
    src.insert(src.end(), indices.begin(), indices.end());
    return src;
}

// Turns a palette entry 0xRRGGBBAA into opaque ARGB and drops its own alpha: 0x11223344 becomes
// 0xFF112233.
uint32_t opaque(uint32_t rgba) { return 0xFF000000u | rgba >> 8; }

}  // namespace

TEST(ImageFactoryPng, Crc32) {
    const Bytes abc{'a', 'b', 'c'};
    EXPECT_EQ(uint32_t(ImageFactory::crc32(abc, 0, 3)), 0x352441C2u);
    Bytes data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 31 + 7);
    // The leading :: picks zlib's function as the reference for a range inside the array.
    EXPECT_EQ(uint32_t(ImageFactory::crc32(data, 17, 900)), uint32_t(::crc32(0, data.data() + 17, 900)));
    // An empty range right at the end is allowed, while 990 + 11 reaches one byte past the end and
    // throws.
    EXPECT_EQ(ImageFactory::crc32(data, 1000, 0), 0);
    EXPECT_THROW(ImageFactory::crc32(data, 990, 11), lang::IndexOutOfBoundsException);
    EXPECT_THROW(ImageFactory::crc32(data, -1, 2), lang::IndexOutOfBoundsException);
}

TEST(ImageFactoryPng, ByteExactSmallOutputs) {
    // 1 x 1 indexed, one palette entry: 98 bytes, one block of LEN 2.
    const std::vector<int32_t> palette{int32_t(0x11223344)};
    // The one row is a filter byte 0 and the index 5. The palette has no entry 5, but the index is
    // copied unchecked; only bytes are compared here, nothing is decoded.
    const Bytes one = ImageFactory::buildPng(palette, Bytes{5}, 1, 1, -1, 0, 0, kOne);
    EXPECT_EQ(one.size(), 98u);
    EXPECT_EQ(one, expectedPng(1, 1, true, {0x11, 0x22, 0x33}, {1, 2, 0, 0xFD, 0xFF, 0, 5}, {0, 5}));

    // 2 x 1 RGB at scale 2.0 mirrored left-right: 4 x 2 RGBA, 102 bytes.
    const Bytes rgb{0, 0, 1, 2, 3, 4, 5, 6};  // width prefix, pixel 0, pixel 1
    const Bytes two = ImageFactory::buildPng({}, rgb, 2, 1, 254, 2, 1, 2 * kOne);
    EXPECT_EQ(two.size(), 102u);
    // One output row is a filter byte, pixel 1 twice and pixel 0 twice, each with alpha 255. That
    // is 17 bytes, so both rows make a block of length 34, with the complement 0xFFDD.
    const Bytes row{0, 4, 5, 6, 255, 4, 5, 6, 255, 1, 2, 3, 255, 1, 2, 3, 255};
    Bytes raw = row;
    raw.insert(raw.end(), row.begin(), row.end());
    Bytes blocks{1, 34, 0, 0xDD, 0xFF};
    blocks.insert(blocks.end(), raw.begin(), raw.end());
    EXPECT_EQ(two, expectedPng(4, 2, false, {}, blocks, raw));
    EXPECT_EQ(checkedPixels(two), (std::vector<uint32_t>{
                                       0xFF040506, 0xFF040506, 0xFF010203, 0xFF010203,
                                       0xFF040506, 0xFF040506, 0xFF010203, 0xFF010203}));

    // Scale 0.5 of a 1 x 1 source is still 1 x 1.
    const Bytes half = ImageFactory::buildPng({}, Bytes{9, 8, 7, 6}, 1, 1, 255, 0, 0, kOne / 2);
    // 1 * 0.5 rounds down to 0, and the side is raised to 1. The source bytes are R, G, B, A, so
    // the alpha 6 moves to the front.
    EXPECT_EQ(checkedPixels(half), (std::vector<uint32_t>{0x06090807}));
}

TEST(ImageFactoryPng, BlocksHoldWholeRows) {
    const std::vector<int32_t> palette{0x000000FF, -1};
    // R = 101, K = 65448: 648 rows fill exactly one final block.
    const Bytes exact = ImageFactory::buildPng(palette, Bytes(100 * 648, 1), 100, 648, -1, 0, 0, kOne);
    // A row is a filter byte and 100 indices, R = 101. A block can hold at most 65535 bytes, and K
    // = 648 * 101 = 65448 is the largest multiple of R below that.
    EXPECT_EQ(blockHeaders(exact), (std::vector<std::pair<int, int>>{{1, 65448}}));
    // Besides the block with its 5-byte header there are 6 palette bytes; the remaining 88 are the
    // same for any indexed file with one block.
    EXPECT_EQ(exact.size(), size_t(65448 + 5 + 63 + 6 + 25));
    // One row more than two full blocks: three blocks, LEN K, K and R.
    Bytes indices(100 * 1297);
    // Adding the row number makes a checkerboard instead of stripes, so rows swapped or lost at a
    // block border would show.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i / 100 + i) & 1);
    const Bytes three = ImageFactory::buildPng(palette, indices, 100, 1297, -1, 0, 0, kOne);
    EXPECT_EQ(blockHeaders(three), (std::vector<std::pair<int, int>>{{0, 65448}, {0, 65448}, {1, 101}}));
    const auto pixels = checkedPixels(three);
    for (size_t i = 0; i < indices.size(); ++i) {
        ASSERT_EQ(pixels[i], indices[i] ? 0xFFFFFFFFu : 0x00000000u) << i;
    }
    // The widest rows that still fit a block.
    EXPECT_EQ(blockHeaders(ImageFactory::buildPng({}, Bytes(16382 * 4 * 2), 16382, 2, 255, 0, 0, kOne)).size(), 2u);
    // An RGBA row of 16382 pixels takes 65529 bytes, so two rows need two blocks; an indexed row
    // of 65530 takes 65531 and fits in one. RefusedInputs checks that one pixel more is refused.
    EXPECT_EQ(blockHeaders(ImageFactory::buildPng(palette, Bytes(65530), 65530, 1, -1, 0, 0, kOne)).size(), 1u);
}

TEST(ImageFactoryPng, PrecomputedChecksumsEqualComputedOnes) {
    const std::vector<int32_t> palette{0x10203000, int32_t(0x405060FF), int32_t(0x708090FF), int32_t(0xA0B0C0FF)};
    Bytes indices(37 * 23);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i * 7 + i / 37) % 4);
    const Bytes src = indexedSource(37, indices, palette);
    const Bytes computed = ImageFactory::buildPng(palette, indices, 37, 23, -1, 0, 0, kOne);
    // Offset 10 skips the width (2 bytes), the Adler-32 (4) and the IDAT CRC (4). For an indexed
    // source at an offset, with mirror 0 and scale 1.0, the two checksums in front of the indices
    // are copied instead of computed.
    const Bytes copied = ImageFactory::buildPng(palette, src, 37, 23, -1, 10, 0, kOne);
    EXPECT_EQ(copied, computed);
    checkedPixels(copied);
    // Mirror 4 sets no mirror bit but is not 0: computed, same bytes.
    EXPECT_EQ(ImageFactory::buildPng(palette, src, 37, 23, -1, 10, 4, kOne), computed);
    // Header bytes are copied, not verified.
    Bytes wrong = src;
    // Byte 6 is the first byte of the stored CRC. The flipped bit ends up in the file, so the size
    // stays the same and the content differs.
    wrong[6] ^= 1;
    const Bytes bad = ImageFactory::buildPng(palette, wrong, 37, 23, -1, 10, 0, kOne);
    EXPECT_EQ(bad.size(), computed.size());
    EXPECT_NE(bad, computed);
    // Half a turn: mirror 3 is not precomputed either.
    const auto turned = checkedPixels(ImageFactory::buildPng(palette, src, 37, 23, -1, 10, 3, kOne));
    const auto upright = hostDecode(computed);
    for (size_t i = 0; i < upright.size(); ++i) ASSERT_EQ(turned[i], upright[upright.size() - 1 - i]);
}

// Mirroring and scaling of every format against a direct model of the
// sampling, through both decoders.
TEST(ImageFactoryPng, MirrorAndScaleAllFormats) {
    std::vector<int32_t> palette;
    // There are 300 entries, more than the 256 a PNG palette can hold, so the cut is exercised as
    // well; the 768 palette bytes checked below are 256 * 3.
    for (int i = 0; i < 300; ++i) palette.push_back(int32_t(uint32_t(i * 0x01030507u) << 8 | 0xFF));
    for (int format : {-1, 254, 255}) {
        const int bpp = format == -1 ? 1 : format == 254 ? 3 : 4;
        const int w = 7, h = 5;
        const int offset = format == -1 ? 0 : 3;  // an indexed source at an offset carries its checksums
        Bytes src(size_t(offset + w * h * bpp));
        for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 37 + 11);
        // The last scale is about 0.305 and shrinks 7 x 5 to 2 x 1. The scales 1.5 and 20000 do
        // not divide evenly, so rounding matters.
        for (int scale : {kOne, 2 * kOne, 3 * kOne / 2, kOne / 2, 4 * kOne, 20000}) {
            for (int mirror = 0; mirror < 4; ++mirror) {
                SCOPED_TRACE(std::to_string(format) + " scale " + std::to_string(scale) + " mirror " +
                             std::to_string(mirror));
                const Bytes png = ImageFactory::buildPng(palette, src, w, h, format, offset, mirror, scale);
                const int ow = std::max(1, int((int64_t(w) * scale) >> 16));
                const int oh = std::max(1, int((int64_t(h) * scale) >> 16));
                std::vector<uint32_t> expected;
                for (int y = 0; y < oh; ++y) {
                    for (int x = 0; x < ow; ++x) {
                        // The mirror applies to the output coordinate, before the division by the
                        // scale. At 1.5 the width 7 becomes 10, and x = 1 is mirrored to 8, which
                        // samples column 5. Mirroring the source column instead would give 6.
                        int sy = (mirror & 2) ? oh - 1 - y : y;
                        int sx = (mirror & 1) ? ow - 1 - x : x;
                        sy = int((int64_t(sy) << 16) / scale);
                        sx = int((int64_t(sx) << 16) / scale);
                        const uint8_t* p = &src[size_t((sy * w + sx) * bpp + offset)];
                        if (format == -1) {
                            // 256 entries are written; index 0 is transparent.
                            expected.push_back(*p == 0 ? opaque(uint32_t(palette[0])) & 0xFFFFFF
                                                       : opaque(uint32_t(palette[*p])));
                        } else {
                            const uint32_t a = format == 255 ? p[3] : 0xFF;
                            expected.push_back(a << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
                        }
                    }
                }
                EXPECT_EQ(checkedPixels(png), expected);
                if (format == -1) {
                    EXPECT_EQ(pngtest::parseChunks(png)[1].data.size(), 768u);
                }
            }
        }
    }
}

TEST(ImageFactoryPng, RefusedInputs) {
    const std::vector<int32_t> palette{0};
    // Pixel sources too short for what is read.
    EXPECT_THROW(ImageFactory::buildPng(palette, Bytes(15), 4, 4, -1, 0, 0, kOne), lang::IndexOutOfBoundsException);
    // Two bytes of prefix and four RGB pixels, less one byte.
    EXPECT_THROW(ImageFactory::buildPng({}, Bytes(2 + 2 * 2 * 3 - 1), 2, 2, 254, 2, 0, kOne),
                 lang::IndexOutOfBoundsException);
    EXPECT_THROW(ImageFactory::buildPng({}, Bytes(4 * 4 * 4 - 1), 4, 4, 255, 0, 3, 2 * kOne + 1),
                 lang::IndexOutOfBoundsException);
    EXPECT_THROW(ImageFactory::buildPng(palette, Bytes(16), 4, 4, -1, -1, 0, kOne), lang::IndexOutOfBoundsException);
    // Eight bytes of checksums must lie in front of the indices, but offset 2 leaves only two.
    EXPECT_THROW(ImageFactory::buildPng(palette, Bytes{0, 1, 2}, 1, 1, -1, 2, 0, kOne),
                 lang::IndexOutOfBoundsException);  // no room for the precomputed checksums
    EXPECT_THROW(ImageFactory::buildPng(palette, Bytes(20), -3, 2, -1, 0, 0, kOne), lang::IndexOutOfBoundsException);
    // Rows that no stored block can hold, sizes past the cap, bad scales and formats.
    EXPECT_THROW(ImageFactory::buildPng({}, Bytes(16383 * 4), 16383, 1, 255, 0, 0, kOne),
                 lang::IllegalArgumentException);
    EXPECT_THROW(ImageFactory::buildPng(palette, Bytes(65531), 65531, 1, -1, 0, 0, kOne),
                 lang::IllegalArgumentException);
    // 4 pixels scaled by 8192 are 32768. An indexed row of that width would still fit a block, so
    // it is the cap on the size that refuses it.
    EXPECT_THROW(ImageFactory::buildPng(palette, Bytes(16), 4, 4, -1, 0, 0, 8192 * kOne),
                 lang::IllegalArgumentException);
    EXPECT_THROW(ImageFactory::buildPng(palette, Bytes(1), 1, 1, -1, 0, 0, 0), lang::IllegalArgumentException);
    EXPECT_THROW(ImageFactory::buildPng(palette, Bytes(1), 1, 1, -1, 0, 0, -kOne), lang::IllegalArgumentException);
    EXPECT_THROW(ImageFactory::buildPng(palette, Bytes(3), 1, 1, 253, 0, 0, kOne), lang::IllegalArgumentException);
    // An index beyond the palette makes a file the host decoder refuses.
    const Bytes beyond = ImageFactory::buildPng(palette, Bytes{1}, 1, 1, -1, 0, 0, kOne);
    // buildPng does not compare indices with the palette, so the error appears only when the file
    // is decoded.
    EXPECT_THROW(hostDecode(beyond), lang::IndexOutOfBoundsException);
}
