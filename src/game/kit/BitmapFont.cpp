/*
 * Measures and draws text in one of two modes, chosen by the constructor and told apart afterwards
 * by whether sheet is set. With a sheet, the constructor fills parallel glyph arrays and a hash
 * table; insertGlyph and findGlyph must use the same hash and probe order. sheetWidth and
 * drawSheetString both go through glyphIndex and add the same advance per character, so aligned
 * text lands where it was measured. Without a sheet, the calls go to the profile font, with room
 * for the outline added.
 */
#include "game/kit/BitmapFont.h"

#include <algorithm>
#include <string>

#include "game/kit/KitErrors.h"
#include "lang/Lang.h"
#include "profile/lcdui/Font.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace kit {

using lcdui::Graphics;

namespace {
constexpr char16_t kSpace = 0x20;

// Construction accepts a missing sheet together with a missing fallback font; the exception comes
// at the first measuring or drawing call.
lcdui::Font& profileFont(lcdui::Font* font) {
    if (!font) throw lang::NullPointerException("font without a sheet or a fallback font");
    return *font;
}
}  // namespace

int32_t BitmapFont::tableSize(int32_t glyphCount) {
    // Widened so that 4 * glyphCount cannot overflow. 100 glyphs give q = 133 and 256 slots. One
    // or two glyphs give one or two slots, a table with no empty slot, so a lookup cannot count on
    // meeting one.
    int32_t q = int32_t(int64_t(4) * glyphCount / 3);
    if (q <= 1) return 1;
    int32_t t = 2;
    while (t < q) t <<= 1;
    return t;
}

// The product wraps at 32 bits. Callers mask it to the table size: 'A' (0x41) gives 0x1275 *
// 0x4362, whose low byte is 202, its first slot in a table of 256.
int32_t BitmapFont::glyphHash(char16_t c) { return lang::wmul(int32_t(c) + 0x1234, int32_t(c) + 0x4321); }

BitmapFont::BitmapFont(std::shared_ptr<lcdui::Image> sheetImage, std::optional<DataInput> description,
                       lcdui::Font* fallback, int32_t text, int32_t outline) {
    if (!sheetImage) {
        fallbackFont = fallback;
        textColor = text;
        outlineColor = outline;
        outlined = outline != -1;
        return;
    }
    if (!description) throw lang::NullPointerException("font description is none");
    DataInput& in = *description;
    int32_t n = in.readShort();
    if (n < 0) throw ResourceFormatException("negative glyph count " + std::to_string(n));
    int32_t space = in.readByte();
    int32_t up = in.readByte();
    int32_t down = in.readByte();

    glyphTable.assign(size_t(tableSize(n)), 0);
    glyphX.assign(size_t(n), 0);
    glyphY.assign(size_t(n), 0);
    glyphWidth.assign(size_t(n), 0);
    glyphHeight.assign(size_t(n), 0);
    glyphTop.assign(size_t(n), 0);

    // Indices are handed out from the top down: with n = 5, a first run of 3 characters gets 4, 3
    // and 2, and the next run goes on at 1.
    int32_t remaining = n;
    while (remaining > 0) {
        // A run of length 0 uses up its three bytes and adds nothing; the loop still ends, because
        // reading past the data throws.
        int32_t runLength = in.readUnsignedByte();
        char16_t c0 = in.readChar();
        if (runLength > remaining)
            throw lang::IndexOutOfBoundsException("glyph run of " + std::to_string(runLength) + " with " +
                                                  std::to_string(remaining) + " glyphs left");
        for (int32_t j = 0; j < runLength; ++j) {
            int32_t i = remaining - 1;
            glyphX[size_t(i)] = uint8_t(in.readUnsignedByte());
            glyphY[size_t(i)] = int16_t(in.readShort());
            glyphWidth[size_t(i)] = int8_t(in.readByte());
            glyphHeight[size_t(i)] = int8_t(in.readByte());
            glyphTop[size_t(i)] = int8_t(in.readByte());
            insertGlyph(char16_t(c0 + j), i);
            remaining = i;
        }
    }
    sheet = std::move(sheetImage);
    spacing = space;
    ascent = int8_t(up);
    descent = int8_t(down);
}

void BitmapFont::insertGlyph(char16_t c, int32_t index) {
    const size_t mask = glyphTable.size() - 1;
    size_t slot = size_t(uint32_t(glyphHash(c))) & mask;
    for (size_t probe = 0; probe < glyphTable.size(); ++probe) {
        // A free slot is sure to exist, as tableSize never gives fewer slots than glyphs. A
        // character inserted twice keeps both entries, and findGlyph meets the earlier one.
        if (glyphTable[slot] == 0) {
            // The index stays below 32768, so it fits the low half: 'A' with glyph 5 is stored as
            // 0x00410005.
            glyphTable[slot] = lang::shl(c, 16) | index;
            return;
        }
        slot = (slot + 1) & mask;
    }
}

int32_t BitmapFont::findGlyph(char16_t c) const {
    // Without a sheet the table is empty, and the mask below would wrap to all ones.
    if (glyphTable.empty()) return -1;
    const size_t mask = glyphTable.size() - 1;
    size_t slot = size_t(uint32_t(glyphHash(c))) & mask;
    for (size_t probe = 0; probe < glyphTable.size(); ++probe) {
        int32_t entry = glyphTable[slot];
        // Entries are never removed, so an empty slot proves that c was not inserted further
        // along.
        if (entry == 0) return -1;
        // The shift must be unsigned: characters from 0x8000 up make the entry negative.
        if (lang::ushr(entry, 16) == c) return entry & 0xFFFF;
        slot = (slot + 1) & mask;
    }
    return -1;
}

