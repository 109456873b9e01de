/*
 * Asks the content library for its pixel font in one colour and passes on the two byte blobs it
 * gets, the sheet and the description: to a content set, to one pack, or straight into a
 * BitmapFont.
 */
#include "TestFont.h"

#include <memory>
#include <utility>

#include "content/Fonts.h"
#include "profile/lcdui/Image.h"

namespace testsupport {

void putTestFont(content::ContentSet& set, int32_t sheetId, int32_t descriptionId, uint32_t colour) {
    content::GameFont font = content::pixelFont(colour);
    set.put(sheetId, std::move(font.sheetPng));
    set.put(descriptionId, std::move(font.description));
}

void putTestFont(content::Pack& pack, int32_t sheetIndex, int32_t descriptionIndex, uint32_t colour) {
    content::GameFont font = content::pixelFont(colour);
    pack.set(sheetIndex, std::move(font.sheetPng));
    pack.set(descriptionIndex, std::move(font.description));
}

kit::BitmapFont testFont(uint32_t colour) {
    content::GameFont font = content::pixelFont(colour);
    auto sheet = lcdui::Image::createImage(font.sheetPng, 0, int(font.sheetPng.size()));
    // A sheet that gives no image stops the test here, before a font is built on a null pointer.
    if (!sheet) throw lang::IOException("the test font's sheet does not decode");
    // The bytes move into shared ownership because the local font goes when this function returns.
    kit::DataInput description(std::make_shared<const lang::Bytes>(std::move(font.description)));
    return kit::BitmapFont(std::move(sheet), std::move(description), nullptr, 0, -1);
}

}  // namespace testsupport
