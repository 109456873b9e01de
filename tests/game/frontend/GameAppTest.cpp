// The in-game controller on its own: branch conditions and actions over
// world states, the frame pacing on a fake clock, the pause, screen entry,
// music, the options screen's items, the front end's fixed pages, list
// placement and painting, and the start of play over a fixture level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeGameClock.h"
#include "FrontEndFixture.h"
#include "LevelFixtures.h"
#include "content/ContentSet.h"
#include "game/frontend/MenuMidlet.h"
#include "game/view/GameView.h"
#include "game/world/StoryScreen.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace frontendtest {
namespace {

using ListRef = frontend::MenuHandler::ListRef;
using worldtest::ViewCall;

// Fixture that joins a GameApp to a front-end handler and runs both on a fake clock. Many values
// the tests set are class-level state of GameWorld, GameApp and ToolkitCanvas, so a test that
// loops over cases has to write all of its inputs again for each case.
class Controller : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        testing::internal::CaptureStderr();  // the arrows without their pictures
        app = std::make_unique<GameApp>(midlet, std::make_unique<GameWorld>(GameWorld::Unbuilt{}));
        // Ends the capture begun before the constructor and drops the text. Google Test allows one
        // stderr capture at a time, so leaving it open would make the next capture abort.
        testing::internal::GetCapturedStderr();
        host = makeHost();
        // The two handlers point at each other through raw pointers while the fixture owns both,
        // so both links have to be set before a test drives either side.
        app->frontEndHandler = host.get();
        host->gameApp = app.get();
        clock.set(100000);
        // The play screens' commands: select and back kinds, the others.
        for (auto [command, kind] : std::vector<std::pair<int32_t, int32_t>>{
                 {0, 0}, {1, 2}, {5, 1}, {9, 3}, {13, 2}, {14, 0}, {23, 0}})
            defineCommand(command, kind);
    }
    void TearDown() override {
        // The controller goes first, while the handler its raw pointer names still exists, and
        // both go before the base class takes down what they were built on.
        app.reset();
        host.reset();
        // A class-level flag outlives the fixture object, so a test that switched it on would
        // otherwise change the tests that run after it.
        GameWorld::cheatMode = false;
        FrontEndTest::TearDown();
    }
    // The world steps the view was given, in order.
    std::vector<int32_t> steps() {
        // Copies the first argument of each updateView call, then clears the whole record and not
        // just those calls. Each call to steps() therefore reports what happened since the last
        // one, and a check on other view calls has to come before it.
        std::vector<int32_t> out;
        for (const ViewCall& c : view.named("updateView")) out.push_back(c.args.at(0));
        view.calls.clear();
        return out;
    }
    ListRef optionsList() {
        auto list = std::make_shared<MenuList>();
        list->initItems(MenuList::MODE_MENU, 8, 0);
        // The options stand in the order Off, On, so the chosen index equals the flag: full screen
        // on reads as option 1.
        list->setChoiceItem(GameApp::FULL_SCREEN_ITEM, text(u"Full"), std::nullopt,
                            std::vector<MenuList::Text>{text(u"Off"), text(u"On")}, std::nullopt, 6);
        list->setRangeItemImages(GameApp::VOLUME_ITEM, text(u"Volume"), std::nullopt, 0, 5, 7);
        return list;
    }

    // Declared ahead of the controller and the handler, so it is built before them and destroyed
    // after them.
    kittest::FakeGameClock clock;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<MenuHost> host;
};

