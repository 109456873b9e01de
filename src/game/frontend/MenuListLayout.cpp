/*
 * Turns the item data of a list into pixel geometry: the title box, icon, text and widget columns,
 * table grids and a cell for each item. layout drives the work: it sizes the title, surveys the
 * items, has layoutItem or layoutTableRow compute widths and heights, and lets placeCells turn
 * these into positions. measureWidth and measureHeight make trial runs; setBounds makes the final
 * one, which alone releases source texts, widens widget cells and settles the selection. Trial and
 * final runs write the same fields, so a list that was measured needs setBounds again before it is
 * painted.
 */
#include <algorithm>
#include <limits>

#include "game/frontend/MenuList.h"
#include "game/frontend/MenuListShared.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/BitmapFont.h"
#include "lang/Lang.h"
#include "profile/lcdui/Image.h"

namespace frontend {

using lang::wadd;
using lang::wmul;
using lang::wsub;
using listdetail::animationCount;
using listdetail::animationHeight;
using listdetail::animationWidth;
using listdetail::fontHeight;
using listdetail::hasAnimation;
using listdetail::imageHeight;
using listdetail::imageWidth;
using listdetail::textWidth;

namespace {

// In tableColumnSpecs this value marks a column as wide as its content; other values are
// percentages of the width that the natural columns leave over.
constexpr int32_t NATURAL_COLUMN = -1;

// A sum out of range sticks to the nearest int32_t limit instead of wrapping to the other sign, so
// an overlarge height still compares as large.
int32_t toInt(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Every animation of the set made current in turn (looping), measured by
// f; the player is left on its last animation.
template <class F>
void forEachAnimation(const MenuList::Player& p, F f) {
    // A player measures only its current animation, so each one must be set before its size is
    // read. A caller that needs a certain animation afterwards has to set it again, as layout does
    // for the carousel.
    for (int32_t k = 0; k < animationCount(p); ++k) {
        if (!hasAnimation(p, k)) continue;
        p->setAnimation(k, -1, false);
        f(animationWidth(p), animationHeight(p));
    }
}

// Null stands both for an index past the end and for an empty slot, so callers need a single test.
// The pointer leads into the list's own storage and goes stale once that slot is reset or
// replaced.
template <class T>
const std::vector<T>* entry(const std::vector<std::optional<std::vector<T>>>& a, size_t i) {
    return i < a.size() && a[i] ? &*a[i] : nullptr;
}

// Accepts the null that entry returns, so the arrays of a table row may be absent or shorter than
// its cell count.
template <class T>
const T* cellOf(const std::vector<T>* cells, size_t c) {
    return cells && c < cells->size() ? &(*cells)[c] : nullptr;
}

// These kinds have a control at the right edge of their cell, which is why a final layout gives
// them the full content width.
bool isWidget(int32_t kind) { return kind == MenuList::KIND_RANGE || kind == MenuList::KIND_CHOICE; }

}  // namespace

// Two limits apply, the bottom of the list and that of the screen, and the nearer one wins. With
// listY 0, innerHeight 200, screenHeight 320, topMargin 4, top 20 and arrows 10 high, the height
// without arrows is min(176, 300) = 176, and with them min(320, 186) - 20 - 10 = 156.
MenuList::Visible MenuList::visibleHeights(int32_t top) const {
    // Wide sums: a measuring layout may run with an unbounded height.
    const int64_t bottom = int64_t(listY) + innerHeight;
    const int64_t without = std::min(bottom - top - topMargin, int64_t(screenHeight) - top);
    const int64_t with =
        std::min<int64_t>(screenHeight, bottom - topMargin - downArrowHeight) - top - upArrowHeight;
    return {toInt(without), toInt(with)};
}

// The order matters: the title gives the top edge, the survey gives the icon column and lineHeight
// that layoutItem reads, and placeCells needs finished widths and heights. The call may be
// repeated; an item whose text an earlier final layout released keeps the lines made then.
void MenuList::layout(int32_t width, int32_t height, bool measuring) {
    // The frame takes 4 pixels on each side, hence 8 from both dimensions; paintAt moves its
    // origin inward by the same 4.
    const int32_t frame = framed ? 8 : 0;
    innerWidth = wsub(width, frame);
    innerHeight = wsub(height, frame);
    contentLeft = sideMargin;
    contentWidth = wsub(innerWidth, wmul(2, sideMargin));

    // One missing vertical arrow is enough to hand both defaults to setCursors, while for the side
    // arrows only the left one is tested.
    if (!upArrow || !downArrow) setCursors(defaultUpArrow, defaultDownArrow);
    if (!leftArrow) setSideCursors(defaultLeftArrow, defaultRightArrow);

    // Title.
    const bool insetTitle = listStyle == 9 || listStyle == 12 || listStyle == 13;
    if (hasTitle) {
        int32_t imageW = 0, imageH = 0;
        if (titleImage) {
            imageW = titleImage->getWidth() + 8;
            imageH = titleImage->getHeight();
        } else if (titleAnimation) {
            imageW = animationWidth(titleAnimation) + 8;
            imageH = animationHeight(titleAnimation);
        }
        titleImageWidth = imageW;
        titleHeight = std::max(imageH, titleFontHeight) + 8;
        // An eighth of the width stays free in these styles: at innerWidth 240 the inset is 30,
        // the text box is 210 wide and titleX, without centring, is 15.
        const int32_t inset = insetTitle ? innerWidth >> 3 : 0;
        const int32_t available = innerWidth - inset;
        if (titleText) {
            titleLines = Lines{*titleText};
            // After a final layout only titleLines remains; a later layout finds no titleText and
            // measures the kept lines again.
            if (!measuring) titleText.reset();
        }
        if (titleLines) {
            int32_t widest = 0;
            for (const lang::String16& line : *titleLines) widest = std::max(widest, textWidth(titleFont, line));
            // The 8 pixels are 4 of padding on each side of the text. With 240 available and an
            // image column of 32, the text gets at most 200 + 8, so both columns fill the 240
            // exactly. A longer line is clipped and scrolled by paintItemText.
            titleTextWidth = insetTitle ? available : std::min(widest, available - titleImageWidth - 8) + 8;
        } else {
            titleTextWidth = 0;
        }
        if (titleAlign & 1)
            titleX = (available - titleImageWidth - titleTextWidth) >> 1;
        else
            titleX = insetTitle ? inset / 2 : 0;
    } else {
        titleHeight = 0;
        titleImageWidth = titleTextWidth = titleX = 0;
    }

    const int32_t top = hasTitle ? titleHeight : topMargin;
    contentTop = top;
    const Visible visible = visibleHeights(top);

    // Survey: one icon column and row height for a whole menu.
    const size_t n = size_t(itemCount);
    const bool menu = listMode == MODE_MENU;
    int32_t iconW = 0, iconH = 0;
    bool tables = false;
    for (size_t i = 0; i < n; ++i) {
        const int32_t kind = itemKinds[i];
        if (kind == KIND_TABLE_ROW) tables = true;
        // Only a menu shares its icon column; in other modes this loop just looks for table rows,
        // and layoutItem sizes icons item by item.
        if (!menu) continue;
        auto raise = [&](int32_t w, int32_t h) {
            iconW = std::max(iconW, w + 8);
            iconH = std::max(iconH, h + 8);
        };
        if (itemIcons[i])
            for (const ImageRef& icon : *itemIcons[i])
                if (icon) raise(icon->getWidth(), icon->getHeight());
        forEachAnimation(itemAnimations[i], raise);
        // Option images count for the row height only, because they stand in a column of their own
        // that layoutItem sizes.
        if (kind == KIND_CHOICE) {
            if (const auto* images = entry(optionImages, i))
                for (const ImageRef& image : *images)
                    if (image) iconH = std::max(iconH, image->getHeight() + 8);
            if (i < optionAnimations.size())
                forEachAnimation(optionAnimations[i], [&](int32_t, int32_t h) { iconH = std::max(iconH, h + 8); });
        }
    }

    // Each item has four values: x, y, width and height. layoutItem and layoutTableRow fill the
    // last two, placeCells the first two.
    itemCells.assign(4 * n, 0);
    iconColumnWidths.assign(n, 0);
    textColumnWidths.assign(n, 0);
    iconLineSpans.assign(n, 0);
    // Left open: the widget columns exist in every mode, so that a choice or
    // range item outside a menu has them too.
    optionImageWidths.assign(n, 0);
    optionTextWidths.assign(n, 0);
    if (tables) {
        tableColumnWidths.assign(n, std::nullopt);
        tableRowHeights.assign(n, std::nullopt);
        // Rows whose texts a final layout dropped keep their lines.
        if (tableCellLines.size() < n) tableCellLines.resize(n);
    }
    // iconH already includes its 8 pixels of padding, so it is compared with the padded font
    // height: font 12 and icon 16 give max(20, 24) = 24. It has to be set before the loop below,
    // since layoutItem copies it into the cells.
    if (menu) lineHeight = std::max(itemFontHeight + 8, iconH);

    for (size_t i = 0; i < n; ++i) {
        if (itemKinds[i] == KIND_TABLE_ROW)
            layoutTableRow(int32_t(i), measuring);
        else
            layoutItem(int32_t(i), measuring, iconW, iconH);
    }

    // paintCarousel reserves room for this many lines above the row, whichever item is selected.
    maxLineCount = 0;
    for (const auto& lines : itemLines)
        if (lines) maxLineCount = std::max(maxLineCount, int32_t(lines->size()));

    // This first placement assumes no arrow rows; its contentHeight then tells whether they are
    // needed.
    placeCells(measuring, top, visible.withoutArrows);

    // Arrow rows: when the items overflow, or kept in a final layout when at
    // least three rows fit beside them.
    const int32_t row = menu ? lineHeight : textRowHeight();
    // The test of row also guards the division. With rows of 20, a height of 60 beside the arrows
    // is enough for three and 59 is not.
    const bool threeRowsFit = row > 0 && visible.withArrows / row >= 3;
    if (viewportHeight < contentHeight || (!measuring && keepArrows && threeRowsFit)) {
        contentTop = top + upArrowHeight;
        viewportHeight = visible.withArrows;
        if (listMode == MODE_TEXT_PAGE) {
            contentTop += 4;
            viewportHeight -= 8;
            // placeCells made the same adjustment for the height without arrows, but contentTop
            // and viewportHeight have just been overwritten, so it is repeated. With rows of 14
            // and 100 pixels left, 2 are over: contentTop moves down by 1 and the viewport shrinks
            // to 98.
            if (!measuring) {
                const int32_t r = textRowHeight();
                contentTop += (viewportHeight % r) / 2;
                viewportHeight -= viewportHeight % r;
            }
        }
        arrowX = innerWidth / 2;
        // Both y values are the centres of the arrow rows, since paintArrow centres its frame on
        // the point it is given.
        upArrowY = top + upArrowHeight / 2;
        downArrowY = top + upArrowHeight + visible.withArrows + downArrowHeight / 2;
    }

    if (listMode == MODE_CAROUSEL) {
        // Left open: without an animation 1 on item 0 the cells are empty.
        carouselCellWidth = carouselCellHeight = 0;
        // Animation 1 is the look paintCarousel gives a selected item; its size on the first item
        // sets the cell size for the whole row.
        if (n > 0 && hasAnimation(itemAnimations[0], 1)) {
            itemAnimations[0]->setAnimation(1, -1, false);
            carouselCellWidth = animationWidth(itemAnimations[0]);
            carouselCellHeight = animationHeight(itemAnimations[0]);
        }
    }

    if (!measuring) {
        if (menu && lineHeight > 0) pageLines = viewportHeight / lineHeight;
        // No selection counts as item 0, from which the two searches settle on an item. If they
        // yield -1, nothing is selected and select is skipped.
        int32_t s = selectedIndex == -1 ? 0 : selectedIndex;
        s = nextSelectable(s);
        if (s != -1) s = previousSelectable(s);
        selectedIndex = s;
        // Reset before select runs, so an earlier scroll position is not carried over a final
        // layout.
        scrollOffset = 0;
        if (s != -1) select(s);
        paintedX = paintedY = NOT_PAINTED;
    }
}

// Fills the column widths of one item and the width and height of its cell. In a menu the icon box
// comes from the survey, so that the texts line up; elsewhere the item's own icon counts.
void MenuList::layoutItem(int32_t i, bool measuring, int32_t surveyW, int32_t surveyH) {
    const size_t s = size_t(i);
    const int32_t kind = itemKinds[s];
    const bool menu = listMode == MODE_MENU;
    const bool page = listMode == MODE_TEXT_PAGE;
    const Array<ImageRef>& icons = itemIcons[s];
    const Player& animation = itemAnimations[s];
    const int32_t row = textRowHeight();

    int32_t iconW = 0, iconH = 0;
    bool hasIcon = false;
    if (menu) {
        iconW = surveyW;
        iconH = surveyH;
    } else {
        if (icons && !icons->empty() && icons->front()) {
            iconW = icons->front()->getWidth() + 8;
            iconH = icons->front()->getHeight();
            hasIcon = true;
        }
        // The animation replaces the image's size even when it is smaller, so it decides the
        // column for an item that has both.
        if (animation) {
            iconW = animationWidth(animation) + 8;
            iconH = animationHeight(animation);
            hasIcon = true;
        }
    }
    iconColumnWidths[s] = iconW;

    int32_t widget = 0;
    if (kind == KIND_CHOICE) {
        int32_t widest = 0;
        if (const auto* images = entry(optionImages, s))
            for (const ImageRef& image : *images) widest = std::max(widest, imageWidth(image));
        if (s < optionAnimations.size())
            forEachAnimation(optionAnimations[s], [&](int32_t w, int32_t) { widest = std::max(widest, w); });
        const int32_t imageColumn = widest + 8;
        int32_t textColumn = 0;
        if (const auto* texts = entry(optionTexts, s)) {
            int32_t widestText = 0;
            for (const Text& t : *texts)
                if (t) widestText = std::max(widestText, textWidth(itemFont, *t));
            textColumn = widestText + 8;
        }
        optionImageWidths[s] = imageColumn;
        optionTextWidths[s] = textColumn;
        widget = imageColumn + textColumn;
    } else if (kind == KIND_RANGE) {
        const int32_t count = s < optionCounts.size() ? optionCounts[s] : 0;
        // Seven pixels a value, with zero counted as a value: a count of 6 gives 42 pixels here
        // and five steps in paintRange.
        optionImageWidths[s] = wmul(7, count);
        optionTextWidths[s] = 0;
        widget = optionImageWidths[s];
        // Guarded: a range with steps to show is as wide as the bar its
        // painter draws, which starts RANGE_BAR_LEAD pixels left of these 7
        // a value; with the values' width alone a list sized to its items
        // drew the steps over the item's own text.
        if (count > 1) widget = wadd(widget, RANGE_BAR_LEAD);
    }
    // In a menu the icon is a column that narrows the text; on a text page it narrows just the
    // lines beside it, through indent.
    if (menu) widget += iconW;

    // A text-page icon floats: the lines beside it are indented.
    int32_t span = 0, indent = 0;
    if (page && hasIcon) {
        // Rounds up to whole rows: with rows of 14, an icon 30 high covers 29 / 14 + 1 = 3 lines
        // and one of 28 covers 2.
        span = (iconH - 1) / row + 1;
        indent = iconW;
    }
    iconLineSpans[s] = span;

    if (itemTexts[s]) {
        if (menu) {
            // A menu item stays on one line however wide it is, because its row height is fixed;
            // the excess is left to clipping and the marquee.
            itemLines[s] = Lines{*itemTexts[s]};
        } else {
            // wrapText is given no font, so wrapFont has to be set first.
            wrapFont = textFont;
            itemLines[s] = wrapText(itemTexts[s], contentWidth - 8 - widget, indent, span);
        }
    }
    const Font& font = menu ? itemFont : textFont;
    const int32_t lineCount = itemLines[s] ? int32_t(itemLines[s]->size()) : 0;
    int32_t widest = 0;
    for (int32_t k = 0; k < lineCount; ++k)
        widest = std::max(widest, textWidth(font, (*itemLines[s])[size_t(k)]) + (k < span ? indent : 0));
    // The cap keeps widget and text together within contentWidth: with contentWidth 200 and a
    // widget of 40, the text column is at most 152 + 8 = 160. An item without lines still gets the
    // 8 pixels of padding.
    const int32_t textColumn = std::min(widest, contentWidth - widget - 8) + 8;
    textColumnWidths[s] = textColumn;
    int32_t cellW = widget + textColumn;

    int32_t cellH;
    if (lineCount == 0) {
        // Without lines the icon alone gives the height. With 0 the item takes no room in the
        // stack, so it is there but shows no row.
        cellH = kind == KIND_SOFT_KEY_ONLY || (!icons && !animation) ? 0 : iconH;
        // Otherwise the icon's width reaches the cell through the indented lines; with no lines it
        // has to be added here.
        if (page) cellW += iconW;
    } else if (menu) {
        cellH = std::max(itemFontHeight + 8, iconH);
    } else {
        cellH = std::max(wmul(lineCount, row), iconH);
    }

    if (!measuring) {
        // The lines exist by now, so the source can go; later layouts skip the wrapping and reuse
        // itemLines.
        itemTexts[s].reset();
        // paintChoice and paintRange count their columns back from the right edge of the cell, so
        // it must reach the right edge of the content. A measuring run keeps the narrow width,
        // because measureWidth asks for the space needed, not the space offered.
        if (isWidget(kind)) cellW = contentWidth;
    }
    // A height of 0 is left alone, so an empty item takes no menu row; the others get the common
    // height that pageLines is computed with.
    if (menu && cellH > 0) cellH = lineHeight;
    itemCells[4 * s + 2] = cellW;
    itemCells[4 * s + 3] = cellH;
}

// One item holds a whole grid, stored row by row, with cell index r * columns + c. Natural columns
// are sized first and percentage columns share the rest; then texts are wrapped, and row heights
// follow from the wrapped lines.
void MenuList::layoutTableRow(int32_t i, bool measuring) {
    const size_t s = size_t(i);
    // paintTableRow starts its columns 4 pixels inside the cell; the other 4 stay free at the
    // right.
    const int32_t available = contentWidth - 8;
    const int32_t fh = textFontHeight;
    const int32_t row = textRowHeight();

    const std::vector<int32_t>* specs = entry(tableColumnSpecs, s);
    const std::vector<Text>* texts = entry(tableCellTexts, s);
    const std::vector<ImageRef>* images = entry(tableCellImages, s);
    const std::vector<Player>* animations = entry(tableCellAnimations, s);
    const std::vector<Array<lang::String16>>* keptLines = entry(tableCellLines, s);
    const size_t columns = specs ? specs->size() : 0;
    size_t cells = 0;
    // The first array present sets the cell count, so surplus cells of the others are not laid
    // out. Once a final layout has released the texts, the kept lines take their place.
    if (texts)
        cells = texts->size();
    else if (keptLines)
        cells = keptLines->size();
    else if (images)
        cells = images->size();
    else if (animations)
        cells = animations->size();
    // Guarded: a table without columns has empty rows of 4 pixels and no
    // division by the column count.
    const size_t rows = columns > 0 ? cells / columns : cells;

    auto isPercent = [&](size_t c) { return (*specs)[c] != NATURAL_COLUMN; };
    // What a cell shows, in order: its animation, its image, its text.
    auto cellWidth = [&](size_t cell) {
        if (const Player* p = cellOf(animations, cell); p && *p) return animationWidth(*p);
        if (const ImageRef* image = cellOf(images, cell); image && *image) return (*image)->getWidth();
        if (const Text* t = cellOf(texts, cell); t && *t) return textWidth(textFont, **t);
        if (const auto* lines = cellOf(keptLines, cell); lines && *lines && !(*lines)->empty())
            return textWidth(textFont, (*lines)->front());
        return 0;
    };

    std::vector<int32_t> widths(columns, 0);
    int32_t remaining = available;
    for (size_t c = 0; c < columns; ++c) {
        if (isPercent(c)) continue;
        int32_t widest = 0;
        for (size_t r = 0; r < rows; ++r) widest = std::max(widest, cellWidth(r * columns + c));
        // The padding is 2 pixels on each side, as paintTableRow places content 2 pixels inside
        // its column.
        widths[c] = widest + 4;
        remaining -= widths[c];
    }
    bool anyPercent = false;
    int32_t percentSum = 0;
    for (size_t c = 0; c < columns; ++c) {
        if (!isPercent(c)) continue;
        anyPercent = true;
        // The 64-bit product cannot overflow and the division rounds down: with 152 pixels
        // remaining, shares of 33 and 66 percent become 50 and 100.
        widths[c] = int32_t(int64_t((*specs)[c]) * remaining / 100);
        percentSum += widths[c];
    }
    // The last column takes what rounding and the percentages leave over, in that example 2
    // pixels, making it 102. This holds even when it is a natural column.
    if (anyPercent) widths[columns - 1] += remaining - percentSum;

    // Lines: percentage columns wrap to their width, natural ones keep one.
    std::vector<Array<lang::String16>> lines(cells);
    for (size_t cell = 0; cell < cells; ++cell) {
        if (const Text* t = cellOf(texts, cell); t && *t) {
            const size_t c = columns > 0 ? cell % columns : 0;
            if (columns > 0 && isPercent(c))
                lines[cell] = wrapTextWithFont(*t, textFont, widths[c] - 4);
            else
                lines[cell] = Lines{**t};
        } else if (!texts && keptLines && cell < keptLines->size()) {
            // tableCellLines is overwritten at the end of the method, so lines whose text is gone
            // must be taken over here or they would be lost.
            lines[cell] = (*keptLines)[cell];
        }
    }

    std::vector<int32_t> heights(rows, 0);
    int32_t cellH = 0;
    for (size_t r = 0; r < rows; ++r) {
        int32_t tallest = 0;
        bool withText = false;
        for (size_t c = 0; c < columns; ++c) {
            const size_t cell = r * columns + c;
            int32_t h = 0;
            if (const Player* p = cellOf(animations, cell); p && *p) {
                h = animationHeight(*p);
            } else if (const ImageRef* image = cellOf(images, cell); image && *image) {
                h = (*image)->getHeight();
            } else if (lines[cell]) {
                h = int32_t(lines[cell]->size()) * fh;
                withText = true;
            }
            tallest = std::max(tallest, h);
        }
        int32_t height = tallest + 4;
        // Rows with text are rounded up to the line grid. Two lines of font height 10 give 20 + 4
        // = 24, which becomes 28 with rows of 14; a row that shows only images keeps its exact
        // height.
        if (withText && height % row != 0) height += row - height % row;
        heights[r] = height;
        cellH += height;
    }

    int32_t cellW;
    if (measuring) {
        // Narrowed to the width at which every percentage column still holds
        // its widest line. Guarded: a 0-percent column takes no part.
        int64_t required = -1;
        for (size_t c = 0; c < columns; ++c) {
            if (!isPercent(c) || (*specs)[c] <= 0) continue;
            int32_t widest = 0;
            for (size_t r = 0; r < rows; ++r) {
                const auto& cellLines = lines[r * columns + c];
                if (!cellLines) continue;
                for (const lang::String16& line : *cellLines) widest = std::max(widest, textWidth(textFont, line));
            }
            const int64_t natural = int64_t(widest) + 4;
            const int64_t spec = (*specs)[c];
            // Rounded up, so that the column's share, rounded down later, still holds its content.
            // A need of 50 pixels at 33 percent gives (5000 + 32) / 33 = 152, and 33 percent of
            // 152 is 50 again.
            required = std::max(required, (100 * natural + spec - 1) / spec);
        }
        // A value of -1 means that no column has a positive percentage; the widths computed from
        // the available space then stand.
        if (required >= 0) {
            int64_t sum = 0;
            for (size_t c = 0; c < columns; ++c) {
                if (!isPercent(c)) continue;
                widths[c] = toInt(int64_t((*specs)[c]) * required / 100);
                sum += widths[c];
            }
            widths[columns - 1] = toInt(widths[columns - 1] + required - sum);
        }
        int64_t total = 8;
        for (int32_t w : widths) total += w;
        cellW = toInt(total);
    } else {
        cellW = contentWidth;
        // The pointer texts is stale from here on, so neither it nor cellWidth, which reads it,
        // may be used below.
        tableCellTexts[s].reset();
    }

    tableColumnWidths[s] = std::move(widths);
    tableRowHeights[s] = std::move(heights);
    tableCellLines[s] = std::move(lines);
    itemCells[4 * s + 2] = cellW;
    itemCells[4 * s + 3] = cellH;
}

// Stacks the cells from y 0 in content coordinates; paintAt later adds contentTop and subtracts
// scrollOffset. After a final layout, widget and table cells span contentWidth, so centring leaves
// them at x 0.
void MenuList::placeCells(bool measuring, int32_t top, int32_t viewport) {
    const size_t n = size_t(itemCount);
    for (size_t i = 0; i < n; ++i)
        itemCells[4 * i] = (itemAlign & 1) ? (contentWidth - itemCells[4 * i + 2]) >> 1 : 0;

    const bool page = listMode == MODE_TEXT_PAGE;
    const int32_t row = textRowHeight();
    contentTop = top;
    viewportHeight = viewport;
    if (page) {
        contentTop += 4;
        viewportHeight -= 8;
        // A final text page shows whole rows, half the rest above them.
        if (!measuring) {
            contentTop += (viewportHeight % row) / 2;
            viewportHeight -= viewportHeight % row;
        }
    }
    int32_t y = 0;
    contentHeight = 0;
    for (size_t i = 0; i < n; ++i) {
        itemCells[4 * i + 1] = y;
        y = wadd(y, itemCells[4 * i + 3]);
        // Taken before the rounding below, so filler after the last item does not count as content
        // and cannot bring up the arrows.
        contentHeight = y;
        // Items of a text page start on the line grid: with rows of 14, an item 30 high ends at 30
        // and the next one starts at 42.
        if (page && y % row != 0) y += row - y % row;
    }
}

// Only widths are read from this trial layout, so it runs with the largest height there is. The
// result is the wider of the title and the widest cell with both side margins, plus 8 for a frame.
int32_t MenuList::measureWidth(int32_t width) {
    layout(width, std::numeric_limits<int32_t>::max(), true);
    int32_t widest = 0;
    for (int32_t i = 0; i < itemCount; ++i) widest = std::max(widest, itemCells[size_t(4 * i + 2)]);
    const int32_t w = std::max(std::max(titleImageWidth + titleTextWidth, 0), 2 * sideMargin + widest);
    return framed ? w + 8 : w;
}

// The visible content is cut to whole rows, and all else in the box, such as the title and arrow
// rows, is added back as innerHeight - viewportHeight. Content 130, viewport 100, rows of 14 and
// innerHeight 140 give 98 + 40 = 138, or 146 with a frame.
int32_t MenuList::measureHeight(int32_t width, int32_t height) {
    layout(width, height, true);
    int32_t h = std::min(contentHeight, viewportHeight);
    const int32_t row = listMode == MODE_MENU ? lineHeight : listMode == MODE_TEXT_PAGE ? textRowHeight() : 0;
    if (row > 0) h -= h % row;
    h += innerHeight - viewportHeight;
    return framed ? h + 8 : h;
}

// The position is stored after the layout, because a final layout sets paintedX and paintedY to
// NOT_PAINTED and would wipe out the new values.
void MenuList::setBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
    layout(width, height, false);
    listX = paintedX = x;
    listY = paintedY = y;
}

}  // namespace frontend
