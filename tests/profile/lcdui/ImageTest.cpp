/*
 * Checks how lcdui Image objects are created, decoded, read back and refused. PNG input is built
 * in memory by the pngtest helpers and mostly read back through getRGB. Emulator::applet selects
 * the decoder: null takes the desktop road, which returns null for bytes it cannot decode, and a
 * set applet takes the browser road, which returns an empty image instead. Tests that switch the
 * road must put the pointer back before their local applet goes away. The last test covers images
 * decoded in the background, whose size may be read only after waitForImages.
 */
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <sstream>

#include <gtest/gtest.h>

#include "FakePresenter.h"
#include "LogCapture.h"
#include "PngTestKit.h"
#include "TestSupport.h"
#include "host/AppletContainer.h"
#include "host/Emulator.h"
#include "host/FileIO.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

using host::Emulator;
using lcdui::Graphics;
using lcdui::Image;
using testsupport::LogCapture;

namespace {

// Its presence in Emulator::applet is what selects the browser road; the one method it overrides
// does nothing.
class FakeApplet : public host::AppletContainer {
public:
    void showDocument(const std::string&, const std::string&) override {}
};

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { Emulator::resetForTests(); }
    // A failed ASSERT leaves a test early, so the pointer to a local applet and the temporary
    // program folder are undone here as well, before the next test can see them.
    void TearDown() override {
        Emulator::applet = nullptr;
        host::setProgramFolderForTests("");
        Emulator::resetForTests();
    }
};

// Reads the whole image through getRGB, so it shows what a caller sees: decoded pictures give 0
// for fully transparent pixels. It also adds a getRGB line to the log.
std::vector<int32_t> rgbOf(const Image& img) {
    std::vector<int32_t> out(size_t(img.getWidth()) * size_t(img.getHeight()));
    img.getRGB(out, 0, img.getWidth(), 0, 0, img.getWidth(), img.getHeight());
    return out;
}

// A 4 x 4 RGBA picture whose pixel (x, y) is 0xFF000000 | y << 4 | x.
pngtest::Bytes grid4() {
    pngtest::PngSpec spec;
    spec.width = spec.height = 4;
    pngtest::Bytes rows;
    // Each pixel names its own position in the blue byte, for example 0x21 at column 1 of row 2,
    // so a misplaced read can be recognised.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) rows.insert(rows.end(), {0, 0, uint8_t(y << 4 | x), 0xFF});
    return pngtest::writePng(spec, rows);
}

// A chunk with its CRC damaged.
pngtest::Bytes spoiled(pngtest::Bytes chunk) {
    // The CRC is the last four bytes of a PNG chunk, so flipping bits in the final byte leaves
    // length, type and data intact.
    chunk.back() ^= 0x5A;
    return chunk;
}

// Keeps the order of the remaining lines, so a test pins both which lines are written and their
// sequence.
std::vector<std::string> lines(const std::string& out) {
    std::vector<std::string> v;
    std::istringstream in(out);
    // Class-open lines come with whichever test runs first in the process.
    for (std::string l; std::getline(in, l);)
        if (l.rfind("[EMU class Opened: ", 0) != 0) v.push_back(l);
    return v;
}

}  // namespace

TEST_F(ImageTest, MutableImagesStartTransparentAndKeepOneGraphics) {
    LogCapture log;
    auto img = Image::createImage(16, 16);
    EXPECT_EQ(rgbOf(*img), std::vector<int32_t>(256, 0));
    EXPECT_FALSE(img->isMutable());
    auto g1 = img->getGraphics();
    auto g2 = img->getGraphics();
    // One Graphics per image means that colour, clip and translation set through one pointer are
    // seen through the other.
    EXPECT_EQ(g1, g2);
    EXPECT_NE(g1->getGraphics(), nullptr);
    // The two getGraphics calls leave no line of their own.
    EXPECT_EQ(lines(log.take()),
              (std::vector<std::string>{"[EMU createImage(16x16)]", "[EMU Image.getRGB]", "[EMU Image.isMutable() TBD!!!]"}));
}