TEST_F(Controller, BranchConditionsOverWorldStates) {
    // One row is a branch node, the state it is asked in, the answer, and the value returnScreen
    // must hold afterwards. The last column matters because asking a branch can reset returnScreen
    // to -1, which changes what later branches on the same route see.
    struct Case {
        int32_t node, returnScreen;
        bool endless, introSeen;
        int32_t gameMode;
        bool result;
        int32_t returnAfter;
    };
    const int32_t PLAY = GameWorld::MODE_PLAY, FAILED = GameWorld::MODE_FAILED;
    const std::vector<Case> cases = {
        {13, 6, false, false, PLAY, false, 6},
        {16, 6, false, false, PLAY, false, 6},
        {14, 6, false, false, PLAY, false, -1},
        {15, 6, false, false, PLAY, true, 6},
        {15, 6, true, false, PLAY, false, 6},
        // 17 resets only when true, so that 21 still sees 6 on the way
        // 0, 19, 17, 21.
        {17, 11, false, false, PLAY, true, -1},
        {17, 11, true, false, PLAY, false, 11},
        {17, 6, false, false, PLAY, false, 6},
        {17, 6, true, false, FAILED, false, 6},
        {18, -1, false, false, PLAY, true, -1},
        {18, -1, false, true, PLAY, false, -1},
        {18, -1, true, false, PLAY, false, -1},
        // 19 resets only when true, so that 17 still sees 11 on the way
        // 0, 19, 17.
        {19, 12, false, false, PLAY, true, -1},
        {19, 11, false, false, PLAY, false, 11},
        {19, 6, false, false, PLAY, false, 6},
        // 21, the end of the resume route, resets once read.
        {21, 11, false, false, PLAY, false, -1},
        {21, 12, false, false, PLAY, false, -1},
        {21, 6, true, false, FAILED, false, -1},
        {21, 6, true, false, PLAY, true, -1},
        {21, 6, false, false, FAILED, true, -1},
        {21, -1, false, false, PLAY, true, -1},
        {22, 6, false, false, PLAY, false, 6},
        {0, 6, false, false, PLAY, false, 6},
    };
    // Take the route 19, 17, 21 outside endless mode. From 6, nodes 19 and 17 answer false and
    // leave the 6 alone, and 21 answers true and resets it. From 11, node 19 is false and keeps
    // 11, then 17 is true and resets. From 12, node 19 is already true.
    for (const Case& c : cases) {
        SCOPED_TRACE("node " + std::to_string(c.node) + " from " + std::to_string(c.returnScreen));
        app->returnScreen = c.returnScreen;
        GameWorld::endlessMode = c.endless;
        GameWorld::progressFlags = c.introSeen ? GameApp::INTRO_SEEN : 0;
        GameWorld::gameMode = c.gameMode;
        EXPECT_EQ(app->testCondition(c.node), c.result);
        // A row that starts at -1 has nothing to reset, so it is expected to stay at -1 whatever
        // its last column says.
        EXPECT_EQ(app->returnScreen, c.returnScreen == -1 ? -1 : c.returnAfter);
    }
}

TEST_F(Controller, TheEndingBranchStaysFalseWithTenLevelsAWorld) {
    // Every level of world 0 finished: the open count is the world's level
    // count, never above 12.
    for (int32_t level = 0; level < 10; ++level) GameWorld::levelRecords[size_t(level)][0] = 1;
    EXPECT_FALSE(app->testCondition(20));
    // Asking the branch must not mark the ending as seen either. With the flag then set by hand
    // the answer is still false, so neither value of the flag opens this branch.
    EXPECT_FALSE(GameWorld::endingSeen);
    GameWorld::endingSeen = true;
    EXPECT_FALSE(app->testCondition(20));
}

TEST_F(Controller, ActionsFullScreenVolumeAndLeaving) {
    // The action toggles the flag and does not set a fixed value, so the check compares with the
    // value read beforehand.
    const bool before = MenuEngine::getFullScreenFlag();
    app->doAction(0, GameApp::TARGET_FULL_SCREEN);
    EXPECT_EQ(MenuEngine::getFullScreenFlag(), !before);

    ListRef options = optionsList();
    // doAction takes no list, so the volume action reads the list handed over here. Entering from
    // screen 6 also records the return screen that is checked further down.
    app->screenEntered(6, GameApp::OPTIONS_SCREEN, options);
    options->currentOptions[GameApp::VOLUME_ITEM] = 2;
    app->doAction(0, GameApp::TARGET_VOLUME);
    // One action sets the music volume and the sound volume alike, then plays a sample so that the
    // player hears the new level.
    EXPECT_EQ(ToolkitCanvas::getVolume(), 2);
    EXPECT_EQ(ToolkitCanvas::soundVolume.load(), 2);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), GameApp::VOLUME_SAMPLE);
    // Level 0 switches both off and starts no music.
    ToolkitCanvas::stopMusic();
    // The music was stopped just before, so an id still at -1 afterwards shows that level 0 does
    // not start the sample.
    options->currentOptions[GameApp::VOLUME_ITEM] = 0;
    app->doAction(0, GameApp::TARGET_VOLUME);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 0);
    EXPECT_EQ(ToolkitCanvas::soundVolume.load(), 0);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), -1);

    EXPECT_EQ(app->returnScreen, 6);
    // Leaving for the front end forgets the way back, so the recorded 6 does not carry over into a
    // later visit to the options.
    app->doAction(0, GameApp::TARGET_FRONT_END);
    EXPECT_EQ(app->returnScreen, -1);
    // Other targets do nothing.
    for (int32_t t : {0, 1, 2, 3, 4, 5, 8, 11, 12, 17}) app->doAction(0, t);
    // take() hands out the recorded midlet calls and empties the record. Nothing was taken earlier
    // in this test, so the check also covers the full screen, volume and front-end actions.
    EXPECT_TRUE(midlet.take().empty());
}

