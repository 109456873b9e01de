// The menu backdrops, the loading screen, the island's projection and the
// front-end screens' update.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "EffectsFixture.h"
#include "GoldenImage.h"
#include "TestFont.h"
#include "game/kit/BitmapFont.h"

namespace viewtest {
namespace {

using testsupport::matchesGolden;

std::string golden(const std::string& name) { return "tests/game/view/goldens/" + name + ".png"; }

class Backdrop : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        writeSample();
        view->loadCommonImages();
        // The panels in place (the view starts them 240 pixels up).
        view->slideOffsetY = 0;
        GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x730F22));
    }
    std::map<int32_t, int32_t> kinds() const {
        std::map<int32_t, int32_t> out;
        for (int32_t i = 0; i < view->backdropCount; ++i) ++out[view->backdropParticles[size_t(i)][GameView::ITEM_KIND]];
        return out;
    }
};

// 233 items every time, the same kinds on the same cells; only the dots'
// offsets (two draws each, -10..9) differ from one build to the next.
TEST_F(Backdrop, TheIslandByKindOnEveryBuild) {
    const int64_t seed = GameWorld::randomSeed;
    view->initMenuBackdrop();
    const auto first = view->backdropParticles;
    EXPECT_EQ(view->backdropCount, 233);
    EXPECT_EQ(kinds(), (std::map<int32_t, int32_t>{{0, 99}, {1, 12}, {2, 16}, {4, 21}, {6, 6}, {7, 12}, {8, 21}, {31, 46}}));
    Draws draws;
    draws.seed = seed;
    for (int32_t k = 0; k < 2 * (99 + 46); ++k) draws.next24();
    EXPECT_EQ(GameWorld::randomSeed, draws.seed);
    EXPECT_TRUE(view->backdropReady);
    EXPECT_EQ(view->backdropOrder.size(), 233u);

    view->initMenuBackdrop();
    int32_t moved = 0;
    for (int32_t i = 0; i < 233; ++i) {
        const auto& a = first[size_t(i)];
        const auto& b = view->backdropParticles[size_t(i)];
        EXPECT_EQ(a[GameView::ITEM_KIND], b[GameView::ITEM_KIND]) << i;
        EXPECT_EQ(b[GameView::ITEM_HEIGHT], 0);
        const bool dot = b[GameView::ITEM_KIND] == 0 || b[GameView::ITEM_KIND] == 31;
        for (int32_t f : {GameView::ITEM_U, GameView::ITEM_W}) {
            // Cells are 39 pixels apart about the centre.
            const int32_t offset = (b[f] + 390 + 390) % 39 - (b[f] + 390 + 390) % 39 / 20 * 39;
            if (!dot) {
                EXPECT_EQ(offset, 0) << i;
            }
            EXPECT_GE(offset, -10);
            EXPECT_LE(offset, 9);
            moved += a[f] != b[f];
        }
        if (!dot) {
            EXPECT_EQ(a, b) << i;
        }
    }
    EXPECT_GT(moved, 100);
}

// The projection sorts farthest first and keeps equal depths in index order.
TEST_F(Backdrop, ProjectionOrder) {
    view->initMenuBackdrop();
    for (int32_t angle : {0, 77, 128, 300, -40}) {
        view->backdropAngle = angle;
        view->updateAmbientParticles();
        const auto& p = view->backdropParticles;
        for (size_t k = 0; k + 1 < view->backdropOrder.size(); ++k) {
            const int32_t a = view->backdropOrder[k], b = view->backdropOrder[k + 1];
            ASSERT_GT(p[size_t(a)][GameView::ITEM_DEPTH], 0);
            ASSERT_GE(p[size_t(a)][GameView::ITEM_DEPTH], p[size_t(b)][GameView::ITEM_DEPTH]) << angle;
            if (p[size_t(a)][GameView::ITEM_DEPTH] == p[size_t(b)][GameView::ITEM_DEPTH]) {
                ASSERT_LT(a, b);
            }
        }
        const auto& last = p[size_t(view->backdropCount - 1)];
        EXPECT_EQ(view->projectionScratch[0], last[GameView::ITEM_SCREEN_X]);
        EXPECT_EQ(view->projectionScratch[2], last[GameView::ITEM_DEPTH]);
    }
    // Five items on two lines across the view: at angle 0 the depth follows
    // w alone.
    view->backdropCount = 5;
    const int32_t ws[] = {0, 60, 0, 60, 0};
    for (int32_t i = 0; i < 5; ++i) view->backdropParticles[size_t(i)] = {40 * i - 80, 0, ws[i], 0, 0, 0, 0};
    view->backdropAngle = 0;
    view->updateAmbientParticles();
    EXPECT_EQ(std::vector<int32_t>(view->backdropOrder.begin(), view->backdropOrder.begin() + 5),
              (std::vector<int32_t>{1, 3, 0, 2, 4}));
    // The panels' slide moves the items, not the depth.
    const int32_t y = view->backdropParticles[0][GameView::ITEM_SCREEN_Y];
    view->slideOffsetY = -30 << 16;
    view->updateAmbientParticles();
    EXPECT_EQ(view->backdropParticles[0][GameView::ITEM_SCREEN_Y], y + 30);
}

