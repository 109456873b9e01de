/*
 * Checks that the emulator saves screenshots as numbered PNG files in a Screenshots folder under
 * the current directory. The fixture moves into a temporary folder, so relative paths land there,
 * and the tests compare file names, decoded pixels and console messages. The counter screenShotCnt
 * carries over from one save to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PngTestKit.h"
#include "TestSupport.h"
#include "host/Emulator.h"
#include "profile/lcdui/Image.h"

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::ScopedChdir;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

class Screenshot : public testing::Test {
protected:
    ~Screenshot() override { host::Emulator::resetForTests(); }

    std::shared_ptr<lcdui::Image> image() {
        auto img = lcdui::Image::createImage(5, 3);
        // Half-transparent pixels with distinct colours: pixel 2 is 0x80020406 and must come back
        // as 0xFF020406.
        for (int i = 0; i < 15; ++i) img->writablePixels()[i] = 0x80000000u | uint32_t(i * 0x010203);
        return img;
    }

    std::vector<std::string> entries(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no set order, so the names are sorted before comparing.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The order of these members matters: the folder must exist before the change into it, and
    // destruction runs in reverse.
    TempDir dir;
    ScopedChdir cd{dir.path()};
    host::Emulator em;
};

}  // namespace

TEST_F(Screenshot, NumberingContinuesAfterExistingFiles) {
    fs::create_directory("Screenshots");
    writeFile("Screenshots/shot_00.png", "x");
    writeFile("Screenshots/shot_01.png", "y");
    auto img = image();
    em.saveScreenShot(img);
    // Numbers 00 and 01 are taken, so the picture gets 02 and the counter moves on to 3.
    EXPECT_EQ(em.screenShotCnt, 3);
    const std::string saved = readFile("Screenshots/shot_02.png");
    const auto decoded = pngtest::readPng(pngtest::Bytes(saved.begin(), saved.end()));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.width, 5);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(decoded.argb[size_t(i)], img->pixels()[i] | 0xFF000000u);  // RGB only
    EXPECT_EQ(readFile("Screenshots/shot_00.png"), "x");

    em.saveScreenShot(img);
    em.screenShotCnt = 9;
    em.saveScreenShot(img);
    em.screenShotCnt = 99;
    em.saveScreenShot(img);
    em.saveScreenShot(img);
    // Two digits are a minimum, so 99 is followed by 100, which sorts before 99 as text.
    EXPECT_EQ(entries("Screenshots"), (std::vector<std::string>{"shot_00.png", "shot_01.png", "shot_02.png",
                                                                "shot_03.png", "shot_09.png", "shot_100.png",
                                                                "shot_99.png"}));
}

TEST_F(Screenshot, FolderMadeWhenMissing) {
    em.saveScreenShot(image());
    EXPECT_EQ(entries("Screenshots"), (std::vector<std::string>{"shot_00.png"}));
}

TEST_F(Screenshot, FailuresAreReportedAndLeaveNoFile) {
    // A plain file with the folder's name keeps the folder from being made.
    writeFile("Screenshots", "not a folder");
    testing::internal::CaptureStdout();
    em.saveScreenShot(image());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error Grabando: Screenshots/shot_00.png\n");
    EXPECT_EQ(entries("."), (std::vector<std::string>{"Screenshots"}));
    EXPECT_EQ(readFile("Screenshots"), "not a folder");

    // An encoding failure removes the file it had reserved.
    fs::remove("Screenshots");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    em.saveScreenShot(nullptr);
    // The number is 01 because the failed save before it used up 00.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error Grabando: Screenshots/shot_01.png\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "pngEncode: image is null; returning null\n");
    EXPECT_TRUE(entries("Screenshots").empty());
}
