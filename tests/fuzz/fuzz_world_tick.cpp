// The world tick driven by random input over the fixture levels: whatever
// keys, pointer events and frame times arrive, every tick stays within the
// pools and tables (the sanitizers watch) and the counts stay in range.
//
// Input: byte 0 picks the level (and bit 7 the endless run), byte 1 bit 0
// the intro wait, bit 1 the self-playing demo, bytes 2..5 the colour seed;
// then one event a tick: a byte of kind (key press, key release, pointer,
// in-play menu, nothing) with its operands, and a byte of frame time.
// Cheat mode keeps the progress off the disk (and lets '#' end stages).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "LevelFixtures.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"
#include "game/world/ViewSeam.h"

namespace {

using world::Entity;
using world::EntityPool;
using world::GameWorld;
namespace levels = testsupport::levels;

constexpr int32_t MAX_TICKS = 1500;
constexpr int32_t SLOT = 7;  // world 0, level 3: one stage
constexpr char KEYS[] = {'2', '4', '5', '6', '8', '*', '#'};

struct Level {
    std::vector<uint8_t> data;
    int32_t world, level;
};

const std::vector<Level>& fixtureLevels() {
    static const std::vector<Level> all = [] {
        std::vector<Level> v;
        const auto oneStage = [&](const content::LevelWriter& w) { v.push_back({levels::levelData(w, SLOT), 0, 3}); };
        oneStage(levels::clearTheField());
        oneStage(levels::groupSpawner());
        oneStage(levels::dangerFails());
        oneStage(levels::fewShots());
        oneStage(levels::fadingPops());
        oneStage(levels::tiltingFloor());
        oneStage(levels::threeWaypointArea());
        oneStage(levels::everyRecord());
        for (int32_t mode = 8; mode <= 12; ++mode) oneStage(levels::specialLevel(mode));
        v.push_back({levels::twoStages(), 0, 0});
        return v;
    }();
    return all;
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t u16() { return byte() << 8 | byte(); }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

int32_t keyBits(char key) {
    const bool steering = GameWorld::gameMode >= 0 && GameWorld::gameMode <= 4;
    switch (key) {
        case '#': return 0x400;
        case '*': return 0x200;
        case '2': return 0x4 | (steering ? 0x1 : 0);
        case '4': return 0x1;
        case '5': return 0x10;
        case '6': return 0x2;
        case '8': return 0x8 | (steering ? 0x2 : 0);
        default: return 0;
    }
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        levels::defineSoftKeyCommands();
        return true;
    }();
    (void)once;
    if (size < 6) return 0;
    Input in(data, size);

    GameWorld::resetForTests();
    Entity::resetForTests();
    EntityPool::resetForTests();
    GameWorld::buildSineTable();
    GameWorld::screenWidth = 800;
    GameWorld::screenHeight = 600;
    GameWorld::cheatMode = true;
    GameWorld world{GameWorld::Unbuilt{}};

    const uint8_t pick = in.byte();
    const uint8_t flags = in.byte();
    const std::vector<Level>& all = fixtureLevels();
    const Level& level = all[size_t(pick & 0x7F) % all.size()];
    GameWorld::levelData = std::make_shared<const std::vector<uint8_t>>(level.data);
    GameWorld::endlessMode = (pick & 0x80) != 0;
    // An endless run plays the slot itself.
    GameWorld::currentWorld = level.world;
    GameWorld::currentLevel = GameWorld::endlessMode ? SLOT : level.level;
    GameWorld::introPending = (flags & 1) != 0;
    GameWorld::randomSeed = GameWorld::RANDOM_SEED_START;
    GameWorld::colourSeed = int32_t(uint32_t(in.u16()) << 16 | uint32_t(in.u16()));
    GameWorld::resetLevelRun();
    GameWorld::startLevel();
    if (GameWorld::endlessMode) GameWorld::startEndlessPacing();
    if ((flags & 2) != 0) GameWorld::demoMode = true;

    for (int32_t t = 0; t < MAX_TICKS && in.more(); ++t) {
        const uint8_t kind = in.byte();
        switch (kind % 8) {
            case 0:
            case 1: {
                const int32_t bits = keyBits(KEYS[in.byte() % sizeof KEYS]);
                GameWorld::pointerAimed = true;
                GameWorld::levelEvents |= bits;
                GameWorld::uiFlags |= bits;
                break;
            }
            case 2:
                GameWorld::pointerAimed = true;
                GameWorld::uiFlags &= ~keyBits(KEYS[in.byte() % sizeof KEYS]);
                break;
            case 3: {
                const int32_t x = in.u16() % 1000 - 100, y = in.u16() % 800 - 100;
                static constexpr int32_t TYPES[] = {0, 1, 3, 6};
                GameWorld::handlePointer(x, y, TYPES[in.byte() % 4]);
                break;
            }
            case 4:
                // The key handler's in-play menu request, opened without a list.
                if (GameWorld::menuState == 0 && (in.byte() & 1) != 0) GameWorld::menuState = 1;
                break;
            default:
                break;
        }
        const int32_t mode = GameWorld::gameMode;
        const int32_t dt = int32_t(in.byte()) * 2 - 20;
        world.updateWorld(dt);
        GameWorld::levelEvents = 0;
        world.worldRequest = 0;
        // The quiet view keeps no clocks: its level clock runs here, from
        // 0 at each level start.
        if (GameWorld::gameMode != mode && (GameWorld::gameMode == 3 || GameWorld::gameMode == 5))
            GameWorld::view->viewClock = 0;
        else
            GameWorld::view->viewClock += dt < 1 ? 1 : (dt > 300 ? 300 : dt);

        check(EntityPool::entityCount >= 0 && EntityPool::entityCount <= EntityPool::MAX_ENTITIES);
        check(EntityPool::linkCount >= 0 && EntityPool::linkCount <= EntityPool::MAX_LINKS);
        check(GameWorld::tilt >= -GameWorld::TILT_LIMIT && GameWorld::tilt <= GameWorld::TILT_LIMIT);
        check(GameWorld::aimSpeed >= -GameWorld::MAX_AIM_SPEED && GameWorld::aimSpeed <= GameWorld::MAX_AIM_SPEED);
        check(GameWorld::launcherRecoilTimer >= 0 && GameWorld::launcherRecoilTimer <= 500);
        check(GameWorld::menuState >= 0 && GameWorld::menuState <= 1000);
    }
    return 0;
}
