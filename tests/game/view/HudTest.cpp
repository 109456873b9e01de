// The launcher painter (rings and layers), the world-2 markers, the
// revealed text and the framed panels, with sprites whose every
// (animation, frame) paints a colour of its own.
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "TestFont.h"
#include "game/kit/BitmapFont.h"
#include "game/world/Entity.h"

namespace viewtest {
namespace {

using lcdui::Graphics;
using world::Entity;
using world::EntityPool;

constexpr int32_t X = 400, Y = 300;

class Hud : public EffectsFixture {
protected:
    const Coded guide{0x7F0000, {6}, 100, 4};
    const Coded danger{0x7F0010, {1, 4}, 100, 4};
    // Every layer smaller than the one below it, so that a pixel left of
    // the centre shows each.
    const Coded launcher{0x7F0020, {4, 4, 8, 8, 4, 4, 4, 4, 4, 4, 4, 4}, 100, 0,
                         {40, 34, 28, 28, 28, 28, 28, 28, 28, 28, 14, 8}};
    const Coded markers{0x7F0040, {2, 2, 2, 2, 2}, 100, 0, {12, 6, 6, 12, 6}};

    void SetUp() override {
        EffectsFixture::SetUp();
        writeSample([this](content::ContentSet& set) {
            putCoded(set, guide);
            putCoded(set, danger);
            putCoded(set, launcher);
            putCoded(set, markers);
        });
        view->guideDotSprite = codedSprite(guide);
        view->dangerDotSprite = codedSprite(danger);
        view->dangerDotSprite->setAnimation(1, -1, false);  // its codes are (1, f)
        GameWorld::gameMode = 0;
        for (int32_t r = 0; r < GameWorld::TRACKERS; ++r)
            GameWorld::trackers[size_t(r * GameWorld::TRACKER_FIELDS)] = GameWorld::FREE_TRACKER;
    }
    std::shared_ptr<lcdui::Image> paintLauncher(int32_t x = X, int32_t y = Y, bool preview = false) {
        auto image = canvas();
        view->paintLauncher(*graphicsOf(image), x, y, preview);
        return image;
    }
    // Dot i of 16 on the ring of radius r about (X, Y) at angle a0 + 32i.
    static std::pair<int32_t, int32_t> ringPoint(int32_t a0, int32_t i, int32_t r) {
        const int32_t a = a0 + 32 * i;
        return {X + (GameWorld::sin512(a) * r >> 12), Y + (GameWorld::sin512(a + 128) * r >> 12)};
    }
};

TEST_F(Hud, TheGuideRingGrowsOverItsFirst750MsAndItsDotsRunApart) {
    struct Case {
        int32_t clock;
        bool demo;
        int32_t levelKind;
        int32_t radius;  // -1: no ring
    };
    const Case cases[] = {
        {0, false, 0, -1},    {375, false, 0, 25},    {750, false, 3, 100},    {2000, false, 0, 100},
        {375, true, 0, -1},   {375, false, 1, -1},    {375, false, 2, -1},
        // An hour into the level the dots show what the modulo of the
        // clock gives.
        {3600750, false, 0, 100},
    };
    for (const Case& c : cases) {
        GameWorld::levelClock = c.clock;
        GameWorld::demoMode = c.demo;
        GameWorld::levelKind = c.levelKind;
        auto image = paintLauncher();
        if (c.radius < 0) {
            EXPECT_TRUE(painted(*image).empty()) << c.clock;
            continue;
        }
        for (int32_t i = 0; i < 16; ++i) {
            const auto [x, y] = ringPoint(c.clock / 20, i, c.radius);
            const int32_t offset = (4 * c.clock >> 3) + 100 * i;
            EXPECT_EQ(decode(pixel(*image, x, y)), std::pair(0, offset % 600 / 100)) << c.clock << " dot " << i;
        }
        EXPECT_EQ(countCode(*image, 0, 0) + countCode(*image, 0, 1) + countCode(*image, 0, 2) +
                      countCode(*image, 0, 3) + countCode(*image, 0, 4) + countCode(*image, 0, 5),
                  16 * 16)
            << c.clock;
    }
}

TEST_F(Hud, InDangerBothRingsShowTheDangerDots) {
    GameWorld::levelClock = 1000;
    GameWorld::dangerFlag = true;
    struct Case {
        int32_t dangerClock, radius2;
    };
    // Past 3000 ms (a combo holds the failure) the ring stays closed.
    for (const Case& c : {Case{1500, 50}, Case{2400, 20}, Case{3000, 0}, Case{4500, 0}}) {
        GameWorld::dangerClock = c.dangerClock;
        auto image = paintLauncher();
        // The turning ring, a third faster, every dot on its first frame.
        for (int32_t i = 0; i < 16; ++i) {
            const auto [x, y] = ringPoint(1000 / 15, i, 100);
            EXPECT_EQ(decode(pixel(*image, x, y)), std::pair(1, 0)) << i;
        }
        // The still ring, every dot advanced by the level clock.
        for (int32_t i = 0; i < 16; ++i) {
            const auto [x, y] = ringPoint(0, i, c.radius2);
            EXPECT_EQ(decode(pixel(*image, x, y)), std::pair(1, 1000 % 400 / 100)) << c.dangerClock << " " << i;
        }
        EXPECT_EQ(countCode(*image, 0, 0), 0);
    }
    // In game mode 1 the guide dots turn without the danger ring.
    GameWorld::gameMode = 1;
    view->animClock = 2500;
    auto image = paintLauncher();
    for (int32_t i = 0; i < 16; ++i) {
        const auto [x, y] = ringPoint(1000 / 15, i, 100);
        EXPECT_EQ(decode(pixel(*image, x, y)), std::pair(0, 0)) << i;
    }
    EXPECT_EQ(countCode(*image, 1, 2), 0);
}

TEST_F(Hud, AGuideDotOffTheScreenIsNeitherAdvancedNorDrawn) {
    GameWorld::levelClock = 750;
    view->guideDotSprite->advance(350);
    ASSERT_EQ(view->guideDotSprite->frameIndex, 3);
    auto image = paintLauncher(-150, 300);
    EXPECT_TRUE(painted(*image).empty());
    EXPECT_EQ(view->guideDotSprite->frameIndex, 3);
    EXPECT_EQ(view->guideDotSprite->elapsed, 50);
    // Half in view: the dots whose box reaches the view are drawn (a 4 x 4
    // square about each, columns x - 2 .. x + 1).
    image = paintLauncher(-60, 300);
    int32_t visiblePixels = 0, offScreen = 0;
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t x = -60 + (GameWorld::sin512(750 / 20 + 32 * i) * 100 >> 12);
        if (x + 4 <= 0) ++offScreen;
        else visiblePixels += 4 * std::max(0, x + 2 - std::max(x - 2, 0));
    }
    int32_t codes = 0;
    for (int32_t f = 0; f < 6; ++f) codes += countCode(*image, 0, f);
    EXPECT_GT(offScreen, 0);
    EXPECT_EQ(codes, visiblePixels);
}

TEST_F(Hud, TheLauncherLayersByClockTimersAndPose) {
    view->launcherSprite = codedSprite(launcher);
    GameWorld::levelClock = 0;  // no ring
    struct Case {
        const char* name;
        int32_t sceneClock, recoil, turn, flip, facing, mode;
        bool dangerous, tracker, preview;
        // (animation, frame) of the base, recoil, turn or pose, and top layers.
        std::array<std::pair<int32_t, int32_t>, 5> layers;
    };
    const Case cases[] = {
        {"idle", 1300, 0, 0, 0, 0, 0, false, false, false, {{{0, 2}, {1, 0}, {4, 0}, {10, 3}, {11, 3}}}},
        {"turning with recoil", 1300, 125, 250, 0, 0, 0, false, false, false, {{{0, 2}, {1, 3}, {2, 4}, {10, 3}, {11, 3}}}},
        {"turning back", 1300, 0, 100, 1, 1, 0, false, false, false, {{{0, 2}, {1, 0}, {3, 6}, {10, 3}, {11, 3}}}},
        {"preview, facing left", 1500, 0, 0, 0, 1, 0, false, false, true, {{{0, 0}, {1, 0}, {7, 2}, {10, 0}, {11, 0}}}},
        {"in danger", 1500, 0, 0, 0, 0, 0, true, false, false, {{{0, 0}, {1, 0}, {6, 2}, {10, 0}, {11, 0}}}},
        {"failed", 1500, 0, 0, 0, 0, 1, false, true, false, {{{0, 0}, {1, 0}, {6, 2}, {10, 0}, {11, 0}}}},
        {"a combo runs", 1500, 0, 0, 0, 1, 0, false, true, false, {{{0, 0}, {1, 0}, {9, 2}, {10, 0}, {11, 0}}}},
        {"a clock below zero counts as zero", -700, 0, 0, 0, 0, 0, false, false, false, {{{0, 0}, {1, 0}, {4, 0}, {10, 0}, {11, 0}}}},
    };
    for (const Case& c : cases) {
        view->sceneClock = c.sceneClock;
        GameWorld::launcherRecoilTimer = c.recoil;
        GameWorld::launcherTurnTimer = c.turn;
        GameWorld::launcherFlip = c.flip;
        GameWorld::launcherFacing = c.facing;
        GameWorld::gameMode = c.mode;
        GameWorld::dangerFlag = c.dangerous;
        GameWorld::trackers[0] = c.tracker ? 7 : GameWorld::FREE_TRACKER;
        auto image = paintLauncher(X, Y, c.preview);
        const int32_t left[] = {19, 16, 13, 6, 0};
        for (size_t l = 0; l < 5; ++l)
            EXPECT_EQ(decode(pixel(*image, X - left[l], Y)), c.layers[l]) << c.name << " layer " << l;
    }
    // Its own place: twice the launcher's level position less the scroll.
    GameWorld::launcherPosX = 300;
    GameWorld::launcherPosY = 250;
    view->boundsW = 1600;
    view->boundsH = 1200;
    view->scrollX = 100;
    view->scrollY = 50;
    auto image = canvas();
    view->paintLauncher(*graphicsOf(image), GameView::LAUNCHER_OWN_PLACE, GameView::LAUNCHER_OWN_PLACE, false);
    EXPECT_EQ(decode(pixel(*image, 2 * GameWorld::launcherX(false, true) - 100, 2 * GameWorld::launcherY(false, true) - 50)).first, 11);
}

TEST_F(Hud, RevealedTextAHopAtATimeAndWholeForAShortPeriod) {
    GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0xFFFFFF));
    const kit::BitmapFont& font = *GameWorld::mainFont;
    const std::u16string text = u"HELLO";
    const int32_t x0 = 400 - font.stringWidth(text) / 2;
    struct Part {
        std::u16string text;
        int32_t x, y;
    };
    struct Case {
        int32_t elapsed, period;
        std::vector<Part> expected;
    };
    const Case cases[] = {
        {0, 2500, {{u"H", x0, 100}}},
        {100, 2500, {{u"HEL", x0, 100}}},
        // 30 ms into the third character's 50: raised by 30 / 50 of a
        // quarter line (9 >> 2 = 2), so 1 pixel.
        {130, 2500, {{u"HE", x0, 100}, {u"L", x0 + 12, 99}}},
        {1400, 2500, {{u"HELLO", x0, 100}}},
        {2630, 2500, {{u"HE", x0, 100}, {u"L", x0 + 12, 99}}},  // a new period
        {500, 1030, {{u"HELLO", x0, 100}}},
        {0, 900, {{u"HELLO", x0, 100}}},
    };
    for (const Case& c : cases) {
        auto actual = canvas(), expected = canvas();
        view->drawRevealText(*graphicsOf(actual), 100, text, c.elapsed, c.period);
        for (const Part& p : c.expected) font.drawString(*graphicsOf(expected), p.text, p.x, p.y, Graphics::TOP | Graphics::LEFT);
        EXPECT_TRUE(std::equal(actual->pixels(), actual->pixels() + 800 * 600, expected->pixels()))
            << c.elapsed << " of " << c.period;
    }
    auto image = canvas();
    view->drawRevealText(*graphicsOf(image), 100, std::nullopt, 500, 2500);
    EXPECT_EQ(std::count(image->pixels(), image->pixels() + 800 * 600, 0xFF000000u), 800 * 600);
}

