/*
 * Drives a menu list at run time: key events move the selection, step option values and raise an
 * event, while a per-frame call advances clocks, scrolling, text marquees and animations and hands
 * that event out. The two sides meet in a single slot, pendingEvent, guarded by the atomic
 * eventPending, so at most one event waits at a time. Selection helpers wrap round the item array
 * and skip kinds that cannot be chosen. A change of selection has to be followed by applySoftKeys,
 * because the bound commands depend on the selected item.
 */
#include <algorithm>
#include <string>

#include "game/frontend/MenuList.h"
#include "game/frontend/MenuListShared.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/kit/ValueHolder.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace frontend {

using kit::ToolkitCanvas;
using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;
using listdetail::hasAnimation;
using listdetail::logOnce;
using listdetail::Once;
using listdetail::playAnimation;
using listdetail::showAnimation;
using listdetail::textWidth;

namespace {

// Keys as ToolkitCanvas::gameActionOf gives them.
constexpr int32_t KEY_UP = '2';
constexpr int32_t KEY_LEFT = '4';
constexpr int32_t KEY_RIGHT = '6';
constexpr int32_t KEY_DOWN = '8';
constexpr int32_t KEY_FIRE = '5';

// One turn of the island backdrop every 20 s; the slide moves 3000/65536
// pixel per ms of a frame of at most 300 ms.
constexpr int32_t BACKDROP_TURN_MS = 20000;
constexpr int32_t SLIDE_PER_MS = 3000;
constexpr int32_t SLIDE_FRAME_MAX_MS = 300;
// Marquee: one pixel every 40 ms, resting 25 steps at each end.
constexpr int32_t MARQUEE_STEP_MS = 40;
constexpr int32_t MARQUEE_REST = 25;

// The C++ remainder takes the sign of the dividend, so negative results are lifted by n:
// floorMod(-1, 5) is 4, floorMod(7, 5) is 2. n must be positive.
int32_t floorMod(int32_t a, int32_t n) {
    const int32_t r = a % n;
    return r < 0 ? r + n : r;
}

}  // namespace

// ---- Selection ----------------------------------------------------------------------------------

bool MenuList::isSelectable(int32_t i) const {
    // The bounds test comes first so that callers may pass -1 or an index past the end and simply
    // get false.
    if (i < 0 || i >= itemCount) return false;
    const int32_t kind = itemKinds[size_t(i)];
    // Empty slots and table rows fall through to false. The disabled flag is not looked at, so a
    // disabled item can be selected but not activated.
    return kind == KIND_PLAIN || kind == KIND_SOFT_KEY_ONLY || kind == KIND_RANGE || kind == KIND_CHOICE ||
           kind == KIND_SOFT_KEY_ICON;
}

// Probes i+1, i+2 and so on, wrapping past the end. Since k runs up to n, item i itself is tried
// last: an only selectable item returns its own index, and -1 means that there is none. With i =
// -1 the search starts at item 0.
int32_t MenuList::nextSelectable(int32_t i) const {
    const int32_t n = itemCount;
    for (int32_t k = 1; k <= n; ++k) {
        // The sum is made in 64 bits so that a large i cannot overflow before the modulo. With 4
        // items and i = 3, k = 1 gives item 0.
        const int32_t j = floorMod(int32_t((int64_t(i) + k) % n), n);
        if (isSelectable(j)) return j;
    }
    return -1;
}

int32_t MenuList::previousSelectable(int32_t i) const {
    const int32_t n = itemCount;
    // With no selection the backward search must begin at the last item. Starting from 0, the
    // first probe is -1, which wraps to n - 1; starting from -1 it would be n - 2 and pass over
    // the last item.
    if (i == -1) i = 0;
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t j = floorMod(int32_t((int64_t(i) - k) % n), n);
        if (isSelectable(j)) return j;
    }
    return -1;
}

