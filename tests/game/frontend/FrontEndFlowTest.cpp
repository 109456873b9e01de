// Both engines over the sample menus with their real handlers, headless: the
// recording MIDlet stands in for the game's MIDlet and switches the engine at
// the start of the next frame as it does, a fake clock paces the frames, the
// sample level data is the only content. From the splashes through the first
// start, the options and a language switch, into the game and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <memory>
#include <string>

#include "FakeGameClock.h"
#include "FrontEndFixture.h"
#include "content/ContentSet.h"
#include "content/SampleContent.h"
#include "game/frontend/MenuMidlet.h"
#include "game/world/StoryScreen.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace frontendtest {
namespace {

using frontend::MenuMidlet;
using ListRef = frontend::MenuHandler::ListRef;

constexpr int32_t SELECT = 0, BACK = 2;

class FrontEndFlow : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        content::ContentSet set;
        set.put(GameApp::LEVEL_DATA, content::sampleLevelData());
        set.writeTo(dir.path());
        defineSampleCommands();
        clock.set(50000);
        testing::internal::CaptureStderr();  // pictures the content does not hold
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        front.reset();
        game.reset();
        host.reset();
        app.reset();
        GameWorld::cheatMode = false;
        FrontEndTest::TearDown();
    }
    // The sample's commands: select, back, and those of the play screens.
    static void defineSampleCommands() {
        for (auto [command, kind] : std::vector<std::pair<int32_t, int32_t>>{
                 {SELECT, 0}, {1, 2}, {BACK, 2}, {5, 1}, {9, 3}, {13, 2}, {14, 0}, {23, 0}})
            defineCommand(command, kind);
    }
    // The handlers and both engines, as the start-up loader builds them;
    // the front end is current.
    void start() {
        app = std::make_unique<GameApp>(midlet, std::make_unique<GameWorld>(GameWorld::Unbuilt{}));
        host = makeHost();
        app->frontEndHandler = host.get();
        host->gameApp = app.get();
        front = std::make_unique<MenuEngine>(std::make_shared<const lang::Bytes>(content::frontEndMenu()), *host,
                                             "front end");
        game = std::make_unique<MenuEngine>(std::make_shared<const lang::Bytes>(content::inGameMenu()), *app,
                                            "in game");
        midlet.selected = MenuMidlet::FRONT_END_MENUS;
        midlet.onChangeLanguage = [this](int32_t) {
            front->resetLists();
            game->resetLists();
        };
    }
    MenuEngine& current() { return midlet.selected == MenuMidlet::IN_GAME_MENUS ? *game : *front; }
    // One frame 40 ms after the last: the engine the MIDlet asked for
    // updates and paints.
    void frame() {
        MenuEngine& e = current();
        clock.advance(40);
        e.updateMenu(40);
        if (e.loading) loadSeen = std::max(loadSeen, e.loadTotal);
        e.paintMenu(*screen->getGraphics());
    }
    // Frames until the current engine shows node (at most maxFrames).
    bool until(MenuEngine* engine, int32_t node, int32_t maxFrames = 400) {
        for (int32_t i = 0; i < maxFrames; ++i) {
            if (&current() == engine && !engine->loading && engine->pendingScreen == -1 &&
                engine->currentScreen == node)
                return true;
            frame();
        }
        return false;
    }
    // The current list raises an item event of value.
    void choose(int32_t value) {
        MenuEngine& e = current();
        ASSERT_TRUE(e.currentList);
        e.currentList->pendingEvent = {MenuList::EVENT_ITEM, value};
        e.currentList->eventPending = true;
        frame();
    }
    // A key pressed and released on the current engine, a frame after each.
    void press(int32_t key) {
        current().keyEvent(key, ToolkitCanvas::KEY_PRESS);
        frame();
        current().keyEvent(key, ToolkitCanvas::KEY_RELEASE);
        frame();
    }
    void command(int32_t c) {
        current().keyEvent(c, ToolkitCanvas::KEY_COMMAND);
        frame();
    }
    // With a language stored: both splashes skipped, the sound question
    // answered with `answer`, on to the main menu.
    void toMainMenu(int32_t answer) {
        start();
        ASSERT_TRUE(until(front.get(), MenuHost::FIRST_SPLASH));
        for (int i = 0; i < 2; ++i) {
            front->keyEvent('5', ToolkitCanvas::KEY_PRESS);
            frame();
            frame();
        }
        ASSERT_TRUE(until(front.get(), MenuHost::SOUND_QUESTION));
        choose(answer);
        ASSERT_TRUE(until(front.get(), MenuHost::MAIN_MENU));
    }
    // The most loading steps seen since the last call.
    int32_t loadedSteps() { return std::exchange(loadSeen, 0); }
    // From the main menu: play, the intro skipped, the world select; the
    // host pauses, and the pause list (in-game screen 0) shows.
    void toPauseOverTheWorldSelect() {
        choose(MenuHost::TARGET_PLAY);
        ASSERT_TRUE(until(game.get(), GameApp::INTRO_SCREEN));
        game->keyEvent('5', ToolkitCanvas::KEY_PRESS);
        ASSERT_TRUE(until(game.get(), GameApp::WORLD_SELECT_SCREEN));
        app->onPause();
        frame();
        ASSERT_TRUE(until(game.get(), GameApp::OPTIONS_SCREEN, 20));
    }
    // A pointer press on item i of the current list, as painted last.
    void pressItem(int32_t i) {
        const MenuList& l = *current().currentList;
        const size_t c = size_t(4 * i);
        current().pointerEvent(l.paintedX + l.contentLeft + l.itemCells[c] + 1,
                               l.paintedY + l.contentTop + l.itemCells[c + 1] - l.scrollOffset + l.itemCells[c + 3] / 2,
                               ToolkitCanvas::POINTER_PRESS);
    }

    int32_t loadSeen = 0;
    kittest::FakeGameClock clock;
    std::shared_ptr<lcdui::Image> screen = lcdui::Image::createImage(800, 600);
    std::unique_ptr<GameApp> app;
    std::unique_ptr<MenuHost> host;
    std::unique_ptr<MenuEngine> front, game;
};

