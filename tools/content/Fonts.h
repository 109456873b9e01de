// Font writers: the game's bitmap fonts (a glyph sheet and its description),
// rendered with FreeType or drawn from the pixel font's rows in code, and the
// profile's handset font files (FreeType).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/Lang.h"

namespace content {

// The TrueType file of the Liberation Sans face, regular or bold.
std::string liberationSans(bool bold);

struct GameFontStyle {
    std::string fontFile;
    int32_t pixelSize = 16;
    uint32_t colour = 0x000000;  // 0xRRGGBB of the glyph pixels
    int32_t outline = -1;  // 0xRRGGBB of a one-pixel outline, -1 none
    int32_t spacing = 0;  // extra pixels after every glyph
    lang::String16 characters;  // every character that gets a glyph
};

struct GameFont {
    lang::Bytes sheetPng;  // RGBA glyph sheet
    lang::Bytes description;  // count, spacing, ascent, descent, runs
};

GameFont gameFont(const GameFontStyle& style);

// The pixel font: printable ASCII drawn from fixed pixel rows in code, so that
// it looks the same on every machine (FreeType renderings of a system font
// change with the system). Every glyph box is PIXEL_FONT_GLYPH_WIDTH wide and
// ascent + descent high with its top at the ascent, so a text of n characters
// measures n * (PIXEL_FONT_GLYPH_WIDTH + PIXEL_FONT_SPACING).
constexpr int32_t PIXEL_FONT_FIRST = 32;  // ' '
constexpr int32_t PIXEL_FONT_LAST = 126;  // '~'
constexpr int32_t PIXEL_FONT_GLYPH_WIDTH = 5;
constexpr int32_t PIXEL_FONT_SPACING = 1;
constexpr int32_t PIXEL_FONT_ASCENT = 7;
constexpr int32_t PIXEL_FONT_DESCENT = 2;
// Glyph pixels opaque in colour (0xRRGGBB), the rest of the sheet transparent.
GameFont pixelFont(uint32_t colour = 0x000000);
// The printable ASCII characters and the Latin-1 letters the sample texts use.
lang::String16 sampleCharacters();

// The profile's handset font faces, in the files' order.
struct ProfileFace {
    const char* name;  // "small_plain" ...
    bool bold;
    int32_t pixelSize;
};
const std::vector<ProfileFace>& profileFaces();
const std::vector<std::string>& handsetFontSets();

// One face: an indexed strip (index 0 transparent, 1 black) and its 6-byte
// glyph records for the codes 32..255.
struct ProfileFontFiles {
    lang::Bytes png;
    lang::Bytes cor;
};
ProfileFontFiles profileFont(const std::string& fontFile, int32_t pixelSize);
// "LumivoxEmuFonts/" + set + "/" + face + ext
std::string profileFontPath(const std::string& set, const std::string& face, const std::string& ext);

}  // namespace content