TEST_F(Controller, FramesArePacedBetween20And200Milliseconds) {
    GameWorld::gameMode = GameWorld::MODE_PLAY;
    app->screenEntered(11, GameApp::LEVEL_SCREEN, nullptr);
    view.calls.clear();
    // The first frame after a long while counts as 200 ms.
    EXPECT_EQ(app->updateScreen(GameApp::LEVEL_SCREEN, nullptr, 40), -1);
    // The step comes from the clock and not from the 40 passed in: that argument is the same in
    // all of these calls, while the steps differ.
    EXPECT_EQ(steps(), std::vector<int32_t>{200});
    // 10 ms later: skipped, the world does not move.
    clock.advance(10);
    EXPECT_EQ(app->updateScreen(GameApp::LEVEL_SCREEN, nullptr, 40), -1);
    // A skipped frame must not move the time of the last handled frame. The 10 ms here and the 15
    // ms that follow add up to a step of 25; if the skipped frame counted, 15 ms would again be
    // too short and the world would stand still under fast repaints.
    EXPECT_TRUE(steps().empty());
    // 25 ms after the last handled frame.
    clock.advance(15);
    app->updateScreen(GameApp::LEVEL_SCREEN, nullptr, 40);
    EXPECT_EQ(steps(), std::vector<int32_t>{25});
    // The lower bound is inclusive: a gap of exactly 20 ms is handled.
    clock.advance(20);
    app->updateScreen(GameApp::LEVEL_SCREEN, nullptr, 40);
    EXPECT_EQ(steps(), std::vector<int32_t>{20});
    // Just under the upper bound the gap passes unchanged as 199, while the 5000 ms gap after it
    // is cut to 200. Both steps are read together below.
    clock.advance(199);
    app->updateScreen(GameApp::LEVEL_SCREEN, nullptr, 40);
    clock.advance(5000);
    app->updateScreen(GameApp::LEVEL_SCREEN, nullptr, 40);
    EXPECT_EQ(steps(), (std::vector<int32_t>{199, 200}));
    // A clock that went back counts by its distance.
    clock.advance(-50);
    app->updateScreen(GameApp::LEVEL_SCREEN, nullptr, 40);
    EXPECT_EQ(steps(), std::vector<int32_t>{50});
}

TEST_F(Controller, APauseOpensThePauseScreenWithoutAWorldStep) {
    GameWorld::gameMode = GameWorld::MODE_PLAY;
    app->screenEntered(11, GameApp::LEVEL_SCREEN, nullptr);
    app->updateScreen(GameApp::LEVEL_SCREEN, nullptr, 40);
    view.calls.clear();
    // 100 ms is enough for a handled frame, so the missing world step below is due to the pause
    // and not to the pacing.
    clock.advance(100);
    app->currentMusic = GameApp::LEVEL_MUSIC;
    app->onPause();
    // Forgetting the current music lets the next choice start it again; a piece that is still
    // remembered as current is not restarted.
    EXPECT_EQ(app->currentMusic, -1);
    EXPECT_EQ(app->updateScreen(GameApp::LEVEL_SCREEN, nullptr, 40), GameApp::TARGET_PAUSE);
    EXPECT_TRUE(steps().empty());
    // The frame that answers the pause also uses it up, otherwise each later frame would open the
    // pause screen again.
    EXPECT_FALSE(GameApp::paused);
    for (int32_t screen : {GameApp::WORLD_SELECT_SCREEN, GameApp::INTRO_SCREEN}) {
        app->onPause();
        EXPECT_EQ(app->updateScreen(screen, nullptr, 40), GameApp::TARGET_PAUSE) << screen;
    }
    // Elsewhere the music is chosen again and the frame goes on.
    ToolkitCanvas::setMusicVolume(3);
    app->onPause();
    // This screen has no pause target: the frame returns -1 and picks the music for the screen.
    // The volume was raised above 0 first because silent music is remembered but not played.
    EXPECT_EQ(app->updateScreen(GameApp::NO_BACKDROP_SCREEN, nullptr, 40), -1);
    EXPECT_EQ(app->currentMusic, GameApp::STORY_MUSIC);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), GameApp::STORY_MUSIC);
}

