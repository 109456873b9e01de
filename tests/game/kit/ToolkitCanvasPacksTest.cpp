/*
 * Checks how ToolkitCanvas opens a pack file and finds entries in it. The first tests write raw or
 * built packs into the fixture's folder and call openPack, readPackInt and packEntry directly. The
 * later ones go through getResource, readPackChars and createPackImage, which turn an id into a
 * pack name and an entry number, load the entry and cache the result. The open pack and the caches
 * are static, so a test that rewrites a file under the same name has to clear them first. Load
 * failures surface as exceptions, with their wording checked as well.
 */
#include <filesystem>
#include <optional>

#include "PackFixture.h"
#include "content/ByteWriter.h"
#include "content/Images.h"
#include "game/kit/KitErrors.h"
#include "profile/lcdui/Image.h"

using kit::ToolkitCanvas;
using lang::Bytes;

namespace {

// Writes each word as 32 bits and then the tail unchanged, so be({13, 1, 12}, {7}) is 12 bytes of
// words and one of data. The words are int64_t because 0x80000010 does not fit an int32_t and
// would be a narrowing error in the braces; the cast keeps its low 32 bits.
Bytes be(std::initializer_list<int64_t> words, const Bytes& tail = {}) {
    content::ByteWriter w;
    for (int64_t v : words) w.s32(int32_t(v));
    w.bytes(tail);
    return w.take();
}

// A file is judged twice: by openPack against opens, then by packEntry(index) against entry. A
// pack can therefore open and still refuse an entry. When opens is false, entry is not looked at.
struct LayoutCase {
    const char* name;
    Bytes file;
    bool opens;
    int32_t index;
    std::optional<Bytes> entry;  // none: packEntry fails
};

}  // namespace

using PackLayout = PackFolderTest;

TEST_F(PackLayout, Table) {
    // The words are the pack's size, its entry count and one start offset for each entry. An entry
    // ends where the next one starts, and the last ends at the declared size. The first row's file
    // has 16 bytes but declares 14, so entry 0 spans 12..14 and gives A and B without C and D.
    const LayoutCase cases[] = {
        {"last entry ends at the declared size", be({14, 1, 12}, {'A', 'B', 'C', 'D'}), true, 0, Bytes{'A', 'B'}},
        {"empty entry", be({12, 1, 12}), true, 0, Bytes{}},
        {"empty first entry", be({22, 3, 20, 20, 21}, {'x', 'y'}), true, 0, Bytes{}},
        {"gap entry", be({22, 3, 20, 21, 21}, {'x', 'y'}), true, 1, Bytes{}},
        {"truncated file", be({20, 1, 12}), false, 0, std::nullopt},
        {"top bit set", be({0x80000010LL, 1, 12}, {1, 2, 3, 4}), false, 0, std::nullopt},
        {"end past the size", be({18, 2, 16, 99}, {1, 2}), true, 0, std::nullopt},
        {"start past the size", be({18, 2, 16, 99}, {1, 2}), true, 1, std::nullopt},
        {"index past the count", be({13, 1, 12}, {7}), true, 1, std::nullopt},
        {"negative index", be({13, 1, 12}, {7}), true, -1, std::nullopt},
        {"start inside the table", be({16, 2, 8, 16}), true, 0, std::nullopt},
        {"end before start", be({18, 2, 17, 16}, {1, 2}), true, 0, std::nullopt},
        {"table past the size", be({12, 3, 12}), true, 0, std::nullopt},
        {"negative count", be({12, -1, 12}), true, 0, std::nullopt},
        {"size of four", be({4}), true, 0, std::nullopt},
        {"file shorter than the size field", Bytes{0, 0}, false, 0, std::nullopt},
    };
    // Damage in the table shows only when an entry is asked for. The pack of size 18 with starts
    // 16 and 99 opens, but entry 0 would span 16..99 and entry 1 starts beyond 18, so both throw.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the name r1, and openPack does not read a name again while it is open.
        // Without this a row would be tested on an earlier row's bytes.
        ToolkitCanvas::clearResourceCaches();
        writeRaw("r1", c.file);
        ASSERT_EQ(ToolkitCanvas::openPack("r1"), c.opens);
        if (!c.opens) {
            EXPECT_FALSE(ToolkitCanvas::openPackName);
            // A failed open leaves four zero bytes rather than null, so packEntry fails here with
            // an index error and not with the null error it gives after a clear.
            EXPECT_EQ(*ToolkitCanvas::packBytes, Bytes(4, 0));
            EXPECT_THROW(ToolkitCanvas::packEntry(c.index), lang::IndexOutOfBoundsException);
            continue;
        }
        // The rows that open declare a size other than 0, yet the word at offset 0 reads as 0. The
        // buffer does not keep the size in that place; its own length carries it.
        EXPECT_EQ(ToolkitCanvas::readPackInt(0), 0);
        if (c.entry) {
            EXPECT_EQ(ToolkitCanvas::packEntry(c.index), *c.entry);
        } else {
            EXPECT_THROW(ToolkitCanvas::packEntry(c.index), lang::IndexOutOfBoundsException);
        }
    }
}

