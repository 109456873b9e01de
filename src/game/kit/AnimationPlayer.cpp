/*
 * Steps a decoded sprite's frames by elapsed time and draws the current one, all out of one flat
 * array of 16-bit values. Index 4 holds the frame count, and from index 5 each frame has a pair:
 * its start, an index into the same array, and its duration. Selecting an animation or jumping to
 * a frame caches that start in frameStart, as does each time step, and drawing begins there.
 * Stepping and drawing read only `current`, so they go on working after the set is released.
 */
#include "game/kit/AnimationPlayer.h"

#include <algorithm>
#include <string>

#include "lang/Lang.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace kit {

namespace {

// A value of a decoded sprite, bounds-checked as an array read.
int32_t at(const std::vector<int16_t>& a, int32_t i) {
    if (i < 0 || size_t(i) >= a.size())
        throw lang::IndexOutOfBoundsException("sprite index " + std::to_string(i) + " of " +
                                              std::to_string(a.size()));
    return a[size_t(i)];
}

// Durations are 0..32767 ms; a negative one is taken as 0 so that a step
// never adds time back.
int32_t durationOf(const std::vector<int16_t>& a, int32_t frame) { return std::max(at(a, 6 + 2 * frame), 0); }

}  // namespace

// Throws when the set is empty or its first entry is none, because setAnimation checks index 0
// like any other.
AnimationPlayer::AnimationPlayer(AnimationSet animations, bool loopForever) : set(std::move(animations)) {
    setAnimation(0, loopForever ? -1 : 1, false);
}

AnimationPlayer::AnimationPlayer(Sprite sprite) : AnimationPlayer(AnimationSet{std::move(sprite)}, false) {}

void AnimationPlayer::setAnimation(int32_t index, int32_t loops, bool drop) {
    if (!set) throw lang::NullPointerException("animation set released");
    if (index < 0 || size_t(index) >= set->size())
        throw lang::IndexOutOfBoundsException("animation " + std::to_string(index) + " of " +
                                              std::to_string(set->size()));
    const Sprite& next = (*set)[size_t(index)];
    if (!next) throw lang::NullPointerException("animation " + std::to_string(index) + " is none");
    // Read before any member is written, so a sprite too short to hold a first frame throws and
    // leaves the player as it was. The mask also clears the sign: a stored -32759 gives start 9.
    const int32_t start = at(*next, 5) & 0x7FFF;
    current = next;
    loopCount = loops;
    dropExcess = drop;
    frameIndex = 0;
    frameStart = start;
    loopsLeft = loops;
    elapsed = 0;
}

// With frames of 100 and 50 ms and one play left, advance(170) from the start leaves 70 ms after
// frame 0 and 20 after frame 1. The play count drops to 0 and the player stays on frame 1 with
// elapsed 20. With dropExcess the first step clears the 70, so the call ends on frame 1 at 0 ms.
void AnimationPlayer::advance(int32_t ms) {
    const std::vector<int16_t>& a = *current;
    const int32_t n = at(a, 4);
    if (n <= 0) return;
    elapsed = lang::wadd(elapsed, ms);
    int32_t d = durationOf(a, frameIndex);
    // Steps over frames of 0 ms in a row; n of them make a whole pass that
    // used no time, after which the call ends.
    int32_t idleSteps = 0;
    while (elapsed >= d) {
        if (d == 0) {
            if (idleSteps == n) break;
            ++idleSteps;
        } else {
            idleSteps = 0;
        }
        elapsed -= d;
        if (dropExcess) elapsed = 0;
        int32_t f = frameIndex + 1;
        if (f >= n) {
            // A count of -1 is never lowered, so it never reaches 0 and the frames keep wrapping
            // to the first.
            if (loopsLeft > 0) --loopsLeft;
            f = 0;
            if (loopsLeft == 0) f = n - 1;
        }
        frameIndex = f;
        frameStart = at(a, 5 + 2 * f) & 0x7FFF;
        d = durationOf(a, f);
    }
}

void AnimationPlayer::setFrame(int32_t frame) {
    const std::vector<int16_t>& a = *current;
    if (frame < 0 || frame >= at(a, 4))
        throw lang::IndexOutOfBoundsException("frame " + std::to_string(frame) + " of " + std::to_string(a[4]));
    // The checked read comes first, so if it throws, no member has changed.
    frameStart = at(a, 5 + 2 * frame) & 0x7FFF;
    frameIndex = frame;
    loopsLeft = loopCount;
    elapsed = 0;
}

