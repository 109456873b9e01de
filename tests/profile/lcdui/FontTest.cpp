/*
 * Tests text measuring and drawing with bitmap font sets and with the outline font that replaces a
 * face whose files are unusable. A face is a PNG strip of glyphs plus a .cor file of six-byte
 * records saying where each glyph lies and how it is placed. The fixture writes such sets into a
 * temporary folder, makes it the working folder and resets the fonts, which then load again at the
 * next request. Files must therefore be in place before use() and the first getFont or
 * getDefaultFont. Most drawing tests render onto a small canvas and compare exact pixels.
 */
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "PngTestKit.h"
#include "TestSupport.h"
#include "host/Emulator.h"
#include "host/FileIO.h"
#include "profile/lcdui/Font.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"
#include "profile/lcdui/OutlineFont.h"
#include "profile/lcdui/Raster.h"

using host::Emulator;
using lcdui::Font;
using lcdui::Graphics;
using lcdui::Image;

namespace {

// A 16 x 8 strip: palette 0 transparent white, 1 black, 2 dark grey (both
// near black), 3 white. 'A' (3 x 4, black) at strip (0, 0); 'B' (4 x 5, grey)
// at (4, 0); columns 8.. are empty.
pngtest::Bytes strip(bool indexed = true) {
    // Each # is a glyph pixel. Those left of column 4 belong to 'A' and the rest to 'B', which is
    // how the loops below pick between black and grey.
    const char* art[8] = {".#..###.........", "#.#.#..#........", "###.###.........", "#.#.#..#........",
                          "....###.........", "................", "................", "................"};
    pngtest::PngSpec spec;
    spec.width = 16;
    spec.height = 8;
    pngtest::Bytes rows;
    if (indexed) {
        spec.colorType = 3;
        spec.palette = {255, 255, 255, 0, 0, 0, 10, 10, 10, 255, 255, 255};
        // One alpha value covers entry 0; PNG treats palette entries without one as opaque.
        spec.paletteAlpha = {0};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) rows.push_back(art[y][x] == '#' ? (x < 4 ? 1 : 2) : 0);
    } else {
        // The same picture as RGBA pixels, with no palette that could be recoloured.
        spec.colorType = 6;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t v = x < 4 ? 0 : 10;
                if (art[y][x] == '#') {
                    rows.insert(rows.end(), {v, v, v, 255});
                } else {
                    rows.insert(rows.end(), {255, 255, 255, 0});
                }
            }
    }
    return pngtest::writePng(spec, rows);
}

// Records for codes 32..71: the space (advance 2, font height 6), 'A' (with a
// horizontal offset of 5 that must be ignored), 'B'; no glyph otherwise.
pngtest::Bytes records() {
    // 40 records of six bytes, 240 in all. The zeros left in place give the other codes a width of
    // 0.
    pngtest::Bytes cor(40 * 6, 0);
    auto set = [&](int code, std::initializer_list<int> r) {
        int i = 0;
        // 'A' is code 65, so its record starts at (65 - 32) * 6 = 198. The last two values are the
        // glyph's place in the strip less 128: for 'B', 4 - 128 = -124 is stored as byte 132 and
        // reads back as 4 after adding 128 to the signed value.
        for (int v : r) cor[size_t((code - 32) * 6 + i++)] = uint8_t(v);
    };
    set(' ', {0, 0, 2, 6, 8 - 128, 0 - 128});
    set('A', {5, 1, 3, 4, 0 - 128, 0 - 128});
    set('B', {0, 0, 4, 5, 4 - 128, 0 - 128});
    return cor;
}