void MenuList::select(int32_t index) {
    const int32_t n = itemCount;
    // An empty list leaves here because the modulo below would divide by zero.
    if (n <= 0) {
        selectedIndex = -1;
        scrollOffset = 0;
        return;
    }
    // Guarded: the index is taken modulo the count before a cell is read
    // (the engine passes a saved 255 on back moves).
    index = floorMod(index, n);
    // Looks forward from the wanted index, that index included, and wraps once. In a list of 10 a
    // saved 255 becomes 5, and if item 5 cannot be selected, 6, 7 and so on are tried.
    int32_t found = -1;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t j = (index + k) % n;
        if (isSelectable(j)) {
            found = j;
            break;
        }
    }
    selectedIndex = found;
    if (found == -1) {
        scrollOffset = 0;
        return;
    }
    // Offset, direction and clock start afresh for the new item. Direction 0 counts down first, so
    // the text runs to -25 and back, about 2 s, before its offset turns positive.
    itemMarquee = {0, 0, 0};
    // Scrolling applies only when the content is taller than the viewport. itemCells holds four
    // numbers per item, the second being the vertical position; the size test covers a list whose
    // cells are not there yet.
    if (contentHeight > viewportHeight && listMode != MODE_CAROUSEL && size_t(4 * index + 1) < itemCells.size()) {
        // Rows of the menu's line height. Left open: a text page, whose
        // lineHeight is 0, scrolls by its text rows.
        const int32_t rowH = listMode == MODE_TEXT_PAGE || lineHeight <= 0 ? textRowHeight() : lineHeight;
        const int32_t current = scrollOffset / rowH;
        const int32_t total = contentHeight / rowH;
        const int32_t row = itemCells[size_t(4 * index + 1)] / rowH;
        // Keeps the row near the middle of the page with the least movement. For a page of 4 and
        // row 10 the top may be 8 or 9: a current top of 3 becomes 8, one of 20 becomes 9, and 8
        // or 9 stays. An odd page leaves one choice. The result is then held between the first row
        // and the last full page.
        const int32_t page = pageLines;
        int32_t top = std::max(current, row - page / 2);
        top = std::min(top, row - (page - 1) / 2);
        top = std::max(top, 0);
        top = std::min(top, total - page);
        scrollOffset = top * rowH;
    } else {
        scrollOffset = 0;
    }
}

// ---- Keys ---------------------------------------------------------------------------------------

int32_t MenuList::firstCommand() const {
    // The selected item's own command wins unless it is INHERIT_COMMAND; then, or with no
    // selection, the list's default applies. Whatever else the item holds is returned as it is.
    if (selectedIndex >= 0 && size_t(selectedIndex) < itemSoftKeys.size()) {
        const int32_t c = itemSoftKeys[size_t(selectedIndex)][0];
        if (c != INHERIT_COMMAND) return c;
    }
    return defaultSoftKeys[0];
}

// Same fallback as firstCommand, on the second cell of the pair.
int32_t MenuList::secondCommand() const {
    if (selectedIndex >= 0 && size_t(selectedIndex) < itemSoftKeys.size()) {
        const int32_t c = itemSoftKeys[size_t(selectedIndex)][1];
        if (c != INHERIT_COMMAND) return c;
    }
    return defaultSoftKeys[1];
}

// True implies a valid selectedIndex, which lets keyEvent index the item arrays after this test
// without another check.
bool MenuList::selectedEnabled() const {
    return selectedIndex >= 0 && selectedIndex < itemCount && itemDisabled[size_t(selectedIndex)] == 0;
}

// Left open: a choice without options, or a range with a maximum below 0,
// keeps value 0 instead of dividing by its option count.
void MenuList::stepValue(int32_t i, int32_t delta, bool wrap) {
    const size_t s = size_t(i);
    if (s >= currentOptions.size() || s >= optionCounts.size()) return;
    const int32_t count = optionCounts[s];
    int32_t& value = currentOptions[s];
    if (count <= 0) {
        value = 0;
        return;
    }
    // With 5 options and value 4, a step of 1 gives 0 when wrapping and stays 4 when not; from 0,
    // a step of -1 gives 4 or 0.
    const int32_t next = wadd(value, delta);
    value = wrap ? floorMod(next, count) : std::clamp(next, 0, count - 1);
}

