// The progress record (record 1 of the record store "frothRs"): three
// big-endian ints (flags, endless best, ending seen) and four per level
// slot (completion mark, best score, best chain, best time), 1452 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "lang/Lang.h"

namespace content {

struct ProgressRecord {
    static constexpr int32_t SLOTS = 90;
    static constexpr size_t BYTES = 12 + 16 * SLOTS;

    int32_t progressFlags = 0;
    int32_t endlessBestScore = 0;
    // Stored as written: the game reads only 1 as seen.
    int32_t endingSeen = 0;
    // Per slot (world * 10 + level): mark, best score, best chain, best
    // time (-1 none). A fresh progress has {0, 0, 0, -1} everywhere.
    std::array<std::array<int32_t, 4>, SLOTS> slots = freshSlots();

    static std::array<std::array<int32_t, 4>, SLOTS> freshSlots();
};

lang::Bytes progressRecord(const ProgressRecord& record);
// Reads a record back; lang::IllegalArgumentException for one shorter than
// ProgressRecord::BYTES.
ProgressRecord readProgressRecord(const lang::Bytes& bytes);

// Writes bytes as record 1 of the store "frothRs" in the working folder,
// through the profile's record store (a test changes into a temporary
// folder first).
void storeProgress(const lang::Bytes& bytes);
// Record 1 of "frothRs" in the working folder, or none.
std::optional<lang::Bytes> storedProgress();
// The number of records the store holds.
int32_t storedProgressRecords();

}  // namespace content