// The stems of the file names; install compares skipCor against them.
const char* kFaces[6] = {"small_plain", "small_bold", "medium_plain", "medium_bold", "large_plain", "large_bold"};

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        // The second place where font files are looked for. No test puts anything there, so it
        // matters just for the messages about missing files.
        host::setProgramFolderForTests(resources.path());
        Emulator::emuHandsetFont = "NK-TEST";
    }
    void TearDown() override {
        // Ends the stay in the work folder before that folder goes, which happens with the
        // fixture's members after TearDown.
        chdir.reset();
        Font::resetForTests();
        host::setProgramFolderForTests("");
        Emulator::resetForTests();
    }
    // Writes the files of the named faces (all six by default) into the
    // working folder and starts the fonts over.
    void install(std::vector<std::string> skipCor = {}) {
        const std::string dir = work.file("LumivoxEmuFonts");
        ::mkdir(dir.c_str(), 0755);
        ::mkdir((dir + "/NK-TEST").c_str(), 0755);
        for (const char* face : kFaces) {
            const auto png = strip(), cor = records();
            testsupport::writeFile(dir + "/NK-TEST/" + face + ".png", std::string(png.begin(), png.end()));
            // A face named in skipCor gets its strip but no records.
            if (std::find(skipCor.begin(), skipCor.end(), face) == skipCor.end()) {
                testsupport::writeFile(dir + "/NK-TEST/" + face + ".cor", std::string(cor.begin(), cor.end()));
            }
        }
        use();
    }
    // Replaces one file of an installed set, so install must have made the folder first. Faces
    // already loaded do not notice until use() resets them.
    void write(const std::string& name, const pngtest::Bytes& bytes) {
        testsupport::writeFile(work.file("LumivoxEmuFonts/NK-TEST/" + name), std::string(bytes.begin(), bytes.end()));
    }
    void use() {
        // Needed before the assignment: the new ScopedChdir would otherwise be constructed while
        // the old one lives, and the old one's return to its former folder would then undo the
        // change.
        chdir.reset();
        chdir = std::make_unique<testsupport::ScopedChdir>(work.path());
        Font::resetForTests();
    }

    testsupport::TempDir work, resources;
    std::unique_ptr<testsupport::ScopedChdir> chdir;
};

std::shared_ptr<host::HostImage> canvas(int w, int h) {
    auto c = std::make_shared<host::HostImage>();
    c->width = w;
    c->height = h;
    // Zero is fully transparent, so a pixel that no glyph touched can be told from one drawn in
    // opaque black.
    c->pixels.assign(size_t(w) * size_t(h), 0);
    return c;
}

// Turns the picture into rows of letters: k is opaque black, g the dark grey of 'B', r red, a dot
// an untouched pixel and ? any other value.
std::vector<std::string> mask(const host::HostImage& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.height; ++y) {
        std::string r;
        for (int x = 0; x < s.width; ++x) {
            const uint32_t p = s.pixels[size_t(y * s.width + x)];
            r += p == 0 ? '.' : p == 0xFF000000u ? 'k' : p == 0xFF0A0A0Au ? 'g' : p == 0xFFFF0000u ? 'r' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

using Rows = std::vector<std::string>;

}  // namespace

TEST_F(FontTest, WithoutFilesTheOutlineMetricsApply) {
    use();
    Font* f = Font::getDefaultFont();
    EXPECT_FALSE(f->isBitmap());
    EXPECT_EQ(f->charWidth(u'A'), 12);
    // Three characters at 12 each, whereas stringWidth below counts 8 for each: 24 for the same
    // text.
    EXPECT_EQ(f->charsWidth(u"ABC", 0, 3), 36);
    EXPECT_EQ(f->stringWidth(u"ABC"), 24);
    EXPECT_EQ(f->stringWidth(std::nullopt), 0);
    EXPECT_EQ(f->getHeight(), 12);
    EXPECT_EQ(f->getBaselinePosition(), 0);
    // Offset 1 and length 3 pick "ell", measured the way stringWidth does it.
    EXPECT_EQ(f->substringWidth(u"Hello", 1, 3), f->stringWidth(u"ell"));
    // Offset 1 plus length 2 reaches past the two characters.
    EXPECT_THROW(f->charsWidth(u"AB", 1, 2), lang::IndexOutOfBoundsException);
    EXPECT_THROW(f->substringWidth(u"AB", -1, 1), lang::IndexOutOfBoundsException);
}

TEST_F(FontTest, FontsByStyleAndSize) {
    use();
    // Fonts are shared objects, so equal pointers mean the same face. An italic request gives
    // small plain, even at medium size.
    EXPECT_EQ(Font::getFont(Font::FACE_PROPORTIONAL, Font::STYLE_ITALIC, Font::SIZE_MEDIUM),
              Font::getFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_SMALL));
    // The requested face makes no difference: monospace gives the same object as system.
    Font* largeBold = Font::getFont(Font::FACE_MONOSPACE, Font::STYLE_BOLD, Font::SIZE_LARGE);
    EXPECT_EQ(largeBold, Font::getFont(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_LARGE));
    EXPECT_EQ(largeBold->getSize(), Font::SIZE_LARGE);
    EXPECT_EQ(largeBold->getFace(), Font::FACE_SYSTEM);
    EXPECT_EQ(Font::getFont(Font::FONT_INPUT_TEXT), Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_MEDIUM));
    EXPECT_EQ(Font::getFont(Font::FONT_STATIC_TEXT), Font::getDefaultFont());
    Font* smallBold = Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_SMALL);
    EXPECT_TRUE(smallBold->isBold());
    EXPECT_FALSE(smallBold->isPlain());
    EXPECT_FALSE(smallBold->isItalic() || smallBold->isUnderlined());
    EXPECT_EQ(smallBold->getSize(), 8);
    EXPECT_TRUE(Font::getDefaultFont()->isPlain());
    EXPECT_EQ(Font::getDefaultFont()->getStyle(), 0);
}