TEST_F(FrontEndFlow, SplashesFirstStartAndSoundQuestion) {
    start();
    ASSERT_TRUE(until(front.get(), MenuHost::FIRST_SPLASH));
    EXPECT_FALSE(ToolkitCanvas::cursorShown);
    // The first splash is skipped; the second runs out after 5 s.
    front->keyEvent('5', ToolkitCanvas::KEY_PRESS);
    frame();
    ASSERT_TRUE(until(front.get(), MenuHost::SECOND_SPLASH, 3));
    int32_t frames = 0;
    while (front->currentScreen == MenuHost::SECOND_SPLASH && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_GE(frames, 5000 / 40);
    EXPECT_LE(frames, 5000 / 40 + 5);
    // No language chosen yet with two languages: the language choice.
    ASSERT_TRUE(until(front.get(), MenuHost::FIRST_LANGUAGE));
    EXPECT_TRUE(ToolkitCanvas::cursorShown);
    ASSERT_EQ(front->currentList->itemCount, 2);
    front->currentList->selectedIndex = 1;
    choose(MenuHost::TARGET_FIRST_LANGUAGE);
    EXPECT_EQ(host->languageIndex, 1);
    EXPECT_EQ(midlet.count("changeLanguage 1"), 1);
    EXPECT_EQ(storedSettings(), (lang::Bytes{1, 0, 0}));
    // Sound off: the main menu stays silent, its music remembered.
    ASSERT_TRUE(until(front.get(), MenuHost::SOUND_QUESTION));
    choose(MenuHost::TARGET_SOUND_OFF);
    ASSERT_TRUE(until(front.get(), MenuHost::MAIN_MENU));
    EXPECT_EQ(ToolkitCanvas::getVolume(), 0);
    EXPECT_EQ(host->menuMusicId, MenuHost::MENU_MUSIC);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), -1);
}

