// Resource packs: a declared size, an entry count, an offset table, the
// entries. Entries not set are empty, so a pack can be filled sparsely.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "lang/Lang.h"

namespace content {

class Pack {
public:
    // Replaces entry `index` (0..65535).
    void set(int32_t index, lang::Bytes bytes);
    bool has(int32_t index) const { return entries_.count(index) != 0; }
    const lang::Bytes& get(int32_t index) const;
    // Entries 0 .. highest set index; the gaps are empty entries.
    int32_t entryCount() const { return entries_.empty() ? 0 : entries_.rbegin()->first + 1; }
    lang::Bytes build() const;
    // The entries of a pack as build() lays them out; raises
    // lang::IllegalArgumentException for a table that runs past the bytes.
    static Pack read(const lang::Bytes& bytes);

private:
    std::map<int32_t, lang::Bytes> entries_;
};

// The file names of the game's packs.
std::string dataPackName(int32_t pack);
std::string textPackName(int32_t language, int32_t bank);

// Writes bytes to folder/name, creating the folders.
void writeFileAtomically(const std::string& folder, const std::string& name, const lang::Bytes& bytes);

}  // namespace content
