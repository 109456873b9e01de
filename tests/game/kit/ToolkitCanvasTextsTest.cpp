/*
 * Checks how ToolkitCanvas turns pack files into texts, languages, configuration slots and
 * commands, and what its start-up does when those files are damaged or absent. A test fills the
 * fixture's content set, writes it into its own folder, then calls ToolkitCanvas and inspects its
 * static members directly. That state outlives a test, so the fixture puts part of it back at rest
 * before and after each one. Files must be on disk before the call that reads them. Unreadable
 * texts come back as an empty optional rather than an exception, while out-of-range language and
 * configuration indices throw.
 */
#include <filesystem>
#include <optional>

#include "LogCapture.h"
#include "PackFixture.h"
#include "content/ByteWriter.h"
#include "content/ContentSet.h"
#include "content/Images.h"
#include "content/Texts.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/ImageFactory.h"
#include "profile/lcdui/Font.h"

using kit::ToolkitCanvas;
using lang::Bytes;
using lang::String16;

namespace {

constexpr int32_t CURSOR_A = 0x59002E;
constexpr int32_t CURSOR_B = 0x590028;

// Lays out a content set in the test's folder, with the toolkit's language,
// cursor and command state back at rest around each test.
class TextsTest : public PackFolderTest {
protected:
    // The base fixture is set up before the static state is reset, and TearDown runs the two in
    // reverse, so rest() runs while the base fixture is still in place.
    void SetUp() override {
        PackFolderTest::SetUp();
        rest();
    }
    void TearDown() override {
        rest();
        PackFolderTest::TearDown();
    }
    // Cursor players are kept once made, so without the resets here a later test would be handed
    // the sprites of an earlier one. The logged flag and the pack reports matter for the same
    // reason: a failure already reported would stay silent in a test that expects its line.
    static void rest() {
        ToolkitCanvas::setLanguage(0);
        ToolkitCanvas::cursorPlayerA.reset();
        ToolkitCanvas::cursorPlayerB.reset();
        ToolkitCanvas::commandTable.clear();
        ToolkitCanvas::cursorFailureLogged = false;
        ToolkitCanvas::forgetTextPackReports();
        kit::ImageFactory::resetForTests();
    }
    // Bank 0 of a language: name (0), code (1), menu text (83).
    void language(int32_t k, const char* code) {
        set.putText(k, 0, std::string("name") + std::to_string(k));
        set.putText(k, 1, code);
        set.putText(k, 83, std::string("menu") + std::to_string(k));
    }
    void cursors() {
        set.put(CURSOR_A, content::SpriteBuilder(0, 0, 4, 4)
                              .frame(100)
                              .fillRect(0xFFFFFF, 0, 0, 4, 4)
                              .frame(100)
                              .fillRect(0x000000, 0, 0, 4, 4)
                              .build());
        // Four frames is the shortest trail that has a frame 3; with three frames start-up makes
        // no cursor at all.
        set.put(CURSOR_B, trail(4));
    }
    // A trail sprite of `frames` frames of 100 ms.
    static lang::Bytes trail(int frames) {
        content::SpriteBuilder b(1, 1, 3, 3);
        // The width runs 3, 2, 1 and then 3 again, so it stays at least one pixel however many
        // frames are asked for.
        for (int f = 0; f < frames; ++f) b.frame(100).fillRect(0xFF0000, 0, 0, 3 - f % 3, 3);
        return b.build();
    }
    // Entries put into the set after this call reach the folder only with another write().
    void write() { set.writeTo(dir.path()); }

    content::ContentSet set;
};

// Wraps the literal so that it compares directly with what getString and decodeText return. The
// literal ends at its first zero character, which is why the U+0000 cases build their String16
// from a count instead.
std::optional<String16> text(const char16_t* s) { return String16(s); }

}  // namespace

// ---- Decoding of text entries ---------------------------------------------------

