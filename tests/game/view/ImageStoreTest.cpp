/*
 * Steps the view's image loading and compares the resource ids it asks for, stage by stage, with
 * the expected lists. The fixture records requests in loaded; takeLoaded() returns them and
 * empties the list, so each check sees only what was asked for since the last one. The current
 * world has to be set before a stage or a layout is loaded, because it selects the ids. Other
 * cases make ids fail, release and reload the images, or feed a malformed layout table, and check
 * the defaults that come back. The last cases cover the loading tips: how one is picked, wrapped
 * and dropped.
 */
#include <gtest/gtest.h>

#include <map>

#include "ViewFixture.h"
#include "content/ByteWriter.h"
#include "TestFont.h"
#include "game/kit/BitmapFont.h"

namespace viewtest {
namespace {

using ImageStore = ViewFixture;
using Ids = std::vector<int32_t>;

// The ids each stage of world 0 asks for, in order.
const std::map<int32_t, Ids> kWorld0Stages = {
    {0, {0x450017, 0x450014, 0x26000B, 0x38000E, 0x38000D}},
    {10, {0x180001, 0x180003}},
    {20, {0x230006, 0x230004, 0x160008, 0x180000, 0x510007, 0x37001B}},
    {30, {0x0F0001, 0x0F0004, 0x0F0004, 0x0F0004, 0x0F000E, 0x10000D, 0x110004, 0x130008, 0x13000E, 0x370016}},
    {40, {0x1A001C, 0x540003, 0x540001, 0x530017, 0x230008, 0x51000E, 0x540005, 0x39001B, 0x390011,
          0x2A0011, 0x2A0016, 0x2A001E, 0x2A0024, 0x2A0025, 0x2B0003, 0x2B0004, 0x2B000E, 0x2B000F, 0x2B0011,
          0x2B0012, 0x2B0016, 0x4C0002}},
    {50, {0x240002, 0x380015, 0x370017, 0x38000C, 0x390002, 0x380019, 0x390004, 0x460004, 0x2A0002, 0x2A0004,
          0x2A0006, 0x2A0008, 0x2A000A, 0x2A000C, 0x2A000E, 0x280023, 0x280025, 0x280027, 0x280029, 0x28002B,
          0x28002C, 0x28002E, 0x280030, 0x280032, 0x280034}},
    {60, {0x1A000E, 0x190040, 0x1A0015, 0x260001, 0x18000F, 0x260006, 0x18000A, 0x250010, 0x180005}},
    {70, {0x190040, 0x190045, 0x19004B, 0x1A0007, 0x4C0023, 0x4C0019, 0x4C002D, 0x4C000F, 0x19001F, 0x190035,
          0x190009, 0x190014, 0x180014, 0x19002A}},
    {80, {0x1C0004, 0x1A001A, -1, 0x1C0004, 0x1A001A, -1, 0x4C0037, 0x360005, 0xC000E, 0xD0007, 0xD0003, 0xD0009,
          0xD0001, 0xE000D, 0xE0007, 0x1A001A, 0xC000E, 0xD0005, 0xE0001, 0xE0003, 0xE0005, 0xE0009, 0xE000B,
          0x1A000C}},
    {90, {0x240007, 0x240009, 0x24000B, 0x24000D, 0x250002, 0x250004, 0x250006, 0x250008, 0x25000A, 0x38000F,
          0x530013, 0x530015, 0x530015, 0x530001, 0x530003, 0x530005, 0x530007, 0x530009, 0x53000B, 0x53000D,
          0x53000F, 0x530011, 0x1C0004}},
};

// The tail that stage 40 has in every world: twelve ids that become the launcher's twelve sets, in
// this order, then the one for the fail cue. A world's special ids come before it.
const Ids kLauncherAndCue = {0x2A0011, 0x2A0016, 0x2A001E, 0x2A0024, 0x2A0025, 0x2B0003, 0x2B0004, 0x2B000E,
                             0x2B000F, 0x2B0011, 0x2B0012, 0x2B0016, 0x4C0002};

// Takes a by value, so the caller's list stays as it was and can be used again.
Ids concat(Ids a, const Ids& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The order inside a stage matters as well as its content, since the lists are compared element by
// element.
TEST_F(ImageStore, WorldZeroLoadsEachStageInOrder) {
    writeSample();
    GameWorld::currentWorld = 0;
    // Each whole step is tried, not just the multiples of ten. A step without an entry in the
    // table, such as 11 or 98, must ask for nothing.
    for (int32_t step = 0; step <= 98; ++step) {
        view->loadGameImages(step);
        auto expected = kWorld0Stages.find(step);
        EXPECT_EQ(takeLoaded(), expected == kWorld0Stages.end() ? Ids{} : expected->second) << "step " << step;
        // The flag has to turn true during step 90 itself and stay true for the steps after it.
        EXPECT_EQ(view->gameImagesLoaded, step >= 90) << step;
    }
    EXPECT_EQ(view->worldLayout, kit::ToolkitCanvas::getResource(0x5D0033));
    // Nine of the ten ids of stage 30 are scenery, repeats included; 0x370016 supplies the dot
    // shapes.
    EXPECT_EQ(view->worldImages.size(), 9u);
    EXPECT_TRUE(view->mode8Sprites[6] && view->finaleSprite && view->launcherSprite && view->failCueSprite);
    // These belong to worlds 1, 3 and 2 in turn and must stay null in world 0.
    EXPECT_FALSE(view->mode10Sprites[0] || view->mode12Sprites[0] || view->markerBase);
    EXPECT_EQ(view->launcherSprite->set->size(), 12u);
    EXPECT_EQ(view->finaleSprite->set->size(), 2u);
    EXPECT_EQ(view->wallRowSprite->set->size(), 5u);
    // The last id of stage 80. Both sides are dereferenced, so this compares what they point to,
    // not the pointers.
    EXPECT_EQ(*view->bubbleSprites[15]->current, *kit::ImageFactory::loadImage(0x1A000C));
    // A -1 in stage 80 yields the default sprite, yet it does not count as a missing image:
    // defaultedIds() is still empty below.
    EXPECT_EQ(view->specialBubbleSprites[2]->current, kit::ImageFactory::defaultSprite);
    EXPECT_TRUE(GameView::defaultedIds().empty());
}

// Only the parts that differ by world are compared; the rest of each stage is left to the world 0
// test.
TEST_F(ImageStore, EachWorldLoadsItsOwnLayoutSpecialSetAndWalls) {
    writeSample();
    // chain is the whole of stage 10, shapes the third and fourth ids of stage 20, special the
    // head of stage 40, and walls the last ten ids of stage 50.
    struct World {
        int32_t world, layout;
        Ids chain, shapes, special, walls;
    };
    const World worlds[] = {
        {1, 0x5D0034, {0x260011, 0x270005}, {0x260013, 0x260013},
         {0x4F0005, 0x510006, 0x4F000C, 0x500004, 0x4C0038, 0x510004, 0x560002, 0x390011},
         {0x280035, 0x280037, 0x280039, 0x28003A, 0x28003C, 0x28003D, 0x28003F, 0x280041, 0x280042, 0x280044}},
        // Worlds 2 and 3 read their layouts crossed.
        {2, 0x5D0036, {0x4B0008, 0x4B0006}, {0x460008, 0x460008},
         {0x45000D, 0x450011, 0x550007, 0x550001, 0x450012, 0x570001, 0x390011},
         {0x460012, 0x460014, 0x460016, 0x460017, 0x460019, 0x46001B, 0x46001D, 0x46001F, 0x460020, 0x460022}},
        {3, 0x5D0035, {0x370014, 0x370012}, {0x38000B, 0x370021},
         {0x4F0008, 0x460024, 0x490006, 0x460006, 0x4B0002, 0x490007, 0x570004, 0x390011},
         {0x370001, 0x370003, 0x370005, 0x370006, 0x370008, 0x370009, 0x37000B, 0x37000D, 0x37000E, 0x370010}},
    };
    for (const World& w : worlds) {
        SCOPED_TRACE(w.world);
        GameWorld::currentWorld = w.world;
        // Drops the previous world's sprites first, since the checks below expect the other
        // worlds' sets to be null.
        view->releaseGameImages();
        std::map<int32_t, Ids> stages;
        for (int32_t step = 0; step <= 98; ++step) {
            view->loadGameImages(step);
            stages[step] = takeLoaded();
        }
        EXPECT_EQ(view->worldLayout, kit::ToolkitCanvas::getResource(w.layout));
        EXPECT_EQ(stages[10], w.chain);
        EXPECT_EQ(Ids(stages[20].begin() + 2, stages[20].begin() + 4), w.shapes);
        EXPECT_EQ(stages[40], concat(w.special, kLauncherAndCue));
        EXPECT_EQ(Ids(stages[50].end() - 10, stages[50].end()), w.walls);
        EXPECT_EQ(view->worldImages.size(), GameView::worldSceneryTable[size_t(w.world)].size());
        // Only this world's machine exists.
        EXPECT_EQ(bool(view->mode10Sprites[0]), w.world == 1);
        EXPECT_EQ(bool(view->markerBase), w.world == 2);
        EXPECT_EQ(bool(view->mode12Sprites[0]), w.world == 3);
        EXPECT_FALSE(view->mode8Sprites[0]);
    }
    // A world past the four takes the last walls and no special set.
    GameWorld::currentWorld = 5;
    // No release comes before this call, so stage 40 itself has to drop the set that world 3 left
    // behind.
    view->loadGameImages(40);
    EXPECT_EQ(takeLoaded(), kLauncherAndCue);
    EXPECT_FALSE(view->finaleSprite || view->mode12Sprites[0]);
    view->loadGameImages(50);
    // worlds[2] is the entry for world 3, as the array starts at world 1. loaded was emptied by
    // takeLoaded() above, so its end is the end of stage 50.
    EXPECT_EQ(Ids(loaded.end() - 10, loaded.end()), worlds[2].walls);
    EXPECT_TRUE(GameView::defaultedIds().empty());
}

// The count of the first entry serves as the reference: a second entry must add nothing, and an
// entry after a release must reach the same count.
TEST_F(ImageStore, ReenteringAWorldLoadsNothingAndAReleaseLoadsItAllAgain) {
    writeSample();
    enterWorld(2);
    const size_t first = takeLoaded().size();
    EXPECT_GT(first, 120u);
    enterWorld(2);
    EXPECT_TRUE(loaded.empty());

    view->releaseGameImages();
    EXPECT_FALSE(view->gameImagesLoaded);
    EXPECT_TRUE(view->worldImages.empty());
    EXPECT_FALSE(view->worldLayout || view->worldSprites[0] || view->shapeSprites[1] || view->markerBase ||
                 view->finaleSprite);
    EXPECT_TRUE(view->panelColours.empty());
    // With the table gone the accessors must still answer, with zeros. While world 2 is loaded
    // from the sample, entry 3 is at (560, 330).
    EXPECT_EQ(view->layoutPosition(3), std::make_pair(0, 0));
    EXPECT_EQ(view->spriteFrameValue(0, 0, 4), 0);
    enterWorld(2);
    EXPECT_EQ(takeLoaded().size(), first);
    EXPECT_TRUE(view->gameImagesLoaded);
    EXPECT_EQ(view->panelColours.size(), 10u);
}

TEST_F(ImageStore, AMissingImageGivesTheDefaultSpriteAndTheStageCompletes) {
    writeSample();
    // One launcher layer, one scenery image and the sprite of the dot shapes fail. The ids are
    // reported in the order they were asked for, stage 30 before stage 40, not in the order given
    // here.
    failing = {0x2A0016, 0x0F0004, 0x370016};
    testing::internal::CaptureStderr();
    enterWorld(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(view->gameImagesLoaded);
    // The same id three times in the scenery is reported once.
    EXPECT_EQ(GameView::defaultedIds(), (Ids{0x0F0004, 0x370016, 0x2A0016}));
    // Five requests fail, three of them for 0x0F0004, but only one line is written for each
    // distinct id.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3);
    // 0x2A0016 is the second launcher id, hence set 1. The fail cue comes later in the same stage
    // and must still load.
    EXPECT_EQ((*view->launcherSprite->set)[1], kit::ImageFactory::defaultSprite);
    EXPECT_TRUE(view->failCueSprite);
    EXPECT_EQ(view->worldImages[1]->current, kit::ImageFactory::defaultSprite);
    // The dot shapes of a default sprite are empty.
    for (const auto& shape : view->dotShapes) EXPECT_TRUE(shape.empty());
}

TEST_F(ImageStore, DotShapesComeFromTheFramesOfTheirSprite) {
    writeSample();
    view->loadGameImages(30);
    // A shape is a flat list of x, y pairs, so 10 numbers are five dots. Shape 10 below, a plus
    // sign, meets this bound exactly.
    for (const auto& shape : view->dotShapes) EXPECT_GE(shape.size(), 10u);
    // Digit 1: the top middle, the left and middle of the second row, the
    // middle of the next two and the whole bottom row.
    EXPECT_EQ(view->dotShapes[1], (std::vector<int32_t>{0, -15, -13, -8, 0, -8, 0, 0, 0, 8, -13, 15, 0, 15, 13, 15}));
    EXPECT_EQ(view->dotShapes[10], (std::vector<int32_t>{0, -8, -13, 0, 0, 0, 13, 0, 0, 8}));
}

TEST_F(ImageStore, LayoutTablesAreReadThroughACheckedReader) {
    content::ContentSet set;
    // Entry 0 at offset 8, entry 1 past the end, entry 2 whose record runs
    // past the end, entry 3 at offset 0 (its own bytes read as x and y),
    // entries 4 and 5 made of the record's bytes, pointing outside.
    content::ByteWriter w;
    // Numbers are stored high byte first, and a record is one skipped byte, then x and y. The
    // table is 14 bytes long: entry 2 would need bytes 12 to 16. Entry 3 starts at byte 0 and
    // reads 08 7F as x and FF 00 as y, giving 0x087F and -256. Entries 4 and 5 read 00 FF and D8
    // 01 as offsets, both past the end.
    w.u16(8).u16(0x7FFF).u16(12).u16(0).u8(0).s16(-40).s16(300).u8(0);
    set.put(0x5D0033, w.take());
    // A single entry at offset 2. The leading 9 is the skipped byte and must not affect the
    // position.
    set.put(0x5D0036, content::ByteWriter().u16(2).u8(9).s16(123).s16(-7).take());
    set.writeTo(dir.path());

    GameWorld::currentWorld = 0;
    view->loadWorldLayout();
    const std::pair<int32_t, int32_t> expected[] = {{-40, 300}, {0, 0}, {0, 0}, {0x087F, -256}, {0, 0}, {0, 0}};
    for (int32_t p = 0; p < 6; ++p) EXPECT_EQ(view->layoutPosition(p), expected[p]) << p;
    EXPECT_EQ(view->layoutPosition(-1), std::make_pair(0, 0));

    GameWorld::currentWorld = 2;
    view->loadWorldLayout();
    EXPECT_EQ(view->layoutPosition(0), std::make_pair(123, -7));
    // An empty or missing table is an empty one; a world past the four
    // keeps the last.
    GameWorld::currentWorld = 1;
    view->loadWorldLayout();
    EXPECT_EQ(view->layoutPosition(0), std::make_pair(0, 0));
    host::setProgramFolderForTests(dir.file("none"));
    // Tables read earlier must not be answered from the cache once the folder has changed.
    kit::ToolkitCanvas::clearResourceCaches();
    view->loadWorldLayout();
    EXPECT_FALSE(view->worldLayout);
    host::setProgramFolderForTests(dir.path());
    // The layout is null at this point, so world 2 is loaded again to give world 4 something to
    // keep.
    GameWorld::currentWorld = 2;
    view->loadWorldLayout();
    GameWorld::currentWorld = 4;
    view->loadWorldLayout();
    EXPECT_EQ(view->layoutPosition(0), std::make_pair(123, -7));
}

TEST_F(ImageStore, SampleScenerySitsAtItsLayoutPositions) {
    writeSample();
    // World 2 uses entries 0..7 and 12..14 of its table.
    GameWorld::currentWorld = 2;
    // Positions need only the layout table; no image stage has to run first.
    view->loadWorldLayout();
    EXPECT_EQ(view->layoutPosition(3), std::make_pair(560, 330));
    EXPECT_EQ(view->layoutPosition(14), std::make_pair(800, 600));
    EXPECT_EQ(view->layoutPosition(9), std::make_pair(0, 0));
}

TEST_F(ImageStore, FadeStripsAreWhiteWithRisingOpacity) {
    view->buildViewImage();
    for (size_t k = 0; k < view->fadeStrips.size(); ++k) {
        ASSERT_TRUE(view->fadeStrips[k]) << k;
        EXPECT_EQ(view->fadeStrips[k]->getWidth(), 800);
        EXPECT_EQ(view->fadeStrips[k]->getHeight(), 76);
        // Opacity rises with k while the colour stays white, even at k = 0. For k = 8 it is 2040
        // >> 4 = 127, so the pixel is 0x7FFFFFFF.
        const uint32_t argb = uint32_t((255 * k) >> 4) << 24 | 0xFFFFFFu;
        EXPECT_EQ(pixel(*view->fadeStrips[k], 0, 0), argb) << k;
        EXPECT_EQ(pixel(*view->fadeStrips[k], 799, 75), argb) << k;
    }
}

TEST_F(ImageStore, CommonImagesAndEveryWorldLoadFromTheSampleWithoutADefault) {
    writeSample();
    view->loadCommonImages();
    EXPECT_EQ(view->hudSprite->set->size(), 14u);
    EXPECT_EQ(view->borderSprite->set->size(), 6u);
    EXPECT_EQ(view->loadingBarSprite->set->size(), 2u);
    EXPECT_TRUE(view->backdropStrip && view->resultsPicture && view->titlePanelSprite && view->textBoxSprite &&
                view->ratingSprites[2]);
    for (int32_t step : {10, 30, 50, 70}) view->loadMenuImages(step);
    for (int32_t world = 0; world < GameView::WORLDS; ++world) {
        view->releaseGameImages();
        enterWorld(world);
        EXPECT_TRUE(view->gameImagesLoaded);
    }
    // Covers everything loaded above: common images, menu stages and all the worlds.
    EXPECT_TRUE(GameView::defaultedIds().empty());
    // Frames the painters pick by number.
    view->levelNumberSprite->setAnimation(1, -1, false);
    EXPECT_GE(view->levelNumberSprite->current->at(4), 10);
    view->shotSprite->setAnimation(1, -1, false);
    EXPECT_GE(view->shotSprite->current->at(4), 15);
    for (const Sprite& hint : view->pointerHints) EXPECT_GE(hint->current->at(4), 2);
}

class LoadingTips : public ImageStore {
protected:
    // Writes tips 0 to count - 1 as consecutive texts from 0x33 on, so tip 5 is text 0x38. The
    // extra text 0x60 keeps the set from being empty when count is 0.
    void writeTips(int32_t count) {
        content::ContentSet set;
        for (int32_t i = 0; i < count; ++i) set.putText(0, 0x33 + i, "Tip number " + std::to_string(i));
        set.putText(0, 0x60, "x");
        set.writeTo(dir.path());
        kit::ToolkitCanvas::setLanguage(0);
    }
};

TEST_F(LoadingTips, NeverTheSameTipTwiceInARow) {
    writeTips(6);
    std::set<int32_t> seen;
    // No tip has the index -1, so the first draw passes only if it really picks one.
    int32_t last = -1;
    for (int32_t draw = 0; draw < 500; ++draw) {
        view->pickLoadingTip();
        ASSERT_NE(view->lastTip, last) << draw;
        last = view->lastTip;
        seen.insert(last);
        ASSERT_TRUE(view->loadingHints);
        EXPECT_EQ(view->loadingHints->front(), lang::toUtf16("Tip number " + std::to_string(last)));
        EXPECT_EQ(view->loadingHintWidth, 533);
    }
    // Avoiding the last tip must not shut any tip out: all six have to turn up.
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(LoadingTips, ATipIsWrappedToItsWidthInTheMainFont) {
    content::ContentSet set;
    // The literal holds a backslash and the letter n, two characters rather than a line feed. The
    // wrapping has to break the line there and drop both.
    std::string tip = "First line\\n";
    for (int32_t i = 0; i < 30; ++i) tip += "word" + std::to_string(i) + " ";
    // All six tips get the same text, so the result does not depend on which one is drawn.
    for (int32_t i = 0; i < 6; ++i) set.putText(0, 0x33 + i, tip);
    set.writeTo(dir.path());
    kit::ToolkitCanvas::setLanguage(0);
    GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont());
    view->pickLoadingTip();
    ASSERT_TRUE(view->loadingHints);
    const auto& lines = *view->loadingHints;
    // One line for the part before the break and at least two for the thirty words. It is an
    // assertion because lines[0] and lines[1] are read next.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"First line");
    for (const auto& line : lines) EXPECT_LE(GameWorld::mainFont->stringWidth(line), 533) << lang::toUtf8(line);
    EXPECT_EQ(lines[1].substr(0, 6), u"word0 ");
}

TEST_F(LoadingTips, AMissingTipTextGivesNoTip) {
    writeTips(0);
    // An earlier tip is put in place to show that a failed pick clears it instead of leaving it on
    // display.
    view->loadingHints = std::vector<lang::String16>{u"old"};
    view->pickLoadingTip();
    EXPECT_FALSE(view->loadingHints);
}

}  // namespace
}  // namespace viewtest
