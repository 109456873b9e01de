// The background layers, the selection overlay's geometry and painting, and
// the in-play menu panel.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "GoldenImage.h"
#include "TestFont.h"
#include "game/frontend/MenuList.h"
#include "game/kit/BitmapFont.h"

namespace viewtest {
namespace {

using testsupport::matchesGolden;

std::string golden(const std::string& name) { return "tests/game/view/goldens/" + name + ".png"; }

class Overlay : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        writeSample();
        view->loadCommonImages();
        for (int32_t step : {10, 30, 50, 70}) view->loadMenuImages(step);
        GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x730F22));
        GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x204060));
        view->slideOffsetY = 0;
    }
    // Completion mark and best score of level `level` of world `world`.
    static void complete(int32_t world, int32_t level, int32_t score) {
        GameWorld::levelRecords[size_t(GameWorld::levelSlot(world, level))] = {1, score, 0, -1};
    }
    // The overlay settled: slid in, the iris open, no panel timer.
    void settle() {
        view->overlayTimer = 400;
        view->backdropTime = 2000;
        view->panelTimer = 0;
    }
    // Rows 0..3 the worlds' names, 4..7 their texts.
    static void worldTexts() {
        GameWorld::worldTexts = {{u"MEADOW"}, {u"GLACIER"}, {u"DUNES"}, {u"CLOUDS"},
                                 {u"WHERE IT ALL STARTS:", u"POP THE BUBBLES BEFORE THEY REACH YOU."},
                                 {u"ICE AND SNOW."}, {u"SAND AND STONE."}, {u"ABOVE THE CLOUDS."}};
    }
};

// On the 800 x 600 screen every layer is drawn from (0, 0) wherever the
// camera stands; play's layers bob with the camera's half.
TEST_F(Overlay, LayersFromTheOriginWhateverTheCamera) {
    enterWorld(0);
    auto paint = [&](int32_t cx, int32_t cy, bool frontEnd) {
        view->cameraX = cx;
        view->cameraY = cy;
        auto image = canvas();
        view->drawGradientPanelRows(*graphicsOf(image), frontEnd);
        return image;
    };
    auto same = [](const lcdui::Image& a, const lcdui::Image& b) {
        return std::equal(a.pixels(), a.pixels() + 800 * 600, b.pixels());
    };
    const auto home = paint(400, 300, true);
    EXPECT_TRUE(same(*home, *paint(0, 0, true)));
    EXPECT_TRUE(same(*home, *paint(2000, -900, true)));
    EXPECT_TRUE(same(*paint(100, 100, false), *paint(700, 250, false)));
    EXPECT_FALSE(same(*paint(400, 250, false), *paint(400, 350, false)));
}

