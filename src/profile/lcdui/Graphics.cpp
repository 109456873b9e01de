/*
 * Carries the profile's drawing calls to a Raster, adding anchor offsets, argument checks, text
 * through the current Font and the turning of a region. Colour, clip and translation are also
 * recorded here; the recorded colour tints bitmap text and is put back on the raster after
 * drawRegion has drawn its marker. context() stands in front of the raster and raises
 * NullPointerException when there is none. Copying an area and drawing single characters,
 * character arrays or substrings do nothing.
 */
#include "profile/lcdui/Graphics.h"

#include <string>

#include "host/ClassOpen.h"
#include "host/Emulator.h"
#include "profile/lcdui/Font.h"
#include "profile/lcdui/Image.h"

namespace lcdui {
namespace {

struct GraphicsTag {};
void opened() { host::classOpenedOnce<GraphicsTag>("javax.microedition.lcdui.Graphics"); }

// Largest region that transform 6 turns, in pixels.
constexpr int64_t kMaxTurnedPixels = int64_t(1) << 24;

// A null reference raises, while an image without a picture yields one shared empty HostImage, so
// callers can work with a reference in both cases. The result is not a copy, so img must stay
// alive while it is used.
const host::HostImage& pictureOf(const std::shared_ptr<Image>& img) {
    if (!img) throw lang::NullPointerException("image");
    static const host::HostImage none;
    const host::HostImage* p = img->picture();
    return p ? *p : none;
}

}  // namespace

// Leaves sg null: the font is set, but any call that reaches context() raises.
Graphics::Graphics() : currentFont(Font::getDefaultFont()) { opened(); }

Graphics::Graphics(std::shared_ptr<Raster> context) : sg(std::move(context)), currentFont(Font::getDefaultFont()) {
    opened();
}

Raster& Graphics::context() const {
    if (!sg) throw lang::NullPointerException("Graphics without a drawing context");
    return *sg;
}

// ---- Anchors ---------------------------------------------------------------------------

int Graphics::getHorizontalAnchor(int anchor, int width) {
    // Centring wins if both bits are set. A width of 15 gives -7 when centred, as the division
    // truncates toward zero, and -15 for RIGHT.
    if (anchor & HCENTER) return lang::wneg(width) / 2;
    if (anchor & RIGHT) return lang::wneg(width);
    return 0;
}

int Graphics::getVerticalAnchor(int anchor, int height) {
    // Same scheme as the horizontal offset; with neither bit set, y is the top edge.
    if (anchor & VCENTER) return lang::wneg(height) / 2;
    if (anchor & BOTTOM) return lang::wneg(height);
    return 0;
}

// ---- State --------------------------------------------------------------------------------

void Graphics::clipRect(int x, int y, int w, int h) { context().clipRect(x, y, w, h); }

void Graphics::setClip(int x, int y, int w, int h) {
    // These record the rectangle last passed to setClip; clipRect narrows the raster's clip only.
    clipX = x;
    clipY = y;
    clipWidth = w;
    clipHeight = h;
    context().setClip(x, y, w, h);
}

void Graphics::setColor(int rgb) {
    emuColorRGB = rgb;
    context().setColor(uint32_t(rgb));
}

void Graphics::setColor(int red, int green, int blue) {
    // Components 255, 128, 0 pack to 0x00FF8000. The top byte is 0, so in a font's tint cache this
    // is a different key from 0xFFFF8000 given to the one-argument form.
    emuColorRGB = (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
    if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255) {
        throw lang::IllegalArgumentException("colour component outside 0..255");
    }
    context().setColor(uint32_t(emuColorRGB));
}

void Graphics::setFont(Font* font) {
    currentFont = font;
    // The raster gets the outline font whichever font was chosen, for faces that have no glyph
    // strip. A null font is accepted here and raises only when drawString is called.
    context().setFont(Font::font());
}

void Graphics::translate(int x, int y) {
    // The raster comes first, so a missing context raises before the recorded sums change.
    context().translate(x, y);
    emuTranslateX = lang::wadd(emuTranslateX, x);
    emuTranslateY = lang::wadd(emuTranslateY, y);
}

// ---- Shapes, passed on -----------------------------------------------------------------------

void Graphics::drawArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    context().drawArc(x, y, w, h, startAngle, arcAngle);
}
void Graphics::fillArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    context().fillArc(x, y, w, h, startAngle, arcAngle);
}
void Graphics::drawLine(int x1, int y1, int x2, int y2) { context().drawLine(x1, y1, x2, y2); }
void Graphics::drawRect(int x, int y, int w, int h) { context().drawRect(x, y, w, h); }
void Graphics::fillRect(int x, int y, int w, int h) { context().fillRect(x, y, w, h); }
void Graphics::drawRoundRect(int x, int y, int w, int h, int arcWidth, int arcHeight) {
    context().drawRoundRect(x, y, w, h, arcWidth, arcHeight);
}
void Graphics::fillRoundRect(int x, int y, int w, int h, int arcWidth, int arcHeight) {
    context().fillRoundRect(x, y, w, h, arcWidth, arcHeight);
}
void Graphics::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
    context().fillTriangle(x1, y1, x2, y2, x3, y3);
}

// ---- Stubs -----------------------------------------------------------------------------------

void Graphics::copyArea(int, int, int, int, int, int, int) {}
void Graphics::drawChar(char16_t, int, int, int) {}
void Graphics::drawChars(std::u16string_view, int, int, int, int, int) {}
void Graphics::drawSubstring(std::u16string_view, int, int, int, int, int) {}

// ---- Pictures and text --------------------------------------------------------------------------

