// The play screen's pictures in the sample set: one sprite for every id of
// the view's image store, menu images and common images, taken from the
// view's own id tables, each drawn with the sprite primitives only (no
// pixel source, so no slot of the kit's frame table), and the four world
// layout tables of the scenery. Also the check that loads every one of them
// through the kit.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/ByteWriter.h"
#include "content/Images.h"
#include "content/SampleContent.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"

namespace content {

namespace {

using view::GameView;

[[noreturn]] void fail(const std::string& what) { throw lang::IllegalStateException("sample content: " + what); }

constexpr double PI = 3.14159265358979323846;

// ---- Colours -----------------------------------------------------------------------
uint32_t mix(uint32_t a, uint32_t b, double t) {
    auto ch = [&](int s) {
        const double v = double((a >> s) & 255) * (1 - t) + double((b >> s) & 255) * t;
        return uint32_t(std::lround(std::clamp(v, 0.0, 255.0))) << s;
    };
    return ch(16) | ch(8) | ch(0);
}
uint32_t darker(uint32_t c, double f) { return mix(0x000000, c, f); }
uint32_t lighter(uint32_t c, double t) { return mix(c, 0xFFFFFF, t); }
uint32_t bubbleColour(int32_t colour) { return uint32_t(GameView::bubbleColours[size_t(colour - 1)]); }

// ---- A sprite drawn about its hotspot ------------------------------------------------
// Coordinates are relative to the hotspot (the kit draws a sprite's
// primitives from its top-left corner); wide coordinates and durations
// throughout.
class Pic {
public:
    Pic(int32_t hx, int32_t hy, int32_t w, int32_t h) : Pic(hx, hy, w, h, hx, hy) {}
    // A sprite whose hotspot is its top-left corner, drawn in coordinates
    // about its middle.
    static Pic cornered(int32_t w, int32_t h) { return Pic(0, 0, w, h, w / 2, h / 2); }
    Pic& frame(int32_t ms) {
        b_.frame(ms);
        return *this;
    }
    Pic& point(int32_t x, int32_t y, int32_t w = 0, int32_t h = 0) {
        b_.box(0, x, y, w, h);
        return *this;
    }
    Pic& rect(uint32_t c, int32_t x, int32_t y, int32_t w, int32_t h) {
        if (w > 0 && h > 0) b_.fillRect(c, x + hx_, y + hy_, w, h);
        return *this;
    }
    Pic& outline(uint32_t c, int32_t x, int32_t y, int32_t w, int32_t h) {
        b_.drawRect(c, x + hx_, y + hy_, std::max(w, 0), std::max(h, 0));
        return *this;
    }
    Pic& line(uint32_t c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        b_.line(c, x1 + hx_, y1 + hy_, x2 + hx_, y2 + hy_);
        return *this;
    }
    // A filled ellipse about (cx, cy).
    Pic& disc(uint32_t c, int32_t cx, int32_t cy, int32_t rx, int32_t ry = -1) {
        if (ry < 0) ry = rx;
        if (rx > 0 && ry > 0) b_.fillEllipse(c, cx + hx_ + 1, cy + hy_, rx, ry);
        return *this;
    }
    Pic& poly(uint32_t c, std::vector<std::pair<int32_t, int32_t>> pts) {
        for (auto& [x, y] : pts) {
            x += hx_;
            y += hy_;
        }
        b_.fillPolygon(c, pts);
        return *this;
    }
    // A circle of one-pixel lines, `width` pixels thick inward.
    Pic& ring(uint32_t c, int32_t cx, int32_t cy, int32_t r, int32_t width = 2, int32_t segments = 28) {
        for (int32_t k = 0; k < width; ++k) {
            const double rr = r - k;
            for (int32_t s = 0; s < segments; ++s) {
                const double a0 = 2 * PI * s / segments, a1 = 2 * PI * (s + 1) / segments;
                line(c, cx + int32_t(std::lround(rr * std::cos(a0))), cy + int32_t(std::lround(rr * std::sin(a0))),
                     cx + int32_t(std::lround(rr * std::cos(a1))), cy + int32_t(std::lround(rr * std::sin(a1))));
            }
        }
        return *this;
    }
    // A star of n points, turned by `turn` radians.
    Pic& star(uint32_t c, int32_t cx, int32_t cy, int32_t outer, int32_t inner, int32_t n = 5, double turn = 0) {
        std::vector<std::pair<int32_t, int32_t>> pts;
        for (int32_t i = 0; i < 2 * n; ++i) {
            const double a = turn - PI / 2 + PI * i / n;
            const double r = i % 2 ? inner : outer;
            pts.emplace_back(cx + int32_t(std::lround(r * std::cos(a))), cy + int32_t(std::lround(r * std::sin(a))));
        }
        return poly(c, pts);
    }
    // A wedge of the disc of radius r from angle a0 to a1 (radians).
    Pic& wedge(uint32_t c, int32_t cx, int32_t cy, int32_t r, double a0, double a1) {
        std::vector<std::pair<int32_t, int32_t>> pts{{cx, cy}};
        for (int32_t i = 0; i <= 6; ++i) {
            const double a = a0 + (a1 - a0) * i / 6;
            pts.emplace_back(cx + int32_t(std::lround(r * std::cos(a))), cy + int32_t(std::lround(r * std::sin(a))));
        }
        return poly(c, pts);
    }
    lang::Bytes build() const { return b_.build(); }

private:
    SpriteBuilder b_;
    Pic(int32_t hx, int32_t hy, int32_t w, int32_t h, int32_t originX, int32_t originY)
        : b_(hx, hy, w, h), hx_(originX), hy_(originY) {
        b_.wideCoordinates().wideDurations();
    }
    int32_t hx_, hy_;
};

// A shaded bubble of radius r about (cx, cy): rim, body, highlight, glint.
void shadedBubble(Pic& p, int32_t cx, int32_t cy, int32_t r, uint32_t c) {
    p.disc(darker(c, 0.7), cx, cy, r);
    p.disc(c, cx, cy, r - std::max(2, r / 10));
    p.disc(lighter(c, 0.5), cx - r / 3, cy - r / 3, r / 2, r / 3);
    p.disc(0xFFFFFF, cx - r / 2 + 2, cy - r / 2 + 2, std::max(2, r / 7));
}

lang::Bytes bubble(int32_t r, uint32_t c) {
    Pic p(r, r, 2 * r, 2 * r);
    p.frame(1000);
    shadedBubble(p, 0, 0, r, c);
    return p.build();
}

// A white bubble with grey cloud puffs inside.
lang::Bytes cloudyBubble(int32_t r) {
    Pic p(r, r, 2 * r, 2 * r);
    p.frame(1000);
    shadedBubble(p, 0, 0, r, 0xF4F4F8);
    p.disc(0xD4D8E0, -r / 3, r / 5, r / 3, r / 4).disc(0xD4D8E0, r / 4, r / 4, r / 3, r / 4);
    p.disc(0xE6E8EE, 0, r / 8, r / 3, r / 4);
    return p.build();
}

// A bubble in six wedges of the six colours.
lang::Bytes rainbowBubble(int32_t r) {
    Pic p(r, r, 2 * r, 2 * r);
    p.frame(1000);
    p.disc(0x505050, 0, 0, r);
    for (int32_t i = 0; i < 6; ++i) p.wedge(bubbleColour(i + 1), 0, 0, r - 3, PI * i / 3, PI * (i + 1) / 3);
    p.disc(0xFFFFFF, -r / 3, -r / 3, r / 4, r / 6).disc(0xFFFFFF, -r / 2 + 2, -r / 2 + 2, 3);
    return p.build();
}

// ---- Image store: bubbles and overlays ---------------------------------------------
constexpr int32_t BIG = 34, SMALL = 24;

void addBubbles(ContentSet& set) {
    for (int32_t colour = 1; colour <= 6; ++colour) {
        set.put(GameView::bubbleIds[size_t(colour)], bubble(BIG, bubbleColour(colour)));
        set.put(GameView::bubbleIds[size_t(colour + 8)], bubble(SMALL, bubbleColour(colour)));
    }
    set.put(GameView::bubbleIds[0], bubble(BIG, 0x9A9A9A));
    set.put(GameView::bubbleIds[7], cloudyBubble(BIG));
    set.put(GameView::bubbleIds[15], cloudyBubble(SMALL));
    set.put(GameView::specialBubbleIds[0], rainbowBubble(BIG));

    // Colour 7: a dark stone bubble with a ring that turns (layer 1), and a
    // glint that travels round it (layer 2). Also the intro's title.
    Pic stone(BIG + 4, BIG + 4, 2 * BIG + 8, 2 * BIG + 8);
    Pic glint(BIG + 4, BIG + 4, 2 * BIG + 8, 2 * BIG + 8);
    for (int32_t f = 0; f < 8; ++f) {
        stone.frame(125);
        shadedBubble(stone, 0, 0, BIG, 0x4A4E58);
        stone.ring(0x8C92A0, 0, 0, BIG - 8, 2);
        for (int32_t k = 0; k < 3; ++k) {
            const double a = 2 * PI * (f + k * 8.0 / 3) / 8;
            stone.disc(0xC8CCD8, int32_t(std::lround((BIG - 9) * std::cos(a))), int32_t(std::lround((BIG - 9) * std::sin(a))), 4);
        }
        glint.frame(125);
        const double a = 2 * PI * f / 8 - PI / 2;
        glint.star(0xFFFFFF, int32_t(std::lround((BIG + 1) * std::cos(a))), int32_t(std::lround((BIG + 1) * std::sin(a))), 7, 2, 4, a);
    }
    set.put(GameView::colourSevenIds[0], stone.build());
    set.put(GameView::colourSevenIds[1], glint.build());

    // The carrier of colour 12: a clear glass shell, hollow so that the orb
    // carried shows through.
    Pic shell(BIG, BIG, 2 * BIG, 2 * BIG);
    shell.frame(1000).ring(0xB8ECFF, 0, 0, BIG, 3).ring(0xFFFFFF, 0, 0, BIG - 3, 1);
    shell.disc(0xFFFFFF, -BIG / 2, -BIG / 2, 5, 3);
    set.put(GameView::CARRIER_ID, shell.build());

    // Stunned: stars circling over a small (animation 0) or big bubble.
    for (int32_t a = 0; a < 2; ++a) {
        const int32_t r = a == 0 ? SMALL : BIG;
        Pic p(r, r, 2 * r, 2 * r);
        for (int32_t f = 0; f < 6; ++f) {
            p.frame(100);
            for (int32_t k = 0; k < 3; ++k) {
                const double t = 2 * PI * (f / 6.0 + k / 3.0);
                p.star(0xFFE24A, int32_t(std::lround(r * 0.7 * std::cos(t))), -r + 4 + int32_t(std::lround(4 * std::sin(t))), 6, 2, 5, t);
            }
        }
        set.put(GameView::stunnedOverlayIds[size_t(a)], p.build());
    }

    // In flight: speed streaks below the shot.
    Pic streaks(BIG, BIG, 2 * BIG, 2 * BIG + 30);
    for (int32_t f = 0; f < 4; ++f) {
        streaks.frame(60);
        for (int32_t k = -2; k <= 2; ++k) {
            const int32_t len = 14 + 6 * ((f + k + 4) % 4);
            streaks.line(0xFFFFFF, k * 10, BIG + 2, k * 10, BIG + 2 + len);
        }
    }
    set.put(GameView::FLIGHT_OVERLAY_ID, streaks.build());

    // The magnet ring of the painted shot, pulsing over 1000 ms.
    Pic magnet(BIG + 8, BIG + 8, 2 * BIG + 16, 2 * BIG + 16);
    for (int32_t f = 0; f < 8; ++f) {
        magnet.frame(125);
        const int32_t r = BIG - 6 + (f < 4 ? 3 * f : 3 * (8 - f));
        magnet.ring(f % 2 ? 0xFF4040 : 0xD0D0FF, 0, 0, r, 3);
    }
    set.put(GameView::BOMB_OVERLAY_ID, magnet.build());

    // Links: a dark dot (its width sets the dot count), and a chain link.
    set.put(GameView::LINK_SPRITE_ID, Pic(4, 4, 8, 8).frame(1000).disc(0x302820, 0, 0, 4).build());
    set.put(GameView::MODE10_LINK_ID,
            Pic(7, 5, 14, 10).frame(1000).ring(0x707880, 0, 0, 6, 2, 12).rect(0x707880, -6, -1, 12, 2).build());
}

// ---- Launcher, aim and hints -------------------------------------------------------------
// Every launcher layer is drawn at the barrel's pivot: the cannon stands
// on a base below it, with a face on the base.
void face(Pic& p, int32_t look, int32_t mood, int32_t f) {
    const int32_t fx = 0, fy = 26;
    p.disc(0xFFE0B0, fx, fy, 22, 16);
    const int32_t ex = look == 0 ? 4 : -4;
    const int32_t eye = mood == 1 ? 5 : 4;
    p.disc(0xFFFFFF, fx - 8, fy - 4, eye + 1).disc(0xFFFFFF, fx + 8, fy - 4, eye + 1);
    p.disc(0x202020, fx - 8 + ex / 2, fy - 4, eye - 2).disc(0x202020, fx + 8 + ex / 2, fy - 4, eye - 2);
    if (mood == 0) {
        p.rect(0x803020, fx - 7, fy + 6, 14, 2).rect(0x803020, fx - 9, fy + 4, 2, 2).rect(0x803020, fx + 7, fy + 4, 2, 2);
    } else if (mood == 1) {
        p.disc(0x803020, fx, fy + 8, 4, 3 + f % 2);
        p.disc(0x60C0FF, fx + 18, fy - 12 + f, 3, 4);
    } else {
        p.disc(0x803020, fx, fy + 6, 9, 5).rect(0xFFE0B0, fx - 9, fy, 18, 6);
        p.star(0xFFF060, fx + (f % 2 ? 24 : -24), fy - 16, 6, 2, 4, f * 0.4);
    }
}

void addLauncher(ContentSet& set) {
    const auto& ids = GameView::launcherIds;
    constexpr int32_t HX = 50, HY = 40, W = 100, H = 90;
    // 0: the base, its wheels turning over 500 ms.
    Pic base(HX, HY, W, H);
    for (int32_t f = 0; f < 4; ++f) {
        base.frame(125);
        base.poly(0x8A5A2B, {{-34, 10}, {34, 10}, {40, 44}, {-40, 44}});
        for (int32_t side : {-28, 28}) {
            base.disc(0x3A2A1A, side, 44, 9).disc(0xB08040, side, 44, 5);
            const double a = PI / 2 * f / 4;
            base.line(0x3A2A1A, side - int32_t(5 * std::cos(a)), 44 - int32_t(5 * std::sin(a)), side + int32_t(5 * std::cos(a)),
                      44 + int32_t(5 * std::sin(a)));
        }
    }
    set.put(ids[0], base.build());
    // 1: the barrel, pushed down by the recoil and back.
    Pic barrel(HX, HY, W, H);
    for (int32_t push : {0, 8, 5, 2}) {
        barrel.frame(125);
        barrel.rect(0x505A66, -9, -36 + push, 18, 40).rect(0x7A8694, -6, -36 + push, 4, 40);
        barrel.rect(0x3A424C, -12, -40 + push, 24, 6);
    }
    set.put(ids[1], barrel.build());
    // 2 and 3: a swoosh of the turn, to the right and to the left.
    for (int32_t side = 0; side < 2; ++side) {
        Pic turn(HX, HY, W, H);
        for (int32_t f = 0; f < 8; ++f) {
            turn.frame(62);
            const double a = (side ? PI : 0) + (side ? -1 : 1) * PI * f / 8;
            turn.disc(0xFFFFFF, int32_t(42 * std::cos(a)), int32_t(-10 + 14 * std::sin(a)), 5);
        }
        set.put(ids[2 + size_t(side)], turn.build());
    }
    // 4..9: faces, calm, worried and excited, looking right then left.
    for (int32_t mood = 0; mood < 3; ++mood)
        for (int32_t look = 0; look < 2; ++look) {
            Pic p(HX, HY, W, H);
            for (int32_t f = 0; f < 4; ++f) {
                p.frame(150);
                face(p, look, mood, f);
            }
            set.put(ids[4 + size_t(2 * mood + look)], p.build());
        }
    // 10 and 11: a pennant on the barrel and a glint on its muzzle.
    Pic pennant(HX, HY, W, H), shine(HX, HY, W, H);
    for (int32_t f = 0; f < 4; ++f) {
        pennant.frame(175).rect(0x404040, 12, -40, 2, 18).poly(0xFC3754, {{14, -40}, {30 + 3 * (f % 2), -36 + f}, {14, -32}});
        shine.frame(175);
        if (f < 3) shine.star(0xFFFFFF, -6 + 4 * f, -38, 5 - f, 1, 4);
    }
    set.put(ids[10], pennant.build());
    set.put(ids[11], shine.build());

    // Aim dots: colours 1..6, then white.
    for (size_t i = 0; i < GameView::aimDotIds.size(); ++i) {
        const uint32_t c = i < 6 ? bubbleColour(int32_t(i) + 1) : 0xFFFFFF;
        set.put(GameView::aimDotIds[i], Pic(5, 5, 10, 10).frame(1000).disc(darker(c, 0.6), 0, 0, 5).disc(c, 0, 0, 3).build());
    }
    // The guide ring's dots, pulsing; the danger ring's red dots.
    Pic guide(6, 6, 12, 12), danger(7, 7, 14, 14);
    for (int32_t f = 0; f < 6; ++f) {
        guide.frame(100).disc(0xFFFFFF, 0, 0, 2 + (f < 3 ? f : 5 - f));
        danger.frame(100).disc(0x800000, 0, 0, 6).disc(f % 2 ? 0xFF2020 : 0xFF8080, 0, 0, 4);
    }
    set.put(GameView::GUIDE_DOT_ID, guide.build());
    set.put(GameView::DANGER_DOT_ID, danger.build());

    // Pointer hints, two frames each: left arrow, tap mark, right arrow,
    // a pointing hand.
    constexpr int32_t S = 24;
    for (size_t i = 0; i < GameView::pointerHintIds.size(); ++i) {
        Pic p(S, S, 2 * S, 2 * S);
        for (int32_t f = 0; f < 2; ++f) {
            const uint32_t c = f ? 0xFFFFFF : 0xFFE060;
            p.frame(500).disc(0x203040, 0, 0, S);
            if (i == 0) p.poly(c, {{-14, 0}, {2, -14}, {2, -6}, {14, -6}, {14, 6}, {2, 6}, {2, 14}});
            if (i == 2) p.poly(c, {{14, 0}, {-2, -14}, {-2, -6}, {-14, -6}, {-14, 6}, {-2, 6}, {-2, 14}});
            if (i == 1) p.ring(c, 0, 0, 8 + 4 * f, 3, 20).disc(c, 0, 0, 4);
            if (i == 3) p.rect(c, -4, -14 + 3 * f, 8, 18).rect(c, -10, 0 + 3 * f, 20, 12);
        }
        set.put(GameView::pointerHintIds[i], p.build());
    }

    // Shot sprite: 0 a plain shot, 1 the shots-left icon with 15 frames
    // (icon i shows frame i), a bubble of the colours in turn with a mark.
    // The row's frames are drawn from 4 pixels below the screen's top, and
    // the level frame's top beam reaches 16 pixels down (with the scroll at
    // the field's top): the bubble stands in the lower part of a frame that
    // leaves the beam free, above the hint bar's place (32 down).
    set.put(GameView::shotSpriteIds[0], bubble(12, 0xC0C0C0));
    Pic shots(0, 0, 24, 33);
    for (int32_t f = 0; f < 15; ++f) {
        shots.frame(1000);
        shadedBubble(shots, 12, 22, 9, bubbleColour(f % 6 + 1));
        shots.rect(0x303030, 10, 28 - f / 3, 4, f / 3 + 1);
    }
    set.put(GameView::shotSpriteIds[1], shots.build());

    // The failed level's cue at the bottom centre: a "try again" arrow.
    Pic cue(40, 80, 80, 80);
    for (int32_t f = 0; f < 4; ++f) {
        cue.frame(150).ring(0xFFFFFF, 0, -40, 26 - f, 5, 20);
        cue.rect(0x332D19, -30, -40, 30, 30);
        cue.poly(0xFFFFFF, {{-34, -40}, {-14, -40}, {-24, -26 + f}});
    }
    set.put(GameView::FAIL_CUE_ID, cue.build());
}

// ---- Power-ups, banner, beam -----------------------------------------------------------------
// Power-up kind k as a glowing disc of radius r with its symbol.
void orbSymbol(Pic& p, int32_t k, int32_t r, int32_t f) {
    static const uint32_t glow[9] = {0xFF6040, 0x60C0FF, 0xFFF060, 0xC0C0C0, 0xFF80C0,
                                     0xA0F0FF, 0xFFA040, 0xFFFFFF, 0xB080FF};
    p.disc(darker(glow[k], 0.55), 0, 0, r).disc(glow[k], 0, 0, r - 3 - f % 2).disc(lighter(glow[k], 0.6), -r / 3, -r / 3, r / 3);
    const int32_t s = r / 2;
    const uint32_t ink = 0x202030;
    switch (k) {
        case 0: p.star(ink, 0, 0, s + 2, s / 2, 8); break;
        case 1: p.poly(ink, {{0, -s}, {s / 2 + 2, 0}, {0, s}, {-s / 2 - 2, 0}}).disc(ink, 0, s / 3, s / 2); break;
        case 2: p.poly(ink, {{2, -s}, {-s / 2, 2}, {0, 2}, {-2, s}, {s / 2, -2}, {0, -2}}); break;
        case 3: p.poly(ink, {{-s, -2}, {s / 2, -2}, {s / 2, -s / 2}, {s, 0}, {s / 2, s / 2}, {s / 2, 2}, {-s, 2}}); break;
        case 4: p.disc(ink, 0, 0, s / 2).ring(ink, 0, 0, s, 2, 16); break;
        case 5: p.line(ink, -s, 0, s, 0).line(ink, 0, -s, 0, s).line(ink, -s + 2, -s + 2, s - 2, s - 2).line(ink, -s + 2, s - 2, s - 2, -s + 2); break;
        case 6: for (int32_t i = 0; i < 3; ++i) p.disc(ink, int32_t(s * std::cos(2 * PI * i / 3)), int32_t(s * std::sin(2 * PI * i / 3)), s / 3); break;
        case 7: p.rect(ink, -s, -2, 2 * s, 4).rect(ink, -2, -s, 4, s); break;
        default: p.ring(ink, 0, 0, s, 1, 16).ring(ink, 0, 0, s / 2, 1, 12); break;
    }
}

void addPowerUps(ContentSet& set) {
    for (size_t k = 0; k < GameView::orbSpriteIds.size(); ++k) {
        Pic orb(20, 20, 40, 40), icon(32, 32, 64, 64);
        for (int32_t f = 0; f < 4; ++f) {
            orb.frame(150);
            orbSymbol(orb, int32_t(k), 20, f);
        }
        icon.frame(1000);
        icon.ring(0xFFFFFF, 0, 0, 32, 2);
        orbSymbol(icon, int32_t(k), 30, 0);
        set.put(GameView::orbSpriteIds[k], orb.build());
        set.put(GameView::menuIconIds[k], icon.build());
    }
    // Paint drops in the six colours.
    for (int32_t c = 1; c <= 6; ++c) {
        Pic drop(14, 18, 28, 36);
        for (int32_t f = 0; f < 2; ++f) {
            drop.frame(300).poly(darker(bubbleColour(c), 0.7), {{0, -18}, {12, 4}, {-12, 4}}).disc(darker(bubbleColour(c), 0.7), 0, 6, 13);
            drop.poly(bubbleColour(c), {{0, -14}, {10, 4}, {-10, 4}}).disc(bubbleColour(c), 0, 6, 10);
            drop.disc(0xFFFFFF, -4, 4 - f, 3);
        }
        set.put(GameView::colourIconIds[size_t(c - 1)], drop.build());
    }
    // The banner ribbons, hotspot at their middle, the width of a text line.
    auto ribbon = [](uint32_t c) {
        Pic p(240, 22, 480, 44);
        for (int32_t f = 0; f < 4; ++f) {
            p.frame(200);
            p.poly(darker(c, 0.6), {{-240, -12}, {-200, -12}, {-200, 18}, {-240, 18}, {-226, 3}});
            p.poly(darker(c, 0.6), {{240, -12}, {200, -12}, {200, 18}, {240, 18}, {226, 3}});
            p.rect(c, -205, -20, 410, 34).rect(lighter(c, 0.4), -205, -20, 410, 4);
            p.star(0xFFFFFF, -190 + 95 * f, -3, 5, 2, 4);
        }
        return p.build();
    };
    set.put(GameView::bannerIds[0], ribbon(0x7A4AD0));
    set.put(GameView::bannerIds[1], ribbon(0xD0402A));
    // The beam: a lightning streak, its zigzag different in every frame.
    Pic beam(10, 10, 20, 20);
    for (int32_t f = 0; f < 10; ++f) {
        beam.frame(20);
        const int32_t dx = (f * 7) % 9 - 4;
        beam.poly(0xFFFFA0, {{-3 + dx, -10}, {4, -2}, {-1, -1}, {3 - dx, 10}, {-4, 1}, {1, 0}});
    }
    set.put(GameView::BEAM_ID, beam.build());
}

// ---- Effects ----------------------------------------------------------------------------------
void addEffects(ContentSet& set) {
    // Spark (also the small burst): a four-point star that shrinks.
    Pic spark(10, 10, 20, 20);
    for (int32_t f = 0; f < 6; ++f) spark.frame(80).star(f % 2 ? 0xFFF6A0 : 0xFFFFFF, 0, 0, 10 - f, 2, 4, f * 0.3);
    set.put(GameView::effectIds[0], spark.build());
    // Trail puff: a soft grey ring that widens and fades.
    Pic puff(12, 12, 24, 24);
    for (int32_t f = 0; f < 6; ++f) puff.frame(100).disc(mix(0xFFFFFF, 0x90A0B0, f / 6.0), 0, 0, 4 + f, 3 + f);
    set.put(GameView::effectIds[1], puff.build());
    // Impact flash: a white ring that grows.
    Pic flash(24, 24, 48, 48);
    for (int32_t f = 0; f < 6; ++f) flash.frame(140).ring(mix(0xFFFFFF, 0xFFD060, f / 6.0), 0, 0, 6 + 3 * f, 3, 20);
    set.put(GameView::effectIds[2], flash.build());
    // Glitter: three small stars twinkling in turn.
    Pic glitter(12, 12, 24, 24);
    for (int32_t f = 0; f < 6; ++f) {
        glitter.frame(90);
        for (int32_t k = 0; k < 3; ++k)
            if ((f + k) % 3 != 0) glitter.star(0xFFFFFF, -7 + 7 * k, (k % 2) * 6 - 3, 4, 1, 4);
    }
    set.put(GameView::effectIds[3], glitter.build());
    // Shards of each colour: pieces flying apart (played last to first).
    for (int32_t c = 1; c <= 6; ++c) {
        Pic shard(16, 16, 32, 32);
        for (int32_t f = 0; f < 6; ++f) {
            shard.frame(80);
            const int32_t d = 2 + 2 * f, s = 6 - f / 2;
            shard.poly(bubbleColour(c), {{-d, -d}, {-d + s, -d}, {-d, -d + s}});
            shard.poly(darker(bubbleColour(c), 0.8), {{d, -d}, {d - s, -d}, {d, -d + s}});
            shard.poly(lighter(bubbleColour(c), 0.3), {{0, d}, {s, d}, {0, d - s}});
        }
        set.put(GameView::shardIds[size_t(c - 1)], shard.build());
    }
    // Bursts: a big star that opens; the chain burst a ring of sparks.
    Pic burst(30, 30, 60, 60), chain(20, 20, 40, 40);
    for (int32_t f = 0; f < 6; ++f) {
        burst.frame(50).star(lighter(0xFFD040, f / 8.0), 0, 0, 10 + 4 * f, 4 + f, 8, f * 0.2);
        chain.frame(50);
        for (int32_t k = 0; k < 6; ++k) {
            const double a = 2 * PI * k / 6 + f * 0.2;
            chain.disc(0xFFFFFF, int32_t((6 + 2 * f) * std::cos(a)), int32_t((6 + 2 * f) * std::sin(a)), 3);
        }
    }
    set.put(GameView::sparkIds[0], burst.build());
    set.put(GameView::sparkIds[2], chain.build());
    // Ambient sparkles, four variants of colour and shape.
    static const uint32_t tints[4] = {0xFFFFFF, 0xFFF0A0, 0xA0E8FF, 0xFFC0E0};
    for (size_t v = 0; v < GameView::ambientIds.size(); ++v) {
        Pic p(10, 10, 20, 20);
        for (int32_t f = 0; f < 6; ++f) {
            p.frame(150);
            const int32_t r = f < 3 ? 3 + 2 * f : 13 - 2 * f;
            if (v % 2) p.disc(tints[v], 0, 0, r / 2 + 1);
            else p.star(tints[v], 0, 0, r, 1, 4, double(v));
        }
        set.put(GameView::ambientIds[v], p.build());
    }
    // The unused stage-0 set: three small sparkles.
    for (size_t i = 0; i < GameView::stageZeroSetIds.size(); ++i)
        set.put(GameView::stageZeroSetIds[i], Pic(8, 8, 16, 16).frame(1000).star(tints[i], 0, 0, 8, 2, 4).build());
}

// Dot shapes: frame s the digit s, frame 10 a plus, on a grid of 3 columns
// and 5 rows; each dot is one part (value 0 x, value 1 y) and is drawn.
void addDotShapes(ContentSet& set) {
    static const char* glyphs[11] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                     "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                     "111101111101111", "111101111001111", "000010111010000"};
    static const int32_t rows[5] = {-15, -8, 0, 8, 15};
    Pic p(20, 22, 40, 44);
    for (const char* g : glyphs) {
        p.frame(1000);
        for (int32_t i = 0; i < 15; ++i)
            if (g[i] == '1') p.point(13 * (i % 3) - 13, rows[i / 3]);
        for (int32_t i = 0; i < 15; ++i)
            if (g[i] == '1') p.rect(0xB35900, 13 * (i % 3) - 13 - 3, rows[i / 3] - 3, 6, 6);
    }
    set.put(GameView::DOT_SHAPES_ID, p.build());
}

// ---- Walls ----------------------------------------------------------------------------------------
// Wood, ice, stone and metal for worlds 0..3; tiles 0..2 differ a little,
// 3 and 4 are rounded caps (left and right of a row, top and bottom of a
// column).
void wallTile(Pic& p, int32_t world, int32_t variant, bool column) {
    static const uint32_t body[4] = {0xA86A32, 0xB8E8FF, 0x9A9488, 0x8C98A6};
    static const uint32_t seam[4] = {0x6A3E18, 0x6AB8E0, 0x5E5A50, 0x505A66};
    const uint32_t c = body[world], s = seam[world];
    const bool capFirst = variant == 3, capLast = variant == 4;
    if (capFirst || capLast) {
        p.disc(s, 0, 0, 16).disc(c, 0, 0, 14);
        // The flat half toward the rest of the wall.
        if (column) p.rect(s, -16, capFirst ? 0 : -16, 32, 16).rect(c, -14, capFirst ? 0 : -16, 28, 16);
        else p.rect(s, capFirst ? 0 : -16, -16, 16, 32).rect(c, capFirst ? 0 : -16, -14, 16, 28);
        p.disc(lighter(c, 0.4), -5, -5, 4);
        return;
    }
    p.rect(s, -16, -16, 32, 32).rect(c, column ? -14 : -16, column ? -16 : -14, column ? 28 : 32, column ? 32 : 28);
    switch (world) {
        case 0:  // grain lines
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t o = -8 + 8 * k + (variant - 1) * 2;
                if (column) p.line(s, o, -16, o + variant - 1, 15);
                else p.line(s, -16, o, 15, o + variant - 1);
            }
            break;
        case 1:  // cracks and shine
            p.line(0xFFFFFF, -10 + 4 * variant, -10, -2 + 4 * variant, -2).disc(0xFFFFFF, 6 - 3 * variant, 6, 2);
            break;
        case 2:  // joints of blocks
            if (column) p.line(s, -14, -4 + 4 * variant, 13, -4 + 4 * variant);
            else p.line(s, -4 + 4 * variant, -14, -4 + 4 * variant, 13);
            p.disc(darker(c, 0.85), 5 - 5 * variant, 4, 3, 2);
            break;
        default:  // rivets
            for (int32_t k = -1; k <= 1; k += 2) p.disc(0xD0D8E0, column ? k * 8 : -8 + 8 * variant, column ? -8 + 8 * variant : k * 8, 2);
            break;
    }
}

void addWalls(ContentSet& set) {
    for (int32_t w = 0; w < GameView::WORLDS; ++w)
        for (int32_t a = 0; a < 5; ++a)
            for (bool column : {false, true}) {
                // Hotspot at the top-left corner: the level frame's walls
                // stand half outside the field on every side.
                Pic p = Pic::cornered(32, 32);
                p.frame(1000);
                wallTile(p, w, a, column);
                const auto& ids = column ? GameView::wallColumnIds : GameView::wallRowIds;
                set.put(ids[size_t(w)][size_t(a)], p.build());
            }
}

// ---- World layouts and scenery --------------------------------------------------------------
// Where each entry of a world's layout table puts its sprite's hotspot,
// view pixels. Entries that no scenery uses are (0, 0).
const std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> kLayouts = {
    {0, {{0, 170}, {640, 110}, {0, 300}, {0, 380}, {0, 450}, {150, 90}, {420, 150}, {700, 60}, {0, 540}}},
    {1, {{210, 80}, {600, 130}, {0, 220}, {0, 330}, {0, 420}, {0, 500}, {0, 550}}},
    {2, {{0, 250}, {150, 120}, {0, 300}, {560, 330}, {0, 400}, {120, 520}, {380, 540}, {650, 510},
         {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 520}, {0, 600}, {800, 600}}},
    {3, {{0, 200}, {0, 260}, {0, 330}, {0, 400}, {100, 560}, {260, 570}, {420, 560}, {580, 570}, {720, 565}}},
};

lang::Bytes layoutTable(const std::vector<std::pair<int32_t, int32_t>>& positions) {
    ByteWriter w;
    const int32_t n = int32_t(positions.size());
    for (int32_t p = 0; p < n; ++p) w.u16(2 * n + 5 * p);
    for (auto [x, y] : positions) w.u8(0).s16(x).s16(y);
    return w.take();
}

// A silhouette across the view from its top-left hotspot: a ridge of
// `peaks` rounded hills of height up to h, filled down to `depth`.
lang::Bytes ridge(uint32_t c, int32_t h, int32_t depth, int32_t peaks, int32_t seed, bool pointed = false) {
    Pic p(0, 0, 800, depth);
    p.frame(1000);
    std::vector<std::pair<int32_t, int32_t>> pts{{0, depth}};
    const int32_t steps = peaks * (pointed ? 2 : 6);
    for (int32_t i = 0; i <= steps; ++i) {
        const int32_t x = 800 * i / steps;
        const double phase = 2 * PI * i / (pointed ? 2 : 6) + seed;
        const double v = pointed ? (i % 2 ? 1.0 : 0.15 + 0.1 * ((i + seed) % 3)) : 0.55 + 0.45 * std::sin(phase) * std::cos(phase / 3 + seed);
        pts.emplace_back(x, int32_t(h - h * v));
    }
    pts.emplace_back(800, depth);
    p.poly(c, pts);
    return p.build();
}

lang::Bytes cloud(uint32_t c, int32_t scale) {
    Pic p(6 * scale, 3 * scale, 12 * scale, 6 * scale);
    p.frame(1000).disc(c, -3 * scale, scale / 2, 3 * scale, 2 * scale).disc(c, 2 * scale, scale / 2, 3 * scale, 2 * scale);
    p.disc(c, 0, -scale / 2, 3 * scale, 5 * scale / 2).disc(lighter(c, 0.6), -scale, -scale, 2 * scale, scale);
    return p.build();
}

lang::Bytes sun(uint32_t c, int32_t r) {
    Pic p(r + 12, r + 12, 2 * r + 24, 2 * r + 24);
    p.frame(1000).star(lighter(c, 0.3), 0, 0, r + 12, r - 4, 12).disc(c, 0, 0, r);
    return p.build();
}

// A shape drawn upward from its bottom-centre hotspot.
lang::Bytes standing(const std::vector<std::pair<int32_t, int32_t>>& outline, uint32_t c, int32_t w, int32_t h) {
    Pic p(w / 2, h, w, h);
    p.frame(1000).poly(c, outline);
    return p.build();
}

void addScenery(ContentSet& set) {
    for (const auto& [world, positions] : kLayouts) set.put(GameView::worldLayoutIds[size_t(world)], layoutTable(positions));
    // World 0: meadow. Pale at the back, darker to the front.
    set.put(0x0F0001, ridge(0xB8D8F0, 160, 260, 3, 1));
    set.put(0x0F000E, sun(0xFFE680, 46));
    set.put(0x10000D, ridge(0x9CCF9A, 120, 300, 4, 2));
    set.put(0x110004, ridge(0x5FA860, 70, 220, 10, 3));
    set.put(0x130008, ridge(0x3F8A3E, 80, 150, 3, 4));
    set.put(0x0F0004, cloud(0xFFFFFF, 12));
    {
        Pic ground(0, 0, 800, 60);
        ground.frame(1000).rect(0x6B4A2A, 0, 12, 800, 48).rect(0x4C9A32, 0, 0, 800, 14);
        for (int32_t x = 0; x < 800; x += 40) ground.poly(0x4C9A32, {{x, 14}, {x + 20, 24}, {x + 40, 14}});
        set.put(0x13000E, ground.build());
    }
    // World 1: ice.
    set.put(0x230002, cloud(0xF0F8FF, 10));
    set.put(0x22000C, cloud(0xE0F0FF, 8));
    set.put(0x220000, ridge(0xD8EEFA, 200, 380, 4, 1, true));
    set.put(0x210001, ridge(0xB0DCF2, 120, 270, 6, 2, true));
    set.put(0x200003, ridge(0x88C8EA, 70, 180, 5, 3, true));
    set.put(0x1E0006, ridge(0x68B0DA, 40, 100, 7, 4));
    set.put(0x1D0004, ridge(0xF6FCFF, 40, 50, 5, 5));
    // World 2: desert and stone.
    set.put(0x39001F, ridge(0xF4E2B8, 80, 350, 3, 1));
    set.put(0x3A0003, sun(0xFFF0A0, 40));
    set.put(0x3A0013, ridge(0xD8B070, 90, 300, 2, 2, true));
    set.put(0x3D0007, standing({{-150, 0}, {0, -140}, {150, 0}}, 0xC89A5A, 300, 140));
    set.put(0x3F0001, ridge(0xC49058, 60, 200, 4, 3));
    set.put(0x3F0002, standing({{-8, 0}, {-8, -60}, {-24, -60}, {-24, -36}, {-8, -36}, {-8, -80}, {8, -80}, {8, -48}, {24, -48},
                                {24, -70}, {8, -70}, {8, 0}},
                               0x5E8A3A, 50, 80));
    {
        Pic ground(0, 0, 800, 80);
        ground.frame(1000).rect(0xA0703A, 0, 0, 800, 80).rect(0xB8844A, 0, 0, 800, 8);
        set.put(0x3F0005, ground.build());
    }
    {
        Pic arch(0, 220, 220, 220);
        arch.frame(1000).poly(0x7A5A3A, {{0, 0}, {0, -220}, {160, -200}, {220, -120}, {200, 0}, {150, 0}, {140, -110}, {60, -140}, {50, 0}});
        set.put(0x420003, arch.build());
        Pic stones(200, 120, 200, 120);
        stones.frame(1000).disc(0x6A4E32, -140, -30, 60, 32).disc(0x7E6040, -60, -50, 60, 52).disc(0x5A4028, -20, -20, 30, 20);
        set.put(0x44000C, stones.build());
    }
    // World 3: a metal city.
    auto skyline = [](uint32_t c, int32_t h, int32_t depth, int32_t seed) {
        Pic p(0, 0, 800, depth);
        p.frame(1000);
        for (int32_t x = 0, i = 0; x < 800; ++i) {
            const int32_t w = 30 + (i * 37 + seed * 11) % 50;
            const int32_t top = h - (h * ((i * 53 + seed * 29) % 100)) / 120;
            p.rect(c, x, top, w - 4, depth - top);
            if (i % 3 == 0) p.rect(lighter(c, 0.25), x + 6, top + 8, 6, 6);
            x += w;
        }
        return p.build();
    };
    set.put(0x2B0017, ridge(0xE8E0F0, 60, 400, 2, 1));
    set.put(0x2B001E, skyline(0xB4B4CC, 200, 340, 1));
    set.put(0x2C0004, skyline(0x8A8AA8, 160, 270, 2));
    set.put(0x2D0003, skyline(0x5E5E78, 100, 200, 3));
    const int32_t chimneys[5] = {0x300004, 0x310003, 0x320001, 0x330001, 0x330003};
    for (int32_t i = 0; i < 5; ++i) {
        Pic p(30, 120, 60, 120);
        p.frame(1000).rect(0x3C3C4C, -14, -100 + 10 * i, 28, 100 - 10 * i).rect(0xA04030, -14, -100 + 10 * i, 28, 8);
        p.rect(0x2A2A36, -30, -20, 60, 20);
        set.put(chimneys[i], p.build());
    }

    // The chain of level mode 4: node [0] and link piece [1] per world.
    static const uint32_t nodeColours[4] = {0x8A5A2B, 0x6AB8E0, 0x7A6A50, 0x707888};
    for (int32_t w = 0; w < GameView::WORLDS; ++w) {
        const uint32_t c = nodeColours[w];
        set.put(GameView::worldSpriteIds[size_t(w)][0], Pic(10, 10, 20, 20).frame(1000).disc(darker(c, 0.6), 0, 0, 10).disc(c, 0, 0, 7).build());
        set.put(GameView::worldSpriteIds[size_t(w)][1], Pic(6, 4, 12, 8).frame(1000).rect(darker(c, 0.7), -6, -3, 12, 6).build());
    }
    // The rising shapes of level mode 7: up to three circles, each part
    // (value 0, 1 its place in view pixels, value 2 its diameter in level
    // pixels, so its radius in view pixels) drawn as that circle.
    struct Circle {
        int32_t x, y, d;
    };
    const std::vector<std::pair<int32_t, std::vector<Circle>>> shapes = {
        {0x160008, {{0, 30, 40}, {0, -30, 28}, {0, -70, 18}}},
        {0x180000, {{-30, 0, 30}, {30, 0, 30}}},
        {0x260013, {{0, 0, 48}, {-40, -30, 16}, {40, -30, 16}}},
        {0x460008, {{0, 0, 56}}},
        {0x38000B, {{-24, 0, 24}, {24, 0, 24}, {0, -36, 20}}},
        {0x370021, {{0, 0, 36}, {0, -50, 14}}},
    };
    for (const auto& [id, circles] : shapes) {
        Pic p(100, 120, 200, 200);
        p.frame(1000);
        for (const Circle& c : circles) p.point(c.x, c.y, c.d);
        for (const Circle& c : circles) p.disc(0x5A4A3A, c.x, c.y, c.d).disc(0x8A7A62, c.x - c.d / 4, c.y - c.d / 4, c.d / 2);
        set.put(id, p.build());
    }
}

// ---- Special levels and finales ------------------------------------------------------------------
// Every part of a machine is drawn at one point; the parts are drawn here
// about that point, so each part's own box and hotspot put it in place.
void addMachines(ContentSet& set) {
    auto part = [](int32_t hx, int32_t hy, int32_t w, int32_t h) { return Pic(hx, hy, w, h); };
    // Level mode 8, world 0: a pump tower with sails, a lamp, a pipe, a
    // gauge and smoke. Ids in drawing order: 0x1A001C, 0x540005, 0x540001
    // or 0x540003, 0x51000E, 0x530017, 0x230008.
    set.put(0x1A001C, part(40, 110, 80, 170).frame(1000).poly(0x8A5A2B, {{-28, 60}, {-16, -60}, {16, -60}, {28, 60}}).rect(0x5A3A1A, -30, 54, 60, 6).build());
    {
        Pic sails = part(60, 130, 120, 140);
        for (int32_t f = 0; f < 6; ++f) {
            sails.frame(120).disc(0x5A3A1A, 0, -70, 6);
            for (int32_t k = 0; k < 4; ++k) {
                const double a = PI / 2 * k + f * PI / 12;
                sails.line(0xF0E8D0, 0, -70, int32_t(50 * std::cos(a)), -70 + int32_t(50 * std::sin(a)));
                sails.line(0xF0E8D0, 1, -70, 1 + int32_t(50 * std::cos(a)), -70 + int32_t(50 * std::sin(a)));
            }
        }
        set.put(0x540005, sails.build());
    }
    for (auto [id, lit] : {std::pair{0x540001, 0xFF3030u}, {0x540003, 0x30E040u}}) {
        Pic lamp = part(10, 30, 20, 20);
        for (int32_t f = 0; f < 4; ++f) lamp.frame(200).disc(0x202020, 0, -20, 9).disc(f % 2 ? lighter(lit, 0.4) : lit, 0, -20, 7);
        set.put(id, lamp.build());
    }
    set.put(0x51000E, part(0, 0, 70, 40).frame(1000).rect(0x606A74, 16, 20, 44, 10).rect(0x404A54, 56, 16, 10, 24).build());
    {
        Pic gauge = part(12, 0, 24, 40);
        for (int32_t f = 0; f < 6; ++f) {
            const double a = -PI * 3 / 4 + f * PI / 4;
            gauge.frame(150).disc(0xF0F0F0, 0, 20, 10).line(0xC02020, 0, 20, int32_t(8 * std::cos(a)), 20 + int32_t(8 * std::sin(a)));
        }
        set.put(0x530017, gauge.build());
    }
    {
        Pic smoke = part(0, 100, 60, 60);
        for (int32_t f = 0; f < 6; ++f) smoke.frame(150).disc(mix(0xFFFFFF, 0xA0A0A0, f / 6.0), 20 + 2 * f, -70 - 4 * f, 6 + f);
        set.put(0x230008, smoke.build());
    }

    // Level mode 10, world 1: an ice crane. 0x4C0038 the base (its height
    // places the machine), 0x4F000C the wheel, 0x500004 the arm, the top
    // 0x510006 (active) or 0x4F0005.
    set.put(0x4C0038, part(40, 40, 80, 80).frame(1000).rect(0x4A6A8A, -36, 10, 72, 30).rect(0x6A8AAA, -20, -40, 40, 52).build());
    {
        Pic wheel = part(16, 16, 32, 32);
        for (int32_t f = 0; f < 6; ++f) {
            wheel.frame(120).ring(0xD0E8F8, 0, 0, 14, 3, 16);
            const double a = f * PI / 6;
            wheel.line(0xD0E8F8, int32_t(-12 * std::cos(a)), int32_t(-12 * std::sin(a)), int32_t(12 * std::cos(a)), int32_t(12 * std::sin(a)));
        }
        set.put(0x4F000C, wheel.build());
    }
    set.put(0x500004, part(10, 60, 90, 70).frame(1000).rect(0x8AA8C8, -6, -60, 80, 8).rect(0x8AA8C8, 66, -52, 4, 30).build());
    for (auto [id, c] : {std::pair{0x510006, 0xFFE040u}, {0x4F0005, 0x8090A0u}}) {
        Pic top = part(14, 70, 28, 28);
        for (int32_t f = 0; f < 4; ++f) top.frame(150).star(f % 2 && id == 0x510006 ? 0xFFFFFF : c, 0, -58, 12, 5, 6, f * 0.25);
        set.put(id, top.build());
    }

    // Level mode 12, world 3: a metal drop-in machine. 0x490007 the frame,
    // 0x460024 the body (its height places the drop-in), 0x4B0002 the
    // pipes, 0x4F0008 the turning fan, the top 0x490006 (active) or
    // 0x460006.
    set.put(0x490007, part(60, 60, 120, 120).frame(1000).outline(0x303844, -56, -56, 112, 112).outline(0x303844, -55, -55, 110, 110).build());
    set.put(0x460024, part(40, 40, 80, 80).frame(1000).rect(0x707C8C, -40, -40, 80, 80).rect(0x8A96A6, -36, -36, 72, 8).build());
    set.put(0x4B0002, part(60, 10, 120, 20).frame(1000).rect(0x505A66, -60, -6, 20, 12).rect(0x505A66, 40, -6, 20, 12).build());
    {
        Pic fan = part(20, 20, 40, 40);
        for (int32_t f = 0; f < 6; ++f) {
            fan.frame(100).disc(0x303844, 0, 0, 18);
            for (int32_t k = 0; k < 3; ++k) fan.wedge(0xC0C8D4, 0, 0, 16, f * PI / 9 + 2 * PI * k / 3, f * PI / 9 + 2 * PI * k / 3 + 0.6);
        }
        set.put(0x4F0008, fan.build());
    }
    for (auto [id, c] : {std::pair{0x490006, 0xFF6030u}, {0x460006, 0x606A78u}}) {
        Pic top = part(16, 64, 32, 24);
        for (int32_t f = 0; f < 4; ++f) top.frame(150).rect(c, -16, -64 + (id == 0x490006 ? f % 2 : 0), 32, 16).rect(0x202020, -16, -48, 32, 4);
        set.put(id, top.build());
    }

    // Level mode 9, world 2: markers over big bubbles. The base's width is
    // the marker half-width.
    {
        Pic base(BIG + 6, BIG + 6, BIG + 6, 2 * BIG + 12);
        base.frame(1000).ring(0xFFF0C0, 0, 0, BIG + 5, 2);
        set.put(0x450012, base.build());
        set.put(0x550007, Pic(8, BIG + 14, 16, 16).frame(1000).poly(0x40C0FF, {{0, -BIG - 14}, {6, -BIG - 6}, {-6, -BIG - 6}}).build());
        set.put(0x550001, Pic(8, BIG + 14, 16, 16).frame(1000).poly(0xFF8040, {{0, -BIG - 6}, {6, -BIG - 14}, {-6, -BIG - 14}}).build());
        for (auto [id, c] : {std::pair{0x45000D, 0xFFFF60u}, {0x450011, 0xFF60FFu}}) {
            Pic hl(BIG + 10, BIG + 10, 2 * BIG + 20, 2 * BIG + 20);
            for (int32_t f = 0; f < 6; ++f) hl.frame(100).ring(f % 2 ? lighter(c, 0.5) : c, 0, 0, BIG + 4 + f, 2);
            set.put(id, hl.build());
        }
    }

    // Finales: animation 0 falls down the screen (a figure), animation 1
    // stands on the bottom edge (a trophy shared by every world).
    static const std::pair<int32_t, uint32_t> falling[4] = {{0x39001B, 0xFFB040}, {0x570001, 0x60D0FF}, {0x560002, 0xA0FF80}, {0x570004, 0xFF80C0}};
    for (auto [id, c] : falling) {
        Pic p(30, 30, 60, 60);
        for (int32_t f = 0; f < 8; ++f) {
            p.frame(100).star(c, 0, 0, 28, 12, 5, f * PI / 20).disc(0xFFFFFF, -6, -6, 4).disc(0x202020, -6, -6, 2).disc(0xFFFFFF, 6, -6, 4).disc(0x202020, 6, -6, 2);
            p.disc(0x803020, 0, 6 + f % 2, 5, 3);
        }
        set.put(id, p.build());
    }
    {
        Pic cup(40, 100, 80, 100);
        for (int32_t f = 0; f < 8; ++f) {
            cup.frame(100).rect(0x8A6A20, -26, -14, 52, 14).rect(0xD8A830, -8, -40, 16, 26);
            cup.poly(0xF0C840, {{-34, -96}, {34, -96}, {24, -50}, {0, -40}, {-24, -50}});
            cup.star(0xFFFFFF, -20 + 5 * f, -80 + (f % 3) * 6, 6, 2, 4);
        }
        set.put(0x390011, cup.build());
    }
}

// ---- The intro's figures -------------------------------------------------------------------------
// Five round creatures with eyes, standing on their bottom-centre hotspot,
// each animation a pose: idle (bobbing), waving, crouched, jumping, and the
// cheer of the centre figure (played once). The sky disc behind the story
// is animation 1. The falling figures (animations 7 to 10) are the finales'.
void creature(Pic& p, uint32_t c, int32_t lift, int32_t arm, bool cheer) {
    const int32_t cy = -34 - lift;
    p.disc(darker(c, 0.6), 0, -2, 26, 6);
    p.disc(darker(c, 0.75), 0, cy, 30, 28);
    p.disc(c, 0, cy - 2, 27, 25);
    p.disc(lighter(c, 0.45), -9, cy - 12, 10, 7);
    for (int32_t side : {-1, 1}) {
        p.disc(0xFFFFFF, side * 10, cy - 4, 7);
        p.disc(0x202020, side * 10 + 1, cy - 3, 3);
        const int32_t ay = cheer ? cy - 34 : cy + 4 - (side == 1 ? arm : 0);
        p.line(darker(c, 0.5), side * 26, cy + 4, side * 38, ay);
        p.disc(darker(c, 0.8), side * 38, ay, 5);
    }
    p.disc(0x803020, 0, cy + 10, cheer ? 8 : 6, cheer ? 6 : 3);
}

void addStoryFigures(ContentSet& set) {
    struct Pose {
        int32_t id;
        uint32_t colour;
        int32_t frames;
    };
    // 0 the hero idle, 3 a friend idle, 4 a friend waving, 5 the jump.
    for (const Pose& pose : {Pose{0x390013, 0xF06040, 6}, {0x390014, 0x50A0F0, 6}, {0x390019, 0x70D060, 6},
                             {0x39001E, 0xE0C040, 8}}) {
        Pic p(44, 110, 88, 116);
        for (int32_t f = 0; f < pose.frames; ++f) {
            p.frame(120);
            const int32_t lift = pose.id == 0x39001E ? int32_t(std::lround(24 * std::sin(PI * f / pose.frames))) : f % 2;
            creature(p, pose.colour, lift, pose.id == 0x390019 ? 6 * (f % 3) : 0, false);
        }
        set.put(pose.id, p.build());
    }
    // 6 the cheer, played once: the figure jumps with its arms up.
    {
        Pic p(44, 130, 88, 136);
        for (int32_t f = 0; f < 6; ++f) creature(p.frame(140), 0xC070E0, 4 * f, 0, true);
        set.put(0x390015, p.build());
    }
    // 1 the sky disc behind the story: rings of lighter blue.
    {
        Pic p(300, 300, 600, 600);
        p.frame(1000);
        for (int32_t k = 0; k < 6; ++k) p.disc(mix(0x3C8CD8, 0xB8E4FA, k / 5.0), 0, 0, 300 - 50 * k);
        set.put(0x390006, p.build());
    }
}

// ---- Menu images ----------------------------------------------------------------------------------
void addMenuImages(ContentSet& set) {
    const auto& o = GameView::overlayIds;
    // 0..3 the arrows (left plain and lit, right plain and lit); the plain
    // width is the overlay's step for the arrows.
    for (int32_t a = 0; a < 4; ++a) {
        const bool right = a >= 2, lit = a % 2 == 1;
        const int32_t s = right ? 1 : -1;
        Pic p(24, 30, 48, 60);
        p.frame(1000).poly(lit ? 0xFFE040 : 0xC89020, {{s * 22, 0}, {-s * 14, -28}, {-s * 14, 28}});
        p.poly(lit ? 0xFFFFFF : 0xFFD060, {{s * 12, 0}, {-s * 8, -16}, {-s * 8, 16}});
        set.put(o[size_t(a)], p.build());
    }
    // 4 the lock, blinking once a second in the painter.
    set.put(o[4], Pic(18, 22, 36, 44).frame(1000).ring(0x808890, 0, -8, 11, 4, 16).rect(0xC8A040, -16, -4, 32, 24).disc(0x302010, 0, 6, 4).build());
    // 5 the open cell, 6 the completed cell, 7 the selection frame.
    set.put(o[5], Pic(30, 30, 60, 60).frame(1000).rect(0x5C8FD0, -28, -28, 56, 56).rect(0x8CB8F0, -28, -28, 56, 6).build());
    set.put(o[6], Pic(30, 30, 60, 60).frame(1000).rect(0x3CA84A, -28, -28, 56, 56).rect(0x8CE090, -28, -28, 56, 6).build());
    {
        Pic sel(32, 32, 64, 64);
        for (int32_t f = 0; f < 4; ++f) {
            const uint32_t c = f % 2 ? 0xFFFFFF : 0xFFE040;
            sel.frame(200).outline(c, -32, -32, 63, 63).outline(c, -31, -31, 61, 61).outline(c, -30, -30, 59, 59);
        }
        set.put(o[7], sel.build());
    }
    // 8..11 the extra marks (4th and 7th cells, then the world's last),
    // open and completed; 12 the rating mark.
    set.put(o[8], Pic(30, 30, 60, 60).frame(1000).disc(0xFFFFFF, 20, -20, 6).build());
    set.put(o[9], Pic(30, 30, 60, 60).frame(1000).disc(0xFFE040, 20, -20, 7).disc(0xFFFFFF, 20, -20, 3).build());
    set.put(o[10], Pic(30, 30, 60, 60).frame(1000).star(0xFFFFFF, 20, -20, 9, 4).build());
    set.put(o[11], Pic(30, 30, 60, 60).frame(1000).star(0xFFE040, 20, -20, 10, 4).build());
    set.put(o[12], Pic(9, 9, 18, 18).frame(1000).star(0xFFD020, 0, 0, 9, 4).build());

    // Level numbers: frame 0 the separator, frame k the digit k (1..9), on
    // a light (animation 0) or a dark cell (animation 1).
    static const char* digits[10] = {"000010000010000", "010110010010111", "111001111100111", "111001111001111",
                                     "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                     "111101111101111", "111101111001111"};
    for (size_t a = 0; a < GameView::levelNumberIds.size(); ++a) {
        Pic p(6, 8, 12, 16);
        const uint32_t ink = a == 0 ? 0xFFFFFF : 0xFFF080;
        for (const char* d : digits) {
            p.frame(1000);
            for (int32_t i = 0; i < 15; ++i)
                if (d[i] == '1') p.rect(ink, -6 + 4 * (i % 3), -8 + 3 * (i / 3) + (i / 3 > 1 ? 1 : 0), 4, 3);
        }
        set.put(GameView::levelNumberIds[a], p.build());
    }
    set.put(GameView::MENU_BADGE_ID, rainbowBubble(BIG));
}

// ---- The island of the 3-D menu backdrop -----------------------------------------------------
// Kinds 1..8 standing on the projected point (bottom-centre hotspots): a
// palm, a bush, a rock, a flowering shrub, a gull, a hut, a shore rock with
// its foam, a fir.
void addBackdropSprites(ContentSet& set) {
    const auto& ids = GameView::backdropSpriteIds;
    {
        Pic palm(20, 44, 40, 46);
        for (int32_t f = 0; f < 2; ++f) {
            palm.frame(400).rect(0x8A5A2A, -2, -30, 4, 30).rect(0x6A4220, 0, -30, 2, 30);
            const int32_t sway = f == 0 ? 0 : 2;
            palm.wedge(0x2E9A3A, sway, -30, 18, PI * 1.05, PI * 1.45).wedge(0x3CB84A, sway, -30, 18, PI * 1.55, PI * 1.95);
            palm.wedge(0x2E9A3A, sway, -30, 14, PI * 1.30, PI * 1.70).disc(0x7A4A1A, 0, -29, 3);
        }
        set.put(ids[0], palm.build());
    }
    set.put(ids[1], Pic(12, 16, 24, 18).frame(1000).disc(0x2F8A36, 0, -7, 11, 7).disc(0x46B04C, -3, -9, 6, 4).disc(0x6AD06A, -5, -11, 2).build());
    set.put(ids[2], Pic(10, 12, 20, 13).frame(1000).disc(0x8A8A8A, 0, -5, 9, 5).disc(0xB4B4B4, -2, -7, 5, 3).build());
    {
        Pic shrub(11, 18, 22, 19);
        shrub.frame(1000).disc(0x3A9440, 0, -8, 10, 8);
        for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-5, -12}, {3, -14}, {5, -7}, {-2, -5}}) shrub.disc(0xFF6FA0, x, y, 2).disc(0xFFF080, x, y, 1);
        set.put(ids[3], shrub.build());
    }
    {
        Pic gull(10, 6, 20, 8);
        for (int32_t f = 0; f < 2; ++f) {
            gull.frame(300);
            const int32_t lift = f == 0 ? -4 : -1;
            gull.line(0xFFFFFF, -9, lift, -1, -1).line(0xFFFFFF, -1, -1, 0, -2).line(0xFFFFFF, 0, -2, 9, lift);
        }
        set.put(ids[4], gull.build());
    }
    {
        Pic hut(16, 26, 32, 27);
        hut.frame(1000).rect(0xC08A4A, -11, -13, 22, 13).rect(0x6A3A1A, -3, -9, 6, 9).poly(0xD8B050, {{-15, -12}, {0, -25}, {15, -12}});
        set.put(ids[5], hut.build());
    }
    {
        Pic shore(14, 10, 28, 12);
        for (int32_t f = 0; f < 3; ++f)
            shore.frame(350).disc(0xFFFFFF, 0, -3, 13 - f, 3).disc(0x7A7A84, 0, -5, 7, 5).disc(0xA8A8B4, -2, -7, 3, 2);
        set.put(ids[6], shore.build());
    }
    {
        Pic fir(9, 30, 18, 31);
        fir.frame(1000).rect(0x6A4220, -1, -5, 3, 5).poly(0x1F6E34, {{-9, -5}, {0, -20}, {9, -5}}).poly(0x2A8A40, {{-7, -13}, {0, -29}, {7, -13}});
        set.put(ids[7], fir.build());
    }
}

