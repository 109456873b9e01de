// Writers of the image formats: palettes, image references, pixel sources
// and compact sprite descriptions.
#pragma once

#include <cstdint>
#include <vector>

#include "lang/Lang.h"

namespace content {

// Pixel sources (kind 0..252 indexed, 253 PNG, 254 RGB, 255 RGBA).
constexpr int32_t KIND_PNG = 253;
constexpr int32_t KIND_RGB = 254;
constexpr int32_t KIND_RGBA = 255;

// A palette resource: 3 bytes R, G, B per 0xRRGGBB colour.
lang::Bytes palette(const std::vector<uint32_t>& colours);
// The palette list: the resource id of each palette.
lang::Bytes paletteList(const std::vector<int32_t>& paletteIds);

// Six bytes: scale (1..16) and mirror bits, source id, source kind.
lang::Bytes imageReference(int32_t scale, int32_t mirror, int32_t sourceId, int32_t kind);

// An indexed source: width, the Adler-32 and IDAT CRC-32 of the PNG stream
// the game's builder writes for it at scale 1 unmirrored (taken from that
// builder's own output with the given palette), then the indices.
lang::Bytes indexedSource(int32_t width, int32_t height, const lang::Bytes& indices,
                          const std::vector<uint32_t>& colours);
// RGB source from 0xRRGGBB pixels; RGBA source from 0xRRGGBBAA pixels.
lang::Bytes rgbSource(int32_t width, int32_t height, const std::vector<uint32_t>& rgb);
lang::Bytes rgbaSource(int32_t width, int32_t height, const std::vector<uint32_t>& rgba);
// A PNG file of 0xRRGGBBAA pixels.
lang::Bytes rgbaPng(int32_t width, int32_t height, const std::vector<uint32_t>& rgba);
// An indexed PNG file: index 0 transparent, the others opaque.
lang::Bytes indexedPng(int32_t width, int32_t height, const lang::Bytes& indices, const std::vector<uint32_t>& colours);

// A compact sprite description. Frames are added in order; each either
// defines its drawing (boxes, then primitives) or reuses an earlier frame's.
// The decoded length is worked out by build().
class SpriteBuilder {
public:
    SpriteBuilder(int32_t hotspotX, int32_t hotspotY, int32_t width, int32_t height);
    // Every coordinate and size as s16 instead of one byte.
    SpriteBuilder& wideCoordinates(bool on = true);
    // Durations as s16 instead of u8.
    SpriteBuilder& wideDurations(bool on = true);
    // F = 0: one inline frame of 32767 ms (the frame added must define its
    // drawing and gets no duration written).
    SpriteBuilder& singleFrame(bool on = true);

    SpriteBuilder& frame(int32_t durationMs);
    SpriteBuilder& reuseFrame(int32_t earlierFrame, int32_t durationMs);
    // The rest go to the last frame added.
    SpriteBuilder& box(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h);
    SpriteBuilder& imagePart(int32_t x, int32_t y, const lang::Bytes& imageReference);
    SpriteBuilder& fillRect(uint32_t rgb, int32_t x, int32_t y, int32_t w, int32_t h);
    SpriteBuilder& drawRect(uint32_t rgb, int32_t x, int32_t y, int32_t w, int32_t h);
    SpriteBuilder& line(uint32_t rgb, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    SpriteBuilder& fillEllipse(uint32_t rgb, int32_t cx, int32_t cy, int32_t rx, int32_t ry);
    SpriteBuilder& fillPolygon(uint32_t rgb, const std::vector<std::pair<int32_t, int32_t>>& points);
    // Leaves out the 0 that ends the last frame's primitive list (the end of
    // the resource ends it).
    SpriteBuilder& openEnded(bool on = true);

    lang::Bytes build() const;
    // The decoded length in 16-bit values.
    int32_t decodedLength() const;

private:
    struct Frame {
        int32_t reuse = 255;
        int32_t duration = 0;
        lang::Bytes boxes;
        lang::Bytes prims;
        int32_t boxCount = 0;
        int32_t decodedPrims = 0;  // values of the primitive records
    };
    Frame& last();
    void coord(lang::Bytes& out, int32_t v) const;
    void size(lang::Bytes& out, int32_t v) const;
    void colourAndType(lang::Bytes& out, int32_t type, uint32_t rgb) const;

    int32_t hx_, hy_, w_, h_;
    bool wide_ = false, wideDurations_ = false, single_ = false, openEnded_ = false;
    std::vector<Frame> frames_;
};

}  // namespace content
