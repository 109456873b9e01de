// The view's image store over the sample set, as the game loads it: the
// common images, the menu images' four steps and every stage of each of the
// four worlds, and the island of the menu backdrop, with no image standing in as the kit's default sprite.
#include <string>

#include "content/SampleContent.h"
#include "game/kit/KitErrors.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "profile/lcdui/Image.h"

namespace content {

namespace {

using view::GameView;
using world::GameWorld;

[[noreturn]] void fail(const std::string& what) { throw lang::IllegalStateException("sample content: " + what); }

struct RestoreWorld {
    int32_t world = GameWorld::currentWorld;
    int64_t seed = GameWorld::randomSeed;
    ~RestoreWorld() {
        GameWorld::currentWorld = world;
        GameWorld::randomSeed = seed;
    }
};

}  // namespace

void checkViewStages() {
    RestoreWorld restore;
    // The view reports each id once per run: only the ids it adds now count.
    const size_t reported = GameView::defaultedIds().size();
    GameView store;
    store.buildViewImage();
    for (const auto& strip : store.fadeStrips)
        if (!strip || strip->getWidth() != store.viewWidth) fail("a fade strip was not built");
    store.loadCommonImages();
    for (int32_t step : {10, 30, 50, 70}) store.loadMenuImages(step);
    store.initMenuBackdrop();
    if (store.backdropCount != 233) fail("the island has " + std::to_string(store.backdropCount) + " items");
    for (int32_t w = 0; w < GameView::WORLDS; ++w) {
        GameWorld::currentWorld = w;
        store.releaseGameImages();
        for (int32_t step = 0; step <= 98; ++step) store.loadGameImages(step);
        const std::string world = "world " + std::to_string(w);
        if (!store.gameImagesLoaded) fail(world + ": the image store's last stage did not run");
        if (!store.worldLayout) fail(world + ": no layout table");
        if (store.worldImages.size() != GameView::worldSceneryTable[size_t(w)].size())
            fail(world + ": a scenery sprite is missing");
        for (const auto& shape : store.dotShapes)
            if (shape.empty()) fail(world + ": a dot shape has no points");
    }
    const auto& ids = GameView::defaultedIds();
    if (ids.size() > reported) fail("view image " + kit::resourceName(ids[reported]) + " fell back to the default sprite");
}

}  // namespace content
