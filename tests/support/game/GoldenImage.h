// Exact comparison of a picture with a golden PNG kept in the source tree.
//
//   EXPECT_TRUE(testsupport::matchesGolden(*image, "tests/game/kit/goldens/name.png"));
//
// Every pixel is compared as 0xAARRGGBB, alpha included. On a mismatch the
// failure names the first differing pixel in reading order and the number
// of differing pixels, and the actual picture and a diff (differing pixels
// red, the others a faded grey copy of the golden) are written under the
// build folder's golden-output/ at the golden's path, their paths in the
// message. A normal run never writes a golden: a missing one fails with the
// way to create it. With FF_UPDATE_GOLDENS=1 in the environment a missing or
// different golden is written instead, and the check passes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lcdui {
class Image;
}

namespace testsupport {

constexpr const char* UPDATE_GOLDENS_VARIABLE = "FF_UPDATE_GOLDENS";

// goldenPath is relative to the source tree, or absolute.
::testing::AssertionResult matchesGolden(const lcdui::Image& image, const std::string& goldenPath);
// width x height pixels, row by row.
::testing::AssertionResult matchesGolden(int width, int height, const uint32_t* argb,
                                         const std::string& goldenPath);

// Where a mismatch writes the actual picture and the diff: golden-output/
// of the build folder, then the golden's path in the source tree (or
// external/ and its file name for a golden outside it), the file name's
// extension replaced by ".actual.png" and ".diff.png".
std::string goldenActualPath(const std::string& goldenPath);
std::string goldenDiffPath(const std::string& goldenPath);

}  // namespace testsupport
