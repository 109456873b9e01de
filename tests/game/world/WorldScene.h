// A small play field built in code: bubbles at pixel positions, anchors and
// links, on a world reset to its class-initialisation values with fixed
// seeds, the sine table built and the recording view in place. Resets again
// afterwards so that no test sees another's world.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "RecordingView.h"
#include "game/world/ViewSeam.h"
#include "game/world/BubbleLink.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"

namespace worldtest {

using world::BubbleLink;
using world::Entity;
using world::EntityPool;
using world::GameWorld;

inline void resetWorld() {
    GameWorld::resetForTests();
    Entity::resetForTests();
    EntityPool::resetForTests();
}

class WorldScene : public ::testing::Test {
protected:
    RecordingView view;

    void SetUp() override {
        resetWorld();
        GameWorld::buildSineTable();
        GameWorld::randomSeed = GameWorld::RANDOM_SEED_START;
        GameWorld::colourSeed = 12345;
        view.calls.clear();
        // The view's fields back at their start values too.
        static_cast<world::ViewSeam&>(view) = world::QuietView{};
        GameWorld::view = &view;
    }
    void TearDown() override { resetWorld(); }

    static Entity& spawn(int32_t type, int32_t mass) {
        Entity* e = EntityPool::spawnEntity(type, mass);
        if (!e) throw std::runtime_error("entity pool full");
        return *e;
    }
    // A resting circle of full radius at pixel (px, py).
    static Entity& bubble(int32_t px, int32_t py, int32_t kind = 1) {
        Entity& e = spawn(Entity::TYPE_CIRCLE, 1000);
        e.setPosition(px, py);
        e.kind = int8_t(kind);
        return e;
    }
    // A fixed anchor body at pixel (px, py).
    static Entity& anchor(int32_t px, int32_t py) {
        Entity& e = bubble(px, py, Entity::KIND_ANCHOR);
        e.setFlags(Entity::FLAG_FIXED, true);
        return e;
    }
    // The shot: a flying bubble, also held as the world's projectile.
    static Entity& shot(int32_t px, int32_t py, int32_t kind = 2) {
        Entity& e = bubble(px, py, kind);
        e.setFlags(Entity::FLAG_FLYING, true);
        GameWorld::projectile = EntityPool::handleOf(&e);
        return e;
    }
    static BubbleLink& link(Entity& a, Entity& b) {
        BubbleLink* l = EntityPool::newLink(BubbleLink::TYPE_LINK, a.radius + b.radius);
        if (!l) throw std::runtime_error("link pool full");
        l->linkEntities(a, b);
        return *l;
    }
    static int32_t linkIndex(const BubbleLink& l) {
        for (int32_t i = 0; i < EntityPool::linkCount; ++i)
            if (EntityPool::links[size_t(i)] == &l) return i;
        return -1;
    }
    static void freeTrackers() {
        for (int32_t r = 0; r < GameWorld::TRACKERS; ++r) {
            GameWorld::trackers[size_t(r * GameWorld::TRACKER_FIELDS)] = GameWorld::FREE_TRACKER;
            for (int32_t f = 1; f < GameWorld::TRACKER_FIELDS; ++f)
                GameWorld::trackers[size_t(r * GameWorld::TRACKER_FIELDS + f)] = 0;
        }
    }
    // Level objects in the given order; a null leaves its place empty.
    static void placeLevelObjects(std::initializer_list<Entity*> objects) {
        GameWorld::levelObjects.clear();
        for (Entity* e : objects) GameWorld::levelObjects.push_back(EntityPool::handleOf(e));
        GameWorld::levelObjectCount = int32_t(objects.size());
    }

    // Spawner record fields and types.
    static constexpr size_t OPENING_X = 0, OPENING_Y = 1, OPENING_W = 2, OPENING_H = 3, TIMER = 4, PERIOD = 5,
                            LINK_FACTOR = 7, LAST_SERIAL = 8, FAST_BELOW = 10, FAST_PERIOD = 11, TYPE = 14,
                            BIG_CHANCE = 15;
    static constexpr int32_t FIELD = 0, MOVING = 1, GROUP = 2, TRAVELLING = 3;
    // Spawner i with its opening at pixel (x, y), of size 0; big bubbles
    // only, links of the plain length (64 64ths).
    static auto& setSpawner(int32_t i, int32_t type, int32_t x, int32_t y, std::vector<int32_t> colours,
                            int32_t initial = 0) {
        auto& r = GameWorld::spawners[size_t(i)];
        r = {};
        r[OPENING_X] = x;
        r[OPENING_Y] = y;
        r[LINK_FACTOR] = 64;
        r[TYPE] = type;
        r[BIG_CHANCE] = 100;
        GameWorld::spawnerColours[size_t(i)] = std::move(colours);
        GameWorld::spawnerInitialCounts[size_t(i)] = initial;
        if (GameWorld::spawnerCount < i + 1) GameWorld::spawnerCount = i + 1;
        return r;
    }
    // A fixed anchor as spawner i's body, at its opening.
    static Entity& setSpawnerBody(int32_t i) {
        const auto& r = GameWorld::spawners[size_t(i)];
        Entity& b = anchor(r[OPENING_X], r[OPENING_Y]);
        GameWorld::spawnerEntities[size_t(i)] = EntityPool::handleOf(&b);
        return b;
    }

    static int32_t px(const Entity& e) { return e.x >> 16; }
    static int32_t py(const Entity& e) { return e.y >> 16; }
};

// A 400 x 480 level with an empty power-up list and free combo trackers.
class WorldField : public WorldScene {
protected:
    void SetUp() override {
        WorldScene::SetUp();
        GameWorld::levelWidth = 400;
        GameWorld::levelHeight = 480;
        GameWorld::levelPowerUps.fill(0xFF);
        freeTrackers();
    }
};

}  // namespace worldtest
