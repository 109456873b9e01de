#include "profile/rms/RecordStore.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>

#include "host/ClassOpen.h"
#include "host/Emulator.h"
#include "host/FileIO.h"
#include "host/codec/ByteArray.h"
#include "lang/Console.h"

namespace rms {
namespace {

using host::Emulator;

void classOpened() { host::classOpenedOnce<RecordStore>("javax.microedition.rms.RecordStore"); }

// One lock for the open-store table, every store and their files: stores are
// a few hundred bytes and each use is short.
std::mutex& storeMutex() {
    static std::mutex m;
    return m;
}

// The open-store table, packed from the front in the order of opening.
std::array<std::shared_ptr<RecordStore>, RecordStore::MAX_OPEN_STORES> recs;
int numRecordStores = 0;

// A store name becomes a file name of the working folder.
bool validName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    return lang::toUtf16(name).size() <= size_t(RecordStore::MAX_NAME_LENGTH);
}

lang::Bytes copyRange(const lang::Bytes& data, int offset, int numBytes) {
    if (offset < 0 || numBytes < 0 || int64_t(offset) + numBytes > int64_t(data.size())) {
        throw lang::IndexOutOfBoundsException("record range outside the array");
    }
    return lang::Bytes(data.begin() + offset, data.begin() + offset + numBytes);
}

}  // namespace

RecordStore::RecordStore(std::string file) : data(std::move(file)), record(DEFAULT_SLOTS) { classOpened(); }

int RecordStore::findOpenLocked(const std::string& file) {
    for (int i = 0; i < numRecordStores; ++i) {
        if (recs[size_t(i)]->data == file) return i;
    }
    return -1;
}

void RecordStore::removeOpenLocked(int index) {
    for (int i = index; i + 1 < numRecordStores; ++i) recs[size_t(i)] = std::move(recs[size_t(i) + 1]);
    recs[size_t(--numRecordStores)].reset();
}

// ---- Class operations ---------------------------------------------------------
std::shared_ptr<RecordStore> RecordStore::openRecordStore(const std::string& name, bool createIfNecessary) {
    classOpened();
    Emulator::println("openRecordStore(" + name + ", " + (createIfNecessary ? "true" : "false") + ")");
    if (!validName(name)) {
        Emulator::println("INVALID RECORD STORE (rms)");
        return nullptr;
    }
    const std::string file = name + ".rms";
    std::lock_guard lock(storeMutex());
    if (int i = findOpenLocked(file); i >= 0) return recs[size_t(i)];
    if (numRecordStores == MAX_OPEN_STORES) throw RecordStoreException("too many open record stores");

    // A write killed between its temporary file and the rename leaves that
    // file behind; the store itself is whole, so the leftover only goes.
    host::removeStaleReplaceTemps(file);

    // The file is made even without createIfNecessary: callers open a store
    // only to use it, and the first start must find an empty one.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        Emulator::println("INVALID RECORD STORE (rms)");
        return nullptr;
    }
    auto store = std::make_shared<RecordStore>(file);
    store->readDataLocked();
    recs[size_t(numRecordStores++)] = store;
    return store;
}

std::shared_ptr<RecordStore> RecordStore::openRecordStore(const std::string& name, bool, int, bool) {
    classOpened();
    Emulator::println("openRecordStore(" + name + ",flag, int, int) to be implemented!!!");
    return nullptr;
}

std::shared_ptr<RecordStore> RecordStore::openRecordStore(const std::string& name, const std::string&,
                                                          const std::string&) {
    classOpened();
    Emulator::println("openRecordStore(" + name + ", String, String) to be implemented!!!");
    return nullptr;
}

void RecordStore::deleteRecordStore(const std::string& name) {
    classOpened();
    Emulator::println("deleteRecordStore(" + name + ")");
    std::lock_guard lock(storeMutex());
    int i = findOpenLocked(name + ".rms");
    if (i < 0) return;
    removeOpenLocked(i);
    std::error_code ec;
    std::filesystem::remove(name + ".rms", ec);
    if (ec) throw RecordStoreException("cannot delete " + name);
}

