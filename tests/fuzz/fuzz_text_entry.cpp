// Text entries of any content: the decoder reads only the bytes its count
// covers, and whatever it gives back fits in them.
#include <cstddef>
#include <cstdint>

#include "game/kit/ToolkitCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const lang::Bytes entry(data, data + size);
    std::optional<lang::String16> text = kit::ToolkitCanvas::decodeText(entry);
    if (!text) return 0;
    if (size < 2) __builtin_trap();
    const size_t count = size_t(data[0]) << 8 | data[1];
    // Every 16-bit unit takes one to three bytes of the count.
    if (count + 2 > size || text->size() > count || 3 * text->size() < count) __builtin_trap();
    // Bytes after the count change nothing.
    lang::Bytes cut(data, data + 2 + count);
    if (kit::ToolkitCanvas::decodeText(cut) != text) __builtin_trap();
    return 0;
}
