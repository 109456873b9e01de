#include "profile/lcdui/Graphics.h"

#include <algorithm>

#include "profile/lcdui/Image.h"

namespace lcdui {

Graphics::Graphics(std::shared_ptr<Image> target) : target_(std::move(target)) {}

void Graphics::fillRect(int x, int y, int width, int height) {
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(int64_t(x) + width, target_->getWidth());
    int64_t y1 = std::min<int64_t>(int64_t(y) + height, target_->getHeight());
    for (int64_t yy = y0; yy < y1; ++yy) {
        std::fill(target_->pixels() + yy * target_->getWidth() + x0,
                  target_->pixels() + yy * target_->getWidth() + x1, color_);
    }
}

}  // namespace lcdui