TEST_F(FontTest, BitmapMetricsComeFromTheRecords) {
    install();
    Font* f = Font::getDefaultFont();
    ASSERT_TRUE(f->isBitmap());
    // Taken from the height in the space's record.
    EXPECT_EQ(f->getHeight(), 6);
    EXPECT_EQ(f->charWidth(u'A'), 3);
    EXPECT_EQ(f->charWidth(u'z'), 0);  // past the last record
    EXPECT_EQ(f->charWidth(u'\t'), 0);  // before the first
    // 'A' 3, space 2 and 'B' 4 make 9. In the next line the newline and the tab lie before the
    // first record and add nothing, which leaves 3 + 4 = 7.
    EXPECT_EQ(f->stringWidth(u"A B"), 9);
    EXPECT_EQ(f->stringWidth(u"A\nB\t"), 7);
    EXPECT_EQ(f->charsWidth(u"xAB", 1, 2), 7);
    EXPECT_EQ(f->substringWidth(u"BAB", 1, 2), 7);
    EXPECT_EQ(f->getBaselinePosition(), 0);
}

TEST_F(FontTest, GlyphsAreDrawnExactlyThroughTheClip) {
    install();
    Font* f = Font::getDefaultFont();
    auto c = canvas(22, 12);
    lcdui::Raster r(c);
    r.translate(1, 1);
    // Given in translated coordinates, so -1 is the canvas's edge and the clip covers all of it.
    r.setClip(-1, -1, 100, 100);
    const auto before = r.clip();
    // (9, 4) is the canvas's (10, 5). 'A' starts at x 10 and, by its vertical offset of 1, at y 6.
    // 'B' follows at 10 + 3 + 2 = 15, y 5. The tab draws nothing.
    f->drawString(r, u"A B\t", 9, 4, 0);
    // Drawing limits each glyph to its own box, but the caller must get the clip back as it was.
    EXPECT_EQ(r.clip(), before);
    EXPECT_EQ(mask(*c), (Rows{"......................", "......................", "......................",
                              "......................", "......................", "...............ggg....",
                              "...........k...g..g...", "..........k.k..ggg....", "..........kkk..g..g...",
                              "..........k.k..ggg....", "......................", "......................"}));
    // An outer clip cuts glyphs; the glyph boxes never show the neighbouring strip.
    auto d = canvas(22, 12);
    lcdui::Raster rd(d);
    rd.setClip(0, 0, 12, 12);
    // 'A' covers columns 10 to 12 and loses the last one to the clip, so its full row shows two
    // pixels. 'B' would start at column 13 and disappears.
    f->drawString(rd, u"AB", 10, 5, 0);
    EXPECT_EQ(mask(*d)[6], "...........k..........");
    EXPECT_EQ(mask(*d)[8], "..........kk..........");
    EXPECT_EQ(rd.clip(), (lcdui::Raster::Clip{0, 0, 12, 12}));
}

TEST_F(FontTest, CoordinatesAtTheEndOfTheIntRangeWrap) {
    // Without its records the small plain face uses the outline font, so both ways of drawing are
    // exercised.
    install({"small_plain"});
    auto c = canvas(8, 8);
    lcdui::Raster r(c);
    const int edge = std::numeric_limits<int>::max() - 1;
    Font::getDefaultFont()->drawString(r, u"AB", edge, edge, 0);  // glyph boxes past the edge wrap off the canvas
    Font::getFont(0, 0, Font::SIZE_SMALL)->drawString(r, u"AB", 0, edge, 0);  // outline baseline y + 12 wraps
    // The vertical offset of 127 takes edge past the int range, and the strip position, 127 + 128
    // = 255, lies outside the 16 x 8 strip.
    pngtest::Bytes record = {0, 127, 3, 4, 127, 127};
    Font::spriteDraw(r, *host::decodeImage(strip()), edge, edge, 0, record);
    EXPECT_EQ(c->pixels, std::vector<uint32_t>(64, 0));
}

