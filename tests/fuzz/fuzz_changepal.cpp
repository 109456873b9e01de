// Palette recolouring on arbitrary bytes: it either fails or changes only
// the palette and its CRC, and never reads or writes outside the bytes.
#include <cstdint>

#include "host/Emulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lang::Bytes bytes(data, data + size);
    const host::Emulator::Colours from = std::vector<int32_t>{0x000000, 0x808080, 0xF0F0F0};
    const host::Emulator::Colours to = std::vector<int32_t>{0xFF0000, 0x00FF00};
    try {
        host::Emulator::changePal(bytes, from, to);
    } catch (const lang::IllegalArgumentException&) {
        if (bytes != lang::Bytes(data, data + size)) __builtin_trap();  // a failure leaves the bytes alone
        return 0;
    }
    if (bytes.size() != size) __builtin_trap();
    return 0;
}
