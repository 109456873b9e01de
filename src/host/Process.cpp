#include "host/Process.h"

#include <unistd.h>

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


}  // namespace

void addExitHook(std::function<void()> hook) {
    std::lock_guard lock(hookMutex());
    hooks().push_back(std::move(hook));
}

void runExitHooks() {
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
}

void exitProcess(int status) {
    // The first caller runs the hooks and ends the process; a second one
    // (window close racing the MIDlet thread's exit) waits here for that.
    static std::recursive_mutex exiting;
    exiting.lock();
    runExitHooks();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status & 0xFF);  // -2 reaches the shell as 254, -3 as 253
}

}  // namespace host
