// A level in play for the tick's tests: the scene of WorldScene, the play
// screens' soft-key commands, a replay to start levels and run ticks as the
// controller does, and helpers to reach a game mode.
#pragma once

#include <gtest/gtest.h>

#include "LevelFixtures.h"
#include "ReplayHarness.h"
#include "WorldScene.h"
#include "game/world/ViewSeam.h"

namespace worldtest {

namespace levels = testsupport::levels;

class PlayScene : public WorldScene {
protected:
    // World 0, level 3 has one stage, in slot 7.
    static constexpr int32_t ONE_STAGE_WORLD = 0, ONE_STAGE_LEVEL = 3, ONE_STAGE_SLOT = 7;

    void startOneStage(const content::LevelWriter& level) {
        replay.startLevel(levels::levelData(level, ONE_STAGE_SLOT), ONE_STAGE_WORLD, ONE_STAGE_LEVEL);
    }
    // Ticks of dt ms until the game mode is `mode`; false when maxTicks pass first.
    bool runUntilMode(int32_t mode, int32_t maxTicks = 1000, int32_t dt = 40) {
        for (int32_t i = 0; i < maxTicks && GameWorld::gameMode != mode; ++i) replay.tick(dt);
        return GameWorld::gameMode == mode;
    }
    // Starts the level and runs its intro camera into play.
    void playOneStage(const content::LevelWriter& level) {
        startOneStage(level);
        ASSERT_TRUE(runUntilMode(GameWorld::MODE_PLAY));
    }
    int32_t tick(int32_t dt = 40) { return replay.tick(dt); }

    Replay replay;
};

}  // namespace worldtest