void Graphics::drawImage(const std::shared_ptr<Image>& img, int x, int y, int anchor) {
    // Must precede the getWidth and getHeight calls, because it is what rejects a null img.
    const host::HostImage& pic = pictureOf(img);
    const int xd = lang::wadd(x, getHorizontalAnchor(anchor, img->getWidth()));
    const int yd = lang::wadd(y, getVerticalAnchor(anchor, img->getHeight()));
    // An image without pixels is skipped before the context is looked up.
    if (pic.width > 0) context().drawImage(pic, xd, yd);
}

void Graphics::drawString(std::optional<std::u16string_view> str, int x, int y, int anchor) {
    if (!currentFont) throw lang::NullPointerException("Graphics without a font");
    // A null string measures 0 and is then ignored by the font. For a width of 40 at x = 100,
    // HCENTER starts the text at 80.
    const int w = currentFont->stringWidth(str);
    const int h = currentFont->getHeight();
    const int xd = lang::wadd(x, getHorizontalAnchor(anchor, w));
    const int yd = lang::wadd(y, getVerticalAnchor(anchor, h));
    currentFont->drawString(context(), str, xd, yd, emuColorRGB);
}

void Graphics::drawRGB(const std::vector<int32_t>& rgbData, int offset, int scanlength, int x, int y, int width,
                       int height, bool processAlpha) {
    Raster& g = context();
    // Multiplied in 64 bits, so a huge width and height cannot wrap round to an acceptable size.
    if (width <= 0 || height <= 0 || int64_t(width) * height > host::kMaxImagePixels) {
        throw lang::IllegalArgumentException("drawRGB size " + std::to_string(width) + "x" + std::to_string(height));
    }
    checkArrayRegion(rgbData.size(), offset, scanlength, width, height);
    // The rows are closed up because createRGBImage is given no scan length.
    std::vector<int32_t> packed(size_t(width) * size_t(height));
    for (int j = 0; j < height; ++j) {
        // With offset 4 and scanlength 10, row 2 starts at element 24. The region check above has
        // to come first, since the copy itself tests no bounds.
        const int32_t* row = rgbData.data() + (int64_t(offset) + int64_t(j) * scanlength);
        std::copy(row, row + width, packed.begin() + ptrdiff_t(j) * width);
    }
    auto img = Image::createRGBImage(packed, width, height, processAlpha);
    g.drawImage(*img->picture(), x, y);
}

void Graphics::drawRegion(const std::shared_ptr<Image>& src, int xSrc, int ySrc, int width, int height,
                          int transform, int xDest, int yDest, int anchor) {
    const host::HostImage& pic = pictureOf(src);
    Raster& g = context();
    // The anchor uses the width and height as passed, for every transform.
    const int xd = lang::wadd(xDest, getHorizontalAnchor(anchor, width));
    const int yd = lang::wadd(yDest, getVerticalAnchor(anchor, height));
    switch (transform) {
        case TRANS_NONE: return g.drawRegion(pic, xSrc, ySrc, width, height, xd, yd, false, false);
        // The last two arguments flip horizontally and vertically. A mirror image turned by 180
        // degrees equals a vertical flip alone, and a plain half turn equals both flips.
        case TRANS_MIRROR_ROT180: return g.drawRegion(pic, xSrc, ySrc, width, height, xd, yd, false, true);
        case TRANS_MIRROR: return g.drawRegion(pic, xSrc, ySrc, width, height, xd, yd, true, false);
        case TRANS_ROT180: return g.drawRegion(pic, xSrc, ySrc, width, height, xd, yd, true, true);
        case TRANS_ROT270: {
            if (width <= 0 || height <= 0) return;
            // The limit is 2^24 = 16777216 pixels: 4096 by 4096 passes, 4096 by 4097 raises.
            if (int64_t(width) * height > kMaxTurnedPixels) throw lang::IllegalArgumentException("region too large");
            // The region (transparent outside the picture), turned so that its
            // top edge becomes the left edge read bottom to top, opaque.
            std::vector<int32_t> region(size_t(width) * size_t(height));
            readRegion(pic, xSrc, ySrc, width, height, region.data(), width);
            host::HostImage turned;
            turned.width = height;
            turned.height = width;
            turned.pixels.assign(region.size(), 0u);
            bool everyPixel = true;
            for (int j = 0; j < height; ++j) {
                for (int i = 0; i < width; ++i) {
                    const uint32_t p = uint32_t(region[size_t(j) * size_t(width) + size_t(i)]);
                    if (p >> 24) {
                        // Pixel (i, j) moves to column j, row width - 1 - i. In a region 3 wide
                        // and 2 high, (2, 0) goes to index 0 and (0, 1) to 2 * 2 + 1 = 5. Any
                        // non-zero alpha becomes full; pixels with alpha 0 stay 0.
                        turned.pixels[size_t(width - 1 - i) * size_t(height) + size_t(j)] = p | 0xFF000000u;
                    } else {
                        everyPixel = false;
                    }
                }
            }
            turned.opaque = everyPixel;
            // The turned picture is height wide and width high but is drawn into a width by height
            // box, so a region that is not square is also scaled: 20 by 10 turns into 10 by 20 and
            // is then fitted to 20 by 10.
            return g.drawScaled(turned, 0, 0, height, width, xd, yd, width, height);
        }
        default:
            g.drawRegion(pic, xSrc, ySrc, width, height, xd, yd, false, false);
            g.setColor(0xFFFF0000u);
            g.drawRect(xd, yd, lang::wsub(width, 1), lang::wsub(height, 1));
            // Puts the recorded colour back, or later shapes would come out red.
            g.setColor(uint32_t(emuColorRGB));
            host::Emulator::println("Graphics.drawRegion(transformation not emulated: " + std::to_string(transform) +
                                    ")");
    }
}

}  // namespace lcdui
