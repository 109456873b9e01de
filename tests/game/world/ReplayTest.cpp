// Whole levels replayed through the world's entry points with scripted
// input, with the real view behind the seam painting every tick as the
// controller does, each tick's state hashed against the stored trace: a
// level won, a level lost and restarted, a level after another played as if
// fresh, and a burst whose shot's slot is spawned again before the burst
// ends. Painting changes the play only by its draws from the shared
// generator; the painted levels miss no picture; goldens of a sample level's
// scene at 750 ms and in mid-play.
#include <gtest/gtest.h>

#include <optional>

#include "GoldenImage.h"
#include "PlayScene.h"
#include "TestFont.h"
#include "TestSupport.h"
#include "content/ContentSet.h"
#include "content/SampleContent.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "host/FileIO.h"
#include "profile/rms/RecordStore.h"

namespace worldtest {
namespace {

using testsupport::matchesGolden;

// Level A with its intro: confirm, then five shots; confirm again once the
// level is complete.
Script levelAScript() {
    Script s;
    s.ticks = 400;
    s.inputs = {press(0, '5'),        shootAt(76, 136, 56),  shootAt(107, 152, 88), shootAt(162, 136, 56),
                shootAt(193, 136, 56), shootAt(224, 65, 120), press(380, '5')};
    return s;
}

// Level B, its group spawner feeding the chain the shots pop.
Script levelBScript() {
    Script s;
    s.ticks = 600;
    s.inputs = {shootAt(75, 212, 89),   shootAt(122, 227, 80), shootAt(153, 186, 39),
                shootAt(216, 311, 279), shootAt(242, 236, 377), shootAt(268, 179, 102),
                shootAt(329, 95, 351),  shootAt(358, 205, 90),  shootAt(418, 207, 90)};
    return s;
}

// Level C fails by danger: the first confirm comes too early, the second
// restarts the level.
Script levelCScript() {
    Script s;
    s.ticks = 400;
    s.inputs = {press(170, '5'), press(230, '5')};
    return s;
}

class WorldReplay : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        rms::RecordStore::resetForTests();
        cwd.emplace(dir.path());
    }
    // The real view behind the seam with the sample set's view pictures,
    // world 0's images loaded stage by stage, and the replay painting every
    // tick as the controller does.
    void useRealView() {
        content::ContentSet set;
        content::addViewImages(set);
        set.writeTo(packs.path());
        host::setProgramFolderForTests(packs.path());
        kit::ToolkitCanvas::clearResourceCaches();
        kit::ImageFactory::resetForTests();
        view::GameView::resetLoggedIdsForTests();
        GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0xFFFFFF));
        GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x204060));
        real = std::make_unique<view::GameView>();
        GameWorld::view = real.get();
        real->initView();
        real->loadCommonImages();
        loadWorld(ONE_STAGE_WORLD);
    }
    void TearDown() override {
        rms::RecordStore::resetForTests();
        cwd.reset();
        PlayScene::TearDown();
        GameWorld::view = &view;
        real.reset();
        view::GameView::resetLoggedIdsForTests();
        GameWorld::mainFont = GameWorld::accentFont = nullptr;
        kit::ImageFactory::resetForTests();
        kit::ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
    }
    // World w's images, stage by stage as the loading screens load them,
    // each stage followed by the loading screen's paint.
    void loadWorld(int32_t w) {
        GameWorld::currentWorld = w;
        auto g = screen->getGraphics();
        for (int32_t step = 0; step <= 98; ++step) {
            real->loadGameImages(step);
            real->drawLoadingProgress(*g, step * 100 / 98, 6);
        }
        GameWorld::loadedWorld = w;
    }
    void paint(Replay& r, bool undoDraws = false) { r.paintEveryTick(screen, undoDraws); }
    // The world, the view and the generators as a fresh process has them.
    void freshWorld() {
        TearDown();
        SetUp();
    }
    static std::vector<std::string> withoutStart(const std::vector<std::string>& trace) {
        return {trace.begin() + 1, trace.end()};
    }

    testsupport::TempDir dir;
    std::optional<testsupport::ScopedChdir> cwd;
    testsupport::TempDir packs;
    std::unique_ptr<view::GameView> real;
    std::shared_ptr<lcdui::Image> screen = lcdui::Image::createImage(800, 600);
};

TEST_F(WorldReplay, LevelAIsWonByScriptedShots) {
    useRealView();
    paint(replay);
    GameWorld::introPending = true;
    startOneStage(levels::clearTheField());
    ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_WAIT);
    replay.run(levelAScript());
    // Intro camera, play, stage cleared, level complete, then the world select.
    EXPECT_EQ(replay.modes, (std::vector<int32_t>{380, 75, -1, 358, 0, 258}));
    EXPECT_NE(replay.trace[381].find("request 2"), std::string::npos) << replay.trace[381];
    EXPECT_GE(GameWorld::levelRecords[size_t(GameWorld::levelSlot(0, 3))][0], 1);
    EXPECT_EQ(GameWorld::panelState, 2);
    EXPECT_TRUE(matchesStoredTrace(replay.trace, "tests/game/world/replays/level_a_won.trace"));
}