// ---- Common images --------------------------------------------------------------------------------
void addCommonImages(ContentSet& set) {
    // The HUD frame: 16-pixel pieces, top-left hotspots: 0 top-left corner,
    // 1 top edge, 2 top-right, 3 right edge, 4 bottom-right, 5 bottom edge,
    // 6 bottom-left, 7 left edge; 8 and 13 the menu panel's dots; 9..12
    // corner studs.
    constexpr uint32_t rim = 0x8A5A10, edge = 0xD8A030, light = 0xFFE080;
    const auto& h = GameView::hudIds;
    auto corner = [&](int32_t cx, int32_t cy) {
        Pic p(0, 0, 16, 16);
        p.frame(1000).disc(rim, cx, cy, 8).disc(edge, cx, cy, 6).disc(light, cx - 2, cy - 2, 2);
        return p.build();
    };
    set.put(h[0], corner(8, 8));
    set.put(h[2], corner(7, 8));
    set.put(h[4], corner(7, 7));
    set.put(h[6], corner(8, 7));
    set.put(h[1], Pic(0, 0, 16, 16).frame(1000).rect(rim, 0, 2, 16, 12).rect(edge, 0, 4, 16, 8).rect(light, 0, 5, 16, 2).build());
    set.put(h[5], Pic(0, 0, 16, 16).frame(1000).rect(rim, 0, 2, 16, 12).rect(edge, 0, 4, 16, 8).rect(light, 0, 5, 16, 2).build());
    set.put(h[3], Pic(0, 0, 16, 16).frame(1000).rect(rim, 2, 0, 12, 16).rect(edge, 4, 0, 8, 16).rect(light, 5, 0, 2, 16).build());
    set.put(h[7], Pic(0, 0, 16, 16).frame(1000).rect(rim, 2, 0, 12, 16).rect(edge, 4, 0, 8, 16).rect(light, 5, 0, 2, 16).build());
    {
        Pic outer(5, 5, 10, 10), inner(4, 4, 8, 8);
        for (int32_t f = 0; f < 4; ++f) {
            outer.frame(150).disc(f % 2 ? 0xFFFFFF : light, 0, 0, 5 - f % 2);
            inner.frame(150).disc(f % 2 ? light : 0xFFFFFF, 0, 0, 3 + f % 2);
        }
        set.put(h[8], outer.build());
        set.put(h[13], inner.build());
    }
    for (size_t i = 9; i <= 12; ++i) set.put(h[i], Pic(4, 4, 8, 8).frame(1000).disc(rim, 0, 0, 4).disc(light, -1, -1, 2).build());

    // The border strip of the menu screens: 0..2 along the top (top-left
    // hotspots), 3..5 along the bottom (bottom hotspots, 5 at its right).
    const auto& b = GameView::borderIds;
    constexpr uint32_t wood = 0x9A6430, dark = 0x5A3A18;
    set.put(b[0], Pic(0, 0, 40, 24).frame(1000).rect(dark, 0, 0, 40, 24).rect(wood, 0, 0, 36, 20).disc(light, 14, 10, 6).build());
    set.put(b[1], Pic(0, 0, 32, 16).frame(1000).rect(dark, 0, 0, 32, 16).rect(wood, 0, 0, 32, 12).rect(edge, 0, 4, 32, 2).build());
    set.put(b[2], Pic(0, 0, 40, 24).frame(1000).rect(dark, 0, 0, 40, 24).rect(wood, 4, 0, 36, 20).disc(light, 26, 10, 6).build());
    set.put(b[3], Pic(0, 24, 40, 24).frame(1000).rect(dark, 0, -24, 40, 24).rect(wood, 0, -20, 36, 20).disc(light, 14, -10, 6).build());
    set.put(b[4], Pic(0, 16, 32, 16).frame(1000).rect(dark, 0, -16, 32, 16).rect(wood, 0, -12, 32, 12).rect(edge, 0, -6, 32, 2).build());
    set.put(b[5], Pic(40, 24, 40, 24).frame(1000).rect(dark, -40, -24, 40, 24).rect(wood, -36, -20, 36, 20).disc(light, -14, -10, 6).build());

    // The flat backdrop's tile: a row of waves, top-left hotspot.
    {
        Pic strip(0, 0, 64, 32);
        strip.frame(1000).disc(0x9ADCF4, 16, 24, 18, 10).disc(0xB9F0FD, 48, 26, 18, 9).disc(0xFFFFFF, 16, 18, 6, 2);
        set.put(GameView::BACKDROP_STRIP_ID, strip.build());
    }
    // The loading bar: 0 empty, 1 full, top-left hotspots.
    set.put(GameView::loadingBarIds[0], Pic(0, 0, 400, 24).frame(1000).rect(0x730F22, 0, 0, 400, 24).rect(0xFFFFFF, 2, 2, 396, 20).build());
    set.put(GameView::loadingBarIds[1], Pic(0, 0, 400, 24).frame(1000).rect(0x730F22, 0, 0, 400, 24).rect(0xFC3754, 2, 2, 396, 20).rect(0xFF8A9A, 2, 4, 396, 4).build());
    // Title panel and text box: left cap, middle tile, right cap.
    auto panel = [&](const std::array<int32_t, 3>& ids, uint32_t fill, uint32_t frameColour, int32_t height) {
        set.put(ids[0], Pic(0, 0, 12, height).frame(1000).rect(frameColour, 0, 0, 12, height).rect(fill, 4, 4, 8, height - 8).build());
        set.put(ids[1], Pic(0, 0, 32, height).frame(1000).rect(frameColour, 0, 0, 32, height).rect(fill, 0, 4, 32, height - 8).build());
        set.put(ids[2], Pic(0, 0, 12, height).frame(1000).rect(frameColour, 0, 0, 12, height).rect(fill, 0, 4, 8, height - 8).build());
    };
    panel(GameView::titlePanelIds, 0xFC3754, 0x730F22, 40);
    panel(GameView::textBoxIds, 0xEFEF63, 0x8A5A10, 32);
    // Ratings 0, 1, 2: one, two or three stars, twinkling.
    for (int32_t r = 0; r < 3; ++r) {
        Pic p(45, 16, 90, 32);
        for (int32_t f = 0; f < 4; ++f) {
            p.frame(200);
            for (int32_t s = 0; s <= r; ++s) p.star(s == f % (r + 1) ? 0xFFFFFF : 0xFFD020, (s - r / 2) * 30 - (r % 2) * 15, 0, 15, 6);
        }
        set.put(GameView::ratingIds[size_t(r)], p.build());
    }
    // The results list's picture: a row of the six bubbles.
    {
        Pic p(120, 20, 240, 40);
        p.frame(1000);
        for (int32_t c = 1; c <= 6; ++c) shadedBubble(p, -100 + 40 * (c - 1), 0, 16, bubbleColour(c));
        set.put(GameView::RESULTS_PICTURE_ID, p.build());
    }
}

