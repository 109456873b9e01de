// The tests' temporary folders: a test run leaves none behind, not even
// those made by death tests' children, which end with _exit before any
// folder's owner removes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {

// Run by the test below in a program of its own: a death test whose child
// makes a folder with a file in it and ends at once.
TEST(TestFoldersDeathTest, AChildMakesAFolderAndEndsAtOnce) {
    EXPECT_EXIT(
        {
            testsupport::TempDir folder;
            testsupport::writeFile(folder.file("left"), "by the child");
            ::_exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(TestFolders, ARunLeavesNoFolderInTheTemporaryFolder) {
    testsupport::TempDir temporary;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // This program again, as a run of its own over a temporary folder of
    // its own (the run folder of this run is not handed on).
    const testsupport::ChildResult r =
        testsupport::runChild({self, "--gtest_filter=TestFoldersDeathTest.*"}, "", 60000,
                              {"TMPDIR=" + temporary.path(), "FF_TEST_RUN_FOLDER="});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(temporary.path()))
        left += " " + entry.path().filename().string();
    EXPECT_TRUE(left.empty()) << "left behind:" << left;
}

}  // namespace