// An impact of 1600 brightens the sky by 187 (white stays white); once the
// impact is over the sky is back at its row colours.
TEST_F(Overlay, ImpactBrightensTheSky) {
    enterWorld(0);
    auto sky = [&](int32_t impact) {
        view->impactTimer = impact;
        auto image = canvas();
        view->drawGradientPanel(*graphicsOf(image), 0, true);
        return pixel(*image, 400, 10);
    };
    // The strip over lines 9..11 has the colour of line 9.
    const int32_t row = view->paletteColour(0, 9);
    auto brighter = [&](int32_t by) {
        uint32_t out = 0xFF000000u;
        for (int32_t shift : {16, 8, 0}) out |= uint32_t(std::min(((row >> shift) & 255) + by, 255)) << shift;
        return out;
    };
    EXPECT_EQ(sky(1600), brighter(187));
    EXPECT_EQ(sky(1600) & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(view->panelBrightness, 187);
    EXPECT_EQ(sky(100), brighter(11));
    EXPECT_EQ(sky(-16), 0xFF000000u | uint32_t(row));
    EXPECT_EQ(view->panelBrightness, 0);
    EXPECT_EQ(view->paletteRow, 0);
}

// A layer without scenery in the world draws nothing; layer 0 still draws
// the sky.
TEST_F(Overlay, ALayerWithoutScenery) {
    enterWorld(3);
    auto image = canvas(800, 600, 0xFF123456u);
    view->drawGradientPanel(*graphicsOf(image), 5, false);
    for (int32_t i = 0; i < 800 * 600; i += 97) ASSERT_EQ(image->pixels()[i], 0xFF123456u);
    view->drawGradientPanel(*graphicsOf(image), 0, false);
    EXPECT_EQ(pixel(*image, 400, 5), 0xFF000000u | uint32_t(view->paletteColour(0, 3)));
}

TEST_F(Overlay, Geometry) {
    EXPECT_EQ(view->overlayBaseWidth(), 28);
    EXPECT_EQ(view->overlayTotalWidth(), 48 + 16 + 4);
    EXPECT_EQ(view->hudIconHeight(), 16);
    EXPECT_EQ(view->overlayTitleHeight(), 64);
    EXPECT_EQ(view->overlayTitleWidth(), 68);
    // The strip's row rises into place 39 pixels above the bottom.
    const std::tuple<int32_t, int32_t, int32_t, int32_t> slides[] = {
        {0, 0, 479 + 192, 0}, {150, 0, 479 + 96, 150}, {300, 0, 479, 300}, {5000, 1, 479, 300}, {100, 1000, 671, 0}};
    for (auto [timer, menu, offset, slideTime] : slides) {
        view->overlayTimer = timer;
        GameWorld::menuState = menu;
        EXPECT_EQ(view->overlaySlideOffset(), offset) << timer << " " << menu;
        EXPECT_EQ(view->overlaySlideTime(), slideTime) << timer << " " << menu;
    }
    GameWorld::menuState = 0;
    // Nine cells of 68 fit the view: centred whatever the cursor.
    for (int32_t cursor : {0, 4, 8}) {
        GameWorld::levelCursor = cursor << 16;
        EXPECT_EQ(view->levelStripScroll(), 94);
    }
    EXPECT_EQ(view->levelStripLeft(), 222);
    EXPECT_EQ(view->levelStripCellX(3), 3 * 68 - 94);
    worldTexts();
    GameWorld::currentWorld = 0;
    EXPECT_EQ(view->worldTextHeight(), 2 * 9);
    GameWorld::worldTexts.clear();
    EXPECT_EQ(view->worldTextHeight(), 0);
    view->hudSprite = nullptr;
    EXPECT_EQ(view->overlayTotalWidth(), 48 + 4);
    EXPECT_EQ(view->hudIconHeight(), 0);
}

// A strip wider than the view follows the cursor, and the strip advance's
// clock, without showing more than one step past either end.
TEST_F(Overlay, TheWideStripScrolls) {
    const Coded wide{0x7A0000, std::vector<int32_t>(13, 1), 100, 4, {48, 48, 48, 48, 48, 48, 48, 120, 4, 4, 4, 4, 18}};
    writeSample([&](content::ContentSet& set) { putCoded(set, wide); });
    kit::ToolkitCanvas::clearResourceCaches();
    view->overlaySprite = codedSprite(wide);
    // Step 124, nine cells of 1116 pixels.
    const std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t> cases[] = {
        // panel, cursor, levels open, strip time, scroll
        {1, 0, 0, 0, -124}, {1, 4 << 16, 0, 0, 96}, {1, 8 << 16, 0, 0, 316}, {1, 6 << 16, 0, 0, 316},
        {2, 8 << 16, 3, 2000, 310 - 400}, {2, 0, 9, 4000, 316},
    };
    for (auto [panel, cursor, open, time, scroll] : cases) {
        GameWorld::panelState = panel;
        GameWorld::levelCursor = cursor;
        GameWorld::levelsOpen = open;
        GameWorld::stripTransitionTime = time;
        EXPECT_EQ(view->levelStripScroll(), scroll) << panel << " " << (cursor >> 16) << " " << time;
    }
    EXPECT_EQ(view->levelStripLeft(), 802 - 1116 + 60);
}

// The arrows light only beyond +-150 ms of the panel timer, nudged by it.
TEST_F(Overlay, TheArrowsLightPastTheirTimer) {
    const Coded coded{0x7A0000, std::vector<int32_t>(13, 1), 100, 4, {}};
    writeSample([&](content::ContentSet& set) { putCoded(set, coded); });
    kit::ToolkitCanvas::clearResourceCaches();
    view->overlaySprite = codedSprite(coded);
    settle();
    GameWorld::panelState = 0;
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {{0, 0, 2}, {150, 0, 2}, {200, 1, 2}, {-150, 0, 2}, {-290, 0, 3}};
    for (auto [timer, left, right] : cases) {
        view->panelTimer = timer;
        auto image = canvas();
        view->paintOverlay(*graphicsOf(image));
        const auto codes = painted(*image);
        auto at = [&](int32_t animation) {
            for (const Painted& p : codes)
                if (p.animation == animation) return p.x + 2;
            return -1;
        };
        const int32_t total = view->overlayTotalWidth();
        EXPECT_EQ(at(left), total + (timer > 0 ? timer * 4 / 300 : 0)) << timer;
        EXPECT_EQ(at(right), 800 - total - (timer < 0 ? timer * 4 / 300 : 0)) << timer;
        EXPECT_EQ(at(left == 0 ? 1 : 0), -1);
        EXPECT_EQ(at(right == 2 ? 3 : 2), -1);
    }
}

// The strip advance shakes each lock it is about to open with a draw of
// the shared generator, so painting belongs to the replayed frames.
TEST_F(Overlay, OpeningLocksShakeFromTheSharedGenerator) {
    settle();
    complete(0, 0, 0);
    complete(0, 1, 0);  // levels 0..2 open
    GameWorld::panelState = 2;
    GameWorld::levelsOpen = 1;
    GameWorld::stripTransitionTime = 3000;  // level 1 opens at 2000, level 2 at 6000
    GameWorld::levelCursor = 0;
    Draws draws;
    const int32_t m = ((3000 * 44) / 2 / 1000) | 1;
    draws(m);
    view->paintOverlay(*graphicsOf(canvas()));
    EXPECT_EQ(GameWorld::randomSeed, draws.seed);
}

// The in-play menu panel grows with the menu state; nothing below state 2.
TEST_F(Overlay, TheMenuPanelGrows) {
    GameWorld::messagePanelWidth = 640;
    GameWorld::messagePanelHeight = 420;
    auto interior = [&](int32_t state) {
        GameWorld::menuState = state;
        auto image = canvas(800, 600, 0xFF000000u);
        view->paintMenuPanel(*graphicsOf(image));
        int32_t n = 0;
        for (int32_t y = 0; y < 600; ++y) n += pixel(*image, 400, y) == 0xFFEFEF63u;
        return n;
    };
    EXPECT_EQ(interior(1), 0);
    EXPECT_GT(interior(500), 150);
    EXPECT_LT(interior(500), 210);
    EXPECT_GT(interior(1000), 360);

    // The open menu's list is painted on the panel, not while it opens.
    auto list = std::make_shared<frontend::MenuList>();
    list->initItems(frontend::MenuList::MODE_TEXT_PAGE, 1, 1);
    list->setStyle(2);
    list->setFonts(GameWorld::mainFont, GameWorld::mainFont, GameWorld::mainFont);
    list->setItemImages(0, frontend::MenuList::KIND_LABEL, u"RESULTS RESULTS", std::nullopt, -1);
    list->layout(640, 420, false);
    GameWorld::menuList = list;
    auto textPixels = [&](int32_t state) {
        GameWorld::menuState = state;
        auto image = canvas(800, 600, 0xFF000000u);
        view->paintMenuPanel(*graphicsOf(image));
        int32_t n = 0;
        for (int32_t y = 80; y < 520; ++y)
            for (int32_t x = 80; x < 720; ++x) n += pixel(*image, x, y) == 0xFF730F22u;
        return n;
    };
    EXPECT_EQ(textPixels(999), 0);
    EXPECT_GT(textPixels(1000), 20);

    // The world select's overlay shows its panel too.
    for (int32_t panel : {0, 1, 3}) {
        SCOPED_TRACE(panel);
        GameWorld::panelState = panel;
        auto image = canvas(800, 600, 0xFF000000u);
        view->paintOverlay(*graphicsOf(image));
        EXPECT_EQ(pixel(*image, 120, 300), 0xFFEFEF63u);
    }
    GameWorld::menuList = nullptr;
}

// ---- Goldens --------------------------------------------------------------------------------

// The world choice of a locked world with its text and name; the level
// strip of world 0 with completed levels of each rating, an open level
// chosen with its information panel, and locks.
TEST_F(Overlay, OverlayGoldens) {
    view->initMenuBackdrop();
    worldTexts();
    settle();
    GameWorld::currentWorld = 1;
    GameWorld::panelState = 0;
    auto world = canvas();
    view->paintOverlay(*graphicsOf(world));
    EXPECT_TRUE(matchesGolden(*world, golden("overlay_locked_world")));

    GameWorld::currentWorld = 0;
    complete(0, 0, 5000);  // rated 2
    complete(0, 1, 2000);  // rated 1
    complete(0, 2, 100);   // rated 0
    GameWorld::currentLevel = 3;
    GameWorld::levelCursor = 3 << 16;
    GameWorld::panelState = 1;
    GameWorld::stripItemWidth = 640;
    GameWorld::stripItemHeight = 120;
    auto strip = canvas();
    view->paintOverlay(*graphicsOf(strip));
    EXPECT_TRUE(matchesGolden(*strip, golden("overlay_level_strip")));
}

}  // namespace
}  // namespace viewtest