TEST(TextEntry, ModifiedUtf8Table) {
    struct Case {
        const char* name;
        Bytes entry;
        std::optional<String16> text;
    };
    // An entry is a two-byte count, high byte first, followed by that many bytes, not characters.
    // C3 A9 gives 3 * 64 + 0x29 = 0xE9. The overlong C1 81 gives 1 * 64 + 1 = 0x41, 'A', and is
    // accepted. ED A0 BD and ED B8 80 give the units D83D and DE00, which together form U+1F600.
    // One bad sequence rejects the whole entry, with no partial text.
    const Case cases[] = {
        {"one-byte forms", {0, 3, 'a', 'Z', 0x7F}, text(u"aZ\x7F")},
        {"two-byte form", {0, 2, 0xC3, 0xA9}, text(u"\u00E9")},
        {"three-byte form", {0, 3, 0xE2, 0x82, 0xAC}, text(u"\u20AC")},
        {"C0 80 is U+0000", {0, 2, 0xC0, 0x80}, String16(1, u'\0')},
        {"a zero byte is U+0000", {0, 1, 0x00}, String16(1, u'\0')},
        {"overlong form decoded", {0, 2, 0xC1, 0x81}, text(u"A")},
        {"surrogate halves each on their own", {0, 6, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, text(u"\U0001F600")},
        {"zero length", {0, 0}, text(u"")},
        {"bytes after the count ignored", {0, 1, 'A', 'B', 0xFF}, text(u"A")},
        {"lead byte 10xxxxxx", {0, 2, 0x80, 0x80}, std::nullopt},
        {"lone lead byte 10xxxxxx", {0, 1, 0xBF}, std::nullopt},
        {"lead byte 1111xxxx", {0, 4, 0xF0, 0x9F, 0x98, 0x80}, std::nullopt},
        {"continuation not 10xxxxxx", {0, 2, 0xC3, 0x41}, std::nullopt},
        {"third byte not 10xxxxxx", {0, 3, 0xE2, 0x82, 0x41}, std::nullopt},
        // The sequence would end in the byte after the count: never read.
        {"sequence cut off by the count", {0, 1, 0xC3, 0xA9}, std::nullopt},
        {"three-byte form cut off by the count", {0, 2, 0xE2, 0x82, 0xAC}, std::nullopt},
        {"count past the entry", {0, 5, 'a', 'b'}, std::nullopt},
        {"count 65535 past the entry", {0xFF, 0xFF, 'a'}, std::nullopt},
        {"half a count", {0}, std::nullopt},
        {"empty entry", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ToolkitCanvas::decodeText(c.entry), c.text) << c.name;
}

// ---- getString --------------------------------------------------------------------

using Texts = TextsTest;

// Nothing is written to the folder, so an answer here cannot come from a pack. Id -1 means no text
// while -2 is a text of its own, the same in every language, and neither enters the cache.
TEST_F(Texts, SpecialIdsNeedNoFile) {
    for (int32_t lang : {0, 3}) {
        ToolkitCanvas::setLanguage(lang);
        EXPECT_EQ(ToolkitCanvas::getString(-1), std::nullopt);
        EXPECT_EQ(ToolkitCanvas::getString(-2), text(u""));
    }
    EXPECT_EQ(ToolkitCanvas::textCache.size(), 0u);
}

TEST_F(Texts, LooksUpBankAndEntryAndCaches) {
    set.putText(0, content::textId(0, 2), "zero-two");
    set.putText(0, content::textId(5, 1), "five-one");
    set.putText(2, content::textId(5, 1), "in language two");
    write();
    EXPECT_EQ(ToolkitCanvas::getString(content::textId(5, 1)), text(u"five-one"));
    // The name is made of language and bank, so language 0 and bank 5 give l0_5. The pack stays
    // open after the lookup.
    EXPECT_EQ(ToolkitCanvas::openPackName, "l0_5");
    // In bank 0 the id is simply the entry number, which is why tests can write 2 for textId(0,
    // 2).
    EXPECT_EQ(ToolkitCanvas::getString(2), text(u"zero-two"));
    // The first text is still cached although a lookup in another bank came in between.
    EXPECT_EQ(ToolkitCanvas::textCache.get(content::textId(5, 1)), u"five-one");
    ToolkitCanvas::setLanguage(2);
    EXPECT_EQ(ToolkitCanvas::getString(content::textId(5, 1)), text(u"in language two"));
}

TEST_F(Texts, FailuresAreNotCachedAndTriedAgain) {
    set.putText(0, 1, "one");
    writeRaw("l0_1", content::Pack().build());
    write();
    // Missing pack, entry outside the pack, malformed text.
    content::Pack bad;
    bad.set(0, Bytes{0, 2, 0xC3, 0x41});
    writePack("l0_2", bad);
    // In order: l0_3 does not exist, bank 0 has no entry 7, l0_1 holds no entries, and l0_2 has a
    // lead byte followed by 0x41.
    for (int32_t id : {content::textId(3, 0), content::textId(0, 7), content::textId(1, 0), content::textId(2, 0)})
        EXPECT_EQ(ToolkitCanvas::getString(id), std::nullopt) << id;
    EXPECT_EQ(ToolkitCanvas::textCache.size(), 0u);

    content::Pack fixed;
    fixed.set(0, content::textEntry(std::string("now there")));
    writePack("l0_3", fixed);
    // No cache is cleared before this second try. It succeeds only because the earlier failure for
    // the same id left nothing behind.
    EXPECT_EQ(ToolkitCanvas::getString(content::textId(3, 0)), text(u"now there"));
}

// Each damaged or missing text pack, with the one line its texts give on
// standard error however often they are asked for: the file with its path
// beside the executable and what is wrong, in the words of the data packs.
TEST_F(Texts, DamagedTextPacksAreNamedOnceWithTheirPath) {
    content::Pack two;
    two.set(0, content::textEntry(std::string("one")));
    two.set(1, content::textEntry(std::string("two")));
    const Bytes whole = two.build();
    // With two entries the table ends at 8 + 2 * 4 = 16, so 20 bytes keep the table whole and cut
    // into the texts.
    const Bytes cut(whole.begin(), whole.begin() + 20);
    // Builds a pack by hand: declared size, entry count, one start offset per entry, then the
    // data. An entry ends where the next begins. {16, 3, ...} needs 8 + 3 * 4 = 20 bytes of table
    // but declares 16; {18, 2, 16, 99} makes entry 0 run to 99 in a pack of 18.
    const auto words = [](std::initializer_list<int32_t> values, const Bytes& tail) {
        content::ByteWriter w;
        for (int32_t v : values) w.s32(v);
        w.bytes(tail);
        return w.take();
    };
    content::Pack malformed;
    malformed.set(0, Bytes{0, 2, 0xC3, 0x41});
    const std::string pack = "the pack file " + dir.file("l0_3");
    const std::string declared = std::to_string(whole.size());
    struct Case {
        const char* what;
        std::optional<Bytes> file;  // none: no file
        int32_t entry;
        std::string why;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 0, pack + " is missing"},
        {"shorter than its header declares", cut, 1,
         pack + " is 20 bytes long, shorter than the " + declared + " bytes its header declares"},
        {"a table longer than the pack", words({16, 3, 12, 13}, {}), 0,
         pack + " is shorter than its own table says: 3 entries need 20 bytes, its size is 16"},
        {"an entry outside the pack", words({18, 2, 16, 99}, {1, 2}), 0,
         "entry 0 of " + pack + " spans bytes 16..99, outside 16..18"},
        {"an entry past the count", whole, 2, pack + " holds 2 entries, none numbered 2"},
        {"a malformed text", malformed.build(), 0, "entry 0 of " + pack + " is no well-formed text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reuses the name l0_3, so a pack still open from the previous case could answer
        // for the new file, and a report already given would suppress the line expected here.
        ToolkitCanvas::clearResourceCaches();
        ToolkitCanvas::forgetTextPackReports();
        std::filesystem::remove(dir.file("l0_3"));
        if (c.file) writeRaw("l0_3", *c.file);
        testing::internal::CaptureStderr();
        // Asking twice and then comparing the whole captured output makes a repeated line fail the
        // test.
        for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(ToolkitCanvas::getString(content::textId(3, c.entry)), std::nullopt);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Text l0_3 entry " + std::to_string(c.entry) + " not loaded (" + c.why + ")\n");
    }

    // The scan: a next language with no bank-0 pack is where the languages
    // end, and says nothing; one whose pack is there but cut is named.
    language(0, "en");
    write();
    // The absent case must come first, because the second pass leaves l1_0 in the folder.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "a cut language pack" : "no next language");
        if (present) writeRaw("l1_0", cut);
        testing::internal::CaptureStderr();
        ToolkitCanvas::initToolkit();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  present ? "Language 1 not loaded (the pack file " + dir.file("l1_0") + " is 20 bytes long, shorter than the " +
                                declared + " bytes its header declares)\n"
                          : "");
        // A cut pack ends the scan just as a missing one does; the only difference is the reported
        // line.
        EXPECT_EQ(ToolkitCanvas::getLanguages().size(), 1u);
    }
}

