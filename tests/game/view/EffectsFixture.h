// The view fixture with a view that logs every spawn it makes (the rules'
// and its own: events, trails, sparkles), the entity pools made anew, the
// 48-bit generator's steps replayed on a copy of its seed, and sprites made
// in code whose every (animation, frame) paints its own colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ViewFixture.h"
#include "content/Images.h"
#include "game/world/EntityPool.h"

namespace viewtest {

struct Spawn {
    int32_t kindWord, x, y, count, cycles;
    bool scaled;
    friend bool operator==(const Spawn&, const Spawn&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Spawn& s) {
        return os << "spawn(" << (s.kindWord & 0xFF) << " p" << (s.kindWord >> 8) << ", " << s.x << ", " << s.y
                  << ", n" << s.count << ", c" << s.cycles << (s.scaled ? ", scaled)" : ")");
    }
};

class TracingView : public GameView {
public:
    std::vector<Spawn> spawns;
    // Called before each spawn is logged.
    std::function<void(const Spawn&)> onSpawn;
    void spawnEffects(int32_t kindWord, int32_t x, int32_t y, int32_t count, int32_t cycles, bool scaled) override {
        const Spawn s{kindWord, x, y, count, cycles, scaled};
        if (onSpawn) onSpawn(s);
        spawns.push_back(s);
        GameView::spawnEffects(kindWord, x, y, count, cycles, scaled);
    }
};

// The 48-bit generator stepped on a copy of the world's seed: what the next
// draws will be.
struct Draws {
    int64_t seed = GameWorld::randomSeed;
    int32_t next24() {
        constexpr uint64_t MASK48 = (uint64_t(1) << 48) - 1;
        seed = int64_t((uint64_t(seed) * 0x5DEECE66Dull + 0xB) & MASK48);
        return int32_t((uint64_t(seed) >> 16) & 0xFFFFFF);
    }
    int32_t operator()(int32_t n) { return next24() % n; }
};

class EffectsFixture : public ViewFixture {
protected:
    TracingView* tracing = nullptr;

    void SetUp() override {
        ViewFixture::SetUp();
        auto v = std::make_unique<TracingView>();
        tracing = v.get();
        view = std::move(v);
        GameWorld::view = view.get();
        world::EntityPool::resetForTests();
        view->initView();
    }
    void TearDown() override {
        world::EntityPool::resetForTests();
        GameWorld::mainFont = GameWorld::accentFont = nullptr;
        ViewFixture::TearDown();
    }

    // Play at rest on an 800 x 600 screen over a 400-pixel wide level of
    // `levelHeight`: the frame slid in, the opening iris over, no scroll,
    // the view's clocks at 5 s, no pointer hints unless a test asks.
    void playAtRest(int32_t levelHeight) {
        world::EntityPool::initPools();
        GameWorld::screenWidth = 800;
        GameWorld::screenHeight = 600;
        GameWorld::levelWidth = 400;
        GameWorld::levelHeight = levelHeight;
        GameWorld::gameMode = 0;
        GameWorld::levelClock = 5000;
        GameWorld::demoMode = true;
        view->setViewBounds(0, 0, 400, levelHeight);
        view->scrollX = view->scrollY = 0;
        view->slideOffsetY = 0;
        view->overlayTimer = 5000;
        view->animClock = view->sceneClock = view->viewClock = 5000;
    }

    GameView::Effect& slot(int32_t i) { return view->effects[size_t(i)]; }
    std::vector<Spawn> takeSpawns() { return std::exchange(tracing->spawns, {}); }
    // Slots that are live.
    std::vector<int32_t> liveSlots() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < GameView::EFFECT_SLOTS; ++i)
            if (view->effects[size_t(i)][GameView::CYCLES_LEFT] > 0) out.push_back(i);
        return out;
    }

    // The colour that frame f of animation a of a coded sprite paints.
    static uint32_t codeColour(int32_t animation, int32_t frame) {
        return 0x800000u | uint32_t(animation) << 8 | uint32_t(frame);
    }
    // An opaque pixel's (animation, frame) code; -1, -1 for anything else.
    static std::pair<int32_t, int32_t> decode(uint32_t argb) {
        if ((argb & 0xFFFF0000u) != 0xFF800000u) return {-1, -1};
        return {int32_t((argb >> 8) & 0xFF), int32_t(argb & 0xFF)};
    }
    // One animation of `frames` frames of `ms` each, a size x size square
    // about the hotspot in the code colour of (animation, frame).
    static lang::Bytes codedAnimation(int32_t animation, int32_t frames, int32_t ms, int32_t size) {
        content::SpriteBuilder b(size / 2, size / 2, size, size);
        b.wideDurations();
        for (int32_t f = 0; f < frames; ++f) b.frame(ms).fillRect(codeColour(animation, f), 0, 0, size, size);
        return b.build();
    }
    // Puts the animations at ids first, first + 1, ... and makes the sprite.
    struct Coded {
        int32_t first;
        std::vector<int32_t> frames;
        int32_t ms = 100;
        int32_t size = 4;
        // Per animation, in place of size.
        std::vector<int32_t> sizes = {};
    };
    static void putCoded(content::ContentSet& set, const Coded& c) {
        for (size_t a = 0; a < c.frames.size(); ++a)
            set.put(c.first + int32_t(a),
                    codedAnimation(int32_t(a), c.frames[a], c.ms, a < c.sizes.size() ? c.sizes[a] : c.size));
    }
    static Sprite codedSprite(const Coded& c) {
        std::vector<int32_t> ids;
        for (size_t a = 0; a < c.frames.size(); ++a) ids.push_back(c.first + int32_t(a));
        return GameView::spriteFromIds(ids);
    }
    // The codes painted in the image, each once, with a pixel of it.
    struct Painted {
        int32_t animation, frame, x, y;
    };
    static std::vector<Painted> painted(const lcdui::Image& image) {
        std::vector<Painted> out;
        std::vector<bool> seen(1 << 16);
        for (int32_t y = 0; y < image.getHeight(); ++y)
            for (int32_t x = 0; x < image.getWidth(); ++x) {
                const auto [a, f] = decode(pixel(image, x, y));
                if (a < 0 || seen[size_t(a << 8 | f)]) continue;
                seen[size_t(a << 8 | f)] = true;
                out.push_back({a, f, x, y});
            }
        return out;
    }
    // Opaque pixels of one code.
    static int32_t countCode(const lcdui::Image& image, int32_t animation, int32_t frame) {
        int32_t n = 0;
        const uint32_t want = 0xFF000000u | codeColour(animation, frame);
        for (int32_t y = 0; y < image.getHeight(); ++y)
            for (int32_t x = 0; x < image.getWidth(); ++x) n += pixel(image, x, y) == want;
        return n;
    }
};

}  // namespace viewtest
