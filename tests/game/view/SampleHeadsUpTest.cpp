// The sample's heads-up pictures in play, painted by the real scene painter
// over the sample's level frame at rest (slid in, the scroll at the top of
// the field): the row of shots left stands below the frame's top beam in
// every world.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"

namespace viewtest {
namespace {

constexpr uint32_t GROUND = 0xFF010203u;

class SampleHeadsUp : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        writeSample();
        // The sample's field height.
        playAtRest(304);
        GameWorld::levelKind = 1;
    }
    std::shared_ptr<lcdui::Image> scene(int32_t shots, int32_t levelClock) {
        GameWorld::shotsLeft = shots;
        GameWorld::levelClock = levelClock;
        auto image = canvas(800, 600, GROUND);
        view->paintScene(*graphicsOf(image));
        return image;
    }
};

TEST_F(SampleHeadsUp, TheShotsRowStandsBelowTheTopBeam) {
    for (int32_t world = 0; world < GameView::WORLDS; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        enterWorld(world);
        const auto framed = scene(0, 5000);
        // At the level's start the frame is still outside the screen.
        const auto unframed = scene(0, 0);
        const auto shots = scene(12, 5000);
        // The top beam: the rows down the screen's middle that the frame
        // paints.
        int32_t beamRows = 0;
        while (beamRows < 100 && pixel(*framed, 400, beamRows) != pixel(*unframed, 400, beamRows)) ++beamRows;
        ASSERT_GT(beamRows, 0);
        int32_t covered = 0;
        for (int32_t y = 0; y < beamRows; ++y)
            for (int32_t x = 0; x < 800; ++x) covered += pixel(*shots, x, y) != pixel(*framed, x, y);
        EXPECT_EQ(covered, 0) << "pixels of the beam's " << beamRows << " rows covered by the shots row";
        // The row shows below it.
        int32_t shown = 0;
        for (int32_t y = beamRows; y < beamRows + 40; ++y)
            for (int32_t x = 0; x < 200; ++x) shown += pixel(*shots, x, y) != pixel(*framed, x, y);
        EXPECT_GT(shown, 12 * 100);
    }
}

}  // namespace
}  // namespace viewtest