TEST_F(Texts, SetLanguageReloadsACachedText) {
    set.putText(0, 5, "Yes");
    set.putText(1, 5, "Oui");
    write();
    EXPECT_EQ(ToolkitCanvas::getString(5), text(u"Yes"));
    ToolkitCanvas::setLanguage(1);
    EXPECT_EQ(ToolkitCanvas::getLanguage(), 1);
    // Text ids carry no language, so a cache kept across the switch would go on answering "Yes"
    // for id 5.
    EXPECT_EQ(ToolkitCanvas::textCache.size(), 0u);
    EXPECT_EQ(ToolkitCanvas::getString(5), text(u"Oui"));
}

// ---- Language scan and configuration ------------------------------------------------

TEST_F(Texts, ScanFindsOneLanguage) {
    language(0, "en");
    language(2, "de");  // not reached: language 1 is missing
    write();
    ToolkitCanvas::initToolkit();
    ASSERT_EQ(ToolkitCanvas::getLanguages().size(), 1u);
    EXPECT_EQ(ToolkitCanvas::getLanguages()[0][0], text(u"name0"));
    // A row holds texts 0 and 83. Text 1, the code, is kept apart and read through
    // getLanguageCode.
    EXPECT_EQ(ToolkitCanvas::getLanguages()[0][1], text(u"menu0"));
    EXPECT_EQ(ToolkitCanvas::getLanguageCode(0), text(u"en"));
    EXPECT_THROW(ToolkitCanvas::getLanguageCode(1), lang::IndexOutOfBoundsException);
    EXPECT_THROW(ToolkitCanvas::getLanguageCode(-1), lang::IndexOutOfBoundsException);
    EXPECT_EQ(ToolkitCanvas::getLanguage(), 0);
}

