#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lcdui {

class Graphics;

// A profile image. Mutable images own an ARGB raster (0xAARRGGBB, not
// premultiplied) that a Graphics draws into.
class Image : public std::enable_shared_from_this<Image> {
public:
    // A mutable image of w x h, filled with white.
    static std::shared_ptr<Image> createImage(int width, int height);
    // An immutable image decoded from PNG bytes data[offset, offset + length);
    // null when they do not decode.
    static std::shared_ptr<Image> createImage(const std::vector<uint8_t>& data, int offset, int length);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isMutable() const { return mutable_; }
    std::shared_ptr<Graphics> getGraphics();

    uint32_t* pixels() { return pixels_.data(); }
    const uint32_t* pixels() const { return pixels_.data(); }

private:
    Image(int width, int height, bool isMutable);

    int width_;
    int height_;
    bool mutable_;
    std::vector<uint32_t> pixels_;
};

}  // namespace lcdui
