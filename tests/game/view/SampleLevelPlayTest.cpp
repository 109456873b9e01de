// Every stage of a level of the sample level set, played by the scripted
// player for five fixed colour seeds as a player meets it (every level
// before it completed): each stage is cleared within its own limits in at
// least four of the five runs, no run ends before its first shot (a stage
// that does is a fault of its design), no entity leaves the level's bounds
// and the field's bubbles are on the screen once play begins.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StagePlay.h"
#include "content/SampleContent.h"
#include "game/world/TuningTables.h"

namespace viewtest {
namespace {

using testsupport::play::Outcome;
using testsupport::play::outcomeName;
using testsupport::play::PlayBench;
using testsupport::play::StageId;
using testsupport::play::StageResult;
using world::TuningTables;

constexpr int32_t SEEDS = 5;
constexpr int32_t WINS_WANTED = 4;

// The parameter is the level's index over the four worlds: world * 9 + level.
class SampleLevelPlay : public ::testing::TestWithParam<int32_t> {};

TEST_P(SampleLevelPlay, EveryStageIsClearedInFourOfFiveRuns) {
    const int32_t w = GetParam() / TuningTables::LEVELS_PER_WORLD, l = GetParam() % TuningTables::LEVELS_PER_WORLD;
    PlayBench bench(content::sampleLevelData());
    for (int32_t s = 0; s < TuningTables::worldLevels[size_t(w)][size_t(l)].size(); ++s) {
        const StageId id{w, l, s};
        SCOPED_TRACE(id.text());
        int32_t wins = 0;
        std::string runs;
        for (int32_t seed = 1; seed <= SEEDS; ++seed) {
            const StageResult r = bench.play(id, uint32_t(seed));
            wins += r.cleared();
            runs += "\n  seed " + std::to_string(seed) + ": " + outcomeName(r.outcome) + ", " +
                    std::to_string(r.shots) + " shots, " + std::to_string(r.playMs / 1000) + " s, " +
                    std::to_string(r.popped) + " popped of " + std::to_string(r.goal);
            EXPECT_NE(r.outcome, Outcome::NoShotFired) << "seed " << seed;
            for (const std::string& f : r.faults) ADD_FAILURE() << "seed " << seed << ": " << f;
        }
        EXPECT_GE(wins, WINS_WANTED) << runs;
    }
}

std::string levelName(const ::testing::TestParamInfo<int32_t>& info) {
    return "World" + std::to_string(info.param / TuningTables::LEVELS_PER_WORLD) + "Level" +
           std::to_string(info.param % TuningTables::LEVELS_PER_WORLD + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SampleLevelPlay,
                         ::testing::Range(0, TuningTables::WORLDS * TuningTables::LEVELS_PER_WORLD), levelName);

}  // namespace
}  // namespace viewtest
