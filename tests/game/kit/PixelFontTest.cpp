/*
 * These tests check the bitmap font twice: by its numbers, after a round trip through pack files,
 * and by its pixels, against a stored image. The first test writes the font's image and character
 * data to a temporary pack folder and builds a BitmapFont from what the toolkit reads back. The
 * second draws text with each vertical anchor into one image and compares the whole picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GoldenImage.h"
#include "PackFixture.h"
#include "TestFont.h"
#include "content/ContentSet.h"
#include "content/Fonts.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ToolkitCanvas.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

using kit::BitmapFont;
using kit::ToolkitCanvas;
using lcdui::Graphics;

namespace {

// The pen's step per character: a 5-pixel glyph and 1 pixel of spacing make 6.
constexpr int32_t ADVANCE = content::PIXEL_FONT_GLYPH_WIDTH + content::PIXEL_FONT_SPACING;

class PixelFont : public PackFolderTest {};

}  // namespace

TEST_F(PixelFont, LoadsFromPacksAndMeasuresAsDesigned) {
    content::ContentSet set;
    testsupport::putTestFont(set, 0x50001, 0x50002);
    set.writeTo(dir.path());
    // No lcdui font is passed, so the measures below can come from the pack data alone.
    BitmapFont font(ToolkitCanvas::createPackImage(0x50001), ToolkitCanvas::readPackChars(0x50002), nullptr, 0, -1);

    EXPECT_EQ(font.getHeight(), 9);
    EXPECT_EQ(font.ascent, content::PIXEL_FONT_ASCENT);
    EXPECT_EQ(font.descent, content::PIXEL_FONT_DESCENT);
    EXPECT_EQ(font.spacing, 1);
    for (char16_t c = 32; c <= 126; ++c) {
        const int32_t i = font.glyphIndex(c);
        // Stops the test before a missing glyph's negative index is cast to size_t.
        ASSERT_GE(i, 0) << int(c);
        EXPECT_EQ(font.glyphWidth[size_t(i)], 5) << int(c);
        // A character's width is the pen's advance: its glyph and the
        // spacing.
        EXPECT_EQ(font.charWidth(c), ADVANCE) << int(c);
    }
    // A missing glyph has no width of its own, yet stringWidth counts it as a space, so the three
    // characters measured below take 18 pixels.
    EXPECT_EQ(font.charWidth(u'\u00E9'), 0);
    EXPECT_EQ(font.stringWidth(u""), 0);
    EXPECT_EQ(font.stringWidth(u"i"), ADVANCE);
    EXPECT_EQ(font.stringWidth(u"Hello, World!"), 13 * ADVANCE);
    // A character without a glyph measures as a space.
    EXPECT_EQ(font.stringWidth(u"\u00E9t\u00E9"), 3 * ADVANCE);

    // One pack holds the same bytes as the content set.
    content::Pack pack;
    testsupport::putTestFont(pack, 1, 2);
    EXPECT_EQ(pack.get(2), set.resource(0x50002));
}

// Every printable character, drawn with each vertical anchor.
TEST_F(PixelFont, DrawnTextMatchesItsGolden) {
    const BitmapFont black = testsupport::testFont();
    const BitmapFont red = testsupport::testFont(0xC00000);
    const std::u16string lines[] = {
        u" !\"#$%&'()*+,-./0123456789:;<=>?",
        u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
        u"`abcdefghijklmnopqrstuvwxyz{|}~",
        u"The quick brown fox jumps over the lazy dog.",
    };
    // The longest line has 44 characters. The six rows are the four lines, the baseline row and a
    // last row shared by the score and the menu text.
    const int w = 2 + 44 * ADVANCE + 1, h = 2 + 6 * 10;
    auto image = lcdui::Image::createImage(w, h);
    std::fill(image->writablePixels(), image->writablePixels() + w * h, 0xFFFFFFFFu);
    auto g = image->getGraphics();
    g->setClip(0, 0, w, h);
    int y = 2;
    for (const std::u16string& line : lines) {
        black.drawString(*g, line, 2, y, Graphics::TOP | Graphics::LEFT);
        y += 10;
    }
    // Baseline and bottom anchors; right-aligned and centred.
    red.drawString(*g, u"Baseline gjpqy", 2, y + content::PIXEL_FONT_ASCENT, Graphics::BASELINE | Graphics::LEFT);
    y += 10;
    // The font is 9 pixels high, so a bottom anchor at y + 9 puts the text's top at y, level with
    // the top-anchored menu text.
    red.drawString(*g, u"Score: 12,340", w - 2, y + 9, Graphics::BOTTOM | Graphics::RIGHT);
    black.drawString(*g, u"[Menu]", w / 2, y, Graphics::TOP | Graphics::HCENTER);

    EXPECT_TRUE(testsupport::matchesGolden(*image, "tests/game/kit/goldens/pixel_font.png"));
}
