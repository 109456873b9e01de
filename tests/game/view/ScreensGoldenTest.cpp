// Goldens of the world's screens drawn by the real view over the sample
// pictures: the results lists, the world-select screen through its staged
// set-up, intro frames and an ending frame, with seeds and clocks fixed and
// texts in the bitmap font made in code.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "GoldenImage.h"
#include "LevelFixtures.h"
#include "TestFont.h"
#include "game/frontend/MenuList.h"
#include "game/kit/BitmapFont.h"
#include "game/world/StoryScreen.h"

namespace viewtest {
namespace {

using testsupport::matchesGolden;

// Shares its folder with the goldens of ViewGoldenTest.cpp, so a picture name has to be unique
// across both files.
std::string golden(const std::string& name) { return "tests/game/view/goldens/" + name + ".png"; }

// The texts the screens show (bank 0 of language 0).
const std::pair<int32_t, const char*> screenTexts[] = {
    {6, "NEW BEST!"},
    {7, "SCORE"},
    {8, "LEVEL COMPLETE"},
    {9, "LONGEST CHAIN"},
    {10, "TIME"},
    {11, "POPPED"},
    {12, "MEADOW"},
    {13, "GLACIER"},
    {14, "DUNES"},
    {15, "OPEN: PRESS FIRE TO PLAY"},
    {16, "CLOUDS"},
    {17, "WHERE IT ALL STARTS:\\nPOP THE BUBBLES BEFORE THEY REACH YOU."},
    {18, "ICE AND SNOW."},
    {19, "SAND AND STONE."},
    {20, "ABOVE THE CLOUDS."},
    {47, "OUT OF SHOTS"},
    {58, "LEVEL"},
    {59, "LOCKED"},
    {61, "GET READY"},
};

// The screens keep most of their state in statics of GameWorld, ToolkitCanvas and StoryScreen. The
// fixture therefore fills those statics in SetUp, and the tests then only change what their own
// picture needs.
class ScreensGolden : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // These entries are added on top of the view's own images. The texts go in as language 0
        // and have to match the setLanguage(0) call below.
        writeSample([](content::ContentSet& set) {
            for (auto [id, text] : screenTexts) set.putText(0, id, text);
            set.put(GameWorld::LEVEL_DATA_ID,
                    testsupport::levels::levelData(testsupport::levels::clearTheField(), GameWorld::INTRO_SLOT));
        });
        kit::ToolkitCanvas::setLanguage(0);
        GameWorld::screenWidth = 800;
        GameWorld::screenHeight = 600;
        testsupport::levels::defineSoftKeyCommands();
        kit::ToolkitCanvas::defineCommand(world::StoryScreen::REQUEST_NEXT, content::textId(0, 89), 1);
        // The main font has a colour of its own, while the other two share one. A golden thus
        // tells main text from the rest, but not alt text from accent text.
        GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x730F22));
        GameWorld::altFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x204060));
        GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x204060));
        // With a constant seed and a wall clock that returns 5000 on every call, time moves only
        // through the update calls a test makes.
        GameWorld::colourSeed = 777;
        world::StoryScreen::wallClock = [] { return int64_t(5000); };
        // Has to come after writeSample, because the pictures are read from the pack folder
        // written there.
        view->loadCommonImages();
        view->initMenuBackdrop();
    }
    // Statics outlive the test object, so a clock, font or command left behind would reach the
    // next test. They are cleared before the base class tears down its own part.
    void TearDown() override {
        world::StoryScreen::wallClock = nullptr;
        world::StoryScreen::specialLevel = false;
        GameWorld::altFont = nullptr;
        kit::ToolkitCanvas::clearSoftKeys();
        kit::ToolkitCanvas::commandTable.clear();
        EffectsFixture::TearDown();
    }
    // The list of the in-play menu in its panel, fully open, over the
    // world's background.
    std::shared_ptr<lcdui::Image> paintPanel() {
        auto image = canvas();
        auto g = graphicsOf(image);
        view->drawGradientPanelRows(*g, true);
        // Forced on every call, so the second picture of a test does not depend on the menu state
        // left by opening its list.
        GameWorld::menuState = 1000;
        // The open panel paints its list.
        view->paintMenuPanel(*g);
        return image;
    }
    void loadWorldSelect() {
        // Steps 10, 30, 50 and 70 are also the ones on which GameView::loadMenuImages does its
        // work. If set-up work moves to another step number, that number must be added here or the
        // work is skipped.
        for (int32_t step : {0, 1, 10, 30, 50, 70, 99}) world.loadWorldSelectStep(step);
    }
    // Made with the Unbuilt tag; it serves to call the non-static load, update and paint methods.
    GameWorld world{GameWorld::Unbuilt{}};
};

