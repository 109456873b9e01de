// The scene painter: nothing without a level, the level's frame sliding in,
// culling at the screen's edges, the link chains, the sparkles it draws
// from the shared generator; the level decorations by level mode and the
// heads-up elements, with sprites whose every (animation, frame) paints a
// colour of its own; and goldens of whole scenes: world 0's goal hole among
// a few bubbles, world 0's special-level machine, and the failed level's
// iris closing on a launcher in the corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EffectsFixture.h"
#include "GoldenImage.h"
#include "TestFont.h"
#include "game/kit/BitmapFont.h"
#include "game/world/BubbleLink.h"
#include "game/world/Entity.h"

namespace viewtest {
namespace {

using world::BubbleLink;
using world::Entity;
using world::EntityPool;
using testsupport::matchesGolden;

constexpr uint32_t GROUND = 0xFF010203u;
constexpr uint32_t IRIS = 0xFF332D19u;

class Scene : public EffectsFixture {
protected:
    const Coded walls{0x7B0000, {1, 1, 1, 1, 1}, 100, 4};
    const Coded bubble{0x7B0010, {1}, 100, 70};
    const Coded dots{0x7B0020, {1}, 100, 4};
    const Coded nodes{0x7B0030, {1, 1}, 100, 2};
    const Coded links{0x7B0040, {1, 1}, 100, 6};
    const Coded shots{0x7B0050, {1, 3}, 100, 8};
    const Coded hints{0x7B0060, {2}, 100, 16};
    const Coded banner{0x7B0070, {1, 1, 1}, 100, 6};
    const Coded shape{0x7B0080, {1}, 100, 4};
    const Coded aimDots{0x7B0090, {1, 1, 1, 1, 1, 1, 1}, 100, 4};
    const Coded sevenUnder{0x7B00A0, {4}, 100, 10};
    const Coded sevenOver{0x7B00B0, {4}, 100, 4};
    const Coded orb{0x7B00C0, {1}, 100, 6};

    void SetUp() override {
        EffectsFixture::SetUp();
        writeSample([this](content::ContentSet& set) {
            for (const Coded* c : {&walls, &bubble, &dots, &nodes, &links, &shots, &hints, &banner, &shape, &aimDots, &sevenUnder,
                                   &sevenOver, &orb})
                putCoded(set, *c);
        });
        enterWorld(0);
        GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x730F22));
        GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x204060));
        playAtRest(300);
    }

    std::shared_ptr<lcdui::Image> scene() {
        auto image = canvas(800, 600, GROUND);
        view->paintScene(*graphicsOf(image));
        return image;
    }
    std::shared_ptr<lcdui::Image> decorations() {
        auto image = canvas(800, 600, GROUND);
        view->paintLevelDecorations(*graphicsOf(image));
        return image;
    }
    std::shared_ptr<lcdui::Image> headsUp() {
        auto image = canvas(800, 600, GROUND);
        view->paintHeadsUp(*graphicsOf(image));
        return image;
    }
    // A resting bubble of colour `kind` at level pixel (x, y).
    static Entity& bubbleAt(int32_t x, int32_t y, int32_t kind = 2) {
        Entity* e = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
        e->setPosition(x, y);
        e->prevX = e->x;
        e->prevY = e->y;
        e->kind = kind;
        e->radius = Entity::FULL_RADIUS;
        return *e;
    }
    // Level objects at level pixels; a negative x leaves the place empty.
    static void objects(std::initializer_list<std::pair<int32_t, int32_t>> at, int32_t radius = 8) {
        GameWorld::levelObjects.clear();
        for (auto [x, y] : at) {
            Entity* e = nullptr;
            if (x >= 0) {
                e = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
                e->setPosition(x, y);
                e->kind = Entity::KIND_LEVEL_OBJECT;
                e->radius = radius;
            }
            GameWorld::levelObjects.push_back(EntityPool::handleOf(e));
        }
        GameWorld::levelObjectCount = int32_t(at.size());
    }
    static bool coded(const lcdui::Image& image, int32_t x, int32_t y, int32_t animation, int32_t frame) {
        return decode(pixel(image, x, y)) == std::pair{animation, frame};
    }
    // The x of every run of coded pixels on line y.
    static std::vector<int32_t> codedRuns(const lcdui::Image& image, int32_t y) {
        std::vector<int32_t> out;
        bool in = false;
        for (int32_t x = 0; x < image.getWidth(); ++x) {
            const bool c = decode(pixel(image, x, y)).first >= 0;
            if (c && !in) out.push_back(x);
            in = c;
        }
        return out;
    }
    static int32_t countOf(const lcdui::Image& image, uint32_t argb) {
        return int32_t(std::count(image.pixels(), image.pixels() + size_t(image.getWidth()) * image.getHeight(), argb));
    }
    // The rightmost pixel other than the ground on line y.
    static int32_t rightmost(const lcdui::Image& image, int32_t y) {
        for (int32_t x = image.getWidth() - 1; x >= 0; --x)
            if (pixel(image, x, y) != GROUND) return x;
        return -1;
    }
};

