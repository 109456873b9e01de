/*
 * Drives a MenuList through its setters and compares its public fields with the expected state,
 * covering slot set-up and clearing, options, titles, arrows and the table of styles. Each list
 * goes through initItems() before a slot is filled, because that call sizes the per-slot arrays
 * the setters write to. Several tests write fields such as selectedIndex directly, to start from
 * an exact state without a layout. Players made by boxPlayer() are shared with the list, so a test
 * can still look at one after the list has let it go. Both suite names are aliases of the same
 * fixture, ListTest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogCapture.h"
#include "ListFixture.h"
#include "game/kit/ValueHolder.h"

namespace frontendtest {
namespace {

using ListItems = ListTest;
using ListStyles = ListTest;

// n plain selectable items "0", "1", ... with values 100 + i.
void fillPlain(MenuList& list, int32_t n) {
    list.initItems(MenuList::MODE_MENU, n, 0);
    // Each text is the single character '0' + i, so it is a digit only while n is at most 10.
    for (int32_t i = 0; i < n; ++i)
        list.setItemImages(i, MenuList::KIND_PLAIN, lang::String16(1, char16_t(u'0' + i)), std::nullopt, 100 + i);
}

TEST_F(ListItems, InitItemsSetsUpEmptySlotsWithTheDefaults) {
    MenuList list;
    EXPECT_EQ(list.rangeStepOffsets, (std::array<int32_t, 7>{0, 25, 53, 84, 120, 159, 0}));
    EXPECT_EQ(list.pendingEvent, (MenuList::Event{0, 0}));

    // The list already exists when the class-wide default fonts change, so the fonts checked below
    // cannot have come from its constructor.
    const auto title = pixelFont(0xFF0000);
    MenuList::setDefaultFonts(title, nullptr, font);
    list.initItems(MenuList::MODE_TEXT_PAGE, 3, 1);
    EXPECT_EQ(list.itemCount, 3);
    EXPECT_EQ(list.itemKinds, (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(list.selectedIndex, -1);
    EXPECT_EQ(list.itemAlign, 1);
    EXPECT_EQ(list.titleAlign, 1);
    // Slots start with the pair -2, -2 and the list-wide pair with -1, -1, so an untouched slot
    // can be told from one that holds the list-wide values.
    EXPECT_EQ(list.itemSoftKeys, (std::vector<std::array<int32_t, 2>>(3, {-2, -2})));
    EXPECT_EQ(list.defaultSoftKeys, (std::array<int32_t, 2>{-1, -1}));
    EXPECT_EQ(list.titleFont, title);
    EXPECT_EQ(list.textFont, nullptr);  // no default text font: none set
    EXPECT_EQ(list.itemFont, font);
    EXPECT_EQ(list.itemFontHeight, FONT_HEIGHT);
    EXPECT_EQ(list.listStyle, 2);
    EXPECT_EQ(list.screenWidth, 800);
    EXPECT_EQ(list.screenHeight, 600);
    EXPECT_EQ(list.titleMarquee[1], 1);
    EXPECT_EQ(list.itemMarquee[1], 1);
    // The option and table arrays wait for an item that needs them.
    EXPECT_TRUE(list.optionCounts.empty());
    EXPECT_TRUE(list.tableColumnSpecs.empty());

    // Filling one slot sizes the option arrays for all 3 slots, so they can be indexed by any
    // valid item afterwards. The table arrays stay empty because a choice item does not use them.
    list.setChoiceItem(1, text(u"c"), std::nullopt, std::vector<MenuList::Text>{text(u"a")}, std::nullopt, 7);
    EXPECT_EQ(list.optionCounts.size(), 3u);
    EXPECT_EQ(list.optionTexts.size(), 3u);
    EXPECT_TRUE(list.tableColumnSpecs.empty());
}

// With zero slots, -1 is the answer for "no item" throughout. Selecting, stepping and key input
// must all cope with the empty per-slot arrays and leave no event behind.
TEST_F(ListItems, AListWithoutSlotsHasNoSoftKeysNorSelection) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 0, 0);
    EXPECT_EQ(list.itemCount, 0);
    EXPECT_TRUE(list.itemSoftKeys.empty());
    list.setBounds(0, 0, 100, 100);
    EXPECT_EQ(list.selectedIndex, -1);
    list.select(0);
    EXPECT_EQ(list.selectedIndex, -1);
    EXPECT_EQ(list.nextSelectable(0), -1);
    EXPECT_EQ(list.previousSelectable(-1), -1);
    list.keyEvent('8', 0);
    list.keyEvent('5', 0);
    EXPECT_EQ(list.getEvent(40), std::nullopt);
}

// Clearing the selected slot looks for a selectable item below it first, then upwards from it. In
// {0, 1, 0, 1} with slot 2 cleared, slot 3 is a label, slot 1 is a label, and slot 0 is taken. If
// nothing is found the index stays where it is, even though that slot's kind is now -1.
TEST_F(ListItems, ReplacingOrClearingTheSelectedItemMovesTheSelection) {
    struct Case {
        const char* what;
        std::vector<int32_t> kinds;
        int32_t selected, cleared, expected;
    };
    const Case cases[] = {
        {"to the next one", {0, 0, 0}, 1, 1, 2},
        {"the last one: to the nearest above, not the first", {0, 0, 0}, 2, 2, 1},
        {"past labels", {0, 1, 0, 1}, 2, 2, 0},
        {"the only selectable item keeps it", {1, 0, 1}, 1, 1, 1},
        {"nothing else selectable before or after", {1, 0}, 1, 1, 1},
        {"another item: no move", {0, 0, 0}, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuList list;
        list.initItems(MenuList::MODE_MENU, int32_t(c.kinds.size()), 0);
        for (int32_t i = 0; i < int32_t(c.kinds.size()); ++i)
            list.setItemImages(i, c.kinds[size_t(i)], text(u"x"), std::nullopt, i);
        // Written straight to the field, so that each case starts from exactly this index whatever
        // select() would make of it.
        list.selectedIndex = c.selected;
        list.clearItem(c.cleared);
        EXPECT_EQ(list.selectedIndex, c.expected);
        EXPECT_EQ(list.itemKinds[size_t(c.cleared)], -1);
    }

    // Replacing clears first: the old animation loses its set.
    MenuList list;
    fillPlain(list, 3);
    const auto old = boxPlayer({{4, 4}});
    list.setItemAnimation(1, MenuList::KIND_PLAIN, text(u"old"), old, 5);
    list.selectedIndex = 1;
    list.itemDisabled[1] = 1;
    list.itemSoftKeys[1] = {7, 8};
    list.setItemImages(1, MenuList::KIND_LABEL, text(u"new"), std::nullopt, 6);
    // The test still holds the player, which shows that clearing empties its set rather than just
    // dropping the list's reference. Code that shares a player with a list must expect this.
    EXPECT_FALSE(old->set.has_value());
    EXPECT_EQ(list.itemAnimations[1], nullptr);
    // The selection moved from 1 to 2 while the old item was being cleared, and filling the slot
    // again does not bring it back.
    EXPECT_EQ(list.selectedIndex, 2);
    EXPECT_EQ(list.itemTexts[1], text(u"new"));
    // What clearing keeps.
    EXPECT_EQ(list.itemDisabled[1], 1);
    EXPECT_EQ((list.itemSoftKeys[1]), (std::array<int32_t, 2>{7, 8}));
}

// Slot 0 gets the choice parts and slot 1 the table parts, so that one clearAll() has to release
// both kinds as well as the title.
TEST_F(ListItems, ClearingDropsEveryPartOfTheSlot) {
    MenuList list;
    list.initItems(MenuList::MODE_TEXT_PAGE, 2, 0);
    const auto option = boxPlayer({{4, 4}, {4, 4}});
    const auto item = boxPlayer({{4, 4}});
    list.setChoiceAnimation(0, text(u"c"), item, std::vector<MenuList::Text>{text(u"a")}, option, 1);
    EXPECT_EQ(list.optionCounts[0], 2);  // two animations beat one text
    list.setOptions(1, std::vector<int32_t>{-1}, std::vector<int32_t>{0}, std::vector<MenuList::Text>{text(u"t")});
    const auto cell = boxPlayer({{2, 2}});
    // The cell animations are put in by hand, since setOptions() above was given texts alone.
    list.tableCellAnimations[1] = std::vector<MenuList::Player>{cell};
    EXPECT_EQ(list.itemValues[1], -1);
    EXPECT_EQ(list.itemKinds[1], MenuList::KIND_TABLE_ROW);

    const auto title = boxPlayer({{8, 8}});
    list.setTitleAnimation(text(u"T"), title);
    list.clearAll();
    EXPECT_FALSE(item->set.has_value());
    EXPECT_FALSE(option->set.has_value());
    EXPECT_FALSE(cell->set.has_value());
    EXPECT_FALSE(title->set.has_value());
    EXPECT_EQ(list.itemKinds, (std::vector<int32_t>{-1, -1}));
    EXPECT_FALSE(list.optionTexts[0].has_value());
    EXPECT_FALSE(list.tableColumnSpecs[1].has_value());
    EXPECT_FALSE(list.tableCellTexts[1].has_value());
    EXPECT_FALSE(list.tableCellAnimations[1].has_value());
    // A released title still lays out and paints.
    list.setBounds(0, 0, 100, 100);
    // The result is ignored: what matters is that layout and this call get through with a title
    // whose player has lost its set.
    list.getEvent(40);
}

TEST_F(ListItems, ASlotOutsideTheListDoesNothingAndIsLoggedOnce) {
    MenuList list;
    fillPlain(list, 2);
    // Capture starts after the list is filled, so the log holds just what the five bad calls
    // write. They use the indices 2, -1, 5, 9 and 2, and the single line names the first.
    testsupport::LogCapture log;
    list.setItemImages(2, MenuList::KIND_PLAIN, text(u"x"), std::nullopt, 1);
    list.setRangeItem(-1, text(u"x"), nullptr, 0, 3, 1);
    list.setChoiceItem(5, text(u"x"), std::nullopt, std::nullopt, std::nullopt, 1);
    list.setOptions(9, std::nullopt, std::nullopt, std::nullopt);
    list.clearItem(2);
    const std::string out = log.take();
    EXPECT_EQ(out, "[EMU MenuList: item 2 outside the 2 slots]\n");
    EXPECT_EQ(list.itemKinds, (std::vector<int32_t>{0, 0}));
    // The refused choice, range and option calls return before they size the option arrays.
    EXPECT_TRUE(list.optionCounts.empty());
}

TEST_F(ListItems, OptionCountsAndTheRangeBar) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 3, 0);
    // Three texts against two images give 3 options: the longer of the two lists sets the count,
    // so an option may lack an image.
    list.setChoiceItem(0, text(u"c"), std::nullopt, std::vector<MenuList::Text>{text(u"a"), text(u"b"), text(u"c")},
                       std::vector<MenuList::ImageRef>{solidImage(2, 2, 0), nullptr}, 1);
    EXPECT_EQ(list.optionCounts[0], 3);
    EXPECT_EQ(list.currentOptions[0], 0);
    list.setChoiceItem(1, text(u"c"), std::nullopt, std::nullopt, std::nullopt, 1);
    EXPECT_EQ(list.optionCounts[1], 0);
    // No pack holds the steps here: the range item works without them.
    testsupport::LogCapture log;
    // A range up to 5 counts both ends, 0 to 5, hence 6 options, and the current option is the
    // value 2 itself.
    list.setRangeItem(2, text(u"r"), nullptr, 2, 5, 1);
    EXPECT_EQ(list.optionCounts[2], 6);
    EXPECT_EQ(list.currentOptions[2], 2);
    EXPECT_EQ(list.rangeBar, nullptr);
    EXPECT_NE(log.take().find("MenuList: no range steps"), std::string::npos);
}

TEST_F(ListItems, TitlesAndArrows) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 1, 0);
    list.setTitleImage(std::nullopt, nullptr, 1);
    EXPECT_FALSE(list.hasTitle);
    const auto anim = boxPlayer({{4, 4}});
    list.setTitleAnimation(std::nullopt, anim);
    EXPECT_TRUE(list.hasTitle);
    // initItems() passed 0 and setTitleAnimation() takes no alignment, so this 1 was stored by the
    // setTitleImage() call above, although that call produced no title.
    EXPECT_EQ(list.titleAlign, 1);
    list.setTitleImage(std::nullopt, solidImage(3, 3, 0), 0);
    EXPECT_TRUE(list.hasTitle);
    EXPECT_EQ(list.titleAnimation, anim);  // kept
    EXPECT_EQ(list.titleAlign, 0);

    // Arrow heights only grow, over every animation of both calls.
    const auto up1 = boxPlayer({{8, 10}, {8, 20}});
    const auto down1 = boxPlayer({{8, 5}});
    list.setCursors(up1, down1);
    // The height is the tallest animation plus 2: 20 + 2 for up, 5 + 2 for down.
    EXPECT_EQ(list.upArrowHeight, 22);
    EXPECT_EQ(list.downArrowHeight, 7);
    EXPECT_EQ(up1->getAnimationIndex(), 1);  // left on its last animation
    // Up would need 15 + 2 = 17, below the 22 already reached, so it stays. Down needs 30 + 2 = 32
    // and grows from 7.
    list.setCursors(boxPlayer({{8, 15}}), boxPlayer({{8, 30}, {8, 2}}));
    EXPECT_EQ(list.upArrowHeight, 22);
    EXPECT_EQ(list.downArrowHeight, 32);
    list.setCursors(nullptr, nullptr);
    EXPECT_EQ(list.upArrowHeight, 22);
}

TEST_F(ListStyles, StyleTable) {
    constexpr int32_t K = 0x123456;  // a colour the style leaves
    constexpr int32_t G = -1;        // the green set
    // KEEP expects the value the flag had before setStyle(). SET_WITHOUT_CLOCK expects true when
    // there is no backdrop clock and the earlier value when there is one.
    enum Flag { CLEAR = 0, SET = 1, KEEP = 2, SET_WITHOUT_CLOCK = 3 };
    struct Case {
        int32_t style;
        int32_t bodyTop, bodyBottom, titleTop, highlight;
        Flag bodyFilled, framed, titleFilled, keepArrows;
        int32_t stored;
    };
    const Case cases[] = {
        {1, 0xFFFFFF, 0xFFFFFF, K, 0xEFEF63, SET, CLEAR, CLEAR, SET, 1},
        {2, K, K, K, 0xEFEF63, CLEAR, CLEAR, KEEP, CLEAR, 2},
        {8, K, K, K, 0xEFEF63, CLEAR, CLEAR, KEEP, CLEAR, 8},
        {3, G, G, G, G, SET, CLEAR, SET, SET, 3},
        {11, G, G, G, G, SET, CLEAR, SET, SET, 3},
        {4, G, G, G, G, SET, SET_WITHOUT_CLOCK, CLEAR, CLEAR, 4},
        {5, G, G, G, G, SET, SET_WITHOUT_CLOCK, CLEAR, CLEAR, 5},
        {9, G, G, G, G, SET, SET_WITHOUT_CLOCK, CLEAR, CLEAR, 9},
        {12, G, G, G, G, SET, SET_WITHOUT_CLOCK, CLEAR, CLEAR, 12},
        {15, G, G, G, G, SET, SET_WITHOUT_CLOCK, CLEAR, CLEAR, 15},
        {10, K, K, K, 0xFFFFFF, CLEAR, CLEAR, KEEP, SET, 10},
        {16, G, G, G, G, SET, SET_WITHOUT_CLOCK, SET, CLEAR, 16},
        {6, K, K, K, K, KEEP, KEEP, KEEP, KEEP, 6},
        {0, K, K, K, K, KEEP, KEEP, KEEP, KEEP, 0},
    };
    // Each style runs from both flag states, since a flag the style leaves alone looks the same as
    // one it sets or clears if only one starting value is tried.
    for (const Case& c : cases) {
        for (bool flags : {false, true}) {
            for (bool clock : {false, true}) {
                SCOPED_TRACE("style " + std::to_string(c.style) + (flags ? " from set flags" : " from clear flags") +
                             (clock ? " with a backdrop clock" : ""));
                MenuList list;
                list.initItems(MenuList::MODE_MENU, 1, 0);
                if (clock) list.backdropClock = std::make_shared<kit::ValueHolder>();
                list.bodyTopColour = list.bodyBottomColour = list.titleTopColour = list.titleBottomColour = K;
                list.highlightColour = K;
                list.bodyFilled = list.framed = list.titleFilled = list.keepArrows = flags;
                list.setStyle(c.style);
                auto colour = [](int32_t v, int32_t green) { return v == G ? green : v; };
                EXPECT_EQ(list.bodyTopColour, colour(c.bodyTop, 0xCCFFCC));
                EXPECT_EQ(list.bodyBottomColour, colour(c.bodyBottom, 0x99FF99));
                EXPECT_EQ(list.titleTopColour, colour(c.titleTop, 0xEFEF63));
                // The table has no column for this colour: it changes together with the title's
                // top colour, so G there stands for both.
                EXPECT_EQ(list.titleBottomColour, c.titleTop == G ? 0x9999FF : K);
                EXPECT_EQ(list.highlightColour, colour(c.highlight, 0xEFEF63));
                auto flag = [&](Flag f) {
                    if (f == KEEP) return flags;
                    if (f == SET_WITHOUT_CLOCK) return clock ? flags : true;
                    return f == SET;
                };
                EXPECT_EQ(list.bodyFilled, flag(c.bodyFilled));
                EXPECT_EQ(list.framed, flag(c.framed));
                EXPECT_EQ(list.titleFilled, flag(c.titleFilled));
                EXPECT_EQ(list.keepArrows, flag(c.keepArrows));
                EXPECT_EQ(list.listStyle, c.stored);
                // Margins follow the framed flag as setStyle() leaves it. Style 6 keeps the flag,
                // so it gives 1 and 1 from set flags but 6 and 8 from clear ones. Style 12 gives 1
                // and 1 even when a clock leaves framed false, and style 10 has its own side
                // margin of 160.
                const bool narrow = list.framed || c.style == 12;
                EXPECT_EQ(list.sideMargin, c.style == 10 ? 160 : narrow ? 1 : 6);
                EXPECT_EQ(list.topMargin, narrow ? 1 : 8);
                // Style 9 on the backdrop brings an empty title of its own.
                EXPECT_EQ(list.hasTitle, c.style == 9 && clock);
                if (list.hasTitle) {
                    EXPECT_EQ(list.titleText, text(u""));
                }
            }
        }
    }
}

}  // namespace
}  // namespace frontendtest
