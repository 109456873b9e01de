/*
 * Gives tests their temporary folders, working-folder changes, child processes and whole-file
 * reads and writes. beginTestRun settles the run folder that later TempDirs are created in, and
 * endTestRun removes it only in the process that made it. Both ways of starting a child go through
 * forkExec: runChild collects output through two pipes until they close or time runs out, while
 * startChild discards output and leaves the pid for stopChild or waitChild to reap.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

constexpr const char* RUN_FOLDER_VARIABLE = "FF_TEST_RUN_FOLDER";
std::string runFolder;
// Stays false when the folder was inherited, which keeps a child from deleting its parent's
// folder.
bool ownsRunFolder = false;

std::string makeFolderIn(const std::filesystem::path& parent) {
    // mkdtemp overwrites the X's in place, so the same string then names the new folder.
    std::string tmpl = (parent / "fftest.XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed in " + parent.string());
    return tmpl;
}

}  // namespace

void beginTestRun() {
    const char* inherited = std::getenv(RUN_FOLDER_VARIABLE);
    if (inherited && *inherited) {
        runFolder = inherited;
        return;
    }
    runFolder = makeFolderIn(std::filesystem::temp_directory_path());
    ownsRunFolder = true;
    ::setenv(RUN_FOLDER_VARIABLE, runFolder.c_str(), 1);
}

void endTestRun() {
    if (!ownsRunFolder) return;
    // With an error code, a failed removal is ignored instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(runFolder, ec);
    ownsRunFolder = false;
    runFolder.clear();
    ::unsetenv(RUN_FOLDER_VARIABLE);
}

const std::string& testRunFolder() { return runFolder; }

TempDir::TempDir()
    : path_(makeFolderIn(runFolder.empty() ? std::filesystem::temp_directory_path()
                                           : std::filesystem::path(runFolder))) {}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// The working folder belongs to the whole process, so other threads see the change too.
ScopedChdir::ScopedChdir(const std::string& dir) : old_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(dir);
}

ScopedChdir::~ScopedChdir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
}

namespace {

// The pointers lead into store, which must outlive the result and stay unmodified; execve needs
// the closing null.
std::vector<char*> makeArgv(const std::vector<std::string>& args, std::vector<std::string>& store) {
    store = args;
    std::vector<char*> v;
    for (auto& s : store) v.push_back(s.data());
    v.push_back(nullptr);
    return v;
}

std::vector<std::string> makeEnv(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (auto& x : extra) {
            // Names are compared up to and including the '=', so "A=1" replaces "A=2" but leaves
            // "AB=2" alone.
            if (entry.substr(0, entry.find('=') + 1) == x.substr(0, x.find('=') + 1)) replaced = true;
        }
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

pid_t forkExec(const std::vector<std::string>& argv, const std::string& cwd,
               const std::vector<std::string>& extraEnv, int outFd, int errFd) {
    // All strings and arrays are built before the fork, because the child of a multithreaded
    // process may not safely allocate memory before execve.
    std::vector<std::string> argStore, envStore = makeEnv(extraEnv);
    auto args = makeArgv(argv, argStore);
    std::vector<char*> envp;
    for (auto& s : envStore) envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // Status 120 means the folder change failed, 127 that execve did. _exit skips the exit
        // handlers and stdio buffers copied from the parent.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(120);
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(outFd >= 0 ? outFd : devnull, 1);
        ::dup2(errFd >= 0 ? errFd : devnull, 2);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

int decodeStatus(int status, ChildResult* r) {
    if (WIFEXITED(status)) {
        if (r) r->exitCode = WEXITSTATUS(status);
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status) && r) r->signal = WTERMSIG(status);
    return -1;
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& argv, const std::string& cwd, int timeoutMs,
                     const std::vector<std::string>& extraEnv) {
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps stray pipe ends out of executed programs; the dup2 copies on 1 and 2
    // don't inherit the flag.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The parent closes its write ends right after this, otherwise the reads would never see end
    // of file.
    pid_t pid = forkExec(argv, cwd, extraEnv, outPipe[1], errPipe[1]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ChildResult r;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        // Recomputed each round, so steady output can't extend the total time.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            r.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        // A timeout or an interrupted poll goes back to the deadline check.
        if (::poll(fds, 2, int(left)) <= 0) continue;
        for (int k = 0; k < 2; ++k) {
            // A closed pipe with nothing left may report POLLHUP alone, and the read must still
            // happen to get the 0 that ends the stream. Descriptors set to -1 are skipped by poll.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t got = ::read(fds[k].fd, buf, sizeof buf);
            if (got <= 0) {
                ::close(fds[k].fd);
                fds[k].fd = -1;
                --open;
            } else {
                (k == 0 ? r.out : r.err).append(buf, size_t(got));
            }
        }
    }
    for (auto& f : fds) {
        if (f.fd >= 0) ::close(f.fd);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    decodeStatus(status, &r);
    return r;
}

pid_t startChild(const std::vector<std::string>& argv, const std::string& cwd,
                 const std::vector<std::string>& extraEnv) {
    return forkExec(argv, cwd, extraEnv, -1, -1);
}

void stopChild(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status;
    ::waitpid(pid, &status, 0);
}

// The child is checked before the clock, so even a timeout of 0 notices one that has already
// ended. A death by signal gives -1, distinct from -1000.
int waitChild(pid_t pid, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) return decodeStatus(status, nullptr);
        if (std::chrono::steady_clock::now() > deadline) return -1000;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that can't be opened yields an empty string, just as an empty file does.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace testsupport
