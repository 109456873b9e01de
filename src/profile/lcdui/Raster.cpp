/*
 * Turns drawing calls in translated coordinates into writes on the target's pixel rows. A shape or
 * picture call adds the origin in 64 bits, cuts its work to the clip, and reaches pixels through
 * fillDevice for rectangles and spans, through plot for outlines, or through its own loop over
 * row(). The clip must stay inside the target, because these loops make no other bounds test on
 * columns. Filled curves take their row edges from ellipseLeft and outlines from ringLeft, while
 * translucent picture pixels go to blendPixel, blendRow or blendRows.
 */
#include "profile/lcdui/Raster.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "profile/lcdui/OutlineFont.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lcdui {
namespace {

using i128 = __int128;

// n pixels of colour c from p: unaligned up to the first 16-byte boundary,
// then whole cache lines of aligned stores, then the rest.
inline void fillRow(uint32_t* p, int64_t n, uint32_t c) {
#if defined(__SSE2__)
    // Below 8 pixels the plain loop does the work. From 8 up, at least 5 remain after the lead of
    // 0 to 3, so the overlapping store at the end cannot reach back before the start of the row.
    if (n >= 8) {
        const __m128i v = _mm_set1_epi32(int(c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        // Pixels up to the next 16-byte boundary, already covered by the unaligned store above. An
        // address ending in 4 gives 12 / 4 = 3.
        const int64_t lead = int64_t((16 - (reinterpret_cast<uintptr_t>(p) & 15)) & 15) / 4;
        p += lead;
        n -= lead;
        for (; n >= 16; n -= 16, p += 16) {
            _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
            _mm_store_si128(reinterpret_cast<__m128i*>(p + 4), v);
            _mm_store_si128(reinterpret_cast<__m128i*>(p + 8), v);
            _mm_store_si128(reinterpret_cast<__m128i*>(p + 12), v);
        }
        for (; n >= 4; n -= 4, p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
        // The last partial vector overlaps pixels already filled.
        if (n > 0) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), v);
        return;
    }
#endif
    for (; n > 0; --n) *p++ = c;
}

constexpr int64_t floorDiv(i128 a, int64_t b) {
    i128 q = a / b;
    // Division truncates towards zero, so an inexact quotient of mixed signs is one too high: -7 /
    // 4 gives -1 and becomes -2.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return int64_t(q);
}

// The outline of the ellipse through the pixel centres 0..W by 0..H: on row
// r, its left pixel (the one nearest the curve; the right one is W - left).
// The same with W and H swapped gives, for column i, its top pixel.
int64_t ringLeft(int64_t W, int64_t H, int64_t r) {
    // A ring without width or height is a straight line, whose near pixel is 0. This also keeps H
    // = 0 out of the division below.
    if (W <= 0 || H <= 0) return 0;
    const int64_t dy2 = 2 * r - H;  // doubled coordinates; half-axes W and H
    const long double half = static_cast<long double>(W) *
                             std::sqrt(static_cast<long double>(i128(H) * H - i128(dy2) * dy2)) /
                             static_cast<long double>(H);
    // Rounds the curve's position to the nearest pixel, halves up. For W = H = 10 and r = 2, dy2
    // is -6 and half is 8, so left = floor(3 / 2) = 1 and the right pixel is 9.
    const int64_t left = int64_t(std::floor((static_cast<long double>(W) - half + 1) / 2));
    // Keeps rounding from moving the left pixel past the middle or out of the box.
    return std::clamp<int64_t>(left, 0, W / 2);
}

// [a0, a1) intersected with [b0, b1).
inline void narrow(int64_t& a0, int64_t& a1, int64_t b0, int64_t b1) {
    a0 = std::max(a0, b0);
    a1 = std::min(a1, b1);
}

// Calls plot(i, r) for the pixels of the ring through pixel centres 0..W by
// 0..H that lie on rows [r0, r1) or columns [c0, c1): sampled row by row
// (steep parts) and column by column (flat parts), so the ring is gap-free.
template <class Plot>
void ring(int64_t W, int64_t H, int64_t r0, int64_t r1, int64_t c0, int64_t c1, Plot&& plot) {
    // The ring has H + 1 rows and W + 1 columns, because it runs through pixel centres at both
    // ends. Callers pass the clip as the window, so the loops are bounded by the visible part
    // however large the ring is.
    narrow(r0, r1, 0, H + 1);
    narrow(c0, c1, 0, W + 1);
    for (int64_t r = r0; r < r1; ++r) {
        const int64_t l = ringLeft(W, H, r);
        plot(l, r);
        plot(W - l, r);
    }
    // Columns repeat some pixels the rows have already given. That is harmless with an opaque
    // colour, but plot must tolerate duplicates, and also positions outside the window, since each
    // pass limits one axis only.
    for (int64_t i = c0; i < c1; ++i) {
        const int64_t t = ringLeft(H, W, i);
        plot(i, t);
        plot(i, H - t);
    }
}

// Whether the direction (dy up, dx right) lies in the arc from start over
// extent degrees.
bool inSector(double dy, double dx, double start, double extent) {
    double d = std::atan2(dy, dx) * (180.0 / M_PI) - start;
    // fmod keeps the sign of its argument, hence the correction below. With start 350 and extent
    // 20, direction 5 gives -345, then 15, which is inside. Both ends of the arc are included.
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    return d <= extent;
}

// Normalised arc: extent in [0, 360), start in [0, 360); false when the arc
// covers the whole ellipse.
bool normaliseArc(int startAngle, int arcAngle, double& start, double& extent) {
    int64_t s = startAngle, a = arcAngle;
    // A negative extent is turned into a positive one from the other end: start 10 with -90
    // becomes start 280 with 90. The 64-bit copies let the smallest int be negated.
    if (a < 0) {
        s += a;
        a = -a;
    }
    // start and extent are left untouched here, so the caller must treat the arc as full and not
    // read them.
    if (a >= 360) return false;
    s %= 360;
    if (s < 0) s += 360;
    start = double(s);
    extent = double(a);
    return true;
}

}  // namespace

int64_t ellipseLeft(int64_t w, int64_t h, int64_t row) {
    // Rows outside the box count as empty. The bound on row also keeps dy2 within h - 1 of zero,
    // so the term under the root stays positive.
    if (w <= 0 || h <= 0 || row < 0 || row >= h) return w;
    // Doubled coordinates: pixel centres are odd offsets from the centre and
    // the half-axes are w and h, so the test is exact in integers.
    const int64_t dy2 = 2 * row + 1 - h;
    if (w < (1 << 15) && h < (1 << 15)) {
        // Everything fits 64 bits and a double's 53.
        const int64_t hh = h * h, n = w * w * (hh - dy2 * dy2);
        // t is the largest whole number with t * t * h * h <= n, the doubled half-chord of the
        // row. The floating-point root is just a first guess, and the two loops settle it in
        // integers.
        int64_t t = int64_t(std::sqrt(double(n)) / double(h));
        while (t > 0 && t * t * hh > n) --t;
        while ((t + 1) * (t + 1) * hh <= n) ++t;
        if (t >= w - 1) return 0;
        // Column i is inside when |2i + 1 - w| <= t, and (w - t) / 2 is the first such i. For w =
        // h = 4 and row 0, dy2 = -3, n = 112 and t = 2, so left is 1 and the span is [1, 3).
        const int64_t left = (w - t) / 2;
        // With an even w and t = 0 no centre lies inside, and left would be w / 2, so the row is
        // reported as empty. An odd w keeps its middle pixel.
        return 2 * left >= w ? w : left;
    }
    // The same steps in 128 bits. For sizes in the int range the product stays below 2^124.
    const i128 hh = i128(h) * h;
    const i128 n = i128(w) * w * (hh - i128(dy2) * dy2);
    if (n < 0) return w;
    int64_t t = int64_t(std::sqrt(static_cast<long double>(n)) / static_cast<long double>(h));
    while (t > 0 && i128(t) * t * hh > n) --t;
    while (i128(t + 1) * (t + 1) * hh <= n) ++t;
    if (t >= w - 1) return 0;
    const int64_t left = (w - t) / 2;
    return 2 * left >= w ? w : left;
}

void readRegion(const host::HostImage& src, int64_t x, int64_t y, int w, int h, int32_t* out, int64_t scan) {
    // The columns of src that the region really covers. With x = -2, w = 5 and a source 10 wide
    // they are [0, 3), so each row gets two zeros and then three pixels.
    const int64_t c0 = std::clamp<int64_t>(x, 0, src.width), c1 = std::clamp<int64_t>(x + w, 0, src.width);
    for (int j = 0; j < h; ++j) {
        int32_t* o = out + j * scan;
        const int64_t sr = y + j;
        // A region wholly to one side must stop here as well: x = 12 on a source 10 wide would
        // make c0 - x negative and put the copy before the row's start.
        if (sr < 0 || sr >= src.height || c0 >= c1) {
            std::fill_n(o, w, 0);
            continue;
        }
        const uint32_t* s = src.pixels.data() + size_t(sr) * size_t(src.width);
        std::fill_n(o, c0 - x, 0);
        std::memcpy(o + (c0 - x), s + c0, size_t(c1 - c0) * 4);
        std::fill_n(o + (c1 - x), x + w - c1, 0);
    }
}

// ---- Context state ----------------------------------------------------------------

Raster::Raster(std::shared_ptr<host::HostImage> target)
    : target_(std::move(target)), clip_{0, 0, target_->width, target_->height}, font_(OutlineFont::shared()) {}

// Replaces the clip without regard to the old one, but still cuts it to the target. Negative sizes
// count as zero.
void Raster::setClip(int x, int y, int w, int h) {
    const int64_t x0 = originX_ + x, y0 = originY_ + y;
    const int64_t x1 = x0 + std::max(w, 0), y1 = y0 + std::max(h, 0);
    clip_.x0 = int(std::clamp<int64_t>(x0, 0, target_->width));
    clip_.y0 = int(std::clamp<int64_t>(y0, 0, target_->height));
    // The lower bound is the new x0, so an empty clip has x1 == x0 and never x1 < x0. A rectangle
    // at x = -10 with width 5 gives [0, 0).
    clip_.x1 = int(std::clamp<int64_t>(x1, clip_.x0, target_->width));
    clip_.y1 = int(std::clamp<int64_t>(y1, clip_.y0, target_->height));
}

void Raster::clipRect(int x, int y, int w, int h) {
    // setClip overwrites clip_, so the old clip has to be saved before the call.
    const Clip old = clip_;
    setClip(x, y, w, h);
    clip_.x0 = std::max(clip_.x0, old.x0);
    clip_.y0 = std::max(clip_.y0, old.y0);
    // Two clips that do not meet would give x1 < x0, so the end is raised to the start to leave an
    // empty clip.
    clip_.x1 = std::max(std::min(clip_.x1, old.x1), clip_.x0);
    clip_.y1 = std::max(std::min(clip_.y1, old.y1), clip_.y0);
}

// ---- Shapes -------------------------------------------------------------------------

void Raster::fillDevice(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<int64_t>(x0, clip_.x0);
    y0 = std::max<int64_t>(y0, clip_.y0);
    x1 = std::min<int64_t>(x1, clip_.x1);
    y1 = std::min<int64_t>(y1, clip_.y1);
    // Callers may pass empty or inverted rectangles, as fillTriangle does for thin rows. They end
    // here, before the opaque mark is considered.
    if (x0 >= x1 || y0 >= y1) return;
    // Tested after clamping, so a narrowed clip prevents the mark: pixels outside it keep whatever
    // alpha they had.
    if (x0 == 0 && y0 == 0 && x1 == target_->width && y1 == target_->height) target_->opaque = true;
    // The row pointer steps by the stride: the stores may alias the
    // target's fields, which would otherwise be read again for every row.
    const size_t stride = size_t(target_->width);
    uint32_t* p = row(int(y0)) + x0;
    const uint32_t c = color_;
    for (int64_t y = y0; y < y1; ++y, p += stride) fillRow(p, x1 - x0, c);
}

void Raster::fillRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const int64_t X = originX_ + x, Y = originY_ + y;
    fillDevice(X, Y, X + w, Y + h);
}