// ---- The scene painter ----------------------------------------------------------------------

// The aim guide's dots take the colour of the bubble in the launcher, the
// one the next shot fires, so a swap shows in them at once; while a
// power-up runs they take its own animation.
TEST_F(Scene, TheAimGuideShowsTheColourOfTheNextShot) {
    view->aimDotSprite = codedSprite(aimDots);
    struct Case {
        const char* what;
        int32_t current, next, powerUp, animation;
    } cases[] = {
        {"colour 2, then 5", 2, 5, GameWorld::NO_POWER_UP, 1},
        {"swapped", 5, 2, GameWorld::NO_POWER_UP, 4},
        {"colour 6", 6, 1, GameWorld::NO_POWER_UP, 5},
        {"a power-up runs", 2, 5, GameWorld::POWER_UP_PAINT, 2},
    };
    for (const Case& c : cases) {
        GameWorld::currentColour = c.current;
        GameWorld::nextColour = c.next;
        GameWorld::activePowerUp = c.powerUp;
        const auto image = scene();
        std::vector<int32_t> shown;
        for (int32_t a = 0; a < 7; ++a)
            if (countCode(*image, a, 0) > 0) shown.push_back(a);
        EXPECT_EQ(shown, std::vector<int32_t>{c.animation}) << c.what;
    }
}

// A sprite drawn at a time, played once past its end, is left in the play
// state it had: the intro's title pictures are the scene's colour-7 bubble
// sprites, which still animate with the level clock afterwards.
TEST_F(Scene, TheIntrosTitleLeavesTheColourSevenBubblesAnimating) {
    view->colourSevenSprites = {codedSprite(sevenUnder), codedSprite(sevenOver)};
    auto title = canvas(800, 600, GROUND);
    for (int32_t t = 0; t < 2; ++t)
        view->drawTimedSprite(*graphicsOf(title), view->titlePicture(t), 0, false, 9000, 400, 200);
    EXPECT_TRUE(coded(*title, 395, 195, 0, 3));  // played once: its last frame
    for (int32_t t = 0; t < 2; ++t) EXPECT_EQ(view->colourSevenSprites[size_t(t)]->loopsLeft, -1) << t;

    const Entity& anchor = bubbleAt(100, 100, Entity::KIND_ANCHOR);
    std::vector<int32_t> frames;
    for (int32_t clock : {1000, 1200, 1400, 1600}) {
        GameWorld::levelClock = clock;
        const auto image = scene();
        // The under layer's corner, outside the smaller over layer.
        const auto [animation, frame] = decode(pixel(*image, 195, 195));
        EXPECT_EQ(animation, 0) << clock;
        EXPECT_EQ(frame, ((clock / 2 + 16 * anchor.serial) % 400) / 100) << clock;
        frames.push_back(frame);
    }
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(std::unique(frames.begin(), frames.end()) - frames.begin(), 4);
}

