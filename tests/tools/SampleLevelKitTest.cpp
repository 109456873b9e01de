// The sample level kit's layout helpers, read back as the game's loader reads
// the records: where a bubble laid at a point lands, what a picture's
// characters become, and the plain bubbles a stage's goal is made from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Levels.h"
#include "content/SampleLevelKit.h"

using content::LevelWriter;
using namespace content::sample;

namespace {

// A bubble record as the loader places it: pixels, kind, big, fixed.
struct Placed {
    int32_t x, y, kind;
    bool big, fixed;
    friend bool operator==(const Placed&, const Placed&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Placed& p) {
        return os << "(" << p.x << ", " << p.y << ") kind " << p.kind << (p.big ? " big" : " small")
                  << (p.fixed ? " fixed" : "");
    }
};

std::vector<Placed> placedBubbles(const LevelWriter& w) {
    const lang::Bytes b = w.build();
    std::vector<Placed> out;
    for (size_t at : w.recordOffsets()) {
        if (b[at] != 1) continue;
        const auto s = [&](size_t i) { return int32_t(int8_t(b[at + i])); };
        // Cell c becomes c * 16 + 8, a tenth t adds t * 16 / 10.
        out.push_back({s(1) * 16 + 8 + s(4) * 16 / 10, s(2) * 16 + 8 + s(5) * 16 / 10, s(3), (s(6) & 1) != 0,
                       (s(6) >> 1) == 1});
    }
    return out;
}

}  // namespace

TEST(SampleLevelKit, ABubbleAtAPointLandsWithinAPixelOfIt) {
    for (int32_t v = -40; v <= 420; ++v) {
        LevelWriter w(WIDTH, HEIGHT);
        w.bubble(bubbleAt(v, 300 - v / 2, 3));
        const Placed p = placedBubbles(w).at(0);
        EXPECT_LE(std::abs(p.x - v), 1) << v;
        EXPECT_LE(std::abs(p.y - (300 - v / 2)), 1) << v;
    }
}

TEST(SampleLevelKit, APicturesCharactersBecomeBubblesInPlace) {
    LevelWriter w(WIDTH, HEIGHT);
    drawBubbles(w, {"P g.*", " #  O"}, {.x = 40, .y = 50, .dx = 18, .dy = 30, .fixed = false});
    const std::vector<Placed> want = {
        {40, 50, 1, true, false},   // P: big pink
        {76, 50, 2, false, false},  // g: small green
        {112, 50, 8, true, false},  // *: multicolour
        {58, 80, 7, true, true},    // #: an anchor, fixed in a loose picture too
        {112, 80, 6, true, false},  // O: orange
    };
    const std::vector<Placed> got = placedBubbles(w);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_LE(std::abs(got[i].x - want[i].x), 1) << i;
        EXPECT_LE(std::abs(got[i].y - want[i].y), 1) << i;
        EXPECT_EQ((std::vector{got[i].kind, int32_t(got[i].big), int32_t(got[i].fixed)}),
                  (std::vector{want[i].kind, int32_t(want[i].big), int32_t(want[i].fixed)}))
            << i;
    }
}

TEST(SampleLevelKit, AStagesPropertiesCountItsPlainBubbles) {
    DesignedLevels out;
    int32_t counted = -1;
    addStage(out, 5,
             [&](int32_t n) {
                 counted = n;
                 return fieldProperties(n - 1);
             },
             [](LevelWriter& w) {
                 // Four colours, two multicolour, two anchors and a ring's
                 // six: twelve plain bubbles.
                 drawBubbles(w, {"P G # B *", " * Y #"});
                 bubbleRing(w, 200, 100, 40, 6, "pgy");
                 w.wall(1, 1, 2, 2);
             });
    EXPECT_EQ(counted, 12);
    ASSERT_EQ(out.count(5), 1u);
    const lang::Bytes b = out.at(5).build();
    // The properties come first; the goal is at +19..+20 of record 0.
    const size_t at = LevelWriter::HEADER_BYTES;
    EXPECT_EQ(b[at], 0);
    EXPECT_EQ(b[at + 19] << 8 | b[at + 20], 11);
    EXPECT_EQ(plainBubbles(out.at(5)), 12);
}
