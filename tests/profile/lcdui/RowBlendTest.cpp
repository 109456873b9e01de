#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "profile/lcdui/RowBlend.h"

namespace {

// A deterministic pixel stream whose alphas come in runs of 1 to 11 pixels,
// each run's alpha taken from `alphas`, so that rows hold vector groups that
// are all opaque, all transparent and mixed at every offset.
class Pixels {
public:
    Pixels(uint32_t seed, std::vector<uint32_t> alphas) : x_(seed), alphas_(std::move(alphas)) {}
    uint32_t next() {
        if (left_ == 0) {
            left_ = 1 + int(step() % 11);
            alpha_ = alphas_[step() % alphas_.size()];
        }
        --left_;
        return alpha_ << 24 | (step() & 0xFFFFFFu);
    }

private:
    uint32_t step() {
        x_ = x_ * 1103515245u + 12345u;
        return x_ >> 8;
    }
    uint32_t x_;
    std::vector<uint32_t> alphas_;
    int left_ = 0;
    uint32_t alpha_ = 0;
};

std::vector<uint32_t> expected(std::vector<uint32_t> dst, const std::vector<uint32_t>& src, size_t d0, size_t s0,
                               int n) {
    for (int i = 0; i < n; ++i) dst[d0 + size_t(i)] = lcdui::blendPixel(dst[d0 + size_t(i)], src[s0 + size_t(i)]);
    return dst;
}

}  // namespace

// Every compositor this processor runs gives the pixel loop's pixels, over
// sources of each mix of alphas, destinations opaque, translucent, clear or
// mixed, row lengths around the vector widths and every misalignment of
// source and destination.
TEST(RowBlend, EveryPathTheProcessorRunsGivesThePixelLoopsPixels) {
    const std::vector<std::vector<uint32_t>> sourceAlphas = {
        {0, 255}, {1, 127, 128, 254}, {0, 64, 255}, {0, 1, 2, 127, 128, 200, 253, 254, 255}};
    const std::vector<std::vector<uint32_t>> destAlphas = {{255}, {0}, {128, 255}, {0, 1, 90, 254, 255}};
    const int sizes[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 63, 64, 65, 100, 257};
    std::vector<std::string> ran;
    for (const lcdui::BlendPath& path : lcdui::blendPaths()) {
        if (!path.supported()) continue;
        ran.push_back(path.name);
        SCOPED_TRACE(path.name);
        uint32_t seed = 1;
        for (const auto& sa : sourceAlphas) {
            for (const auto& da : destAlphas) {
                for (int n : sizes) {
                    for (size_t offset = 0; offset < 8; ++offset) {
                        // Destination and source offsets differ, so each
                        // meets every alignment against the other.
                        const size_t d0 = offset, s0 = (offset * 3) % 8;
                        Pixels src(seed++, sa), dst(seed++, da);
                        std::vector<uint32_t> s(s0 + size_t(n) + 8), d(d0 + size_t(n) + 8);
                        for (uint32_t& p : s) p = src.next();
                        for (uint32_t& p : d) p = dst.next();
                        const std::vector<uint32_t> want = expected(d, s, d0, s0, n);
                        path.rows(d.data() + d0, 0, s.data() + s0, 0, n, 1);
                        ASSERT_EQ(d, want) << "n " << n << " offset " << offset;
                    }
                }
            }
        }
        // Several rows with strides of either sign: a source read bottom up
        // into a wider destination.
        constexpr int W = 37, H = 5, STRIDE = 45;
        Pixels src(seed++, sourceAlphas.back()), dst(seed++, destAlphas.back());
        std::vector<uint32_t> s(size_t(W) * H), d(size_t(STRIDE) * H);
        for (uint32_t& p : s) p = src.next();
        for (uint32_t& p : d) p = dst.next();
        std::vector<uint32_t> want = d;
        for (int j = 0; j < H; ++j) want = expected(want, s, size_t(j) * STRIDE + 3, size_t(H - 1 - j) * W, W);
        path.rows(d.data() + 3, STRIDE, s.data() + size_t(H - 1) * W, -W, W, H);
        EXPECT_EQ(d, want);
    }
    // The plain loop and the baseline vector path run everywhere.
    ASSERT_GE(ran.size(), 2u);
    EXPECT_EQ(ran[0], "plain");
    // And blendRow, whichever path it chose, agrees.
    Pixels src(7, sourceAlphas.back()), dst(8, destAlphas.back());
    std::vector<uint32_t> s(203), d(203);
    for (uint32_t& p : s) p = src.next();
    for (uint32_t& p : d) p = dst.next();
    const std::vector<uint32_t> want = expected(d, s, 1, 2, 200);
    lcdui::blendRow(d.data() + 1, s.data() + 2, 200);
    EXPECT_EQ(d, want);
    std::string names;
    for (const std::string& r : ran) names += " " + r;
    RecordProperty("paths", names);
}
