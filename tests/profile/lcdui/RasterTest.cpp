/*
 * Draws with Raster into small in-memory images and checks the resulting pixels, either against
 * pictures made of '#' and '.' or against a rule worked out again for each pixel. The helper
 * Canvas ties an image to a Raster drawing on it, so whatever goes through the Raster can be read
 * back from the shared pixels. A pixel counts as drawn when it differs from 0, which works because
 * images start as 0 and the drawing colour is not 0. Blending, region and scaling tests compare
 * exact pixel values instead, since there the colour itself is the result.
 */
#include <climits>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "profile/lcdui/Raster.h"

using lcdui::Raster;

namespace {

// Must stay nonzero, or drawn pixels would look like background to at(), count() and rows(). The
// top byte is the alpha, here fully opaque.
constexpr uint32_t INK = 0xFF102030u;

// Both factors are widened to size_t before multiplying, so the pixel count is not computed in
// int. The default fill of 0 is a fully transparent pixel.
std::shared_ptr<host::HostImage> surface(int w, int h, uint32_t fill = 0) {
    auto s = std::make_shared<host::HostImage>();
    s->width = w;
    s->height = h;
    s->pixels.assign(size_t(w) * size_t(h), fill);
    return s;
}

// Rows of '#' (pixel != background) and '.'.
std::vector<std::string> mask(const host::HostImage& s, uint32_t background = 0) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.height; ++y) {
        std::string r;
        for (int x = 0; x < s.width; ++x) r += s.pixels[size_t(y) * s.width + x] != background ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

// img must stay declared before r: members are initialised in declaration order, and r is built
// from img.
struct Canvas {
    std::shared_ptr<host::HostImage> img;
    Raster r;
    Canvas(int w, int h) : img(surface(w, h)), r(img) { r.setColor(INK); }
    std::vector<std::string> rows() const { return mask(*img); }
    // There is no bounds check. An x equal to the width would read the first pixel of the next
    // row, so callers keep x and y inside the image.
    bool at(int x, int y) const { return img->pixels[size_t(y) * img->width + x] != 0; }
    int count() const {
        int n = 0;
        for (uint32_t p : img->pixels) n += p != 0;
        return n;
    }
};

using Rows = std::vector<std::string>;

}  // namespace

TEST(Raster, FillsCoverWidthByHeightAndOutlinesOneMore) {
    Canvas fill(6, 4);
    // Covers columns 1 to 3 and rows 1 to 2, with the right and bottom edges exclusive.
    fill.r.fillRect(1, 1, 3, 2);
    EXPECT_EQ(fill.rows(), (Rows{"......", ".###..", ".###..", "......"}));

    Canvas outline(6, 5);
    // The same arguments as the fill, but the right side is drawn at 1 + 3 = 4 and the bottom at 1
    // + 2 = 3, so the outline is 4 by 3 pixels.
    outline.r.drawRect(1, 1, 3, 2);
    EXPECT_EQ(outline.rows(), (Rows{"......", ".####.", ".#..#.", ".####.", "......"}));

    Canvas thin(4, 4);
    thin.r.drawRect(1, 0, 0, 2);  // a one-pixel column of 3
    thin.r.fillRect(0, 0, 0, 5);  // nothing
    thin.r.drawRect(0, 0, -1, 2);  // nothing
    EXPECT_EQ(thin.rows(), (Rows{".#..", ".#..", ".#..", "...."}));
}

// Rows are filled with vector stores aligned to 16 bytes and an
// overlapping last one: every start (mod 4 pixels) and length fills exactly
// its span, on rows of a width that moves the alignment row by row.
TEST(Raster, FillsCoverExactlyTheirSpanAtEveryAlignment) {
    for (int x = 0; x < 5; ++x)
        for (int w = 1; w <= 40; ++w) {
            // A width of 53 is 1 more than a multiple of 4, so each row starts one pixel further
            // from a 16-byte boundary than the row above. The longest span ends at 4 + 40 = 44,
            // which leaves at least 9 background pixels on the right to reveal a store that runs
            // too far.
            Canvas c(53, 3);
            c.r.fillRect(x, 0, w, 3);
            for (int y = 0; y < 3; ++y)
                for (int i = 0; i < 53; ++i)
                    ASSERT_EQ(c.at(i, y), i >= x && i < x + w) << "x " << x << " w " << w << " at " << i << ", " << y;
        }
}

