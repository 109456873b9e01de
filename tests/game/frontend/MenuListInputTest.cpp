#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "ListFixture.h"
#include "game/kit/ValueHolder.h"

namespace frontendtest {
namespace {

using kit::ToolkitCanvas;
using Event = MenuList::Event;

constexpr int32_t PRESS = 0, RELEASE = 1, REPEAT = 2, COMMAND = 3;
constexpr int32_t UP = '2', LEFT = '4', FIRE = '5', RIGHT = '6', DOWN = '8';
// Commands of the list's soft keys: a select kind and a back kind.
constexpr int32_t SELECT = 20, BACK = 21;

class ListInput : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        defineCommand(SELECT, 0);
        defineCommand(BACK, 2);
    }

    // 0 plain, 1 soft-key only, 2 range 5 of 5, 3 choice of two, 4 plain
    // disabled, 5 label; values 10 + i.
    void buildMenu(MenuList& list) {
        list.initItems(MenuList::MODE_MENU, 6, 0);
        list.setItemImages(0, MenuList::KIND_PLAIN, text(u"Play"), std::nullopt, 10);
        list.setItemImages(1, MenuList::KIND_SOFT_KEY_ONLY, text(u"Soft"), std::nullopt, 11);
        list.setRangeItem(2, text(u"Volume"), nullptr, 5, 5, 12);
        list.setChoiceItem(3, text(u"Sound"), std::nullopt, std::vector<MenuList::Text>{text(u"On"), text(u"Off")},
                           std::nullopt, 13);
        list.setItemImages(4, MenuList::KIND_PLAIN, text(u"Gone"), std::nullopt, 14);
        list.setItemImages(5, MenuList::KIND_LABEL, text(u"Info"), std::nullopt, 15);
        list.itemDisabled[4] = 1;
        list.defaultSoftKeys = {SELECT, BACK};
        list.setBounds(0, 0, 300, 400);
    }

    // A text page of 20 one-row paragraphs in 100 pixels: 65 visible.
    void buildTextPage(MenuList& list) {
        list.initItems(MenuList::MODE_TEXT_PAGE, 20, 0);
        for (int32_t i = 0; i < 20; ++i)
            list.setItemImages(i, MenuList::KIND_LABEL, text(u"line"), std::nullopt, i);
        list.defaultSoftKeys = {SELECT, BACK};
        list.setBounds(0, 0, 200, 100);
    }
};

