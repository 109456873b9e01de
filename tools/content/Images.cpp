/*
 * Encodes palettes, pixel sources, image references and sprites as big-endian bytes, and has
 * kit::ImageFactory build the PNG streams. The free functions write their result at once.
 * SpriteBuilder instead gathers frames: each drawing call encodes its record straight into the
 * last frame's byte lists and adds to a tally of decoded values, and build() checks the whole and
 * joins header, frame tables and drawings. Coordinate width therefore has to be chosen before the
 * first drawing call, while the other switches take effect only when the sprite is measured or
 * built.
 */
#include "content/Images.h"

#include "content/ByteWriter.h"
#include "game/kit/ImageFactory.h"

namespace content {

namespace {

// Moves each colour up a byte and fills in an opaque alpha: 0x112233 becomes 0x112233FF. Anything
// above the low 24 bits is dropped.
std::vector<int32_t> builderPalette(const std::vector<uint32_t>& colours) {
    std::vector<int32_t> entries;
    for (uint32_t c : colours) entries.push_back(int32_t((c & 0xFFFFFF) << 8 | 0xFF));
    return entries;
}

// The width limit is what the sources' s16 width field holds. The sources store no height, so the
// exact pixel count is what fixes it.
void requirePixels(int32_t width, int32_t height, size_t have, const char* what) {
    requireRange(width, 1, 0x7FFF, "width");
    requireRange(height, 1, 0xFFFF, "height");
    if (have != size_t(width) * size_t(height)) throw lang::IllegalArgumentException(std::string(what) + " count differs from width x height");
}

}  // namespace

lang::Bytes palette(const std::vector<uint32_t>& colours) {
    ByteWriter w;
    // Counts on u8 keeping just the low eight bits, as c >> 8 still carries the red above the
    // green.
    for (uint32_t c : colours) w.u8(int32_t(c >> 16)).u8(int32_t(c >> 8)).u8(int32_t(c));
    return w.take();
}

lang::Bytes paletteList(const std::vector<int32_t>& paletteIds) {
    ByteWriter w;
    for (int32_t id : paletteIds) w.s32(id);
    return w.take();
}

lang::Bytes imageReference(int32_t scale, int32_t mirror, int32_t sourceId, int32_t kind) {
    requireRange(scale, 1, 16, "scale");
    requireRange(mirror, 0, 3, "mirror bits");
    requireRange(kind, 0, 255, "source kind");
    ByteWriter w;
    // Scale 3 with mirror bits 1 gives the first byte 0x21. With four bytes of id and one of kind
    // that makes the six bytes imagePart() demands.
    w.u8((scale - 1) << 4 | mirror).s32(sourceId).u8(kind);
    return w.take();
}

lang::Bytes indexedSource(int32_t width, int32_t height, const lang::Bytes& indices,
                          const std::vector<uint32_t>& colours) {
    requirePixels(width, height, indices.size(), "index");
    for (uint8_t i : indices)
        if (i >= colours.size()) throw lang::IllegalArgumentException("index past the palette");
    const std::vector<int32_t> entries = builderPalette(colours);
    // Takes the same arguments as the call in indexedPng, so the checksums copied below are those
    // of that file for equal input.
    const lang::Bytes png = kit::ImageFactory::buildPng(entries, indices, width, height, -1, 0, 0, 65536);
    // The stream ends with the Adler-32, the IDAT CRC-32 and the 12-byte IEND.
    const size_t checks = png.size() - 20;
    ByteWriter w;
    // In a 300-byte stream checks is 280, and bytes 280 to 287 are copied: both checksums, without
    // the IEND chunk.
    w.s16(width).bytes(lang::Bytes(png.begin() + long(checks), png.begin() + long(checks) + 8)).bytes(indices);
    return w.take();
}

lang::Bytes rgbSource(int32_t width, int32_t height, const std::vector<uint32_t>& rgb) {
    requirePixels(width, height, rgb.size(), "pixel");
    ByteWriter w;
    w.s16(width);
    for (uint32_t c : rgb) w.u8(int32_t(c >> 16)).u8(int32_t(c >> 8)).u8(int32_t(c));
    return w.take();
}

lang::Bytes rgbaSource(int32_t width, int32_t height, const std::vector<uint32_t>& rgba) {
    requirePixels(width, height, rgba.size(), "pixel");
    ByteWriter w;
    w.s16(width);
    for (uint32_t c : rgba) w.s32(int32_t(c));
    return w.take();
}

lang::Bytes rgbaPng(int32_t width, int32_t height, const std::vector<uint32_t>& rgba) {
    lang::Bytes source = rgbaSource(width, height, rgba);
    // The pixels begin at byte 2 of source, behind its s16 width, hence the 2; the indexed calls
    // hand over bare indices and pass 0.
    return kit::ImageFactory::buildPng({}, source, width, height, KIND_RGBA, 2, 0, 65536);
}

// Callers keep the indices below the number of colours, as profileFont does with 0 and 1 for two
// colours.
lang::Bytes indexedPng(int32_t width, int32_t height, const lang::Bytes& indices, const std::vector<uint32_t>& colours) {
    requirePixels(width, height, indices.size(), "index");
    const std::vector<int32_t> entries = builderPalette(colours);
    return kit::ImageFactory::buildPng(entries, indices, width, height, -1, 0, 0, 65536);
}

// ---- SpriteBuilder ---------------------------------------------------------------

SpriteBuilder::SpriteBuilder(int32_t hotspotX, int32_t hotspotY, int32_t width, int32_t height)
    : hx_(hotspotX), hy_(hotspotY), w_(width), h_(height) {}

// Call this before adding any box or primitive. Those are encoded when added, but the flag that
// tells their width is written once, in build(), for all of them.
SpriteBuilder& SpriteBuilder::wideCoordinates(bool on) {
    wide_ = on;
    return *this;
}
// May be set at any time before build(), since durations are kept as numbers until then.
SpriteBuilder& SpriteBuilder::wideDurations(bool on) {
    wideDurations_ = on;
    return *this;
}
SpriteBuilder& SpriteBuilder::singleFrame(bool on) {
    single_ = on;
    return *this;
}
SpriteBuilder& SpriteBuilder::openEnded(bool on) {
    openEnded_ = on;
    return *this;
}

SpriteBuilder& SpriteBuilder::frame(int32_t durationMs) {
    // 255 marks a frame with its own drawing. It cannot clash with a reused index, as build()
    // allows at most 255 frames, whose indices end at 254.
    frames_.push_back(Frame{255, durationMs, {}, {}, 0, 0});
    return *this;
}

SpriteBuilder& SpriteBuilder::reuseFrame(int32_t earlierFrame, int32_t durationMs) {
    // With no frame yet the range is 0 to -1, so every index is refused. The target may itself be
    // a reusing frame.
    requireRange(earlierFrame, 0, int64_t(frames_.size()) - 1, "reused frame");
    frames_.push_back(Frame{earlierFrame, durationMs, {}, {}, 0, 0});
    return *this;
}

// Gate for the drawing calls: build() writes no lists for a reusing frame, so anything added to
// one would be lost.
SpriteBuilder::Frame& SpriteBuilder::last() {
    if (frames_.empty() || frames_.back().reuse != 255)
        throw lang::IllegalStateException("boxes and primitives need a frame that defines its drawing");
    return frames_.back();
}

// High byte first when wide: -2 is FF FE, or FE alone when narrow.
void SpriteBuilder::coord(lang::Bytes& out, int32_t v) const {
    if (wide_) {
        requireRange(v, -32768, 32767, "coordinate");
        out.push_back(uint8_t(v >> 8));
    } else {
        requireRange(v, -128, 127, "coordinate");
    }
    out.push_back(uint8_t(v));
}

// Narrow sizes are unsigned, so 200 fits here but not in coord(); wide ones share the signed
// range.
void SpriteBuilder::size(lang::Bytes& out, int32_t v) const {
    if (wide_) {
        requireRange(v, -32768, 32767, "size");
        out.push_back(uint8_t(v >> 8));
    } else {
        requireRange(v, 0, 255, "size");
    }
    out.push_back(uint8_t(v));
}

void SpriteBuilder::colourAndType(lang::Bytes& out, int32_t type, uint32_t rgb) const {
    out.push_back(uint8_t(type));
    out.push_back(uint8_t(rgb >> 16));
    out.push_back(uint8_t(rgb >> 8));
    out.push_back(uint8_t(rgb));
}

SpriteBuilder& SpriteBuilder::box(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h) {
    Frame& f = last();
    requireRange(kind, 0, 254, "box kind");
    // Shifted by one because a 0 byte in this place ends the box list.
    f.boxes.push_back(uint8_t(kind + 1));
    coord(f.boxes, x);
    coord(f.boxes, y);
    size(f.boxes, w);
    size(f.boxes, h);
    f.boxCount += 1;
    return *this;
}

SpriteBuilder& SpriteBuilder::imagePart(int32_t x, int32_t y, const lang::Bytes& reference) {
    if (reference.size() != 6) throw lang::IllegalArgumentException("an image reference has 6 bytes");
    Frame& f = last();
    f.prims.push_back(1);
    coord(f.prims, x);
    coord(f.prims, y);
    f.prims.insert(f.prims.end(), reference.begin(), reference.end());
    // Counts decoded 16-bit values, not bytes: the record has 9 bytes when narrow and 11 when
    // wide, yet adds 4 in both cases.
    f.decodedPrims += 4;
    return *this;
}

SpriteBuilder& SpriteBuilder::fillRect(uint32_t rgb, int32_t x, int32_t y, int32_t w, int32_t h) {
    Frame& f = last();
    colourAndType(f.prims, 2, rgb);
    coord(f.prims, x);
    coord(f.prims, y);
    size(f.prims, w);
    size(f.prims, h);
    f.decodedPrims += 7;
    return *this;
}

SpriteBuilder& SpriteBuilder::drawRect(uint32_t rgb, int32_t x, int32_t y, int32_t w, int32_t h) {
    fillRect(rgb, x, y, w, h);
    Frame& f = frames_.back();
    // Turns the type byte from 2 into 3 after the fact. The record just written is 8 bytes long, 4
    // of type and colour and 4 of box, or 12 with wide coordinates.
    f.prims[f.prims.size() - (wide_ ? 12 : 8)] = 3;
    return *this;
}

SpriteBuilder& SpriteBuilder::line(uint32_t rgb, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Frame& f = last();
    colourAndType(f.prims, 4, rgb);
    coord(f.prims, x1);
    coord(f.prims, y1);
    coord(f.prims, x2);
    coord(f.prims, y2);
    f.decodedPrims += 7;
    return *this;
}

SpriteBuilder& SpriteBuilder::fillEllipse(uint32_t rgb, int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    Frame& f = last();
    colourAndType(f.prims, 5, rgb);
    coord(f.prims, cx);
    coord(f.prims, cy);
    size(f.prims, rx);
    size(f.prims, ry);
    f.decodedPrims += 7;
    return *this;
}

SpriteBuilder& SpriteBuilder::fillPolygon(uint32_t rgb, const std::vector<std::pair<int32_t, int32_t>>& points) {
    requireRange(int64_t(points.size()), 0, 255, "point count");
    Frame& f = last();
    colourAndType(f.prims, 6, rgb);
    f.prims.push_back(uint8_t(points.size()));
    for (auto [x, y] : points) {
        coord(f.prims, x);
        coord(f.prims, y);
    }
    // A triangle adds 4 + 6 = 10 values; a polygon without points still adds 4.
    f.decodedPrims += 4 + 2 * int32_t(points.size());
    return *this;
}

// Two frames, the second reusing the first, with one box and one rectangle give 5 + 4 + (2 + 5 +
// 7) = 23. openEnded() does not change the result.
int32_t SpriteBuilder::decodedLength() const {
    int64_t n = 5 + 2 * int64_t(single_ ? 1 : frames_.size());
    for (const Frame& f : frames_)
        if (f.reuse == 255) n += 2 + 5 * f.boxCount + f.decodedPrims;
    return int32_t(n);
}

lang::Bytes SpriteBuilder::build() const {
    if (frames_.empty()) throw lang::IllegalStateException("a sprite needs a frame");
    if (single_ && (frames_.size() != 1 || frames_[0].reuse != 255))
        throw lang::IllegalStateException("a single-frame sprite has one frame that defines its drawing");
    requireRange(int64_t(frames_.size()), 1, 255, "frame count");
    const int32_t n = decodedLength();
    requireRange(n, 0, 0xFFFF, "decoded length");
    ByteWriter w;
    w.u16(n).u8((wide_ ? 1 : 0) | (wideDurations_ ? 2 : 0)).u8(single_ ? 0 : int32_t(frames_.size()));
    lang::Bytes header;
    coord(header, hx_);
    coord(header, hy_);
    size(header, w_);
    size(header, h_);
    w.bytes(header);
    if (!single_) {
        // The reuse bytes of all frames come before the first duration, so the two tables need
        // separate loops.
        for (const Frame& f : frames_) w.u8(f.reuse);
        for (const Frame& f : frames_) {
            if (wideDurations_) {
                requireRange(f.duration, 0, 32767, "duration");
                w.s16(f.duration);
            } else {
                requireRange(f.duration, 0, 255, "duration");
                w.u8(f.duration);
            }
        }
    }
    // Reusing frames write no drawing, so the last bytes of the resource may belong to an earlier
    // frame than the final one.
    size_t lastDefined = 0;
    for (size_t i = 0; i < frames_.size(); ++i)
        if (frames_[i].reuse == 255) lastDefined = i;
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        if (f.reuse != 255) continue;
        w.bytes(f.boxes).u8(0).bytes(f.prims);
        // An empty primitive list keeps its 0 even when open-ended.
        if (!(openEnded_ && i == lastDefined && !f.prims.empty())) w.u8(0);
    }
    return w.take();
}

}  // namespace content