TEST_F(Controller, TheLevelScreensAndWorldSelectsRequestsBecomeTargets) {
    // World select translates its request numbers, for example 2 and 4 both to target 13, and
    // yields no target for 5. The intro passes the story's request on as the target, 14 to 14.
    // Screen 3 ignores both requests.
    struct Case {
        int32_t screen, request;
        bool endless;
        int32_t target;
    };
    const std::vector<Case> cases = {
        {GameApp::WORLD_SELECT_SCREEN, 0, false, -1}, {GameApp::WORLD_SELECT_SCREEN, 1, false, 1},
        {GameApp::WORLD_SELECT_SCREEN, 2, false, 13}, {GameApp::WORLD_SELECT_SCREEN, 3, true, 11},
        {GameApp::WORLD_SELECT_SCREEN, 4, false, 13}, {GameApp::WORLD_SELECT_SCREEN, 5, false, -1},
        {GameApp::INTRO_SCREEN, 0, false, -1},        {GameApp::INTRO_SCREEN, 14, false, 14},
        {GameApp::INTRO_SCREEN, 12, false, 12},       {3, 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " request " + std::to_string(c.request));
        GameWorld::endlessMode = c.endless;
        GameWorld::progressFlags = 0;
        // The same number goes into both request fields, so the checks can tell which field a
        // screen used up and which it left alone.
        app->world->worldRequest = c.request;
        app->world->storyScreen().request = c.request;
        // Keeps each case's frame above the 20 ms minimum, so none is skipped by the pacing.
        clock.advance(40);
        EXPECT_EQ(app->updateScreen(c.screen, nullptr, 40), c.target);
        // World select clears its request even where no target came of it, as with 5, so a request
        // is not answered twice. The other screens leave this field as it was.
        EXPECT_EQ(app->world->worldRequest, c.screen == GameApp::WORLD_SELECT_SCREEN ? 0 : c.request);
        if (c.request == 3) {
            // Request 3 leaves endless mode on its way to target 11; its row is the one that
            // starts with the mode on.
            EXPECT_FALSE(GameWorld::endlessMode);
        }
        if (c.screen == GameApp::INTRO_SCREEN) {
            EXPECT_EQ(app->world->story->request, 0);
            // The intro counts as seen once it is left through a request. A frame without one
            // leaves the flag clear, and the flags were zeroed for this case.
            EXPECT_EQ(GameWorld::hasProgressFlag(GameApp::INTRO_SEEN), c.target != -1);
        }
    }
}

TEST_F(Controller, EnteringScreensBindsKeysRecordsTheReturnAndSavesTheSettings) {
    host->languageIndex = 1;
    ToolkitCanvas::setMusicVolume(4);
    // The options from the level: the way back is recorded once.
    app->screenEntered(GameApp::LEVEL_SCREEN, GameApp::OPTIONS_SCREEN, optionsList());
    app->screenEntered(GameApp::OPTIONS_SCREEN, 5, nullptr);
    // The first two bytes are the language index and the music volume set at the start of the
    // test. They must be in the store by the time the options have been left for screen 5.
    EXPECT_EQ(storedSettings(), (lang::Bytes{1, 4, 0}));
    app->screenEntered(5, GameApp::OPTIONS_SCREEN, optionsList());
    // Coming back to the options from screen 5 updates previousScreen but keeps returnScreen. If 5
    // replaced it, the player could no longer get from the options back to the level.
    EXPECT_EQ(app->returnScreen, GameApp::LEVEL_SCREEN);
    EXPECT_EQ(app->previousScreen, 5);
    // Back through 19: the level screen needs no loading; from elsewhere it
    // loads 100 steps.
    app->screenEntered(GameApp::OPTIONS_SCREEN, 19, nullptr);
    // The load steps depend on the nodes passed on the way and not on the target alone. Through 19
    // and then 21 the level is resumed, so the count stays at 0 at both nodes.
    EXPECT_EQ(app->getScreenLoadSteps(GameApp::LEVEL_SCREEN), 0);
    app->screenEntered(19, 21, nullptr);
    EXPECT_EQ(app->getScreenLoadSteps(GameApp::LEVEL_SCREEN), 0);
    // From the world select (through branch 16) it loads 100 steps.
    app->screenEntered(GameApp::WORLD_SELECT_SCREEN, 16, nullptr);
    EXPECT_EQ(app->getScreenLoadSteps(GameApp::LEVEL_SCREEN), 100);
    for (int32_t screen : {GameApp::WORLD_SELECT_SCREEN, GameApp::INTRO_SCREEN})
        EXPECT_EQ(app->getScreenLoadSteps(screen), 100) << screen;
    // These screens need no loading steps whichever way they are reached, even right after branch
    // 16.
    for (int32_t screen : {0, 3, 5, 10}) EXPECT_EQ(app->getScreenLoadSteps(screen), 0) << screen;

    // The intro: skip and pause, the frame clock afresh.
    midlet.take();
    app->screenEntered(16, GameApp::INTRO_SCREEN, nullptr);
    EXPECT_EQ(midlet.take(), std::vector<std::string>{"resetFrameClock"});
    // The toolkit decides which soft key a command lands on, so the check accepts either side.
    EXPECT_TRUE(ToolkitCanvas::leftCommand == 14 || ToolkitCanvas::rightCommand == 14);
    EXPECT_TRUE(ToolkitCanvas::leftCommand == 9 || ToolkitCanvas::rightCommand == 9);
    EXPECT_EQ(app->shownScreen, GameApp::INTRO_SCREEN);
    // The world select with an in-play panel open: only Back.
    GameWorld::menuState = 1000;
    GameWorld::levelEvents = GameWorld::uiFlags = 0x10;
    app->screenEntered(GameApp::INTRO_SCREEN, GameApp::WORLD_SELECT_SCREEN, nullptr);
    EXPECT_EQ(ToolkitCanvas::leftCommand == 1 || ToolkitCanvas::rightCommand == 1, true);
    // The OR is 0 only if both fields are, so one check proves that the events and flags left over
    // from the panel are gone.
    EXPECT_EQ(GameWorld::levelEvents | GameWorld::uiFlags, 0);
    EXPECT_EQ(midlet.take(), std::vector<std::string>{"resetFrameClock"});
    GameWorld::menuState = 0;
}

