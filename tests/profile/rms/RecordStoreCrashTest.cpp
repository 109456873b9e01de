/*
 * Checks that a store file stays whole when its writer is killed or when many threads write at
 * once. The first test starts a child process that rewrites one store, stops it after a random
 * delay and has generationOf decode what is left; the generation may not go down from one kill to
 * the next. The second runs eight threads in this process, with a store per thread and one that
 * they share, then reopens them all and compares the contents.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <thread>

#include "TestSupport.h"
#include "profile/rms/RecordStore.h"

using lang::Bytes;
using rms::RecordStore;

namespace {

// Big-endian. The casts to uint8_t come first because a signed char of 0xFF would widen to
// 0xFFFFFFFF and swamp the other bytes. The caller must make sure that four bytes exist at pos.
uint32_t be32(const std::string& s, size_t pos) {
    return uint32_t(uint8_t(s[pos])) << 24 | uint32_t(uint8_t(s[pos + 1])) << 16 |
           uint32_t(uint8_t(s[pos + 2])) << 8 | uint8_t(s[pos + 3]);
}

// The generation held by a complete "crash.rms" written by rms_child, 0 for
// the empty file it starts from; a failure for anything else.
uint64_t generationOf(const std::string& file) {
    if (file.empty()) return 0;
    // The least size is 4 bytes of slot count, 4 of length, an 8-byte record and 99 empty slots of
    // 4 bytes: 412. EXPECT doesn't leave the function, so the plain test below it stops the reads
    // that would run past the end.
    EXPECT_GE(file.size(), 412u);
    if (file.size() < 412) return UINT64_MAX;
    EXPECT_EQ(be32(file, 0), 100u);
    uint32_t length = be32(file, 4);
    EXPECT_EQ(file.size(), 404u + length);
    if (file.size() != 404u + length || length < 8) return UINT64_MAX;
    uint64_t k = 0;
    for (size_t i = 0; i < 8; ++i) k = k << 8 | uint8_t(file[8 + i]);
    // The length follows from the generation, 45 bytes for 1 and 708 for 100, so a file mixing two
    // generations tends to show in its size too.
    EXPECT_EQ(length, 8 + (k * 37) % 3000);
    for (size_t i = 16; i < 8 + length; ++i) {
        if (uint8_t(file[i]) != uint8_t(k)) {
            ADD_FAILURE() << "record byte " << i << " of generation " << k;
            return UINT64_MAX;
        }
    }
    EXPECT_EQ(file.substr(8 + length), std::string(99 * 4, '\0'));
    return k;
}

}  // namespace

TEST(RecordStoreCrash, KilledWriterLeavesTheOldOrTheNewStore) {
    testsupport::TempDir dir;
    const std::string path = dir.file("crash.rms");
    std::random_device seed;
    const unsigned s = seed();
    SCOPED_TRACE("seed " + std::to_string(s));
    std::mt19937 rng(s);
    std::uniform_int_distribution<int> delayUs(1000, 60000);

    uint64_t last = 0;
    for (int kill = 0; kill < 30; ++kill) {
        pid_t pid = testsupport::startChild({FF_RMS_CHILD, "rewrite", dir.path()}, dir.path());
        if (kill == 0) {
            // Let the first writer get going, so that every later start reads a
            // store and the kills land in the middle of rewrites.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (testsupport::readFile(path).empty() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        testsupport::stopChild(pid);

        uint64_t k = generationOf(testsupport::readFile(path));
        ASSERT_NE(k, UINT64_MAX) << "after kill " << kill;
        // Equal is allowed: a child killed before its first finished write leaves the previous
        // generation.
        EXPECT_GE(k, last) << "after kill " << kill;
        last = k;
    }
    // Without this, a child that wrote nothing would pass, since an empty file counts as
    // generation 0.
    EXPECT_GT(last, 0u);
}

TEST(RecordStoreThreads, StoresWrittenFromEightThreadsStayWhole) {
    testsupport::TempDir dir;
    testsupport::ScopedChdir cd(dir.path());
    RecordStore::resetForTests();
    constexpr int kThreads = 8, kRounds = 40;
    {
        auto shared = RecordStore::openRecordStore("shared", true);
        shared->addRecord(Bytes(64, 0xEE), 0, 64);
        shared->closeRecordStore();
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const std::string own = "own" + std::to_string(t);
            for (int round = 0; round < kRounds; ++round) {
                // Round r adds r + 1 bytes, so in the final check record id must hold exactly id
                // bytes of value t.
                Bytes mine(size_t(round) + 1, uint8_t(t));
                auto store = RecordStore::openRecordStore(own, true);
                store->addRecord(mine, 0, int(mine.size()));
                store->closeRecordStore();

                // Every thread rewrites record 1 of one shared store, through
                // the same open store or through one opened after another
                // thread closed it.
                auto shared = RecordStore::openRecordStore("shared", true);
                Bytes value(64, uint8_t(t * kRounds + round));
                shared->setRecord(1, value, 0, int(value.size()));
                auto back = shared->getRecord(1);
                // The content isn't compared, as another thread may have rewritten the record
                // since setRecord.
                EXPECT_TRUE(back && back->size() == 64);
                shared->closeRecordStore();
            }
        });
    }
    for (auto& th : threads) th.join();

    EXPECT_FALSE(RecordStore::listRecordStores());
    for (int t = 0; t < kThreads; ++t) {
        auto store = RecordStore::openRecordStore("own" + std::to_string(t), false);
        ASSERT_EQ(store->getNumRecords(), kRounds);
        for (int id = 1; id <= kRounds; ++id) EXPECT_EQ(store->getRecord(id), Bytes(size_t(id), uint8_t(t)));
        store->closeRecordStore();
    }
    auto shared = RecordStore::openRecordStore("shared", false);
    EXPECT_EQ(shared->getNumRecords(), 1);
    auto rec = shared->getRecord(1);
    ASSERT_TRUE(rec && rec->size() == 64);
    // Any thread may have written last, but all 64 bytes must come from one write.
    EXPECT_EQ(*rec, Bytes(64, (*rec)[0]));
    shared->closeRecordStore();
    RecordStore::resetForTests();
}