TEST_F(ListInput, KeysAndEvents) {
    struct Key {
        int32_t key, type;
    };
    struct Case {
        const char* what;
        int32_t selected;
        std::vector<Key> keys;
        std::optional<Event> event;
        int32_t selectedAfter;
        int32_t value = -1;  // the selected widget's value after, -1 not checked
        int32_t option = 0;  // the choice's option before the keys
    };
    const Case cases[] = {
        {"fire on a plain item", 0, {{FIRE, PRESS}}, Event{1, 10}, 0},
        {"fire on a soft-key item raises nothing", 1, {{FIRE, PRESS}}, std::nullopt, 1},
        {"its first soft key raises its event", 1, {{SELECT, COMMAND}}, Event{1, 11}, 1},
        {"the second soft key passes the command on", 0, {{BACK, COMMAND}}, Event{0, BACK}, 0},
        {"an unknown command raises nothing", 0, {{99, COMMAND}}, std::nullopt, 0},
        {"right on a range at its maximum raises nothing", 2, {{RIGHT, PRESS}}, std::nullopt, 2, 5},
        {"left lowers it", 2, {{LEFT, PRESS}}, Event{1, 12}, 2, 4},
        {"fire on it wraps to 0", 2, {{FIRE, PRESS}}, Event{1, 12}, 2, 0},
        {"its first soft key wraps it too", 2, {{SELECT, COMMAND}}, Event{1, 12}, 2, 0},
        {"choice right wraps", 3, {{RIGHT, PRESS}}, Event{1, 13}, 3, 0, 1},
        {"choice left wraps", 3, {{LEFT, PRESS}}, Event{1, 13}, 3, 1, 0},
        {"a disabled item: fire nothing", 4, {{FIRE, PRESS}}, std::nullopt, 4},
        {"a disabled item: first soft key nothing", 4, {{SELECT, COMMAND}}, std::nullopt, 4},
        {"a disabled item: second soft key passes", 4, {{BACK, COMMAND}}, Event{0, BACK}, 4},
        {"a pending event blocks keys", 0, {{FIRE, PRESS}, {BACK, COMMAND}, {DOWN, PRESS}}, Event{1, 10}, 0},
        {"down past the label wraps to the first", 4, {{DOWN, PRESS}}, std::nullopt, 0},
        {"up from the first wraps to the last selectable", 0, {{UP, PRESS}}, std::nullopt, 4},
        {"down moves and fire activates the new item", 0, {{DOWN, PRESS}, {DOWN, PRESS}, {FIRE, PRESS}}, Event{1, 12},
         2, 0},
        {"left and right on a plain item do nothing", 0, {{LEFT, PRESS}, {RIGHT, PRESS}}, std::nullopt, 0},
        {"repeats, releases and other types are ignored", 0, {{FIRE, REPEAT}, {FIRE, RELEASE}, {FIRE, 4}}, std::nullopt,
         0},
        {"a key of no direction is ignored", 0, {{'1', PRESS}, {-99, PRESS}}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuList list;
        buildMenu(list);
        list.select(c.selected);
        list.currentOptions[3] = c.option;
        for (const Key& k : c.keys) list.keyEvent(k.key, k.type);
        EXPECT_EQ(list.getEvent(20), c.event);
        EXPECT_EQ(list.getEvent(20), std::nullopt);  // handed out once
        EXPECT_EQ(list.selectedIndex, c.selectedAfter);
        if (c.value >= 0) {
            EXPECT_EQ(list.currentOptions[size_t(c.selectedAfter)], c.value);
        }
    }
}

TEST_F(ListInput, WidgetsWithoutOptionsKeepValueZero) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 2, 0);
    list.setChoiceItem(0, text(u"c"), std::nullopt, std::nullopt, std::nullopt, 7);
    list.setRangeItem(1, text(u"r"), nullptr, 0, -3, 8);
    list.setBounds(0, 0, 300, 300);
    list.select(0);
    list.keyEvent(FIRE, PRESS);
    EXPECT_EQ(list.getEvent(20), (Event{1, 7}));
    EXPECT_EQ(list.currentOptions[0], 0);
    list.keyEvent(RIGHT, PRESS);
    EXPECT_EQ(list.getEvent(20), std::nullopt);
    list.select(1);
    list.currentOptions[1] = 4;
    list.keyEvent(LEFT, PRESS);
    EXPECT_EQ(list.currentOptions[1], 0);
    EXPECT_EQ(list.getEvent(20), (Event{1, 8}));
    list.keyEvent(FIRE, PRESS);
    EXPECT_EQ(list.currentOptions[1], 0);
}

TEST_F(ListInput, SelectTakesTheIndexModuloAndScrollsByRows) {
    MenuList list;
    buildMenu(list);
    list.select(255);  // 255 mod 6 = 3
    EXPECT_EQ(list.selectedIndex, 3);
    list.select(-1);
    EXPECT_EQ(list.selectedIndex, 0);  // 5, a label, then 0
    list.select(5);
    EXPECT_EQ(list.selectedIndex, 0);

    // 20 rows of 17 in 184 pixels: 10 whole rows.
    MenuList tall;
    tall.initItems(MenuList::MODE_MENU, 20, 0);
    for (int32_t i = 0; i < 20; ++i) tall.setItemImages(i, MenuList::KIND_PLAIN, text(u"row"), std::nullopt, i);
    tall.setBounds(0, 0, 200, 200);
    ASSERT_EQ(tall.pageLines, 10);
    struct Step {
        int32_t index, offsetRows;
    };
    // With an even page the selection sits in either middle row; the
    // scroll moves only when it must, and stops at either end.
    const Step steps[] = {{3, 0}, {10, 5}, {11, 6}, {9, 5}, {8, 4}, {19, 10}, {0, 0}};
    for (const Step& s : steps) {
        tall.select(s.index);
        EXPECT_EQ(tall.scrollOffset, s.offsetRows * 17) << "select " << s.index;
    }
    // A label scrolls to its own row, then the item after it is selected.
    tall.setItemImages(12, MenuList::KIND_LABEL, text(u"label"), std::nullopt, 12);
    tall.select(0);
    tall.select(12);
    EXPECT_EQ(tall.selectedIndex, 13);
    EXPECT_EQ(tall.scrollOffset, 7 * 17);
}

