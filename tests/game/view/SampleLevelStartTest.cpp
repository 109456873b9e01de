// Every level of the sample content started as the level screen starts it,
// with the real view's camera: once the opening camera has handed over to
// play and the scroll has come to rest on the launcher, the field's bubbles
// are within the screen's height (the levels are the screen's width; bodies
// that enter from a side may still be beside it), and no level is lost
// before its first shot; the default fields also hang in place for a minute
// without one. (SampleLevelPlayTest plays them.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LevelFixtures.h"
#include "StagePlay.h"
#include "ViewFixture.h"
#include "content/SampleContent.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/TuningTables.h"

namespace viewtest {
namespace {

using world::Entity;
using world::EntityPool;
using world::TuningTables;

class SampleLevelStart : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        testsupport::levels::defineSoftKeyCommands();
        GameWorld::screenWidth = 800;
        GameWorld::screenHeight = 600;
        view->setScreenSize();
        GameWorld::levelData = std::make_shared<const lang::Bytes>(content::sampleLevelData());
        // The colours come from seeds that are otherwise taken from the
        // clock: fixed here, every run plays the same fields.
        GameWorld::randomSeed = 1;
        GameWorld::colourSeed = 2;
    }
    world::GameWorld world{world::GameWorld::Unbuilt{}};
};

// Every stage of every level, started as the level screen starts it; `run`
// gets the stage's description and its slot.
template <typename Run>
void forEveryStage(Run run) {
    for (int32_t w = 0; w < TuningTables::WORLDS; ++w) {
        for (int32_t l = 0; l < TuningTables::LEVELS_PER_WORLD; ++l) {
            const world::LevelStages& stages = TuningTables::worldLevels[size_t(w)][size_t(l)];
            for (int32_t stage = 0; stage < stages.size(); ++stage) {
                const std::string what = "world " + std::to_string(w) + " level " + std::to_string(l) +
                                         " stage " + std::to_string(stage) + " (slot " +
                                         std::to_string(stages[stage]) + ")";
                GameWorld::currentWorld = w;
                GameWorld::currentLevel = l;
                GameWorld::resetLevelRun();
                GameWorld::pendingValue = stage;
                GameWorld::startLevel();
                run(what, stages[stage]);
            }
        }
    }
}

// The plain bubbles in play by serial number, with their pixel positions.
std::map<int32_t, std::pair<int32_t, int32_t>> plainBubbles() {
    std::map<int32_t, std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (e.isPlainBubble() && e.hasFlags(Entity::FLAG_IN_PLAY)) out[e.serial] = {e.x >> 16, e.y >> 16};
    }
    return out;
}

TEST_F(SampleLevelStart, TheBubblesAreOnTheScreenWhenPlayBegins) {
    forEveryStage([&](const std::string& what, int32_t) {
        // The opening camera's three seconds, then two of play without a
        // shot: the scroll rests on the launcher.
        for (int32_t t = 0; t < 5000; t += 40) world.updateWorld(40);
        ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_PLAY) << what;
        EXPECT_FALSE(plainBubbles().empty()) << what;
        for (const std::string& off : testsupport::play::offScreenBubbles()) ADD_FAILURE() << what << ": " << off;
    });
}

// A default field hangs where it was laid out until a shot pops it: a
// minute of play without a shot neither loses the level nor moves a bubble.
TEST_F(SampleLevelStart, TheDefaultFieldsHangForAMinuteWithoutAShot) {
    int32_t defaults = 0;
    forEveryStage([&](const std::string& what, int32_t slot) {
        if (!content::isDefaultLevelSlot(slot)) return;
        ++defaults;
        for (int32_t t = 0; t < 10000 && GameWorld::gameMode != GameWorld::MODE_PLAY; t += 40) world.updateWorld(40);
        ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_PLAY) << what;
        const auto atStart = plainBubbles();
        ASSERT_FALSE(atStart.empty()) << what;
        for (int32_t t = 0; t < 60000; t += 40) world.updateWorld(40);
        ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_PLAY) << what << " after " << GameWorld::playTime << " ms";
        const auto later = plainBubbles();
        EXPECT_EQ(later.size(), atStart.size()) << what;
        for (const auto& [serial, at] : atStart) {
            auto it = later.find(serial);
            if (it == later.end()) {
                ADD_FAILURE() << what << ": bubble " << serial << " is gone";
                continue;
            }
            EXPECT_LE(std::abs(it->second.first - at.first) + std::abs(it->second.second - at.second), 2)
                << what << ": bubble " << serial << " moved from (" << at.first << ", " << at.second << ") to ("
                << it->second.first << ", " << it->second.second << ")";
        }
    });
    EXPECT_GT(defaults, 0);
}

}  // namespace
}  // namespace viewtest
