#include "host/FileIO.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace host {

namespace {
std::mutex folderMutex;
std::string folderOverride;
}  // namespace

void replaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw lang::IOException("cannot write " + temp);
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) throw lang::IOException("cannot replace " + path);
}

std::string programFolder() {
    {
        std::lock_guard<std::mutex> lock(folderMutex);
        if (!folderOverride.empty()) return folderOverride;
    }
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

void setProgramFolderForTests(const std::string& folder) {
    std::lock_guard<std::mutex> lock(folderMutex);
    folderOverride = folder;
}

}  // namespace host
