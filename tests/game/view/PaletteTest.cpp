#include <gtest/gtest.h>

#include "ViewFixture.h"

namespace viewtest {
namespace {

using Palette = ViewFixture;

TEST_F(Palette, WorldSkyRowsRunTopToBottomAndHoldTheEndColour) {
    GameWorld::currentWorld = 0;
    view->setScreenSize();
    ASSERT_EQ(view->panelColours.size(), 10u);
    ASSERT_EQ(view->panelColours[0].size(), 800u);
    EXPECT_EQ(view->paletteColour(0, 0), 0x0CC8F6);
    // Half way: red 12 + 38, green 200 + 11, blue 246 + 2.
    EXPECT_EQ(view->paletteColour(0, 300), 0x32D3F8);
    for (int32_t y : {600, 700, 799}) EXPECT_EQ(view->paletteColour(0, y), 0x58DFFB) << y;

    // A falling channel shifts toward minus infinity: line 1 of world 1
    // loses one step on every channel (f = 109 / 65536).
    GameWorld::currentWorld = 1;
    view->applyWorldPalette();
    EXPECT_EQ(view->paletteColour(0, 0), 0x2ECEFF);
    EXPECT_EQ(view->paletteColour(0, 1), 0x2DCDFE);

    // Rows 1..4 are the rainbow segments, rows 5..9 stay black.
    const int32_t stops[] = {0xF3270C, 0xFF8426, 0xFFF459, 0x00CC0E, 0x342AF4};
    for (int32_t k = 1; k <= 4; ++k) {
        EXPECT_EQ(view->paletteColour(k, 0), stops[k - 1]) << k;
        EXPECT_EQ(view->paletteColour(k, 650), stops[k]) << k;
    }
    for (int32_t row = 5; row < 10; ++row)
        EXPECT_TRUE(std::all_of(view->panelColours[size_t(row)].begin(), view->panelColours[size_t(row)].end(),
                                [](int32_t c) { return c == 0; }))
            << row;
}

TEST_F(Palette, WorldThreeHasTwoShortStepsOverTheFullHeightGradient) {
    GameWorld::currentWorld = 3;
    view->setScreenSize();
    EXPECT_EQ(view->paletteColour(0, 0), 0x3EC7F4);
    // Line 99 is nearly white; line 100 starts the second step at white.
    const int32_t l99 = view->paletteColour(0, 99);
    EXPECT_GE((l99 >> 16) & 255, 0xFC);
    EXPECT_EQ(view->paletteColour(0, 100), 0xFFFFFF);
    // Line 199 reaches the third stop (the shifts floor).
    EXPECT_EQ(view->paletteColour(0, 199), 0xF2FCB1);
    // From line 200 on the full-height pass shows: one third of the way.
    const int32_t f = 200 * 65536 / 600;
    auto third = [&](int32_t c0, int32_t c1) { return c0 + (((c1 - c0) * f) >> 16); };
    EXPECT_EQ(view->paletteColour(0, 200),
              third(0x3E, 0xFF) << 16 | third(0xC7, 0xFF) << 8 | third(0xF4, 0xFF));
    EXPECT_EQ(view->paletteColour(0, 650), 0xFFFFFF);
}

TEST_F(Palette, GradientEdgeCasesAndBrightness) {
    view->applyWorldPalette();
    const std::vector<int32_t> before = view->panelColours[7];
    // start = end: a partial fill writes nothing.
    view->setGradient(0x112233, 0x445566, 40, 40);
    view->fillPaletteRow(7, true);
    EXPECT_EQ(view->panelColours[7], before);
    // Both at 0: a full fill writes the first colour, brightness added and
    // clamped per channel.
    view->setGradient(0x10F0FE, 0x000000, 0, 0);
    view->panelBrightness = 20;
    view->fillPaletteRow(7, false);
    for (int32_t y : {0, 1, 599, 799}) EXPECT_EQ(view->paletteColour(7, y), 0x24FFFF) << y;
    // setGradient clears the brightness.
    view->setGradient(0, 0, 0, 10);
    EXPECT_EQ(view->panelBrightness, 0);
    // A darkening below 0 clamps at black.
    view->panelBrightness = -300;
    view->fillPaletteRow(8, false);
    EXPECT_EQ(view->paletteColour(8, 5), 0);

    // Rows and lines outside the table, and a released table, read 0 and
    // take no writes.
    EXPECT_EQ(view->paletteColour(10, 0), 0);
    EXPECT_EQ(view->paletteColour(0, 800), 0);
    view->fillPaletteRow(-1, false);
    view->fillPaletteRow(10, false);
    view->releaseGameImages();
    EXPECT_TRUE(view->panelColours.empty());
    view->fillPaletteRow(0, false);
    EXPECT_EQ(view->paletteColour(0, 0), 0);
}

TEST_F(Palette, SmallViewOperations) {
    const std::pair<int32_t, int32_t> durations[] = {{12, 1500}, {10, 1500}, {0, 500}, {-2, 300}, {3, 800}};
    for (auto [level, ms] : durations) EXPECT_EQ(GameView::effectDuration(level), ms) << level;
    EXPECT_EQ(GameView::effectDuration(INT32_MIN), lang::wadd(500, lang::wmul(100, INT32_MIN)));

    view->viewWidth = view->viewHeight = 1;
    view->setScreenSize();
    EXPECT_EQ(view->viewWidth, 800);
    EXPECT_EQ(view->viewHeight, 600);
    EXPECT_TRUE(view->screenSizeSet);
    EXPECT_EQ(view->slideStartOffset(), -240 * 65536);
    EXPECT_EQ(view->paletteColour(0, 0), 0x0CC8F6);
    EXPECT_EQ(view->getOverlaySprite(), nullptr);
}

}  // namespace
}  // namespace viewtest
