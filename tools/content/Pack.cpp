/*
 * Builds a pack's bytes from a sparse map of entries and splits such bytes up again. build() walks
 * the indices from 0 to the highest one set and writes size, count, offset table and bodies, while
 * read() cuts entries out between neighbouring offsets and hands each to set(). Both rely on the
 * same layout, so a change to one must be made in the other.
 */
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
    // Offsets count from the pack's first byte, past the 8-byte header and 4 bytes per table row.
    // With 3 bytes in entry 0 and 5 in entry 2 the table reads 20, 23, 23 and the size is 28. The
    // sum is 64-bit and only grows, so the one range check after the loop also covers the offsets
    // already narrowed.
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

Pack Pack::read(const lang::Bytes& bytes) {
    const auto be32 = [&](size_t at) {
        if (at + 4 > bytes.size()) throw lang::IllegalArgumentException("pack table past its end");
        return size_t(lang::readU32BE(&bytes[at]));
    };
    Pack pack;
    const size_t n = be32(4);
    for (size_t i = 0; i < n; ++i) {
        const size_t from = be32(8 + 4 * i), to = i + 1 < n ? be32(8 + 4 * (i + 1)) : bytes.size();
        if (from > to || to > bytes.size()) throw lang::IllegalArgumentException("pack entry past its end");
        // A gap comes back as a set but empty entry, so has() answers true for it after a read.
        pack.set(int32_t(i), lang::Bytes(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(to)));
    }
    return pack;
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
