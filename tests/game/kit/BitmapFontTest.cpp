#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ByteWriter.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/KitErrors.h"
#include "profile/lcdui/Font.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

using kit::BitmapFont;
using kit::DataInput;
using lcdui::Graphics;
using lcdui::Image;

namespace {

struct Glyph {
    int32_t x, y, width, height, top;
};
struct GlyphRun {
    char16_t first;
    std::vector<Glyph> glyphs;
};

// A glyph description; count < 0 writes the sum of the runs.
lang::Bytes description(int32_t spacing, int32_t ascent, int32_t descent, const std::vector<GlyphRun>& runs,
                        int32_t count = -1) {
    int32_t n = 0;
    for (const GlyphRun& r : runs) n += int32_t(r.glyphs.size());
    content::ByteWriter w;
    w.s16(count < 0 ? n : count).s8(spacing).s8(ascent).s8(descent);
    for (const GlyphRun& r : runs) {
        w.u8(int32_t(r.glyphs.size())).u16(r.first);
        for (const Glyph& g : r.glyphs) w.u8(g.x).s16(g.y).s8(g.width).s8(g.height).s8(g.top);
    }
    return w.take();
}

DataInput input(lang::Bytes bytes) { return DataInput(std::make_shared<const lang::Bytes>(std::move(bytes))); }

std::shared_ptr<Image> blankSheet() { return Image::createImage(8, 8); }

BitmapFont sheetFont(int32_t spacing, const std::vector<GlyphRun>& runs, std::shared_ptr<Image> sheet = blankSheet()) {
    return BitmapFont(std::move(sheet), input(description(spacing, 3, 1, runs)), nullptr, 0, 0);
}

constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;

// The picture as rows of letters: R, G, B, '.' for white, '?' otherwise.
std::vector<std::string> picture(const Image& image) {
    std::vector<std::string> rows;
    const uint32_t* px = image.pixels();
    for (int y = 0; y < image.getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.getWidth(); ++x) {
            const uint32_t p = px[y * image.getWidth() + x];
            row += p == RED ? 'R' : p == GREEN ? 'G' : p == BLUE ? 'B' : p == WHITE ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::shared_ptr<Image> whiteImage(int w, int h) {
    auto image = Image::createImage(w, h);
    std::fill(image->writablePixels(), image->writablePixels() + w * h, WHITE);
    return image;
}

// The image's Graphics with its clip set to the whole image: the clip that
// a sheet font reads starts empty in a new Graphics.
std::shared_ptr<Graphics> graphicsOf(Image& image) {
    auto g = image.getGraphics();
    g->setClip(0, 0, image.getWidth(), image.getHeight());
    return g;
}

// Sheet of 8 x 4: columns 0-2 red ('A'), 3-4 green ('B'), 5-7 and row 3
// blue, which no glyph box reaches.
std::shared_ptr<Image> fixtureSheet() {
    auto sheet = Image::createImage(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) sheet->writablePixels()[y * 8 + x] = (x >= 5 || y == 3) ? BLUE : x < 3 ? RED : GREEN;
    return sheet;
}

// 'A' 3 wide, 'B' 2 wide, both 3 high reaching 3 above the baseline; space
// 2 wide; spacing 1, ascent 3, descent 1.
BitmapFont fixtureFont() {
    return BitmapFont(fixtureSheet(),
                      input(description(1, 3, 1,
                                        {{u' ', {{5, 0, 2, 0, 0}}},
                                         {u'A', {{0, 0, 3, 3, 3}, {3, 0, 2, 3, 3}}}})),
                      nullptr, 0, 0);
}

}  // namespace

TEST(BitmapFontTable, SizesAndHash) {
    const std::pair<int32_t, int32_t> sizes[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {6, 8}, {96, 128}, {100, 256}};
    for (auto [n, t] : sizes) EXPECT_EQ(BitmapFont::tableSize(n), t) << n;
    EXPECT_EQ(BitmapFont::glyphHash(u' '), 0x4D0A354);
    // 32-bit wrap for the top characters.
    EXPECT_EQ(BitmapFont::glyphHash(0xFFFF), int32_t(uint32_t(0xFFFF + 0x1234) * uint32_t(0xFFFF + 0x4321)));

    std::vector<GlyphRun> runs;
    for (int32_t i = 0; i < 100; ++i) runs.push_back({char16_t(0x100 + 7 * i), {{i, 0, 1, 1, 1}}});
    BitmapFont font = sheetFont(0, runs);
    ASSERT_EQ(font.glyphTable.size(), 256u);
    // First read, last index: every character finds its own glyph.
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t index = font.glyphIndex(char16_t(0x100 + 7 * i));
        ASSERT_EQ(index, 99 - i);
        EXPECT_EQ(font.glyphX[size_t(index)], i);
    }
    EXPECT_EQ(font.glyphIndex(u'x'), -1);
    EXPECT_EQ(font.charWidth(u'x'), 0);
}

TEST(BitmapFontTable, LookUps) {
    // Runs: 'a' twice (the first read is found), U+0000 read last (index 0).
    BitmapFont font = sheetFont(0, {{u'a', {{1, 0, 4, 1, 1}}}, {u'a', {{2, 0, 5, 1, 1}}}, {u' ', {{3, 0, 6, 1, 1}}},
                                    {0, {{4, 0, 7, 1, 1}}}});
    EXPECT_EQ(font.glyphIndex(u'a'), 3);
    EXPECT_EQ(font.glyphX[3], 1);
    EXPECT_EQ(font.charWidth(u'a'), 4);
    // U+0000 at index 0 reads as an empty slot: no glyph of its own, the
    // space's in measuring.
    EXPECT_EQ(font.charWidth(0), 0);
    EXPECT_EQ(font.glyphIndex(0), font.glyphIndex(u' '));
    EXPECT_EQ(font.glyphIndex(u'z'), 1);
    EXPECT_EQ(font.charWidth(u'z'), 0);

    // Read first, U+0000 gets a non-zero index, and its entry is found.
    BitmapFont zeroFirst = sheetFont(0, {{0, {{4, 0, 7, 1, 1}}}, {u'a', {{1, 0, 4, 1, 1}}}});
    EXPECT_EQ(zeroFirst.glyphIndex(0), 1);
    EXPECT_EQ(zeroFirst.charWidth(0), 7);

    BitmapFont none = sheetFont(0, {});
    EXPECT_EQ(none.glyphTable.size(), 1u);
    for (char16_t c : {u' ', u'a', char16_t(0)}) EXPECT_EQ(none.glyphIndex(c), -1);
    EXPECT_EQ(none.stringWidth(u"abc"), 0);
}

TEST(BitmapFontTable, BadDescriptions) {
    const lang::Bytes good = description(0, 3, 1, {{u'a', {{0, 0, 1, 1, 1}, {1, 0, 1, 1, 1}}}});
    // Cut inside the last record, and where a run length is due.
    lang::Bytes cut(good.begin(), good.end() - 1);
    EXPECT_THROW(BitmapFont(blankSheet(), input(cut), nullptr, 0, 0), lang::IOException);
    lang::Bytes noRun = description(0, 3, 1, {{u'a', {{0, 0, 1, 1, 1}}}}, 2);
    EXPECT_THROW(BitmapFont(blankSheet(), input(noRun), nullptr, 0, 0), lang::IOException);
    // A run of two with one glyph left.
    lang::Bytes over = description(0, 3, 1, {{u'a', {{0, 0, 1, 1, 1}, {1, 0, 1, 1, 1}}}}, 1);
    EXPECT_THROW(BitmapFont(blankSheet(), input(over), nullptr, 0, 0), lang::IndexOutOfBoundsException);
    lang::Bytes negative = description(0, 3, 1, {}, 0x8000);
    EXPECT_THROW(BitmapFont(blankSheet(), input(negative), nullptr, 0, 0), kit::ResourceFormatException);
    EXPECT_THROW(BitmapFont(blankSheet(), std::nullopt, nullptr, 0, 0), lang::NullPointerException);
    // Bytes after the last record are left alone.
    lang::Bytes tail = good;
    tail.push_back(0x7F);
    EXPECT_NO_THROW(BitmapFont(blankSheet(), input(tail), nullptr, 0, 0));
}

TEST(BitmapFontMeasure, Widths) {
    const std::vector<GlyphRun> runs = {{u'a', {{0, 0, 5, 1, 1}, {0, 0, 6, 1, 1}}}};
    struct Case {
        int32_t spacing;
        std::u16string text;
        int32_t width;
    };
    const Case cases[] = {
        {2, u"ab", 15}, {-1, u"ab", 10}, {0, u"", 0}, {3, u"", 0}, {-2, u"", 2}, {-1, u"a", 5}, {1, u"aab", 19},
    };
    for (const Case& c : cases) {
        BitmapFont font = sheetFont(c.spacing, runs);
        EXPECT_EQ(font.stringWidth(c.text), c.width) << c.spacing << " " << c.text.size();
    }
    EXPECT_EQ(sheetFont(2, runs).stringWidth(std::nullopt), 0);
    EXPECT_EQ(sheetFont(2, runs).getHeight(), 4);
    // A character's width is its glyph's advance with the spacing, whatever
    // its glyph index ('b' is index 0).
    for (int32_t spacing : {2, -1}) {
        BitmapFont font = sheetFont(spacing, runs);
        EXPECT_EQ(font.charWidth(u'a'), 5 + spacing);
        EXPECT_EQ(font.charWidth(u'b'), 6 + spacing);
    }
}

TEST(BitmapFontMeasure, SpaceFallback) {
    BitmapFont withSpace = sheetFont(1, {{u' ', {{0, 0, 4, 1, 1}}}, {u'a', {{0, 0, 2, 1, 1}}}});
    EXPECT_EQ(withSpace.stringWidth(u"a?"), (2 + 1) + (4 + 1));
    // No glyph and no space glyph: nothing at all.
    BitmapFont noSpace = sheetFont(1, {{u'a', {{0, 0, 2, 1, 1}}}});
    EXPECT_EQ(noSpace.glyphIndex(u'?'), -1);
    EXPECT_EQ(noSpace.stringWidth(u"a??"), 3);
    EXPECT_EQ(noSpace.stringWidth(u"?"), 0);
}

TEST(BitmapFontDraw, ExactPixels) {
    BitmapFont font = fixtureFont();
    auto target = whiteImage(16, 6);
    auto g = graphicsOf(*target);
    font.drawString(*g, u"AB A", 1, 1, Graphics::TOP | Graphics::LEFT);
    const std::vector<std::string> expected = {
        "................",  //
        ".RRR.GG....RRR..",  //
        ".RRR.GG....RRR..",  //
        ".RRR.GG....RRR..",  //
        "................",  //
        "................",
    };
    EXPECT_EQ(picture(*target), expected);
}

TEST(BitmapFontDraw, ClipPerGlyphAndRestored) {
    BitmapFont font = fixtureFont();
    auto target = whiteImage(16, 6);
    auto g = graphicsOf(*target);
    g->setClip(2, 2, 10, 3);
    font.drawString(*g, u"AB A", 1, 1, Graphics::TOP | Graphics::LEFT);
    const std::vector<std::string> expected = {
        "................",  //
        "................",  //
        "..RR.GG....R....",  //
        "..RR.GG....R....",  //
        "................",  //
        "................",
    };
    EXPECT_EQ(picture(*target), expected);
    EXPECT_EQ(g->getClipX(), 2);
    EXPECT_EQ(g->getClipY(), 2);
    EXPECT_EQ(g->getClipWidth(), 10);
    EXPECT_EQ(g->getClipHeight(), 3);

    // Wholly outside the clip: nothing drawn, the clip unchanged.
    auto other = whiteImage(16, 6);
    auto g2 = graphicsOf(*other);
    g2->setClip(10, 0, 6, 6);
    font.drawString(*g2, u"A", 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(picture(*other), picture(*whiteImage(16, 6)));
    EXPECT_EQ(g2->getClipX(), 10);
    EXPECT_EQ(g2->getClipWidth(), 6);
    EXPECT_EQ(g2->getClipHeight(), 6);
}

TEST(BitmapFontDraw, MissingGlyphs) {
    // '?' draws the space glyph's box; the space itself draws nothing.
    BitmapFont font(fixtureSheet(), input(description(0, 3, 1, {{u' ', {{0, 0, 2, 2, 3}}}, {u'B', {{3, 0, 2, 3, 3}}}})),
                    nullptr, 0, 0);
    auto target = whiteImage(8, 4);
    auto g = graphicsOf(*target);
    font.drawString(*g, u" ?B", 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(picture(*target), (std::vector<std::string>{"..RRGG..", "..RRGG..", "....GG..", "........"}));

    // Without a space glyph an unknown character is nothing.
    BitmapFont bare(fixtureSheet(), input(description(0, 3, 1, {{u'B', {{3, 0, 2, 3, 3}}}})), nullptr, 0, 0);
    auto t2 = whiteImage(8, 4);
    auto g2 = graphicsOf(*t2);
    bare.drawString(*g2, u"?B?", 0, 0, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(picture(*t2), (std::vector<std::string>{"GG......", "GG......", "GG......", "........"}));
    bare.drawString(*g2, std::nullopt, 0, 0, 0);
}

TEST(BitmapFontDraw, Anchors) {
    // One 'A' (3 wide, spacing 0 here, ascent 3, descent 1) at (8, 5): the
    // column and row of its top-left pixel, or nothing.
    BitmapFont font(fixtureSheet(), input(description(0, 3, 1, {{u'A', {{0, 0, 3, 3, 3}}}})), nullptr, 0, 0);
    struct Case {
        int32_t anchor;
        int32_t left, top;  // -1: nothing drawn
    };
    const Case cases[] = {
        {0, 8, 2},
        {Graphics::LEFT | Graphics::BASELINE, 8, 2},
        {Graphics::LEFT | Graphics::TOP, 8, 5},
        {Graphics::LEFT | Graphics::BOTTOM, 8, 1},
        {Graphics::HCENTER | Graphics::TOP, 7, 5},
        {Graphics::RIGHT | Graphics::TOP, 5, 5},
        {Graphics::HCENTER | Graphics::RIGHT, 7, 2},
        {Graphics::VCENTER, -1, -1},
        {Graphics::LEFT | Graphics::VCENTER, -1, -1},
        {Graphics::TOP | Graphics::VCENTER, -1, -1},
    };
    for (const Case& c : cases) {
        auto target = whiteImage(16, 12);
        auto g = graphicsOf(*target);
        font.drawString(*g, u"A", 8, 5, c.anchor);
        const auto rows = picture(*target);
        int32_t left = -1, top = -1;
        for (int32_t y = 0; y < 12 && top < 0; ++y) {
            const auto at = rows[size_t(y)].find('R');
            if (at != std::string::npos) {
                top = y;
                left = int32_t(at);
            }
        }
        EXPECT_EQ(left, c.left) << "anchor " << c.anchor;
        EXPECT_EQ(top, c.top) << "anchor " << c.anchor;
    }
}

TEST(BitmapFontFallback, OutlineAndColour) {
    lcdui::Font* profileFont = lcdui::Font::getDefaultFont();
    ASSERT_NE(profileFont, nullptr);
    BitmapFont plain(nullptr, std::nullopt, profileFont, 0x00FF00, -1);
    BitmapFont outlined(nullptr, std::nullopt, profileFont, 0x00FF00, 0xFF0000);
    EXPECT_FALSE(plain.outlined);
    EXPECT_TRUE(outlined.outlined);
    EXPECT_EQ(plain.getHeight(), profileFont->getHeight());
    EXPECT_EQ(outlined.getHeight(), profileFont->getHeight() + 2);
    EXPECT_EQ(plain.stringWidth(u"Hi"), profileFont->stringWidth(u"Hi"));
    EXPECT_EQ(outlined.stringWidth(u"Hi"), profileFont->stringWidth(u"Hi") + 2);
    EXPECT_EQ(outlined.stringWidth(std::nullopt), 0);
    EXPECT_EQ(plain.charWidth(u'H'), profileFont->charWidth(u'H'));
    BitmapFont noFont(nullptr, std::nullopt, nullptr, 0, -1);
    EXPECT_THROW(noFont.getHeight(), lang::NullPointerException);

    // Drawn through g: the outline at the four neighbours of the point moved
    // one pixel inward, then the text; g's colour comes back, its font stays.
    struct Case {
        int32_t anchor, dx, dy;
    };
    const Case cases[] = {{Graphics::LEFT | Graphics::TOP, 1, 1},
                          {Graphics::RIGHT | Graphics::BOTTOM, -1, -1},
                          {Graphics::HCENTER | Graphics::BASELINE, 0, 0}};
    for (const Case& c : cases) {
        auto actual = whiteImage(60, 40);
        auto g = actual->getGraphics();
        g->setColor(0x123456);
        outlined.drawString(*g, u"Hi", 30, 20, c.anchor);
        EXPECT_EQ(g->getColor(), 0x123456);
        EXPECT_EQ(g->getFont(), profileFont);

        auto expected = whiteImage(60, 40);
        auto e = expected->getGraphics();
        e->setFont(profileFont);
        const int32_t x = 30 + c.dx, y = 20 + c.dy;
        e->setColor(0xFF0000);
        for (auto [ox, oy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) e->drawString(u"Hi", x + ox, y + oy, c.anchor);
        e->setColor(0x00FF00);
        e->drawString(u"Hi", x, y, c.anchor);
        EXPECT_EQ(picture(*actual), picture(*expected)) << "anchor " << c.anchor;
        EXPECT_NE(picture(*actual), picture(*whiteImage(60, 40)));
    }

    // Without an outline: once, in the text colour.
    auto actual = whiteImage(60, 40);
    auto g = actual->getGraphics();
    plain.drawString(*g, u"Hi", 5, 5, Graphics::LEFT | Graphics::TOP);
    auto expected = whiteImage(60, 40);
    auto e = expected->getGraphics();
    e->setFont(profileFont);
    e->setColor(0x00FF00);
    e->drawString(u"Hi", 5, 5, Graphics::LEFT | Graphics::TOP);
    EXPECT_EQ(picture(*actual), picture(*expected));
}
