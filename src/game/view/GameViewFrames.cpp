#include <algorithm>

#include "game/view/GameView.h"

namespace view {

namespace {

// Guarded: the painters and the view update meet absent sprites (another
// world's sets, empty orb slots, released ones) and indexes from the world
// or an effect's parameter; an absent sprite, or an animation or frame
// outside its tables, is skipped by every draw and advance here.
bool usable(const Sprite& sprite) { return sprite && sprite->set && sprite->current; }

int32_t recordValue(const Sprite& sprite, size_t i) {
    if (!usable(sprite) || i >= sprite->current->size()) return 0;
    return (*sprite->current)[i];
}

// The sum of the current animation's frame durations (negative ones count
// as 0, as the kit steps them).
int64_t totalDuration(const kit::AnimationPlayer& p) {
    const std::vector<int16_t>& a = *p.current;
    const int32_t n = a.size() > 4 ? a[4] : 0;
    int64_t total = 0;
    for (int32_t f = 0; f < n && size_t(6 + 2 * f) < a.size(); ++f) total += std::max<int32_t>(a[size_t(6 + 2 * f)], 0);
    return total;
}

}  // namespace

bool GameView::selectAnimation(const Sprite& sprite, int32_t animation) {
    if (!sprite || !sprite->set || animation < 0 || size_t(animation) >= sprite->set->size() ||
        !(*sprite->set)[size_t(animation)])
        return false;
    sprite->setAnimation(animation, 1, false);
    return true;
}

int32_t GameView::frameCount(const Sprite& sprite) { return std::max(recordValue(sprite, 4), 0); }

int32_t GameView::animationWidth(const Sprite& sprite) { return recordValue(sprite, 2); }

int32_t GameView::animationHeight(const Sprite& sprite) { return recordValue(sprite, 3); }

int32_t GameView::animationHotspotX(const Sprite& sprite) { return recordValue(sprite, 0); }

int32_t GameView::animationHotspotY(const Sprite& sprite) { return recordValue(sprite, 1); }

void GameView::drawCurrentFrame(lcdui::Graphics& g, const Sprite& sprite, int32_t x, int32_t y) {
    if (usable(sprite)) sprite->drawFrame(g, x, y);
}

void GameView::advanceSprite(const Sprite& sprite, int32_t ms) {
    if (usable(sprite)) sprite->advance(ms);
}

void GameView::resetSprite(const Sprite& sprite) {
    if (usable(sprite) && frameCount(sprite) > 0) sprite->setFrame(0);
}

void GameView::resetAndAdvance(const Sprite& sprite, int32_t ms) {
    if (!usable(sprite) || frameCount(sprite) <= 0) return;
    kit::AnimationPlayer& p = *sprite;
    p.setFrame(0);
    // Guarded: the clock that drives the sprite (the level clock) runs
    // on, and the kit steps frame by frame, so advancing by it whole would
    // cost more every frame of a long level. From frame 0 every whole pass
    // of the animation ends on frame 0 again with one loop counted, so a
    // looping animation advances by the clock modulo its total time and a
    // finite one by at most its remaining passes, which leaves it on its
    // last frame. (A player that drops the excess time steps one frame per
    // advance and is advanced as it is.)
    const int64_t total = totalDuration(p);
    int64_t step = ms;
    if (total > 0 && ms > 0 && !p.dropExcess) {
        if (p.loopsLeft < 0) {
            step = ms % total;
        } else {
            const int64_t passes = std::max<int32_t>(p.loopsLeft, 1);
            step = std::min<int64_t>(ms, passes * total);
        }
    }
    p.advance(int32_t(step));
}

}  // namespace view
