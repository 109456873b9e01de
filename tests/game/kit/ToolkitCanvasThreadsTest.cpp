#include <SDL.h>
#include <gtest/gtest.h>

#include "KitMidletFixture.h"
#include "game/kit/LoopingMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"

using kit::LoopingMidlet;
using kit::ToolkitCanvas;
using kittest::KitMidlet;
using kittest::Log;

namespace {

using ToolkitCanvasThreads = KitMidlet;

}  // namespace

// A stand-in window thread presses and releases keys, moves the pointer and
// presses the soft key while the game loop runs frames that re-bind the soft
// keys: every event reaches the hooks on the game thread, in order.
TEST_F(ToolkitCanvasThreads, KeysPostedDuringFramesArriveInOrderOnTheGameThread) {
    ToolkitCanvas::commandTable.put(7 | ToolkitCanvas::KIND_KEY, 4);
    ToolkitCanvas::commandTable.put(8 | ToolkitCanvas::KIND_KEY, 4);
    std::atomic<std::thread::id> gameThreadId{};
    std::atomic<int> frames{0};
    midlet->onUpdate = [&](int) {
        gameThreadId = std::this_thread::get_id();
        // initToolkit has emptied the table on the first pass.
        if (frames == 0) {
            ToolkitCanvas::commandTable.put(7 | ToolkitCanvas::KIND_KEY, 4);
            ToolkitCanvas::commandTable.put(8 | ToolkitCanvas::KIND_KEY, 4);
        }
        ToolkitCanvas::setSoftKeys(++frames % 2 ? 7 : 8, 1);
    };
    std::atomic<bool> offThread{false};
    midlet->onKey = [&](int, int) {
        if (std::this_thread::get_id() != gameThreadId.load()) offThread = true;
    };
    midlet->startApp();
    ASSERT_TRUE(waitFor([&] { return frames.load() >= 2; }));

    constexpr int rounds = 300;
    lang::Thread window = lang::startThread([&] {
        for (int i = 0; i < rounds; ++i) {
            const int32_t key = SDLK_0 + i % 10;
            emu->keyPressed(key);
            emu->mouseMoved(i % 800, i % 600, false);
            emu->keyReleased(key);
            if (i % 50 == 0) {
                emu->keyPressed(SDLK_ESCAPE);
                emu->keyReleased(SDLK_ESCAPE);
            }
            // The host drops calls past the queue's bound while the game
            // thread is held; a loaded machine can hold it for a while, so
            // the stand-in waits for room instead of guessing a pace.
            while (emu->canvasCalls.size() > host::CanvasCallQueue::MAX_CALLS / 2) lang::sleepMillis(1);
        }
    });
    ASSERT_TRUE(window->join(std::chrono::seconds(30)));
    const int seen = frames.load();
    ASSERT_TRUE(waitFor([&] { return frames.load() >= seen + 2; })) << "the queue is drained by the next frames";
    stopLoop();

    Log keys;
    int commands = 0;
    for (const std::string& e : midlet->take()) {
        if (e.starts_with("key 7 3") || e.starts_with("key 8 3")) {
            ++commands;
        } else if (e.starts_with("key ")) {
            keys.push_back(e);
        }
    }
    Log expected;
    for (int i = 0; i < rounds; ++i) {
        const std::string code = std::to_string('0' + i % 10);
        expected.push_back("key " + code + " 0");
        expected.push_back("key " + code + " 1");
    }
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(commands, rounds / 50);
    EXPECT_FALSE(offThread.load()) << "a key hook ran off the game thread";
    EXPECT_EQ(ToolkitCanvas::heldKeyList(), (std::vector<int32_t>(rounds / 50, -6)))
        << "Escape sends no release: the soft key stays stacked";
}