TEST_F(WorldReplay, LevelCIsLostByDangerAndRestarted) {
    useRealView();
    paint(replay);
    startOneStage(levels::dangerFails());
    replay.run(levelCScript());
    EXPECT_EQ(replay.modes, (std::vector<int32_t>{-1, 74, 149, -1, 0}));
    EXPECT_NE(replay.trace[171].find(" mode 1 "), std::string::npos) << replay.trace[171];
    EXPECT_NE(replay.trace[231].find(" mode 3 "), std::string::npos) << replay.trace[231];
    // Restarted, it fails again after its intro camera and 3000 ms of play.
    EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_FAILED);
    EXPECT_NE(replay.trace[381].find(" mode 1 "), std::string::npos) << replay.trace[381];
    EXPECT_NE(replay.trace[380].find(" mode 0 "), std::string::npos) << replay.trace[380];
    EXPECT_TRUE(matchesStoredTrace(replay.trace, "tests/game/world/replays/level_c_lost.trace"));
}

TEST_F(WorldReplay, LevelBAfterLevelAPlaysAsLevelBFresh) {
    useRealView();
    paint(replay);
    GameWorld::introPending = true;
    startOneStage(levels::clearTheField());
    replay.run(levelAScript());
    // The view's ambient sparkles keep their pace from screen to screen: the
    // fresh view starts with their clock where A's results left it, so that
    // what is compared is what the world keeps from A.
    const int32_t ambientClock = real->ambientClock;
    Replay afterA;
    paint(afterA);
    afterA.startLevel(levels::levelData(levels::groupSpawner(), ONE_STAGE_SLOT), ONE_STAGE_WORLD, ONE_STAGE_LEVEL);
    afterA.run(levelBScript());

    freshWorld();
    useRealView();
    real->ambientClock = ambientClock;
    Replay fresh;
    paint(fresh);
    fresh.startLevel(levels::levelData(levels::groupSpawner(), ONE_STAGE_SLOT), ONE_STAGE_WORLD, ONE_STAGE_LEVEL);
    fresh.run(levelBScript());
    EXPECT_EQ(fresh.modes[size_t(GameWorld::MODE_COMPLETE + 1)], 556);
    ASSERT_EQ(afterA.trace.size(), fresh.trace.size());
    for (size_t i = 0; i < fresh.trace.size(); ++i) ASSERT_EQ(afterA.trace[i], fresh.trace[i]) << "line " << i;
    EXPECT_TRUE(matchesStoredTrace(fresh.trace, "tests/game/world/replays/level_b.trace"));
}

TEST_F(WorldReplay, ABurstWhoseShotsSlotIsSpawnedAgainLeavesTheNewBubbleInPlay) {
    useRealView();
    paint(replay);
    startOneStage(levels::fewShots());
    ASSERT_EQ(GameWorld::armedPowerUp, GameWorld::POWER_UP_BURST);
    Script toPlay;
    toPlay.ticks = 76;
    replay.run(toPlay);
    ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_PLAY);

    // One shot into the open field above the launcher.
    Script shot;
    shot.ticks = 1;
    shot.inputs = {shootAt(0, 200, 150)};
    replay.run(shot);
    ASSERT_EQ(GameWorld::activePowerUp, GameWorld::POWER_UP_BURST);
    Entity* storage = EntityPool::resolve(GameWorld::projectile);
    ASSERT_NE(storage, nullptr);
    const int32_t shotSerial = storage->serial;

    // It bursts at 800 ms and is taken off the field; the spawner's next
    // bubble takes its slot before the burst ends at 1400 ms.
    Script rest;
    rest.ticks = 40;
    replay.run(rest);
    EXPECT_EQ(GameWorld::activePowerUp, GameWorld::NO_POWER_UP);
    EXPECT_NE(storage->serial, shotSerial);
    EXPECT_TRUE(EntityPool::resolve(GameWorld::projectile) == nullptr);
    EXPECT_TRUE(storage->hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_TRUE(storage->kind == 3 || storage->kind == 4) << int(storage->kind);
    EXPECT_TRUE(matchesStoredTrace(replay.trace, "tests/game/world/replays/burst_slot_reused.trace"));
}

