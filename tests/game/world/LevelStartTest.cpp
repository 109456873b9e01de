// The level start: the per-level reset, the slot it loads, the floor of
// level modes 3 and 5, the flow field, the launcher's colours and the
// level's first game mode.
#include <gtest/gtest.h>

#include "LevelScene.h"

namespace worldtest {
namespace {

using content::BubbleRecord;
using content::LevelProperties;
using content::LevelWriter;
using world::StoryScreen;

// Runs level starts against the static GameWorld and EntityPool state and checks what they leave
// behind. Most tests set some globals, build a level from a fixture or a LevelWriter, hand it to
// start(), and then read the globals, the pools and the calls the view recorded. The last two
// tests call GameWorld::startLevel() directly, because there the world, level, stage, endless and
// intro settings must choose the slot. The state outlives a start, so tests whose cases must not
// see each other's leftovers call resetWorld() and attach the view again before each one.
constexpr int32_t NO_EXIT = int32_t(0x80000000u);

class LevelStart : public LevelScene {};

// The globals set first get values that a fresh level must not have, so a field the start fails to
// reset shows up in the checks after it.
TEST_F(LevelStart, ResetsThePerLevelStateAndLoadsTheLevel) {
    // Leftovers of a level played before.
    GameWorld::demoMode = GameWorld::bubbleFired = GameWorld::anyPopped = GameWorld::pointerAimed = true;
    GameWorld::projectile = EntityPool::handleOf(&bubble(10, 10));
    GameWorld::showHint(u"old");
    GameWorld::hintClock = 4000;
    GameWorld::levelPowerUps.fill(4);
    GameWorld::levelPowerUpIndex = 5;
    GameWorld::activePowerUp = GameWorld::armedPowerUp = 2;
    GameWorld::pulseClock = GameWorld::pointerTravel = GameWorld::levelClock = 77;
    GameWorld::pointerArmed = false;
    GameWorld::shotTaken = true;
    // spawnTotal has to be cleared before the level loads, not after it: the load counts its six
    // bubbles on top, so a leftover 9 would end as 15 and a late reset as 0.
    GameWorld::bubblesPopped = GameWorld::spawnTotal = GameWorld::bubbleCount = 9;
    GameWorld::specialProgress = GameWorld::advanceBudget = 0x8000;
    GameWorld::spawnerCount = 3;
    // Row 2 is the last one in use while spawnerCount is 3. Setting the count to 0 alone would
    // leave its 900 in place, so the row's contents are checked separately below.
    GameWorld::spawners[2][5] = 900;
    GameWorld::spawnerInitialCounts[2] = 4;
    GameWorld::spawnerColours[2] = {1};
    GameWorld::hasType4Spawner = GameWorld::hasType5Spawner = true;
    GameWorld::sinks.assign(2, world::EntityHandle{});
    GameWorld::sinkCount = 2;
    GameWorld::colourCounts.fill(3);
    GameWorld::levelEvents = GameWorld::uiFlags = 0x10;

    start(levels::clearTheField());

    EXPECT_FALSE(GameWorld::demoMode || GameWorld::bubbleFired || GameWorld::anyPopped || GameWorld::pointerAimed);
    EXPECT_TRUE(GameWorld::projectile.isNone());
    EXPECT_EQ(GameWorld::hintState, 0);
    EXPECT_FALSE(GameWorld::hintText);
    EXPECT_EQ(GameWorld::hintStepTimer, 40);
    EXPECT_EQ(GameWorld::hintClock, 0);
    // An unused place holds 0xFF rather than 0, because 0 is a power-up kind that can be armed.
    EXPECT_EQ(GameWorld::levelPowerUps, (std::array<uint8_t, 32>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(GameWorld::levelPowerUpIndex, -1);
    EXPECT_EQ(GameWorld::activePowerUp, -1);
    EXPECT_EQ(GameWorld::armedPowerUp, -1);
    EXPECT_EQ(GameWorld::pulseClock, 0);
    EXPECT_EQ(GameWorld::pointerTravel, 0);
    EXPECT_EQ(GameWorld::levelClock, 0);
    EXPECT_TRUE(GameWorld::pointerArmed);
    EXPECT_FALSE(GameWorld::shotTaken);
    EXPECT_EQ(GameWorld::bubblesPopped, 0);
    // Six bubbles are loaded, yet bubbleCount is still 0 right after the start; spawnTotal and the
    // pool's entityCount are the ones that show them.
    EXPECT_EQ(GameWorld::bubbleCount, 0);
    EXPECT_EQ(GameWorld::specialProgress, 0);
    EXPECT_EQ(GameWorld::advanceBudget, 0);
    EXPECT_EQ(GameWorld::colourCounts, (std::array<int32_t, 13>{}));
    EXPECT_EQ(GameWorld::spawnerCount, 0);
    EXPECT_EQ(GameWorld::spawners[2][5], 0);
    EXPECT_EQ(GameWorld::spawnerInitialCounts[2], 0);
    EXPECT_TRUE(GameWorld::spawnerColours[2].empty());
    EXPECT_FALSE(GameWorld::hasType4Spawner || GameWorld::hasType5Spawner);
    EXPECT_EQ(GameWorld::sinkCount, 0);
    EXPECT_TRUE(GameWorld::sinks.empty());
    EXPECT_TRUE(GameWorld::teleporter.isNone());
    // The mark for no exit is INT32_MIN in all four fields. Zero would not do as a check here,
    // since it could be a real coordinate.
    for (int32_t v : {GameWorld::teleportExitX, GameWorld::teleportExitY, GameWorld::teleportExitW,
                      GameWorld::teleportExitH})
        EXPECT_EQ(v, NO_EXIT);

    // The level: fresh pools holding its six bubbles (the old one is gone),
    // counted as spawned.
    EXPECT_EQ(EntityPool::entityCount, 6);
    EXPECT_EQ(EntityPool::linkCount, 0);
    EXPECT_EQ(GameWorld::spawnTotal, 6);
    EXPECT_EQ(GameWorld::shotsLeft, 7);
    EXPECT_EQ(GameWorld::aimAngle, 0);
    // Only the range 1 to 6 is pinned, not the exact colours, so the test does not depend on the
    // state of the random generator.
    EXPECT_TRUE(GameWorld::currentColour >= 1 && GameWorld::currentColour <= 6);
    EXPECT_TRUE(GameWorld::nextColour >= 1 && GameWorld::nextColour <= 6);

    // The view: its level clocks and effects first, the palette, then what
    // the level data sets, the scroll on the launcher.
    std::vector<std::string> order;
    // The spriteFrameValue calls are left out of the comparison, so their number and place may
    // change without failing the order check.
    for (const ViewCall& c : view.calls)
        if (c.name != "spriteFrameValue") order.push_back(c.name);
    EXPECT_EQ(order, (std::vector<std::string>{"resetViewTimers", "killEffects", "applyWorldPalette", "setViewBounds",
                                               "setCameraGoal", "setScroll"}));
    // The launcher stands in column 12 of 16-pixel cells, so its centre is 12 * 16 + 8 = 200.
    EXPECT_EQ(view.named("setScroll").at(0).args, (std::vector<int32_t>{200}));

    // The intro camera, aiming ahead of the launcher, pause on its key.
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_CAMERA);
    EXPECT_EQ(view.cameraSpeed, 110);
    EXPECT_EQ(softKeys(), (std::multiset<int32_t>{9}));
    EXPECT_EQ(GameWorld::levelEvents, 0);
    EXPECT_EQ(GameWorld::uiFlags, 0);
}

// The trackers are opened before the new level's values are in place. Their window is therefore
// 594, from the old radius, while comboWindow() asked after the start already answers 561, which
// is 33 less. Opening them after the load would store 561 instead.
TEST_F(LevelStart, TheComboTrackersOpenWithThePreviousLevelsWindow) {
    // A level of kind 2 with fade radius 10 before: 33 * 10 + 264.
    GameWorld::levelKind = 2;
    GameWorld::fadeRadius = 10;
    GameWorld::trackers.fill(7);
    start(levels::clearTheField());
    for (int32_t r = 0; r < GameWorld::TRACKERS; ++r) {
        const int32_t* rec = &GameWorld::trackers[size_t(r * GameWorld::TRACKER_FIELDS)];
        EXPECT_EQ((std::array<int32_t, 5>{rec[0], rec[1], rec[2], rec[3], rec[4]}),
                  (std::array<int32_t, 5>{GameWorld::FREE_TRACKER, 0, 594, 0, 0}));
    }
    EXPECT_EQ(GameWorld::comboWindow(), 561);
}

// The flag must be set before the start, which then picks the waiting mode and soft key 1 instead
// of the intro camera with key 9.
TEST_F(LevelStart, AnIntroPendingLevelWaitsInMode5) {
    GameWorld::introPending = true;
    start(levels::clearTheField());
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_WAIT);
    EXPECT_EQ(softKeys(), (std::multiset<int32_t>{1}));
}

// A cursor or armed kind of -1 means none. In level kind 1 the list {3, 5} is read from its end,
// so the cursor is 0 and kind 5 is armed; the other kinds leave the same sort of list unarmed.
TEST_F(LevelStart, ShotsAimAndTheFirstPowerUpFollowTheLevelKind) {
    struct Case {
        int32_t kind;
        std::vector<int32_t> powerUps;
        int32_t shots, cursor, armed;
    };
    const Case cases[] = {
        {0, {3}, 7, -1, -1},
        {2, {3}, 7, -1, -1},
        // Level kind 1 arms the list's first kind (the list is stored backwards).
        {1, {3, 5}, 15, 0, 5},
        // An empty list gives kind 0, which is armed too.
        {1, {}, 15, 0, 0},
    };
    for (const Case& c : cases) {
        resetWorld();
        GameWorld::view = &view;
        LevelProperties p;
        p.levelKind = c.kind;
        p.powerUps = c.powerUps;
        p.minAngle = -100;
        // The sum of the limits is odd on purpose of the check: -39 halves to -19.5, which
        // survives only if the shift to 16.16 comes before the halving.
        p.maxAngle = 61;
        start(level(p));
        EXPECT_EQ(GameWorld::shotsLeft, c.shots) << c.kind;
        EXPECT_EQ(GameWorld::levelPowerUpIndex, c.cursor) << c.kind;
        EXPECT_EQ(GameWorld::armedPowerUp, c.armed) << c.kind;
        // (-100 + 61) << 16 halved by an arithmetic shift.
        EXPECT_EQ(GameWorld::aimAngle, (-39 << 16) / 2) << c.kind;
    }
}

// Mode 0 is the control case: the same empty slot gives no floor and no entities there.
TEST_F(LevelStart, ModesThreeAndFiveStandOnAFloorOfEightBlocks) {
    for (int32_t mode : {3, 5, 0}) {
        resetWorld();
        GameWorld::view = &view;
        // A tilt of 5.0 is left over from before; mode 3 must clear it, while mode 5 keeps it.
        GameWorld::tilt = 0x50000;
        // A slot of no records keeps the level mode of before.
        GameWorld::levelMode = mode;
        start(LevelWriter(25, 30));
        if (mode == 0) {
            EXPECT_EQ(GameWorld::levelObjectCount, 0);
            EXPECT_EQ(EntityPool::entityCount, 0);
            continue;
        }
        // 400 pixels wide: blocks of 400 / 8 + 1 = 51 from x = 200 - 204.
        ASSERT_EQ(GameWorld::levelObjectCount, 8) << mode;
        for (int32_t i = 0; i < 8; ++i) {
            const Entity* b = GameWorld::levelObject(i);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->type, Entity::TYPE_RECTANGLE);
            // The first block starts at -4 and eight steps of 51 reach 404, so rounding the width
            // up by one pixel makes the row span more than the 400 pixels of the level.
            EXPECT_EQ(b->x >> 16, -4 + 51 * i);
            EXPECT_EQ(b->y >> 16, 480 - 160);
            EXPECT_EQ(b->prevY, b->y);
            EXPECT_EQ(b->radius, 51);
            EXPECT_EQ(b->height, 320);
            EXPECT_EQ(b->kind, Entity::KIND_LEVEL_OBJECT);
            EXPECT_TRUE(b->hasFlags(Entity::FLAG_FIXED));
        }
        EXPECT_EQ(GameWorld::tilt, mode == 3 ? 0 : 0x50000);
        EXPECT_EQ(GameWorld::levelWidth, 400);
        // The field has one column and one row more than the level's 25 by 30 cells.
        EXPECT_EQ(EntityPool::flowColumns, 26);
        EXPECT_EQ(EntityPool::flowRows, 31);
    }
}

TEST_F(LevelStart, TheFlowFieldPointsToTheLauncherOrOneWay) {
    // Launcher at cell (12, 27): pixel (200, 440); strength 2 * 150.
    start(levels::clearTheField());
    // Each cell takes two values, x then y, and the cells run row by row, so cell (column, row)
    // starts at 2 * (row * 26 + column).
    ASSERT_EQ(EntityPool::flowField.size(), size_t(2 * 26 * 31));
    // Cell (0, 0): towards (192, 432) over 432 + (53 * 192 >> 7) = 511.
    EXPECT_EQ(EntityPool::flowField[0], 300 * 192 / 511);
    // With 8 pixels to a cell's centre the offsets are 200 - 8 and 440 - 8. The divisions
    // truncate, giving 112 for x and 253 for y.
    EXPECT_EQ(EntityPool::flowField[1], 300 * 432 / 511);
    // The launcher's own cell has no direction: 0 over 1.
    const size_t own = 2 * size_t(27 * 26 + 12);
    // The distance here is 0, so the divisor has to be raised to 1 to keep the division defined.
    EXPECT_EQ(EntityPool::flowField[own], 0);
    EXPECT_EQ(EntityPool::flowField[own + 1], 0);
    // Cell (1, 1), centre (24, 24): towards (176, 416).
    EXPECT_EQ(EntityPool::flowAtX(30, 20), 300 * 176 / (416 + (53 * 176 >> 7)));

    LevelProperties p;
    p.flowX = -2;
    p.flowY = 0;
    start(level(p));
    // A level with its own flow direction ignores the launcher: even the launcher's cell, zero
    // above, now holds (-300, 0).
    for (size_t cell = 0; cell < EntityPool::flowField.size() / 2; ++cell) {
        ASSERT_EQ(EntityPool::flowField[2 * cell], -300) << cell;
        ASSERT_EQ(EntityPool::flowField[2 * cell + 1], 0) << cell;
    }
}

// The kind of the first entity tells which slot was loaded: 1 for the first stage and 5 for the
// second.
TEST_F(LevelStart, TheSlotComesFromTheWorldLevelAndStageOrTheEndlessRun) {
    GameWorld::levelData = std::make_shared<const lang::Bytes>(levels::twoStages());
    for (int32_t stage : {0, 1}) {
        GameWorld::pendingValue = stage;
        GameWorld::startLevel();
        ASSERT_EQ(EntityPool::entityCount, 4) << stage;
        EXPECT_EQ(at(0).kind, stage == 0 ? 1 : 5) << stage;
    }
    // In the endless run the level is the slot itself.
    GameWorld::endlessMode = true;
    // Read as a level of world 0, 2 would lead to a later slot, since level 0 alone takes slots 1
    // and 2. Getting kind 5 shows that slot 2 was used directly.
    GameWorld::currentLevel = 2;
    GameWorld::startLevel();
    EXPECT_EQ(at(0).kind, 5);

    // The intro's flag wins over either.
    LevelWriter intro = level();
    intro.bubble({.column = 3, .row = 3, .kind = 6});
    // Slot 1 holds a different level with six bubbles, so a single bubble of kind 6 can only have
    // come from slot 64. The endless run is still switched on at this point.
    GameWorld::levelData =
        std::make_shared<const lang::Bytes>(content::LevelData().slot(1, levels::clearTheField()).slot(64, intro).build());
    StoryScreen::specialLevel = true;
    GameWorld::startLevel();
    ASSERT_EQ(EntityPool::entityCount, 1);
    EXPECT_EQ(at(0).kind, 6);
}

// A bad position gives slot -1, whereas missing data still resolves world 0, level 0 to slot 1 and
// fails only when reading it. Either way the start logs the problem and carries on to the intro
// camera with empty pools.
TEST_F(LevelStart, APositionOutsideTheTableOrNoLevelDataStartsAnEmptyLevel) {
    struct Case {
        const char* what;
        int32_t world, level, stage;
        bool data;
        int32_t slot;
    };
    const Case cases[] = {
        {"world 4", 4, 0, 0, true, -1},
        {"level 9", 0, 9, 0, true, -1},
        {"a second stage of a one-stage level", 0, 3, 1, true, -1},
        {"a negative stage", 0, 0, -1, true, -1},
        {"no level data", 0, 0, 0, false, 1},
    };
    for (const Case& c : cases) {
        resetWorld();
        GameWorld::view = &view;
        GameWorld::levelData =
            c.data ? std::make_shared<const lang::Bytes>(levels::levelData(levels::clearTheField(), 1)) : nullptr;
        GameWorld::currentWorld = c.world;
        GameWorld::currentLevel = c.level;
        GameWorld::pendingValue = c.stage;
        // Capturing has to begin before the start, which is what writes the message.
        captureStderr();
        GameWorld::startLevel();
        const std::string log = stderrText();
        // rfind with position 0 can match only at the beginning, so this requires the log to start
        // with the message while allowing more text after it.
        EXPECT_EQ(log.rfind("Level data: slot " + std::to_string(c.slot) + " ends early", 0), 0u) << c.what << log;
        EXPECT_EQ(EntityPool::entityCount, 0) << c.what;
        EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_CAMERA) << c.what;
    }
}

}  // namespace
}  // namespace worldtest
