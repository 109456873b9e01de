/*
 * Checks the geometry MenuList computes for menus, text pages, tables, carousels and option
 * widgets, with numbers worked out from a font of fixed size. A test fills a list, then either
 * measures it or gives it final bounds with setBounds(), and compares cells, margins and viewport.
 * The two passes differ: measuring reports natural sizes and keeps the texts, while the final pass
 * stretches some cells to the available width and drops texts once their wrapped lines are stored.
 * Measuring therefore comes before setBounds() where a test uses both on fresh texts.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ListFixture.h"

namespace frontendtest {
namespace {

using ListLayout = ListTest;
using Cell = std::array<int32_t, 4>;

// itemCells is one flat array with four numbers an item: x, y, width and height. Item 2, for
// example, is read from 8 to 11. The index must be a laid-out item, as nothing here checks it.
Cell cellOf(const MenuList& list, int32_t i) {
    const size_t s = size_t(4 * i);
    return {list.itemCells[s], list.itemCells[s + 1], list.itemCells[s + 2], list.itemCells[s + 3]};
}

// Needs initItems() first. Fewer texts than slots leave the remaining slots empty, which the first
// test below uses for its slot 3.
void plainItems(MenuList& list, const std::vector<std::u16string>& texts, int32_t kind = MenuList::KIND_PLAIN) {
    for (int32_t i = 0; i < int32_t(texts.size()); ++i)
        list.setItemImages(i, kind, texts[size_t(i)], std::nullopt, i);
}

// Pixel font: 9 high, 6 a character; menu rows 17 (9 + 8).
TEST_F(ListLayout, MenuCellsViewportAndSelection) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 4, 0);
    plainItems(list, {u"Play", u"Options", u"Quit"});
    list.setItemImages(0, MenuList::KIND_LABEL, text(u"Play"), std::nullopt, 0);  // a label first
    list.setBounds(0, 0, 200, 300);

    EXPECT_EQ(list.innerWidth, 200);
    EXPECT_EQ(list.contentLeft, 6);
    EXPECT_EQ(list.contentWidth, 188);
    EXPECT_EQ(list.contentTop, 8);
    EXPECT_EQ(list.lineHeight, 17);
    // Text columns: widest + 8; the empty slot is 0 high.
    EXPECT_EQ(cellOf(list, 0), (Cell{0, 0, 32, 17}));
    // "Options" is 7 x 6 + 8 = 50 wide, and y advances by the 17 of the row above.
    EXPECT_EQ(cellOf(list, 1), (Cell{0, 17, 50, 17}));
    EXPECT_EQ(cellOf(list, 2), (Cell{0, 34, 32, 17}));
    EXPECT_EQ(cellOf(list, 3), (Cell{0, 51, 8, 0}));
    EXPECT_EQ(list.contentHeight, 51);
    EXPECT_EQ(list.viewportHeight, 300 - 8 - 8);
    EXPECT_EQ(list.pageLines, 284 / 17);
    // With item 0 not selectable a fresh list lands on its last selectable
    // item.
    EXPECT_EQ(list.selectedIndex, 2);
    EXPECT_EQ(list.paintedX, 0);  // setBounds' own
    // setBounds() leaves its own position in the painted fields, so layout() is called directly to
    // show that it resets them. This is also a second final pass, and the lines checked below
    // survive it although the texts are gone.
    list.layout(200, 300, false);
    EXPECT_EQ(list.paintedX, MenuList::NOT_PAINTED);
    EXPECT_EQ(list.paintedY, MenuList::NOT_PAINTED);
    EXPECT_EQ(list.itemTexts[1], std::nullopt);  // dropped, lines kept
    EXPECT_EQ(list.itemLines[1], (MenuList::Lines{u"Options"}));
    EXPECT_EQ(list.maxLineCount, 1);

    MenuList centred;
    centred.initItems(MenuList::MODE_MENU, 2, 1);
    plainItems(centred, {u"ab", u"abcdef"});
    centred.setBounds(0, 0, 200, 300);
    // Cells are centred by their own width in the 188 of content: 2 x 6 + 8 = 20 starts at 84, and
    // 6 x 6 + 8 = 44 at 72.
    EXPECT_EQ(cellOf(centred, 0)[0], (188 - 20) / 2);
    EXPECT_EQ(cellOf(centred, 1)[0], (188 - 44) / 2);
    EXPECT_EQ(centred.selectedIndex, 0);
}

TEST_F(ListLayout, MeasuringKeepsTheTexts) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 3, 0);
    plainItems(list, {u"Play", u"Options", u"Quit"});
    EXPECT_EQ(list.measureWidth(800), 12 + 50);
    EXPECT_EQ(list.measureHeight(200, 300), 51 + 16);
    // A height of 45 leaves 45 - 16 = 29 for items. One row of 17 fits and a second does not, so
    // the answer is 33 rather than 45.
    EXPECT_EQ(list.measureHeight(200, 45), 17 + 16);  // whole rows of the 29 visible
    EXPECT_EQ(list.itemTexts[1], text(u"Options"));
    // The list is given exactly its measured size, 62 by 67. The viewport is then 67 - 16 = 51,
    // the same as the content, so no arrow rows take space away.
    list.setBounds(0, 0, list.measureWidth(800), list.measureHeight(800, 600));
    EXPECT_EQ(list.contentHeight, 51);
    EXPECT_EQ(list.viewportHeight, 51);
}

// The one item needs far less width than the title, so the title alone decides each result.
TEST_F(ListLayout, MeasureWidthOfAWideTitle) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 1, 0);
    plainItems(list, {u"A"});
    list.setTitleImage(text(u"A very wide title"), solidImage(16, 12, 0xFF0000), 0);
    // Image cell 16 + 8, text box 17 x 6 + 8.
    EXPECT_EQ(list.measureWidth(800), 24 + 110);
    // The image, 12 high, is taller than the 9 of the font and sets the title's height.
    EXPECT_EQ(list.titleHeight, 12 + 8);
    list.setStyle(4);  // framed
    EXPECT_EQ(list.measureWidth(800), 24 + 110 + 8);
    // A narrow list: the text box shrinks to what is left.
    EXPECT_EQ(list.measureWidth(100), 24 + (92 - 24 - 8) + 8 + 8);
}

TEST_F(ListLayout, ArrowRowsWhenTheItemsOverflowOrAreKept) {
    const auto up = boxPlayer({{10, 6}, {10, 10}});
    const auto down = boxPlayer({{10, 8}});
    struct Case {
        const char* what;
        int32_t style, items, height;
        bool arrows;
    };
    // The two middle cases sit on either side of the limit. A height of 88 leaves 50 between the
    // arrow rows, one short of 3 x 17 = 51, so the arrows are dropped. At 89 the 51 is reached and
    // they stay, even with 2 items.
    const Case cases[] = {
        {"everything fits", 2, 3, 300, false},
        {"fits, but kept (style 3)", 3, 3, 300, true},
        {"kept only when 3 rows fit beside them", 3, 3, 8 + 12 + 50 + 10 + 8, false},
        {"3 rows fit", 3, 2, 8 + 12 + 51 + 10 + 8, true},
        {"overflow", 2, 20, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuList list;
        list.initItems(MenuList::MODE_MENU, c.items, 0);
        list.setStyle(c.style);
        for (int32_t i = 0; i < c.items; ++i)
            list.setItemImages(i, MenuList::KIND_PLAIN, text(u"item"), std::nullopt, i);
        list.setCursors(up, down);
        list.setBounds(0, 0, 200, c.height);
        EXPECT_EQ(list.upArrowHeight, 12);
        EXPECT_EQ(list.downArrowHeight, 10);
        // The lower edge is capped at the screen height of 600, then the top margin and the up
        // arrow row come off. For a height of 300 this is 282 - 20 = 262.
        const int32_t withArrows = std::min(600, c.height - 8 - 10) - 8 - 12;
        if (c.arrows) {
            EXPECT_EQ(list.contentTop, 8 + 12);
            EXPECT_EQ(list.viewportHeight, withArrows);
            EXPECT_EQ(list.arrowX, 100);
            // Arrows are placed by the middle of their row: half of 12 below the top margin, and
            // half of 10 below the end of the viewport.
            EXPECT_EQ(list.upArrowY, 8 + 6);
            EXPECT_EQ(list.downArrowY, 8 + 12 + withArrows + 5);
        } else {
            EXPECT_EQ(list.contentTop, 8);
            EXPECT_EQ(list.viewportHeight, c.height - 16);
        }
        EXPECT_EQ(list.pageLines, list.viewportHeight / 17);
    }
}

TEST_F(ListLayout, DefaultArrowsAndNoArrowsAtAll) {
    // This list has to be laid out before the class-wide default arrows are set below, or it would
    // no longer show the case without arrows.
    MenuList bare;
    bare.initItems(MenuList::MODE_MENU, 30, 0);
    plainItems(bare, std::vector<std::u16string>(30, u"x"));
    bare.setBounds(0, 0, 100, 100);  // overflows: arrow rows of 0
    EXPECT_EQ(bare.contentTop, 8);
    EXPECT_EQ(bare.upArrow, nullptr);

    MenuList::defaultUpArrow = boxPlayer({{6, 4}});
    MenuList::defaultDownArrow = boxPlayer({{6, 5}});
    MenuList::defaultLeftArrow = boxPlayer({{4, 6}});
    MenuList::defaultRightArrow = boxPlayer({{4, 6}});
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 30, 0);
    plainItems(list, std::vector<std::u16string>(30, u"x"));
    list.setBounds(0, 0, 100, 100);
    EXPECT_EQ(list.upArrow, MenuList::defaultUpArrow);
    EXPECT_EQ(list.rightArrow, MenuList::defaultRightArrow);
    // The default arrows are 4 and 5 high, so their rows are 6 and 7. The viewport becomes 85 - 14
    // = 71.
    EXPECT_EQ(list.contentTop, 8 + 6);
    EXPECT_EQ(list.viewportHeight, std::min(600, 100 - 8 - 7) - 8 - 6);
}

// Text rows: 9 + 4 = 13.
TEST_F(ListLayout, TextPageRowsIconsAndCentring) {
    MenuList list;
    list.initItems(MenuList::MODE_TEXT_PAGE, 3, 0);
    list.setItemImages(0, MenuList::KIND_LABEL, text(u"Hello world"), std::vector<MenuList::ImageRef>{solidImage(20, 20, 0)},
                       0);
    list.setItemImages(1, MenuList::KIND_LABEL, text(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh"), std::nullopt, 1);
    list.setItemImages(2, MenuList::KIND_LABEL, text(u"end"), std::nullopt, 2);
    list.setBounds(0, 0, 200, 100);

    // The icon: column 28, a span of two rows, and those lines indented.
    EXPECT_EQ(list.iconColumnWidths[0], 28);
    // An icon 20 high needs two rows of 13. The cell itself stays 20 high, but the next one starts
    // at 26, the following whole row.
    EXPECT_EQ(list.iconLineSpans[0], 2);
    EXPECT_EQ(cellOf(list, 0), (Cell{0, 0, 28 + 66 + 8, 20}));
    // 180 pixels: 30 characters a line.
    EXPECT_EQ(list.itemLines[1], (MenuList::Lines{u"aaaa bbbb cccc dddd eeee ffff", u"gggg hhhh"}));
    // Cells start on whole rows.
    EXPECT_EQ(cellOf(list, 1), (Cell{0, 26, 29 * 6 + 8, 26}));
    EXPECT_EQ(cellOf(list, 2), (Cell{0, 52, 3 * 6 + 8, 13}));
    EXPECT_EQ(list.contentHeight, 65);
    EXPECT_EQ(list.maxLineCount, 2);
    // Viewport 100 - 16 - 8 = 76: five whole rows, half the rest above.
    EXPECT_EQ(list.viewportHeight, 65);
    EXPECT_EQ(list.contentTop, 8 + 4 + 11 / 2);
    EXPECT_EQ(list.selectedIndex, -1);

    // Measuring: the viewport is not cut to rows.
    MenuList measured;
    measured.initItems(MenuList::MODE_TEXT_PAGE, 1, 0);
    measured.setItemImages(0, MenuList::KIND_LABEL, text(u"x"), std::nullopt, 0);
    // One row of 13 plus the 24 that margins and page padding take from the height.
    EXPECT_EQ(measured.measureHeight(200, 100), 13 + (100 - 76));
    EXPECT_EQ(measured.viewportHeight, 76);
}

TEST_F(ListLayout, TablesOfNaturalAndPercentageColumns) {
    MenuList list;
    list.initItems(MenuList::MODE_TEXT_PAGE, 3, 0);
    using Texts = std::vector<MenuList::Text>;
    // Texts fill the table row by row, so four texts in two columns make two rows, and cell 1 is
    // row 0, column 1. A spec of -1 takes the column's natural width, and 100 is a percentage of
    // what the columns before it leave.
    list.setOptions(0, std::vector<int32_t>{-1, 100}, std::vector<int32_t>{0, 0},
                    Texts{text(u"Name"), text(u"A long description of the item"), text(u"X"), text(u"Y")});
    // Guarded: no columns, and a 0-percent column.
    list.setOptions(1, std::vector<int32_t>{}, std::nullopt, Texts{text(u"a"), text(u"b")});
    list.setOptions(2, std::vector<int32_t>{-1, 0, 100}, std::nullopt, Texts{text(u"a"), text(u"bb"), text(u"ccc")});

    const int32_t width = list.measureWidth(200);
    // Measured: column 0 takes its widest cell + 4, column 1 its widest
    // line + 4 once wrapped at 180 - 28 - 4 = 148 pixels (24 characters).
    EXPECT_EQ(*list.tableCellLines[0]->at(1), (MenuList::Lines{u"A long description of", u"the item"}));
    EXPECT_EQ(*list.tableColumnWidths[0], (std::vector<int32_t>{28, 21 * 6 + 4}));
    EXPECT_EQ(cellOf(list, 0)[2], 28 + 130 + 8);
    // Row 0 is as high as its tallest cell, two lines of 13, and the cell's 39 is the sum of both
    // rows.
    EXPECT_EQ(*list.tableRowHeights[0], (std::vector<int32_t>{26, 13}));
    EXPECT_EQ(cellOf(list, 0)[3], 39);
    EXPECT_EQ(*list.tableRowHeights[1], (std::vector<int32_t>{4, 4}));
    // "a" is 6 + 4 wide and "ccc" 18 + 4. The 0-percent column gets no width, yet the column after
    // it is still laid out.
    EXPECT_EQ(*list.tableColumnWidths[2], (std::vector<int32_t>{10, 0, 22}));
    EXPECT_EQ(width, 12 + 166);

    list.setBounds(0, 0, 200, 200);
    // Final: the available width; the second column takes the rest.
    EXPECT_EQ(*list.tableColumnWidths[0], (std::vector<int32_t>{28, 180 - 28}));
    // The columns now fill 28 + 152 = 180, and the usual 8 is added for the cell.
    EXPECT_EQ(cellOf(list, 0)[2], 188);
    EXPECT_FALSE(list.tableCellTexts[0].has_value());
    EXPECT_EQ(*list.tableColumnWidths[2], (std::vector<int32_t>{10, 0, 170}));
    // A second final layout keeps the lines of the dropped texts.
    list.setBounds(0, 0, 200, 200);
    EXPECT_EQ(*list.tableCellLines[0]->at(0), (MenuList::Lines{u"Name"}));
    EXPECT_EQ(*list.tableRowHeights[0], (std::vector<int32_t>{26, 13}));
}

TEST_F(ListLayout, CarouselCellsFromItemZerosSecondAnimation) {
    MenuList list;
    list.initItems(MenuList::MODE_CAROUSEL, 2, 0);
    // Animation 1 differs in size from its neighbours, so cells of 50 by 44 can have come from
    // nowhere else.
    const auto first = boxPlayer({{40, 30}, {50, 44}, {40, 30}});
    list.setItemAnimation(0, MenuList::KIND_PLAIN, text(u"One"), first, 0);
    list.setItemAnimation(1, MenuList::KIND_PLAIN, text(u"Two"), boxPlayer({{40, 30}}), 1);
    list.setBounds(0, 0, 300, 200);
    EXPECT_EQ(list.carouselCellWidth, 50);
    EXPECT_EQ(list.carouselCellHeight, 44);
    // Measuring switches the shared player to animation 1 and leaves it there.
    EXPECT_EQ(first->getAnimationIndex(), 1);
    EXPECT_EQ(list.selectedIndex, 0);

    // Left open: no animation 1 on item 0, or none at all: cells of 0.
    MenuList flat;
    flat.initItems(MenuList::MODE_CAROUSEL, 2, 0);
    flat.setItemAnimation(0, MenuList::KIND_PLAIN, text(u"One"), boxPlayer({{40, 30}}), 0);
    flat.setBounds(0, 0, 300, 200);
    EXPECT_EQ(flat.carouselCellWidth, 0);
    EXPECT_EQ(flat.carouselCellHeight, 0);
    flat.setItemImages(0, MenuList::KIND_PLAIN, text(u"One"), std::nullopt, 0);
    flat.setBounds(0, 0, 300, 200);
    EXPECT_EQ(flat.carouselCellWidth, 0);
}

TEST_F(ListLayout, MenuWidgetsAndTheirColumns) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 3, 0);
    list.setChoiceItem(0, text(u"Sound"), std::nullopt, std::vector<MenuList::Text>{text(u"On"), text(u"Off")},
                       std::vector<MenuList::ImageRef>{solidImage(10, 30, 0), solidImage(14, 8, 0)}, 0);
    list.setRangeItem(1, text(u"Volume"), nullptr, 2, 5, 1);
    list.setItemImages(2, MenuList::KIND_PLAIN, text(u"Back"), std::vector<MenuList::ImageRef>{solidImage(12, 6, 0)}, 2);
    list.setBounds(0, 0, 300, 300);
    // Icon column: the widest icon + 8; rows: the tallest option image + 8.
    EXPECT_EQ(list.lineHeight, 38);
    EXPECT_EQ(list.optionImageWidths[0], 14 + 8);
    EXPECT_EQ(list.optionTextWidths[0], 18 + 8);
    // The range 0 to 5 has 6 values at 7 pixels each, kept in the image column. Its text column
    // stays 0.
    EXPECT_EQ(list.optionImageWidths[1], 42);
    EXPECT_EQ(list.optionTextWidths[1], 0);
    EXPECT_EQ(list.iconColumnWidths[2], 20);
    // Final: widgets take the whole width.
    EXPECT_EQ(cellOf(list, 0)[2], list.contentWidth);
    EXPECT_EQ(cellOf(list, 1)[2], list.contentWidth);
    // The plain item keeps its natural width: icon column 20, "Back" 24, and 8.
    EXPECT_EQ(cellOf(list, 2)[2], 20 + 24 + 8);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(cellOf(list, i)[3], 38);
    // Measured, a range with steps is as wide as the bar its painter draws
    // (the first step stands RANGE_BAR_LEAD left of the values' 7 pixels
    // each) beside its text; without steps to show, the values alone.
    list.layout(300, 300, true);
    // The 20 is the icon column, which indents the range item's text too although it has no icon
    // of its own.
    EXPECT_EQ(cellOf(list, 1)[2], 20 + 42 + MenuList::RANGE_BAR_LEAD + 36 + 8);
    list.setRangeItem(1, text(u"Volume"), nullptr, 0, 0, 1);
    list.layout(300, 300, true);
    // A range from 0 to 0 has one value, so 7 pixels stand in place of the 42 and the lead.
    EXPECT_EQ(cellOf(list, 1)[2], 20 + 7 + 36 + 8);

    // Left open: widgets in a text page or a carousel have their columns.
    for (int32_t mode : {MenuList::MODE_TEXT_PAGE, MenuList::MODE_CAROUSEL}) {
        MenuList other;
        other.initItems(mode, 2, 0);
        other.setChoiceItem(0, text(u"c"), std::nullopt, std::vector<MenuList::Text>{text(u"On")}, std::nullopt, 0);
        other.setRangeItem(1, text(u"r"), nullptr, 1, 3, 1);
        other.setBounds(0, 0, 300, 300);
        EXPECT_EQ(other.optionTextWidths[0], 12 + 8);
        // Values 0 to 3 make 4 x 7 = 28, the same rule as in a menu.
        EXPECT_EQ(other.optionImageWidths[1], 28);
    }
}

}  // namespace
}  // namespace frontendtest
