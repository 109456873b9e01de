/*
 * Builds each block in a local ByteWriter, checking slots, counts and command bytes against their
 * ranges before they are narrowed.
 */
#include "content/Texts.h"

#include "content/ByteWriter.h"

namespace content {

lang::Bytes textEntry(const lang::String16& text) {
    ByteWriter w;
    w.utf(text);
    return w.take();
}

lang::Bytes textEntry(const std::string& utf8) { return textEntry(lang::toUtf16(utf8)); }

lang::Bytes configRecords(const std::vector<std::pair<int32_t, std::string>>& slots) {
    ByteWriter w;
    // Records keep the caller's order, repeated slots included, with no count or terminator.
    for (const auto& [slot, text] : slots) {
        requireRange(slot, 1, 21, "configuration slot");
        w.u8(slot).utf(text);
    }
    return w.take();
}

lang::Bytes commandTable(const std::vector<Command>& commands) {
    // The count goes out as one signed byte, where 128 would wrap to -128.
    requireRange(int64_t(commands.size()), 0, 127, "command count");
    ByteWriter w;
    w.s8(int32_t(commands.size()));
    for (const Command& c : commands) {
        requireRange(c.command, -128, 127, "command number");
        requireRange(c.kind, -128, 127, "command kind");
        // 1 + 4 + 4 + 1 = 10 bytes.
        w.s8(c.command).s32(c.labelTextId).s32(c.iconImageId).s8(c.kind);
    }
    return w.take();
}

}  // namespace content
