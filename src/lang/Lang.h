// The managed-language idioms of the design, in one place: exceptions of the
// design's error kinds, 32-bit wrapping arithmetic, byte arrays, 16-bit texts
// and threads that are stopped by flags instead of being killed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lang {

// ---- Exceptions ----------------------------------------------------------
// Every error kind of the design derives from Exception; the message is kept
// as UTF-8.
class Exception : public std::exception {
public:
    Exception() = default;
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& getMessage() const { return message_; }

private:
    std::string message_;
};

#define LANG_EXCEPTION(Name, Base)                 \
    class Name : public Base {                     \
    public:                                        \
        using Base::Base;                          \
    }

LANG_EXCEPTION(RuntimeException, Exception);
LANG_EXCEPTION(IOException, Exception);
LANG_EXCEPTION(InterruptedException, Exception);
LANG_EXCEPTION(ClassNotFoundException, Exception);
LANG_EXCEPTION(IllegalArgumentException, RuntimeException);
LANG_EXCEPTION(IllegalStateException, RuntimeException);
LANG_EXCEPTION(IndexOutOfBoundsException, RuntimeException);
LANG_EXCEPTION(NullPointerException, RuntimeException);
LANG_EXCEPTION(ArithmeticException, RuntimeException);
LANG_EXCEPTION(ClassCastException, RuntimeException);

// Thrown to end the calling thread where the design stops a thread from
// outside. Deliberately not a std::exception, so that the design's
// catch-everything handlers (which catch std::exception) let it pass; the
// thread wrapper below catches it.
struct ThreadStop {};

// ---- 32-bit wrapping arithmetic -----------------------------------------
// The design's integers wrap modulo 2^32 (and 2^64 for longs). Signed
// overflow is undefined in C++, so the arithmetic goes through unsigned
// values. Shift counts are masked as the design's are (& 31, & 63).
constexpr int32_t wadd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
constexpr int32_t wsub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
constexpr int32_t wmul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
constexpr int32_t wneg(int32_t a) { return int32_t(0u - uint32_t(a)); }
constexpr int32_t shl(int32_t a, int n) { return int32_t(uint32_t(a) << (n & 31)); }
constexpr int32_t sar(int32_t a, int n) { return a >> (n & 31); }  // arithmetic in C++20
constexpr int32_t ushr(int32_t a, int n) { return int32_t(uint32_t(a) >> (n & 31)); }
constexpr int64_t wadd64(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
constexpr int64_t wsub64(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
constexpr int64_t wmul64(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }
constexpr int64_t shl64(int64_t a, int n) { return int64_t(uint64_t(a) << (n & 63)); }
constexpr int64_t sar64(int64_t a, int n) { return a >> (n & 63); }
constexpr int64_t ushr64(int64_t a, int n) { return int64_t(uint64_t(a) >> (n & 63)); }

// Division truncating toward zero; MIN / -1 wraps to MIN instead of trapping,
// and a zero divisor raises ArithmeticException.
int32_t div32(int32_t a, int32_t b);
int32_t rem32(int32_t a, int32_t b);

// Narrowing conversions keep the low bits (defined behaviour in C++20).
constexpr int8_t toByte(int32_t v) { return int8_t(v); }
constexpr int16_t toShort(int32_t v) { return int16_t(v); }
constexpr uint16_t toChar(int32_t v) { return uint16_t(v); }

// ---- Byte arrays and texts ----------------------------------------------
// A byte array is a vector of unsigned bytes; where the design reads a byte
// as signed, the reader says so with sbyte(). "Null" arrays are empty
// optionals.
using Bytes = std::vector<uint8_t>;
constexpr int32_t sbyte(uint8_t b) { return int8_t(b); }
// The big-endian 32-bit value of p[0..3], the byte order of every data file
// and of PNG and MIDI streams.
constexpr uint32_t readU32BE(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Texts the user sees (game texts, drawn strings) are 16-bit code units, as
// in the design. Names, paths, addresses and log lines are UTF-8.
using String16 = std::u16string;
String16 toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// ---- Threads --------------------------------------------------------------
// A thread the design can ask about ("is it alive?") and wait for with a
// bound. Threads are detached: the process ends through exitProcess while
// they may still run, as the design's threads do.
class ThreadState {
public:
    bool isAlive() const { return alive_.load(); }
    std::thread::id id() const { return id_; }
    // Waits until the thread has ended, at most `timeout`; true if it ended.
    bool join(std::chrono::milliseconds timeout);

private:
    friend std::shared_ptr<ThreadState> startThread(std::function<void()>, std::string);
    friend std::shared_ptr<ThreadState> currentThread();
    void finish();

    std::atomic<bool> alive_{true};
    std::thread::id id_;
    std::mutex mutex_;
    std::condition_variable ended_;
};
using Thread = std::shared_ptr<ThreadState>;

// Starts `body` on a new detached thread. A ThreadStop ends it quietly; any
// other exception that escapes is written to standard error and ends only
// that thread.
Thread startThread(std::function<void()> body, std::string name = {});
// The calling thread's handle (made on first use for threads started
// elsewhere, such as the entry thread).
Thread currentThread();

// Milliseconds of a monotonic clock (frame timing, timeouts).
int64_t monotonicMillis();
// Milliseconds since the epoch (the design's currentTimeMillis).
int64_t currentTimeMillis();
void sleepMillis(int64_t ms);

}  // namespace lang
