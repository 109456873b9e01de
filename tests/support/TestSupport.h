// Helpers shared by the tests: temporary folders, child processes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its
// contents on destruction.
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
