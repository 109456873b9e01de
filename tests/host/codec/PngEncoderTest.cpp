/*
 * Encodes small pictures with the two PNG encoders and checks the files both by structure and by
 * decoding. PngEncoder takes a HostImage and PngEncoderB a RasterImage, whose storage may be ints,
 * shorts, bytes or indices. The structural tests split a file with chunks, which also checks
 * signature and CRCs, and unpack its image data with inflated. The round trips compare the pixels
 * seen by the host's reader and by libpng with the source, so an error shared by encoder and
 * reader would still show.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PngTestKit.h"
#include "host/codec/PNGReader.h"
#include "host/codec/PngEncoder.h"

using host::HostImage;
using host::PngEncoder;
using host::PngEncoderB;
using host::RasterImage;
using lang::Bytes;

namespace {

std::shared_ptr<HostImage> picture(int w, int h, uint32_t seed) {
    auto img = std::make_shared<HostImage>();
    img->width = w;
    img->height = h;
    img->pixels.resize(size_t(w) * size_t(h));
    // The generator only shifts and xors, so a state of 0 would stay 0 for ever; setting the low
    // bit prevents that. Seeds 2 and 3 therefore give the same sequence.
    uint32_t x = seed | 1;
    for (auto& p : img->pixels) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The whole word is used, so the alphas vary as much as the colours.
        p = x;
    }
    return img;
}

// Gives PngEncoderB the pixels that PngEncoder takes from the image itself, so that the two files
// can be compared byte for byte.
std::shared_ptr<RasterImage> intRaster(const std::shared_ptr<HostImage>& img) {
    auto r = std::make_shared<RasterImage>();
    r->width = img->width;
    r->height = img->height;
    r->ints = img->pixels;
    r->owner = img;
    return r;
}

// The file must hold at least the 8 bytes of the signature, which are read before any check. The
// expectations do not stop the test, so callers assert the chunk count where they depend on it.
std::vector<pngtest::Chunk> chunks(const Bytes& png) {
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), pngtest::signature());
    bool complete = false;
    auto out = pngtest::parseChunks(png, &complete);
    EXPECT_TRUE(complete);
    for (const auto& c : out) EXPECT_TRUE(c.crcOk) << c.type;
    return out;
}

Bytes inflated(const Bytes& z) {
    Bytes out;
    EXPECT_TRUE(pngtest::zlibInflate(z, out));
    return out;
}

// What a file written without alpha must decode to: the colour stays and the alpha is dropped, not
// blended in.
std::vector<uint32_t> opaque(std::vector<uint32_t> p) {
    for (auto& v : p) v |= 0xFF000000u;
    return p;
}

std::vector<uint32_t> readerPixels(const Bytes& png) {
    host::ByteArray in(png);
    return host::PNGReader().read(in)->pixels;
}

}  // namespace

TEST(PngEncoder, OnePixelLayout) {
    auto red = std::make_shared<HostImage>(HostImage{1, 1, {0xFFFF0000}});
    for (bool alpha : {false, true}) {
        auto png = PngEncoder(red, alpha, PngEncoder::FILTER_NONE, 0).pngEncode();
        ASSERT_TRUE(png);
        const auto cs = chunks(*png);
        ASSERT_EQ(cs.size(), 3u);
        EXPECT_EQ(cs[0].type, "IHDR");
        // Width and height of 1, depth 8, then colour type 6 (RGBA) or 2 (RGB); the last three
        // bytes are the compression, filter and interlace methods.
        EXPECT_EQ(cs[0].data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, uint8_t(alpha ? 6 : 2), 0, 0, 0}));
        EXPECT_EQ(cs[1].type, "IDAT");
        // The row starts with its filter byte, and the alpha moves from the top of the ARGB word
        // to the end of the pixel.
        EXPECT_EQ(inflated(cs[1].data), alpha ? (Bytes{0, 0xFF, 0, 0, 0xFF}) : (Bytes{0, 0xFF, 0, 0}));
        EXPECT_EQ(cs[2].type, "IEND");
        EXPECT_TRUE(cs[2].data.empty());
    }
}

TEST(PngEncoder, Settings) {
    // Level 10 lies outside 0 to 9 and leaves the level at 0. The missing image is no error until
    // pngEncode is called.
    PngEncoder e(nullptr, true, PngEncoder::FILTER_UP, 10);
    EXPECT_EQ(e.getCompressionLevel(), 0);
    EXPECT_EQ(e.getFilter(), PngEncoder::FILTER_UP);
    EXPECT_TRUE(e.getEncodeAlpha());
    // An unknown filter replaces FILTER_UP with FILTER_NONE, while a level out of range, as below,
    // leaves the earlier one in place.
    e.setFilter(5);
    EXPECT_EQ(e.getFilter(), PngEncoder::FILTER_NONE);
    e.setCompressionLevel(9);
    e.setCompressionLevel(-1);
    EXPECT_EQ(e.getCompressionLevel(), 9);
    EXPECT_FALSE(e.pngEncode());

    testing::internal::CaptureStderr();
    EXPECT_FALSE(PngEncoderB().pngEncode());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "pngEncode: image is null; returning null\n");
}

// Every filter, with and without alpha, at both ends of the level range, over
// images whose rows cross batch edges (800 wide: 10 rows a batch without
// alpha, 8 with; 10000 wide: one row a batch), through both encoders, decoded
// by the host's reader and by libpng.
TEST(PngEncoder, RoundTripsThroughBothDecoders) {
    // At 800 wide, 23 rows make batches of 10, 10 and 3 without alpha and 8, 8 and 7 with it, so
    // the last one is partly filled. FILTER_UP needs the row above even when that row went out
    // with the batch before.
    const std::shared_ptr<HostImage> images[] = {picture(800, 23, 1), picture(10000, 3, 2), picture(7, 5, 3)};
    for (const auto& img : images) {
        for (int filter : {PngEncoder::FILTER_NONE, PngEncoder::FILTER_SUB, PngEncoder::FILTER_UP}) {
            for (bool alpha : {false, true}) {
                for (int level : {0, 9}) {
                    SCOPED_TRACE(std::to_string(img->width) + " filter " + std::to_string(filter) + " alpha " +
                                 std::to_string(alpha) + " level " + std::to_string(level));
                    const auto expected = alpha ? img->pixels : opaque(img->pixels);
                    PngEncoder a(img, alpha, filter, level);
                    PngEncoderB b(intRaster(img), alpha, filter, level);
                    const auto pa = a.pngEncode();
                    const auto pb = b.pngEncode();
                    ASSERT_TRUE(pa && pb);
                    EXPECT_EQ(*pa, *pb);
                    // The host's reader takes each IDAT as a complete stream, so splitting the
                    // data would make the file unreadable to it.
                    EXPECT_EQ(pngtest::countChunks(*pa, "IDAT"), 1);
                    EXPECT_EQ(readerPixels(*pa), expected);
                    const auto ref = pngtest::readPng(*pa);
                    ASSERT_TRUE(ref.ok) << ref.error;
                    EXPECT_EQ(ref.argb, expected);
                    EXPECT_EQ(a.pngEncode(), pa);  // an encoder encodes again from scratch
                }
            }
        }
    }
}

TEST(PngEncoder, StorageKinds) {
    // 16-bit 5-6-5 and 5-5-5.
    const std::vector<uint16_t> shorts{0xFFFF, 0x0000, 0xF800, 0x7C00};
    for (bool is565 : {true, false}) {
        for (bool alpha : {false, true}) {
            auto r = std::make_shared<RasterImage>();
            r->width = 2;
            r->height = 2;
            r->transferType = RasterImage::TYPE_USHORT;
            r->rgb565 = is565;
            r->shorts = shorts;
            auto png = PngEncoderB(r, alpha).pngEncode();
            ASSERT_TRUE(png);
            const auto cs = chunks(*png);
            EXPECT_EQ(cs[0].data[9], alpha ? 6 : 2);
            const Bytes raw = inflated(cs[1].data);
            const uint8_t a = 0xFF;
            // Samples are widened by shifting, with zeros below, so white becomes F8 FC F8. The
            // same word reads differently in each layout: 0x7C00 is red 15 and green 32 in 5-6-5,
            // giving 78 80 00, but full red F8 00 00 in 5-5-5.
            Bytes expected =
                is565 ? (alpha ? Bytes{0, 0xF8, 0xFC, 0xF8, a, 0, 0, 0, a, 0, 0xF8, 0, 0, a, 0x78, 0x80, 0, a}
                               : Bytes{0, 0xF8, 0xFC, 0xF8, 0, 0, 0, 0, 0xF8, 0, 0, 0x78, 0x80, 0})
                      : (alpha ? Bytes{0, 0xF8, 0xF8, 0xF8, a, 0, 0, 0, a, 0, 0xF0, 0, 0, a, 0xF8, 0, 0, a}
                               : Bytes{0, 0xF8, 0xF8, 0xF8, 0, 0, 0, 0, 0xF0, 0, 0, 0xF8, 0, 0});
            EXPECT_EQ(raw, expected) << is565 << alpha;
            // With alpha the file is valid: four bytes a pixel, all opaque.
            const auto ref = pngtest::readPng(*png);
            ASSERT_TRUE(ref.ok) << ref.error;
            EXPECT_EQ(ref.argb, readerPixels(*png));
            // The mask turns the 5-6-5 white into the 5-5-5 one: 0xFC & 0xF8 is 0xF8.
            EXPECT_EQ(ref.argb[0], 0xFFF8FCF8u & (is565 ? 0xFFFFFFFFu : 0xFFF8F8F8u));
        }
    }

    // Four 8-bit samples, taken in storage order.
    auto four = std::make_shared<RasterImage>();
    const std::vector<uint8_t> samples{1, 2, 3, 4, 5, 6, 7, 8};
    four->width = 2;
    four->height = 1;
    four->transferType = RasterImage::TYPE_BYTE;
    four->numDataElements = 4;
    four->bytes = samples;
    // The fourth sample is the alpha, so 1, 2, 3, 4 reads back as 0x04010203. Without alpha it is
    // left out and the pixel is opaque.
    EXPECT_EQ(readerPixels(*PngEncoderB(four, true).pngEncode()), (std::vector<uint32_t>{0x04010203, 0x08050607}));
    EXPECT_EQ(readerPixels(*PngEncoderB(four, false).pngEncode()), (std::vector<uint32_t>{0xFF010203, 0xFF050607}));

    // Indexed: a 256-entry PLTE, and with alpha a one-byte tRNS making entry 0 clear.
    auto indexed = std::make_shared<RasterImage>();
    const std::vector<uint8_t> indices{0, 1, 2, 1, 0, 3};
    indexed->width = 3;
    indexed->height = 2;
    indexed->transferType = RasterImage::TYPE_BYTE;
    indexed->bytes = indices;
    // The table has three entries but the indices go up to 3. The alpha 0x80 of the last entry is
    // not carried into the file: that colour comes back opaque.
    indexed->colourTable = {0xFF102030, 0xFF405060, 0x80708090};
    for (int filter : {PngEncoder::FILTER_NONE, PngEncoder::FILTER_SUB, PngEncoder::FILTER_UP}) {
        auto png = PngEncoderB(indexed, true, filter, 9).pngEncode();
        ASSERT_TRUE(png);
        const auto cs = chunks(*png);
        // IHDR, PLTE, tRNS, IDAT and IEND; PLTE has to precede tRNS, or the host's reader refuses
        // the file.
        ASSERT_EQ(cs.size(), 5u);
        EXPECT_EQ(cs[0].data[9], 3);
        EXPECT_EQ(cs[1].type, "PLTE");
        ASSERT_EQ(cs[1].data.size(), 768u);
        // The fourth entry lies past the colour table and is filled with black, which is what
        // index 3 shows below.
        EXPECT_EQ(Bytes(cs[1].data.begin(), cs[1].data.begin() + 12), (Bytes{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0, 0, 0}));
        EXPECT_EQ(cs[2].type, "tRNS");
        EXPECT_EQ(cs[2].data, (Bytes{0}));
        const std::vector<uint32_t> expected{0x00102030, 0xFF405060, 0xFF708090, 0xFF405060, 0x00102030, 0xFF000000};
        EXPECT_EQ(readerPixels(*png), expected);
        EXPECT_EQ(pngtest::readPng(*png).argb, expected);
    }
    EXPECT_EQ(chunks(*PngEncoderB(indexed, false).pngEncode()).size(), 4u);  // no tRNS

    // Storage the encoder does not know.
    auto odd = std::make_shared<RasterImage>();
    odd->width = odd->height = 1;
    odd->transferType = RasterImage::TYPE_BYTE;
    // Three byte samples are neither the four-sample form nor an index, so the encoder reports the
    // storage and returns nothing.
    odd->numDataElements = 3;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PngEncoderB(odd).pngEncode());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "PNG encoder cannot establish storage info:\n  TransferType == 0\n  NumDataElements == 3\n"
              "pngEncode: cannot establish storage info\n");
}
