// Lists painted whole and compared exactly with the PNGs beside this file
// (FF_UPDATE_GOLDENS=1 writes them afresh). Text is the pixel font; the
// range steps come from resource 90:5 of a test pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "ListFixture.h"
#include "content/ContentSet.h"
#include "content/Images.h"
#include "game/kit/ValueHolder.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace frontendtest {
namespace {

using Texts = std::vector<MenuList::Text>;
using Images = std::vector<MenuList::ImageRef>;

// Frames 1..5 the steps off (grey), 6..10 on (green), each a bar rising
// with its step, bottoms on one line 4 pixels below the row's centre.
lang::Bytes rangeBarSprite() {
    content::SpriteBuilder b(0, -12, 20, 16);
    // Frame 0 is a one-pixel placeholder, so the steps start at index 1 and step s has frame s
    // when off and 5 + s when on.
    b.frame(100).fillRect(0xFF00FF, 0, 0, 1, 1);
    for (int32_t on = 0; on < 2; ++on)
        for (int32_t s = 1; s <= 5; ++s) {
            // Heights run 4, 6, 8, 10, 12. Each rectangle starts at 8 - h, so every bottom edge
            // falls at y = 8, whatever the step.
            const int32_t h = 2 + 2 * s;
            b.frame(100).fillRect(on ? 0x20A040 : 0xA0A0A0, 0, 8 - h, 18, h);
        }
    return b.build();
}

// Fixture for the painting tests. It gives them a pack holding the range sprite, a title font
// coloured apart from the item font, and a fresh white canvas on demand.
class ListGolden : public ListTest {
protected:
    // The pack has to be on disk and the default fonts set before a test body builds its list,
    // because the range sprite is looked up by id and the fonts are set on the class, not on one
    // list.
    void SetUp() override {
        ListTest::SetUp();
        content::ContentSet set;
        set.put(MenuList::RANGE_BAR_ID, rangeBarSprite());
        set.writeTo(dir.path());
        titleFont = pixelFont(0x000080);
        MenuList::setDefaultFonts(titleFont, font, font);
    }

    // Returns an opaque white image and points the graphics member at it, replacing the previous
    // one. Call it again before each further picture, or the new paint lands on top of the old.
    std::shared_ptr<lcdui::Image> canvas(int32_t w, int32_t h) {
        auto image = lcdui::Image::createImage(w, h);
        std::fill(image->writablePixels(), image->writablePixels() + w * h, 0xFFFFFFFFu);
        graphics = image->getGraphics();
        graphics->setClip(0, 0, w, h);
        return image;
    }

    // Icons by state: normal, selected, disabled, at zero.
    static Images stateIcons() {
        return {solidImage(12, 12, 0x3060C0), solidImage(12, 12, 0xE08000), solidImage(12, 12, 0x909090),
                solidImage(12, 12, 0xC03030)};
    }
    // Animation 0 is the idle look, 1 the flash after a move and 2 the look while a text page
    // scrolls. All are 14 by 6, so a change of look changes only the colour.
    static MenuList::Player arrows(uint32_t idle, uint32_t flash) {
        kit::AnimationSet set = {boxSprite(14, 6, {idle}), boxSprite(14, 6, {flash}), boxSprite(14, 6, {flash})};
        return std::make_shared<AnimationPlayer>(std::move(set), true);
    }