TEST(Raster, ClipAndOriginApplyToEveryShape) {
    Canvas c(6, 6);
    // The order matters: the clip calls below take coordinates relative to this origin, while
    // clip() reports device coordinates with exclusive right and bottom edges.
    c.r.translate(1, 1);
    c.r.setClip(0, 0, 3, 3);   // device (1,1)-(4,4)
    c.r.clipRect(1, 1, 10, 10);  // device (2,2)-(4,4)
    EXPECT_EQ(c.r.clip(), (Raster::Clip{2, 2, 4, 4}));
    // Reaches far past the image on every side, so the pixels left are decided by the clip alone.
    c.r.fillRect(-100, -100, 1000, 1000);
    EXPECT_EQ(c.rows(), (Rows{"......", "......", "..##..", "..##..", "......", "......"}));

    // A clip outside the picture is empty, and stays inside it.
    c.r.setClip(-50, 2, 10, 2);
    // With the origin at 1 the requested columns run from -49 to -39, wholly left of the image.
    // Emptiness shows as equal left and right edges.
    EXPECT_EQ(c.r.clip().x0, c.r.clip().x1);
}

TEST(Raster, HugeAndNegativeShapesAreClampedWithoutOverflow) {
    Canvas c(8, 8);
    // After two such moves the x offset sums to 4294967294, which no longer fits an int.
    c.r.translate(INT_MAX, INT_MIN);
    c.r.translate(INT_MAX, INT_MIN);
    c.r.fillRect(INT_MIN, INT_MAX, INT_MAX, INT_MAX);
    c.r.translate(INT_MIN, INT_MAX);
    c.r.translate(INT_MIN, INT_MAX);
    // The four moves before this add up to 2 * INT_MAX + 2 * INT_MIN = -2 on each axis, which is
    // how the origin comes back near the canvas.
    c.r.translate(2, 0);  // origin now (0, -2)
    c.r.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    c.r.fillArc(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 360);
    // Halving the start makes the box run from -1073741824 to 1073741823, so it straddles the
    // canvas instead of ending near its corner.
    c.r.drawArc(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX, 10, 200);
    c.r.fillTriangle(INT_MIN, INT_MIN, INT_MAX, 0, 0, INT_MAX);
    c.r.fillRoundRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    c.r.drawRoundRect(-5, -5, INT_MAX, INT_MAX, 100000, 100000);
    c.r.drawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // No pixels are compared: the test passes once the calls have returned.
    SUCCEED();
}

TEST(Raster, LinesCoverBothEndPoints) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // The cases cover flat and steep slopes, both drawing directions, a vertical, a horizontal, an
    // exact diagonal and a single point.
    for (Case k : {Case{0, 0, 7, 3}, Case{7, 3, 0, 0}, Case{1, 6, 4, 0}, Case{6, 6, 0, 1}, Case{2, 2, 2, 5},
                   Case{5, 1, 0, 1}, Case{3, 3, 3, 3}, Case{0, 7, 7, 0}}) {
        Canvas c(8, 8);
        c.r.drawLine(k.x1, k.y1, k.x2, k.y2);
        EXPECT_TRUE(c.at(k.x1, k.y1)) << k.x1 << "," << k.y1;
        EXPECT_TRUE(c.at(k.x2, k.y2)) << k.x2 << "," << k.y2;
        // One pixel per step along the longer axis, plus the starting one: (1,6) to (4,0) gives 6
        // + 1 = 7, and the single point gives 1.
        EXPECT_EQ(c.count(), std::max(std::abs(k.x2 - k.x1), std::abs(k.y2 - k.y1)) + 1);
    }
    Canvas c(8, 4);
    c.r.drawLine(0, 0, 7, 3);
    // Each column takes the row nearest to 3x/7: column 2 gives 0.86 and so row 1, column 4 gives
    // 1.71 and so row 2.
    EXPECT_EQ(c.rows(), (Rows{"##......", "..##....", "....##..", "......##"}));

    // A clipped line keeps the pixels of the unclipped one.
    Canvas clipped(8, 4);
    // Leaves columns 3 to 5. Starting the line afresh at the clip edge would change its slope and
    // could pick other rows.
    clipped.r.setClip(3, 0, 3, 4);
    clipped.r.drawLine(0, 0, 7, 3);
    EXPECT_EQ(clipped.rows(), (Rows{"........", "...#....", "....##..", "........"}));
}