TEST_F(ListInput, ATextPageWithSelectableItemsScrollsByTextRows) {
    MenuList list;
    list.initItems(MenuList::MODE_TEXT_PAGE, 20, 0);
    for (int32_t i = 0; i < 20; ++i) list.setItemImages(i, MenuList::KIND_PLAIN, text(u"x"), std::nullopt, i);
    list.setBounds(0, 0, 200, 100);
    EXPECT_EQ(list.lineHeight, 0);
    list.select(10);
    EXPECT_EQ(list.selectedIndex, 10);
    EXPECT_EQ(list.scrollOffset, 10 * 13);
}

TEST_F(ListInput, MovesFlashTheArrowsOnlyWhenThereIsMoreThatWay) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 20, 0);
    for (int32_t i = 0; i < 20; ++i) list.setItemImages(i, MenuList::KIND_PLAIN, text(u"row"), std::nullopt, i);
    list.setCursors(boxPlayer({{8, 4}, {8, 4}}), boxPlayer({{8, 4}, {8, 4}}));
    list.setBounds(0, 0, 200, 200);
    list.restart();
    ASSERT_EQ(list.upArrow->getAnimationIndex(), 0);

    list.select(19);  // at the bottom
    list.keyEvent(UP, PRESS);
    EXPECT_EQ(list.selectedIndex, 18);
    EXPECT_EQ(list.upArrow->getAnimationIndex(), 1);
    EXPECT_EQ(list.upArrow->loopCount, 1);
    list.keyEvent(DOWN, PRESS);
    EXPECT_EQ(list.selectedIndex, 19);
    EXPECT_EQ(list.downArrow->getAnimationIndex(), 0);  // nothing below
    list.keyEvent(DOWN, PRESS);  // wraps to the top
    EXPECT_EQ(list.selectedIndex, 0);
    EXPECT_EQ(list.downArrow->getAnimationIndex(), 1);
    // Played once, then back to the idle look.
    list.getEvent(50);
    EXPECT_EQ(list.downArrow->getAnimationIndex(), 1);
    list.getEvent(100);
    EXPECT_EQ(list.downArrow->getAnimationIndex(), 0);
    EXPECT_EQ(list.downArrow->loopCount, -1);
}

TEST_F(ListInput, CarouselRefusesMovesWithin300Ms) {
    MenuList list;
    list.initItems(MenuList::MODE_CAROUSEL, 3, 0);
    for (int32_t i = 0; i < 3; ++i)
        list.setItemAnimation(i, MenuList::KIND_PLAIN, text(u"c"), boxPlayer({{20, 20}, {24, 24}, {20, 20}}), i);
    list.setBounds(0, 0, 300, 200);
    ASSERT_EQ(list.selectedIndex, 0);
    list.keyEvent(RIGHT, PRESS);
    EXPECT_EQ(list.selectedIndex, 0);  // the clock starts at 0
    list.getEvent(300);
    list.keyEvent(DOWN, PRESS);  // up and down do nothing
    EXPECT_EQ(list.selectedIndex, 0);
    list.keyEvent(RIGHT, PRESS);
    list.keyEvent(RIGHT, PRESS);
    EXPECT_EQ(list.selectedIndex, 1);
    EXPECT_EQ(list.carouselPrevious, 0);
    EXPECT_EQ(list.carouselClock, 0);
    list.getEvent(299);
    list.keyEvent(LEFT, PRESS);
    EXPECT_EQ(list.selectedIndex, 1);
    list.getEvent(1);
    list.keyEvent(LEFT, PRESS);
    EXPECT_EQ(list.selectedIndex, 0);
    EXPECT_EQ(list.carouselPrevious, 1);
    list.getEvent(10000);
    EXPECT_EQ(list.carouselClock, 300);
    list.keyEvent(FIRE, PRESS);
    EXPECT_EQ(list.getEvent(20), (Event{1, 0}));
}