// Once the burst power-up's shot has burst (and left the pool), its three
// orbs circle the burst centre while the power-up runs, moving outward.
TEST_F(Scene, TheBurstsOrbsCircleItsCentreAfterTheShotIsGone) {
    view->orbSprites[GameWorld::POWER_UP_BURST] = codedSprite(orb);
    GameWorld::activePowerUp = GameWorld::POWER_UP_BURST;
    GameWorld::powerUpDuration = 1400;
    GameWorld::burstDone = 1;
    GameWorld::burstX = 200 << 16;
    GameWorld::burstY = 150 << 16;
    for (int32_t clock : {900, 1100}) {
        GameWorld::powerUpClock = clock;
        const auto image = scene();
        EXPECT_EQ(countCode(*image, 0, 0), 3 * 36) << clock;
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t x = 2 * (GameWorld::burstPointX(i) >> 16), y = 2 * (GameWorld::burstPointY(i) >> 16);
            EXPECT_TRUE(coded(*image, x, y, 0, 0)) << clock << " orb " << i << " at " << x << "," << y;
        }
    }
    // Before the burst the shot carries the icon, drawn once, with the shot.
    GameWorld::burstDone = 0;
    Entity& shot = bubbleAt(100, 120, 3);
    shot.setFlags(Entity::FLAG_FLYING, true);
    GameWorld::projectile = EntityPool::handleOf(&shot);
    const auto image = scene();
    EXPECT_EQ(countCode(*image, 0, 0), 36);
    EXPECT_TRUE(coded(*image, 200, 240, 0, 0));
}

// Without a level nothing is drawn, not even the sparkle of a power-up
// bubble, and the shared generator is left alone.
TEST_F(Scene, NothingWithoutALevel) {
    bubbleAt(100, 100, Entity::KIND_POWER_UP);
    GameWorld::gameMode = -1;
    const int64_t seed = GameWorld::randomSeed;
    const auto image = scene();
    EXPECT_EQ(countOf(*image, GROUND), 800 * 600);
    EXPECT_TRUE(takeSpawns().empty());
    EXPECT_EQ(GameWorld::randomSeed, seed);
}

// The frame's columns start max(800, 600) pixels outside their place and
// slide in over the level's first 1500 ms; in the stage-cleared mode they
// slide out again with its timer. A column whose place is off the screen
// is not drawn.
TEST_F(Scene, TheFrameSlidesIn) {
    view->wallColumnSprite = codedSprite(walls);
    view->wallRowSprite = nullptr;
    GameWorld::levelWidth = 300;  // the right column's place is x = 600 - 16
    view->scrollX = -100;
    struct Case {
        int32_t mode, clock, modeTimer;
        std::vector<int32_t> runs;  // the columns' left edges on line 304 (a tile's)
    };
    const Case cases[] = {
        {0, 0, 0, {}},
        {0, 750, 0, {}},
        {0, 1400, 0, {31 - 2, 737 - 2}},  // s = 800 x 100 / 1500 = 53
        {0, 1499, 0, {84 - 2, 684 - 2}},  // s = 0 (800 / 1500 toward zero)
        {0, 1500, 0, {84 - 2, 684 - 2}},
        {0, 9000, 0, {84 - 2, 684 - 2}},
        {4, 9000, 100, {31 - 2, 737 - 2}},
        {4, 9000, 5000, {}},
    };
    for (const Case& c : cases) {
        GameWorld::gameMode = c.mode;
        GameWorld::levelClock = c.clock;
        GameWorld::modeTimer = c.modeTimer;
        EXPECT_EQ(codedRuns(*scene(), 304), c.runs) << c.mode << " " << c.clock << " " << c.modeTimer;
    }
}