void MenuList::keyEvent(int32_t key, int32_t type) {
    // Keys are dropped while an event waits, so pendingEvent is never overwritten before getEvent
    // has copied it. The acquire pairs with the release store there, as the two calls may run on
    // different threads.
    if (eventPending.load(std::memory_order_acquire)) return;
    const bool menuLike = listMode == MODE_MENU || listMode == MODE_CAROUSEL;
    const int32_t sel = selectedIndex;
    const bool selected = sel >= 0 && sel < itemCount;
    // Without a valid selection the kind counts as empty, which keeps the widget branches below
    // from touching the option arrays.
    const int32_t kind = selected ? itemKinds[size_t(sel)] : KIND_EMPTY;
    const bool widget = kind == KIND_RANGE || kind == KIND_CHOICE;
    int32_t raised = -1;  // the event type, -1 none
    int32_t command = 0;

    switch (type) {
        case ToolkitCanvas::KEY_RELEASE:
            // Phase 1 means that getEvent has already scrolled since the press, so scrolling stops
            // now. Otherwise phase 2 asks getEvent for one more scrolling frame before it stops; a
            // tap shorter than a frame would move nothing without it.
            if (scrollKeyPhase == 1)
                scrollMotion = 0;
            else
                scrollKeyPhase = 2;
            return;
        case ToolkitCanvas::KEY_COMMAND: {
            // Outside menu and carousel modes there is no item to act on, so the command is passed
            // on unchanged.
            if (!menuLike) {
                raised = EVENT_COMMAND;
                command = key;
                break;
            }
            // The second command is tested before the first. If one command matches both and the
            // item is enabled, the later EVENT_ITEM replaces this EVENT_COMMAND.
            const bool itemSecond = selected && size_t(sel) < itemSoftKeys.size() && key == itemSoftKeys[size_t(sel)][1];
            if (itemSecond || key == defaultSoftKeys[1]) {
                raised = EVENT_COMMAND;
                command = key;
            }
            const bool itemFirst = selected && size_t(sel) < itemSoftKeys.size() && key == itemSoftKeys[size_t(sel)][0];
            if (selectedEnabled() && (itemFirst || key == defaultSoftKeys[0])) {
                // The first soft key acts like fire on a range or choice: it moves one step on and
                // wraps at the end, so a single key can reach each value.
                if (widget) stepValue(sel, 1, true);
                raised = EVENT_ITEM;
            }
            break;
        }
        case ToolkitCanvas::KEY_PRESS: {
            const int32_t action = ToolkitCanvas::gameActionOf(key);
            // Left and right change values in menu mode only, since in a carousel the same keys
            // move between items.
            if (listMode == MODE_MENU && widget && selectedEnabled() && (action == KEY_LEFT || action == KEY_RIGHT)) {
                const int32_t before = currentOptions[size_t(sel)];
                // A choice goes round while a range stops at its ends. An event is raised only if
                // the value changed, so left on a range already at 0 reports nothing.
                stepValue(sel, action == KEY_LEFT ? -1 : 1, kind == KIND_CHOICE);
                if (currentOptions[size_t(sel)] != before) raised = EVENT_ITEM;
            }
            if (action == KEY_FIRE) {
                // On pages without items fire stands in for the first soft key, unless that is
                // NO_COMMAND.
                if (!menuLike) {
                    const int32_t first = firstCommand();
                    if (first != NO_COMMAND) {
                        raised = EVENT_COMMAND;
                        command = first;
                    }
                } else if (selectedEnabled()) {
                    // Plain items report themselves and widgets step first. The soft-key kinds
                    // ignore fire and are activated through their command.
                    if (kind == KIND_PLAIN) {
                        raised = EVENT_ITEM;
                    } else if (widget) {
                        stepValue(sel, 1, true);
                        raised = EVENT_ITEM;
                    }
                }
            }
            const bool carousel = listMode == MODE_CAROUSEL;
            // A carousel takes no further move until the running slide has ended. getEvent caps
            // the clock at CAROUSEL_SLIDE_MS, so this comparison becomes true exactly then.
            const bool slid = carouselClock >= CAROUSEL_SLIDE_MS;
            const bool previous = carousel ? action == KEY_LEFT && slid : action == KEY_UP;
            const bool next = carousel ? action == KEY_RIGHT && slid : action == KEY_DOWN;
            if (previous || next) {
                if (carousel) {
                    // The old item is remembered before select changes the index, and the zeroed
                    // clock starts a new slide.
                    carouselPrevious = selectedIndex;
                    carouselClock = 0;
                }
                if (listMode == MODE_TEXT_PAGE) {
                    // A text page has no selection to move; the key only sets the direction, 2 up
                    // and 1 down, and getEvent does the scrolling. Phase 0 records that no frame
                    // has scrolled for this press yet.
                    scrollMotion = previous ? 2 : 1;
                    scrollKeyPhase = 0;
                } else if (previous) {
                    const int32_t p = previousSelectable(selectedIndex);
                    if (p != -1) select(p);
                    // Tested after select has set the new offset, so the up arrow flashes only if
                    // content is still hidden above.
                    if (scrollOffset > 0) playAnimation(upArrow, 1, 1);
                    applySoftKeys();
                } else {
                    const int32_t q = nextSelectable(selectedIndex);
                    if (q != -1) select(q);
                    // Counterpart of the up arrow: content must remain below the viewport at its
                    // new offset.
                    if (contentHeight > viewportHeight + scrollOffset) playAnimation(downArrow, 1, 1);
                    applySoftKeys();
                }
            }
            break;
        }
        default:
            return;
    }
    if (raised == -1) return;
    // Both cells are written before the release store, so a reader that sees the flag also sees
    // the whole event. EVENT_ITEM is raised only after selectedEnabled, which makes sel a valid
    // index here.
    pendingEvent[0] = raised;
    pendingEvent[1] = raised == EVENT_ITEM ? itemValues[size_t(sel)] : command;
    eventPending.store(true, std::memory_order_release);
}