void Raster::drawRect(int x, int y, int w, int h) {
    if (w < 0 || h < 0) return;
    const int64_t X = originX_ + x, Y = originY_ + y;
    // The top and bottom rows own the corners and the sides fill the rows between them, so h = 0
    // leaves one row and w = 0 one column. For w = 4 and h = 3 the sides cover rows 1 and 2.
    fillDevice(X, Y, X + w + 1, Y + 1);
    if (h > 0) fillDevice(X, Y + h, X + w + 1, Y + h + 1);
    if (h > 1) {
        fillDevice(X, Y + 1, X + 1, Y + h);
        if (w > 0) fillDevice(X + w, Y + 1, X + w + 1, Y + h);
    }
}

void Raster::drawLine(int x1, int y1, int x2, int y2) {
    int64_t ax = originX_ + x1, ay = originY_ + y1, bx = originX_ + x2, by = originY_ + y2;
    // Level and upright lines become rectangles, which leaves dMajor and dMinor nonzero for the
    // stepping below.
    if (ay == by) return span(ay, std::min(ax, bx), std::max(ax, bx) + 1);
    if (ax == bx) return fillDevice(ax, std::min(ay, by), ax + 1, std::max(ay, by) + 1);
    const bool xMajor = std::abs(bx - ax) >= std::abs(by - ay);
    // Walk the major axis from the lower end; the minor coordinate is
    // round(k * dMinor / dMajor), halves rounding up.
    if (xMajor ? ax > bx : ay > by) {
        // Ordering the ends gives the same pixels whichever end the caller names first, since
        // halves would otherwise round differently in the two directions.
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int64_t major0 = xMajor ? ax : ay, major1 = xMajor ? bx : by;
    const int64_t minor0 = xMajor ? ay : ax;
    const int64_t dMajor = major1 - major0, dMinor = (xMajor ? by : bx) - minor0;
    // The walk starts and stops at the clip on the major axis, so a very long line costs no more
    // than the clip's width or height.
    const int64_t lo = std::max<int64_t>(major0, xMajor ? clip_.x0 : clip_.y0);
    const int64_t hi = std::min<int64_t>(major1, (xMajor ? clip_.x1 : clip_.y1) - 1);
    if (lo > hi) return;
    const int64_t den = 2 * dMajor;
    // Position and remainder are computed directly for the first visible step, so clipping does
    // not shift the line's pixels. The product can exceed 64 bits when the origin is far away.
    const i128 num = i128(2) * (lo - major0) * dMinor + dMajor;
    int64_t q = floorDiv(num, den);
    int64_t r = int64_t(num - i128(q) * den);
    const int64_t minorLo = xMajor ? clip_.y0 : clip_.x0, minorHi = xMajor ? clip_.y1 : clip_.x1;
    for (int64_t m = lo; m <= hi; ++m) {
        // q is the rounded minor offset and r its remainder in [0, den). From (0, 0) to (4, 2),
        // den is 8 and r starts at 4; the next step reaches 8, so q becomes 1, and the rows are 0,
        // 1, 1, 2, 2.
        const int64_t minor = minor0 + q;
        if (minor >= minorLo && minor < minorHi) {
            if (xMajor) {
                row(int(minor))[m] = color_;
            } else {
                row(int(m))[minor] = color_;
            }
        }
        // The minor distance is no longer than the major one, so r moves by at most den and a
        // single correction per step is enough.
        r += 2 * dMinor;
        if (r >= den) {
            r -= den;
            ++q;
        } else if (r < 0) {
            r += den;
            --q;
        }
    }
}

void Raster::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
    const double px[3] = {double(originX_ + x1), double(originX_ + x2), double(originX_ + x3)};
    const double py[3] = {double(originY_ + y1), double(originY_ + y2), double(originY_ + y3)};
    const double top = std::min({py[0], py[1], py[2]}), bottom = std::max({py[0], py[1], py[2]});
    // Pixels whose centres lie inside, edges half-open (top and left in).
    const int64_t r0 = std::max<int64_t>(int64_t(std::ceil(top - 0.5)), clip_.y0);
    // Row r is taken when its centre r + 0.5 lies in [top, bottom). A triangle with its three
    // corners on one row line therefore draws nothing.
    const int64_t r1 = std::min<int64_t>(int64_t(std::ceil(bottom - 0.5)), clip_.y1);
    for (int64_t r = r0; r < r1; ++r) {
        const double yc = double(r) + 0.5;
        double xs[3];
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const double ya = py[i], yb = py[j];
            // The half-open test skips level edges and counts a shared corner for one of its two
            // edges, so a row meets either no edge or two.
            if (ya == yb || yc < std::min(ya, yb) || yc >= std::max(ya, yb)) continue;
            xs[n++] = px[i] + (yc - ya) * (px[j] - px[i]) / (yb - ya);
        }
        if (n < 2) continue;
        const double xl = std::min(xs[0], xs[1]), xr = std::max(xs[0], xs[1]);
        // For corners (0, 0), (4, 0), (0, 4), row 0 meets the edges at 0 and 3.5 and fills pixels
        // 0 to 2. Pixel 3 has its centre on the right edge and stays out.
        span(r, int64_t(std::ceil(xl - 0.5)), int64_t(std::ceil(xr - 0.5)));
    }
}

