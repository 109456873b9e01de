#include "host/Process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

namespace host {
namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& hooks() {
    static auto* h = new std::vector<std::function<void()>>();  // never destroyed
    return *h;
}

void writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += n;
        left -= size_t(n);
    }
}

}  // namespace

void addExitHook(std::function<void()> hook) {
    std::lock_guard lock(hookMutex());
    hooks().push_back(std::move(hook));
}

void exitProcess(int status) {
    // The first caller runs the hooks and ends the process; a second one
    // (window close racing the MIDlet thread's exit) waits here for that.
    static std::recursive_mutex exiting;
    exiting.lock();
    std::vector<std::function<void()>> toRun;
    {
        std::lock_guard lock(hookMutex());
        toRun.swap(hooks());
    }
    for (auto& h : toRun) {
        try {
            h();
        } catch (...) {
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status & 0xFF);  // -2 reaches the shell as 254, -3 as 253
}

void writeStdoutLine(const std::string& line) { writeAll(STDOUT_FILENO, line + "\n"); }
void writeStderrLine(const std::string& line) { writeAll(STDERR_FILENO, line + "\n"); }

}  // namespace host
