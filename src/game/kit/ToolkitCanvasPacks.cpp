/*
 * Reads numbered resources out of pack files in the program folder and caches them by id. The
 * upper 16 bits of an id name the pack and the lower 16 the entry within it. One pack at a time is
 * held whole in memory: openPack loads it, packEntry cuts an entry out, and getResource and
 * createPackImage take that road when the cache has no answer. A failed open is not thrown at once
 * but kept as a message, which packEntry then throws.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "game/kit/ToolkitCanvas.h"
#include "host/FileIO.h"
#include "profile/lcdui/Image.h"

namespace kit {

// Set only while packBytes holds a completely read pack, so a matching name is enough for openPack
// to skip the disk.
std::optional<std::string> ToolkitCanvas::openPackName;
std::optional<lang::Bytes> ToolkitCanvas::packBytes;
std::optional<std::string> ToolkitCanvas::packFailure;
// Bytes and decoded images share this map under the same id, so an id should be used as one or the
// other: asking for the wrong type throws.
SyncHashMap<int32_t, ToolkitCanvas::CachedResource> ToolkitCanvas::resourceCache;
SyncHashMap<int32_t, lang::String16> ToolkitCanvas::textCache;

namespace {

// Closes the descriptor on every road out of openPack.
struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads exactly n bytes; false at an early end of file or a read error.
bool readFully(int fd, uint8_t* into, size_t n) {
    while (n > 0) {
        // read may deliver fewer bytes than asked or be interrupted by a signal; neither counts as
        // a failure, so the loop goes on.
        ssize_t got = ::read(fd, into, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        n -= size_t(got);
    }
    return true;
}

const lang::Bytes& openBytes() {
    if (!ToolkitCanvas::packBytes) throw lang::NullPointerException("no pack is open");
    return *ToolkitCanvas::packBytes;
}

}  // namespace

std::string ToolkitCanvas::dataPackName(int32_t id) {
    // The unsigned cast keeps negative ids from giving negative names. Id 0x00030005 is entry 5 of
    // "r3".
    return "r" + std::to_string(uint32_t(id) >> 16);
}

std::string ToolkitCanvas::packFilePath(const std::string& name) {
    return (std::filesystem::path(host::programFolder()) / name).string();
}

std::string ToolkitCanvas::packFileText(const std::string& name) { return "the pack file " + packFilePath(name); }

std::string ToolkitCanvas::packEntryText(const std::string& name, int32_t index) {
    return "entry " + std::to_string(index) + " of " + packFileText(name);
}

bool ToolkitCanvas::openPack(const std::string& name) {
    if (openPackName && *openPackName == name) return true;
    openPackName.reset();
    // Four zero bytes stand in for a pack until the load succeeds, so packEntry finds bytes to
    // look at and gets as far as reporting packFailure. As openPackName stays empty after a
    // failure, the next call tries the file again.
    packBytes = lang::Bytes(4, 0);
    packFailure.reset();
    const auto fail = [&name](const std::string& why) {
        packFailure = packFileText(name) + " " + why;
        return false;
    };

    // The name is a bare file name of the pack folder, never a path.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        packFailure = "\"" + name + "\" is no pack file name";
        return false;
    }
    FileCloser file{::open(packFilePath(name).c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return fail(errno == ENOENT ? "is missing" : std::string("cannot be opened (") + std::strerror(errno) + ")");
    struct stat st {};
    // Opening a directory for reading can succeed, so the type is checked on the open descriptor.
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("is not a file");

    uint8_t head[4];
    if (!readFully(file.fd, head, 4))
        return fail("is " + std::to_string(st.st_size) + " bytes long, too short for its size field");
    const uint32_t declared = uint32_t(bigEndianInt(head));
    if (declared & 0x80000000u) return fail("declares a size of " + std::to_string(declared) + " bytes, which no pack has");
    // The declared size is checked against the file before anything is
    // allocated, so a corrupt size cannot ask for two gigabytes.
    if (uint64_t(st.st_size) < declared)
        return fail("is " + std::to_string(st.st_size) + " bytes long, shorter than the " + std::to_string(declared) +
                    " bytes its header declares");

    // The buffer keeps the file's own offsets; its first four bytes stay zero because the size
    // field was already consumed. Bytes past the declared size are ignored. A declared size under
    // 8 still opens, and packEntry rejects it later.
    lang::Bytes bytes(declared, 0);
    if (declared > 4 && !readFully(file.fd, bytes.data() + 4, declared - 4)) return fail("could not be read whole");
    packBytes = std::move(bytes);
    openPackName = name;
    return true;
}

int32_t ToolkitCanvas::readPackInt(int32_t offset) {
    const lang::Bytes& b = openBytes();
    // Added in 64 bits, so an offset near the int32 limit cannot wrap past the check.
    if (offset < 0 || uint64_t(offset) + 4 > b.size())
        throw lang::IndexOutOfBoundsException("pack offset " + std::to_string(offset) + " outside " +
                                              std::to_string(b.size()) + " bytes");
    return bigEndianInt(b.data() + offset);
}

// Bytes 4 to 7 hold the entry count, and from byte 8 follows one 4-byte start offset per entry,
// counted from the start of the pack.
lang::Bytes ToolkitCanvas::packEntry(int32_t index) {
    const lang::Bytes& b = openBytes();
    // After a failed open, the reason the pack could not be read.
    if (!openPackName && packFailure) throw lang::IndexOutOfBoundsException(*packFailure);
    const std::string pack = openPackName ? packFileText(*openPackName) : "the open pack";
    const int64_t size = int64_t(b.size());
    if (size < 8) throw lang::IndexOutOfBoundsException(pack + " is " + std::to_string(size) + " bytes, no entry count");
    const int32_t count = readPackInt(4);
    if (count < 0) throw lang::IndexOutOfBoundsException(pack + " declares a negative entry count, " + std::to_string(count));
    if (index < 0 || index >= count)
        throw lang::IndexOutOfBoundsException(pack + " holds " + std::to_string(count) + " entries, none numbered " +
                                              std::to_string(index));
    // This must be checked before the table is read: it also bounds index, so the 32-bit offsets
    // below cannot overflow.
    const int64_t tableEnd = 8 + 4 * int64_t(count);
    if (tableEnd > size)
        throw lang::IndexOutOfBoundsException(pack + " is shorter than its own table says: " + std::to_string(count) +
                                              " entries need " + std::to_string(tableEnd) + " bytes, its size is " +
                                              std::to_string(size));
    const int64_t start = readPackInt(8 + 4 * index);
    // An entry ends where the next one starts, and the last ends with the pack. With 3 entries the
    // table ends at 20; entry 1 takes its start from offset 12 and its end from offset 16.
    const int64_t end = index == count - 1 ? size : readPackInt(12 + 4 * index);
    // Testing start against the table's end also turns away negative offsets. Equal start and end
    // are allowed and give an empty entry.
    if (start < tableEnd || end < start || end > size)
        throw lang::IndexOutOfBoundsException("entry " + std::to_string(index) + " of " + pack + " spans bytes " +
                                              std::to_string(start) + ".." + std::to_string(end) + ", outside " +
                                              std::to_string(tableEnd) + ".." + std::to_string(size));
    return lang::Bytes(b.begin() + start, b.begin() + end);
}

std::shared_ptr<const lang::Bytes> ToolkitCanvas::getResource(int32_t id) {
    if (id == NO_RESOURCE) return nullptr;
    if (auto cached = resourceCache.get(id)) {
        if (auto* bytes = std::get_if<std::shared_ptr<const lang::Bytes>>(&*cached)) return *bytes;
        throw lang::ClassCastException("resource " + std::to_string(id) + " is cached as an image");
    }
    // The result can be ignored because packEntry throws the stored reason after a failed open.
    openPack(dataPackName(id));
    auto bytes = std::make_shared<const lang::Bytes>(packEntry(id & 0xFFFF));
    resourceCache.put(id, bytes);
    return bytes;
}

std::optional<DataInput> ToolkitCanvas::readPackChars(int32_t id) {
    if (id == NO_RESOURCE) return std::nullopt;
    return DataInput(getResource(id));
}

std::shared_ptr<lcdui::Image> ToolkitCanvas::createPackImage(int32_t id) {
    if (id == NO_RESOURCE) return nullptr;
    if (auto cached = resourceCache.get(id)) {
        if (auto* image = std::get_if<std::shared_ptr<lcdui::Image>>(&*cached)) return *image;
        throw lang::ClassCastException("resource " + std::to_string(id) + " is cached as bytes");
    }
    // getResource caches the raw bytes under this id; the put below stores the image in their
    // place.
    std::shared_ptr<const lang::Bytes> bytes = getResource(id);
    std::shared_ptr<lcdui::Image> image = lcdui::Image::createImage(*bytes, 0, int(bytes->size()));
    if (!image)
        throw lang::IOException(packEntryText(dataPackName(id), id & 0xFFFF) + " does not decode as a picture");
    resourceCache.put(id, image);
    return image;
}

// Dropping the resources also closes the open pack, so the next read loads its file again. Image
// variants and sounds stay cached.
void ToolkitCanvas::clearResourceCaches() { clearCaches(CACHE_RESOURCES | CACHE_TEXTS); }

}  // namespace kit
