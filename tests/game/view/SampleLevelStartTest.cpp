// Every level of the sample content started as the level screen starts it,
// with the real view's camera: once the opening camera has handed over to
// play and the scroll has come to rest on the launcher, the field's bubbles
// are within the screen's height (the levels are the screen's width; bodies
// that enter from a side may still be beside it), and no level is lost
// before its first shot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelFixtures.h"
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
    }
    world::GameWorld world{world::GameWorld::Unbuilt{}};
};

// Which bubbles of a started level stand within the screen's height.
struct InView {
    int32_t bubbles = 0, shown = 0;
    std::string hidden;
};

InView bubblesInView(const GameView& v) {
    InView out;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (!e.isPlainBubble() || !e.hasFlags(Entity::FLAG_IN_PLAY)) continue;
        ++out.bubbles;
        const int32_t y = GameView::toViewPixels(e.y >> 16) - v.scrollY;
        if (y >= 0 && y < v.viewHeight)
            ++out.shown;
        else
            out.hidden += " " + std::to_string(y);
    }
    return out;
}

TEST_F(SampleLevelStart, TheBubblesAreOnTheScreenWhenPlayBegins) {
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
                // The opening camera's three seconds, then two of play
                // without a shot: the scroll rests on the launcher.
                for (int32_t t = 0; t < 5000; t += 40) world.updateWorld(40);
                ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_PLAY) << what;
                const InView in = bubblesInView(*view);
                EXPECT_GT(in.bubbles, 0) << what;
                EXPECT_EQ(in.shown, in.bubbles) << what << ", screen rows off the screen:" << in.hidden;
            }
        }
    }
}

}  // namespace
}  // namespace viewtest