// ---- Per-frame update -------------------------------------------------------------------------

std::optional<MenuList::Event> MenuList::getEvent(int32_t elapsedMs) {
    const int32_t d = elapsedMs;

    if (backdropClock) {
        // Guarded: the shared clock wraps and its remainder is taken
        // non-negative, so the angle stays within one turn.
        backdropClock->value = wadd(backdropClock->value, d);
        world::ViewSeam& view = *world::GameWorld::view;
        view.updateAmbientParticles();
        // The lower limit is two fifths of the view height, in 16.16 fixed point: a height of 240
        // gives -96 pixels, shifted left by 16.
        const int32_t floor = shl((-2 * view.viewHeight) / 5, 16);
        view.slideOffsetY =
            std::max(wsub(view.slideOffsetY, SLIDE_PER_MS * std::clamp(d, 1, SLIDE_FRAME_MAX_MS)), floor);
        // Maps the 20000 ms turn to 512 angle units, so 5000 ms gives 128. The modulo before the
        // multiplication also keeps the product well inside 32 bits.
        view.backdropAngle = floorMod(backdropClock->value, BACKDROP_TURN_MS) * 512 / BACKDROP_TURN_MS;
    }

    // Capped so that the clock rests at the end of the slide, where keyEvent accepts the next
    // move.
    if (listMode == MODE_CAROUSEL) carouselClock = std::min(wadd(carouselClock, d), CAROUSEL_SLIDE_MS);

    if (scrollMotion != 0 && viewportHeight < contentHeight) {
        // One text row per 300 ms; the rest of the time carries over.
        const int32_t row = textRowHeight();
        // With 12-pixel rows and a clock of 40 ms, 40 * 12 / 300 gives 1 pixel, which uses up 25
        // ms and leaves 15 for the next frame. Without that remainder short frames would lose
        // their fractions and scroll too slowly.
        scrollClock = wadd(scrollClock, d);
        const int32_t step = int32_t(int64_t(scrollClock) * row / 300);
        scrollClock = wsub(scrollClock, int32_t(int64_t(step) * 300 / row));
        switch (scrollMotion) {
            case 1: scrollOffset = wadd(scrollOffset, step); break;
            case 2: scrollOffset = wsub(scrollOffset, step); break;
            // Motions 3 and 4 go four times as far as 2 and 1, and last a single frame.
            case 3: scrollOffset = wsub(scrollOffset, wmul(4, step)); break;
            case 4: scrollOffset = wadd(scrollOffset, wmul(4, step)); break;
            default: break;
        }
        // Phase 2 means that the key was released before this step, which was therefore the last.
        // Otherwise phase 1 notes that the press has had its step and a release may stop at once.
        if (scrollMotion == 3 || scrollMotion == 4 || scrollKeyPhase == 2)
            scrollMotion = 0;
        else
            scrollKeyPhase = 1;
        scrollOffset = std::clamp(scrollOffset, 0, contentHeight - viewportHeight);
    }

    if (hasTitle) {
        if (titleAnimation) titleAnimation->advance(d);
        if (titleLines && !titleLines->empty()) {
            // advanceMarquee works on one shared set of fields, so the title's state is loaded
            // into them and stored back afterwards; the selected item does the same below. Only
            // the first line is measured.
            marqueeOffset = titleMarquee[0];
            marqueeDirection = titleMarquee[1];
            marqueeClock = titleMarquee[2];
            advanceMarquee(d, textWidth(titleFont, titleLines->front()), titleTextWidth - 8);
            titleMarquee = {marqueeOffset, marqueeDirection, marqueeClock};
        }
    }

    // Animations advance for each slot, selected or not. The option and table arrays may be absent
    // or shorter than itemCount, hence the size tests.
    for (size_t i = 0; i < size_t(itemCount); ++i) {
        if (itemAnimations[i]) itemAnimations[i]->advance(d);
        if (i < optionAnimations.size() && optionAnimations[i]) optionAnimations[i]->advance(d);
        if (i < tableCellAnimations.size() && tableCellAnimations[i])
            for (const Player& p : *tableCellAnimations[i])
                if (p) p->advance(d);
    }
    if (selectedIndex >= 0 && selectedIndex < itemCount) {
        const Array<lang::String16>& lines = itemLines[size_t(selectedIndex)];
        // Only the selected item's text moves, and only once a column width exists for it.
        if (lines && !lines->empty() && size_t(selectedIndex) < textColumnWidths.size()) {
            marqueeOffset = itemMarquee[0];
            marqueeDirection = itemMarquee[1];
            marqueeClock = itemMarquee[2];
            advanceMarquee(d, textWidth(itemFont, lines->front()), textColumnWidths[size_t(selectedIndex)] - 8);
            itemMarquee = {marqueeOffset, marqueeDirection, marqueeClock};
        }
    }

    for (const Player* arrow : {&upArrow, &downArrow}) {
        if (*arrow) (*arrow)->advance(d);
    }
    if (listMode != MODE_TEXT_PAGE) {
        // A flash played once goes back to the idle look.
        for (const Player* arrow : {&upArrow, &downArrow})
            if (*arrow && (*arrow)->isFinished()) playAnimation(*arrow, 0, -1);
    } else {
        // On a text page an arrow shows look 2 while the page scrolls its way and look 0
        // otherwise, so it follows scrollMotion instead of flashing.
        showAnimation(upArrow, scrollMotion == 2 ? 2 : 0, -1);
        showAnimation(downArrow, scrollMotion == 1 ? 2 : 0, -1);
    }

    if (!eventPending.load(std::memory_order_acquire)) return std::nullopt;
    // Copied before the flag is cleared: once it is false, keyEvent may write the cells again.
    const Event event = pendingEvent;
    eventPending.store(false, std::memory_order_release);
    return event;
}

