#include "host/HostApi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>

#include "LogCapture.h"
#include "PngTestKit.h"
#include "TestSupport.h"
#include "host/Emulator.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"
#include "profile/rms/RecordStore.h"

using host::Emulator;
using lvemuapi::HostApi;
using testing::HasSubstr;
using testing::Not;
using testsupport::ScopedChdir;
using testsupport::TempDir;

namespace {

class HostApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        rms::RecordStore::resetForTests();
    }
    void TearDown() override {
        lcdui::Image::setDecodeHookForTests(nullptr);
        rms::RecordStore::resetForTests();
        Emulator::resetForTests();
    }
    TempDir dir;
    ScopedChdir cd{dir.path()};
};

// A 3 x 2 RGBA picture: pixel i has red i * 40 and full alpha.
pngtest::Bytes smallPng() {
    pngtest::PngSpec spec;
    spec.width = 3;
    spec.height = 2;
    pngtest::Bytes rows;
    for (int i = 0; i < 6; ++i) rows.insert(rows.end(), {uint8_t(i * 40), 0, 0, 255});
    return pngtest::writePng(spec, rows);
}

std::optional<lang::Bytes> storedRecord() {
    auto store = rms::RecordStore::openRecordStore(Emulator::EMULATOR_RECORD_STORE_NAME_SETTINGS, false);
    if (!store) return std::nullopt;
    auto record = store->getRecord(1);
    store->closeRecordStore();
    return record;
}

using HostApiThreads = HostApiTest;

}  // namespace

TEST_F(HostApiTest, SetFullScreenStoresTheStateBeforeTheSwitchAndRequestsIt) {
    struct Case {
        bool fullNow;
        bool on;
        std::optional<uint8_t> existing;  // record 1 of a store that is already there
        std::optional<uint8_t> stored;    // record 1 afterwards; none: no store written
        const char* line;
        bool toggle;
    };
    const Case cases[] = {
        {true, true, std::nullopt, std::nullopt, "[EMU Full screen already set to true]", false},
        {false, false, std::nullopt, std::nullopt, "[EMU Full screen already set to false]", false},
        {true, false, std::nullopt, uint8_t(1), "[EMU Toggle screenfalse]", true},
        {false, true, std::nullopt, uint8_t(0), "[EMU Toggle screentrue]", true},
        {true, false, uint8_t(0), uint8_t(1), "[EMU Toggle screenfalse]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "full " << c.fullNow << " on " << c.on);
        rms::RecordStore::resetForTests();
        std::filesystem::remove("emu_settings.rms");
        if (c.existing) {
            auto store = rms::RecordStore::openRecordStore("emu_settings", true);
            store->addRecord(lang::Bytes{*c.existing}, 0, 1);
            store->closeRecordStore();
        }
        Emulator::emuFullScreenEnabled = c.fullNow;
        Emulator::emuToggleScreen = false;
        testsupport::LogCapture log;
        HostApi::setFullScreen(c.on);
        const std::string out = log.take();
        EXPECT_THAT(out, HasSubstr(std::string(c.line) + "\n"));
        EXPECT_EQ(Emulator::emuToggleScreen.load(), c.toggle);
        EXPECT_EQ(Emulator::emuFullScreenEnabled.load(), c.fullNow);  // the switch happens later
        if (c.stored) {
            auto record = storedRecord();
            ASSERT_TRUE(record);
            EXPECT_EQ(*record, lang::Bytes{*c.stored});
        } else {
            EXPECT_FALSE(std::filesystem::exists("emu_settings.rms"));
        }
    }
}

TEST_F(HostApiTest, SetFullScreenRequestsTheSwitchWhenTheStoreCannotBeWritten) {
    std::filesystem::create_directory("emu_settings.rms");
    Emulator::emuFullScreenEnabled = true;
    testing::internal::CaptureStdout();
    HostApi::setFullScreen(false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("Saving failed!\n"));  // written with the log off
    EXPECT_THAT(out, Not(HasSubstr("[EMU")));
    EXPECT_TRUE(Emulator::emuToggleScreen.load());
}

TEST_F(HostApiThreads, NonBlockingDecodeReturnsFirstAndWaitForImagesWaitsForIt) {
    std::promise<void> latch;
    std::shared_future<void> opened = latch.get_future().share();
    lcdui::Image::setDecodeHookForTests([opened] { opened.wait(); });
    const pngtest::Bytes png = smallPng();
    lang::Bytes padded(png.size() + 2, 9);
    std::copy(png.begin(), png.end(), padded.begin() + 2);

    auto image = HostApi::createImageNotBlocking(padded, 2, int(png.size()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), -1);
    EXPECT_EQ(HostApi::getHostImage(*image), nullptr);

    std::atomic<bool> waited{false};
    lang::Thread waiter = lang::startThread([&] {
        HostApi::waitForImages();
        waited = true;
    });
    lang::sleepMillis(50);
    EXPECT_FALSE(waited.load()) << "waitForImages returned while the decoding was held";
    latch.set_value();
    ASSERT_TRUE(waiter->join(std::chrono::seconds(10)));
    EXPECT_TRUE(waited.load());
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    auto picture = HostApi::getHostImage(*image);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels[5], 0xFFC80000u);
}

