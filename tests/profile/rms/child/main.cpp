// A child process for the record-store tests.
//   rms_child class-open DIR   first use of the class with the debug log on
//   rms_child rewrite DIR      rewrites the store "crash" in DIR for ever
// Generation k of "crash" is one record: k as 8 big-endian bytes, then
// (k * 37) % 3000 bytes of value k & 0xFF.
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "host/Emulator.h"
#include "profile/rms/RecordStore.h"

using rms::RecordStore;

int main(int argc, char** argv) {
    if (argc != 3 || ::chdir(argv[2]) != 0) return 2;
    if (std::strcmp(argv[1], "class-open") == 0) {
        host::Emulator::emuMIDletStarted = true;
        host::Emulator::emuShowDebugInfo = true;
        return RecordStore::openRecordStore("first", false) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "rewrite") != 0) return 2;
    for (;;) {
        auto store = RecordStore::openRecordStore("crash", true);
        uint64_t k = 0;
        if (store->getNumRecords() > 0) {
            auto rec = store->getRecord(1);
            for (int i = 0; i < 8; ++i) k = k << 8 | (*rec)[size_t(i)];
        }
        ++k;
        lang::Bytes next;
        for (int i = 7; i >= 0; --i) next.push_back(uint8_t(k >> (8 * i)));
        next.resize(8 + (k * 37) % 3000, uint8_t(k));
        if (store->getNumRecords() > 0) {
            store->setRecord(1, next, 0, int(next.size()));
        } else {
            store->addRecord(next, 0, int(next.size()));
        }
        store->closeRecordStore();
    }
}
