// The showcase animations of the sample set: between them every primitive
// kind, every pixel-source kind, reused frames, the single-frame form and
// wide coordinates and durations. Also the checks that draw them, and the
// game fonts, through the kit's own AnimationPlayer and BitmapFont.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Images.h"
#include "content/SampleContent.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace content {

namespace {

// Puts four sample sprites and their four pixel sources into a ContentSet, and checks sprites and
// fonts by loading them through the kit and drawing them off screen. The building half reads its
// colours from the set, so the palettes must be stored there before it runs. The checking half
// takes no set: it loads by id, so the content must already be reachable by the kit's loaders. The
// two halves share only the ids. A broken expectation ends the run at once with an
// IllegalStateException that names the item.
[[noreturn]] void fail(const std::string& what) { throw lang::IllegalStateException("sample content: " + what); }

// Pixel sources of the showcase, after its sprites in the same pack.
constexpr int32_t INDEXED_SOURCE = ids::SHOWCASE_FIRST + 16;  // palette 0
// The check loads every id up to SHOWCASE_LAST as an animation, so the source ids have to stay
// above that range.
constexpr int32_t RGB_SOURCE = ids::SHOWCASE_FIRST + 17;
constexpr int32_t RGBA_SOURCE = ids::SHOWCASE_FIRST + 18;
constexpr int32_t PNG_SOURCE = ids::SHOWCASE_FIRST + 19;

// The colours of palette 0 as the set holds them.
std::vector<uint32_t> firstPalette(const ContentSet& set) {
    // The list starts with the resource id of palette 0, four bytes with the highest first: 0, 0,
    // 1, 2 gives 258.
    const lang::Bytes& list = set.resource(ids::PALETTE_LIST);
    if (list.size() < 4) fail("no palette for the showcase");
    // Each byte is widened to unsigned before its shift, because a first byte of 128 or more would
    // otherwise be shifted into the sign bit of an int.
    const int32_t id = int32_t(uint32_t(list[0]) << 24 | uint32_t(list[1]) << 16 | uint32_t(list[2]) << 8 | list[3]);
    const lang::Bytes& bytes = set.resource(id);
    std::vector<uint32_t> colours;
    // Three bytes make one colour, and an incomplete last group is dropped: 7 bytes give 2
    // colours. Adding to i, rather than subtracting from the unsigned size, keeps the test right
    // for an empty palette.
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        colours.push_back(uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
    return colours;
}

// An 8 x 8 checker of palette indices 1..3 (0 is transparent).
lang::Bytes checkerIndices() {
    lang::Bytes px(64);
    // Cells are 2 x 2 pixels, and the index steps by one per cell along both axes. At x = 6, y = 2
    // the sum is 3 + 1 = 4, so the index is 1 + 4 % 3 = 2.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) px[size_t(y * 8 + x)] = uint8_t(1 + ((x / 2 + y / 2) % 3));
    return px;
}

// A horizontal ramp of 10 x 6 pixels, as 0xRRGGBB or 0xRRGGBBAA.
std::vector<uint32_t> ramp(bool alpha) {
    std::vector<uint32_t> px;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            // The last column reaches 9 * 25 = 225 and the last row 5 * 40 = 200, so both channels
            // stay within a byte and never spill into their neighbour.
            const uint32_t level = uint32_t(x * 25);
            const uint32_t opacity = x == 0 ? 0u : 0xFFu;  // a transparent first column
            // The pixel at x = 1, y = 1 is 0x194028FF with alpha and 0x198028 without. The opacity
            // is used only in the first form, so the plain ramp has no transparent column.
            px.push_back(alpha ? (level << 24 | 0x40u << 16 | uint32_t(y * 40) << 8 | opacity)
                               : (level << 16 | 0x80u << 8 | uint32_t(y * 40)));
        }
    return px;
}

}  // namespace