// Moves the offset between -25 and the overflow plus 25. For a text of 100 in a box of 80 that is
// -25 to 45; the parts below 0 and above 20 are the rests.
void MenuList::advanceMarquee(int32_t d, int32_t textW, int32_t boxW) {
    const int32_t overflow = textW - boxW;
    if (overflow <= 0) {
        marqueeOffset = 0;
        return;
    }
    marqueeClock = wsub(marqueeClock, d);
    // A long frame takes several steps: with 10 ms left and d = 100 the clock falls to -90 and
    // three steps bring it to 30.
    while (marqueeClock < 0) {
        marqueeOffset += marqueeDirection == 1 ? 1 : -1;
        if (marqueeOffset > overflow + MARQUEE_REST) {
            marqueeOffset = overflow + MARQUEE_REST;
            marqueeDirection = 0;
        } else if (marqueeOffset < -MARQUEE_REST) {
            marqueeOffset = -MARQUEE_REST;
            marqueeDirection = 1;
        }
        marqueeClock += MARQUEE_STEP_MS;
    }
}

// ---- Soft keys ----------------------------------------------------------------------------------

void MenuList::bindSoftKey(int32_t command) {
    // Guarded: a command missing from the command table is not bound (the
    // toolkit would raise and leave a screen switch half done).
    try {
        ToolkitCanvas::setSoftKeys(command, 0);
    } catch (const lang::NullPointerException&) {
        // Only the first missing command is logged, as the once flag does not depend on the
        // command number.
        logOnce(Once::UNBOUND_COMMAND, "MenuList: command " + std::to_string(command) + " is not in the command table");
    }
}

// Clears the old bindings first, then binds what the selection calls for. A disabled item loses
// its first command, even one taken from the defaults, but keeps the second, so a screen can still
// offer that one.
void MenuList::applySoftKeys() {
    ToolkitCanvas::clearSoftKeys();
    const int32_t first = firstCommand();
    const bool disabled = selectedIndex >= 0 && selectedIndex < itemCount && itemDisabled[size_t(selectedIndex)] != 0;
    if (first != NO_COMMAND && !disabled) bindSoftKey(first);
    const int32_t second = secondCommand();
    if (second != NO_COMMAND) bindSoftKey(second);
    // A text page returns to its top whenever its keys are bound, thus also on restart.
    if (listMode == MODE_TEXT_PAGE) scrollOffset = 0;
    itemMarquee[2] = 0;
}

void MenuList::restart() {
    // An event raised after the list's screen was left (a second press in
    // the frame before the switch) is stale: shown again, the list holds
    // none.
    eventPending.store(false, std::memory_order_release);
    // Bindings belong to the toolkit and not to the list, so a list shown again has to set its
    // own.
    applySoftKeys();
    scrollMotion = 0;
    titleMarquee[2] = 0;
    playAnimation(upArrow, 0, -1);
    playAnimation(downArrow, 0, -1);
}

}  // namespace frontend
