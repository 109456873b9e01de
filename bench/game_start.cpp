// The game's start and play, in one run each, over the sample content set of
// the build, without a window: frames are painted into an 800 x 600 image.
//   start to the first menu frame: from a fresh toolkit state through the
//     start-up loader's frames and the front end's first screen load to the
//     first frame the current menu engine paints itself (aim: under 0.5 s);
//   frame time in play: update and paint of one play frame, and its ratio
//     to the drawing benchmark's typical frame timed in the same run (aim:
//     under 1 ms).
// A figure that cannot be measured says why.
//   bench_game_start
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "DrawingFrame.h"
#include "game/app/KMFrolic2Go.h"
#include "game/frontend/GameApp.h"
#include "game/kit/GameClock.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "host/FileIO.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Frames until the current engine paints its own screen, at most 2000.
struct StartResult {
    double millis = 0;
    int frames = 0;
    bool reachedMenu = false;
};

StartResult startToFirstMenuFrame(app::KMFrolic2Go& midlet, lcdui::Graphics& g) {
    const Clock::time_point t = Clock::now();
    kit::ToolkitCanvas::clearResourceCaches();
    kit::ToolkitCanvas::initToolkit();
    StartResult r;
    for (r.frames = 1; r.frames <= 2000; ++r.frames) {
        midlet.updateFrame(40);
        midlet.paintFrame(g);
        if (midlet.loaded && midlet.currentEngine && midlet.engineLoadPercent == -1) {
            r.reachedMenu = true;
            break;
        }
        // Without a front-end engine the loader's end is as far as it goes.
        if (midlet.loaded && !midlet.frontEngine) break;
    }
    r.millis = millisSince(t);
    return r;
}

}  // namespace

// The drawing benchmark's typical frame, in milliseconds (a mean of 300
// after 30 to warm up).
double typicalFrameMs() {
    drawingbench::Ours ours;
    for (int i = 0; i < 30; ++i) drawingbench::typicalFrame(ours);
    const Clock::time_point t = Clock::now();
    constexpr int FRAMES = 300;
    for (int i = 0; i < FRAMES; ++i) drawingbench::typicalFrame(ours);
    return millisSince(t) / FRAMES;
}

int main() {
    host::setProgramFolderForTests(FF_BINARY_DIR);
    auto image = lcdui::Image::createImage(800, 600);
    auto g = image->getGraphics();
    app::KMFrolic2Go midlet;

    const StartResult start = startToFirstMenuFrame(midlet, *g);
    if (start.reachedMenu) {
        std::printf("start to the first menu frame: %.1f ms over %d frames (aim: under 500 ms)\n", start.millis,
                    start.frames);
    } else {
        std::printf("start to the loader's end: %.1f ms over %d frames; the first menu frame is not reachable yet "
                    "(no front-end handlers)\n",
                    start.millis, start.frames);
    }

    // Play: world 0's third level (a full field of its default layout),
    // set up as the level screen sets it up (its hundred loading steps) and
    // then run as the in-game engine runs it: each frame the controller's
    // update and paint of the level screen, on a clock that advances 40 ms
    // a frame, a shot every 25 frames. Of frames 100 to 399 after the start
    // (the opening camera over) those in play are timed: the level may end
    // before the last.
    if (!start.reachedMenu || !midlet.gameApp) {
        std::printf("frame time in play: not measured (the menus were not reached)\n");
        return 1;
    }
    int64_t now = 1000;
    kit::GameClock::setForTests([&now] { return now; });
    world::GameWorld::currentWorld = 0;
    world::GameWorld::currentLevel = 2;
    frontend::GameApp& app = *midlet.gameApp;
    constexpr int32_t LEVEL = frontend::GameApp::LEVEL_SCREEN;
    app.screenEntered(frontend::GameApp::WORLD_SELECT_SCREEN, LEVEL, nullptr);
    const Clock::time_point setUp = Clock::now();
    for (int32_t step = 0; step < app.getScreenLoadSteps(LEVEL); ++step) app.loadScreenStep(LEVEL, step);
    const double setUpMs = millisSince(setUp);
    constexpr int WARM_UP = 100, TIMED = 300;
    double updateMs = 0, paintMs = 0;
    int playFrames = 0;
    for (int frame = 0; frame < WARM_UP + TIMED; ++frame) {
        now += 40;
        if (frame % 25 == 0) world::GameWorld::levelEvents |= 0x10;
        const Clock::time_point t0 = Clock::now();
        app.updateScreen(LEVEL, nullptr, 40);
        const Clock::time_point t1 = Clock::now();
        app.paintScreen(LEVEL, *g);
        if (frame >= WARM_UP && world::GameWorld::gameMode == world::GameWorld::MODE_PLAY) {
            updateMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            paintMs += millisSince(t1);
            ++playFrames;
        }
    }
    kit::GameClock::resetForTests();
    std::printf("level set-up: %.1f ms over its loading steps\n", setUpMs);
    if (playFrames == 0) {
        std::printf("frame time in play: not measured (the level was not in play in the timed frames)\n");
        return 1;
    }
    const double frameMs = (updateMs + paintMs) / playFrames;
    std::printf("frame time in play: %.3f ms (update %.3f, paint %.3f; over the %d of %d timed frames in play)",
                frameMs, updateMs / playFrames, paintMs / playFrames, playFrames, TIMED);
    const double typicalMs = typicalFrameMs();
    std::printf(", %.2f of the typical drawing frame (%.3f ms)", frameMs / typicalMs, typicalMs);
    std::printf(" (aim: under 1 ms)\n");
    return 0;
}
