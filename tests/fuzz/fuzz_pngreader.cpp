// Any bytes given to the host's PNG decoder end in a picture or in one of the
// design's errors; never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>

#include "host/codec/PNGReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::ByteArray in(lang::Bytes(data, data + size));
    try {
        auto image = host::PNGReader().read(in);
        if (image->pixels.size() != size_t(image->width) * size_t(image->height)) __builtin_trap();
    } catch (const lang::Exception&) {
    }
    return 0;
}
