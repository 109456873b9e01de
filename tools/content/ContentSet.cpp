/*
 * Collects packs and loose files in two maps keyed by name, where the high half of an id chooses
 * the pack and the low half the entry, and writes the packs first, then the files.
 */
#include "content/ContentSet.h"

#include "content/Texts.h"

namespace content {

void ContentSet::put(int32_t resourceId, lang::Bytes bytes) {
    if (resourceId == -1) throw lang::IllegalArgumentException("-1 names no resource");
    // The unsigned shift keeps negative ids usable: 0xFFFE0005 goes to entry 5 of pack 65534.
    // operator[] creates the pack on its first entry.
    packs_[dataPackName(int32_t(uint32_t(resourceId) >> 16))].set(resourceId & 0xFFFF, std::move(bytes));
}

void ContentSet::putText(int32_t language, int32_t id, const std::string& utf8) {
    // Refuses every negative id, not just the two named.
    if (id < 0) throw lang::IllegalArgumentException("text ids -1 and -2 are not stored");
    packs_[textPackName(language, int32_t(uint32_t(id) >> 16))].set(id & 0xFFFF, textEntry(utf8));
}

void ContentSet::putFile(const std::string& path, lang::Bytes bytes) { files_[path] = std::move(bytes); }

bool ContentSet::hasResource(int32_t resourceId) const {
    auto it = packs_.find(dataPackName(int32_t(uint32_t(resourceId) >> 16)));
    return it != packs_.end() && it->second.has(resourceId & 0xFFFF);
}

const lang::Bytes& ContentSet::resource(int32_t resourceId) const {
    auto it = packs_.find(dataPackName(int32_t(uint32_t(resourceId) >> 16)));
    if (it == packs_.end()) throw lang::IllegalArgumentException("no pack for resource " + std::to_string(resourceId));
    return it->second.get(resourceId & 0xFFFF);
}

void ContentSet::writeTo(const std::string& folder) const {
    for (const auto& [name, pack] : packs_) writeFileAtomically(folder, name, pack.build());
    for (const auto& [path, bytes] : files_) writeFileAtomically(folder, path, bytes);
}

}  // namespace content