// A bubble is drawn while its doubled radius reaches into the screen and
// culled once it lies wholly outside, on every edge (the shake counts).
TEST_F(Scene, BubblesAreCulledAtTheEdges) {
    view->bubbleSprites[2] = codedSprite(bubble);  // radius 35 about its centre
    struct Case {
        int32_t x, y, scrollX, shake;
        bool drawn;
    };
    const Case cases[] = {
        {-17, 150, 0, 0, false},  // at -34: its edge ends at x = 0
        {-16, 150, 1, 0, true},   // at -33
        {417, 150, 0, 0, false},  // at 834
        {417, 150, 1, 0, true},   // at 833
        {200, -17, 0, 0, false},
        {200, -16, 0, 1, true},
        {200, 317, 0, 0, false},
        {200, 317, 0, -1, true},
    };
    for (const Case& c : cases) {
        EntityPool::initPools();
        bubbleAt(c.x, c.y);
        view->scrollX = c.scrollX;
        view->slideOffsetY = c.shake;
        EXPECT_EQ(countCode(*scene(), 0, 0) > 0, c.drawn) << c.x << " " << c.y << " " << c.scrollX << " " << c.shake;
    }
}

// The link chains need the link sprite's width: without a sprite, or with
// a missing image's empty one, there are no chains; with one the dots run
// along the link, only in play.
TEST_F(Scene, LinkChainsNeedTheLinkSprite) {
    Entity& a = bubbleAt(100, 150);
    Entity& b = bubbleAt(200, 150);
    BubbleLink* link = EntityPool::newLink(BubbleLink::TYPE_LINK, 64);
    link->linkEntities(a, b);
    struct Case {
        const char* sprite;
        int32_t mode;
        bool dots;
    };
    const Case cases[] = {{"coded", 0, true}, {"coded", 1, false}, {"none", 0, false}, {"missing", 0, false}};
    for (const Case& c : cases) {
        const std::string s = c.sprite;
        view->linkSprite = s == "coded" ? codedSprite(dots) : s == "none" ? nullptr : GameView::imageById(0x7B0F00);
        GameWorld::gameMode = c.mode;
        const auto image = scene();
        // Between the two bubbles' sprites.
        int32_t n = 0;
        for (int32_t x = 240; x < 360; ++x) n += coded(*image, x, 300, 0, 0);
        EXPECT_EQ(n > 0, c.dots) << c.sprite << " " << c.mode;
    }
    EXPECT_EQ(GameView::defaultedIds(), std::vector<int32_t>{0x7B0F00});
}

// A power-up bubble throws a sparkle from the shared generator at most
// every 200 ms of level time: painting is part of every replayed frame.
TEST_F(Scene, PowerUpBubblesSparkleFromTheSharedGenerator) {
    bubbleAt(100, 120, Entity::KIND_POWER_UP);
    view->nextSparkleTime = -2147483647;
    GameWorld::levelClock = 1000;
    Draws draws;
    scene();
    const auto spawns = takeSpawns();
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0], (Spawn{21, 100, 120, 1, 1, true}));
    EXPECT_EQ(view->nextSparkleTime, 1200);
    EXPECT_NE(GameWorld::randomSeed, draws.seed);
    for (int32_t clock : {1000, 1200}) {
        GameWorld::levelClock = clock;
        scene();
        EXPECT_TRUE(takeSpawns().empty()) << clock;
    }
    GameWorld::levelClock = 1201;
    scene();
    EXPECT_EQ(takeSpawns().size(), 1u);
}

// ---- Level decorations ----------------------------------------------------------------------

