// The game's own controller: the handler of the in-game menus (description
// 0xC000B). It owns the one world and hands each frame, key and pointer
// event of the three play screens to it (6 the level screen, 11 the world
// select, 12 the intro), chooses each screen's music, runs their staged
// set-up, keeps the options screen in step with the volume and the full-
// screen flag, starts, pauses and leaves play through navigation targets,
// and configures the front end's lists (a few of them fixed text pages). The
// operations are spread over one .cpp per concern, named above each group.
//
// Every call runs on the game thread, inside the in-game engine's calls
// (keys through the host's call queue).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "game/frontend/MenuHandler.h"
#include "game/frontend/MenuList.h"

namespace kit {
class ValueHolder;
}

namespace view {
class GameView;
}

namespace world {
class GameWorld;
}

namespace frontend {

class MenuHost;
class MenuMidlet;

class GameApp final : public MenuHandler {
public:
    // ---- Screens and targets of the in-game description -----------------------------------------
    static constexpr int32_t OPTIONS_SCREEN = 0;
    static constexpr int32_t NO_BACKDROP_SCREEN = 3;
    static constexpr int32_t LEVEL_SCREEN = 6;
    static constexpr int32_t HAND_OVER_SCREEN = 10;
    static constexpr int32_t WORLD_SELECT_SCREEN = 11;
    static constexpr int32_t INTRO_SCREEN = 12;

    static constexpr int32_t TARGET_PAUSE = 1;
    static constexpr int32_t TARGET_LEVEL_LEFT = 3;
    static constexpr int32_t TARGET_FULL_SCREEN = 6;
    static constexpr int32_t TARGET_VOLUME = 7;
    static constexpr int32_t TARGET_START_PLAY = 9;
    static constexpr int32_t TARGET_FRONT_END = 10;
    static constexpr int32_t TARGET_START_CHOSEN = 11;
    static constexpr int32_t TARGET_WORLD_SELECT_BACK = 13;

    // Items of the options screen: full screen (choice: 0 off, 1 on), the
    // volume (range), restart and quit level.
    static constexpr int32_t FULL_SCREEN_ITEM = 2;
    static constexpr int32_t VOLUME_ITEM = 3;
    static constexpr int32_t RESTART_ITEM = 5;
    static constexpr int32_t QUIT_LEVEL_ITEM = 6;

    // Frame pacing: frames closer than this to the last one handed on are
    // skipped; a longer gap reaches the world as at most MAX_STEP_MS.
    static constexpr int64_t MIN_STEP_MS = 20;
    static constexpr int64_t MAX_STEP_MS = 200;
    // Loading steps of each play screen's set-up.
    static constexpr int32_t SETUP_STEPS = 100;

    // Music: the level, the intro and the world select; the volume sample.
    static constexpr int32_t LEVEL_MUSIC = 0x70000;
    static constexpr int32_t STORY_MUSIC = 0xB0000;
    static constexpr int32_t VOLUME_SAMPLE = 0xC0009;
    static constexpr int32_t LEVEL_DATA = 0xC000A;
    // The in-game lists' arrows: animations of 0x5D0002 and 0x5D0003 (up),
    // 0x5D0005 and 0x5D0006 (down).
    static constexpr std::array<int32_t, 3> UP_ARROW_IDS = {0x5D0002, 0x5D0003, 0x5D0003};
    static constexpr std::array<int32_t, 3> DOWN_ARROW_IDS = {0x5D0005, 0x5D0006, 0x5D0006};
    // Progress flag: the intro has been seen.
    static constexpr int32_t INTRO_SEEN = 0x400;

    // The front end's fixed text pages: screen, title text, page text.
    struct FixedPage {
        int32_t screen, title, text;
    };
    static constexpr std::array<FixedPage, 7> fixedPages = {{
        {6, 62, 63},
        {9, 64, 65},
        {10, 66, 67},
        {11, 68, 69},
        {12, 74, 75},
        {13, 72, 73},
        {14, 70, 71},
    }};

    // ---- GameApp.cpp: construction, lists and their items, simple operations ---------------------
    // Builds the one world over a new play-screen view (GameWorld::view).
    explicit GameApp(MenuMidlet& midlet);
    // Over a world built beforehand (tests: one without the construction
    // steps).
    GameApp(MenuMidlet& midlet, std::unique_ptr<world::GameWorld> world);
    ~GameApp() override;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // A front-end list that MenuHost does not prepare itself: the shared
    // backdrop clock and the arrows, and for the pages of fixedPages one
    // fixed text page in place of the record's items.
    void configureFrontEndList(int32_t screen, const ListRef& list, int32_t layout1, int32_t count, int32_t layout2);
    // Whether the item record of the screen becomes an item.
    bool isItemShown(int32_t screen, int32_t item) const;
    // Styles 4 and 5: lists sized to their content and centred.
    static bool isCentredStyle(int32_t style);
    // (x, y, width, height) of a list sized to its content within
    // widthLimit and centred on the screen.
    static std::tuple<int32_t, int32_t, int32_t, int32_t> centredBounds(MenuList& list, int32_t widthLimit);
    // An item put into the list as MenuList builds one of its kind: with
    // the animation when there is one, else with the icons (both handlers).
    static void putItem(MenuList& list, int32_t item, int32_t kind, Text text, Player animation, Icons icons,
                        int32_t value);
    static void putRangeItem(MenuList& list, int32_t item, Text text, Player animation, Icons icons, int32_t current,
                             int32_t maximum, int32_t value);
    static void putChoiceItem(MenuList& list, int32_t item, Text text, Player animation, Icons icons,
                              std::vector<Text> options, Player optionAnimation, Icons optionIcons, int32_t value);
    // The fixed page of a front-end screen; none for the others.
    static const FixedPage* fixedPageOf(int32_t screen);
    // The current value of a range or choice item; none for an item the
    // list does not hold as one.
    static int32_t* optionValue(MenuList& list, int32_t item);
    // The options' full-screen and volume items show the engines' flag and
    // the music level.
    static void refreshOptions(MenuList& list, int32_t fullScreenItem, int32_t volumeItem);
    // Once a frame while the options are shown: the full-screen item
    // follows the flag (true when it had to be corrected: the caller saves
    // the settings), the volume item the level unless the player has just
    // touched it; touched is cleared.
    static bool followOptions(MenuList& list, int32_t fullScreenItem, int32_t volumeItem, bool& touched);
    // The list's arrows: the shared players, and room for their tallest look.
    static void setListArrows(MenuList& list);

