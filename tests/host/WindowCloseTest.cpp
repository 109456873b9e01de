#include <gtest/gtest.h>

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
