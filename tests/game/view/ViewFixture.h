// The view on a world reset to its class-initialisation values, with the
// sample set's view images (and any extra entries a test adds) written into
// a pack folder of the test's own, and a recorder of the ids the view asks
// for. Everything is reset again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "content/ContentSet.h"
#include "content/SampleContent.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace viewtest {

using view::GameView;
using view::Sprite;
using world::GameWorld;

class ViewFixture : public PackFolderTest {
protected:
    std::unique_ptr<GameView> view = std::make_unique<GameView>();
    // Every id the view loaded a record for, in order.
    std::vector<int32_t> loaded;
    // Ids whose loading fails as a missing resource does.
    std::set<int32_t> failing;

    void SetUp() override {
        PackFolderTest::SetUp();
        GameWorld::resetForTests();
        GameWorld::buildSineTable();
        GameWorld::randomSeed = GameWorld::RANDOM_SEED_START;
        GameWorld::view = view.get();
        kit::ImageFactory::resetForTests();
        GameView::resetLoggedIdsForTests();
        GameView::setImageLoaderForTests([this](int32_t id) {
            loaded.push_back(id);
            if (failing.count(id)) throw lang::IndexOutOfBoundsException("entry of a missing pack");
            return kit::ImageFactory::loadImage(id, true);
        });
    }
    void TearDown() override {
        GameView::setImageLoaderForTests({});
        GameView::resetLoggedIdsForTests();
        kit::ImageFactory::resetForTests();
        GameWorld::resetForTests();
        PackFolderTest::TearDown();
    }

    // The sample set's view images, then `extra` entries, into the folder.
    void writeSample(const std::function<void(content::ContentSet&)>& extra = {}) {
        content::ContentSet set;
        content::addViewImages(set);
        if (extra) extra(set);
        set.writeTo(dir.path());
    }
    // The ids loaded since the last call.
    std::vector<int32_t> takeLoaded() { return std::exchange(loaded, {}); }

    // Runs every stage as the loading screens do: nothing when the world's
    // images are loaded already.
    void enterWorld(int32_t world) {
        GameWorld::currentWorld = world;
        if (GameWorld::loadedWorld == world && view->gameImagesLoaded) return;
        for (int32_t step = 0; step <= 98; ++step) view->loadGameImages(step);
        GameWorld::loadedWorld = world;
    }

    static std::shared_ptr<lcdui::Image> canvas(int32_t w = 800, int32_t h = 600, uint32_t argb = 0xFF000000u) {
        auto image = lcdui::Image::createImage(w, h);
        std::fill(image->writablePixels(), image->writablePixels() + size_t(w) * size_t(h), argb);
        return image;
    }
    static std::shared_ptr<lcdui::Graphics> graphicsOf(const std::shared_ptr<lcdui::Image>& image) {
        auto g = image->getGraphics();
        g->setClip(0, 0, image->getWidth(), image->getHeight());
        return g;
    }
    static uint32_t pixel(const lcdui::Image& image, int32_t x, int32_t y) {
        return image.pixels()[size_t(y) * size_t(image.getWidth()) + size_t(x)];
    }
};

}  // namespace viewtest
