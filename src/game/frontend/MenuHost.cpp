/*
 * Answers the menu engine's callbacks for the front-end nodes, mostly by fixed rules on node and
 * item numbers. While a list is built the calls come in a set order: configureList makes the
 * slots, the item callbacks filter the records, swap some texts and hand the rest to GameApp's put
 * functions, and listBuilt places the finished list on the screen. isFixedPage, isHandlerFilled
 * and isItemShown are the filters that keep records out. The constructor prepares languageIndex
 * and extraItemEnabled, which steer several answers; gameApp starts null, and until it is set
 * lists get the plain setup.
 */
#include "game/frontend/MenuHost.h"

#include <algorithm>
#include <tuple>

#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/MenuMidlet.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ToolkitCanvas.h"

namespace frontend {

using kit::ToolkitCanvas;

bool MenuHost::codeEnabled = false;
std::array<char, MenuHost::ACCESS_CODE_LENGTH> MenuHost::accessCode{};
bool MenuHost::classInitialised = false;

namespace {

// The help index shows these texts on its items 0..6 (bank 0).
constexpr std::array<int32_t, 7> HELP_TEXTS = {62, 64, 66, 68, 74, 72, 70};
// The extras' items 1 and 2 show these texts.
constexpr int32_t HELP_ENTRY_TEXT = 105;
constexpr int32_t RESET_ENTRY_TEXT = 124;

bool isFixedPage(int32_t screen) { return screen == 6 || (screen >= 9 && screen <= 14); }

int32_t languageCount() { return int32_t(ToolkitCanvas::getLanguages().size()); }

}  // namespace

// ---- Class state ------------------------------------------------------------------------------

void MenuHost::initClass() {
    // Configuration string 16 is read at the first construction only; a later change goes
    // unnoticed until resetForTests clears the flag.
    if (classInitialised) return;
    classInitialised = true;
    codeEnabled = ToolkitCanvas::getConfig(16).has_value();
    // Guarded: the code's digits (leading zeros included) come from the
    // build setting, never from data, and are written to no log; they count
    // only while configuration string 16 is present.
    int32_t n = settings::ACCESS_CODE_NUMBER;
    // Fills from the last digit to the first, so a short number gets leading zeros: 1234 becomes
    // the characters 001234. The test comes before the decrement because the index is unsigned and
    // could not go below 0 to end the loop.
    for (size_t i = ACCESS_CODE_LENGTH; i-- > 0;) {
        accessCode[i] = char('0' + n % 10);
        n /= 10;
    }
}

// Only clears; the next constructor call runs initClass again and refills everything.
void MenuHost::resetForTests() {
    classInitialised = false;
    codeEnabled = false;
    accessCode.fill(0);
}

std::string MenuHost::moreGamesAddress() { return std::string(settings::MORE_GAMES_SITE) + MORE_GAMES_PATH; }

// ---- Construction and queries -------------------------------------------------------------------

MenuHost::MenuHost(MenuMidlet& m, Font accent, Font alt, Font main, Font language)
    : midlet(&m),
      languageFont(std::move(language)),
      accentFont(std::move(accent)),
      mainFont(std::move(main)),
      altFont(std::move(alt)) {
    initClass();
    splashClock = START_SPLASH_MS;
    menuMusicId = -1;
    languageIndex = -1;
    handOverPending = true;
    extraItemEnabled = ToolkitCanvas::getConfig(5).has_value();
    // A non-empty configuration string 7 means the current language counts as chosen, and a single
    // language leaves nothing to choose. Otherwise languageIndex stays -1, which lets
    // isScreenEnabled offer the first language list.
    const std::optional<lang::String16> chosen = ToolkitCanvas::getConfig(7);
    if (chosen && !chosen->empty())
        languageIndex = ToolkitCanvas::getLanguage();
    else if (languageCount() == 1)
        languageIndex = 0;
    // Must stay last: the assignments above would overwrite whatever the record sets.
    readSettings();
}

std::array<MenuHost::Font, 3> MenuHost::getFonts() const { return {altFont, mainFont, accentFont}; }

bool MenuHost::isHandlerFilled(int32_t screen) {
    return screen == FIRST_LANGUAGE || screen == OPTIONS_LANGUAGE || isFixedPage(screen);
}

// Item numbers count every record, so a hidden item does not shift the later ones: with options
// items 0 and 2 hidden, the language entry is still item 3.
bool MenuHost::isItemShown(int32_t screen, int32_t item) const {
    if (screen == OPTIONS) {
        if (item == 0 || item == 2) return false;
        if (item == LANGUAGE_ITEM) return languageCount() > 1;
        return true;
    }
    if (screen == EXTRAS) {
        if (item == 0 || item == 6 || item == 9 || item == 12) return false;
        // Depends on configuration string 5, read once in the constructor. Items 3 to 5 count as
        // shown here; it is addItem that drops them.
        if (item == 8) return extraItemEnabled;
        return true;
    }
    return true;
}

// ---- Simple operations ------------------------------------------------------------------------

void MenuHost::onPause() { menuMusicId = -1; }

// The relation has a direction, and a group is not part of itself here. Going from group 4 to 12
// gives true, so the menu resources stay loaded; going from 12 to 4 gives false.
bool MenuHost::isGroupPartOf(int32_t groupA, int32_t groupB) {
    if (groupA == 0) return groupB == 1;
    if (groupA == MENU_GROUP) return groupB == HELP_GROUP || (groupB >= 10 && groupB <= 20);
    return false;
}

int32_t MenuHost::getScreenLoadSteps(int32_t screen) {
    return screen == 19 || screen == 20 || screen == 24 || screen == 25 ? 1 : 0;
}

bool MenuHost::isScreenEnabled(int32_t screen) {
    // Both parts are needed: a language already chosen, or fewer than two to choose from, leaves
    // this list unbuilt, and configureLanguageList is then not called for it.
    if (screen == FIRST_LANGUAGE) return languageIndex == -1 && languageCount() > 1;
    if (screen == OPTIONS_LANGUAGE) return languageCount() > 1;
    return true;
}

int32_t MenuHost::getPrepareShare(int32_t screen) { return screen == HELP || screen == FIRST_SPLASH ? 0 : 75; }

// The start-up questions and splash screens stay out of the back history, so going back never
// returns to them.
bool MenuHost::isInHistory(int32_t screen) {
    return !(screen == SOUND_QUESTION || screen == FIRST_LANGUAGE || screen == FIRST_SPLASH || screen == SECOND_SPLASH);
}

// The single step that getScreenLoadSteps asks for on nodes 19, 20, 24 and 25 arrives here and
// does no work; the override must exist because the base operation is pure virtual.
void MenuHost::loadScreenStep(int32_t, int32_t) {}

void MenuHost::screenLeaving(int32_t, int32_t) {}

// ---- Texts ------------------------------------------------------------------------------------

MenuHandler::Text MenuHost::getItemText(int32_t screen, int32_t textId, int32_t item) {
    // Items 0, 6 and 12 are hidden by isItemShown, and item 2 gets its text in addItem, so looking
    // up the record's text would be wasted.
    if (screen == EXTRAS && (item == 0 || item == 2 || item == 6 || item == 12)) return std::nullopt;
    // -1 gives no text and -2 the empty one.
    return ToolkitCanvas::getString(textId);
}

// ---- Lists: configuration, phases, items, titles ----------------------------------------------

void MenuHost::configureList(int32_t screen, const ListRef& list, int32_t layout1, int32_t count, int32_t layout2) {
    if (layout1 == MenuList::MODE_CAROUSEL) {
        // Guarded: a carousel list is set up like any other; its slide
        // starts from rest.
        list->carouselClock = 0;
        list->carouselPrevious = 0;
    }
    // The record's item count is not passed on, because these lists hold one item per language
    // whatever the record says.
    if (screen == FIRST_LANGUAGE || screen == OPTIONS_LANGUAGE) {
        configureLanguageList(screen, list, layout1, layout2);
    } else if (screen == SOUND_QUESTION || !gameApp) {
        // The sound question takes this path even when gameApp exists; the other nodes take it
        // only while gameApp is null.
        list->initItems(layout1, count, layout2);
    } else {
        gameApp->configureFrontEndList(screen, list, layout1, count, layout2);
    }
}

void MenuHost::listPhase(int32_t screen, const ListRef& list, int32_t phase) {
    if (phase == 1) {
        // These members share ownership with the engine. Releasing a list empties it but does not
        // reset them, so a non-null pointer does not prove that the list still has items.
        if (screen == FIRST_LANGUAGE) languageList = list;
        if (screen == OPTIONS_LANGUAGE) optionsLanguageList = list;
        if ((screen == SOUND_QUESTION || screen == FIRST_LANGUAGE) && languageFont)
            list->setFonts(nullptr, languageFont, languageFont);
    } else if (phase == 2 && screen == OPTIONS) {
        // Built lists are kept between visits, so the values are brought up to date on each entry
        // rather than only at building.
        refreshOptions(list);
    } else if (phase == 2 && screen == OPTIONS_LANGUAGE) {
        // The list opens on the language in use (item i is language i).
        list->select(ToolkitCanvas::getLanguage());
    }
}

void MenuHost::addItem(int32_t screen, const ListRef& list, int32_t item, int32_t kind, Text text, Player animation,
                       Icons icons, int32_t value) {
    // Guarded: the language lists and the fixed pages hold only the items
    // put in by their handlers; the record's own would land past their
    // slots or over the page.
    if (isHandlerFilled(screen) || !isItemShown(screen, item)) return;
    if (screen == EXTRAS) {
        // Whatever getItemText returned for these two items is replaced here, so changing their
        // text ids in the record has no effect.
        if (item == 1) text = ToolkitCanvas::getString(HELP_ENTRY_TEXT);
        if (item == 2) text = ToolkitCanvas::getString(RESET_ENTRY_TEXT);
        if (item >= 3 && item <= 5) return;
    } else if (screen == HELP) {
        if (item == 7) return;
        // The table is indexed by item number and its ids do not simply rise: item 4 shows text 74
        // and item 6 text 70. The range check keeps higher items, which keep their record's text,
        // from reading past its end.
        if (item >= 0 && item < int32_t(HELP_TEXTS.size())) text = ToolkitCanvas::getString(HELP_TEXTS[size_t(item)]);
    }
    GameApp::putItem(*list, item, kind, std::move(text), std::move(animation), std::move(icons), value);
}

void MenuHost::addRangeItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player animation,
                            Icons icons, int32_t current, int32_t maximum, int32_t value) {
    // Guarded: as for addItem.
    if (isHandlerFilled(screen) || !isItemShown(screen, item)) return;
    GameApp::putRangeItem(*list, item, std::move(text), std::move(animation), std::move(icons), current, maximum,
                          value);
}

