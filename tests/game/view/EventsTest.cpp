// Game events: each event's spawns and sounds in order, through a recording
// sound player over the content library's tones; the rainbow burst's
// colours, the sound level 0, the impact timer and the banner.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "EffectsFixture.h"
#include "RecordingSound.h"
#include "content/Sounds.h"

namespace viewtest {
namespace {

using kit::ToolkitCanvas;
using Lines = std::vector<std::string>;

// The ids under which the tone is stored; the recording player turns them into the names that
// appear in the log.
constexpr int32_t BURST = 0xC0002, IMPACT = 0xC0004;

// Merges two sources into one ordered log. Spawns arrive through a callback as they happen, while
// sound calls collect in the recorder and are moved over by flushSounds.
class Events : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // One tone serves both sounds; it is made once for the suite.
        static const lang::Bytes tone = content::mpegTone({520, 100, "triangle"});
        writeSample([](content::ContentSet& set) {
            set.put(BURST, tone);
            set.put(IMPACT, tone);
        });
        sound.emplace(std::map<int32_t, std::string>{{BURST, "burst"}, {IMPACT, "impact"}});
        // Any level above 0 would do; at 0 no player is created and the log would hold no sounds.
        ToolkitCanvas::setSoundVolume(3);
        // Spawns and sound starts in one log, in the order they happen.
        tracing->onSpawn = [this](const Spawn& s) {
            // Sounds started before this spawn must enter the log first; without this flush they
            // would all land behind the last spawn.
            flushSounds();
            std::ostringstream line;
            line << s;
            log.push_back(line.str());
        };
    }
    void TearDown() override {
        // The canvas keeps its players in static state that outlasts a test, so they are closed
        // and dropped while the recorder still exists.
        ToolkitCanvas::closeEffectPlayer();
        ToolkitCanvas::setSoundVolume(0);
        ToolkitCanvas::playerCache.clear();
        sound.reset();
        EffectsFixture::TearDown();
    }
    void flushSounds() {
        // Keeps only the starts and cuts the player's name at the '#', so "burst#1" becomes "play
        // burst"; a name without one stays whole.
        for (const kittest::SoundCall& c : sound->log().takeCalls())
            if (c.what == "start") log.push_back("play " + c.player.substr(0, c.player.find('#')));
    }
    Lines event(int32_t kind, int32_t colour, int32_t a = 0, int32_t b = 0) {
        log.clear();
        // x is 100.5 in 16.16 fixed point, and the expected spawns say 100: the fraction is cut
        // off, not rounded.
        view->playGameEvent(kind, 100 << 16 | 0x8000, 60 << 16, colour, a, b);
        flushSounds();
        // Hands the lines over and leaves the log empty; the flush before it catches a sound
        // started after the last spawn, as in event 4.
        return std::exchange(log, {});
    }

    std::optional<kittest::RecordingSound> sound;
    Lines log;
};

TEST_F(Events, EachEventsSpawnsAndSoundsInOrder) {
    struct Case {
        int32_t kind, colour, a, b;
        Lines expected;
    };
    // For event 3, a = 17 ends in kind 10 and a = 8 in kind 11, while b adds kind 12 at 5 but not
    // at 4. Event 5 with b = 9 adds kind 13 instead. Bursts play their sound before spawning, the
    // impact after it.
    const Case cases[] = {
        {0, 3, 0, 0, {"spawn(7 p3, 100, 60, n15, c1, scaled)", "spawn(3 p0, 100, 60, n1, c1, scaled)"}},
        {1, 5, 0, 0, {"spawn(4 p1, 100, 60, n10, c1, scaled)"}},
        {2, 5, 0, 0, {}},
        {3, 2, 17, 5,
         {"play burst", "spawn(4 p2, 100, 60, n10, c1, scaled)", "spawn(10 p0, 100, 60, n1, c1, scaled)",
          "spawn(12 p0, 100, 60, n1, c1, scaled)"}},
        {3, 2, 17, 4,
         {"play burst", "spawn(4 p2, 100, 60, n10, c1, scaled)", "spawn(10 p0, 100, 60, n1, c1, scaled)"}},
        {3, 6, 8, 0,
         {"play burst", "spawn(15 p0, 100, 60, n10, c3, scaled)", "spawn(4 p6, 100, 60, n10, c1, scaled)",
          "spawn(11 p0, 100, 60, n1, c1, scaled)"}},
        {5, 1, 12, 9,
         {"play burst", "spawn(4 p1, 100, 60, n10, c1, scaled)", "spawn(11 p0, 100, 60, n1, c1, scaled)",
          "spawn(13 p0, 100, 60, n1, c1, scaled)"}},
        {4, 0, 0, 0, {"spawn(8 p0, 100, 60, n8, c1, scaled)", "play impact"}},
        {6, 4, 0, 0, {"spawn(15 p0, 100, 60, n5, c1, scaled)"}},
        {7, 4, 0, 0, {"spawn(4 p4, 100, 60, n10, c1, scaled)"}},
        {8, 6, 0, 0,
         {"spawn(19 p6, 100, 60, n1, c1, scaled)", "spawn(5 p0, 100, 60, n2, c1, scaled)",
          "spawn(6 p0, 100, 60, n2, c1, scaled)"}},
        {9, 2, 0, 0, {"spawn(20 p2, 100, 60, n5, c1, scaled)"}},
        {10, 2, 0, 0, {}},
        {-1, 2, 0, 0, {}},
    };
    for (const Case& c : cases) {
        view->clearEffects();
        EXPECT_EQ(event(c.kind, c.colour, c.a, c.b), c.expected) << "event " << c.kind << " a " << c.a;
    }
}

