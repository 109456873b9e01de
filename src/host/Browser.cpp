/*
 * Decides whether a string is an http or https address and, if so, starts the desktop's launcher
 * on it. The check runs before anything is spawned, so a refused address creates no process or
 * thread.
 */
#include "host/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

extern char** environ;

namespace host {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isWebAddress(std::string_view url) {
    if (url.empty() || url.front() == '-') return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

bool openInBrowser(const std::string& url) {
    if (!isWebAddress(url)) return false;
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // The child must be waited for or it stays a zombie; a detached thread does it so the caller
    // never blocks.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace host
