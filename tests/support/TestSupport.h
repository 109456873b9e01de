// Helpers shared by the tests: temporary folders, child processes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// The folder the TempDirs of one test run are made in. The test program's
// main makes it in the system's temporary folder ("fftest.XXXXXX") and
// removes it with all it holds when the tests are over. A death test's
// child, the same program started again with the run folder in its
// environment (FF_TEST_RUN_FOLDER), makes its folders there and leaves them
// to its parent: it ends with _exit, before any folder owner of its own
// could remove them.
void beginTestRun();
void endTestRun();
// The run folder, or none before beginTestRun (folders are then made in
// the system's temporary folder).
const std::string& testRunFolder();

// A fresh folder in the run folder, removed with its contents on
// destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Changes the working folder for the scope.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();

private:
    std::string old_;
};

struct ChildResult {
    int exitCode = -1;   // exit status, or -1 when killed by a signal
    int signal = 0;      // the signal that ended it, if any
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Runs argv[0] with its arguments in cwd, with extraEnv ("NAME=value")
// added to the environment; kills it after timeoutMs.
ChildResult runChild(const std::vector<std::string>& argv, const std::string& cwd, int timeoutMs,
                     const std::vector<std::string>& extraEnv = {});

// Starts a child with standard output and error sent to /dev/null; returns
// its pid. stopChild kills and reaps it.
pid_t startChild(const std::vector<std::string>& argv, const std::string& cwd,
                 const std::vector<std::string>& extraEnv = {});
void stopChild(pid_t pid);
// Waits up to timeoutMs for a started child to end; its exit status, or
// -1000 when it is still running.
int waitChild(pid_t pid, int timeoutMs);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace testsupport