TEST_F(FontTest, MissingRecordsDoNotShiftOtherFaces) {
    install({"small_plain"});
    Font* small = Font::getFont(0, 0, Font::SIZE_SMALL);
    EXPECT_FALSE(small->isBitmap());  // no records: the outline font
    EXPECT_EQ(small->getHeight(), 12);
    Font* medium = Font::getDefaultFont();
    auto c = canvas(8, 8);
    lcdui::Raster r(c);
    medium->drawString(r, u"A", 0, 0, 0);
    // The medium face still draws with its own records, one row down because of the vertical
    // offset of 1.
    EXPECT_EQ(mask(*c)[1], ".k......");
}

TEST_F(FontTest, AFaceNeedsAStripThatDecodesAndAWholeRecord) {
    install();
    // Three bytes are no PNG, and the four written next are less than one six-byte record.
    write("medium_bold.png", {1, 2, 3});
    write("large_plain.cor", {0, 0, 2, 6});
    use();
    EXPECT_FALSE(Font::getFont(0, Font::STYLE_BOLD, 0)->isBitmap());
    EXPECT_EQ(Font::getFont(0, Font::STYLE_BOLD, 0)->getHeight(), 12);
    EXPECT_FALSE(Font::getFont(0, 0, Font::SIZE_LARGE)->isBitmap());
    // Its files were left alone, so the two failures stay with their own faces.
    EXPECT_TRUE(Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_LARGE)->isBitmap());
}