TEST(Raster, FilledEllipsesHoldThePixelsWhoseCentresLieInside) {
    Canvas c(7, 5);
    c.r.fillArc(0, 0, 7, 5, 0, 360);
    EXPECT_EQ(c.rows(), (Rows{".#####.", "#######", "#######", "#######", ".#####."}));
    for (int w = 1; w <= 24; ++w) {
        // Steps of 5 give the heights 1, 6, 11, 16 and 21, so odd and even heights both occur.
        for (int h = 1; h <= 24; h += 5) {
            Canvas e(w, h);
            e.r.fillArc(0, 0, w, h, 0, 360);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Distances from the centre are doubled to keep pixel centres, which lie at
                    // half coordinates, in whole numbers.
                    const int64_t dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
                    // The ellipse equation multiplied by w * w * h * h, so no division rounds the
                    // result; a centre exactly on the edge is inside. For 7 by 5, pixel (0,0)
                    // gives 900 + 784 = 1684, above 1225 and so outside, while (1,0) gives 400 +
                    // 784 = 1184 and is inside.
                    const bool inside = dx * dx * h * h + dy * dy * w * w <= int64_t(w) * w * h * h;
                    ASSERT_EQ(e.at(x, y), inside) << w << "x" << h << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Raster, EllipseRingsAreGapFreeAndSymmetric) {
    for (int w = 0; w <= 30; ++w) {
        for (int h = 0; h <= 30; h += 3) {
            // An outline reaches one pixel beyond its width and height, so this canvas is exactly
            // its bounding box.
            Canvas c(w + 1, h + 1);
            c.r.drawArc(0, 0, w, h, 0, 360);
            const std::vector<std::string> rows = c.rows();
            // Symmetric both ways, and touching all four sides of the box.
            for (int y = 0; y <= h; ++y) {
                ASSERT_EQ(rows[size_t(y)], std::string(rows[size_t(y)].rbegin(), rows[size_t(y)].rend()))
                    << w << "x" << h;
                ASSERT_EQ(rows[size_t(y)], rows[size_t(h - y)]) << w << "x" << h;
            }
            // Given the symmetry checked above, a hit in the top row implies one in the bottom
            // row, and likewise left and right below. It also guarantees that the ring is not
            // empty, which the dereference of ring.begin() relies on.
            ASSERT_NE(rows[0].find('#'), std::string::npos) << w << "x" << h;
            bool left = false;
            for (auto& r : rows) left |= r[0] == '#';
            ASSERT_TRUE(left) << w << "x" << h;
            // 8-connected.
            std::set<std::pair<int, int>> ring, seen;
            for (int y = 0; y <= h; ++y)
                for (int x = 0; x <= w; ++x)
                    if (c.at(x, y)) ring.insert({x, y});
            std::queue<std::pair<int, int>> todo;
            todo.push(*ring.begin());
            seen.insert(*ring.begin());
            // A flood fill through all eight neighbours. A pixel is queued only when its insertion
            // into seen is new, so each is visited once and the loop ends.
            while (!todo.empty()) {
                auto [x, y] = todo.front();
                todo.pop();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (ring.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
                            todo.push({x + dx, y + dy});
            }
            // seen holds nothing but ring pixels, so equal sizes mean that every one was reached
            // from the first.
            ASSERT_EQ(seen.size(), ring.size()) << w << "x" << h;
            // It closes: from outside the box, 4-connected steps never reach the centre.
            if (w >= 4 && h >= 4) {
                std::set<std::pair<int, int>> out;
                std::queue<std::pair<int, int>> q;
                // The start lies in a margin one pixel wide around the box, where the ring has no
                // pixels, so the fill can walk round all sides.
                q.push({-1, -1});
                out.insert({-1, -1});
                while (!q.empty()) {
                    auto [x, y] = q.front();
                    q.pop();
                    // Only straight steps are used, because a diagonal step could slip between two
                    // ring pixels that touch at their corners.
                    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (auto& s : d) {
                        const int nx = x + s[0], ny = y + s[1];
                        if (nx < -1 || ny < -1 || nx > w + 1 || ny > h + 1 || ring.count({nx, ny})) continue;
                        if (out.insert({nx, ny}).second) q.push({nx, ny});
                    }
                }
                ASSERT_FALSE(out.count({w / 2, h / 2})) << w << "x" << h;
            }
        }
    }
}

TEST(Raster, ArcsKeepTheirSector) {
    Canvas full(10, 10), quarter(10, 10), reversed(10, 10);
    full.r.fillArc(0, 0, 10, 10, 0, 360);
    quarter.r.fillArc(0, 0, 10, 10, 0, 90);
    // A negative sweep runs clockwise from 90 back to 0 and must cover the same sector.
    reversed.r.fillArc(0, 0, 10, 10, 90, -90);
    EXPECT_EQ(quarter.rows(), reversed.rows());
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Angle 0 points right and positive angles turn counter-clockwise, so this is the
            // upper right quarter. With an even size the centre lies between columns 4 and 5, and
            // no pixel centre falls on the border.
            EXPECT_EQ(quarter.at(x, y), full.at(x, y) && x >= 5 && y < 5) << x << "," << y;
        }
    }
    Canvas lower(10, 10);
    lower.r.fillArc(0, 0, 10, 10, 180, 180);
    EXPECT_EQ(lower.rows()[2], "..........");
    EXPECT_EQ(lower.rows()[7], full.rows()[7]);

    Canvas none(10, 10);
    none.r.fillArc(0, 0, 10, 10, 45, 0);
    EXPECT_EQ(none.count(), 0);

    // An outlined quarter is the matching part of the whole ring.
    Canvas ring(11, 11), arc(11, 11);
    ring.r.drawArc(0, 0, 10, 10, 0, 360);
    arc.r.drawArc(0, 0, 10, 10, 90, 90);
    // An outline of size 10 spans 11 pixels, so its centre is pixel 5 itself and both ends of the
    // arc include the pixel on the axis.
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x) EXPECT_EQ(arc.at(x, y), ring.at(x, y) && x <= 5 && y <= 5) << x << "," << y;
}