void MenuHost::addChoiceItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player animation,
                             Icons icons, std::vector<Text> options, Player optionAnimation, Icons optionIcons,
                             int32_t value) {
    // Guarded: as for addItem.
    if (isHandlerFilled(screen) || !isItemShown(screen, item)) return;
    GameApp::putChoiceItem(*list, item, std::move(text), std::move(animation), std::move(icons), std::move(options),
                           std::move(optionAnimation), std::move(optionIcons), value);
}

void MenuHost::setTitle(int32_t screen, const ListRef& list, Text title, Player animation, int32_t) {
    // Guarded: a fixed page keeps the title the in-game controller gave it.
    if (isFixedPage(screen)) return;
    // An animation replaces the text.
    list->setTitleAnimation(animation ? std::nullopt : std::move(title), std::move(animation));
}

void MenuHost::setTitleImage(int32_t screen, const ListRef& list, Text title, ImageRef image, int32_t style) {
    // Guarded: as for setTitle.
    if (isFixedPage(screen)) return;
    list->setTitleImage(image ? std::nullopt : std::move(title), std::move(image), style);
}

void MenuHost::setListStyle(const ListRef& list, int32_t style) { list->setStyle(style); }

void MenuHost::setListSoftKey(const ListRef& list, int32_t command, int32_t side) {
    // The side indexes a two-entry array; any other value is ignored.
    if (side == 0 || side == 1) list->defaultSoftKeys[size_t(side)] = command;
}

// ---- List placement ---------------------------------------------------------------------------

void MenuHost::listBuilt(int32_t, const ListRef& list) {
    // Relies on buildList having set the style and added all items before this call, since some
    // styles are sized from the content. A style not named below fills the whole screen.
    const int32_t style = list->listStyle;
    int32_t x = 0, y = 0, w = MenuList::SCREEN_WIDTH, h = MenuList::SCREEN_HEIGHT;
    if (style == 14) {
        x = 6;
        y = 8;
        w = 788;
        h = list->measureHeight(788, 200);
    } else if (style == 4 || style == 5 || style == 9 || style == 16) {
        // Sized to the content within 788 pixels and centred.
        std::tie(x, y, w, h) = GameApp::centredBounds(*list, 788);
    }
    // Moves the top edge down by one line of altFont and shortens the list by the same amount, so
    // the bottom edge stays put: with a 20 pixel line, y becomes 20 and h loses 20. Without the
    // font the list keeps the full screen.
    if (style == 10) {
        const int32_t line = altFont ? altFont->getHeight() : 0;
        y += line;
        h -= line;
    }
    list->setBounds(x, y, w, h);
}

}  // namespace frontend