// World 0's goal hole: nothing below a radius of 12, 24 pixels wider in
// level mode 6, and in the stage-cleared mode it closes within its first
// 1000 ms. An empty first place draws nothing.
TEST_F(Scene, TheGoalHoleOfWorldZero) {
    view->animClock = 8000;  // the swelling is over: the hole's radius is 2 x the object's
    struct Case {
        int32_t levelMode, gameMode, modeTimer, radius;
        int32_t reach;  // of the outermost ring right of the centre, -1 none
    };
    const int32_t offset = GameWorld::sin512(8000 >> 2) * 1024 >> 20;  // the first ring's swirl
    const Case cases[] = {
        {0, 0, 0, 5, -1},  {0, 0, 0, 6, 12},   {6, 0, 0, 5, 34},   {0, 0, 0, 20, 40},   {6, 0, 0, 20, 64},
        {0, 4, 0, 20, 20}, {0, 4, 200, 20, 16}, {0, 4, 500, 20, -1}, {0, 4, 1000, 20, -1}, {0, 4, 1400, 20, -1},
    };
    for (const Case& c : cases) {
        EntityPool::initPools();
        objects({{200, 150}}, c.radius);
        GameWorld::levelMode = c.levelMode;
        GameWorld::gameMode = c.gameMode;
        GameWorld::modeTimer = c.modeTimer;
        const int32_t cy = 300 + (GameWorld::cos512(8000 >> 2) * 1024 >> 20);
        const int32_t r = rightmost(*decorations(), cy);
        EXPECT_EQ(r < 0 ? -1 : r - 400 - offset, c.reach < 0 ? -1 : c.reach - 1)
            << c.levelMode << " " << c.gameMode << " " << c.modeTimer << " " << c.radius;
    }
    EntityPool::initPools();
    objects({{-1, 0}, {200, 150}});
    GameWorld::levelMode = 0;
    GameWorld::gameMode = 0;
    EXPECT_EQ(countOf(*decorations(), GROUND), 800 * 600);
}

// The rail: a segment from each shown object to the one before; in play
// two 16-pixel stubs at the first and the last object, also when they are
// one; while the level opens the segments grow in with the view clock.
TEST_F(Scene, TheRail) {
    GameWorld::levelMode = 3;
    const uint32_t blue = 0xFF15A9D1u, white = 0xFFFFFFFFu;
    auto railPixels = [&](int32_t y) {
        const auto image = decorations();
        int32_t n = 0;
        for (int32_t x = 0; x < 800; ++x) n += pixel(*image, x, y) == (y % 4 < 2 ? blue : white);
        return n;
    };
    objects({{100, 100}});
    GameWorld::gameMode = 0;
    // 200 + 8 - 16 .. 200 + 8 and 208 .. 224: 33 pixels on each of four lines.
    for (int32_t y = 200; y < 204; ++y) EXPECT_EQ(railPixels(y), 33) << y;
    EXPECT_EQ(railPixels(204), 0);
    GameWorld::gameMode = 3;
    EXPECT_EQ(railPixels(200), 0);

    // Three objects on one line, 80 view pixels apart: segments of 81
    // pixels end to end.
    EntityPool::initPools();
    objects({{100, 100}, {140, 100}, {180, 100}});
    const std::pair<int32_t, int32_t> growth[] = {{0, 0}, {999, 0}, {1000, 81}, {1500, 161}, {9000, 161}};
    for (auto [clock, pixels] : growth) {
        view->viewClock = clock;
        EXPECT_EQ(railPixels(202), pixels) << clock;
    }
    GameWorld::gameMode = 0;
    EXPECT_EQ(railPixels(202), 16 + 161 + 16);  // the stubs meet the segments at their inner ends
}

