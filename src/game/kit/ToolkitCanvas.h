// The game's canvas and its static toolkit. The toolkit's operations are
// spread over one .cpp per concern, named in the comment above each group.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "game/kit/DataInput.h"
#include "game/kit/SyncHashMap.h"
#include "host/Lang.h"

namespace lcdui {
class Image;
}

namespace kit {

class ToolkitCanvas {
public:
    // ---- ToolkitCanvasPacks.cpp: resource packs and resource ids -------------
    // A resource id is pack << 16 | entry; -1 is no resource.
    static constexpr int32_t NO_RESOURCE = -1;

    // Reads the pack file `name` of the pack folder whole; true when it is
    // now the open pack (at once when it already was).
    static bool openPack(const std::string& name);
    // A copy of entry `index` of the open pack; lang::IndexOutOfBoundsException
    // for an index past the count or an entry outside the table and the size.
    static lang::Bytes packEntry(int32_t index);
    // The big-endian int at `offset` of the open pack; offsets 0..3 read 0.
    static int32_t readPackInt(int32_t offset);
    // The entry's bytes, cached for the run and shared: every call for an id
    // returns the same array. Null for -1. lang::ClassCastException when the
    // id is cached as an image.
    static std::shared_ptr<const lang::Bytes> getResource(int32_t id);
    // A new big-endian stream over getResource(id); none for -1.
    static std::optional<DataInput> readPackChars(int32_t id);
    // The PNG entry decoded, cached in place of its bytes; null for -1.
    // lang::IOException when the bytes do not decode (the bytes stay cached);
    // lang::ClassCastException when the id is cached as bytes already read.
    static std::shared_ptr<lcdui::Image> createPackImage(int32_t id);
    static void clearResourceCaches();

    // The data pack file of a resource id: "r" + pack number.
    static std::string dataPackName(int32_t id);

    using CachedResource = std::variant<std::shared_ptr<const lang::Bytes>, std::shared_ptr<lcdui::Image>>;

    // The open pack. packBytes holds the pack's declared size S of bytes with
    // elements 0..3 zeroed; four zeros after a failed open; none after
    // clearResourceCaches.
    static std::optional<std::string> openPackName;
    static std::optional<lang::Bytes> packBytes;
    static SyncHashMap<int32_t, CachedResource> resourceCache;

    // ---- ToolkitCanvasTexts.cpp: texts, languages, configuration -------------
    static SyncHashMap<int32_t, lang::String16> textCache;
};

}  // namespace kit
