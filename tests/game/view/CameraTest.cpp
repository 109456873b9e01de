// The scroll and background cameras, the bounds, the shake, the clocks by
// game mode, the banner and power-up sparkles and the decoration sprites
// of the per-frame view update.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectsFixture.h"
#include "TestFont.h"
#include "game/kit/BitmapFont.h"
#include "game/world/Entity.h"

namespace viewtest {
namespace {

using world::Entity;
using world::EntityPool;

// Drives the per-frame view update with chosen millisecond steps and compares the resulting
// scroll, clocks and sparkles with values worked out by hand. A test sets fields of the view and
// of GameWorld, calls updateView or followCamera, then reads the fields back or takes the spawns
// logged by the tracing view. Scroll centres and aim targets are 16.16 level pixels, while scrollX
// and scrollY are whole view pixels, two to a level pixel, measured from the top left of an 800 x
// 600 view. Random results are predicted by copying the generator's seed into Draws before the
// update, because the update advances it.
class Camera : public EffectsFixture {
protected:
    // The base set-up replaces the view and initialises it, so the speed and bounds have to be set
    // after it; set earlier, they would land on a view that is then discarded.
    void SetUp() override {
        EffectsFixture::SetUp();
        view->cameraSpeed = 120;
        // A level of 1600 x 1200 view pixels.
        view->setViewBounds(0, 0, 800, 600);
    }
    // The scroll centre at (x, y) and the aim target at (tx, ty), level
    // pixels in 16.16.
    void aim(int32_t x, int32_t y, int32_t tx, int32_t ty) {
        view->scrollCentreX = x;
        view->scrollCentreY = y;
        view->aimTargetX = tx;
        view->aimTargetY = ty;
    }
};

// The step lengths are chosen against a speed of 120 level pixels a second: 300 pixels straight up
// take 2.5 s, so 5000 ms overshoots and must end exactly on the target instead of beyond it.
TEST_F(Camera, TheFollowRuleStepsAtItsSpeedAndSnapsOntoTheTarget) {
    struct Case {
        const char* name;
        int32_t fromX, fromY, toX, toY, dt;
        bool snaps;
    };
    const Case cases[] = {
        {"a large dt passes the target: snap", 100 << 16, 100 << 16, 500 << 16, 300 << 16, 100000, true},
        {"a short step stays short of it", 100 << 16, 100 << 16, 500 << 16, 300 << 16, 100, false},
        {"straight up: the y axis decides", 300 << 16, 400 << 16, 300 << 16, 100 << 16, 5000, true},
        {"a tie of the steps tests y", 0, 0, 200 << 16, 200 << 16, 3000, true},
    };
    GameWorld::gameMode = 3;  // no bounds
    for (const Case& c : cases) {
        aim(c.fromX, c.fromY, c.toX, c.toY);
        view->updateView(c.dt);
        if (c.snaps) {
            EXPECT_EQ(view->scrollCentreX, c.toX) << c.name;
            EXPECT_EQ(view->scrollCentreY, c.toY) << c.name;
            // The centre is doubled into view pixels and half the view is taken off: a centre at
            // (500, 300) gives a scroll of (1000 - 400, 600 - 300) = (600, 300).
            EXPECT_EQ(view->scrollX, 2 * (c.toX >> 16) - 400) << c.name;
            EXPECT_EQ(view->scrollY, 2 * (c.toY >> 16) - 300) << c.name;
        } else {
            // 120 level pixels a second along the octagonal estimate's
            // direction: about 12 pixels in 100 ms.
            const double moved = std::hypot((view->scrollCentreX - c.fromX) / 65536.0,
                                            (view->scrollCentreY - c.fromY) / 65536.0);
            EXPECT_NEAR(moved, 12.0, 1.0) << c.name;
            EXPECT_GT(view->scrollCentreX, c.fromX) << c.name;
            EXPECT_GT(view->scrollCentreY, c.fromY) << c.name;
        }
    }
}

TEST_F(Camera, ATargetUnderAPixelAwayDoesNotMoveIt) {
    GameWorld::gameMode = 3;
    const int32_t x = 300 << 16, y = 200 << 16;
    // In 16.16, 0xE000 is 0.875 and 0x8000 is 0.5. That offset is about 1.008 pixels in a straight
    // line and must still not move the centre, so the dead zone is not a strict circle of one
    // pixel.
    for (const auto& [dx, dy] : std::vector<std::pair<int32_t, int32_t>>{{0xE000, 0x8000}, {0xFFFF, 0}, {0, 0}}) {
        aim(x, y, x + dx, y + dy);
        view->updateView(1000);
        EXPECT_EQ(view->scrollCentreX, x) << dx;
        EXPECT_EQ(view->scrollCentreY, y) << dy;
    }
    // A pixel and a half away it moves, and lands on the target.
    aim(x, y, x, y - 0x18000);
    view->updateView(1000);
    EXPECT_EQ(view->scrollCentreY, y - 0x18000);
}

TEST_F(Camera, TheBackgroundCameraFollowsItsGoalInWholePixels) {
    view->centreCamera();
    EXPECT_EQ(view->cameraPosX, 400 << 16);
    EXPECT_EQ(view->cameraPosY, 300 << 16);
    view->setCameraPos(266);
    EXPECT_EQ(view->cameraPosY, 600 << 16);
    view->setCameraGoal(400, 600);
    view->followCamera(1000);
    // 120 pixels a second along the unit direction, in 16.16.
    const int32_t step = GameWorld::fixedMul(134 << 16, 65536 / 134) * 120 / 1000;
    // 65536 / 134 truncates to 489, so the unit direction is 134 * 489 = 65526 and the step 65526
    // * 120 / 1000 = 7863 per millisecond. After 1000 ms the camera has gone 119.98 pixels to
    // 385.98, which is why the whole-pixel position below is 385 and not 386.
    EXPECT_EQ(view->cameraPosX, (266 << 16) + 1000 * step);
    EXPECT_EQ(view->cameraX, 385);
    EXPECT_EQ(view->cameraY, 600);
    // Only about 14 pixels remain, less than one second's travel, so this call ends on the goal
    // itself and leaves no rounding error behind.
    view->followCamera(1000);
    EXPECT_EQ(view->cameraPosX, 400 << 16);
    EXPECT_EQ(view->cameraX, 400);
}

// A level at least as large as the view holds the scroll between 0 and bounds minus view: 790 * 2
// - 400 = 1180 is cut to 1600 - 800 = 800. A smaller one ignores the target on that axis and is
// centred: (600 - 800) / 2 = -100.
TEST_F(Camera, TheBoundsHoldTheScrollExceptInModes3And5) {
    struct Case {
        const char* name;
        int32_t mode, boundsW, boundsH, targetX, targetY;
        int32_t scrollX, scrollY;
    };
    const Case cases[] = {
        {"inside", 0, 1600, 1200, 500, 400, 600, 500},
        {"past the right and bottom", 0, 1600, 1200, 790, 590, 800, 600},
        {"past the left and top", 2, 1600, 1200, 10, 10, 0, 0},
        {"a narrow level is centred", 4, 600, 1200, 700, 300, -100, 300},
        {"a low level is centred", 1, 1600, 400, 300, 0, 200, -100},
        {"mode 3 is not held", 3, 1600, 1200, 790, 10, 1180, -280},
        {"nor is mode 5", 5, 600, 400, 790, 10, 1180, -280},
    };
    for (const Case& c : cases) {
        GameWorld::gameMode = c.mode;
        view->boundsW = c.boundsW;
        view->boundsH = c.boundsH;
        // Centre and target coincide, so the follow rule has nothing to do and the scroll shows
        // the effect of the bounds alone.
        aim(c.targetX << 16, c.targetY << 16, c.targetX << 16, c.targetY << 16);
        view->updateView(16);
        EXPECT_EQ(view->scrollX, c.scrollX) << c.name;
        EXPECT_EQ(view->scrollY, c.scrollY) << c.name;
    }
    // Here the same number goes into the centre and the scroll, without the doubling and half-view
    // offset that updateView applies.
    view->setScroll(320);
    EXPECT_EQ(view->scrollCentreX, 320 << 16);
    EXPECT_EQ(view->scrollCentreY, 0);
    EXPECT_EQ(view->scrollX, 320);
}

TEST_F(Camera, TheShakeEnds300MsAfterItsLastStart) {
    GameWorld::gameMode = 0;
    // The seed is copied before the update, so the expected offset is the first draw the update
    // makes. A draw added ahead of the shake's would break this match.
    auto frame = [&](int32_t dt) {
        Draws r;
        const int32_t expected = (r(12) - 6) * 2;
        view->updateView(dt);
        return std::pair{view->slideOffsetY, expected};
    };
    // With no shake running, an update clears whatever offset was left over.
    view->slideOffsetY = 77;
    view->updateView(10);
    EXPECT_EQ(view->slideOffsetY, 0);
    view->startShake();
    std::vector<int32_t> offsets;
    for (int32_t elapsed = 0; elapsed < 500; elapsed += 50) {
        if (elapsed == 200) view->startShake();
        const auto [offset, drawn] = frame(50);
        // The second start, at 200 ms, restarts the full 300 ms instead of adding to what was
        // left. The frame that reaches exactly 500 ms already counts as over and must give 0.
        const bool shaking = elapsed + 50 < 200 + 300;
        EXPECT_EQ(offset, shaking ? drawn : 0) << elapsed;
        if (shaking) {
            EXPECT_GE(offset, -12);
            EXPECT_LE(offset, 10);
            EXPECT_EQ(offset % 2, 0);
        }
    }
    EXPECT_EQ(view->shakeTimer, 0);
}

// Mode 1 runs the animation clock backwards and holds the overlay timer, mode 4 runs both at
// double speed, and modes 5 and -1 stop both. The view and scene clocks advance in all the modes
// tried, and the impact timer goes on below zero: 20 - 40 = -20.
TEST_F(Camera, TheClocksRunByGameMode) {
    struct Case {
        int32_t mode;
        int32_t animClock, overlayTimer;
    };
    // 40 ms from 1000 each.
    const Case cases[] = {{0, 1040, 1040}, {1, 960, 1000}, {2, 1040, 1040}, {3, 1040, 1040},
                          {4, 1080, 1080}, {5, 1000, 1000}, {-1, 1000, 1000}};
    for (const Case& c : cases) {
        GameWorld::gameMode = c.mode;
        view->animClock = view->overlayTimer = 1000;
        view->viewClock = view->sceneClock = 0;
        view->impactTimer = 20;
        view->updateView(40);
        EXPECT_EQ(view->animClock, c.animClock) << c.mode;
        EXPECT_EQ(view->overlayTimer, c.overlayTimer) << c.mode;
        EXPECT_EQ(view->viewClock, 40) << c.mode;
        EXPECT_EQ(view->sceneClock, 40) << c.mode;
        EXPECT_EQ(view->impactTimer, -20) << c.mode;
    }
    view->messageTimer = 5;
    view->resetViewTimers();
    EXPECT_EQ(view->animClock, 0);
    EXPECT_EQ(view->viewClock, 0);
    EXPECT_EQ(view->impactTimer, 400);
    // One above the smallest int32_t, so the next sparkle time lies before a clock that has just
    // been reset to 0.
    EXPECT_EQ(view->nextSparkleTime, -2147483647);
    EXPECT_EQ(view->messageTimer, 0);
}

// The level-complete and stage-cleared sparkles stand on the screen: they
// are spread over the whole view whatever the level's size.
TEST_F(Camera, EndOfLevelSparklesCoverTheScreen) {
    struct Case {
        int32_t mode, modeTimer, levelWidth, levelHeight;
        bool sparkles;
    } cases[] = {{2, 0, 400, 300, true}, {4, 1000, 400, 300, true}, {2, 0, 1600, 1200, true},
                 {4, 2500, 400, 300, false}, {0, 0, 400, 300, false}};
    for (const Case& c : cases) {
        GameWorld::gameMode = c.mode;
        GameWorld::modeTimer = c.modeTimer;
        GameWorld::levelWidth = c.levelWidth;
        GameWorld::levelHeight = c.levelHeight;
        view->ambientClock = 0;
        takeSpawns();
        Draws r;
        // The x draw comes before the y draw, and both ranges are the screen's, so the 400 x 300
        // and 1600 x 1200 levels must give the same result.
        const int32_t x = r(800), y = r(600);
        view->updateView(300);
        std::vector<Spawn> sparkles;
        for (const Spawn& s : takeSpawns())
            if (s.kindWord == 22) sparkles.push_back(s);
        std::vector<Spawn> expected;
        if (c.sparkles) expected.push_back({22, x, y, 8, 1, false});
        EXPECT_EQ(sparkles, expected) << c.mode << " " << c.levelWidth;
    }
}

// Modes 2 and 3 still run the banner timer down, from 2500 to 1900 over ten 60 ms frames, but
// spawn no banner sparkles; mode 1 holds the timer as well.
TEST_F(Camera, BannerSparklesRiseOnlyInPlay) {
    GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont());
    const int32_t h = GameWorld::mainFont->getHeight();
    for (int32_t mode : {0, 2, 3, 1}) {
        GameWorld::gameMode = mode;
        view->bannerTimer = 2500;
        view->bannerSparkClock = 0;
        takeSpawns();
        std::vector<Spawn> expected;
        for (int32_t frame = 0; frame < 10; ++frame) {
            // Two sparkles each time the clock passes 100 ms, rising as the
            // banner runs out.
            Draws r;
            // The spark clock reaches 120 on every second frame and starts again from 0. Carrying
            // over the 20 ms beyond 100 would shift the later sparkles to other frames.
            if (mode == 0 && (frame + 1) * 60 % 120 == 0) {
                const int32_t x = 200 + r(400);
                // The height uses the timer after this frame's step. At 2380 the rise is 240 * h /
                // 2500, about a tenth of the font height above y = 300; at 1900 it is nearly half.
                const int32_t timer = 2500 - (frame + 1) * 60;
                expected.push_back({23, x, 300 - (5000 - 2 * timer) * h / 2500, 2, 1, false});
            }
            view->updateView(60);
        }
        // The end-of-level sparkles of mode 2 are not the banner's.
        std::vector<Spawn> banner;
        for (const Spawn& s : takeSpawns())
            if (s.kindWord == 23) banner.push_back(s);
        EXPECT_EQ(banner, expected) << mode;
        EXPECT_EQ(view->bannerTimer, mode == 1 ? 2500 : 1900) << mode;
    }
}

// Three sparkle points 120 degrees apart, 102 pixels round (200, 200).
std::vector<Spawn> ringOf3() {
    std::vector<Spawn> out;
    for (int32_t k = 0; k < 3; ++k) {
        // A full turn is 512 units, so integer division gives angles 0, 170 and 341.
        const int32_t a = 512 * k / 3;
        // Y is subtracted because it grows downwards on the screen, which puts the first point at
        // the top. The shift rounds negative products down, where a division would round towards
        // zero and could miss by a pixel.
        out.push_back({16, 200 + (GameWorld::sin512(a) * 102 >> 12), 200 - (GameWorld::cos512(a) * 102 >> 12), 3, 1,
                       true});
    }
    return out;
}

TEST_F(Camera, PowerUpSparklesFollowTheShotOrTheLauncher) {
    GameWorld::gameMode = 0;
    EntityPool::initPools();
    Entity* shot = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
    shot->setPosition(120, 340);
    // The shot is kept as a handle, not a pointer, and it exists in the armed case too, so that
    // case shows that an armed power-up sparkles at the launcher even with a shot in flight.
    GameWorld::projectile = EntityPool::handleOf(shot);
    GameWorld::launcherPosX = 400;
    GameWorld::launcherPosY = 560;
    struct Case {
        const char* name;
        int32_t armed, active, burstDone;
        std::vector<Spawn> after60;
    };
    const Case cases[] = {
        {"piercing armed: at the launcher", 3, -1, 0, {{5, 400, 560, 3, 1, true}, {6, 400, 560, 3, 1, true}}},
        {"piercing running: at the shot", -1, 3, 0, {{5, 120, 340, 3, 1, true}, {6, 120, 340, 3, 1, true}}},
        {"burst before it explodes", -1, 6, 0, {{16, 120, 340, 3, 1, true}}},
        {"burst ring of three", -1, 6, 1, ringOf3()},
        {"paint running: none before 100 ms", -1, 1, 0, {}},
    };
    // The burst centre is in 16.16, unlike the launcher and shot positions above, which are whole
    // pixels.
    GameWorld::burstX = 200 << 16;
    GameWorld::burstY = 200 << 16;
    GameWorld::powerUpDuration = 1000;
    GameWorld::powerUpClock = 2000;  // past its duration: the ring at 102
    for (const Case& c : cases) {
        GameWorld::armedPowerUp = c.armed;
        GameWorld::activePowerUp = c.active;
        GameWorld::burstDone = c.burstDone;
        view->viewCounter = 0;
        takeSpawns();
        view->updateView(60);
        EXPECT_EQ(takeSpawns(), c.after60) << c.name;
    }
    // The paint power-up's colour shards every 100 ms, and its icon runs.
    writeSample();
    view->loadGameImages(60);
    // The steps from here rely on the state left by the last case, with power-up 1 running and
    // none armed, so the paint case has to stay at the end of the table.
    GameWorld::pulseClock = 4;
    view->viewCounter = 0;
    view->updateView(60);
    // Colours count from 1 and icons from 0, so colour 4 runs icon 3.
    EXPECT_EQ(view->colourIcons[3]->elapsed, 60);
    view->updateView(60);
    // The log spans both 60 ms updates, so a single entry also proves that the first one spawned
    // nothing. The kind word holds the kind in its low byte and the colour above it: 9 + 4 * 256 =
    // 1033.
    EXPECT_EQ(takeSpawns(), (std::vector<Spawn>{{9 | 4 << 8, 120, 340, 3, 1, true}}));
    // Guarded: a colour outside 1..6 advances no icon and still sparkles.
    GameWorld::pulseClock = 9;
    view->updateView(100);
    EXPECT_EQ(takeSpawns(), (std::vector<Spawn>{{9 | 9 << 8, 120, 340, 3, 1, true}}));
    // No shot, no sparkles.
    GameWorld::projectile = {};
    view->updateView(100);
    EXPECT_TRUE(takeSpawns().empty());
}

TEST_F(Camera, TheLevelsDecorationsRunAndAbsentSetsAreSkipped) {
    writeSample();
    GameWorld::currentWorld = 0;
    view->loadGameImages(40);  // world 0's special set; the others stay absent
    GameWorld::gameMode = 0;
    for (int32_t mode : {9, 10, 12, 11, 0}) {
        GameWorld::levelMode = mode;
        view->updateView(30);
    }
    // The updates in other level modes must neither fail on their absent sets nor advance the
    // sprites of mode 8.
    EXPECT_EQ(view->mode8Sprites[0]->elapsed, 0);
    GameWorld::levelMode = 8;
    view->updateView(30);
    int32_t advanced = 0;
    // Either field counts as progress, since a sprite that has just changed frame may have an
    // elapsed time of 0 again.
    for (const Sprite& s : view->mode8Sprites) advanced += s->elapsed > 0 || s->frameIndex > 0;
    EXPECT_EQ(advanced, 7);
}

}  // namespace
}  // namespace viewtest
