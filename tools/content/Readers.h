// Read-back of the formats whose game readers belong to other parts of the
// kit, over the toolkit's own pack readers. Each raises lang::Exception
// when the bytes do not follow the format.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/kit/DataInput.h"
#include "lang/Lang.h"

namespace content {

// The text of entry textId of language `language`, through the open pack.
lang::String16 readText(int32_t language, int32_t textId);
// The records of "p" in the program folder: slot -> text, as start-up reads them.
std::map<int32_t, lang::String16> readConfigRecords(const lang::Bytes& p);

struct GlyphRecord {
    uint16_t character;
    int32_t x, y, width, height, top;
};
struct FontDescription {
    int32_t spacing, ascent, descent;
    std::vector<GlyphRecord> glyphs;  // in reading order
};
FontDescription readFontDescription(kit::DataInput in);

struct CommandEntry {
    int32_t command, labelTextId, iconImageId, kind;
};
std::vector<CommandEntry> readCommandTable(const lang::Bytes& table);

}  // namespace content
