// The profile's drawing context: a thin layer over a Raster (`sg`) that adds
// anchors, the profile's bitmap text, region transforms and ARGB arrays, and
// keeps its own record of colour, clip and translation for the getters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "profile/lcdui/Raster.h"

namespace lcdui {

class Font;
class Image;

class Graphics {
public:
    static constexpr int HCENTER = 1;
    static constexpr int VCENTER = 2;
    static constexpr int LEFT = 4;
    static constexpr int RIGHT = 8;
    static constexpr int TOP = 16;
    static constexpr int BOTTOM = 32;
    static constexpr int BASELINE = 64;
    static constexpr int SOLID = 0;
    static constexpr int DOTTED = 1;

    // Region transforms (the numbers of Sprite).
    static constexpr int TRANS_NONE = 0;
    static constexpr int TRANS_MIRROR_ROT180 = 1;
    static constexpr int TRANS_MIRROR = 2;
    static constexpr int TRANS_ROT180 = 3;
    static constexpr int TRANS_MIRROR_ROT270 = 4;
    static constexpr int TRANS_ROT90 = 5;
    static constexpr int TRANS_ROT270 = 6;
    static constexpr int TRANS_MIRROR_ROT90 = 7;

    // No context: every operation that reaches it raises NullPointerException
    // until setGraphics gives one.
    Graphics();
    explicit Graphics(std::shared_ptr<Raster> context);

    void clipRect(int x, int y, int w, int h);
    void copyArea(int xSrc, int ySrc, int w, int h, int xDest, int yDest, int anchor);
    void drawArc(int x, int y, int w, int h, int startAngle, int arcAngle);
    void drawChar(char16_t ch, int x, int y, int anchor);
    void drawChars(std::u16string_view data, int offset, int length, int x, int y, int anchor);
    void drawImage(const std::shared_ptr<Image>& img, int x, int y, int anchor);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawRGB(const std::vector<int32_t>& rgbData, int offset, int scanlength, int x, int y, int width,
                 int height, bool processAlpha);
    void drawRect(int x, int y, int w, int h);
    void drawRegion(const std::shared_ptr<Image>& src, int xSrc, int ySrc, int width, int height, int transform,
                    int xDest, int yDest, int anchor);
    void drawRoundRect(int x, int y, int w, int h, int arcWidth, int arcHeight);
    // A none text (nullopt) draws nothing.
    void drawString(std::optional<std::u16string_view> str, int x, int y, int anchor);
    void drawSubstring(std::u16string_view str, int offset, int len, int x, int y, int anchor);
    void fillArc(int x, int y, int w, int h, int startAngle, int arcAngle);
    void fillRect(int x, int y, int w, int h);
    void fillRoundRect(int x, int y, int w, int h, int arcWidth, int arcHeight);
    void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3);
    int getBlueComponent() const { return 0; }
    int getClipHeight() const { return clipHeight; }
    int getClipWidth() const { return clipWidth; }
    int getClipX() const { return clipX; }
    int getClipY() const { return clipY; }
    int getColor() const { return emuColorRGB; }
    int getDisplayColor(int) const { return 0; }
    Font* getFont() const { return currentFont; }
    const std::shared_ptr<Raster>& getGraphics() const { return sg; }
    int getGrayScale() const { return 0; }
    int getGreenComponent() const { return 0; }
    static int getHorizontalAnchor(int anchor, int width);
    int getRedComponent() const { return 0; }
    int getStrokeStyle() const { return SOLID; }
    int getTranslateX() const { return emuTranslateX; }
    int getTranslateY() const { return emuTranslateY; }
    static int getVerticalAnchor(int anchor, int height);
    void setClip(int x, int y, int w, int h);
    void setColor(int rgb);
    // IllegalArgumentException when a component lies outside 0..255; the
    // stored colour has taken the masked value by then.
    void setColor(int red, int green, int blue);
    void setFont(Font* font);
    void setGraphics(std::shared_ptr<Raster> context) { sg = std::move(context); }
    void setGrayScale(int) {}
    void setStrokeStyle(int) {}
    void translate(int x, int y);

private:
    Raster& context() const;

    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    int emuColorRGB = 0;
    int emuTranslateX = 0, emuTranslateY = 0;
    std::shared_ptr<Raster> sg;
    Font* currentFont = nullptr;
};

}  // namespace lcdui
