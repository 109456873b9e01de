// The record-store reader on arbitrary file bytes: opening, reading every
// slot and forgetting the store must neither crash nor allocate more than
// the file holds.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "profile/rms/RecordStore.h"

namespace {

// Stores live in the working folder; the input's store goes to a folder of
// its own, and the fuzzer's working folder (where its corpus paths are
// relative to) is back in place between inputs.
struct InStoreFolder {
    InStoreFolder() {
        static int storeFolder = [] {
            char folder[] = "/tmp/fuzz_recordstore.XXXXXX";
            return ::mkdtemp(folder) ? ::open(folder, O_RDONLY | O_DIRECTORY) : -1;
        }();
        home = ::open(".", O_RDONLY | O_DIRECTORY);
        ok = storeFolder >= 0 && home >= 0 && ::fchdir(storeFolder) == 0;
    }
    ~InStoreFolder() {
        if (home >= 0) {
            if (::fchdir(home) != 0) __builtin_trap();
            ::close(home);
        }
    }
    int home = -1;
    bool ok = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InStoreFolder folder;
    if (!folder.ok) return 0;
    if (FILE* f = std::fopen("fuzz.rms", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    auto store = rms::RecordStore::openRecordStore("fuzz", false);
    if (!store) return 0;
    store->getNumRecords();
    for (int id = 1; id <= 300; ++id) {
        try {
            store->getRecordSize(id);
        } catch (const rms::InvalidRecordIDException&) {
            break;
        } catch (const lang::Exception&) {
        }
    }
    try {
        lang::Bytes buffer(64);
        store->getRecord(1);
        store->getRecord(2, buffer, 0);
    } catch (const lang::Exception&) {
    }
    rms::RecordStore::deleteRecordStore("fuzz");
    return 0;
}