// Every image id of the view's store, menu images and common images, and
// for each the frames that its painters need of an animation (0 any).
std::vector<std::pair<int32_t, int32_t>> viewImageIds() {
    std::vector<std::pair<int32_t, int32_t>> out;
    auto add = [&](std::span<const int32_t> ids, int32_t frames = 0) {
        for (int32_t id : ids)
            if (id != -1) out.emplace_back(id, frames);
    };
    for (const auto& row : GameView::worldShapeIds) add(row);
    for (const auto& row : GameView::worldSpriteIds) add(row);
    for (const auto& row : GameView::worldSceneryTable)
        for (const view::SceneryEntry& e : row) out.emplace_back(e.imageId, 0);
    add(GameView::orbSpriteIds);
    add(GameView::menuIconIds);
    add(GameView::colourSevenIds);
    add(GameView::stageZeroSetIds);
    add(GameView::stunnedOverlayIds);
    add(std::span(GameView::shotSpriteIds).first(1));
    add(std::span(GameView::shotSpriteIds).last(1), 15);
    add(std::array{GameView::DOT_SHAPES_ID}, 11);
    add(GameView::mode8SpriteIds);
    add(GameView::mode8FinaleIds);
    add(GameView::mode10SpriteIds);
    add(std::array{GameView::MODE10_LINK_ID});
    add(GameView::mode10FinaleIds);
    add(GameView::mode9TrackerIds);
    add(GameView::mode9SpriteIds);
    add(GameView::mode9FinaleIds);
    add(GameView::mode12SpriteIds);
    add(GameView::mode12FinaleIds);
    add(GameView::launcherIds);
    add(std::array{GameView::FAIL_CUE_ID, GameView::BOMB_OVERLAY_ID, GameView::GUIDE_DOT_ID, GameView::DANGER_DOT_ID,
                   GameView::FLIGHT_OVERLAY_ID});
    add(GameView::pointerHintIds, 2);
    add(GameView::aimDotIds);
    for (const auto& row : GameView::wallRowIds) add(row);
    for (const auto& row : GameView::wallColumnIds) add(row);
    add(GameView::sparkIds);
    add(GameView::colourIconIds);
    add(GameView::effectIds);
    add(GameView::ambientIds);
    add(GameView::shardIds);
    add(GameView::specialBubbleIds);
    add(std::array{GameView::LINK_SPRITE_ID, GameView::CARRIER_ID, GameView::BEAM_ID, GameView::MENU_BADGE_ID});
    add(GameView::bubbleIds);
    add(GameView::bannerIds);
    add(GameView::overlayIds);
    add(std::span(GameView::levelNumberIds).first(1), 10);
    add(std::span(GameView::levelNumberIds).last(1), 10);
    add(GameView::hudIds);
    add(GameView::borderIds);
    add(GameView::loadingBarIds);
    add(GameView::titlePanelIds);
    add(GameView::textBoxIds);
    add(GameView::ratingIds);
    add(std::array{GameView::BACKDROP_STRIP_ID, GameView::RESULTS_PICTURE_ID});
    add(GameView::backdropSpriteIds);
    return out;
}

}  // namespace

