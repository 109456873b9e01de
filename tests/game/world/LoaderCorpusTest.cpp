// The level loader's fuzz corpus (tests/fuzz/corpus/load_level) is the
// level fixtures, in the fuzz target's input form: the position byte, the
// options byte, then the level data. FF_UPDATE_CORPUS=1 writes it anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "LevelFixtures.h"
#include "content/Pack.h"

namespace worldtest {
namespace {

namespace levels = testsupport::levels;

// Position 10: world 0, level 0 (slots 1 and 2); in the endless run 2 is
// slot 1. Options: 1 the endless run, 2 the intro's flag, 4 the second stage.
lang::Bytes input(uint8_t position, uint8_t options, const lang::Bytes& data) {
    lang::Bytes out(data.size() + 2);
    out[0] = position;
    out[1] = options;
    std::copy(data.begin(), data.end(), out.begin() + 2);
    return out;
}

std::map<std::string, lang::Bytes> corpus() {
    std::map<std::string, lang::Bytes> out = {
        {"clear_the_field", input(10, 0, levels::levelData(levels::clearTheField()))},
        {"group_spawner", input(10, 0, levels::levelData(levels::groupSpawner()))},
        {"danger_fails", input(10, 0, levels::levelData(levels::dangerFails()))},
        {"two_stages_second", input(10, 4, levels::twoStages())},
        {"every_record", input(10, 0, levels::levelData(levels::everyRecord()))},
        {"every_record_endless", input(2, 1, levels::levelData(levels::everyRecord()))},
        {"every_record_intro", input(10, 2, levels::levelData(levels::everyRecord(), 64))},
        {"three_waypoint_area", input(10, 0, levels::levelData(levels::threeWaypointArea()))},
    };
    for (int32_t mode = 8; mode <= 12; ++mode)
        out["special_mode_" + std::to_string(mode)] = input(10, 0, levels::levelData(levels::specialLevel(mode)));
    return out;
}

TEST(LoaderCorpus, IsTheLevelFixtures) {
    const std::filesystem::path folder = std::filesystem::path(FF_SOURCE_DIR) / "tests/fuzz/corpus/load_level";
    const char* update = std::getenv("FF_UPDATE_CORPUS");
    const bool write = update && std::string(update) == "1";
    for (const auto& [name, bytes] : corpus()) {
        if (write) {
            std::filesystem::create_directories(folder);
            content::writeFileAtomically(folder.string(), name, bytes);
            continue;
        }
        std::ifstream in(folder / name, std::ios::binary);
        ASSERT_TRUE(in) << name << " is missing; run with FF_UPDATE_CORPUS=1";
        const lang::Bytes stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(stored, bytes) << name << " differs from its fixture; run with FF_UPDATE_CORPUS=1";
    }
}

}  // namespace
}  // namespace worldtest
