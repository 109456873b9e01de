/*
 * Writes whole lines to the standard streams through raw descriptors, behind one shared switch
 * that both writers check first. No failure is reported to the caller.
 */
#include "lang/Console.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace lang {
namespace {

// Continues after a short write and retries on EINTR; another error drops the remaining text.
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

std::atomic<bool> linesOn{true};

}  // namespace

void writeStdoutLine(const std::string& line) {
    if (linesOn.load(std::memory_order_relaxed)) writeAll(STDOUT_FILENO, line + "\n");
}
void writeStderrLine(const std::string& line) {
    if (linesOn.load(std::memory_order_relaxed)) writeAll(STDERR_FILENO, line + "\n");
}
void setStandardLinesOn(bool on) { linesOn = on; }

}  // namespace lang