TEST_F(Texts, ScanFindsThreeLanguagesAndEndsWithNoPackOpen) {
    language(0, "en");
    language(1, "fr");
    // Written without the helper so that text 83 is absent. The row gets an empty optional in its
    // place and the language still counts.
    set.putText(2, 0, "name2");
    set.putText(2, 1, "de");  // no text 83
    write();
    ToolkitCanvas::initToolkit();
    const auto& table = ToolkitCanvas::getLanguages();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1][0], text(u"name1"));
    EXPECT_EQ(table[2][1], std::nullopt);
    EXPECT_EQ(ToolkitCanvas::languageCodes, (std::vector<std::optional<String16>>{text(u"en"), text(u"fr"), text(u"de")}));
    // The scan has gone through the bank-0 packs of several languages. Leaving none open and
    // nothing cached keeps their texts from being served for the language chosen afterwards.
    EXPECT_EQ(ToolkitCanvas::openPackName, std::nullopt);
    EXPECT_EQ(ToolkitCanvas::textCache.size(), 0u);
}

TEST_F(Texts, ScanWithoutAnyTextPackStillCountsLanguageZero) {
    // Language 0 gets its row before any pack is found, so index 0 is valid after start-up even in
    // an empty folder.
    ToolkitCanvas::initToolkit();
    ASSERT_EQ(ToolkitCanvas::getLanguages().size(), 1u);
    EXPECT_EQ(ToolkitCanvas::getLanguages()[0][0], std::nullopt);
    EXPECT_EQ(ToolkitCanvas::getLanguageCode(0), std::nullopt);
}