void Raster::fillEllipse(int64_t x, int64_t y, int64_t W, int64_t H, bool full, double start, double extent) {
    // Rows are counted from the top of the box, so the clip is shifted by y before it limits them.
    const int64_t r0 = std::max<int64_t>(0, clip_.y0 - y), r1 = std::min<int64_t>(H, clip_.y1 - y);
    for (int64_t r = r0; r < r1; ++r) {
        int64_t a = ellipseLeft(W, H, r);
        if (2 * a >= W) continue;
        int64_t b = W - a;
        if (full) {
            span(y + r, x + a, x + b);
            continue;
        }
        // The sector loop writes through the row pointer without plot or span, so the columns must
        // be cut to the clip here.
        narrow(a, b, clip_.x0 - x, clip_.x1 - x);
        uint32_t* p = row(int(y + r));
        for (int64_t i = a; i < b; ++i) {
            // Offsets from the centre are doubled to stay whole, with dy positive upwards. Scaling
            // dy by W and dx by H measures the angle as if the box were square: in a 20 x 10 box
            // the corner has 10 * 20 against 20 * 10, which is 45 degrees.
            if (inSector(double(H - (2 * r + 1)) * double(W), double(2 * i + 1 - W) * double(H), start, extent)) {
                p[x + i] = color_;
            }
        }
    }
}

