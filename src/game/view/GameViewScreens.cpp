// What the world's lists (the results list, the message panel) and the
// story screens (the intro, the ending, the world select's fade) take from
// the view: its pictures and a few of its painters.
#include <tuple>

#include "game/view/GameView.h"
#include "game/world/GameWorld.h"

namespace view {

using world::GameWorld;

namespace {

// Guarded: indexes come from the world (a rating, a feature, a colour);
// one outside the table answers none.
template <class Table>
auto entryOf(const Table& table, int64_t i) -> typename Table::value_type {
    if (i < 0 || i >= int64_t(table.size())) return {};
    return table[size_t(i)];
}

}  // namespace

world::ViewSeam::SelectRegions GameView::selectRegions() {
    const OverlayLayout layout = overlayLayout();
    return {layout.leftArrow, layout.rightArrow, layout.textBlock, layout.stripBand};
}

world::ViewSeam::Box GameView::levelTile(int32_t i) { return levelCellBox(overlayLayout(), i); }

bool GameView::menuBackdropReady() const { return backdropReady; }

Sprite GameView::ratingPicture(int32_t rating) { return entryOf(ratingSprites, rating); }

Sprite GameView::listPicture() { return resultsPicture; }

Sprite GameView::featureIcon(int32_t feature) { return entryOf(menuIcons, feature); }

Sprite GameView::featureBadge() { return menuBadge; }

bool GameView::playImagesLoaded() const { return gameImagesLoaded; }

std::shared_ptr<lcdui::Image> GameView::fadeStrip(int32_t k) { return entryOf(fadeStrips, k); }

void GameView::paintLauncherAt(lcdui::Graphics& g, int32_t x, int32_t y, bool preview, int32_t launcherClock) {
    // The painter keeps no state: the scene's clock and the level's clock
    // are only borrowed for this frame.
    const int32_t scene = sceneClock, level = GameWorld::levelClock;
    sceneClock = launcherClock;
    GameWorld::levelClock = launcherClock;
    paintLauncher(g, x, y, preview);
    sceneClock = scene;
    GameWorld::levelClock = level;
}

void GameView::drawBubble(lcdui::Graphics& g, int32_t colour, int32_t x, int32_t y) {
    // Big bubbles of colours 1..6 only.
    if (colour < 1 || colour > 6) return;
    drawCurrentFrame(g, bubbleSprites[size_t(colour)], x, y);
}

Sprite GameView::titlePicture(int32_t i) { return entryOf(colourSevenSprites, i); }

void GameView::drawTimedSprite(lcdui::Graphics& g, const Sprite& sprite, int32_t animation, bool loop, int32_t ms,
                               int32_t x, int32_t y) {
    if (!sprite) return;
    // Its play state is put back afterwards: a shared sprite (the intro's
    // titles are the scene's colour-7 bubbles) keeps its own animation and
    // loop mode. (The animation set is never changed by playing.)
    kit::AnimationPlayer& p = *sprite;
    const auto kept = std::tuple{p.current, p.frameIndex, p.frameStart, p.elapsed, p.loopCount, p.loopsLeft,
                                 p.dropExcess};
    if (selectAnimation(sprite, animation)) {
        if (loop) p.setAnimation(animation, -1, false);
        resetAndAdvance(sprite, ms);
        drawCurrentFrame(g, sprite, x, y);
    }
    std::tie(p.current, p.frameIndex, p.frameStart, p.elapsed, p.loopCount, p.loopsLeft, p.dropExcess) = kept;
}

}  // namespace view
