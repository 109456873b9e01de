/*
 * Checks the emulator's debug lines: they come out only when both the started flag and the debug
 * flag are set, and lines printed from several threads at once stay whole. Both tests read the
 * output back through a LogCapture.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "host/Emulator.h"

using host::Emulator;

TEST(DebugLog, WrittenOnlyWhileAMidletRunsWithDebugOn) {
    struct Case {
        bool started, debug;
        const char* out;
    };
    for (const Case& c : {Case{true, true, "[EMU x]\n[EMU class Opened: javax.microedition.lcdui.Foo]\n"},
                          Case{false, true, ""}, Case{true, false, ""}, Case{false, false, ""}}) {
        SCOPED_TRACE(std::to_string(c.started) + std::to_string(c.debug));
        testsupport::LogCapture capture(false);
        Emulator::emuMIDletStarted = c.started;
        Emulator::emuShowDebugInfo = c.debug;
        Emulator::println("x");
        Emulator::printlnClassOpen("javax.microedition.lcdui.Foo");
        EXPECT_EQ(capture.take(), c.out);
    }
}

TEST(DebugLogThreads, EightThreadsWriteWholeLines) {
    constexpr int kThreads = 8, kLines = 400;
    // Long lines give a torn or mixed write more chance to show.
    const std::string filler(300, '.');
    std::string out;
    {
        testsupport::LogCapture capture;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t, &filler] {
                for (int i = 0; i < kLines; ++i) {
                    Emulator::println(std::to_string(t) + ":" + std::to_string(i) + filler);
                }
            });
        }
        // All writers must have finished before the output is taken.
        for (auto& th : threads) th.join();
        out = capture.take();
    }
    std::istringstream lines(out);
    std::set<std::string> seen;
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.substr(0, 5), "[EMU ");
        // From the first dot to the end there must be 300 dots and the closing bracket, 301
        // characters.
        ASSERT_EQ(line.size() - line.find('.'), filler.size() + 1) << line.substr(0, 40);
        ASSERT_EQ(line.substr(line.size() - 1), "]");
        seen.insert(line.substr(5, line.find('.') - 5));
    }
    // Each line's key, such as 3:17, is unique, so a lost line leaves fewer than 3200.
    EXPECT_EQ(seen.size(), size_t(kThreads * kLines));
}
