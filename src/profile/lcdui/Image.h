// The profile's picture: either a decoded, immutable picture (`image`) or an
// ARGB buffer (`buffImage`) with the Graphics that draws into it. Pixels are
// 0xAARRGGBB, not premultiplied, so a pixel of alpha 0 keeps its colour.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/codec/HostImage.h"
#include "lang/Lang.h"

namespace lcdui {

class Graphics;

class Image {
public:
    // PNG bytes data[offset, offset + length) to an immutable image: through
    // the host's own decoder in the browser edition (an empty image when it
    // fails), through the platform decoder otherwise (null when it fails).
    // IndexOutOfBoundsException when the range lies outside data.
    static std::shared_ptr<Image> internalCreateImage(const lang::Bytes& data, int offset, int length);
    static std::shared_ptr<Image> createImage(const lang::Bytes& data, int offset, int length);
    // A mutable image of transparent black pixels. IllegalArgumentException
    // for a size of 0 or less or over host::kMaxImagePixels.
    static std::shared_ptr<Image> createImage(int width, int height);
    // As createImage(width, height), filled row by row from rgb (made opaque
    // unless processAlpha) and marked opaque when every pixel is.
    // IndexOutOfBoundsException when rgb is shorter than width x height.
    static std::shared_ptr<Image> createRGBImage(const std::vector<int32_t>& rgb, int width, int height,
                                                 bool processAlpha);
    // The resource "/" + path of the program's folder; lang::IOException when
    // it cannot be read.
    static std::shared_ptr<Image> createImage(const std::string& name);
    static std::shared_ptr<Image> createImage(std::istream& stream);
    static std::shared_ptr<Image> createImage(const std::shared_ptr<Image>& source);
    static std::shared_ptr<Image> createImage(const std::shared_ptr<Image>& source, int x, int y, int width,
                                              int height, int transform);
    // Starts decoding on another thread and returns at once; the picture is
    // added to the class-level tracker. Its size reads -1 until it is decoded
    // (and stays -1 when decoding fails).
    static std::shared_ptr<Image> createImageNotBlocking(const lang::Bytes& data, int offset, int length);
    // Waits until every picture of createImageNotBlocking is decoded or failed.
    static void waitForImages();
    // Tests only: runs on the decoding thread of createImageNotBlocking before
    // each picture is decoded (none: no hook).
    static void setDecodeHookForTests(std::function<void()> hook);
    // The bytes of the resource "/" + path, or none.
    static std::optional<lang::Bytes> _loadFile_(const std::string& name);

    Image();
    ~Image();

    // The image's own Graphics, rebound to a fresh context, for a buffered
    // image; the back buffer's Graphics (null before it exists) otherwise.
    std::shared_ptr<Graphics> getGraphics();
    int getWidth() const;
    int getHeight() const;
    // IllegalArgumentException for a region outside a buffered image or over
    // host::kMaxImagePixels; IndexOutOfBoundsException when rgbData cannot
    // hold it. Outside a decoded picture pixels read 0.
    void getRGB(std::vector<int32_t>& rgbData, int offset, int scanlength, int x, int y, int width,
                int height) const;
    bool isMutable() const;

    // The picture that drawing reads: `image`, else `buffImage`, else none.
    const host::HostImage* picture() const;
    bool hasBuffer() const { return bool(buffImage); }
    // The decoded picture (`image`): null for a buffered image, a failed
    // decoding, and one of createImageNotBlocking still being decoded.
    std::shared_ptr<host::HostImage> hostImage() const {
        decoded();
        return image;
    }
    // The ARGB pixels of the picture, row by row (what the Graphics of a
    // buffered image draws into); null without a picture.
    const uint32_t* pixels() const {
        const host::HostImage* p = picture();
        return p ? p->pixels.data() : nullptr;
    }
    // The same pixels to write into: the picture is no longer taken to be
    // opaque.
    uint32_t* writablePixels() {
        auto* p = const_cast<host::HostImage*>(picture());
        if (!p) return nullptr;
        p->opaque = false;
        return p->pixels.data();
    }

private:
    struct Pending;
    static std::shared_ptr<Image> buffered(int width, int height);
    const host::HostImage* decoded() const;

    mutable std::shared_ptr<host::HostImage> image;
    std::shared_ptr<host::HostImage> buffImage;
    std::shared_ptr<Graphics> graphics;
    // A picture of createImageNotBlocking still being decoded.
    mutable std::shared_ptr<Pending> pending;
};

// Bounds of a w x h region written to or read from an int array at offset
// with scan length `scan`: IndexOutOfBoundsException unless every row lies
// inside [0, size).
void checkArrayRegion(size_t size, int offset, int scan, int w, int h);

}  // namespace lcdui
