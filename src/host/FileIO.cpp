/*
 * Reads and replaces whole files through POSIX descriptors and finds the folder of the running
 * executable. A replacement is written to a temporary sibling, synced, renamed over the target and
 * followed by a sync of the folder, in that order; the stale-file cleanup recognises such siblings
 * by the same suffix pattern. Failed steps become lang::IOException through fail, and Fd closes
 * the descriptor when that exception leaves a function. Two values are shared by the whole
 * process: the atomic step at which a replacement is made to fail, and the folder override behind
 * its mutex.
 */
#include "host/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

namespace host {
namespace {

std::atomic<ReplaceStep> gFailAt{ReplaceStep::None};

std::string errorText(int err) { return std::error_code(err, std::generic_category()).message(); }

[[noreturn]] void fail(const std::string& path, int err) {
    throw lang::IOException(path + ": " + errorText(err));
}

// Owns one descriptor, with -1 for none, so an exception thrown between open and close does not
// leak it.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Gives up ownership: the member becomes -1, so the destructor does not close the same number
    // again after an explicit close.
    int release() { return std::exchange(fd, -1); }
};

// One write may take fewer bytes than asked: with 10 left and 4 accepted, p moves on by 4 and 6
// remain. On false, errno still holds the cause for the caller. Zero bytes succeed without a call.
bool writeAll(int fd, const uint8_t* p, size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Guards folderOverride(); hold it for as long as the returned reference is in use.
std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}
std::string& folderOverride() {
    static auto* s = new std::string();  // never destroyed: read by threads at exit
    return *s;
}

// mkostemp fills the six X with letters and digits.
constexpr char kTempSuffix[] = ".XXXXXX";

// For base "save.dat", "save.dat.a1B2c3" matches (8 + 7 characters), while "save.dat.bak" fails on
// length and "save.dat.a1-2c3" on the hyphen.
bool isReplaceTemp(const std::string& name, const std::string& base) {
    const size_t tail = sizeof kTempSuffix - 1;
    if (name.size() != base.size() + tail || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

lang::Bytes readFile(const std::string& path) {
    Fd f;
    do {
        f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (f.fd < 0 && errno == EINTR);
    if (f.fd < 0) fail(path, errno);
    struct stat st {};
    // Asks the open descriptor rather than the path, so the answer is about the file being read
    // even if the path is replaced meanwhile.
    if (::fstat(f.fd, &st) != 0) fail(path, errno);
    if (S_ISDIR(st.st_mode)) fail(path, EISDIR);
    lang::Bytes bytes;
    // The size is only a hint that saves reallocations; the loop below reads until end of file, so
    // a file that grows or shrinks is still read to its end.
    if (S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size));
    uint8_t chunk[8192];
    for (;;) {
        ssize_t n = ::read(f.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, errno);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void removeStaleReplaceTemps(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string base = target.filename().string();
    // A path ending in "/" has no file name, so there is nothing to match against.
    if (base.empty()) return;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be opened gives the end iterator,
    // and a failed step ends the loop.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // symlink_status does not follow links, so a link or folder with a matching name stays.
        if (isReplaceTemp(name, base) && it->symlink_status(typeError).type() == std::filesystem::file_type::regular)
            std::filesystem::remove(it->path(), typeError);
    }
}

void replaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    // Loaded once, so a change from another thread cannot alter the chosen step halfway through
    // this replacement.
    const ReplaceStep failAt = gFailAt.load();
    if (failAt == ReplaceStep::Create) fail(path, EACCES);

    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) fail(path, EISDIR);

    std::string tmp = path + kTempSuffix;
    Fd f;
    // Close-on-exec from the start: a browser launched meanwhile must not
    // inherit the descriptor.
    f.fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (f.fd < 0) fail(path, errno);
    // err arrives by value, taken from errno before close and unlink can overwrite it.
    auto abandon = [&](int err) {
        ::close(f.release());
        ::unlink(tmp.c_str());
        fail(path, err);
    };

    // mkstemp makes the file private (0600); a store keeps the mode it had.
    ::fchmod(f.fd, exists ? (old.st_mode & 07777) : 0644);
    // For 10 bytes the Write step stores 5 and then reports a full disk, which leaves a partial
    // temporary file for abandon to remove.
    size_t toWrite = failAt == ReplaceStep::Write ? bytes.size() / 2 : bytes.size();
    if (!writeAll(f.fd, bytes.data(), toWrite)) abandon(errno);
    if (failAt == ReplaceStep::Write) abandon(ENOSPC);
    // The sync must come before the rename; otherwise a crash could leave the new name pointing at
    // content that had not reached the disk.
    if (failAt == ReplaceStep::Sync || ::fsync(f.fd) != 0) abandon(failAt == ReplaceStep::Sync ? EIO : errno);
    // A delayed write error can surface at close, so the target is not replaced until close
    // succeeds.
    if (::close(f.release()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail(path, err);
    }
    if (failAt == ReplaceStep::Rename || ::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = failAt == ReplaceStep::Rename ? EXDEV : errno;
        ::unlink(tmp.c_str());
        fail(path, err);
    }

    // The rename is durable only once the folder is flushed. A failure here
    // is not reported: the new content is already in place and the old one
    // cannot be brought back, so the caller has nothing to undo.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void failReplaceFileForTests(ReplaceStep step) { gFailAt = step; }

std::string programFolder() {
    {
        std::lock_guard lock(folderMutex());
        if (!folderOverride().empty()) return folderOverride();
    }
    // Worked out once, on the first call that finds no override, and kept from then on. If the
    // link cannot be read, the answer is the current folder, ".".
    static const std::string own = [] {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string(".") : exe.parent_path().string();
    }();
    return own;
}

void setProgramFolderForTests(const std::string& folder) {
    std::lock_guard lock(folderMutex());
    folderOverride() = folder;
}

}  // namespace host
