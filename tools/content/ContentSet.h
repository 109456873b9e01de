// A content set: the data packs, the text packs and the loose files of the
// program folder, filled entry by entry and written out together.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "content/Pack.h"
#include "lang/Lang.h"

namespace content {

class ContentSet {
public:
    // A data resource: entry id & 0xFFFF of pack "r" + (id >>> 16).
    void put(int32_t resourceId, lang::Bytes bytes);
    // A text of one language: entry of text pack "l" + language + "_" + bank.
    void putText(int32_t language, int32_t textId, const std::string& utf8);
    // A file of the folder under its relative path ("p", font files).
    void putFile(const std::string& path, lang::Bytes bytes);

    const lang::Bytes& resource(int32_t resourceId) const;
    bool hasResource(int32_t resourceId) const;

    // Writes every pack and file into folder.
    void writeTo(const std::string& folder) const;

    const std::map<std::string, Pack>& packs() const { return packs_; }
    const std::map<std::string, lang::Bytes>& files() const { return files_; }

private:
    std::map<std::string, Pack> packs_;
    std::map<std::string, lang::Bytes> files_;
};

}  // namespace content
