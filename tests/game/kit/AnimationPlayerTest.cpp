/*
 * Checks the sprite player's timing, frame selection and drawing, and the ellipse and polygon
 * fills it uses. Small builders encode sprites as the flat int16 arrays that AnimationPlayer
 * reads: a header, a table of offsets and durations, then the frame definitions. Timing tests
 * advance such sprites and read the player's fields; drawing tests paint on a white image and
 * compare it with rows of '#' and '.' or with the same shapes drawn directly. Images come from the
 * static table ImageFactory::frameImages, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/kit/AnimationPlayer.h"
#include "game/kit/ImageFactory.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

using kit::AnimationPlayer;
using kit::AnimationSet;
using kit::ImageFactory;
using kit::Sprite;
using lcdui::Graphics;
using lcdui::Image;

namespace {

// One frame of a decoded sprite: a duration and either its own primitive
// records (no boxes) or the frame whose definition it reuses.
struct Frame {
    int32_t duration;
    // Index of an earlier frame, since its offset must already be in the table when this one is
    // encoded; -1 means the frame has its own records.
    int32_t reuse = -1;
    std::vector<std::vector<int16_t>> records;
};

// Builds the array in the order the player reads it: five header values with the frame count last,
// then an offset and a duration per frame, then the definitions. With three frames the table takes
// elements 5 to 10 and the first definition starts at 11.
Sprite sprite(int32_t hotspotX, int32_t hotspotY, const std::vector<Frame>& frames) {
    const size_t n = frames.size();
    std::vector<int16_t> a = {int16_t(hotspotX), int16_t(hotspotY), 16, 16, int16_t(n)};
    // Makes room for the whole table first, so a.size() below is the offset at which the next
    // definition will begin.
    a.resize(5 + 2 * n);
    for (size_t f = 0; f < n; ++f) {
        a[6 + 2 * f] = int16_t(frames[f].duration);
        if (frames[f].reuse >= 0) {
            // The reused offset with the top bit set; readers mask with 0x7FFF to get the offset
            // back. Offsets therefore have to stay below 0x8000.
            a[5 + 2 * f] = int16_t(a[5 + 2 * size_t(frames[f].reuse)] | 0x8000);
            continue;
        }
        a[5 + 2 * f] = int16_t(a.size());
        // The box has values that would be easy to notice if drawing took them for records, and it
        // makes the player skip over it to reach the record count.
        a.push_back(1);  // one box, which drawing skips
        a.insert(a.end(), {3, 90, 91, 92, 93});
        a.push_back(int16_t(frames[f].records.size()));
        for (const auto& r : frames[f].records) a.insert(a.end(), r.begin(), r.end());
    }
    return std::make_shared<const std::vector<int16_t>>(std::move(a));
}

// Frames with durations but nothing to draw, for tests that look only at time and frame numbers.
Sprite timed(const std::vector<int32_t>& durations) {
    std::vector<Frame> frames;
    for (int32_t d : durations) frames.push_back({d, -1, {}});
    return sprite(0, 0, frames);
}

// Record type 1: position relative to the sprite's origin and a slot in ImageFactory::frameImages.
std::vector<int16_t> imagePart(int32_t x, int32_t y, int32_t slot) {
    return {1, int16_t(x), int16_t(y), int16_t(slot)};
}
// Types 2..5: colour 0xRRGGBB as a sign-extended red and a green-blue value.
std::vector<int16_t> shape(int32_t type, uint32_t rgb, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    // Red goes through int8_t, so 0xFC is stored as -4, and a green of 128 or more makes the
    // second value negative; the reader has to mask both. The four parameters are x, y, width,
    // height for the types 2 (filled) and 3 (outline), two end points for type 4, and centre and
    // radii for type 5.
    return {int16_t(type), int16_t(int8_t(rgb >> 16)), int16_t(rgb & 0xFFFF), int16_t(p1), int16_t(p2), int16_t(p3),
            int16_t(p4)};
}
std::vector<int16_t> polygon(uint32_t rgb, const std::vector<std::pair<int, int>>& points) {
    // Type 6 has a variable length, 4 + 2 x points values, so the point count must be right for
    // the next record to be found.
    std::vector<int16_t> r = {6, int16_t(int8_t(rgb >> 16)), int16_t(rgb & 0xFFFF), int16_t(points.size())};
    for (auto [x, y] : points) r.insert(r.end(), {int16_t(x), int16_t(y)});
    return r;
}

// Opaque white as ARGB; picture() compares with exactly this value, so alpha counts too.
constexpr uint32_t WHITE = 0xFFFFFFFF;

std::shared_ptr<Image> whiteImage(int w, int h) {
    auto image = Image::createImage(w, h);
    std::fill(image->writablePixels(), image->writablePixels() + w * h, WHITE);
    return image;
}

std::shared_ptr<Image> solid(int w, int h, uint32_t argb) {
    auto image = Image::createImage(w, h);
    std::fill(image->writablePixels(), image->writablePixels() + w * h, argb);
    return image;
}

// No bounds check: x and y must lie inside the image.
uint32_t pixel(const Image& image, int x, int y) { return image.pixels()[y * image.getWidth() + x]; }

// Rows of '#' (not white) and '.' (white).
std::vector<std::string> picture(const Image& image) {
    // Shows shape but not colour: any pixel that is not white becomes '#'. Tests that care about
    // colour compare pixels as well.
    std::vector<std::string> rows;
    for (int y = 0; y < image.getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.getWidth(); ++x) row += pixel(image, x, y) == WHITE ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

// Resets the static image table before and after, so an image pushed in a test gets slot 0 and
// does not reach the next test.
class AnimationPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ImageFactory::resetForTests(); }
    void TearDown() override { ImageFactory::resetForTests(); }
};

}  // namespace

// Runs each case through one or more advance calls and then compares the whole state: frame, time
// spent in it, plays left and the offset of the frame's definition.
TEST_F(AnimationPlayerTest, AdvanceTable) {
    struct Case {
        const char* name;
        std::vector<int32_t> durations;
        int32_t loops;
        bool drop;
        std::vector<int32_t> steps;
        int32_t frame, elapsed, loopsLeft;
    };
    // In "second play" 450 ms use up one play of 300 and leave 150: frame 1 with 50 ms elapsed and
    // one play left. With dropped excess, 250 ms move on by a single frame and elapsed restarts at
    // 0. When every frame lasts 0 ms and the play is endless, a call goes round once and stops,
    // since it would otherwise never return.
    const Case cases[] = {
        {"within a play", {100, 100, 100}, 1, false, {250}, 2, 50, 1},
        {"finishes on its last frame", {100, 100, 100}, 1, false, {250, 50}, 2, 0, 0},
        {"stays finished", {100, 100, 100}, 1, false, {250, 50, 1000}, 2, 0, 0},
        {"excess dropped", {100, 100, 100}, 1, true, {250}, 1, 0, 1},
        {"excess dropped each call", {100, 100, 100}, 1, true, {250, 250}, 2, 0, 1},
        {"second play", {100, 100, 100}, 2, false, {450}, 1, 50, 1},
        {"for ever", {100, 100, 100}, -1, false, {10000, 30}, 1, 30, -1},
        {"count 0 steps to the last frame", {100, 100, 100}, 0, false, {250, 500}, 2, 50, 0},
        {"0 ms frame stepped over", {100, 0, 100}, 1, false, {100}, 2, 0, 1},
        {"all 0 ms for ever: one pass", {0, 0, 0}, -1, false, {0, 5}, 0, 5, -1},
        {"finished on a 0 ms frame", {100, 0}, 1, false, {100, 0}, 1, 0, 0},
        {"negative duration counts as 0", {-5, 100}, -1, false, {50}, 1, 50, -1},
    };
    for (const Case& c : cases) {
        AnimationPlayer p(timed(c.durations));
        p.setAnimation(0, c.loops, c.drop);
        for (int32_t ms : c.steps) p.advance(ms);
        EXPECT_EQ(p.frameIndex, c.frame) << c.name;
        EXPECT_EQ(p.elapsed, c.elapsed) << c.name;
        EXPECT_EQ(p.loopsLeft, c.loopsLeft) << c.name;
        // Finished means exactly that no plays are left. Endless playing keeps loopsLeft at -1 and
        // so never finishes.
        EXPECT_EQ(p.isFinished(), c.loopsLeft == 0) << c.name;
        // Reads the offset of the expected frame straight from the table, without the reuse bit,
        // so a frame number that moved without its offset is noticed.
        EXPECT_EQ(p.frameStart, (*p.current)[size_t(5 + 2 * c.frame)] & 0x7FFF) << c.name;
    }
}

// A player made from a single sprite plays once. After the end, setFrame makes it playable again
// with the full count, and the next 299 ms reach only the last frame; one more finishes it.
TEST_F(AnimationPlayerTest, SetFrameRestartsThePlayCount) {
    AnimationPlayer p(timed({100, 100, 100}));
    p.advance(300);
    ASSERT_TRUE(p.isFinished());
    p.setFrame(0);
    EXPECT_FALSE(p.isFinished());
    EXPECT_EQ(p.loopsLeft, 1);
    EXPECT_EQ(p.frameIndex, 0);
    p.advance(299);
    EXPECT_EQ(p.frameIndex, 2);
    EXPECT_FALSE(p.isFinished());
    p.advance(1);
    EXPECT_TRUE(p.isFinished());

    p.setFrame(1);
    // The frame count itself, 3, is already out of range. A refused index must leave frame and
    // count as they were, which the last two checks confirm.
    for (int32_t bad : {3, -1, 40}) EXPECT_THROW(p.setFrame(bad), lang::IndexOutOfBoundsException) << bad;
    EXPECT_EQ(p.frameIndex, 1);
    EXPECT_EQ(p.loopsLeft, 1);
}

TEST_F(AnimationPlayerTest, SelectionAndRelease) {
    // `twin` has the same contents as b but is another array, and b stands in the set twice, so
    // the test can tell identity from equality.
    Sprite a = timed({100}), b = timed({100, 100}), twin = timed({100, 100});
    AnimationPlayer p(AnimationSet{a, b, twin, b}, true);
    EXPECT_EQ(p.current, a);
    EXPECT_EQ(p.loopsLeft, -1);
    p.setAnimation(3, 2, true);
    // The index is searched for by array identity, not remembered: choosing element 3 gives 1,
    // because b is already there.
    EXPECT_EQ(p.getAnimationIndex(), 1);  // the first element that is the same array
    p.setAnimation(2, 2, true);
    EXPECT_EQ(p.getAnimationIndex(), 2);
    EXPECT_THROW(p.setAnimation(4, 1, false), lang::IndexOutOfBoundsException);
    EXPECT_THROW(p.setAnimation(-1, 1, false), lang::IndexOutOfBoundsException);
    // The two refused calls changed nothing: sprite, loop count and drop flag are still those of
    // setAnimation(2, 2, true).
    EXPECT_EQ(p.current, twin);
    EXPECT_EQ(p.loopCount, 2);
    EXPECT_TRUE(p.dropExcess);

    AnimationPlayer other(AnimationSet{a}, false);
    // A current animation from outside the set has no index, so the search throws instead of
    // returning a marker value.
    other.current = b;
    EXPECT_THROW(other.getAnimationIndex(), lang::IndexOutOfBoundsException);

    // Drops the set but not the current animation, which the player holds itself. Calls that need
    // the set then throw, while advance and setFrame go on working.
    p.release();
    EXPECT_THROW(p.setAnimation(0, 1, false), lang::NullPointerException);
    EXPECT_THROW(p.getAnimationIndex(), lang::NullPointerException);
    // The current animation still plays.
    p.advance(150);
    EXPECT_EQ(p.frameIndex, 1);
    p.setFrame(0);
    EXPECT_EQ(p.frameIndex, 0);
}

TEST_F(AnimationPlayerTest, DefaultSprite) {
    AnimationPlayer p(ImageFactory::defaultSprite);
    auto target = whiteImage(8, 8);
    auto g = target->getGraphics();
    // The default sprite paints nothing with either method, so code without a sprite of its own
    // can draw it without effect.
    p.drawFrame(*g, 4, 4);
    p.drawFrameRegion(*g, 4, 4, 8, 8);
    EXPECT_EQ(picture(*target), picture(*whiteImage(8, 8)));
    // It lasts 32767 ms, the largest duration an int16 can hold: at 32766 it still plays, and one
    // more millisecond ends it.
    p.advance(32766);
    EXPECT_FALSE(p.isFinished());
    p.advance(1);
    EXPECT_TRUE(p.isFinished());
    EXPECT_EQ(p.frameIndex, 0);
}

TEST_F(AnimationPlayerTest, HotspotAndEveryPrimitive) {
    // The table is empty after the reset, so this image takes slot 0, the one imagePart(3, 0, 0)
    // names.
    ImageFactory::frameImages.push_back(solid(2, 3, 0xFF0000FF));
    const uint32_t colour = 0xFC3754;  // red above 127: stored sign-extended
    Sprite s = sprite(8, 4,
                      {{100,
                        -1,
                        {shape(2, colour, 0, 0, 2, 2), imagePart(3, 0, 0), shape(3, 0x00FF00, 6, 0, 3, 2),
                         shape(4, 0x0000FF, 0, 5, 4, 9), polygon(0x808080, {{6, 5}, {10, 5}, {6, 9}}),
                         shape(5, 0xFFFF00, 14, 7, 2, 2), shape(2, 0x123456, 17, 0, 1, 1)}}});
    AnimationPlayer p(s);
    auto actual = whiteImage(32, 20);
    auto g = actual->getGraphics();
    // The hotspot (8, 4) lands on (10, 6), so the sprite's origin is at (2, 2) and each coordinate
    // below is the record's plus 2.
    p.drawFrame(*g, 10, 6);
    EXPECT_EQ(g->getColor(), 0x123456);  // the last shape's colour stays set

    // The same primitives drawn directly at the hotspot's offset (2, 2).
    auto expected = whiteImage(32, 20);
    auto e = expected->getGraphics();
    e->setColor(int32_t(colour));
    e->fillRect(2, 2, 2, 2);
    e->drawImage(ImageFactory::frameImages[0], 5, 2, Graphics::TOP | Graphics::LEFT);
    e->setColor(0x00FF00);
    e->drawRect(8, 2, 3, 2);
    e->setColor(0x0000FF);
    e->drawLine(2, 7, 6, 11);
    e->setColor(0x808080);
    // Triangle points already moved by 2, which is why the fill gets 0, 0 as its offset.
    const std::vector<int16_t> tri = {8, 7, 12, 7, 8, 11};
    ImageFactory::fillPolygon(*e, 0, 0, tri, 0, 3);
    e->setColor(0xFFFF00);
    ImageFactory::fillEllipse(*e, 16, 9, 2, 2);
    e->setColor(0x123456);
    e->fillRect(19, 2, 1, 1);
    // The pictures come first because they show where a shape is off; the pixel loop after them
    // catches wrong colours and stops at the first one.
    EXPECT_EQ(picture(*actual), picture(*expected));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(pixel(*actual, x, y), pixel(*expected, x, y)) << x << "," << y;
    // Compared with literal values rather than the other image: the sign-extended red must come
    // back as 0xFC and not spill into the higher bits.
    EXPECT_EQ(pixel(*actual, 2, 2), 0xFF000000u | colour);
    EXPECT_EQ(pixel(*actual, 19, 2), 0xFF123456u);
}

TEST_F(AnimationPlayerTest, ReusedFrameAndEmptySlots) {
    // Frame 1 reuses frame 0; frame 2 has its own drawing. Slot 0 is empty,
    // slot 5 lies beyond the table: both are skipped.
    ImageFactory::frameImages.resize(1);
    // In frame 0 only the square at (1, 1) can show, since both image records must be skipped
    // without ending the loop over the records.
    Sprite s = sprite(0, 0,
                      {{100, -1, {imagePart(0, 0, 0), shape(2, 0, 1, 1, 1, 1), imagePart(2, 2, 5)}},
                       {100, 0, {}},
                       {100, -1, {shape(2, 0, 3, 3, 1, 1)}}});
    AnimationPlayer p(s);
    p.advance(100);
    // Frame 1 starts where frame 0 does, at the plain offset without the reuse bit.
    EXPECT_EQ(p.frameStart, (*s)[5]);
    // Both drawing methods must skip the missing images and give the same picture; a mark at (3,
    // 3) would mean that frame 2 was drawn.
    for (bool region : {false, true}) {
        auto target = whiteImage(5, 5);
        auto g = target->getGraphics();
        if (region)
            p.drawFrameRegion(*g, 0, 0, 5, 5);
        else
            p.drawFrame(*g, 0, 0);
        EXPECT_EQ(picture(*target), (std::vector<std::string>{".....", ".#...", ".....", ".....", "....."}));
    }
}

// drawFrameRegion leaves out images and filled rectangles that lie wholly outside the view, while
// drawFrame draws them anywhere. The target has a margin of 4 pixels round the 800 x 600 view, so
// what is painted outside can be seen.
TEST_F(AnimationPlayerTest, RegionCullingAtTheViewEdges) {
    ImageFactory::frameImages.push_back(solid(2, 2, 0xFF0000FF));
    struct Case {
        int32_t x, y;
        bool drawn;
    };
    // The parts are 2 x 2: at -1 one column is still inside and the part is drawn, at -2 it ends
    // just before the view. On the far side 799 is the last position that touches the view.
    const Case cases[] = {
        {799, 10, true}, {800, 10, false}, {-2, 10, false}, {-1, 10, true},
        {10, 599, true}, {10, 600, false}, {10, -2, false}, {10, -1, true},
    };
    for (const Case& c : cases) {
        for (int kind : {1, 2}) {
            Sprite s = sprite(0, 0, {{100, -1, {kind == 1 ? imagePart(c.x, c.y, 0) : shape(2, 0xFF0000, c.x, c.y, 2, 2)}}});
            AnimationPlayer p(s);
            // Translated so that the view's outside shows on the target.
            auto target = whiteImage(808, 608);
            auto g = target->getGraphics();
            g->translate(4, 4);
            p.drawFrameRegion(*g, 0, 0, 800, 600);
            // Looks at the part's second pixel: 4 for the margin and 1 within the part. At x 799
            // that pixel is already outside the view, so a part that touches it is drawn whole and
            // not cut at the edge.
            EXPECT_EQ(pixel(*target, c.x + 5, c.y + 5) != WHITE, c.drawn) << kind << " at " << c.x << "," << c.y;
            // The unculled method draws over the same target, so the pixel is set in every case,
            // also where the region call left it white.
            p.drawFrame(*g, 0, 0);
            EXPECT_NE(pixel(*target, c.x + 5, c.y + 5), WHITE) << kind << " at " << c.x << "," << c.y;
        }
    }
    // Outlines, lines, ellipses and polygons are drawn wherever they lie.
    Sprite s = sprite(0, 0,
                      {{100,
                        -1,
                        {shape(3, 0, 801, 0, 1, 1), shape(4, 0, -3, 20, -3, 22), shape(5, 0, 10, 603, 1, 1),
                         polygon(0, {{-4, 30}, {-2, 30}, {-4, 32}})}}});
    AnimationPlayer p(s);
    auto target = whiteImage(808, 608);
    auto g = target->getGraphics();
    g->translate(4, 4);
    p.drawFrameRegion(*g, 0, 0, 800, 600);
    // One pixel of each shape, all outside the view: the outline at 801 + 4, the line's middle at
    // (-3, 21), the ellipse's centre row 603 + 4, and the polygon's corner (-4, 30).
    EXPECT_NE(pixel(*target, 805, 4), WHITE);
    EXPECT_NE(pixel(*target, 1, 25), WHITE);
    EXPECT_NE(pixel(*target, 13, 607), WHITE);
    EXPECT_NE(pixel(*target, 0, 34), WHITE);
}

TEST_F(AnimationPlayerTest, EllipseSpans) {
    auto target = whiteImage(14, 14);
    auto g = target->getGraphics();
    g->setColor(0);
    // Spans run from cx - rx - 1 to cx + rx - 1, so with cx 10 and rx 2 the widest covers columns
    // 7 to 11 and the middle column is 9. Rows are symmetric about cy, 8 to 12 here.
    ImageFactory::fillEllipse(*g, 10, 10, 2, 2);
    const std::vector<std::string> expected = {
        "..............", "..............", "..............", "..............", "..............",
        "..............", "..............", "..............", ".........#....", "........###...",
        ".......#####..", "........###...", ".........#....", "..............",
    };
    EXPECT_EQ(picture(*target), expected);

    // ry 0: one span of 2rx + 1 on row cy; rx 0: nothing.
    auto flat = whiteImage(8, 3);
    auto gf = flat->getGraphics();
    gf->setColor(0);
    // Covers columns 0 to 6 by the same rule, 4 - 3 - 1 to 4 + 3 - 1.
    ImageFactory::fillEllipse(*gf, 4, 1, 3, 0);
    ImageFactory::fillEllipse(*gf, 4, 0, 0, 3);
    EXPECT_EQ(picture(*flat), (std::vector<std::string>{"........", "#######.", "........"}));
}

TEST_F(AnimationPlayerTest, EllipseOfLargeRadii) {
    // r (ry / rx)^2 = 0.5625 in 16.16, times (w + 1)^2 up to 40000^2: far
    // beyond 32 bits. The top row spans 3 pixels, the next 2 * 326 + 1.
    auto target = whiteImage(800, 3);
    auto g = target->getGraphics();
    g->setColor(0);
    // The centre is one vertical radius below row 0, so the image shows only the top three rows,
    // where the width grows fastest and a wrapped product would show at once.
    ImageFactory::fillEllipse(*g, 400, 30000, 40000, 30000);
    const auto rows = picture(*target);
    EXPECT_EQ(rows[0], std::string(398, '.') + "###" + std::string(399, '.'));
    EXPECT_EQ(rows[1], std::string(73, '.') + std::string(653, '#') + std::string(74, '.'));
    // The half width is about 461 by now, more than the image has on either side, so the span has
    // to be clipped to the full row.
    EXPECT_EQ(rows[2], std::string(800, '#'));
}

// Fills include the pixels on both edges: a side from 0 to 4 gives five of them. Points are added
// to the offset (x, y), and a polygon whose points all lie on one row paints nothing.
TEST_F(AnimationPlayerTest, PolygonSpans) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> points;
        int32_t x, y;
        std::vector<std::string> rows;
    };
    // Many more points than the other cases, to check that the fill copes with long lists and with
    // edges made of many one-pixel steps. The counts are 13 + 8 + 12 + 7, no corner twice.
    std::vector<std::pair<int, int>> ring;  // 40 points round a 13 x 9 box
    for (int x = 0; x <= 12; ++x) ring.push_back({x, 0});
    for (int y = 1; y <= 8; ++y) ring.push_back({12, y});
    for (int x = 11; x >= 0; --x) ring.push_back({x, 8});
    for (int y = 7; y >= 1; --y) ring.push_back({0, y});
    // Every row of the box is full, and the spare columns and the last row show that nothing is
    // painted past it.
    std::vector<std::string> box(9, std::string(13, '#') + "..");
    box.push_back(std::string(15, '.'));
    const Case cases[] = {
        {"triangle", {{0, 0}, {4, 0}, {0, 4}}, 0, 0, {"#####.", "####..", "###...", "##....", "#.....", "......"}},
        {"triangle offset", {{0, 0}, {4, 0}, {0, 4}}, 1, 1, {"......", ".#####", ".####.", ".###..", ".##...", ".#...."}},
        {"notched square", {{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}, 0, 0,
         {"#####.", "#####.", "#####.", "##.##.", "#...#.", "......"}},
        {"flat", {{0, 2}, {5, 2}}, 0, 0, {"......", "......", "......", "......", "......", "......"}},
        {"40 points", ring, 0, 0, box},
    };
    for (const Case& c : cases) {
        const int w = int(c.rows[0].size()), h = int(c.rows.size());
        auto target = whiteImage(w, h);
        auto g = target->getGraphics();
        g->setColor(0);
        // The three leading values stand for the data in front of a polygon record, so a fill that
        // ignored the start index would pick up 77 as a coordinate.
        std::vector<int16_t> data = {77, 77, 77};  // the points start at 3
        for (auto [px, py] : c.points) data.insert(data.end(), {int16_t(px), int16_t(py)});
        ImageFactory::fillPolygon(*g, c.x, c.y, data, 3, int32_t(c.points.size()));
        EXPECT_EQ(picture(*target), c.rows) << c.name;
    }
    auto target = whiteImage(4, 4);
    auto g = target->getGraphics();
    const std::vector<int16_t> two = {0, 0, 4, 0};
    // Three points need six values and only four are there; below, two points from index 1 need
    // the elements 1 to 4, one past the end. Both must throw rather than read beyond the array.
    EXPECT_THROW(ImageFactory::fillPolygon(*g, 0, 0, two, 0, 3), lang::IndexOutOfBoundsException);
    EXPECT_THROW(ImageFactory::fillPolygon(*g, 0, 0, two, 1, 2), lang::IndexOutOfBoundsException);
}
