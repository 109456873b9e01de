// The platform PNG decoder on arbitrary bytes, and its pictures drawn through
// the rasterizer with regions, flips and scales taken from the input: decoding
// either fails or gives a whole picture, and no drawing touches memory
// outside the pictures.
#include <cstdint>
#include <cstring>

#include "host/codec/HostImage.h"
#include "profile/lcdui/Raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int16_t p[8] = {};
    const size_t head = std::min(size, sizeof p);
    std::memcpy(p, data, head);
    std::shared_ptr<host::HostImage> pic;
    try {
        pic = host::decodeImage(data + head, size - head);
    } catch (const lang::IOException&) {
        return 0;
    }
    if (pic->width <= 0 || pic->height <= 0 || pic->pixels.size() != size_t(pic->width) * size_t(pic->height)) {
        __builtin_trap();
    }
    auto target = std::make_shared<host::HostImage>();
    target->width = 24;
    target->height = 17;
    target->pixels.assign(24 * 17, 0x80402010u);
    lcdui::Raster r(target);
    r.translate(p[0] % 64, p[1] % 64);
    r.setClip(p[2] % 32, p[3] % 32, p[4] % 48, p[5] % 48);
    r.drawImage(*pic, p[6] % 40, p[7] % 40);
    r.drawRegion(*pic, p[2], p[3], p[4], p[5], p[6], p[7], p[0] & 1, p[1] & 1);
    r.drawScaled(*pic, p[3], p[2], p[5] % 300, p[4] % 300, p[7], p[6], p[1] % 100, p[0] % 100);
    return 0;
}
