/*
 * Tests matchesGolden, which compares a picture with a stored PNG, through its whole cycle:
 * writing the golden under the update flag, matching it in a normal run, and reporting differences
 * together with an actual and a diff picture. The flag is an environment variable shared by the
 * process, so the fixture saves and clears it before a test and restores it afterwards. Tests that
 * need a golden write it with the flag on and switch the flag off before comparing, because a
 * normal run does not create one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "TestSupport.h"
#include "host/FileIO.h"
#include "host/codec/HostImage.h"
#include "profile/lcdui/Image.h"

using ::testing::HasSubstr;
using testsupport::matchesGolden;

namespace {

// Each test gets a golden folder of its own and starts without the update
// flag, whatever the environment of the run says.
class GoldenImage : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string, since the pointer from getenv need not stay valid
        // once the variable is unset. If the variable was not set, saved stays empty and TearDown
        // unsets it again.
        if (const char* v = std::getenv(testsupport::UPDATE_GOLDENS_VARIABLE)) saved = v;
        ::unsetenv(testsupport::UPDATE_GOLDENS_VARIABLE);
    }
    void TearDown() override {
        if (saved) ::setenv(testsupport::UPDATE_GOLDENS_VARIABLE, saved->c_str(), 1);
        else ::unsetenv(testsupport::UPDATE_GOLDENS_VARIABLE);
        // A test may have produced neither output; remove on a missing path just returns false.
        std::filesystem::remove(testsupport::goldenActualPath(golden()));
        std::filesystem::remove(testsupport::goldenDiffPath(golden()));
    }
    static void setUpdate(bool on) {
        if (on) ::setenv(testsupport::UPDATE_GOLDENS_VARIABLE, "1", 1);
        else ::unsetenv(testsupport::UPDATE_GOLDENS_VARIABLE);
    }
    // Named after the test, so parallel tests write different outputs.
    std::string golden() const {
        // current_test_info() is null outside a running test, so golden() must be called from
        // SetUp, TearDown or a test body.
        return dir.file(std::string("golden_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                        ".png");
    }
    static host::HostImage decodeFile(const std::string& path) { return *host::decodeImage(host::readFile(path)); }

    testsupport::TempDir dir;
    std::optional<std::string> saved;
};

constexpr int W = 7, H = 5;

// Every pixel different, alpha from transparent to opaque.
std::vector<uint32_t> pattern() {
    std::vector<uint32_t> px(W * H);
    // Pixel 1 is 0x07132537. The colour part reaches 0x76CB1E at the last pixel, 34, and so never
    // spills into the alpha byte. Pixel 0 has alpha 0 but the colour 0x102030, which shows whether
    // the PNG keeps colours under full transparency.
    for (int i = 0; i < W * H; ++i) px[size_t(i)] = uint32_t(i * 7) << 24 | uint32_t(i * 0x030507 + 0x102030);
    return px;
}

}  // namespace

TEST_F(GoldenImage, UpdateFlagWritesTheGoldenThenANormalRunMatches) {
    std::vector<uint32_t> px = pattern();
    setUpdate(true);
    ASSERT_TRUE(matchesGolden(W, H, px.data(), golden()));
    ASSERT_TRUE(std::filesystem::exists(golden()));
    host::HostImage written = decodeFile(golden());
    EXPECT_EQ(written.width, W);
    EXPECT_EQ(written.pixels, px);  // transparent pixels keep their colour

    setUpdate(false);
    EXPECT_TRUE(matchesGolden(W, H, px.data(), golden()));
    EXPECT_FALSE(std::filesystem::exists(testsupport::goldenActualPath(golden())));

    // A changed picture: only the flag rewrites the golden.
    px[3] ^= 0x00000100;
    // Comparing the file's bytes before and after the failing run shows that a mismatch leaves the
    // golden untouched.
    const lang::Bytes before = host::readFile(golden());
    EXPECT_FALSE(matchesGolden(W, H, px.data(), golden()));
    EXPECT_EQ(host::readFile(golden()), before);
    setUpdate(true);
    EXPECT_TRUE(matchesGolden(W, H, px.data(), golden()));
    setUpdate(false);
    EXPECT_TRUE(matchesGolden(W, H, px.data(), golden()));
}

TEST_F(GoldenImage, OneDifferingPixelIsNamedAndDiffed) {
    struct Case {
        const char* what;
        uint32_t mask;  // flipped bits of pixel (4, 2)
    };
    // Each mask flips the lowest bit of one channel, red or alpha, so the comparison must be exact
    // and must include alpha.
    const Case cases[] = {{"colour", 0x00010000}, {"alpha only", 0x01000000}};
    const std::vector<uint32_t> px = pattern();
    setUpdate(true);
    ASSERT_TRUE(matchesGolden(W, H, px.data(), golden()));
    setUpdate(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> changed = px;
        // Row 2 of width 7 and column 4 give index 18, which the message has to name as (4, 2).
        const size_t at = 2 * W + 4;
        changed[at] ^= c.mask;
        char expected[32], actual[32];
        std::snprintf(expected, sizeof expected, "expected 0x%08X", px[at]);
        std::snprintf(actual, sizeof actual, "actual 0x%08X", changed[at]);

        ::testing::AssertionResult r = matchesGolden(W, H, changed.data(), golden());
        ASSERT_FALSE(r);
        EXPECT_THAT(r.message(), HasSubstr("1 pixel differs, the first at (4, 2)"));
        EXPECT_THAT(r.message(), HasSubstr(expected));
        EXPECT_THAT(r.message(), HasSubstr(actual));
        const std::string actualFile = testsupport::goldenActualPath(golden());
        const std::string diffFile = testsupport::goldenDiffPath(golden());
        EXPECT_THAT(r.message(), HasSubstr(actualFile));
        EXPECT_THAT(r.message(), HasSubstr(diffFile));
        EXPECT_THAT(r.message(), HasSubstr("FF_UPDATE_GOLDENS=1"));

        EXPECT_EQ(decodeFile(actualFile).pixels, changed);
        host::HostImage diff = decodeFile(diffFile);
        ASSERT_EQ(diff.width, W);
        ASSERT_EQ(diff.height, H);
        for (size_t i = 0; i < diff.pixels.size(); ++i) {
            // Opaque red marks the differing pixel and may appear nowhere else. The whole diff is
            // opaque, so pixels that are transparent in the pattern can still be seen.
            EXPECT_EQ(diff.pixels[i] == 0xFFFF0000u, i == at) << "pixel " << i;
            EXPECT_EQ(diff.pixels[i] >> 24, 0xFFu);
        }
    }
}

TEST_F(GoldenImage, CountsEveryDifferenceAndSizes) {
    std::vector<uint32_t> px = pattern();
    setUpdate(true);
    ASSERT_TRUE(matchesGolden(W, H, px.data(), golden()));
    setUpdate(false);

    std::vector<uint32_t> changed = px;
    // Inverting all bits makes a pixel differ whatever its value. Index 9 is 1 * 7 + 2, hence (2,
    // 1) as the first difference.
    for (size_t i : {size_t(9), size_t(10), size_t(33)}) changed[i] = ~changed[i];
    ::testing::AssertionResult r = matchesGolden(W, H, changed.data(), golden());
    EXPECT_THAT(r.message(), HasSubstr("3 pixels differ, the first at (2, 1)"));

    // One column more: the new column differs; the rest matches.
    std::vector<uint32_t> wider;
    // Every row gets its own first pixel appended. Pixels must be compared by coordinates: by
    // plain index, everything after the first row would be shifted. That leaves one difference for
    // each of the 5 rows, at column 7, where the golden has no pixel.
    for (int y = 0; y < H; ++y) {
        wider.insert(wider.end(), px.begin() + y * W, px.begin() + (y + 1) * W);
        wider.push_back(px[size_t(y * W)]);
    }
    r = matchesGolden(W + 1, H, wider.data(), golden());
    ASSERT_FALSE(r);
    EXPECT_THAT(r.message(), HasSubstr("the picture is 8x5, the golden 7x5"));
    EXPECT_THAT(r.message(), HasSubstr("5 pixels differ, the first at (7, 0): expected none (outside)"));
    EXPECT_EQ(decodeFile(testsupport::goldenDiffPath(golden())).width, W + 1);
}

TEST_F(GoldenImage, MissingGoldenFailsWithHowToCreateIt) {
    const std::vector<uint32_t> px = pattern();
    ::testing::AssertionResult r = matchesGolden(W, H, px.data(), golden());
    ASSERT_FALSE(r);
    EXPECT_THAT(r.message(), HasSubstr("is missing; create it by running the test with FF_UPDATE_GOLDENS=1"));
    // A failing run must not create the golden itself, or the next run would pass against an
    // unchecked picture. It does write the actual picture, so that it can be looked at.
    EXPECT_FALSE(std::filesystem::exists(golden()));
    EXPECT_EQ(decodeFile(testsupport::goldenActualPath(golden())).pixels, px);

    // Only "1" is the flag.
    ::setenv(testsupport::UPDATE_GOLDENS_VARIABLE, "yes", 1);
    EXPECT_FALSE(matchesGolden(W, H, px.data(), golden()));
    EXPECT_FALSE(std::filesystem::exists(golden()));

    // A damaged golden fails the same way in a normal run.
    setUpdate(false);
    testsupport::writeFile(golden(), "not a png");
    r = matchesGolden(W, H, px.data(), golden());
    EXPECT_THAT(r.message(), HasSubstr("does not decode"));
    // With a size of 0 x 0 the pixel pointer may be null, and the result is still an ordinary
    // failure.
    EXPECT_FALSE(matchesGolden(0, 0, nullptr, golden()));
}

TEST_F(GoldenImage, ComparesAnImagesPixelsAndPlacesOutputsByTheSourceTree) {
    auto image = lcdui::Image::createImage(4, 3);
    // Index 5 in a picture 4 pixels wide is (1, 1). The later change from 0x80 to 0x81 touches
    // only its alpha.
    image->writablePixels()[5] = 0x80FF8000;
    setUpdate(true);
    ASSERT_TRUE(matchesGolden(*image, golden()));
    setUpdate(false);
    EXPECT_TRUE(matchesGolden(*image, golden()));
    image->writablePixels()[5] = 0x81FF8000;
    EXPECT_THAT(matchesGolden(*image, golden()).message(), HasSubstr("at (1, 1)"));

    // A relative path is kept below the golden-output folder, with "actual" or "diff" put before
    // the extension. An absolute path inside the source tree is first made relative to it, and
    // "x/.." is folded away.
    EXPECT_EQ(testsupport::goldenActualPath("tests/game/kit/goldens/menu.png"),
              std::string(FF_BINARY_DIR) + "/golden-output/tests/game/kit/goldens/menu.actual.png");
    EXPECT_EQ(testsupport::goldenDiffPath(std::string(FF_SOURCE_DIR) + "/tests/x/../y/menu.png"),
              std::string(FF_BINARY_DIR) + "/golden-output/tests/y/menu.diff.png");
}
