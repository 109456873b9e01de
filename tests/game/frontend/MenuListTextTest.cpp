/*
 * Checks how MenuList breaks text into lines and how it fills a box with a banded gradient, both
 * through tables of cases with exact results. The wrapping tests hand the font over in the static
 * MenuList::wrapFont, which a call uses up, so it has to be set again before each wrapText. The
 * gradient tests paint into a small white image and compare one pixel column from top to bottom,
 * which shows the band edges, the colour steps and anything painted beyond the box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ListFixture.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace frontendtest {
namespace {

using Lines = MenuList::Lines;
using TextWrap = ListTest;
using GradientFill = ListTest;

// Pixel font: every character 6 pixels.
constexpr int32_t C = 6;

// Widths are given in characters times C, so 8 * C holds exactly eight characters and 7 * C - 1
// only six. The markers are the two characters backslash and n, not a newline.
TEST_F(TextWrap, BreaksAtMarkersSpacesAndBreakCharacters) {
    struct Case {
        const char* what;
        std::u16string text;
        // The first indentLines lines lose indentWidth pixels, counted over the whole result and
        // not per segment. With 8 * C, an indent of 2 * C and two lines, "aaa" and the first "bbb"
        // have six characters of room, so "bbb bbb" (seven) fits only on the third line.
        int32_t width, indentWidth, indentLines;
        Lines lines;
    };
    const Case cases[] = {
        {"fits: the text itself", u"Hello there", 11 * C, 0, 0, {u"Hello there"}},
        {"empty", u"", 10 * C, 0, 0, {u""}},
        {"marker at the end gives a last empty line", u"ab\\n", 10 * C, 0, 0, {u"ab", u""}},
        {"two markers give an empty line between", u"ab\\n\\ncd", 10 * C, 0, 0, {u"ab", u"", u"cd"}},
        {"a lone backslash is text", u"a\\b", 10 * C, 0, 0, {u"a\\b"}},
        {"one space dropped at the break", u"abc def", 7 * C - 1, 0, 0, {u"abc", u"def"}},
        // The space that overflows was never added: the break is at the one
        // before it.
        {"at the last space added", u"aa bb cc dd", 8 * C, 0, 0, {u"aa bb", u"cc dd"}},
        {"a path breaks after its last '.' or '/' that fits", u"www.example.com/games", 10 * C, 0, 0,
         {u"www.", u"example.", u"com/games"}},
        {"a break character at the overflow stays on the line", u"abcd.ef", 4 * C, 0, 0, {u"abcd.", u"ef"}},
        {"no space nor break character: cut before the overflow", u"abcdefgh", 3 * C, 0, 0, {u"abc", u"def", u"gh"}},
        {"a break character first on the line is not a break", u".abcdef", 3 * C, 0, 0, {u".ab", u"cde", u"f"}},
        {"two indented lines across segments", u"aaa\\nbbb bbb bbb", 8 * C, 2 * C, 2, {u"aaa", u"bbb", u"bbb bbb"}},
        {"the same without the indent", u"aaa\\nbbb bbb bbb", 8 * C, 0, 0, {u"aaa", u"bbb bbb", u"bbb"}},
        {"a character wider than the line takes a line of its own", u"ab", C - 1, 0, 0, {u"a", u"b"}},
        {"no width at all still advances", u"abc", 0, 0, 0, {u"a", u"b", u"c"}},
        {"a negative width still advances", u"a b", -40, 0, 0, {u"a", u" ", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set inside the loop because the call clears it, as the check after it confirms.
        MenuList::wrapFont = font;
        EXPECT_EQ(MenuList::wrapText(c.text, c.width, c.indentWidth, c.indentLines), c.lines);
        EXPECT_EQ(MenuList::wrapFont, nullptr);
    }
}

// Missing text gives one empty line, as empty text does, so callers get at least one line in both
// cases.
TEST_F(TextWrap, NoneWrapsAsTheEmptyTextAndWithFontSetsTheFont) {
    MenuList::wrapFont = font;
    EXPECT_EQ(MenuList::wrapText(std::nullopt, 100, 0, 0), Lines{u""});
    // wrapFont is not set here: the call takes the font as an argument and leaves the static null
    // again. The extra parentheses keep the preprocessor from splitting the braced list at its
    // comma.
    EXPECT_EQ(MenuList::wrapTextWithFont(text(u"one two"), font, 4 * C), (Lines{u"one", u"two"}));
    EXPECT_EQ(MenuList::wrapFont, nullptr);
    // Characters without a glyph measure as the space.
    EXPECT_EQ(MenuList::wrapTextWithFont(text(u"\u00E9\u00E9\u00E9\u00E9"), font, 3 * C),
              (Lines{u"\u00E9\u00E9\u00E9", u"\u00E9"}));
}

// The column x = 2 of a gradient painted at (1, 1), 3 wide, into white.
std::vector<uint32_t> gradientColumn(int32_t h, int32_t top, int32_t bottom, int32_t band, int32_t imageH = 14) {
    auto image = lcdui::Image::createImage(5, imageH);
    std::fill(image->writablePixels(), image->writablePixels() + 5 * imageH, 0xFFFFFFFFu);
    auto g = image->getGraphics();
    g->setClip(0, 0, 5, imageH);
    // The box covers columns 1 to 3 and starts at row 1, so column 2 is its middle and row 0 must
    // stay white.
    MenuList::fillFramedBox(*g, 1, 1, 3, h, top, bottom, band);
    std::vector<uint32_t> column;
    // The mask drops alpha, so the expected values can be written as plain 0xRRGGBB.
    for (int32_t y = 0; y < imageH; ++y) column.push_back(image->pixels()[y * 5 + 2] & 0xFFFFFF);
    return column;
}

// Each band has one colour, computed per channel from the band's offset. For h 10 and band 3 the
// blue channel is 255 x 3 / 9 = 85 at offset 3 and 170 at offset 6.
TEST_F(GradientFill, BandsStepTowardTheBottomColour) {
    constexpr uint32_t W = 0xFFFFFF;
    struct Case {
        const char* what;
        int32_t h, top, bottom, band;
        // Fourteen rows, the default image height. The tallest box ends at row 10, so the last
        // three entries show that nothing runs past its bottom.
        std::vector<uint32_t> column;  // rows 0 .. 13
    };
    // In the falling case the third band is 16 + (-96 / 9) = 16 - 10 = 6; rounding down instead of
    // toward zero would give 5, and 10 instead of 11 in the second band.
    const Case cases[] = {
        // Bands at 0, 3, 6, 9 with 0, 3/9, 6/9 and 9/9 of the way; the last
        // one row high.
        {"h 10, band 3", 10, 0x000000, 0x0000FF, 3,
         {W, 0, 0, 0, 85, 85, 85, 170, 170, 170, 255, W, W, W}},
        // 16 + (-16 x 3) / 9 = 16 - 5: the division truncates toward zero.
        {"falling channel truncates toward zero", 10, 0x100000, 0x000000, 3,
         {W, 0x100000, 0x100000, 0x100000, 0x0B0000, 0x0B0000, 0x0B0000, 0x060000, 0x060000, 0x060000, 0, W, W, W}},
        {"equal colours: one fill", 4, 0x123456, 0x123456, 3, {W, 0x123456, 0x123456, 0x123456, 0x123456, W, W, W, W,
                                                              W, W, W, W, W}},
        {"h 1 with two colours paints the top colour", 1, 0x00FF00, 0x0000FF, 2,
         {W, 0x00FF00, W, W, W, W, W, W, W, W, W, W, W, W}},
        {"band 0 counts as 1", 3, 0x000000, 0x0000FE, 0, {W, 0, 0x7F, 0xFE, W, W, W, W, W, W, W, W, W, W}},
        {"negative band counts as 1", 3, 0x000000, 0x0000FE, -5, {W, 0, 0x7F, 0xFE, W, W, W, W, W, W, W, W, W, W}},
        {"h 0 paints nothing", 0, 0x000000, 0x0000FF, 3, std::vector<uint32_t>(14, W)},
        {"negative h paints nothing", -3, 0x000000, 0x0000FF, 3, std::vector<uint32_t>(14, W)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gradientColumn(c.h, c.top, c.bottom, c.band), c.column);
    }
}

}  // namespace
}  // namespace frontendtest