TEST_F(PackLayout, OpenKeepsSizeAndCount) {
    content::Pack pack;
    pack.set(0, {1, 2, 3});
    // Entry 1 is skipped on purpose: the count becomes 3, and the gap is stored as an entry of no
    // bytes.
    pack.set(2, {4});
    writePack("r7", pack);
    ASSERT_TRUE(ToolkitCanvas::openPack("r7"));
    EXPECT_EQ(*ToolkitCanvas::openPackName, "r7");
    EXPECT_EQ(ToolkitCanvas::packBytes->size(), pack.build().size());
    EXPECT_EQ(ToolkitCanvas::readPackInt(4), 3);
    // The first entry starts after the size, the count and three offsets: 8 + 3 * 4 = 20.
    EXPECT_EQ(ToolkitCanvas::readPackInt(8), 20);
    EXPECT_THROW(ToolkitCanvas::readPackInt(-1), lang::IndexOutOfBoundsException);
    // A read needs four bytes. This pack has 20 + 4 = 24, so offset 21 would reach one byte past
    // the end.
    EXPECT_THROW(ToolkitCanvas::readPackInt(int32_t(ToolkitCanvas::packBytes->size()) - 3),
                 lang::IndexOutOfBoundsException);
    EXPECT_EQ(ToolkitCanvas::packEntry(1), Bytes{});
    EXPECT_EQ(ToolkitCanvas::packEntry(2), Bytes{4});

    // The same name is not read again, even when the file has gone.
    std::filesystem::remove(dir.file("r7"));
    EXPECT_TRUE(ToolkitCanvas::openPack("r7"));
    EXPECT_EQ(ToolkitCanvas::packEntry(0), (Bytes{1, 2, 3}));

    // A failed open leaves no pack, so the next open tries the file again.
    EXPECT_FALSE(ToolkitCanvas::openPack("r8"));
    EXPECT_FALSE(ToolkitCanvas::openPackName);
    EXPECT_FALSE(ToolkitCanvas::openPack("r7"));
    writePack("r7", pack);
    EXPECT_TRUE(ToolkitCanvas::openPack("r7"));
}

TEST_F(PackLayout, NamesAreFilesOfThePackFolderOnly) {
    std::filesystem::create_directories(dir.file("sub"));
    // A well-formed pack, so the refusal below is due to its name and not to its bytes.
    writeRaw("sub/r1", be({12, 1, 12}));
    EXPECT_FALSE(ToolkitCanvas::openPack("sub/r1"));
    EXPECT_FALSE(ToolkitCanvas::openPack("sub"));
    EXPECT_FALSE(ToolkitCanvas::openPack(""));
    // The working folder is not searched.
    testsupport::TempDir work;
    // Declared after work because locals are destroyed in reverse order: cd ends while work still
    // exists.
    testsupport::ScopedChdir cd(work.path());
    content::writeFileAtomically(work.path(), "r3", be({12, 1, 12}));
    EXPECT_FALSE(ToolkitCanvas::openPack("r3"));
}

using ResourceCache = PackFolderTest;

// The id -1 stands for no resource. It gives an empty result instead of an error and opens no
// pack, although its neighbour -2 names a real one.
TEST_F(ResourceCache, NoResourceTouchesNothing) {
    EXPECT_EQ(ToolkitCanvas::getResource(-1), nullptr);
    EXPECT_FALSE(ToolkitCanvas::readPackChars(-1));
    EXPECT_EQ(ToolkitCanvas::createPackImage(-1), nullptr);
    EXPECT_FALSE(ToolkitCanvas::openPackName);
}