// Needs the palette list and its first palette in the set; the sprites then refer to the sources
// by id.
void addShowcaseAnimations(ContentSet& set) {
    const std::vector<uint32_t> colours = firstPalette(set);
    // The checker uses indices up to 3, so four colours are the least it can be drawn with.
    if (colours.size() < 4) fail("palette 0 has fewer than 4 colours");
    set.put(INDEXED_SOURCE, indexedSource(8, 8, checkerIndices(), colours));
    set.put(RGB_SOURCE, rgbSource(10, 6, ramp(false)));
    set.put(RGBA_SOURCE, rgbaSource(10, 6, ramp(true)));
    // Same pixels as the RGBA source, so both alpha formats carry the transparent first column.
    set.put(PNG_SOURCE, rgbaPng(10, 6, ramp(true)));

    // Shapes: a box, then every shape kind over three frames, and a fourth
    // that shows the first again. Coordinates are the sprite's own, from
    // its top-left corner; the hotspot is its middle.
    set.put(ids::SHOWCASE_FIRST + 0, SpriteBuilder(16, 16, 32, 32)
                                         .frame(120)
                                         .box(0, 0, 0, 32, 32)
                                         .fillRect(0x2E7DF6, 4, 4, 24, 24)
                                         .drawRect(0x0D2B66, 2, 2, 28, 28)
                                         .frame(120)
                                         .line(0xFC3754, 2, 2, 30, 30)
                                         .line(0xFC3754, 2, 30, 30, 2)
                                         .fillEllipse(0xFFD200, 17, 16, 10, 6)
                                         .frame(120)
                                         .fillPolygon(0x3CC84A, {{16, 2}, {29, 12}, {24, 28}, {8, 28}, {3, 12}})
                                         .reuseFrame(0, 120)
                                         .build());
    // Image parts of every source kind, scaled and mirrored.
    set.put(ids::SHOWCASE_FIRST + 1, SpriteBuilder(0, 0, 40, 24)
                                         .frame(200)
                                         .imagePart(0, 0, imageReference(1, 0, INDEXED_SOURCE, 0))
                                         .imagePart(10, 0, imageReference(1, 0, RGB_SOURCE, KIND_RGB))
                                         .imagePart(10, 8, imageReference(1, 1, RGBA_SOURCE, KIND_RGBA))
                                         .frame(200)
                                         .imagePart(0, 0, imageReference(2, 2, INDEXED_SOURCE, 0))
                                         .imagePart(20, 0, imageReference(1, 0, PNG_SOURCE, KIND_PNG))
                                         .imagePart(20, 8, imageReference(2, 3, RGB_SOURCE, KIND_RGB))
                                         .reuseFrame(0, 200)
                                         .build());
    // Wide coordinates and durations: shapes larger than a byte can place.
    set.put(ids::SHOWCASE_FIRST + 2, SpriteBuilder(150, 100, 300, 200)
                                         .wideCoordinates()
                                         .wideDurations()
                                         .frame(1000)
                                         .fillRect(0x9BE7FF, 0, 0, 300, 200)
                                         .fillEllipse(0x2E7DF6, 151, 100, 140, 90)
                                         .drawRect(0x0D2B66, 0, 0, 299, 199)
                                         .frame(1500)
                                         .fillPolygon(0xE6FF8C, {{10, 190}, {150, 5}, {290, 190}, {150, 140}})
                                         .line(0x145A1C, 0, 100, 299, 100)
                                         .imagePart(270, 10, imageReference(3, 0, INDEXED_SOURCE, 0))
                                         .build());
    // One frame of 32767 ms with every kind, its list ended by the data.
    set.put(ids::SHOWCASE_FIRST + 3, SpriteBuilder(8, 8, 40, 24)
                                         .singleFrame()
                                         .frame(0)
                                         .fillRect(0xFFFFFF, 0, 0, 40, 24)
                                         .drawRect(0x000000, 0, 0, 39, 23)
                                         .line(0xFC3754, 2, 22, 38, 2)
                                         .fillEllipse(0xFFD200, 12, 12, 4, 3)
                                         .fillPolygon(0x3CC84A, {{20, 4}, {28, 4}, {24, 12}})
                                         .imagePart(30, 9, imageReference(1, 0, RGBA_SOURCE, KIND_RGBA))
                                         .openEnded()
                                         .build());
}