TEST_F(Texts, StartLanguageIsTheLastWhoseCodeMatchesSlotSeven) {
    // The application properties make slot 7 the empty text, whatever "p" says.
    language(0, "en");
    language(1, "");
    language(2, "");
    language(3, "fr");
    set.putFile("p", content::configRecords({{7, "fr"}}));
    write();
    ToolkitCanvas::initToolkit();
    EXPECT_EQ(ToolkitCanvas::getConfig(7), text(u""));
    // Languages 1 and 2 both carry the code slot 7 ends up with. A search that stopped at the
    // first match would give 1, and one that used the "fr" record from "p" would give 3.
    EXPECT_EQ(ToolkitCanvas::getLanguage(), 2);
}

TEST_F(Texts, StartLanguageZeroWhenNoCodeMatches) {
    language(0, "en");
    language(1, "fr");
    write();
    // Moves away from 0 first, so that the result shows start-up choosing the language and not
    // merely leaving it alone.
    ToolkitCanvas::setLanguage(1);
    ToolkitCanvas::initToolkit();
    EXPECT_EQ(ToolkitCanvas::getLanguage(), 0);
}

TEST_F(Texts, ScanStopsAtTheLimitOfASignedByteIndex) {
    // Two languages beyond the limit have packs too, so a missing file cannot be what ends the
    // scan. Only text 1 is given, which is enough for a language to count.
    for (int32_t k = 0; k < ToolkitCanvas::MAX_LANGUAGES + 2; ++k) set.putText(k, 1, "c" + std::to_string(k));
    write();
    ToolkitCanvas::initToolkit();
    ASSERT_EQ(ToolkitCanvas::getLanguages().size(), size_t(ToolkitCanvas::MAX_LANGUAGES));
    EXPECT_EQ(ToolkitCanvas::getLanguageCode(127), text(u"c127"));
}

TEST_F(Texts, ConfigRecordsAndKmintSlots) {
    // Slots 1..20 always end as the properties' empty texts; 21 keeps "p"'s.
    set.putFile("p", content::configRecords({{7, "fr"}, {21, "first"}, {3, "x"}, {21, "second"}}));
    write();
    ToolkitCanvas::initToolkit();
    for (int32_t n = 1; n <= 20; ++n) EXPECT_EQ(ToolkitCanvas::getConfig(n), text(u"")) << n;
    // Records are applied in file order and a later one for the same slot replaces the earlier, so
    // "second" wins over "first".
    EXPECT_EQ(ToolkitCanvas::getConfig(21), text(u"second"));
    // Slots are numbered from 1 to 21; both neighbours of that range throw instead of returning an
    // empty optional.
    EXPECT_THROW(ToolkitCanvas::getConfig(0), lang::IndexOutOfBoundsException);
    EXPECT_THROW(ToolkitCanvas::getConfig(22), lang::IndexOutOfBoundsException);
}

TEST_F(Texts, BadConfigRecordEndsTheReading) {
    struct Case {
        const char* name;
        Bytes tail;
        bool followed;  // a good record for slot 21 comes after the bad one
    };
    // A record is a slot byte, a two-byte count and the text. 0x80 and 0xFF lie outside 1..21
    // whether the byte is read as signed or unsigned.
    const Case cases[] = {
        {"slot 0", {0, 0, 1, 'x'}, true},
        {"slot 22", {22, 0, 1, 'x'}, true},
        {"slot 0x80", {0x80, 0, 1, 'x'}, true},
        {"slot 0xFF", {0xFF, 0, 1, 'x'}, true},
        {"malformed text", {21, 0, 1, 0xC3}, true},
        {"text past the end", {21, 0, 9, 'x'}, false},
        {"half a count", {21, 0}, false},
    };
    for (const Case& c : cases) {
        Bytes p = content::configRecords({{21, "kept"}});
        p.insert(p.end(), c.tail.begin(), c.tail.end());
        // Never read: the reading ended before it.
        const Bytes after = content::configRecords({{21, "after"}});
        // The cut-off records must stay last, or the next record would complete them. The count of
        // 9 after slot 21 would take 'x' plus the eight bytes of the "after" record, a well-formed
        // text that would replace "kept".
        if (c.followed) p.insert(p.end(), after.begin(), after.end());
        writeRaw("p", p);
        ToolkitCanvas::initToolkit();
        EXPECT_EQ(ToolkitCanvas::getConfig(21), text(u"kept")) << c.name;
    }
}

