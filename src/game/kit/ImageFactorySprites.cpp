/*
 * Decodes sprite resources into flat arrays of 16-bit values and builds the images that their
 * parts show. A sprite holds no image itself: an image part is stored as an index into a frame
 * table shared by all sprites, so equal parts share an entry. New entries are built at once or
 * queued, and preparePendingImage then makes one queued image per call. Palettes must be loaded
 * before an image of kind 252 or lower is built. The tables and the queue are static and take no
 * lock here.
 */
#include <algorithm>

#include "game/kit/DataInput.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/KitErrors.h"
#include "game/kit/ToolkitCanvas.h"
#include "profile/lcdui/Image.h"

namespace kit {

std::vector<std::vector<int32_t>> ImageFactory::palettes;
// Runs parallel to frameSources and frameKeys: index i means the same part in all three. A slot is
// null while its part is queued, after a failed build and for source -1.
std::vector<std::shared_ptr<lcdui::Image>> ImageFactory::frameImages;
std::vector<int32_t> ImageFactory::frameSources;
std::vector<uint16_t> ImageFactory::frameKeys;
// Flat records of five ints: frame index, source, kind, mirror, scale. pendingCount and
// pendingCursor count records, not ints.
std::vector<int32_t> ImageFactory::pendingParts;
int32_t ImageFactory::pendingCount = 0;
int32_t ImageFactory::pendingCursor = 0;
SyncHashMap<std::string, std::shared_ptr<lcdui::Image>> ImageFactory::variantCache;
// One frame in the layout loadImage writes: a zero rectangle, frame count 1, definition start 7,
// duration 32767, then at 7 and 8 no boxes and no primitives.
const Sprite ImageFactory::defaultSprite =
    std::make_shared<const std::vector<int16_t>>(std::vector<int16_t>{0, 0, 0, 0, 1, 7, 32767, 0, 0});

namespace {

constexpr size_t kInitialTable = 1041;

[[noreturn]] void formatError(int32_t id, const std::string& what) {
    throw ResourceFormatException("resource " + std::to_string(id) + ": " + what);
}

// Reads a resource's fields; every read is checked against its length.
class FieldReader {
public:
    FieldReader(const lang::Bytes& d, int32_t id) : d_(d), id_(id) {}
    bool atEnd() const { return p_ >= d_.size(); }
    size_t position() const { return p_; }
    int32_t u8() {
        need(1);
        return d_[p_++];
    }
    int32_t s8() { return lang::sbyte(uint8_t(u8())); }
    int32_t s16() {
        need(2);
        // Big-endian and signed: bytes FF FE give -2.
        int32_t v = int16_t(uint16_t(d_[p_] << 8 | d_[p_ + 1]));
        p_ += 2;
        return v;
    }
    int32_t s32() {
        need(4);
        const int32_t v = bigEndianInt(d_.data() + p_);
        p_ += 4;
        return v;
    }
    // A coordinate: s8, or s16 when wide.
    int32_t coord(bool wide) { return wide ? s16() : s8(); }
    // A size: u8, or s16 when wide.
    int32_t size(bool wide) { return wide ? s16() : u8(); }

private:
    void need(size_t n) {
        // p_ moves only after this check, so it never passes the size and the subtraction cannot
        // wrap.
        if (d_.size() - p_ < n) formatError(id_, "ends at byte " + std::to_string(d_.size()) + " inside a field");
    }
    // A reference, so the caller has to hold the bytes for as long as it reads.
    const lang::Bytes& d_;
    int32_t id_;
    size_t p_ = 0;
};

// The decoded array; every write is checked against its declared length.
class SpriteWriter {
public:
    SpriteWriter(size_t n, int32_t id) : a_(n, 0), id_(id) {}
    void put(size_t i, int32_t v) {
        if (i >= a_.size()) formatError(id_, "decoded length " + std::to_string(a_.size()) + " is too small");
        // Keeps the low 16 bits: 40000 is stored as -25536, and a reader masks with 0xFFFF to get
        // it back.
        a_[i] = int16_t(v);
    }
    int16_t get(size_t i) const {
        if (i >= a_.size()) formatError(id_, "decoded length " + std::to_string(a_.size()) + " is too small");
        return a_[i];
    }
    std::vector<int16_t> take() { return std::move(a_); }

private:
    std::vector<int16_t> a_;
    int32_t id_;
};

int32_t findFrameEntry(int32_t source, uint16_t key) {
    for (size_t i = ImageFactory::frameSources.size(); i-- > 0;) {
        // Without a source there is nothing to tell parts apart, so the key is ignored and they
        // share one entry.
        if (ImageFactory::frameSources[i] == source && (source == -1 || ImageFactory::frameKeys[i] == key))
            return int32_t(i);
    }
    return -1;
}

void queuePart(int32_t index, int32_t source, int32_t kind, int32_t mirror, int32_t scale) {
    auto& q = ImageFactory::pendingParts;
    if (q.empty()) q.reserve(kInitialTable * 5);
    q.insert(q.end(), {index, source, kind, mirror, scale});
    ImageFactory::pendingCount += 1;
    // Sorted by source id; a new record goes after every record whose source
    // id is equal or lower.
    for (size_t r = size_t(ImageFactory::pendingCount) - 1; r > 0 && q[(r - 1) * 5 + 1] > source; --r)
        std::swap_ranges(q.begin() + long(r - 1) * 5, q.begin() + long(r) * 5, q.begin() + long(r) * 5);
}

// An image part: x, y, then the six-byte image reference. Returns the
// part's frame-table index.
int32_t readImagePart(FieldReader& in, int32_t id, bool prepareNow) {
    const int32_t b = in.u8();
    const int32_t source = in.s32();
    const int32_t kind = in.u8();
    // The high four bits hold scale minus one and the low four the mirror value: b = 0x21 with
    // kind 5 gives scale 3, mirror 1 and key 5 + 4096 + 8192 = 12293.
    const int32_t scale = (b >> 4) + 1;
    const int32_t mirror = kind == ImageFactory::KIND_PNG ? 0 : b & 15;
    const uint16_t key = uint16_t(kind | (scale - 1) << 11 | mirror << 13);
    // Checked here once the palettes are loaded (a part queued before that is
    // checked when it is made), so that no sprite refers to a missing palette.
    if (kind <= 252 && !ImageFactory::palettes.empty() && size_t(kind) >= ImageFactory::palettes.size())
        formatError(id, "palette " + std::to_string(kind) + " past the " +
                            std::to_string(ImageFactory::palettes.size()) + " palettes");
    if (kind != ImageFactory::KIND_PNG && source == -1) formatError(id, "a pixel source of kind " + std::to_string(kind) + " without a source id");

    int32_t found = findFrameEntry(source, key);
    // A known part is neither built nor queued again, even when prepareNow is set.
    if (found >= 0) return found;
    const size_t i = ImageFactory::frameSources.size();
    if (i >= ImageFactory::FRAME_TABLE_LIMIT)
        formatError(id, "frame table index " + std::to_string(i) + " past " +
                            std::to_string(ImageFactory::FRAME_TABLE_LIMIT - 1));
    if (ImageFactory::frameSources.capacity() == 0) {
        ImageFactory::frameSources.reserve(kInitialTable);
        ImageFactory::frameKeys.reserve(kInitialTable);
        ImageFactory::frameImages.reserve(kInitialTable);
    }
    // The three tables grow together before the build. If buildImage throws, the entry remains
    // with a null image and later equal parts find it.
    ImageFactory::frameSources.push_back(source);
    ImageFactory::frameKeys.push_back(key);
    ImageFactory::frameImages.push_back(nullptr);
    if (prepareNow) {
        // buildImage takes a 16.16 fixed-point scale, so scale 3 is passed as 196608.
        ImageFactory::frameImages[i] = ImageFactory::buildImage(source, kind, mirror, scale << 16);
    } else {
        queuePart(int32_t(i), source, kind, mirror, scale);
    }
    return int32_t(i);
}

}  // namespace

void ImageFactory::loadPalettes() {
    // The list and each palette it names; a resource that cannot be read is
    // reported under its pack and entry.
    const auto read = [](int32_t id) {
        std::shared_ptr<const lang::Bytes> bytes;
        try {
            bytes = ToolkitCanvas::getResource(id);
        } catch (const lang::Exception& e) {
            throw ResourceFormatException(resourceName(id) + " not read (" + e.what() + ")");
        }
        if (!bytes) throw ResourceFormatException(resourceName(id) + " not read");
        return bytes;
    };
    auto list = read(PALETTE_LIST_ID);
    // Four bytes per palette id; leftover bytes are ignored, so a list of 10 bytes names two
    // palettes.
    std::vector<std::vector<int32_t>> loaded(list->size() / 4);
    FieldReader in(*list, PALETTE_LIST_ID);
    for (auto& palette : loaded) {
        auto bytes = read(in.s32());
        palette.resize(bytes->size() / 3);
        for (size_t j = 0; j < palette.size(); ++j) {
            const uint8_t* rgb = bytes->data() + 3 * j;
            // Red ends up in the top byte and the low byte is always 0xFF: bytes 10 20 30 become
            // 0x102030FF.
            palette[j] = int32_t(uint32_t(rgb[0]) << 24 | uint32_t(rgb[1]) << 16 | uint32_t(rgb[2]) << 8 | 0xFF);
        }
    }
    // Replaced only after every palette was read, so a failure leaves the earlier set in place.
    palettes = std::move(loaded);
}

// Decodes in one forward pass. Array slots 0 to 3 are the rectangle, 4 the frame count, then a
// pair per frame (definition start, duration), then the definitions. The resource declares the
// array's length up front; slots left over stay 0.
Sprite ImageFactory::loadImage(int32_t id, bool prepareNow) {
    if (id == -1) return defaultSprite;
    auto data = ToolkitCanvas::getResource(id);
    FieldReader in(*data, id);
    SpriteWriter a(size_t(in.s16() & 0xFFFF), id);
    const int32_t flags = in.u8();
    const int32_t frames = in.u8();
    const bool wide = flags & 1;
    const bool wideDurations = flags & 2;
    a.put(0, in.coord(wide));
    a.put(1, in.coord(wide));
    a.put(2, in.size(wide));
    a.put(3, in.size(wide));

    int32_t n;
    size_t q;
    if (frames > 0) {
        // The resource lists all reuse bytes and then all durations, while the array interleaves
        // them. With two frames the reuse bytes go to 5 and 7, the durations to 6 and 8, and
        // definitions start at 9.
        for (int32_t f = 0; f < frames; ++f) a.put(size_t(5 + 2 * f), in.u8());
        for (int32_t f = 0; f < frames; ++f) a.put(size_t(6 + 2 * f), wideDurations ? in.s16() : in.u8());
        q = size_t(5 + 2 * frames);
        n = frames;
    } else {
        // Without a frame table there is one frame; 255 marks it as having its own definition.
        a.put(5, 255);
        a.put(6, 32767);
        q = 7;
        n = 1;
    }
    a.put(4, n);

    for (int32_t f = 0; f < n; ++f) {
        // Until its turn comes, a frame's first slot still holds the reuse byte; it is then
        // overwritten with the start.
        const int32_t v = a.get(size_t(5 + 2 * f)) & 0xFF;
        if (v != 255) {
            if (v >= f) formatError(id, "frame " + std::to_string(f) + " reuses frame " + std::to_string(v) + ", not an earlier one");
            // Frame v is already resolved because it comes earlier. If it starts at 9, this frame
            // stores 0x8009; reusing a reused frame gives the same value, as bit 15 is already
            // set.
            a.put(size_t(5 + 2 * f), a.get(size_t(5 + 2 * v)) | 0x8000);
            continue;
        }
        // Frame starts are 15-bit: bit 15 marks a reused definition.
        if (q > 0x7FFF) formatError(id, "frame definition at " + std::to_string(q) + " past 32767");
        // The slot at start is left for the box count, which is known only after the zero that
        // ends the list.
        const size_t start = q;
        size_t w = start + 1;
        int32_t boxes = 0;
        for (int32_t t = in.u8(); t != 0; t = in.u8()) {
            // Zero ends the list in the resource, so types are stored there one higher than in the
            // array.
            a.put(w++, t - 1);
            a.put(w++, in.coord(wide));
            a.put(w++, in.coord(wide));
            a.put(w++, in.size(wide));
            a.put(w++, in.size(wide));
            ++boxes;
        }
        const size_t countAt = w++;
        int32_t prims = 0;
        // The last frame's primitive list may be absent, or may stop at the end of the resource
        // without its closing zero.
        if (!in.atEnd()) {
            for (int32_t m = in.s8(); m != 0;) {
                a.put(w++, m);
                switch (m) {
                    case 1: {
                        a.put(w++, in.coord(wide));
                        a.put(w++, in.coord(wide));
                        a.put(w++, readImagePart(in, id, prepareNow));
                        break;
                    }
                    case 2:
                    case 3:
                    case 4:
                    case 5: {
                        const int32_t red = in.s8();
                        const int32_t green = in.u8();
                        const int32_t blue = in.u8();
                        a.put(w++, red);
                        // A colour takes two slots: red 12, green 34, blue 56 (hex) become 0x12
                        // and 0x3456.
                        a.put(w++, int16_t(uint16_t(green << 8 | blue)));
                        const bool line = m == 4;
                        a.put(w++, in.coord(wide));
                        a.put(w++, in.coord(wide));
                        // Type 4 ends in a second pair of coordinates, the others in a size. In
                        // the narrow form a byte FF is therefore -1 for type 4 and 255 for the
                        // rest.
                        a.put(w++, line ? in.coord(wide) : in.size(wide));
                        a.put(w++, line ? in.coord(wide) : in.size(wide));
                        break;
                    }
                    case 6: {
                        const int32_t red = in.s8();
                        const int32_t green = in.u8();
                        const int32_t blue = in.u8();
                        const int32_t k = in.u8();
                        a.put(w++, red);
                        a.put(w++, int16_t(uint16_t(green << 8 | blue)));
                        a.put(w++, k);
                        // k points of two coordinates each: k = 3 writes six slots after the
                        // count, k = 0 none.
                        for (int32_t i = 0; i < 2 * k; ++i) a.put(w++, in.coord(wide));
                        break;
                    }
                    default:
                        formatError(id, "primitive type " + std::to_string(m));
                }
                ++prims;
                if (in.atEnd()) break;
                m = in.s8();
            }
        }
        a.put(start, boxes);
        a.put(countAt, prims);
        a.put(size_t(5 + 2 * f), int32_t(start));
        // The next definition follows directly; reused frames skip this and take no room.
        q = w;
    }
    return std::make_shared<const std::vector<int16_t>>(a.take());
}

// Keeps the order of ids, with defaultSprite for -1. A failure discards the set, but frame-table
// entries already added stay.
AnimationSet ImageFactory::loadImages(const std::vector<int32_t>& ids, bool prepareNow) {
    AnimationSet set;
    set.reserve(ids.size());
    for (int32_t id : ids) set.push_back(loadImage(id, prepareNow));
    return set;
}

void ImageFactory::preparePendingImage() {
    if (pendingCursor >= pendingCount) return;
    const int32_t* r = pendingParts.data() + size_t(pendingCursor) * 5;
    // Copied out first, because r points into pendingParts, which may be released below.
    const int32_t index = r[0], source = r[1], kind = r[2], mirror = r[3], scale = r[4];
    // The record is taken off before it is made: a part that fails leaves its
    // slot empty and does not stop the queue at the same record for ever.
    pendingCursor += 1;
    if (pendingCursor == pendingCount) {
        pendingParts = {};
        pendingCount = 0;
        pendingCursor = 0;
    }
    frameImages[size_t(index)] = buildImage(source, kind, mirror, scale << 16);
}

// Scale is 16.16 fixed point. KIND_PNG images come straight from the pack, and mirror and scale
// have no effect on them.
std::shared_ptr<lcdui::Image> ImageFactory::buildImage(int32_t sourceId, int32_t kind, int32_t mirror,
                                                       int32_t scale) {
    if (kind == KIND_PNG) return sourceId == -1 ? nullptr : ToolkitCanvas::createPackImage(sourceId);
    if (sourceId == -1) formatError(sourceId, "a pixel source of kind " + std::to_string(kind) + " without a source id");
    if (kind < 0 || kind > 255) formatError(sourceId, "source kind " + std::to_string(kind));
    auto bytes = ToolkitCanvas::getResource(sourceId);
    FieldReader in(*bytes, sourceId);
    const int64_t width = in.s16();
    if (width <= 0) formatError(sourceId, "pixel source width " + std::to_string(width));
    const int64_t length = int64_t(bytes->size());
    int64_t height;
    int32_t format, offset;
    int64_t outBytesPerPixel;
    std::span<const int32_t> palette;
    if (kind <= 252) {
        if (size_t(kind) >= palettes.size())
            formatError(sourceId, "palette " + std::to_string(kind) + " past the " + std::to_string(palettes.size()) +
                                      " palettes");
        if (length < 10) formatError(sourceId, "indexed source shorter than its header");
        // Rows that are not complete are dropped: 115 bytes at width 20 leave 105 after the header
        // and give 5 rows.
        height = (length - 10) / width;
        format = -1;
        offset = 10;
        outBytesPerPixel = 1;
        palette = palettes[size_t(kind)];
    } else {
        const int64_t bpp = kind == KIND_RGB ? 3 : 4;
        height = ((length - 2) / width) / bpp;
        format = kind;
        offset = 2;
        outBytesPerPixel = 4;
    }
    if (height <= 0) formatError(sourceId, "pixel source without a whole row");
    // Output size in 64 bits: a large scale must not wrap into a small image.
    const int64_t outW = std::max<int64_t>(1, (width * scale) >> 16);
    const int64_t outH = std::max<int64_t>(1, (height * scale) >> 16);
    // The added 1 is the filter byte that PNG puts before each row: 100 x 50 at 4 bytes counts as
    // 50 * 401 = 20050.
    if (scale <= 0 || outW > 0xFFFF || outH > 0xFFFF || outH * (outW * outBytesPerPixel + 1) > MAX_IMAGE_BYTES)
        formatError(sourceId, "image of " + std::to_string(outW) + " x " + std::to_string(outH) + " too large");
    lang::Bytes png = buildPng(palette, *bytes, int32_t(width), int32_t(height), format, offset, mirror, scale);
    return lcdui::Image::createImage(png, 0, int32_t(png.size()));
}

std::shared_ptr<lcdui::Image> ImageFactory::loadImageVariant(int32_t id, int32_t reserved, int32_t scale) {
    (void)reserved;
    if (id == -1) return nullptr;
    // The resource's own factor is fixed by its id, so the caller's scale and the id suffice as
    // the key: scale 65536 of id 7 is "0.65536.7".
    const std::string key = "0." + std::to_string(scale) + "." + std::to_string(id);
    if (auto cached = variantCache.get(key)) return *cached;
    auto ref = ToolkitCanvas::getResource(id);
    FieldReader in(*ref, id);
    const int32_t b = in.u8();
    const int32_t source = in.s32();
    const int32_t kind = in.u8();
    // Multiplied in 64 bits, since a factor of up to 16 can exceed the int range. b = 0x10 doubles
    // a scale of 65536 to 131072.
    const int64_t scaled = int64_t((b >> 4) + 1) * scale;
    if (scaled <= 0 || scaled > INT32_MAX) formatError(id, "scale " + std::to_string(scaled));
    auto image = buildImage(source, kind, 0, int32_t(scaled));
    // A null image is not cached, so the next call tries again.
    if (image) variantCache.put(key, image);
    return image;
}

// Sprites loaded earlier still hold indexes into the emptied frame tables and must not be used
// after this.
void ImageFactory::resetForTests() {
    palettes.clear();
    frameImages = {};
    frameSources = {};
    frameKeys = {};
    pendingParts = {};
    pendingCount = 0;
    pendingCursor = 0;
    variantCache.clear();
}

}  // namespace kit
