// Plays one animation of an animation set: steps its frames by elapsed
// time, counts plays and draws the current frame. A player only refers to
// the sprites, which ImageFactory and other players share.
#pragma once

#include <cstdint>
#include <optional>

#include "game/kit/ImageFactory.h"

namespace lcdui {
class Graphics;
}

namespace kit {

class AnimationPlayer {
public:
    // Selects animation 0, played for ever or once.
    AnimationPlayer(AnimationSet set, bool loopForever);
    // A player over the one-element set {sprite}, played once.
    explicit AnimationPlayer(Sprite sprite);

    // loops: -1 for ever, k >= 1 k times, 0 finished at once (the frames
    // still step through to the last). dropExcess: the time beyond a frame's
    // duration is dropped at each frame step. lang::IndexOutOfBoundsException
    // for an index outside the set, lang::NullPointerException after
    // release; the player is unchanged then.
    void setAnimation(int32_t index, int32_t loops, bool dropExcess);
    // ms: elapsed milliseconds. Frames of 0 ms are stepped over in the same
    // call, but a call makes at most one pass over the frames on time it
    // does not use up (frames of 0 ms, or negative durations, which count
    // as 0).
    void advance(int32_t ms);
    // Jumps to a frame and restarts the play count.
    // lang::IndexOutOfBoundsException for a frame outside 0..n-1.
    void setFrame(int32_t frame);
    bool isFinished() const { return loopsLeft == 0; }
    // The index of the first element of the set that is `current` itself.
    int32_t getAnimationIndex() const;
    void release() { set.reset(); }

    // Draws the current frame with its hotspot at (x, y). Image parts whose
    // frame-table slot is empty are skipped.
    void drawFrame(lcdui::Graphics& g, int32_t x, int32_t y) const;
    // As drawFrame, leaving out image parts and filled rectangles that lie
    // wholly outside 0 <= x < viewWidth, 0 <= y < viewHeight.
    void drawFrameRegion(lcdui::Graphics& g, int32_t x, int32_t y, int32_t viewWidth, int32_t viewHeight) const;

    // None after release.
    std::optional<AnimationSet> set;
    Sprite current;
    int32_t frameIndex = 0;
    // Low 15 bits of the current frame's start: its definition in `current`.
    int32_t frameStart = 0;
    // Milliseconds spent in the current frame.
    int32_t elapsed = 0;
    int32_t loopCount = 0;
    // Plays still to finish: -1 for ever, 0 finished.
    int32_t loopsLeft = 0;
    bool dropExcess = false;

private:
    void draw(lcdui::Graphics& g, int32_t x, int32_t y, bool cull, int32_t viewWidth, int32_t viewHeight) const;
};

}  // namespace kit