// The world-strip move shakes every item by -5..4 pixels, one draw each.
TEST_F(Backdrop, TheStripMoveShakesTheItems) {
    view->initMenuBackdrop();
    const auto still = view->backdropParticles;
    GameWorld::panelState = 3;
    Draws draws;
    view->updateAmbientParticles();
    for (int32_t i = 0; i < view->backdropCount; ++i)
        EXPECT_EQ(view->backdropParticles[size_t(i)][GameView::ITEM_SCREEN_Y] - still[size_t(i)][GameView::ITEM_SCREEN_Y],
                  draws(10) - 5);
    EXPECT_EQ(GameWorld::randomSeed, draws.seed);
}

// One call of the loading screen after another: the backdrop only at 0, at
// 150 and after a screen-size change; the tip panel on screen 6 while the
// intro is due; the bar cut at the percent, whole above 100.
TEST_F(Backdrop, LoadingProgress) {
    view->loadingHints = std::vector<lang::String16>{u"A TIP OF TWO", u"LINES"};
    GameWorld::introPending = true;
    constexpr uint32_t MARK = 0xFF123456u, SKY = 0xFF5DE0FBu, EMPTY = 0xFFFFFFFFu, FULL = 0xFFFC3754u,
                       PANEL = 0xFFEFEF63u, BAND = 0;  // BAND: the light band, the backdrop without a bar
    // The bar is 400 x 24 at (200, 552); the tip panel's interior holds
    // (200, 34).
    struct Case {
        int32_t percent, screen;
        bool sizeSet;
        uint32_t sky, barLeft, barRight, panel;
    };
    const Case cases[] = {
        {0, 6, false, SKY, EMPTY, EMPTY, SKY},      // the backdrop and an empty bar; no tip at 0
        {50, 0, false, MARK, FULL, EMPTY, MARK},    // the bar only, over what is there
        {50, 6, false, MARK, FULL, EMPTY, PANEL},   // and the tip panel on screen 6
        {150, 6, false, SKY, BAND, BAND, PANEL},    // backdrop and tip, no bar
        {150, 0, false, SKY, BAND, BAND, SKY},
        {250, 0, false, MARK, FULL, FULL, MARK},    // the whole bar
        {60, 0, true, SKY, FULL, EMPTY, SKY},       // a new screen size: the backdrop again
    };
    auto image = canvas();
    auto g = graphicsOf(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " on screen " << c.screen);
        g->setColor(int32_t(MARK & 0xFFFFFF));
        g->fillRect(10, 300, 20, 20);
        g->fillRect(190, 30, 20, 8);
        g->fillRect(200, 552, 400, 24);
        view->screenSizeSet = c.sizeSet;
        view->drawLoadingProgress(*g, c.percent, c.screen);
        EXPECT_FALSE(view->screenSizeSet);
        EXPECT_EQ(pixel(*image, 15, 305), c.sky);
        EXPECT_EQ(pixel(*image, 200, 34), c.panel);
        for (auto [x, want] : {std::pair{300, c.barLeft}, std::pair{500, c.barRight}})
            EXPECT_EQ(pixel(*image, x, 566), want == BAND ? pixel(*image, 100, 566) : want) << x;
    }
}

