#include <gtest/gtest.h>

#include <cmath>

#include "ViewFixture.h"
#include "content/Images.h"

namespace viewtest {
namespace {

constexpr uint32_t BLACK = 0xFF000000u, WHITE = 0xFFFFFFFFu, RED = 0xFFFF0000u;

class Fills : public ViewFixture {
protected:
    std::shared_ptr<lcdui::Image> image = canvas();
    std::shared_ptr<lcdui::Graphics> g = graphicsOf(image);

    uint32_t at(int32_t x, int32_t y) const { return pixel(*image, x, y); }
    int32_t count(uint32_t argb) const {
        return int32_t(std::count(image->pixels(), image->pixels() + 800 * 600, argb));
    }
    void clear(uint32_t argb) { std::fill(image->writablePixels(), image->writablePixels() + 800 * 600, argb); }
    // The red columns of row y, as [first, last] runs.
    std::vector<std::pair<int32_t, int32_t>> runs(int32_t y) const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t x = 0; x < 800; ++x) {
            if (at(x, y) != RED) continue;
            if (!out.empty() && out.back().second == x - 1) out.back().second = x;
            else out.emplace_back(x, x);
        }
        return out;
    }
};

// The largest n with n * n <= v, in long double: the reference half-width.
int64_t refRoot(long double v) {
    if (v < 0) return -1;
    int64_t n = int64_t(std::floor(std::sqrt(v)));
    while ((n + 1) * (n + 1) <= int64_t(v)) ++n;
    while (n > 0 && n * n > int64_t(v)) --n;
    return n;
}

// The runs the ring rule gives for row dy, clipped to the view.
std::vector<std::pair<int32_t, int32_t>> ringRuns(int64_t cx, int64_t r, int64_t thickness, int64_t dy) {
    const int64_t n = refRoot((long double)(r * r - dy * dy));
    if (n <= 0) return {};
    const int64_t inner = r - thickness;
    std::vector<std::pair<int64_t, int64_t>> spans;
    if (std::llabs(dy) < inner) {
        const int64_t m = refRoot((long double)(inner * inner - dy * dy));
        spans = {{cx - 1 - n, cx - 2 - m}, {cx + m, cx + n - 1}};
    } else {
        spans = {{cx - 1 - n, cx + n - 1}};
    }
    std::vector<std::pair<int32_t, int32_t>> out;
    for (auto [a, b] : spans) {
        a = std::max<int64_t>(a, 0);
        b = std::min<int64_t>(b, 799);
        if (a <= b) out.emplace_back(int32_t(a), int32_t(b));
    }
    return out;
}

TEST_F(Fills, LetterboxBars) {
    const std::pair<int32_t, int32_t> bars[] = {{-5, 0}, {0, 0}, {256, 37}, {512, 74}, {INT32_MAX, 600}};
    for (auto [amount, height] : bars) {
        clear(WHITE);
        view->drawLetterbox(*g, amount);
        EXPECT_EQ(count(BLACK), std::min(2 * height, 600) * 800) << amount;
        if (height > 0 && height < 300) {
            EXPECT_EQ(at(5, height - 1), BLACK);
            EXPECT_EQ(at(5, height), WHITE);
            EXPECT_EQ(at(795, 600 - height), BLACK);
            EXPECT_EQ(at(795, 599 - height), WHITE);
        }
    }
}

TEST_F(Fills, FadeOverlayPicksItsStripByTimeAndCoversTheView) {
    view->buildViewImage();
    // Each strip as it shows over black.
    std::array<uint32_t, 16> shade{};
    for (size_t k = 0; k < 16; ++k) {
        clear(BLACK);
        g->drawImage(view->fadeStrips[k], 0, 0, 20);
        shade[k] = at(0, 0);
    }
    ASSERT_EQ(shade[0], BLACK);
    ASSERT_NE(shade[15], shade[14]);
    struct Case {
        int32_t elapsed, total, strip;  // -1: nothing drawn
    };
    const Case cases[] = {{0, 1000, 15}, {999, 1000, 0}, {1000, 1000, -1}, {1200, 1000, -1}, {500, 1000, 7},
                          {0, 16, 15},   {0, 8, 14},     {0, 1, 0},       {0, 0, -1},      {0, -5, -1},
                          // A step that lags makes 1024 - f negative: the most opaque strip.
                          {-40, 1024, 15}, {INT32_MIN, 1024, 15}};
    for (const Case& c : cases) {
        clear(0xFF102030u);
        view->drawFadeOverlay(*g, c.elapsed, c.total);
        if (c.strip < 0) {
            EXPECT_EQ(count(0xFF102030u), 800 * 600) << c.elapsed << "/" << c.total;
            continue;
        }
        clear(BLACK);
        view->drawFadeOverlay(*g, c.elapsed, c.total);
        // Eight strips from y = 0, the last cut by the bottom edge.
        for (int32_t y : {0, 75, 76, 532, 599}) EXPECT_EQ(at(400, y), shade[size_t(c.strip)]) << c.elapsed << "/" << c.total << " y " << y;
    }
    // Without strips nothing is drawn.
    GameView bare;
    clear(BLACK);
    bare.drawFadeOverlay(*g, 0, 1000);
    EXPECT_EQ(count(BLACK), 800 * 600);
}

