// Font writers, rendered with FreeType: the game's bitmap fonts (a glyph
// sheet and its description) and the profile's handset font files.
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
