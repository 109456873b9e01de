#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHandler.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"

namespace frontendtest {
namespace {

using kit::ToolkitCanvas;

constexpr int32_t PRESS = ToolkitCanvas::POINTER_PRESS, SECONDARY = ToolkitCanvas::POINTER_PRESS_SECONDARY;
constexpr int32_t RELEASE = ToolkitCanvas::POINTER_RELEASE, DRAG = ToolkitCanvas::POINTER_MOVE;
constexpr int32_t WHEEL_UP = ToolkitCanvas::WHEEL_UP, WHEEL_DOWN = ToolkitCanvas::WHEEL_DOWN;

// Node 0, a menu taller than its 300 x 120 box: plain items 0..7, a range
// 0..3 (8), a choice without options (9), a plain item the tests disable
// (10), a label (11); item i's value is target i, an action. Node 1, a text
// page of 30 lines in 200 x 100, opened by t12.
lang::Bytes pointerMenu() {
    MenuWriter w;
    ListRecord menu;
    menu.style = 2;
    menu.leftCommand = 0;
    menu.rightCommand = 2;
    for (int32_t i = 0; i < 8; ++i) menu.items.push_back(I::plain(50 + i, i));
    menu.items.push_back(I::range(58, 0, 3, 8));
    menu.items.push_back(I::choice(59, {}, 9));
    menu.items.push_back(I::plain(60, 10));
    menu.items.push_back(I::textOnly(61));
    ListRecord page;
    page.mode = 1;
    page.style = 2;
    page.leftCommand = 2;
    for (int32_t i = 0; i < 30; ++i) page.items.push_back(I::textOnly(70 + i));
    std::vector<int32_t> targets(12, -1);
    targets.push_back(1);
    w.targets(targets).listNode(-1, w.record(menu)).listNode(-1, w.record(page)).initialNode(0);
    return w.build();
}

class EngineInput : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kit::AnimationSet looks = {boxSprite(14, 6, {0x111111}), boxSprite(14, 6, {0x222222}),
                                   boxSprite(14, 6, {0x333333})};
        MenuList::defaultUpArrow = std::make_shared<AnimationPlayer>(looks, true);
        MenuList::defaultDownArrow = std::make_shared<AnimationPlayer>(looks, true);
        handler.layout = [](const ListRef& l) {
            if (l->listMode == MenuList::MODE_MENU)
                l->setBounds(20, 10, 300, 120);
            else
                l->setBounds(0, 0, 200, 100);
        };
        engine = engineOver(pointerMenu());
        settle(*engine);
        list = engine->currentList;
        list->itemDisabled[10] = 1;
        handler.take();
    }

    // A point inside item i's cell, on the screen (the item in view).
    std::pair<int32_t, int32_t> itemPoint(int32_t i) const {
        const int32_t* cell = &list->itemCells[size_t(4 * i)];
        return {list->paintedX + list->contentLeft + cell[0] + 3,
                list->paintedY + list->contentTop + cell[1] - list->scrollOffset + cell[3] / 2};
    }
    void pointAt(int32_t i, int32_t type) {
        auto [x, y] = itemPoint(i);
        engine->pointerEvent(x, y, type);
    }
    // One frame; the actions it took.
    std::vector<std::string> frame(int32_t ms = 40) {
        handler.take();
        engine->updateMenu(ms);
        std::vector<std::string> actions;
        for (const std::string& c : handler.take())
            if (c.rfind("doAction", 0) == 0) actions.push_back(c);
        return actions;
    }

    std::unique_ptr<MenuEngine> engine;
    ListRef list;
};