TEST_F(Fills, RingRowsFollowTheHalfWidthRule) {
    struct Case {
        int32_t cx, cy, radius, thickness;
    };
    const Case cases[] = {
        {100, 100, 1, 1},     // one row of three pixels
        {300, 300, 40, 60},   // thicker than the radius: the whole disc
        {400, 300, 120, 24},  // a ring with its hole
        {400, 650, 100, 30},  // centre below the view: only the rows above the edge
        {10, 20, 60, 12},     // cut by the left and top edges
        {790, 590, 60, 12},   // cut by the right and bottom edges
        {-30, 300, 50, 10},   // centre left of the view: the left pieces skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cx << "," << c.cy << " r " << c.radius << " t " << c.thickness);
        clear(BLACK);
        g->setColor(0xFF0000);
        view->fillRing(*g, c.cx, c.cy, c.radius, c.thickness);
        for (int32_t y = 0; y < 600; ++y) {
            const int64_t dy = y - c.cy;
            const auto expected = std::llabs(dy) <= c.radius ? ringRuns(c.cx, c.radius, c.thickness, dy)
                                                             : std::vector<std::pair<int32_t, int32_t>>{};
            ASSERT_EQ(runs(y), expected) << "row " << y;
        }
    }
    clear(BLACK);
    g->setColor(0xFF0000);
    view->fillRing(*g, 100, 100, 1, 1);
    EXPECT_EQ(runs(100), (std::vector<std::pair<int32_t, int32_t>>{{98, 100}}));
    EXPECT_EQ(count(RED), 3);
    view->fillRing(*g, 300, 300, 0, 5);
    view->fillRing(*g, 300, 300, -8, 5);
    EXPECT_EQ(count(RED), 3);
}

TEST_F(Fills, AHugeRingMatchesAFloatReference) {
    // A goal hole of 2 x 524280 pixels seen near its top and near its side.
    const std::array<std::array<int64_t, 4>, 3> rings = {{{400, 300 + 1048560, 1048560, 24},
                                                          {400 + 1048560 - 20, 300, 1048560, 48},
                                                          {400, -1048560 + 400, 1048560, 1048560}}};
    for (const auto& r : rings) {
        SCOPED_TRACE(r[0]);
        clear(BLACK);
        g->setColor(0xFF0000);
        view->fillRing(*g, int32_t(r[0]), int32_t(r[1]), int32_t(r[2]), int32_t(r[3]));
        int32_t drawn = 0;
        for (int32_t y = 0; y < 600; ++y) {
            const int64_t dy = y - r[1];
            const auto expected = std::llabs(dy) <= r[2] ? ringRuns(r[0], r[2], r[3], dy) : decltype(ringRuns(0, 0, 0, 0)){};
            ASSERT_EQ(runs(y), expected) << "row " << y;
            drawn += !expected.empty();
        }
        EXPECT_GT(drawn, 0);
    }
}