TEST(Raster, RoundRectanglesAreSymmetricAndFitTheirBox) {
    Canvas fill(8, 6);
    fill.r.fillRoundRect(0, 0, 8, 6, 4, 4);
    // Each corner is a quarter of a 4 by 4 ellipse, which loses only its outermost pixel.
    EXPECT_EQ(fill.rows(), (Rows{".######.", "########", "########", "########", "########", ".######."}));

    Canvas outline(9, 7);
    outline.r.drawRoundRect(0, 0, 8, 6, 4, 4);
    EXPECT_EQ(outline.rows(),
              (Rows{".#######.", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", ".#######."}));
    Canvas wide(21, 13);
    wide.r.drawRoundRect(0, 0, 20, 12, 10, 8);
    EXPECT_EQ(wide.rows(), (Rows{"...###############...", "..#...............#..", ".#.................#.",
                                 "#...................#", "#...................#", "#...................#",
                                 "#...................#", "#...................#", "#...................#",
                                 "#...................#", ".#.................#.", "..#...............#..",
                                 "...###############..."}));
    // Arcs larger than the box are clamped to it: an ellipse.
    Canvas big(7, 5), oval(7, 5);
    big.r.fillRoundRect(0, 0, 7, 5, 100, 100);
    oval.r.fillArc(0, 0, 7, 5, 0, 360);
    EXPECT_EQ(big.rows(), oval.rows());
}

TEST(Raster, TrianglesFillPixelCentresWithoutOverlapOrGap) {
    Canvas c(6, 4);
    c.r.fillTriangle(0, 0, 6, 0, 0, 4);
    // The sloping side is sampled at the middle of each row: at y = 0.5 it stands at x = 5.25, so
    // the centres 0.5 to 4.5 give five pixels, and at y = 1.5 it stands at 3.75, giving four.
    EXPECT_EQ(c.rows(), (Rows{"#####.", "####..", "##....", "#....."}));

    // Two halves of a square: together exactly the square.
    auto a = surface(7, 5), b = surface(7, 5);
    Raster ra(a), rb(b);
    ra.setColor(INK);
    rb.setColor(INK);
    ra.fillTriangle(0, 0, 7, 0, 7, 5);
    rb.fillTriangle(0, 0, 7, 5, 0, 5);
    // Fails for a pixel set in both halves as well as in neither, which is why they are drawn on
    // separate surfaces. The diagonal passes exactly through the centre of pixel (3,2), so the tie
    // must go to one side only.
    for (size_t i = 0; i < a->pixels.size(); ++i) EXPECT_NE(a->pixels[i] != 0, b->pixels[i] != 0) << i;
}

TEST(Raster, SourceOverOfNonPremultipliedPixels) {
    struct Case {
        uint32_t dst, src, out;
    };
    // Colours are not premultiplied, so a translucent result is divided by its own alpha. In the
    // last case the alpha is 128 + 128 * 127 / 255, about 191.75 and stored as 0xC0; red is 255 *
    // 63.75 / 191.75, about 85 or 0x55.
    const Case cases[] = {
        {0xFF112233u, 0x00FFFFFFu, 0xFF112233u},  // alpha 0 leaves the destination
        {0xFF112233u, 0xFFABCDEFu, 0xFFABCDEFu},  // alpha 255 replaces it
        {0xFF000000u, 0x80FFFFFFu, 0xFF808080u},  // 128: 255 * 128 / 255
        {0xFFFFFFFFu, 0x80000000u, 0xFF7F7F7Fu},
        {0xFF204060u, 0x80A0C0E0u, 0xFF6080A0u},
        {0x00000000u, 0x80A0C0E0u, 0x80A0C0E0u},  // over transparent: the source itself
        {0x00FF0000u, 0x4000FF00u, 0x4000FF00u},
        {0x80FF0000u, 0x800000FFu, 0xC05500AAu},  // both translucent
    };
    for (const Case& k : cases) {
        EXPECT_EQ(lcdui::blendPixel(k.dst, k.src), k.out) << std::hex << k.dst << " " << k.src;
        // The vector path over rows of 4 agrees with the pixel path.
        std::vector<uint32_t> d(9, k.dst), s(9, k.src);
        // One opaque pixel in the first group of four, so a group may mix alphas; the ninth pixel
        // is left over after two full groups.
        s[3] = 0xFF000000u;
        lcdui::blendRow(d.data(), s.data(), 9);
        for (size_t i = 0; i < 9; ++i) EXPECT_EQ(d[i], lcdui::blendPixel(k.dst, s[i])) << i;
    }
    // Through drawImage, clipped.
    auto src = surface(2, 1);
    // The first pixel lands on column 1 and turns black into mid grey. The second has alpha 0, so
    // column 2 stays black although its colour bits are set.
    src->pixels = {0x80FFFFFFu, 0x00123456u};
    auto dst = surface(3, 1, 0xFF000000u);
    Raster r(dst);
    r.drawImage(*src, 1, 0);
    EXPECT_EQ(dst->pixels, (std::vector<uint32_t>{0xFF000000u, 0xFF808080u, 0xFF000000u}));
}

TEST(Raster, RegionsFlipAndReadTransparentOutsideTheSource) {
    auto src = surface(3, 2);
    // The low byte numbers the source pixels from 1 to 6, and the full alpha makes each arrive
    // unchanged.
    src->pixels = {1 | 0xFF000000u, 2 | 0xFF000000u, 3 | 0xFF000000u,
                   4 | 0xFF000000u, 5 | 0xFF000000u, 6 | 0xFF000000u};
    // Draws at (0,0) on a fresh surface and returns the low bytes, so 0 marks a pixel that was not
    // drawn.
    auto draw = [&](bool fx, bool fy, int sx = 0, int sy = 0, int w = 3, int h = 2) {
        auto d = surface(3, 2);
        Raster r(d);
        r.drawRegion(*src, sx, sy, w, h, 0, 0, fx, fy);
        std::vector<uint32_t> low;
        for (uint32_t p : d->pixels) low.push_back(p & 0xFF);
        return low;
    };
    EXPECT_EQ(draw(false, false), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(draw(true, false), (std::vector<uint32_t>{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(draw(false, true), (std::vector<uint32_t>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(draw(true, true), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
    // Regions reaching outside the source: those pixels are not drawn.
    EXPECT_EQ(draw(false, false, 1, -1), (std::vector<uint32_t>{0, 0, 0, 2, 3, 0}));
    // The flip applies to the whole region, missing pixels included: source row 0 reads 2, 3,
    // nothing, and mirrored becomes nothing, 3, 2.
    EXPECT_EQ(draw(true, false, 1, -1), (std::vector<uint32_t>{0, 0, 0, 0, 3, 2}));
    // Rows 1 and 2 are asked for and swapped, so the missing row 2 comes first, followed by row 1
    // with its missing column -1.
    EXPECT_EQ(draw(false, true, -1, 1, 3, 2), (std::vector<uint32_t>{0, 0, 0, 0, 4, 5}));
}

TEST(Raster, ScaledPicturesUseTheNearestSourcePixel) {
    auto src = surface(2, 1);
    src->pixels = {0xFF0000AAu, 0xFF0000BBu};
    auto d = surface(4, 2);
    Raster r(d);
    r.drawScaled(*src, 0, 0, 2, 1, 0, 0, 4, 2);
    // Destination centres map back to 0.25, 0.75, 1.25 and 1.75 in the source, which gives columns
    // 0, 0, 1, 1.
    EXPECT_EQ(d->pixels, (std::vector<uint32_t>{0xFF0000AAu, 0xFF0000AAu, 0xFF0000BBu, 0xFF0000BBu, 0xFF0000AAu,
                                                0xFF0000AAu, 0xFF0000BBu, 0xFF0000BBu}));
    auto half = surface(1, 1);
    Raster rh(half);
    rh.drawScaled(*src, 0, 0, 2, 1, 0, 0, 1, 1);
    EXPECT_EQ(half->pixels[0], 0xFF0000BBu);  // centre 0.5 of 1 maps to source 1.0
}

TEST(Raster, ShapesAreOpaqueWhateverTheColourAlpha) {
    // A white background would show through if the colour's alpha of 0x12 were used for blending.
    auto d = surface(1, 1, 0xFFFFFFFFu);
    Raster r(d);
    r.setColor(0x12345678u);
    EXPECT_EQ(r.getColor(), 0xFF345678u);
    r.fillRect(0, 0, 1, 1);
    EXPECT_EQ(d->pixels[0], 0xFF345678u);
}