TEST_F(Controller, MusicByScreenAndGameMode) {
    struct Case {
        int32_t screen, gameMode, music;
    };
    // On screen 6 the game mode decides: 0, 3 and 4 give the level music, 1, 2 and 5 give silence.
    // Screens 3, 11 and 12 have the story music, and 0, 5 and 10 have none even in mode 0.
    const std::vector<Case> cases = {
        {3, -1, GameApp::STORY_MUSIC},   {11, -1, GameApp::STORY_MUSIC}, {12, -1, GameApp::STORY_MUSIC},
        {6, 0, GameApp::LEVEL_MUSIC},    {6, 3, GameApp::LEVEL_MUSIC},   {6, 4, GameApp::LEVEL_MUSIC},
        {6, 1, -1},                      {6, 2, -1},                     {6, 5, -1},
        {0, 0, -1},                      {10, 0, -1},                    {5, 0, -1},
    };
    ToolkitCanvas::setMusicVolume(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " in mode " + std::to_string(c.gameMode));
        GameWorld::gameMode = c.gameMode;
        // Both the remembered piece and the toolkit's id are cleared, because a piece remembered
        // from the previous case would not be started again.
        app->currentMusic = -1;
        ToolkitCanvas::stopMusic();
        app->selectScreenMusic(c.screen);
        EXPECT_EQ(app->currentMusic, c.music);
        EXPECT_EQ(ToolkitCanvas::musicId.load(), c.music);
    }
    // The same music goes on; silent, it is only remembered.
    app->selectScreenMusic(3);
    // 77 is a marker. Screens 3 and 11 share the story music, so if choosing it again restarted
    // it, the marker would be overwritten.
    ToolkitCanvas::musicId = 77;
    app->selectScreenMusic(11);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), 77);
    ToolkitCanvas::setMusicVolume(0);
    ToolkitCanvas::stopMusic();
    GameWorld::gameMode = 0;
    app->selectScreenMusic(6);
    EXPECT_EQ(app->currentMusic, GameApp::LEVEL_MUSIC);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), -1);
    // While paused nothing changes.
    GameApp::paused = true;
    // Unpaused, screen 0 would switch to no music, so the level music still being remembered shows
    // that the pause blocks the change.
    app->selectScreenMusic(0);
    EXPECT_EQ(app->currentMusic, GameApp::LEVEL_MUSIC);
}