void Raster::plot(int64_t x, int64_t y) {
    if (x >= clip_.x0 && x < clip_.x1 && y >= clip_.y0 && y < clip_.y1) row(int(y))[x] = color_;
}

void Raster::fillArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    // A zero angle must return here, because inSector includes both ends and would still accept
    // the pixels exactly on the start direction.
    if (w <= 0 || h <= 0 || arcAngle == 0) return;
    double start = 0, extent = 0;
    const bool full = !normaliseArc(startAngle, arcAngle, start, extent);
    fillEllipse(originX_ + x, originY_ + y, w, h, full, start, extent);
}

void Raster::drawArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    if (w < 0 || h < 0 || arcAngle == 0) return;
    double start = 0, extent = 0;
    const bool full = !normaliseArc(startAngle, arcAngle, start, extent);
    const int64_t X = originX_ + x, Y = originY_ + y;
    // The clip goes in as a window relative to the box. Sizes of zero are allowed, unlike in
    // fillArc, because the outline still has one row or column.
    ring(w, h, clip_.y0 - Y, clip_.y1 - Y, clip_.x0 - X, clip_.x1 - X, [&](int64_t i, int64_t r) {
        if (full || inSector(double(h - 2 * r) * double(w), double(2 * i - w) * double(h), start, extent)) {
            plot(X + i, Y + r);
        }
    });
}