TEST_F(FrontEndFlow, AChosenLanguageOrASingleOneSkipsTheChoiceAndSoundOnPlays) {
    for (bool fromConfig : {true, false}) {
        SCOPED_TRACE(fromConfig);
        MenuEngine::resetForTests();
        if (fromConfig) {
            setConfig(7, "fr");
            ToolkitCanvas::setLanguage(1);
        } else {
            ToolkitCanvas::configStrings.fill(std::nullopt);
            setLanguages({"en"});
        }
        start();
        ASSERT_TRUE(until(front.get(), MenuHost::FIRST_SPLASH));
        front->pointerEvent(10, 10, ToolkitCanvas::POINTER_PRESS);
        ASSERT_TRUE(until(front.get(), MenuHost::SECOND_SPLASH, 3));
        front->keyEvent(SELECT, ToolkitCanvas::KEY_COMMAND);
        ASSERT_TRUE(until(front.get(), MenuHost::SOUND_QUESTION, 20));
        EXPECT_FALSE(front->screenLists[MenuHost::FIRST_LANGUAGE]);
        choose(MenuHost::TARGET_SOUND_ON);
        ASSERT_TRUE(until(front.get(), MenuHost::MAIN_MENU));
        EXPECT_EQ(ToolkitCanvas::getVolume(), 3);
        EXPECT_EQ(ToolkitCanvas::musicId.load(), MenuHost::MENU_MUSIC);
        EXPECT_EQ(host->languageIndex, fromConfig ? 1 : 0);
    }
}

TEST_F(FrontEndFlow, OptionsVolumeFullScreenAndALanguageSwitch) {
    storeSettings({0, 2, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_ON));
    EXPECT_EQ(ToolkitCanvas::getVolume(), 2);

    choose(1);
    ASSERT_TRUE(until(front.get(), MenuHost::OPTIONS));
    const ListRef options = front->currentList;
    EXPECT_EQ(options->itemKinds[0], MenuList::KIND_EMPTY);
    EXPECT_EQ(options->itemKinds[2], MenuList::KIND_EMPTY);
    EXPECT_EQ(options->currentOptions[MenuHost::VOLUME_ITEM], 2);
    // The player moves the volume to 4 and activates it.
    front->keyEvent('6', ToolkitCanvas::KEY_PRESS);
    options->currentOptions[MenuHost::VOLUME_ITEM] = 4;
    choose(MenuHost::TARGET_VOLUME);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 4);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), MenuHost::VOLUME_SAMPLE);
    EXPECT_EQ(options->currentOptions[MenuHost::VOLUME_ITEM], 4);
    // Full screen on: the item follows, the record is written at once.
    choose(MenuHost::TARGET_FULL_SCREEN);
    frame();
    EXPECT_TRUE(MenuEngine::getFullScreenFlag());
    EXPECT_EQ(options->currentOptions[MenuHost::FULL_SCREEN_ITEM], 1);
    EXPECT_EQ(storedSettings(), (lang::Bytes{0, 4, 0}));

    // The language entry, the other language: both engines' lists are
    // reset and built again, the record written.
    choose(21);
    ASSERT_TRUE(until(front.get(), MenuHost::OPTIONS_LANGUAGE));
    front->currentList->selectedIndex = 1;
    choose(MenuHost::TARGET_OPTIONS_LANGUAGE);
    EXPECT_EQ(midlet.count("changeLanguage 1"), 1);
    EXPECT_EQ(ToolkitCanvas::getLanguage(), 1);
    EXPECT_EQ(storedSettings(), (lang::Bytes{1, 4, 0}));
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_NE(front->screenLists[MenuHost::OPTIONS], options);
    // Back from the options rewrites the record, unchanged.
    std::filesystem::remove(dir.file("settings.rms"));
    rms::RecordStore::resetForTests();
    ASSERT_TRUE(until(front.get(), MenuHost::OPTIONS) || until(front.get(), MenuHost::OPTIONS_LANGUAGE));
    while (front->currentScreen != MenuHost::MAIN_MENU && front->historyDepth > 0) {
        command(BACK);
        for (int i = 0; i < 5; ++i) frame();
    }
    EXPECT_EQ(front->currentScreen, MenuHost::MAIN_MENU);
    EXPECT_EQ(storedSettings(), (lang::Bytes{1, 4, 0}));
}