TEST_F(ScreensGolden, ResultsLists) {
    enterWorld(0);
    // The run's figures are set before openResultsList, so the picture is the same whether the
    // list copies them on opening or reads them when painted.
    GameWorld::currentWorld = GameWorld::currentLevel = 0;
    GameWorld::levelKind = 0;
    GameWorld::longestChain = 6;
    GameWorld::chainCount = 2;
    GameWorld::chainTotal = 9;
    GameWorld::playTime = 65000;
    GameWorld::bestScoreBefore = 100;
    GameWorld::gameMode = GameWorld::MODE_COMPLETE;
    GameWorld::openResultsList(false);
    EXPECT_TRUE(matchesGolden(*paintPanel(), golden("results_completed_new_best")));

    // Figures not assigned again here, such as longestChain and playTime, are still those of the
    // first half.
    GameWorld::closeMenu();
    GameWorld::levelKind = 1;
    GameWorld::bubblesPopped = 23;
    GameWorld::gameMode = GameWorld::MODE_FAILED;
    // The argument goes with gameMode: false with MODE_COMPLETE above, true with MODE_FAILED here.
    GameWorld::openResultsList(true);
    EXPECT_TRUE(matchesGolden(*paintPanel(), golden("results_failed_kind_1")));
}

TEST_F(ScreensGolden, WorldSelectThroughItsSetUp) {
    GameWorld::levelRecords[size_t(GameWorld::levelSlot(0, 0))] = {2, 5000, 4, 61000};
    GameWorld::levelRecords[size_t(GameWorld::levelSlot(0, 1))] = {1, 1200, 2, 90000};
    GameWorld::progressFlags = GameWorld::FLAG_WORLDS_ENTERED;
    GameWorld::cheatMode = true;  // nothing written to the store
    GameWorld::freshEntry = true;
    // Starts on a different panel on purpose: the assertion after loading shows that the set-up
    // itself brought the state to 0.
    GameWorld::panelState = 1;
    loadWorldSelect();
    ASSERT_EQ(GameWorld::panelState, 0);
    view->overlayTimer = 400;
    view->backdropTime = 2000;
    auto choice = canvas();
    world.paintWorldSelect(*graphicsOf(choice));
    EXPECT_TRUE(matchesGolden(*choice, golden("world_select_choice")));

    // This test gives records to levels 0 and 1 only, so choice 2 is the first level without one.
    GameWorld::worldLevelChoice[0] = 2;
    GameWorld::setPanelState(1, true);
    // Set again after the panel change, so both pictures are taken at the same overlay time;
    // backdropTime stays at 2000.
    view->overlayTimer = 400;
    auto strip = canvas();
    world.paintWorldSelect(*graphicsOf(strip));
    EXPECT_TRUE(matchesGolden(*strip, golden("world_select_strip_panel")));
}

TEST_F(ScreensGolden, IntroFrames) {
    world::StoryScreen& story = world.storyScreen();
    for (int32_t step = 0; step <= 99; ++step) story.loadIntroStep(step);
    story.introEntered();
    // One intro run is stopped at three times, which must stay in rising order because elapsed
    // only moves forward. Steps are at most 40 and the last is cut to land on the target: 14000 to
    // 30750 leaves 16750, which is 418 steps of 40 and one of 30.
    for (auto [at, name] : {std::pair{6000, "intro_6000_falling"}, {14000, "intro_14000_bursts"},
                            {30750, "intro_30750_iris"}}) {
        while (story.elapsed < at) story.updateIntro(std::min(40, at - story.elapsed));
        auto image = canvas();
        story.paintIntro(*graphicsOf(image));
        EXPECT_TRUE(matchesGolden(*image, golden(name))) << name;
    }
}

TEST_F(ScreensGolden, EndingFrame) {
    GameWorld::panelState = 4;
    GameWorld::currentWorld = 3;
    enterWorld(3);
    loadWorldSelect();
    // Thirty updates of 40 bring the ending to 1200 before the single picture is taken.
    for (int32_t t = 0; t < 1200; t += 40) world.updateWorldSelect(40);
    auto image = canvas();
    world.paintWorldSelect(*graphicsOf(image));
    EXPECT_TRUE(matchesGolden(*image, golden("ending_fireworks")));
}

}  // namespace
}  // namespace viewtest
