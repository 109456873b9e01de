// The scripted player and its bench on small levels built here: it clears a
// stage of each level kind within the stage's limits, and the bench tells
// the others apart by what ended them (the launcher line, the danger zone,
// shots spent below the goal, time spent, no shot to fire, a stage that
// ends before the first shot) and reports riders that leave the field and
// bubbles off the screen when play begins; the static check of the content
// agrees with the play where it can tell; and a run comes out the same
// whatever the bench played before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixtures.h"
#include "StagePlay.h"
#include "content/Levels.h"
#include "WorldSnapshot.h"
#include "content/SampleContent.h"
#include "content/StageEnds.h"
#include "game/world/EntityPool.h"

namespace viewtest {
namespace {

namespace levels = testsupport::levels;
using content::BubbleRecord;
using content::LevelProperties;
using content::LevelWriter;
using content::SpawnAreaRecord;
using testsupport::play::Outcome;
using testsupport::play::outcomeName;
using testsupport::play::PlayBench;
using testsupport::play::StageId;
using testsupport::play::StageLimits;
using testsupport::play::StageResult;
using testsupport::play::WorldSnapshot;

constexpr int32_t ROW_BUBBLES = 10;

// A field as wide as the screen: two rows of fixed bubbles of three
// colours, an upward flow that keeps missed shots against them, the
// launcher on row 16 of 19 (row 27 of 30 in a tall field).
LevelWriter field(int32_t kind, int32_t goal, int32_t height = levels::SCREEN_ROWS) {
    LevelWriter w(levels::SCREEN_COLUMNS, height);
    LevelProperties p = levels::screenField(kind);
    p.launcherY = height - 3;
    p.viewH = height;
    p.popGoal = goal;
    p.flowStrength = 12;
    p.flowY = -1;
    p.defaultStrength = 8;
    p.popPull = 0;
    w.properties(p);
    if (kind == 2) w.fade(30);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < ROW_BUBBLES; ++c)
            w.bubble({.column = 3 + 2 * c + r, .row = 4 + 2 * r, .kind = 1 + (c + r) % 3, .big = true, .fixed = true});
    return w;
}

struct Case {
    std::string name;
    LevelWriter level;
    Outcome outcome;
    // A fault the bench must report; empty: none.
    std::string fault;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    const int32_t bubbles = 2 * ROW_BUBBLES;
    out.push_back({"a field to clear", field(0, bubbles - 4), Outcome::Cleared, ""});
    out.push_back({"fifteen shots for six pops", field(1, 6), Outcome::Cleared, ""});
    out.push_back({"seven fading shots for four pops", field(2, 4), Outcome::Cleared, ""});
    out.push_back({"a goal above what the field holds", field(0, bubbles + 10), Outcome::TimeOut, ""});
    out.push_back({"seven shots for more pops than there are bubbles", field(2, bubbles + 1), Outcome::ShotsOut, ""});
    out.push_back({"a field taller than the screen", field(0, bubbles - 4, 30), Outcome::Cleared,
                   "bubbles off the screen when play begins"});
    {
        LevelWriter w = field(0, bubbles - 4);
        w.spawnArea({.id = 1, .speed = 40, .pauseSteps = 1, .points = {{2, 10}, {40, 10}}});
        w.bubble({.column = 2, .row = 10, .kind = 7, .big = true, .fixed = true, .spawnArea = 1});
        out.push_back({"a rider that leaves the field", w, Outcome::Cleared, "entities that left the field"});
    }
    {
        LevelWriter w = field(0, bubbles - 4);
        w.bubble({.column = 13, .row = 14, .kind = 2, .big = true, .fixed = true});
        out.push_back({"a bubble on the launcher line", w, Outcome::LauncherLine, ""});
    }
    {
        // More bubbles in the zone than three seconds of shots can clear.
        LevelWriter w = field(0, bubbles - 4);
        w.dangerZone(0, 9, 25, 3, true);
        for (int32_t c = 0; c < 6; ++c) w.bubble({.column = 2 + 4 * c, .row = 10, .kind = 1 + c % 3, .fixed = true});
        out.push_back({"a danger zone the field starts in", w, Outcome::DangerZone, ""});
    }
    {
        // As many bubbles as the pool holds: a fire press fires nothing.
        LevelWriter w(levels::SCREEN_COLUMNS, levels::SCREEN_ROWS);
        LevelProperties p = levels::screenField();
        p.popGoal = 4;
        w.properties(p);
        for (int32_t i = 0; i < world::EntityPool::MAX_ENTITIES; ++i)
            w.bubble({.column = 1 + i % 24, .row = 1 + i / 24, .kind = 1 + i % 2, .big = false, .fixed = true});
        out.push_back({"a field that fills the pool", w, Outcome::NoShotPossible, ""});
    }
    {
        LevelWriter w(levels::SCREEN_COLUMNS, levels::SCREEN_ROWS);
        LevelProperties p = levels::screenField();
        p.levelMode = 9;
        w.properties(p);
        w.segments(0, 4, 0, 10, 3, 0, 0, false, 2);
        out.push_back({"a lap without segments", w, Outcome::NoShotFired, ""});
    }
    return out;
}

TEST(StagePlay, ThePlayerClearsEachKindAndTheBenchTellsWhatEndedTheOthers) {
    const std::vector<Case> all = cases();
    content::LevelData data;
    for (size_t i = 0; i < all.size(); ++i) data.slot(int32_t(i + 1), all[i].level);
    const lang::Bytes levelData = data.build();
    PlayBench bench(levelData);
    const StageLimits limits{.playMs = 60000, .shots = 60, .idleMs = 10000};
    for (size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        const StageId id = testsupport::play::stageOfSlot(int32_t(i + 1));
        const StageResult r = bench.play(id, 3, limits);
        std::string faults;
        for (const std::string& f : r.faults) faults += "\n  " + f;
        SCOPED_TRACE(c.name + ": " + outcomeName(r.outcome) + ", " + std::to_string(r.shots) + " shots, " +
                     std::to_string(r.popped) + " popped of " + std::to_string(r.goal) + faults);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == Outcome::Cleared) {
            EXPECT_GT(r.shots, 0);
            EXPECT_GT(r.playMs, 0);
        }
        if (c.fault.empty()) {
            EXPECT_TRUE(r.faults.empty());
        } else {
            ASSERT_FALSE(r.faults.empty());
            EXPECT_EQ(r.faults.front().rfind(c.fault, 0), 0u);
        }
        // The static check never refuses a stage the player clears, and
        // refuses the goal no field can reach and the rider it carries off.
        const std::vector<std::string> cannotEnd = content::stageEndFaults(levelData, id.world, id.level, id.stage);
        if (r.outcome == Outcome::Cleared && c.fault.empty()) {
            EXPECT_TRUE(cannotEnd.empty()) << cannotEnd.front();
        }
        if (c.outcome == Outcome::TimeOut || c.fault.rfind("entities that left", 0) == 0) {
            EXPECT_FALSE(cannotEnd.empty());
        }
    }
}

