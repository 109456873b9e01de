/*
 * Draws a list in layers: title bar and body fill, frame, title, visible items, then scroll
 * arrows. paintAt runs this sequence and adds the screen position to the cells, column widths and
 * lines that a final layout has left in the list, so that layout must come first. paintItem hands
 * each item to the icon, text, choice, range or table painter, and the title goes through the same
 * icon and text painters. The clip is shared by all of them; paintAt saves the caller's clip at
 * the start and puts it back at the end. A carousel has a painter of its own, driven by its slide
 * clock.
 */
#include <algorithm>

#include "game/frontend/MenuList.h"
#include "game/frontend/MenuListShared.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/BitmapFont.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace frontend {

using lang::wadd;
using lang::wsub;
using lcdui::Graphics;
using listdetail::animationHeight;
using listdetail::animationWidth;
using listdetail::drawText;
using listdetail::hasAnimation;
using listdetail::originX;
using listdetail::originY;
using listdetail::showAnimation;
using listdetail::textWidth;

namespace {

constexpr int32_t FRAME_BLUE = 0x0000FF;
constexpr int32_t TABLE_TEXT = 0x000000;
// Title bars are filled in bands of 2 rows, bodies in bands of 3.
constexpr int32_t TITLE_BAND = 2;
constexpr int32_t BODY_BAND = 3;
// Alignment flags of table columns.
constexpr int32_t ALIGN_CENTRE_ACROSS = 1;
constexpr int32_t ALIGN_CENTRE_DOWN = 2;
constexpr int32_t ALIGN_RIGHT = 4;
constexpr int32_t ALIGN_BOTTOM = 8;

// The clip of a context, to put back after a painter narrowed it.
struct SavedClip {
    // Reads the clip at construction, so it has to be created before the painter's first setClip.
    explicit SavedClip(const Graphics& g)
        : x(g.getClipX()), y(g.getClipY()), w(g.getClipWidth()), h(g.getClipHeight()) {}
    // setClip replaces the current clip instead of intersecting with it, so this can also widen a
    // clip that was narrowed.
    void restore(Graphics& g) const { g.setClip(x, y, w, h); }
    int32_t x, y, w, h;
};

// Where content of size `size` starts in a box by the alignment flags.
int32_t alignedStart(int32_t start, int32_t box, int32_t size, int32_t flags, int32_t centre, int32_t end) {
    // Centring is tested first and so wins over the end flag. In a box of 50 that starts at 10,
    // content of 20 starts at 25 when centred, at 40 with the end flag and at 10 with neither.
    if (flags & centre) return start + (box - size) / 2;
    if (flags & end) return start + box - size;
    return start;
}

}  // namespace

void MenuList::paint(Graphics& g) { paintAt(g, listX, listY); }

