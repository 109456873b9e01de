/*
 * Loads glyph strips and their records once, builds the six fonts over them, and measures and
 * draws text. getCachedFont is the way in: under the state mutex it constructs all six fonts, each
 * pointing into the shared file bytes. A font whose strip decoded works glyph by glyph from its
 * records; otherwise emuFontImg stays null and both metrics and drawing take the outline path.
 * Drawing picks a strip tinted for the colour from a per-font cache, then clips and places that
 * strip once per character.
 */
#include "profile/lcdui/Font.h"

#include <filesystem>
#include <mutex>
#include <string>

#include "host/ClassOpen.h"
#include "host/Emulator.h"
#include "lang/Console.h"
#include "profile/lcdui/OutlineFont.h"
#include "profile/lcdui/Raster.h"

namespace lcdui {
namespace {

struct FontTag {};

// Faces in the order of their files: small, medium, large, each plain then
// bold.
constexpr std::array<const char*, 6> kFaceNames = {"small_plain", "small_bold",  "medium_plain",
                                                   "medium_bold", "large_plain", "large_bold"};

// The face of a style-and-size key, or -1.
int faceIndex(int key) {
    // Style and size use separate bits, so their OR is a unique key: small bold is 8 | 1 = 9, face
    // 1. An italic or underlined bit matches no case.
    switch (key) {
        case Font::SIZE_SMALL | Font::STYLE_PLAIN: return 0;
        case Font::SIZE_SMALL | Font::STYLE_BOLD: return 1;
        case Font::SIZE_MEDIUM | Font::STYLE_PLAIN: return 2;
        case Font::SIZE_MEDIUM | Font::STYLE_BOLD: return 3;
        case Font::SIZE_LARGE | Font::STYLE_PLAIN: return 4;
        case Font::SIZE_LARGE | Font::STYLE_BOLD: return 5;
        default: return -1;
    }
}

// Shared by all fonts. Each Font keeps raw pointers into png and cor, so those entries must not be
// reset or reloaded while a font using them exists. getCachedFont and resetForTests hold the
// mutex; the Font constructor takes no lock and relies on its caller's.
struct ClassState {
    std::mutex mutex;
    bool emuResourcesLoaded = false;
    std::array<std::optional<lang::Bytes>, 6> png, cor;
    const OutlineFont* font = nullptr;
    bool fontMade = false;
    std::array<std::unique_ptr<Font>, 6> fonts;  // in the order of kFaceNames
};
ClassState& state() {
    static ClassState s;
    return s;
}

std::string fontFolder() { return "LumivoxEmuFonts/" + host::Emulator::emuHandsetFont.value_or(""); }
std::string fontFile(size_t face, const char* ext) { return fontFolder() + "/" + kFaceNames[face] + ext; }

// "the small plain face".
std::string faceName(size_t face) {
    std::string name = kFaceNames[face];
    // Each entry of kFaceNames must contain an underscore, or find returns npos and the index is
    // out of range.
    name[name.find('_')] = ' ';
    return "the " + name + " face";
}

// The files' faults are named on standard error once, when the host has
// chosen a font set (a profile used without the host's launch has none,
// and its fonts are the outline font without a word).
bool reportFontFaults() { return host::Emulator::emuHandsetFont.has_value(); }

// The path the file was read from, for the messages.
std::string pathOf(const std::string& name) { return host::Emulator::filePathOf(name).value_or(name); }

void reportMissing(const std::string& name, const std::string& face) {
    lang::writeStderrLine("Font file " + name + " is missing (neither in the working folder nor at " + pathOf(name) +
                          "): " + face + " is drawn in the outline font");
}

// Reads the twelve files once: the ".cor" files first, then the strips.
void loadFontFiles(ClassState& s) {
    if (s.emuResourcesLoaded) return;
    for (size_t i = 0; i < kFaceNames.size(); ++i) s.cor[i] = host::Emulator::loadFile(fontFile(i, ".cor"));
    for (size_t i = 0; i < kFaceNames.size(); ++i) s.png[i] = host::Emulator::loadFile(fontFile(i, ".png"));
    // The horizontal offset of every record is ignored, in every file.
    for (auto& cor : s.cor) {
        if (!cor) continue;
        // Byte 0 is what spriteDraw adds to x. With 14 bytes, r takes 0 and 6 and then stops, as
        // 12 + 6 exceeds 14, so a trailing part record is left alone.
        for (size_t r = 0; r + Font::RECORD <= cor->size(); r += Font::RECORD) (*cor)[r] = 0;
    }
    // Set whether or not the files were found, so a missing file is not looked for again until
    // resetForTests.
    s.emuResourcesLoaded = true;
    if (!reportFontFaults()) return;
    std::error_code ec;
    const std::string folder = fontFolder();
    const std::string where = pathOf(folder);
    // A missing folder is reported once here instead of once per file. The error_code form does
    // not throw on a filesystem error, which then counts as missing.
    if (!std::filesystem::exists(where, ec)) {
        lang::writeStderrLine("Font folder " + folder + " is missing (neither in the working folder nor at " + where +
                              "): every face is drawn in the outline font");
        return;
    }
    for (size_t i = 0; i < kFaceNames.size(); ++i) {
        if (!s.png[i]) reportMissing(fontFile(i, ".png"), faceName(i));
        const std::string cor = fontFile(i, ".cor");
        if (!s.cor[i]) {
            reportMissing(cor, faceName(i));
        } else if (s.cor[i]->size() < Font::RECORD) {
            lang::writeStderrLine("Font file " + pathOf(cor) + " is " +
                                  std::to_string(s.cor[i]->size()) + " bytes, not one whole glyph record: " +
                                  faceName(i) + " is drawn in the outline font");
        } else if (s.cor[i]->size() % Font::RECORD != 0) {
            // For 20 bytes, 20 / 6 gives 3 whole records, so the message names record 4. records()
            // rounds down the same way and the last 2 bytes are never used.
            lang::writeStderrLine("Font file " + pathOf(cor) + " ends inside glyph record " +
                                  std::to_string(s.cor[i]->size() / Font::RECORD + 1) + " (" +
                                  std::to_string(s.cor[i]->size()) + " bytes): " + faceName(i) +
                                  " goes without that record");
        }
    }
}

// The strip decoded, its near-black palette entries recoloured to tint when
// one is given (in a copy of the bytes); null on failure.
std::shared_ptr<host::HostImage> decodeStrip(const lang::Bytes& png, std::optional<int> tint) {
    if (!tint) return host::Emulator::loadImage(png, std::nullopt, std::nullopt);
    return host::Emulator::loadImage(png, std::vector<int32_t>{0x000000}, std::vector<int32_t>{*tint});
}

void checkRange(size_t size, int offset, int length) {
    // The sum is taken in 64 bits because offset 2147483647 plus length 1 would overflow int. An
    // empty range at the very end passes: size 5, offset 5, length 0.
    if (offset < 0 || length < 0 || int64_t(offset) + length > int64_t(size)) {
        throw lang::IndexOutOfBoundsException("range " + std::to_string(offset) + "+" + std::to_string(length));
    }
}

}  // namespace

Font::Font(int face, int style, int size) : emuFontFace(face), emuFontStyle(style), emuFontSize(size) {
    ClassState& s = state();
    loadFontFiles(s);
    const int index = faceIndex(style | size);
    if (index >= 0) {
        // Points at the bytes inside the shared optional, without a copy.
        if (s.png[size_t(index)]) emuFontPng = &*s.png[size_t(index)];
        if (s.cor[size_t(index)]) emuFontCor = &*s.cor[size_t(index)];
    }
    // A bitmap face needs a strip that decodes and at least one whole record.
    if (emuFontPng && records() > 0) {
        baseStrip = decodeStrip(*emuFontPng, std::nullopt);
        if (!baseStrip && reportFontFaults()) {
            const std::string name = fontFile(size_t(index), ".png");
            lang::writeStderrLine("Font file " + pathOf(name) +
                                  " does not decode as a PNG picture: " + faceName(size_t(index)) +
                                  " is drawn in the outline font");
        }
    }
    if (baseStrip) {
        emuFontImg = baseStrip;
        // Colour keys start at 0, so slot 0 serves colour 0x00000000 with the untinted strip.
        // 0xFF000000 is a different key and gets a slot of its own.
        emuFontCacheImg[0] = baseStrip;
    }
    // The first record's height byte stands for the whole face.
    if (records() > 0) printFontHeight = lang::sbyte((*emuFontCor)[3]);
    // A separate flag is needed because the outline font may be null; a null result is remembered
    // too and not asked for again.
    if (!s.fontMade) {
        s.font = OutlineFont::shared();
        s.fontMade = true;
    }
}

Font* Font::getCachedFont(int, int style, int size) {
    host::classOpenedOnce<FontTag>("javax.microedition.lcdui.Font");
    ClassState& s = state();
    std::lock_guard lock(s.mutex);
    // The fonts are built together, so the first entry tells whether all are there.
    if (!s.fonts[0]) {
        for (size_t i = 0; i < s.fonts.size(); ++i) {
            // Must agree with faceIndex: i = 3 is odd and below 4, which gives medium bold, face
            // 3.
            const int fstyle = int(i % 2) == 1 ? STYLE_BOLD : STYLE_PLAIN;
            const int fsize = i < 2 ? SIZE_SMALL : i < 4 ? SIZE_MEDIUM : SIZE_LARGE;
            s.fonts[i].reset(new Font(FACE_SYSTEM, fstyle, fsize));
        }
    }
    const int index = faceIndex(style | size);
    // An unmatched key, such as medium italic, gets the small plain font, so getStyle and getSize
    // of the result can differ from what was asked.
    return s.fonts[size_t(index < 0 ? 0 : index)].get();
}

Font* Font::getFont(int fontSpecifier) {
    // Specifier 17 splits into style 17 & 7 = 1 and size 17 & 0x18 = 16, which is large bold. The
    // face bits do not affect the choice.
    return getCachedFont(fontSpecifier & 0x30, fontSpecifier & 7, fontSpecifier & 0x18);
}

const OutlineFont* Font::font() {
    // Called for its side effect: constructing the fonts is what fills state().font.
    getDefaultFont();
    return state().font;
}

void Font::resetForTests() {
    ClassState& s = state();
    std::lock_guard lock(s.mutex);
    // Fonts go before the bytes they point into. Font pointers obtained earlier must not be used
    // after this; the outline font is kept.
    for (auto& f : s.fonts) f.reset();
    for (auto& b : s.png) b.reset();
    for (auto& b : s.cor) b.reset();
    s.emuResourcesLoaded = false;
}

// ---- Metrics ------------------------------------------------------------------------

int Font::getHeight() const { return emuFontImg ? printFontHeight : OutlineFont::SIZE; }

int Font::advance(char16_t ch) const {
    // Records start at character 32: 'A' is 65, so k = 33 and its advance is byte 33 * 6 + 2 = 200
    // of the file. A character without a record has width 0, in step with drawString, which skips
    // it.
    const int k = int(ch) - printFont_Min;
    if (k < 0 || size_t(k) >= records()) return 0;
    return lang::sbyte((*emuFontCor)[size_t(k) * RECORD + 2]);
}

int Font::charWidth(char16_t ch) const { return emuFontImg ? advance(ch) : OutlineFont::SIZE; }

int Font::charsWidth(std::u16string_view ch, int offset, int length) const {
    checkRange(ch.size(), offset, length);
    // Outline text counts 12 per character here, but stringWidth counts 8: five characters measure
    // 60 by this method and 40 by that one.
    if (!emuFontImg) return OutlineFont::SIZE * length;
    int w = 0;
    for (char16_t c : ch.substr(size_t(offset), size_t(length))) w += advance(c);
    return w;
}

int Font::stringWidth(std::optional<std::u16string_view> str) const {
    if (!str) return 0;
    if (!emuFontImg) return int(str->size()) * OutlineFont::SIZE * 2 / 3;
    int w = 0;
    for (char16_t c : *str) w += advance(c);
    return w;
}

int Font::substringWidth(std::u16string_view str, int offset, int len) const {
    // Checked first because substr would silently shorten a length that runs past the end.
    checkRange(str.size(), offset, len);
    return stringWidth(str.substr(size_t(offset), size_t(len)));
}

// ---- Drawing ---------------------------------------------------------------------------

void Font::drawString(Raster& g, std::optional<std::u16string_view> str, int x, int y, int rgb) {
    if (!str) return;
    if (!emuFontImg) {
        // The outline path passes y + 12, so a top edge of 10 becomes 22. rgb is not passed on.
        g.drawString(*str, x, lang::wadd(y, OutlineFont::SIZE));
        return;
    }
    int slot = -1;
    for (int i = 0; i < CACHE_SLOTS; ++i) {
        // The image test matters: unfilled slots also hold colour 0 and would otherwise match it.
        if (emuFontCacheImg[size_t(i)] && emuFontCacheRGB[size_t(i)] == rgb) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        // Slots are refilled in turn: the first miss takes slot 1, and after slot 15 comes slot 0,
        // replacing what it held.
        slot = (emuFontCacheCnt + 1) % CACHE_SLOTS;
        emuFontCacheCnt = slot;
        emuFontCacheRGB[size_t(slot)] = rgb;
        // A strip that cannot be tinted draws untinted; the slot keeps the
        // untinted strip under this colour so that the failing decode is not
        // repeated (and reported) at every text in it.
        auto tinted = decodeStrip(*emuFontPng, rgb);
        emuFontCacheImg[size_t(slot)] = tinted ? std::move(tinted) : baseStrip;
    }
    // Never null here, since a failed tint stored baseStrip, so the font stays a bitmap font.
    emuFontImg = emuFontCacheImg[size_t(slot)];
    const Raster::Clip saved = g.clip();
    int pen = 0;
    const size_t n = records();
    for (char16_t c : *str) {
        const int k = int(c) - printFont_Min;
        // Characters without a record are skipped and the pen does not move.
        if (k < 0 || size_t(k) >= n) continue;
        // spriteDraw leaves the clip narrowed to its glyph, so without this the next glyph would
        // be cut to the previous one's box.
        g.restoreClip(saved);
        spriteDraw(g, *emuFontImg, lang::wadd(x, pen), y, k, *emuFontCor);
        pen = lang::wadd(pen, lang::sbyte((*emuFontCor)[size_t(k) * RECORD + 2]));
    }
    g.restoreClip(saved);
}

void Font::spriteDraw(Raster& g, const host::HostImage& strip, int x, int y, int glyph, const lang::Bytes& records) {
    if (glyph < 0 || (size_t(glyph) + 1) * RECORD > records.size()) {
        throw lang::IndexOutOfBoundsException("glyph " + std::to_string(glyph));
    }
    // As used below, bytes 0 and 1 shift the box from the pen, 2 and 3 are its width and height,
    // and 4 and 5 are its corner in the strip. All are signed.
    const uint8_t* r = records.data() + size_t(glyph) * RECORD;
    const int w = lang::sbyte(r[2]);
    if (w == 0) return;
    const int x0 = lang::wadd(x, lang::sbyte(r[0])), y0 = lang::wadd(y, lang::sbyte(r[1]));
    g.clipRect(x0, y0, w, lang::sbyte(r[3]));
    // The whole strip is drawn, shifted so that the glyph's corner lands on the box, and the clip
    // hides the rest. Strip positions are stored less 128: byte 0x8A reads as -118, column 10, so
    // for x0 = 50 the strip starts at 40.
    g.drawImage(strip, lang::wsub(x0, lang::sbyte(r[4]) + 128), lang::wsub(y0, lang::sbyte(r[5]) + 128));
}

}  // namespace lcdui
