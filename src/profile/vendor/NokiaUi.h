// com.nokia.mid.ui: a full canvas like the profile's, and direct graphics,
// device control and image helpers that do nothing but log.
#pragma once

#include <memory>
#include <vector>

#include "lang/Lang.h"
#include "profile/lcdui/Canvas.h"

namespace lcdui {
// Declarations are enough here, because the signatures below use these types only through
// pointers, references and shared_ptr.
class Command;
class CommandListener;
class Graphics;
class Image;
}  // namespace lcdui

namespace vendor::nokia::ui {

// Both command operations override virtual ones, so a call made through a Canvas pointer or
// reference throws too.
class FullCanvas : public lcdui::Canvas {
public:
    // All codes are negative, so none can equal a key code that is a character's Unicode value.
    static constexpr int KEY_UP_ARROW = -1, KEY_DOWN_ARROW = -2, KEY_LEFT_ARROW = -3, KEY_RIGHT_ARROW = -4;
    static constexpr int KEY_SOFTKEY3 = -5, KEY_SOFTKEY1 = -6, KEY_SOFTKEY2 = -7, KEY_SEND = -10, KEY_END = -11;

    // A full canvas takes no commands: both raise IllegalStateException.
    void addCommand(lcdui::Command* cmd) override;
    void setCommandListener(lcdui::CommandListener* listener) override;

protected:
    // Protected, since the class is meant to be derived from; constructing a subclass reports this
    // class as opened to the host.
    FullCanvas();
};

class DirectGraphics {
public:
    // Each flip is a single bit above the largest angle (8192 is bit 13, 16384 is bit 14, the
    // angles end at 270). One manipulation value can therefore carry flips and a rotation:
    // FLIP_HORIZONTAL with ROTATE_90 is 8192 + 90 = 8282, and both parts can be separated again.
    static constexpr int FLIP_HORIZONTAL = 8192, FLIP_VERTICAL = 16384;
    static constexpr int ROTATE_90 = 90, ROTATE_180 = 180, ROTATE_270 = 270;
    // For the colour formats the value spells the bits of each channel, and the sum fits the
    // element type in the name: 332 is 3 + 3 + 2 = 8 bits in a byte, 565 is 16 bits in a short,
    // 8888 is 32 bits in an int. The vertical gray format differs from the plain one only by its
    // sign.
    static constexpr int TYPE_BYTE_1_GRAY = 1, TYPE_BYTE_1_GRAY_VERTICAL = -1, TYPE_BYTE_2_GRAY = 2;
    static constexpr int TYPE_BYTE_4_GRAY = 4, TYPE_BYTE_8_GRAY = 8, TYPE_BYTE_332_RGB = 332;
    static constexpr int TYPE_USHORT_4444_ARGB = 4444, TYPE_USHORT_444_RGB = 444, TYPE_USHORT_555_RGB = 555;
    static constexpr int TYPE_USHORT_1555_ARGB = 1555, TYPE_USHORT_565_RGB = 565;
    static constexpr int TYPE_INT_888_RGB = 888, TYPE_INT_8888_ARGB = 8888;