// The position may differ from listX and listY; the one used, after the shifts made below, is left
// in paintedX and paintedY.
void MenuList::paintAt(Graphics& g, int32_t x, int32_t y) {
    if (framed) {
        x = wadd(x, 4);
        y = wadd(y, 4);
    }
    const SavedClip saved(g);

    int32_t bodyY = y, bodyH = innerHeight;
    // A title that is not filled gets no bar of its own, and the body fill then reaches up behind
    // it.
    const bool titleBar = hasTitle && titleFilled;
    if (titleBar) {
        // With a backdrop clock no bar is filled; the view's backdrop, drawn by the body step
        // below under a full-screen clip, takes the place of both fills.
        if (backdropClock) {
            g.setClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        } else {
            g.setClip(x, y, innerWidth, titleHeight);
            fillFramedBox(g, x, y, innerWidth, titleHeight, titleTopColour, titleBottomColour, TITLE_BAND);
        }
        bodyY = y + titleHeight;
        bodyH = innerHeight - titleHeight;
    }
    if (bodyFilled) {
        if (backdropClock) {
            g.setClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
            world::GameWorld::view->drawMenuBackdrop(g);
        } else {
            g.setClip(x, bodyY, innerWidth, bodyH);
            fillFramedBox(g, x, bodyY, innerWidth, bodyH, bodyTopColour, bodyBottomColour, BODY_BAND);
        }
    }
    if (framed) {
        g.setClip(x - 4, y - 4, innerWidth + 8, innerHeight + 8);
        for (int32_t d : {4, 3, 2, 1}) {
            // The outlines are nested from the outside in; the one at distance 2 takes the body's
            // top colour and so splits the blue.
            g.setColor(d == 2 ? bodyTopColour : FRAME_BLUE);
            // drawRect covers one pixel more than the width and height it is given, hence the - 1.
            // With innerWidth 100 the outermost outline is drawn with 107 and covers 108 pixels,
            // the full width of a framed list.
            g.drawRect(x - d, y - d, innerWidth + 2 * d - 1, innerHeight + 2 * d - 1);
        }
    }
    if (hasTitle) {
        g.setClip(x + titleX, y, innerWidth, titleHeight);
        // Style 16 moves the title right and down by an eighth of its height, 3 pixels for a
        // height of 24, while its clip stays in place.
        const int32_t shift = listStyle == 16 ? titleHeight / 8 : 0;
        paintTitle(g, x + titleX + shift, y + shift, titleHeight);
    }

    // Layout sets titleHeight to 0 when there is no title, so the same line then gives the items
    // the whole inner area.
    g.setClip(x, y + titleHeight, innerWidth, innerHeight - titleHeight);
    // Short content is centred by moving the origin: 60 pixels in a viewport of 100 start 20
    // lower.
    if ((itemAlign & 2) && contentHeight < viewportHeight) y += (viewportHeight - contentHeight) / 2;

    const size_t n = size_t(itemCount);
    if (listMode == MODE_TEXT_PAGE) {
        // The size test passes over items that have no complete cell, so a list with no cells yet
        // paints none.
        for (size_t i = 0; i < n && 4 * i + 3 < itemCells.size(); ++i) {
            const int32_t* cell = &itemCells[4 * i];
            const int32_t top = contentTop + cell[1] - scrollOffset;
            // Items that are partly visible are kept, and the clip cuts them at the edges of the
            // viewport.
            if (top + cell[3] < contentTop || top >= contentTop + viewportHeight) continue;
            g.setClip(x + contentLeft, y + contentTop, contentWidth, viewportHeight);
            paintItem(g, int32_t(i), x + contentLeft + cell[0], y + top, cell[2], cell[3], x);
        }
    } else if (listMode == MODE_MENU) {
        // One left edge for all: centred cells make a centred block of
        // left-aligned items.
        int32_t left = SCREEN_WIDTH;
        for (size_t i = 0; i < n && 4 * i < itemCells.size(); ++i)
            left = std::min(left, x + contentLeft + itemCells[4 * i]);
        for (size_t i = 0; i < n && 4 * i + 3 < itemCells.size(); ++i) {
            const int32_t* cell = &itemCells[4 * i];
            const int32_t top = cell[1] - scrollOffset;
            // A menu shows whole rows only. An item that sticks out at either end is skipped,
            // because the clip in force here is wider than the viewport and would not cut it
            // there.
            if (top < 0 || top + cell[3] > viewportHeight) continue;
            paintItem(g, int32_t(i), left, y + contentTop + top, cell[2], cell[3], x);
        }
    } else if (listMode == MODE_CAROUSEL) {
        paintCarousel(g);
    }

    if (listMode != MODE_CAROUSEL) {
        // The arrow rows lie outside the viewport that a text page clips to, so the clip has to be
        // reset before they are drawn.
        saved.restore(g);
        // An arrow whose animation 1 is current stays visible even when the list has just reached
        // the end it points to; without this its flash would be cut short on the last step.
        auto playingFlash = [](const Player& arrow) { return hasAnimation(arrow, 1) && arrow->current == (*arrow->set)[1]; };
        if (scrollOffset + viewportHeight < contentHeight || playingFlash(downArrow))
            paintArrow(g, downArrow, x + arrowX, y + downArrowY);
        if (scrollOffset > 0 || playingFlash(upArrow)) paintArrow(g, upArrow, x + arrowX, y + upArrowY);
    }

    saved.restore(g);
    paintedX = x;
    paintedY = y;
}