// The chain: a link at every odd object and halfway to each neighbour that
// exists and shows, a node at every object; it grows in with the view
// clock while the level opens.
TEST_F(Scene, TheChain) {
    GameWorld::levelMode = 4;
    view->worldSprites[0] = codedSprite(nodes);
    view->worldSprites[1] = codedSprite(links);
    view->worldSprites[1]->setAnimation(1, -1, false);  // its codes are (1, 0)
    // Objects 80 view pixels apart on line 200.
    auto at = [](int32_t i) { return 80 + 80 * i; };
    struct Case {
        int32_t mode, clock;
        bool gap;                  // place 2 empty
        std::vector<int32_t> linkX;  // link sprites, at view x
        std::vector<int32_t> nodeX;
    };
    const Case cases[] = {
        {0, 0, false, {at(0) + 40, at(1), at(1) + 40, at(2) + 40, at(3), at(3) + 40}, {at(0), at(1), at(2), at(3), at(4)}},
        {0, 0, true, {at(0) + 40, at(1), at(3), at(3) + 40}, {at(0), at(1), at(3), at(4)}},
        {3, 600, false, {at(0) + 40, at(1)}, {at(0), at(1)}},
        {3, 0, false, {}, {}},
    };
    for (const Case& c : cases) {
        EntityPool::initPools();
        if (c.gap)
            objects({{40, 100}, {80, 100}, {-1, 0}, {160, 100}, {200, 100}});
        else
            objects({{40, 100}, {80, 100}, {120, 100}, {160, 100}, {200, 100}});
        GameWorld::gameMode = c.mode;
        view->viewClock = c.clock;
        const auto image = decorations();
        for (int32_t x = 40; x < 480; x += 40) {
            const bool link = std::count(c.linkX.begin(), c.linkX.end(), x) > 0;
            const bool node = std::count(c.nodeX.begin(), c.nodeX.end(), x) > 0;
            EXPECT_EQ(coded(*image, x - 3, 197, 1, 0), link) << c.mode << " " << c.gap << " link at " << x;
            EXPECT_EQ(coded(*image, x - 1, 199, 0, 0), node) << c.mode << " " << c.gap << " node at " << x;
        }
    }
}

// Every third object shows its shape (its height field); a shape index
// outside the shapes draws nothing. The shapes rise into place over 3000 ms.
TEST_F(Scene, RisingShapes) {
    GameWorld::levelMode = 7;
    view->shapeSprites[0] = codedSprite(shape);
    objects({{50, 50}, {100, 50}, {150, 50}, {200, 50}, {250, 50}, {300, 50}, {350, 50}});
    for (int32_t i : {0, 1, 2, 3, 4, 5}) EntityPool::resolve(GameWorld::levelObjects[size_t(i)])->height = 0;
    EntityPool::resolve(GameWorld::levelObjects[6])->height = 2;
    view->animClock = 3000;
    auto image = decorations();
    EXPECT_EQ(codedRuns(*image, 100), (std::vector<int32_t>{98, 398}));
    // Half way: shifted down by 2 x 4 x 1500 / 3000.
    view->animClock = 1500;
    image = decorations();
    EXPECT_EQ(codedRuns(*image, 104), (std::vector<int32_t>{98, 398}));
    EXPECT_TRUE(codedRuns(*image, 100).empty());
}

// ---- Heads-up elements --------------------------------------------------------------------

// The shots left, in level kinds 1 and 2 only: icon i shows frame i modulo
// the frame count, each over the right half of the one before; the row
// stops at the screen's edge however many shots are left.
TEST_F(Scene, ShotsLeft) {
    view->shotSprite = codedSprite(shots);
    struct Case {
        int32_t kind, mode, shots, icons;
    };
    const Case cases[] = {{1, 0, 5, 5}, {2, 0, 3, 3}, {1, 0, 0, 0}, {0, 0, 5, 0}, {3, 0, 5, 0}, {1, 3, 5, 0},
                          {1, 0, 1 << 30, 198}};
    for (const Case& c : cases) {
        GameWorld::levelKind = c.kind;
        GameWorld::gameMode = c.mode;
        GameWorld::shotsLeft = c.shots;
        const auto image = headsUp();
        for (int32_t i = 0; i < c.icons; ++i)
            ASSERT_TRUE(coded(*image, 8 + 4 * i, 6, 1, i % 3)) << c.kind << " " << c.shots << " icon " << i;
        const int32_t after = 8 + 4 * c.icons + 4;
        if (after < 800) {
            EXPECT_EQ(decode(pixel(*image, after, 6)).first, -1) << c.kind << " " << c.shots;
        }
    }
}

