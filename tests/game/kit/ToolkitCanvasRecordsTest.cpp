/*
 * Checks saveRecord and loadRecord against the exact bytes of the .rms files they leave. The
 * fixture gives each test an empty working folder and resets the record store's static state
 * before and after it. Tests prepare a store by saving or by writing its file directly, then save
 * through ToolkitCanvas and compare the file with one built by storeFile. A recurring rule is that
 * no store stays open, whether the save worked or failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogCapture.h"
#include "TestSupport.h"
#include "content/ByteWriter.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/FileIO.h"
#include "profile/rms/RecordStore.h"

using kit::ToolkitCanvas;
using lang::Bytes;
using rms::RecordStore;

namespace {

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override { RecordStore::resetForTests(); }
    // The injected failure is set outside the fixture and would last into the next test, so it is
    // taken back here even when a test stops early.
    void TearDown() override {
        host::failReplaceFileForTests(host::ReplaceStep::None);
        RecordStore::resetForTests();
    }
    static Bytes fileOf(const std::string& store) {
        return host::readFile(store + ".rms");
    }
    static void writeStoreFile(const std::string& store, const Bytes& bytes) { host::replaceFile(store + ".rms", bytes); }
    // An empty list means that no store is open, not that no file exists: it is empty after saves
    // that left files in the folder.
    static bool noStoreOpen() { return !RecordStore::listRecordStores(); }

    testsupport::TempDir dir;
    // Must follow dir, because members are built in the order of declaration and this one uses
    // dir's path. Stores are named relative to the working folder.
    testsupport::ScopedChdir cd{dir.path()};
};

// A store file: the slot count, then each slot's length and bytes.
Bytes storeFile(const std::vector<Bytes>& records, int32_t slots = RecordStore::DEFAULT_SLOTS) {
    content::ByteWriter w;
    w.s32(slots);
    for (int32_t i = 0; i < slots; ++i) {
        if (size_t(i) < records.size()) {
            w.s32(int32_t(records[size_t(i)].size())).bytes(records[size_t(i)]);
        } else {
            w.s32(0);
        }
    }
    return w.take();
}

}  // namespace

using Records = RecordsTest;

TEST_F(Records, LoadOfAMissingStoreIsNoneAndLeavesAnEmptyFile) {
    EXPECT_EQ(ToolkitCanvas::loadRecord("settings"), std::nullopt);
    EXPECT_TRUE(fileOf("settings").empty());
    EXPECT_TRUE(noStoreOpen());
}

TEST_F(Records, SavedFilesAreByteExact) {
    const Bytes three{1, 2, 3};
    ToolkitCanvas::saveRecord("settings", three);
    EXPECT_EQ(fileOf("settings"), storeFile({three}));
    // The count takes 4 bytes, the 100 slot lengths 400 and the data 3. The later save gives 409,
    // which shows that it replaced the record and did not add a second.
    EXPECT_EQ(fileOf("settings").size(), 407u);
    EXPECT_EQ(ToolkitCanvas::loadRecord("settings"), three);

    const Bytes five{9, 8, 7, 6, 5};
    ToolkitCanvas::saveRecord("settings", five);
    EXPECT_EQ(fileOf("settings"), storeFile({five}));
    EXPECT_EQ(fileOf("settings").size(), 409u);
    EXPECT_EQ(ToolkitCanvas::loadRecord("settings"), five);
    EXPECT_TRUE(noStoreOpen());
}

// The first save opens, counts, adds and closes; the one without data adds only the delete line.
// The lines are searched as one string, so their order counts and nothing may come between them.
TEST_F(Records, NormalSaveWritesTheStoreOperationsLines) {
    testsupport::LogCapture log;
    ToolkitCanvas::saveRecord("frothRs", Bytes{1});
    ToolkitCanvas::saveRecord("frothRs", std::nullopt);
    const std::string out = log.take();
    EXPECT_NE(out.find("[EMU openRecordStore(frothRs, true)]\n[EMU getNumRecords(): 0]\n"
                       "[EMU addRecord(byte[], int, int)]\n[EMU closeRecordStore()]\n"
                       "[EMU deleteRecordStore(frothRs)]\n"),
              std::string::npos)
        << out;
}

// A save of nullopt logs a deletion, as the test above shows, yet the stored record must still be
// readable.
TEST_F(Records, SaveWithNoDataDeletesNothing) {
    ToolkitCanvas::saveRecord("frothRs", Bytes{4, 2});
    ToolkitCanvas::saveRecord("frothRs", std::nullopt);
    EXPECT_EQ(ToolkitCanvas::loadRecord("frothRs"), (Bytes{4, 2}));
}

TEST_F(Records, EmptyRecordReadsAsNoneAndIsAddedAgain) {
    // A record of no bytes has length 0, just like an unused slot. The next save therefore fills
    // the first slot and leaves the others empty.
    ToolkitCanvas::saveRecord("settings", Bytes{});
    EXPECT_EQ(ToolkitCanvas::loadRecord("settings"), std::nullopt);
    ToolkitCanvas::saveRecord("settings", Bytes{7});
    EXPECT_EQ(fileOf("settings"), storeFile({{7}}));
}

TEST_F(Records, OtherRecordsAreKept) {
    // A save writes the first record only, so the second slot must come through unchanged.
    writeStoreFile("frothRs", storeFile({{1, 1}, {2, 2, 2}}));
    ToolkitCanvas::saveRecord("frothRs", Bytes{3});
    EXPECT_EQ(fileOf("frothRs"), storeFile({{3}, {2, 2, 2}}));
}

TEST_F(Records, RepeatedWriteFailuresLeaveNoStoreOpenAndTheNextSaveWorks) {
    ToolkitCanvas::saveRecord("frothRs", Bytes{1});
    // Wherever the replacement fails, the old file has to stay whole: frothRs keeps its 1 although
    // 2 was saved.
    for (host::ReplaceStep step : {host::ReplaceStep::Create, host::ReplaceStep::Write, host::ReplaceStep::Rename}) {
        host::failReplaceFileForTests(step);
        // More stores than the open-store table has places.
        for (int i = 0; i < 2 * RecordStore::MAX_OPEN_STORES; ++i)
            ToolkitCanvas::saveRecord("store" + std::to_string(i), Bytes{uint8_t(i)});
        ToolkitCanvas::saveRecord("frothRs", Bytes{2});
        EXPECT_TRUE(noStoreOpen());
        EXPECT_TRUE(fileOf("store3").empty());
        EXPECT_EQ(fileOf("frothRs"), storeFile({{1}}));
    }
    host::failReplaceFileForTests(host::ReplaceStep::None);
    ToolkitCanvas::saveRecord("settings", Bytes{5, 5});
    ToolkitCanvas::saveRecord("frothRs", Bytes{6});
    EXPECT_EQ(fileOf("settings"), storeFile({{5, 5}}));
    EXPECT_EQ(fileOf("frothRs"), storeFile({{6}}));
}

TEST_F(Records, StoresWithoutSlotsAreRebuiltByTheirSaveAndLeftClosed) {
    for (int i = 0; i < 2 * RecordStore::MAX_OPEN_STORES; ++i) {
        const std::string name = "slotless" + std::to_string(i);
        // Four zero bytes declare 0 slots, so there is no place for a record until the save builds
        // the file anew.
        writeStoreFile(name, Bytes{0, 0, 0, 0});
        EXPECT_EQ(ToolkitCanvas::loadRecord(name), std::nullopt);
        // Begins after the load, so the text compared below is the save's report alone.
        testing::internal::CaptureStderr();
        ToolkitCanvas::saveRecord(name, Bytes{1});
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Record store " + name + ".rms was damaged (it declares no record slots); it is written anew\n");
        EXPECT_EQ(ToolkitCanvas::loadRecord(name), (Bytes{1}));
        EXPECT_EQ(fileOf(name), storeFile({{1}}));
    }
    EXPECT_TRUE(noStoreOpen());
    ToolkitCanvas::saveRecord("frothRs", Bytes{2});
    EXPECT_EQ(ToolkitCanvas::loadRecord("frothRs"), (Bytes{2}));
}

TEST_F(Records, StoreThatCannotBeAFileIsNone) {
    // A folder under the store's file name makes reading and writing it impossible. The save must
    // swallow that error and the load must give none.
    std::filesystem::create_directory("settings.rms");
    ToolkitCanvas::saveRecord("settings", Bytes{1});
    EXPECT_EQ(ToolkitCanvas::loadRecord("settings"), std::nullopt);
    EXPECT_EQ(ToolkitCanvas::loadRecord("a/b"), std::nullopt);
    EXPECT_TRUE(noStoreOpen());
}
