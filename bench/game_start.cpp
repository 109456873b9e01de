// The game's start and play, in one run each, over the sample content set of
// the build, without a window: frames are painted into an 800 x 600 image.
//   start to the first menu frame: from a fresh toolkit state through the
//     start-up loader's frames and the front end's first screen load to the
//     first frame the current menu engine paints itself (aim: under 0.5 s);
//   frame time in play: update and paint of one play frame, and its ratio
//     to the drawing benchmark's typical frame, given as
//     --typical-frame-ms=MS (bench_drawing prints it; aim: under 1 ms).
// A figure that cannot be measured yet says why.
//   bench_game_start [--typical-frame-ms=MS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/app/KMFrolic2Go.h"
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

int main(int argc, char** argv) {
    double typicalFrameMs = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--typical-frame-ms=", 19) == 0) typicalFrameMs = std::atof(argv[i] + 19);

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

    // Play: world 0's third level (a full field of its default layout)
    // started as the level screen starts it, a shot every 25 frames; frames
    // 100 to 399 after the start (the intro camera over) are timed, each an
    // update of the world and a paint of the level screen.
    if (!start.reachedMenu || !midlet.gameApp) {
        std::printf("frame time in play: not measured (the menus were not reached)\n");
        return 1;
    }
    world::GameWorld::currentWorld = 0;
    world::GameWorld::currentLevel = 2;
    world::GameWorld& world = *midlet.gameApp->world;
    midlet.gameApp->startPlay();
    constexpr int WARM_UP = 100, TIMED = 300;
    double updateMs = 0, paintMs = 0;
    for (int frame = 0; frame < WARM_UP + TIMED; ++frame) {
        if (frame % 25 == 0) world::GameWorld::levelEvents |= 0x10;
        const Clock::time_point t0 = Clock::now();
        world.updateWorld(40);
        const Clock::time_point t1 = Clock::now();
        world::GameWorld::paintWorld(*g);
        if (frame >= WARM_UP) {
            updateMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            paintMs += millisSince(t1);
        }
    }
    const double frameMs = (updateMs + paintMs) / TIMED;
    std::printf("frame time in play: %.3f ms (update %.3f, paint %.3f; game mode %d at the end)", frameMs,
                updateMs / TIMED, paintMs / TIMED, int(world::GameWorld::gameMode));
    if (typicalFrameMs > 0) std::printf(", %.2f of the typical drawing frame (%.3f ms)", frameMs / typicalFrameMs, typicalFrameMs);
    std::printf(" (aim: under 1 ms)\n");
    return 0;
}
