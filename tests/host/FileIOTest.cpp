/*
 * Checks that replacing a file keeps its permissions, and that failed replacements and reads raise
 * IOException without leaving stray files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TestSupport.h"
#include "host/FileIO.h"

using lang::Bytes;

TEST(ReplaceFile, KeepsTheModeOfTheFileItReplaces) {
    testsupport::TempDir dir;
    const std::string path = dir.file("f.bin");
    host::replaceFile(path, Bytes{1, 2});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ::chmod(path.c_str(), 0640);
    // 0640 differs from the 0644 a new file got above, so finding it afterwards shows the old mode
    // was carried over.
    host::replaceFile(path, Bytes{3});
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(host::readFile(path), Bytes{3});
}

TEST(ReplaceFile, FailuresRaiseAndLeaveNothingBehind) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    EXPECT_THROW(host::replaceFile(dir.file("sub"), Bytes{1}), lang::IOException);
    EXPECT_THROW(host::replaceFile(dir.file("missing/f.bin"), Bytes{1}), lang::IOException);
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("sub")));
    // Only the folder made above remains, so neither failure left a partly written file beside its
    // target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_THROW(host::readFile(dir.file("sub")), lang::IOException);
    EXPECT_THROW(host::readFile(dir.file("none")), lang::IOException);
}
