/*
 * Compares a picture with a decoded golden PNG and turns the outcome into a gtest assertion. The
 * lcdui overload hands its pixels to the raw one, which copies them into a HostImage and calls
 * check(). There the environment variable decides whether a difference rewrites the golden or is
 * reported; for a report, compare() builds the diff and outputPath() places both pictures in the
 * build folder. A std::exception thrown on the way, such as a failed write, becomes a failed
 * assertion with its text.
 */
#include "GoldenImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "host/FileIO.h"
#include "host/codec/HostImage.h"
#include "host/codec/PngEncoder.h"
#include "profile/lcdui/Image.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDiffMark = 0xFFFF0000;

// Only the exact value "1" turns updating on; "0", "true" or an empty value leave it off.
bool updateRequested() {
    const char* value = std::getenv(UPDATE_GOLDENS_VARIABLE);
    return value && std::string(value) == "1";
}

// For an absolute goldenPath the / operator drops FF_SOURCE_DIR, so such a path comes through
// unchanged.
fs::path sourcePath(const std::string& goldenPath) { return fs::path(FF_SOURCE_DIR) / goldenPath; }

fs::path outputPath(const std::string& goldenPath, const char* suffix) {
    // Both sides are normalised first, because lexically_relative compares path elements as text
    // and "a/../b" would not match "b".
    const fs::path golden = sourcePath(goldenPath).lexically_normal();
    fs::path relative = golden.lexically_relative(fs::path(FF_SOURCE_DIR).lexically_normal());
    // Outside the source tree the relative path is empty or climbs with "..", which would lead out
    // of golden-output; the bare file name under external/ is used instead.
    if (relative.empty() || *relative.begin() == "..") relative = fs::path("external") / golden.filename();
    // Removes the last extension only, and += then appends without a separator: tests/a/name.png
    // becomes tests/a/name.actual.png.
    relative.replace_extension();
    relative += suffix;
    return fs::path(FF_BINARY_DIR) / "golden-output" / relative;
}

std::string hex(uint32_t argb) {
    // Room for "0x", eight digits and the terminating zero.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

lang::Bytes encode(const host::HostImage& picture) {
    host::PngEncoder encoder(std::make_shared<host::HostImage>(picture), host::PngEncoder::ENCODE_ALPHA,
                             host::PngEncoder::FILTER_SUB, 9);
    std::optional<lang::Bytes> png = encoder.pngEncode();
    if (!png) throw lang::IOException("the PNG encoder gives no bytes");
    return *png;
}

void writePng(const fs::path& path, const host::HostImage& picture) {
    fs::create_directories(path.parent_path());
    const lang::Bytes png = encode(picture);
    host::replaceFile(path.string(), png);
}

bool samePictures(const host::HostImage& a, const host::HostImage& b) {
    // The sizes must be compared too: 2x3 and 3x2 pictures can hold the same six pixels in the
    // same order.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// A pixel of the golden faded to a light grey (composited on white first),
// so that the red marks stand out and the drawing stays recognisable.
uint32_t faded(uint32_t argb) {
    const uint32_t a = argb >> 24;
    auto onWhite = [a](uint32_t c) { return (c * a + 255 * (255 - a)) / 255; };
    const uint32_t r = onWhite(argb >> 16 & 0xFF), g = onWhite(argb >> 8 & 0xFF), b = onWhite(argb & 0xFF);
    // The weights add up to 256, so the shift by 8 keeps white at 255 and the result within a
    // byte.
    const uint32_t luma = (r * 77 + g * 150 + b * 29) >> 8;
    // Squeezes 0..255 into 170..255: opaque black becomes 0xFFAAAAAA and white stays white. Being
    // grey, the result can't equal kDiffMark.
    const uint32_t v = 255 - (255 - luma) / 3;
    return 0xFF000000 | v * 0x010101;
}

struct Comparison {
    host::HostImage diff;
    int64_t differing = 0;
    int firstX = -1, firstY = -1;
};

// Pixels that lie in only one of the pictures differ.
Comparison compare(const host::HostImage& expected, const host::HostImage& actual) {
    Comparison c;
    // The diff covers both pictures: 4x2 against 3x5 gives 4x5, and the corner that neither
    // picture reaches is marked as well.
    c.diff.width = std::max(expected.width, actual.width);
    c.diff.height = std::max(expected.height, actual.height);
    c.diff.pixels.resize(size_t(c.diff.width) * size_t(c.diff.height));
    for (int y = 0; y < c.diff.height; ++y) {
        for (int x = 0; x < c.diff.width; ++x) {
            const bool inExpected = x < expected.width && y < expected.height;
            const bool inActual = x < actual.width && y < actual.height;
            // The 0 is a mere filler; outside the golden same is false, so it is neither compared
            // nor painted.
            const uint32_t e = inExpected ? expected.pixels[size_t(y) * size_t(expected.width) + size_t(x)] : 0;
            const bool same = inExpected && inActual &&
                              e == actual.pixels[size_t(y) * size_t(actual.width) + size_t(x)];
            c.diff.pixels[size_t(y) * size_t(c.diff.width) + size_t(x)] = same ? faded(e) : kDiffMark;
            if (same) continue;
            // The old count is tested, so only the first difference in reading order sets firstX
            // and firstY.
            if (c.differing++ == 0) {
                c.firstX = x;
                c.firstY = y;
            }
        }
    }
    return c;
}

std::string pixelText(const host::HostImage& picture, int x, int y) {
    // With different sizes the first difference may lie in one picture only, and indexing the
    // other there would read a wrong pixel or past its end.
    if (x >= picture.width || y >= picture.height) return "none (outside)";
    return hex(picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)]);
}