void checkShowcaseAnimations() {
    using kit::ImageFactory;
    // Collected over all the animations, since no single one has to hold every primitive type;
    // compared after the loop.
    std::set<int32_t> kinds;
    for (int32_t id = ids::SHOWCASE_FIRST; id <= ids::SHOWCASE_LAST; ++id) {
        const std::string name = "showcase animation " + std::to_string(id);
        kit::AnimationPlayer player(ImageFactory::loadImage(id, true));
        const auto& a = *player.current;
        // The loaded array begins with hotspot x and y, width, height and frame count. From index
        // 5 on, each frame has a pair of start and duration, so the duration of frame 1 is at
        // index 8.
        const int32_t frames = a[4];
        int32_t total = 0;
        for (int32_t f = 0; f < frames; ++f) {
            player.setFrame(f);
            total += a[size_t(6 + 2 * f)];
            // The frame's records: every image part has its image.
            size_t p = size_t(player.frameStart) + 1 + 5 * size_t(a[size_t(player.frameStart)]);
            // Here p has passed the box count and five values per box. With a frame start of 20
            // and one box, the primitive count is at 26 and the first record at 27.
            const int32_t prims = a[p++];
            for (int32_t i = 0; i < prims; ++i) {
                const int32_t type = a[p];
                kinds.insert(type);
                // The low 11 bits of the record's fourth value pick the slot in the shared frame
                // table.
                if (type == 1 && !ImageFactory::frameImages.at(size_t(a[p + 3]) & 0x7FF))
                    fail(name + " has a part without an image");
                // Records differ in length: 4 values for an image part, 4 plus two per point for a
                // polygon (14 for a pentagon), 7 for the rest. A wrong step would make later
                // coordinates read as types.
                p += type == 1 ? 4 : type == 6 ? 4 + 2 * size_t(a[p + 3]) : 7;
            }
            // Drawn at the middle of a white view, something shows.
            const int32_t w = std::max<int32_t>(a[2], 1) + 16, h = std::max<int32_t>(a[3], 1) + 16;
            // The view is 16 pixels larger than the sprite each way, and the size is raised to at
            // least 1 so that it is never empty.
            auto view = lcdui::Image::createImage(w, h);
            // Drawing is detected as a change from opaque white, so a frame that paints only white
            // counts as empty.
            std::fill(view->writablePixels(), view->writablePixels() + w * h, 0xFFFFFFFFu);
            auto g = view->getGraphics();
            // Drawing at the hotspot plus 8 puts the sprite's top-left corner at (8, 8), leaving
            // an even margin.
            player.drawFrameRegion(*g, a[0] + 8, a[1] + 8, w, h);
            bool drawn = false;
            for (int32_t i = 0; i < w * h && !drawn; ++i) drawn = view->pixels()[i] != 0xFFFFFFFFu;
            if (!drawn) fail(name + " draws nothing in frame " + std::to_string(f));
        }
        // The loop above leaves the player on the last frame; without this rewind, the summed time
        // would not be measured from the start.
        player.setFrame(0);
        player.advance(total);
        if (!player.isFinished()) fail(name + " does not finish after its frames' time");
    }
    for (int32_t type = 1; type <= 6; ++type)
        if (!kinds.count(type)) fail("no showcase animation has primitives of type " + std::to_string(type));
}

void checkGameFont(int32_t sheetId, int32_t descriptionId) {
    const std::string name = "game font " + std::to_string(descriptionId);
    kit::BitmapFont font(kit::ToolkitCanvas::createPackImage(sheetId), kit::ToolkitCanvas::readPackChars(descriptionId),
                         nullptr, 0, -1);
    // A negative index means that the font has no glyph for the character.
    if (font.glyphIndex(u' ') < 0) fail(name + " has no space");
    const std::u16string text = u"Loading";
    // Must come before the view is made, because its size is derived from these two measures.
    if (font.getHeight() <= 0 || font.stringWidth(text) <= 0) fail(name + " measures nothing");
    // The 4 extra pixels leave a margin of 2 on each side of text drawn at (2, 2).
    const int32_t w = font.stringWidth(text) + 4, h = font.getHeight() + 4;
    auto view = lcdui::Image::createImage(w, h);
    auto g = view->getGraphics();
    g->setClip(0, 0, w, h);
    font.drawString(*g, text, 2, 2, lcdui::Graphics::TOP | lcdui::Graphics::LEFT);
    bool drawn = false;
    // Tests the alpha byte, not the colour, so glyphs of any colour count. The view is therefore
    // not filled first, as an opaque background would satisfy the test by itself.
    for (int32_t i = 0; i < w * h && !drawn; ++i) drawn = (view->pixels()[i] >> 24) != 0;
    if (!drawn) fail(name + " draws nothing");
}

}  // namespace content
