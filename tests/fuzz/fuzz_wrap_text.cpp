// Text wrapping of any text, width and indent, in a font of any glyph
// widths: it ends, gives at least one line, every character but the dropped
// spaces and the line-break markers lands on a line in order, and a line
// overruns its width only by one character that takes a line of its own or
// by a kept '.' or '/'.
//
// Input: byte 0 the letter spacing (0..3); bytes 1..8 the advances of the
// eight glyphs; bytes 9, 10 the width (big-endian, signed); byte 11 the
// indent width (signed); byte 12 the indented lines (0..3); then one
// character a byte from the alphabet below (the last one has no glyph and
// measures as the space).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "game/frontend/MenuList.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/DataInput.h"
#include "profile/lcdui/Image.h"

namespace {

constexpr char16_t ALPHABET[] = {u' ', u'.', u'/', u'\\', u'n', u'a', u'b', u'W', u'\u00E9'};
constexpr size_t GLYPHS = 8;
constexpr size_t HEADER = 13;
constexpr size_t MAX_TEXT = 600;

// A sheet font whose glyph g (for ALPHABET[g]) advances width[g].
lang::Bytes description(int32_t spacing, const uint8_t* widths) {
    lang::Bytes d = {0, uint8_t(GLYPHS), uint8_t(spacing), 7, 2};
    for (size_t g = 0; g < GLYPHS; ++g) {
        const char16_t c = ALPHABET[g];
        d.insert(d.end(), {1, uint8_t(c >> 8), uint8_t(c), 0, 0, 0, widths[g], 1, 7});
    }
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < HEADER) return 0;
    static const auto sheet = lcdui::Image::createImage(1, 1);
    const int32_t spacing = data[0] % 4;
    uint8_t widths[GLYPHS];
    for (size_t g = 0; g < GLYPHS; ++g) widths[g] = uint8_t(data[1 + g] % 24);
    const int32_t width = int16_t(uint16_t(data[9] << 8 | data[10]));
    const int32_t indentWidth = int8_t(data[11]);
    const int32_t indentLines = data[12] % 4;
    std::u16string text;
    for (size_t i = HEADER; i < size && text.size() < MAX_TEXT; ++i) text += ALPHABET[data[i] % 9];

    auto font = std::make_shared<kit::BitmapFont>(
        sheet, kit::DataInput(std::make_shared<const lang::Bytes>(description(spacing, widths))), nullptr, 0, -1);
    frontend::MenuList::wrapFont = font;
    const frontend::MenuList::Lines lines = frontend::MenuList::wrapText(text, width, indentWidth, indentLines);
    if (frontend::MenuList::wrapFont) __builtin_trap();
    if (lines.empty()) __builtin_trap();

    // In order, with nothing between two lines but one dropped space or
    // one marker: the positions each line can end at.
    std::set<size_t> starts = {0};
    std::set<size_t> ends;
    for (const std::u16string& line : lines) {
        ends.clear();
        std::set<size_t> next;
        for (size_t p : starts) {
            if (text.compare(p, line.size(), line) != 0 || p + line.size() > text.size()) continue;
            const size_t q = p + line.size();
            ends.insert(q);
            next.insert(q);
            if (q < text.size() && text[q] == u' ') next.insert(q + 1);
            if (q + 1 < text.size() && text[q] == u'\\' && text[q + 1] == u'n') next.insert(q + 2);
        }
        if (ends.empty()) __builtin_trap();
        starts = std::move(next);
    }
    if (!ends.count(text.size())) __builtin_trap();

    auto advance = [&](char16_t c) {
        for (size_t g = 0; g < GLYPHS; ++g)
            if (ALPHABET[g] == c) return int32_t(widths[g]) + spacing;
        return int32_t(widths[0]) + spacing;  // no glyph: the space's
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::u16string& line = lines[k];
        const int32_t lineWidth = int32_t(k) < indentLines ? width - indentWidth : width;
        int64_t sum = 0, withoutLast = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i + 1 == line.size()) withoutLast = sum;
            sum += advance(line[i]);
        }
        if (line.size() <= 1 || sum <= lineWidth) continue;
        const char16_t last = line.back();
        if ((last == u'.' || last == u'/') && withoutLast <= lineWidth) continue;
        __builtin_trap();
    }
    return 0;
}
