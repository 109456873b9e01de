// Runs frames deterministically on the test thread: for each frame the fake
// game clock advances by the frame's milliseconds, the frame clock samples it
// and the target's updateFrame gets that average, then its paintFrame paints
// into an 800x600 mutable image that the test reads afterwards. No game
// thread, no window, no soft-key labels.
//
//   FakeGameClock clock;
//   FrameDriver driver(clock);
//   driver.run(*midlet, 8, 40);
//   EXPECT_EQ(driver.pixel(10, 10), 0xFF000000);
//
// The target is a kit::LoopingMidlet, whose own frame clock is sampled, or
// any object with updateFrame(int averageMs) and paintFrame(lcdui::Graphics&),
// which gets the averages of the one MIDlet's frame clock
// (LoopingMidlet::instance), as game objects do in the loop. The frame clock
// is reset before its first frame here, as the loop's first pass does; no
// game thread may run the same MIDlet meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "FakeGameClock.h"
#include "game/kit/LoopingMidlet.h"

namespace lcdui {
class Graphics;
class Image;
}  // namespace lcdui

namespace kittest {

class FrameDriver {
public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;

    explicit FrameDriver(FakeGameClock& clock);
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // `frames` frames of frameMillis each (a frame of 0 ms or less is
    // sampled as 0 ms). Later runs go on with the same frame clock.
    template <class Target>
    void run(Target& target, int frames, int64_t frameMillis) {
        kit::LoopingMidlet& frameClock = frameClockOf(target);
        for (int i = 0; i < frames; ++i) {
            target.updateFrame(beginFrame(frameClock, frameMillis));
            target.paintFrame(graphics());
        }
    }

    // The next run resets the frame clock first: its averages start from
    // 40 ms again.
    void restartFrameClock() { resetFor_ = nullptr; }

    // Every average given to updateFrame, oldest first, over all runs.
    const std::vector<int>& averages() const { return averages_; }
    int frames() const { return int(averages_.size()); }

    // The image every frame paints into, and its one Graphics (translation,
    // clip and colour carry from frame to frame, as on the back buffer).
    const std::shared_ptr<lcdui::Image>& image() const { return image_; }
    lcdui::Graphics& graphics() { return *graphics_; }
    // ARGB 0xAARRGGBB; std::out_of_range outside the image.
    uint32_t pixel(int x, int y) const;
    // All pixels, row by row.
    std::vector<uint32_t> pixels() const;

private:
    template <class Target>
    static kit::LoopingMidlet& frameClockOf(Target& target) {
        if constexpr (std::is_base_of_v<kit::LoopingMidlet, Target>) {
            return target;
        } else {
            kit::LoopingMidlet* midlet = kit::LoopingMidlet::instance.load();
            if (!midlet) throw std::logic_error("FrameDriver: no LoopingMidlet for the frame clock");
            return *midlet;
        }
    }
    // Advances the clock, samples the frame clock and records the average.
    int beginFrame(kit::LoopingMidlet& frameClock, int64_t frameMillis);

    FakeGameClock& clock_;
    std::shared_ptr<lcdui::Image> image_;
    std::shared_ptr<lcdui::Graphics> graphics_;
    std::vector<int> averages_;
    // The frame clock that was reset last; another one is reset on its first
    // frame.
    const kit::LoopingMidlet* resetFor_ = nullptr;
};

}  // namespace kittest