TEST_F(ImageTest, SizesThatCannotBeMadeAreRefused) {
    // The large sizes catch overflow: 65536 * 65536 wraps to 0 in 32 bits and INT_MAX * 2 wraps to
    // -2, so a product taken in int could look harmless.
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-5, 4}, {100000, 100000}, {1 << 16, 1 << 16}, {INT_MAX, 2}}) {
        EXPECT_THROW(Image::createImage(w, h), lang::IllegalArgumentException) << w << "x" << h;
        // The array is empty, yet the size is what gets reported, so the size check runs before
        // the range check.
        EXPECT_THROW(Image::createRGBImage({}, w, h, true), lang::IllegalArgumentException) << w << "x" << h;
    }
    // The size is valid here but needs 6 values and only 5 are given, which makes it a range error
    // instead.
    EXPECT_THROW(Image::createRGBImage(std::vector<int32_t>(5), 2, 3, false), lang::IndexOutOfBoundsException);
}

TEST_F(ImageTest, RgbImagesKeepTheColourOfTransparentPixels) {
    const std::vector<int32_t> rgb = {0x00123456, int32_t(0x80ABCDEF)};
    auto opaque = Image::createRGBImage(rgb, 2, 1, false);
    auto kept = Image::createRGBImage(rgb, 2, 1, true);
    // Without alpha processing the top byte is forced to 0xFF; with it, 0x123456 survives even
    // under alpha 0.
    EXPECT_EQ(rgbOf(*opaque), (std::vector<int32_t>{int32_t(0xFF123456), int32_t(0xFFABCDEF)}));
    EXPECT_EQ(rgbOf(*kept), rgb);
    EXPECT_EQ(rgb[0], 0x00123456);
}

// The opaque mark says exactly whether every pixel is opaque, or errs
// towards not knowing.
TEST_F(ImageTest, PicturesKnownOpaqueAreMarked) {
    auto opaqueOf = [](const std::shared_ptr<Image>& img) { return img->picture()->opaque; };
    // Mutable images start clear; a fill of the whole image makes them opaque.
    auto filled = Image::createImage(4, 3);
    EXPECT_FALSE(opaqueOf(filled));
    auto g = filled->getGraphics();
    // Two of the three rows are filled, so the bottom row is still clear.
    g->fillRect(0, 0, 4, 2);
    EXPECT_FALSE(opaqueOf(filled));
    // The rectangle is larger than the image and is cut to it, which still counts as covering the
    // whole.
    g->fillRect(-5, -5, 20, 20);
    EXPECT_TRUE(opaqueOf(filled));
    // Drawing onto an opaque image keeps it opaque; writing its pixels does not.
    g->drawImage(Image::createRGBImage({0x40FFFFFF}, 1, 1, true), 0, 0, 0);
    EXPECT_TRUE(opaqueOf(filled));
    // Writing through the raw pointer goes unnoticed by the image, so handing out the pointer has
    // to clear the mark.
    filled->writablePixels()[0] = 0;
    EXPECT_FALSE(opaqueOf(filled));
    // An opaque picture copied over the whole of an image makes it opaque.
    auto covered = Image::createImage(2, 1);
    // The source values 1 and 2 have alpha 0, but creating the picture without alpha makes them
    // opaque.
    covered->getGraphics()->drawImage(Image::createRGBImage({1, 2}, 2, 1, false), 0, 0, 0);
    EXPECT_TRUE(opaqueOf(covered));

    EXPECT_TRUE(opaqueOf(Image::createRGBImage({0x00123456, 0x7F000000}, 2, 1, false)));
    // With alpha kept, the mark depends on the values themselves: all 0xFF sets it, and a single
    // 0xFE in the next line is enough to prevent it.
    EXPECT_TRUE(opaqueOf(Image::createRGBImage({int32_t(0xFF123456), int32_t(0xFF000000)}, 2, 1, true)));
    EXPECT_FALSE(opaqueOf(Image::createRGBImage({int32_t(0xFF123456), int32_t(0xFE000000)}, 2, 1, true)));

    // Decoded pictures, on both roads.
    pngtest::PngSpec spec;
    spec.width = spec.height = 4;
    pngtest::Bytes rows;
    // Only pixel 9 differs, by one step of alpha, so a decoder that looks at just the first pixels
    // would set the mark wrongly.
    for (int i = 0; i < 16; ++i) rows.insert(rows.end(), {1, 2, 3, uint8_t(i == 9 ? 0xFE : 0xFF)});
    const pngtest::Bytes translucent = pngtest::writePng(spec, rows);
    for (bool browser : {false, true}) {
        FakeApplet page;
        Emulator::applet = browser ? &page : nullptr;
        const pngtest::Bytes opaque = grid4();
        EXPECT_TRUE(opaqueOf(Image::internalCreateImage(opaque, 0, int(opaque.size())))) << browser;
        EXPECT_FALSE(opaqueOf(Image::internalCreateImage(translucent, 0, int(translucent.size())))) << browser;
        // The applet is local to this pass of the loop, so the pointer is cleared before it is
        // destroyed.
        Emulator::applet = nullptr;
    }

    // The back buffer, filled white where the host makes it.
    testsupport::FakePresenter host;
    // This call creates the back buffer that the next line reads.
    host.emuInit();
    EXPECT_TRUE(Emulator::doubleBufferImg.load()->picture()->opaque);
}

