// The game's font: glyphs cut from one sheet image by a glyph description,
// or, without a sheet, a profile font drawn in a colour with an optional
// one-pixel outline.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/kit/DataInput.h"

namespace lcdui {
class Font;
class Graphics;
class Image;
}  // namespace lcdui

namespace kit {

class BitmapFont {
public:
    // With a sheet, the description is read whole: N (s16), spacing, ascent,
    // descent (s8 each), then runs of glyphs for consecutive characters. A
    // description that ends early is a lang::IOException, a run longer than
    // the glyphs that remain a lang::IndexOutOfBoundsException, a negative
    // count a kit::ResourceFormatException. Without a sheet the description
    // is not read and may be none. outlineColor -1: no outline.
    BitmapFont(std::shared_ptr<lcdui::Image> sheet, std::optional<DataInput> description,
               lcdui::Font* fallbackFont, int32_t textColor, int32_t outlineColor);

    int32_t getHeight() const;
    // A character that has no glyph measures as the space glyph; with no
    // space glyph either it measures 0 and is drawn as nothing.
    int32_t stringWidth(std::optional<std::u16string_view> text) const;
    void drawString(lcdui::Graphics& g, std::optional<std::u16string_view> text, int32_t x, int32_t y,
                    int32_t anchor) const;
    // The glyph of c, else of the space character, else -1.
    int32_t glyphIndex(char16_t c) const;
    // How far the pen moves after c: its glyph's width and the spacing, 0
    // when c has no glyph (no space fallback); without a sheet, the profile
    // font's width of c.
    int32_t charWidth(char16_t c) const;
    static int32_t glyphHash(char16_t c);

    // Slots of the glyph table for N glyphs: a power of two at least 4N / 3.
    static int32_t tableSize(int32_t glyphCount);

    std::shared_ptr<lcdui::Image> sheet;
    lcdui::Font* fallbackFont = nullptr;
    int32_t textColor = 0;
    int32_t outlineColor = 0;
    int32_t spacing = 0;
    // Per glyph, indexed as the glyph table gives: the first glyph read is
    // the last one.
    std::vector<uint8_t> glyphX;
    std::vector<int16_t> glyphY;
    std::vector<int8_t> glyphWidth;
    std::vector<int8_t> glyphHeight;
    std::vector<int8_t> glyphTop;
    // Open addressing, linear probing: character << 16 | glyph index; 0 is
    // an empty slot.
    std::vector<int32_t> glyphTable;
    bool outlined = false;
    int8_t ascent = 0;
    int8_t descent = 0;

private:
    void insertGlyph(char16_t c, int32_t index);
    int32_t findGlyph(char16_t c) const;
    int32_t sheetWidth(std::u16string_view text) const;
    void drawSheetString(lcdui::Graphics& g, std::u16string_view text, int32_t x, int32_t y,
                         int32_t anchor) const;
    void drawFallbackString(lcdui::Graphics& g, std::u16string_view text, int32_t x, int32_t y,
                            int32_t anchor) const;
};

}  // namespace kit