TEST_F(Controller, TheOptionsScreensItemsByWhereItWasOpened) {
    struct Case {
        int32_t returnScreen;
        bool endless;
        int32_t gameMode;
        std::vector<bool> shown;  // items 0..8
    };
    // Item 5 is shown on the way back to screen 6 in each mode listed. Item 6 also needs endless
    // mode off and game mode 0 or 3. The other items do not vary between the rows: 1 and 4 stay
    // hidden.
    const std::vector<Case> cases = {
        {6, false, 0, {true, false, true, true, false, true, true, true, true}},
        {6, false, 3, {true, false, true, true, false, true, true, true, true}},
        {6, false, 1, {true, false, true, true, false, true, false, true, true}},
        {6, true, 0, {true, false, true, true, false, true, false, true, true}},
        {11, false, 0, {true, false, true, true, false, false, false, true, true}},
        {-1, false, 0, {true, false, true, true, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.returnScreen) + " mode " + std::to_string(c.gameMode));
        app->returnScreen = c.returnScreen;
        app->shownScreen = GameApp::OPTIONS_SCREEN;
        GameWorld::endlessMode = c.endless;
        GameWorld::gameMode = c.gameMode;
        for (int32_t item = 0; item < 9; ++item) EXPECT_EQ(app->isItemShown(0, item), c.shown[size_t(item)]) << item;
        // The hiding rules belong to list 0; on screen 3 the same item numbers are all shown.
        for (int32_t item = 0; item < 9; ++item) EXPECT_TRUE(app->isItemShown(3, item));
    }
    // Shown from the level screen itself.
    app->returnScreen = -1;
    // With returnScreen at -1 the last row above hides items 5 and 6, so what decides here is that
    // the level screen is still the one shown.
    app->shownScreen = GameApp::LEVEL_SCREEN;
    GameWorld::endlessMode = false;
    EXPECT_TRUE(app->isItemShown(0, GameApp::RESTART_ITEM));

    // The items follow the volume and the flag on entry and every frame.
    ListRef options = optionsList();
    ToolkitCanvas::setMusicVolume(3);
    // Building the list copies the volume of 3 into the item, so the slider starts at the real
    // level and not at its default.
    app->listPhase(0, options, 2);
    EXPECT_EQ(options->currentOptions[GameApp::VOLUME_ITEM], 3);
    app->screenEntered(6, 0, options);
    MenuEngine::setFullScreenFlag(true);
    // Both the store's state in memory and its file are dropped, so the settings found below must
    // have been written by the frame that follows.
    rms::RecordStore::resetForTests();
    std::filesystem::remove(dir.file("settings.rms"));
    clock.advance(40);
    app->updateScreen(0, options, 40);
    EXPECT_EQ(options->currentOptions[GameApp::FULL_SCREEN_ITEM], 1);
    EXPECT_TRUE(storedSettings());
    options->currentOptions[GameApp::VOLUME_ITEM] = 5;
    // A key event holds back the per-frame copy for one frame. The player's 5 survives the next
    // update, which leaves time for the volume action to read it; since no action runs here, the
    // update after that puts the real volume, 3, back.
    app->keyEvent(0, '6', ToolkitCanvas::KEY_RELEASE);
    app->updateScreen(0, options, 40);
    EXPECT_EQ(options->currentOptions[GameApp::VOLUME_ITEM], 5);
    app->updateScreen(0, options, 40);
    EXPECT_EQ(options->currentOptions[GameApp::VOLUME_ITEM], 3);
}

TEST_F(Controller, TheFrontEndsFixedPagesAndListSetUp) {
    // These two texts belong to the fixed page on screen 9, the one page whose title and body are
    // compared below.
    ToolkitCanvas::textCache.put(64, lang::toUtf16("Title 64"));
    ToolkitCanvas::textCache.put(65, lang::toUtf16("Page 65"));
    for (const GameApp::FixedPage& page : GameApp::fixedPages) {
        SCOPED_TRACE(page.screen);
        auto list = std::make_shared<MenuList>();
        // The record's count of 5 is passed in on purpose: a fixed page overrides it and holds one
        // label with the value -1.
        host->configureList(page.screen, list, MenuList::MODE_TEXT_PAGE, 5, 0);
        EXPECT_EQ(list->itemCount, 1);
        EXPECT_EQ(list->itemKinds[0], MenuList::KIND_LABEL);
        EXPECT_EQ(list->itemValues[0], -1);
        // Compares the clock object itself and not its reading: lists that hold the same one stay
        // in step.
        EXPECT_EQ(list->backdropClock, app->sharedBackdropClock);
        EXPECT_FALSE(list->titleAnimation);
        EXPECT_FALSE(list->titleImage);
        if (page.screen == 9) {
            EXPECT_EQ(list->titleText, text(u"Title 64"));
            EXPECT_EQ(list->itemTexts[0], text(u"Page 65"));
        }
    }
    // Others keep the record's count; the in-game lists share the clock but
    // for screen 3.
    auto other = std::make_shared<MenuList>();
    host->configureList(0, other, MenuList::MODE_MENU, 5, 0);
    EXPECT_EQ(other->itemCount, 5);
    EXPECT_EQ(other->backdropClock, app->sharedBackdropClock);
    for (int32_t screen : {0, 3, 4}) {
        auto list = std::make_shared<MenuList>();
        app->configureList(screen, list, MenuList::MODE_MENU, 4, 0);
        EXPECT_EQ(list->itemCount, 4);
        // Screen 3 is the exception among the in-game lists and keeps a clock apart from the
        // shared one.
        EXPECT_EQ(list->backdropClock == app->sharedBackdropClock, screen != 3) << screen;
    }
}

TEST_F(Controller, CentredStylesAreSizedToTheirContent) {
    for (int32_t style : {3, 4, 5, 16}) {
        auto list = std::make_shared<MenuList>();
        app->configureList(1, list, MenuList::MODE_MENU, 2, 0);
        app->addItem(1, list, 0, 0, text(u"Resume"), nullptr, std::nullopt, 0);
        app->addItem(1, list, 1, 0, text(u"Quit"), nullptr, std::nullopt, 1);
        app->setListStyle(list, style);
        // Placement happens here because it needs both the finished items and the style: the width
        // is measured over the items, so they have to be added first.
        app->listBuilt(1, list);
        if (GameApp::isCentredStyle(style)) {
            EXPECT_GT(list->listX, 0) << style;
            EXPECT_GT(list->listY, 0) << style;
            // Centred in a width of 800: a list measuring 100 would start at (800 - 100) >> 1 =
            // 350.
            EXPECT_EQ(list->listX, (800 - list->measureWidth(800)) >> 1) << style;
        } else {
            EXPECT_EQ(std::tie(list->listX, list->listY), std::make_tuple(0, 0)) << style;
        }
    }
}

