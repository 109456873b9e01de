// Glyph descriptions of any shape: the font is made or refused with one of
// the design's errors, and a made font measures and draws a text through a
// small clip without touching memory it does not own.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/kit/BitmapFont.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto sheet = lcdui::Image::createImage(16, 16);
    static const auto target = lcdui::Image::createImage(24, 12);
    auto bytes = std::make_shared<const lang::Bytes>(data, data + size);
    try {
        kit::BitmapFont font(sheet, kit::DataInput(bytes), nullptr, 0, -1);
        const std::u16string text = u" Aa\u00E9\uFFFF";
        font.stringWidth(text);
        auto g = target->getGraphics();
        g->setClip(2, 1, 20, 10);
        for (int anchor : {0, 20, 17, 40}) font.drawString(*g, text, 3, 6, anchor);
    } catch (const lang::Exception&) {
    }
    return 0;
}
