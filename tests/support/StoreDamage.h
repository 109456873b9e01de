// The damage a store file must survive, done to its bytes: the tables of
// damaged stores of the record store's users run each kind on a file their
// own code wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct StoreDamage {
    enum Kind { ZeroFilled, CutAt, RandomBytes, AllFF };
    const char* name;
    Kind kind;
    // CutAt: the length left. RandomBytes: where they go and how many.
    size_t at = 0;
    size_t count = 0;
};

// The file's bytes damaged (random bytes from a fixed seed, so every run
// damages alike).
std::string damaged(const std::string& file, const StoreDamage& damage);

// Each kind on a store of one record of recordBytes bytes, as the record
// store writes it (slot count, the record's length and bytes, 99 empty
// slots): zeros; cut in the slot count, in the record's length, in the
// middle of the record, at half the file and one byte short of its end;
// randomCount random bytes (at most to the record's end) from byte
// randomFrom of the record; 0xFF.
std::vector<StoreDamage> oneRecordStoreDamages(size_t recordBytes, size_t randomFrom = 0, size_t randomCount = 64);

}  // namespace testsupport
