// Goldens of the effects, the score numbers, the launcher, the panels and
// the power-up icons, drawn with the sample set's pictures at fixed seeds
// and clocks; text in the pixel font.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "GoldenImage.h"
#include "TestFont.h"
#include "game/kit/BitmapFont.h"

namespace viewtest {
namespace {

using lcdui::Graphics;
using testsupport::matchesGolden;

std::string golden(const std::string& name) { return "tests/game/view/goldens/" + name + ".png"; }

class EffectGoldens : public EffectsFixture {
protected:
    const kit::BitmapFont label = testsupport::testFont(0xFFFFFF);

    void SetUp() override {
        EffectsFixture::SetUp();
        writeSample();
        enterWorld(0);
    }
    static std::shared_ptr<lcdui::Image> backdrop(uint32_t argb = 0xFF2A4A6Au) { return canvas(800, 600, argb); }
};

// One effect of each kind in a cell of its own at a phase of its life;
// kind 13 shows the clamped spark, kind 17 nothing.
TEST_F(EffectGoldens, EveryKindAtAFixedPhase) {
    constexpr int32_t CELL = 130, COLUMNS = 6;
    // Phase time, and the parameter (a colour, a number, an orb).
    const std::array<std::pair<int32_t, int32_t>, GameView::EFFECT_KINDS> kinds = {{
        {500, 0},  {650, 3},  {300, 0},  {200, 0},  {250, 2},  {400, 0},  {300, 0},  {1500, 4},
        {500, 0},  {250, 5},  {150, 0},  {150, 0},  {150, 0},  {150, 0},  {300, 0},  {1500, 0},
        {400, 0},  {750, 0},  {500, 0},  {375, 4},  {250, 6},  {500, 0},  {400, 0},  {250, 0},
    }};
    for (int32_t k = 0; k < GameView::EFFECT_KINDS; ++k) {
        const int32_t cx = CELL / 2 + (k % COLUMNS) * CELL, cy = CELL / 2 + 10 + (k / COLUMNS) * CELL;
        view->spawnEffects(k | kinds[size_t(k)].second << 8, cx, cy, 1, 1, false);
        GameView::Effect& e = slot(k);
        e[GameView::PHASE_TIME] = kinds[size_t(k)].first;
        // At the cell's centre: the orb keeps its point in its offsets.
        e[GameView::OFFSET_X] = k == 19 ? cx << 16 : 0;
        e[GameView::OFFSET_Y] = k == 19 ? cy << 16 : 0;
    }
    auto image = backdrop();
    auto g = graphicsOf(image);
    for (int32_t k = 0; k < GameView::EFFECT_KINDS; ++k) {
        const int32_t x = (k % COLUMNS) * CELL, y = (k / COLUMNS) * CELL;
        g->setColor(0x3A5A7A);
        g->drawRect(x, y, CELL - 1, CELL - 1);
        label.drawString(*g, lang::toUtf16(std::to_string(k)), x + 3, y + 3, Graphics::TOP | Graphics::LEFT);
    }
    view->paintEffects(*g, 0, false);
    view->paintEffects(*g, 1, false);
    EXPECT_TRUE(matchesGolden(*image, golden("effects_kinds")));
}

// 1, 4 and 12345 halfway through their lives, the last spawned at the
// right edge and pushed back inside; 7 at the top left corner.
TEST_F(EffectGoldens, ScoreNumbers) {
    const std::pair<int32_t, std::pair<int32_t, int32_t>> numbers[] = {
        {1, {150, 200}}, {4, {400, 200}}, {12345, {795, 420}}, {7, {2, 3}}};
    for (const auto& [value, at] : numbers) view->spawnEffects(1 | value << 8, at.first, at.second, 1, 1, false);
    for (int32_t i = 0; i < 4; ++i) slot(i)[GameView::PHASE_TIME] = GameView::effectDuration(numbers[i].first) / 2;
    auto image = backdrop(0xFF5D8DB0u);
    view->paintEffects(*graphicsOf(image), 1, false);
    EXPECT_TRUE(matchesGolden(*image, golden("score_numbers")));
}

// Idle with its guide ring; in danger with both rings; turning with the
// recoil while the ring still grows.
TEST_F(EffectGoldens, TheLauncherAtThreeClocks) {
    for (int32_t r = 0; r < GameWorld::TRACKERS; ++r)
        GameWorld::trackers[size_t(r * GameWorld::TRACKER_FIELDS)] = GameWorld::FREE_TRACKER;
    GameWorld::gameMode = 0;
    auto image = backdrop(0xFF5D8DB0u);
    auto g = graphicsOf(image);
    struct Pose {
        int32_t clock, dangerClock, turn, recoil;
        bool danger;
    };
    const Pose poses[] = {{1000, 0, 0, 0, false}, {2000, 1200, 0, 0, true}, {400, 0, 250, 300, false}};
    for (int32_t i = 0; i < 3; ++i) {
        const Pose& p = poses[i];
        GameWorld::levelClock = p.clock;
        view->sceneClock = p.clock;
        GameWorld::dangerFlag = p.danger;
        GameWorld::dangerClock = p.dangerClock;
        GameWorld::launcherTurnTimer = p.turn;
        GameWorld::launcherRecoilTimer = p.recoil;
        view->paintLauncher(*g, 140 + 260 * i, 300, false);
    }
    EXPECT_TRUE(matchesGolden(*image, golden("launcher_three_clocks")));
}

// A HUD panel, a text panel of two lines and a banner text half revealed,
// its next letter in the air.
TEST_F(EffectGoldens, PanelsAndARevealedBanner) {
    view->loadCommonImages();
    GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x730F22));
    GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0xFFFFFF));
    auto image = backdrop(0xFF5D8DB0u);
    auto g = graphicsOf(image);
    view->drawHudPanel(*g, 60, 40, 300, 80);
    const std::vector<lang::String16> lines = {u"A TEXT PANEL", u"OF TWO LINES"};
    view->drawTextPanel(*g, lines, 200);
    view->drawTextLines(*g, lines, label, 600, 60);
    view->drawRevealText(*g, 320, u"POWER-UP UNLOCKED", 740, 2500);
    EXPECT_TRUE(matchesGolden(*image, golden("panels_and_banner")));
}

// The icons of power-ups 0 to 8 (1 and 4 in colour 3), then the burst's
// three orbs circling its centre.
TEST_F(EffectGoldens, PowerUpIconsAndTheBurstOrbs) {
    GameWorld::pulseClock = 3;
    view->animClock = 250;
    auto image = backdrop(0xFF5D8DB0u);
    auto g = graphicsOf(image);
    for (int32_t kind = 0; kind <= 8; ++kind) {
        view->drawPowerUpIcon(*g, kind, 60 + 85 * kind, 60);
        label.drawString(*g, lang::toUtf16(std::to_string(kind)), 58 + 85 * kind, 100, Graphics::TOP | Graphics::LEFT);
    }
    GameWorld::burstDone = 1;
    GameWorld::burstX = 200 << 16;
    GameWorld::burstY = 190 << 16;
    GameWorld::powerUpClock = 1400;
    GameWorld::powerUpDuration = 3000;
    g->setColor(0xFFFFFF);
    g->drawLine(395, 380, 405, 380);
    g->drawLine(400, 375, 400, 385);
    view->drawPowerUpIcon(*g, 6, 0, 0);
    EXPECT_TRUE(matchesGolden(*image, golden("powerup_icons_burst")));
}

}  // namespace
}  // namespace viewtest
