/*
 * Draws through lcdui Graphics onto small images held in memory and compares the resulting 32-bit
 * ARGB words with values worked out by hand. A test creates an Image, takes its Graphics, draws,
 * and then reads the pixels back with pixels() or mask(). Two kinds of state are told apart
 * throughout: the fields that the getters report, and the context that does the drawing, which can
 * hold something else. Log output is part of the expected behaviour where a call writes any, so a
 * few tests capture it. The last test compares two drawing paths with each other instead of with
 * fixed numbers.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PngTestKit.h"
#include "host/Emulator.h"
#include "profile/lcdui/Font.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"
#include "profile/lcdui/OutlineFont.h"

using host::Emulator;
using lcdui::Font;
using lcdui::Graphics;
using lcdui::Image;
using testsupport::LogCapture;

namespace {

// Emulator keeps state in statics shared by the whole process, so it is reset on both sides of a
// test and no test depends on which one ran before it.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { Emulator::resetForTests(); }
    void TearDown() override { Emulator::resetForTests(); }
};

// Returns a copy, so a snapshot taken before a drawing call stays valid for comparison afterwards.
// Rows are packed without padding: pixel (x, y) is at y * width + x.
std::vector<uint32_t> pixels(const Image& img) {
    return std::vector<uint32_t>(img.pixels(), img.pixels() + size_t(img.getWidth()) * size_t(img.getHeight()));
}

// Rows of '#' (pixel of colour ink), '.' (0) and '?' (anything else).
std::vector<std::string> mask(const Image& img, uint32_t ink) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.getHeight(); ++y) {
        std::string r;
        for (int x = 0; x < img.getWidth(); ++x) {
            const uint32_t p = img.pixels()[y * img.getWidth() + x];
            r += p == ink ? '#' : p == 0 ? '.' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

using Rows = std::vector<std::string>;

// Takes unsigned words so that tests can write 0xFF0000AAu without a cast. The final true keeps
// the alpha of each pixel instead of forcing it to opaque.
std::shared_ptr<Image> rgbImage(int w, int h, const std::vector<uint32_t>& px) {
    return Image::createRGBImage(std::vector<int32_t>(px.begin(), px.end()), w, h, true);
}

// Splits captured output into lines in their original order, so the tests compare the exact
// sequence. The rfind call with position 0 is a starts-with test.
std::vector<std::string> lines(const std::string& out) {
    std::vector<std::string> v;
    std::istringstream in(out);
    // Class-open lines come with whichever test runs first in the process.
    for (std::string l; std::getline(in, l);)
        if (l.rfind("[EMU class Opened: ", 0) != 0) v.push_back(l);
    return v;
}

}  // namespace

TEST_F(GraphicsTest, AnchorOffsets) {
    struct Case {
        int anchor, size, h, v;
    };
    // Halving truncates towards zero: size 5 centred gives -2, and size -5 gives 2, where a right
    // shift would give 3. When a centre flag is combined with RIGHT or BOTTOM the centre wins, so
    // size 6 gives -3 and not -6. BASELINE moves nothing vertically, just like TOP.
    const Case cases[] = {
        {Graphics::HCENTER, 5, -2, 0},
        {Graphics::RIGHT, 5, -5, 0},
        {Graphics::HCENTER | Graphics::RIGHT, 6, -3, 0},
        {Graphics::LEFT, 5, 0, 0},
        {0, 5, 0, 0},
        {Graphics::BASELINE, 12, 0, 0},
        {Graphics::VCENTER, 7, 0, -3},
        {Graphics::BOTTOM, 7, 0, -7},
        {Graphics::VCENTER | Graphics::BOTTOM, 8, 0, -4},
        {Graphics::TOP, 7, 0, 0},
        {Graphics::HCENTER, -5, 2, 0},
    };
    for (const Case& c : cases) {
        // Both functions run on each row, so a horizontal flag is also shown to have no vertical
        // effect, and the other way round.
        EXPECT_EQ(Graphics::getHorizontalAnchor(c.anchor, c.size), c.h) << c.anchor;
        EXPECT_EQ(Graphics::getVerticalAnchor(c.anchor, c.size), c.v) << c.anchor;
    }
}

TEST_F(GraphicsTest, StoredStateAndTheContextsColour) {
    auto img = Image::createImage(4, 2);
    auto g = img->getGraphics();
    EXPECT_EQ(g->getColor(), 0);
    // A bitwise OR is zero only if each operand is zero, so one comparison covers all four clip
    // fields.
    EXPECT_EQ(g->getClipX() | g->getClipY() | g->getClipWidth() | g->getClipHeight(), 0);
    EXPECT_EQ(g->getTranslateX() | g->getTranslateY(), 0);
    EXPECT_EQ(g->getFont(), Font::getDefaultFont());

    // The getter gives back the top byte 0x12 unchanged, but drawing replaces it with 0xFF, so the
    // pixel below reads 0xFF345678.
    g->setColor(0x12345678);
    EXPECT_EQ(g->getColor(), 0x12345678);
    g->fillRect(0, 0, 1, 1);
    EXPECT_EQ(pixels(*img)[0], 0xFF345678u);

    g->setColor(0xFF8040);
    EXPECT_EQ(g->getRedComponent() | g->getGreenComponent() | g->getBlueComponent(), 0);
    EXPECT_EQ(g->getDisplayColor(0xFF8040), 0);
    g->setStrokeStyle(Graphics::DOTTED);
    EXPECT_EQ(g->getStrokeStyle(), Graphics::SOLID);
    g->setGrayScale(100);
    EXPECT_EQ(g->getGrayScale(), 0);

    // Components outside 0..255: the masked value is stored, the context keeps
    // its colour.
    EXPECT_THROW(g->setColor(300, 0, 0), lang::IllegalArgumentException);
    // 300 is 0x12C; its low eight bits, 0x2C, land in the red position. The field is therefore
    // written before the exception leaves setColor.
    EXPECT_EQ(g->getColor(), 0x2C0000);
    // The pixel comes out as FF8040, the last colour set successfully, so neither
    // setGrayScale(100) nor the refused call reached the context.
    g->fillRect(1, 0, 1, 1);
    EXPECT_EQ(pixels(*img)[1], 0xFFFF8040u);
    g->setColor(1, 2, 3);
    EXPECT_EQ(g->getColor(), 0x010203);

    // A fresh context from getGraphics: the stored fields stay, the context
    // starts over (opaque black, no clip, no translation).
    g->translate(1, 1);
    g->setClip(0, 0, 1, 1);
    auto again = img->getGraphics();
    EXPECT_EQ(again, g);
    EXPECT_EQ(g->getColor(), 0x010203);
    EXPECT_EQ(g->getTranslateX(), 1);
    EXPECT_EQ(g->getClipWidth(), 1);
    // Index 7 is (3, 1) in a picture 4 wide. With the old translation the rectangle would fall at
    // (4, 2), outside the image, and the old 1 x 1 clip would hide it as well. A black pixel here
    // proves that all three settings were dropped.
    g->fillRect(3, 1, 1, 1);
    EXPECT_EQ(pixels(*img)[7], 0xFF000000u);
}

TEST_F(GraphicsTest, TranslationAndClip) {
    auto img = Image::createImage(24, 12);
    auto g = img->getGraphics();
    g->setColor(0xFFFFFF);
    g->translate(10, 5);
    // Translations add up: two steps of (10, 5) put the origin at (20, 10), and the pixel is
    // looked up at 10 * 24 + 20.
    g->translate(10, 5);
    EXPECT_EQ(g->getTranslateX(), 20);
    EXPECT_EQ(g->getTranslateY(), 10);
    g->fillRect(0, 0, 1, 1);
    EXPECT_EQ(pixels(*img)[10 * 24 + 20], 0xFFFFFFFFu);
    g->translate(-20, -10);

    auto small = Image::createImage(5, 6);
    auto s = small->getGraphics();
    s->setColor(0xFFFFFF);
    s->setClip(1, 2, 3, 4);
    // The clip becomes the intersection: columns 1 to 3 with 0 to 1, and rows 2 to 5 with 0 to 2,
    // which leaves the single pixel (1, 2).
    s->clipRect(0, 0, 2, 3);
    s->fillRect(0, 0, 5, 6);
    EXPECT_EQ(mask(*small, 0xFFFFFFFFu), (Rows{".....", ".....", ".#...", ".....", ".....", "....."}));
    // The getters still report the rectangle given to setClip; narrowing it with clipRect does not
    // show in them.
    EXPECT_EQ(s->getClipX(), 1);
    EXPECT_EQ(s->getClipY(), 2);
    EXPECT_EQ(s->getClipWidth(), 3);
    EXPECT_EQ(s->getClipHeight(), 4);
}

TEST_F(GraphicsTest, StubsChangeNoPixel) {
    auto img = Image::createImage(8, 8);
    auto g = img->getGraphics();
    g->setColor(0xFFFFFF);
    // The white corner gives copyArea something visible to move: a copy to (4, 4) would change the
    // empty lower right quarter.
    g->fillRect(0, 0, 4, 4);
    const auto before = pixels(*img);
    g->drawChar(u'A', 0, 0, 0);
    g->drawChars(u"AB", 0, 2, 0, 0, 0);
    g->drawSubstring(u"ABC", 0, 3, 0, 0, 0);
    g->copyArea(0, 0, 4, 4, 4, 4, 0);
    EXPECT_EQ(pixels(*img), before);
}

TEST_F(GraphicsTest, NoContextOrNoFontRaises) {
    // A Graphics constructed directly has no image behind it, so it has no context to draw with.
    Graphics bare;
    EXPECT_THROW(bare.fillRect(0, 0, 1, 1), lang::NullPointerException);
    EXPECT_THROW(bare.setColor(1), lang::NullPointerException);
    // As with a component out of range, the colour field is stored before the call fails.
    EXPECT_EQ(bare.getColor(), 1);
    auto img = Image::createImage(2, 2);
    auto g = img->getGraphics();
    EXPECT_THROW(g->drawImage(nullptr, 0, 0, 0), lang::NullPointerException);
    EXPECT_THROW(g->drawRegion(nullptr, 0, 0, 1, 1, 0, 0, 0, 0), lang::NullPointerException);
    // A null font is accepted here and fails only when text is drawn. A missing string, by
    // contrast, is tolerated once a font is set.
    g->setFont(nullptr);
    EXPECT_THROW(g->drawString(u"A", 0, 0, 0), lang::NullPointerException);
    g->setFont(Font::getDefaultFont());
    EXPECT_NO_THROW(g->drawString(std::nullopt, 0, 0, 0));
}

TEST_F(GraphicsTest, DrawRgbTakesRowsAtOffsetAndScanLength) {
    std::vector<int32_t> data(15);
    // Each value carries its own index in the second byte, so a wrong read shows which element was
    // taken: element 6 is 0x000610.
    for (int i = 0; i < 15; ++i) data[size_t(i)] = 0x000100 * i + 0x10;  // alpha 0
    auto img = Image::createImage(4, 3);
    auto g = img->getGraphics();
    {
        LogCapture log;
        // Offset 6 and scan length 5 select elements 6, 7, 8 for the first row and 11, 12, 13 for
        // the second. The log line shows that drawRGB goes through Image::createRGBImage.
        g->drawRGB(data, 6, 5, 1, 1, 3, 2, false);
        EXPECT_EQ(lines(log.take()), (std::vector<std::string>{"[EMU Image.createRGBImage(3x2)]"}));
    }
    const auto p = pixels(*img);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p[size_t((1 + j) * 4 + 1 + i)], 0xFF000000u | uint32_t(data[size_t(6 + j * 5 + i)])) << i << "," << j;
        }
    }
    EXPECT_EQ(p[0], 0u);
    EXPECT_EQ(data[6], 0x000610);  // the caller's array is unchanged

    // With processAlpha, alpha-0 values leave the destination.
    g->drawRGB(data, 0, 5, 0, 0, 1, 1, true);
    EXPECT_EQ(pixels(*img)[0], 0u);
    // Bottom-up rows with a negative scan length.
    g->drawRGB(data, 10, -5, 0, 0, 1, 3, false);
    EXPECT_EQ(pixels(*img)[0], 0xFF000000u | uint32_t(data[10]));
    EXPECT_EQ(pixels(*img)[8], 0xFF000000u | uint32_t(data[0]));

    EXPECT_THROW(g->drawRGB(data, 0, 5, 0, 0, 0, 1, false), lang::IllegalArgumentException);
    EXPECT_THROW(g->drawRGB(data, 0, 5, 0, 0, 1, -1, false), lang::IllegalArgumentException);
    EXPECT_THROW(g->drawRGB(data, -1, 5, 0, 0, 1, 1, false), lang::IndexOutOfBoundsException);
    // The last element wanted is 11 + 4 = 15, one past the end of the 15 values. In the next case
    // four rows reach 3 * 5 + 4 = 19.
    EXPECT_THROW(g->drawRGB(data, 11, 5, 0, 0, 5, 1, false), lang::IndexOutOfBoundsException);
    EXPECT_THROW(g->drawRGB(data, 0, 5, 0, 0, 5, 4, false), lang::IndexOutOfBoundsException);
    // The third row would start at 2 * 0x40000000, which does not fit in an int, so the range has
    // to be computed in a wider type.
    EXPECT_THROW(g->drawRGB(data, 0, 0x40000000, 0, 0, 1, 3, false), lang::IndexOutOfBoundsException);
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits. The exception type shows that the size
    // is refused before the array range is looked at.
    EXPECT_THROW(g->drawRGB(data, 0, 1, 0, 0, 1 << 16, 1 << 16, false), lang::IllegalArgumentException);
}

TEST_F(GraphicsTest, DrawImageAnchorsAndComposesWithAlpha) {
    auto src = rgbImage(2, 2, {0xFF0000AAu, 0x00FFFFFFu, 0x800000FFu, 0xFF0000BBu});
    auto img = Image::createImage(4, 4);
    auto g = img->getGraphics();
    g->setColor(0xFFFFFF);
    g->fillRect(0, 0, 4, 4);
    // RIGHT and BOTTOM at (4, 4) put the top left corner of the 2 x 2 picture at (2, 2).
    g->drawImage(src, 4, 4, Graphics::RIGHT | Graphics::BOTTOM);
    const auto p = pixels(*img);
    EXPECT_EQ(p[2 * 4 + 2], 0xFF0000AAu);
    EXPECT_EQ(p[2 * 4 + 3], 0xFFFFFFFFu);
    // Blue with alpha 0x80 over white: red and green keep 255 * 127 / 255 = 0x7F, and blue stays
    // 0xFF.
    EXPECT_EQ(p[3 * 4 + 2], 0xFF7F7FFFu);
    EXPECT_EQ(p[3 * 4 + 3], 0xFF0000BBu);
}

TEST_F(GraphicsTest, RegionTransforms) {
    // A 3 x 2 region at (1, 1) of a larger picture.
    std::vector<uint32_t> px(5 * 4, 0xFF000000u);
    // The region holds 1 to 6 row by row in the blue byte and its surroundings hold 0, so a read
    // beside the region would show up as a 0.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) px[size_t((1 + j) * 5 + 1 + i)] = 0xFF000000u | uint32_t(1 + j * 3 + i);
    auto src = rgbImage(5, 4, px);
    auto draw = [&](int transform) {
        auto img = Image::createImage(3, 2);
        img->getGraphics()->drawRegion(src, 1, 1, 3, 2, transform, 0, 0, Graphics::TOP | Graphics::LEFT);
        std::vector<uint32_t> low;
        for (uint32_t p : pixels(*img)) low.push_back(p & 0xFF);
        return low;
    };
    EXPECT_EQ(draw(Graphics::TRANS_NONE), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(draw(Graphics::TRANS_MIRROR_ROT180), (std::vector<uint32_t>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(draw(Graphics::TRANS_MIRROR), (std::vector<uint32_t>{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(draw(Graphics::TRANS_ROT180), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));

    // Anchors use the untransformed size.
    auto anchored = Image::createImage(4, 4);
    // The 3 x 2 box ending at (4, 4) starts at (1, 2), and mirroring puts the value 3 first.
    anchored->getGraphics()->drawRegion(src, 1, 1, 3, 2, Graphics::TRANS_MIRROR, 4, 4, Graphics::RIGHT | Graphics::BOTTOM);
    EXPECT_EQ(pixels(*anchored)[2 * 4 + 1] & 0xFF, 3u);

    // Reads outside the source picture are transparent.
    auto outside = Image::createImage(3, 2);
    // The source is 5 wide, so region columns 3 and 4 exist and column 5 does not; the third pixel
    // of both rows stays clear.
    outside->getGraphics()->drawRegion(src, 3, 0, 3, 2, Graphics::TRANS_NONE, 0, 0, 0);
    EXPECT_EQ(pixels(*outside), (std::vector<uint32_t>{0xFF000000u, 0xFF000000u, 0, 0xFF000003u, 0xFF000000u, 0}));
}

TEST_F(GraphicsTest, QuarterTurnOfARegion) {
    // 2 x 1 region A B: the turned picture is B over A, stretched into the 2 x 1 box.
    auto src = rgbImage(2, 1, {0xFF0000AAu, 0xFF0000BBu});
    auto img = Image::createImage(2, 1);
    img->getGraphics()->drawRegion(src, 0, 0, 2, 1, Graphics::TRANS_ROT270, 0, 0, Graphics::TOP | Graphics::LEFT);
    // The turned picture has one column, repeated across the box, and the box's only row takes the
    // lower of the two source rows, A.
    EXPECT_EQ(pixels(*img), (std::vector<uint32_t>{0xFF0000AAu, 0xFF0000AAu}));

    // A square region rotates plainly, from its offset in a mutable picture;
    // translucent pixels come out opaque and transparent ones stay out.
    auto big = Image::createImage(6, 6);
    std::vector<int32_t> quad = {int32_t(0xFF000001), int32_t(0x80000002), int32_t(0xFF000003), 0x00000004};
    big->getGraphics()->drawRGB(quad, 0, 2, 4, 4, 2, 2, true);
    auto out = Image::createImage(2, 2);
    out->getGraphics()->drawRegion(big, 4, 4, 2, 2, Graphics::TRANS_ROT270, 0, 0, 0);
    // The source rows are 1 2 and 3 4. A quarter turn to the left gives 2 4 and 1 3, where 4 had
    // alpha 0 and stays clear.
    EXPECT_EQ(pixels(*out), (std::vector<uint32_t>{0xFF000002u, 0u, 0xFF000001u, 0xFF000003u}));
}

TEST_F(GraphicsTest, UnemulatedTransformsDrawARedFrame) {
    auto src = rgbImage(3, 3, std::vector<uint32_t>(9, 0xFF00FF00u));
    auto img = Image::createImage(5, 5);
    auto g = img->getGraphics();
    g->setColor(0x0000FF);
    {
        LogCapture log;
        g->drawRegion(src, 0, 0, 3, 3, Graphics::TRANS_ROT90, 1, 1, 0);
        g->drawRegion(src, 0, 0, 3, 3, 9, 1, 1, 0);
        EXPECT_EQ(lines(log.take()), (std::vector<std::string>{"[EMU Graphics.drawRegion(transformation not emulated: 5)]",
                                                               "[EMU Graphics.drawRegion(transformation not emulated: 9)]"}));
    }
    // The source is still drawn: the '?' in the middle is its green, with the red frame laid over
    // the border pixels.
    EXPECT_EQ(mask(*img, 0xFFFF0000u), (Rows{".....", ".###.", ".#?#.", ".###.", "....."}));
    EXPECT_EQ(pixels(*img)[2 * 5 + 2], 0xFF00FF00u);
    // Blue here shows that drawing the frame left the caller's colour in place.
    g->fillRect(0, 0, 1, 1);
    EXPECT_EQ(pixels(*img)[0], 0xFF0000FFu);
}

TEST_F(GraphicsTest, TextIsPlacedByItsAnchor) {
    // The exact width and height expected below depend on an outline font being present, so the
    // test is skipped without one.
    if (!lcdui::OutlineFont::shared()) GTEST_SKIP() << "no outline font installed";
    Font* f = Font::getDefaultFont();
    ASSERT_FALSE(f->isBitmap());
    const int w = f->stringWidth(u"AB"), h = f->getHeight();
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 12);
    auto a = Image::createImage(120, 60), b = Image::createImage(120, 60);
    auto ga = a->getGraphics(), gb = b->getGraphics();
    ga->setColor(0xFFFFFF);
    gb->setColor(0xFFFFFF);
    ga->setFont(f);
    gb->setFont(f);
    ga->drawString(u"AB", 100, 50, Graphics::HCENTER | Graphics::BOTTOM);
    gb->drawString(u"AB", 100 - w / 2, 50 - h, Graphics::TOP | Graphics::LEFT);
    EXPECT_EQ(pixels(*a), pixels(*b));
    // Without this check two blank images would pass the comparison above.
    EXPECT_NE(pixels(*a), std::vector<uint32_t>(120 * 60, 0));
    // Outline text sits on the baseline 12 below y: nothing at or below it
    // except descenders, and nothing above y.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (pixels(*a)[size_t(y * 120 + x)]) {
                EXPECT_GE(y, 50 - h);
                EXPECT_LT(y, 50);
            }
}

// A picture known to be opaque is copied instead of composed; whatever the
// transform, anchor, region, clip and translation, it draws exactly what the
// same pixels draw when nothing is known of them.
TEST_F(GraphicsTest, OpaquePicturesDrawAsTheirBlendedSelves) {
    constexpr int W = 9, H = 7, TW = 23, TH = 19;
    // A fixed seed makes a failure repeatable. The shift drops the lowest bits, which repeat after
    // a few steps in a generator of this kind and would make next() % 4 a short cycle.
    uint32_t seed = 5;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 4;
    };
    std::vector<int32_t> rgb(size_t(W) * H);
    for (int32_t& p : rgb) p = int32_t(next());
    auto marked = Image::createRGBImage(rgb, W, H, false);
    auto unknown = Image::createRGBImage(rgb, W, H, false);
    // Asking for writable pixels clears the opaque mark without changing a pixel. The two
    // assertions below matter: if both pictures carried the same mark, the test would compare one
    // path with itself.
    unknown->writablePixels();
    ASSERT_TRUE(marked->picture()->opaque);
    ASSERT_FALSE(unknown->picture()->opaque);
    // A background of opaque, translucent and clear pixels.
    std::vector<uint32_t> background(size_t(TW) * TH);
    for (uint32_t& p : background) {
        // 0xFF is listed twice so that about half of the background is opaque.
        const uint32_t alphas[] = {0xFF, 0xFF, 0x80, 0};
        p = alphas[next() % 4] << 24 | (next() & 0xFFFFFF);
    }
    auto target = [&] {
        auto t = Image::createImage(TW, TH);
        std::copy(background.begin(), background.end(), t->writablePixels());
        return t;
    };
    struct Box {
        int x, y, w, h;
    };
    // The whole picture, a part inside it, a part starting above and left of it, and a part
    // running past its right and bottom edges.
    const Box regions[] = {{0, 0, W, H}, {3, 2, 5, 4}, {-2, -3, 8, 7}, {W - 3, H - 2, 6, 5}};
    const Box clips[] = {{0, 0, TW, TH}, {2, 3, 9, 7}};
    const int anchors[] = {Graphics::TOP | Graphics::LEFT, Graphics::HCENTER | Graphics::VCENTER,
                           Graphics::RIGHT | Graphics::BOTTOM};
    const std::pair<int, int> places[] = {{0, 0}, {5, 4}, {-3, -2}, {20, 17}};
    // Each drawing gets a fresh copy of the same background, so no result carries over into the
    // next combination.
    auto drawBoth = [&](auto&& draw) {
        auto a = target(), b = target();
        draw(*a->getGraphics(), marked);
        draw(*b->getGraphics(), unknown);
        return std::pair{pixels(*a), pixels(*b)};
    };
    for (const Box& clip : clips) {
        for (int translate : {0, 1}) {
            // A new target has a new context, so translation and clip have to be set again inside
            // each drawing.
            auto prepare = [&](Graphics& g) {
                g.translate(translate, -2 * translate);
                g.setClip(clip.x, clip.y, clip.w, clip.h);
            };
            for (auto [x, y] : places) {
                for (int anchor : anchors) {
                    const auto [a, b] = drawBoth([&](Graphics& g, const std::shared_ptr<Image>& src) {
                        prepare(g);
                        g.drawImage(src, x, y, anchor);
                    });
                    ASSERT_EQ(a, b) << "drawImage at " << x << "," << y << " anchor " << anchor;
                    // Transforms 5 and 9 are the ones that end in a red frame, so that path is
                    // compared as well.
                    for (int transform : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
                        for (const Box& r : regions) {
                            const auto [c, d] = drawBoth([&](Graphics& g, const std::shared_ptr<Image>& src) {
                                prepare(g);
                                g.drawRegion(src, r.x, r.y, r.w, r.h, transform, x, y, anchor);
                            });
                            ASSERT_EQ(c, d) << "transform " << transform << " region " << r.x << "," << r.y
                                            << " at " << x << "," << y << " anchor " << anchor;
                        }
                    }
                }
            }
        }
    }
    // drawRGB without alpha makes an opaque picture of the array.
    auto a = target(), b = target();
    a->getGraphics()->drawRGB(rgb, 0, W, 2, 3, W, H, false);
    b->getGraphics()->drawImage(unknown, 2, 3, 0);
    EXPECT_EQ(pixels(*a), pixels(*b));
}
