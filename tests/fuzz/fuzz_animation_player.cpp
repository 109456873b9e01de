// Decoded sprites of any content: playing and drawing one either works or
// raises one of the design's errors, never reads outside the array.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/kit/AnimationPlayer.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto target = lcdui::Image::createImage(32, 32);
    if (kit::ImageFactory::frameImages.empty()) kit::ImageFactory::frameImages = {lcdui::Image::createImage(3, 3), nullptr};
    std::vector<int16_t> values;
    for (size_t i = 0; i + 1 < size; i += 2) values.push_back(int16_t(data[i] << 8 | data[i + 1]));
    try {
        kit::AnimationPlayer player(std::make_shared<const std::vector<int16_t>>(std::move(values)));
        auto g = target->getGraphics();
        for (int32_t ms : {0, 17, 250, 40000}) {
            player.advance(ms);
            player.drawFrame(*g, 10, 12);
            player.drawFrameRegion(*g, -3, 5, 24, 20);
        }
        player.setFrame(0);
    } catch (const lang::Exception&) {
    }
    return 0;
}
