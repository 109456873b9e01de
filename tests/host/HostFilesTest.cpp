#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PngTestKit.h"
#include "TestSupport.h"
#include "host/Emulator.h"
#include "host/FileIO.h"

using host::Emulator;
using lang::Bytes;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An 8-bit indexed picture one pixel per palette entry wide, pixel i showing
// entry i; `before` chunks go between the header and the palette.
Bytes indexedPng(const std::vector<uint32_t>& palette, const std::vector<Bytes>& before = {},
                 bool badPaletteCrc = false) {
    std::vector<Bytes> parts{pngtest::signature(),
                             pngtest::ihdr(int(palette.size()), 1, 8, 3)};
    parts.insert(parts.end(), before.begin(), before.end());
    Bytes plte, raw{0};  // raw: the row's filter byte, then the indices
    for (uint32_t c : palette) {
        plte.insert(plte.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        raw.push_back(uint8_t(raw.size() - 1));
    }
    parts.push_back(pngtest::chunk("PLTE", plte, badPaletteCrc));
    parts.push_back(pngtest::chunk("IDAT", pngtest::zlibCompress(raw)));
    parts.push_back(pngtest::chunk("IEND", {}));
    return pngtest::concat(parts);
}

Bytes greyPng() {
    pngtest::PngSpec spec;
    spec.colorType = 0;
    return pngtest::writePng(spec, {0x80});
}

// Offset of the first chunk of that type (its length field), or npos.
size_t findChunk(const Bytes& png, const char* type) {
    for (size_t pos = 8; pos + 8 <= png.size(); pos += 12 + pngtest::be32(&png[pos])) {
        if (std::memcmp(&png[pos + 4], type, 4) == 0) return pos;
    }
    return std::string::npos;
}

// The chunk at pos carries the CRC of its type and data.
bool chunkCrcValid(const Bytes& png, size_t pos) {
    const uint32_t n = pngtest::be32(&png[pos]);
    return pngtest::be32(&png[pos + 8 + n]) == uint32_t(::crc32(0, &png[pos + 4], uInt(n + 4)));
}

// A working folder and a program folder of the test's own.
class HostFilesTest : public ::testing::Test {
protected:
    void SetUp() override { host::setProgramFolderForTests(res.path()); }
    void TearDown() override {
        host::setProgramFolderForTests("");
        host::failReplaceFileForTests(host::ReplaceStep::None);
    }

    testsupport::TempDir work, res;
    testsupport::ScopedChdir cd{work.path()};
};

std::vector<std::string> folderNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ProgramFolder, IsTheExecutablesFolderUnlessATestSetsIt) {
    EXPECT_EQ(std::filesystem::canonical(host::programFolder()),
              std::filesystem::canonical(std::string(FF_BINARY_DIR) + "/tests"));
    host::setProgramFolderForTests("/somewhere");
    EXPECT_EQ(host::programFolder(), "/somewhere");
    host::setProgramFolderForTests("");
    EXPECT_NE(host::programFolder(), "/somewhere");
}

