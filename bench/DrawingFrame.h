// The drawing benchmark's pictures, positions and work for the software
// rasterizer, and its typical frame (an opaque full background, sprites,
// strings and ellipses), shared with the scene benchmark, which states its frame as
// a ratio of this one.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "host/codec/HostImage.h"
#include "profile/lcdui/Raster.h"

namespace drawingbench {

constexpr int W = 800, H = 600, SPRITE = 64;
constexpr int kRects = 100, kSprites = 200, kStrings = 30, kEllipses = 50;
constexpr int kEllipseW = 40, kEllipseH = 30;
const std::u16string kText = u"Score 012345 Level 07";

std::shared_ptr<host::HostImage> picture(int w, int h) {
    auto p = std::make_shared<host::HostImage>();
    p->width = w;
    p->height = h;
    p->pixels.assign(size_t(w) * size_t(h), 0xFFFFFFFFu);
    return p;
}

// A ball with an anti-aliased edge: alpha 0 outside, 255 inside.
std::shared_ptr<host::HostImage> sprite() {
    auto s = picture(SPRITE, SPRITE);
    for (int y = 0; y < SPRITE; ++y) {
        for (int x = 0; x < SPRITE; ++x) {
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
            const double a = std::clamp(30.5 - d, 0.0, 1.0);
            s->pixels[size_t(y * SPRITE + x)] =
                uint32_t(a * 255 + 0.5) << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x40u;
        }
    }
    return s;
}

std::shared_ptr<host::HostImage> background() {
    auto b = picture(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) b->pixels[size_t(y * W + x)] = 0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | 0x80u;
    return b;
}

struct Pos {
    int x, y;
};
std::vector<Pos> positions(int n, int w, int h, uint32_t seed) {
    std::vector<Pos> v;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int((seed >> 8) % uint32_t(W - w));
        seed = seed * 1103515245u + 12345u;
        const int y = int((seed >> 8) % uint32_t(H - h));
        v.push_back({x, y});
    }
    return v;
}

const auto& spriteImg() {
    static auto s = sprite();
    return s;
}
const auto& backgroundImg() {
    static auto b = background();
    return b;
}
// The same pixels marked opaque, as the decoder marks a picture without
// translucent pixels.
const auto& opaqueBackgroundImg() {
    static auto b = [] {
        auto o = std::make_shared<host::HostImage>(*backgroundImg());
        o->opaque = true;
        return o;
    }();
    return b;
}
const std::vector<Pos>& spritePos() {
    static auto p = positions(kSprites, SPRITE, SPRITE, 7);
    return p;
}
const std::vector<Pos>& rectPos() {
    static auto p = positions(kRects, 64, 64, 11);
    return p;
}
const std::vector<Pos>& textPos() {
    static auto p = positions(kStrings, 200, 16, 13);
    return p;
}
const std::vector<Pos>& ellipsePos() {
    static auto p = positions(kEllipses, kEllipseW, kEllipseH, 17);
    return p;
}

// ---- the rasterizer ------------------------------------------------------------------------------

struct Ours {
    // The back buffer: filled white, so opaque.
    std::shared_ptr<host::HostImage> dst = [] {
        auto d = picture(W, H);
        d->opaque = true;
        return d;
    }();
    lcdui::Raster r{dst};
    void rects() {
        r.setColor(0x102030);
        for (Pos p : rectPos()) r.fillRect(p.x, p.y, 64, 64);
    }
    void sprites() {
        for (Pos p : spritePos()) r.drawImage(*spriteImg(), p.x, p.y);
    }
    // The background with its alpha, and known to be opaque.
    void full() { r.drawImage(*backgroundImg(), 0, 0); }
    void opaque() { r.drawImage(*opaqueBackgroundImg(), 0, 0); }
    void strings() {
        r.setColor(0x204080);
        for (Pos p : textPos()) r.drawString(kText, p.x, p.y + 12);
    }
    void ellipses() {
        r.setColor(0x802010);
        for (Pos p : ellipsePos()) r.fillArc(p.x, p.y, kEllipseW, kEllipseH, 0, 360);
    }
};

// Keeps each run's time per iteration (ns) by name, less its arguments, for
// the ratios printed after the runs.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            std::string name = r.benchmark_name();
            if (auto slash = name.find("/", name.find('/') + 1); slash != std::string::npos) name.resize(slash);
            ns[name] = r.GetAdjustedRealTime() * nsPer(r.time_unit);
        }
    }

protected:
    double get(const std::string& name) const {
        auto it = ns.find(name);
        return it == ns.end() ? NAN : it->second;
    }

private:
    static double nsPer(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kSecond: return 1e9;
            default: return 1;
        }
    }
    std::map<std::string, double> ns;
};

// The typical frame; its background is opaque, as a game's is.
template <class Engine>
void typicalFrame(Engine& e) {
    e.opaque();
    e.sprites();
    e.strings();
    e.ellipses();
}

}  // namespace drawingbench