void Raster::fillRoundRect(int x, int y, int w, int h, int arcWidth, int arcHeight) {
    if (w <= 0 || h <= 0) return;
    // Limiting the arc sizes to the box keeps opposite corners from overlapping. At aw = w and ah
    // = h the shape is the whole ellipse, apart from an odd middle row, which is filled across.
    const int64_t aw = std::clamp<int64_t>(arcWidth, 0, w), ah = std::clamp<int64_t>(arcHeight, 0, h);
    if (aw == 0 || ah == 0) return fillRect(x, y, w, h);
    const int64_t X = originX_ + x, Y = originY_ + y;
    const int64_t r0 = std::max<int64_t>(0, clip_.y0 - Y), r1 = std::min<int64_t>(h, clip_.y1 - Y);
    for (int64_t r = r0; r < r1; ++r) {
        int64_t left = 0;
        if (r < ah / 2) {
            left = ellipseLeft(aw, ah, r);
        } else if (r >= h - ah / 2) {
            // Maps the bottom rows onto the lower half of the corner ellipse: with h = 20 and ah =
            // 10, row 15 reads ellipse row 5 and row 19 reads row 9.
            left = ellipseLeft(aw, ah, r - h + ah);
        }
        if (2 * left < aw) span(Y + r, X + left, X + w - left);
    }
}

