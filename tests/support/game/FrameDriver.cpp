/*
 * Turns a frame length into an average by moving the fake clock and then sampling the frame clock,
 * and reads back the painted pixels.
 */
#include "FrameDriver.h"

#include <string>

#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace kittest {

FrameDriver::FrameDriver(FakeGameClock& clock)
    : clock_(clock), image_(lcdui::Image::createImage(WIDTH, HEIGHT)), graphics_(image_->getGraphics()) {}

FrameDriver::~FrameDriver() = default;

int FrameDriver::beginFrame(kit::LoopingMidlet& frameClock, int64_t frameMillis) {
    // The reset comes before the advance, so that the first frame's milliseconds pass between the
    // reset and the first sample.
    if (resetFor_ != &frameClock) {
        frameClock.resetFrameClock();
        resetFor_ = &frameClock;
    }
    clock_.advance(frameMillis);
    const int average = frameClock.sampleFrame();
    averages_.push_back(average);
    return average;
}

uint32_t FrameDriver::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) + " outside the image");
    return image_->pixels()[size_t(y) * WIDTH + size_t(x)];
}

std::vector<uint32_t> FrameDriver::pixels() const {
    const uint32_t* p = image_->pixels();
    // A copy, so later frames leave it as it is.
    return std::vector<uint32_t>(p, p + size_t(WIDTH) * HEIGHT);
}

}  // namespace kittest
