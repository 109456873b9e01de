/*
 * Plays levels through the world's static state and turns each tick into a line of text ending in
 * a hash, so that two runs can be compared line by line. startLevel seeds and resets the world and
 * writes the opening line; run applies a tick's inputs and then calls tick, which updates, paints
 * if asked and records. The play itself lives in GameWorld and EntityPool and is shared by all
 * Replay objects, while the trace, tick count, screen and seen modes belong to one of them.
 * matchesStoredTrace works on the finished lines alone.
 */
#include "ReplayHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GoldenImage.h"
#include "LevelFixtures.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/ViewSeam.h"
#include "host/FileIO.h"

namespace worldtest {

namespace fs = std::filesystem;
using world::Entity;
using world::EntityPool;
using world::GameWorld;

namespace {

// The colour seed is itself hashed, so another value here changes the stored traces from their
// first line on.
constexpr int32_t COLOUR_SEED = 12345;

// 64-bit FNV-1a. The result depends on the order of the values, so adding, dropping or swapping a
// hashed field makes the stored traces differ.
class Hash {
public:
    // Each value is widened to 64 bits and fed low byte first, so neither a field's width nor the
    // host's byte order matters: 0x0102 goes in as 02, 01 and six zero bytes.
    Hash& operator<<(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= uint64_t(v >> (8 * i)) & 0xFF;
            h_ *= 0x100000001B3ull;
        }
        return *this;
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

// The input bits of a normalised key: pressed, and held (the same bits;
// '2' and '8' also steer in game modes 0 to 4). The progress flag a press
// sets in game mode 0.
struct KeyBits {
    int32_t bits = 0;
    int32_t flag = 0;
};
// The mode is read at the call, so one key can give different bits: '2' is 0x5 in mode 3 and 0x4
// in mode -1. An unlisted key gives no bits.
KeyBits keyBits(char key) {
    const bool steering = GameWorld::gameMode >= 0 && GameWorld::gameMode <= 4;
    switch (key) {
        case '#': return {0x400, 0};
        case '*': return {0x200, 0};
        case '2': return {0x4 | (steering ? 0x1 : 0), 0};
        case '4': return {0x1, 0x40};
        case '5': return {0x10, 0x80};
        case '6': return {0x2, 0x100};
        case '8': return {0x8 | (steering ? 0x2 : 0), 0};
        default: return {};
    }
}

bool updateRequested() {
    const char* value = std::getenv(testsupport::UPDATE_GOLDENS_VARIABLE);
    return value && std::string(value) == "1";
}

// A file that can't be opened reads as no lines. The newline that writeLines puts after the last
// line adds no empty line here, so a written trace reads back equal.
std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void writeLines(const fs::path& path, const std::vector<std::string>& lines) {
    fs::create_directories(path.parent_path());
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    host::replaceFile(path.string(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace

Replay::Replay() { testsupport::levels::defineSoftKeyCommands(); }

uint64_t Replay::stateHash() {
    // What the rules play with: the clocks that only run in some modes are
    // taken while they matter (the stage-cleared clock in its mode, the
    // power-up's clocks while one runs).
    const bool stageCleared = GameWorld::gameMode == GameWorld::MODE_STAGE_CLEARED;
    // Outside those times a 0 takes the clock's place, so a value left over from earlier play
    // can't make two equal runs differ.
    const bool powerUp = GameWorld::activePowerUp != GameWorld::NO_POWER_UP;
    Hash h;
    h << GameWorld::gameMode << GameWorld::modeClock << GameWorld::levelClock << GameWorld::playTime
      << (stageCleared ? GameWorld::modeTimer : 0) << GameWorld::failClock << GameWorld::dangerClock
      << GameWorld::fireDelay << GameWorld::canFire() << GameWorld::menuState << GameWorld::pendingValue;
    h << GameWorld::bubblesPopped << GameWorld::chainCount << GameWorld::chainTotal << GameWorld::longestChain
      << GameWorld::bubbleCount << GameWorld::shotsLeft << GameWorld::computeLevelScore() << GameWorld::dangerFlag;
    h << GameWorld::aimAngle << GameWorld::aimSpeed << GameWorld::currentColour << GameWorld::nextColour
      << GameWorld::launcherKick << GameWorld::launcherFacing << GameWorld::launcherTurnTimer;
    h << GameWorld::activePowerUp << GameWorld::armedPowerUp << (powerUp ? GameWorld::powerUpClock : 0)
      << (powerUp ? GameWorld::powerUpDuration : 0) << GameWorld::advanceBudget << GameWorld::specialProgress
      << GameWorld::tilt;
    h << GameWorld::randomSeed << GameWorld::colourSeed;
    h << int64_t(fieldHash());
    return h.value();
}

uint64_t Replay::fieldHash() {
    Hash h;
    // Entities go in by table position: the same bubbles in other slots give another hash.
    h << EntityPool::entityCount << EntityPool::linkCount;
    for (int32_t i = 0; i < EntityPool::entityCount; ++i) {
        const Entity& e = *EntityPool::entities[size_t(i)];
        // The subtraction binds tighter than <<, so serial 503 with a base of 500 goes in as 3, as
        // it would in a fresh process.
        h << e.serial - serialBase << e.type << e.kind << e.x << e.y << e.prevX << e.prevY << e.flags << e.popState
          << e.popCountdown << e.radius << e.group << e.attachedLinks;
    }
    return h.value();
}

void Replay::startLevel(const std::vector<uint8_t>& data, int32_t worldIndex, int32_t level) {
    // The world gets its own copy of the data, so the caller may pass a temporary.
    GameWorld::levelData = std::make_shared<const std::vector<uint8_t>>(data);
    GameWorld::currentWorld = worldIndex;
    GameWorld::currentLevel = level;
    GameWorld::randomSeed = GameWorld::RANDOM_SEED_START;
    GameWorld::colourSeed = COLOUR_SEED;
    GameWorld::resetLevelRun();
    // Taken before the level start, so that entities created by it are already counted from this
    // base.
    serialBase = Entity::serialCounter;
    GameWorld::startLevel();
    char line[96];
    std::snprintf(line, sizeof line, "start %d %d mode %d %016llx", worldIndex, level, GameWorld::gameMode,
                  static_cast<unsigned long long>(stateHash()));
    trace.emplace_back(line);
}

void Replay::pressKey(char key) {
    GameWorld::pointerAimed = true;
    const KeyBits k = keyBits(key);
    // levelEvents lasts until the end of the next tick, uiFlags until the key is released.
    GameWorld::levelEvents |= k.bits;
    GameWorld::uiFlags |= k.bits;
    if (k.flag != 0 && GameWorld::gameMode == 0) GameWorld::setProgressFlag(k.flag);
}

void Replay::releaseKey(char key) {
    GameWorld::pointerAimed = true;
    // levelEvents is left alone, so a press and release within one tick still reach the update.
    GameWorld::uiFlags &= ~keyBits(key).bits;
}

void Replay::paintEveryTick(std::shared_ptr<lcdui::Image> target, bool undo) {
    screen = std::move(target);
    // The target must not be null. The same graphics object, clipped once to the whole image,
    // serves all later ticks.
    graphics = screen->getGraphics();
    graphics->setClip(0, 0, screen->getWidth(), screen->getHeight());
    undoDraws = undo;
}

int32_t Replay::tick(int32_t dt) {
    // Inputs must be applied before this call, because the events are cleared right after it.
    const int32_t request = world.updateWorld(dt);
    // What the controller does after every tick of the level screen.
    GameWorld::levelEvents = 0;
    world.worldRequest = 0;
    if (graphics) {
        // The hash below is taken after the paint, so the paint's draws show in the trace unless
        // the seed is put back.
        const int64_t seed = GameWorld::randomSeed;
        GameWorld::paintWorld(*graphics);
        if (undoDraws) GameWorld::randomSeed = seed;
    }
    // Slots are shifted by one because mode -1 exists: mode 3 uses slot 4 and needs five entries.
    // New slots hold -1, meaning not seen; a mode below -1 would index out of range.
    if (modes.size() <= size_t(GameWorld::gameMode + 1)) modes.resize(size_t(GameWorld::gameMode + 2), -1);
    if (modes[size_t(GameWorld::gameMode + 1)] < 0) modes[size_t(GameWorld::gameMode + 1)] = ticks;
    // Four 32-bit numbers at their longest, the words and the hash take 84 bytes with the
    // terminator.
    char line[96];
    std::snprintf(line, sizeof line, "%d mode %d request %d score %d %016llx", ticks, GameWorld::gameMode, request,
                  GameWorld::computeLevelScore(), static_cast<unsigned long long>(stateHash()));
    trace.emplace_back(line);
    // Counted after the line is written: following one startLevel, tick t stands at trace[t + 1].
    ticks += 1;
    return request;
}

// Input ticks count from the start of this call, not from the replay's own tick count. A script of
// no ticks returns 0.
int32_t Replay::run(const Script& script) {
    int32_t request = 0;
    size_t next = 0;
    for (int32_t t = 0; t < script.ticks; ++t) {
        for (const ScriptedInput& in : script.inputs) {
            // The list needs no sorting; inputs of the same tick are applied in list order.
            if (in.tick != t) continue;
            switch (in.kind) {
                case ScriptedInput::Kind::Press: pressKey(in.key); break;
                case ScriptedInput::Kind::Release: releaseKey(in.key); break;
                case ScriptedInput::Kind::Pointer:
                    GameWorld::handlePointer(in.x - GameWorld::view->scrollX, in.y - GameWorld::view->scrollY,
                                             in.type);
                    break;
            }
        }
        // frameTimes must not be empty. Times {40, 30} give 40, 30, 40 and so on, starting over
        // with each run.
        request = tick(script.frameTimes[next]);
        next = (next + 1) % script.frameTimes.size();
    }
    return request;
}

::testing::AssertionResult matchesStoredTrace(const std::vector<std::string>& trace, const std::string& storedPath) {
    const fs::path stored = fs::path(FF_SOURCE_DIR) / storedPath;
    // Kept apart from the contents, so that an empty trace doesn't match a missing file.
    const bool exists = fs::exists(stored);
    const std::vector<std::string> expected = exists ? readLines(stored) : std::vector<std::string>{};
    if (exists && expected == trace) return ::testing::AssertionSuccess();
    // Reached only on a difference, so an update run leaves matching files untouched.
    if (updateRequested()) {
        writeLines(stored, trace);
        return ::testing::AssertionSuccess();
    }
    // The stored path is kept below golden-output: level_b.trace becomes level_b.actual.trace in
    // the same subfolders.
    fs::path actual = fs::path(FF_BINARY_DIR) / "golden-output" / fs::path(storedPath).replace_extension(".actual.trace");
    writeLines(actual, trace);
    std::ostringstream why;
    if (!exists) {
        why << "no stored trace " << storedPath << "; run with " << testsupport::UPDATE_GOLDENS_VARIABLE
            << "=1 to write it";
    } else {
        size_t i = 0;
        while (i < trace.size() && i < expected.size() && trace[i] == expected[i]) ++i;
        why << storedPath << " differs from line " << i + 1 << ": expected \""
            << (i < expected.size() ? expected[i] : "<end>") << "\", got \"" << (i < trace.size() ? trace[i] : "<end>")
            << "\"";
    }
    why << "; the actual trace is in " << actual.string();
    return ::testing::AssertionFailure() << why.str();
}

}  // namespace worldtest
