// The front-end menus' handler: the timed splash screens, which item records
// of a node become items and which fixed texts they show, the options node,
// the two language nodes and the settings record, the loading screens and
// resource groups, the menu music, the more-games link, the extras' access
// code and the hand-over to the in-game menus. It works on node numbers of
// the front-end description (resource 0xC000C); a node it does not name gets
// each operation's default. The operations are spread over one .cpp per
// concern, named above each group.
//
// Every call runs on the game thread, inside the front-end engine's calls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frontend/MenuHandler.h"
#include "game/frontend/MenuList.h"

namespace kit {
class BitmapFont;
}

namespace frontend {

class GameApp;
class MenuMidlet;

class MenuHost final : public MenuHandler {
public:
    using Font = std::shared_ptr<kit::BitmapFont>;

    // ---- Nodes, groups and targets of the front-end description -------------------------------
    static constexpr int32_t MAIN_MENU = 0;
    static constexpr int32_t OPTIONS = 1;
    static constexpr int32_t SOUND_QUESTION = 2;
    static constexpr int32_t FIRST_LANGUAGE = 3;
    static constexpr int32_t OPTIONS_LANGUAGE = 4;
    static constexpr int32_t EXTRAS = 7;
    static constexpr int32_t HELP = 8;
    static constexpr int32_t FIRST_SPLASH = 17;
    static constexpr int32_t SECOND_SPLASH = 18;
    static constexpr int32_t MORE_GAMES = 21;
    static constexpr int32_t HAND_OVER = 26;
    static constexpr int32_t NO_LANGUAGE_YET = 27;
    static constexpr int32_t BACK_FROM_GAME = 29;

    static constexpr int32_t SPLASH_GROUP = 7;
    static constexpr int32_t FIRST_START_GROUP = 2;
    static constexpr int32_t MENU_GROUP = 4;
    static constexpr int32_t HELP_GROUP = 8;

    static constexpr int32_t TARGET_PLAY = 4;
    static constexpr int32_t TARGET_ENDLESS = 5;
    static constexpr int32_t TARGET_QUIT = 9;
    static constexpr int32_t TARGET_VOLUME = 11;
    static constexpr int32_t TARGET_FULL_SCREEN = 13;
    static constexpr int32_t TARGET_OPTIONS_LANGUAGE = 14;
    static constexpr int32_t TARGET_RESET_PROGRESS = 15;
    static constexpr int32_t TARGET_SOUND_ON = 16;
    static constexpr int32_t TARGET_SOUND_OFF = 17;
    static constexpr int32_t TARGET_FIRST_LANGUAGE = 18;

    // Items of the options node: the volume (range), the language entry,
    // full screen (choice: 0 off, 1 on).
    static constexpr int32_t VOLUME_ITEM = 1;
    static constexpr int32_t LANGUAGE_ITEM = 3;
    static constexpr int32_t FULL_SCREEN_ITEM = 5;

    // Milliseconds: the splash clock at construction and on every splash
    // entry; the access code's message.
    static constexpr int32_t START_SPLASH_MS = 3000;
    static constexpr int32_t SPLASH_MS = 5000;
    static constexpr int32_t MESSAGE_MS = 5000;
    static constexpr size_t ACCESS_CODE_LENGTH = 6;

    // Resources: the splash pictures, the menu music, the volume sample.
    static constexpr int32_t FIRST_SPLASH_IMAGE = 0x5B0001;
    static constexpr int32_t SECOND_SPLASH_IMAGE = 0x20000;
    static constexpr int32_t MENU_MUSIC = 0xB0000;
    static constexpr int32_t VOLUME_SAMPLE = 0xC0009;
    // The more-games address after the site (a build setting).
    static constexpr const char* MORE_GAMES_PATH = "/?aid=19&iid=0&type=menu";

    // ---- MenuHost.cpp: construction, queries, items, texts, titles, list placement -----------
    // The fonts of pack entries 5:0, 5:4, 5:2 and 6:1. Reads the settings
    // record (MenuHostSettings.cpp).
    MenuHost(MenuMidlet& midlet, Font accentFont, Font altFont, Font mainFont, Font languageFont);
    MenuHost(const MenuHost&) = delete;
    MenuHost& operator=(const MenuHost&) = delete;

    // {altFont, mainFont, accentFont}.
    std::array<Font, 3> getFonts() const;
    // Whether the item record becomes an item at all.
    bool isItemShown(int32_t screen, int32_t item) const;
    // Nodes whose items the handler makes itself (the two language lists)
    // or the in-game controller's fixed pages replace: their records' own
    // items are never added.
    static bool isHandlerFilled(int32_t screen);
    // The full more-games address: the site and MORE_GAMES_PATH.
    static std::string moreGamesAddress();

    void onPause() override;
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
    int32_t getScreenLoadSteps(int32_t screen) override;
    bool isScreenEnabled(int32_t screen) override;
    int32_t getPrepareShare(int32_t screen) override;
    bool isInHistory(int32_t screen) override;
    void loadScreenStep(int32_t screen, int32_t step) override;
    void screenLeaving(int32_t fromScreen, int32_t toScreen) override;

