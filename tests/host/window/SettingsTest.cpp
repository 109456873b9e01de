/*
 * Saves and loads the full-screen choice through a small record store file, and checks the bytes
 * on disk, the emulator's flags and the printed messages. Tests either write the file by hand or
 * let saveSettings write it, sometimes damage it, then load it and compare. The file name is
 * relative, so every test runs inside its own temporary directory. Both the emulator and the
 * record store keep static state, which is reset around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "StoreDamage.h"
#include "TestSupport.h"
#include "host/Emulator.h"
#include "profile/rms/RecordStore.h"

using host::Emulator;
using testsupport::readFile;
using testsupport::ScopedChdir;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// In the layout the tests rely on, four bytes hold the slot count, high byte first, and each slot
// is a four-byte length followed by its data. The choice is the single byte of record 1, at offset
// 8.
const char* kFile = "emu_settings.rms";

// A store file of one slot holding one byte.
std::string oneByteStore(char value) { return std::string("\0\0\0\1\0\0\0\1", 8) + value; }

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        Emulator::resetForTests();
        rms::RecordStore::resetForTests();
        emu = std::make_unique<Emulator>();
    }
    // The presenter is closed while the window still exists. Most tests open no window, so frame
    // may be null.
    void TearDown() override {
        emu->presenter.close();
        if (emu->frame) SDL_DestroyWindow(emu->frame);
        rms::RecordStore::resetForTests();
        Emulator::resetForTests();
    }
    // With atStart true the stored choice is applied directly; with false it is only requested.
    std::string loadQuietly(bool atStart) {
        testing::internal::CaptureStdout();
        Emulator::loadSettings(atStart);
        return testing::internal::GetCapturedStdout();
    }
    // The order of these members matters: cd needs the path of dir, and destruction runs
    // backwards, so the working directory is left before the directory object goes.
    TempDir dir;
    ScopedChdir cd{dir.path()};
    std::unique_ptr<Emulator> emu;
};

}  // namespace

// A missing file counts as no stored choice, not as an error: nothing is printed, and the load
// itself creates the file with zero bytes.
TEST_F(Settings, FreshFolderStartsFullScreenAndLeavesAnEmptyStore) {
    EXPECT_EQ(loadQuietly(true), "");
    EXPECT_TRUE(Emulator::emuFullScreenEnabled.load());
    ASSERT_TRUE(std::filesystem::exists(kFile));
    EXPECT_EQ(std::filesystem::file_size(kFile), 0u);
}

TEST_F(Settings, StoredChoiceIsReadAtStartAndRequestedLater) {
    struct Case {
        char stored;
        bool fullScreen;
    };
    // Only the value 1 means full screen; 2 and 0xFF count as a window, just like 0.
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{char(0xFF), false}}) {
        SCOPED_TRACE(int(c.stored));
        writeFile(kFile, oneByteStore(c.stored));
        // Starts from the opposite value, so the expectation cannot hold unless the load really
        // changed the flag.
        Emulator::emuFullScreenEnabled = !c.fullScreen;
        EXPECT_EQ(loadQuietly(true), "");
        EXPECT_EQ(Emulator::emuFullScreenEnabled.load(), c.fullScreen);

        // Cleared first so that a true value below comes from this load. The request leaves
        // emuFullScreenEnabled as it was; the switch itself is still to be carried out.
        Emulator::emuToggleScreen = false;
        Emulator::emuFullScreenEnabled = !c.fullScreen;
        loadQuietly(false);  // after start-up the choice goes through setFullScreen
        EXPECT_TRUE(Emulator::emuToggleScreen.load());
        EXPECT_EQ(Emulator::emuFullScreenEnabled.load(), !c.fullScreen);
    }
}

TEST_F(Settings, DamagedStoreSaysSoAndKeepsFullScreen) {
    writeFile(kFile, std::string("\0\0\0\0", 4));  // declares no slots
    EXPECT_EQ(loadQuietly(true), "Record does not exist!\n");
    EXPECT_TRUE(Emulator::emuFullScreenEnabled.load());
}

// Each damage on the store as the host writes it: the choice is kept where
// its byte survives, else the default (full screen); the next save writes
// the store whole.
TEST_F(Settings, DamagedStoresAreWrittenAgainAtTheNextSave) {
    struct Case {
        testsupport::StoreDamage damage;
        bool fullScreen;
        std::string out, err;
    };
    const auto damages = testsupport::oneRecordStoreDamages(1);
    const std::string rebuilt = "Record store emu_settings.rms was damaged (";
    const std::string cutByte =
        "Host settings: emu_settings.rms ends before its full-screen byte; the default is used and the record "
        "written again\n";
    // What counts is whether offset 8 survives. A cut at half of 405 bytes leaves 202: nine for
    // the count and record 1, 192 for the empty records 2 to 49, and one byte of the length of
    // record 50, so the window choice is kept. A cut right after the length of record 1 loses the
    // byte, and the default applies.
    const Case cases[] = {
        {damages[0], true, "Record does not exist!\n", ""},
        {damages[1], true, "Record does not exist!\n", ""},
        {damages[2], true, "Record does not exist!\n", ""},
        {damages[3], true, "", rebuilt + "it ends inside record 1, 0 of its 1 bytes there); it is written anew\n" + cutByte},
        {damages[4], false, "", rebuilt + "it ends in the length of record 50); it is written anew\n"},
        {damages[5], false, "", rebuilt + "it ends in the length of record 100); it is written anew\n"},
        {damages[6], true, "", ""},  // the random byte
        {damages[7], true, "Record does not exist!\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.name);
        rms::RecordStore::resetForTests();
        std::filesystem::remove(kFile);
        // A window is saved and the flag then set to true before loading, so a false result can
        // only have come from the file.
        Emulator::emuFullScreenEnabled = false;
        testing::internal::CaptureStdout();
        Emulator::saveSettings();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        writeFile(kFile, testsupport::damaged(readFile(kFile), c.damage));

        Emulator::emuFullScreenEnabled = true;
        testing::internal::CaptureStderr();
        const std::string out = loadQuietly(true);
        const std::string err = testing::internal::GetCapturedStderr();
        // The same damage applied to nine zero bytes gives the byte that landed at offset 8, which
        // decides the expected flag. Messages are not compared for this row.
        if (c.damage.kind == testsupport::StoreDamage::RandomBytes) {
            // Whatever byte came: 1 full screen, any other a window.
            const uint8_t b = uint8_t(testsupport::damaged(std::string(9, '\0'), c.damage)[8]);
            EXPECT_EQ(Emulator::emuFullScreenEnabled.load(), b == 1) << int(b);
        } else {
            EXPECT_EQ(out, c.out);
            EXPECT_EQ(err, c.err);
            EXPECT_EQ(Emulator::emuFullScreenEnabled.load(), c.fullScreen);
        }

        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Emulator::saveSettings();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // Ends the capture and drops the text; this save is judged by its empty standard output
        // and by the file.
        testing::internal::GetCapturedStderr();
        const std::string file = readFile(kFile);
        // 4 bytes of count, 100 lengths of 4 bytes and 1 byte of data make 405. The count 0x64 is
        // 100.
        ASSERT_EQ(file.size(), 405u);
        EXPECT_EQ(file.substr(0, 9), std::string("\0\0\0\x64\0\0\0\1", 8) + char(Emulator::emuFullScreenEnabled ? 1 : 0));
    }

    // A second damage after a first: a window kept through a cut at half,
    // then zeros start full screen; the store is whole after each save.
    rms::RecordStore::resetForTests();
    Emulator::emuFullScreenEnabled = false;
    Emulator::saveSettings();
    // The record store is not reset between the two rounds, so the second damage meets a store
    // already repaired in the same run. The whole file is compared, with the 99 empty slots as
    // zeros.
    for (const auto& [damage, fullScreen] : {std::pair{damages[4], false}, std::pair{damages[0], true}}) {
        SCOPED_TRACE(std::string("then ") + damage.name);
        writeFile(kFile, testsupport::damaged(readFile(kFile), damage));
        Emulator::emuFullScreenEnabled = true;
        testing::internal::CaptureStderr();
        loadQuietly(true);
        EXPECT_EQ(Emulator::emuFullScreenEnabled.load(), fullScreen);
        Emulator::saveSettings();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(readFile(kFile), std::string("\0\0\0\x64\0\0\0\1", 8) + char(fullScreen ? 1 : 0) +
                                       std::string(99 * 4, '\0'));
    }
}

TEST_F(Settings, SaveWritesRecordOneAndReplacesIt) {
    Emulator::emuFullScreenEnabled = false;
    testing::internal::CaptureStdout();
    Emulator::saveSettings();
    std::string data = readFile(kFile);
    ASSERT_EQ(data.size(), 405u);  // 100 slots, one record of one byte
    EXPECT_EQ(data.substr(4, 5), std::string("\0\0\0\1\0", 5));
    Emulator::emuFullScreenEnabled = true;
    // The second save must overwrite record 1. Had it added a record, the file would have grown by
    // a byte and offset 8 would still hold 0.
    Emulator::saveSettings();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    data = readFile(kFile);
    ASSERT_EQ(data.size(), 405u);
    EXPECT_EQ(data[8], 1);
}

TEST_F(Settings, UnwritableStoreSaysSavingFailed) {
    // A directory under the store's name keeps the file from being opened for writing; the failure
    // is reported as text and does not leave saveSettings as an exception.
    std::filesystem::create_directory(kFile);
    testing::internal::CaptureStdout();
    Emulator::saveSettings();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Saving failed!\n");
}

TEST_F(Settings, StoredWindowStartsWindowedAtCanvasTimesZoomAndTheSwitchIsStored) {
    writeFile(kFile, oneByteStore(0));
    // Size and zoom have to be set before setupWindow, which makes the window 120 * 2 by 90 * 2.
    Emulator::canvasWidth = 120;
    Emulator::canvasHeight = 90;
    Emulator::canvasZoom = 2;
    emu->emuInit();
    emu->setupWindow(false);
    ASSERT_NE(emu->frame, nullptr);
    EXPECT_FALSE(Emulator::emuFullScreenEnabled.load());
    EXPECT_FALSE(Emulator::initialStartup.load());
    int w = 0, h = 0;
    SDL_GetWindowSize(emu->frame, &w, &h);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 180);
    EXPECT_EQ(SDL_GetWindowFlags(emu->frame) & SDL_WINDOW_FULLSCREEN, 0u);

    // The switch writes the store at once, without a separate call to saveSettings, so the new
    // choice is already on disk here.
    emu->toggleScreen();
    EXPECT_TRUE(Emulator::emuFullScreenEnabled.load());
    std::string data = readFile(kFile);
    ASSERT_GE(data.size(), 9u);
    EXPECT_EQ(data[8], 1);
}