TEST_F(HostApiTest, HostPictureAndDrawingContext) {
    auto blank = lcdui::Image::createImage(4, 4);
    EXPECT_EQ(HostApi::getHostImage(*blank), nullptr);

    const pngtest::Bytes png = smallPng();
    auto decoded = lcdui::Image::createImage(lang::Bytes(png.begin(), png.end()), 0, int(png.size()));
    ASSERT_TRUE(decoded);
    auto picture = HostApi::getHostImage(*decoded);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.get(), decoded->picture());

    auto g = blank->getGraphics();
    EXPECT_EQ(HostApi::getHostGraphics(*g), g->getGraphics());
    HostApi::getHostGraphics(*g)->fillRect(0, 0, 1, 1);  // the host context draws into the image
    EXPECT_EQ(blank->pixels()[0], 0xFF000000u);
}

TEST_F(HostApiTest, TitleAndIconAreKeptWithoutAWindow) {
    const pngtest::Bytes png = smallPng();
    auto decoded = lcdui::Image::createImage(lang::Bytes(png.begin(), png.end()), 0, int(png.size()));
    ASSERT_TRUE(decoded);

    ASSERT_EQ(Emulator::em.load(), nullptr);
    HostApi::setTitle("Bubbles");
    EXPECT_EQ(Emulator::smAppName, "Bubbles");
    HostApi::setIcon(decoded);
    EXPECT_EQ(Emulator::smAppIcon, decoded);

    Emulator host;  // no window
    HostApi::setTitle("Froth \xC3\xA9");
    EXPECT_EQ(Emulator::smAppName, "Froth \xC3\xA9");
    HostApi::setIcon(nullptr);
    EXPECT_EQ(Emulator::smAppIcon, nullptr);  // the constructor cleared it; none changes nothing
    HostApi::setIcon(decoded);
    EXPECT_EQ(Emulator::smAppIcon, decoded);
    HostApi::setIcon(nullptr);
    EXPECT_EQ(Emulator::smAppIcon, decoded);
    HostApi::setIcon(lcdui::Image::createImage(2, 2));
    EXPECT_EQ(Emulator::smAppIcon, nullptr);  // a blank image has no picture to show
}

TEST_F(HostApiTest, FocusParametersAndTheSoundCallsWithoutBodies) {
    [[maybe_unused]] HostApi api;  // the constructor does nothing
    HostApi::HelloWorld();
    EXPECT_FALSE(HostApi::GetAppletParameters());
    Emulator::emuHasFocus = false;
    EXPECT_FALSE(HostApi::windowHasFocus());
    Emulator::emuHasFocus = true;
    EXPECT_TRUE(HostApi::windowHasFocus());
    EXPECT_THROW(HostApi::pauseSound(), lang::RuntimeException);
    EXPECT_THROW(HostApi::resumeSound(), lang::RuntimeException);
}