// With no image for the tile, the border pieces or the bar, the backdrops
// still paint (nothing to tile, nothing divided by a width of 0).
TEST_F(Backdrop, MissingPiecesDrawNothing) {
    for (int32_t id : GameView::borderIds) failing.insert(id);
    failing.insert(GameView::BACKDROP_STRIP_ID);
    for (int32_t id : GameView::loadingBarIds) failing.insert(id);
    view->loadCommonImages();
    auto image = canvas();
    auto g = graphicsOf(image);
    view->drawSkyBackdrop(*g);
    view->drawMenuBackdrop(*g);
    view->drawPanelBorder(*g, true);
    view->drawLoadingProgress(*g, 40, 0);
    EXPECT_EQ(pixel(*image, 400, 5), 0xFF5DE0FBu);
}

// A corner piece wider than half the view leaves only the two corners.
TEST_F(Backdrop, WideCornersLeaveNoEdgeTiles) {
    writeSample([](content::ContentSet& set) {
        set.put(GameView::borderIds[0], content::SpriteBuilder(0, 0, 420, 10).wideCoordinates().frame(100).fillRect(0x112233, 0, 0, 420, 10).build());
        set.put(GameView::borderIds[1], content::SpriteBuilder(0, 0, 32, 10).frame(100).fillRect(0xFF0000, 0, 0, 32, 10).build());
    });
    kit::ToolkitCanvas::clearResourceCaches();
    view->loadCommonImages();
    auto image = canvas(800, 600, 0xFF000000u);
    view->drawPanelBorder(*graphicsOf(image), false);
    for (int32_t x = 0; x < 800; ++x) ASSERT_NE(pixel(*image, x, 5), 0xFFFF0000u) << x;
    EXPECT_EQ(pixel(*image, 10, 5), 0xFF112233u);
}

// Without the island the backdrop is sky, sea, bands, borders and strip.
TEST_F(Backdrop, NoIslandBeforeItIsBuilt) {
    auto before = canvas();
    view->drawMenuBackdrop(*graphicsOf(before));
    view->initMenuBackdrop();
    auto after = canvas();
    view->drawMenuBackdrop(*graphicsOf(after));
    int32_t differ = 0;
    for (int32_t i = 0; i < 800 * 600; ++i) differ += before->pixels()[i] != after->pixels()[i];
    EXPECT_GT(differ, 1000);
    // The sea below, the sky above.
    EXPECT_EQ(pixel(*before, 400, 300), 0xFF09B2F4u);
    EXPECT_EQ(pixel(*before, 400, 100), 0xFF5DE0FBu);
}

// ---- The ring's turn and the front-end update ----------------------------------------------

TEST_F(Backdrop, RingTurns) {
    struct Case {
        int32_t from, target, dt;
        int32_t expected;  // 16.16
    };
    const Case cases[] = {
        {500, 10, 100, int32_t((((500 << 16) + 1200000) - (512 << 16)))},  // forward through 512
        {10, 500, 100, (10 << 16) - 1200000},                               // back through 0
        {0, 128, 1000, 128 << 16},                                          // never past the goal
        {256, 384, 100, (256 << 16) + 1200000},                             // world 2 to 3: forward
        {384, 0, 1000, 0},                                                  // world 3 to 0: forward, then within a turn
        {280, 0, 100, (280 << 16) - 1200000},  // 256..306 toward 0: the long way
        {-100, 0, 100, (-100 << 16) + 1200000},
    };
    for (const Case& c : cases) {
        view->ringTurn = c.from << 16;
        view->turnRing(c.target, c.dt);
        EXPECT_EQ(view->ringTurn, c.expected) << c.from << " to " << c.target;
        EXPECT_EQ(view->ringTarget, c.target);
    }
    // Random frames toward random worlds: every step within its speed, the
    // turn within a turn either way.
    Draws r;
    view->ringTurn = 0;
    for (int32_t k = 0; k < 2000; ++k) {
        const int32_t before = view->ringTurn;
        const int32_t dt = r(120);
        view->turnRing(128 * r(4), dt);
        const int64_t moved = std::abs(int64_t(view->ringTurn) - before) % (int64_t(512) << 16);
        ASSERT_TRUE(moved <= 12000 * dt || (int64_t(512) << 16) - moved <= 12000 * dt) << k;
        ASSERT_LT(std::abs(view->ringTurn), 512 << 16);
    }
}