TEST_F(Hud, PanelsWithAndWithoutLinesAndAFrameOfEmptyPieces) {
    view->loadCommonImages();
    GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x000000));
    EXPECT_EQ(view->hudIconWidth(), 16);
    auto image = canvas();
    EXPECT_EQ(view->drawTextPanel(*graphicsOf(image), {}, 200), 0);
    // A panel of height 0: its frame only, no interior.
    EXPECT_EQ(std::count(image->pixels(), image->pixels() + 800 * 600, 0xFFEFEF63u), 0);
    EXPECT_GT(std::count_if(image->pixels(), image->pixels() + 800 * 600, [](uint32_t p) { return p != 0xFF000000u; }), 0);
    const std::vector<lang::String16> lines = {u"ONE", u"TWO"};
    image = canvas();
    EXPECT_EQ(view->drawTextPanel(*graphicsOf(image), lines, 200), 18);
    // The interior from x = 16 + 4 over the full width, between the edges.
    EXPECT_EQ(pixel(*image, 300, 207), 0xFFEFEF63u);
    EXPECT_EQ(pixel(*image, 600, 210), 0xFFEFEF63u);

    // The default sprite of a missing image is a piece of size 0: drawn
    // once, not tiled for ever.
    failing = {GameView::hudIds.begin(), GameView::hudIds.end()};
    view->loadCommonImages();
    EXPECT_EQ(view->hudIconWidth(), 0);
    image = canvas();
    view->drawHudPanel(*graphicsOf(image), 100, 100, 200, 50);
    EXPECT_EQ(pixel(*image, 150, 120), 0xFFEFEF63u);
    view->hudSprite = nullptr;
    EXPECT_EQ(view->hudIconWidth(), 0);
    EXPECT_EQ(view->drawTextPanel(*graphicsOf(image), lines, 300), 18);
}