void MenuList::paintArrow(Graphics& g, const Player& arrow, int32_t cx, int32_t cy) {
    if (!arrow) return;
    // cx and cy name the centre of the frame. Half its size leads to the top left corner, and the
    // origin offsets lead from there to the point drawFrame expects.
    arrow->drawFrame(g, cx - animationWidth(arrow) / 2 + originX(arrow), cy - animationHeight(arrow) / 2 + originY(arrow));
}

// TITLE_INDEX makes both helpers take the title's image, animation, lines and marquee in place of
// an item's; it must not be used to index the item arrays.
void MenuList::paintTitle(Graphics& g, int32_t x, int32_t y, int32_t h) {
    paintIcon(g, TITLE_INDEX, x, y, titleImageWidth, h);
    paintItemText(g, TITLE_INDEX, x + titleImageWidth, y, titleTextWidth, h);
}

void MenuList::paintItem(Graphics& g, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h, int32_t listLeft) {
    const size_t s = size_t(i);
    const int32_t kind = itemKinds[s];
    // The highlight is filled before anything else of the item, because icon and text are drawn
    // over it.
    if (listMode == MODE_MENU && i == selectedIndex) {
        g.setColor(highlightColour);
        if (listStyle == 10) {
            // This style colours the full width of the screen, which the list's clip would cut
            // off. The wide clip then stays in force for the items that follow, until paintAt
            // restores the saved one.
            g.setClip(0, 0, screenWidth, screenHeight);
            g.fillRect(0, y, screenWidth, h);
        } else {
            g.fillRect(listLeft + contentLeft, y, contentWidth, h);
        }
    }
    if (kind == KIND_TABLE_ROW) {
        paintTableRow(g, i, x, y);
        return;
    }
    const int32_t iconColumn = s < iconColumnWidths.size() ? iconColumnWidths[s] : 0;
    const int32_t textColumn = s < textColumnWidths.size() ? textColumnWidths[s] : 0;
    paintIcon(g, i, x, y, iconColumn, h);
    // A text-page icon floats beside the text, which starts at the cell.
    paintItemText(g, i, listMode == MODE_TEXT_PAGE ? x : x + iconColumn, y, textColumn, h);
    if (kind == KIND_CHOICE) paintChoice(g, i, x, y, w, h);
    if (kind == KIND_RANGE) paintRange(g, i, x, y, w, h);
}

// Sets the image and text columns against the right edge of the cell, which a final layout has
// widened to contentWidth. With x 0, w 200 and columns of 28 and 60, they start at 112 and 140.
// Only the current option is drawn, and an index outside one of the arrays draws nothing from it.
void MenuList::paintChoice(Graphics& g, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h) {
    const size_t s = size_t(i);
    if (s >= optionImageWidths.size() || s >= currentOptions.size()) return;
    const int32_t imageColumn = optionImageWidths[s];
    const int32_t textColumn = optionTextWidths[s];
    const int32_t ix = x + w - imageColumn - textColumn;
    const int32_t v = currentOptions[s];
    const auto valid = [v](const auto& a) { return a && v >= 0 && size_t(v) < a->size(); };

    // Left open: an option with no image or animation draws none.
    if (s < optionImages.size() && valid(optionImages[s]) && (*optionImages[s])[size_t(v)])
        g.drawImage((*optionImages[s])[size_t(v)], ix + imageColumn / 2, y + h / 2, Graphics::HCENTER | Graphics::VCENTER);

    const Array<Text>* texts = s < optionTexts.size() ? &optionTexts[s] : nullptr;
    if (s < optionAnimations.size()) {
        const Player& option = optionAnimations[s];
        if (showAnimation(option, v, -1)) {
            // Normally centred in the image column. With the columns of 28 and 60 above, an option
            // without text starts at 200 - 28 = 172 instead, flush with the right edge.
            int32_t ax = ix + (imageColumn - animationWidth(option)) / 2 + originX(option);
            // An option without a text of its own takes the text column's place.
            if (texts && *texts && !(valid(*texts) && (**texts)[size_t(v)])) ax = x + w - imageColumn + originX(option);
            option->drawFrame(g, ax, y + (h - animationHeight(option)) / 2 + originY(option));
        }
    }
    // The offset of 4 is the left half of the 8 pixels that layoutItem added to the text column.
    if (texts && valid(*texts) && (**texts)[size_t(v)])
        drawText(itemFont, g, *(**texts)[size_t(v)], ix + imageColumn + 4, y + (h - itemFontHeight) / 2,
                 Graphics::TOP | Graphics::LEFT);
}