    MenuList::Font titleFont;
    std::shared_ptr<lcdui::Graphics> graphics;
};

TEST_F(ListGolden, MenuWithSelectionChoiceAndRange) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 7, 0);
    list.setStyle(3);
    list.setTitleImage(text(u"Options"), nullptr, 1);
    list.setItemImages(0, MenuList::KIND_PLAIN, text(u"Play"), stateIcons(), 0);
    list.setChoiceItem(1, text(u"Sound"), stateIcons(), Texts{text(u"On"), text(u"Off")},
                       Images{solidImage(10, 10, 0x00C000), solidImage(10, 10, 0xC00000)}, 1);
    // At 3 of 5, steps 1 to 3 come from the green frames 6 to 8, and steps 4 and 5 from the grey
    // frames 4 and 5.
    list.setRangeItemImages(2, text(u"Volume"), stateIcons(), 3, 5, 2);
    // Stops here if the sprite was not found in the pack, instead of failing later as an
    // unexplained picture difference.
    ASSERT_NE(list.rangeBar, nullptr);
    list.setItemImages(3, MenuList::KIND_PLAIN, text(u"Locked"), stateIcons(), 3);
    list.itemDisabled[3] = 1;
    list.setItemImages(4, MenuList::KIND_LABEL, text(u"- more -"), std::nullopt, 4);
    list.setItemImages(5, MenuList::KIND_PLAIN, text(u"A rather long item that overflows its column"), stateIcons(),
                       5);
    list.setItemImages(6, MenuList::KIND_PLAIN, text(u"Quit"), stateIcons(), 6);
    list.setCursors(arrows(0x404040, 0xFF0000), arrows(0x404040, 0xFF0000));
    list.setBounds(10, 10, 240, 170);
    list.select(1);
    // Writing the option directly shows "Off" with its red icon and leaves no event pending, as a
    // key press would.
    list.currentOptions[1] = 1;
    list.restart();

    auto image = canvas(260, 190);
    list.paint(*graphics);
    EXPECT_EQ(list.paintedX, 10);
    EXPECT_EQ(list.paintedY, 10);
    EXPECT_TRUE(testsupport::matchesGolden(*image, "tests/game/frontend/goldens/menu_list_menu.png"));

    // The range at 0 shows its state-3 icon and every step off; the long
    // item, once selected, scrolls inside its column.
    list.currentOptions[2] = 0;
    list.select(5);
    // One pixel per 40 ms frame, starting from 0 and shrinking: 25 frames reach -25, one frame
    // turns the direction, and the other 29 bring the offset to 4.
    for (int32_t f = 0; f < 25 + 30; ++f) list.getEvent(40);
    image = canvas(260, 190);
    list.paint(*graphics);
    EXPECT_TRUE(testsupport::matchesGolden(*image, "tests/game/frontend/goldens/menu_list_menu_marquee.png"));
}

TEST_F(ListGolden, TextPageWithAnIconAndATable) {
    MenuList list;
    list.initItems(MenuList::MODE_TEXT_PAGE, 4, 0);
    list.setStyle(1);
    list.setTitleImage(text(u"Help"), nullptr, 1);
    list.setItemImages(0, MenuList::KIND_LABEL,
                       text(u"Pop the bubbles by matching three of a colour. Chains score more."),
                       Images{solidImage(24, 24, 0x2080E0)}, 0);
    // The literal holds a backslash followed by the letter n, two characters, not a newline
    // character.
    list.setItemImages(1, MenuList::KIND_LABEL, text(u"Second paragraph,\\nwith a break."), std::nullopt, 1);
    list.setOptions(2, std::vector<int32_t>{-1, 100}, std::vector<int32_t>{0, 4},
                    Texts{text(u"Keys"), text(u"Arrows move, fire selects"), text(u"Back"), text(u"Returns")});
    list.setItemImages(3, MenuList::KIND_LABEL, text(u"The end."), std::nullopt, 3);
    list.setCursors(arrows(0x404040, 0x0000FF), arrows(0x404040, 0x0000FF));
    list.setBounds(0, 0, 240, 130);
    list.restart();
    // Scrolled by one frame of a held key: lines cut at the viewport's top.
    list.keyEvent('8', 0);
    // The key is still down, so the page moves by elapsed time x row height / 300. 100 ms is a
    // third of a row, which leaves a line partly above the viewport.
    list.getEvent(100);
    // If the content fitted the viewport nothing would scroll, and the picture would no longer
    // cover cut lines.
    ASSERT_GT(list.scrollOffset, 0);

    auto image = canvas(240, 130);
    list.paint(*graphics);
    EXPECT_TRUE(testsupport::matchesGolden(*image, "tests/game/frontend/goldens/menu_list_text_page.png"));
}