TEST_F(ListInput, TextPageScrolling) {
    MenuList list;
    buildTextPage(list);
    ASSERT_EQ(list.contentHeight, 20 * 13);
    ASSERT_EQ(list.viewportHeight, 65);
    const int32_t bottom = 20 * 13 - 65;

    // A tap released before the next frame scrolls once by that frame's
    // step: 100 x 13 / 300 = 4, keeping 100 - 4 x 300 / 13 = 8 ms.
    list.keyEvent(DOWN, PRESS);
    list.keyEvent(DOWN, RELEASE);
    EXPECT_EQ(list.scrollKeyPhase, 2);
    list.getEvent(100);
    EXPECT_EQ(list.scrollOffset, 4);
    EXPECT_EQ(list.scrollClock, 8);
    EXPECT_EQ(list.scrollMotion, 0);
    list.getEvent(100);
    EXPECT_EQ(list.scrollOffset, 4);

    // Held: one row per 300 ms until the release.
    list.keyEvent(DOWN, PRESS);
    list.getEvent(292);  // (8 + 292) x 13 / 300 = 13
    EXPECT_EQ(list.scrollOffset, 17);
    EXPECT_EQ(list.scrollKeyPhase, 1);
    list.getEvent(3000);
    EXPECT_EQ(list.scrollOffset, 17 + 130);
    list.keyEvent(DOWN, RELEASE);
    EXPECT_EQ(list.scrollMotion, 0);
    list.getEvent(300);
    EXPECT_EQ(list.scrollOffset, 147);

    // Held to the end: clamped.
    list.keyEvent(DOWN, PRESS);
    list.getEvent(30000);
    EXPECT_EQ(list.scrollOffset, bottom);
    // The arrows show the scrolling direction.
    list.keyEvent(DOWN, RELEASE);
    list.keyEvent(UP, PRESS);
    EXPECT_EQ(list.scrollMotion, 2);
    list.getEvent(60);
    EXPECT_EQ(list.scrollOffset, bottom - 2);
    list.scrollMotion = 3;  // a fast step up: 4 x the step, once
    list.getEvent(300);
    EXPECT_EQ(list.scrollOffset, bottom - 2 - 52);
    EXPECT_EQ(list.scrollMotion, 0);

    // Fire passes the first command on; the selection does not move.
    list.keyEvent(FIRE, PRESS);
    EXPECT_EQ(list.getEvent(20), (Event{0, SELECT}));
    list.keyEvent(SELECT, COMMAND);
    EXPECT_EQ(list.getEvent(20), (Event{0, SELECT}));
    list.applySoftKeys();
    EXPECT_EQ(list.scrollOffset, 0);
}

TEST_F(ListInput, TextPageArrowsShowTheScrollDirection) {
    MenuList list;
    list.initItems(MenuList::MODE_TEXT_PAGE, 20, 0);
    for (int32_t i = 0; i < 20; ++i) list.setItemImages(i, MenuList::KIND_LABEL, text(u"x"), std::nullopt, i);
    list.setCursors(boxPlayer({{8, 4}, {8, 4}, {8, 4}}), boxPlayer({{8, 4}, {8, 4}}));
    list.setBounds(0, 0, 200, 100);
    list.restart();
    list.keyEvent(DOWN, PRESS);
    list.getEvent(20);
    EXPECT_EQ(list.upArrow->getAnimationIndex(), 0);
    // Left open: a down arrow without an animation 2 keeps its look.
    EXPECT_EQ(list.downArrow->getAnimationIndex(), 0);
    list.keyEvent(DOWN, RELEASE);
    list.keyEvent(UP, PRESS);
    list.getEvent(20);
    EXPECT_EQ(list.upArrow->getAnimationIndex(), 2);
    list.keyEvent(UP, RELEASE);
    list.getEvent(20);
    EXPECT_EQ(list.upArrow->getAnimationIndex(), 0);
}

