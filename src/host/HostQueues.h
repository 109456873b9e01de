// The hand-overs between the window thread and the game thread: the pointer
// mailbox, the queue of canvas calls, the window thread's task queue, and
// the one condition that the host's waits block on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace lcdui {
class Canvas;
}

namespace host {

// The condition every wait of the host for a change of its flags blocks on.
// Each change of a WakeFlag notifies it; a waiter tests its predicate under
// the same lock, so a change made between the test and the wait still wakes
// it. Predicates only read flags: they never change one.
class HostWake {
public:
    static void notifyAll();
    // Blocks until done() holds.
    static void waitUntil(const std::function<bool()>& done);
    // Blocks until done() holds or millis have passed; returns done().
    static bool waitFor(int64_t millis, const std::function<bool()>& done);
};

// A flag shared between the host's threads whose every change wakes the
// waits on HostWake.
class WakeFlag {
public:
    constexpr WakeFlag(bool initial) noexcept : value_(initial) {}
    WakeFlag(const WakeFlag&) = delete;
    WakeFlag& operator=(const WakeFlag&) = delete;

    bool operator=(bool v) {
        store(v);
        return v;
    }
    void store(bool v) {
        value_.store(v);
        HostWake::notifyAll();
    }
    bool exchange(bool v) {
        const bool was = value_.exchange(v);
        HostWake::notifyAll();
        return was;
    }
    bool load() const { return value_.load(); }
    operator bool() const { return value_.load(); }

private:
    std::atomic<bool> value_;
};

// What the frame step takes out of the pointer mailbox in one go.
struct PointerDelivery {
    bool pressed = false;
    bool released = false;
    bool moved = false;
    bool scrolled = false;
    bool up = false;
    bool rightButton = false;
    int x = 0;
    int y = 0;
};

// The one-slot pointer mailbox: the latest position, one waiting button or
// motion event and one waiting wheel step. Written by the window thread,
// taken and cleared by the frame step, both under the lock. The secondary
// button flag is the host's class-level rightMouseButtonPressed.
class PointerMailbox {
public:
    void press(int x, int y, bool rightButton);
    void release(int x, int y);
    void move(int x, int y);
    // The position is not changed: the step is delivered at the last one.
    void wheel(bool up);
    // The waiting events at the latest position; clears the press, release
    // and motion flags, the wheel step, and the secondary-button flag when a
    // press is taken.
    PointerDelivery take();
    PointerDelivery peek() const;
    void reset();

private:
    mutable std::mutex mutex_;
    PointerDelivery state_;
};

// Canvas callbacks that the window thread has made, waiting to run on the
// game thread at the start of the next frame step, in order.
class CanvasCallQueue {
public:
    using Call = std::function<void(lcdui::Canvas&)>;
    // The most calls kept; further ones are dropped while the game thread
    // runs no frame step (the pause hold drains it too), so that the window
    // thread never grows it unbounded.
    static constexpr size_t MAX_CALLS = 256;

    void post(lcdui::Canvas* target, Call call);
    // Runs every call posted so far; calls posted meanwhile wait for the next
    // drain. A call that raises is logged ("Event exception: ") and the
    // others still run.
    void drain();
    size_t size() const;
    void clear();

private:
    struct Entry {
        lcdui::Canvas* target;
        Call call;
    };
    mutable std::mutex mutex_;
    std::deque<Entry> calls_;
};

// Tasks run by the window thread for other threads (invoke and wait).
class WindowTaskQueue {
public:
    // Queues task and returns a ticket for waitDone.
    unsigned long post(std::function<void()> task);
    // Runs the queued tasks; a task's failure is ignored.
    void runAll();
    // Waits until the task of ticket has run; gives up when stop() turns
    // true, looking at it every pollMillis.
    bool waitDone(unsigned long ticket, const std::function<bool()>& stop, int pollMillis = 10);

private:
    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::pair<unsigned long, std::function<void()>>> tasks_;
    unsigned long nextTicket_ = 1;
    unsigned long doneUpTo_ = 0;
};

}  // namespace host
