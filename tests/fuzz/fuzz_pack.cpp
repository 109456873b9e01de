// Pack files of any content: opening and extracting never reads outside the
// pack and never allocates more than the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/kit/ToolkitCanvas.h"
#include "host/FileIO.h"

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / ("fuzz_pack." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(d);
        host::setProgramFolderForTests(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(host::programFolder(), ec);
        });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kit::ToolkitCanvas;
    {
        std::ofstream out(folder() + "/r1", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ToolkitCanvas::clearResourceCaches();
    if (!ToolkitCanvas::openPack("r1")) return 0;
    // The declared size may be shorter than the file: the count may not exist.
    const int32_t count = ToolkitCanvas::packBytes->size() >= 8 ? ToolkitCanvas::readPackInt(4) : 0;
    for (int32_t i = -1; i < 40 && i <= count; ++i) {
        try {
            lang::Bytes entry = ToolkitCanvas::packEntry(i);
            if (entry.size() > ToolkitCanvas::packBytes->size()) __builtin_trap();
        } catch (const lang::Exception&) {
        }
        try {
            ToolkitCanvas::getResource(0x10000 | (i & 0xFFFF));
        } catch (const lang::Exception&) {
        }
    }
    return 0;
}
