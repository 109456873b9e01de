#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "host/HostQueues.h"

// The process may end through exit while a host thread still waits on the
// wake condition (a display that goes away makes the window library call
// exit): the end must not wait for that thread.
TEST(HostWakeExit, ExitEndsTheProcessWhileAThreadWaits) {
    EXPECT_EXIT(
        {
            std::atomic<bool> waiting{false};
            std::thread([&] {
                host::HostWake::waitUntil([&] {
                    waiting = true;
                    return false;
                });
            }).detach();
            while (!waiting.load()) std::this_thread::yield();
            host::HostWake::notifyAll();  // the waiter holds no lock now: it waits
            // A bound on the run: an end that hangs reports 3.
            std::thread([] {
                ::sleep(20);
                ::_exit(3);
            }).detach();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
