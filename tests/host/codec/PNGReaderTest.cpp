/*
 * Feeds PNG files built in memory to the host's reader and checks the pixels, the stream position
 * or the exception that comes back. The fixtures from fixtureMatrix go through the test kit's
 * writer and are judged against libpng, while handMade and concat assemble files chunk by chunk
 * for the small, odd and damaged cases. Refusals pass through ioError, which turns an exception
 * into its message, so that a test can tell a refused format (kPng) from failed image data
 * (kZlib). Other kinds of failure are checked with EXPECT_THROW.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <string>

#include "PngTestKit.h"
#include "host/codec/PNGReader.h"

using host::ByteArray;
using host::PNGReader;
using lang::Bytes;
using namespace pngtest;

namespace {

// Each call has its own reader and stream, so nothing carries over from one case to the next.
std::shared_ptr<host::HostImage> decode(const Bytes& png) {
    ByteArray in(png);
    return PNGReader().read(in);
}

// The message of the lang::IOException that decoding raises, or "" when it
// raises something else or nothing.
std::string ioError(const Bytes& png) {
    try {
        decode(png);
    } catch (const lang::EOFException&) {
        // Caught ahead of IOException, so a file that merely ran out of bytes gives "" and cannot
        // pass for a refusal with a message.
        return "";
    } catch (const lang::IOException& e) {
        return e.getMessage();
    } catch (const lang::Exception&) {
    }
    // A successful decode also ends here, so a test that expects a message fails when the file is
    // accepted.
    return "";
}

const std::string kPng = PNGReader::PNG_ERROR_MESSAGE;
const std::string kZlib = PNGReader::ZLIB_ERROR_MESSAGE;

// Big-endian, as PNG stores its integers: 1000 becomes 0, 0, 3, 0xE8.
Bytes put32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// A hand-made file from an IHDR, raw scan lines (with their filter bytes) and
// the chunks to place between IHDR and IDAT.
Bytes handMade(int w, int h, int depth, int type, const Bytes& raw, const std::vector<Bytes>& before = {}) {
    std::vector<Bytes> parts{signature(), ihdr(w, h, depth, type)};
    parts.insert(parts.end(), before.begin(), before.end());
    parts.push_back(chunk("IDAT", zlibCompress(raw)));
    parts.push_back(chunk("IEND", {}));
    return concat(parts);
}

// Entry i is 3i, 255 - i and 7i, each cut to a byte; entry 40 is 120, 215, 24. The middle byte
// differs for each i up to 255, so a wrong index shows up as a wrong colour.
Bytes greyPalette(int n) {
    Bytes p;
    for (int i = 0; i < n; ++i) {
        p.push_back(uint8_t(i * 3));
        p.push_back(uint8_t(255 - i));
        p.push_back(uint8_t(i * 7));
    }
    return p;
}

struct Fixture {
    std::string name;
    PngSpec spec;
};

// Covers the depths PNG allows for each colour type, plain and interlaced, then the row filters,
// transparency and split image data. Many of these lie outside the reader's subset on purpose:
// they must be refused, not skipped.
std::vector<Fixture> fixtureMatrix() {
    std::vector<Fixture> all;
    const std::pair<int, std::vector<int>> depths[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& [type, list] : depths) {
        for (int depth : list) {
            for (bool interlaced : {false, true}) {
                PngSpec s;
                s.width = 13;  // odd: 4-bit rows end in half a byte
                s.height = 7;
                s.colorType = type;
                s.bitDepth = depth;
                s.interlaced = interlaced;
                // Depth 4 gets its full 16 entries, but depth 8 gets 200 instead of 256, which
                // covers a palette shorter than the index range.
                if (type == 3) s.palette = greyPalette(std::min(1 << depth, 200));
                all.push_back({"type" + std::to_string(type) + "_depth" + std::to_string(depth) +
                                   (interlaced ? "_interlaced" : ""),
                               s});
            }
        }
    }
    const std::pair<const char*, int> filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},
                                                   {"up", PNG_FILTER_UP},     {"avg", PNG_FILTER_AVG},
                                                   {"paeth", PNG_FILTER_PAETH}};
    for (int type : {0, 2, 3, 4, 6}) {
        for (const auto& [fname, mask] : filters) {
            // Palette images run at both depths the reader takes. At 4 bits a filter still works
            // on whole bytes, so the left neighbour is the previous byte, not the previous pixel.
            for (int depth : type == 3 ? std::vector<int>{4, 8} : std::vector<int>{8}) {
                PngSpec s;
                s.width = 21;
                s.height = 9;
                s.colorType = type;
                s.bitDepth = depth;
                s.filters = mask;
                if (type == 3) s.palette = greyPalette(depth == 4 ? 16 : 256);
                all.push_back({"filter_" + std::string(fname) + "_type" + std::to_string(type) + "_depth" +
                                   std::to_string(depth),
                               s});
            }
        }
    }
    PngSpec trns;
    trns.width = 9;
    trns.height = 4;
    trns.colorType = 3;
    trns.palette = greyPalette(40);
    // Five alphas for forty entries: PNG treats the entries without one, here 5 to 39, as opaque.
    trns.paletteAlpha = {0, 10, 128, 255, 77};
    all.push_back({"palette_trns", trns});
    // The same spec goes on with its size and alphas; only depth and palette change. Nine 4-bit
    // pixels take five bytes a row, the last half used.
    trns.bitDepth = 4;
    trns.palette = greyPalette(16);
    all.push_back({"palette4_trns", trns});
    for (int type : {0, 2}) {
        PngSpec key;
        key.width = 5;
        key.height = 3;
        key.colorType = type;
        key.greyOrRgbKey = true;
        all.push_back({"colour_key_type" + std::to_string(type), key});
    }
    for (int type : {2, 3, 6}) {
        PngSpec several;
        several.width = 64;
        several.height = 64;
        several.colorType = type;
        // Level 0 stores the rows without compressing them. Even at one byte a pixel that makes 64
        // x 65 = 4160 bytes, far more than one IDAT of 512 can hold.
        several.level = 0;
        several.idatSize = 512;
        if (type == 3) several.palette = greyPalette(256);
        all.push_back({"several_idat_type" + std::to_string(type), several});
    }
    return all;
}

}  // namespace

// Every fixture either decodes to exactly libpng's pixels, or is refused
// because it lies outside the subset, with the subset's message.
TEST(PNGReader, MatchesLibpngOnItsSubsetAndRefusesTheRest) {
    uint32_t seed = 1;
    for (const auto& f : fixtureMatrix()) {
        SCOPED_TRACE(f.name);
        const Bytes png = writePng(f.spec, randomRows(f.spec, seed++));
        const Decoded ref = readPng(png);
        // libpng must accept the file first, or a refusal by the reader could come from a
        // malformed fixture instead of the subset's limits.
        ASSERT_TRUE(ref.ok) << ref.error;
        const int idats = countChunks(png, "IDAT");
        EXPECT_EQ(idats > 1, f.spec.idatSize > 0);  // the fixture is what its name says
        // The part of the subset that IHDR alone decides. A colour key passes this test and is
        // refused for its tRNS chunk, hence the separate condition below.
        const bool headerOk = !f.spec.interlaced &&
                              (f.spec.bitDepth == 8 || (f.spec.bitDepth == 4 && f.spec.colorType == 3));
        if (!headerOk || f.spec.greyOrRgbKey) {
            EXPECT_EQ(ioError(png), kPng);
        } else if (idats > 1) {
            // The reader takes each IDAT as a zlib stream of its own, so the first part of a split
            // stream ends before the last row.
            EXPECT_EQ(ioError(png), kZlib);
        } else {
            ByteArray in(png);
            auto image = PNGReader().read(in);
            // The reader must consume the file to its end, the CRC of IEND included.
            EXPECT_EQ(in.position(), in.length());
            EXPECT_EQ(image->width, ref.width);
            EXPECT_EQ(image->height, ref.height);
            EXPECT_EQ(image->pixels, ref.argb);
            // The flag has to follow the decoded alphas, not the colour type: one pixel below 0xFF
            // makes it false.
            EXPECT_EQ(image->opaque,
                      std::all_of(ref.argb.begin(), ref.argb.end(), [](uint32_t p) { return p >> 24 == 0xFF; }));
        }
    }
    // The several-IDAT images are also decoded when written as one IDAT.
    PngSpec one;
    one.width = 64;
    one.height = 64;
    one.colorType = 2;
    one.level = 0;
    // Far above the 64 x (1 + 3 x 64) = 12352 bytes of the rows, so the writer has no need to
    // split them.
    one.idatSize = 1 << 20;
    const Bytes rows = randomRows(one, 99);
    const Bytes single = writePng(one, rows);
    ASSERT_EQ(countChunks(single, "IDAT"), 1);
    EXPECT_EQ(decode(single)->pixels, readPng(single).argb);
    // The rows are the same and only the split differs, so the refusal can come from nothing else.
    one.idatSize = 512;
    EXPECT_EQ(ioError(writePng(one, rows)), kZlib);
}

TEST(PNGReader, SmallCases) {
    // RGBA: the alpha byte moves to the top.
    EXPECT_EQ(decode(handMade(1, 1, 8, 6, {0, 0x11, 0x22, 0x33, 0x44}))->pixels,
              (std::vector<uint32_t>{0x44112233}));
    // 4-bit palette, odd width: the last pixel takes the high nibble.
    const Bytes plte = greyPalette(4);
    // 0x12, 0x30 holds the indices 1, 2 and 3; the low nibble of the second byte is padding and
    // must not become a fourth pixel.
    auto four = decode(handMade(3, 1, 4, 3, {0, 0x12, 0x30}, {chunk("PLTE", plte)}));
    // The expected opaque pixel, built from the palette bytes: entry(1) is 3, 254, 7 and so
    // 0xFF03FE07.
    const auto entry = [&](int i) {
        return 0xFF000000u | uint32_t(plte[size_t(3 * i)]) << 16 | uint32_t(plte[size_t(3 * i + 1)]) << 8 |
               plte[size_t(3 * i + 2)];
    };
    EXPECT_EQ(four->pixels, (std::vector<uint32_t>{entry(1), entry(2), entry(3)}));
    // tRNS {0}: entry 0 transparent, the others opaque.
    auto clear = decode(handMade(2, 1, 8, 3, {0, 0, 1}, {chunk("PLTE", plte), chunk("tRNS", {0})}));
    // A transparent entry loses its alpha but keeps its colour: 0x0000FF00, not 0.
    EXPECT_EQ(clear->pixels, (std::vector<uint32_t>{entry(0) & 0xFFFFFF, entry(1)}));
    // Grey and grey with alpha.
    EXPECT_EQ(decode(handMade(2, 1, 8, 0, {0, 0x00, 0x80}))->pixels,
              (std::vector<uint32_t>{0xFF000000, 0xFF808080}));
    // The grey 0x10 fills the three colour bytes and the second sample, 0x20, becomes the alpha.
    EXPECT_EQ(decode(handMade(1, 1, 8, 4, {0, 0x10, 0x20}))->pixels, (std::vector<uint32_t>{0x20101010}));
}

TEST(PNGReader, ChunksAroundTheImage) {
    const Bytes raw{0, 1, 2, 3};
    // Wrong CRCs everywhere, unknown chunks before, between and after.
    Bytes png = concat({signature(), chunk("abCD", {9, 9, 9}, true), chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}, true),
                        chunk("tEXt", {'k', 0, 'v'}, true), chunk("IDAT", zlibCompress(raw), true),
                        chunk("zzZZ", {}, true), chunk("IEND", {}, true), Bytes{1, 2, 3}});
    // The stream is kept here instead of calling decode, because its position is checked
    // afterwards.
    ByteArray in(png);
    auto image = PNGReader().read(in);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xFF010203}));
    EXPECT_EQ(in.position(), in.length() - 3);  // bytes after IEND are not read

    // A PLTE in an RGB image is stored but not used.
    EXPECT_EQ(decode(handMade(1, 1, 8, 2, raw, {chunk("PLTE", greyPalette(2))}))->pixels,
              (std::vector<uint32_t>{0xFF010203}));
}

TEST(PNGReader, ImageDataOptionalAndRepeatable) {
    // No IDAT: the picture is transparent black.
    EXPECT_EQ(decode(concat({signature(), ihdr(2, 1, 8, 6), chunk("IEND", {})}))->pixels,
              (std::vector<uint32_t>{0, 0}));
    // A second complete IDAT decodes the image again from its first row.
    const Bytes png = concat({signature(), ihdr(1, 2, 8, 0), chunk("IDAT", zlibCompress({0, 1, 0, 2})),
                              chunk("IDAT", zlibCompress({0, 3, 0, 4})), chunk("IEND", {})});
    // Both streams hold two full rows, so greys 3 and 4 replace 1 and 2.
    EXPECT_EQ(decode(png)->pixels, (std::vector<uint32_t>{0xFF030303, 0xFF040404}));
    // A reader that failed keeps nothing for the next image.
    PNGReader reader;
    ByteArray bad(handMade(1, 1, 8, 7, {0, 0}));
    EXPECT_THROW(reader.read(bad), lang::IOException);
    // Had the 1 x 1 size of the failed file survived in the reader, this file without IHDR would
    // have a usable size and would not be refused for it.
    ByteArray noHeader(concat({signature(), chunk("IDAT", zlibCompress({0})), chunk("IEND", {})}));
    EXPECT_THROW(reader.read(noHeader), lang::IllegalArgumentException);
}

TEST(PNGReader, RefusalsOfTheSubset) {
    const Bytes rgb{0, 1, 2, 3};
    const Bytes plte = chunk("PLTE", greyPalette(2));
    struct Case {
        const char* name;
        Bytes png;
        std::string message;
    };
    Bytes badSignature = handMade(1, 1, 8, 2, rgb);
    badSignature[1] = 'Q';
    // A bad filter byte counts as a format error (kPng) although it is found only in the inflated
    // rows. 65536 x 65536 is 2^32 pixels, which wraps to 0 in 32 bits, so the size check has to
    // hold against overflow too.
    const Case cases[] = {
        {"signature", badSignature, kPng},
        {"16-bit", handMade(1, 1, 16, 2, {0, 0, 1, 0, 2, 0, 3}), kPng},
        {"1-bit", handMade(1, 1, 1, 0, {0, 0x80}), kPng},
        {"4-bit grey", handMade(1, 1, 4, 0, {0, 0x80}), kPng},
        {"colour type 1", handMade(1, 1, 8, 1, rgb), kPng},
        {"colour type 7", handMade(1, 1, 8, 7, rgb), kPng},
        {"interlaced", concat({signature(), ihdr(1, 1, 8, 2, 1), chunk("IDAT", zlibCompress(rgb)), chunk("IEND", {})}),
         kPng},
        {"filter 5", handMade(1, 1, 8, 2, {5, 1, 2, 3}), kPng},
        {"filter -128", handMade(1, 1, 8, 2, {0x80, 1, 2, 3}), kPng},
        {"PLTE not a multiple of 3", handMade(1, 1, 8, 3, {0, 0}, {chunk("PLTE", {1, 2, 3, 4})}), kPng},
        {"tRNS of RGB", handMade(1, 1, 8, 2, rgb, {chunk("tRNS", {0, 0, 0, 0, 0, 0})}), kPng},
        {"tRNS before PLTE", handMade(1, 1, 8, 3, {0, 0}, {chunk("tRNS", {0}), plte}), kPng},
        {"tRNS longer than PLTE", handMade(1, 1, 8, 3, {0, 0}, {plte, chunk("tRNS", {0, 0, 0})}), kPng},
        {"zero width", handMade(0, 1, 8, 2, {}), kPng},
        {"negative height", handMade(1, -1, 8, 2, rgb), kPng},
        {"huge", handMade(65536, 65536, 8, 6, rgb), kPng},
        {"just over the cap", handMade(8193, 8192, 8, 0, rgb), kPng},
        {"zlib data error", [] {
             Bytes z = zlibCompress(Bytes(40, 7));
             // Bytes 0 and 1 are the zlib header. Damaging byte 3 leaves the header valid, so the
             // error arises in the deflate data.
             z[3] ^= 0xFF;
             return concat({signature(), ihdr(13, 3, 8, 0), chunk("IDAT", z), chunk("IEND", {})});
         }(),
         kZlib},
        {"stream ends before the last row", handMade(2, 3, 8, 0, {0, 1, 2, 0, 3, 4}), kZlib},
        {"deflate data cut short", [] {
             // 420 bytes are the 20 rows of 21. The stored block announces them in full, so after
             // the cut the inflater runs out of input instead of meeting bad data, and the reader
             // has to notice that.
             Bytes z = zlibCompress(Bytes(420, 0), 0);
             z.resize(z.size() / 2);
             return concat({signature(), ihdr(20, 20, 8, 0), chunk("IDAT", z), chunk("IEND", {})});
         }(),
         kZlib},
        {"preset dictionary", concat({signature(), ihdr(1, 1, 8, 0),
                                      chunk("IDAT", {0x78, 0xBB, 0, 0, 0, 1, 0x63, 0, 0}), chunk("IEND", {})}),
         kZlib},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ioError(c.png), c.message) << c.name;
    }
}

TEST(PNGReader, DamagedStreamsEndQuickly) {
    // A negative length, as specified, would skip backwards for ever.
    Bytes negative = concat({signature(), ihdr(1, 1, 8, 2)});
    // Read as a signed number this is -32.
    const Bytes back = put32(0xFFFFFFE0);
    negative.insert(negative.end(), back.begin(), back.end());
    negative.insert(negative.end(), {'a', 'b', 'c', 'd', 0, 0, 0, 0});
    EXPECT_EQ(ioError(negative), kPng);
    Bytes negativeIdat = negative;
    // The chunk type sits at 37: 8 bytes of signature, 25 of IHDR and 4 of length.
    std::copy_n("IDAT", 4, negativeIdat.begin() + 37);
    EXPECT_EQ(ioError(negativeIdat), kPng);

    const Bytes plte = chunk("PLTE", greyPalette(2));
    // Index 1 is the last valid one of the two entries, so the second pixel is the first index out
    // of range.
    const Bytes palIndexOut = handMade(2, 1, 8, 3, {0, 1, 2}, {plte});
    const Bytes noPlte = handMade(1, 1, 8, 3, {0, 0});
    EXPECT_THROW(decode(palIndexOut), lang::IndexOutOfBoundsException);
    EXPECT_THROW(decode(noPlte), lang::IndexOutOfBoundsException);
    // 4-bit index 15 on a 2-entry palette.
    EXPECT_THROW(decode(handMade(1, 1, 4, 3, {0, 0xF0}, {plte})), lang::IndexOutOfBoundsException);

    // IDAT longer than the rest of the stream.
    Bytes longIdat = concat({signature(), ihdr(1, 1, 8, 2), put32(1000), Bytes{'I', 'D', 'A', 'T'}, zlibCompress({0, 1, 2, 3})});
    // A length of 1000 passes the sign check and fails at the array's bounds, whereas the
    // oversized chunks below end in EOFException.
    EXPECT_THROW(decode(longIdat), lang::IndexOutOfBoundsException);
    // PLTE and unknown chunks that claim more bytes than remain.
    EXPECT_THROW(decode(concat({signature(), ihdr(1, 1, 8, 3), put32(0x7FFFFFFE), Bytes{'P', 'L', 'T', 'E', 1, 2, 3}})),
                 lang::EOFException);
    // The largest positive length; adding the four CRC bytes to it would overflow a 32-bit int.
    // The PLTE length above, 0x7FFFFFFE, is divisible by 3, so it gets past the palette's length
    // check and reaches the read.
    EXPECT_THROW(decode(concat({signature(), ihdr(1, 1, 8, 3), put32(0x7FFFFFFF), Bytes{'a', 'b', 'c', 'd', 1}})),
                 lang::EOFException);
    // No IHDR before IEND: the image size is refused.
    EXPECT_THROW(decode(concat({signature(), chunk("IEND", {})})), lang::IllegalArgumentException);

    // Every prefix of a valid file fails with an error of the design's kinds.
    const Bytes good = handMade(3, 2, 8, 3, {0, 0, 1, 0, 0, 1, 0, 1}, {plte, chunk("tRNS", {5})});
    // Shows that the whole file is good, so the failures below come from the cut alone.
    ASSERT_NO_THROW(decode(good));
    for (size_t n = 0; n < good.size(); ++n) {
        // The kind of error depends on where the cut falls, so just the common base is asked for.
        // The longest prefix lacks one byte of the last CRC and must fail as well.
        EXPECT_THROW(decode(Bytes(good.begin(), good.begin() + long(n))), lang::Exception) << n;
    }
}
