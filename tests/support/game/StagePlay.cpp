/*
 * Plays one stage from a fresh start to an outcome and collects faults seen on the way.
 * PlayBench's constructor builds the content folder, the view and the common images once and
 * snapshots that state; start goes back to it, loads the level and seeds the run. play then loops:
 * input from the scripted player, one world tick, the field checks, and last the tests for an end.
 * Game state is static and shared, so only one bench can be in use at a time, and its destructor
 * resets what it set.
 */
#include "StagePlay.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "LevelFixtures.h"
#include "TestFont.h"
#include "WorldSnapshot.h"
#include "content/ContentSet.h"
#include "content/SampleContent.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/TuningTables.h"
#include "host/FileIO.h"

namespace testsupport::play {

using kit::ToolkitCanvas;
using world::Entity;
using world::EntityPool;
using world::GameWorld;
using world::TuningTables;

namespace {

constexpr int32_t CONFIRM_KEY = '5';
// Play time the camera gets to come to rest before the first shot (ms).
constexpr int32_t CAMERA_REST_MS = 2000;

// Objects of these modes are left out of the bounds check. Segments are looked up apart from the
// level objects, and in mode 9 alone.
bool levelObjectOfMovingMode(const Entity& e) {
    const int32_t mode = GameWorld::levelMode;
    if (mode != 3 && mode != 5 && !GameWorld::isSpecialLevelMode()) return false;
    for (int32_t i = 0; i < GameWorld::levelObjectCount; ++i)
        if (GameWorld::levelObject(i) == &e) return true;
    return mode == 9 && GameWorld::isSegment(&e);
}

// A bubble at rest in the level's danger rectangle.
bool inDangerZone() {
    const auto& z = GameWorld::dangerZone;
    // A zero in either of the last two numbers means the level has no danger rectangle.
    if (z[2] == 0 || z[3] == 0) return false;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (!e.isPlainBubble() || !e.hasFlags(Entity::FLAG_IN_PLAY) || e.hasFlags(Entity::FLAG_FLYING)) continue;
        // Has to come right before overlapsBounds, which is given no entity and tests the bounds
        // measured last.
        Entity::measureBounds(e);
        if (Entity::overlapsBounds(z[0], z[1], z[2], z[3])) return true;
    }
    return false;
}

// Every level of the game before this one completed, as a player reaching
// it has them; the rest not.
void progressBefore(const StageId& id) {
    for (auto& record : GameWorld::levelRecords) record = {0, 0, 0, -1};
    // For world 2 level 1 this marks all levels of worlds 0 and 1, and level 0 of world 2.
    for (int32_t w = 0; w <= id.world; ++w)
        for (int32_t l = 0; l < TuningTables::LEVELS_PER_WORLD && (w < id.world || l < id.level); ++l)
            GameWorld::levelRecords[size_t(GameWorld::levelSlot(w, l))] = {1, 0, 0, -1};
}

}  // namespace

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Cleared: return "cleared";
        case Outcome::LauncherLine: return "launcher line";
        case Outcome::DangerZone: return "danger zone";
        case Outcome::ShotsOut: return "shots out";
        case Outcome::TimeOut: return "time out";
        case Outcome::NoShotPossible: return "no shot possible";
        case Outcome::NoShotFired: return "no shot fired";
    }
    return "?";
}

// The indices aren't checked, so the id must name an existing stage, as one from stageOfSlot does.
int32_t StageId::slot() const { return TuningTables::worldLevels[size_t(world)][size_t(level)][stage]; }

std::string StageId::text() const {
    char line[64];
    std::snprintf(line, sizeof line, "world %d level %d stage %d (slot %d)", world, level, stage, slot());
    return line;
}

// Searches by world, then level, then stage, and returns the first match, so a slot used by
// several stages yields the earliest of them.
StageId stageOfSlot(int32_t slot) {
    for (int32_t w = 0; w < TuningTables::WORLDS; ++w)
        for (int32_t l = 0; l < TuningTables::LEVELS_PER_WORLD; ++l)
            for (int32_t s = 0; s < TuningTables::worldLevels[size_t(w)][size_t(l)].size(); ++s)
                if (TuningTables::worldLevels[size_t(w)][size_t(l)][s] == slot) return {w, l, s};
    throw std::out_of_range("no level plays slot " + std::to_string(slot));
}

void seedRun(uint32_t seed) {
    // Unsigned arithmetic wraps, and the odd multiplier gives each 32-bit seed a colourSeed of its
    // own; seed 0 gives 0x7F4A7C15.
    GameWorld::colourSeed = int32_t(seed * 0x9E3779B9u + 0x7F4A7C15u);
    GameWorld::randomSeed = GameWorld::RANDOM_SEED_START ^ (int64_t(seed) * 0x5851F42D4C95ll);
}

