#include <gtest/gtest.h>

#include "TestSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The host runs several threads; death tests must re-execute the binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Every test folder lies in the run's folder, removed when the tests
    // are over, so that the folders of death tests' children go with it.
    testsupport::beginTestRun();
    const int status = RUN_ALL_TESTS();
    testsupport::endTestRun();
    return status;
}