void addViewImages(ContentSet& set) {
    addBubbles(set);
    addLauncher(set);
    addPowerUps(set);
    addEffects(set);
    addDotShapes(set);
    addWalls(set);
    addScenery(set);
    addMachines(set);
    addStoryFigures(set);
    addMenuImages(set);
    addCommonImages(set);
    addBackdropSprites(set);
    for (const auto& [id, frames] : viewImageIds()) {
        (void)frames;
        if (!set.hasResource(id)) fail("no picture for view image " + std::to_string(id));
    }
}

void checkViewImages() {
    using kit::ImageFactory;
    for (const auto& [id, frames] : viewImageIds()) {
        const kit::Sprite sprite = ImageFactory::loadImage(id, true);
        const auto& a = *sprite;
        if (a[4] < std::max(frames, 1)) fail("view image " + std::to_string(id) + " has " + std::to_string(a[4]) + " frames");
        // Drawn with primitives only: no frame-table slot.
        for (int32_t f = 0; f < a[4]; ++f) {
            const int32_t start = a[size_t(5 + 2 * f)] & 0x7FFF;
            size_t p = size_t(start) + 1 + 5 * size_t(a[size_t(start)]);
            const int32_t prims = a[p++];
            for (int32_t i = 0; i < prims; ++i) {
                if (a[p] == 1) fail("view image " + std::to_string(id) + " uses an image part");
                p += a[p] == 6 ? 4 + 2 * size_t(a[p + 3]) : 7;
            }
        }
    }
    if ((*ImageFactory::loadImage(GameView::LINK_SPRITE_ID, true))[2] <= 0) fail("the link sprite has no width");
    // The dot shapes: 11 frames of points.
    kit::AnimationPlayer dots(kit::AnimationSet{ImageFactory::loadImage(GameView::DOT_SHAPES_ID, true)}, true);
    for (int32_t s = 0; s < 11; ++s) {
        dots.setFrame(s);
        if ((*dots.current)[size_t(dots.frameStart)] <= 0) fail("dot shape " + std::to_string(s) + " has no points");
    }
    // Every scenery position a world uses lies in its layout table.
    for (int32_t w = 0; w < GameView::WORLDS; ++w) {
        const auto table = kit::ToolkitCanvas::getResource(GameView::worldLayoutIds[size_t(w)]);
        for (const view::SceneryEntry& e : GameView::worldSceneryTable[size_t(w)]) {
            const size_t at = 2 * size_t(e.position);
            if (at + 1 >= table->size()) fail("layout of world " + std::to_string(w) + " lacks entry " + std::to_string(e.position));
            const size_t offset = size_t((*table)[at]) << 8 | (*table)[at + 1];
            if (offset + 4 >= table->size()) fail("layout of world " + std::to_string(w) + " entry " + std::to_string(e.position) + " points outside");
        }
    }
}

}  // namespace content