// Zero has no step of its own, so a count of 6 gives steps 1 to 5. A step up to the value uses
// frame step + 5, a later one frame step: a value of 3 draws frames 6, 7, 8, 4 and 5.
void MenuList::paintRange(Graphics& g, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h) {
    const size_t s = size_t(i);
    if (!rangeBar || s >= optionCounts.size() || s >= currentOptions.size() || s >= optionImageWidths.size()) return;
    const int32_t maximum = optionCounts[s] - 1;
    const int32_t value = currentOptions[s];
    // The lead has to be the amount layoutItem reserved in the widget's width, or the first step
    // would reach into the item's text.
    const int32_t base = x + w - optionTextWidths[s] - optionImageWidths[s] - RANGE_BAR_LEAD;
    // This is the lower edge of a text line centred in the row, so the bar lines up with the
    // item's text. With h 24 and font height 12 the text spans 6 to 18, and this is y + 18.
    const int32_t centre = y + (itemFontHeight + h) / 2;
    const int32_t frames = listdetail::header(rangeBar, 4);
    // Guarded: steps are drawn as far as the step offsets and the bar's
    // frames reach; the value works beyond them.
    const int32_t steps = std::min<int32_t>(maximum, int32_t(rangeStepOffsets.size()));
    for (int32_t step = 1; step <= steps; ++step) {
        const bool on = value >= step;
        const int32_t frame = on ? step + 5 : step;
        if (frame >= frames) continue;
        rangeBar->setFrame(frame);
        rangeBar->drawFrame(g, base + rangeStepOffsets[size_t(step - 1)], on ? centre - 15 : centre - 16);
    }
}