TEST_F(HostFilesTest, LoadFileByNameLooksInTheWorkingFolderThenTheProgramFolder) {
    writeFile("both.bin", "work");
    writeFile(res.file("both.bin"), "resource");
    writeFile(res.file("onlyres.bin"), "resource only");
    writeFile("empty.bin", "");
    std::filesystem::create_directory("folder");
    writeFile(res.file("folder"), "a resource named like a folder");

    testing::internal::CaptureStdout();
    EXPECT_EQ(Emulator::loadFile("both.bin"), bytesOf("work"));
    EXPECT_EQ(Emulator::loadFile("onlyres.bin"), bytesOf("resource only"));
    EXPECT_EQ(Emulator::loadFile("nowhere.bin"), std::nullopt);
    EXPECT_EQ(Emulator::loadFile("empty.bin"), Bytes{});
    EXPECT_EQ(Emulator::loadFile(work.file("both.bin")), bytesOf("work"));  // an absolute name
    // A folder of the name is found first and fails; the resource is not tried.
    EXPECT_EQ(Emulator::loadFile("folder"), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error leyendo: folder\n");
}

TEST_F(HostFilesTest, LoadFileByPathReportsWhatItCannotRead) {
    std::filesystem::create_directory("dir");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Emulator::loadFile(std::filesystem::path("missing.bin")), std::nullopt);
    EXPECT_EQ(Emulator::loadFile(std::filesystem::path("dir")), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error leyendo: missing.bin\nError leyendo: dir\n");
}

TEST_F(HostFilesTest, LoadResourceStaysInTheProgramFolder) {
    std::string big;
    for (int i = 0; i < 5000; ++i) big.push_back(char(i * 7));
    writeFile(res.file("big.bin"), big);
    std::filesystem::create_directories(res.file("sub"));
    writeFile(res.file("sub/r.bin"), "nested");
    writeFile(work.file("outside.bin"), "outside");

    EXPECT_EQ(Emulator::loadResource("big.bin"), bytesOf(big));  // grows past 2048 and 4096
    EXPECT_EQ(Emulator::loadResource("sub/r.bin"), bytesOf("nested"));
    EXPECT_EQ(Emulator::loadResource("sub/./r.bin"), bytesOf("nested"));
    const std::string refused[] = {"",
                                   "sub",
                                   work.file("outside.bin"),
                                   "/sub/r.bin",
                                   "..",
                                   "../" + std::filesystem::path(work.path()).filename().string() + "/outside.bin",
                                   "sub/../big.bin",
                                   "sub/..",
                                   std::string("big.bin\0x", 9)};
    testing::internal::CaptureStdout();
    for (const auto& name : refused) EXPECT_EQ(Emulator::loadResource(name), std::nullopt) << name;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(HostFilesTest, LoadImageDecodesAndRecolours) {
    const Bytes png = indexedPng({0x000000, 0x102030, 0xFFFFFF});
    writeFile("pic.png", std::string(png.begin(), png.end()));
    auto image = Emulator::loadImage("pic.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xFF000000, 0xFF102030, 0xFFFFFFFF}));

    image = Emulator::loadImage("pic.png", std::vector<int32_t>{0x000000}, std::vector<int32_t>{0x00FF00});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0], 0xFF00FF00u);
    EXPECT_EQ(readFile("pic.png"), std::string(png.begin(), png.end()));

    Bytes given = png;
    image = Emulator::loadImage(given, std::vector<int32_t>{0x102030}, std::vector<int32_t>{0x0000FF});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[1], 0xFF0000FFu);
    EXPECT_EQ(given, png);  // recoloured in a copy
}

