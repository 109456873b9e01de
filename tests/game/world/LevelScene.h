// A world ready to load and start levels: the scene of WorldScene, the test
// view answering E's world shape, the play screens' soft-key commands
// entered, the pixel font as the hint font, and the kit's soft keys and
// command table, the intro's flag and standard error's capture put back
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "LevelFixtures.h"
#include "TestFont.h"
#include "WorldScene.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/StoryScreen.h"

namespace worldtest {

namespace levels = testsupport::levels;

class LevelScene : public WorldScene {
protected:
    void SetUp() override {
        WorldScene::SetUp();
        view.frameValues = {{{levels::EVERY_RECORD_SHAPE, 0, 4}, 2},
                            {{levels::EVERY_RECORD_SHAPE, 0, 2}, 20},
                            {{levels::EVERY_RECORD_SHAPE, 1, 2}, 30}};
        GameWorld::screenWidth = 800;
        GameWorld::screenHeight = 600;
        kit::ToolkitCanvas::commandTable.clear();
        kit::ToolkitCanvas::clearSoftKeys();
        levels::defineSoftKeyCommands();
        GameWorld::accentFont = std::make_shared<kit::BitmapFont>(testsupport::testFont());
    }
    void TearDown() override {
        if (capturing_) testing::internal::GetCapturedStderr();
        world::StoryScreen::specialLevel = false;
        kit::ToolkitCanvas::clearSoftKeys();
        kit::ToolkitCanvas::commandTable.clear();
        WorldScene::TearDown();
    }

    // A level of 25 x 30 cells with its properties first.
    static content::LevelWriter level(const content::LevelProperties& p = {}) {
        content::LevelWriter w(25, 30);
        w.properties(p);
        return w;
    }
    // Loads level w from slot `slot` of otherwise empty level data.
    bool load(const content::LevelWriter& w, int32_t slot = 1) {
        data = levels::levelData(w, slot);
        return GameWorld::loadLevel(data, slot);
    }
    // Starts the level in slot 1 as world 0, level 0 (slots 1 and 2).
    void start(const content::LevelWriter& w) {
        GameWorld::levelData = std::make_shared<const lang::Bytes>(levels::levelData(w, 1));
        GameWorld::currentWorld = GameWorld::currentLevel = GameWorld::pendingValue = 0;
        GameWorld::startLevel();
    }

    // Standard error from here until stderrText().
    void captureStderr() {
        testing::internal::CaptureStderr();
        capturing_ = true;
    }
    std::string stderrText() {
        capturing_ = false;
        return testing::internal::GetCapturedStderr();
    }

    static Entity& at(int32_t i) { return *EntityPool::entities[size_t(i)]; }
    // The pooled entities of this type whose centre (circles) or top-left
    // corner is at pixel (x, y).
    static std::vector<Entity*> entitiesAt(int32_t x, int32_t y, int32_t type = Entity::TYPE_CIRCLE) {
        std::vector<Entity*> out;
        for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
            Entity& e = at(i);
            if (e.type == type && px(e) == x && py(e) == y) out.push_back(&e);
        }
        return out;
    }
    // The commands now on the two soft keys, none left out.
    static std::multiset<int32_t> softKeys() {
        std::multiset<int32_t> out;
        for (int32_t c : {kit::ToolkitCanvas::leftCommand.load(), kit::ToolkitCanvas::rightCommand.load()})
            if (c != kit::ToolkitCanvas::NO_COMMAND) out.insert(c);
        return out;
    }

    lang::Bytes data;

private:
    bool capturing_ = false;
};

}  // namespace worldtest
