/*
 * Checks the record store calls together with the exact bytes of the .rms file behind them. The
 * file starts with a big-endian slot count, followed for each slot by a four-byte length and that
 * many bytes, and record ids count the slots from 1. Some tests drive a store and compare its
 * file, others write a file by hand and compare what the store makes of it. The fixture gives each
 * test its own working directory and resets the class's shared state before and after, since the
 * table of open stores would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TestSupport.h"
#include "host/Emulator.h"
#include "host/FileIO.h"
#include "profile/rms/RecordStore.h"

using lang::Bytes;
using rms::RecordStore;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override { RecordStore::resetForTests(); }
    void TearDown() override {
        RecordStore::resetForTests();
        // Done here so that a test that returns early on a failed ASSERT doesn't leave its
        // injected write failure to the next one.
        host::failReplaceFileForTests(host::ReplaceStep::None);
    }

    // The order of these two members matters: cd takes its path from dir, so dir has to be built
    // first and destroyed last.
    testsupport::TempDir dir;
    testsupport::ScopedChdir cd{dir.path()};
};

// An empty slot is just a length of 0, four zero bytes, so 99 of them make 396.
std::string emptySlots(int n) { return std::string(size_t(n) * 4, '\0'); }

}  // namespace

TEST_F(RecordStoreTest, FirstSettingsStoreIsAnEmptyFileThen405Bytes) {
    // The create flag is false, and still a store comes back with an empty file on disk.
    auto store = RecordStore::openRecordStore("emu_settings", false);
    ASSERT_TRUE(store);
    EXPECT_TRUE(std::filesystem::exists("emu_settings.rms"));
    EXPECT_EQ(std::filesystem::file_size("emu_settings.rms"), 0u);
    EXPECT_EQ(store->getNumRecords(), 0);
    // An empty slot gives no record instead of raising; ids outside the slots raise, as
    // IdsOutsideTheSlotsRaise shows.
    EXPECT_FALSE(store->getRecord(1));

    EXPECT_EQ(store->addRecord(Bytes{1}, 0, 1), 1);
    // Slot count 100 (0x64), length 1 and the byte 1 make 9 bytes; the 99 empty slots add 396,
    // which gives 405.
    const std::string expected = std::string("\0\0\0\x64\0\0\0\x01\x01", 9) + emptySlots(99);
    ASSERT_EQ(expected.size(), 405u);
    EXPECT_EQ(readFile("emu_settings.rms"), expected);
    store->closeRecordStore();
    EXPECT_EQ(readFile("emu_settings.rms"), expected);

    // Reopened: one record, 100 slots, so 99 more fit and the 101st fails
    // without being counted.
    store = RecordStore::openRecordStore("emu_settings", true);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(store->getRecord(1), Bytes{1});
    for (int id = 2; id <= 100; ++id) ASSERT_EQ(store->addRecord(Bytes{uint8_t(id)}, 0, 1), id);
    const std::string full = readFile("emu_settings.rms");
    EXPECT_THROW(store->addRecord(Bytes{7}, 0, 1), rms::RecordStoreFullException);
    EXPECT_EQ(store->getNumRecords(), 100);
    EXPECT_EQ(readFile("emu_settings.rms"), full);
}

TEST_F(RecordStoreTest, OpeningAndClosingWithoutRecordsLeavesAnEmptyFile) {
    auto store = RecordStore::openRecordStore("fresh", true);
    ASSERT_TRUE(store);
    EXPECT_EQ(RecordStore::openRecordStore("fresh", true), store);  // the open store itself
    // One close ends the store although it was opened twice: opens are not counted, and the next
    // open makes a new object.
    store->closeRecordStore();
    EXPECT_EQ(std::filesystem::file_size("fresh.rms"), 0u);
    EXPECT_NE(RecordStore::openRecordStore("fresh", true), store);  // a new object after closing
}

TEST_F(RecordStoreTest, FileSlotCountIsKept) {
    writeFile("three.rms", std::string("\0\0\0\x03", 4) + emptySlots(3));
    // The count of 3 comes from the file and replaces the 100 slots that a new store gets, so the
    // fourth record is refused and id 4 is out of range.
    auto store = RecordStore::openRecordStore("three", false);
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(store->addRecord(Bytes{9}, 0, 1), id);
    EXPECT_THROW(store->addRecord(Bytes{9}, 0, 1), rms::RecordStoreFullException);
    EXPECT_EQ(store->getNumRecords(), 3);
    EXPECT_THROW(store->getRecord(4), rms::InvalidRecordIDException);
}

TEST_F(RecordStoreTest, AddRecordTakesTheSlotAfterTheLastRecord) {
    // Slots of length 0, 5 and 0: record 1 is empty, record 2 holds 5 bytes.
    writeFile("gaps.rms", std::string("\0\0\0\x03\0\0\0\0\0\0\0\x05" "abcde\0\0\0\0", 21));
    // The literal above is split after \x05 because a and b are hex digits too and would be read
    // as part of the escape.
    auto store = RecordStore::openRecordStore("gaps", false);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_FALSE(store->getRecord(1));
    EXPECT_EQ(store->getRecord(2), (Bytes{'a', 'b', 'c', 'd', 'e'}));
    // The empty slot 1 is not reused: the last record is in slot 2, so the new one goes to slot 3.
    EXPECT_EQ(store->addRecord(Bytes{'z'}, 0, 1), 3);
    EXPECT_EQ(store->getRecord(2), (Bytes{'a', 'b', 'c', 'd', 'e'}));
    EXPECT_EQ(store->getRecord(3), Bytes{'z'});
    EXPECT_EQ(store->getNumRecords(), 2);
}

TEST_F(RecordStoreTest, RecordsAreCopiesOfTheGivenRange) {
    auto store = RecordStore::openRecordStore("copy", true);
    Bytes buf{10, 11, 12, 13, 14, 15};
    // Offset 2 and length 3 pick 12, 13 and 14, the 0c 0d 0e found in the file below.
    EXPECT_EQ(store->addRecord(buf, 2, 3), 1);
    buf[2] = 99;  // the store holds its own copy
    store->closeRecordStore();
    EXPECT_EQ(readFile("copy.rms").substr(0, 11), std::string("\0\0\0\x64\0\0\0\x03\x0c\x0d\x0e", 11));

    store = RecordStore::openRecordStore("copy", true);
    store->setRecord(1, buf, 4, 2);
    EXPECT_EQ(store->getRecord(1), (Bytes{14, 15}));
    // Offset 5 plus length 2 ends at 7, past the 6 bytes of buf. Neither this nor the negative
    // offset may touch record 1, which is read again afterwards.
    EXPECT_THROW(store->addRecord(buf, 5, 2), lang::IndexOutOfBoundsException);
    EXPECT_THROW(store->setRecord(1, buf, -1, 2), lang::IndexOutOfBoundsException);
    EXPECT_EQ(store->getRecord(1), (Bytes{14, 15}));
}

TEST_F(RecordStoreTest, SetRecordOnANewStoreCountsAndWrites) {
    auto store = RecordStore::openRecordStore("set", true);
    store->setRecord(1, Bytes{4, 5}, 0, 2);
    EXPECT_EQ(store->getNumRecords(), 1);
    // 4 bytes of slot count, 4 of length, 2 of data and 396 for the 99 empty slots.
    EXPECT_EQ(std::filesystem::file_size("set.rms"), 406u);
    // Replacing a filled slot must not count it a second time.
    store->setRecord(1, Bytes{6}, 0, 1);
    EXPECT_EQ(store->getNumRecords(), 1);
}

TEST_F(RecordStoreTest, DeleteRenumbersAndStaysDeletedAfterReopening) {
    auto store = RecordStore::openRecordStore("del", true);
    store->addRecord(Bytes{1}, 0, 1);
    store->addRecord(Bytes{2}, 0, 1);
    store->deleteRecord(1);
    EXPECT_EQ(store->getNumRecords(), 1);
    // The records after the deleted one move down, so the old record 2 now answers to id 1 and
    // slot 2 is empty.
    EXPECT_EQ(store->getRecord(1), Bytes{2});
    EXPECT_FALSE(store->getRecord(2));
    EXPECT_THROW(store->deleteRecord(2), rms::InvalidRecordIDException);  // empty slot
    store->deleteRecord(1);
    store->closeRecordStore();

    store = RecordStore::openRecordStore("del", true);
    // The reopened store is read from the file, so this shows that the deletions reached the disk.
    EXPECT_EQ(store->getNumRecords(), 0);
    EXPECT_FALSE(store->getRecord(1));
    EXPECT_EQ(store->addRecord(Bytes{3}, 0, 1), 1);
}

TEST_F(RecordStoreTest, GetRecordIntoABuffer) {
    auto store = RecordStore::openRecordStore("buf", true);
    store->addRecord(Bytes{7, 8, 9}, 0, 3);
    Bytes buffer(5, 0);
    // The result is the number of bytes copied. Three bytes at offset 2 just fill the buffer of 5;
    // at offset 3 they would need 6, which raises.
    EXPECT_EQ(store->getRecord(1, buffer, 2), 3);
    EXPECT_EQ(buffer, (Bytes{0, 0, 7, 8, 9}));
    EXPECT_THROW(store->getRecord(1, buffer, 3), lang::IndexOutOfBoundsException);
    EXPECT_EQ(store->getRecord(2, buffer, 0), 0);  // empty slot
    EXPECT_EQ(store->getRecordSize(1), 3);
    // For an empty slot the three calls differ: getRecord(id) gives no record, the buffer form
    // gives 0 and getRecordSize raises a null pointer error.
    EXPECT_THROW(store->getRecordSize(2), lang::NullPointerException);
}

TEST_F(RecordStoreTest, IdsOutsideTheSlotsRaise) {
    auto store = RecordStore::openRecordStore("ids", true);
    store->addRecord(Bytes{1}, 0, 1);
    Bytes buffer(4);
    // 0 and 101 lie just outside the valid ids 1 to 100. The two extremes would catch index
    // arithmetic that overflows, such as id - 1 on INT32_MIN.
    for (int id : {0, -1, 101, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(store->getRecord(id), rms::InvalidRecordIDException);
        EXPECT_THROW(store->getRecord(id, buffer, 0), rms::InvalidRecordIDException);
        EXPECT_THROW(store->getRecordSize(id), rms::InvalidRecordIDException);
        EXPECT_THROW(store->setRecord(id, buffer, 0, 1), rms::InvalidRecordIDException);
        EXPECT_THROW(store->deleteRecord(id), rms::InvalidRecordIDException);
    }
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(store->getRecord(1), Bytes{1});
}

TEST_F(RecordStoreTest, GetRecordReadsTheFileAgain) {
    auto store = RecordStore::openRecordStore("again", true);
    store->addRecord(Bytes{1}, 0, 1);
    // Replaces the file behind the open store's back with one slot holding 5 and 6. Both the bytes
    // and the slot count seen by getRecord must come from there; with the old 100 slots, id 2
    // would be valid and merely empty.
    writeFile("again.rms", std::string("\0\0\0\x01\0\0\0\x02\x05\x06", 10));
    EXPECT_EQ(store->getRecord(1), (Bytes{5, 6}));
    EXPECT_THROW(store->getRecord(2), rms::InvalidRecordIDException);  // the file has one slot
}

TEST_F(RecordStoreTest, OpenStoreTableHoldsTen) {
    std::vector<std::shared_ptr<RecordStore>> open;
    for (int i = 0; i < 10; ++i) open.push_back(RecordStore::openRecordStore("s" + std::to_string(i), true));
    // The refusal has to come before the file is created, hence the check for eleventh.rms. A name
    // that is already open is still found while the table is full.
    EXPECT_THROW(RecordStore::openRecordStore("eleventh", true), rms::RecordStoreException);
    EXPECT_FALSE(std::filesystem::exists("eleventh.rms"));
    EXPECT_EQ(RecordStore::openRecordStore("s3", true), open[3]);
    ASSERT_EQ(RecordStore::listRecordStores()->size(), 10u);

    open[3]->closeRecordStore();
    auto names = RecordStore::listRecordStores();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 9u);
    // Closing s3 moves the later entries down, so index 3 now names s4. The place that became free
    // lets the eleventh store open.
    EXPECT_EQ((*names)[3], "s4.rms");
    EXPECT_TRUE(RecordStore::openRecordStore("eleventh", true));
}

TEST_F(RecordStoreTest, DeleteRecordStoreActsOnOpenStoresOnly) {
    EXPECT_FALSE(RecordStore::listRecordStores());
    auto store = RecordStore::openRecordStore("keep", true);
    store->addRecord(Bytes{1}, 0, 1);
    store->closeRecordStore();
    // The store is closed, so this call does nothing and raises nothing. Once it is open again,
    // the same call removes the file and the table entry.
    RecordStore::deleteRecordStore("keep");
    EXPECT_TRUE(std::filesystem::exists("keep.rms"));

    store = RecordStore::openRecordStore("keep", true);
    RecordStore::deleteRecordStore("keep");
    EXPECT_FALSE(std::filesystem::exists("keep.rms"));
    EXPECT_FALSE(RecordStore::listRecordStores());
}

TEST_F(RecordStoreTest, NamesThatCannotBeFileNamesAreRefused) {
    // The name with a zero byte needs its explicit length, or the string would end after "a". The
    // last one is 33 characters long, one over the limit.
    const std::string bad[] = {"", ".", "..", "a/b", "../up", "a\\b", std::string("a\0b", 3),
                               std::string(33, 'x')};
    for (const auto& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(RecordStore::openRecordStore(name, true));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // "../up" would land in the parent directory, which the check of the test's own directory
    // can't see.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "up.rms"));
    EXPECT_FALSE(RecordStore::listRecordStores());
    EXPECT_TRUE(RecordStore::openRecordStore(std::string(32, 'x'), true));
    // 32 characters of two bytes each.
    std::string twoByte;
    // The result is 64 bytes long and must be accepted: the limit of 32 counts UTF-8 characters,
    // not bytes.
    for (int i = 0; i < 32; ++i) twoByte += "\xc3\xa9";
    EXPECT_TRUE(RecordStore::openRecordStore(twoByte, true));
}

TEST_F(RecordStoreTest, AFolderIsNotAStore) {
    std::filesystem::create_directory("dir.rms");
    // The folder has the very name that the store's file would have; no store comes back and none
    // is listed as open.
    EXPECT_FALSE(RecordStore::openRecordStore("dir", true));
    EXPECT_FALSE(RecordStore::listRecordStores());
}

TEST_F(RecordStoreTest, DamagedFilesLoadWithinTheirBytes) {
    struct Case {
        const char* what;
        std::string file;
        int slots;                        // ids 1..slots are valid
        // Holds the filled slots alone. An id within range that isn't listed here is expected to
        // give no record.
        std::vector<std::pair<int, Bytes>> records;
        std::string damage;               // what the store says is wrong
    };
    const std::string huge("\x7f\xff\xff\xff", 4);
    const Bytes ff(7, 0xFF);
    // A slot count that is missing, cut, negative or zero gives an empty store of 100 slots. One
    // too large for the file is cut to the four-byte lengths that fit, but not below 100: 804
    // bytes give (804 - 4) / 4 = 200, while 9 bytes still give 100. A record that is cut off keeps
    // its declared length, with 0xFF for the missing bytes. A negative length makes an empty slot,
    // takes up no data bytes and isn't reported as damage.
    const Case cases[] = {
        {"empty file", "", 100, {}, ""},
        {"count cut off", std::string("\0\0", 2), 100, {}, "its slot count is cut off"},
        {"negative count", std::string("\xff\xff\xff\xfe\0\0\0\x01\x05", 9), 100, {},
         "its slot count -2 is negative"},
        {"no slots", std::string("\0\0\0\0", 4), 100, {}, "it declares no record slots"},
        {"zeros", std::string(1856, '\0'), 100, {}, "it declares no record slots"},
        {"huge count", huge + std::string("\0\0\0\x01\x07", 5), 100, {{1, {7}}},
         "it declares 2147483647 record slots, more than its 9 bytes hold"},
        {"huge count, big file", huge + std::string(800, '\0'), 200, {},
         "it declares 2147483647 record slots, more than its 804 bytes hold"},
        {"record cut off", std::string("\0\0\0\x02\0\0\0\x0a\x01\x02\x03", 11), 2,
         {{1, Bytes{1, 2, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}}, "it ends inside record 1, 3 of its 10 bytes there"},
        {"record after a good one cut off", std::string("\0\0\0\x03\0\0\0\x01\x09\0\0\0\x04\x01", 14), 3,
         {{1, {9}}, {2, {1, 0xFF, 0xFF, 0xFF}}}, "it ends inside record 2, 1 of its 4 bytes there"},
        {"length cut off", std::string("\0\0\0\x03\0\0\0\x01\x09\0\0", 11), 3, {{1, {9}}},
         "it ends in the length of record 2"},
        {"negative length", std::string("\0\0\0\x02\xff\xff\xff\xfb\0\0\0\x01\x07", 13), 2, {{2, {7}}}, ""},
        {"huge length", std::string("\0\0\0\x01", 4) + huge + "abc", 1, {},
         "record 1 declares 2147483647 bytes, far more than the file holds"},
        {"trailing bytes", std::string("\0\0\0\x01\0\0\0\x01\x08zzz", 12), 1, {{1, {8}}},
         "3 bytes follow its last slot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordStore::resetForTests();
        writeFile("bad.rms", c.file);
        auto store = RecordStore::openRecordStore("bad", false);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getNumRecords(), int(c.records.size()));
        EXPECT_EQ(store->fileDamage(), c.damage);
        // Fixes the slot count from above; the loop below fixes it from below, since a valid id
        // must not raise.
        EXPECT_THROW(store->getRecordSize(c.slots + 1), rms::InvalidRecordIDException);
        for (int id = 1; id <= c.slots; ++id) {
            std::optional<Bytes> want;
            for (const auto& [rid, bytes] : c.records) {
                if (rid == id) want = bytes;
            }
            if (c.file.empty()) continue;  // getRecord of an empty file is null
            EXPECT_EQ(store->getRecord(id), want) << "record " << id;
            // Parsing the same bytes without a store has to give the same answer as getRecord.
            EXPECT_EQ(RecordStore::recordInFile(Bytes(c.file.begin(), c.file.end()), id), want) << "record " << id;
        }
        EXPECT_EQ(readFile("bad.rms"), c.file);  // reading never writes
    }
}

TEST_F(RecordStoreTest, ADamagedStoreIsWrittenAnewByItsNextWriteSayingSoOnce) {
    // Each damage: a file of zeros, a record cut off, a cut slot count.
    const std::string cases[] = {std::string(1856, '\0'), std::string("\0\0\0\x64\0\0\0\x05\x01\x02", 10),
                                 std::string("\0\0", 2)};
    for (const std::string& file : cases) {
        SCOPED_TRACE(file.size());
        RecordStore::resetForTests();
        writeFile("hurt.rms", file);
        auto store = RecordStore::openRecordStore("hurt", true);
        // Taken before the first write, because the expected message quotes it after the damage
        // has been repaired.
        const std::string damage = store->fileDamage();
        ASSERT_NE(damage, "");
        testing::internal::CaptureStderr();
        // The file with the cut record loads with one record, so that one is overwritten. The
        // other two load empty, and their first new record must get id 1.
        if (store->getNumRecords() > 0)
            store->setRecord(1, Bytes{4, 2}, 0, 2);
        else
            EXPECT_EQ(store->addRecord(Bytes{4, 2}, 0, 2), 1);
        // The second write must stay silent: the captured text is compared as a whole, so a
        // repeated message would fail.
        store->setRecord(1, Bytes{4, 3}, 0, 2);
        store->closeRecordStore();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Record store hurt.rms was damaged (" + damage + "); it is written anew\n");
        // All three cases end in the same file: 100 slots, record 1 with the bytes 4 and 3, and 99
        // empty slots.
        EXPECT_EQ(readFile("hurt.rms"), std::string("\0\0\0\x64\0\0\0\x02\x04\x03", 10) + emptySlots(99));
        store = RecordStore::openRecordStore("hurt", true);
        EXPECT_EQ(store->fileDamage(), "");
        EXPECT_EQ(store->getRecord(1), (Bytes{4, 3}));
    }
}

TEST_F(RecordStoreTest, FailedWriteKeepsTheOldFileAndRaises) {
    // Each round makes replacing the file fail at a different step; the outcome must be the same
    // for all of them.
    for (auto step : {host::ReplaceStep::Create, host::ReplaceStep::Write, host::ReplaceStep::Sync,
                      host::ReplaceStep::Rename}) {
        SCOPED_TRACE(int(step));
        RecordStore::resetForTests();
        // The rounds share one file name, so without this the next store would start with the two
        // records of the round before.
        std::filesystem::remove("save.rms");
        auto store = RecordStore::openRecordStore("save", true);
        store->addRecord(Bytes{1, 2, 3}, 0, 3);
        store->addRecord(Bytes{4}, 0, 1);
        const std::string before = readFile("save.rms");

        host::failReplaceFileForTests(step);
        EXPECT_THROW(store->setRecord(1, Bytes(50, 9), 0, 50), rms::RecordStoreException);
        EXPECT_THROW(store->addRecord(Bytes{5}, 0, 1), rms::RecordStoreException);
        EXPECT_THROW(store->deleteRecord(1), rms::RecordStoreException);
        // Closing raises as well, and the store must stay usable afterwards: the last line of the
        // loop adds a record to it.
        EXPECT_THROW(store->closeRecordStore(), rms::RecordStoreException);
        host::failReplaceFileForTests(host::ReplaceStep::None);

        EXPECT_EQ(readFile("save.rms"), before);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"save.rms"});  // no temporary file left
        // The store went back to what it held.
        EXPECT_EQ(store->getNumRecords(), 2);
        // Each change that was not undone would show here: the failed setRecord as size 50, the
        // failed deleteRecord as size 1. A failed addRecord left in place would make the next id 4
        // instead of 3.
        EXPECT_EQ(store->getRecordSize(1), 3);
        EXPECT_EQ(store->addRecord(Bytes{6}, 0, 1), 3);
    }
}

TEST_F(RecordStoreTest, LogLines) {
    RecordStore::listRecordStores();  // the class-open line is written only once, at first use
    {
        testsupport::LogCapture log;
        auto store = RecordStore::openRecordStore("settings", true);
        store->getNumRecords();
        store->addRecord(Bytes{1}, 0, 1);
        store->getNumRecords();
        store->setRecord(1, Bytes{2}, 0, 1);
        store->getRecord(1);
        store->getRecordSize(1);
        Bytes b(1);
        store->getRecord(1, b, 0);
        RecordStore::listRecordStores();
        store->closeRecordStore();
        RecordStore::listRecordStores();
        RecordStore::openRecordStore("x/y", false);
        RecordStore::openRecordStore("a", true, 0, false);
        RecordStore::openRecordStore("b", "v", "s");
        RecordStore::deleteRecordStore("settings");
        // The store was closed above, but the shared pointer keeps the object alive; this call and
        // those after it still write their lines.
        store->deleteRecord(1);
        store->addRecordListener(nullptr);
        store->removeRecordListener(nullptr);
        store->enumerateRecords(nullptr, nullptr, false);
        EXPECT_EQ(store->getLastModified(), 0);
        EXPECT_FALSE(store->getName());
        EXPECT_EQ(store->getNextRecordID(), 0);
        EXPECT_EQ(store->getSize(), 0);
        EXPECT_EQ(store->getSizeAvailable(), 0);
        EXPECT_EQ(store->getVersion(), 0);
        store->setMode(0, true);
        // Compared as one string, so the order matters and an extra line fails too, for instance
        // one written by a call that uses another logged call inside.
        EXPECT_EQ(log.take(),
                  "[EMU openRecordStore(settings, true)]\n"
                  "[EMU getNumRecords(): 0]\n"
                  "[EMU addRecord(byte[], int, int)]\n"
                  "[EMU getNumRecords(): 1]\n"
                  "[EMU setRecord(int, byte[], int, int)]\n"
                  "[EMU getRecord(int)]\n"
                  "[EMU getRecordSize(int)]\n"
                  "[EMU getRecord(int, byte[], int)]\n"
                  "[EMU listRecordStores()]\n"
                  "[EMU Record [0] settings.rms]\n"
                  "[EMU closeRecordStore()]\n"
                  "[EMU listRecordStores()]\n"
                  "[EMU No records found!]\n"
                  "[EMU openRecordStore(x/y, false)]\n"
                  "[EMU INVALID RECORD STORE (rms)]\n"
                  "[EMU openRecordStore(a,flag, int, int) to be implemented!!!]\n"
                  "[EMU openRecordStore(b, String, String) to be implemented!!!]\n"
                  "[EMU deleteRecordStore(settings)]\n"
                  "[EMU deleteRecord(int)]\n"
                  "[EMU addRecordListener() to be implemented!!!]\n"
                  "[EMU removeRecordListener() to be implemented!!!]\n"
                  "[EMU enumerateRecords() to be implemented!!!]\n"
                  "[EMU getLastModified() to be implemented!!!]\n"
                  "[EMU getName() to be implemented!!!]\n"
                  "[EMU getNextRecordID() to be implemented!!!]\n"
                  "[EMU getSize() to be implemented!!!]\n"
                  "[EMU getSizeAvailable() to be implemented!!!]\n"
                  "[EMU getVersion() to be implemented!!!]\n"
                  "[EMU setMode(int, boolean) to be implemented!!!]\n");
    }
    // Without a running MIDlet nothing is logged.
    testsupport::LogCapture quiet(false);
    // The same kind of calls as above, which would have written at least the open and close lines.
    RecordStore::openRecordStore("quiet", true)->closeRecordStore();
    EXPECT_EQ(quiet.take(), "");
}

TEST(RecordStoreClass, FirstUseWritesTheClassOpenLine) {
    // Runs in a child so that this is the process's first use of the class.
    testsupport::TempDir dir;
    auto r = testsupport::runChild({FF_RMS_CHILD, "class-open", dir.path()}, dir.path(), 20000);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The class line must come before the line of the call that caused it.
    EXPECT_EQ(r.out, "[EMU class Opened: javax.microedition.rms.RecordStore]\n"
                     "[EMU openRecordStore(first, false)]\n");
}

TEST_F(RecordStoreTest, OpeningRemovesOnlyTheStoresOwnStaleTemporaryFiles) {
    // What a write killed before its rename leaves, and names that only look
    // alike: another store's temporary, a shorter or longer tail, a
    // character mkostemp never makes, a folder of the temporary's shape.
    writeFile("save.rms", std::string("\0\0\0\x01\0\0\0\x01\x07", 9));
    // The names that must go are the store's file name, a dot and six letters or digits, the form
    // that mkostemp gives a temporary file.
    for (const char* name : {"save.rms.a1B2c3", "save.rms.ZZZZZZ"}) writeFile(name, "half a store");
    // In order: three characters, seven characters, a dash among the six, another store's file, a
    // longer name in front, and an X where the dot should be.
    const std::vector<std::string> kept = {"save.rms.abc", "save.rms.abcdefg", "save.rms.ab-def", "other.rms.a1B2c3",
                                           "xsave.rms.a1B2c3", "save.rmsXa1B2c3"};
    for (const auto& name : kept) writeFile(name, "not ours");
    // Its name fits the pattern, so it stays only if the type of the entry is checked as well.
    std::filesystem::create_directory("save.rms.qwerty");

    // Opening is what triggers the removal, and the store's own save.rms has to come through it
    // with its record intact.
    auto store = RecordStore::openRecordStore("save", false);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getRecord(1), Bytes{7});
    EXPECT_FALSE(std::filesystem::exists("save.rms.a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists("save.rms.ZZZZZZ"));
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory("save.rms.qwerty"));
}
