// The content library's pixel font for the game's tests: the same glyphs on
// every machine, so goldens that show text stay exact. Metrics are the
// content::PIXEL_FONT_* constants (a text of n characters is 6n pixels wide,
// 9 high with 7 above the baseline).
#pragma once

#include <cstdint>

#include "content/ContentSet.h"
#include "content/Pack.h"
#include "game/kit/BitmapFont.h"

namespace testsupport {

// The glyph sheet (PNG) at sheetId and its description at descriptionId, as
// the game's loader reads a font from its packs.
void putTestFont(content::ContentSet& set, int32_t sheetId, int32_t descriptionId, uint32_t colour = 0x000000);
// The same into one pack, at entries sheetIndex and descriptionIndex.
void putTestFont(content::Pack& pack, int32_t sheetIndex, int32_t descriptionIndex, uint32_t colour = 0x000000);

// The font read straight into the kit's reader, without packs. Glyphs drawn
// in colour (0xRRGGBB).
kit::BitmapFont testFont(uint32_t colour = 0x000000);

}  // namespace testsupport