TEST_F(ListInput, SoftKeysOfTheSelection) {
    MenuList list;
    buildMenu(list);
    list.select(0);
    list.applySoftKeys();
    // The select command goes right when the left key is empty, then the
    // back command takes the left.
    EXPECT_EQ(ToolkitCanvas::leftCommand, BACK);
    EXPECT_EQ(ToolkitCanvas::rightCommand, SELECT);

    list.select(4);  // disabled: only the second command shows
    list.applySoftKeys();
    EXPECT_EQ(ToolkitCanvas::leftCommand, BACK);
    EXPECT_EQ(ToolkitCanvas::rightCommand, -1);

    // An item's own pair overrides the list's; -1 shows nothing.
    list.itemSoftKeys[0] = {-1, SELECT};
    list.select(0);
    list.applySoftKeys();
    EXPECT_EQ(ToolkitCanvas::leftCommand, -1);
    EXPECT_EQ(ToolkitCanvas::rightCommand, SELECT);

    // The moves show the soft keys of the item moved to.
    list.itemSoftKeys[1] = {BACK, -1};
    list.keyEvent(DOWN, PRESS);
    EXPECT_EQ(ToolkitCanvas::leftCommand, BACK);
    EXPECT_EQ(ToolkitCanvas::rightCommand, -1);
}

TEST_F(ListInput, ACommandMissingFromTheTableIsNotBoundAndLoggedOnce) {
    MenuList list;
    buildMenu(list);
    list.defaultSoftKeys = {77, BACK};
    list.select(0);
    testsupport::LogCapture log;
    list.applySoftKeys();
    list.restart();
    EXPECT_EQ(log.take(), "[EMU MenuList: command 77 is not in the command table]\n");
    EXPECT_EQ(ToolkitCanvas::leftCommand, BACK);
    EXPECT_EQ(ToolkitCanvas::rightCommand, -1);
}

TEST_F(ListInput, RestartReturnsTheArrowsAndShowsTheSoftKeys) {
    MenuList list;
    buildTextPage(list);
    list.setCursors(boxPlayer({{8, 4}, {8, 4}}), boxPlayer({{8, 4}, {8, 6}}));
    list.scrollMotion = 1;
    list.titleMarquee[2] = 55;
    list.restart();
    EXPECT_EQ(list.upArrow->getAnimationIndex(), 0);
    EXPECT_EQ(list.downArrow->getAnimationIndex(), 0);
    EXPECT_EQ(list.downArrow->loopCount, -1);
    EXPECT_EQ(list.scrollMotion, 0);
    EXPECT_EQ(list.titleMarquee[2], 0);
    EXPECT_EQ(ToolkitCanvas::rightCommand, SELECT);
}