    // ---- MenuHostScreens.cpp: splash, node entry, per-frame update, painting, loading ----------
    int32_t getGroupLoadSteps(int32_t group) override;
    void unloadGroup(int32_t group) override;
    void loadGroupStep(int32_t group, int32_t step) override;
    void loadingChanged(bool started) override;
    void keyEvent(int32_t screen, int32_t key, int32_t type) override;
    void pointerEvent(int32_t screen, int32_t x, int32_t y, int32_t type) override;
    void screenEntered(int32_t oldScreen, int32_t newScreen, const ListRef& list) override;
    int32_t updateScreen(int32_t screen, const ListRef& list, int32_t frameTime) override;
    void paintScreen(int32_t screen, lcdui::Graphics& g) override;
    void paintList(int32_t screen, lcdui::Graphics& g, const ListRef& list) override;
    void paintLoading(lcdui::Graphics& g, int32_t percent, int32_t fromScreen, int32_t toScreen, int32_t fromGroup,
                      int32_t toGroup) override;

    // ---- MenuHostActions.cpp: conditions, game actions, access code, link, hand-over -----------
    bool testCondition(int32_t node) override;
    void doAction(int32_t screen, int32_t target) override;
    // A press on the extras node: the next digit of the access code.
    void typeCodeDigit(int32_t key);
    // The more-games link (node 21).
    void openMoreGames();
    // Node 26: hands over to the in-game menus (none), or, when control came
    // back, returnTarget.
    std::optional<int32_t> handOver();

    // ---- MenuHostSettings.cpp: the settings record, options, language, menu music -------------
    // The record store of the settings: record 1 holds {language, music
    // level, 0}.
    static constexpr const char* SETTINGS_STORE = "settings";
    static constexpr size_t SETTINGS_BYTES = 3;
    // The select command, whose label node 3 shows in the highlighted language.
    static constexpr int32_t SELECT_COMMAND = 0;
    static constexpr int32_t DEFAULT_SOUND_ON_LEVEL = 3;

    // Flag images by language code ("en" for a code not in the table).
    struct LanguageFlag {
        const char16_t* code;
        int32_t imageId;
    };
    static constexpr std::array<LanguageFlag, 5> languageFlags = {{
        {u"en", 0x590035},
        {u"fr", 0x590033},
        {u"de", 0x5A0001},
        {u"it", 0x590031},
        {u"es", 0x590037},
    }};
    static int32_t flagImageOf(const std::optional<lang::String16>& code);

    // {languageIndex, music level, 0}.
    lang::Bytes settingsBytes() const;
    // Writes the three bytes as record 1 of "settings".
    void saveSettings() const;
    // At construction: the record read and applied.
    void readSettings();
    // Node 1's range and choice items follow the music level and the
    // engines' full-screen flag (on entry, and every frame while shown).
    void refreshOptions(const ListRef& list);
    void followOptions();
    // The option actions 11, 13, 14, 16, 17, 18.
    void applyVolume();
    void toggleFullScreen();
    void chooseFirstLanguage();
    void chooseOptionsLanguage();
    void soundOn();
    void soundOff();
    // Sets the music and the effect level to v; when the music level is then
    // not 0, the volume sample plays as the music, once. Shared with the
    // in-game options.
    static void applyVolumeLevel(int32_t level);
    // The language lists of nodes 3 and 4: one item per language.
    void configureLanguageList(int32_t screen, const ListRef& list, int32_t layout1, int32_t layout2);
    // Node 3's select label in the highlighted language.
    void updateSelectLabel();
    void switchLanguage();
    // The menu music of a node entered.
    void selectMenuMusic(int32_t screen);
    static int32_t menuMusicOf(int32_t screen);

    // ---- Class state: set once when the class is first used ---------------------------------
    // Configuration string 16 is present: the access code can be typed.
    static bool codeEnabled;
    // The six digits of the access code, from the build setting.
    static std::array<char, ACCESS_CODE_LENGTH> accessCode;
    static bool classInitialised;
    static void initClass();
    // Tests only: taken again at the next construction.
    static void resetForTests();

    // ---- Instance fields -------------------------------------------------------------------------
    MenuMidlet* midlet;
    int32_t splashClock = START_SPLASH_MS;
    ImageRef firstSplashImage;
    ImageRef secondSplashImage;
    ListRef shownList;
    int32_t shownScreen = 0;
    int32_t menuMusicId = -1;
    int32_t languageIndex = -1;
    ListRef languageList;
    ListRef optionsLanguageList;
    Font languageFont;
    Font accentFont, mainFont, altFont;
    GameApp* gameApp = nullptr;
    int32_t returnTarget = 0;
    int32_t codePosition = 0;
    ListRef messageList;
    int32_t messageClock = 0;
    bool extraItemEnabled = false;
    bool handOverPending = true;
    bool optionsTouched = false;
    // A splash picture that could not be loaded has been reported (once
    // per picture).
    std::array<bool, 2> splashFailureLogged{};

private:
    void loadSplashImage(int32_t which);
};

}  // namespace frontend