// Each damaged or missing font file, with the line that names it on
// standard error (the strip that does not decode also gives the host's own
// lines: its trace and "Error leyendo data Imagen").
TEST_F(FontTest, DamagedFontFilesAreNamedWithWhatIsWrong) {
    const std::string set = "LumivoxEmuFonts/NK-TEST";
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string line;  // {work} and {res} stand for the two folders
        bool decodes = true;
    };
    // The damage functions refer to these by reference, so they are declared ahead of the table.
    // In the last case 238 bytes hold 39 whole records (234 bytes) and four bytes of the 40th.
    const pngtest::Bytes whole = strip(), cor = records();
    const Case cases[] = {
        {"the folder missing", [] {},
         "Font folder " + set + " is missing (neither in the working folder nor at {res}/" + set +
             "): every face is drawn in the outline font"},
        {"a strip missing", [&] { std::remove((work.path() + "/" + set + "/small_bold.png").c_str()); },
         "Font file " + set + "/small_bold.png is missing (neither in the working folder nor at {res}/" + set +
             "/small_bold.png): the small bold face is drawn in the outline font"},
        {"records missing", [&] { std::remove((work.path() + "/" + set + "/large_bold.cor").c_str()); },
         "Font file " + set + "/large_bold.cor is missing (neither in the working folder nor at {res}/" + set +
             "/large_bold.cor): the large bold face is drawn in the outline font"},
        {"a strip cut", [&] { write("medium_bold.png", pngtest::Bytes(whole.begin(), whole.begin() + 60)); },
         "Font file {work}/" + set + "/medium_bold.png does not decode as a PNG picture: the medium bold face is "
         "drawn in the outline font",
         false},
        {"records shorter than one", [&] { write("large_plain.cor", {0, 0, 2, 6}); },
         "Font file {work}/" + set + "/large_plain.cor is 4 bytes, not one whole glyph record: the large plain face "
         "is drawn in the outline font"},
        {"records cut", [&] { write("small_plain.cor", pngtest::Bytes(cor.begin(), cor.end() - 2)); },
         "Font file {work}/" + set + "/small_plain.cor ends inside glyph record 40 (238 bytes): the small plain face "
         "goes without that record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This case relies on being the first in the table: once install has run, the folder
        // exists for the rest of the test.
        if (std::string(c.what) == "the folder missing") {
            use();
        } else {
            // Writes the whole set again, which repairs what the case before damaged. The use()
            // after the damage makes the fonts load the changed files.
            install();
            c.damage();
            use();
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // This first request after the reset loads the set, so it also brings the messages about
        // faces other than the default.
        Font::getDefaultFont();
        const std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        std::string line = c.line;
        // The work folder is written as the system reports the current folder, which can differ
        // from the path it was made with when that contains a symbolic link.
        for (const auto& [key, folder] : {std::pair<std::string, std::string>{"{work}", std::filesystem::current_path()},
                                          {"{res}", resources.path()}})
            if (const size_t at = line.find(key); at != std::string::npos) line.replace(at, key.size(), folder);
        if (!c.decodes) {
            // The host's trace first.
            EXPECT_EQ(err.rfind("Exception: ", 0), 0u) << err;
            // Drops the trace's line, so that what is left can be compared in full.
            err = err.substr(err.find('\n') + 1);
        }
        // An exact match, so a message about any undamaged face would fail the test as well.
        EXPECT_EQ(err, line + "\n");
        EXPECT_EQ(out, c.decodes ? "" : "Error leyendo data Imagen\n");
    }
}

TEST_F(FontTest, TintedStripsAreCachedInSixteenSlots) {
    install();
    Font* f = Font::getDefaultFont();
    auto c = canvas(8, 8);
    lcdui::Raster r(c);
    f->drawString(r, u"A", 0, 0, 0);  // black: the untinted strip, no recolouring
    EXPECT_EQ(f->cacheLast(), 0);
    // Black took slot 0, so the first 15 colours fill slots 1 to 15. The 16th goes to slot 0 and
    // pushes black out, and the 17th goes to slot 1 over the first colour, 0x100000.
    for (int i = 0; i < 17; ++i) {
        const int colour = 0x100000 * (i + 1);
        f->drawString(r, u"A", 0, 0, colour);
        const int slot = (i + 1) % 16;
        EXPECT_EQ(f->cacheLast(), slot) << i;
        EXPECT_EQ(f->cacheColor(slot), colour) << i;
        EXPECT_TRUE(f->cacheFilled(slot));
        // The masking matters for the last two: 0x1000000 and 0x1100000 do not fit in 24 bits and
        // are drawn by their low 24, as 0x000000 and 0x100000.
        EXPECT_EQ(c->pixels[1 * 8 + 1], 0xFF000000u | uint32_t(colour & 0xFFFFFF)) << i;
    }
    // A colour still cached is reused; black was pushed out and is tinted again.
    f->drawString(r, u"A", 0, 0, 0x300000);
    // 0x300000 still sits in slot 3, so the last slot filled remains 1.
    EXPECT_EQ(f->cacheLast(), 1);
    f->drawString(r, u"A", 0, 0, 0);
    EXPECT_EQ(f->cacheLast(), 2);
    EXPECT_EQ(c->pixels[1 * 8 + 1], 0xFF000000u);
}

TEST_F(FontTest, TextColourKeysTheCacheByAllItsBits) {
    install();
    auto img = Image::createImage(8, 8);
    auto g = img->getGraphics();
    g->setColor(0x12FF0000);
    g->drawString(u"AB", 0, 0, Graphics::TOP | Graphics::LEFT);
    Font* f = Font::getDefaultFont();
    // The top byte 0x12 stays in the key although the pixels come out as opaque red.
    EXPECT_EQ(f->cacheColor(f->cacheLast()), 0x12FF0000);
    // Row 2 holds the second row of 'A', "r.r", and from column 3 the third row of 'B', "rrr". 'B'
    // was grey in the strip, so both near-black entries take the text's colour.
    EXPECT_EQ(mask(host::HostImage{8, 8, std::vector<uint32_t>(img->pixels(), img->pixels() + 64)})[2], "r.rrrr..");
}

TEST_F(FontTest, TwoColourStripsTakeTheDrawingColour) {
    // The shape of the sample font sets: palette {white, black}, index 0
    // transparent, glyph pixels index 1. White text turns both entries white.
    install();
    pngtest::PngSpec spec;
    spec.width = 16;
    spec.height = 8;
    spec.colorType = 3;
    spec.palette = {255, 255, 255, 0, 0, 0};
    spec.paletteAlpha = {0};
    pngtest::Bytes rows(16 * 8, 0);
    rows[1] = rows[16] = rows[18] = 1;  // part of 'A': (1, 0), (0, 1), (2, 1)
    write("medium_plain.png", pngtest::writePng(spec, rows));
    use();
    auto img = Image::createImage(8, 8);
    auto g = img->getGraphics();
    for (int colour : {0xFFFFFF, 0xFF0000, 0x000000}) {
        // A mid grey backdrop differs from all three text colours, so a missing pixel shows in
        // each round.
        g->setColor(0x808080);
        g->fillRect(0, 0, 8, 8);
        g->setColor(colour);
        g->drawString(u"A", 0, 0, Graphics::TOP | Graphics::LEFT);
        const uint32_t* p = img->pixels();
        // The strip's (1, 0) lands on (1, 1) and its (0, 1) on (0, 2), because 'A' is drawn one
        // row down.
        EXPECT_EQ(p[1 * 8 + 1], 0xFF000000u | uint32_t(colour)) << std::hex << colour;
        EXPECT_EQ(p[2 * 8 + 0], 0xFF000000u | uint32_t(colour)) << std::hex << colour;
        EXPECT_EQ(p[1 * 8 + 0], 0xFF808080u) << std::hex << colour;  // index 0 stays transparent
        EXPECT_EQ(p[2 * 8 + 1], 0xFF808080u) << std::hex << colour;
    }
}

TEST_F(FontTest, AStripThatCannotBeTintedDrawsUntinted) {
    install();
    write("medium_plain.png", strip(false));  // no palette to recolour
    use();
    Font* f = Font::getDefaultFont();
    ASSERT_TRUE(f->isBitmap());
    auto c = canvas(8, 8);
    lcdui::Raster r(c);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    f->drawString(r, u"A", 0, 0, 0xFF0000);
    // The first attempt may report its failure; that output is caught and not compared here.
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // Red was asked for, but the glyph keeps the strip's black.
    EXPECT_EQ(c->pixels[1 * 8 + 1], 0xFF000000u);
    EXPECT_TRUE(f->isBitmap());
    EXPECT_EQ(f->getHeight(), 6);
    EXPECT_EQ(f->charWidth(u'A'), 3);
    // The failure is remembered by colour: the next texts in it are neither
    // decoded again nor reported again, and take no further slot.
    const int last = f->cacheLast();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Same colour as the attempt that failed.
    for (int i = 0; i < 3; ++i) f->drawString(r, u"A", 0, 0, 0xFF0000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(f->cacheLast(), last);
    EXPECT_EQ(c->pixels[1 * 8 + 1], 0xFF000000u);
}

TEST_F(FontTest, OutlineFallbackDrawsOnTheBaselineTwelveBelow) {
    use();
    // The fallback needs a font file from the machine, so the test is skipped where none is found.
    if (!lcdui::OutlineFont::shared()) GTEST_SKIP() << "no outline font installed";
    auto img = Image::createImage(40, 30);
    auto g = img->getGraphics();
    g->setColor(0xFFFFFF);
    g->setFont(Font::getDefaultFont());
    g->drawString(u"H", 5, 3, 0);
    // Both start outside the rows 0 to 29. If nothing is drawn, bottom stays -1 and the check on
    // the baseline fails.
    int top = 99, bottom = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (img->pixels()[y * 40 + x]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(bottom, 3 + 12 - 1);  // 'H' sits on the baseline
    EXPECT_GE(top, 3);
}

TEST(OutlineFont, NoFontFileMeansNoFont) {
    std::string why;
    EXPECT_EQ(lcdui::OutlineFont::load({"/nonexistent/a.ttf", "/nonexistent/b.ttf"}, why), nullptr);
    // The reason names the last file tried, which shows that the search went on past the first.
    EXPECT_NE(why.find("/nonexistent/b.ttf"), std::string::npos);
    auto c = canvas(4, 4);
    lcdui::Raster r(c);
    // With no font, text leaves the canvas as it was instead of failing.
    r.setFont(nullptr);
    r.drawString(u"AB", 0, 3);
    EXPECT_EQ(c->pixels, std::vector<uint32_t>(16, 0));
}

TEST(OutlineFont, GlyphsComeFromTheFirstFileThatLoads) {
    std::string why;
    // The first path does not exist, so load must go on to the second. On a machine without that
    // file the test is skipped with load's own reason.
    auto f = lcdui::OutlineFont::load({"/nonexistent/a.ttf", lcdui::OutlineFont::defaultFiles().back()}, why);
    if (!f) GTEST_SKIP() << why;
    EXPECT_EQ(f->file(), lcdui::OutlineFont::defaultFiles().back());
    EXPECT_GT(f->width(u"AB"), f->width(u"A"));
    EXPECT_EQ(f->width(u""), 0);
}