// The upper 16 bits of an id are the pack number and the lower 16 the entry: 0x5D0003 is entry 3
// of r93, and 0xC0000 is entry 0 of r12.
TEST_F(ResourceCache, CachedIdsReturnTheSameBytesWithoutReopening) {
    content::Pack a, b;
    a.set(3, {9, 8, 7});
    b.set(0, {5});
    writePack("r93", a);
    writePack("r12", b);
    auto first = ToolkitCanvas::getResource(0x5D0003);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (Bytes{9, 8, 7}));
    EXPECT_EQ(*ToolkitCanvas::openPackName, "r93");
    // Makes r12 the open pack in place of r93. With r93's file then removed, the second load of
    // 0x5D0003 can come only from the cache.
    ASSERT_TRUE(ToolkitCanvas::getResource(0xC0000));
    EXPECT_EQ(*ToolkitCanvas::openPackName, "r12");

    std::filesystem::remove(dir.file("r93"));
    auto again = ToolkitCanvas::getResource(0x5D0003);
    // Compares addresses, since equal bytes alone would not rule out a second copy.
    EXPECT_EQ(again.get(), first.get());
    EXPECT_EQ(*ToolkitCanvas::openPackName, "r12");

    // Each stream starts at the first byte of the same cached array.
    auto s1 = ToolkitCanvas::readPackChars(0x5D0003);
    auto s2 = ToolkitCanvas::readPackChars(0x5D0003);
    // The streams share the array but keep their own positions: s2 still reads 9 after s1 has
    // moved on two bytes. At the end read gives -1, while readByte throws.
    EXPECT_EQ(s1->readUnsignedByte(), 9);
    EXPECT_EQ(s1->readByte(), 8);
    EXPECT_EQ(s2->read(), 9);
    EXPECT_EQ(&s1->bytes(), first.get());
    EXPECT_EQ(s1->read(), 7);
    EXPECT_EQ(s1->read(), -1);
    EXPECT_THROW(s1->readByte(), lang::IOException);
}

TEST_F(ResourceCache, FailuresCacheNothing) {
    // The first load fails because r1 is not there yet. The same id succeeds at the end of the
    // test, so a failure must not be remembered.
    EXPECT_THROW(ToolkitCanvas::getResource(0x10000), lang::IndexOutOfBoundsException);
    content::Pack p;
    p.set(0, {1});
    writePack("r1", p);
    EXPECT_THROW(ToolkitCanvas::getResource(0x10001), lang::IndexOutOfBoundsException);
    EXPECT_FALSE(ToolkitCanvas::resourceCache.contains(0x10001));
    EXPECT_EQ(*ToolkitCanvas::getResource(0x10000), Bytes{1});
}

