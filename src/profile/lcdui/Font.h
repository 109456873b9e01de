// The profile's six system fonts, drawn from a handset font set's PNG glyph
// strips ("LumivoxEmuFonts/" + set + "/<size>_<style>.png" with its ".cor"
// glyph records), tinted by palette recolouring and cached per colour. A
// face without a usable strip falls back to the outline font.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "host/codec/HostImage.h"
#include "lang/Lang.h"

namespace lcdui {

class OutlineFont;
class Raster;

class Font {
public:
    static constexpr int FACE_SYSTEM = 0;
    static constexpr int FACE_MONOSPACE = 32;
    static constexpr int FACE_PROPORTIONAL = 64;
    static constexpr int STYLE_PLAIN = 0;
    static constexpr int STYLE_BOLD = 1;
    static constexpr int STYLE_ITALIC = 2;
    static constexpr int STYLE_UNDERLINED = 4;
    static constexpr int SIZE_MEDIUM = 0;
    static constexpr int SIZE_SMALL = 8;
    static constexpr int SIZE_LARGE = 16;
    static constexpr int FONT_STATIC_TEXT = 0;
    static constexpr int FONT_INPUT_TEXT = 1;
    // Slots of the tint cache.
    static constexpr int CACHE_SLOTS = 16;
    // Bytes per glyph record.
    static constexpr int RECORD = 6;

    // The six fonts live for the whole run; the same key gives the same object.
    static Font* getCachedFont(int face, int style, int size);
    static Font* getFont(int face, int style, int size) { return getCachedFont(face, style, size); }
    static Font* getFont(int fontSpecifier);
    static Font* getDefaultFont() { return getCachedFont(0, 0, 0); }
    // The outline font ("Arial", bold, 12); null when no font file was found.
    static const OutlineFont* font();

    int getFace() const { return emuFontFace; }
    int getStyle() const { return emuFontStyle; }
    int getSize() const { return emuFontSize; }
    bool isBold() const { return (emuFontStyle & STYLE_BOLD) != 0; }
    bool isItalic() const { return (emuFontStyle & STYLE_ITALIC) != 0; }
    bool isUnderlined() const { return (emuFontStyle & STYLE_UNDERLINED) != 0; }
    bool isPlain() const { return (emuFontStyle & STYLE_BOLD) == 0; }
    int getHeight() const;
    int getBaselinePosition() const { return 0; }
    int charWidth(char16_t ch) const;
    // IndexOutOfBoundsException for a range outside ch or str.
    int charsWidth(std::u16string_view ch, int offset, int length) const;
    int stringWidth(std::optional<std::u16string_view> str) const;
    int substringWidth(std::u16string_view str, int offset, int len) const;

    // Draws str with its top-left corner at (x, y) of g (translated
    // coordinates) in colour rgb (all 32 bits key the tint cache). g's clip is
    // the same afterwards.
    void drawString(Raster& g, std::optional<std::u16string_view> str, int x, int y, int rgb);
    // One glyph: record `glyph` of records drawn from strip at pen (x, y),
    // through g's clip narrowed to the glyph box (left narrowed).
    static void spriteDraw(Raster& g, const host::HostImage& strip, int x, int y, int glyph,
                           const lang::Bytes& records);

    // Whether the font draws from a glyph strip (else the outline font).
    bool isBitmap() const { return bool(emuFontImg); }
    // The slot last filled, and a slot's colour (for tests of the cache).
    int cacheLast() const { return emuFontCacheCnt; }
    int cacheColor(int slot) const { return emuFontCacheRGB[size_t(slot)]; }
    bool cacheFilled(int slot) const { return bool(emuFontCacheImg[size_t(slot)]); }

    // Tests only: forgets the six fonts and the font files, so that the next
    // use reads them again.
    static void resetForTests();

private:
    Font(int face, int style, int size);
    int advance(char16_t ch) const;
    size_t records() const { return emuFontCor ? emuFontCor->size() / RECORD : 0; }

    int emuFontFace, emuFontStyle, emuFontSize;
    const lang::Bytes* emuFontPng = nullptr;
    const lang::Bytes* emuFontCor = nullptr;
    // The untinted strip decoded at construction; drawn when tinting fails.
    std::shared_ptr<host::HostImage> baseStrip;
    std::shared_ptr<host::HostImage> emuFontImg;
    std::array<std::shared_ptr<host::HostImage>, CACHE_SLOTS> emuFontCacheImg;
    std::array<int, CACHE_SLOTS> emuFontCacheRGB{};
    int emuFontCacheCnt = 0;
    int printFont_Min = 32;
    int printFontHeight = 0;
};

}  // namespace lcdui