// Every way of stepping the volume item applies the new level, on the front
// end's options and on the pause list: the soft key's select command, fire,
// right, a pointer press.
TEST_F(FrontEndFlow, EveryPressThatStepsTheVolumeAppliesIt) {
    // The item's text, so that its row has a height for the pointer.
    content::ContentSet texts;
    texts.putText(0, 97, "Volume");
    texts.writeTo(dir.path());
    storeSettings({0, 2, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_ON));
    struct Way {
        const char* name;
        std::function<void(MenuEngine&, int32_t item)> press;
    };
    const std::vector<Way> ways = {
        {"soft key", [](MenuEngine& e, int32_t) { e.keyEvent(SELECT, ToolkitCanvas::KEY_COMMAND); }},
        {"fire", [](MenuEngine& e, int32_t) { e.keyEvent('5', ToolkitCanvas::KEY_PRESS); }},
        {"right", [](MenuEngine& e, int32_t) { e.keyEvent('6', ToolkitCanvas::KEY_PRESS); }},
        {"pointer", [this](MenuEngine&, int32_t item) { pressItem(item); }},
    };
    auto stepEachWay = [&](const char* where, int32_t item) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(where) + ", " + way.name);
            ToolkitCanvas::setMusicVolume(2);
            frame();
            const ListRef list = current().currentList;
            ASSERT_EQ(list->currentOptions[size_t(item)], 2);
            list->select(item);
            frame();
            way.press(current(), item);
            frame();
            frame();
            EXPECT_EQ(ToolkitCanvas::getVolume(), 3);
            EXPECT_EQ(list->currentOptions[size_t(item)], 3);
        }
    };

    choose(1);
    ASSERT_TRUE(until(front.get(), MenuHost::OPTIONS));
    stepEachWay("front-end options", MenuHost::VOLUME_ITEM);
    command(BACK);
    ASSERT_TRUE(until(front.get(), MenuHost::MAIN_MENU, 20));
    ASSERT_NO_FATAL_FAILURE(toPauseOverTheWorldSelect());
    stepEachWay("pause list", GameApp::VOLUME_ITEM);
}

// A second select in the frame between a navigation and its switch raises
// an event on the list being left; back on that list, the event is gone.
TEST_F(FrontEndFlow, APressBeforeTheSwitchLeavesNoEventBehind) {
    storeSettings({0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_OFF));
    const ListRef main = front->currentList;
    main->select(2);  // Options
    front->keyEvent(SELECT, ToolkitCanvas::KEY_COMMAND);
    frame();
    ASSERT_EQ(front->pendingScreen, MenuHost::OPTIONS);
    front->keyEvent(SELECT, ToolkitCanvas::KEY_COMMAND);
    ASSERT_TRUE(until(front.get(), MenuHost::OPTIONS, 5));
    EXPECT_FALSE(main->eventPending);
    command(BACK);
    ASSERT_TRUE(until(front.get(), MenuHost::MAIN_MENU, 5));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(front->currentScreen, MenuHost::MAIN_MENU);
    EXPECT_EQ(front->pendingScreen, -1);
}

// The language list of the options opens on the language in use, whichever
// it is, and again after a switch.
TEST_F(FrontEndFlow, TheOptionsLanguageListOpensOnTheLanguageInUse) {
    setLanguages({"en", "fr", "de"});
    storeSettings({2, 0, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_OFF));
    choose(1);
    ASSERT_TRUE(until(front.get(), MenuHost::OPTIONS));
    choose(21);
    ASSERT_TRUE(until(front.get(), MenuHost::OPTIONS_LANGUAGE));
    EXPECT_EQ(front->currentList->selectedIndex, 2);
    front->currentList->select(1);
    choose(MenuHost::TARGET_OPTIONS_LANGUAGE);
    ASSERT_TRUE(until(front.get(), MenuHost::OPTIONS));
    choose(21);
    ASSERT_TRUE(until(front.get(), MenuHost::OPTIONS_LANGUAGE));
    EXPECT_EQ(front->currentList->selectedIndex, 1);
}

