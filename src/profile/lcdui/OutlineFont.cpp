/*
 * Draws and measures text with a FreeType face rendered to one-bit glyph masks, for use where no
 * bitmap font exists. `shared` loads the first usable default file once per process. `draw` and
 * `width` both take the mutex and fetch glyphs through one cache, so a measured width equals the
 * distance the pen travels when drawing.
 */
#include "profile/lcdui/OutlineFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "host/Process.h"
#include "lang/Console.h"
#include "profile/lcdui/Raster.h"

namespace lcdui {

struct OutlineFont::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first, because closing the library also destroys its faces. Null members are
    // skipped, so `load` can give up at any stage.
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// The code points of UTF-16 text; a lone surrogate stands for itself.
template <class F>
void forEachCodePoint(std::u16string_view text, F&& f) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A high
        // surrogate at the end of the text fails the bounds test and is passed on alone.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        f(c);
    }
}

}  // namespace

const std::vector<std::string>& OutlineFont::defaultFiles() {
    static const std::vector<std::string> files = {
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    };
    return files;
}

const OutlineFont* OutlineFont::shared() {
    // Runs once, and a failure is kept too: the message appears a single time and callers get null
    // from then on.
    static const std::unique_ptr<OutlineFont> font = [] {
        std::string why;
        auto f = load(defaultFiles(), why);
        if (!f) lang::writeStderrLine("No outline font for \"" + std::string(FAMILY) + "\": " + why +
                                      "; text without a bitmap font is not drawn");
        return f;
    }();
    return font.get();
}

std::unique_ptr<OutlineFont> OutlineFont::load(const std::vector<std::string>& files, std::string& why) {
    auto lib = std::make_unique<Library>();
    if (FT_Init_FreeType(&lib->library) != 0) {
        why = "FreeType cannot start";
        return nullptr;
    }
    // Collects each path tried, giving "none of A B can be read" if all fail; success clears it.
    why = "none of";
    for (const std::string& file : files) {
        why += " " + file;
        if (FT_New_Face(lib->library, file.c_str(), 0, &lib->face) != 0) {
            lib->face = nullptr;
            continue;
        }
        // Width 0 tells FreeType to use the same value as the height.
        if (FT_Set_Pixel_Sizes(lib->face, 0, SIZE) != 0) {
            FT_Done_Face(lib->face);
            // Cleared so that ~Library does not release the face a second time.
            lib->face = nullptr;
            continue;
        }
        std::unique_ptr<OutlineFont> font(new OutlineFont());
        font->file_ = file;
        font->lib_ = std::move(lib);
        why.clear();
        return font;
    }
    why += " can be read";
    return nullptr;
}

OutlineFont::~OutlineFont() = default;

// Callers must hold `mutex_`, since this changes the cache and the face's single glyph slot. A
// failed load is cached as an empty glyph with no advance, so it is not retried.
const OutlineFont::Glyph& OutlineFont::glyph(char32_t code) const {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Face face = lib_->face;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // The advance is in 1/64 pixel; adding 32 rounds to nearest, so 480 (7.5 pixels) gives 8
        // and 479 gives 7.
        g.advance = int((slot->advance.x + 32) >> 6);
        // A space has no bitmap: it keeps its advance but leaves `bits` empty, and `draw` then
        // only moves the pen.
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO && bm.buffer && bm.rows > 0 && bm.width > 0) {
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = int(bm.width);
            g.rows = int(bm.rows);
            g.pitch = (g.width + 7) / 8;
            g.bits.resize(size_t(g.pitch) * size_t(g.rows));
            for (int r = 0; r < g.rows; ++r) {
                // Source rows may be padded, so they are repacked to the minimum pitch, such as 2
                // bytes for 9 pixels. The copy is needed because the next load overwrites the
                // slot.
                const uint8_t* src = bm.buffer + ptrdiff_t(r) * bm.pitch;
                std::copy(src, src + g.pitch, g.bits.begin() + ptrdiff_t(r) * g.pitch);
            }
        }
    }
    return glyphs_.emplace(code, std::move(g)).first->second;
}

void OutlineFont::draw(Raster& raster, std::u16string_view text, int64_t x, int64_t baseline) const {
    std::lock_guard lock(mutex_);
    int64_t pen = x;
    forEachCodePoint(text, [&](char32_t c) {
        const Glyph& g = glyph(c);
        // `top` counts upward from the baseline while y grows downward: baseline 20 and top 9
        // start the mask at y 11.
        if (!g.bits.empty()) raster.fillMask(g.bits.data(), g.pitch, g.width, g.rows, pen + g.left, baseline - g.top);
        pen += g.advance;
    });
}

int64_t OutlineFont::width(std::u16string_view text) const {
    std::lock_guard lock(mutex_);
    int64_t w = 0;
    forEachCodePoint(text, [&](char32_t c) { w += glyph(c).advance; });
    return w;
}

}  // namespace lcdui
