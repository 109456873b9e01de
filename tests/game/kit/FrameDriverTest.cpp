/*
 * Checks that a frame driver runs an object's update and then its paint for a set number of
 * frames, on a fake clock that moves only by the frame times given. Each update receives a
 * smoothed frame time, and the painters use it as an x position, so one pixel shows which average
 * reached the paint. The frame clock belongs to the live MIDlet, even when another object is being
 * driven. Image, averages and clock carry over from one run to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeGameClock.h"
#include "FrameDriver.h"
#include "KitMidletFixture.h"
#include "profile/lcdui/Graphics.h"

using kittest::FakeGameClock;
using kittest::FrameDriver;
using kittest::Log;

namespace {

constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t RED = 0xFFFF0000;

// Clears the frame to black and paints a 10x10 red square at x = the
// average of the frame, y = 100.
class SlidingSquare : public kittest::FakeMidlet {
public:
    void updateFrame(int averageMs) override {
        // The base class keeps the averages and paint count that the tests read, so both overrides
        // must call it.
        FakeMidlet::updateFrame(averageMs);
        add("update " + std::to_string(averageMs));
        x = averageMs;
    }
    void paintFrame(lcdui::Graphics& g) override {
        FakeMidlet::paintFrame(g);
        add("paint " + std::to_string(x));
        // Earlier frames stay in the image, so without this fill their squares would remain
        // visible.
        g.setColor(0x000000);
        g.fillRect(0, 0, FrameDriver::WIDTH, FrameDriver::HEIGHT);
        g.setColor(0xFF0000);
        g.fillRect(x, 100, 10, 10);
    }
    int x = 0;
};

// Not a MIDlet: a white dot at x = the average, never cleared.
struct DotPainter {
    void updateFrame(int averageMs) {
        averages.push_back(averageMs);
        x = averageMs;
    }
    void paintFrame(lcdui::Graphics& g) {
        g.setColor(0xFFFFFF);
        g.fillRect(x, 0, 1, 1);
    }
    std::vector<int> averages;
    int x = 0;
};

}  // namespace

TEST(FrameDriver, UpdatesThenPaintsEachFrameWithTheFrameClocksAverage) {
    FakeGameClock clock(5000);
    FrameDriver driver(clock);
    SlidingSquare midlet;

    driver.run(midlet, 3, 40);
    EXPECT_EQ(midlet.take(), (Log{"update 40", "paint 40", "update 40", "paint 40", "update 40", "paint 40"}));
    EXPECT_EQ(clock.now(), 5120);
    // The square covers x 40 to 49 and y 100 to 109; these four probes sit just inside and just
    // outside its edges.
    EXPECT_EQ(driver.pixel(40, 100), RED);
    EXPECT_EQ(driver.pixel(49, 109), RED);
    EXPECT_EQ(driver.pixel(39, 100), BLACK);
    EXPECT_EQ(driver.pixel(50, 100), BLACK);

    // The same frame clock goes on: the eight slots fill with 100 ms, then a
    // 5000 ms frame weighs 500.
    driver.run(midlet, 8, 100);
    driver.run(midlet, 1, 5000);
    // The first 100 gives (7 * 40 + 100) >> 3 = 47, the last frame (7 * 100 + 500) >> 3 = 150.
    EXPECT_EQ(midlet.takeAverages(), (std::vector<int>{40, 40, 40, 47, 55, 62, 70, 77, 85, 92, 100, 150}));
    EXPECT_EQ(driver.averages(), (std::vector<int>{40, 40, 40, 47, 55, 62, 70, 77, 85, 92, 100, 150}));
    EXPECT_EQ(driver.frames(), 12);
    EXPECT_EQ(midlet.paints.load(), 12);
    // The clock advances by the full 5000 ms, although the average counts only 500.
    EXPECT_EQ(clock.now(), 5120 + 800 + 5000);
    EXPECT_EQ(driver.pixel(150, 100), RED);
    EXPECT_EQ(driver.pixel(100, 100), BLACK) << "the last frame painted over the earlier ones";

    driver.restartFrameClock();
    driver.run(midlet, 1, 16);
    // Restarting puts 40 back in the slots: 296 >> 3 = 37. With the old samples it would be (6 *
    // 100 + 500 + 16) >> 3 = 139.
    EXPECT_EQ(midlet.takeAverages(), std::vector<int>{(7 * 40 + 16) >> 3});
    EXPECT_EQ(driver.pixel(37, 100), RED);
    EXPECT_THROW(driver.pixel(FrameDriver::WIDTH, 0), std::out_of_range);
}

TEST(FrameDriver, AnyObjectGetsTheAveragesOfTheOneMidletsFrameClock) {
    FakeGameClock clock;
    FrameDriver driver(clock);
    DotPainter painter;
    {
        // Must be alive during the run; the inner scope destroys it before the last check.
        SlidingSquare midlet;
        driver.run(painter, 2, 100);
        EXPECT_EQ(painter.averages, (std::vector<int>{47, 55}));
        EXPECT_EQ(midlet.frameTimes[1], 100) << "the MIDlet's frame clock took the samples";
        EXPECT_TRUE(midlet.take().empty()) << "the MIDlet's own hooks did not run";
    }
    const std::vector<uint32_t> pixels = driver.pixels();
    ASSERT_EQ(pixels.size(), size_t(FrameDriver::WIDTH) * FrameDriver::HEIGHT);
    // Two uncleared frames leave two dots, at 47 and 55.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), std::ptrdiff_t(pixels.size()) - 2)
        << "the rest of a new image is transparent black";
    EXPECT_EQ(driver.pixel(47, 0), 0xFFFFFFFF);
    EXPECT_EQ(driver.pixel(55, 0), 0xFFFFFFFF);

    EXPECT_THROW(driver.run(painter, 1, 40), std::logic_error) << "no MIDlet, no frame clock";
}
