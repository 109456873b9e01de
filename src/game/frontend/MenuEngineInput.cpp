#include <algorithm>

#include "game/frontend/MenuEngine.h"
#include "game/frontend/MenuListShared.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/ToolkitCanvas.h"

namespace frontend {

using kit::ToolkitCanvas;
using lang::wsub;

namespace {

int32_t floorMod(int32_t a, int32_t n) {
    const int32_t r = a % n;
    return r < 0 ? r + n : r;
}

// Whether (lx, ly) lies on a scroll arrow centred across at x, y: a box of
// its current frame's width across and from a quarter of its height above
// y to half its height below.
bool arrowHit(const MenuList::Player& arrow, int32_t x, int32_t y, int32_t lx, int32_t ly) {
    // Guarded: an arrow without a sprite has no area to hit.
    if (!arrow || !arrow->current) return false;
    const int32_t w = listdetail::animationWidth(arrow);
    const int32_t h = listdetail::animationHeight(arrow);
    return lx >= x - w / 2 && lx < x + w / 2 && ly >= y - h / 4 && ly < y + h / 2;
}

// The once-played look of an arrow after a move, held on its last frame.
void flashArrow(const MenuList::Player& arrow) {
    if (listdetail::hasAnimation(arrow, 1)) arrow->setAnimation(1, 1, true);
}

void activate(MenuList& list, int32_t i) {
    list.pendingEvent = {MenuList::EVENT_ITEM, list.itemValues[size_t(i)]};
    list.eventPending.store(true, std::memory_order_release);
}

// Steps a choice or range value by delta, wrapping within its option count.
// Guarded: a choice without options (or a range below 0) keeps its value
// rather than dividing by a count of 0.
void stepOption(MenuList& list, int32_t i, int32_t delta) {
    const size_t s = size_t(i);
    if (s >= list.currentOptions.size() || s >= list.optionCounts.size()) return;
    const int32_t count = list.optionCounts[s];
    if (count <= 0) return;
    list.currentOptions[s] = floorMod(lang::wadd(list.currentOptions[s], delta), count);
}

// Scroll arrows and the wheel of the pointer handling.
void pointerScroll(MenuList& list, int32_t lx, int32_t ly, int32_t type) {
    const bool wheelUp = type == ToolkitCanvas::WHEEL_UP;
    const bool wheelDown = type == ToolkitCanvas::WHEEL_DOWN;
    const bool menu = list.listMode == MenuList::MODE_MENU;
    if (wheelUp || arrowHit(list.upArrow, list.arrowX, list.upArrowY, lx, ly)) {
        if (!menu) {
            list.scrollMotion = wheelUp ? 3 : 2;
        } else if (const int32_t p = list.previousSelectable(list.selectedIndex); p != -1) {
            list.select(p);
            if (list.scrollOffset > 0) flashArrow(list.upArrow);
            list.applySoftKeys();
        }
    }
    if (wheelDown || arrowHit(list.downArrow, list.arrowX, list.downArrowY, lx, ly)) {
        if (!menu) {
            list.scrollMotion = wheelDown ? 4 : 1;
        } else if (const int32_t q = list.nextSelectable(list.selectedIndex); q != -1) {
            list.select(q);
            if (list.contentHeight > list.viewportHeight + list.scrollOffset) flashArrow(list.downArrow);
            list.applySoftKeys();
        }
    }
}

// Presses and drags on the items of a menu.
void pointerItems(MenuList& list, int32_t lx, int32_t ly, int32_t type) {
    const int32_t cx = wsub(lx, list.contentLeft);
    const int32_t cy = wsub(ly, list.contentTop);
    if (cx < 0 || cx >= list.contentWidth || cy < 0 || cy >= list.viewportHeight) return;
    const int32_t y = lang::wadd(cy, list.scrollOffset);
    for (int32_t i = 0; i < list.itemCount; ++i) {
        const size_t cell = 4 * size_t(i);
        if (cell + 3 >= list.itemCells.size()) break;
        const int32_t top = list.itemCells[cell + 1];
        if (y < top || y >= top + list.itemCells[cell + 3]) continue;
        // Guarded: only selectable items take the selection (a label's
        // selection would land on another item), and a disabled item is
        // never activated.
        if (!list.isSelectable(i)) continue;
        if (i != list.selectedIndex || type == ToolkitCanvas::POINTER_MOVE) {
            list.select(i);
            if (type != ToolkitCanvas::POINTER_MOVE) list.applySoftKeys();
            continue;
        }
        if (list.itemDisabled[size_t(i)] != 0) continue;
        const int32_t kind = list.itemKinds[size_t(i)];
        const bool secondary = type == ToolkitCanvas::POINTER_PRESS_SECONDARY;
        if (kind == MenuList::KIND_PLAIN && !secondary) {
            activate(list, i);
        } else if (kind == MenuList::KIND_CHOICE && !secondary) {
            stepOption(list, i, 1);
            activate(list, i);
        } else if (kind == MenuList::KIND_RANGE) {
            stepOption(list, i, secondary ? -1 : 1);
            activate(list, i);
        }
    }
}

}  // namespace

void MenuEngine::keyEvent(int32_t key, int32_t type) {
    if (loading) return;
    if (type == ToolkitCanvas::KEY_PRESS) {
        if (key == KEY_FULL_SCREEN) {
            setFullScreenFlag(!getFullScreenFlag());
        } else if (key == KEY_VOLUME_DOWN || key == KEY_VOLUME_UP) {
            const int32_t level = ToolkitCanvas::musicVolume;
            const bool down = key == KEY_VOLUME_DOWN;
            if (down ? level > 0 : level < ToolkitCanvas::MAX_VOLUME_STEP) {
                const int32_t next = down ? level - 1 : level + 1;
                // The level is stored before the players change; their
                // failures are the players' own.
                try {
                    ToolkitCanvas::setMusicVolume(next);
                    ToolkitCanvas::setSoundVolume(next);
                } catch (const std::exception&) {
                }
            }
        }
    }
    if (currentList) currentList->keyEvent(key, type);
    handler->keyEvent(currentScreen, key, type);
}

void MenuEngine::pointerEvent(int32_t x, int32_t y, int32_t type) {
    if (loading) return;
    if (const ListRef list = currentList) {
        const int32_t lx = wsub(x, list->paintedX);
        const int32_t ly = wsub(y, list->paintedY);
        switch (type) {
            case ToolkitCanvas::POINTER_RELEASE:
                list->scrollMotion = 0;
                break;
            case ToolkitCanvas::POINTER_PRESS:
            case ToolkitCanvas::POINTER_PRESS_SECONDARY:
            case ToolkitCanvas::POINTER_MOVE:
            case ToolkitCanvas::WHEEL_UP:
            case ToolkitCanvas::WHEEL_DOWN: {
                if (list->viewportHeight < list->contentHeight && type != ToolkitCanvas::POINTER_MOVE &&
                    type != ToolkitCanvas::POINTER_PRESS_SECONDARY)
                    pointerScroll(*list, lx, ly, type);
                if (list->listMode == MenuList::MODE_MENU && type != ToolkitCanvas::WHEEL_UP &&
                    type != ToolkitCanvas::WHEEL_DOWN)
                    pointerItems(*list, lx, ly, type);
                break;
            }
            default:
                break;
        }
    }
    handler->pointerEvent(currentScreen, x, y, type);
}

void MenuEngine::paintMenu(lcdui::Graphics& g) {
    if (loading) {
        const int64_t total = std::max(loadTotal, 1);
        const int32_t percent =
            preparingImages ? int32_t(prepareShare * int64_t(loadDone) / total + (100 - prepareShare))
                            : int32_t((100 - prepareShare) * int64_t(loadDone) / total);
        handler->paintLoading(g, percent, currentScreen, pendingScreen, groupOf(currentScreen), groupOf(pendingScreen));
        return;
    }
    handler->paintScreen(currentScreen, g);
    if (currentList) handler->paintList(currentScreen, g, currentList);
}

}  // namespace frontend
