#include "profile/lcdui/Image.h"

#include <string>

#include "host/Emulator.h"
#include "profile/lcdui/Graphics.h"

namespace lcdui {

Image::Image(int width, int height, bool isMutable)
    : width_(width), height_(height), mutable_(isMutable),
      pixels_(size_t(width) * size_t(height), 0xFFFFFFFFu) {}

std::shared_ptr<Image> Image::createImage(int width, int height) {
    host::Emulator::println("createImage(" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return std::shared_ptr<Image>(new Image(width, height, true));
}

std::shared_ptr<Graphics> Image::getGraphics() {
    return std::make_shared<Graphics>(shared_from_this());
}

}  // namespace lcdui
