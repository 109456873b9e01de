// The world tick's order: the frame-time clamp, the intro wait, the in-play
// menu, the combo trackers, the restart after a failure, the stage-cleared
// mode and the stage change.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "PlayScene.h"
#include "RecordingSound.h"
#include "TestSupport.h"
#include "content/ContentSet.h"
#include "content/Sounds.h"
#include "game/frontend/MenuList.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/FileIO.h"

namespace worldtest {
namespace {

using kit::ToolkitCanvas;

class WorldTick : public PlayScene {};

TEST_F(WorldTick, FrameTimesAreClampedToOneAnd300Milliseconds) {
    struct Case {
        int32_t dt, advanced;
    };
    for (const Case& c : {Case{0, 1}, Case{-40, 1}, Case{40, 40}, Case{300, 300}, Case{2000, 300}}) {
        SCOPED_TRACE(c.dt);
        GameWorld::modeClock = 0;
        GameWorld::fireCooldown = 0;
        view.calls.clear();
        tick(c.dt);
        EXPECT_EQ(view.named("updateView"), (std::vector<ViewCall>{{"updateView", {c.advanced}}}));
        EXPECT_EQ(GameWorld::modeClock, c.advanced);
        EXPECT_EQ(GameWorld::fireCooldown, -c.advanced);
    }
}

class WorldTickMusic : public WorldTick {
protected:
    void SetUp() override {
        WorldTick::SetUp();
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests(dir.path());
        content::ContentSet set;
        set.put(GameWorld::LEVEL_MUSIC, content::mpegTone({440, 120, "sine"}));
        set.writeTo(dir.path());
        sound.emplace(std::map<int32_t, std::string>{{GameWorld::LEVEL_MUSIC, "music"}});
        ToolkitCanvas::setMusicVolume(2);
    }
    void TearDown() override {
        ToolkitCanvas::stopMusic();
        ToolkitCanvas::setMusicVolume(0);
        ToolkitCanvas::playerCache.clear();
        sound.reset();
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
        WorldTick::TearDown();
    }
    testsupport::TempDir dir;
    std::optional<kittest::RecordingSound> sound;
};

TEST_F(WorldTickMusic, TheIntroWaitHoldsEverythingUntilConfirmThenStartsTheMusic) {
    GameWorld::introPending = true;
    startOneStage(levels::clearTheField());
    ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_WAIT);
    const uint64_t before = Replay::stateHash();
    view.calls.clear();
    for (int32_t i = 0; i < 20; ++i) tick(300);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(Replay::stateHash(), before);
    EXPECT_EQ(GameWorld::view->viewClock, 0);
    EXPECT_TRUE(sound->take().empty());

    replay.pressKey('5');
    tick(40);
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_CAMERA);
    EXPECT_FALSE(GameWorld::introPending);
    // Only the mode changed in that tick: the view did not run yet.
    EXPECT_TRUE(view.named("updateView").empty());
    const std::vector<std::string> lines = sound->take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "music#1 loop -1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "music#1 start"), lines.end());
    EXPECT_EQ(ToolkitCanvas::musicId, GameWorld::LEVEL_MUSIC);
}

TEST_F(WorldTick, TheOpenInPlayMenuHoldsTheFieldWhileTheClocksRun) {
    playOneStage(levels::clearTheField());
    GameWorld::menuList = std::make_shared<frontend::MenuList>();
    GameWorld::menuList->initItems(frontend::MenuList::MODE_MENU, 1, 0);
    GameWorld::menuState = 1;
    GameWorld::trackers[0] = 77;
    GameWorld::trackers[2] = 500;
    const int32_t levelClock = GameWorld::levelClock, cooldown = GameWorld::fireCooldown;
    const int32_t viewClock = GameWorld::view->viewClock;

    // Opening: 1 + 24 ticks of 40 ms reach 961; the next one opens it fully.
    for (int32_t i = 0; i < 24; ++i) tick(40);
    EXPECT_EQ(GameWorld::menuState, 961);
    ToolkitCanvas::clearSoftKeys();
    GameWorld::uiFlags = GameWorld::INPUT_LEFT;
    tick(40);
    EXPECT_EQ(GameWorld::menuState, 1000);
    // Fully open: the menu's soft key (command 1) and fresh input.
    EXPECT_EQ(ToolkitCanvas::rightCommand, 1);
    EXPECT_EQ(GameWorld::uiFlags, 0);
    const uint64_t open = Replay::fieldHash();
    tick(40);

    EXPECT_EQ(Replay::fieldHash(), open);
    EXPECT_EQ(GameWorld::levelClock, levelClock);
    EXPECT_EQ(GameWorld::fireCooldown, cooldown - 26 * 40);
    EXPECT_EQ(GameWorld::view->viewClock, viewClock + 26 * 40);
    // The tracker counted down and was freed.
    EXPECT_FALSE(GameWorld::hasActiveTrackers());
}