// Each damaged or missing pack, with what a load of one of its entries says:
// the file, its path beside the executable and what is wrong with it.
TEST_F(ResourceCache, DamagedPacksAreNamedWithTheirPath) {
    content::Pack two;
    two.set(0, {1, 2, 3});
    two.set(1, {4, 5});
    const Bytes whole = two.build();  // 21 bytes: size, count, two offsets, five bytes
    // The rows hold only the end of each message, because the path in front depends on the test's
    // folder and is added in the loop.
    struct Case {
        const char* what;
        std::optional<Bytes> file;  // none: no file
        int32_t entry;
        std::string message;  // after "the pack file <path> " or "entry n of the pack file <path> "
    };
    // 0x80000010 is reported unsigned, as 2147483664. Three entries need 8 + 3 * 4 = 20 bytes,
    // more than the 16 declared.
    const Case cases[] = {
        {"missing", std::nullopt, 0, "is missing"},
        {"shorter than its header declares", Bytes(whole.begin(), whole.begin() + 17), 1,
         "is 17 bytes long, shorter than the 21 bytes its header declares"},
        {"shorter than its size field", Bytes{0, 0}, 0, "is 2 bytes long, too short for its size field"},
        {"an impossible size", be({0x80000010LL, 1, 12}, {1, 2, 3, 4}), 0,
         "declares a size of 2147483664 bytes, which no pack has"},
        {"a table longer than the pack", be({16, 3, 12, 13}), 0,
         "is shorter than its own table says: 3 entries need 20 bytes, its size is 16"},
        {"an entry past the count", whole, 2, "holds 2 entries, none numbered 2"},
        {"an entry outside the pack", be({18, 2, 16, 99}, {1, 2}), 0, "spans bytes 16..99, outside 16..18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cache and file both go before each row: the pack left open by one row would hide the
        // next row's file, and a row without a file needs r1 absent.
        ToolkitCanvas::clearResourceCaches();
        std::filesystem::remove(dir.file("r1"));
        if (c.file) writeRaw("r1", *c.file);
        const std::string pack = "the pack file " + dir.file("r1");
        // Only the entry whose span is wrong is blamed by number. The other messages start with
        // the pack itself.
        const std::string want =
            std::string(c.what) == "an entry outside the pack" ? "entry 0 of " + pack + " " + c.message : pack + " " + c.message;
        try {
            // Pack 1 sits in the upper half of the id, and the row's entry is put into the lower
            // half.
            ToolkitCanvas::getResource(0x10000 | c.entry);
            ADD_FAILURE() << "loaded";
        } catch (const lang::IndexOutOfBoundsException& e) {
            EXPECT_EQ(e.what(), want);
        }
    }
    // A folder where the pack should be, and what a resource the game cannot
    // run without then says as it ends the game.
    std::filesystem::create_directory(dir.file("r2"));
    EXPECT_THROW(ToolkitCanvas::getResource(0x20000), lang::IndexOutOfBoundsException);
    EXPECT_EQ(*ToolkitCanvas::packFailure, "the pack file " + dir.file("r2") + " is not a file");
    // Runs in a child process, so the exit with code 253 does not end the test run. The brackets
    // are escaped because the expected text is a regular expression.
    EXPECT_EXIT(kit::requireResource(0x20001), ::testing::ExitedWithCode(253),
                "Missing game resource: r2 entry 1 \\(the pack file .*/r2 is not a file\\)");
}

// The upper half is read unsigned: -2 is 0xFFFFFFFE, which is entry 0xFFFE of pack 0xFFFF, or
// r65535.
TEST_F(ResourceCache, NegativeIdsNameHighPacks) {
    EXPECT_EQ(ToolkitCanvas::dataPackName(-2), "r65535");
    EXPECT_EQ(ToolkitCanvas::dataPackName(0x5D0032), "r93");
    content::Pack p;
    p.set(0xFFFE, {42});
    writePack("r65535", p);
    EXPECT_EQ(*ToolkitCanvas::getResource(-2), Bytes{42});
}

// An id is cached either as bytes or as an image. Asking for the other kind throws instead of
// converting or loading again.
TEST_F(ResourceCache, WrongKindErrorsBothWays) {
    content::Pack p;
    p.set(0, content::rgbaPng(2, 1, {0xFF0000FFu, 0x00FF00FFu}));
    p.set(1, content::rgbaPng(1, 1, {0x0000FFFFu}));
    p.set(2, {1, 2, 3});
    writePack("r5", p);

    auto image = ToolkitCanvas::createPackImage(0x50000);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(ToolkitCanvas::createPackImage(0x50000), image);
    EXPECT_THROW(ToolkitCanvas::getResource(0x50000), lang::ClassCastException);
    EXPECT_THROW(ToolkitCanvas::readPackChars(0x50000), lang::ClassCastException);

    ASSERT_TRUE(ToolkitCanvas::getResource(0x50001));
    EXPECT_THROW(ToolkitCanvas::createPackImage(0x50001), lang::ClassCastException);

    // Bytes that do not decode: an error, and the bytes stay cached.
    EXPECT_THROW(ToolkitCanvas::createPackImage(0x50002), lang::IOException);
    EXPECT_EQ(*ToolkitCanvas::getResource(0x50002), (Bytes{1, 2, 3}));
}

TEST_F(ResourceCache, ClearingDropsEverything) {
    content::Pack p;
    p.set(0, {1});
    writePack("r1", p);
    auto first = ToolkitCanvas::getResource(0x10000);
    ToolkitCanvas::textCache.put(5, u"x");
    ToolkitCanvas::clearResourceCaches();
    EXPECT_FALSE(ToolkitCanvas::openPackName);
    EXPECT_FALSE(ToolkitCanvas::packBytes);
    EXPECT_EQ(ToolkitCanvas::textCache.size(), 0u);
    // After a clear packBytes is null, unlike after a failed open, hence the other exception type.
    EXPECT_THROW(ToolkitCanvas::packEntry(0), lang::NullPointerException);
    auto second = ToolkitCanvas::getResource(0x10000);
    // first still owns the old array, so its address cannot be reused and a different pointer
    // proves a new load.
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(*second, *first);
}