TEST_F(HostFilesTest, LoadImageFailuresAreReported) {
    writeFile("junk.png", "not a picture");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Emulator::loadImage("nowhere.png"));
    EXPECT_FALSE(Emulator::loadImage("junk.png"));
    EXPECT_FALSE(Emulator::loadImage(Bytes{1, 2, 3}, std::nullopt, std::nullopt));
    // Colours given for bytes without a palette: the recolouring fails.
    EXPECT_FALSE(Emulator::loadImage(greyPng(), std::vector<int32_t>{0}, std::vector<int32_t>{1}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error leyendo Imagen: nowhere.png\n"
              "Error leyendo Imagen: junk.png\n"
              "Error leyendo data Imagen\n"
              "Error leyendo data Imagen\n");
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST_F(HostFilesTest, SaveFileReplacesTheWholeFile) {
    writeFile("out.bin", "a much longer old content");
    Emulator::saveFile("out.bin", bytesOf("new"));
    EXPECT_EQ(readFile("out.bin"), "new");
    Emulator::saveFile("out.bin", bytesOf("0123456789"), 2, 5);
    EXPECT_EQ(readFile("out.bin"), "23456");
    Emulator::saveFile("out.bin", bytesOf("0123456789"), 10, 0);
    EXPECT_EQ(readFile("out.bin"), "");
    Emulator::saveFile("fresh.bin", bytesOf("x"));
    EXPECT_EQ(readFile("fresh.bin"), "x");
    EXPECT_EQ(folderNames("."), (std::vector<std::string>{"fresh.bin", "out.bin"}));
}

TEST_F(HostFilesTest, SaveFileFailuresLeaveTheOldFile) {
    writeFile("keep.bin", "old");
    std::filesystem::create_directory("adir");
    const Bytes ten = bytesOf("0123456789");
    testing::internal::CaptureStdout();
    const std::pair<int, int> badRanges[] = {{-1, 2}, {0, -1}, {8, 3}, {11, 0}, {2, INT32_MAX}};
    for (auto [offset, length] : badRanges) {
        Emulator::saveFile("keep.bin", ten, offset, length);
    }
    Emulator::saveFile("adir", ten);
    Emulator::saveFile("nofolder/x.bin", ten);
    for (auto step : {host::ReplaceStep::Create, host::ReplaceStep::Write, host::ReplaceStep::Sync,
                      host::ReplaceStep::Rename}) {
        host::failReplaceFileForTests(step);
        Emulator::saveFile("keep.bin", ten);
    }
    host::failReplaceFileForTests(host::ReplaceStep::None);
    std::string expected;
    for (int i = 0; i < 5; ++i) expected += "Error Grabando: keep.bin\n";
    expected += "Error Grabando: adir\nError Grabando: nofolder/x.bin\n";
    for (int i = 0; i < 4; ++i) expected += "Error Grabando: keep.bin\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    EXPECT_EQ(readFile("keep.bin"), "old");
    EXPECT_TRUE(std::filesystem::is_empty("adir"));
    EXPECT_EQ(folderNames("."), (std::vector<std::string>{"adir", "keep.bin"}));
}

TEST(ChangePal, RecoloursEntriesByTheirHighNibbles) {
    struct Case {
        const char* what;
        std::vector<uint32_t> palette;
        int32_t from, to;
        std::vector<uint32_t> after;
    };
    const Case cases[] = {
        {"black matches all below 16", {0x000000, 0x0F0F0F, 0xFFFFFF, 0x100000}, 0x000000, 0xFF0000,
         {0xFF0000, 0xFF0000, 0xFFFFFF, 0x100000}},
        {"128 matches 128..143", {0x808080, 0x8F8F8F, 0x909090, 0x7F7F7F}, 0x808080, 0x123456,
         {0x123456, 0x123456, 0x909090, 0x7F7F7F}},
        {"5 matches nothing", {0x050505, 0x000000}, 0x050505, 0xFFFFFF, {0x050505, 0x000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes png = indexedPng(c.palette, {}, true);  // a damaged CRC, rewritten either way
        const size_t plte = findChunk(png, "PLTE");
        Bytes& result = Emulator::changePal(png, std::vector<int32_t>{c.from}, std::vector<int32_t>{c.to});
        EXPECT_EQ(&result, &png);
        EXPECT_EQ(png, indexedPng(c.after));
        EXPECT_TRUE(chunkCrcValid(png, plte));
    }
}

TEST(ChangePal, FirstMatchingColourWinsAndAlphaIsIgnored) {
    Bytes png = indexedPng({0x000000, 0xF0F0F0});
    Emulator::changePal(png, std::vector<int32_t>{int32_t(0xFF000000), 0x000000, 0xF0F0F0},
                        std::vector<int32_t>{0x111111, 0x222222});  // the third from has no to
    EXPECT_EQ(png, indexedPng({0x111111, 0xF0F0F0}));
}

TEST(ChangePal, WalksThePngChunks) {
    // A chunk before the palette whose data holds the letters "PLTE".
    const Bytes text = pngtest::chunk("tEXt", {'P', 'L', 'T', 'E', 0, 0, 0, 0, 0, 0, 0});
    Bytes png = indexedPng({0x000000}, {text});
    Emulator::changePal(png, std::vector<int32_t>{0}, std::vector<int32_t>{0xABCDEF});
    EXPECT_EQ(png, indexedPng({0xABCDEF}, {text}));
    auto image = host::decodeImage(png);
    EXPECT_EQ(image->pixels[0], 0xFFABCDEFu);
}

TEST(ChangePal, NullColoursPassAnyBytes) {
    Bytes junk{1, 2, 3};
    EXPECT_EQ(&Emulator::changePal(junk, std::nullopt, std::vector<int32_t>{0}), &junk);
    EXPECT_EQ(Emulator::changePal(junk, std::vector<int32_t>{0}, std::nullopt), (Bytes{1, 2, 3}));
}

TEST(ChangePal, BadBytesFailWithoutTouchingThem) {
    const std::vector<int32_t> from{0}, to{0xFFFFFF};
    Bytes png = indexedPng({0x000000, 0x000000});
    const size_t plte = findChunk(png, "PLTE");

    std::vector<std::pair<const char*, Bytes>> bad;
    bad.push_back({"no palette", greyPng()});
    bad.push_back({"not a PNG", Bytes(64, 0)});
    bad.push_back({"signature only", pngtest::signature()});
    bad.push_back({"empty", {}});
    Bytes cut(png.begin(), png.begin() + long(plte) + 12);  // the palette's data cut off
    bad.push_back({"palette cut off", cut});
    Bytes longer = png;
    longer[plte + 2] = 0x7F;  // the palette claims more bytes than there are
    bad.push_back({"palette length past the end", longer});
    Bytes huge = png;
    huge[plte] = 0xFF;
    bad.push_back({"palette length of 4 GB", huge});
    Bytes headerLong = png;
    headerLong[8] = 0x7F;
    bad.push_back({"header length past the end", headerLong});
    for (auto& [what, bytes] : bad) {
        SCOPED_TRACE(what);
        const Bytes before = bytes;
        EXPECT_THROW(Emulator::changePal(bytes, from, to), lang::IllegalArgumentException);
        EXPECT_EQ(bytes, before);
    }
}

TEST(ChangePal, PaletteOfPartialEntryChangesOnlyWholeEntries) {
    Bytes png = pngtest::concat({pngtest::signature(), pngtest::ihdr(1, 1, 8, 3),
                                 pngtest::chunk("PLTE", {0, 0, 0, 0}),  // one entry and one stray byte
                                 pngtest::chunk("IEND", {})});
    const size_t plte = findChunk(png, "PLTE");
    Emulator::changePal(png, std::vector<int32_t>{0}, std::vector<int32_t>{0x0A0B0C});
    EXPECT_EQ(Bytes(png.begin() + long(plte) + 8, png.begin() + long(plte) + 12), (Bytes{0x0A, 0x0B, 0x0C, 0}));
    EXPECT_TRUE(chunkCrcValid(png, plte));
}

TEST(CrcCalc, StandardCrc32OfARange) {
    const Bytes digits = bytesOf("xx123456789yy");
    EXPECT_EQ(Emulator::crc_calc(digits, 2, 9), 0xCBF43926u);
    EXPECT_EQ(Emulator::crc_calc(digits, 0, 0), 0u);
    EXPECT_EQ(Emulator::crc_calc(digits, 0, -5), 0u);
    EXPECT_EQ(Emulator::crc_calc(digits, 100, 0), 0u);
    EXPECT_THROW(Emulator::crc_calc(digits, 5, 9), lang::IndexOutOfBoundsException);
    EXPECT_THROW(Emulator::crc_calc(digits, -1, 2), lang::IndexOutOfBoundsException);

    const Bytes png = indexedPng({0x010203, 0x040506});
    const size_t plte = findChunk(png, "PLTE");
    EXPECT_EQ(Emulator::crc_calc(png, int(plte) + 4, 6 + 4), pngtest::be32(&png[plte + 8 + 6]));
}
