#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/Lang.h"

namespace host {

// A decoded picture of the platform's image decoder: ARGB pixels
// (0xAARRGGBB, not premultiplied), row by row.
struct HostImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Decodes PNG bytes of any colour type and depth; lang::IOException on
// bytes it cannot decode.
std::shared_ptr<HostImage> decodeImage(const lang::Bytes& png);

}  // namespace host
