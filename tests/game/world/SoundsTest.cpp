// The rules' sounds through the kit: MPEG tones of the content library in a
// pack folder of the test's own, players recorded.
#include <gtest/gtest.h>

#include <optional>

#include "LevelFixtures.h"
#include "RecordingSound.h"
#include "TestSupport.h"
#include "WorldScene.h"
#include "content/ContentSet.h"
#include "content/Sounds.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/FileIO.h"

namespace worldtest {
namespace {

using kit::ToolkitCanvas;
using Lines = std::vector<std::string>;

// The key does two jobs: SetUp stores the tone in the pack under it, and the recorder, given the
// same map, puts the name into its lines. Players are numbered per sound, hence burst#1 beside
// impact#1.
const std::map<int32_t, std::string> NAMES = {
    {GameWorld::SOUND_BURST, "burst"},
    {GameWorld::SOUND_POWER_UP, "powerup"},
    {GameWorld::SOUND_IMPACT, "impact"},
    {GameWorld::SOUND_LEVEL_COMPLETE, "complete"},
    {GameWorld::SOUND_LEVEL_FAILED, "failed"}};

// Silent, nothing held or cached.
void restSound() {
    // The toolkit's sound state is static and outlives a test, so player, volume and cache are
    // each reset. A cached player left over could be used again without the create and prefetch
    // lines that the tests expect.
    ToolkitCanvas::closeEffectPlayer();
    ToolkitCanvas::setSoundVolume(0);
    ToolkitCanvas::playerCache.clear();
}

class WorldSounds : public WorldScene {
protected:
    void SetUp() override {
        WorldScene::SetUp();
        // The results list of a completed level binds its soft key.
        testsupport::levels::defineSoftKeyCommands();
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests(dir.path());
        // One tone serves every sound; it is made once for the suite.
        static const lang::Bytes tone = content::mpegTone({660, 120, "sine"});
        content::ContentSet set;
        for (const auto& [id, name] : NAMES) set.put(id, tone);
        set.writeTo(dir.path());
        sound.emplace(NAMES);
        restSound();
    }
    void TearDown() override {
        restSound();
        // Checked here so that it covers the players of every test of this fixture. It has to come
        // before the reset, which destroys the recorder along with its list.
        for (const kittest::RecordingSound::Creation& c : sound->creations()) {
            EXPECT_EQ(c.contentType, "audio/mpeg");
            EXPECT_TRUE(content::startsWithMpegFrame(c.bytes));
        }
        sound.reset();
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
        ToolkitCanvas::commandTable.clear();
        WorldScene::TearDown();
    }
    // Taking also empties the list, so each call returns just what was recorded since the one
    // before.
    Lines take() { return sound->take(); }

    testsupport::TempDir dir;
    std::optional<kittest::RecordingSound> sound;
};

TEST_F(WorldSounds, TwoSoundsInARowLeaveOnlyTheSecond) {
    ToolkitCanvas::setSoundVolume(3);
    GameWorld::playSound(GameWorld::SOUND_BURST);
    GameWorld::playSound(GameWorld::SOUND_IMPACT);
    // The running effect is stopped before the next player is created. A player's level is 20 for
    // each step of volume: 3 gives 60 here, and 5 gives 100 in the tests below.
    EXPECT_EQ(take(), (Lines{"burst#1 create", "burst#1 prefetch", "burst#1 loop 1", "burst#1 level 60",
                             "burst#1 start", "burst#1 stop", "impact#1 create", "impact#1 prefetch",
                             "impact#1 loop 1", "impact#1 level 60", "impact#1 start"}));
    EXPECT_EQ(ToolkitCanvas::effectPlayer, std::shared_ptr<media::Player>(sound->player(GameWorld::SOUND_IMPACT, 1)));

    // An id with no sound must not touch the running effect: no stop line, and the same player is
    // still held.
    GameWorld::playSound(-1);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(ToolkitCanvas::effectPlayer, std::shared_ptr<media::Player>(sound->player(GameWorld::SOUND_IMPACT, 1)));
}

TEST_F(WorldSounds, WithTheLevelAt0ThePreviousPlayerIsLeftAlone) {
    ToolkitCanvas::setSoundVolume(2);
    GameWorld::playSound(GameWorld::SOUND_BURST);
    take();
    const std::shared_ptr<media::Player> playing = ToolkitCanvas::effectPlayer;
    ASSERT_NE(playing, nullptr);
    // Written to the field itself, so that no setter code runs between the two sounds. At 0
    // playSound neither stops the old player nor creates a new one.
    ToolkitCanvas::soundVolume = 0;  // as a volume option leaves a running effect
    GameWorld::playSound(GameWorld::SOUND_IMPACT);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(ToolkitCanvas::effectPlayer, playing);
    EXPECT_EQ(sound->created(GameWorld::SOUND_IMPACT), 0u);
}

TEST_F(WorldSounds, TheRulesSounds) {
    ToolkitCanvas::setSoundVolume(5);
    // Lightning: the activation sound, cut by the power-up shot's.
    GameWorld::activatePowerUp(GameWorld::POWER_UP_LIGHTNING);
    EXPECT_EQ(take(), (Lines{"powerup#1 create", "powerup#1 prefetch", "powerup#1 loop 1", "powerup#1 level 100",
                             "powerup#1 start", "powerup#1 stop", "impact#1 create", "impact#1 prefetch",
                             "impact#1 loop 1", "impact#1 level 100", "impact#1 start"}));

    // A beam that hits bursts its bubble with a sound; one that misses is
    // silent.
    GameWorld::launcherPosX = 200;
    GameWorld::launcherPosY = 400;
    GameWorld::fireBeam();
    EXPECT_TRUE(take().empty());
    bubble(200, 300, 1);
    GameWorld::fireBeam();
    const Lines lines = take();
    ASSERT_FALSE(lines.empty());
    // The impact player is still held from the lightning shot, as the missed beam played nothing,
    // so its stop comes first. Only the two ends are compared, which leaves the lines between them
    // free.
    EXPECT_EQ(lines.front(), "impact#1 stop");
    EXPECT_EQ(lines.back(), "burst#1 start");
}

TEST_F(WorldSounds, FailingAndCompletingALevelHaveTheirSounds) {
    ToolkitCanvas::setSoundVolume(5);
    GameWorld::setGameMode(GameWorld::MODE_FAILED);
    EXPECT_EQ(take(), (Lines{"failed#1 create", "failed#1 prefetch", "failed#1 loop 1", "failed#1 level 100",
                             "failed#1 start"}));
    GameWorld::setGameMode(GameWorld::MODE_COMPLETE);
    const Lines lines = take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "failed#1 stop");
    EXPECT_EQ(lines.back(), "complete#1 start");
    // The other modes are silent.
    GameWorld::setGameMode(GameWorld::MODE_STAGE_CLEARED);
    // Empty also means that the held completion player gets no stop: a silent mode lets it play
    // on.
    EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace worldtest