TEST_F(Backdrop, FrontEndUpdateByPanel) {
    view->initMenuBackdrop();
    GameWorld::currentWorld = 1;
    view->slideOffsetY = view->slideStartOffset();
    view->panelTimer = 250;
    view->updateResultEffects(50);
    EXPECT_EQ(view->panelTimer, 200);
    EXPECT_EQ(view->slideOffsetY, view->slideStartOffset() + 3000 * 50);
    EXPECT_EQ(view->overlayTimer, 50);
    EXPECT_EQ(view->animClock, 50);
    EXPECT_EQ(view->backdropTime, 50);
    EXPECT_EQ(view->ringTarget, 128);
    EXPECT_EQ(view->backdropAngle, (600000 >> 16) + ((GameWorld::sin512(3) * 8) >> 12));
    view->panelTimer = -30;
    view->updateResultEffects(50);
    EXPECT_EQ(view->panelTimer, 0);
    view->slideOffsetY = -1000;
    view->updateResultEffects(50);
    EXPECT_EQ(view->slideOffsetY, 0);

    // Sparkles every 300 ms in the notice's first 3333 ms, the strip
    // advance's first 2000 and the world unlock.
    struct Case {
        int32_t panel, notice, strip;
        bool sparkles;
    };
    const Case cases[] = {{5, 3000, 0, true}, {5, 3400, 0, false}, {2, 0, 1900, true},
                          {2, 0, 2100, false}, {3, 0, 3000, true}, {1, 0, 0, false}};
    for (const Case& c : cases) {
        GameWorld::panelState = c.panel;
        GameWorld::noticeClock = c.notice;
        GameWorld::stripTransitionTime = c.strip;
        view->ambientClock = 0;
        takeSpawns();
        view->updateResultEffects(300);
        const auto spawns = takeSpawns();
        EXPECT_EQ(!spawns.empty() && spawns[0].kindWord == 22, c.sparkles) << c.panel;
    }
    // The world unlock turns the ring from the previous world over 4000 ms.
    GameWorld::panelState = 3;
    GameWorld::stripTransitionTime = 2000;
    view->updateResultEffects(10);
    EXPECT_EQ(view->backdropAngle, 0 + 64);
}

// The notice panel slides down into place over 5000 ms while the ring
// turns half a turn.
TEST_F(Backdrop, TheNoticeSlidesIn) {
    view->initMenuBackdrop();
    GameWorld::panelState = 5;
    const std::pair<int32_t, int32_t> at[] = {{0, -240}, {2500, -120}, {5000, 0}};
    for (auto [clock, slide] : at) {
        GameWorld::noticeClock = clock;
        view->updateResultEffects(16);
        EXPECT_EQ(view->slideOffsetY, slide << 16) << clock;
        EXPECT_EQ(view->backdropAngle, 256 + clock * 256 / 5000);
    }
}

// ---- Goldens --------------------------------------------------------------------------------

TEST_F(Backdrop, LoadingScreenGoldens) {
    auto half = canvas();
    view->drawLoadingProgress(*graphicsOf(half), 0, 0);
    view->drawLoadingProgress(*graphicsOf(half), 50, 0);
    EXPECT_TRUE(matchesGolden(*half, golden("loading_50")));

    view->loadingHints = std::vector<lang::String16>{u"SHOOT A BUBBLE AT TWO OF ITS COLOUR", u"AND ALL THREE BURST."};
    GameWorld::introPending = true;
    auto tip = canvas();
    view->drawLoadingProgress(*graphicsOf(tip), 150, 6);
    EXPECT_TRUE(matchesGolden(*tip, golden("loading_150_tip")));
}

TEST_F(Backdrop, IslandGoldens) {
    view->initMenuBackdrop();
    for (int32_t angle : {0, 128}) {
        view->backdropAngle = angle;
        view->updateAmbientParticles();
        auto image = canvas();
        view->drawMenuBackdrop(*graphicsOf(image));
        EXPECT_TRUE(matchesGolden(*image, golden("island_" + std::to_string(angle))));
    }
}

}  // namespace
}  // namespace viewtest
