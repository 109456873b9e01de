/*
 * These tests fill the toolkit's static caches from small packs written to a temporary folder,
 * clear some of them, and check what is left. They also check that cleared entries load again,
 * that players in use survive the clearing of the sound cache, and that a required resource that
 * is absent ends the process. The caches outlive a single test, so the image variants are emptied
 * before and after each cache test.
 */
#include <gtest/gtest.h>

#include "PackFixture.h"
#include "RecordingSound.h"
#include "content/ContentSet.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/KitErrors.h"
#include "host/Process.h"

using kit::ToolkitCanvas;
using lang::Bytes;

namespace {

class CacheTest : public PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        kit::ImageFactory::variantCache.clear();
        content::ContentSet set;
        set.put(0x10000, Bytes{1, 2});
        set.putText(0, 0x20000, "hello");
        set.writeTo(dir.path());
    }
    void TearDown() override {
        kit::ImageFactory::variantCache.clear();
        PackFolderTest::TearDown();
    }
    // Fills every cache the choice can name.
    void fill() {
        ASSERT_TRUE(ToolkitCanvas::getResource(0x10000));
        ASSERT_TRUE(ToolkitCanvas::getString(0x20000));
        // A null image is enough, because the tests ask only whether the key is present.
        kit::ImageFactory::variantCache.put("0.65536.1", nullptr);
    }
};

}  // namespace

TEST_F(CacheTest, EmptiesOnlyTheChosenCaches) {
    struct Case {
        const char* name;
        uint32_t which;
        bool resources, texts, variants;  // still cached afterwards
    } cases[] = {
        {"resources", ToolkitCanvas::CACHE_RESOURCES, false, true, true},
        {"texts", ToolkitCanvas::CACHE_TEXTS, true, false, true},
        {"image variants", ToolkitCanvas::CACHE_IMAGE_VARIANTS, true, true, false},
        {"sounds alone", ToolkitCanvas::CACHE_SOUNDS, true, true, true},
        {"everything", ToolkitCanvas::CACHE_ALL, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        ToolkitCanvas::clearCaches(c.which);
        EXPECT_EQ(ToolkitCanvas::resourceCache.contains(0x10000), c.resources);
        // The open pack belongs to the resource choice: it is dropped along with the cached
        // resources and stays open for the other choices.
        EXPECT_EQ(ToolkitCanvas::openPackName.has_value(), c.resources);
        EXPECT_EQ(ToolkitCanvas::textCache.contains(0x20000), c.texts);
        EXPECT_EQ(kit::ImageFactory::variantCache.contains("0.65536.1"), c.variants);
        // Starts the next case from empty caches, so that its fill has to load from the packs
        // again and nothing is left over from this case.
        ToolkitCanvas::clearCaches(ToolkitCanvas::CACHE_ALL);
    }
    // A cleared cache loads again from the packs.
    EXPECT_EQ(*ToolkitCanvas::getResource(0x10000), (Bytes{1, 2}));
    EXPECT_EQ(ToolkitCanvas::getString(0x20000), lang::toUtf16("hello"));
}

TEST_F(CacheTest, ResourceCachesClearingKeepsTheImageVariants) {
    fill();
    ToolkitCanvas::clearResourceCaches();
    EXPECT_FALSE(ToolkitCanvas::resourceCache.contains(0x10000));
    EXPECT_FALSE(ToolkitCanvas::textCache.contains(0x20000));
    EXPECT_TRUE(kit::ImageFactory::variantCache.contains("0.65536.1"));
}

TEST_F(CacheTest, SoundPlayersInUsePlayOnAndTheRestAreClosed) {
    constexpr int32_t MUSIC = 0x70000, EFFECT = 0xC0002, IDLE = 0xC0003;
    content::ContentSet set;
    for (int32_t id : {MUSIC, EFFECT, IDLE}) set.put(id, Bytes{uint8_t(id)});
    set.writeTo(dir.path());
    kittest::RecordingSound sound({{MUSIC, "m"}, {EFFECT, "e"}, {IDLE, "i"}});
    // Preloading puts all three players into the cache; the idle one is there to show what happens
    // to a player nobody uses.
    for (int32_t id : {MUSIC, EFFECT, IDLE}) ToolkitCanvas::preloadSound(id);
    ToolkitCanvas::setMusicVolume(2);
    ToolkitCanvas::setSoundVolume(2);
    ToolkitCanvas::playMusic(MUSIC, -1);
    ToolkitCanvas::playSound(EFFECT);
    // Discards the calls made by loading and starting, so that the next take shows the clearing
    // alone.
    sound.take();

    ToolkitCanvas::clearCaches(ToolkitCanvas::CACHE_SOUNDS);
    EXPECT_EQ(sound.take(), (std::vector<std::string>{"i#1 close"}));
    // The cache lets go of all its players. The two in use live on because musicPlayer and
    // effectPlayer still hold them.
    EXPECT_TRUE(ToolkitCanvas::playerCache.empty());
    EXPECT_EQ(ToolkitCanvas::musicPlayer, sound.player(MUSIC, 1));
    EXPECT_EQ(ToolkitCanvas::effectPlayer, sound.player(EFFECT, 1));
    EXPECT_EQ(ToolkitCanvas::musicPlayer->getState(), media::Player::STARTED);

    // The players and volumes are static, so they are put back before the recording sound goes out
    // of scope.
    ToolkitCanvas::stopMusic();
    ToolkitCanvas::closeEffectPlayer();
    ToolkitCanvas::setMusicVolume(0);
    ToolkitCanvas::setSoundVolume(0);
}

using MissingResource = PackFolderTest;

TEST_F(MissingResource, PresentEntryIsReturned) {
    content::ContentSet set;
    set.put(0x10001, Bytes{9});
    set.writeTo(dir.path());
    EXPECT_EQ(*kit::requireResource(0x10001), Bytes{9});
    // The upper 16 bits name the pack and the lower 16 the entry: 0x1C is 28 and 0x000B is 11.
    EXPECT_EQ(kit::resourceName(0x1C000B), "r28 entry 11");
}

TEST_F(MissingResource, AbsentEntryEndsTheGameWithStatus253) {
    // This style runs the test again from the start in a fresh process, so the child does not
    // depend on a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    content::ContentSet set;
    set.put(0x10000, Bytes{9});
    set.writeTo(dir.path());
    // An entry past the pack's count, and a pack that is not there.
    EXPECT_EXIT(kit::requireResource(0x10005), ::testing::ExitedWithCode(253), "Missing game resource: r1 entry 5");
    EXPECT_EXIT(kit::requireResource(0x40000), ::testing::ExitedWithCode(253), "Missing game resource: r4 entry 0");
}
