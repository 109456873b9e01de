/*
 * Builds content with the content builders and reads it back, so that writer and reader are held
 * to the same format. Fixture tests that need files fill a content set, publish it to a temporary
 * folder and look it up through ToolkitCanvas, whose pack state and caches are static and so
 * outlive a single test. Other tests compare bytes in memory: packs, indexed images, configuration
 * records, command tables, fonts, tones and tunes. Bad input is expected to throw,
 * IllegalArgumentException from the binary builders and IOException from the tune parsers and
 * renderer. The last test reads the folder the build produced instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "TestSupport.h"
#include "content/ContentSet.h"
#include "content/Fonts.h"
#include "content/Images.h"
#include "content/Pack.h"
#include "content/Readers.h"
#include "content/SampleContent.h"
#include "content/Sounds.h"
#include "content/Texts.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"
#include "host/FileIO.h"
#include "profile/lcdui/Image.h"

using kit::ToolkitCanvas;
using lang::Bytes;

namespace {

// GoogleTest makes a new fixture object for each test, so the folder and the set start afresh,
// while the caches and the program folder are process-wide and have to be reset by hand.
class ContentFormats : public ::testing::Test {
protected:
    // Clears what an earlier test may have cached before lookups are pointed at this test's
    // folder.
    void SetUp() override {
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests(dir.path());
    }
    void TearDown() override {
        ToolkitCanvas::clearResourceCaches();
        host::setProgramFolderForTests("");
    }
    // Call this after filling the set and before any lookup. The caches are dropped after the
    // write, since a resource cached earlier would hide the new files.
    void publish() {
        set.writeTo(dir.path());
        ToolkitCanvas::clearResourceCaches();
    }
    testsupport::TempDir dir;
    content::ContentSet set;
};

}  // namespace

// An id holds the pack number above its low 16 bits and the entry index in them: 0x30004 is entry
// 4 of pack "r3". The highest index put is 4, so the pack has five entries, and 0, 2 and 3 must
// exist but be empty.
TEST_F(ContentFormats, PacksFillGapsWithEmptyEntries) {
    set.put(0x30004, {1, 2});
    set.put(0x30001, {3});
    publish();
    ASSERT_TRUE(ToolkitCanvas::openPack("r3"));
    EXPECT_EQ(ToolkitCanvas::readPackInt(4), 5);
    EXPECT_EQ(ToolkitCanvas::readPackInt(0), 0);
    EXPECT_EQ(ToolkitCanvas::packBytes->size(), std::filesystem::file_size(dir.file("r3")));
    for (int32_t i : {0, 2, 3}) EXPECT_EQ(ToolkitCanvas::packEntry(i), Bytes{});
    EXPECT_EQ(*ToolkitCanvas::getResource(0x30001), Bytes{3});
    EXPECT_EQ(*ToolkitCanvas::getResource(0x30004), (Bytes{1, 2}));
    EXPECT_THROW(set.put(-1, {}), lang::IllegalArgumentException);
}

TEST(Pack, ReadsBackWhatItBuildsAndRefusesATableThatRunsPastItsBytes) {
    content::Pack pack;
    pack.set(1, {7, 8, 9});
    pack.set(3, {4});
    const Bytes built = pack.build();
    const content::Pack back = content::Pack::read(built);
    EXPECT_EQ(back.entryCount(), 4);
    EXPECT_EQ(back.get(0), Bytes{});
    EXPECT_EQ(back.get(1), (Bytes{7, 8, 9}));
    EXPECT_EQ(back.get(3), Bytes{4});
    // Building again from what was read must give the same bytes, so reading loses nothing, empty
    // entries included.
    EXPECT_EQ(back.build(), built);
    // The payloads total four bytes, so the last cut, five bytes short, loses more than payload
    // alone could account for.
    for (size_t cut : {size_t(3), size_t(10), built.size() - 5})
        EXPECT_THROW(content::Pack::read(Bytes(built.begin(), built.begin() + std::ptrdiff_t(cut))),
                     lang::IllegalArgumentException)
            << cut;
}

TEST_F(ContentFormats, IndexedSourcesCarryTheBuildersChecksums) {
    const std::vector<uint32_t> colours = {0x000000, 0x123456, 0xABCDEF};
    Bytes indices(40 * 30);
    // 7 leaves 1 when divided by 3, so the indices run 0, 1, 2, 0, ... and use all three colours.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 7 % 3);
    const Bytes source = content::indexedSource(40, 30, indices, colours);
    // Ten bytes stand before the indices, which is why the first buildPng call below starts at
    // offset 10 and the second, given bare indices, at 0.
    ASSERT_EQ(source.size(), 10 + indices.size());
    std::vector<int32_t> palette;
    // Palette entries carry alpha in the low byte: 0x123456 becomes 0x123456FF, opaque.
    for (uint32_t c : colours) palette.push_back(int32_t(c << 8 | 0xFF));
    // The stored checksums are copied at scale 1 unmirrored, computed otherwise:
    // both streams must be the same bytes.
    EXPECT_EQ(kit::ImageFactory::buildPng(palette, source, 40, 30, -1, 10, 0, 65536),
              kit::ImageFactory::buildPng(palette, indices, 40, 30, -1, 0, 0, 65536));
    // Index 3 is one past the last of three colours.
    EXPECT_THROW(content::indexedSource(2, 1, {0, 3}, colours), lang::IllegalArgumentException);
}

TEST_F(ContentFormats, TextsInModifiedUtf8) {
    // The explicit length 3 keeps the embedded U+0000; built from the bare literal, the string
    // would end after "a".
    const std::u16string texts[] = {u"", u"plain", u"Fran\u00E7ais \u20AC", std::u16string(u"a\0b", 3), u"\U0001F600"};
    for (int32_t i = 0; i < 5; ++i) set.putText(1, content::textId(2, i), lang::toUtf8(texts[i]));
    publish();
    EXPECT_TRUE(std::filesystem::exists(dir.file("l1_2")));
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(content::readText(1, content::textId(2, i)), texts[i]);
    // U+0000 as C0 80; a supplementary character as two three-byte halves.
    EXPECT_EQ(content::textEntry(std::u16string(u"\0", 1)), (Bytes{0, 2, 0xC0, 0x80}));
    // Two length bytes and two halves of three bytes: 2 + 2 * 3 = 8. Standard UTF-8 would take
    // four bytes for the character.
    EXPECT_EQ(content::textEntry(u"\U0001F600").size(), 8u);
}

TEST_F(ContentFormats, ConfigurationRecordsAndCommandTable) {
    // Slot 7 is given twice and the later value wins, so three records fill two slots.
    auto slots = content::readConfigRecords(content::configRecords({{7, "fr"}, {21, "x"}, {7, "de"}}));
    EXPECT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[7], u"de");
    EXPECT_EQ(slots[21], u"x");
    // 21 was accepted above, and 22 is already out of range.
    EXPECT_THROW(content::configRecords({{22, "x"}}), lang::IllegalArgumentException);

    Bytes table = content::commandTable({{1, 0x2, -1, 4}, {-3, -2, 0x5D0001, -1}});
    EXPECT_EQ(table.size(), 21u);
    auto read = content::readCommandTable(table);
    ASSERT_EQ(read.size(), 2u);
    // The negative fields must come back with their sign, not as large positive numbers.
    EXPECT_EQ(read[1].command, -3);
    EXPECT_EQ(read[1].labelTextId, -2);
    EXPECT_EQ(read[1].iconImageId, 0x5D0001);
    EXPECT_EQ(read[1].kind, -1);
}

TEST_F(ContentFormats, GameFontSheetAndDescription) {
    content::GameFont font = content::gameFont({content::liberationSans(false), 14, 0x102030, 0xFFFFFF, -1, u"AB ab\u00E9"});
    set.put(0x50001, font.sheetPng);
    set.put(0x50002, font.description);
    publish();
    auto sheet = ToolkitCanvas::createPackImage(0x50001);
    ASSERT_TRUE(sheet);
    auto d = content::readFontDescription(*ToolkitCanvas::readPackChars(0x50002));
    ASSERT_EQ(d.glyphs.size(), 6u);
    EXPECT_EQ(d.spacing, -1);
    // Runs of consecutive characters: " ", "AB", "ab", "é".
    EXPECT_EQ(font.description[5], 1);
    // Glyphs come in character order, not in the order of the text asked for: the space, third in
    // that text, is glyph 0, and "A" follows it.
    EXPECT_EQ(d.glyphs[1].character, u'A');
    EXPECT_EQ(d.glyphs[2].character, u'B');
    EXPECT_EQ(d.glyphs[5].character, 0xE9);
    for (const auto& g : d.glyphs) {
        // Every box has the full line height and the same top, so glyphs drawn side by side share
        // a baseline.
        EXPECT_EQ(g.height, d.ascent + d.descent);
        EXPECT_EQ(g.top, d.ascent);
        EXPECT_LE(g.x + g.width, sheet->getWidth());
        EXPECT_LE(g.y + g.height, sheet->getHeight());
    }
}

TEST_F(ContentFormats, PixelFontFromFixedRows) {
    content::GameFont font = content::pixelFont(0x204060);
    // Building twice must give identical bytes, so the sheet depends on nothing but the colour.
    EXPECT_EQ(content::pixelFont(0x204060).sheetPng, font.sheetPng);
    set.put(0x50001, font.sheetPng);
    set.put(0x50002, font.description);
    publish();
    auto sheet = ToolkitCanvas::createPackImage(0x50001);
    ASSERT_TRUE(sheet);
    auto d = content::readFontDescription(*ToolkitCanvas::readPackChars(0x50002));
    EXPECT_EQ(d.spacing, 1);
    EXPECT_EQ(d.ascent, 7);
    EXPECT_EQ(d.descent, 2);
    ASSERT_EQ(d.glyphs.size(), 95u);
    // One run 32..126; boxes that tile the sheet, ink only in the font's
    // colour, every printable glyph inked and no two alike.
    std::set<std::vector<uint32_t>> shapes;
    const uint32_t* px = sheet->pixels();
    for (size_t i = 0; i < d.glyphs.size(); ++i) {
        const auto& g = d.glyphs[i];
        SCOPED_TRACE(int(g.character));
        EXPECT_EQ(g.character, char16_t(32 + i));
        EXPECT_EQ(g.width, 5);
        EXPECT_EQ(g.height, 9);
        EXPECT_EQ(g.top, 7);
        // These two are assertions, not expectations, because the loop below indexes the pixels
        // directly and must not run past the right or bottom edge.
        ASSERT_LE(g.x + g.width, sheet->getWidth());
        ASSERT_LE(g.y + g.height, sheet->getHeight());
        std::vector<uint32_t> shape;
        for (int32_t y = g.y; y < g.y + g.height; ++y)
            for (int32_t x = g.x; x < g.x + g.width; ++x) {
                const uint32_t p = px[y * sheet->getWidth() + x];
                // A pixel is either fully transparent or the font's colour with alpha FF; there
                // are no blended edges.
                EXPECT_TRUE(p == 0 || p == 0xFF204060u) << x << "," << y;
                shape.push_back(p);
            }
        // Blank exactly when the character is the space: a blank letter fails, and so does a space
        // with ink.
        EXPECT_EQ(std::count(shape.begin(), shape.end(), 0u) == long(shape.size()), g.character == u' ');
        shapes.insert(shape);
    }
    // The set drops equal shapes, so 95 of them means that no two glyphs look the same.
    EXPECT_EQ(shapes.size(), 95u);
}

TEST_F(ContentFormats, ProfileFontFiles) {
    content::ProfileFontFiles files = content::profileFont(content::liberationSans(true), 12);
    // Six bytes a record, starting at character 32: "A" is 65, hence record 33, at byte 198.
    ASSERT_EQ(files.cor.size(), 224u * 6);
    // Decoded and tinted red as the profile's fonts do it.
    auto strip = host::Emulator::loadImage(files.png, std::vector<int32_t>{0x000000}, std::vector<int32_t>{0xFF0000});
    ASSERT_TRUE(strip);
    const int32_t height = files.cor[3];
    EXPECT_GT(height, 8);
    // 'A' (record 33): a box inside the strip with black pixels in it.
    const uint8_t* a = files.cor.data() + 33 * 6;
    // Column and row are stored less 128 to fit a signed byte: a stored 0x80 is -128 and means 0,
    // and 0x7F means 255.
    const int32_t width = int8_t(a[2]), col = int8_t(a[4]) + 128, row = int8_t(a[5]) + 128;
    ASSERT_GT(width, 0);
    bool ink = false;
    for (int32_t y = row; y < row + height; ++y)
        for (int32_t x = col; x < col + width; ++x) ink = ink || strip->pixels[size_t(y * strip->width + x)] == 0xFFFF0000u;
    EXPECT_TRUE(ink);
    EXPECT_EQ(strip->pixels[0] >> 24, 0u);  // index 0 is transparent
    EXPECT_EQ(content::profileFontPath("NK-6600", "small_plain", ".cor"), "LumivoxEmuFonts/NK-6600/small_plain.cor");
}

TEST_F(ContentFormats, SoundsAreMpegAudio) {
    Bytes tone = content::mpegTone({440, 100, "sine"});
    EXPECT_TRUE(content::startsWithMpegFrame(tone));
    EXPECT_GT(tone.size(), 100u);
    EXPECT_FALSE(content::startsWithMpegFrame(Bytes{'R', 'I', 'F', 'F'}));
}

TEST_F(ContentFormats, TuneNotation) {
    // A note is name, octave, slash and length in eighths. Pitches are MIDI numbers, 12 * (octave
    // + 1) plus the semitone: G#4 is 60 + 8 = 68, Bb3 is 48 + 10 = 58. A rest, "-", has pitch -1.
    const std::vector<content::TuneNote> notes = content::parseMelody("C4/2  G#4/1 Bb3/3 -/4 A5/1");
    ASSERT_EQ(notes.size(), 5u);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{60, 2}, {68, 1}, {58, 3}, {-1, 4}, {81, 1}};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].pitch, expected[i].first) << i;
        EXPECT_EQ(notes[i].eighths, expected[i].second) << i;
    }
    // Roots lie in the octave from 48: A is 48 + 9 = 57, F# is 48 + 6 = 54. A trailing "m" makes
    // the chord minor.
    const std::vector<content::TuneChord> chords = content::parseChords("C Am F#m Bb");
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_EQ(chords[0].root, 48);
    EXPECT_FALSE(chords[0].minor);
    EXPECT_EQ(chords[1].root, 57);
    EXPECT_TRUE(chords[1].minor);
    EXPECT_EQ(chords[2].root, 54);
    EXPECT_TRUE(chords[2].minor);
    EXPECT_EQ(chords[3].root, 58);
    EXPECT_FALSE(chords[3].minor);

    // Among these are an unknown letter, a missing octave or length, a zero or negative length, a
    // two-digit octave and characters left over after a valid number.
    for (const char* bad : {"H4/1", "C/1", "C4", "C4/", "C4/0", "C44/1", "-/-1", "C4/x", "C4/2x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(content::parseMelody(bad), lang::IOException);
    }
    for (const char* bad : {"H", "Cmaj", "Am7", "#"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(content::parseChords(bad), lang::IOException);
    }
}

TEST_F(ContentFormats, TunesFillTheirBarsAndLoopQuietly) {
    // Each chord lasts one bar of eight eighths, and the melody has to fill them exactly: 4 + 4 +
    // 2 + 2 + 4 = 16 for two chords.
    content::Tune tune{120, content::parseChords("C G"), content::parseMelody("C5/4 E5/4 D5/2 B4/2 G4/4"), false};
    const std::vector<int16_t> pcm = content::renderTune(tune);
    // Two bars of 4/4 at 120 a minute: 4 seconds.
    EXPECT_EQ(pcm.size(), size_t(4 * content::TUNE_SAMPLE_RATE));
    int32_t peak = 0;
    for (int16_t v : pcm) peak = std::max(peak, std::abs(int32_t(v)));
    // Loud enough to hear, yet well under the 16-bit limit of 32767.
    EXPECT_GT(peak, 16000);
    EXPECT_LE(peak, 23000);
    // Both ends at rest, so the loop joins without a click.
    EXPECT_LT(std::abs(int32_t(pcm.front())), 200);
    EXPECT_LT(std::abs(int32_t(pcm.back())), 200);

    // The other bass may change the sound but not the length.
    tune.drivingBass = true;
    EXPECT_EQ(content::renderTune(tune).size(), pcm.size());
    // A melody short of or beyond its bars.
    for (const char* melody : {"C5/8 C5/7", "C5/8 C5/8 C5/1", ""}) {
        SCOPED_TRACE(melody);
        tune.melody = content::parseMelody(melody);
        EXPECT_THROW(content::renderTune(tune), lang::IOException);
    }
    // One note fills both bars, so the zero tempo is the one thing left to refuse.
    tune.melody = content::parseMelody("C5/16");
    tune.beatsPerMinute = 0;
    EXPECT_THROW(content::renderTune(tune), lang::IOException);
}

TEST(SampleContent, BuildFolderLoadsThroughTheGameReaders) {
    // The build writes the set beside the executable.
    ASSERT_TRUE(std::filesystem::exists(std::string(FF_BINARY_DIR) + "/r93"));
    EXPECT_NO_THROW(content::checkSampleContent(FF_BINARY_DIR));
}
