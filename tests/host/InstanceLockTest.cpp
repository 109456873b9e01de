#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/Launch.h"

using host::Launch;
using testsupport::TempDir;

namespace {

// Whether another process holds the lock. Probed from a forked child, whose
// own lock (on its own descriptor) ends with it, so the probe can never take
// the lock away from the process under test.
bool heldByAnother(const std::string& path) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(Launch::takeInstanceLock(path.c_str()) ? 1 : 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(InstanceLock, SecondHolderInSameProcessIsRefused) {
    TempDir dir;
    std::string lock = dir.file("FrothFrolic.lock");
    EXPECT_TRUE(Launch::takeInstanceLock(lock.c_str()));
    EXPECT_FALSE(Launch::takeInstanceLock(lock.c_str()));
    EXPECT_TRUE(std::filesystem::exists(lock));
}

TEST(InstanceLock, StaleFileDoesNotStopStartUp) {
    TempDir dir;
    std::string lock = dir.file("FrothFrolic.lock");
    testsupport::writeFile(lock, "left behind");
    EXPECT_TRUE(Launch::takeInstanceLock(lock.c_str()));
    EXPECT_EQ(testsupport::readFile(lock), "left behind");  // never written
}

TEST(InstanceLock, UnopenableLockIsIgnored) {
    EXPECT_TRUE(Launch::takeInstanceLock("/nonexistent-folder/FrothFrolic.lock"));
}

TEST(InstanceLock, DescriptorIsCloseOnExec) {
    TempDir dir;
    std::string lock = dir.file("FrothFrolic.lock");
    ASSERT_TRUE(Launch::takeInstanceLock(lock.c_str()));
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        auto target = std::filesystem::read_symlink(entry.path(), ec);
        if (ec || target != lock) continue;
        int fd = std::stoi(entry.path().filename().string());
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        found = true;
    }
    EXPECT_TRUE(found);
}

TEST(InstanceLock, SecondProcessEndsAtOnceAndFirstRunsOn) {
    TempDir dir;
    pid_t first = testsupport::startChild({FF_TESTHOST}, dir.path(), {"EMU_TEST_MIDLET=idle"});
    // Wait until the first copy holds the lock.
    bool held = false;
    for (int i = 0; i < 400 && !held; ++i) {
        held = std::filesystem::exists(dir.file("FrothFrolic.lock")) && heldByAnother(dir.file("FrothFrolic.lock"));
        if (!held) usleep(10000);
    }
    ASSERT_TRUE(held);
    auto second = testsupport::runChild({FF_TESTHOST, "-debug"}, dir.path(), 5000, {"EMU_TEST_MIDLET=exit"});
    EXPECT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, "");  // ended before its MIDlet ran
    auto game = testsupport::runChild({FF_FROTHFROLIC, "-debug"}, dir.path(), 5000);
    EXPECT_EQ(game.exitCode, 0);
    EXPECT_EQ(game.out, "");
    EXPECT_EQ(testsupport::waitChild(first, 50), -1000);  // still running
    testsupport::stopChild(first);
}
