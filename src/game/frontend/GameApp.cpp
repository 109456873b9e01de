// The in-game controller's construction, the lists of both engines (their
// set-up, items, titles and placement) and its simple operations.
#include "game/frontend/GameApp.h"

#include <exception>

#include "game/frontend/MenuHost.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/kit/ValueHolder.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "lang/Console.h"

namespace frontend {

using kit::ToolkitCanvas;
using world::GameWorld;

// Static, so the flag and the time below outlive a GameApp: a new one starts with whatever the
// last one left, until resetForTests clears them.
bool GameApp::paused = false;
int64_t GameApp::lastFrameTime = 0;

namespace {

// A list arrow over its three animations, on the first one, played once
// and held there. None when its images cannot be made: the lists then show
// no arrow.
MenuList::Player arrowPlayer(const std::array<int32_t, 3>& ids) {
    try {
        auto player = std::make_shared<kit::AnimationPlayer>(
            kit::ImageFactory::loadImages(std::vector<int32_t>(ids.begin(), ids.end()), false), false);
        player->setAnimation(0, 1, false);
        return player;
    } catch (const std::exception& e) {
        // The failure stops here: it goes to stderr and the GameApp constructor that called still
        // completes. Each arrow is loaded by its own call, so one can be missing while the other
        // shows.
        lang::writeStderrLine(std::string("List arrows not loaded: ") + e.what());
        return nullptr;
    }
}

// The one play-screen view of the running game; the world reaches it as
// GameWorld::view.
std::unique_ptr<view::GameView> playView;

// The world of the running game over a fresh play-screen view: the world's
// construction sets the view up through the seam and draws with it from
// then on.
std::unique_ptr<GameWorld> worldWithView() {
    auto fresh = std::make_unique<view::GameView>();
    // The raw pointer stays good after the move below, because moving a unique_ptr hands over
    // ownership and leaves the view at the same address. Setting it first also means
    // GameWorld::view has left an earlier view before playView destroys that one.
    GameWorld::view = fresh.get();
    // playView belongs to this source file and not to the controller, so the view lives on after
    // its GameApp is destroyed, until the next call here replaces it.
    playView = std::move(fresh);
    return std::make_unique<GameWorld>();
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------------

GameApp::GameApp(MenuMidlet& m) : GameApp(m, worldWithView()) {}

// Both ways of construction end here; the one-argument form builds the world and its view first.
// The world is taken over, while the MIDlet is held by a plain pointer and has to outlive this
// object.
GameApp::GameApp(MenuMidlet& m, std::unique_ptr<world::GameWorld> builtWorld)
    : midlet(&m), world(std::move(builtWorld)), sharedBackdropClock(std::make_shared<kit::ValueHolder>()) {
    returnScreen = -1;
    currentMusic = -1;
    // The arrow players are static fields of GameWorld, so a later GameApp replaces them. They
    // have to be set before a list is configured, since setListArrows hands on whatever they hold
    // at that moment.
    GameWorld::upArrowPlayer = arrowPlayer(UP_ARROW_IDS);
    GameWorld::downArrowPlayer = arrowPlayer(DOWN_ARROW_IDS);
}

GameApp::~GameApp() = default;

// Puts back just the two statics of this class. GameWorld's statics and the play view keep their
// state.
void GameApp::resetForTests() {
    paused = false;
    lastFrameTime = 0;
}

// ---- Lists: set-up ------------------------------------------------------------------------------

bool GameApp::isCentredStyle(int32_t style) { return style == 4 || style == 5; }

// Either player may be null when its images did not load.
void GameApp::setListArrows(MenuList& list) { list.setCursors(GameWorld::upArrowPlayer, GameWorld::downArrowPlayer); }

// Gives x, y, width and height. The width is measured first because the height depends on it. On a
// screen 800 wide, a list measured at 300 gets x = (800 - 300) >> 1 = 250; an odd remainder rounds
// down, so 301 gives 249.
std::tuple<int32_t, int32_t, int32_t, int32_t> GameApp::centredBounds(MenuList& list, int32_t widthLimit) {
    const int32_t w = list.measureWidth(widthLimit);
    const int32_t h = list.measureHeight(w, MenuList::SCREEN_HEIGHT);
    return {(MenuList::SCREEN_WIDTH - w) >> 1, (MenuList::SCREEN_HEIGHT - h) >> 1, w, h};
}

// Points into the fixedPages table, so the caller must not free the result. Null means that the
// screen is an ordinary list, filled from its record.
const GameApp::FixedPage* GameApp::fixedPageOf(int32_t screen) {
    for (const FixedPage& page : fixedPages)
        if (page.screen == screen) return &page;
    return nullptr;
}

void GameApp::configureList(int32_t screen, const ListRef& list, int32_t layout1, int32_t count, int32_t layout2) {
    list->initItems(layout1, count, layout2);
    // The lists hold the same clock object, so they read one common backdrop time and not one
    // each. The screen without a backdrop is left out here, whereas configureFrontEndList shares
    // the clock with whatever screen it is given.
    if (screen != NO_BACKDROP_SCREEN) list->backdropClock = sharedBackdropClock;
    setListArrows(*list);
}

void GameApp::configureFrontEndList(int32_t screen, const ListRef& list, int32_t layout1, int32_t count,
                                    int32_t layout2) {
    list->backdropClock = sharedBackdropClock;
    // The island the front end's lists stand on is built afresh with them.
    if (view::GameView* v = gameView()) v->initMenuBackdrop();
    // For a fixed page the record's count is ignored: the list gets room for one item, and index 0
    // below is that item. initItems has to come before the item is set.
    if (const FixedPage* page = fixedPageOf(screen)) {
        // One text item in place of the record's (whose adds the front end
        // then drops).
        list->initItems(layout1, 1, layout2);
        // The list's own titleAlign is passed back in, so the title changes and its alignment
        // stays.
        list->setTitleImage(ToolkitCanvas::getString(page->title), nullptr, list->titleAlign);
        list->titleAnimation = nullptr;
        list->setItemImages(0, MenuList::KIND_LABEL, ToolkitCanvas::getString(page->text), std::nullopt, -1);
    } else {
        list->initItems(layout1, count, layout2);
    }
    setListArrows(*list);
}

// Acts in phase 2 of the options screen and ignores other phases and screens. A null list is
// accepted here, while listBuilt needs a real one.
void GameApp::listPhase(int32_t screen, const ListRef& list, int32_t phase) {
    if (phase != 2 || screen != OPTIONS_SCREEN || !list) return;
    refreshOptions(*list, FULL_SCREEN_ITEM, VOLUME_ITEM);
}

// Gives a writable pointer to the item's current value, or null when the index is out of range or
// the item is neither a range nor a choice. The index is checked against both itemCount and the
// size of currentOptions before use. Don't keep the pointer past a change to currentOptions, which
// may move its elements.
int32_t* GameApp::optionValue(MenuList& list, int32_t item) {
    if (item < 0 || item >= list.itemCount || size_t(item) >= list.currentOptions.size()) return nullptr;
    const int32_t kind = list.itemKinds[size_t(item)];
    if (kind != MenuList::KIND_RANGE && kind != MenuList::KIND_CHOICE) return nullptr;
    return &list.currentOptions[size_t(item)];
}

// Runs once the items are in, because a centred list is measured from its contents. Styles 4 and 5
// are centred at their measured size; other styles fill the screen.
void GameApp::listBuilt(int32_t, const ListRef& list) {
    if (isCentredStyle(list->listStyle)) {
        const auto [x, y, w, h] = centredBounds(*list, MenuList::SCREEN_WIDTH);
        list->setBounds(x, y, w, h);
    } else {
        list->setBounds(0, 0, MenuList::SCREEN_WIDTH, MenuList::SCREEN_HEIGHT);
    }
}

// ---- Lists: items and titles ----------------------------------------------------------------------

bool GameApp::isItemShown(int32_t screen, int32_t item) const {
    if (screen != OPTIONS_SCREEN) return true;
    // True when the level is the screen now shown or the one to return to, so the options keep
    // their level items in both cases.
    const bool fromLevel = shownScreen == LEVEL_SCREEN || returnScreen == LEVEL_SCREEN;
    switch (item) {
        case 1:
        case 4:
            return false;
        case RESTART_ITEM:
            return fromLevel;
        case QUIT_LEVEL_ITEM:
            // Stricter than the restart item: in endless mode, or in a game mode other than these
            // two, restart is still offered from the level while quitting it is not.
            return !GameWorld::endlessMode && fromLevel &&
                   (GameWorld::gameMode == GameWorld::MODE_PLAY || GameWorld::gameMode == GameWorld::MODE_INTRO_CAMERA);
        default:
            return true;
    }
}

// The animation wins: when there is one, the icons are dropped. The range and choice forms below
// follow the same rule.
void GameApp::putItem(MenuList& list, int32_t item, int32_t kind, Text text, Player animation, Icons icons,
                      int32_t value) {
    if (animation)
        list.setItemAnimation(item, kind, std::move(text), std::move(animation), value);
    else
        list.setItemImages(item, kind, std::move(text), std::move(icons), value);
}

void GameApp::putRangeItem(MenuList& list, int32_t item, Text text, Player animation, Icons icons, int32_t current,
                           int32_t maximum, int32_t value) {
    if (animation)
        list.setRangeItem(item, std::move(text), std::move(animation), current, maximum, value);
    else
        list.setRangeItemImages(item, std::move(text), std::move(icons), current, maximum, value);
}

void GameApp::putChoiceItem(MenuList& list, int32_t item, Text text, Player animation, Icons icons,
                            std::vector<Text> options, Player optionAnimation, Icons optionIcons, int32_t value) {
    // One animation of the two is enough to pick the animated form, so the other may be null
    // there, and both sets of icons are then dropped.
    if (animation || optionAnimation)
        list.setChoiceAnimation(item, std::move(text), std::move(animation), std::move(options),
                                std::move(optionAnimation), value);
    else
        list.setChoiceItem(item, std::move(text), std::move(icons), std::move(options), std::move(optionIcons), value);
}

void GameApp::addItem(int32_t screen, const ListRef& list, int32_t item, int32_t kind, Text text, Player animation,
                      Icons icons, int32_t value) {
    // A hidden item is simply not set. The later items keep their own indices, which matters
    // because isItemShown and refreshOptions go by fixed item numbers.
    if (isItemShown(screen, item)) putItem(*list, item, kind, std::move(text), std::move(animation), std::move(icons), value);
}

void GameApp::addRangeItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player animation,
                           Icons icons, int32_t current, int32_t maximum, int32_t value) {
    // Leaves before the bar's picture is loaded, so a hidden range leaves rangeBar untouched.
    if (!isItemShown(screen, item)) return;
    putRangeItem(*list, item, std::move(text), std::move(animation), std::move(icons), current, maximum, value);
    try {
        // The bar belongs to the list and not to the item, so each range item added loads it again
        // and replaces the one before.
        list->rangeBar = std::make_shared<kit::AnimationPlayer>(kit::ImageFactory::loadImage(MenuList::RANGE_BAR_ID, true));
    } catch (const std::exception&) {
        // Guarded: without its picture the range shows no steps.
        list->rangeBar = nullptr;
    }
}

void GameApp::addChoiceItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player animation,
                            Icons icons, std::vector<Text> options, Player optionAnimation, Icons optionIcons,
                            int32_t value) {
    if (isItemShown(screen, item))
        putChoiceItem(*list, item, std::move(text), std::move(animation), std::move(icons), std::move(options),
                      std::move(optionAnimation), std::move(optionIcons), value);
}

void GameApp::setTitle(int32_t, const ListRef& list, Text title, Player animation, int32_t) {
    // An animation replaces the text; the title is centred.
    list->setTitleAnimation(animation ? std::nullopt : std::move(title), std::move(animation));
    // Drops a picture left by an earlier setTitleImage, so it does not stay beside the new title.
    list->titleImage = nullptr;
    list->titleAlign = 1;
}

void GameApp::setTitleImage(int32_t, const ListRef& list, Text title, ImageRef image, int32_t style) {
    list->setTitleImage(image ? std::nullopt : std::move(title), std::move(image), style);
}

void GameApp::setListStyle(const ListRef& list, int32_t style) { list->setStyle(style); }

void GameApp::setListSoftKey(const ListRef& list, int32_t command, int32_t side) {
    // The side is used as an index into defaultSoftKeys, so values other than 0 and 1 are ignored.
    if (side == 0 || side == 1) list->defaultSoftKeys[size_t(side)] = command;
}

// ---- Simple operations ------------------------------------------------------------------------

void GameApp::onPause() {
    paused = true;
    markScreenSizeSet();
    // Back to the value the constructor sets, so the music number from before the pause is
    // forgotten.
    currentMusic = -1;
}

// No group has load steps here, which is why loadGroupStep below is empty and getPrepareShare
// gives 0.
int32_t GameApp::getGroupLoadSteps(int32_t) { return 0; }

void GameApp::unloadGroup(int32_t group) {
    // Group 0 holds the level's state; unloading another group changes nothing.
    if (group != 0) return;
    // The level's hint ticker and its sinks.
    GameWorld::hintText = std::nullopt;
    GameWorld::hintStepTimer = 0;
    GameWorld::hintOffset = 0;
    GameWorld::hintWidth = 0;
    GameWorld::hintTimer = 0;
    GameWorld::hintState = 0;
    // The count and the container are cleared together so that they agree.
    GameWorld::sinkCount = 0;
    GameWorld::sinks.clear();
}

// The relation runs one way: group 0 is part of groups 1 and 2, but (1, 0) and (0, 0) both give
// false.
bool GameApp::isGroupPartOf(int32_t groupA, int32_t groupB) { return groupA == 0 && (groupB == 1 || groupB == 2); }

// The text depends on its id alone; the other two arguments are ignored.
MenuHandler::Text GameApp::getItemText(int32_t, int32_t textId, int32_t) { return ToolkitCanvas::getString(textId); }

bool GameApp::isScreenEnabled(int32_t) { return true; }

void GameApp::loadGroupStep(int32_t, int32_t) {}

int32_t GameApp::getPrepareShare(int32_t) { return 0; }

// Lists the exceptions, so a screen not named here, such as a newly added one, counts as part of
// the history.
bool GameApp::isInHistory(int32_t screen) {
    return !(screen == OPTIONS_SCREEN || screen == NO_BACKDROP_SCREEN || screen == LEVEL_SCREEN ||
             screen == WORLD_SELECT_SCREEN);
}

}  // namespace frontend