TEST_F(ImageTest, GetRgbChecksItsRanges) {
    auto img = Image::createImage(4, 4);
    std::vector<int32_t> out(16);
    EXPECT_THROW(img->getRGB(out, 0, 4, 1, 0, 4, 4), lang::IndexOutOfBoundsException);   // outside the image
    // The last element written would be 1 + 3 * 4 + 3 = 16, one past the end of the 16 entries.
    EXPECT_THROW(img->getRGB(out, 1, 4, 0, 0, 4, 4), lang::IndexOutOfBoundsException);   // past the array
    EXPECT_THROW(img->getRGB(out, -1, 4, 0, 0, 2, 2), lang::IndexOutOfBoundsException);
    // The second row would start at -4. With offset 12, as below, the four rows start at 12, 8, 4
    // and 0 and all fit.
    EXPECT_THROW(img->getRGB(out, 0, -4, 0, 0, 2, 2), lang::IndexOutOfBoundsException);  // rows before 0
    EXPECT_NO_THROW(img->getRGB(out, 12, -4, 0, 0, 4, 4));                                // bottom-up
    // A width of 0 is accepted here, whereas Graphics::drawRGB refuses it.
    EXPECT_NO_THROW(img->getRGB(out, 0, 4, 0, 0, 0, 4));                                  // nothing
}

