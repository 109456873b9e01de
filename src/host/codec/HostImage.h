#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lang/Lang.h"

namespace host {

// A picture of the platform: ARGB pixels (0xAARRGGBB, not premultiplied),
// row by row, width x height of them.
//
// `opaque` is true only while every pixel has alpha 0xFF; drawing then
// copies the picture's rows instead of blending them. False claims
// nothing. Whoever sets it must know it (a decoder that saw every pixel, a
// fill of the whole picture), and whoever writes pixels that may be
// translucent must clear it.
struct HostImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = false;
};

// Whether every one of n pixels has alpha 0xFF.
bool allOpaque(const uint32_t* pixels, size_t n);

// Largest picture the platform makes or decodes, in pixels (256 MB of ARGB).
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

// Decodes PNG bytes of any colour type and bit depth, interlaced or not,
// with the image data over any number of IDAT chunks and tRNS applied, and
// marked opaque when every decoded pixel is. No gamma conversion; damaged
// chunk CRCs are tolerated. lang::IOException for bytes it cannot decode and
// for pictures over kMaxImagePixels.
std::shared_ptr<HostImage> decodeImage(const lang::Bytes& png);
std::shared_ptr<HostImage> decodeImage(const uint8_t* data, size_t size);

}  // namespace host
