/*
 * Implements checked division, conversion between UTF-8 and 16-bit texts, detached threads and
 * clocks. Malformed text becomes U+FFFD instead of raising an error, while a zero divisor throws.
 * A running thread and the holders of its handle share one ThreadState: startThread puts it in
 * thread-local storage, currentThread reads it there, and finish wakes those waiting in join.
 */
#include "lang/Lang.h"

#include <pthread.h>

#include <cstdio>
#include <limits>

namespace lang {

int32_t div32(int32_t a, int32_t b) {
    if (b == 0) throw ArithmeticException("/ by zero");
    // The lowest int32_t divided by -1 overflows, so this case goes through wneg, which maps
    // -2147483648 to itself.
    if (b == -1) return wneg(a);
    return a / b;
}

int32_t rem32(int32_t a, int32_t b) {
    if (b == 0) throw ArithmeticException("/ by zero");
    // The remainder by -1 is 0 for every dividend; a % b would overflow for the lowest one.
    if (b == -1) return 0;
    return a % b;
}

String16 toUtf16(std::string_view s) {
    String16 out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        uint32_t c = uint8_t(s[i]);
        // The lead byte tells how many continuation bytes follow: 0xC3 >> 5 is 6, so one. A stray
        // continuation byte such as 0x80 matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (extra > 0) c &= (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            uint8_t b = uint8_t(s[i + k]);
            if ((b & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
            c -= 0x10000;
            out.push_back(char16_t(0xD800 | (c >> 10)));
            out.push_back(char16_t(0xDC00 | (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            // Joins a surrogate pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // lone surrogate half
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {
thread_local Thread tlsCurrent;
}

bool ThreadState::join(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wakeups and returns at once if the thread has already ended.
    return ended_.wait_for(lock, timeout, [this] { return !alive_.load(); });
}

void ThreadState::finish() {
    {
        // The flag changes under the mutex; otherwise a joiner could test it, miss the
        // notification and sleep out its timeout.
        std::lock_guard lock(mutex_);
        alive_ = false;
    }
    ended_.notify_all();
}

Thread startThread(std::function<void()> body, std::string name) {
    auto state = std::make_shared<ThreadState>();
    std::thread t([state, body = std::move(body), name = std::move(name)]() {
        tlsCurrent = state;
        // The system's name of the thread (at most 15 bytes), for profilers
        // and /proc.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        try {
            body();
        } catch (const ThreadStop&) {
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Exception in thread \"%s\": %s\n", name.c_str(), e.what());
        } catch (...) {
            std::fprintf(stderr, "Exception in thread \"%s\"\n", name.c_str());
        }
        // Placed after the handlers so that joiners are released whichever way the body ended.
        state->finish();
        tlsCurrent.reset();
    });
    state->id_ = t.get_id();
    t.detach();
    return state;
}

Thread currentThread() {
    if (!tlsCurrent) {
        // finish is called only by startThread's wrapper, so a handle made here stays alive, and
        // join on it returns false after the full timeout.
        tlsCurrent = std::make_shared<ThreadState>();
        tlsCurrent->id_ = std::this_thread::get_id();
    }
    return tlsCurrent;
}

int64_t monotonicMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t currentTimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void sleepMillis(int64_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace lang
