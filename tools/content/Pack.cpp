#include "content/Pack.h"

#include <filesystem>

#include "content/ByteWriter.h"
#include "host/FileIO.h"

namespace content {

void Pack::set(int32_t index, lang::Bytes bytes) {
    requireRange(index, 0, 0xFFFF, "pack entry index");
    entries_.insert_or_assign(index, std::move(bytes));
}

const lang::Bytes& Pack::get(int32_t index) const {
    auto it = entries_.find(index);
    if (it == entries_.end()) throw lang::IllegalArgumentException("no entry " + std::to_string(index));
    return it->second;
}

lang::Bytes Pack::build() const {
    const int32_t count = entryCount();
    int64_t offset = 8 + 4 * int64_t(count);
    ByteWriter table;
    lang::Bytes body;
    for (int32_t i = 0; i < count; ++i) {
        table.s32(int32_t(offset));
        auto it = entries_.find(i);
        if (it != entries_.end()) {
            body.insert(body.end(), it->second.begin(), it->second.end());
            offset += int64_t(it->second.size());
        }
    }
    requireRange(offset, 0, INT32_MAX, "pack size");
    ByteWriter out;
    out.s32(int32_t(offset)).s32(count).bytes(table.data()).bytes(body);
    return out.take();
}

std::string dataPackName(int32_t pack) { return "r" + std::to_string(pack); }

std::string textPackName(int32_t language, int32_t bank) {
    return "l" + std::to_string(language) + "_" + std::to_string(bank);
}

void writeFileAtomically(const std::string& folder, const std::string& name, const lang::Bytes& bytes) {
    std::filesystem::path target = std::filesystem::path(folder) / name;
    std::filesystem::create_directories(target.parent_path());
    host::replaceFile(target.string(), bytes);
}

}  // namespace content
