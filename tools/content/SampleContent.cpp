/*
 * Fills a content set with generated palettes, fonts, cursors, arrows, texts, sounds and music.
 * Most groups pair a table of rows with a function that turns each row into resources, and
 * addSampleContent() runs the groups in order. Resources refer to one another by id: the palette
 * list names the palettes, and the sprites name their pixel sources. An id changed in a table
 * therefore has to change wherever it is referred to, including the checks that load the set.
 */
#include "content/SampleContent.h"

#include <cmath>
#include <functional>

#include "content/Fonts.h"
#include "content/Images.h"
#include "content/Sounds.h"
#include "content/Texts.h"

namespace content {

namespace {

// ---- Palettes --------------------------------------------------------------------
// Palette i is resource PALETTE_BASE + i; index 0 is transparent in images.
constexpr int32_t PALETTE_BASE = 0x5D0038;
// The order of colours within a row matters, because the arrows draw their outline with index 1
// and their fill with index 3. Palettes take ids from 0x5D0038 and the arrow sources start at
// 0x5D0040, so there is room for eight rows before the two ranges meet.
const std::vector<std::vector<uint32_t>> kPalettes = {
    {0xFF00FF, 0x000000, 0xFFFFFF, 0xFC3754, 0x730F22, 0xFFD200},  // menu red
    {0xFF00FF, 0x000000, 0xFFFFFF, 0x2E7DF6, 0x0D2B66, 0x9BE7FF},  // menu blue
    {0xFF00FF, 0x000000, 0xFFFFFF, 0x3CC84A, 0x145A1C, 0xE6FF8C},  // menu green
};

// The list is built from the same loop as the palettes, so it names exactly the ids that were
// stored, in table order.
void addPalettes(ContentSet& set) {
    std::vector<int32_t> list;
    for (size_t i = 0; i < kPalettes.size(); ++i) {
        set.put(PALETTE_BASE + int32_t(i), palette(kPalettes[i]));
        list.push_back(PALETTE_BASE + int32_t(i));
    }
    set.put(ids::PALETTE_LIST, paletteList(list));
}

// ---- Fonts -----------------------------------------------------------------------
struct FontRow {
    int32_t sheet, description;
    bool bold;
    int32_t size;
    uint32_t colour;
    // Signed, so that -1 can stand outside the range of 0xRRGGBB colours.
    int32_t outline;
    int32_t spacing;
};
// Sheet and description ids do not follow a common offset, so both are spelled out.
// checkSampleContent() repeats these pairs, and a new row needs one there too.
const FontRow kFonts[] = {
    {0x50003, 0x50004, false, 15, 0x000000, -1, 0},      // altFont
    {0x50001, 0x50002, true, 18, 0xFFFFFF, 0x000000, 0},  // mainFont
    {0x40000, 0x50000, true, 22, 0xFFFF00, 0x000000, 1},  // accentFont
    {0x60000, 0x60001, false, 13, 0x000000, -1, 0},      // fourthFont
};

void addFonts(ContentSet& set) {
    for (const FontRow& row : kFonts) {
        GameFont font = gameFont({liberationSans(row.bold), row.size, row.colour, row.outline, row.spacing,
                                  sampleCharacters()});
        set.put(row.sheet, std::move(font.sheetPng));
        set.put(row.description, std::move(font.description));
    }
}

void addProfileFonts(ContentSet& set) {
    // Each face is rendered once and the same two files are written for every handset font set, so
    // the sets differ only in their paths.
    for (const ProfileFace& face : profileFaces()) {
        ProfileFontFiles files = profileFont(liberationSans(face.bold), face.pixelSize);
        for (const std::string& fontSet : handsetFontSets()) {
            set.putFile(profileFontPath(fontSet, face.name, ".png"), files.png);
            set.putFile(profileFontPath(fontSet, face.name, ".cor"), files.cor);
        }
    }
}

// ---- Sprites ---------------------------------------------------------------------
// Pixel sources of the sprites, in pack 93 after the palettes.
constexpr int32_t ARROW_SOURCE = 0x5D0040;  // indexed, palettes 0..2
constexpr int32_t CURSOR_SOURCE = 0x590000;  // RGBA: the cursors load before the palettes

// A 9 x 9 arrow pointing right: 1 outline, 3 fill.
lang::Bytes arrowIndices() {
    lang::Bytes px(81, 0);
    for (int y = 0; y < 9; ++y) {
        // The row's reach is largest in the middle: row 0 has only x = 0, row 2 spans x = 0 to 4
        // with fill at 1 to 3, and row 4 spans 0 to 8, the tip. Pixels beyond the span stay 0,
        // which is transparent.
        const int reach = 4 - std::abs(y - 4);  // 0..4
        for (int x = 0; x <= 2 * reach; ++x) px[size_t(y * 9 + x)] = (x == 2 * reach || x == 0 || y == 0 || y == 8) ? 1 : 3;
    }
    return px;
}

// A 12 x 16 pointer: white with a black outline, RGBA.
std::vector<uint32_t> pointerPixels() {
    std::vector<uint32_t> px(12 * 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 12; ++x) {
            // The right edge moves 3 pixels for every 4 rows: row 8 ends at x = 6 and row 14 at x
            // = 10, inside the width of 12. Row 14 is all outline and closes the shape, and row 15
            // stays blank.
            const bool inside = x <= y * 3 / 4 && y < 15;
            const bool edge = inside && (x == 0 || x == y * 3 / 4 || y == 14);
            // Alpha is the lowest byte, so 0x000000FF is opaque black while the untouched 0 is
            // fully transparent.
            if (inside) px[size_t(y * 12 + x)] = edge ? 0x000000FFu : 0xFFFFFFFFu;
        }
    return px;
}

void addCursors(ContentSet& set) {
    // Both frames of cursor A refer to this one source, so the pointer's pixels are stored once.
    set.put(CURSOR_SOURCE, rgbaSource(12, 16, pointerPixels()));
    // Cursor A: two frames (pointer, pointer with a pressed dot). Cursor B:
    // four sparkles, shrinking; the cursor's trail shows frames 0, 1 and 3.
    set.put(ids::CURSOR_A, SpriteBuilder(0, 0, 12, 16)
                               .frame(200)
                               .imagePart(0, 0, imageReference(1, 0, CURSOR_SOURCE, KIND_RGBA))
                               .frame(200)
                               .imagePart(0, 0, imageReference(1, 0, CURSOR_SOURCE, KIND_RGBA))
                               .fillEllipse(0xFC3754, 3, 6, 2, 2)
                               .build());
    set.put(ids::CURSOR_B, SpriteBuilder(6, 6, 13, 13)
                               .frame(100)
                               .line(0x000000, 0, 6, 12, 6)
                               .line(0x000000, 6, 0, 6, 12)
                               .drawRect(0xFFFFFF, 4, 4, 5, 5)
                               .frame(100)
                               .fillEllipse(0xFFD040, 7, 6, 3, 3)
                               .frame(100)
                               .fillEllipse(0xFF9030, 7, 6, 2, 2)
                               .frame(100)
                               .fillEllipse(0xFF5020, 7, 6, 1, 1)
                               .build());
}

// The list cursors: 0x5D0002..4 and 0x5D0005..7 are three-sprite sets
// (still, pulsing, pressed), 0x5D0008..B two pairs of list marks.
struct ArrowRow {
    int32_t id;
    int32_t palette;
    int32_t mirror;
    bool pulse;
};
// The ids must cover FIRST_ARROW to LAST_ARROW without a gap, because the check loads every id in
// that range.
const ArrowRow kArrows[] = {
    {0x5D0002, 0, 0, false}, {0x5D0003, 0, 0, true},  {0x5D0004, 1, 0, false},
    {0x5D0005, 0, 1, false}, {0x5D0006, 0, 1, true},  {0x5D0007, 1, 1, false},
    {0x5D0008, 2, 0, false}, {0x5D0009, 2, 0, true},  {0x5D000A, 2, 1, false},
    {0x5D000B, 2, 1, true},
};

// The same 9 x 9 indices are stored once per palette, so a row's palette number picks both the
// source and the palette named in the image reference. The two must agree, or the arrow would be
// paired with colours its source was not made for.
void addArrows(ContentSet& set) {
    for (size_t p = 0; p < kPalettes.size(); ++p)
        set.put(ARROW_SOURCE + int32_t(p), indexedSource(9, 9, arrowIndices(), kPalettes[p]));
    for (const ArrowRow& row : kArrows) {
        const int32_t source = ARROW_SOURCE + row.palette;
        SpriteBuilder sprite(4, 4, 9, 9);
        sprite.frame(row.pulse ? 150 : 255).box(0, 0, 0, 9, 9).imagePart(0, 0, imageReference(1, row.mirror, source, row.palette));
        if (row.pulse) {
            sprite.frame(150).imagePart(-4, -4, imageReference(2, row.mirror, source, row.palette));
            // The pulse has three steps of 150, the plain arrow, the altered one and frame 0
            // again, without storing the plain frame twice.
            sprite.reuseFrame(0, 150);
        }
        set.put(row.id, sprite.build());
    }
}

// ---- Texts and the configuration -------------------------------------------------
struct Language {
    const char* name;  // text 0
    const char* code;  // text 1
    const char* select;  // text 83: the select word
};
const Language kLanguages[] = {
    {"English", "en", "Select"},
    {"Fran\u00E7ais", "fr", "Choisir"},
    {"Deutsch", "de", "W\u00E4hlen"},
};
constexpr size_t kLanguageCount = std::size(kLanguages);

void addTexts(ContentSet& set) {
    for (int32_t lang = 0; lang < int32_t(kLanguageCount); ++lang) {
        set.putText(lang, textId(0, 0), kLanguages[lang].name);
        set.putText(lang, textId(0, 1), kLanguages[lang].code);
        set.putText(lang, textId(0, 83), kLanguages[lang].select);
    }
    // Slot 5 shows the more-games item; slot 7 picks the start language by
    // its code; slot 21 is read from "p" only.
    set.putFile("p", configRecords({{5, "more"}, {7, "en"}, {21, "sample"}}));
}

// ---- Sounds ----------------------------------------------------------------------
struct SoundRow {
    int32_t id;
    Tone tone;
};
// checkSampleContent() lists these ids by hand, so a sound added here is not tested until it is
// added there.
const SoundRow kSounds[] = {
    {0xC0002, {660, 120, "sine"}},
    {0xC0003, {520, 150, "square"}},
    {0xC0004, {880, 90, "sine"}},
    {0xC0005, {1175, 140, "triangle"}},
    {0xC0006, {330, 200, "triangle"}},
    {0xC0007, {990, 80, "square"}},
    {0xC0008, {440, 160, "sawtooth"}},
    {0xC0009, {740, 220, "sine"}},
};

// The music, 16 bars each, looping: the menus, the world select and the
// intro share a lilting piece in C major; the levels have a quicker one in
// A minor over a driving bass.
struct MusicRow {
    int32_t id;
    int32_t beatsPerMinute;
    const char* chords;
    const char* melody;
    bool drivingBass;
};
// In each melody the lengths after the slashes add up to 8 per bar, rests written as "-" included:
// "A5/3 G5/1 E5/4" fills one. Sixteen bars make 128 units against sixteen chords, so an edited bar
// has to keep its sum or the tune drifts away from its harmony.
const MusicRow kMusic[] = {
    {ids::MENU_MUSIC, 112, "C Am F G  C Am Dm G  F G Em Am  F G C C",
     "E5/2 G5/2 E5/2 C5/2  A4/2 C5/2 E5/3 D5/1  C5/2 A4/2 F4/2 A4/2  B4/2 D5/2 G4/4 "
     "E5/2 G5/2 C6/2 G5/2  A5/3 G5/1 E5/4  F5/2 E5/2 D5/2 A4/2  B4/2 C5/2 D5/4 "
     "A5/2 G5/2 F5/2 C5/2  D5/2 G5/2 B4/4  E5/2 B4/2 G4/2 B4/2  C5/2 E5/2 A5/4 "
     "F5/2 A5/2 G5/2 F5/2  E5/2 D5/2 B4/2 D5/2  C5/4 E5/2 G5/2  C5/6 -/2",
     false},
    {ids::MUSIC, 136, "Am Am F G  Am Am Dm E  F G Am Em  F G E Am",
     "A4/1 C5/1 E5/1 A5/1 G5/1 E5/1 C5/2  D5/1 E5/1 C5/2 A4/4  F4/1 A4/1 C5/1 F5/1 E5/1 C5/1 A4/2 "
     "B4/1 D5/1 G5/2 F5/1 D5/1 B4/2  A4/1 C5/1 E5/1 A5/1 B5/1 A5/1 E5/2  G5/1 E5/1 C5/1 E5/1 A5/4 "
     "F5/2 D5/1 F5/1 A5/2 F5/2  E5/2 G#5/2 B5/2 G#5/2  A5/2 F5/1 A5/1 C6/2 A5/2 "
     "G5/2 D5/1 G5/1 B5/2 G5/2  E5/1 A5/1 E5/1 C5/1 A4/2 C5/2  B4/2 E5/2 G5/2 E5/2 "
     "F5/1 E5/1 F5/1 A5/1 C6/2 A5/2  B5/1 A5/1 G5/1 F5/1 D5/2 B4/2  G#4/2 B4/2 E5/2 G#5/2  A5/4 -/4",
     true},
};

void addSounds(ContentSet& set) {
    for (const MusicRow& row : kMusic)
        set.put(row.id, mpegTune({row.beatsPerMinute, parseChords(row.chords), parseMelody(row.melody), row.drivingBass}));
    for (const SoundRow& row : kSounds) set.put(row.id, mpegTone(row.tone));
}

}  // namespace

// Palettes go in first because the showcase animations need them in the set. Pass the same options
// to checkSampleContent(): with sounds or profile fonts left out here but not there, it would look
// for entries that were never written.
void addSampleContent(ContentSet& set, const SampleOptions& options) {
    addPalettes(set);
    addFonts(set);
    addCursors(set);
    addArrows(set);
    addShowcaseAnimations(set);
    addTexts(set);
    addGameTexts(set);
    addViewImages(set);
    addSampleMenus(set);
    if (options.profileFonts) addProfileFonts(set);
    if (options.sounds) addSounds(set);
    set.put(ids::LEVEL_DATA, sampleLevelData());
}

}  // namespace content