// "Reset progress?" opens on No: select goes back to the extras and keeps
// the progress.
TEST_F(FrontEndFlow, TheResetQuestionOpensOnNo) {
    constexpr int32_t RESET_QUESTION = 16, TARGET_RESET_QUESTION = 23;
    storeSettings({0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_OFF));
    GameWorld::progressFlags = GameApp::INTRO_SEEN;
    choose(2);
    ASSERT_TRUE(until(front.get(), MenuHost::EXTRAS));
    choose(TARGET_RESET_QUESTION);
    ASSERT_TRUE(until(front.get(), RESET_QUESTION));
    front->keyEvent('5', ToolkitCanvas::KEY_PRESS);
    ASSERT_TRUE(until(front.get(), MenuHost::EXTRAS, 20));
    EXPECT_EQ(GameWorld::progressFlags, GameApp::INTRO_SEEN);
}

// Each help page, with the sample's texts: its title and text stand between
// the border's top and bottom pieces (24 pixels high at the corners), and
// its text is the page's whole text.
TEST_F(FrontEndFlow, TheHelpPagesStandBetweenTheBordersPieces) {
    constexpr int32_t BORDER = 24;
    content::ContentSet texts;
    content::addSampleMenus(texts);
    texts.writeTo(dir.path());
    storeSettings({0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_OFF));
    choose(3);
    ASSERT_TRUE(until(front.get(), MenuHost::HELP));
    const std::pair<int32_t, int32_t> pages[] = {{6, 6}, {7, 9}, {8, 10}, {10, 11}, {12, 12}, {19, 13}, {20, 14}};
    for (auto [target, node] : pages) {
        SCOPED_TRACE("page " + std::to_string(node));
        choose(target);
        ASSERT_TRUE(until(front.get(), node));
        frame();
        const MenuList& page = *front->currentList;
        EXPECT_TRUE(page.hasTitle);
        EXPECT_GE(page.listY, BORDER);
        EXPECT_LE(page.listY + page.innerHeight, MenuList::SCREEN_HEIGHT - BORDER);
        EXPECT_LE(page.contentHeight, page.viewportHeight);
        command(BACK);
        ASSERT_TRUE(until(front.get(), MenuHost::HELP, 20));
    }
}

TEST_F(FrontEndFlow, PlayTheIntroTheWorldSelectAndBackThroughTheHandOver) {
    storeSettings({0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_OFF));

    // Play: the hand-over node asks for the in-game engine.
    loadedSteps();
    choose(MenuHost::TARGET_PLAY);
    EXPECT_TRUE(GameWorld::freshEntry);
    ASSERT_TRUE(until(front.get(), MenuHost::HAND_OVER, 5));
    frame();
    EXPECT_EQ(midlet.selected, MenuMidlet::IN_GAME_MENUS);
    EXPECT_EQ(app->handOverTarget, MenuEngine::FOLLOW_JUMP);
    // The intro has not been seen: it loads in 100 steps.
    ASSERT_TRUE(until(game.get(), GameApp::INTRO_SCREEN));
    EXPECT_EQ(loadedSteps(), 100);
    // Skipped: the intro is marked seen, the world select loads.
    loadedSteps();
    game->keyEvent('5', ToolkitCanvas::KEY_PRESS);
    ASSERT_TRUE(until(game.get(), GameApp::WORLD_SELECT_SCREEN));
    EXPECT_TRUE(GameWorld::hasProgressFlag(GameApp::INTRO_SEEN));
    EXPECT_EQ(loadedSteps(), 100);
    // Starting play takes back the last run's new flags, not the intro's.
    app->startPlay();
    EXPECT_TRUE(GameWorld::hasProgressFlag(GameApp::INTRO_SEEN));

    // The host pauses: the pause list (screen 0) at the next frame, its way
    // back recorded; Back resumes the world select without loading (0, 19,
    // 17).
    app->onPause();
    frame();
    ASSERT_TRUE(until(game.get(), GameApp::OPTIONS_SCREEN, 20));
    EXPECT_EQ(app->returnScreen, GameApp::WORLD_SELECT_SCREEN);
    loadedSteps();
    game->keyEvent(BACK, ToolkitCanvas::KEY_COMMAND);
    ASSERT_TRUE(until(game.get(), GameApp::WORLD_SELECT_SCREEN, 20));
    EXPECT_EQ(loadedSteps(), 0);
    EXPECT_EQ(app->returnScreen, -1);

    // Quit the world select: through screen 10 back to the front end, whose
    // node 26 follows its jump node to the main menu.
    GameWorld::panelState = 0;
    game->keyEvent(13, ToolkitCanvas::KEY_COMMAND);
    ASSERT_TRUE(until(front.get(), MenuHost::MAIN_MENU, 60));
    EXPECT_EQ(midlet.selected, MenuMidlet::FRONT_END_MENUS);
    EXPECT_TRUE(host->handOverPending);
}

