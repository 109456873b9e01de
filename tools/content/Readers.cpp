/*
 * Decodes texts, configuration records, font descriptions and command tables into plain values for
 * the sample check. Apart from the lookup of a text's pack, each reader is one forward pass over a
 * DataInput, so the order of the read calls is the format itself.
 */
#include "content/Readers.h"

#include "content/Pack.h"
#include "game/kit/ToolkitCanvas.h"

namespace content {

lang::String16 readText(int32_t language, int32_t textId) {
    using kit::ToolkitCanvas;
    // The upper 16 bits of a text id choose the bank and the lower 16 the entry: id 0x00053 in
    // language 1 is entry 83 of pack "l1_0".
    const std::string name = textPackName(language, int32_t(uint32_t(textId) >> 16));
    if (!ToolkitCanvas::openPack(name)) throw lang::IOException("no text pack " + name);
    auto entry = std::make_shared<const lang::Bytes>(ToolkitCanvas::packEntry(textId & 0xFFFF));
    return kit::DataInput(entry).readUTF();
}

std::map<int32_t, lang::String16> readConfigRecords(const lang::Bytes& p) {
    std::map<int32_t, lang::String16> slots;
    kit::DataInput in(std::make_shared<const lang::Bytes>(p));
    // A -1 in place of a slot number ends the records. A slot that appears twice keeps its later
    // text.
    for (int32_t slot = in.read(); slot != -1; slot = in.read()) {
        if (slot < 1 || slot > 21) throw lang::IOException("configuration slot " + std::to_string(slot));
        slots[slot] = in.readUTF();
    }
    return slots;
}

FontDescription readFontDescription(kit::DataInput in) {
    FontDescription d;
    const int32_t n = in.readShort();
    if (n < 0) throw lang::IOException("negative glyph count");
    d.spacing = in.readByte();
    d.ascent = in.readByte();
    d.descent = in.readByte();
    int32_t remaining = n;
    // Glyphs come in runs of consecutive characters: a run of 3 starting at 'A' describes A, B and
    // C, with only the metrics stored per glyph.
    while (remaining > 0) {
        const int32_t run = in.readUnsignedByte();
        const uint16_t first = in.readChar();
        // Refusing an overlong run keeps the count from passing below zero, so the loop ends with
        // exactly n glyphs.
        if (run > remaining) throw lang::IOException("a run longer than the glyphs left");
        for (int32_t j = 0; j < run; ++j) {
            GlyphRecord g;
            g.character = uint16_t(first + j);
            g.x = in.readUnsignedByte();
            g.y = in.readShort();
            g.width = in.readByte();
            g.height = in.readByte();
            g.top = in.readByte();
            d.glyphs.push_back(g);
        }
        remaining -= run;
    }
    if (in.available() != 0) throw lang::IOException("bytes after the last glyph");
    return d;
}

std::vector<CommandEntry> readCommandTable(const lang::Bytes& table) {
    std::vector<CommandEntry> out;
    kit::DataInput in(std::make_shared<const lang::Bytes>(table));
    const int32_t n = in.readByte();
    // A count of zero or less yields an empty table, which the sample check rejects.
    for (int32_t k = 0; k < n; ++k) {
        CommandEntry e;
        e.command = in.readByte();
        e.labelTextId = in.readInt();
        e.iconImageId = in.readInt();
        e.kind = in.readByte();
        out.push_back(e);
    }
    return out;
}

}  // namespace content
