// Goldens of whole scenes drawn with the sample set's pictures at fixed
// seeds and clocks: world 0's goal hole among a few bubbles, world 0's
// special-level machine, and the failed level's iris closing on a launcher
// in the corner.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "GoldenImage.h"
#include "TestFont.h"
#include "game/kit/BitmapFont.h"
#include "game/world/Entity.h"

namespace viewtest {
namespace {

using testsupport::matchesGolden;
using world::Entity;
using world::EntityPool;

std::string golden(const std::string& name) { return "tests/game/view/goldens/" + name + ".png"; }

class SceneGoldens : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        writeSample();
        enterWorld(0);
        GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0xFFFFFF));
        GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont(0x204060));
        EntityPool::initPools();
        GameWorld::screenWidth = 800;
        GameWorld::screenHeight = 600;
        GameWorld::levelWidth = 400;
        GameWorld::levelHeight = 300;
        GameWorld::levelClock = 6000;
        GameWorld::demoMode = true;
        GameWorld::launcherPosX = 200;
        GameWorld::launcherPosY = 270;
        GameWorld::currentColour = 2;
        GameWorld::nextColour = 5;
        view->setViewBounds(0, 0, 400, 300);
        view->scrollX = view->scrollY = 0;
        view->slideOffsetY = 0;
        view->overlayTimer = 5000;
        view->animClock = view->sceneClock = view->viewClock = 1000;
    }
    static Entity& bubbleAt(int32_t x, int32_t y, int32_t kind) {
        Entity* e = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
        e->setPosition(x, y);
        e->prevX = e->x;
        e->prevY = e->y;
        e->kind = kind;
        e->radius = Entity::FULL_RADIUS;
        return *e;
    }
    static void firstObjectAt(int32_t x, int32_t y, int32_t radius) {
        Entity* o = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
        o->setPosition(x, y);
        o->kind = Entity::KIND_LEVEL_OBJECT;
        o->radius = radius;
        GameWorld::levelObjects = {EntityPool::handleOf(o)};
        GameWorld::levelObjectCount = 1;
    }
    std::shared_ptr<lcdui::Image> scene() {
        auto image = canvas();
        view->paintScene(*graphicsOf(image));
        return image;
    }
};

// The swirling tunnel of world 0 while it still swells, a few bubbles at
// rest around it.
TEST_F(SceneGoldens, TheGoalHoleOfWorldZero) {
    GameWorld::gameMode = 0;
    GameWorld::levelMode = 0;
    firstObjectAt(200, 120, 30);
    for (int32_t i = 0; i < 6; ++i) bubbleAt(80 + 48 * i, 40 + (i & 1) * 20, i + 1);
    EXPECT_TRUE(matchesGolden(*scene(), golden("scene_goal_hole_world0")));
}

// World 0's special-level machine dropping in while the level opens, with
// its timed rule running.
TEST_F(SceneGoldens, TheSpecialLevelMachine) {
    GameWorld::gameMode = 3;
    GameWorld::levelMode = 8;
    GameWorld::specialRuleTimed = true;
    view->animClock = 2400;
    firstObjectAt(200, 110, 20);
    EXPECT_TRUE(matchesGolden(*scene(), golden("scene_machine_world0")));
}

// The failed level: the iris closes on the launcher in the bottom-left
// corner.
TEST_F(SceneGoldens, TheFailedLevelIrisInACorner) {
    GameWorld::gameMode = 1;
    GameWorld::levelMode = 0;
    GameWorld::launcherPosX = 30;
    GameWorld::launcherPosY = 280;
    firstObjectAt(300, 80, 20);
    for (int32_t i = 0; i < 4; ++i) bubbleAt(40 + 40 * i, 200, i + 1);
    view->animClock = 900;
    EXPECT_TRUE(matchesGolden(*scene(), golden("scene_failed_iris")));
}

}  // namespace
}  // namespace viewtest