TEST_F(FrontEndFlow, AnEndlessRunLoadsTheLevelAndResumesAfterAPauseWithoutLoading) {
    storeSettings({0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_OFF));

    loadedSteps();
    choose(MenuHost::TARGET_ENDLESS);
    EXPECT_TRUE(GameWorld::endlessMode);
    ASSERT_TRUE(until(game.get(), GameApp::LEVEL_SCREEN));
    EXPECT_EQ(loadedSteps(), 100);
    EXPECT_NE(GameWorld::gameMode, GameWorld::MODE_NONE);
    EXPECT_EQ(GameWorld::currentWorld, 0);
    // Out of the intro wait: the world steps.
    game->keyEvent('5', ToolkitCanvas::KEY_PRESS);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(view.named("updateView").empty());

    // A pause goes to the pause list without a world step.
    view.calls.clear();
    app->onPause();
    frame();
    EXPECT_TRUE(view.named("updateView").empty());
    ASSERT_TRUE(until(game.get(), GameApp::OPTIONS_SCREEN, 20));
    EXPECT_EQ(app->returnScreen, GameApp::LEVEL_SCREEN);
    loadedSteps();
    // Back: 19 and 17 are false in an endless run, 21 leads to the level
    // screen, which needs no loading.
    game->keyEvent(BACK, ToolkitCanvas::KEY_COMMAND);
    ASSERT_TRUE(until(game.get(), GameApp::LEVEL_SCREEN, 20));
    EXPECT_EQ(loadedSteps(), 0);
    frame();
    frame();
    EXPECT_FALSE(view.named("updateView").empty());
    // The level resumed keeps no screen to return to.
    EXPECT_EQ(app->returnScreen, -1);
}

// The run is over once an endless level has failed: resumed from the pause
// (0, 19, 17, 21), it goes back to the front end, not to the failed level.
TEST_F(FrontEndFlow, AFailedEndlessRunResumedFromThePauseEndsAtTheMainMenu) {
    storeSettings({0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_OFF));
    choose(MenuHost::TARGET_ENDLESS);
    ASSERT_TRUE(until(game.get(), GameApp::LEVEL_SCREEN));
    game->keyEvent('5', ToolkitCanvas::KEY_PRESS);
    for (int i = 0; i < 3; ++i) frame();
    GameWorld::gameMode = GameWorld::MODE_FAILED;
    app->onPause();
    frame();
    ASSERT_TRUE(until(game.get(), GameApp::OPTIONS_SCREEN, 20));
    game->keyEvent(BACK, ToolkitCanvas::KEY_COMMAND);
    ASSERT_TRUE(until(front.get(), MenuHost::MAIN_MENU, 60));
    EXPECT_EQ(midlet.selected, MenuMidlet::FRONT_END_MENUS);
}


