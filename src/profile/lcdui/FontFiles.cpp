/*
 * Looks for a font file under the name as given and then beside the running executable, and turns
 * a decoder exception into null so that a bad strip does not end the caller.
 */
#include "profile/lcdui/FontFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lcdui {

std::optional<lang::Bytes> readFontFile(const std::string& name) {
    std::error_code ec;
    std::filesystem::path p = name;
    if (!std::filesystem::is_regular_file(p, ec)) {
        p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / name;
        // ec is tested first: a failed read_symlink gives an empty path, which would leave only
        // the bare name.
        if (ec || !std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return lang::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<host::HostImage> decodeFontStrip(const lang::Bytes& png, std::optional<int>) {
    try {
        return host::decodeImage(png);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace lcdui