TEST_F(Texts, NoConfigResourceLeavesSlot21None) {
    ToolkitCanvas::initToolkit();
    // Slot 21 is filled from "p" alone. The fixture does not reset the configuration, so start-up
    // itself has to drop a value read in an earlier test.
    EXPECT_EQ(ToolkitCanvas::getConfig(21), std::nullopt);
    EXPECT_EQ(ToolkitCanvas::getConfig(1), text(u""));
}

// ---- Commands ---------------------------------------------------------------------

TEST_F(Texts, DefineCommandEntersLabelAndKind) {
    set.putText(0, 3, "Back");
    write();
    using V = ToolkitCanvas::CommandValue;
    // The arguments are command id, label text id and kind. They land under three keys: the bare
    // id for the text id, id | 0x1000000 for the loaded label and id | 0x3000000 for the kind.
    // Command 2 therefore has its label at 0x1000002.
    ToolkitCanvas::defineCommand(2, 3, 1);
    ToolkitCanvas::defineCommand(4, -1, 4);
    ToolkitCanvas::defineCommand(5, -2, 0);
    ToolkitCanvas::defineCommand(6, 0x50009, 2);  // a label that cannot be loaded
    auto& t = ToolkitCanvas::commandTable;
    EXPECT_EQ(t.get(2), V(3));
    EXPECT_EQ(t.get(2 | 0x1000000), V(String16(u"Back")));
    EXPECT_EQ(t.get(2 | 0x3000000), V(1));
    EXPECT_EQ(t.get(4), V(-1));
    // A command without a label has no key at all, so code reading the table has to allow for its
    // absence.
    EXPECT_FALSE(t.contains(4 | 0x1000000));
    EXPECT_EQ(t.get(4 | 0x3000000), V(4));
    EXPECT_EQ(t.get(5 | 0x1000000), V(String16()));
    EXPECT_FALSE(t.contains(6 | 0x1000000));
    // The kind is entered even though the label failed to load.
    EXPECT_EQ(t.get(6 | 0x3000000), V(2));
    EXPECT_EQ(ToolkitCanvas::textCache.get(3), u"Back");
}

TEST_F(Texts, DefineCommandWithoutALabelKeepsTheEarlierLabel) {
    set.putText(0, 3, "Back");
    write();
    using V = ToolkitCanvas::CommandValue;
    auto& t = ToolkitCanvas::commandTable;
    for (int32_t none : {-1, 0x50009}) {  // no text, and a text that cannot be loaded
        ToolkitCanvas::defineCommand(2, 3, 1);
        // Redefining overwrites the text id and the kind, but the label key is written only when a
        // text was obtained and is never erased. The table can thus pair text id -1 with the label
        // "Back".
        ToolkitCanvas::defineCommand(2, none, 4);
        EXPECT_EQ(t.get(2), V(none));
        EXPECT_EQ(t.get(2 | 0x1000000), V(String16(u"Back"))) << none;
        EXPECT_EQ(t.get(2 | 0x3000000), V(4));
    }
    ToolkitCanvas::defineCommand(2, -2, 0);  // the empty text is a label
    EXPECT_EQ(t.get(2 | 0x1000000), V(String16()));
}

// ---- Start-up -----------------------------------------------------------------------