// Painting changes the play only by the view's draws from the shared
// generator: with those put back after each paint, a painted replay is the
// unpainted one, tick for tick.
TEST_F(WorldReplay, PaintingChangesThePlayOnlyByItsDraws) {
    struct Case {
        const char* name;
        content::LevelWriter (*level)();
        Script (*script)();
    };
    const Case cases[] = {
        {"A", levels::clearTheField, levelAScript},
        {"B", levels::groupSpawner, levelBScript},
        {"C", levels::dangerFails, levelCScript},
        {"few shots", levels::fewShots, [] {
             Script s;
             s.ticks = 160;
             s.inputs = {shootAt(76, 200, 150), shootAt(120, 120, 60)};
             return s;
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> traces[2];
        for (int32_t painted = 0; painted < 2; ++painted) {
            freshWorld();
            useRealView();
            Replay r;
            if (painted) paint(r, true);
            r.startLevel(levels::levelData(c.level(), ONE_STAGE_SLOT), ONE_STAGE_WORLD, ONE_STAGE_LEVEL);
            r.run(c.script());
            traces[painted] = r.trace;
        }
        ASSERT_EQ(traces[0].size(), traces[1].size()) << c.name;
        for (size_t i = 0; i < traces[0].size(); ++i) ASSERT_EQ(traces[1][i], traces[0][i]) << c.name << " line " << i;
    }
}

// Levels painted every frame from the loading screen through the intro wait
// (the loading screen's picture), the intro camera and play to the level
// complete, and to the failed level's iris and its restart, with no picture
// missing.
TEST_F(WorldReplay, LevelsPaintEveryFrameFromLoadingToTheEnd) {
    useRealView();
    paint(replay);
    auto seen = [](const Replay& r, int32_t mode) {
        return size_t(mode + 1) < r.modes.size() && r.modes[size_t(mode + 1)] >= 0;
    };
    GameWorld::introPending = true;
    startOneStage(levels::clearTheField());
    ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_WAIT);
    GameWorld::paintWorld(*screen->getGraphics());
    replay.run(levelAScript());
    // Intro camera, play, stage cleared, level complete (the results list is
    // still the recorded stand-in), then the world select.
    for (int32_t mode : {3, 0, 4, 2, -1}) EXPECT_TRUE(seen(replay, mode)) << mode;
    Replay lost;
    paint(lost);
    lost.startLevel(levels::levelData(levels::dangerFails(), ONE_STAGE_SLOT), ONE_STAGE_WORLD, ONE_STAGE_LEVEL);
    Script s;
    s.ticks = 400;
    s.inputs = {press(230, '5')};
    lost.run(s);
    for (int32_t mode : {3, 0, 1}) EXPECT_TRUE(seen(lost, mode)) << mode;
    EXPECT_EQ(view::GameView::defaultedIds(), std::vector<int32_t>{});
}

// ---- Goldens: a sample level as the controller paints it --------------------------------

std::string golden(const std::string& name) { return "tests/game/world/goldens/" + name + ".png"; }

// Level B 750 ms into play: the level's frame half way in (still outside
// the screen's edges), the launcher with its aim guide and the sparkles of
// the opening.
TEST_F(WorldReplay, TheSampleLevelSevenHundredFiftyMillisecondsIntoPlay) {
    useRealView();
    paint(replay);
    startOneStage(levels::groupSpawner());
    ASSERT_TRUE(runUntilMode(GameWorld::MODE_PLAY));
    while (GameWorld::levelClock < 720) tick(40);
    ASSERT_EQ(GameWorld::levelClock, 720);
    tick(30);
    ASSERT_EQ(GameWorld::levelClock, 750);
    EXPECT_TRUE(matchesGolden(*screen, golden("scene_level_b_750ms")));
}

// Level B in mid-play, the camera up at the spawner: its chain with the
// drifting link dots, a pop's sparks, and the banner of a power-up taken as
// a shot touching a carrier takes it, its title's letters revealed and its
// sparkles rising. The field is taller than the screen: the launcher and its
// guide are below, as the 750 ms scene shows them.
TEST_F(WorldReplay, TheSampleLevelInMidPlay) {
    useRealView();
    paint(replay);
    GameWorld::featureTitles.assign(8, std::nullopt);
    GameWorld::featureTitles[size_t(GameWorld::POWER_UP_BURST)] = u"BURST";
    startOneStage(levels::groupSpawner());
    Script toPowerUp = levelBScript();
    toPowerUp.ticks = 180;
    replay.run(toPowerUp);
    GameWorld::activatePowerUp(GameWorld::POWER_UP_BURST);
    Script rest = levelBScript();
    rest.ticks = 5;
    rest.inputs.clear();
    replay.run(rest);
    ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_PLAY);
    EXPECT_GE(EntityPool::linkCount, 2);
    EXPECT_TRUE(real->bannerVisible());
    EXPECT_TRUE(matchesGolden(*screen, golden("scene_level_b_mid_play")));
}

}  // namespace
}  // namespace worldtest