TEST_F(ImageTest, DecodedPicturesReadTransparentOutside) {
    auto img = Image::createImage(grid4(), 0, int(grid4().size()));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 4);
    // Filled with -1 so that an entry set to 0 can be told from one that was never written.
    std::vector<int32_t> out(16, -1);
    // Only the 2 x 2 corner starting at (2, 2) lies inside the picture. The same request on a
    // mutable image throws, as the test before this one shows.
    img->getRGB(out, 0, 4, 2, 2, 4, 4);
    const int32_t o = int32_t(0xFF000000);
    EXPECT_EQ(out, (std::vector<int32_t>{o | 0x22, o | 0x23, 0, 0, o | 0x32, o | 0x33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Decoded pictures draw onto the back buffer through getGraphics.
    EXPECT_EQ(img->getGraphics(), nullptr);
    auto back = Image::createImage(2, 2);
    // Until a back buffer context is stored, getGraphics on a decoded picture gives null.
    Emulator::doubleBufferGfx.store(back->getGraphics());
    auto g = img->getGraphics();
    ASSERT_EQ(g, Emulator::doubleBufferGfx.load());
    g->setColor(0x00FF00);
    g->fillRect(0, 0, 1, 1);
    // The fill lands on the back buffer, and the decoded picture keeps its own first pixel.
    EXPECT_EQ(rgbOf(*back)[0], int32_t(0xFF00FF00));
    EXPECT_EQ(rgbOf(*img)[0], o);
}

TEST_F(ImageTest, DecodedPicturesReadFullyTransparentPixelsAsZero) {
    // Magenta kept under alpha 0, a half-transparent and an opaque pixel.
    pngtest::PngSpec spec;
    spec.width = 3;
    const pngtest::Bytes png = pngtest::writePng(spec, {0xFF, 0, 0xFF, 0, 0x10, 0x20, 0x30, 0x80, 1, 2, 3, 0xFF});
    // The hidden magenta reads as 0, while the half-transparent pixel keeps its colour components
    // unscaled.
    const std::vector<int32_t> want = {0, int32_t(0x80102030), int32_t(0xFF010203)};
    FakeApplet page;
    for (bool browser : {false, true}) {
        Emulator::applet = browser ? &page : nullptr;
        auto img = Image::createImage(png, 0, int(png.size()));
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(rgbOf(*img), want) << (browser ? "browser" : "desktop");
    }
    Emulator::applet = nullptr;
    // Mutable and RGB images give back what they hold.
    auto rgb = Image::createRGBImage({int32_t(0x00FF00FF)}, 1, 1, true);
    EXPECT_EQ(rgbOf(*rgb), std::vector<int32_t>{0x00FF00FF});
}

TEST_F(ImageTest, DesktopRoadDecodesEveryKindOfPng) {
    // The nonzero idat values ask the writer for small data chunks, so the compressed stream has
    // to be joined across chunk borders.
    struct Kind {
        int colorType, bitDepth;
        bool interlaced;
        size_t idat;
        bool trns;
    };
    const Kind kinds[] = {{0, 1, false, 0, false},  {0, 2, true, 0, false},  {0, 4, false, 7, true},
                          {0, 8, true, 0, true},    {2, 8, false, 0, false}, {2, 8, true, 16, true},
                          {3, 1, false, 0, false},  {3, 2, false, 0, true},  {3, 4, true, 0, true},
                          {3, 8, false, 9, true},   {4, 8, true, 0, false},  {6, 8, false, 5, false},
                          {6, 8, true, 0, false}};
    for (const Kind& k : kinds) {
        pngtest::PngSpec spec;
        // 13 is not a multiple of 8, so rows of 1, 2 and 4 bit samples end inside a byte: 13
        // samples of 2 bits take 26 bits, stored in 4 bytes.
        spec.width = 13;
        spec.height = 7;
        spec.colorType = k.colorType;
        spec.bitDepth = k.bitDepth;
        spec.interlaced = k.interlaced;
        spec.idatSize = k.idat;
        if (k.colorType == 3) {
            // The palette has an entry for each value the bit depth can express, so random samples
            // cannot point past its end.
            for (int i = 0; i < (1 << k.bitDepth); ++i) spec.palette.insert(spec.palette.end(), {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3)});
            // Three alpha values are fewer than the palette entries of these kinds; PNG treats the
            // entries without one as opaque.
            if (k.trns) spec.paletteAlpha = {0, 128, 255};
        } else {
            spec.greyOrRgbKey = k.trns;
        }
        // The seed is derived from the kind, so a failure comes back with the same picture on the
        // next run.
        const pngtest::Bytes png = pngtest::writePng(spec, pngtest::randomRows(spec, uint32_t(k.colorType * 100 + k.bitDepth)));
        // A separate reader in the test kit supplies the expected pixels, so the decoder is not
        // checked against itself.
        const pngtest::Decoded want = pngtest::readPng(png);
        ASSERT_TRUE(want.ok) << want.error;
        auto img = Image::internalCreateImage(png, 0, int(png.size()));
        ASSERT_NE(img, nullptr) << k.colorType << "/" << k.bitDepth;
        std::vector<int32_t> got = rgbOf(*img);
        // getRGB reads fully transparent pixels as 0.
        std::vector<uint32_t> wanted = want.argb;
        for (uint32_t& p : wanted) p = (p >> 24) == 0 ? 0 : p;
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.end()), wanted) << k.colorType << "/" << k.bitDepth;
        // Uses the reader's unmodified pixels: the mark must be set exactly when each alpha is
        // 0xFF.
        EXPECT_EQ(img->picture()->opaque, std::all_of(want.argb.begin(), want.argb.end(), [](uint32_t p) {
                      return p >> 24 == 0xFF;
                  })) << k.colorType << "/" << k.bitDepth;
    }
    // 16-bit samples keep their high byte, with no gamma conversion.
    pngtest::PngSpec deep;
    deep.width = 2;
    deep.colorType = 2;
    deep.bitDepth = 16;
    auto img = Image::internalCreateImage(pngtest::writePng(deep, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00}), 0,
                                          0);
    EXPECT_EQ(img, nullptr);  // no bytes in the range
    const auto bytes = pngtest::writePng(deep, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00});
    img = Image::internalCreateImage(bytes, 0, int(bytes.size()));
    ASSERT_NE(img, nullptr);
    // 0x1234, 0x5678 and 0x9ABC become 12, 56 and 9A. In the second pixel 0x0001 becomes 00 rather
    // than being rounded up.
    EXPECT_EQ(rgbOf(*img), (std::vector<int32_t>{int32_t(0xFF12569A), int32_t(0xFFFF0080)}));
}

