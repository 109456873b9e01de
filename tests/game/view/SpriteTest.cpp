/*
 * Checks how GameView makes, reads, restarts and releases sprites, and which image ids its menu
 * loading asks for. The tests write a sample pack folder, load from it through the view, and then
 * look at sprite state or at the list of ids recorded by the fixture's loader. That recorder can
 * also make chosen ids fail, which drives the fallback to the default sprite. Packs must be
 * written before anything is loaded, and takeLoaded empties the record, so each check sees only
 * the ids requested since the one before.
 */
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "content/Images.h"

namespace viewtest {
namespace {

using Sprites = ViewFixture;

// An id carries the pack number above its low 16 bits and the entry number in them; 0x280001, for
// example, is reported below as r40 entry 1.
constexpr int32_t PARTS_ID = 0x5E0100;

// Frame 0 with two parts, frame 1 with none.
void putPartsSprite(content::ContentSet& set) {
    // The four last arguments of box are what framePartValue returns for which 0 to 3; the first
    // one does not show up among the values read back. Each frame lasts 100, which the looping
    // test counts on.
    set.put(PARTS_ID, content::SpriteBuilder(2, 2, 4, 4)
                          .frame(100)
                          .box(3, 10, 20, 30, 40)
                          .box(4, -5, -6, 7, 8)
                          .fillRect(0xFF0000, 0, 0, 1, 1)
                          .frame(100)
                          .fillRect(0x00FF00, 0, 0, 1, 1)
                          .build());
}

TEST_F(Sprites, FramePartValuesAndTheirOutOfRangeReads) {
    writeSample(putPartsSprite);
    const Sprite sprite = GameView::imageById(PARTS_ID);
    struct Case {
        int32_t part, which, value;
    };
    // Which 4 is the number of parts in the frame and ignores the part index, so even part 9 gives
    // 2. For the other values a part of -1 or 2, or a which of -1 or 5, gives 0 instead of reading
    // outside the frame's data.
    const Case frame0[] = {{0, 4, 2},  {0, 0, 10}, {0, 1, 20}, {0, 2, 30}, {0, 3, 40}, {1, 0, -5},
                           {1, 1, -6}, {1, 3, 8},  {2, 0, 0},  {-1, 0, 0}, {0, 5, 0},  {0, -1, 0},
                           {9, 4, 2}};
    for (const Case& c : frame0)
        EXPECT_EQ(GameView::framePartValue(sprite, c.part, c.which), c.value) << c.part << " " << c.which;
    // The answer follows the sprite's current frame: after the switch the count is 0 and nothing
    // of frame 0 is still readable.
    sprite->setFrame(1);
    EXPECT_EQ(GameView::framePartValue(sprite, 0, 4), 0);
    EXPECT_EQ(GameView::framePartValue(sprite, 0, 0), 0);

    // The level loader reads the world's two shapes by index; other
    // indexes, absent and released sprites read 0.
    sprite->setFrame(0);
    // Index 0 is a real sprite and 1 an empty slot; 2, 64 and -1 lie outside the two. The caller
    // gets 0 in each of these bad cases and needs no check of its own.
    view->shapeSprites = {sprite, nullptr};
    EXPECT_EQ(view->spriteFrameValue(0, 1, 2), 7);
    for (int32_t index : {1, 2, -1, 64}) EXPECT_EQ(view->spriteFrameValue(index, 0, 4), 0) << index;
    // Release empties the sprite's set but the object lives on, and shapeSprites still refers to
    // it. The read after it therefore has to test the set as well as the pointer.
    EXPECT_EQ(GameView::releaseSprite(sprite), nullptr);
    EXPECT_FALSE(sprite->set);
    EXPECT_EQ(view->spriteFrameValue(0, 0, 4), 0);
    EXPECT_EQ(GameView::releaseSprite(nullptr), nullptr);
}

TEST_F(Sprites, SpritesLoopForeverAndAreIndependent) {
    writeSample(putPartsSprite);
    // Two requests for one id must give separate objects, or advancing one would move the other's
    // frame too.
    const Sprite a = GameView::imageById(PARTS_ID), b = GameView::imageById(PARTS_ID);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->loopCount, -1);
    // Frame 0 takes the first 100, which leaves 50 in frame 1.
    a->advance(150);
    EXPECT_EQ(a->frameIndex, 1);
    EXPECT_EQ(b->frameIndex, 0);
    EXPECT_EQ(b->elapsed, 0);
    a->advance(1000);  // loops, never finishes
    EXPECT_FALSE(a->isFinished());