int32_t AnimationPlayer::getAnimationIndex() const {
    if (!set) throw lang::NullPointerException("animation set released");
    // Compares the sprite itself, not the index last selected: if entries 1 and 3 are the same
    // sprite, the answer is 1 even after selecting 3.
    for (size_t i = 0; i < set->size(); ++i)
        if ((*set)[i] == current) return int32_t(i);
    throw lang::IndexOutOfBoundsException("current animation is not in the set");
}

void AnimationPlayer::drawFrame(lcdui::Graphics& g, int32_t x, int32_t y) const { draw(g, x, y, false, 0, 0); }

void AnimationPlayer::drawFrameRegion(lcdui::Graphics& g, int32_t x, int32_t y, int32_t viewWidth,
                                      int32_t viewHeight) const {
    draw(g, x, y, true, viewWidth, viewHeight);
}

void AnimationPlayer::draw(lcdui::Graphics& g, int32_t x, int32_t y, bool cull, int32_t viewWidth,
                           int32_t viewHeight) const {
    const std::vector<int16_t>& a = *current;
    const int32_t ox = lang::wsub(x, at(a, 0));
    const int32_t oy = lang::wsub(y, at(a, 1));
    const int32_t s = frameStart;
    const int32_t boxes = at(a, s);
    // Each box takes five values, skipped here. With s = 9 and two boxes, the record count is at
    // 20 and the first record at 21.
    const int32_t prims = at(a, s + 1 + 5 * boxes);
    int32_t i = s + 2 + 5 * boxes;
    // Whether a w x h box at (px, py) meets the view (wide arithmetic: the
    // sums must not wrap).
    auto visible = [&](int32_t px, int32_t py, int32_t w, int32_t h) {
        return px < viewWidth && py < viewHeight && int64_t(px) + w > 0 && int64_t(py) + h > 0;
    };
    for (int32_t q = 0; q < prims; ++q) {
        const int32_t type = at(a, i);
        if (type == 1) {
            const size_t slot = size_t(at(a, i + 3) & 0x7FF);
            const int32_t px = lang::wadd(ox, at(a, i + 1));
            const int32_t py = lang::wadd(oy, at(a, i + 2));
            // Moved on before the skips below, so that a part left out does not put the next
            // record out of step.
            i += 4;
            if (slot >= ImageFactory::frameImages.size()) continue;
            const std::shared_ptr<lcdui::Image>& image = ImageFactory::frameImages[slot];
            if (!image) continue;
            if (cull && !visible(px, py, image->getWidth(), image->getHeight())) continue;
            g.drawImage(image, px, py, lcdui::Graphics::TOP | lcdui::Graphics::LEFT);
            continue;
        }
        // Records of other types have no known length: the frame ends there.
        if (type < 2 || type > 6) return;
        // The low half is masked because a stored value of 0x8000 or more reads as negative and
        // its sign bits would overwrite the high half.
        g.setColor(lang::shl(at(a, i + 1), 16) | (at(a, i + 2) & 0xFFFF));
        if (type == 6) {
            const int32_t k = at(a, i + 3);
            ImageFactory::fillPolygon(g, ox, oy, a, i + 4, k);
            // A polygon's length depends on its point count: k = 3 takes 10 values. A negative k
            // counts as no points, so i still moves forward.
            i += 4 + 2 * std::max(k, 0);
            continue;
        }
        const int32_t p1 = at(a, i + 3), p2 = at(a, i + 4), p3 = at(a, i + 5), p4 = at(a, i + 6);
        i += 7;
        const int32_t px = lang::wadd(ox, p1), py = lang::wadd(oy, p2);
        switch (type) {
            case 2:
                if (!cull || visible(px, py, p3, p4)) g.fillRect(px, py, p3, p4);
                break;
            case 3:
                g.drawRect(px, py, p3, p4);
                break;
            case 4:
                // The last two values are an end point, not a size, so they are offset by the
                // origin too.
                g.drawLine(px, py, lang::wadd(ox, p3), lang::wadd(oy, p4));
                break;
            default:
                ImageFactory::fillEllipse(g, px, py, p3, p4);
                break;
        }
    }
}

}  // namespace kit