// Walks the grid column by column with the widths and heights from layoutTableRow, and draws
// nothing without them. A cell's content is chosen in the same order as there, animation, image,
// then text, because the sizes were computed for that choice.
void MenuList::paintTableRow(Graphics& g, int32_t i, int32_t x, int32_t y) {
    const size_t s = size_t(i);
    const auto pick = [s](const auto& a) { return s < a.size() && a[s] ? &*a[s] : nullptr; };
    const std::vector<int32_t>* widths = pick(tableColumnWidths);
    const std::vector<int32_t>* heights = pick(tableRowHeights);
    if (!widths || !heights) return;
    const std::vector<int32_t>* aligns = pick(tableColumnAligns);
    const std::vector<Player>* animations = pick(tableCellAnimations);
    const std::vector<ImageRef>* images = pick(tableCellImages);
    const std::vector<Array<lang::String16>>* lines = pick(tableCellLines);
    const size_t columns = widths->size();

    g.setColor(TABLE_TEXT);
    int32_t columnX = x + 4;
    for (size_t c = 0; c < columns; ++c) {
        // A column with no flags, or a table with none at all, is aligned to the left and top.
        const int32_t flags = aligns && c < aligns->size() ? (*aligns)[c] : 0;
        const int32_t columnW = (*widths)[c];
        int32_t rowY = y;
        for (size_t r = 0; r < heights->size(); ++r) {
            const size_t cell = r * columns + c;
            // Takes off the 4 pixels of padding the layout added each way. Across they are split 2
            // and 2, while rowY gets no offset, so down the row all 4 lie below the box.
            const int32_t bx = columnX + 2, bw = columnW - 4, bh = (*heights)[r] - 4;
            auto place = [&](int32_t w, int32_t h, int32_t& px, int32_t& py) {
                px = alignedStart(bx, bw, w, flags, ALIGN_CENTRE_ACROSS, ALIGN_RIGHT);
                py = alignedStart(rowY, bh, h, flags, ALIGN_CENTRE_DOWN, ALIGN_BOTTOM);
            };
            int32_t px, py;
            if (animations && cell < animations->size() && (*animations)[cell]) {
                const Player& p = (*animations)[cell];
                place(animationWidth(p), animationHeight(p), px, py);
                p->drawFrame(g, px + originX(p), py + originY(p));
            } else if (images && cell < images->size() && (*images)[cell]) {
                const ImageRef& image = (*images)[cell];
                place(image->getWidth(), image->getHeight(), px, py);
                g.drawImage(image, px, py, Graphics::TOP | Graphics::LEFT);
            } else if (lines && cell < lines->size() && (*lines)[cell]) {
                const Lines& cellLines = *(*lines)[cell];
                // Alignment takes two passes: this call places the whole block and only its top
                // edge is used, then each line is placed alone for its left edge. Lines of
                // different length are thus centred or set right one by one.
                place(0, int32_t(cellLines.size()) * textFontHeight, px, py);
                for (const lang::String16& line : cellLines) {
                    int32_t lx, unused;
                    place(textWidth(textFont, line), 0, lx, unused);
                    drawText(textFont, g, line, lx, py, Graphics::TOP | Graphics::LEFT);
                    py += textFontHeight;
                }
            }
            rowY += (*heights)[r];
        }
        columnX += columnW;
    }
}

// The result serves paintIcon both as an index into an item's icons and as an animation number, so
// the STATE values must agree with the order of the icons and animations supplied.
int32_t MenuList::itemState(int32_t i) const {
    if (i == TITLE_INDEX) return STATE_NORMAL;
    const size_t s = size_t(i);
    int32_t state = STATE_NORMAL;
    // On a text page neither selection nor disabling shows in the icon.
    if (listMode != MODE_TEXT_PAGE) {
        if (itemDisabled[s] != 0)
            state = STATE_DISABLED;
        else if (i == selectedIndex)
            state = STATE_SELECTED;
    }
    const int32_t kind = itemKinds[s];
    // Tested last, so a range or choice whose current option is 0 takes this state even when it is
    // selected or disabled.
    if ((kind == KIND_RANGE || kind == KIND_CHOICE) && s < currentOptions.size() && currentOptions[s] == 0)
        state = STATE_AT_ZERO;
    return state;
}