    // A sprite of several ids: one animation per id, in order, animation 0
    // current.
    const int32_t ids[] = {PARTS_ID, GameView::LINK_SPRITE_ID, PARTS_ID};
    // A repeated id is not merged: PARTS_ID appears twice and the set still has three animations,
    // so an animation index equals the position in the id list.
    const Sprite many = GameView::spriteFromIds(ids);
    ASSERT_EQ(many->set->size(), 3u);
    EXPECT_EQ(many->getAnimationIndex(), 0);
    EXPECT_EQ((*many->set)[1]->at(2), 8);  // the link dot's width
    // An empty list gives null, not a sprite without animations.
    EXPECT_EQ(GameView::spriteFromIds({}), nullptr);
}

TEST_F(Sprites, ThePointerRestartsTheLauncherOnItsFirstAnimation) {
    view->restartLauncherSprite();  // not loaded: nothing
    writeSample();
    view->loadGameImages(40);
    // Moves the sprite off its resting state in animation, loop limit and time, so the three
    // checks below can each fail. A loopsLeft of -1 afterwards means it loops without end again.
    view->launcherSprite->setAnimation(7, 1, false);
    view->launcherSprite->advance(200);
    view->restartLauncherSprite();
    EXPECT_EQ(view->launcherSprite->getAnimationIndex(), 0);
    EXPECT_EQ(view->launcherSprite->frameIndex, 0);
    EXPECT_EQ(view->launcherSprite->loopsLeft, -1);
}

TEST_F(Sprites, MenuImagesLoadInTheirFourSteps) {
    writeSample();
    // The condition passes over 10, 30, 50, 70 and 90; the other 95 steps must request nothing and
    // leave the four menu sprites null.
    for (int32_t step = 0; step <= 99; ++step) {
        if (step % 20 == 10) continue;
        view->loadMenuImages(step);
    }
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(view->menuBadge || view->overlaySprite || view->levelNumberSprite || view->ambientSprite);

    view->loadMenuImages(10);
    // The expected list is built from the view's own icon table, in table order, followed by one
    // further id.
    std::vector<int32_t> icons(GameView::menuIconIds.begin(), GameView::menuIconIds.end());
    icons.push_back(0x1C0004);
    EXPECT_EQ(takeLoaded(), icons);
    view->loadMenuImages(30);
    EXPECT_EQ(takeLoaded(), (std::vector<int32_t>{0x27001D, 0x27001F, 0x270021, 0x270022, 0x270023, 0x270025, 0x270027,
                                                  0x270029, 0x27002B, 0x27002D, 0x27002F, 0x270031, 0x37001F}));
    // Thirteen ids were requested, and each became one animation of a single sprite.
    EXPECT_EQ(view->getOverlaySprite()->set->size(), 13u);
    view->loadMenuImages(50);
    EXPECT_EQ(takeLoaded(), (std::vector<int32_t>{0x280001, 0x28000C}));
    view->loadMenuImages(70);
    EXPECT_EQ(takeLoaded(), (std::vector<int32_t>{0x4C0023, 0x4C0019, 0x4C002D, 0x4C000F}));

    // Each step replaces the sprite it loaded before.
    const Sprite old = view->overlaySprite;
    view->loadMenuImages(30);
    EXPECT_NE(view->overlaySprite, old);
    EXPECT_TRUE(GameView::defaultedIds().empty());
}

TEST_F(Sprites, AMissingImageIsTheDefaultSpriteLoggedOnce) {
    writeSample();
    // Only the first of the two ids of step 50 fails, so one sprite ends up with a default and a
    // real animation.
    failing = {0x280001};
    testing::internal::CaptureStderr();
    view->loadMenuImages(50);
    view->loadMenuImages(50);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(view->levelNumberSprite);
    // The default takes the failed id's place in the set, which keeps the animation index of the
    // id after it unchanged.
    EXPECT_EQ((*view->levelNumberSprite->set)[0], kit::ImageFactory::defaultSprite);
    EXPECT_NE((*view->levelNumberSprite->set)[1], kit::ImageFactory::defaultSprite);
    EXPECT_EQ(GameView::defaultedIds(), std::vector<int32_t>{0x280001});
    // The step ran twice but the text holds a single line, because an id already in defaultedIds
    // is not logged again.
    EXPECT_EQ(err, "Image r40 entry 1 not loaded (entry of a missing pack): the default sprite stands in\n");

    // Without the loader: an id whose pack is missing, through the kit.
    GameView::setImageLoaderForTests({});
    testing::internal::CaptureStderr();
    const Sprite s = GameView::imageById(0x7F0003);
    // The reason in brackets now comes from the kit's own failure and names the pack file, so the
    // expected path is built with packFilePath.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Image r127 entry 3 not loaded (the pack file " +
                                                          kit::ToolkitCanvas::packFilePath("r127") +
                                                          " is missing): the default sprite stands in\n");
    EXPECT_EQ(s->current, kit::ImageFactory::defaultSprite);
    EXPECT_EQ(GameView::defaultedIds().back(), 0x7F0003);
    // -1 is the kit's default sprite itself, not a failure.
    EXPECT_EQ(GameView::imageById(-1)->current, kit::ImageFactory::defaultSprite);
    // Still the two real failures, 0x280001 and 0x7F0003: asking for -1 added no entry.
    EXPECT_EQ(GameView::defaultedIds().size(), 2u);
}

}  // namespace
}  // namespace viewtest
