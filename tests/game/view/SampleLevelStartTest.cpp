// Every level of the sample content started as the level screen starts it,
// with the real view's camera: once the opening camera has handed over to
// play and the scroll has come to rest on the launcher, the field's bubbles
// are within the screen's height (the levels are the screen's width; bodies
// that enter from a side may still be beside it), and no level is lost
// before its first shot, nor cleared by waiting a minute without one; the
// default fields that remain also hang in place for that minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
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
        // The colours come from seeds that are otherwise taken from the
        // clock: fixed here, every run plays the same fields.
        GameWorld::randomSeed = 1;
        GameWorld::colourSeed = 2;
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

TEST_F(SampleLevelStart, TheBubblesAreOnTheScreenWhenPlayBegins) {
    forEveryStage([&](const std::string& what, int32_t) {
        // The opening camera's three seconds, then two of play without a
        // shot: the scroll rests on the launcher.
        for (int32_t t = 0; t < 5000; t += 40) world.updateWorld(40);
        ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_PLAY) << what;
        const InView in = bubblesInView(*view);
        EXPECT_GT(in.bubbles, 0) << what;
        EXPECT_EQ(in.shown, in.bubbles) << what << ", screen rows off the screen:" << in.hidden;
    });
}

// A stage is won by shooting: a minute of play without a shot may lose it
// (a field that comes down to the launcher), but never clears it, whatever
// its spawners, riders and moving bodies do by themselves.
TEST_F(SampleLevelStart, NoStageIsClearedWithoutAShot) {
    forEveryStage([&](const std::string& what, int32_t) {
        for (int32_t t = 0; t < 60000 && GameWorld::gameMode != GameWorld::MODE_FAILED; t += 40) {
            world.updateWorld(40);
            ASSERT_NE(GameWorld::gameMode, GameWorld::MODE_STAGE_CLEARED) << what << " after " << GameWorld::playTime << " ms";
        }
    });
}

// Whether a shot from the launcher to `target` meets no other circle first.
bool inSight(const Entity& target) {
    const double lx = GameWorld::launcherPosX, ly = GameWorld::launcherPosY;
    const double dx = (target.x >> 16) - lx, dy = (target.y >> 16) - ly, len2 = dx * dx + dy * dy;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& o = *EntityPool::entities[size_t(i)];
        if (&o == &target || o.type != Entity::TYPE_CIRCLE || !o.hasFlags(Entity::FLAG_IN_PLAY) ||
            o.hasFlags(Entity::FLAG_FLYING))
            continue;
        const double ox = (o.x >> 16) - lx, oy = (o.y >> 16) - ly;
        const double t = std::clamp((ox * dx + oy * dy) / len2, 0.0, 1.0);
        const double ex = ox - t * dx, ey = oy - t * dy, reach = o.radius + 12;
        if (t < 1 && ex * ex + ey * ey < reach * reach) return false;
    }
    return true;
}

// A player who aims each shot at the lowest bubble in sight of the
// launcher's colour (or, with none, at the lowest bubble in sight) clears
// both stages of world 0's level 1, the first fields to clear: the goal is
// reachable with the colours the field offers, and the shots that miss rise
// against the field instead of coming down onto the launcher.
TEST_F(SampleLevelStart, AnAimingPlayerClearsTheFirstFields) {
    forEveryStage([&](const std::string& what, int32_t) {
        if (GameWorld::currentWorld != 0 || GameWorld::currentLevel != 1) return;
        int32_t shots = 0;
        const auto over = [] {
            return GameWorld::gameMode == GameWorld::MODE_FAILED || GameWorld::gameMode == GameWorld::MODE_COMPLETE ||
                   GameWorld::gameMode == GameWorld::MODE_STAGE_CLEARED;
        };
        for (int32_t t = 0; t < 180000 && !over(); t += 40) {
            if (GameWorld::gameMode == GameWorld::MODE_PLAY && GameWorld::canFire()) {
                const Entity *target = nullptr, *any = nullptr;
                for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
                    const Entity& e = *EntityPool::entities[size_t(i)];
                    if (!e.isPlainBubble() || !e.hasFlags(Entity::FLAG_IN_PLAY) || e.hasFlags(Entity::FLAG_FLYING) ||
                        !inSight(e))
                        continue;
                    if (e.kind == GameWorld::currentColour && (!target || e.y > target->y)) target = &e;
                    if (!any || e.y > any->y) any = &e;
                }
                if (!target) target = any;
                if (target) {
                    // A turn from straight up, to the left negative.
                    int32_t a = GameWorld::angleToPoint(GameView::toViewPixels(target->x >> 16),
                                                        GameView::toViewPixels(target->y >> 16)) >>
                                16;
                    if (a > 256) a -= 512;
                    GameWorld::aimAngle = a << 16;
                    GameWorld::levelEvents |= 0x10;  // fire
                    ++shots;
                }
            }
            world.updateWorld(40);
        }
        EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_STAGE_CLEARED)
            << what << " in mode " << GameWorld::gameMode << " after " << shots << " shots, " << GameWorld::bubblesPopped << " popped of a goal of "
            << GameWorld::popGoal << ", " << GameWorld::bubbleCount << " left";
    });
}

}  // namespace
}  // namespace viewtest