// Image and animation are independent: an item with both has them centred in the same column, with
// the animation on top.
void MenuList::paintIcon(Graphics& g, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h) {
    const bool title = i == TITLE_INDEX;
    const int32_t state = itemState(i);
    ImageRef image;
    if (title) {
        image = titleImage;
    } else if (const Array<ImageRef>& icons = itemIcons[size_t(i)]; icons && size_t(state) < icons->size()) {
        // Left open: a state with no entry draws nothing.
        image = (*icons)[size_t(state)];
    }
    const Player& animation = title ? titleAnimation : itemAnimations[size_t(i)];

    // Vertical place of content h high: centred in the box, but in a text
    // page centred beside the lines of its span, or at the top when the
    // item has no more lines than that.
    auto top = [&](int32_t contentH) {
        if (title || listMode != MODE_TEXT_PAGE) return y + (h - contentH) / 2;
        const size_t s = size_t(i);
        const int32_t span = s < iconLineSpans.size() ? iconLineSpans[s] : 0;
        const int32_t lines = itemLines[s] ? int32_t(itemLines[s]->size()) : 0;
        // No text runs on below the icon here, so it stays level with the first line.
        if (lines <= span) return y;
        int32_t spanH = span * textRowHeight();
        // Each text line has 4 empty pixels below it. If the icon fits without those of the last
        // line, it is centred on the visible text alone: a span of 3 with rows of 14 is 42, so an
        // icon 30 high is centred in 38 and starts at y + 4.
        if (contentH <= spanH - 4) spanH -= 4;
        return y + (spanH - contentH) / 2;
    };
    if (image) g.drawImage(image, x + (w - image->getWidth()) / 2, top(image->getHeight()), Graphics::TOP | Graphics::LEFT);
    if (showAnimation(animation, state, -1))
        animation->drawFrame(g, x + (w - animationWidth(animation)) / 2 + originX(animation),
                             top(animationHeight(animation)) + originY(animation));
}

// A text page draws its wrapped lines. Elsewhere only the first line is drawn, centred in height,
// and it is scrolled if it is wider than its column.
void MenuList::paintItemText(Graphics& g, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h) {
    const bool title = i == TITLE_INDEX;
    const Array<lang::String16>& lines = title ? titleLines : itemLines[size_t(i)];
    if (!lines || lines->empty()) return;
    const Font& font = title ? titleFont : listMode == MODE_TEXT_PAGE ? textFont : itemFont;
    const int32_t fh = listdetail::fontHeight(font);

    if (!title && listMode == MODE_TEXT_PAGE) {
        const size_t s = size_t(i);
        // Has to equal the row height the layout counted lines with, or the text would no longer
        // match the height of its cell.
        const int32_t pitch = fh + 4;
        const int32_t span = s < iconLineSpans.size() ? iconLineSpans[s] : 0;
        const int32_t indent = s < iconColumnWidths.size() ? iconColumnWidths[s] : 0;
        const int32_t clipTop = g.getClipY(), clipBottom = g.getClipY() + g.getClipHeight();
        // Only the lines that meet the clip.
        const int32_t first = clipTop > y ? (clipTop - y) / pitch : 0;
        for (int32_t k = first; k < int32_t(lines->size()); ++k) {
            const int32_t ly = y + k * pitch;
            if (ly >= clipBottom) break;
            const lang::String16& line = (*lines)[size_t(k)];
            // A line beside the icon is indented and never centred, even in a centred list,
            // because the text column's middle may lie under the icon.
            int32_t lx = x + 4;
            if (k < span)
                lx = x + 4 + indent;
            else if (itemAlign & 1)
                lx = x + (w - textWidth(font, line)) / 2;
            drawText(font, g, line, lx, ly, Graphics::TOP | Graphics::LEFT);
        }
        return;
    }

    const lang::String16& line = lines->front();
    const int32_t ty = y + (h - fh) / 2;
    const int32_t lineW = textWidth(font, line);
    // The 8 pixels are the padding of 4 on each side that the layout included in the column width.
    if (lineW <= w - 8) {
        drawText(font, g, line, x + 4, ty, Graphics::TOP | Graphics::LEFT);
        return;
    }
    // Too wide: clipped 4 pixels inside the box; the title and the selected
    // item scroll by their marquee.
    const SavedClip saved(g);
    // Since setClip does not intersect, the overlap with the clip in force is worked out by hand;
    // otherwise a long text could draw where the caller had clipped. With no overlap the size
    // becomes 0 and nothing shows.
    const int32_t left = std::max(x + 4, saved.x), right = std::min(x + w - 4, saved.x + saved.w);
    const int32_t upper = std::max(y, saved.y), lower = std::min(y + h, saved.y + saved.h);
    g.setClip(left, upper, std::max(right - left, 0), std::max(lower - upper, 0));
    int32_t offset = 0;
    if (title)
        offset = titleMarquee[0];
    else if (i == selectedIndex)
        offset = itemMarquee[0];
    offset = std::clamp(offset, 0, std::max(lineW - (w - 8), 0));
    drawText(font, g, line, x + 4 - offset, ty, Graphics::TOP | Graphics::LEFT);
    saved.restore(g);
}

