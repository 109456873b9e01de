/*
 * Fills shapes as rectangles one pixel high, in the colour g already has. fillEllipse walks from
 * the top row to the middle and mirrors each row below the centre. fillPolygon turns the points
 * into edges, cuts the height into bands at the distinct vertex rows, and fills between pairs of
 * edges in each band. Every edge carries its current x from row to row, so bands and rows must be
 * visited from top to bottom.
 */
#include <algorithm>
#include <array>
#include <string>

#include "game/kit/ImageFactory.h"
#include "lang/Lang.h"
#include "profile/lcdui/Graphics.h"

namespace kit {

void ImageFactory::fillEllipse(lcdui::Graphics& g, int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    if (rx < 1) return;
    // (ry / rx)^2 in 16.16. Wide arithmetic throughout: r * (w + 1)^2 stays
    // below 2^16 * ry^2, which outgrows 64 bits only for ry beyond 2^23.
    const int64_t ratio = (int64_t(ry) << 8) / rx;
    const __int128 r = __int128(ratio) * ratio;
    const int64_t rySquared = int64_t(ry) * ry;
    // The half-width only grows towards the middle, so w carries over between rows. Radii 2 and 2
    // give r = 65536 and rows of 1, 3, 5, 3 and 1 pixels. With ry = 0 a single row of 2 * rx + 1
    // pixels is filled.
    int64_t w = 0;
    for (int64_t dy = -int64_t(ry); dy <= 0; ++dy) {
        const int64_t rem = rySquared - dy * dy;
        while (w < rx && ((r * ((w + 1) * (w + 1))) >> 16) <= rem) ++w;
        const int32_t left = int32_t(int64_t(cx) - 1 - w);
        const int32_t width = int32_t(2 * w + 1);
        g.fillRect(left, int32_t(cy + dy), width, 1);
        // The middle row is its own mirror image and is filled once.
        if (dy != 0) g.fillRect(left, int32_t(cy - dy), width, 1);
    }
}

namespace {

struct Edge {
    int32_t top, bottom;
    int32_t x, slope;  // 16.16
};

// Work space of one fill: inline for the usual small polygons, on the heap
// beyond that. Each call has its own, so fills may run on any thread.
template <typename T, size_t Inline>
class Scratch {
public:
    // data_ may point into this object's own inline_ array, so a Scratch must be used where it was
    // built, not copied.
    explicit Scratch(size_t n) {
        if (n > Inline) heap_.resize(n);
        data_ = n > Inline ? heap_.data() : inline_.data();
    }
    T& operator[](size_t i) { return data_[i]; }
    T* begin() { return data_; }

private:
    std::array<T, Inline> inline_{};
    std::vector<T> heap_;
    T* data_;
};

constexpr size_t kInlinePoints = 32;

// The pixel nearest a 16.16 value, halves upward.
int32_t nearest(int32_t v) { return (v >> 16) + ((v & 0xFFFF) >> 15); }

}  // namespace

void ImageFactory::fillPolygon(lcdui::Graphics& g, int32_t x, int32_t y, const std::vector<int16_t>& data,
                               int32_t start, int32_t count) {
    if (count <= 0) return;
    if (start < 0 || int64_t(start) + 2 * int64_t(count) > int64_t(data.size()))
        throw lang::IndexOutOfBoundsException("polygon of " + std::to_string(count) + " points at " +
                                              std::to_string(start) + " of " + std::to_string(data.size()));
    const size_t n = size_t(count);
    Scratch<Edge, kInlinePoints> edges(n);
    Scratch<int32_t, 2 * kInlinePoints> rows(2 * n);
    Scratch<int32_t, kInlinePoints> active(n);

    auto vertexX = [&](size_t i) { return lang::shl(lang::wadd(data[size_t(start) + 2 * i], x), 16); };
    auto vertexY = [&](size_t i) { return lang::wadd(data[size_t(start) + 2 * i + 1], y); };
    for (size_t i = 0; i < n; ++i) {
        // The last point joins the first, so callers need not repeat it.
        const size_t j = (i + 1) % n;
        int32_t x0 = vertexX(i), y0 = vertexY(i), x1 = vertexX(j), y1 = vertexY(j);
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int32_t height = lang::wsub(y1, y0);
        // From x = 10 to x = 13 over 4 rows the slope is 196608 / 4 = 49152, or 0.75 pixel a row.
        // A horizontal edge gets slope 0 and is never active, but its row still splits the bands.
        edges[i] = Edge{y0, y1, x0, height == 0 ? 0 : lang::div32(lang::wsub(x1, x0), height)};
        rows[2 * i] = y0;
        rows[2 * i + 1] = y1;
    }
    int32_t* rowsEnd = rows.begin() + 2 * n;
    std::sort(rows.begin(), rowsEnd);
    // When all points share one row, m is 1 and nothing is filled.
    const size_t m = size_t(std::unique(rows.begin(), rowsEnd) - rows.begin());

    for (size_t band = 0; band + 1 < m; ++band) {
        // No edge starts or ends inside a band, so one active list serves all its rows. Vertex
        // rows 0, 5 and 9 give bands 0..4 and 5..9.
        const int32_t bandTop = rows[band];
        // The last band also fills its bottom row.
        const int64_t bandEnd = band + 2 == m ? int64_t(rows[band + 1]) + 1 : rows[band + 1];
        size_t activeCount = 0;
        for (size_t e = 0; e < n; ++e)
            if (edges[e].top <= bandTop && bandTop < edges[e].bottom) active[activeCount++] = int32_t(e);
        // Edges leaving the same vertex have equal x, so the slope decides which one runs on the
        // left.
        std::sort(active.begin(), active.begin() + activeCount, [&](int32_t a, int32_t b) {
            const Edge& ea = edges[size_t(a)];
            const Edge& eb = edges[size_t(b)];
            return ea.x != eb.x ? ea.x < eb.x : ea.slope < eb.slope;
        });
        for (int64_t row = bandTop; row < bandEnd; ++row) {
            for (size_t p = 0; p + 1 < activeCount; p += 2) {
                const int32_t xl = nearest(edges[size_t(active[p])].x);
                const int32_t xr = nearest(edges[size_t(active[p + 1])].x);
                // Both end pixels belong to the span: 3 to 5 is 3 wide.
                g.fillRect(xl, int32_t(row), lang::wsub(lang::wadd(xr, 1), xl), 1);
            }
            // An edge left without a partner (self-touching polygons) is not
            // filled but still follows its line.
            for (size_t p = 0; p < activeCount; ++p) {
                Edge& e = edges[size_t(active[p])];
                e.x = lang::wadd(e.x, e.slope);
            }
        }
    }
}

}  // namespace kit