TEST_F(ImageTest, DesktopRoadRefusesBadBytesAndToleratesBadCrcs) {
    {
        LogCapture log;
        const lang::Bytes junk = {1, 2, 3, 4, 5};
        // Undecodable bytes are reported by a null result and a log line, not by an exception.
        EXPECT_EQ(Image::createImage(junk, 0, 5), nullptr);
        EXPECT_EQ(lines(log.take()), (std::vector<std::string>{"[EMU Image.createImage(byte[], offset, length)]",
                                                               "[EMU --- Image is null!!!]"}));
    }
    const pngtest::Bytes good = grid4();
    // Truncated.
    EXPECT_EQ(Image::internalCreateImage(good, 0, int(good.size()) / 2), nullptr);
    // A huge header.
    const pngtest::Bytes huge = pngtest::concat({pngtest::signature(), pngtest::ihdr(1 << 20, 1 << 20, 8, 6),
                                                 pngtest::chunk("IDAT", pngtest::zlibCompress({0, 0, 0, 0, 0})),
                                                 pngtest::chunk("IEND", {})});
    // The header announces 2^40 pixels over a few bytes of data, and the result is null, not an
    // exception.
    EXPECT_EQ(Image::internalCreateImage(huge, 0, int(huge.size())), nullptr);
    // Damaged CRCs on every chunk: decoded all the same.
    const pngtest::Bytes raw = {0, 0xFF, 0, 0, 0xFF};
    // The raw row is filter byte 0 followed by one opaque red RGBA pixel.
    const pngtest::Bytes crc = pngtest::concat({pngtest::signature(), spoiled(pngtest::ihdr(1, 1, 8, 6)),
                                                pngtest::chunk("IDAT", pngtest::zlibCompress(raw), true),
                                                pngtest::chunk("IEND", {}, true)});
    auto img = Image::internalCreateImage(crc, 0, int(crc.size()));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(rgbOf(*img)[0], int32_t(0xFFFF0000));
    // A range outside the array.
    EXPECT_THROW(Image::internalCreateImage(good, 4, int(good.size())), lang::IndexOutOfBoundsException);
    // A range that does not fit the array throws, unlike bad bytes inside a valid range, which
    // give null.
    EXPECT_THROW(Image::internalCreateImage(good, -1, 2), lang::IndexOutOfBoundsException);
    // The picture starting inside a larger array.
    pngtest::Bytes padded(good.size() + 3, 9);
    // Three filler bytes come first, so the signature is found only if reading starts at the given
    // offset.
    std::copy(good.begin(), good.end(), padded.begin() + 3);
    img = Image::internalCreateImage(padded, 3, int(good.size()));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getHeight(), 4);
}

TEST_F(ImageTest, BrowserRoadGivesAnEmptyImageForWhatItCannotDecode) {
    FakeApplet applet;
    Emulator::applet = &applet;
    {
        LogCapture log;
        const lang::Bytes junk = {1, 2, 3, 4, 5};
        auto img = Image::createImage(junk, 0, 5);
        // On this road the caller gets an image of size 0 x 0, and the log has no line about a
        // null image.
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->getWidth(), 0);
        EXPECT_EQ(img->getHeight(), 0);
        EXPECT_EQ(lines(log.take()), (std::vector<std::string>{"[EMU Image.createImage(byte[], offset, length)]"}));
    }
    pngtest::PngSpec spec;
    spec.width = 9;
    spec.height = 5;
    spec.idatSize = 10;
    const pngtest::Bytes split = pngtest::writePng(spec, pngtest::randomRows(spec, 3));
    // The test needs a picture whose data is split over several chunks; with a single chunk the
    // empty result below would not be expected.
    ASSERT_GT(pngtest::countChunks(split, "IDAT"), 1);
    auto empty = Image::internalCreateImage(split, 0, int(split.size()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getWidth(), 0);
    // An empty image has no picture behind it, so code that uses picture() has to allow for null.
    EXPECT_EQ(empty->picture(), nullptr);

    const pngtest::Bytes good = grid4();
    auto browser = Image::internalCreateImage(good, 0, int(good.size()));
    Emulator::applet = nullptr;
    auto desktop = Image::internalCreateImage(good, 0, int(good.size()));
    ASSERT_EQ(browser->getWidth(), 4);
    EXPECT_EQ(rgbOf(*browser), rgbOf(*desktop));
    // The same split bytes decode on the desktop road, so the refusal above belongs to the browser
    // road and not to the data.
    auto both = Image::internalCreateImage(split, 0, int(split.size()));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->getWidth(), 9);
}

