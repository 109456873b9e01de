#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lang/Lang.h"

namespace host {

// A picture of the platform: ARGB pixels (0xAARRGGBB, not premultiplied),
// row by row, width x height of them.
struct HostImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Largest picture the platform makes or decodes, in pixels (256 MB of ARGB).
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

// Decodes PNG bytes of any colour type and bit depth, interlaced or not,
// with the image data over any number of IDAT chunks and tRNS applied. No
// gamma conversion; damaged chunk CRCs are tolerated. lang::IOException for
// bytes it cannot decode and for pictures over kMaxImagePixels.
std::shared_ptr<HostImage> decodeImage(const lang::Bytes& png);
std::shared_ptr<HostImage> decodeImage(const uint8_t* data, size_t size);

}  // namespace host