// Marquee: one pixel every 40 ms up to the overflow + 25, back to -25.
TEST_F(ListInput, MarqueeSpeedAndRests) {
    MenuList list;
    list.marqueeDirection = 1;
    auto run = [&](int32_t ms) {
        for (int32_t t = 0; t < ms; t += 20) list.advanceMarquee(20, 110, 100);
    };
    run(400);
    EXPECT_EQ(list.marqueeOffset, 10);
    run(1000);
    EXPECT_EQ(list.marqueeOffset, 35);
    EXPECT_EQ(list.marqueeDirection, 1);
    run(40);
    EXPECT_EQ(list.marqueeOffset, 35);  // held at the end, turned
    EXPECT_EQ(list.marqueeDirection, 0);
    run(40);
    EXPECT_EQ(list.marqueeOffset, 34);
    run(59 * 40);
    EXPECT_EQ(list.marqueeOffset, -25);
    run(40);
    EXPECT_EQ(list.marqueeOffset, -25);
    EXPECT_EQ(list.marqueeDirection, 1);
    // One long frame makes every step of its time.
    list.advanceMarquee(400, 110, 100);
    EXPECT_EQ(list.marqueeOffset, -15);
    // A text that fits rests at 0.
    list.advanceMarquee(40, 90, 100);
    EXPECT_EQ(list.marqueeOffset, 0);

    // In a list: only the selected item and the title scroll.
    MenuList menu;
    menu.initItems(MenuList::MODE_MENU, 2, 0);
    menu.setItemImages(0, MenuList::KIND_PLAIN, text(u"a rather long first item"), std::nullopt, 0);
    menu.setItemImages(1, MenuList::KIND_PLAIN, text(u"a rather long second item"), std::nullopt, 1);
    menu.setTitleImage(text(u"a rather long title text"), nullptr, 0);
    menu.setBounds(0, 0, 100, 200);
    ASSERT_EQ(menu.selectedIndex, 0);
    for (int32_t f = 0; f < 10; ++f) menu.getEvent(40);
    EXPECT_EQ(menu.titleMarquee[0], 10);
    // The selection starts its marquee shrinking: it first rests a second
    // at the start (painted at 0).
    EXPECT_EQ(menu.itemMarquee[0], -10);
    for (int32_t f = 0; f < 16 + 35; ++f) menu.getEvent(40);
    EXPECT_EQ(menu.itemMarquee[0], 10);
    EXPECT_EQ(menu.itemMarquee[1], 1);
    menu.select(1);  // a new selection starts from 0
    EXPECT_EQ(menu.itemMarquee, (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(ListInput, BackdropClockTurnsAndSlidesTheIsland) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 1, 0);
    list.setItemImages(0, MenuList::KIND_PLAIN, text(u"x"), std::nullopt, 0);
    const auto clock = std::make_shared<kit::ValueHolder>();
    list.backdropClock = clock;
    list.setBounds(0, 0, 100, 100);
    view.slideOffsetY = 0;

    struct Step {
        int32_t elapsed;
        int32_t clock, slide, angle;
    };
    // The slide moves 3000 x the frame time (1 .. 300 ms) down to -240 << 16.
    const Step steps[] = {
        {40, 40, -120000, 1},
        {0, 40, -123000, 1},
        {1000, 1040, -1023000, 26},
        {18959, 19999, -1923000, 511},
        {1, 20000, -1926000, 0},
        {600000, 620000, -2826000, 0},
        {-5, 619995, -2829000, 511},
    };
    for (const Step& s : steps) {
        const int32_t angleBefore = view.backdropAngle;
        const int32_t slideBefore = view.slideOffsetY;
        view.calls.clear();
        list.getEvent(s.elapsed);
        EXPECT_EQ(clock->value, s.clock);
        EXPECT_EQ(view.slideOffsetY, s.slide) << s.clock;
        EXPECT_EQ(view.backdropAngle, s.angle) << s.clock;
        // The projection runs before this frame's turn.
        EXPECT_EQ(view.calls, (std::vector<worldtest::ViewCall>{{"updateAmbientParticles", {angleBefore, slideBefore}}}));
    }

    for (int32_t f = 0; f < 20; ++f) list.getEvent(300);
    EXPECT_EQ(view.slideOffsetY, -240 * 65536);

    // A shorter view slides less far; the shared clock wraps and stays a
    // turn of 0..511.
    view.viewHeight = 500;
    MenuList other;
    other.initItems(MenuList::MODE_MENU, 0, 0);
    other.backdropClock = clock;
    clock->value = INT_MAX - 50;
    other.getEvent(300);
    EXPECT_EQ(clock->value, INT_MIN + 249);
    EXPECT_EQ(view.slideOffsetY, -200 * 65536);
    // (INT_MIN + 249) mod 20000, taken non-negative: 16601.
    EXPECT_EQ(view.backdropAngle, 16601 * 512 / 20000);

    // Without a clock the view is left alone.
    MenuList plain;
    plain.initItems(MenuList::MODE_MENU, 0, 0);
    view.calls.clear();
    plain.getEvent(40);
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace
}  // namespace frontendtest
