// The software rasterizer: the 2-D drawing context behind every Graphics.
// It draws into a host picture of non-premultiplied ARGB pixels
// (0xAARRGGBB), with an opaque colour, a device clip and an origin.
//
// This is the one place that addresses pixels and clips: every shape is
// clamped to the clip in 64-bit arithmetic before any loop, so a huge or
// negative shape costs nothing and never overflows. Shapes are drawn in the
// opaque colour (no blending); pictures are composed source-over with their
// alpha, and a picture marked opaque is copied.
//
// No operation makes an opaque target translucent (the colour is opaque,
// and source-over onto an opaque pixel gives an opaque one), so the raster
// never clears its target's opaque mark; a fill or an opaque copy that
// covers the whole target sets it.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string_view>

#include "host/codec/HostImage.h"
#include "profile/lcdui/RowBlend.h"

namespace lcdui {

class OutlineFont;

class Raster {
public:
    // The clip in device pixels, half-open: [x0, x1) x [y0, y1), always inside
    // the target.
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const Clip&) const = default;
    };

    // A context for target with no clip (the whole picture), origin (0, 0),
    // opaque black and the shared outline font.
    explicit Raster(std::shared_ptr<host::HostImage> target);

    const host::HostImage& target() const { return *target_; }

    // The colour of shapes and outline text; its alpha is forced to 0xFF.
    void setColor(uint32_t argb) { color_ = argb | 0xFF000000u; }
    uint32_t getColor() const { return color_; }

    void setFont(const OutlineFont* font) { font_ = font; }
    const OutlineFont* getFont() const { return font_; }

    void translate(int dx, int dy) {
        originX_ += dx;
        originY_ += dy;
    }
    int64_t originX() const { return originX_; }
    int64_t originY() const { return originY_; }

    // The clip becomes the rectangle (translated coordinates), or its
    // intersection with the current clip.
    void setClip(int x, int y, int w, int h);
    void clipRect(int x, int y, int w, int h);
    const Clip& clip() const { return clip_; }
    void restoreClip(const Clip& c) { clip_ = c; }

    // Shapes. Fills cover w x h pixels, outlines w + 1 by h + 1; lines cover
    // both end points. Angles are in degrees, counter-clockwise from three
    // o'clock, relative to the bounding box (45 points at its corner).
    void fillRect(int x, int y, int w, int h);
    void drawRect(int x, int y, int w, int h);
    void drawLine(int x1, int y1, int x2, int y2);
    void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3);
    void fillArc(int x, int y, int w, int h, int startAngle, int arcAngle);
    void drawArc(int x, int y, int w, int h, int startAngle, int arcAngle);
    void fillRoundRect(int x, int y, int w, int h, int arcWidth, int arcHeight);
    void drawRoundRect(int x, int y, int w, int h, int arcWidth, int arcHeight);

    // Pictures, composed source-over. drawImage puts the whole picture at
    // (x, y). drawRegion copies the w x h region at (sx, sy) of src to (x, y),
    // flipped as asked; source pixels outside src are transparent.
    // drawScaled maps the region (sx, sy, sw, sh) onto the box (x, y, w, h)
    // by nearest neighbour.
    void drawImage(const host::HostImage& src, int x, int y);
    void drawRegion(const host::HostImage& src, int sx, int sy, int w, int h, int x, int y, bool flipX,
                    bool flipY);
    void drawScaled(const host::HostImage& src, int sx, int sy, int sw, int sh, int x, int y, int w, int h);

    // Text in the current outline font and colour, the baseline at y. No font:
    // nothing is drawn.
    void drawString(std::u16string_view text, int x, int y);

    // A one-bit mask (rows of `pitch` bytes, most significant bit first) drawn
    // in the current colour with its top-left corner at (x, y) in device
    // pixels.
    void fillMask(const uint8_t* bits, int pitch, int w, int h, int64_t x, int64_t y);

private:
    // Fills device rectangle [x0, x1) x [y0, y1) after clamping to the clip.
    void fillDevice(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    // One pixel span of row y (device), [x0, x1), clamped.
    void span(int64_t y, int64_t x0, int64_t x1) { fillDevice(x0, y, x1, y + 1); }
    uint32_t* row(int y) {
        assert(y >= 0 && y < target_->height);
        return target_->pixels.data() + size_t(y) * size_t(target_->width);
    }

    // A sector of the filled ellipse of the device box; full = all of it.
    void fillEllipse(int64_t x, int64_t y, int64_t w, int64_t h, bool full, double start, double extent);
    // One device pixel, if inside the clip.
    void plot(int64_t x, int64_t y);

    std::shared_ptr<host::HostImage> target_;
    uint32_t color_ = 0xFF000000u;
    int64_t originX_ = 0, originY_ = 0;
    Clip clip_;
    const OutlineFont* font_ = nullptr;
};

// The left edge (0-based, from the box's left) of row `row` of the filled
// ellipse inscribed in a w x h box: pixels whose centres lie inside or on
// it. The row's span is [left, w - left), symmetric by construction; an
// empty row returns w.
int64_t ellipseLeft(int64_t w, int64_t h, int64_t row);

// Copies the w x h region at (x, y) of src to out, pixel (i, j) of the region
// at out[j * scan + i]; pixels outside src read 0x00000000. The caller has
// checked that every row lies inside the array.
void readRegion(const host::HostImage& src, int64_t x, int64_t y, int w, int h, int32_t* out, int64_t scan);

}  // namespace lcdui