TEST_F(Controller, TheSkyBehindListsWithAndWithoutItsStrip) {
    auto gameView = std::make_unique<view::GameView>();
    // The real view takes the place of the recording one, since the recording view paints nothing
    // that could be checked by pixel.
    GameWorld::view = gameView.get();
    auto image = lcdui::Image::createImage(800, 600);
    auto g = image->getGraphics();
    // Pixels lie row by row, 800 to a row, so (400, 5) is index 4400. The mask drops the alpha
    // byte so that colours compare as plain RGB.
    auto at = [&](int32_t x, int32_t y) { return image->pixels()[y * 800 + x] & 0xFFFFFF; };
    // No strip, then a strip of no width: the sky and its lower band only.
    for (bool zeroWidth : {false, true}) {
        SCOPED_TRACE(zeroWidth);
        // A missing strip and a strip of width 0 must paint the same picture, so both passes check
        // the same two pixels: one in the sky, one in the band below it.
        gameView->backdropStrip = zeroWidth ? boxPlayer({{0, 4}}) : nullptr;
        GameApp::paintSkyBackdrop(*g);
        EXPECT_EQ(at(400, 5), 0x5DE0FBu);
        EXPECT_EQ(at(400, 451), 0x6EE3FCu);
    }
    // Behind a centred list of screen 3 (no island of its own): white.
    auto list = std::make_shared<MenuList>();
    app->configureList(GameApp::NO_BACKDROP_SCREEN, list, MenuList::MODE_MENU, 1, 0);
    app->addItem(GameApp::NO_BACKDROP_SCREEN, list, 0, 0, text(u"Resume"), nullptr, std::nullopt, 0);
    app->setListStyle(list, 4);
    app->listBuilt(GameApp::NO_BACKDROP_SCREEN, list);
    // The image still holds the sky from the loop above, so white near the top and the bottom
    // shows that the list painted over the whole background.
    app->paintList(GameApp::NO_BACKDROP_SCREEN, *g, list);
    EXPECT_EQ(at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(at(2, 590), 0xFFFFFFu);

    // A front-end list builds the island it stands on.
    EXPECT_FALSE(gameView->menuBackdropReady());
    auto front = std::make_shared<MenuList>();
    app->configureFrontEndList(0, front, MenuList::MODE_MENU, 1, 0);
    EXPECT_TRUE(gameView->menuBackdropReady());
    EXPECT_GT(gameView->backdropCount, 0);
    // gameView dies at the end of this scope, while TearDown still runs with the world's raw view
    // pointer. Without this line that pointer would dangle.
    GameWorld::view = &view;
}

TEST_F(Controller, StartingPlayOverAFixtureLevel) {
    content::ContentSet set;
    // The level has to be on disk before play starts, because the start action loads it from the
    // test's folder.
    set.put(GameApp::LEVEL_DATA, testsupport::levels::levelData(testsupport::levels::clearTheField(), 7));
    set.writeTo(dir.path());
    defineCommand(9, 3);
    defineCommand(1, 2);
    GameWorld::currentWorld = 0;
    GameWorld::currentLevel = 3;
    // World 0, level 3 is record 3. Its second field, 4321, is what the start must keep as the
    // best score to beat.
    GameWorld::levelRecords[3] = {1, 4321, 3, 9000};
    GameWorld::progressFlags = 0x403;
    GameWorld::newProgressFlags = 0x401;
    GameWorld::levelEvents = GameWorld::uiFlags = 0x10;
    GameWorld::chainTotal = 5;
    view.overlayTimer = 300;
    view.calls.clear();
    midlet.take();
    app->doAction(6, GameApp::TARGET_START_PLAY);
    // The bits in newProgressFlags, 0x401, are taken out of progressFlags: 0x403 leaves 0x002. The
    // new set is then emptied.
    EXPECT_EQ(GameWorld::progressFlags, 0x002);
    EXPECT_EQ(GameWorld::newProgressFlags, 0);
    // Stops the test here if no level was loaded, as the checks below describe a started level.
    ASSERT_TRUE(GameWorld::levelData);
    EXPECT_NE(GameWorld::gameMode, GameWorld::MODE_NONE);
    EXPECT_EQ(GameWorld::bestScoreBefore, 4321);
    EXPECT_FALSE(view.named("centreCamera").empty());
    EXPECT_FALSE(view.named("clearEffects").empty());
    EXPECT_EQ(view.overlayTimer, 0);
    EXPECT_EQ(GameWorld::levelEvents | GameWorld::uiFlags | GameWorld::chainTotal, 0);
    EXPECT_EQ(GameWorld::menuState, 0);
    EXPECT_EQ(midlet.count("resetFrameClock"), 2);

    // An endless run starts on world 0, level 0, wave 3.
    GameWorld::endlessMode = true;
    // World 2, together with level 3 from the first start, must be overridden, so an endless run
    // does not begin wherever the player last was.
    GameWorld::currentWorld = 2;
    GameWorld::newEndlessBest = true;
    app->doAction(6, GameApp::TARGET_START_PLAY);
    EXPECT_EQ(std::tie(GameWorld::currentWorld, GameWorld::currentLevel), std::make_tuple(0, 0));
    EXPECT_EQ(GameWorld::endlessWave, 3);
    EXPECT_EQ(GameWorld::endlessWaveClock, 15000);
    EXPECT_FALSE(GameWorld::newEndlessBest);
}

TEST_F(Controller, HandingBackToTheFrontEnd) {
    // The front end hands over: its node 26 sets our target.
    EXPECT_EQ(host->updateScreen(MenuHost::HAND_OVER, nullptr, 40), -1);
    // The front end sets the target on the controller before it asks the midlet to switch, so the
    // controller already knows where to go when it takes over.
    EXPECT_EQ(app->handOverTarget, MenuEngine::FOLLOW_JUMP);
    EXPECT_EQ(midlet.take(), std::vector<std::string>{"selectMenus 2"});
    // Our screen 10: first the target, then the front end is requested.
    EXPECT_EQ(app->updateScreen(GameApp::HAND_OVER_SCREEN, nullptr, 40), MenuEngine::FOLLOW_JUMP);
    EXPECT_EQ(host->returnTarget, MenuEngine::FOLLOW_JUMP);
    EXPECT_TRUE(midlet.take().empty());
    clock.advance(40);
    EXPECT_EQ(app->updateScreen(GameApp::HAND_OVER_SCREEN, nullptr, 40), -1);
    EXPECT_EQ(midlet.take(), std::vector<std::string>{"selectMenus 1"});
    // Back on node 26 the front end follows its jump node.
    EXPECT_EQ(host->updateScreen(MenuHost::HAND_OVER, nullptr, 40), MenuEngine::FOLLOW_JUMP);
    EXPECT_TRUE(host->handOverPending);
}

TEST_F(Controller, LoadingAndLeavingTheIntro) {
    ToolkitCanvas::setMusicVolume(2);
    ToolkitCanvas::playMusic(GameApp::STORY_MUSIC, -1);
    app->currentMusic = GameApp::STORY_MUSIC;
    app->loadingChanged(true);
    // Loading stops the music and also forgets it, so the next screen's choice starts its piece
    // afresh even if it is the same one.
    EXPECT_EQ(app->currentMusic, -1);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), -1);
    GameWorld::currentWorld = 2;
    // Opening the options from the intro is not the end of it, so the chosen world stays at 2.
    // Moving on to world select resets the world to 0 and marks the intro as seen.
    app->screenLeaving(GameApp::INTRO_SCREEN, GameApp::OPTIONS_SCREEN);
    EXPECT_EQ(GameWorld::currentWorld, 2);
    app->screenLeaving(GameApp::INTRO_SCREEN, GameApp::WORLD_SELECT_SCREEN);
    EXPECT_EQ(GameWorld::currentWorld, 0);
    EXPECT_TRUE(GameWorld::hasProgressFlag(GameApp::INTRO_SEEN));
    for (int32_t screen = 0; screen < 22; ++screen)
        EXPECT_EQ(app->isInHistory(screen), !(screen == 0 || screen == 3 || screen == 6 || screen == 11)) << screen;
    EXPECT_TRUE(app->isGroupPartOf(0, 1));
    EXPECT_TRUE(app->isGroupPartOf(0, 2));
    // The relation runs one way: group 0 goes with 1 and 2, but 1 does not go with 0.
    EXPECT_FALSE(app->isGroupPartOf(1, 0));
    EXPECT_FALSE(app->isGroupPartOf(0, 3));
    // Leaving group 0 clears the hint ticker and the sinks.
    GameWorld::hintText = u"hint";
    GameWorld::hintState = 2;
    GameWorld::sinkCount = 3;
    app->unloadGroup(1);
    // Unloading group 1 leaves the sinks alone; they go with group 0.
    EXPECT_EQ(GameWorld::sinkCount, 3);
    app->unloadGroup(0);
    EXPECT_FALSE(GameWorld::hintText);
    EXPECT_EQ(GameWorld::hintState, 0);
    EXPECT_EQ(GameWorld::sinkCount, 0);
}

}  // namespace
}  // namespace frontendtest