TEST_F(WorldTick, AFinishedComboCountsItsChainAndShowsOnlyCountsOfTwoOrMore) {
    GameWorld::screenWidth = 800;
    GameWorld::screenHeight = 600;
    freeTrackers();
    struct Case {
        int32_t count;
        bool shown;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{5, true}}) {
        SCOPED_TRACE(c.count);
        view.calls.clear();
        GameWorld::chainCount = GameWorld::chainTotal = GameWorld::longestChain = 0;
        // A combo whose window has run out, far outside the screen.
        GameWorld::trackers = {};
        freeTrackers();
        GameWorld::trackers[0] = 9;
        GameWorld::trackers[1] = c.count;
        GameWorld::trackers[2] = 0;
        GameWorld::trackers[3] = -100;
        GameWorld::trackers[4] = 5000;
        tick(40);
        EXPECT_EQ(GameWorld::chainCount, 1);
        EXPECT_EQ(GameWorld::chainTotal, c.count);
        EXPECT_EQ(GameWorld::longestChain, c.count);
        EXPECT_FALSE(GameWorld::hasActiveTrackers());
        const std::vector<ViewCall> shown = view.named("spawnEffects");
        if (c.shown) {
            EXPECT_EQ(shown, (std::vector<ViewCall>{{"spawnEffects", {c.count << 8 | 1, 8, 292, 1, 1, 1}}}));
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

// The pop is in level pixels and the scroll in view pixels, twice as many:
// on a field larger than the screen the badge shows at its pop, and one off
// the screen is kept 15 view pixels inside it.
TEST_F(WorldTick, AFinishedComboShowsAtItsPopOnAScrolledField) {
    GameWorld::screenWidth = 800;
    GameWorld::screenHeight = 600;
    view.scrollX = 600;
    view.scrollY = 400;
    struct Case {
        int32_t popX, popY, shownX, shownY;
    } cases[] = {{450, 350, 450, 350}, {100, 100, 308, 208}, {2000, 2000, 692, 492}, {308, 492, 308, 492}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.popX << "," << c.popY);
        view.calls.clear();
        freeTrackers();
        GameWorld::trackers[0] = 9;
        GameWorld::trackers[1] = 3;
        GameWorld::trackers[2] = 0;
        GameWorld::trackers[3] = c.popX;
        GameWorld::trackers[4] = c.popY;
        GameWorld::updateTrackers(40);
        EXPECT_EQ(view.named("spawnEffects"),
                  (std::vector<ViewCall>{{"spawnEffects", {3 << 8 | 1, c.shownX, c.shownY, 1, 1, 1}}}));
    }
}

TEST_F(WorldTick, AFailedLevelRestartsOnConfirmOnlyAfter2500Milliseconds) {
    playOneStage(levels::dangerFails());
    ASSERT_TRUE(runUntilMode(GameWorld::MODE_FAILED));
    // A confirm in the tick that reaches 2480 ms of the failed mode is ignored.
    for (int32_t i = 0; i < 61; ++i) tick(40);
    replay.pressKey('5');
    tick(40);
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_FAILED);
    EXPECT_EQ(GameWorld::failClock, 2480);
    EXPECT_EQ(GameWorld::menuList, nullptr);
    // From 2500 ms on: the results list and the retry and quit keys.
    tick(40);
    EXPECT_NE(GameWorld::menuList, nullptr);
    EXPECT_EQ(ToolkitCanvas::leftCommand, 13);
    EXPECT_EQ(ToolkitCanvas::rightCommand, 23);

    GameWorld::cheatMode = true;  // no progress file from the restart's save
    replay.pressKey('5');
    tick(40);
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_CAMERA);
    EXPECT_EQ(GameWorld::pendingValue, 0);
    EXPECT_EQ(GameWorld::playTime, 0);
    // The restarted level fails again after the full 3000 ms of play.
    ASSERT_TRUE(runUntilMode(GameWorld::MODE_PLAY));
    ASSERT_TRUE(runUntilMode(GameWorld::MODE_FAILED));
    EXPECT_EQ(GameWorld::playTime, 3000);
}

TEST_F(WorldTick, StageClearedPopsInPoolOrderThenLoadsTheNextStageKeepingTheScroll) {
    GameWorld::cheatMode = true;
    replay.startLevel(levels::twoStages(), 0, 0);
    ASSERT_TRUE(runUntilMode(GameWorld::MODE_PLAY));
    GameWorld::view->scrollCentreX = 123 << 16;
    GameWorld::view->scrollCentreY = 45 << 16;
    GameWorld::view->scrollX = 46;
    GameWorld::view->scrollY = -10;
    // The skip key in cheat mode ends the stage.
    replay.pressKey('#');
    tick(40);
    ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_STAGE_CLEARED);

    view.calls.clear();
    // 32 a second: at 120 ms into the mode (k = 3) the first three pop.
    for (int32_t i = 0; i < 4; ++i) tick(40);
    int32_t popping = 0;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i)
        if (EntityPool::entities[size_t(i)]->popState == Entity::POP_BURSTING) popping += 1;
    EXPECT_EQ(popping, 3);
    EXPECT_EQ(view.named("spawnEffects").size(), 3u);

    ASSERT_TRUE(runUntilMode(GameWorld::MODE_INTRO_CAMERA, 200));
    EXPECT_EQ(GameWorld::pendingValue, 1);
    EXPECT_EQ(GameWorld::modeTimer, 4000);
    EXPECT_EQ(GameWorld::view->scrollCentreX, 123 << 16);
    EXPECT_EQ(GameWorld::view->scrollCentreY, 45 << 16);
    EXPECT_EQ(GameWorld::view->scrollX, 46);
    EXPECT_EQ(GameWorld::view->scrollY, -10);
    // The second stage's bubbles (colour 5), on renewed pools.
    ASSERT_EQ(EntityPool::entityCount, 4);
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) EXPECT_EQ(EntityPool::entities[size_t(i)]->kind, 5);

    // The last stage cleared: the level is complete.
    ASSERT_TRUE(runUntilMode(GameWorld::MODE_PLAY));
    replay.pressKey('#');
    tick(40);
    ASSERT_TRUE(runUntilMode(GameWorld::MODE_COMPLETE, 200));
    EXPECT_EQ(GameWorld::pendingValue, 1);
}

}  // namespace
}  // namespace worldtest