::testing::AssertionResult check(const host::HostImage& actual, const std::string& goldenPath) {
    const fs::path golden = sourcePath(goldenPath);
    const fs::path actualOut = outputPath(goldenPath, ".actual.png");
    const fs::path diffOut = outputPath(goldenPath, ".diff.png");
    const std::string acceptHint =
        std::string("accept the actual picture by running the test with ") + UPDATE_GOLDENS_VARIABLE + "=1";

    // Three outcomes are kept apart: a decoded golden, a missing one (both variables empty) and
    // one that fails to decode (unreadable holds the reason). Update mode treats the last two
    // alike and writes a new file.
    std::optional<host::HostImage> expected;
    std::string unreadable;
    if (fs::exists(golden)) {
        try {
            expected = *host::decodeImage(host::readFile(golden.string()));
        } catch (const std::exception& e) {
            unreadable = e.what();
        }
    }

    if (updateRequested()) {
        // An equal golden is left untouched, so an update run changes only the files whose pixels
        // differ.
        if (expected && samePictures(*expected, actual)) return ::testing::AssertionSuccess();
        // The golden must give back exactly these pixels when decoded.
        if (!samePictures(*host::decodeImage(encode(actual)), actual))
            return ::testing::AssertionFailure() << goldenPath << ": the picture does not survive PNG encoding";
        writePng(golden, actual);
        std::cout << "[golden] wrote " << golden.string() << std::endl;
        return ::testing::AssertionSuccess();
    }

    // Clears what an earlier failure left, so that after a pass no old pictures remain. Removing a
    // file that doesn't exist is no error.
    fs::remove(actualOut);
    fs::remove(diffOut);
    if (!expected) {
        writePng(actualOut, actual);
        const std::string why = unreadable.empty() ? " is missing" : " does not decode (" + unreadable + ")";
        return ::testing::AssertionFailure()
               << "golden " << goldenPath << why << "; create it by running the test with "
               << UPDATE_GOLDENS_VARIABLE << "=1\n  actual: " << actualOut.string();
    }
    if (samePictures(*expected, actual)) return ::testing::AssertionSuccess();

    const Comparison c = compare(*expected, actual);
    writePng(actualOut, actual);
    writePng(diffOut, c.diff);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << goldenPath << ": ";
    if (expected->width != actual.width || expected->height != actual.height)
        failure << "the picture is " << actual.width << "x" << actual.height << ", the golden "
                << expected->width << "x" << expected->height << "; ";
    failure << c.differing << (c.differing == 1 ? " pixel differs" : " pixels differ") << ", the first at ("
            << c.firstX << ", " << c.firstY << "): expected " << pixelText(*expected, c.firstX, c.firstY)
            << ", actual " << pixelText(actual, c.firstX, c.firstY) << "\n  actual: " << actualOut.string()
            << "\n  diff:   " << diffOut.string() << "\n  " << acceptHint;
    return failure;
}

}  // namespace

::testing::AssertionResult matchesGolden(int width, int height, const uint32_t* argb,
                                         const std::string& goldenPath) {
    // Checked before the casts to size_t below, where a negative width would turn into a huge
    // count.
    if (width <= 0 || height <= 0 || !argb)
        return ::testing::AssertionFailure() << goldenPath << ": no picture to compare (" << width << "x"
                                             << height << ")";
    host::HostImage actual;
    actual.width = width;
    actual.height = height;
    actual.pixels.assign(argb, argb + size_t(width) * size_t(height));
    try {
        return check(actual, goldenPath);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << goldenPath << ": " << e.what();
    }
}

::testing::AssertionResult matchesGolden(const lcdui::Image& image, const std::string& goldenPath) {
    return matchesGolden(image.getWidth(), image.getHeight(), image.pixels(), goldenPath);
}

std::string goldenActualPath(const std::string& goldenPath) { return outputPath(goldenPath, ".actual.png").string(); }
std::string goldenDiffPath(const std::string& goldenPath) { return outputPath(goldenPath, ".diff.png").string(); }

}  // namespace testsupport
