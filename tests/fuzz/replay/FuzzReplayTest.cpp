// Every fuzz target over the inputs of its own corpus folder
// (tests/fuzz/corpus/<the target's name without "fuzz_">): each input whole,
// cut to three quarters, half and a quarter of its length, and with its
// middle byte changed. A target needs a folder with at least one input; it
// must neither crash nor print (the cut and changed inputs are refused as
// designed, which a target does in silence).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

fs::path corpusFolder(const std::string& target) {
    return fs::path(FF_SOURCE_DIR) / "tests/fuzz/corpus" / target.substr(std::string("fuzz_").size());
}

std::vector<std::string> variants(const std::string& input) {
    std::vector<std::string> out = {input};
    for (size_t quarters : {3, 2, 1}) out.push_back(input.substr(0, input.size() * quarters / 4));
    if (!input.empty()) {
        std::string changed = input;
        changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x5A);
        out.push_back(changed);
    }
    return out;
}

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, RunsOverItsCorpusInSilence) {
    const FuzzTarget& target = GetParam();
    const fs::path folder = corpusFolder(target.name);
    ASSERT_TRUE(fs::is_directory(folder)) << target.name << " has no corpus folder " << folder;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << folder << " holds no input";
    // The working folder of a fuzz run: targets that keep files write there.
    testsupport::TempDir work;
    testsupport::ScopedChdir cd(work.path());
    for (const fs::path& input : inputs) {
        for (const std::string& bytes : variants(testsupport::readFile(input.string()))) {
            SCOPED_TRACE(input.filename().string() + ", " + std::to_string(bytes.size()) + " bytes");
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            target.input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(fuzzTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
