// Writers of texts, the configuration record file "p" and the command table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lang/Lang.h"

namespace content {

// A text entry: a 16-bit byte count, then modified UTF-8.
lang::Bytes textEntry(const lang::String16& text);
lang::Bytes textEntry(const std::string& utf8);

// The configuration file "p": records of a slot byte (1..21) and a text.
lang::Bytes configRecords(const std::vector<std::pair<int32_t, std::string>>& slots);

// The command table (resource 0x5D0032): a count, then 10-byte entries.
struct Command {
    int32_t command;  // signed byte
    int32_t labelTextId;  // -1 no label, -2 the empty label
    int32_t iconImageId;  // -1 no icon
    int32_t kind;  // signed byte
};
lang::Bytes commandTable(const std::vector<Command>& commands);

// A text id: bank << 16 | entry.
constexpr int32_t textId(int32_t bank, int32_t entry) { return bank << 16 | entry; }

}  // namespace content