// A player's first session on the real engines: the world select's
// first-entry notice, world 0's first level played to its end with its
// first-time hint, the next level started; then a second start in the same
// folder. The flags of what has happened stay, in play and in the progress
// record.
TEST_F(FrontEndFlow, TheWorldSelectNoticeAndACompletedLevelsHintStayAcrossStartsAndARestart) {
    constexpr int32_t FADE_HINT_SEEN = 0x4;
    const int32_t kept = GameApp::INTRO_SEEN | GameWorld::FLAG_WORLDS_ENTERED;
    const auto storedFlags = [] {
        const std::optional<lang::Bytes> record = ToolkitCanvas::loadRecord("frothRs");
        if (!record || record->size() < 4) return -1;
        return int32_t(uint32_t((*record)[0]) << 24 | uint32_t((*record)[1]) << 16 | uint32_t((*record)[2]) << 8 |
                       uint32_t((*record)[3]));
    };
    storeSettings({0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_OFF));
    choose(MenuHost::TARGET_PLAY);
    ASSERT_TRUE(until(game.get(), GameApp::INTRO_SCREEN));
    press('5');
    ASSERT_TRUE(until(game.get(), GameApp::WORLD_SELECT_SCREEN));
    EXPECT_EQ(GameWorld::panelState, GameWorld::PANEL_NOTICE);
    EXPECT_EQ(storedFlags() & kept, kept);

    // Past the notice and the world choice, world 0's first level.
    for (int i = 0; i < 40 && game->currentScreen == GameApp::WORLD_SELECT_SCREEN; ++i) {
        press('5');
        for (int k = 0; k < 10; ++k) frame();
    }
    ASSERT_TRUE(until(game.get(), GameApp::LEVEL_SCREEN));
    EXPECT_EQ(GameWorld::progressFlags & kept, kept);
    // Its two stages of level kind 2 end when their shots are spent; the
    // first shows the level kind's hint.
    for (int i = 0; i < 100 && GameWorld::gameMode != GameWorld::MODE_COMPLETE; ++i) {
        press('5');
        for (int k = 0; k < 30; ++k) frame();
    }
    ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_COMPLETE);
    EXPECT_TRUE(GameWorld::hasProgressFlag(FADE_HINT_SEEN));
    press('5');
    ASSERT_TRUE(until(game.get(), GameApp::WORLD_SELECT_SCREEN));
    EXPECT_GT(GameWorld::levelRecords[0][0], 0);

    // The next level: its start of play keeps them all.
    for (int i = 0; i < 40 && game->currentScreen == GameApp::WORLD_SELECT_SCREEN; ++i) {
        press('5');
        for (int k = 0; k < 10; ++k) frame();
    }
    ASSERT_TRUE(until(game.get(), GameApp::LEVEL_SCREEN));
    EXPECT_EQ(GameWorld::currentLevel, 1);
    EXPECT_EQ(GameWorld::progressFlags & (kept | FADE_HINT_SEEN), kept | FADE_HINT_SEEN);
    const int32_t flags = GameWorld::progressFlags;
    EXPECT_EQ(storedFlags() & (kept | FADE_HINT_SEEN), kept | FADE_HINT_SEEN);

    // A second start in the same folder: the progress read back, straight
    // to the world choice, no notice.
    front.reset();
    game.reset();
    host.reset();
    app.reset();
    midlet.onChangeLanguage = nullptr;
    resetHandlers();
    resetListState();
    rms::RecordStore::resetForTests();
    GameWorld::view = &view;
    MenuList::setDefaultFonts(font, font, font);
    defineSampleCommands();
    GameWorld::loadProgress();
    EXPECT_EQ(GameWorld::progressFlags & (kept | FADE_HINT_SEEN), kept | FADE_HINT_SEEN);
    ASSERT_NO_FATAL_FAILURE(toMainMenu(MenuHost::TARGET_SOUND_OFF));
    choose(MenuHost::TARGET_PLAY);
    ASSERT_TRUE(until(game.get(), GameApp::WORLD_SELECT_SCREEN));
    EXPECT_EQ(GameWorld::panelState, GameWorld::PANEL_WORLDS);
    EXPECT_EQ(GameWorld::progressFlags & flags, flags);
}

}  // namespace
}  // namespace frontendtest