// Pairs each description with the entity's serial, by which the caller recognises an entity it has
// already counted.
std::vector<std::pair<int32_t, std::string>> boundsFaults() {
    std::vector<std::pair<int32_t, std::string>> out;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (e.type != Entity::TYPE_CIRCLE || !e.hasFlags(Entity::FLAG_IN_PLAY) || levelObjectOfMovingMode(e)) continue;
        const int32_t x = e.x >> 16, y = e.y >> 16;
        // Judges the centre, not the edge of the bubble, and both borders belong to the field: on
        // one 240 wide, x = 240 passes and 241 is reported. The shift rounds down, so half a pixel
        // left of 0 is -1 and is reported too.
        if (x >= 0 && x <= GameWorld::levelWidth && y >= 0 && y <= GameWorld::levelHeight) continue;
        char line[128];
        std::snprintf(line, sizeof line, "a %s of kind %d at (%d, %d) of the %d x %d field",
                      e.hasFlags(Entity::FLAG_FLYING) ? "shot" : "bubble", e.kind, x, y, GameWorld::levelWidth,
                      GameWorld::levelHeight);
        out.emplace_back(e.serial, line);
    }
    return out;
}

std::vector<std::string> offScreenBubbles() {
    std::vector<std::string> out;
    const world::ViewSeam& v = *GameWorld::view;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        if (!e.isPlainBubble() || !e.hasFlags(Entity::FLAG_IN_PLAY)) continue;
        const int32_t row = view::GameView::toViewPixels(e.y >> 16) - v.scrollY;
        // Checks rows alone, not columns. Row viewHeight is the first one below the view and
        // counts as off the screen.
        if (row >= 0 && row < v.viewHeight) continue;
        char line[96];
        std::snprintf(line, sizeof line, "a bubble at level y %d, screen row %d", e.y >> 16, row);
        out.emplace_back(line);
    }
    return out;
}

PlayBench::PlayBench(const lang::Bytes& levelData) {
    ToolkitCanvas::clearResourceCaches();
    kit::ImageFactory::resetForTests();
    content::ContentSet set;
    content::addViewImages(set);
    content::addGameTexts(set);
    content::addSampleMenus(set);
    set.put(content::ids::LEVEL_DATA, levelData);
    set.writeTo(dir_.path());
    // The pack has to be written and the folder set before the view below loads its images from
    // it.
    host::setProgramFolderForTests(dir_.path());

    GameWorld::resetForTests();
    Entity::resetForTests();
    EntityPool::resetForTests();
    GameWorld::buildSineTable();
    GameWorld::screenWidth = ToolkitCanvas::SCREEN_WIDTH;
    GameWorld::screenHeight = ToolkitCanvas::SCREEN_HEIGHT;
    const auto font = std::make_shared<kit::BitmapFont>(testsupport::testFont());
    GameWorld::mainFont = GameWorld::altFont = GameWorld::accentFont = font;
    ToolkitCanvas::commandTable.clear();
    ToolkitCanvas::clearSoftKeys();
    levels::defineSoftKeyCommands();
    view = std::make_unique<view::GameView>();
    // A plain pointer: the bench owns the view and must outlive any use of GameWorld::view.
    GameWorld::view = view.get();
    view->setScreenSize();
    view->buildViewImage();
    view->initView();
    view->loadCommonImages();
    // Taken last, so that going back to it keeps the view set up and the common images loaded.
    fresh_ = std::make_unique<WorldSnapshot>(WorldSnapshot::take());
}

// This body runs before the members are destroyed, so the static state is reset while the view and
// the folder still exist.
PlayBench::~PlayBench() {
    GameWorld::resetForTests();
    Entity::resetForTests();
    EntityPool::resetForTests();
    ToolkitCanvas::clearSoftKeys();
    ToolkitCanvas::commandTable.clear();
    kit::ImageFactory::resetForTests();
    ToolkitCanvas::clearResourceCaches();
    host::setProgramFolderForTests("");
}

void PlayBench::start(const StageId& id, uint32_t seed) {
    // Every stage plays from the state of a fresh start, whatever was played
    // before, with no world loaded: each run loads its world's play images
    // and meets the intro wait, as the first level of a world in a run does.
    // (With the images kept, a run after another of its world would skip
    // the wait, which sets up the opening camera in another order.)
    fresh_->restore();
    GameWorld::endlessMode = false;
    GameWorld::cheatMode = true;  // nothing is saved
    GameWorld::currentWorld = id.world;
    GameWorld::currentLevel = id.level;
    progressBefore(id);
    for (int32_t step = 0; step < 99; ++step) world.loadLevelStep(step);
    // Seeded between the loading steps and the last one, so numbers drawn while loading can't
    // shift what the level starts with. The same id and seed then give the same run.
    seedRun(seed);
    world.loadLevelStep(99);
    if (id.stage > 0) {
        // The stages after the first follow the one before in play; here
        // the stage starts as the level start makes it.
        GameWorld::pendingValue = id.stage;
        GameWorld::startLevel();
    }
}