TEST_F(EngineInput, FunctionKeysAtTheirLimits) {
    struct Case {
        const char* what;
        int32_t key, type, before;
        int32_t after;
    };
    const Case cases[] = {
        {"down at 0 stays", MenuEngine::KEY_VOLUME_DOWN, 0, 0, 0},
        {"up at 5 stays", MenuEngine::KEY_VOLUME_UP, 0, 5, 5},
        {"down at 3", MenuEngine::KEY_VOLUME_DOWN, 0, 3, 2},
        {"up at 4", MenuEngine::KEY_VOLUME_UP, 0, 4, 5},
        {"only a press counts", MenuEngine::KEY_VOLUME_UP, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolkitCanvas::musicVolume = c.before;
        ToolkitCanvas::soundVolume = c.before;
        handler.take();
        engine->keyEvent(c.key, c.type);
        EXPECT_EQ(ToolkitCanvas::musicVolume, c.after);
        EXPECT_EQ(ToolkitCanvas::soundVolume, c.after);
        // Every key still reaches the handler.
        EXPECT_EQ(handler.take(), std::vector<std::string>{"keyEvent 0," + std::to_string(c.key) + "," +
                                                           std::to_string(c.type)});
    }
    ToolkitCanvas::musicVolume = 0;
    ToolkitCanvas::soundVolume = 0;

    // 1003 flips the shared wish; the host is asked at the next update.
    EXPECT_FALSE(MenuEngine::getFullScreenFlag());
    engine->keyEvent(MenuEngine::KEY_FULL_SCREEN, 1);
    EXPECT_FALSE(MenuEngine::getFullScreenFlag());
    engine->keyEvent(MenuEngine::KEY_FULL_SCREEN, 0);
    EXPECT_TRUE(MenuEngine::getFullScreenFlag());
    EXPECT_FALSE(host::Emulator::emuToggleScreen);
    engine->updateMenu(40);
    EXPECT_TRUE(host::Emulator::emuToggleScreen);
    host::Emulator::emuToggleScreen = false;
    host::Emulator::emuFullScreenEnabled = true;
    engine->updateMenu(40);
    EXPECT_FALSE(host::Emulator::emuToggleScreen);
}

TEST_F(EngineInput, TheFlagStartsFromTheHost) {
    MenuEngine::resetForTests();
    host::Emulator::emuFullScreenEnabled = true;
    EXPECT_TRUE(MenuEngine::getFullScreenFlag());
    host::Emulator::emuFullScreenEnabled = false;
    EXPECT_TRUE(MenuEngine::getFullScreenFlag());
}

TEST_F(EngineInput, PressThenPressAgainOnAnItem) {
    ASSERT_EQ(list->selectedIndex, 0);
    pointAt(2, PRESS);
    EXPECT_EQ(list->selectedIndex, 2);
    EXPECT_TRUE(frame().empty());
    pointAt(2, SECONDARY);
    EXPECT_TRUE(frame().empty());
    pointAt(2, PRESS);
    EXPECT_EQ(frame(), std::vector<std::string>{"doAction 0,2"});
    // Every pointer event reaches the handler, after the list.
    pointAt(3, DRAG);
    EXPECT_EQ(list->selectedIndex, 3);
    EXPECT_EQ(handler.count("pointerEvent 0,"), 1);
}

TEST_F(EngineInput, PointerOnWidgetsLabelsAndDisabledItems) {
    struct Case {
        const char* what;
        int32_t item;
        std::vector<int32_t> presses;  // after the press that selects it
        int32_t selected;
        int32_t value;  // the widget's value after, -1 not checked
        int32_t events;
    };
    const Case cases[] = {
        {"a range steps up, wrapping", 8, {PRESS, PRESS, PRESS, PRESS}, 8, 0, 4},
        {"a secondary press steps it down, wrapping from 0", 8, {SECONDARY}, 8, 3, 1},
        {"a choice without options keeps its value", 9, {PRESS, PRESS}, 9, 0, 2},
        {"a disabled item is never activated", 10, {PRESS, PRESS}, 10, -1, 0},
        {"a label takes no selection", 11, {PRESS}, 7, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t& v : list->currentOptions) v = 0;
        // The item in view, another one selected.
        list->select(std::min(c.item, 10));
        list->selectedIndex = 7;
        pointAt(c.item, PRESS);
        EXPECT_TRUE(frame().empty());
        int32_t events = 0;
        for (int32_t type : c.presses) {
            pointAt(c.item, type);
            events += int32_t(frame().size());
        }
        EXPECT_EQ(list->selectedIndex, c.selected);
        if (c.value != -1) {
            EXPECT_EQ(list->currentOptions[size_t(c.item)], c.value);
        }
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(EngineInput, ArrowsAndTheWheelInAMenu) {
    ASSERT_LT(list->viewportHeight, list->contentHeight);
    const int32_t ax = list->paintedX + list->arrowX;
    // Up from the first item wraps to the last selectable one, scrolled to
    // the end: the up arrow flashes.
    engine->pointerEvent(ax, list->paintedY + list->upArrowY, PRESS);
    EXPECT_EQ(list->selectedIndex, 10);
    EXPECT_GT(list->scrollOffset, 0);
    EXPECT_EQ(list->upArrow->getAnimationIndex(), 1);
    // The wheel moves on wherever it is turned; down wraps to the first.
    engine->pointerEvent(0, 0, WHEEL_DOWN);
    EXPECT_EQ(list->selectedIndex, 0);
    EXPECT_EQ(list->downArrow->getAnimationIndex(), 1);
    engine->pointerEvent(0, 0, WHEEL_DOWN);
    EXPECT_EQ(list->selectedIndex, 1);
    engine->pointerEvent(ax, list->paintedY + list->downArrowY, PRESS);
    EXPECT_EQ(list->selectedIndex, 2);
    // A drag or a secondary press on an arrow does not scroll.
    engine->pointerEvent(ax, list->paintedY + list->downArrowY, DRAG);
    engine->pointerEvent(ax, list->paintedY + list->downArrowY, SECONDARY);
    EXPECT_EQ(list->selectedIndex, 2);
    // An arrow without a sprite is not hit.
    list->upArrow = nullptr;
    engine->pointerEvent(ax, list->paintedY + list->upArrowY, PRESS);
    EXPECT_EQ(list->selectedIndex, 2);
    EXPECT_EQ(handler.count("pointerEvent"), 7);
}

TEST_F(EngineInput, TheWheelOnATextPageScrollsFastOnce) {
    handler.updates = {12};
    engine->updateMenu(40);
    settle(*engine);
    ASSERT_EQ(engine->currentScreen, 1);
    const ListRef page = engine->currentList;
    ASSERT_LT(page->viewportHeight, page->contentHeight);
    const int32_t selected = page->selectedIndex;
    engine->pointerEvent(5, 5, WHEEL_DOWN);
    EXPECT_EQ(page->scrollMotion, 4);
    const int32_t row = page->textFontHeight + 4;
    engine->updateMenu(300);  // one row a 300 ms, four at a time
    EXPECT_EQ(page->scrollOffset, 4 * row);
    EXPECT_EQ(page->scrollMotion, 0);
    engine->pointerEvent(5, 5, WHEEL_UP);
    EXPECT_EQ(page->scrollMotion, 3);
    engine->updateMenu(150);
    EXPECT_EQ(page->scrollOffset, 4 * row - 4 * (150 * row / 300));
    EXPECT_EQ(page->selectedIndex, selected);
    // A press on a text page leaves items alone; a release stops scrolling.
    engine->pointerEvent(page->paintedX + page->arrowX, page->paintedY + page->downArrowY, PRESS);
    EXPECT_EQ(page->scrollMotion, 1);
    engine->pointerEvent(5, 5, RELEASE);
    EXPECT_EQ(page->scrollMotion, 0);
    EXPECT_EQ(page->selectedIndex, selected);
}

}  // namespace
}  // namespace frontendtest