void Raster::drawRoundRect(int x, int y, int w, int h, int arcWidth, int arcHeight) {
    if (w < 0 || h < 0) return;
    const int64_t aw = std::clamp<int64_t>(arcWidth, 0, w), ah = std::clamp<int64_t>(arcHeight, 0, h);
    if (aw == 0 || ah == 0) return drawRect(x, y, w, h);
    const int64_t X = originX_ + x, Y = originY_ + y;
    // The straight edges between the corners.
    span(Y, X + aw / 2, X + w - aw / 2 + 1);
    span(Y + h, X + aw / 2, X + w - aw / 2 + 1);
    // The sides run from the middle of the upper corners to the middle of the lower ones, and
    // share their end pixels with the arcs.
    fillDevice(X, Y + ah / 2, X + 1, Y + h - ah / 2 + 1);
    fillDevice(X + w, Y + ah / 2, X + w + 1, Y + h - ah / 2 + 1);
    // The corners: the halves of the corner ellipse's ring moved apart. Rows
    // and columns near either pair of corners may reach the clip.
    auto corners = [&](int64_t i, int64_t r) {
        for (int sideX = 0; sideX < 2; ++sideX) {
            // Keeps the half of the ring that belongs to this side. With an even aw the middle
            // column belongs to both halves, so each arc joins its straight edge.
            if (sideX == 0 ? 2 * i > aw : 2 * i < aw) continue;
            for (int sideY = 0; sideY < 2; ++sideY) {
                if (sideY == 0 ? 2 * r > ah : 2 * r < ah) continue;
                plot(X + i + (sideX ? w - aw : 0), Y + r + (sideY ? h - ah : 0));
            }
        }
    };
    const int64_t rx0 = clip_.y0 - Y, rx1 = clip_.y1 - Y, cx0 = clip_.x0 - X, cx1 = clip_.x1 - X;
    ring(aw, ah, rx0, rx1, cx0, cx1, corners);
    // The second pass samples the ring where the right and bottom corners meet the clip. With h =
    // 100, ah = 20 and a clip on rows 90 to 99, the first window misses the ring's rows, while
    // this one is [10, 20).
    ring(aw, ah, rx0 - (h - ah), rx1 - (h - ah), cx0 - (w - aw), cx1 - (w - aw), corners);
}