TEST_F(Texts, StartUpSetsSoftKeysFontAndRenewsTheTables) {
    cursors();
    language(0, "en");
    write();
    // These values are deliberately stale, so that each check below fails if start-up does not
    // renew the member.
    ToolkitCanvas::leftCommand = 4;
    ToolkitCanvas::rightCommand = 5;
    ToolkitCanvas::commandTable.put(1, 1);
    ToolkitCanvas::resourceCache.put(0x70000, std::make_shared<const Bytes>());
    ToolkitCanvas::initToolkit();
    EXPECT_EQ(ToolkitCanvas::leftCommand, -1);
    EXPECT_EQ(ToolkitCanvas::rightCommand, -1);
    EXPECT_EQ(ToolkitCanvas::commandTable.size(), 0u);
    EXPECT_FALSE(ToolkitCanvas::resourceCache.contains(0x70000));
    ASSERT_NE(ToolkitCanvas::toolkitFont, nullptr);
    EXPECT_TRUE(ToolkitCanvas::toolkitFont->isBold());
    EXPECT_EQ(ToolkitCanvas::toolkitFont->getSize(), lcdui::Font::SIZE_SMALL);
    EXPECT_EQ(ToolkitCanvas::softKeyBarHeight, ToolkitCanvas::toolkitFont->getHeight() + 6);
    EXPECT_EQ(ToolkitCanvas::backBufferGraphics, host::Emulator::doubleBufferGfx.load());
}

TEST_F(Texts, CursorPlayersAreMadeOnceAndKept) {
    cursors();
    write();
    ToolkitCanvas::initToolkit();
    // Holding copies keeps the first players alive, so a newly made one could not share their
    // address and pass the comparison by chance.
    auto a = ToolkitCanvas::cursorPlayerA;
    auto b = ToolkitCanvas::cursorPlayerB;
    ASSERT_TRUE(a && b);
    // Player A starts on its second frame and B on its first, so sprite A needs at least two
    // frames.
    EXPECT_EQ(a->frameIndex, 1);
    EXPECT_EQ(a->loopCount, 1);
    EXPECT_EQ(b->frameIndex, 0);
    ToolkitCanvas::initToolkit();
    EXPECT_EQ(ToolkitCanvas::cursorPlayerA, a);
    EXPECT_EQ(ToolkitCanvas::cursorPlayerB, b);
}

TEST_F(Texts, MissingCursorSpritesLeaveNoCursorAndAreLoggedOnce) {
    language(0, "en");
    set.put(CURSOR_A, content::SpriteBuilder(0, 0, 4, 4).singleFrame().frame(0).fillRect(0, 0, 0, 4, 4).build());
    write();  // cursor A has no frame 1, cursor B is missing
    testsupport::LogCapture log;
    EXPECT_NO_THROW(ToolkitCanvas::initToolkit());
    // The second start-up tries again, as no player was kept, and must stay silent because the
    // failure is already marked as logged.
    EXPECT_NO_THROW(ToolkitCanvas::initToolkit());
    const std::string out = log.take();
    EXPECT_EQ(ToolkitCanvas::cursorPlayerA, nullptr);
    EXPECT_EQ(ToolkitCanvas::cursorPlayerB, nullptr);
    // The rest of start-up ran.
    EXPECT_EQ(ToolkitCanvas::getLanguageCode(0), text(u"en"));
    size_t lines = 0;
    // Searching on from at + 1 finds the next occurrence and not the same one again. Two start-ups
    // with two unusable sprites must still add up to one line.
    for (size_t at = out.find("[EMU Cursor not available: "); at != std::string::npos;
         at = out.find("[EMU Cursor not available: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(Texts, ATrailSpriteWithoutFrameThreeLeavesNoCursor) {
    cursors();
    // Replaces the four-frame trail that cursors() stored under the same id; three frames are
    // numbered 0 to 2.
    set.put(CURSOR_B, trail(3));
    write();
    testsupport::LogCapture log;
    ToolkitCanvas::initToolkit();
    // Sprite A is usable here, yet its player is missing too: the cursor needs both players, and a
    // failure of one leaves neither.
    EXPECT_EQ(ToolkitCanvas::cursorPlayerA, nullptr);
    EXPECT_EQ(ToolkitCanvas::cursorPlayerB, nullptr);
    EXPECT_NE(log.take().find("[EMU Cursor not available: "), std::string::npos);
}
