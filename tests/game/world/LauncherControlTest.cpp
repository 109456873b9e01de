// The launcher in play: steering and its aim limits, facing, firing and the
// fires refused, the full pool, swaps, the colour queue, the demo's aim and
// the running power-ups' ends.
#include <gtest/gtest.h>

#include "PlayScene.h"

namespace worldtest {
namespace {

// Checks how the launcher's controls change the world's state, by setting GameWorld's static
// fields directly, calling one update method and reading the fields back. The input bits carry the
// control: steering reads uiFlags, while firing and swapping read levelEvents and clear the bit
// they have served. Fired bubbles come out of EntityPool, and GameWorld::projectile refers to the
// latest one. Because this state is shared and static, the fixture sets a known start before each
// test, and tests that loop over cases must reset whatever the previous case changed.
class WorldLauncherControl : public PlayScene {
protected:
    // The base set-up runs first so that the values here have the last word. The trackers are
    // freed because a counting combo makes fire() refuse. The bounds are doubled units, so 800 x
    // 960 is a level of 400 x 480, and the launcher at (200, 440) is far enough from the edges not
    // to be nudged. Colours 3 and 4 differ, so any move in the queue shows.
    void SetUp() override {
        PlayScene::SetUp();
        freeTrackers();
        GameWorld::gameMode = GameWorld::MODE_PLAY;
        GameWorld::screenWidth = 800;
        GameWorld::screenHeight = 600;
        GameWorld::launcherPosX = 200;
        GameWorld::launcherPosY = 440;
        view.boundsW = 800;
        view.boundsH = 960;
        GameWorld::currentColour = 3;
        GameWorld::nextColour = 4;
    }
    // Turns whole table steps, 512 to a full circle, into the 16.16 form of aimAngle.
    static int32_t angle(int32_t steps) { return steps << 16; }
};

// The speed grows by 35 for each millisecond held: 285 * 35 = 9975, and the next step would give
// 10010, which is cut to 10000.
TEST_F(WorldLauncherControl, HoldingASteerKeyRampsTheAimSpeedTo10000In286Milliseconds) {
    GameWorld::uiFlags = GameWorld::INPUT_LEFT;
    for (int32_t ms = 1; ms <= 300; ++ms) {
        GameWorld::updateSteering(1);
        if (ms == 285) {
            EXPECT_EQ(GameWorld::aimSpeed, 9975);
        } else if (ms >= 286) {
            EXPECT_EQ(GameWorld::aimSpeed, 10000) << ms;
        }
    }
    // Inverted steering turns the other way, from a standing start.
    GameWorld::steerInverted = true;
    // The speed stood at 10000 before this call. A result of -10 * 35 = -350 shows that the
    // reversal drops the old speed and does not brake from it.
    GameWorld::updateSteering(10);
    EXPECT_EQ(GameWorld::aimSpeed, -350);
    // Releasing both keys stops the aim at once.
    GameWorld::uiFlags = 0;
    const int32_t aim = GameWorld::aimAngle;
    GameWorld::updateSteering(10);
    EXPECT_EQ(GameWorld::aimSpeed, 0);
    EXPECT_EQ(GameWorld::aimAngle, aim);
}

TEST_F(WorldLauncherControl, TheAimStaysWithinTheLimitsUnlessTheyAreEqualOrThePointerAims) {
    struct Case {
        int32_t min, max;
        bool pointer;
        int32_t aim;
    };
    // 3000 ms turning right, 35 * 40 faster each tick up to 10000: far past any limit.
    constexpr int32_t turned = 40 * (1400 + 2800 + 4200 + 5600 + 7000 + 8400 + 9800 + 68 * 10000);
    // The three rows differ in what switches the clamp off: real limits hold the aim at 100 steps,
    // while equal limits or a pointer aim let it run on to 28768000, about 439 steps. The value is
    // not wrapped at 512.
    for (const Case& c : {Case{angle(-100), angle(100), false, angle(100)}, Case{0, 0, false, turned},
                          Case{angle(-100), angle(100), true, turned}}) {
        GameWorld::aimAngle = 0;
        // Without this reset the second and third cases would start at full speed and miss the
        // seven ramping ticks counted in the expected sum.
        GameWorld::aimSpeed = 0;
        GameWorld::minAngle = c.min;
        GameWorld::maxAngle = c.max;
        GameWorld::pointerAimed = c.pointer;
        GameWorld::uiFlags = GameWorld::INPUT_RIGHT;
        // The new speed already applies in the tick that raises it, so the first tick adds 1400 *
        // 40. The eighth would reach 11200 and is held at 10000, which leaves 68 of the 75 ticks
        // at full speed.
        for (int32_t i = 0; i < 75; ++i) GameWorld::updateSteering(40);
        EXPECT_EQ(GameWorld::aimAngle, c.aim);
    }
}

TEST_F(WorldLauncherControl, TheLauncherFacesTheSideItAimsAtAndAnimatesEachTurn) {
    struct Step {
        int32_t aim, facing, flip, timer;
    };
    // Straight up faces 0; left of it (negative, or past 256) faces 1.
    const Step steps[] = {{angle(10), 0, 0, 0},  {angle(-1), 1, 0, 500},  {angle(-200), 1, 0, 460},
                          {angle(300), 1, 0, 420}, {angle(256), 0, 1, 500}, {angle(512 + 10), 0, 1, 460}};
    // The rows build on each other, so their order matters. A change of side sets the timer to 500
    // without taking off that tick's 40 ms; ticks on the same side then count it down to 460 and
    // 420. On a turn, flip takes the facing that was left. Angles wrap at 512: -200 is the same as
    // 312, past 256 and so on the left, and 522 is the same as 10.
    for (const Step& s : steps) {
        GameWorld::aimAngle = s.aim;
        GameWorld::updateSteering(40);
        EXPECT_EQ(GameWorld::launcherFacing, s.facing) << (s.aim >> 16);
        EXPECT_EQ(GameWorld::launcherFlip, s.flip) << (s.aim >> 16);
        EXPECT_EQ(GameWorld::launcherTurnTimer, s.timer) << (s.aim >> 16);
    }
}

TEST_F(WorldLauncherControl, AFiredBubbleLeavesTheLauncherAlongTheAim) {
    GameWorld::aimAngle = angle(-13);
    GameWorld::advancePerShot = 0x4000;
    GameWorld::advanceBudget = 0xE000;
    // Read before firing, because fire() sets launcherKick to 500 and the recoil would then shift
    // the position these calls return.
    const int32_t lx = GameWorld::launcherX(false, true), ly = GameWorld::launcherY(false, true);
    GameWorld::levelEvents = GameWorld::INPUT_FIRE;
    GameWorld::fire();
    ASSERT_EQ(EntityPool::entityCount, 1);
    Entity& shot = *EntityPool::entities[0];
    EXPECT_TRUE(GameWorld::isProjectile(shot));
    EXPECT_TRUE(shot.hasFlags(Entity::FLAG_FLYING));
    // The shot takes the current colour before the queue moves on, so it is 3 although
    // currentColour reads 4 afterwards.
    EXPECT_EQ(shot.kind, 3);
    EXPECT_EQ(shot.radius, 12);
    EXPECT_EQ(shot.x, lx << 16);
    EXPECT_EQ(shot.y, ly << 16);
    // Nine pixels a step along the aim, in 16.16.
    EXPECT_EQ(shot.x - shot.prevX, (GameWorld::sin512(-13) * 9) << 4);
    // The entity stores its speed as the distance from its previous position. The sine table has
    // 12 fraction bits, so the shift by 4 makes 16 of them. The minus is there because y grows
    // downward while a positive cosine means up.
    EXPECT_EQ(shot.y - shot.prevY, -((GameWorld::cos512(-13) * 9) << 4));
    EXPECT_EQ(GameWorld::currentColour, 4);
    // The newly drawn colour is not fixed, so only its range can be checked.
    EXPECT_GE(GameWorld::nextColour, 1);
    EXPECT_LE(GameWorld::nextColour, 6);
    EXPECT_EQ(GameWorld::fireDelay, 1000);
    EXPECT_EQ(GameWorld::fireCooldown, 1200);
    EXPECT_EQ(GameWorld::launcherKick, 500);
    EXPECT_EQ(GameWorld::launcherRecoilTimer, 500);
    // 0xE000 + 0x4000 would be 0x12000; the budget is capped at 0x10000.
    EXPECT_EQ(GameWorld::advanceBudget, 0x10000);
    EXPECT_TRUE(GameWorld::shotTaken && GameWorld::bubbleFired);
    EXPECT_EQ(GameWorld::levelEvents & GameWorld::INPUT_FIRE, 0);
}

TEST_F(WorldLauncherControl, ARefusedFireKeepsItsBitAndFiresNothing) {
    struct Case {
        const char* what;
        int32_t levelKind;
        bool tracking;
        int32_t fireDelay;
        bool flyingShot, shotInPlay;
        bool fires;
    };
    const Case cases[] = {
        {"combo counting", 0, true, 0, false, false, false},
        {"fire delay", 0, false, 1, false, false, false},
        {"kind 2, shot in flight", 2, false, 0, true, true, false},
        // A shot that popped in the air has left play: it holds nothing back.
        {"kind 2, shot popped in the air", 2, false, 0, true, false, true},
        {"kind 0, shot in flight", 0, false, 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entities, trackers and the projectile reference are all cleared, since a shot or a combo
        // left from one case could decide the next.
        EntityPool::initPools();
        freeTrackers();
        GameWorld::projectile = {};
        GameWorld::levelKind = c.levelKind;
        GameWorld::shotsLeft = 7;
        if (c.tracking) GameWorld::trackers[0] = 5;
        GameWorld::fireDelay = c.fireDelay;
        if (c.flyingShot) shot(100, 100).setFlags(Entity::FLAG_IN_PLAY, c.shotInPlay);
        // The count is already 1 in the cases with a flying shot, so the result is compared with
        // it and not with a fixed number.
        const int32_t before = EntityPool::entityCount;
        GameWorld::levelEvents = GameWorld::INPUT_FIRE;
        GameWorld::fire();
        EXPECT_EQ(EntityPool::entityCount, before + (c.fires ? 1 : 0));
        EXPECT_EQ(GameWorld::levelEvents, c.fires ? 0 : GameWorld::INPUT_FIRE);
    }
}

TEST_F(WorldLauncherControl, WithTheFullPoolAFireCostsAShotAndMakesNoBubble) {
    // spawnEntity returns null once no slot is free, which ends the loop.
    while (EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000)) {
    }
    GameWorld::levelKind = 1;
    GameWorld::shotsLeft = 3;
    GameWorld::advancePerShot = 0x2000;
    GameWorld::levelEvents = GameWorld::INPUT_FIRE;
    GameWorld::fire();
    EXPECT_EQ(EntityPool::entityCount, EntityPool::MAX_ENTITIES);
    // The shot, the delay and the advance budget are charged even though no bubble could be made.
    // The cooldown, the projectile and the colour queue change only with a real bubble, so they
    // keep their values below.
    EXPECT_EQ(GameWorld::shotsLeft, 2);
    EXPECT_EQ(GameWorld::fireDelay, 1000);
    EXPECT_EQ(GameWorld::fireCooldown, 0);
    EXPECT_EQ(GameWorld::advanceBudget, 0x2000);
    EXPECT_TRUE(GameWorld::bubbleFired);
    EXPECT_TRUE(GameWorld::projectile.isNone());
    EXPECT_EQ(GameWorld::currentColour, 3);
}

TEST_F(WorldLauncherControl, ASwapNeedsAReadyLauncherWithNothingArmedOutsideKinds1And2) {
    struct Case {
        const char* what;
        int32_t levelKind, armed;
        bool inFlight;
        int32_t input;
        bool swaps;
    };
    const Case cases[] = {
        {"swap key", 0, -1, false, GameWorld::INPUT_SWAP, true},
        {"skip key", 3, -1, false, GameWorld::INPUT_SKIP, true},
        {"kind 1", 1, -1, false, GameWorld::INPUT_SWAP, false},
        {"kind 2", 2, -1, false, GameWorld::INPUT_SWAP, false},
        {"armed", 0, GameWorld::POWER_UP_PIERCING, false, GameWorld::INPUT_SWAP, false},
        {"in flight", 0, -1, true, GameWorld::INPUT_SWAP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntityPool::initPools();
        GameWorld::projectile = {};
        GameWorld::progressFlags = 0;
        GameWorld::launcherRecoilTimer = 0;
        GameWorld::currentColour = 3;
        GameWorld::nextColour = 4;
        GameWorld::levelKind = c.levelKind;
        GameWorld::armedPowerUp = c.armed;
        // A flying shot alone does not hold back a launcher that has cooled down; together with a
        // running power-up it does. The case therefore needs both this field and the shot below.
        GameWorld::activePowerUp = c.inFlight ? GameWorld::POWER_UP_FREEZE : -1;
        if (c.inFlight) shot(100, 100);
        GameWorld::levelEvents = c.input;
        GameWorld::skipAndSwap();
        EXPECT_EQ(GameWorld::currentColour, c.swaps ? 4 : 3);
        EXPECT_EQ(GameWorld::nextColour, c.swaps ? 3 : 4);
        EXPECT_EQ(GameWorld::hasProgressFlag(0x200), c.swaps);
        EXPECT_EQ(GameWorld::launcherRecoilTimer, c.swaps ? 500 : 0);
        // The press is used up either way.
        EXPECT_EQ(GameWorld::levelEvents, 0);
    }
}

TEST_F(WorldLauncherControl, TheColourQueueKeepsToTheColoursOnTheField) {
    struct Case {
        const char* what;
        std::array<int32_t, 13> counts;
        int32_t current, next, wantCurrent, wantNext;
    };
    // The arrays are indexed by colour and start at zero, so a colour not set here counts as
    // absent from the field.
    std::array<int32_t, 13> onlyThree{}, threeAndFive{}, none{};
    onlyThree[3] = 2;
    threeAndFive[3] = threeAndFive[5] = 1;
    const Case cases[] = {
        {"only 3 left", onlyThree, 3, 6, 3, 3},
        {"the next repeats the current", threeAndFive, 3, 3, 3, 5},
        {"both on the field", threeAndFive, 5, 3, 5, 3},
        {"an empty field", none, 2, 4, 1, 1},
        {"colours outside the counts", onlyThree, 9, -4, 3, 3},
    };
    for (const Case& c : cases) {
        // Colours missing from the field are replaced, and the next colour avoids the current one
        // when another is present: with 3 and 5 left, a queue of 3, 3 becomes 3, 5. With a single
        // colour a repeat is accepted, and an empty field falls back to 1. A colour such as -4 is
        // no valid index, so its range matters before its count is looked up.
        SCOPED_TRACE(c.what);
        GameWorld::colourCounts = c.counts;
        GameWorld::currentColour = c.current;
        GameWorld::nextColour = c.next;
        GameWorld::updateColourQueue();
        EXPECT_EQ(GameWorld::currentColour, c.wantCurrent);
        EXPECT_EQ(GameWorld::nextColour, c.wantNext);
    }
}

TEST_F(WorldLauncherControl, TheDemoAimsAtItsTargetsPoint) {
    GameWorld::demoMode = true;
    // A bubble of the launcher's colour straight above it, a power-up
    // bubble to its right: the power-up comes first.
    bubble(200, 100, 3);
    GameWorld::autoplayAim();
    EXPECT_EQ(GameWorld::aimAngle, 0);
    EXPECT_EQ(GameWorld::levelEvents, GameWorld::INPUT_FIRE);
    // Cleared so that the second check proves a new fire request and not the one left from the
    // first aim.
    GameWorld::levelEvents = 0;
    bubble(500, 440, Entity::KIND_POWER_UP);
    GameWorld::autoplayAim();
    // Exactly right would be 128 steps; the search for the nearest table angle settles on 131, as
    // it does for angleToPoint.
    EXPECT_EQ(GameWorld::aimAngle, angle(131));
    EXPECT_EQ(GameWorld::levelEvents, GameWorld::INPUT_FIRE);
}

TEST_F(WorldLauncherControl, APowerUpEndingAfterItsShotsSlotWasReusedLeavesTheNewBubbleAlone) {
    for (const int32_t kind : {GameWorld::POWER_UP_PIERCING, GameWorld::POWER_UP_BURST}) {
        SCOPED_TRACE(kind);
        EntityPool::initPools();
        view.calls.clear();
        Entity& s = shot(100, 100);
        // A shot out of play is taken away by the physics step below, which frees its slot while
        // the projectile reference still points to it.
        s.setFlags(Entity::FLAG_IN_PLAY, false);
        // The shot is removed and its storage spawned again.
        GameWorld::physicsStep(40);
        Entity& reborn = bubble(300, 300, 2);
        // The rest of the test means something only if the new bubble really got the old storage,
        // so it stops here otherwise.
        ASSERT_EQ(&reborn, &s);
        GameWorld::activePowerUp = kind;
        GameWorld::powerUpDuration = 1400;
        // 1390 + 40 passes 1400, so the power-up ends within this single update. Its ending must
        // notice that the reference is stale, or it would act on the new bubble.
        GameWorld::powerUpClock = 1390;
        GameWorld::burstDone = 0;
        GameWorld::updateRunningPowerUp(40);
        EXPECT_EQ(GameWorld::activePowerUp, -1);
        EXPECT_TRUE(reborn.hasFlags(Entity::FLAG_IN_PLAY));
        EXPECT_EQ(reborn.kind, 2);
        EXPECT_TRUE(view.named("playGameEvent").empty());
        EXPECT_EQ(GameWorld::burstDone, 0);
    }
}

TEST_F(WorldLauncherControl, TheBeamSweepPopsEachBubbleOnce) {
    // At the sweep's start all six sample points lie on the launcher.
    bubble(GameWorld::launcherX(true, true), GameWorld::launcherY(true, true), 2);
    GameWorld::activePowerUp = GameWorld::POWER_UP_BEAM_SWEEP;
    GameWorld::powerUpDuration = 3000;
    GameWorld::powerUpClock = 0;
    GameWorld::powerUpReach = 320;
    GameWorld::updateRunningPowerUp(40);
    // All six points touch the same bubble, so a count of 1 shows that the later points do not pop
    // it again.
    EXPECT_EQ(GameWorld::bubblesPopped, 1);
    EXPECT_EQ(GameWorld::view->shakeTimer, 300);
    // A hit early in the sweep leaves it 800 ms more and a reach of 68 more.
    EXPECT_EQ(GameWorld::powerUpDuration, 800);
    EXPECT_EQ(GameWorld::powerUpReach, 68);
}

}  // namespace
}  // namespace worldtest
