#pragma once

#include <cstdint>
#include <memory>

namespace lcdui {

class Image;

// The drawing context of a mutable image.
class Graphics {
public:
    explicit Graphics(std::shared_ptr<Image> target);

    void setColor(int rgb) { color_ = 0xFF000000u | uint32_t(rgb); }
    int getColor() const { return int(color_ & 0xFFFFFF); }
    void fillRect(int x, int y, int width, int height);

private:
    std::shared_ptr<Image> target_;
    uint32_t color_ = 0xFF000000u;
};

}  // namespace lcdui
