// The sample's range steps in the lists the game builds with them: painted
// in the sample's item font, every step pixel lies inside the range item's
// row and to the right of its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ListFixture.h"
#include "content/ContentSet.h"
#include "content/SampleContent.h"
#include "game/frontend/GameApp.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace frontendtest {
namespace {

using Texts = std::vector<MenuList::Text>;

// The sample's item font: resources 0x50001 (sheet) and 0x50002.
constexpr int32_t ITEM_SHEET = 0x50001, ITEM_DESCRIPTION = 0x50002;

// One list to build: its name for failure messages, its title and its items, with the indices of
// the two special ones. An index that matches no item leaves that role out, as the -1 in `choice`
// does for the single-item list, because the build loop only compares i with it.
struct RangeList {
    const char* name;
    const char16_t* title;
    // Item texts in order; the range item is `range`, a choice of "Off" /
    // "On" is `choice`, the others are plain.
    std::vector<const char16_t*> items;
    int32_t range, choice;
};

// The range item stands first, between other rows, and alone, so its row is checked with items
// below it, on both sides of it, and with no neighbour whose text could widen the columns.
const RangeList kLists[] = {
    {"options", u"Options", {u"Volume", u"Language", u"Full screen"}, 0, 2},
    {"pause, French",
     u"Pause",
     {u"Continuer", u"Plein \u00e9cran", u"Volume", u"Recommencer le niveau", u"Quitter le niveau",
      u"Menu principal"},
     2,
     1},
    {"range alone", u"Son", {u"Vol"}, 0, -1},
};

class SampleRangeSteps : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        // A function-local static, so the content is generated once however many tests use the
        // fixture; each SetUp then writes it into the current test directory.
        static const content::ContentSet sample = [] {
            content::ContentSet set;
            content::addSampleContent(set, {.sounds = false, .profileFonts = false});
            return set;
        }();
        // The files must be there before the sheet and the character table are asked for below.
        sample.writeTo(dir.path());
        auto sheet = kit::ToolkitCanvas::createPackImage(ITEM_SHEET);
        // A fatal failure in SetUp makes gtest skip the test body, so no list is built over a
        // missing sheet.
        ASSERT_TRUE(sheet);
        itemFont = std::make_shared<kit::BitmapFont>(sheet, kit::ToolkitCanvas::readPackChars(ITEM_DESCRIPTION),
                                                     nullptr, 0xFFFFFF, 0x000000);
        // The same font goes into all three defaults, so whichever of them a row uses, it is
        // measured and painted with these glyphs.
        MenuList::setDefaultFonts(itemFont, itemFont, itemFont);
    }

    // The list's pixels as painted on a grey screen.
    std::vector<uint32_t> paint(MenuList& list) {
        auto image = lcdui::Image::createImage(MenuList::SCREEN_WIDTH, MenuList::SCREEN_HEIGHT);
        // Both paintings start from this one colour, so a pixel that differs between them comes
        // from the list and not from the background.
        std::fill(image->writablePixels(), image->writablePixels() + MenuList::SCREEN_WIDTH * MenuList::SCREEN_HEIGHT, 0xFF406080u);
        auto g = image->getGraphics();
        g->setClip(0, 0, MenuList::SCREEN_WIDTH, MenuList::SCREEN_HEIGHT);
        list.paint(*g);
        // A copy of the pixels, because the image is local to this call and the two results are
        // compared later.
        return {image->pixels(), image->pixels() + MenuList::SCREEN_WIDTH * MenuList::SCREEN_HEIGHT};
    }

    MenuList::Font itemFont;
};

