// Paint time of a busy play-screen frame (the background and frame, a full
// field of linked bubbles, 100 effects, the launcher and its aim guide) with
// the sample content's images, against the drawing benchmark's typical
// frame in the same run; printed as a ratio after the runs.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "DrawingFrame.h"
#include "content/ContentSet.h"
#include "content/SampleContent.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "game/world/BubbleLink.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "host/FileIO.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace {

namespace fs = std::filesystem;
using world::BubbleLink;
using world::Entity;
using world::EntityPool;
using world::GameWorld;

constexpr int kEffects = 100;

// The sample set's view images in a folder of the run's own, world 0's
// images loaded, and a level of 400 x 300 pixels filled with rows of
// bubbles, each linked to the one before it while links last.
struct BusyField {
    fs::path folder;
    view::GameView view;
    std::shared_ptr<lcdui::Image> screen = lcdui::Image::createImage(800, 600);
    std::shared_ptr<lcdui::Graphics> g;
    int bubbles = 0;

    BusyField() {
        char name[] = "/tmp/ff_bench_scene_XXXXXX";
        folder = mkdtemp(name);
        content::ContentSet set;
        content::addViewImages(set);
        set.writeTo(folder.string());
        host::setProgramFolderForTests(folder.string());
        kit::ToolkitCanvas::clearResourceCaches();

        GameWorld::resetForTests();
        GameWorld::buildSineTable();
        GameWorld::randomSeed = GameWorld::RANDOM_SEED_START;
        GameWorld::view = &view;
        GameWorld::screenWidth = 800;
        GameWorld::screenHeight = 600;
        view.initView();
        view.loadCommonImages();
        GameWorld::currentWorld = 0;
        for (int32_t step = 0; step <= 98; ++step) view.loadGameImages(step);
        GameWorld::loadedWorld = 0;

        EntityPool::initPools();
        GameWorld::levelWidth = 400;
        GameWorld::levelHeight = 300;
        GameWorld::gameMode = 0;
        GameWorld::levelClock = 20000;
        GameWorld::launcherPosX = 200;
        GameWorld::launcherPosY = 280;
        GameWorld::nextColour = 3;
        view.setViewBounds(0, 0, 400, 300);
        view.setScroll(200);
        view.slideOffsetY = 0;
        view.overlayTimer = 5000;
        view.animClock = view.sceneClock = view.viewClock = 20000;

        Entity* previous = nullptr;
        for (int32_t row = 0; row < 7; ++row) {
            for (int32_t col = 0; col < 11; ++col) {
                Entity* e = EntityPool::spawnEntity(Entity::TYPE_CIRCLE, 1000);
                if (!e) break;
                e->setPosition(22 + 34 * col + (row & 1) * 17, 20 + 30 * row);
                e->prevX = e->x;
                e->prevY = e->y;
                e->kind = (row * 11 + col) % 6 + 1;
                e->radius = Entity::FULL_RADIUS;
                if (previous && col > 0)
                    if (BubbleLink* link = EntityPool::newLink(BubbleLink::TYPE_LINK, 64))
                        link->linkEntities(*previous, *e);
                previous = e;
                ++bubbles;
            }
        }
        // 100 effects of the kinds that play brings, over the field.
        for (int32_t i = 0; i < kEffects; ++i) {
            const int32_t kinds[] = {4 | 2 << 8, 10, 5, 23};
            view.spawnEffects(kinds[i % 4], 20 + (i * 37) % 360, 20 + (i * 53) % 260, 1, 100, true);
        }
        g = screen->getGraphics();
        g->setClip(0, 0, 800, 600);
    }
    ~BusyField() {
        host::setProgramFolderForTests("");
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

BusyField& field() {
    static BusyField f;
    return f;
}

void sceneFrame(benchmark::State& state) {
    BusyField& f = field();
    for (auto _ : state) {
        f.view.paintScene(*f.g);
        benchmark::ClobberMemory();
    }
    state.counters["bubbles"] = f.bubbles;
}

void typicalDrawingFrame(benchmark::State& state) {
    static drawingbench::Ours ours;
    for (auto _ : state) {
        drawingbench::typicalFrame(ours);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(sceneFrame)->Name("scene/busy_frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(typicalDrawingFrame)->Name("drawing/typical_frame")->Unit(benchmark::kMicrosecond);

class RatioReporter : public drawingbench::TimesReporter {
public:
    void printRatio() const {
        const double scene = get("scene/busy_frame"), typical = get("drawing/typical_frame");
        std::printf("\nbusy play-screen frame %.3f ms, typical drawing frame %.3f ms, scene/typical %.2f\n",
                    scene / 1e6, typical / 1e6, scene / typical);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