// The three pointer hints at the bottom-right corner, each until its
// progress flag is set; none in demo play. They blink with the clock.
TEST_F(Scene, PointerHints) {
    for (Sprite& s : view->pointerHints) s = codedSprite(hints);
    // w = 16: x0 = 800 - 16 - 8 - 4 = 772, y0 = 572.
    const int32_t xs[] = {772 - 32, 772 - 8, 772 + 16};
    struct Case {
        int32_t flags;
        bool demo;
        std::array<bool, 3> shown;
    };
    const Case cases[] = {{0, false, {true, true, true}},    {0x40, false, {false, true, true}},
                          {0x180, false, {true, false, false}}, {0x1C0, false, {false, false, false}},
                          {0, true, {false, false, false}}};
    for (int32_t clock : {200, 700}) {
        view->animClock = clock;
        for (const Case& c : cases) {
            GameWorld::progressFlags = c.flags;
            GameWorld::demoMode = c.demo;
            const auto image = headsUp();
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(coded(*image, xs[k], 572, 0, clock / 500), c.shown[k]) << c.flags << " " << c.demo << " " << k;
        }
    }
}

// The opening iris closes over everything but a circle growing with the
// overlay timer, in every game mode but the level-complete one.
TEST_F(Scene, TheOpeningIris) {
    view->overlayTimer = 500;
    for (int32_t mode : {0, 1, 2, 3, 4, 5}) {
        GameWorld::gameMode = mode;
        GameWorld::modeTimer = 5000;
        view->animClock = 5000;
        const auto image = headsUp();
        EXPECT_EQ(pixel(*image, 0, 0) == IRIS, mode != 2) << mode;
        EXPECT_NE(pixel(*image, 400, 300), IRIS) << mode;
    }
}

// The banner and the endless run's message panel are never drawn
// together: while the banner runs, the panel waits.
TEST_F(Scene, TheBannerOrTheEndlessMessage) {
    view->bannerSprite = codedSprite(banner);
    GameWorld::endlessMode = true;
    GameWorld::endlessIntroLines = {u"ENDLESS RUN", u"HOW LONG CAN YOU LAST?"};
    GameWorld::featureTitles = {u"PIERCING", u"BOMB"};
    view->messageTimer = 1500;
    struct Case {
        int32_t mode, bannerTimer;
        bool endless, banner, panel;
    };
    const Case cases[] = {{0, 1000, true, true, false}, {0, 0, true, false, true}, {0, 0, false, false, false},
                          {1, 1000, true, false, false}};
    for (const Case& c : cases) {
        GameWorld::gameMode = c.mode;
        GameWorld::endlessMode = c.endless;
        view->bannerTimer = c.bannerTimer;
        view->bannerValue = 1;
        view->animClock = 5000;
        const auto image = headsUp();
        EXPECT_EQ(countCode(*image, 1, 0) > 0, c.banner) << c.mode << " " << c.bannerTimer << " " << c.endless;
        EXPECT_EQ(countCode(*image, 0, 0) > 0, c.panel) << c.mode << " " << c.bannerTimer << " " << c.endless;
    }
    // A banner value outside the titles draws the banner alone.
    GameWorld::gameMode = 0;
    view->bannerTimer = 1000;
    view->bannerValue = 9;
    const auto image = headsUp();
    EXPECT_GT(countCode(*image, 1, 0), 0);
    EXPECT_EQ(countOf(*image, 0xFF730F22u), 0);
}

