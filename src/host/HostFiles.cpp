/*
 * Loads named files and resources as bytes, turns PNG bytes into images with optional palette
 * recolouring, and writes byte ranges to files. A name is looked up in the working folder first
 * and then in the program's folder; image loading patches the palette in place before handing the
 * bytes to decodeImage. A missing file gives an empty optional and an undecodable image a null
 * pointer, while changePal and crc_calc throw and leave the handling to their callers.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>
#include <system_error>

#include "host/Emulator.h"
#include "host/FileIO.h"
#include "host/Process.h"
#include "host/codec/Zlib.h"
#include "lang/Console.h"

namespace host {
namespace {

using lang::Bytes;

// An exception with an empty message is logged as "failure", so the line never ends after the
// prefix.
void writeTrace(const std::exception& e) {
    const char* what = e.what();
    lang::writeStderrLine(std::string("Exception: ") + (*what ? what : "failure"));
}

// PNG stores its integers most significant byte first. The caller must make sure that four bytes
// exist from pos on.
uint32_t readInt(const Bytes& b, size_t pos) { return lang::readU32BE(b.data() + pos); }

// A resource name stays below the program's folder: relative, "/"-separated,
// without ".." components.
bool resourceNameAllowed(const std::string& name) {
    // An embedded NUL would end the path early at c_str() in loadResource, so the name opened
    // would differ from the name checked here.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Whole components are compared: "a/../b" splits into "a", ".." and "b" and is refused,
        // while "a..b" passes.
        if (std::string_view(name).substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Anything of that name in the working folder is taken, a folder too (which
// then fails to read): the resource is tried only when nothing is there.
bool inWorkingFolder(const std::string& name) {
    // With ec passed, a failed lookup raises no filesystem_error; the answer comes from the
    // returned status alone.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::status(name, ec));
}

// The path of a resource beside the executable; none for a name no resource
// can have.
std::optional<std::string> resourcePath(const std::string& name) {
    if (!resourceNameAllowed(name)) return std::nullopt;
    return programFolder() + "/" + name;
}

// Owns one descriptor, so the early returns and an exception while the buffer grows still close
// it. It must not be copied, or both copies would close the same number.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Recolours the caller's buffer itself, then decodes it. Failures leave as exceptions, which both
// loadImage overloads that call it catch.
std::shared_ptr<HostImage> decodeRecoloured(Bytes& bytes, const Emulator::Colours& from,
                                            const Emulator::Colours& to) {
    Emulator::changePal(bytes, from, to);
    auto image = decodeImage(bytes);
    if (!image) throw lang::IOException("no image");
    return image;
}

}  // namespace

std::optional<Bytes> Emulator::loadFile(const std::filesystem::path& file) {
    try {
        return readFile(file.string());
    } catch (const lang::IOException&) {
        lang::writeStdoutLine("Error leyendo: " + file.string());
        return std::nullopt;
    }
}

std::optional<Bytes> Emulator::loadFile(const std::string& name) {
    if (inWorkingFolder(name)) return loadFile(std::filesystem::path(name));
    return loadResource(name);
}

std::optional<std::string> Emulator::filePathOf(const std::string& name) {
    std::error_code ec;
    if (inWorkingFolder(name)) return std::filesystem::absolute(name, ec).string();
    return resourcePath(name);
}

std::optional<Bytes> Emulator::loadResource(const std::string& name) {
    const std::optional<std::string> where = resourcePath(name);
    if (!where) return std::nullopt;
    const std::string& path = *where;
    Fd f;
    do {
        f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (f.fd < 0 && errno == EINTR);
    // A resource that cannot be opened is reported by the empty result alone, without a console
    // line.
    if (f.fd < 0) return std::nullopt;
    struct stat st {};
    // Opening a folder read-only succeeds, so it is turned away here; otherwise the failing read
    // below would return empty bytes instead of no result.
    if (::fstat(f.fd, &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;

    Bytes bytes;
    bytes.reserve(2048);
    uint8_t chunk[1024];
    for (;;) {
        ssize_t n = ::read(f.fd, chunk, sizeof chunk);
        // A signal may interrupt a read before any data arrives; that is no error and the read is
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            writeTrace(lang::IOException(path + ": " + std::error_code(errno, std::generic_category()).message()));
            lang::writeStderrLine("Error getting resource " + name + " from jar.");
            break;  // the bytes read before the error
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::shared_ptr<HostImage> Emulator::loadImage(const std::string& name) {
    return loadImage(name, std::nullopt, std::nullopt);
}

std::shared_ptr<HostImage> Emulator::loadImage(const std::string& name, const Colours& from, const Colours& to) {
    try {
        auto bytes = loadFile(name);
        // A missing file becomes an exception so that it shares the logging and the null result of
        // a failed decode.
        if (!bytes) throw lang::NullPointerException("no bytes for " + name);
        return decodeRecoloured(*bytes, from, to);
    } catch (const std::exception& e) {
        writeTrace(e);
        lang::writeStdoutLine("Error leyendo Imagen: " + name);
        return nullptr;
    }
}

std::shared_ptr<HostImage> Emulator::loadImage(const Bytes& bytes, const Colours& from, const Colours& to) {
    try {
        // changePal writes into its argument, so the caller's const bytes are copied first.
        Bytes copy = bytes;
        return decodeRecoloured(copy, from, to);
    } catch (const std::exception& e) {
        writeTrace(e);
        lang::writeStdoutLine("Error leyendo data Imagen");
        return nullptr;
    }
}

void Emulator::saveFile(const std::string& name, const Bytes& bytes) {
    saveFile(name, bytes, 0, int(bytes.size()));
}

void Emulator::saveFile(const std::string& name, const Bytes& bytes, int offset, int length) {
    // The sum is taken in 64 bits because two large ints could overflow. An offset equal to the
    // size with length 0 passes and writes an empty range.
    if (offset < 0 || length < 0 || int64_t(offset) + length > int64_t(bytes.size())) {
        lang::writeStdoutLine("Error Grabando: " + name);
        return;
    }
    try {
        replaceFile(name, std::span(bytes).subspan(size_t(offset), size_t(length)));
    } catch (const lang::IOException&) {
        lang::writeStdoutLine("Error Grabando: " + name);
    }
}

Bytes& Emulator::changePal(Bytes& data, const Colours& from, const Colours& to) {
    // Without both colour lists nothing is inspected, so bytes that are not PNG pass through
    // unchanged here.
    if (!from || !to) return data;
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) {
        throw lang::IllegalArgumentException("not PNG bytes");
    }
    // Chunks: length (4), type (4), data (length), CRC (4).
    size_t chunk = 8;
    uint32_t n = 0;
    for (;;) {
        // The subtraction cannot wrap: chunk starts at 8 with at least 8 bytes present, and the
        // length check below keeps each advance within the data. 12 is the size of a chunk with no
        // data.
        if (data.size() - chunk < 12) throw lang::IllegalArgumentException("no palette chunk");
        n = readInt(data, chunk);
        if (n > data.size() - chunk - 12) throw lang::IllegalArgumentException("chunk runs past the end");
        if (std::memcmp(&data[chunk + 4], "PLTE", 4) == 0) break;
        if (std::memcmp(&data[chunk + 4], "IEND", 4) == 0) throw lang::IllegalArgumentException("no palette chunk");
        chunk += 12 + size_t(n);
    }
    const size_t p = chunk + 4;  // the chunk type, where its CRC starts
    const size_t count = std::min(from->size(), to->size());
    // Palette entries are three bytes, red, green, blue; one or two bytes left over at the end
    // stay as they are.
    for (size_t j = 0; j + 3 <= n; j += 3) {
        const size_t e = p + 4 + j;
        for (size_t k = 0; k < count; ++k) {
            const uint32_t f = uint32_t((*from)[k]);
            // The entry's low four bits are masked off but those of f are not, so a source colour
            // matches only with zero low nibbles. For example f = 0xF08040 matches the entry F3 8A
            // 4F, and its top byte is ignored.
            if ((data[e] & 0xF0) == ((f >> 16) & 0xFF) && (data[e + 1] & 0xF0) == ((f >> 8) & 0xFF) &&
                (data[e + 2] & 0xF0) == (f & 0xFF)) {
                const uint32_t t = uint32_t((*to)[k]);
                data[e] = uint8_t(t >> 16);
                data[e + 1] = uint8_t(t >> 8);
                data[e + 2] = uint8_t(t);
                // The first matching pair wins; going on could recolour the new value again
                // through a later pair.
                break;
            }
        }
    }
    // A chunk's CRC covers its type and data but not its length field. With n = 6 it runs over 10
    // bytes from p and is stored at p + 10.
    const uint32_t crc = crc_calc(data, int(p), int(n) + 4);
    const size_t c = p + 4 + n;
    data[c] = uint8_t(crc >> 24);
    data[c + 1] = uint8_t(crc >> 16);
    data[c + 2] = uint8_t(crc >> 8);
    data[c + 3] = uint8_t(crc);
    return data;
}

uint32_t Emulator::crc_calc(const Bytes& data, int offset, int length) {
    // An empty or negative length gives 0 before the offset is looked at.
    if (length <= 0) return 0;
    if (offset < 0 || int64_t(offset) + length > int64_t(data.size())) {
        throw lang::IndexOutOfBoundsException("CRC range outside the array");
    }
    return crc32(0, data.data() + offset, size_t(length));
}

}  // namespace host