// Works from the context's own origin, since paintAt hands over no position. It relies on the cell
// size and maxLineCount from the layout, and on the slide clock for the place of the row.
void MenuList::paintCarousel(Graphics& g) {
    if (selectedIndex < 0 || selectedIndex >= itemCount) return;
    const bool titleBar = hasTitle && titleFilled && !backdropClock;
    const int32_t bodyH = innerHeight - (titleBar && !framed ? titleHeight : 0);
    g.setClip(0, 0, innerWidth, bodyH);
    const int32_t cell = carouselCellWidth + 8;
    // Three cells without the gap after the third: a carouselCellWidth of 40 gives a cell of 48, a
    // window of 136 and, at innerWidth 240, a windowLeft of 52.
    const int32_t window = 3 * cell - 8;
    const int32_t windowLeft = (innerWidth - window) / 2;
    const int32_t rowY = bodyH - carouselCellHeight - 4;
    const int32_t moved = selectedIndex - carouselPrevious;
    // Item k stands at rowX + k * cell. At clock 0 the previous item is in the middle, at
    // CAROUSEL_SLIDE_MS the selected one. Moving from item 1 to 2 with innerWidth 240 and a cell
    // of 48, half the time gives 120 - 48 - 24 = 48, so the two stand at 96 and 144. A move over
    // several cells takes the same time and runs faster.
    const int32_t rowX = innerWidth / 2 - cell * carouselPrevious - moved * cell * carouselClock / CAROUSEL_SLIDE_MS;

    // Every paint sets the arrows afresh: the one of the last move shows its
    // first frame of animation 1 while the row slides.
    if (carouselClock < CAROUSEL_SLIDE_MS) {
        listdetail::playAnimation(carouselPrevious < selectedIndex ? rightArrow : leftArrow, 1, -1);
    } else {
        listdetail::playAnimation(leftArrow, 0, -1);
        listdetail::playAnimation(rightArrow, 0, -1);
    }
    // The side arrows are drawn before the clip is narrowed, as their positions lie outside the
    // window of three cells.
    if (leftArrow) leftArrow->drawFrame(g, windowLeft - 8, rowY);
    if (rightArrow) rightArrow->drawFrame(g, windowLeft + 3 * cell, rowY);

    g.setClip(windowLeft, 0, window, bodyH);
    for (int32_t k = 0; k < itemCount; ++k) {
        const Player& animation = itemAnimations[size_t(k)];
        if (!animation) continue;
        // Disabled is tested first, so a disabled item keeps that look even when it is selected.
        const int32_t look = itemDisabled[size_t(k)] != 0 ? 2 : k == selectedIndex ? 1 : 0;
        if (showAnimation(animation, look, -1)) animation->drawFrame(g, rowX + k * cell, rowY);
    }

    // Opened again for the label, which is centred on the list and may be wider than the window.
    g.setClip(0, 0, innerWidth, bodyH);
    const Array<lang::String16>& lines = itemLines[size_t(selectedIndex)];
    if (!lines) return;
    // Room is reserved for the longest text of the list, not for this one, so a short label starts
    // as high as a long one. With maxLineCount 2 and font height 12, a single line takes the upper
    // half of the 24 pixels.
    int32_t ly = rowY - animationHeight(itemAnimations[0]) / 2 - 4 - maxLineCount * itemFontHeight;
    for (const lang::String16& line : *lines) {
        drawText(itemFont, g, line, innerWidth / 2, ly, Graphics::HCENTER | Graphics::TOP);
        ly += itemFontHeight;
    }
}

}  // namespace frontend
