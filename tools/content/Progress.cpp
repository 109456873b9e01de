/*
 * Turns a progress record into big-endian bytes and back, and keeps such bytes as the first record
 * of the store. The two conversions walk the fields in the same order and have to change together.
 * The store functions pass bytes through unparsed, each opening the store for its own duration.
 */
#include "content/Progress.h"

#include <memory>
#include <optional>

#include "content/ByteWriter.h"
#include "profile/rms/RecordStore.h"

namespace content {

namespace {

constexpr const char* STORE = "frothRs";

// Opens the store for the scope and closes it on every road out.
struct OpenStore {
    std::shared_ptr<rms::RecordStore> store = rms::RecordStore::openRecordStore(STORE, true);
    // Throwing here means the object was never constructed, so the destructor does not run on a
    // null store.
    OpenStore() {
        if (!store) throw lang::IOException("cannot open the record store frothRs");
    }
    ~OpenStore() {
        // An exception leaving a destructor would terminate the program, so a failed close is
        // dropped.
        try {
            store->closeRecordStore();
        } catch (const lang::Exception&) {
        }
    }
};

int32_t readInt(const lang::Bytes& b, size_t at) {
    // Widening to unsigned first keeps a top byte of 0x80 or more out of signed shifts; FF FF FF
    // FF gives -1, a fresh slot's time.
    return int32_t(uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]);
}

}  // namespace

std::array<std::array<int32_t, 4>, ProgressRecord::SLOTS> ProgressRecord::freshSlots() {
    std::array<std::array<int32_t, 4>, SLOTS> slots;
    slots.fill({0, 0, 0, -1});
    return slots;
}

lang::Bytes progressRecord(const ProgressRecord& record) {
    ByteWriter w;
    w.s32(record.progressFlags);
    w.s32(record.endlessBestScore);
    w.s32(record.endingSeen);
    for (const auto& slot : record.slots)
        for (int32_t v : slot) w.s32(v);
    return w.take();
}

ProgressRecord readProgressRecord(const lang::Bytes& bytes) {
    // Longer input is accepted and its tail ignored.
    if (bytes.size() < ProgressRecord::BYTES)
        throw lang::IllegalArgumentException("a progress record of " + std::to_string(bytes.size()) + " bytes");
    ProgressRecord r;
    r.progressFlags = readInt(bytes, 0);
    r.endlessBestScore = readInt(bytes, 4);
    r.endingSeen = readInt(bytes, 8);
    size_t at = 12;
    for (auto& slot : r.slots)
        for (int32_t& v : slot) {
            v = readInt(bytes, at);
            at += 4;
        }
    return r;
}

void storeProgress(const lang::Bytes& bytes) {
    OpenStore s;
    if (s.store->getNumRecords() > 0)
        s.store->setRecord(1, bytes, 0, int(bytes.size()));
    else
        s.store->addRecord(bytes, 0, int(bytes.size()));
}

std::optional<lang::Bytes> storedProgress() {
    OpenStore s;
    return s.store->getRecord(1);
}

int32_t storedProgressRecords() {
    OpenStore s;
    return s.store->getNumRecords();
}

}  // namespace content
