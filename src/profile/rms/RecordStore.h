// Named stores of numbered byte records, one file per store in the working
// folder ("<name>.rms"), read whole when the store is opened and rewritten
// whole after every change.
//
// File format, all integers big-endian and signed:
//   N            4 bytes   the number of slots (100 for a store made empty)
//   N times:
//     L          4 bytes   the slot's record length; L <= 0 is an empty slot
//     L bytes              the record (only when L > 0)
// Nothing follows the last slot. A file of 0 bytes is a store that has never
// held a record. Record id k is slot k - 1.
//
// A damaged file is read as far as it is whole: a record cut off by the end
// of the file keeps its bytes, the missing ones read as 0xFF; a file that
// declares no slots (a file of zeros) is a store with the slots of one made
// empty. The store then notes what was wrong, and its next write, which
// rebuilds the file, says so in one line on standard error.
//
// Every operation may be called from any thread: one lock guards the
// open-store table, every store and their files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/Lang.h"
#include "profile/rms/RecordStoreException.h"

namespace rms {

// Interfaces of the profile that this host does not implement; the
// operations that take them only log.
class RecordListener;
class RecordFilter;
class RecordComparator;
class RecordEnumeration;

class RecordStore {
public:
    static constexpr int AUTHMODE_PRIVATE = 0;
    static constexpr int AUTHMODE_ANY = 1;

    // Slots of a store made empty, and the size of the open-store table.
    static constexpr int DEFAULT_SLOTS = 100;
    // The most 0xFF bytes that stand in for the cut-off end of a record; a
    // length that runs further past the end of its file is a damaged one.
    static constexpr int MAX_CUT_RECORD_PADDING = 64 * 1024;
    static constexpr int MAX_OPEN_STORES = 10;
    // Longest store name, in 16-bit characters.
    static constexpr int MAX_NAME_LENGTH = 32;

    // The open store of that name, or a new open store read from its file;
    // the file is created empty when missing, whatever createIfNecessary
    // says. Null (after "INVALID RECORD STORE (rms)") for a name that cannot
    // be a file name or a file that cannot be created. RecordStoreException
    // when MAX_OPEN_STORES stores are open already.
    static std::shared_ptr<RecordStore> openRecordStore(const std::string& name, bool createIfNecessary);
    static std::shared_ptr<RecordStore> openRecordStore(const std::string& name, bool createIfNecessary,
                                                        int authmode, bool writable);
    static std::shared_ptr<RecordStore> openRecordStore(const std::string& name, const std::string& vendorName,
                                                        const std::string& suiteName);
    // Deletes the file of an open store of that name and forgets the store;
    // a store that is not open is left alone.
    static void deleteRecordStore(const std::string& name);
    // The file names of the open stores in the order they were opened; null
    // when none is open.
    static std::optional<std::vector<std::string>> listRecordStores();

    // Copies data[offset .. offset + numBytes) into the slot after the last
    // record and returns its id. RecordStoreFullException when no slot is
    // left.
    int addRecord(const lang::Bytes& data, int offset, int numBytes);
    void addRecordListener(RecordListener* listener);
    // Writes the file (when the store holds records) and removes the store
    // from the open-store table. The object keeps working afterwards.
    void closeRecordStore();
    // Removes record recordId; the records after it move down one id.
    void deleteRecord(int recordId);
    RecordEnumeration* enumerateRecords(RecordFilter* filter, RecordComparator* comparator, bool keepUpdated);
    int64_t getLastModified();
    std::optional<std::string> getName();
    int getNextRecordID();
    int getNumRecords();
    // Reads the file again, then gives a copy of the record (null for an
    // empty slot or an empty file).
    std::optional<lang::Bytes> getRecord(int recordId);
    // Reads the file again, copies the record to buffer[offset ..] and
    // returns its length (0 for an empty slot).
    int getRecord(int recordId, lang::Bytes& buffer, int offset);
    int getRecordSize(int recordId);
    int getSize();
    int getSizeAvailable();
    int getVersion();
    // Replaces the store's slots by the file's; false when the file is empty
    // or missing (the store is then unchanged).
    bool readData();
    void removeRecordListener(RecordListener* listener);
    void setMode(int authmode, bool writable);
    // Copies newData[offset .. offset + numBytes) into slot recordId - 1.
    void setRecord(int recordId, const lang::Bytes& newData, int offset, int numBytes);
    // Rewrites the file from the store; does nothing while the store holds
    // no record.
    void writeData();

    // Every change that writes the file raises RecordStoreException when the
    // file cannot be replaced; the file and the store then stay as they were.
    // A record id outside 1 .. the number of slots raises
    // InvalidRecordIDException.

    // What the last reading found wrong with the store's file, the first
    // fault found; empty when the file was whole (or has been written anew
    // since).
    std::string fileDamage();
    // How many of record recordId's bytes came from the file at the last
    // reading: its length, fewer for the record cut off by the end of the
    // file (until the store is written), 0 for an empty slot.
    // InvalidRecordIDException outside the slots.
    int getRecordBytesInFile(int recordId);
    // Record recordId of a store file's bytes, as opening a store of that
    // file would read it; none for an empty slot or an id outside its slots.
    // bytesInFile, when given, gets what getRecordBytesInFile would answer.
    static std::optional<lang::Bytes> recordInFile(const lang::Bytes& file, int recordId,
                                                   int32_t* bytesInFile = nullptr);

    // Tests only: forgets every open store.
    static void resetForTests();

    explicit RecordStore(std::string file);

private:
    // Index of the open store with that file name, or -1.
    static int findOpenLocked(const std::string& file);
    static void removeOpenLocked(int index);
    bool readDataLocked();
    void writeFileLocked();
    void checkId(int recordId) const;
    // Runs change(), then writes the file; when the write fails, the slots
    // and the count go back to what they were.
    template <class Change>
    void changeAndWrite(Change change);

    // The store's file: the store name followed by ".rms".
    std::string data;
    std::vector<std::optional<lang::Bytes>> record;
    // The number of filled slots.
    int32_t numRecords = 0;
    // See fileDamage().
    std::string damage;
    // See getRecordBytesInFile: the slot of the cut record (-1 none) and
    // its bytes in the file.
    int32_t cutSlot = -1;
    int32_t cutPresent = 0;
};

}  // namespace rms