    void onPause() override;
    int32_t getGroupLoadSteps(int32_t group) override;
    void unloadGroup(int32_t group) override;
    bool isGroupPartOf(int32_t groupA, int32_t groupB) override;
    Text getItemText(int32_t screen, int32_t textId, int32_t item) override;
    void listBuilt(int32_t screen, const ListRef& list) override;
    void listPhase(int32_t screen, const ListRef& list, int32_t phase) override;
    void configureList(int32_t screen, const ListRef& list, int32_t layout1, int32_t count, int32_t layout2) override;
    void addItem(int32_t screen, const ListRef& list, int32_t item, int32_t kind, Text text, Player animation,
                 Icons icons, int32_t value) override;
    void addRangeItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player animation, Icons icons,
                      int32_t current, int32_t maximum, int32_t value) override;
    void addChoiceItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player animation, Icons icons,
                       std::vector<Text> options, Player optionAnimation, Icons optionIcons, int32_t value) override;
    void setTitle(int32_t screen, const ListRef& list, Text title, Player animation, int32_t style) override;
    void setTitleImage(int32_t screen, const ListRef& list, Text title, ImageRef image, int32_t style) override;
    void setListStyle(const ListRef& list, int32_t style) override;
    void setListSoftKey(const ListRef& list, int32_t command, int32_t side) override;
    bool isScreenEnabled(int32_t screen) override;
    void loadGroupStep(int32_t group, int32_t step) override;
    int32_t getPrepareShare(int32_t screen) override;
    bool isInHistory(int32_t screen) override;

    // ---- GameAppFlow.cpp: conditions, actions, starting play, screen entry, music, update, input --
    bool testCondition(int32_t node) override;
    void doAction(int32_t screen, int32_t target) override;
    // Node 20: the first time a world has more than 12 open levels.
    static bool isEndingReached();
    // Target 9.
    void startPlay();
    // The play screen's soft keys by game mode; outside the failed mode the
    // input and the frame clock start afresh.
    void bindPlaySoftKeys();
    // The music of a screen; -1 none.
    static int32_t musicOf(int32_t screen);
    void screenEntered(int32_t oldScreen, int32_t newScreen, const ListRef& list) override;
    void selectScreenMusic(int32_t screen);
    int32_t updateScreen(int32_t screen, const ListRef& list, int32_t frameTime) override;
    void keyEvent(int32_t screen, int32_t key, int32_t type) override;
    void pointerEvent(int32_t screen, int32_t x, int32_t y, int32_t type) override;
    // Rewrites the settings record with the front end's language.
    void saveSettings() const;

    // ---- GameAppLoading.cpp: the play screens' set-up and leaving them ---------------------------
    void loadingChanged(bool started) override;
    int32_t getScreenLoadSteps(int32_t screen) override;
    void loadScreenStep(int32_t screen, int32_t step) override;
    void screenLeaving(int32_t fromScreen, int32_t toScreen) override;

    // ---- GameAppPaint.cpp: the play screens, the sky backdrop, the loading screens -----------------
    void paintScreen(int32_t screen, lcdui::Graphics& g) override;
    void paintList(int32_t screen, lcdui::Graphics& g, const ListRef& list) override;
    void paintLoading(lcdui::Graphics& g, int32_t percent, int32_t fromScreen, int32_t toScreen, int32_t fromGroup,
                      int32_t toGroup) override;
    // The sky backdrop of the in-game lists.
    static void paintSkyBackdrop(lcdui::Graphics& g);
    // The plain loading bar on white (also the front end's).
    static void paintPlainLoadingBar(lcdui::Graphics& g, int32_t percent);
    // The play screen's view (none while the world's view is another one).
    static view::GameView* gameView();
    // The backdrop is painted afresh at its next paint.
    static void markScreenSizeSet();

    // ---- Instance fields, in their order -------------------------------------------------------
    int32_t returnScreen = -1;
    MenuMidlet* midlet;
    MenuHost* frontEndHandler = nullptr;
    std::unique_ptr<world::GameWorld> world;
    ListRef shownList;
    int32_t shownScreen = 0;
    int32_t previousScreen = 0;
    int32_t currentMusic = -1;
    int32_t handOverTarget = 0;
    std::shared_ptr<kit::ValueHolder> sharedBackdropClock;
    bool leavingGame = false;
    bool optionsTouched = false;

    // ---- Class state -----------------------------------------------------------------------------
    // Set by onPause; the next update of a play screen opens the pause list.
    static bool paused;
    // GameClock milliseconds of the last frame handed to the world.
    static int64_t lastFrameTime;
    // Tests only.
    static void resetForTests();
};

}  // namespace frontend