StageResult PlayBench::play(const StageId& id, uint32_t seed, const StageLimits& limits, const PlayerOptions& options) {
    start(id, seed);
    ScriptedPlayer player(world, options);
    WorldControls controls(world);
    StageResult r;
    r.goal = GameWorld::popGoal;
    const int32_t dt = options.frameMs;
    bool cameraChecked = false;
    int32_t restTicks = 0, lastScrollX = 0, lastScrollY = 0;
    // Play time of the last shot or move made (ms).
    int32_t lastShotAt = 0, idleSince = 0;
    // The entities seen out of bounds (by serial), and the first such sight.
    std::vector<int32_t> outside;
    std::string firstOutside;
    // Every way out goes through here, so the totals, the summed-up bounds fault and the bench's
    // count of simulations are filled in for failed runs too.
    const auto finish = [&](Outcome o) {
        r.outcome = o;
        r.playMs = GameWorld::playTime;
        r.popped = GameWorld::bubblesPopped;
        if (!outside.empty())
            r.faults.push_back("entities that left the field: " + std::to_string(outside.size()) + ", the first " +
                               firstOutside);
        simulations += player.simulations;
        return r;
    };
    for (;;) {
        const int32_t mode = GameWorld::gameMode;
        if (mode == GameWorld::MODE_INTRO_WAIT) controls.key(CONFIRM_KEY, 0);
        if (mode == GameWorld::MODE_PLAY && !cameraChecked) {
            // The opening camera has handed over: the first shot waits for
            // the scroll to come to rest.
            const world::ViewSeam& v = *GameWorld::view;
            // Needs three ticks in a row without scrolling. The count falls back to 0 on any
            // movement, and CAMERA_REST_MS ends the wait for a camera that keeps moving.
            restTicks = (v.scrollX == lastScrollX && v.scrollY == lastScrollY) ? restTicks + 1 : 0;
            lastScrollX = v.scrollX;
            lastScrollY = v.scrollY;
            if (restTicks >= 3 || GameWorld::playTime >= CAMERA_REST_MS) {
                cameraChecked = true;
                const std::vector<std::string> off = offScreenBubbles();
                if (!off.empty())
                    r.faults.push_back("bubbles off the screen when play begins: " + std::to_string(off.size()) +
                                       ", the first " + off.front());
                // Idle time counts from here, so the wait for the camera isn't held against the
                // player.
                lastShotAt = idleSince = GameWorld::playTime;
            }
        } else if (mode == GameWorld::MODE_PLAY && player.takeTurn(controls)) {
            // A move restarts the idle clock even if it fires nothing; shots are counted after the
            // tick, once the launcher has taken the press.
            idleSince = GameWorld::playTime;
        }

        world.updateWorld(dt);
        GameWorld::levelEvents = 0;
        world.worldRequest = 0;
        if (ScriptedPlayer::justFired()) {
            r.shots += 1;
            lastShotAt = GameWorld::playTime;
        }
        for (const auto& [serial, line] : boundsFaults()) {
            // An entity that stays outside for 50 ticks is counted once, and the text kept is that
            // of the first sighting.
            if (std::find(outside.begin(), outside.end(), serial) != outside.end()) continue;
            if (outside.empty()) firstOutside = line;
            outside.push_back(serial);
        }

        switch (GameWorld::gameMode) {
            // The cause is read from the field as the failing tick left it: a bubble at rest in
            // the danger rectangle decides for the zone, anything else counts as the launcher
            // line.
            case GameWorld::MODE_FAILED: return finish(inDangerZone() ? Outcome::DangerZone : Outcome::LauncherLine);
            case GameWorld::MODE_STAGE_CLEARED:
            case GameWorld::MODE_COMPLETE: {
                // Tested before the goal, so a stage that ends by itself isn't taken for one the
                // player cleared.
                if (r.shots == 0) return finish(Outcome::NoShotFired);
                const bool shotLimited = GameWorld::levelKind == 1 || GameWorld::levelKind == 2;
                if (shotLimited && GameWorld::bubblesPopped < GameWorld::popGoal) return finish(Outcome::ShotsOut);
                return finish(Outcome::Cleared);
            }
            default: break;
        }
        // The limits come after the stage's own end, so a stage cleared in the very tick that
        // reaches one still counts as cleared.
        if (GameWorld::playTime >= limits.playMs) return finish(Outcome::TimeOut);
        const bool shotLimited = GameWorld::levelKind == 1 || GameWorld::levelKind == 2;
        // Waits until the field is ready for another shot, which lets the last one allowed land
        // and perhaps clear the stage. Kinds 1 and 2 end by their own rules instead.
        if (!shotLimited && r.shots >= limits.shots && ScriptedPlayer::readyToFire(dt)) return finish(Outcome::ShotsOut);
        // The later of the two times counts: with idleMs 10000, a move at 18000 and a shot seen at
        // 20000, the run ends at 30000.
        if (cameraChecked && GameWorld::playTime - std::max(idleSince, lastShotAt) >= limits.idleMs)
            return finish(Outcome::NoShotPossible);
    }
}

}  // namespace testsupport::play