TEST_F(ListGolden, FramedList) {
    MenuList list;
    list.initItems(MenuList::MODE_MENU, 3, 1);
    list.setStyle(4);
    list.setTitleImage(text(u"Framed"), nullptr, 1);
    list.setItemImages(0, MenuList::KIND_PLAIN, text(u"Resume"), std::nullopt, 0);
    list.setItemImages(1, MenuList::KIND_PLAIN, text(u"Restart"), std::nullopt, 1);
    list.setItemImages(2, MenuList::KIND_PLAIN, text(u"Quit"), std::nullopt, 2);
    // Measured only after the title and items are set, since the size follows from them; 800 and
    // 600 are the limits passed in.
    list.setBounds(5, 5, list.measureWidth(800), list.measureHeight(800, 600));
    list.select(2);

    // The content starts at 9, the bound of 5 plus 4 for the frame. Adding 18 leaves the same 9
    // pixels on the far sides.
    auto image = canvas(list.innerWidth + 18, list.innerHeight + 18);
    list.paint(*graphics);
    EXPECT_EQ(list.paintedX, 9);
    EXPECT_TRUE(testsupport::matchesGolden(*image, "tests/game/frontend/goldens/menu_list_framed.png"));
}

TEST_F(ListGolden, CarouselMidSlide) {
    MenuList list;
    list.initItems(MenuList::MODE_CAROUSEL, 3, 0);
    const char16_t* names[] = {u"First", u"Second", u"Third"};
    const uint32_t colours[] = {0x3060C0, 0x30A060, 0xC06030};
    for (int32_t i = 0; i < 3; ++i) {
        // Same order as the icons: normal, selected, disabled. The selected box is larger and
        // yellow, so the picture shows which item has the selection.
        kit::AnimationSet set = {boxSprite(30, 30, {colours[i]}, 15), boxSprite(36, 36, {0xE0C000}, 18),
                                 boxSprite(30, 30, {0x909090}, 15)};
        list.setItemAnimation(i, MenuList::KIND_PLAIN, text(names[i]), std::make_shared<AnimationPlayer>(set, true), i);
    }
    list.itemDisabled[2] = 1;
    kit::AnimationSet left = {boxSprite(8, 16, {0x404040}), boxSprite(8, 16, {0xFF0000})};
    kit::AnimationSet right = {boxSprite(8, 16, {0x404040}), boxSprite(8, 16, {0xFF0000})};
    list.setSideCursors(std::make_shared<AnimationPlayer>(left, true), std::make_shared<AnimationPlayer>(right, true));
    list.setBounds(0, 0, 240, 120);
    // The carousel clock starts at 0 and moves are refused until it reaches 300, so without this
    // frame the key below would do nothing.
    list.getEvent(300);
    list.keyEvent('6', 0);
    ASSERT_EQ(list.selectedIndex, 1);
    // The accepted move set the clock back to 0; 150 of 300 ms catches the slide halfway.
    list.getEvent(150);

    auto image = canvas(240, 120);
    list.paint(*graphics);
    EXPECT_TRUE(testsupport::matchesGolden(*image, "tests/game/frontend/goldens/menu_list_carousel.png"));
}

// Not a golden: a list on the island backdrop leaves its body to the view.
TEST_F(ListGolden, ABackdropListPaintsTheIslandInsteadOfItsBody) {
    MenuList list;
    list.backdropClock = std::make_shared<kit::ValueHolder>();
    list.initItems(MenuList::MODE_MENU, 1, 0);
    list.setStyle(16);
    EXPECT_FALSE(list.framed);
    list.setTitleImage(text(u"Island"), nullptr, 1);
    list.setItemImages(0, MenuList::KIND_PLAIN, text(u"Go"), std::nullopt, 0);
    list.setBounds(20, 20, 100, 60);
    auto image = canvas(140, 100);
    // Drops calls recorded during setup, so the count below covers this paint alone.
    view.calls.clear();
    list.paint(*graphics);
    EXPECT_EQ(view.named("drawMenuBackdrop").size(), 1u);
    // Neither the title bar nor the body is filled: white stays where the
    // view (a recorder here) would have painted.
    EXPECT_EQ(image->pixels()[25 * 140 + 22], 0xFFFFFFFFu);
    // The index is y x width + x, so this is the pixel (22, 70): 2 pixels inside the left edge and
    // 50 rows down a list 60 high. The check above reads (22, 25), in the title bar.
    EXPECT_EQ(image->pixels()[70 * 140 + 22], 0xFFFFFFFFu);
    EXPECT_EQ(graphics->getClipWidth(), 140);  // the caller's clip is back
}

}  // namespace
}  // namespace frontendtest
