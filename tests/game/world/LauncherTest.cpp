// Launcher geometry, the aim toward a point, the beam sweep, the camera
// target, the fire test and the pointer in play.
#include <gtest/gtest.h>

#include "WorldScene.h"

namespace worldtest {
namespace {

constexpr int32_t PX = 65536;

class WorldLauncher : public WorldScene {
protected:
    void SetUp() override {
        WorldScene::SetUp();
        GameWorld::screenWidth = 800;
        GameWorld::screenHeight = 600;
        // A launcher at (200, 300) in a 400 x 600 level (view bounds doubled):
        // no edge is near it.
        GameWorld::launcherPosX = 200;
        GameWorld::launcherPosY = 300;
        view.boundsW = 800;
        view.boundsH = 1200;
        GameWorld::gameMode = 0;
    }
    // A view point 500 view pixels from the launcher along the angle.
    static std::pair<int32_t, int32_t> pointAt(int32_t steps) {
        return {400 + ((GameWorld::sin512(steps) * 500) >> 12), 600 - ((GameWorld::cos512(steps) * 500) >> 12)};
    }
    std::vector<ViewCall> restarts() const { return view.named("restartLauncherSprite"); }
};

TEST_F(WorldLauncher, AngleToPointFindsTheNearestTableAngle) {
    // View pixels: the launcher is at (400, 600).
    EXPECT_EQ(GameWorld::angleToPoint(400, 100), 0);
    EXPECT_EQ(GameWorld::angleToPoint(900, 600), 131 << 16);
    EXPECT_EQ(GameWorld::angleToPoint(400, 1100), 259 << 16);
    for (int32_t steps : {20, 64, 100, 200, 300, 450}) {
        const auto [x, y] = pointAt(steps);
        EXPECT_NEAR(GameWorld::angleToPoint(x, y) >> 16, steps, 3) << steps;
    }
}

TEST_F(WorldLauncher, LauncherPositionSlidesNudgesBobsAndRecoils) {
    struct Case {
        const char* what;
        int32_t mode, viewClock, modeTimer, posX, posY, animClock, kick, aimSteps;
        bool scaled, withKick;
        int32_t x, y;
    } cases[] = {
        {"at rest", 0, 0, 0, 200, 300, 0, 0, 0, true, true, 200, 300},
        // boundsW * 1500 / 1500 = 800 toward the left (400 is not < 400), doubled.
        {"game mode 3 at its start", 3, 0, 0, 200, 300, 0, 0, 0, true, false, 200 - 1600, 300 - 2 * 3600},
        {"game mode 3 after 1500 ms", 3, 1500, 0, 200, 300, 0, 0, 0, true, false, 200, 300},
        {"game mode 3 unscaled: no slide in x", 3, 0, 0, 200, 300, 0, 0, 0, false, false, 200, 300 - 3600},
        // 750 ms of slide-out: x 800 * 750 / 1500 = 400 to the right (600 > 400);
        // y 1200 * 750 / 500 = 1800 upward (600 <= 600).
        {"game mode 4 half way out", 4, 0, 2250, 300, 300, 0, 0, 0, true, false, 300 + 800, 300 - 3600},
        {"game mode 4 before 1500 ms", 4, 0, 1500, 300, 300, 0, 0, 0, true, false, 300, 300},
        // Within 20 of the left bound (2 * 5 = 10) and 30 of the top one.
        {"near the top-left edge", 0, 0, 0, 5, 5, 0, 0, 0, false, false, 25, 35},
        {"near the top-left edge, scaled", 0, 0, 0, 5, 5, 0, 0, 0, true, false, 45, 65},
        {"near the right edge", 0, 0, 0, 395, 595, 0, 0, 0, false, false, 375, 565},
        // animClock 150: (150 << 9) / 600 = 128, (4093 * 5) >> 12 = 4.
        {"the bob", 0, 0, 0, 200, 300, 150, 0, 0, false, true, 200, 304},
        {"the bob, scaled", 0, 0, 0, 200, 300, 150, 0, 0, true, true, 200, 308},
        {"the bob needs the kick flag", 0, 0, 0, 200, 300, 150, 0, 0, true, false, 200, 300},
        // kick 500: 15 px; aim up: y + (15 * 4093) >> 12 = 14.
        {"recoil aiming up", 0, 0, 0, 200, 300, 0, 500, 0, false, true, 200, 314},
        {"recoil aiming up, scaled", 0, 0, 0, 200, 300, 0, 500, 0, true, true, 200, 329},
        // aim right: x + (-4093 * 15) >> 12 = -15, y + (15 * 161) >> 12 = 0.
        {"recoil aiming right", 0, 0, 0, 200, 300, 0, 500, 128, false, true, 185, 300},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::gameMode = c.mode;
        view.viewClock = c.viewClock;
        GameWorld::modeTimer = c.modeTimer;
        GameWorld::launcherPosX = c.posX;
        GameWorld::launcherPosY = c.posY;
        view.animClock = c.animClock;
        GameWorld::launcherKick = c.kick;
        GameWorld::aimAngle = c.aimSteps << 16;
        EXPECT_EQ(GameWorld::launcherX(c.scaled, c.withKick), c.x) << c.what;
        EXPECT_EQ(GameWorld::launcherY(c.scaled, c.withKick), c.y) << c.what;
    }
    EXPECT_EQ(GameWorld::launcherScreenX(), GameWorld::launcherX(true, true));
    EXPECT_EQ(GameWorld::launcherScreenY(), GameWorld::launcherY(true, true));
}

TEST_F(WorldLauncher, TheCameraTarget) {
    // Game mode 0 at 800 x 600, aim up: both radii 100, the target
    // (4093 * 100) >> 12 = 99 px above the launcher.
    GameWorld::updateCameraTarget();
    EXPECT_EQ(view.cameraSpeed, 120);
    EXPECT_EQ(view.aimTargetX, 200 * PX);
    EXPECT_EQ(view.aimTargetY, (300 - 99) * PX);

    GameWorld::aimAngle = 128 << 16;
    GameWorld::updateCameraTarget();
    EXPECT_EQ(view.aimTargetX, (200 + 99) * PX);
    EXPECT_EQ(view.aimTargetY, (300 - ((161 * 100) >> 12)) * PX);

    // A small screen: the radii are half the reach, (120 - 30) / 2 = 45 and
    // (90 - 22) / 2 = 34.
    GameWorld::screenWidth = 240;
    GameWorld::screenHeight = 180;
    GameWorld::aimAngle = 64 << 16;
    GameWorld::updateCameraTarget();
    EXPECT_EQ(view.aimTargetX, (200 + ((2866 * 45) >> 12)) * PX);
    EXPECT_EQ(view.aimTargetY, (300 - ((GameWorld::cos512(64) * 34) >> 12)) * PX);
}

TEST_F(WorldLauncher, TheIntroCameraLooksAheadInsideTheBounds) {
    GameWorld::gameMode = 3;
    view.viewClock = 3000;  // the launcher has slid in
    // tx = 200 - 400 = -200, ty = 300 - ((240 * 4093) >> 12) - 300 = -239:
    // both clamped to 0; the level is as wide as the screen, so centred.
    GameWorld::updateCameraTarget();
    EXPECT_EQ(view.cameraSpeed, 110);
    EXPECT_EQ(view.aimTargetX, (0 + 200) * PX);
    EXPECT_EQ(view.aimTargetY, (0 + 150) * PX);

    // Aiming down near the bottom of the bounds the window stops there:
    // ty = 1900 + 235 - 300 = 1835 reaches past 2000 - 600.
    GameWorld::launcherPosY = 1900;
    view.boundsH = 2000;
    GameWorld::aimAngle = 256 << 16;
    GameWorld::updateCameraTarget();
    EXPECT_EQ(view.aimTargetY, ((2000 - 600) / 2 + 150) * PX);

    // A level smaller than the screen is centred both ways.
    view.boundsW = 400;
    view.boundsH = 400;
    GameWorld::launcherPosY = 100;
    GameWorld::updateCameraTarget();
    EXPECT_EQ(view.aimTargetX, 100 * PX);
    EXPECT_EQ(view.aimTargetY, 100 * PX);
}

TEST_F(WorldLauncher, TheBeamSweep) {
    GameWorld::powerUpReach = 320;
    GameWorld::powerUpDuration = 3000;
    GameWorld::pulseClock = 0;
    // At t = 0 the sweep has no reach: every point on the launcher.
    GameWorld::powerUpClock = 0;
    GameWorld::computeTrajectory();
    for (size_t i = 0; i < 12; i += 2) {
        EXPECT_EQ(GameWorld::trajectoryPoints[i], 200) << i;
        EXPECT_EQ(GameWorld::trajectoryPoints[i + 1], 300) << i;
    }

    // At 750 ms the full reach; the centre swings by
    // (sin512((750 << 9) / 600 = 640 & 511 = 128) * 8) >> 12 = 7 steps.
    GameWorld::powerUpClock = 750;
    GameWorld::computeTrajectory();
    const int32_t c = 7;
    const int32_t angles[6] = {c - 42 + 12, c - 42 - 12, c + 12, c - 12, c + 42 + 12, c + 42 - 12};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(GameWorld::trajectoryPoints[2 * i], 200 + ((GameWorld::sin512(angles[i]) * 320) >> 12)) << i;
        EXPECT_EQ(GameWorld::trajectoryPoints[2 * i + 1], 300 - ((GameWorld::cos512(angles[i]) * 320) >> 12)) << i;
    }

