#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"

using testsupport::runChild;
using testsupport::TempDir;

// Closing ends the process with status 0 even while the game is held by the
// pause or is in the middle of a frame, and even when destroyApp fails.
TEST(WindowCloseThreads, ClosingWhilePausedOrMidFrameEndsWithZero) {
    for (const char* mode : {"close-paused", "close-midframe"}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        auto r = runChild({FF_WINDOWHOST, "-canvas", "40", "30"}, dir.path(), 20000,
                          {std::string("EMU_WINDOW_TEST=") + mode, "SDL_VIDEODRIVER=dummy"});
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("closing\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("destroyApp\n"), std::string::npos) << r.out;
        if (std::string(mode) == "close-paused") {
            EXPECT_NE(r.out.find("hideNotify\n"), std::string::npos) << r.out;
        }
    }
}

// A close while the MIDlet is still being built ends the run without
// calling into the half-built object.
TEST(WindowCloseThreads, ClosingWhileTheMidletIsBuiltNeverDestroysItHalfBuilt) {
    TempDir dir;
    auto r = runChild({FF_WINDOWHOST, "-canvas", "40", "30"}, dir.path(), 20000,
                      {"EMU_WINDOW_TEST=close-building", "SDL_VIDEODRIVER=dummy"});
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("destroyApp"), std::string::npos) << r.out;
}

// The first start in a fresh folder takes the whole screen at zoom 1 and
// leaves an empty settings store; a stored window keeps the asked-for zoom.
TEST(WindowStart, FreshFolderStartsFullScreenAndAStoredWindowIsKept) {
    TempDir dir;
    const std::vector<std::string> env = {"EMU_WINDOW_TEST=quit", "SDL_VIDEODRIVER=dummy"};
    auto r = runChild({FF_WINDOWHOST, "-canvas", "40", "30", "-zoom", "3"}, dir.path(), 20000, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ready 1\nfull screen\n");
    ASSERT_TRUE(std::filesystem::exists(dir.file("emu_settings.rms")));
    EXPECT_EQ(std::filesystem::file_size(dir.file("emu_settings.rms")), 0u);

    testsupport::writeFile(dir.file("emu_settings.rms"), std::string("\0\0\0\1\0\0\0\1\0", 9));
    r = runChild({FF_WINDOWHOST, "-canvas", "40", "30", "-zoom", "3"}, dir.path(), 20000, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ready 3\nwindow\n");
}