// ---- Pictures -------------------------------------------------------------------------

void Raster::drawImage(const host::HostImage& src, int x, int y) {
    drawRegion(src, 0, 0, src.width, src.height, x, y, false, false);
}

void Raster::drawRegion(const host::HostImage& src, int sx, int sy, int w, int h, int x, int y, bool flipX,
                        bool flipY) {
    if (w <= 0 || h <= 0) return;
    const int64_t X = originX_ + x, Y = originY_ + y;
    // The part of the region that lies inside src.
    const int64_t c0 = std::max<int64_t>(sx, 0), c1 = std::min<int64_t>(int64_t(sx) + w, src.width);
    // Pixels outside src count as transparent, so dropping them leaves the destination there
    // unchanged.
    const int64_t s0 = std::max<int64_t>(sy, 0), s1 = std::min<int64_t>(int64_t(sy) + h, src.height);
    if (c0 >= c1 || s0 >= s1) return;
    // Its destination box, clamped to the clip.
    int64_t u0 = flipX ? X + sx + w - c1 : X + c0 - sx, u1 = u0 + (c1 - c0);
    // Flipping moves the dropped part to the other side. For a region of 10 rows at sy = 0 on a
    // source of 8, the unflipped picture starts at Y and the flipped one at Y + 2.
    int64_t v0 = flipY ? Y + sy + h - s1 : Y + s0 - sy, v1 = v0 + (s1 - s0);
    u0 = std::max<int64_t>(u0, clip_.x0);
    v0 = std::max<int64_t>(v0, clip_.y0);
    u1 = std::min<int64_t>(u1, clip_.x1);
    v1 = std::min<int64_t>(v1, clip_.y1);
    if (u0 >= u1 || v0 >= v1) return;
    const int n = int(u1 - u0), rows = int(v1 - v0);
    const ptrdiff_t dstStride = target_->width;
    const ptrdiff_t srcStride = flipY ? -ptrdiff_t(src.width) : ptrdiff_t(src.width);
    // Computed from the clipped v0, so rows cut off at the top are skipped in the source too,
    // counting from the region's last row when flipped.
    const int64_t firstRow = flipY ? sy + h - 1 - (v0 - Y) : sy + (v0 - Y);
    // The source pixel of the destination's first column, read from there
    // rightwards, or leftwards when flipped.
    const uint32_t* s = src.pixels.data() + size_t(firstRow) * size_t(src.width) +
                        (flipX ? sx + w - 1 - (u0 - X) : sx + (u0 - X));
    uint32_t* d = row(int(v0)) + u0;
    // An opaque source replaces what it covers: its rows are copied (moved,
    // since src may be the target itself).
    const bool copy = src.opaque;
    // Without a horizontal flip the whole block goes to the blender in one call. The vertical flip
    // is carried by the negative source stride.
    if (!flipX && !copy) return blendRows(d, dstStride, s, srcStride, n, rows);
    for (int j = 0; j < rows; ++j, d += dstStride, s += srcStride) {
        if (!flipX) {
            std::memmove(d, s, size_t(n) * 4);
        } else if (copy) {
            for (int i = 0; i < n; ++i) d[i] = s[-i];
        } else {
            // Mirrored in pieces into a buffer, then composed as a row.
            constexpr int kPiece = 64;
            // The blender reads its source from left to right, so flipped pixels are reversed
            // first. The fixed buffer avoids an allocation: 150 pixels go as pieces of 64, 64 and
            // 22.
            uint32_t mirrored[kPiece];
            for (int i = 0; i < n; i += kPiece) {
                const int m = std::min(kPiece, n - i);
                for (int k = 0; k < m; ++k) mirrored[k] = s[-(i + k)];
                blendRow(d + i, mirrored, m);
            }
        }
    }
    if (copy && u0 == 0 && v0 == 0 && u1 == target_->width && v1 == target_->height) target_->opaque = true;
}