// The rainbow burst: ten single shards, each of its own colour, drawn in
// spawn order between the shards' own draws.
TEST_F(Events, TheRainbowBurstDrawsExactlyTenColours) {
    // Colour 8 selects the rainbow in both burst events.
    for (int32_t kind : {3, 5}) {
        view->clearEffects();
        Draws r;
        Lines expected = {"play burst"};
        for (int32_t i = 0; i < 10; ++i) {
            const int32_t c = r(6) + 1;
            expected.push_back("spawn(4 p" + std::to_string(c) + ", 100, 60, n1, c1, scaled)");
            // Only the number of draws counts here, to keep the seed in step. A shard costs four,
            // its colour and three of its own, so the ten take 40; the closing kind 10 draws none.
            for (int32_t shardDraw = 0; shardDraw < 3; ++shardDraw) r(1);  // angle, speed, phase time
        }
        expected.push_back("spawn(10 p0, 100, 60, n1, c1, scaled)");
        EXPECT_EQ(event(kind, 8, 17, 0), expected) << kind;
        EXPECT_EQ(GameWorld::randomSeed, r.seed) << kind;
        EXPECT_EQ(liveSlots().size(), 11u);
    }
}

TEST_F(Events, AtSoundLevel0TheBurstsAndImpactsStillSpawn) {
    ToolkitCanvas::setSoundVolume(0);
    EXPECT_EQ(event(3, 2, 17, 0),
              (Lines{"spawn(4 p2, 100, 60, n10, c1, scaled)", "spawn(10 p0, 100, 60, n1, c1, scaled)"}));
    // Ten single shards and the closing effect, with no line for a sound.
    EXPECT_EQ(event(5, 8, 12, 0).size(), 11u);
    EXPECT_EQ(event(4, 0), (Lines{"spawn(8 p0, 100, 60, n8, c1, scaled)"}));
    EXPECT_TRUE(sound->creations().empty());
}

// A negative timer counts as 0 before the 200 is added, so -50 becomes 200 and not 150. At the
// top, 1500 + 200 is held at 1600.
TEST_F(Events, TheImpactTimerClimbsBy200FromBelowZeroAndStopsAt1600) {
    view->impactTimer = -50;
    std::vector<int32_t> timers;
    for (int32_t i = 0; i < 3; ++i) {
        event(4, 0);
        timers.push_back(view->impactTimer);
    }
    EXPECT_EQ(timers, (std::vector<int32_t>{200, 400, 600}));
    view->impactTimer = 1500;
    event(4, 0);
    EXPECT_EQ(view->impactTimer, 1600);
    view->bumpImpactTimer();
    EXPECT_EQ(view->impactTimer, 1600);
    view->impactTimer = 0;
    view->bumpImpactTimer();
    EXPECT_EQ(view->impactTimer, 200);
}

// Event 2 spawns nothing; its colour argument becomes the banner's value. The banner needs both
// game mode 0 and time left on its timer.
TEST_F(Events, TheBannerShowsInPlayWhileItsTimeRuns) {
    EXPECT_TRUE(event(2, 7).empty());
    EXPECT_TRUE(liveSlots().empty());
    EXPECT_EQ(view->bannerValue, 7);
    EXPECT_EQ(view->bannerTimer, 2500);
    GameWorld::gameMode = 0;
    EXPECT_TRUE(view->bannerVisible());
    for (int32_t mode : {-1, 1, 2, 3, 4, 5}) {
        GameWorld::gameMode = mode;
        EXPECT_FALSE(view->bannerVisible()) << mode;
    }
    GameWorld::gameMode = 0;
    view->bannerTimer = 0;
    EXPECT_FALSE(view->bannerVisible());
}

}  // namespace
}  // namespace viewtest