TEST_F(Hud, MarkersOnlyOverFreeBigBubblesAndTheFirstLevelObject) {
    // Each marker its own sprite on its own animation, so its code tells
    // which one was drawn.
    auto one = [&](int32_t a) {
        const Sprite s = codedSprite(markers);
        s->setAnimation(a, -1, false);
        return s;
    };
    view->markerBase = one(0);
    view->markerEven = one(1);
    view->markerOdd = one(2);
    view->markerHighlightA = one(3);
    view->markerHighlightB = one(4);
    EntityPool::initPools();
    auto bubble = [](int32_t px, int32_t kind, int32_t radius) -> Entity& {
        Entity* e = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
        e->setPosition(px, 100);
        e->kind = int8_t(kind);
        e->radius = radius;
        e->setFlags(Entity::FLAG_IN_PLAY, true);
        return *e;
    };
    Entity& free = bubble(100, 3, 17);
    Entity& flying = bubble(150, 3, 17);
    flying.setFlags(Entity::FLAG_FLYING, true);
    Entity& small = bubble(200, 8, 12);
    Entity& anchor = bubble(250, 7, 17);
    auto drawn = [&](const Entity& e, bool highlight) {
        auto image = canvas();
        view->drawBubbleMarker(*graphicsOf(image), e, highlight, 0);
        std::vector<int32_t> out;
        for (const Painted& p : painted(*image)) out.push_back(p.animation);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(drawn(free, false), (std::vector<int32_t>{0, 1}));
    GameWorld::lapCount = 3;
    EXPECT_EQ(drawn(free, false), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(drawn(free, true), (std::vector<int32_t>{3, 4}));
    for (const Entity* e : {&flying, &small, &anchor}) EXPECT_TRUE(drawn(*e, false).empty());
    // The flying one as the first level object is marked.
    GameWorld::levelObjects = {EntityPool::handleOf(&flying)};
    GameWorld::levelObjectCount = 1;
    EXPECT_EQ(drawn(flying, false), (std::vector<int32_t>{0, 2}));
    // Off the screen: nothing.
    view->scrollX = 1000;
    EXPECT_TRUE(drawn(free, false).empty());

    // The highlights restart unless the timed rule is in its state.
    view->scrollX = 0;
    GameWorld::specialRuleTimed = true;
    GameWorld::levelMode = 9;
    view->markerHighlightA->advance(150);
    view->markerHighlightB->advance(150);
    drawn(free, true);
    EXPECT_EQ(view->markerHighlightA->frameIndex, 1);  // rule active: A runs on
    EXPECT_EQ(view->markerHighlightB->frameIndex, 1);
    GameWorld::modeRuleOff = true;
    drawn(free, true);
    EXPECT_EQ(view->markerHighlightA->frameIndex, 0);
    EXPECT_EQ(view->markerHighlightB->frameIndex, 0);
}

}  // namespace
}  // namespace viewtest