void Raster::drawScaled(const host::HostImage& src, int sx, int sy, int sw, int sh, int x, int y, int w, int h) {
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
    const int64_t X = originX_ + x, Y = originY_ + y;
    const int64_t u0 = std::max<int64_t>(X, clip_.x0), u1 = std::min<int64_t>(X + w, clip_.x1);
    const int64_t v0 = std::max<int64_t>(Y, clip_.y0), v1 = std::min<int64_t>(Y + h, clip_.y1);
    if (u0 >= u1 || v0 >= v1) return;
    // Source index of the destination pixel centre k + 1/2, or -1 outside src.
    auto source = [](int64_t k, int64_t dn, int64_t s, int64_t sn, int64_t limit) -> int64_t {
        // k is never negative, so the division rounds down and the result stays within the region.
        // Shrinking 4 pixels to 2 reads 1 and 3; stretching 2 to 4 reads 0, 0, 1, 1.
        const int64_t i = s + int64_t((i128(2) * k + 1) * sn / (i128(2) * dn));
        return i >= 0 && i < limit ? i : -1;
    };
    // The column mapping is the same for each row, so it is worked out once, for the visible
    // columns alone.
    std::vector<int64_t> cols(size_t(u1 - u0));
    for (int64_t u = u0; u < u1; ++u) cols[size_t(u - u0)] = source(u - X, w, sx, sw, src.width);
    for (int64_t v = v0; v < v1; ++v) {
        const int64_t sr = source(v - Y, h, sy, sh, src.height);
        // A row outside src leaves the destination as it was, like the -1 columns below.
        if (sr < 0) continue;
        const uint32_t* s = src.pixels.data() + size_t(sr) * size_t(src.width);
        uint32_t* d = row(int(v));
        if (src.opaque) {
            for (int64_t u = u0; u < u1; ++u) {
                const int64_t c = cols[size_t(u - u0)];
                if (c >= 0) d[u] = s[c];
            }
            continue;
        }
        for (int64_t u = u0; u < u1; ++u) {
            const int64_t c = cols[size_t(u - u0)];
            // Neighbouring destination pixels may read source pixels that are far apart or equal,
            // so they are blended singly instead of through blendRow.
            if (c >= 0) d[u] = blendPixel(d[u], s[c]);
        }
    }
}

// ---- Text ---------------------------------------------------------------------------------

void Raster::drawString(std::u16string_view text, int x, int y) {
    // The origin is added here, so the font receives device coordinates.
    if (font_) font_->draw(*this, text, originX_ + x, originY_ + y);
}

// Takes device coordinates, so the origin must already be in x and y.
void Raster::fillMask(const uint8_t* bits, int pitch, int w, int h, int64_t x, int64_t y) {
    const int64_t u0 = std::max<int64_t>(x, clip_.x0), u1 = std::min<int64_t>(x + w, clip_.x1);
    const int64_t v0 = std::max<int64_t>(y, clip_.y0), v1 = std::min<int64_t>(y + h, clip_.y1);
    for (int64_t v = v0; v < v1; ++v) {
        const uint8_t* b = bits + size_t(v - y) * size_t(pitch);
        uint32_t* d = row(int(v));
        for (int64_t u = u0; u < u1; ++u) {
            const int64_t i = u - x;
            // Bit i of the row counts from the left: i = 10 is byte 1, mask 0x80 >> 2 = 0x20.
            // Clear bits leave the pixel alone.
            if (b[i >> 3] & (0x80 >> (i & 7))) d[u] = color_;
        }
    }
}

}  // namespace lcdui