// The hint ticker: at the bottom, or at the top while the launcher is in
// the level's lower half; sliding in from the left in state 1 and out to
// the right in state 3 over 512 ms; its text only in state 2.
TEST_F(Scene, TheHintTicker) {
    GameWorld::demoMode = false;
    GameWorld::progressFlags = 0x1C0;
    GameWorld::hintText = u"AIM WITH THE ARROWS";
    GameWorld::hintOffset = 20;
    const int32_t fh = GameWorld::accentFont->getHeight();
    struct Case {
        int32_t state, timer, launcherY;
        int32_t top;          // the bar's first line, -1 none
        int32_t left, right;  // of the bar on that line
        bool text;
    };
    const int32_t bottom = 600 - 5 - (fh + 6), high = fh + 11;
    const Case cases[] = {
        {2, 0, 40, bottom, 0, 799, true},   {2, 0, 280, high, 0, 799, true},
        {1, 256, 40, bottom, 0, 199, false}, {3, 256, 40, bottom, 200, 799, false},
        {1, 512, 40, bottom, 0, 799, false}, {0, 0, 40, -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        GameWorld::hintState = int8_t(c.state);
        GameWorld::hintTimer = c.timer;
        GameWorld::launcherPosY = c.launcherY;
        const auto image = headsUp();
        int32_t first = -1;
        for (int32_t y = 0; y < 600 && first < 0; ++y)
            for (int32_t x = 0; x < 800; x += 8)
                if (pixel(*image, x, y) != GROUND) {
                    first = y;
                    break;
                }
        EXPECT_EQ(first, c.top) << c.state << " " << c.timer << " " << c.launcherY;
        if (c.top >= 0) {
            const int32_t y = c.top + 2;
            EXPECT_NE(pixel(*image, c.left, y), GROUND) << c.state;
            EXPECT_NE(pixel(*image, c.right, y), GROUND) << c.state;
            if (c.left > 0) {
                EXPECT_EQ(pixel(*image, c.left - 1, y), GROUND) << c.state;
            }
            if (c.right < 799) {
                EXPECT_EQ(pixel(*image, c.right + 1, y), GROUND) << c.state;
            }
        }
        EXPECT_EQ(countOf(*image, 0xFF204060u) > 0, c.text) << c.state << " " << c.timer;
    }
}

// ---- Goldens: whole scenes with the sample set's pictures ----------------------------------

std::string golden(const std::string& name) { return "tests/game/view/goldens/" + name + ".png"; }

class SceneGoldens : public Scene {
protected:
    void SetUp() override {
        Scene::SetUp();
        GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0xFFFFFF));
        GameWorld::levelClock = 6000;
        GameWorld::launcherPosX = 200;
        GameWorld::launcherPosY = 270;
        GameWorld::currentColour = 2;
        GameWorld::nextColour = 5;
        view->animClock = view->sceneClock = view->viewClock = 1000;
    }
    std::shared_ptr<lcdui::Image> scene() {
        auto image = canvas();
        view->paintScene(*graphicsOf(image));
        return image;
    }
};

// The swirling tunnel of world 0 while it still swells, a few bubbles at
// rest around it.
TEST_F(SceneGoldens, TheGoalHoleOfWorldZero) {
    GameWorld::gameMode = 0;
    GameWorld::levelMode = 0;
    objects({{200, 120}}, 30);
    for (int32_t i = 0; i < 6; ++i) bubbleAt(80 + 48 * i, 40 + (i & 1) * 20, i + 1);
    EXPECT_TRUE(matchesGolden(*scene(), golden("scene_goal_hole_world0")));
}

// World 0's special-level machine dropping in while the level opens, with
// its timed rule running.
TEST_F(SceneGoldens, TheSpecialLevelMachine) {
    GameWorld::gameMode = 3;
    GameWorld::levelMode = 8;
    GameWorld::specialRuleTimed = true;
    view->animClock = 2400;
    objects({{200, 110}}, 20);
    EXPECT_TRUE(matchesGolden(*scene(), golden("scene_machine_world0")));
}

// The failed level: the iris closes on the launcher in the bottom-left
// corner.
TEST_F(SceneGoldens, TheFailedLevelIrisInACorner) {
    GameWorld::gameMode = 1;
    GameWorld::levelMode = 0;
    GameWorld::launcherPosX = 30;
    GameWorld::launcherPosY = 280;
    objects({{300, 80}}, 20);
    for (int32_t i = 0; i < 4; ++i) bubbleAt(40 + 40 * i, 200, i + 1);
    view->animClock = 900;
    EXPECT_TRUE(matchesGolden(*scene(), golden("scene_failed_iris")));
}

}  // namespace
}  // namespace viewtest