std::optional<std::vector<std::string>> RecordStore::listRecordStores() {
    classOpened();
    Emulator::println("listRecordStores()");
    std::lock_guard lock(storeMutex());
    if (numRecordStores == 0) {
        Emulator::println("No records found!");
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (int i = 0; i < numRecordStores; ++i) {
        names.push_back(recs[size_t(i)]->data);
        Emulator::println("Record [" + std::to_string(i) + "] " + names.back());
    }
    return names;
}

void RecordStore::resetForTests() {
    std::lock_guard lock(storeMutex());
    while (numRecordStores > 0) removeOpenLocked(numRecordStores - 1);
}

// ---- Store operations -----------------------------------------------------------
void RecordStore::checkId(int recordId) const {
    if (recordId < 1 || recordId > int64_t(record.size())) throw InvalidRecordIDException("no record " + std::to_string(recordId));
}

template <class Change>
void RecordStore::changeAndWrite(Change change) {
    auto oldRecord = record;
    int32_t oldCount = numRecords;
    change();
    try {
        writeFileLocked();
    } catch (...) {
        record = std::move(oldRecord);
        numRecords = oldCount;
        throw;
    }
}

int RecordStore::addRecord(const lang::Bytes& bytes, int offset, int numBytes) {
    Emulator::println("addRecord(byte[], int, int)");
    lang::Bytes copy = copyRange(bytes, offset, numBytes);
    std::lock_guard lock(storeMutex());
    // The slot after the last record, so that a store with empty slots
    // among its records never loses one.
    size_t slot = record.size();
    while (slot > 0 && !record[slot - 1]) --slot;
    if (slot == record.size()) throw RecordStoreFullException("no free record slot");
    changeAndWrite([&] {
        record[slot] = std::move(copy);
        ++numRecords;
    });
    return int(slot) + 1;
}

void RecordStore::addRecordListener(RecordListener*) { Emulator::println("addRecordListener() to be implemented!!!"); }

void RecordStore::closeRecordStore() {
    Emulator::println("closeRecordStore()");
    std::lock_guard lock(storeMutex());
    for (int i = 0; i < numRecordStores; ++i) {
        if (recs[size_t(i)].get() == this) {
            removeOpenLocked(i);
            if (numRecords != 0) writeFileLocked();
            return;
        }
    }
}

void RecordStore::deleteRecord(int recordId) {
    Emulator::println("deleteRecord(int)");
    std::lock_guard lock(storeMutex());
    checkId(recordId);
    if (!record[size_t(recordId) - 1]) throw InvalidRecordIDException("no record " + std::to_string(recordId));
    // Written at once, so that the record stays deleted even when the store
    // is left empty (an empty store is not written on closing).
    changeAndWrite([&] {
        record.erase(record.begin() + (recordId - 1));
        record.emplace_back();
        --numRecords;
    });
}

RecordEnumeration* RecordStore::enumerateRecords(RecordFilter*, RecordComparator*, bool) {
    Emulator::println("enumerateRecords() to be implemented!!!");
    return nullptr;
}

int64_t RecordStore::getLastModified() {
    Emulator::println("getLastModified() to be implemented!!!");
    return 0;
}

std::optional<std::string> RecordStore::getName() {
    Emulator::println("getName() to be implemented!!!");
    return std::nullopt;
}

int RecordStore::getNextRecordID() {
    Emulator::println("getNextRecordID() to be implemented!!!");
    return 0;
}

int RecordStore::getNumRecords() {
    int32_t count;
    {
        std::lock_guard lock(storeMutex());
        count = numRecords;
    }
    Emulator::println("getNumRecords(): " + std::to_string(count));
    return count;
}

std::optional<lang::Bytes> RecordStore::getRecord(int recordId) {
    Emulator::println("getRecord(int)");
    std::lock_guard lock(storeMutex());
    bool read = readDataLocked();
    checkId(recordId);
    if (!read) return std::nullopt;
    return record[size_t(recordId) - 1];
}

int RecordStore::getRecord(int recordId, lang::Bytes& buffer, int offset) {
    Emulator::println("getRecord(int, byte[], int)");
    std::lock_guard lock(storeMutex());
    bool read = readDataLocked();
    checkId(recordId);
    const auto& slot = record[size_t(recordId) - 1];
    if (!read || !slot) return 0;
    if (offset < 0 || int64_t(offset) + int64_t(slot->size()) > int64_t(buffer.size())) {
        throw lang::IndexOutOfBoundsException("record does not fit the buffer");
    }
    std::copy(slot->begin(), slot->end(), buffer.begin() + offset);
    return int(slot->size());
}

int RecordStore::getRecordSize(int recordId) {
    Emulator::println("getRecordSize(int)");
    std::lock_guard lock(storeMutex());
    checkId(recordId);
    const auto& slot = record[size_t(recordId) - 1];
    if (!slot) throw lang::NullPointerException("empty record slot");
    return int(slot->size());
}

int RecordStore::getSize() {
    Emulator::println("getSize() to be implemented!!!");
    return 0;
}

int RecordStore::getSizeAvailable() {
    Emulator::println("getSizeAvailable() to be implemented!!!");
    return 0;
}

int RecordStore::getVersion() {
    Emulator::println("getVersion() to be implemented!!!");
    return 0;
}

bool RecordStore::readData() {
    std::lock_guard lock(storeMutex());
    return readDataLocked();
}

void RecordStore::removeRecordListener(RecordListener*) {
    Emulator::println("removeRecordListener() to be implemented!!!");
}

void RecordStore::setMode(int, bool) { Emulator::println("setMode(int, boolean) to be implemented!!!"); }

void RecordStore::setRecord(int recordId, const lang::Bytes& newData, int offset, int numBytes) {
    Emulator::println("setRecord(int, byte[], int, int)");
    lang::Bytes copy = copyRange(newData, offset, numBytes);
    std::lock_guard lock(storeMutex());
    checkId(recordId);
    changeAndWrite([&] {
        auto& slot = record[size_t(recordId) - 1];
        if (!slot) ++numRecords;
        slot = std::move(copy);
    });
}

void RecordStore::writeData() {
    std::lock_guard lock(storeMutex());
    if (numRecords != 0) writeFileLocked();
}

// ---- File ---------------------------------------------------------------------
namespace {

// A store file's contents as the reading takes them.
struct StoreImage {
    // False when the slot count cannot be read (cut off or negative): the
    // store then keeps the slots it has.
    bool slotsRead = false;
    std::vector<std::optional<lang::Bytes>> slots;
    int32_t count = 0;
    // The slot of the record cut off by the end of the file (-1 for none)
    // and how many of its bytes are there.
    int32_t cutSlot = -1;
    int32_t cutPresent = 0;
    // What is wrong with the file, the first fault found; empty when whole.
    std::string damage;
};

void noteDamage(StoreImage& image, const std::string& what) {
    if (image.damage.empty()) image.damage = what;
}

StoreImage readImage(const lang::Bytes& file) {
    StoreImage image;
    host::ByteArray in(file);
    if (in.available() < 4) {
        noteDamage(image, "its slot count is cut off");
        return image;
    }
    const int32_t declared = in.readInt();
    if (declared < 0) {
        noteDamage(image, "its slot count " + std::to_string(declared) + " is negative");
        return image;
    }
    image.slotsRead = true;
    // A file that declares no slots at all (a file of zeros) is a store
    // made empty again, so that the next record finds its slot.
    if (declared == 0) {
        noteDamage(image, "it declares no record slots");
        image.slots.assign(size_t(RecordStore::DEFAULT_SLOTS), std::nullopt);
        return image;
    }
    // A damaged count is bounded by the slots the file can hold (four bytes
    // each), but never below the slots of a store made empty, so that a
    // cut-off store keeps its free slots.
    const int32_t slots = std::min(declared, std::max(int32_t(RecordStore::DEFAULT_SLOTS), in.available() / 4));
    if (slots < declared) {
        noteDamage(image, "it declares " + std::to_string(declared) + " record slots, more than its " +
                              std::to_string(file.size()) + " bytes hold");
    }
    image.slots.assign(size_t(slots), std::nullopt);
    for (int32_t k = 0; k < slots; ++k) {
        const std::string id = "record " + std::to_string(k + 1);
        if (in.available() < 4) {
            // Every later length reads as -1: the slots stay empty.
            noteDamage(image, "it ends in the length of " + id);
            break;
        }
        const int32_t n = in.readInt();
        if (n <= 0) continue;
        const int32_t present = in.available();
        if (n > present) {
            // A record cut off by the end of the file keeps the bytes that
            // are there; the missing ones read as 0xFF, as bytes past the end
            // do. A length that runs far past the end is no cut record but a
            // damaged length: the reading ends there.
            if (int64_t(n) - present > RecordStore::MAX_CUT_RECORD_PADDING) {
                noteDamage(image, id + " declares " + std::to_string(n) + " bytes, far more than the file holds");
                break;
            }
            noteDamage(image, "it ends inside " + id + ", " + std::to_string(present) + " of its " +
                                  std::to_string(n) + " bytes there");
            auto& slot = image.slots[size_t(k)].emplace(size_t(n), uint8_t(0xFF));
            in.read(slot, 0, present);
            ++image.count;
            image.cutSlot = k;
            image.cutPresent = present;
            break;
        }
        auto& slot = image.slots[size_t(k)].emplace(size_t(n));
        in.read(slot, 0, n);
        ++image.count;
    }
    if (in.available() > 0) noteDamage(image, std::to_string(in.available()) + " bytes follow its last slot");
    return image;
}

}  // namespace

std::optional<lang::Bytes> RecordStore::recordInFile(const lang::Bytes& file, int recordId, int32_t* bytesInFile) {
    StoreImage image = readImage(file);
    if (bytesInFile) *bytesInFile = 0;
    if (recordId < 1 || recordId > int64_t(image.slots.size())) return std::nullopt;
    std::optional<lang::Bytes>& slot = image.slots[size_t(recordId) - 1];
    if (bytesInFile && slot) *bytesInFile = recordId - 1 == image.cutSlot ? image.cutPresent : int32_t(slot->size());
    return std::move(slot);
}

int RecordStore::getRecordBytesInFile(int recordId) {
    std::lock_guard lock(storeMutex());
    checkId(recordId);
    const auto& slot = record[size_t(recordId) - 1];
    if (!slot) return 0;
    return recordId - 1 == cutSlot ? cutPresent : int(slot->size());
}

std::string RecordStore::fileDamage() {
    std::lock_guard lock(storeMutex());
    return damage;
}

bool RecordStore::readDataLocked() {
    std::error_code ec;
    auto length = std::filesystem::file_size(data, ec);
    if (ec || length == 0) return false;
    lang::Bytes file;
    try {
        file = host::readFile(data);
    } catch (const lang::Exception&) {
        return true;  // unreadable: the store keeps what it holds
    }
    StoreImage image = readImage(file);
    damage = std::move(image.damage);
    if (image.slotsRead) {
        record = std::move(image.slots);
        numRecords = image.count;
        cutSlot = image.cutSlot;
        cutPresent = image.cutPresent;
    }
    return true;
}

void RecordStore::writeFileLocked() {
    host::ByteArray out;
    out.writeInt(int32_t(record.size()));
    for (const auto& slot : record) {
        out.writeInt(slot ? int32_t(slot->size()) : 0);
        if (slot) out.write(*slot);
    }
    try {
        host::replaceFile(data, out.getData());
    } catch (const lang::IOException&) {
        throw RecordStoreException("cannot write " + data);
    }
    // The file is whole again and holds what the store holds.
    cutSlot = -1;
    if (!damage.empty()) {
        lang::writeStderrLine("Record store " + data + " was damaged (" + damage + "); it is written anew");
        damage.clear();
    }
}

}  // namespace rms
