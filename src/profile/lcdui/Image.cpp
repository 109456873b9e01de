#include "profile/lcdui/Image.h"

#include <string>

#include "host/Emulator.h"
#include "host/HostImage.h"
#include "profile/lcdui/Graphics.h"

namespace lcdui {

Image::Image(int width, int height, bool isMutable)
    : width_(width), height_(height), mutable_(isMutable),
      pixels_(size_t(width) * size_t(height), 0xFFFFFFFFu) {}

std::shared_ptr<Image> Image::createImage(int width, int height) {
    host::Emulator::println("createImage(" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return std::shared_ptr<Image>(new Image(width, height, true));
}

std::shared_ptr<Image> Image::createImage(const std::vector<uint8_t>& data, int offset, int length) {
    host::Emulator::println("Image.createImage(byte[], offset, length)");
    std::shared_ptr<Image> result;
    if (offset >= 0 && length >= 0 && size_t(offset) + size_t(length) <= data.size()) {
        try {
            auto decoded = host::decodeImage(lang::Bytes(data.begin() + offset, data.begin() + offset + length));
            if (decoded && decoded->width > 0 && decoded->height > 0) {
                result = std::shared_ptr<Image>(new Image(decoded->width, decoded->height, false));
                result->pixels_ = std::move(decoded->pixels);
            }
        } catch (const lang::Exception&) {
        }
    }
    if (!result) host::Emulator::println("--- Image is null!!!");
    return result;
}

std::shared_ptr<Graphics> Image::getGraphics() {
    return std::make_shared<Graphics>(shared_from_this());
}

}  // namespace lcdui
