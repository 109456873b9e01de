// Images from the game's compact resources. Class-level state only; the
// operations are spread over one .cpp per concern, named above each group.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/kit/SyncHashMap.h"
#include "lang/Lang.h"

namespace lcdui {
class Graphics;
class Image;
}  // namespace lcdui

namespace kit {

// A decoded sprite: hotspot, size, frame count, frame starts and durations,
// frame definitions (see ImageFactorySprites.cpp). Shared and never changed.
using Sprite = std::shared_ptr<const std::vector<int16_t>>;
// An animation set: the sprites an AnimationPlayer can select.
using AnimationSet = std::vector<Sprite>;

class ImageFactory {
public:
    ImageFactory() = delete;

    // ---- ImageFactoryPng.cpp: in-memory PNG builder ---------------------------
    // Source formats of buildPng.
    static constexpr int32_t FORMAT_INDEXED = -1;  // 1 byte a pixel: a palette index
    static constexpr int32_t FORMAT_RGB = 254;     // 3 bytes R, G, B
    static constexpr int32_t FORMAT_RGBA = 255;    // 4 bytes R, G, B, A

    // A complete PNG file of the source pixels[offset ..] (width x height,
    // row by row), mirrored (bit 0 left-right, bit 1 top-bottom, applied to
    // output coordinates) and scaled nearest-neighbour by scale (16.16 fixed
    // point), with the image data uncompressed in stored deflate blocks.
    // FORMAT_INDEXED writes colour type 3 with the palette (entries
    // R << 24 | G << 16 | B << 8 | A; A unused; at most 256 written; an empty
    // span for none) and index 0 transparent; the others write RGBA.
    // Indexed sources at offset > 0, scale 65536 and mirror 0 carry the
    // Adler-32 and IDAT CRC of their stream in bytes 2..5 and 6..9 of pixels,
    // which are copied instead of computed.
    // lang::IndexOutOfBoundsException when pixels is too short for what is
    // read; lang::IllegalArgumentException for a format other than the three,
    // a scale not above 0, an output row of more than 65531 bytes, or more
    // than MAX_PNG_PIXELS output pixels.
    static lang::Bytes buildPng(std::span<const int32_t> palette, std::span<const uint8_t> pixels, int32_t width,
                                int32_t height, int32_t format, int32_t offset, int32_t mirror, int32_t scale);
    // CRC-32 of data[offset .. offset + length), as PNG chunks use it.
    static int32_t crc32(std::span<const uint8_t> data, int32_t offset, int32_t length);
    // Largest output of buildPng, in pixels (the host decoder's limit).
    static constexpr int64_t MAX_PNG_PIXELS = int64_t(1) << 26;

    // ---- ImageFactorySprites.cpp: images from compact resources ---------------
    static constexpr int32_t PALETTE_LIST_ID = 0x5D0037;
    static constexpr int32_t KIND_PNG = 253;
    static constexpr int32_t KIND_RGB = 254;
    static constexpr int32_t KIND_RGBA = 255;
    // Drawing addresses the frame table through 11 bits.
    static constexpr size_t FRAME_TABLE_LIMIT = 2048;
    // Largest raw pixel data buildImage will have the builder write.
    static constexpr int64_t MAX_IMAGE_BYTES = int64_t(64) << 20;

    static void loadPalettes();
    // A new decoded sprite; defaultSprite for -1. Parts are made at once
    // (prepareNow) or queued. kit::ResourceFormatException for a resource
    // that does not follow the format.
    static Sprite loadImage(int32_t id, bool prepareNow = true);
    static AnimationSet loadImages(const std::vector<int32_t>& ids, bool prepareNow = true);
    static int32_t pendingImageCount() { return pendingCount; }
    static void preparePendingImage();
    // One cached image from a six-byte image reference; scale in 16.16.
    // Nothing is cached when no image can be made.
    static std::shared_ptr<lcdui::Image> loadImageVariant(int32_t id, int32_t reserved, int32_t scale);
    // The image of a pixel source; scale in 16.16. Null when the PNG does
    // not decode.
    static std::shared_ptr<lcdui::Image> buildImage(int32_t sourceId, int32_t kind, int32_t mirror, int32_t scale);

    // ---- ImageFactoryFill.cpp: shapes of frame drawing ------------------------
    // Fills, in g's colour, the ellipse of radii rx, ry about column cx - 1,
    // row cy: rows cy - ry .. cy + ry. rx < 1 fills nothing.
    static void fillEllipse(lcdui::Graphics& g, int32_t cx, int32_t cy, int32_t rx, int32_t ry);
    // Fills, in g's colour, the polygon of the count points (data[start + 2i],
    // data[start + 2i + 1]) offset by (x, y), by scanlines with 16.16 edges.
    // lang::IndexOutOfBoundsException when the points lie outside data.
    static void fillPolygon(lcdui::Graphics& g, int32_t x, int32_t y, const std::vector<int16_t>& data,
                            int32_t start, int32_t count);

    // Restores the empty class state. Tests only.
    static void resetForTests();

    // Palette i, entry j: R << 24 | G << 16 | B << 8 | 0xFF.
    static std::vector<std::vector<int32_t>> palettes;
    // The frame table, one entry per distinct image part; an image slot is
    // empty while its part waits in the queue or when it could not be made.
    static std::vector<std::shared_ptr<lcdui::Image>> frameImages;
    static std::vector<int32_t> frameSources;
    // kind | (scale - 1) << 11 | mirror << 13
    static std::vector<uint16_t> frameKeys;
    // Records of 5 values {table index, source id, kind, mirror, scale},
    // sorted by source id, stable.
    static std::vector<int32_t> pendingParts;
    static int32_t pendingCount;
    static int32_t pendingCursor;
    // Images of loadImageVariant by "0." + scale + "." + id; any thread may
    // clear it (ToolkitCanvas::clearCaches) while the game thread fills it.
    static SyncHashMap<std::string, std::shared_ptr<lcdui::Image>> variantCache;
    // {0, 0, 0, 0, 1, 7, 32767, 0, 0}: one empty frame of 32767 ms.
    static const Sprite defaultSprite;

private:
};

}  // namespace kit