    // In the last 800 ms the beams narrow: 400 ms left, w = 6.
    GameWorld::powerUpClock = 2600;
    GameWorld::computeTrajectory();
    const int32_t c2 = (GameWorld::sin512(((2600 << 9) / 600) & 511) * 8) >> 12;
    EXPECT_EQ(GameWorld::trajectoryPoints[4], 200 + ((GameWorld::sin512(c2 + 6) * 320) >> 12));
    EXPECT_EQ(GameWorld::trajectoryPoints[6], 200 + ((GameWorld::sin512(c2 - 6) * 320) >> 12));
}

TEST_F(WorldLauncher, CanFire) {
    enum Shot { NO_SHOT, FLYING, LANDED, STALE };
    struct Case {
        const char* what;
        Shot shot;
        int32_t powerUp, cooldown, levelKind;
        bool tracker, expected;
    } cases[] = {
        {"no shot", NO_SHOT, -1, 500, 0, false, true},
        {"a shot in flight, cooled down", FLYING, -1, 0, 0, false, true},
        {"a shot in flight, cooling down", FLYING, -1, 1, 0, false, false},
        {"a shot in flight under a power-up", FLYING, 3, -100, 0, false, false},
        {"a power-up running, no shot", NO_SHOT, 3, 500, 0, false, true},
        {"the shot has landed", LANDED, 3, 500, 0, false, true},
        {"the shot's slot was reused", STALE, 3, 500, 0, false, true},
        {"level kind 2 with a combo counting", NO_SHOT, -1, 0, 2, true, false},
        {"level kind 0 with a combo counting", NO_SHOT, -1, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        freeTrackers();
        if (c.tracker) GameWorld::trackPop(1, 0, 0);
        if (c.shot != NO_SHOT) {
            Entity& s = shot(100, 100);
            if (c.shot == LANDED) s.setFlags(Entity::FLAG_FLYING, false);
            if (c.shot == STALE) {
                EntityPool::entityCount -= 1;
                bubble(100, 100).setFlags(Entity::FLAG_FLYING, true);  // a new entity in the old slot
            }
        }
        GameWorld::activePowerUp = c.powerUp;
        GameWorld::fireCooldown = c.cooldown;
        GameWorld::levelKind = c.levelKind;
        EXPECT_EQ(GameWorld::canFire(), c.expected) << c.what;
    }
}

TEST_F(WorldLauncher, ThePointerAimsFiresAndSwaps) {
    // A drag aims only.
    GameWorld::handlePointer(900, 600, 6);
    EXPECT_EQ(GameWorld::aimAngle, 131 << 16);
    EXPECT_EQ(GameWorld::levelEvents, 0);
    EXPECT_TRUE(GameWorld::pointerAimed);
    EXPECT_EQ(restarts().size(), 1u);

    // A press aims and fires; the scroll is added to the screen point.
    view.scrollX = 100;
    view.scrollY = -500;
    GameWorld::handlePointer(300, 600, 0);
    EXPECT_EQ(GameWorld::aimAngle, 0);
    EXPECT_EQ(GameWorld::levelEvents, 0x10);
    EXPECT_TRUE(GameWorld::hasProgressFlag(0x80));

    // A right press swaps, in play and outside it; only play counts the
    // milestone. It does not aim.
    GameWorld::levelEvents = 0;
    GameWorld::handlePointer(900, 1100, 1);
    EXPECT_EQ(GameWorld::levelEvents, 0x200);
    EXPECT_TRUE(GameWorld::hasProgressFlag(0x200));
    EXPECT_EQ(GameWorld::aimAngle, 0);
    EXPECT_EQ(restarts().size(), 3u);

    SetUp();
    GameWorld::gameMode = 2;
    GameWorld::handlePointer(900, 600, 1);
    GameWorld::handlePointer(400, 1100, 0);
    EXPECT_EQ(GameWorld::levelEvents, 0x210);
    EXPECT_EQ(GameWorld::aimAngle, 259 << 16);
    EXPECT_EQ(GameWorld::progressFlags, 0);

    // Other pointer types only mark the aim as the pointer's.
    SetUp();
    GameWorld::pointerAimed = false;
    GameWorld::handlePointer(900, 600, 2);
    EXPECT_TRUE(GameWorld::pointerAimed);
    EXPECT_EQ(GameWorld::aimAngle, 0);
    EXPECT_TRUE(restarts().empty());
}

TEST_F(WorldLauncher, TheSwingMilestone) {
    // Drags in game mode 0 to angles given in whole steps; 650000 is about
    // 9.9 steps, 2000000 about 30.5.
    struct Step {
        int32_t steps;
        int32_t reference;  // in steps
        int32_t flags;
    };
    struct Case {
        const char* what;
        std::vector<Step> drags;
    } cases[] = {
        {"a first aim near 0 sets no reference", {{5, 0, 0}}},
        {"a first aim sets the reference", {{20, 20, 0}}},
        {"small moves count nothing", {{20, 20, 0}, {25, 20, 0}, {15, 20, 0}}},
        {"a swing up the angles", {{20, 20, 0}, {35, 20, 0x100}}},
        {"a swing down the angles", {{40, 40, 0}, {25, 40, 0x40}}},
        {"a large swing restarts", {{20, 20, 0}, {60, 60, 0}, {45, 60, 0x40}}},
        {"both ways: no more measuring", {{40, 40, 0}, {25, 40, 0x40}, {55, 40, 0x140}, {100, 40, 0x140}}},
    };
    for (const Case& c : cases) {
        SetUp();
        for (const Step& s : c.drags) {
            const auto [x, y] = pointAt(s.steps);
            ASSERT_EQ(GameWorld::angleToPoint(x, y), s.steps << 16) << c.what;
            GameWorld::handlePointer(x, y, 6);
            EXPECT_EQ(GameWorld::swingReference, s.reference << 16) << c.what << " at " << s.steps;
            EXPECT_EQ(GameWorld::progressFlags, s.flags) << c.what << " at " << s.steps;
        }
    }

    // A set restart flag takes the next aim as the reference, however close.
    SetUp();
    GameWorld::swingReference = 20 << 16;
    GameWorld::swingReset = true;
    const auto [x, y] = pointAt(22);
    GameWorld::handlePointer(x, y, 6);
    EXPECT_EQ(GameWorld::swingReference, 22 << 16);
    EXPECT_FALSE(GameWorld::swingReset);

    // Outside play the milestone is not measured.
    SetUp();
    GameWorld::gameMode = 3;
    const auto [x2, y2] = pointAt(40);
    GameWorld::handlePointer(x2, y2, 6);
    EXPECT_EQ(GameWorld::swingReference, 0);
}

}  // namespace
}  // namespace worldtest