// Isolates the steps by painting the same list twice, with and without its range bar: the pixels
// that differ are the steps. Each list runs with the values 0, 3 and 5 of a maximum of 5, which
// gives an empty, a partly filled and a full range.
TEST_F(SampleRangeSteps, StayInsideTheRowBesideTheText) {
    for (const RangeList& l : kLists)
        for (int32_t value : {0, 3, 5}) {
            SCOPED_TRACE(std::string(l.name) + ", value " + std::to_string(value));
            MenuList list;
            const int32_t n = int32_t(l.items.size());
            // Sets the item count first; the loop below then fills the slots 0 to n - 1 by index.
            list.initItems(MenuList::MODE_MENU, n, 0);
            list.setStyle(4);
            list.setTitleImage(text(l.title), nullptr, 1);
            for (int32_t i = 0; i < n; ++i) {
                if (i == l.range)
                    list.setRangeItemImages(i, text(l.items[size_t(i)]), std::nullopt, value, 5, i);
                else if (i == l.choice)
                    list.setChoiceItem(i, text(l.items[size_t(i)]), std::nullopt, Texts{text(u"Off"), text(u"On")},
                                       std::nullopt, i);
                else
                    list.setItemImages(i, MenuList::KIND_PLAIN, text(l.items[size_t(i)]), std::nullopt, i);
            }
            // Without a bar both paintings would be equal and there would be nothing to compare,
            // so the test stops here.
            ASSERT_TRUE(list.rangeBar);
            // Sized and placed as the handlers place their centred lists.
            const auto [x, y, w, h] = frontend::GameApp::centredBounds(list, 788);
            list.setBounds(x, y, w, h);
            list.select(l.range);

            const std::vector<uint32_t> with = paint(list);
            // The only change between the two paintings. Bounds, selection and texts stay as they
            // were, so the layout values read below hold for both.
            list.rangeBar = nullptr;
            const std::vector<uint32_t> without = paint(list);

            // The range item's row, and where its text column ends.
            const size_t c = size_t(4 * l.range);
            // Cells are four numbers per item: x, y, width, height. For the range at index 2, c is
            // 8, so y is at 9, width at 10 and height at 11. The row's left edge is the smallest x
            // of all the items, not the range item's own.
            int32_t left = MenuList::SCREEN_WIDTH;
            for (int32_t i = 0; i < n; ++i) left = std::min(left, list.itemCells[size_t(4 * i)]);
            const int32_t rowX = list.paintedX + list.contentLeft + left;
            // Cell positions are relative to the list's content, so the painted origin and the
            // content inset are added and the scrolled distance is taken off.
            const int32_t rowY = list.paintedY + list.contentTop + list.itemCells[c + 1] - list.scrollOffset;
            const int32_t textEnd = rowX + list.iconColumnWidths[size_t(l.range)] + list.textColumnWidths[size_t(l.range)];
            // Right and bottom edges are exclusive: a row at x 10 of width 50 ends at pixel 59,
            // which is why the failure message prints both minus 1.
            const int32_t rowRight = rowX + list.itemCells[c + 2], rowBottom = rowY + list.itemCells[c + 3];

            int32_t painted = 0, outside = 0;
            for (int32_t py = 0; py < MenuList::SCREEN_HEIGHT; ++py)
                for (int32_t px = 0; px < MenuList::SCREEN_WIDTH; ++px) {
                    const size_t p = size_t(py * MenuList::SCREEN_WIDTH + px);
                    if (with[p] == without[p]) continue;
                    ++painted;
                    if (px < textEnd || px >= rowRight || py < rowY || py >= rowBottom) {
                        // Only the first stray pixel is reported with its place; the others are
                        // just counted, so a misplaced bar does not flood the output.
                        if (outside++ == 0)
                            ADD_FAILURE() << "a step pixel at (" << px << ", " << py << ") outside x " << textEnd
                                          << ".." << rowRight - 1 << ", y " << rowY << ".." << rowBottom - 1;
                    }
                }
            // Guards against an empty pass: no differing pixels would also mean none outside. It
            // holds for value 0 too, so an empty range must still paint its steps.
            EXPECT_GT(painted, 0);
            EXPECT_EQ(outside, 0);
        }
}

}  // namespace
}  // namespace frontendtest
