// Compact sprite descriptions of any content: decoding either gives a whole
// sprite of the declared length or fails with an error.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kit::ImageFactory;
    using kit::ToolkitCanvas;
    static bool started = [] {
        // One palette of four colours, and two small pixel sources.
        ImageFactory::palettes = {{0x000000FF, int32_t(0xFF0000FFu), 0x00FF00FF, 0x0000FFFF}};
        return true;
    }();
    (void)started;
    ToolkitCanvas::resourceCache.clear();
    ToolkitCanvas::resourceCache.put(0x20000, std::make_shared<const lang::Bytes>(lang::Bytes{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0}));
    ToolkitCanvas::resourceCache.put(0x20001, std::make_shared<const lang::Bytes>(lang::Bytes{0, 1, 1, 2, 3, 4}));
    ToolkitCanvas::resourceCache.put(0x10000, std::make_shared<const lang::Bytes>(data, data + size));
    if (ImageFactory::frameSources.size() > 1500) {
        ImageFactory::frameImages = {};
        ImageFactory::frameSources = {};
        ImageFactory::frameKeys = {};
    }
    try {
        kit::Sprite a = ImageFactory::loadImage(0x10000, (size & 1) != 0);
        const size_t declared = size >= 2 ? size_t(data[0] << 8 | data[1]) : 0;
        if (a->size() != declared) __builtin_trap();
    } catch (const lang::Exception&) {
    }
    while (ImageFactory::pendingImageCount() > 0) {
        try {
            ImageFactory::preparePendingImage();
        } catch (const lang::Exception&) {
        }
    }
    return 0;
}
