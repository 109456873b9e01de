/*
 * Turns outline fonts into bitmap fonts in two formats. Both gameFont and profileFont open a Face,
 * render the characters in turn, let a Packer assign each a box on a 256-pixel-wide sheet, and
 * only then, when the sheet height is known, draw the coverage into the boxes. gameFont yields an
 * RGBA sheet with an optional outline and a description grouped into runs of consecutive codes.
 * profileFont yields a two-colour strip and one fixed-size record per code, so there the position
 * of a record stands for its character.
 */
#include "content/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>

#include "content/ByteWriter.h"
#include "content/Images.h"

namespace content {

namespace {

constexpr int32_t kSheetWidth = 256;

struct Glyph {
    int32_t advance = 0;
    int32_t left = 0, top = 0;  // bitmap offset from the pen, top above the baseline
    int32_t width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

// Owns one FreeType library and one face. Copying is disabled because two copies would release the
// same handles.
class Face {
public:
    Face(const std::string& file, int32_t pixelSize) {
        if (FT_Init_FreeType(&lib_)) throw lang::IOException("FreeType does not start");
        if (FT_New_Face(lib_, file.c_str(), 0, &face_)) {
            // The destructor does not run when a constructor throws, so the library is released by
            // hand here.
            FT_Done_FreeType(lib_);
            throw lang::IOException("cannot open the font " + file);
        }
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize));
        // FreeType gives these metrics in 1/64 pixel; adding 63 before the shift rounds up, so 925
        // becomes 15. The descender is negative below the baseline and is negated into a positive
        // depth.
        ascent = int32_t((face_->size->metrics.ascender + 63) >> 6);
        descent = int32_t((-face_->size->metrics.descender + 63) >> 6);
    }
    ~Face() {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool has(char16_t c) const { return FT_Get_Char_Index(face_, c) != 0; }

    // Copies the coverage out, because the face's glyph slot is overwritten by the next load. A
    // character that fails to load comes back as an empty glyph with advance 0, which the callers
    // still give a box at least one pixel wide.
    Glyph render(char16_t c) const {
        Glyph g;
        if (FT_Load_Char(face_, c, FT_LOAD_RENDER)) return g;
        FT_GlyphSlot slot = face_->glyph;
        // Rounds 1/64 pixels to the nearest whole: 569 becomes 9.
        g.advance = int32_t((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int32_t(slot->bitmap.width);
        g.rows = int32_t(slot->bitmap.rows);
        g.coverage.resize(size_t(g.width) * size_t(g.rows));
        // FreeType's rows are pitch bytes apart, which can exceed the width; the copy has no such
        // padding.
        for (int32_t y = 0; y < g.rows; ++y)
            for (int32_t x = 0; x < g.width; ++x)
                g.coverage[size_t(y * g.width + x)] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        return g;
    }

    int32_t ascent = 0, descent = 0;

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// Boxes of one line height packed left to right into rows of a sheet.
struct Packer {
    int32_t lineHeight;
    int32_t x = 0, y = 0;
    // Returns the box's top left corner. A box may end exactly at column 256; with x at 250 a
    // width of 9 would reach 259, so it goes to column 0 of the next row.
    std::pair<int32_t, int32_t> place(int32_t w) {
        if (x + w > kSheetWidth) {
            x = 0;
            y += lineHeight;
        }
        auto at = std::make_pair(x, y);
        x += w;
        return at;
    }
    // Includes the row being filled, so even an empty packer is one line high.
    int32_t height() const { return y + lineHeight; }
};

}  // namespace

std::string liberationSans(bool bold) {
    return std::string(FF_FONT_DIR) + (bold ? "/LiberationSans-Bold.ttf" : "/LiberationSans-Regular.ttf");
}

lang::String16 sampleCharacters() {
    lang::String16 chars;
    for (char16_t c = 0x20; c < 0x7F; ++c) chars.push_back(c);
    // The range covers the literal's terminating zero too, which the test below drops.
    for (char16_t c : u"\u00C0\u00C4\u00C7\u00C8\u00C9\u00D6\u00DC\u00DF\u00E0\u00E2\u00E4\u00E7\u00E8\u00E9\u00EA\u00EB\u00EE\u00EF\u00F4\u00F6\u00F9\u00FB\u00FC")
        if (c) chars.push_back(c);
    return chars;
}

GameFont gameFont(const GameFontStyle& style) {
    Face face(style.fontFile, style.pixelSize);
    // One extra pixel on each side of a box gives the outline room. Colour 0 is a valid outline,
    // so only negative values switch it off.
    const int32_t pad = style.outline >= 0 ? 1 : 0;
    const int32_t ascent = face.ascent + pad, descent = face.descent + pad;
    lang::String16 chars = style.characters;
    // The runs in the description need ascending codes, and a duplicate would break a run and get
    // a second glyph.
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());

    struct Placed {
        char16_t c;
        Glyph g;
        int32_t x, y, width;
    };
    std::vector<Placed> placed;
    Packer packer{ascent + descent};
    for (char16_t c : chars) {
        // Characters the font lacks are left out of both sheet and description; the space is kept
        // regardless.
        if (c != u' ' && !face.has(c)) continue;
        Glyph g = face.render(c);
        const int32_t width = std::max(1, g.advance + 2 * pad);
        requireRange(width, 1, 127, "glyph width");
        auto [x, y] = packer.place(width);
        placed.push_back({c, std::move(g), x, y, width});
    }
    const int32_t sheetHeight = packer.height();
    requireRange(ascent + descent, 1, 127, "line height");

    // Coverage of the glyph and of its outline, then both composited.
    std::vector<uint32_t> pixels(size_t(kSheetWidth) * size_t(sheetHeight), 0);
    std::vector<uint8_t> cover(pixels.size(), 0), ring(pixels.size(), 0);
    for (const Placed& p : placed) {
        const int32_t originX = p.x + pad, baseline = p.y + ascent;
        for (int32_t gy = 0; gy < p.g.rows; ++gy) {
            for (int32_t gx = 0; gx < p.g.width; ++gx) {
                const int32_t sx = originX + p.g.left + gx, sy = baseline - p.g.top + gy;
                // Parts that overhang the glyph's own box are cut off, so they cannot show up in a
                // neighbour's box.
                if (sx < p.x || sx >= p.x + p.width || sy < p.y || sy >= p.y + ascent + descent) continue;
                uint8_t v = p.g.coverage[size_t(gy * p.g.width + gx)];
                uint8_t& c = cover[size_t(sy * kSheetWidth + sx)];
                c = std::max(c, v);
            }
        }
        if (!pad) continue;
        // Each ring pixel takes the strongest coverage among itself and its eight neighbours
        // within the box. Reading cover and writing ring keeps the outline one pixel wide; in a
        // single buffer it would spread as the loop advances.
        for (int32_t sy = p.y; sy < p.y + ascent + descent; ++sy)
            for (int32_t sx = p.x; sx < p.x + p.width; ++sx)
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t nx = sx + dx, ny = sy + dy;
                        if (nx < p.x || nx >= p.x + p.width || ny < p.y || ny >= p.y + ascent + descent) continue;
                        uint8_t& r = ring[size_t(sy * kSheetWidth + sx)];
                        r = std::max(r, cover[size_t(ny * kSheetWidth + nx)]);
                    }
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t alpha = std::max(cover[i], pad ? ring[i] : uint8_t(0));
        if (!alpha) continue;
        // With an outline, a pixel less than half covered takes the outline colour: coverage 60
        // next to 200 gives that colour at alpha 200. Without one it keeps the glyph colour at
        // alpha 60.
        const uint32_t rgb = pad && cover[i] < 128 ? uint32_t(style.outline) : style.colour;
        pixels[i] = (rgb & 0xFFFFFF) << 8 | alpha;
    }

    ByteWriter d;
    requireRange(style.spacing, -128, 127, "spacing");
    d.s16(int32_t(placed.size())).s8(style.spacing).s8(ascent).s8(descent);
    for (size_t i = 0; i < placed.size();) {
        // Extends the run while the codes follow each other, up to the 255 its length byte can
        // hold. Codes 0x20 to 0x7E and then 0xC0 give a run of 95 and a run of 1.
        size_t j = i + 1;
        while (j < placed.size() && j - i < 255 && placed[j].c == placed[j - 1].c + 1) ++j;
        d.u8(int32_t(j - i)).u16(placed[i].c);
        for (size_t k = i; k < j; ++k) {
            const Placed& p = placed[k];
            requireRange(p.x, 0, 255, "glyph x");
            d.u8(p.x).s16(p.y).s8(p.width).s8(ascent + descent).s8(ascent);
        }
        i = j;
    }
    return GameFont{rgbaPng(kSheetWidth, sheetHeight, pixels), d.take()};
}

const std::vector<ProfileFace>& profileFaces() {
    static const std::vector<ProfileFace> faces = {
        {"small_plain", false, 11}, {"small_bold", true, 11},   {"medium_plain", false, 13},
        {"medium_bold", true, 13},  {"large_plain", false, 16}, {"large_bold", true, 16},
    };
    return faces;
}

const std::vector<std::string>& handsetFontSets() {
    static const std::vector<std::string> sets = {"SI-SL55", "NK-3300", "NK-6020", "NK-6600", "SE-S700"};
    return sets;
}

std::string profileFontPath(const std::string& set, const std::string& face, const std::string& ext) {
    return "LumivoxEmuFonts/" + set + "/" + face + ext;
}

ProfileFontFiles profileFont(const std::string& fontFile, int32_t pixelSize) {
    Face face(fontFile, pixelSize);
    const int32_t lineHeight = face.ascent + face.descent;
    requireRange(lineHeight, 1, 127, "line height");
    struct Placed {
        Glyph g;
        int32_t x, y, width;
    };
    std::vector<Placed> placed;
    Packer packer{lineHeight};
    // Every code gets an entry, even without a glyph, because the record index is the code less
    // 32: 'A' is record 33, at byte 198.
    for (char16_t c = 32; c <= 255; ++c) {
        if (c != u' ' && (!face.has(c) || (c >= 0x7F && c < 0xA0))) {
            // Width 0 marks a code without a glyph; rendered ones are at least 1 wide.
            placed.push_back({Glyph{}, 0, 0, 0});
            continue;
        }
        Glyph g = face.render(c);
        const int32_t width = std::max(1, g.advance);
        auto [x, y] = packer.place(width);
        placed.push_back({std::move(g), x, y, width});
    }
    const int32_t stripHeight = packer.height();
    // Lets the last row start no lower than 255, the largest y a record can hold.
    requireRange(stripHeight, 1, 255 + lineHeight, "strip height");
    lang::Bytes indices(size_t(kSheetWidth) * size_t(stripHeight), 0);
    ByteWriter cor;
    for (const Placed& p : placed) {
        if (p.width == 0) {
            cor.s8(0).s8(0).s8(0).s8(0).s8(-128).s8(-128);
            continue;
        }
        const int32_t baseline = p.y + face.ascent;
        for (int32_t gy = 0; gy < p.g.rows; ++gy)
            for (int32_t gx = 0; gx < p.g.width; ++gx) {
                const int32_t sx = p.x + p.g.left + gx, sy = baseline - p.g.top + gy;
                if (sx < p.x || sx >= p.x + p.width || sy < p.y || sy >= p.y + lineHeight) continue;
                // Two levels only: tinting recolours the palette entries near black.
                if (p.g.coverage[size_t(gy * p.g.width + gx)] >= 112) indices[size_t(sy * kSheetWidth + sx)] = 1;
            }
        requireRange(p.x, 0, 255, "strip column");
        requireRange(p.y, 0, 255, "strip row");
        requireRange(p.width, 1, 127, "glyph width");
        // Less 128, a strip position of 0 to 255 fits a signed byte: column 200 is stored as 72.
        cor.s8(0).s8(0).s8(p.width).s8(lineHeight).s8(p.x - 128).s8(p.y - 128);
    }
    return ProfileFontFiles{indexedPng(kSheetWidth, stripHeight, indices, {0xFFFFFF, 0x000000}), cor.take()};
}

}  // namespace content
