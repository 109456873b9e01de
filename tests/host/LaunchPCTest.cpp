/*
 * Runs the test host through its "pc" entry and checks how a missing MIDlet class ends the
 * process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "host/Launch.h"

using testing::HasSubstr;

TEST(LaunchPC, MissingMidletClassEndsTheProcessWithStatus254) {
    testsupport::TempDir dir;
    auto r = testsupport::runChild({FF_TESTHOST, "-debug", "-canvas", "10", "10"}, dir.path(), 20000,
                                   {"EMU_ENTRY=pc"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 254);
    // Matches a part of the error output, so text around the exception may vary.
    EXPECT_THAT(r.err, HasSubstr("lang.ClassNotFoundException: KMLoonMain"));
    EXPECT_EQ(r.out, "");  // the arguments change nothing: no debug log
    EXPECT_FALSE(std::filesystem::exists(dir.file(host::Launch::LOCK_FILE)));
}
