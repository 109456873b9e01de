/*
 * Sets up menu lists and fills, replaces and empties their item slots. A list begins with
 * initItems, which sizes the per-item arrays, takes over the shared default fonts and applies a
 * base style; titles, styles and items are set after it, since it resets them. Item setters ignore
 * a slot outside the list, clear a used one, and then store the new kind with its data. Arrays for
 * option values and table rows are created only when an item needs them, so code that reads them
 * checks their size. Clearing an item moves the selection off it where possible and releases its
 * animation players.
 */
#include <algorithm>
#include <array>
#include <string>

#include "game/frontend/MenuList.h"
#include "game/frontend/MenuListShared.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ValueHolder.h"
#include "host/Emulator.h"
#include "lang/Lang.h"

namespace frontend {

using lang::wadd;
using listdetail::animationCount;
using listdetail::animationHeight;
using listdetail::hasAnimation;
using listdetail::hasSet;
using listdetail::logOnce;
using listdetail::Once;

// These are shared by the lists of the whole program. initItems hands the three default fonts to
// each list it sets up, so they must be set before that.
MenuList::Font MenuList::defaultTitleFont;
MenuList::Player MenuList::defaultUpArrow;
MenuList::Font MenuList::defaultTextFont;
MenuList::Player MenuList::defaultDownArrow;
MenuList::Font MenuList::defaultItemFont;
MenuList::Player MenuList::defaultLeftArrow;
MenuList::Player MenuList::defaultRightArrow;
MenuList::Font MenuList::wrapFont;

namespace listdetail {

namespace {
// One flag per Once value, indexed by the enum, with COUNT as the array size.
std::array<bool, size_t(Once::COUNT)> logged{};
}

// The flag belongs to the message type and not to its text: after one out-of-range slot is logged,
// another slot number prints nothing. This keeps a fault that recurs each frame from flooding the
// log.
void logOnce(Once which, const std::string& line) {
    bool& done = logged[size_t(which)];
    if (done) return;
    done = true;
    host::Emulator::println(line);
}

void resetLogOnce() { logged.fill(false); }

}  // namespace listdetail

namespace {

// The green colour set of the styles.
constexpr int32_t GREEN_BODY_TOP = 0xCCFFCC;
constexpr int32_t GREEN_BODY_BOTTOM = 0x99FF99;
// The title pair is not green: it starts from the same yellow as YELLOW_HIGHLIGHT.
constexpr int32_t GREEN_TITLE_TOP = 0xEFEF63;
constexpr int32_t GREEN_TITLE_BOTTOM = 0x9999FF;
constexpr int32_t YELLOW_HIGHLIGHT = 0xEFEF63;
constexpr int32_t WHITE = 0xFFFFFF;

constexpr std::array<int32_t, 7> RANGE_STEP_OFFSETS = {0, 25, 53, 84, 120, 159, 0};

template <class T>
void ensureSize(std::vector<T>& a, int32_t n) {
    // Grows only. Existing entries keep their contents and new ones start as zero or empty.
    if (a.size() < size_t(n)) a.resize(size_t(n));
}

template <class T>
void dropEntry(std::vector<T>& a, int32_t i) {
    // Does nothing if the group was never made or is too short, so a slot can be cleared without
    // knowing which groups its kind used.
    if (size_t(i) < a.size()) a[size_t(i)] = T{};
}

void releasePlayer(MenuList::Player& p) {
    // release acts on the player itself and has to come before the handle is dropped. An empty
    // handle is accepted.
    if (p) p->release();
    p.reset();
}

}  // namespace

MenuList::MenuList() : rangeStepOffsets(RANGE_STEP_OFFSETS) {}

// Takes null as well, unlike setFonts, and so can remove a default. A list already set up keeps
// its fonts until its next initItems.
void MenuList::setDefaultFonts(Font title, Font text, Font item) {
    defaultTitleFont = std::move(title);
    defaultTextFont = std::move(text);
    defaultItemFont = std::move(item);
}

void MenuList::resetForTests() {
    // Static state outlives a single list, so fonts, arrows and the once flags are all put back to
    // their starting state here.
    defaultTitleFont = defaultTextFont = defaultItemFont = nullptr;
    defaultUpArrow = defaultDownArrow = defaultLeftArrow = defaultRightArrow = nullptr;
    wrapFont = nullptr;
    listdetail::resetLogOnce();
}

// ---- Set-up ---------------------------------------------------------------------------------

void MenuList::initItems(int32_t mode, int32_t count, int32_t align) {
    listMode = mode;
    scrollMotion = scrollOffset = scrollClock = 0;
    selectedIndex = -1;
    itemAlign = titleAlign = align;
    // A negative count is treated as an empty list.
    const size_t n = size_t(std::max(count, 0));
    // assign throws away the old contents, so nothing of an earlier set-up remains in these
    // arrays. It only drops the animation handles; clearItem and clearAll are what call release on
    // the players.
    itemKinds.assign(n, KIND_EMPTY);
    itemTexts.assign(n, std::nullopt);
    itemLines.assign(n, std::nullopt);
    itemValues.assign(n, 0);
    itemDisabled.assign(n, 0);
    itemIcons.assign(n, std::nullopt);
    itemAnimations.assign(n, nullptr);
    itemCount = int32_t(n);
    // The middle cell is the direction, and 1 makes advanceMarquee count up.
    titleMarquee[1] = 1;
    itemMarquee[1] = 1;
    hasTitle = false;
    // Items start by inheriting and the defaults start as NO_COMMAND, so a fresh list binds no
    // soft key until one of the two is set.
    if (n > 0) itemSoftKeys.assign(n, {INHERIT_COMMAND, INHERIT_COMMAND});
    defaultSoftKeys = {NO_COMMAND, NO_COMMAND};
    // A null default is skipped by setFonts, so the list then keeps the font it already had.
    setFonts(defaultTitleFont, defaultTextFont, defaultItemFont);
    // Gives the margins, highlight and frame defined values before the caller picks a style of its
    // own.
    setStyle(2);
    screenWidth = SCREEN_WIDTH;
    screenHeight = SCREEN_HEIGHT;
}

// Each case writes only the fields it names and the others keep what an earlier style left: style
// 2, for example, does not touch the body colours. An unknown style changes no look but still gets
// margins and is stored. backdropClock is read here, so it must be set before the call to have an
// effect.
void MenuList::setStyle(int32_t style) {
    auto green = [this] {
        bodyTopColour = GREEN_BODY_TOP;
        bodyBottomColour = GREEN_BODY_BOTTOM;
        titleTopColour = GREEN_TITLE_TOP;
        titleBottomColour = GREEN_TITLE_BOTTOM;
        highlightColour = YELLOW_HIGHLIGHT;
    };
    switch (style) {
        case 1:
            bodyTopColour = bodyBottomColour = WHITE;
            highlightColour = YELLOW_HIGHLIGHT;
            bodyFilled = true;
            framed = false;
            titleFilled = false;
            keepArrows = true;
            break;
        case 2:
        case 8:
            highlightColour = YELLOW_HIGHLIGHT;
            bodyFilled = false;
            framed = false;
            keepArrows = false;
            break;
        case 3:
        case 11:
            green();
            bodyFilled = true;
            framed = false;
            titleFilled = true;
            keepArrows = true;
            break;
        case 4:
        case 5:
        case 9:
        case 12:
        case 13:
        case 14:
        case 15:
            green();
            bodyFilled = true;
            // On the animated backdrop the list keeps the frame it had.
            if (!backdropClock) framed = true;
            titleFilled = false;
            keepArrows = false;
            break;
        case 10:
            highlightColour = WHITE;
            bodyFilled = false;
            framed = false;
            keepArrows = true;
            break;
        case 16:
            green();
            bodyFilled = true;
            // On the backdrop a list fresh from initItems has no frame, and so gets the wide
            // margins below instead of the narrow ones.
            if (!backdropClock) framed = true;
            titleFilled = true;
            keepArrows = false;
            break;
        default:
            break;
    }
    // Unframed lists stand in by 6 and 8 pixels, framed ones by 1. Style 12 gets the narrow
    // margins even when the backdrop has kept it unframed.
    if (!framed && style != 12) {
        sideMargin = 6;
        topMargin = 8;
    } else {
        sideMargin = topMargin = 1;
    }
    // Gives the list a title with empty text, so hasTitle is true although there is nothing to
    // read in it.
    if (style == 9 && backdropClock) {
        hasTitle = true;
        titleText = lang::String16();
        titleAlign = 0;
        titleImage = nullptr;
    }
    // Has to follow the general margins, which would otherwise overwrite it.
    if (style == 10) sideMargin = 160;
    // Style 11 shares its whole case with 3 and is stored as 3, so listStyle never holds 11.
    listStyle = style == 11 ? 3 : style;
}

void MenuList::setFonts(Font title, Font text, Font item) {
    // A null font leaves both the old font and its height alone. The height is read from the
    // member because the parameter is empty after the move.
    if (title) {
        titleFont = std::move(title);
        titleFontHeight = titleFont->getHeight();
    }
    if (text) {
        textFont = std::move(text);
        textFontHeight = textFont->getHeight();
    }
    if (item) {
        itemFont = std::move(item);
        itemFontHeight = itemFont->getHeight();
    }
}

void MenuList::setCursors(Player up, Player down) {
    upArrow = std::move(up);
    downArrow = std::move(down);
    // The rows keep room for the tallest look of each arrow.
    auto tallest = [](const Player& arrow, int16_t& height) {
        // Each look has to be made current to be measured, which leaves the arrow on its last one
        // until playAnimation picks another. Looks of 7 and 9 pixels give a height of 11. The
        // maximum includes the old height, so a smaller arrow set later does not shrink the room.
        for (int32_t k = 0; k < animationCount(arrow); ++k) {
            if (!hasAnimation(arrow, k)) continue;
            arrow->setAnimation(k, -1, false);
            height = int16_t(std::max<int32_t>(height, animationHeight(arrow) + 2));
        }
    };
    tallest(upArrow, upArrowHeight);
    tallest(downArrow, downArrowHeight);
}

void MenuList::setSideCursors(Player left, Player right) {
    leftArrow = std::move(left);
    rightArrow = std::move(right);
}

void MenuList::setTitleImage(Text text, ImageRef image, int32_t align) {
    // Either part makes a title, and a text that is present but empty counts too. Worked out
    // before the moves, which may empty the arguments.
    hasTitle = text.has_value() || image != nullptr;
    titleText = std::move(text);
    titleImage = std::move(image);
    titleAlign = align;
}

void MenuList::setTitleAnimation(Text text, Player animation) {
    // As for an image title, this test must precede the moves. The animation takes the place of
    // any image, and the alignment is fixed at 1 instead of coming from the caller.
    hasTitle = text.has_value() || animation != nullptr;
    titleText = std::move(text);
    titleAnimation = std::move(animation);
    titleImage = nullptr;
    titleAlign = 1;
}

// ---- Items ------------------------------------------------------------------------------------

bool MenuList::validSlot(int32_t i) const {
    if (i >= 0 && i < itemCount) return true;
    // Guarded: handlers pass record item numbers, and a record may hold more
    // items than the list has slots.
    logOnce(Once::SLOT_OUT_OF_RANGE, "MenuList: item " + std::to_string(i) + " outside the " +
                                         std::to_string(itemCount) + " slots");
    return false;
}

void MenuList::prepareSlot(int32_t i) {
    // A used slot is emptied first so that its players are released and no data of its old kind
    // stays behind. If it was selected, the selection moves to another selectable item when there
    // is one.
    if (itemKinds[size_t(i)] != KIND_EMPTY) clearItem(i);
}

// The option and table groups are made with itemCount entries by the first
// item that needs them (and grown when the list was set up again with more
// slots).
void MenuList::ensureOptionValues() {
    ensureSize(currentOptions, itemCount);
    ensureSize(optionCounts, itemCount);
}

void MenuList::ensureChoiceArrays() {
    ensureSize(optionTexts, itemCount);
    ensureSize(optionImages, itemCount);
    ensureSize(optionAnimations, itemCount);
}

void MenuList::ensureTableArrays() {
    ensureSize(tableColumnSpecs, itemCount);
    ensureSize(tableColumnAligns, itemCount);
    ensureSize(tableCellTexts, itemCount);
    ensureSize(tableCellImages, itemCount);
    ensureSize(tableCellAnimations, itemCount);
}

MenuList::Player MenuList::newRangeBar() {
    // Without its steps a range item still works; it is drawn without them.
    try {
        // The image is loaded anew on each call. A failed load gives null, which callers store as
        // it is.
        return std::make_shared<kit::AnimationPlayer>(kit::AnimationSet{kit::ImageFactory::loadImage(RANGE_BAR_ID, true)},
                                                      false);
    } catch (const std::exception& e) {
        logOnce(Once::RANGE_BAR_MISSING, std::string("MenuList: no range steps: ") + e.what());
        return nullptr;
    }
}

void MenuList::setItemImages(int32_t i, int32_t kind, Text text, Array<ImageRef> icons, int32_t value) {
    // The setters that build on this one repeat the test, because a silent return here would not
    // stop them from indexing their own arrays.
    if (!validSlot(i)) return;
    // Must come before the writes: clearing resets the kind, text and icons of the slot.
    prepareSlot(i);
    const size_t s = size_t(i);
    itemKinds[s] = kind;
    itemTexts[s] = std::move(text);
    itemIcons[s] = std::move(icons);
    itemValues[s] = value;
}

void MenuList::setItemAnimation(int32_t i, int32_t kind, Text text, Player animation, int32_t value) {
    if (!validSlot(i)) return;
    prepareSlot(i);
    const size_t s = size_t(i);
    itemKinds[s] = kind;
    itemTexts[s] = std::move(text);
    itemAnimations[s] = std::move(animation);
    itemValues[s] = value;
    itemIcons[s].reset();
}

void MenuList::setRangeItemImages(int32_t i, Text text, Array<ImageRef> icons, int32_t current, int32_t maximum,
                                  int32_t value) {
    if (!validSlot(i)) return;
    setItemImages(i, KIND_RANGE, std::move(text), std::move(icons), value);
    ensureOptionValues();
    currentOptions[size_t(i)] = current;
    // The count includes zero: a maximum of 4 gives 5 values, 0 to 4, and a maximum of -1 gives
    // none, which stepValue holds at 0. The current value is stored unchecked and only brought
    // into range by the next step.
    optionCounts[size_t(i)] = wadd(maximum, 1);
    // The list has a single bar, so each range item that is set replaces it.
    rangeBar = newRangeBar();
}

void MenuList::setRangeItem(int32_t i, Text text, Player animation, int32_t current, int32_t maximum,
                            int32_t value) {
    if (!validSlot(i)) return;
    setItemAnimation(i, KIND_RANGE, std::move(text), std::move(animation), value);
    ensureOptionValues();
    currentOptions[size_t(i)] = current;
    optionCounts[size_t(i)] = wadd(maximum, 1);
    rangeBar = newRangeBar();
}

void MenuList::setChoiceItem(int32_t i, Text text, Array<ImageRef> icons, Array<Text> texts, Array<ImageRef> images,
                             int32_t value) {
    if (!validSlot(i)) return;
    setItemImages(i, KIND_CHOICE, std::move(text), std::move(icons), value);
    ensureOptionValues();
    ensureChoiceArrays();
    const size_t s = size_t(i);
    currentOptions[s] = 0;
    // The longer array decides: 3 texts with 5 images make 5 options, and neither makes 0. The
    // sizes must be read before the arrays are moved away below.
    optionCounts[s] = int32_t(std::max(texts ? texts->size() : 0, images ? images->size() : 0));
    optionTexts[s] = std::move(texts);
    optionImages[s] = std::move(images);
}

void MenuList::setChoiceAnimation(int32_t i, Text text, Player animation, Array<Text> texts, Player optionAnimation,
                                  int32_t value) {
    if (!validSlot(i)) return;
    // Runs first because it clears the slot, sets the kind and makes the option arrays that the
    // lines below index.
    setChoiceItem(i, std::move(text), std::nullopt, std::move(texts), std::nullopt, value);
    const size_t s = size_t(i);
    // Looks of the option animation count as options too: 2 texts with an animation of 4 looks
    // give 4 options.
    optionCounts[s] = std::max(optionCounts[s], animationCount(optionAnimation));
    itemAnimations[s] = std::move(animation);
    optionAnimations[s] = std::move(optionAnimation);
}

// Makes the slot a table row, with column settings and one text per cell. isSelectable rejects
// this kind, so moving the selection passes over it.
void MenuList::setOptions(int32_t i, Array<int32_t> columnSpecs, Array<int32_t> columnAligns, Array<Text> cellTexts) {
    if (!validSlot(i)) return;
    prepareSlot(i);
    ensureTableArrays();
    const size_t s = size_t(i);
    itemKinds[s] = KIND_TABLE_ROW;
    tableColumnSpecs[s] = std::move(columnSpecs);
    tableColumnAligns[s] = std::move(columnAligns);
    tableCellTexts[s] = std::move(cellTexts);
    itemValues[s] = -1;
    itemIcons[s].reset();
    itemTexts[s].reset();
    tableCellImages[s].reset();
}

// ---- Clearing -----------------------------------------------------------------------------------

void MenuList::clearItem(int32_t i) {
    if (!validSlot(i)) return;
    if (itemKinds[size_t(i)] != KIND_EMPTY && selectedIndex == i) {
        // Forward to the next selectable item, unless that wraps past the
        // end: then back to the nearest one above. An only selectable item
        // keeps the selection.
        const int32_t next = nextSelectable(i);
        // With items 0 to 3 selectable, clearing 1 selects 2, while clearing 3 finds 0, which is
        // lower, and goes back to 2. This runs while the slot is still filled, as an emptied slot
        // would no longer count in the search.
        selectedIndex = next == -1 || next < i ? previousSelectable(i) : next;
    }
    releaseSlot(i);
}

void MenuList::releaseSlot(int32_t i) {
    // i is not checked here, so callers must have validated it. The value, disabled flag and soft
    // keys of the slot are left as they are and carry over to its next item unless set again.
    const size_t s = size_t(i);
    itemIcons[s].reset();
    dropEntry(optionImages, i);
    dropEntry(tableCellImages, i);
    dropEntry(optionTexts, i);
    dropEntry(tableColumnSpecs, i);
    dropEntry(tableColumnAligns, i);
    dropEntry(tableCellTexts, i);
    dropEntry(tableCellLines, i);
    dropEntry(tableColumnWidths, i);
    dropEntry(tableRowHeights, i);
    releasePlayer(itemAnimations[s]);
    if (s < optionAnimations.size()) releasePlayer(optionAnimations[s]);
    if (s < tableCellAnimations.size() && tableCellAnimations[s]) {
        // Players in the cells are released one by one, as resetting the array would only drop the
        // handles.
        for (Player& p : *tableCellAnimations[s]) releasePlayer(p);
        tableCellAnimations[s].reset();
    }
    itemTexts[s].reset();
    itemLines[s].reset();
    // An empty kind is what marks the slot as free: prepareSlot then skips the clearing and
    // isSelectable returns false.
    itemKinds[s] = KIND_EMPTY;
}

void MenuList::clearAll() {
    // itemCount does not change, so the emptied slots can be filled again without a new initItems.
    // The selection moves ahead of the loop as items go.
    for (int32_t i = 0; i < itemCount; ++i) clearItem(i);
    if (titleAnimation) titleAnimation->release();
}

}  // namespace frontend