TEST_F(Fills, IrisMaskFillsOutsideTheEllipse) {
    // No radius: the whole view.
    for (auto [rx, ry] : {std::pair{0, 50}, {50, 0}, {-3, -3}}) {
        clear(BLACK);
        view->drawIrisMask(*g, 400, 300, rx, ry, 0xFF0000);
        EXPECT_EQ(count(RED), 800 * 600) << rx << " " << ry;
    }
    // An ellipse around the whole view leaves it as it was.
    clear(BLACK);
    view->drawIrisMask(*g, 400, 300, 800, 800, 0xFF0000);
    EXPECT_EQ(count(RED), 0);
    clear(BLACK);
    view->drawIrisMask(*g, 400, 300, 600, 420, 0xFF0000);
    EXPECT_EQ(count(RED), 0);

    // Centred circles and an ellipse: each row open from cx - 1 - n to
    // cx + n - 1, n the largest with (n^2 k) >> 12 <= ry^2 - i^2.
    struct Case {
        int32_t cx, cy, rx, ry;
    };
    for (const Case& c : {Case{400, 300, 200, 200}, Case{400, 300, 200, 100}, Case{350, 260, 90, 150},
                          Case{0, 0, 800, 800}, Case{800, 600, 760, 760}}) {
        SCOPED_TRACE(::testing::Message() << c.cx << "," << c.cy << " " << c.rx << "x" << c.ry);
        clear(BLACK);
        view->drawIrisMask(*g, c.cx, c.cy, c.rx, c.ry, 0xFF0000);
        const int64_t q = int64_t(c.ry) * 64 / c.rx, k = q * q;
        for (int32_t y = 0; y < 600; ++y) {
            const int64_t i = y - c.cy;
            // The band below covers row cy + ry too.
            if (i >= c.ry || i < -c.ry) {
                ASSERT_EQ(runs(y), (std::vector<std::pair<int32_t, int32_t>>{{0, 799}})) << y;
                continue;
            }
            int64_t n = 0;
            while (n < c.rx && (((n + 1) * (n + 1) * k) >> 12) <= int64_t(c.ry) * c.ry - i * i) ++n;
            std::vector<std::pair<int32_t, int32_t>> expected;
            if (c.cx - n - 1 > 0) expected.emplace_back(0, int32_t(std::min<int64_t>(c.cx - n - 2, 799)));
            if (800 - c.cx - n > 0) expected.emplace_back(int32_t(std::max<int64_t>(c.cx + n, 0)), 799);
            ASSERT_EQ(runs(y), expected) << "row " << y;
        }
    }
}