// A stage and seed played first on a fresh bench, then again after other
// stages (of another world and of its own): the same run, shot for shot,
// and the same world at its end.
TEST(StagePlay, ARunIsTheSameWhateverWasPlayedBeforeIt) {
    struct Case {
        int32_t slot;
        uint32_t seed;
        std::vector<int32_t> before;
    };
    // Slot 49 opens world 3's first level, slot 50 is its second stage.
    const Case cases[] = {{49, 1, {55}}, {50, 1, {5, 52}}};
    const lang::Bytes data = content::sampleLevelData();
    for (const Case& c : cases) {
        const StageId id = testsupport::play::stageOfSlot(c.slot);
        SCOPED_TRACE(id.text());
        PlayBench bench(data);
        const StageResult alone = bench.play(id, c.seed);
        const WorldSnapshot aloneEnd = WorldSnapshot::take();
        for (int32_t slot : c.before) bench.play(testsupport::play::stageOfSlot(slot), 2);
        const StageResult after = bench.play(id, c.seed);
        EXPECT_EQ(outcomeName(after.outcome), outcomeName(alone.outcome));
        EXPECT_EQ(after.shots, alone.shots);
        EXPECT_EQ(after.popped, alone.popped);
        EXPECT_EQ(after.playMs, alone.playMs);
        std::string differences;
        for (const std::string& d : WorldSnapshot::take().differences(aloneEnd)) differences += " " + d;
        EXPECT_EQ(differences, "");
    }
}

}  // namespace
}  // namespace viewtest
