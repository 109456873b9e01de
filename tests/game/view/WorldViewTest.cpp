// The world's rules with the real view behind the seam: a chain reaction's
// bursts and a power-up's banner become effects, which the per-frame update
// runs and the painter draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectsFixture.h"
#include "TestFont.h"
#include "game/kit/BitmapFont.h"
#include "game/world/Entity.h"

namespace viewtest {
namespace {

using world::Entity;
using world::EntityPool;

using WorldView = EffectsFixture;

TEST_F(WorldView, TheRulesDriveTheRealView) {
    writeSample();
    enterWorld(0);
    GameWorld::mainFont = std::make_shared<kit::BitmapFont>(testsupport::testFont());
    EntityPool::initPools();
    GameWorld::gameMode = 0;
    GameWorld::popReach = 160;
    view->setViewBounds(0, 0, 400, 300);
    view->setScroll(200);
    // Three resting bubbles of colour 2 in a row, the first bursting.
    std::vector<Entity*> row;
    for (int32_t i = 0; i < 3; ++i) {
        Entity* e = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
        e->setPosition(100 + 30 * i, 150);
        e->kind = 2;
        e->radius = Entity::FULL_RADIUS;
        row.push_back(e);
    }
    GameWorld::finishPopTimer(*row[0]);
    GameWorld::activatePowerUp(GameWorld::POWER_UP_PIERCING);

    // One burst (ten shards of its colour and the big spark) for the one
    // neighbour in reach; the banner of the power-up's title.
    std::vector<Spawn> bursts;
    for (const Spawn& s : takeSpawns())
        if ((s.kindWord & 0xFF) == 4 || (s.kindWord & 0xFF) == 10) bursts.push_back(s);
    EXPECT_EQ(bursts, (std::vector<Spawn>{{4 | 2 << 8, 130, 150, 10, 1, true}, {10, 130, 150, 1, 1, true}}));
    EXPECT_EQ(view->bannerTimer, 2500);
    EXPECT_EQ(view->bannerValue, GameWorld::POWER_UP_PIERCING);
    EXPECT_EQ(liveSlots().size(), 11u);

    // Frames of play: the banner throws its sparkles, the bursts run out.
    int32_t sparkles = 0;
    auto image = canvas();
    for (int32_t frame = 0; frame < 40; ++frame) {
        view->updateView(40);
        for (const Spawn& s : takeSpawns()) sparkles += (s.kindWord & 0xFF) == 23;
        if (frame == 3) {
            view->paintEffects(*graphicsOf(image), 1, true);
            EXPECT_GT(std::count_if(image->pixels(), image->pixels() + 800 * 600,
                                    [](uint32_t p) { return p != 0xFF000000u; }),
                      0);
        }
    }
    EXPECT_EQ(sparkles, 13);
    EXPECT_EQ(view->bannerTimer, 900);
    for (int32_t i : liveSlots()) EXPECT_EQ(slot(i)[GameView::KIND_WORD] & 0xFF, 23) << i;
}

}  // namespace
}  // namespace viewtest