    virtual ~DirectGraphics() = default;
    virtual void drawImage(const std::shared_ptr<lcdui::Image>& img, int x, int y, int anchor, int manipulation) = 0;
    // The element type of the pixel vector picks the overload. The byte form takes a second vector
    // as its transparency mask, where the two wider forms take a flag.
    virtual void drawPixels(const std::vector<int8_t>& pixels, const std::vector<int8_t>& transparencyMask,
                            int offset, int scanlength, int x, int y, int width, int height, int manipulation,
                            int format) = 0;
    virtual void drawPixels(const std::vector<int32_t>& pixels, bool transparency, int offset, int scanlength,
                            int x, int y, int width, int height, int manipulation, int format) = 0;
    virtual void drawPixels(const std::vector<int16_t>& pixels, bool transparency, int offset, int scanlength,
                            int x, int y, int width, int height, int manipulation, int format) = 0;
    virtual void drawPolygon(const std::vector<int>& xPoints, int xOffset, const std::vector<int>& yPoints,
                             int yOffset, int nPoints, int argbColor) = 0;
    virtual void drawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) = 0;
    virtual void fillPolygon(const std::vector<int>& xPoints, int xOffset, const std::vector<int>& yPoints,
                             int yOffset, int nPoints, int argbColor) = 0;
    virtual void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) = 0;
    virtual int getAlphaComponent() = 0;
    virtual int getNativePixelFormat() = 0;
    // The vectors are not const because the interface returns the pixels through them.
    virtual void getPixels(std::vector<int8_t>& pixels, std::vector<int8_t>& transparencyMask, int offset,
                           int scanlength, int x, int y, int width, int height, int format) = 0;
    virtual void getPixels(std::vector<int32_t>& pixels, int offset, int scanlength, int x, int y, int width,
                           int height, int format) = 0;
    virtual void getPixels(std::vector<int16_t>& pixels, int offset, int scanlength, int x, int y, int width,
                           int height, int format) = 0;
    virtual void setARGBColor(int argbColor) = 0;
};

// Draws nothing and copies nothing; each operation writes its name to the
// debug log.
class DirectGraphicsImpl : public DirectGraphics {
public:
    DirectGraphicsImpl();
    void drawImage(const std::shared_ptr<lcdui::Image>&, int, int, int, int) override;
    void drawPixels(const std::vector<int8_t>&, const std::vector<int8_t>&, int, int, int, int, int, int, int,
                    int) override;
    void drawPixels(const std::vector<int32_t>&, bool, int, int, int, int, int, int, int, int) override;
    void drawPixels(const std::vector<int16_t>&, bool, int, int, int, int, int, int, int, int) override;
    void drawPolygon(const std::vector<int>&, int, const std::vector<int>&, int, int, int) override;
    void drawTriangle(int, int, int, int, int, int, int) override;
    void fillPolygon(const std::vector<int>&, int, const std::vector<int>&, int, int, int) override;
    void fillTriangle(int, int, int, int, int, int, int) override;
    // Answers 0 whatever setARGBColor() was given, and unlike the other operations leaves no line
    // in the log.
    int getAlphaComponent() override { return 0; }
    // Answers 0, which equals none of the TYPE_ constants, so a caller that switches on the format
    // needs a default branch.
    int getNativePixelFormat() override;
    // All three overloads leave the vectors as they came in, so the caller goes on to read its own
    // earlier contents.
    void getPixels(std::vector<int8_t>&, std::vector<int8_t>&, int, int, int, int, int, int, int) override;
    void getPixels(std::vector<int32_t>&, int, int, int, int, int, int, int) override;
    void getPixels(std::vector<int16_t>&, int, int, int, int, int, int, int) override;
    void setARGBColor(int) override;
};

// Images and graphics contexts differ in what a caller must expect: both createImage() overloads
// give null, while getDirectGraphics() gives a usable object that can be called at once.
class DirectUtils {
public:
    // Null: the host makes no images this way.
    static std::shared_ptr<lcdui::Image> createImage(int width, int height, int argb);
    // The range is not compared with the size of data, so a bad offset or length gives the same
    // null as a good one.
    static std::shared_ptr<lcdui::Image> createImage(const lang::Bytes& data, int offset, int length);
    // A new context, not tied to g.
    static std::shared_ptr<DirectGraphics> getDirectGraphics(lcdui::Graphics& g);
};

// The arguments go nowhere and no state is kept, so start and stop calls need no pairing or order.
class DeviceControl {
public:
    static void flashLights(int64_t duration);
    static void setLights(int num, int level);
    static void startVibra(int frequency, int64_t duration);
    static void stopVibra();
};

}  // namespace vendor::nokia::ui
