#include <algorithm>
#include <string_view>

#include "game/frontend/MenuList.h"
#include "game/frontend/MenuListShared.h"
#include "game/kit/BitmapFont.h"
#include "lang/Lang.h"
#include "profile/lcdui/Font.h"
#include "profile/lcdui/Graphics.h"

namespace frontend {

namespace {

constexpr char16_t SPACE = u' ';
// The text packs' line break: backslash then the letter n.
constexpr char16_t MARKER_FIRST = u'\\';
constexpr char16_t MARKER_SECOND = u'n';

bool isBreakCharacter(char16_t c) { return c == u'.' || c == u'/'; }

// Where the segment from `from` ends: at the next marker, or the text's end.
size_t segmentEnd(std::u16string_view text, size_t from) {
    for (size_t k = from; k + 1 < text.size(); ++k)
        if (text[k] == MARKER_FIRST && text[k + 1] == MARKER_SECOND) return k;
    return text.size();
}

}  // namespace

int32_t listdetail::charAdvance(const kit::BitmapFont& font, char16_t c) {
    if (font.sheet) {
        const int32_t glyph = font.glyphIndex(c);
        return glyph < 0 ? 0 : font.glyphWidth[size_t(glyph)] + font.spacing;
    }
    return font.fallbackFont ? font.fallbackFont->charWidth(c) : 0;
}

MenuList::Lines MenuList::wrapText(const Text& source, int32_t width, int32_t indentWidth, int32_t indentLines) {
    // Guarded: a missing text wraps as the empty text.
    const std::u16string_view text = source ? std::u16string_view(*source) : std::u16string_view();
    const Font font = std::move(wrapFont);
    wrapFont = nullptr;

    int32_t fullWidth = width;
    int32_t narrowWidth = lang::wsub(width, indentWidth);
    // A profile font drawn with an outline is two pixels wider than it
    // measures.
    if (font && !font->sheet && font->outlined) {
        fullWidth = lang::wsub(fullWidth, 2);
        narrowWidth = lang::wsub(narrowWidth, 2);
    }
    auto advance = [&font](char16_t c) { return font ? listdetail::charAdvance(*font, c) : 0; };

    Lines lines;
    size_t segmentStart = 0;
    while (true) {
        const size_t end = segmentEnd(text, segmentStart);
        size_t p = segmentStart;
        // Every segment gives at least one line, so that markers in a row and
        // a marker at the end give empty lines.
        do {
            const int32_t lineWidth = int32_t(lines.size()) < indentLines ? narrowWidth : fullWidth;
            int64_t sum = 0;
            size_t k = p;
            size_t afterSpace = 0;  // 0: no space on this line yet
            for (; k < end; ++k) {
                const int32_t w = advance(text[k]);
                if (sum + w > lineWidth) break;
                sum += w;
                if (text[k] == SPACE) afterSpace = k + 1;
            }
            if (k == end) {
                lines.emplace_back(text.substr(p, end - p));
                p = end;
                break;
            }
            if (afterSpace != 0) {
                // The line ends before its last space, which is dropped.
                lines.emplace_back(text.substr(p, afterSpace - 1 - p));
                p = afterSpace;
                continue;
            }
            // No space: after the last '.' or '/' from the overflowing
            // character back to the line's second one, else before the
            // overflowing character.
            size_t lineEnd = k;
            for (size_t j = k; j > p; --j) {
                if (isBreakCharacter(text[j])) {
                    lineEnd = j + 1;
                    break;
                }
            }
            // Left open: a character wider than the whole line takes a line
            // of its own, so the text always advances.
            if (lineEnd == p) lineEnd = p + 1;
            lines.emplace_back(text.substr(p, lineEnd - p));
            p = lineEnd;
        } while (p < end);
        if (end >= text.size()) break;
        segmentStart = end + 2;
    }
    return lines;
}

MenuList::Lines MenuList::wrapTextWithFont(const Text& text, Font font, int32_t width) {
    wrapFont = std::move(font);
    return wrapText(text, width, 0, 0);
}

void MenuList::fillFramedBox(lcdui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t topColour,
                             int32_t bottomColour, int32_t band) {
    if (topColour == bottomColour) {
        g.setColor(topColour);
        g.fillRect(x, y, w, h);
        return;
    }
    // Guarded: a band below 1 counts as 1.
    const int64_t step = std::max(band, 1);
    // Guarded: a box one row high has the top colour (no division by h - 1).
    const int64_t span = std::max(int64_t(h) - 1, int64_t(1));
    auto channel = [&](int shift, int64_t o) {
        const int64_t top = (topColour >> shift) & 0xFF;
        const int64_t bottom = (bottomColour >> shift) & 0xFF;
        return int(top + (bottom - top) * o / span);
    };
    for (int64_t o = 0; o < h; o += step) {
        const int32_t bandHeight = int32_t(std::min<int64_t>(step, h - o));
        g.setColor(channel(16, o), channel(8, o), channel(0, o));
        g.fillRect(x, lang::wadd(y, int32_t(o)), w, bandHeight);
    }
}

}  // namespace frontend
