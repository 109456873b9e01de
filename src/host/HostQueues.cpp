/*
 * Passes pointer events, canvas calls and tasks between threads, and provides the shared wait for
 * flag changes. Each queue guards its data with its own mutex and runs callbacks after releasing
 * it, so a callback may post again. HostWake uses one process-wide mutex and condition, which
 * WakeFlag notifies on its changes.
 */
#include "host/HostQueues.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "host/Emulator.h"
#include "host/Process.h"
#include "lang/Console.h"
#include "lang/Lang.h"
#include "profile/lcdui/Canvas.h"

namespace host {

// ---- PointerMailbox -----------------------------------------------------------
void PointerMailbox::press(int x, int y, bool rightButton) {
    std::lock_guard lock(mutex_);
    // A press of another button leaves the flag alone; it is cleared when take() delivers a press.
    if (rightButton) Emulator::rightMouseButtonPressed = true;
    state_.x = x;
    state_.y = y;
    state_.pressed = true;
}

void PointerMailbox::release(int x, int y) {
    std::lock_guard lock(mutex_);
    state_.x = x;
    state_.y = y;
    state_.released = true;
}

void PointerMailbox::move(int x, int y) {
    std::lock_guard lock(mutex_);
    state_.x = x;
    state_.y = y;
    state_.moved = true;
}

void PointerMailbox::wheel(bool up) {
    std::lock_guard lock(mutex_);
    state_.scrolled = true;
    state_.up = up;
}

PointerDelivery PointerMailbox::take() {
    std::lock_guard lock(mutex_);
    PointerDelivery d = state_;
    d.rightButton = Emulator::rightMouseButtonPressed.load();
    // Without a press the flag stays set, so a release or motion taken earlier does not use it up.
    if (d.pressed) Emulator::rightMouseButtonPressed = false;
    // The position and the wheel direction are kept; a later wheel step is delivered at that
    // position.
    state_.pressed = state_.released = state_.moved = false;
    state_.scrolled = false;
    return d;
}

PointerDelivery PointerMailbox::peek() const {
    std::lock_guard lock(mutex_);
    PointerDelivery d = state_;
    d.rightButton = Emulator::rightMouseButtonPressed.load();
    return d;
}

void PointerMailbox::reset() {
    std::lock_guard lock(mutex_);
    state_ = {};
}

// ---- CanvasCallQueue --------------------------------------------------------------
void CanvasCallQueue::post(lcdui::Canvas* target, Call call) {
    if (!target) return;
    std::lock_guard lock(mutex_);
    // When the queue is full the newest call is lost and the waiting ones keep their order.
    if (calls_.size() >= MAX_CALLS) return;
    calls_.push_back({target, std::move(call)});
}

void CanvasCallQueue::drain() {
    std::deque<Entry> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock empties the queue at once; running the calls under it would
        // deadlock as soon as one posted again.
        batch.swap(calls_);
    }
    // The host boundary of the window's events: a failing handler (a key
    // hook that throws) loses its own event only.
    for (auto& e : batch) {
        try {
            e.call(*e.target);
        } catch (const std::exception& ex) {
            Emulator::println(std::string("Event exception: ") + ex.what());
            lang::writeStderrLine(std::string("Event exception: ") + ex.what());
        }
    }
}

size_t CanvasCallQueue::size() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void CanvasCallQueue::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// ---- WindowTaskQueue ----------------------------------------------------------------
unsigned long WindowTaskQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    // Numbered under the same lock as the push, so tickets rise in queue order from 1. waitDone
    // relies on this when it compares with doneUpTo_.
    unsigned long ticket = nextTicket_++;
    tasks_.emplace_back(ticket, std::move(task));
    return ticket;
}

void WindowTaskQueue::runAll() {
    for (;;) {
        std::pair<unsigned long, std::function<void()>> next;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) return;
            // Tasks are taken one by one, so one posted by a running task still runs in this call.
            next = std::move(tasks_.front());
            tasks_.pop_front();
        }
        try {
            next.second();
        } catch (const std::exception&) {
        }
        {
            std::lock_guard lock(mutex_);
            // Set after a failed task too; otherwise its waiter would stay until stop() turns
            // true.
            doneUpTo_ = next.first;
        }
        done_.notify_all();
    }
}

namespace {

// Never destroyed: threads may still wait on the condition while the
// process ends, and destroying a condition variable with waiters blocks.
std::mutex& wakeMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::condition_variable& wakeChanged() {
    static auto* c = new std::condition_variable;
    return *c;
}

}  // namespace

void HostWake::notifyAll() {
    // Taking the lock orders the change before a waiter's next test.
    { std::lock_guard lock(wakeMutex()); }
    wakeChanged().notify_all();
}

void HostWake::waitUntil(const std::function<bool()>& done) {
    std::unique_lock lock(wakeMutex());
    // done runs with the mutex held. Changing a WakeFlag in it would lock the same mutex again.
    wakeChanged().wait(lock, done);
}

bool HostWake::waitFor(int64_t millis, const std::function<bool()>& done) {
    std::unique_lock lock(wakeMutex());
    // A negative time counts as 0, so the predicate is still tested.
    return wakeChanged().wait_for(lock, std::chrono::milliseconds(std::max<int64_t>(0, millis)), done);
}

bool WindowTaskQueue::waitDone(unsigned long ticket, const std::function<bool()>& stop, int pollMillis) {
    std::unique_lock lock(mutex_);
    while (doneUpTo_ < ticket) {
        if (stop()) return false;
        // The wait is timed because a change seen by stop() need not notify done_. stop() runs
        // under mutex_, so it must not post to this queue.
        done_.wait_for(lock, std::chrono::milliseconds(pollMillis));
    }
    return true;
}

}  // namespace host