TEST_F(ImageTest, NamedImagesComeOnlyFromTheProgramFolder) {
    testsupport::TempDir dir;
    host::setProgramFolderForTests(dir.path());
    const pngtest::Bytes good = grid4();
    testsupport::writeFile(dir.file("pic.png"), std::string(good.begin(), good.end()));
    testsupport::writeFile(dir.file("junk"), "not a picture");
    ::mkdir(dir.file("sub").c_str(), 0755);

    EXPECT_EQ(Image::_loadFile_("/pic.png"), good);
    // A name has to begin with a slash, even though the file exists.
    EXPECT_EQ(Image::_loadFile_("pic.png"), std::nullopt);
    // The folder sub exists, so this path would lead back to a real file; it is turned down all
    // the same.
    EXPECT_EQ(Image::_loadFile_("/sub/../pic.png"), std::nullopt);
    EXPECT_EQ(Image::_loadFile_("/../" + dir.path() + "/pic.png"), std::nullopt);
    // A folder is not a loadable file, and neither is the program folder itself.
    EXPECT_EQ(Image::_loadFile_("/sub"), std::nullopt);
    EXPECT_EQ(Image::_loadFile_("/"), std::nullopt);

    LogCapture log;
    auto img = Image::createImage(std::string("/pic.png"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 4);
    // A name that cannot be loaded throws, while a file that loads but cannot be decoded gives
    // null.
    EXPECT_THROW(Image::createImage(std::string("pic.png")), lang::IOException);
    EXPECT_THROW(Image::createImage(std::string("/..")), lang::IOException);
    EXPECT_EQ(Image::createImage(std::string("/junk")), nullptr);
    // The failing calls appear too, so the name is logged before the exception is thrown.
    EXPECT_EQ(lines(log.take()), (std::vector<std::string>{"[EMU Image.createImage(/pic.png)]", "[EMU Image.createImage(pic.png)]",
                                                           "[EMU Image.createImage(/..)]", "[EMU Image.createImage(/junk)]",
                                                           "[EMU --- Image is null!!!]"}));
}

TEST_F(ImageTest, UnbuiltCreatorsLogAndGiveNull) {
    LogCapture log;
    std::istringstream stream("x");
    auto src = Image::createImage(1, 1);
    EXPECT_EQ(Image::createImage(stream), nullptr);
    EXPECT_EQ(Image::createImage(src), nullptr);
    EXPECT_EQ(Image::createImage(src, 0, 0, 1, 1, 0), nullptr);
    // The position is still 0, so nothing was read from the caller's stream.
    EXPECT_EQ(stream.tellg(), 0);
    EXPECT_EQ(lines(log.take()),
              (std::vector<std::string>{"[EMU createImage(1x1)]", "[EMU Image.createImage(InputStream) TBD!!!]",
                                        "[EMU --- Image is null!!!]", "[EMU Image.createImage(Image) TBD!!!]",
                                        "[EMU --- Image is null!!!]", "[EMU Image.createImage(Image,i,i,i,i,i) TBD!!!]",
                                        "[EMU --- Image is null!!!]"}));
}

TEST(ImageThreads, NonBlockingImagesAreCompleteAfterTheWait) {
    const pngtest::Bytes good = grid4();
    const lang::Bytes junk = {1, 2, 3};
    std::vector<std::shared_ptr<Image>> images;
    // Even entries get the valid picture and odd ones the three junk bytes, so successes and
    // failures are in progress together.
    for (int i = 0; i < 8; ++i) images.push_back(Image::createImageNotBlocking(i % 2 ? junk : good, 0, i % 2 ? 3 : int(good.size())));
    // Sizes and pixels are read only after this returns, because decoding may still be running
    // before it.
    Image::waitForImages();
    for (int i = 0; i < 8; ++i) {
        // A failed background image reports -1, unlike the 0 of the browser road and the null of
        // the desktop road.
        EXPECT_EQ(images[size_t(i)]->getWidth(), i % 2 ? -1 : 4) << i;
        EXPECT_EQ(images[size_t(i)]->getHeight(), i % 2 ? -1 : 4) << i;
    }
    // Index 5 is (1, 1) in a picture 4 wide, so its blue byte is 0x11.
    EXPECT_EQ(rgbOf(*images[0])[5], int32_t(0xFF000011));
}