TEST_F(Fills, ACornerIrisOfRadius800MatchesAFloatReference) {
    // 800^2 x 4096 passes 32 bits; the corners beyond the circle are masked.
    clear(BLACK);
    view->drawIrisMask(*g, 0, 0, 800, 800, 0xFF0000);
    for (int32_t y = 0; y < 600; ++y) {
        const long double half = std::sqrt((long double)(800 * 800 - y * y));
        // Columns clearly outside the circle are masked, those clearly
        // inside are not.
        for (int32_t x = 0; x < 800; ++x) {
            if (x > half + 1) {
                ASSERT_EQ(at(x, y), RED) << x << "," << y;
            }
            if (x < half - 1) {
                ASSERT_EQ(at(x, y), BLACK) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(at(799, 599), RED);
    EXPECT_EQ(at(640, 500), RED);
    EXPECT_EQ(at(600, 450), BLACK);
}

class Walls : public Fills {
protected:
    // Five animations, each a 2 x 2 block of its own colour at the hotspot.
    static constexpr uint32_t colours[5] = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000};
    void SetUp() override {
        Fills::SetUp();
        content::ContentSet set;
        for (int32_t a = 0; a < 5; ++a)
            set.put(0x5E0200 + a, content::SpriteBuilder(0, 0, 2, 2).frame(255).fillRect(colours[a], 0, 0, 2, 2).build());
        set.writeTo(dir.path());
        const int32_t ids[] = {0x5E0200, 0x5E0201, 0x5E0202, 0x5E0203, 0x5E0204};
        view->wallRowSprite = GameView::spriteFromIds(ids);
        view->wallColumnSprite = GameView::spriteFromIds(ids);
    }
    // The animation drawn at each tile place along the row or column; -1
    // for none, and the count of tiles drawn past the last.
    std::vector<int32_t> tiles(bool column, int32_t x, int32_t y, int32_t n) const {
        std::vector<int32_t> out;
        for (int32_t k = 0; k < n; ++k) {
            const uint32_t c = at(column ? x : x + 32 * k, column ? y + 32 * k : y) & 0xFFFFFF;
            auto it = std::find(std::begin(colours), std::end(colours), c);
            out.push_back(it == std::end(colours) ? -1 : int32_t(it - std::begin(colours)));
        }
        return out;
    }
};

TEST_F(Walls, RowsAndColumnsPickTheirTileAnimations) {
    struct Case {
        bool column;
        int32_t count;
        bool capped;
        std::vector<int32_t> animations;  // one place more than drawn
    };
    const Case cases[] = {
        {false, 1, false, {0, 0, -1}}, {false, 2, true, {3, 4, -1}},        {false, 0, true, {3, 4, -1}},
        {false, 5, false, {0, 1, 2, 0, 0, -1}}, {false, 5, true, {3, 1, 2, 0, 4, -1}},
        {false, 7, false, {0, 1, 2, 0, 1, 2, 0, -1}},
        {true, 1, true, {3, 4, -1}},   {true, 5, false, {0, 0, 2, 1, 0, -1}}, {true, 5, true, {3, 0, 2, 1, 4, -1}},
        {true, 7, false, {0, 0, 2, 1, 0, 2, 0, -1}},
    };
    for (const Case& c : cases) {
        clear(BLACK);
        if (c.column) view->drawWallColumn(*g, 40, 20, c.count, c.capped);
        else view->drawWallRow(*g, 20, 40, c.count, c.capped);
        EXPECT_EQ(c.column ? tiles(true, 40, 20, int32_t(c.animations.size())) : tiles(false, 20, 40, int32_t(c.animations.size())),
                  c.animations)
            << (c.column ? "column " : "row ") << c.count << (c.capped ? " capped" : "");
    }
    // No wall sprite, or one of fewer animations: nothing, or only the
    // tiles it has.
    clear(BLACK);
    view->wallRowSprite = nullptr;
    view->drawWallRow(*g, 20, 40, 5, true);
    EXPECT_EQ(count(BLACK), 800 * 600);
    const int32_t one[] = {0x5E0202};
    view->wallColumnSprite = GameView::spriteFromIds(one);
    view->drawWallColumn(*g, 40, 20, 3, false);
    EXPECT_EQ(tiles(true, 40, 20, 3), (std::vector<int32_t>{2, 2, 2}));
}

TEST_F(Fills, AnOutlinedDotShapeLeavesNoBrownInsideItsDots) {
    writeSample();
    view->loadGameImages(30);
    constexpr uint32_t BROWN = 0xFFB35900u, CREAM = 0xFFFFFFDCu;
    for (int32_t scale : {128, 256}) {
        for (int32_t shape = 0; shape < 11; ++shape) {
            clear(WHITE);
            view->drawLayerShape(*g, shape, 400, 300, scale, true);
            // Every pixel inside the union of the dots is cream.
            std::vector<bool> inside(800 * 600, false);
            const auto& pts = view->dotShapes[size_t(shape)];
            const int32_t L = (12 * scale) >> 8, M = (10 * scale) >> 8, S = (6 * scale) >> 8;
            for (size_t j = 0; j + 1 < pts.size(); j += 2) {
                const int32_t X = 400 + ((2 * pts[j] * scale) >> 8), Y = 300 + ((2 * pts[j + 1] * scale) >> 8);
                for (auto [hx, hy] : {std::pair{L, S}, {S, L}, {M, M}})
                    for (int32_t y = Y - hy; y < Y + hy; ++y)
                        for (int32_t x = X - hx; x < X + hx; ++x) inside[size_t(y * 800 + x)] = true;
            }
            int32_t brown = 0;
            for (int32_t i = 0; i < 800 * 600; ++i) {
                if (inside[size_t(i)]) {
                    ASSERT_EQ(image->pixels()[i], CREAM) << "shape " << shape << " at " << i;
                }
                brown += image->pixels()[i] == BROWN;
            }
            EXPECT_GT(brown, 0) << shape;  // the outline shows around the dots
            // Plain: the same dots in brown, no cream.
            clear(WHITE);
            view->drawLayerShape(*g, shape, 400, 300, scale, false);
            EXPECT_EQ(count(CREAM), 0);
            for (int32_t i = 0; i < 800 * 600; ++i) {
                if (inside[size_t(i)]) {
                    ASSERT_EQ(image->pixels()[i], BROWN) << "shape " << shape << " at " << i;
                }
            }
        }
    }
    clear(WHITE);
    view->drawLayerShape(*g, 11, 400, 300, 256, true);
    view->drawLayerShape(*g, -1, 400, 300, 256, true);
    EXPECT_EQ(count(WHITE), 800 * 600);
}

}  // namespace
}  // namespace viewtest
