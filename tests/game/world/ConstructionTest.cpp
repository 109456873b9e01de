// The world's constructor over the sample content set (the fonts and sounds
// the build writes beside the program), in a working folder of its own.
#include <gtest/gtest.h>

#include <optional>

#include "RecordingSound.h"
#include "TestSupport.h"
#include "WorldScene.h"
#include "content/Progress.h"
#include "game/frontend/MenuList.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/FileIO.h"
#include "profile/rms/RecordStore.h"

namespace worldtest {
namespace {

using kit::ToolkitCanvas;

// Runs the world's constructor once over real content and checks the state it leaves behind:
// seeds, fonts, sounds, view calls and progress. Set-up resets the caches and the record store and
// only then enters a temporary folder, so the progress the constructor finds is what the test has
// just stored. Tear-down undoes these steps and leaves the folder before the base class cleans up.
class WorldConstruction : public WorldScene {
protected:
    void SetUp() override {
        WorldScene::SetUp();
        ToolkitCanvas::clearResourceCaches();
        ToolkitCanvas::playerCache.clear();
        host::setProgramFolderForTests(FF_BINARY_DIR);
        rms::RecordStore::resetForTests();
        cwd.emplace(dir.path());
    }
    void TearDown() override {
        ToolkitCanvas::playerCache.clear();
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
        rms::RecordStore::resetForTests();
        cwd.reset();
        WorldScene::TearDown();
    }
    testsupport::TempDir dir;
    // Declared after dir, so it is destroyed first: the process leaves the temporary folder before
    // the folder object goes away.
    std::optional<testsupport::ScopedChdir> cwd;
};

TEST_F(WorldConstruction, TheWorldIsBuiltFromTheContentAndTheStoredProgress) {
    content::ProgressRecord stored;
    stored.progressFlags = 0x11;
    // Levels 1-1 to 1-5 completed: a level is completed only after the one
    // before it.
    for (size_t i = 0; i < 4; ++i) stored.slots[i] = {1, 100, 1, 9000};
    // The fifth slot differs from the four before it, so the comparison at the end cannot pass on
    // a neighbour's record.
    stored.slots[4] = {2, 800, 3, 20000};
    content::storeProgress(content::progressRecord(stored));
    // The recorder has to exist before the world is built, because the sounds are created inside
    // the constructor.
    kittest::RecordingSound sound;
    // The flag is cleared so that finding it true later proves the constructor built the table.
    GameWorld::sineTableBuilt = false;
    GameWorld::randomSeed = 1;
    GameWorld::colourSeed = 99;

    GameWorld world;

    EXPECT_EQ(GameWorld::screenWidth, 800);
    EXPECT_EQ(GameWorld::screenHeight, 600);
    EXPECT_TRUE(GameWorld::sineTableBuilt);
    EXPECT_EQ(GameWorld::randomSeed, GameWorld::RANDOM_SEED_START);
    EXPECT_EQ(world.worldRequest, 0);
    // The launcher's colours are the generator's first two.
    const int32_t current = GameWorld::currentColour, next = GameWorld::nextColour;
    // Winding the seed back to 99 replays the two draws. The colours were copied out first, and
    // the current colour must be drawn before the next one.
    GameWorld::colourSeed = 99;
    EXPECT_EQ(current, GameWorld::randomColour());
    EXPECT_EQ(next, GameWorld::randomColour());

    // An assertion rather than an expectation, because the lines below dereference the fonts.
    ASSERT_TRUE(GameWorld::mainFont && GameWorld::altFont && GameWorld::accentFont);
    EXPECT_GT(GameWorld::mainFont->getHeight(), 0);
    // Each on its glyph sheet (the cached image of the pack entry).
    EXPECT_EQ(GameWorld::altFont->sheet, ToolkitCanvas::createPackImage(0x50003));
    EXPECT_EQ(GameWorld::mainFont->sheet, ToolkitCanvas::createPackImage(0x50001));
    EXPECT_EQ(GameWorld::accentFont->sheet, ToolkitCanvas::createPackImage(0x40000));
    EXPECT_EQ(frontend::MenuList::defaultTitleFont, GameWorld::accentFont);
    EXPECT_EQ(frontend::MenuList::defaultTextFont, GameWorld::altFont);
    EXPECT_EQ(frontend::MenuList::defaultItemFont, GameWorld::mainFont);
    EXPECT_EQ(ToolkitCanvas::softKeyFont, GameWorld::mainFont);

    std::vector<int32_t> preloaded;
    for (const kittest::RecordingSound::Creation& c : sound.creations()) preloaded.push_back(c.id);
    // Comparing whole vectors pins the order as well as the set of sounds; a sound created twice
    // would also fail.
    EXPECT_EQ(preloaded, std::vector<int32_t>(GameWorld::preloadedSounds.begin(), GameWorld::preloadedSounds.end()));
    EXPECT_EQ(preloaded.front(), GameWorld::SOUND_BURST);
    EXPECT_EQ(preloaded.back(), GameWorld::SOUND_VOLUME_SAMPLE);

    // The list is complete and ordered, so an extra view call or a swapped pair in the constructor
    // fails here.
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{
                              {"setScreenSize", {}}, {"buildViewImage", {}}, {"initView", {}}, {"loadCommonImages", {}}}));
    EXPECT_EQ(GameWorld::progressFlags, 0x11);
    EXPECT_EQ(GameWorld::levelRecords[4], stored.slots[4]);
    EXPECT_EQ(EntityPool::entityCount, 0);
}

}  // namespace
}  // namespace worldtest
