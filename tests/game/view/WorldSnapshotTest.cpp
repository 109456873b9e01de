// The snapshot of the play state is complete: a world restored from it and
// advanced the same way comes out exactly as the original advanced that
// way, however far the world went elsewhere in between (other shots, a
// swap, spawns, power-ups, a cleared or failed stage, painted frames), over
// levels that use every mechanic; the player's trials leave the world as it
// was; and every class-level field of the world and every field of the
// view seam is either held or named as left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "LevelFixtures.h"
#include "ScriptedPlayer.h"
#include "StagePlay.h"
#include "WorldSnapshot.h"
#include "content/Levels.h"
#include "game/view/GameView.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace viewtest {
namespace {

namespace levels = testsupport::levels;
using content::LevelProperties;
using content::LevelWriter;
using content::SpawnerKind;
using testsupport::play::Move;
using testsupport::play::PlayBench;
using testsupport::play::ScriptedPlayer;
using testsupport::play::StageId;
using testsupport::play::WorldControls;
using testsupport::play::WorldSnapshot;
using world::GameWorld;

std::string sourceText(const std::string& path) {
    std::ifstream in(std::string(FF_SOURCE_DIR) + "/" + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string withoutComments(const std::string& text) { return std::regex_replace(text, std::regex("//[^\n]*"), ""); }

// The text without the bodies of the structs declared in it.
std::string withoutNestedStructs(const std::string& text) {
    std::string out;
    for (size_t at = 0;;) {
        const size_t start = text.find("struct ", at);
        const size_t open = start == std::string::npos ? start : text.find('{', start);
        if (open == std::string::npos) return out + text.substr(at);
        out += text.substr(at, start - at);
        int depth = 0;
        size_t i = open;
        for (; i < text.size(); ++i) {
            if (text[i] == '{') ++depth;
            if (text[i] == '}' && --depth == 0) break;
        }
        at = i + 1;
    }
}

// The names declared by a list of declarators ("a, b = 0, c").
void addDeclarators(std::string declaration, std::set<std::string>& names) {
    // Template arguments hold commas: taken out, innermost first.
    const std::regex angles("<[^<>]*>");
    while (std::regex_search(declaration, angles)) declaration = std::regex_replace(declaration, angles, "");
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t comma = declaration.find(',', at);
        parts.push_back(declaration.substr(at, comma == std::string::npos ? comma : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    const std::regex name("([A-Za-z_][A-Za-z0-9_]*)\\s*(=.*)?$");
    for (std::string& p : parts) {
        p = std::regex_replace(p, std::regex("^\\s+|\\s+$"), "");
        std::smatch m;
        if (std::regex_search(p, m, name)) names.insert(m[1]);
    }
}

// The class-level data members a header declares (no constants, no functions).
std::set<std::string> staticFields(const std::string& header) {
    const std::string text = withoutComments(sourceText(header));
    std::set<std::string> names;
    const std::regex statics("static\\s+(?!constexpr|const\\b|void\\b)([^;(){}]*);");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), statics); it != std::sregex_iterator(); ++it)
        addDeclarators((*it)[1], names);
    return names;
}

TEST(WorldSnapshotFields, EveryFieldOfTheWorldAndTheSeamIsHeldOrLeftOutByName) {
    const std::set<std::string> declared = staticFields("src/game/world/GameWorld.h");
    ASSERT_GT(declared.size(), 150u);
    std::set<std::string> known;
    for (const auto* list : {&WorldSnapshot::worldFields(), &WorldSnapshot::leftOutFields()})
        for (const std::string& name : *list) {
            EXPECT_TRUE(known.insert(name).second) << name << " is named twice";
            EXPECT_TRUE(declared.count(name)) << name << " is no field of GameWorld";
        }
    for (const std::string& name : declared) EXPECT_TRUE(known.count(name)) << "GameWorld::" << name << " is not held";

    // The seam's fields, up to the quiet view.
    std::string seam = withoutComments(sourceText("src/game/world/ViewSeam.h"));
    seam = seam.substr(0, seam.find("class QuietView"));
    seam = withoutNestedStructs(seam);
    std::set<std::string> seamFields;
    const std::regex member("\\n\\s*int32_t\\s+([^;()]*=[^;()]*);");
    for (auto it = std::sregex_iterator(seam.begin(), seam.end(), member); it != std::sregex_iterator(); ++it)
        addDeclarators((*it)[1], seamFields);
    ASSERT_GT(seamFields.size(), 15u);
#define FF_NAME(name) #name,
    const std::set<std::string> held = {FF_SNAPSHOT_SEAM_FIELDS(FF_NAME)};
#undef FF_NAME
    EXPECT_EQ(seamFields, held);
}

// A level of kind 1 whose list holds one power-up kind, which the level
// start arms: a row of fixed bubbles and a field spawner under it.
LevelWriter powerUpLevel(int32_t kind) {
    LevelWriter w(levels::SCREEN_COLUMNS, levels::SCREEN_ROWS);
    LevelProperties p = levels::screenField(1);
    p.powerUps = {kind};
    w.properties(p);
    for (int32_t i = 0; i < 8; ++i)
        w.bubble({.column = 5 + 2 * i, .row = 4, .kind = 1 + i % 3, .big = true, .fixed = true});
    w.spawner({.kind = SpawnerKind::Field, .x = 12, .y = 7, .w = 3, .h = 1, .period = 400, .colours = {1, 2, 3}});
    return w;
}

// Mode 4 stretches a chain between its targets; mode 7 moves object groups
// to theirs; both with a timed advance.
LevelWriter movingObjects(int32_t mode) {
    LevelWriter w(levels::SCREEN_COLUMNS, levels::SCREEN_ROWS);
    LevelProperties p = levels::screenField();
    p.levelMode = mode;
    p.advanceSeconds = 8;
    p.shotsPerAdvance = 3;
    p.popGoal = 6;
    w.properties(p);
    if (mode == 4) w.chain(4, 6, 20, 6, 60, 5, 2, 9, 22, 9);
    if (mode == 7) w.objectGroup(6, 5, 12, 8, 0, 0, 0).objectGroup(18, 5, 12, 8, 0, 0, 1);
    w.spawner({.kind = SpawnerKind::Group,
               .x = 12,
               .y = 3,
               .period = 900,
               .initialCount = 3,
               .colours = {1, 2},
               .linkFactor = 64,
               .groupLimit = 8});
    return w;
}

struct Fixture {
    std::string name;
    LevelWriter level;
};

std::vector<Fixture> everyMechanic() {
    std::vector<Fixture> out = {{"a field to clear", levels::clearTheField()},
                                {"a group spawner", levels::groupSpawner()},
                                {"the danger zone", levels::dangerFails()},
                                {"few shots", levels::fewShots()},
                                {"fading pops", levels::fadingPops()},
                                {"a tilting floor", levels::tiltingFloor()},
                                {"a spawn area", levels::threeWaypointArea()},
                                {"every record", levels::everyRecord()},
                                {"a chain in mode 4", movingObjects(4)},
                                {"object groups in mode 7", movingObjects(7)}};
    for (int32_t mode = 8; mode <= 12; ++mode)
        out.push_back({"special mode " + std::to_string(mode), levels::specialLevel(mode)});
    for (int32_t kind = 0; kind <= 8; ++kind) out.push_back({"power-up " + std::to_string(kind), powerUpLevel(kind)});
    return out;
}

::testing::AssertionResult same(const WorldSnapshot& actual, const WorldSnapshot& expected) {
    const std::vector<std::string> d = actual.differences(expected);
    if (d.empty()) return ::testing::AssertionSuccess();
    std::string list;
    for (const std::string& s : d) list += " " + s;
    return ::testing::AssertionFailure() << "differs in" << list;
}

class WorldSnapshotRestore : public ::testing::Test {
protected:
    // Ticks of 40 ms as the level screen runs them, each painted.
    void run(int32_t ms) {
        for (int32_t t = 0; t < ms; t += 40) {
            if (GameWorld::gameMode == GameWorld::MODE_INTRO_WAIT) bench->world.levelKeyEvent('5', 0);
            bench->world.updateWorld(40);
            GameWorld::levelEvents = 0;
            bench->world.worldRequest = 0;
            bench->view->paintScene(*graphics);
        }
    }

    std::unique_ptr<PlayBench> bench;
    std::shared_ptr<lcdui::Image> screen = lcdui::Image::createImage(800, 600);
    std::shared_ptr<lcdui::Graphics> graphics = screen->getGraphics();
};

TEST_F(WorldSnapshotRestore, ARestoredWorldAdvancesAsTheOriginalWhateverHappenedBetween) {
    const std::vector<Fixture> fixtures = everyMechanic();
    content::LevelData data;
    for (size_t i = 0; i < fixtures.size(); ++i) data.slot(int32_t(i + 1), fixtures[i].level);
    bench = std::make_unique<PlayBench>(data.build());
    graphics->setClip(0, 0, 800, 600);
    for (size_t i = 0; i < fixtures.size(); ++i) {
        SCOPED_TRACE(fixtures[i].name);
        bench->start(testsupport::play::stageOfSlot(int32_t(i + 1)), 7);
        run(3400);  // the opening camera
        ScriptedPlayer player(bench->world, {.coarseStep = 12, .refined = 1, .horizonMs = 1500});
        WorldControls controls(bench->world);
        for (int32_t round = 0; round < 5; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const WorldSnapshot before = WorldSnapshot::take();
            // The player's trials leave no trace.
            const std::optional<Move> move =
                GameWorld::gameMode == GameWorld::MODE_PLAY ? player.chooseMove() : std::nullopt;
            ASSERT_TRUE(same(WorldSnapshot::take(), before));

            const auto advance = [&] {
                if (move) ScriptedPlayer::makeMove(*move, controls);
                run(1200);
            };
            advance();
            const WorldSnapshot expected = WorldSnapshot::take();
            before.restore();
            // Elsewhere: another aim after a swap, and four seconds more.
            ScriptedPlayer::makeMove({move ? -move->angle / 2 + 17 : 9, true}, controls);
            run(4000);
            before.restore();
            ASSERT_TRUE(same(WorldSnapshot::take(), before));
            advance();
            ASSERT_TRUE(same(WorldSnapshot::take(), expected));
        }
    }
}

}  // namespace
}  // namespace viewtest
