/*
 * Builds damaged copies of a store file in memory, with offsets worked out from the one-record
 * layout so that each cut lands in a chosen field.
 */
#include "StoreDamage.h"

#include <algorithm>
#include <random>

namespace testsupport {

std::string damaged(const std::string& file, const StoreDamage& damage) {
    switch (damage.kind) {
        case StoreDamage::ZeroFilled: return std::string(file.size(), '\0');
        case StoreDamage::AllFF: return std::string(file.size(), '\xff');
        // A cut beyond the end leaves the file whole.
        case StoreDamage::CutAt: return file.substr(0, std::min(damage.at, file.size()));
        case StoreDamage::RandomBytes: {
            std::string out = file;
            // The seed depends on position and count alone: 8 and 64 give 312.
            std::mt19937 random(uint32_t(damage.at * 31 + damage.count));
            for (size_t i = damage.at; i < std::min(damage.at + damage.count, out.size()); ++i)
                out[i] = char(random() & 0xFF);
            return out;
        }
    }
    return file;
}

// randomFrom must not exceed recordBytes, since the unsigned subtraction below would wrap.
std::vector<StoreDamage> oneRecordStoreDamages(size_t recordBytes, size_t randomFrom, size_t randomCount) {
    // For a 100-byte record this is 504, so the half cut falls at 252, among the empty slots.
    const size_t file = 4 + 4 + recordBytes + 99 * 4;
    return {
        {"zero-filled", StoreDamage::ZeroFilled},
        {"cut in the slot count", StoreDamage::CutAt, 2},
        {"cut in the record's length", StoreDamage::CutAt, 6},
        {"cut inside the record", StoreDamage::CutAt, 8 + recordBytes / 2},
        {"cut at half", StoreDamage::CutAt, file / 2},
        {"cut one byte short", StoreDamage::CutAt, file - 1},
        {"random bytes in the record", StoreDamage::RandomBytes, 8 + randomFrom,
         std::min(randomCount, recordBytes - randomFrom)},
        {"0xFF", StoreDamage::AllFF},
    };
}

}  // namespace testsupport