int32_t BitmapFont::glyphIndex(char16_t c) const {
    int32_t i = findGlyph(c);
    return i >= 0 ? i : findGlyph(kSpace);
}

int32_t BitmapFont::charWidth(char16_t c) const {
    if (!sheet) return profileFont(fallbackFont).charWidth(c);
    const int32_t i = findGlyph(c);
    return i < 0 ? 0 : glyphWidth[size_t(i)] + spacing;
}

int32_t BitmapFont::getHeight() const {
    if (sheet) return ascent + descent;
    // The outline adds one row above and one below.
    return profileFont(fallbackFont).getHeight() + (outlined ? 2 : 0);
}

int32_t BitmapFont::sheetWidth(std::u16string_view text) const {
    int32_t w = 0;
    for (char16_t c : text) {
        int32_t i = glyphIndex(c);
        if (i < 0) continue;
        w = lang::wadd(w, glyphWidth[size_t(i)] + spacing);
    }
    // Negative spacing overlaps neighbours, but nothing follows the last glyph, so its overlap is
    // given back: widths 8 and 8 with spacing -1 sum to 14 and measure 15.
    if (spacing < 0) w -= spacing;
    return w;
}

int32_t BitmapFont::stringWidth(std::optional<std::u16string_view> text) const {
    if (!text) return 0;
    if (sheet) return sheetWidth(*text);
    return profileFont(fallbackFont).stringWidth(text) + (outlined ? 2 : 0);
}

void BitmapFont::drawString(Graphics& g, std::optional<std::u16string_view> text, int32_t x, int32_t y,
                            int32_t anchor) const {
    if (!text) return;
    if (sheet)
        drawSheetString(g, *text, x, y, anchor);
    else
        drawFallbackString(g, *text, x, y, anchor);
}

void BitmapFont::drawSheetString(Graphics& g, std::u16string_view text, int32_t x, int32_t y,
                                 int32_t anchor) const {
    // Turns x into the left edge of the text; HCENTER wins over RIGHT when both are set.
    if (anchor & Graphics::HCENTER)
        x = lang::wsub(x, sheetWidth(text) >> 1);
    else if (anchor & Graphics::RIGHT)
        x = lang::wsub(x, sheetWidth(text));
    // With neither TOP nor BOTTOM, y is already the baseline.
    int32_t baseline = y;
    if (anchor & Graphics::TOP)
        baseline = lang::wadd(y, ascent);
    else if (anchor & Graphics::BOTTOM)
        baseline = lang::wsub(y, descent);
    // VCENTER draws nothing in sheet mode, and returns before the clip is touched.
    if (anchor & Graphics::VCENTER) return;

    const int32_t clipX = g.getClipX(), clipY = g.getClipY();
    const int32_t clipW = g.getClipWidth(), clipH = g.getClipHeight();
    const int32_t clipRight = lang::wadd(clipX, clipW), clipBottom = lang::wadd(clipY, clipH);
    for (char16_t c : text) {
        int32_t i = glyphIndex(c);
        if (i < 0) continue;
        const int32_t gw = glyphWidth[size_t(i)];
        // The test is on c, not on the glyph: a missing character that falls back to the space
        // glyph still has that glyph's cell drawn.
        if (c != kSpace) {
            const int32_t top = lang::wsub(baseline, glyphTop[size_t(i)]);
            const int32_t left = std::max(x, clipX);
            const int32_t top2 = std::max(top, clipY);
            // The outer max keeps the width from going negative. With a clip of 0..100 and a glyph
            // of width 8 at x = 110, right becomes 110 and the width 0.
            const int32_t right = std::max(std::min(lang::wadd(x, gw), clipRight), left);
            const int32_t bottom = std::max(std::min(lang::wadd(top, glyphHeight[size_t(i)]), clipBottom), top2);
            g.setClip(left, top2, lang::wsub(right, left), lang::wsub(bottom, top2));
            // Shifts the whole sheet so that the glyph's cell lands at (x, top); the clip hides
            // the rest. A cell at sheet column 40 drawn at x = 100 puts the sheet at 60.
            g.drawImage(sheet, lang::wsub(x, glyphX[size_t(i)]), lang::wsub(top, glyphY[size_t(i)]),
                        Graphics::TOP | Graphics::LEFT);
        }
        x = lang::wadd(x, gw + spacing);
    }
    // The loop narrowed the clip for each drawn glyph, so the caller's clip is put back here.
    g.setClip(clipX, clipY, clipW, clipH);
}

void BitmapFont::drawFallbackString(Graphics& g, std::u16string_view text, int32_t x, int32_t y,
                                    int32_t anchor) const {
    // The font stays set on g afterwards; only the colour is restored.
    g.setFont(&profileFont(fallbackFont));
    const int32_t colour = g.getColor();
    // Moves the text inward by one pixel so that the outline, not the text, touches the anchor
    // edge. Centred anchors need no shift, as the outline grows equally on both sides.
    if (outlined) {
        if (anchor & Graphics::LEFT)
            x += 1;
        else if (anchor & Graphics::RIGHT)
            x -= 1;
        if (anchor & Graphics::TOP)
            y += 1;
        else if (anchor & Graphics::BOTTOM)
            y -= 1;
        g.setColor(outlineColor);
        g.drawString(text, x, y - 1, anchor);
        g.drawString(text, x - 1, y, anchor);
        g.drawString(text, x + 1, y, anchor);
        g.drawString(text, x, y + 1, anchor);
    }
    g.setColor(textColor);
    // Drawn last, over the four outline copies.
    g.drawString(text, x, y, anchor);
    g.setColor(colour);
}

}  // namespace kit
