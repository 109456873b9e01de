// The progress record in the "frothRs" store of a temporary working folder:
// its bytes, reading and writing, cheat mode, damaged and unreadable stores,
// failed saves and the world-select panel switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "PlayScene.h"
#include "StoreDamage.h"
#include "TestSupport.h"
#include "content/Progress.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/TuningTables.h"
#include "host/FileIO.h"
#include "profile/rms/RecordStore.h"

namespace worldtest {
namespace {

namespace fs = std::filesystem;
using content::ProgressRecord;

// Runs the world's load and save of progress against real files and checks the game state left
// behind, the bytes on disk and the lines on stderr together. A test puts a store in place through
// content::storeProgress or by writing raw file bytes, lets GameWorld::loadProgress take it in,
// then reads the store and its backup copies back. The store's files are found by bare name in the
// working directory, so each test moves into a folder of its own. The record store is reset before
// and after each test, so that none starts from another's store.
class WorldProgressRecord : public PlayScene {
protected:
    // The change of folder comes last, once the base scene is up. From here on a relative file
    // name means a file in dir.
    void SetUp() override {
        PlayScene::SetUp();
        rms::RecordStore::resetForTests();
        cwd.emplace(dir.path());
    }
    // A replace failure that a test armed is disarmed first, since a test that stops at a failed
    // ASSERT would otherwise pass it on to the next one. The folder is left before the base scene
    // is taken down.
    void TearDown() override {
        host::failReplaceFileForTests(host::ReplaceStep::None);
        rms::RecordStore::resetForTests();
        cwd.reset();
        PlayScene::TearDown();
    }
    lang::Bytes fileBytes(const std::string& name) { return host::readFile(dir.file(name)); }

    testsupport::TempDir dir;
    // Declared after dir and therefore destroyed before it, so the process has left the folder
    // when dir goes away. It is optional because the move has to wait for SetUp.
    std::optional<testsupport::ScopedChdir> cwd;
};

TEST_F(WorldProgressRecord, WithoutAStoreTheFreshProgressIsWrittenByteForByte) {
    GameWorld::loadProgress();
    const std::optional<lang::Bytes> stored = content::storedProgress();
    ASSERT_TRUE(stored);
    // Three int32 fields make 12 bytes and 90 slots of four int32 make 1440, together 1452. The
    // load alone has written them, with no save call in between.
    EXPECT_EQ(stored->size(), 1452u);
    EXPECT_EQ(*stored, content::progressRecord(ProgressRecord{}));
    EXPECT_EQ(content::storedProgressRecords(), 1);
    // Slot 89 is the last one. A fresh slot is not all zeros: its time is -1, which keeps "no time
    // yet" apart from a time of 0.
    EXPECT_EQ(GameWorld::levelRecords[89], (std::array<int32_t, 4>{0, 0, 0, -1}));
    EXPECT_FALSE(fs::exists(dir.file(GameWorld::PROGRESS_COPY)));
}

TEST_F(WorldProgressRecord, ARecordReadsBackAndSavesTheSameBytes) {
    ProgressRecord r;
    r.progressFlags = 0x2A5;
    r.endlessBestScore = 123456;
    r.endingSeen = 1;
    r.slots[0] = {2, 1500, 7, 61000};
    // Slots 39 and 89 are the last of their ten, like the unused slot 9 in a later test. They come
    // back although the levels before them are not completed, and the largest int32 is a valid
    // score and time.
    r.slots[39] = {1, 0x7FFFFFFF, 0, 0x7FFFFFFF};
    r.slots[89] = {3, 2, 3, 4};
    content::storeProgress(content::progressRecord(r));
    GameWorld::loadProgress();
    EXPECT_EQ(GameWorld::progressFlags, 0x2A5);
    EXPECT_EQ(GameWorld::endlessBestScore, 123456);
    EXPECT_TRUE(GameWorld::endingSeen);
    EXPECT_EQ(GameWorld::levelRecords[39], r.slots[39]);
    EXPECT_FALSE(fs::exists(dir.file(GameWorld::PROGRESS_COPY)));

    // The same change is made in the world and in the expected record, so comparing whole records
    // also shows that the save altered no other slot.
    GameWorld::levelRecords[5][1] = 99;
    r.slots[5][1] = 99;
    GameWorld::saveProgress();
    GameWorld::saveProgress();
    EXPECT_EQ(content::storedProgress(), content::progressRecord(r));
    // Saving again replaces record 1: the store never holds a second record.
    EXPECT_EQ(content::storedProgressRecords(), 1);
}

TEST_F(WorldProgressRecord, OnlyAStoredOneMeansTheEndingWasSeen) {
    // 2 and -1 are there because they are nonzero and still must not count as seen: the load has
    // to compare with 1, not test for nonzero.
    for (const int32_t stored : {0, 1, 2, -1}) {
        ProgressRecord r;
        r.endingSeen = stored;
        content::storeProgress(content::progressRecord(r));
        GameWorld::loadProgress();
        EXPECT_EQ(GameWorld::endingSeen, stored == 1) << stored;
        // Written back as 1 or 0.
        EXPECT_EQ(content::readProgressRecord(GameWorld::progressBytes()).endingSeen, stored == 1 ? 1 : 0);
    }
}

TEST_F(WorldProgressRecord, CheatModeWritesNothing) {
    GameWorld::cheatMode = true;
    GameWorld::loadProgress();
    EXPECT_EQ(GameWorld::levelRecords[0], (std::array<int32_t, 4>{0, 0, 0, -1}));
    // Load, save and panel switch all run before the one check for a store at the end. Without
    // cheat mode the load by itself would already have written one.
    GameWorld::saveProgress();
    GameWorld::setPanelState(4, false);
    EXPECT_TRUE(GameWorld::endingSeen);
    EXPECT_FALSE(content::storedProgress());
}

TEST_F(WorldProgressRecord, ADamagedStoreIsKeptInACopyBeforeTheProgressReplacesIt) {
    // A short record: level 1-1's slot and the rest of the slot table cut off.
    content::storeProgress(lang::Bytes(20, 0x00));
    // Taken before the load, because the load replaces the file with the repaired progress and
    // these bytes would be gone.
    const lang::Bytes damaged = fileBytes(GameWorld::PROGRESS_FILE);
    testing::internal::CaptureStderr();
    GameWorld::loadProgress();
    const std::string log = testing::internal::GetCapturedStderr();
    // Of the 20 bytes the first 12 fill the three fields, and the 8 left over cover half of slot
    // 0. A slot that is partly there counts as cut off, hence 0-89 and not 1-89.
    EXPECT_EQ(log,
              "Progress: frothRs.rms: reset what was cut off (level slots 0-89), the rest taken; the file as read is "
              "kept in frothRs.rms.bak\n");
    EXPECT_EQ(content::storedProgress(), content::progressRecord(ProgressRecord{}));
    EXPECT_EQ(fileBytes(GameWorld::PROGRESS_COPY), damaged);

    // Play to a save: a failed level restarted.
    playOneStage(levels::dangerFails());
    ASSERT_TRUE(runUntilMode(GameWorld::MODE_FAILED));
    for (int32_t i = 0; i < 63; ++i) tick(40);
    // This value is in memory but not yet on disk, so finding it in the store after the restart
    // proves that the restart saved.
    GameWorld::levelRecords[3][1] = 777;
    replay.pressKey('5');
    tick(40);
    ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_CAMERA);
    EXPECT_EQ(content::readProgressRecord(*content::storedProgress()).slots[3][1], 777);
    // An ordinary save leaves the backup as it was, so the damaged bytes outlive further play.
    EXPECT_EQ(fileBytes(GameWorld::PROGRESS_COPY), damaged);

    // A later damaged store with progress replaces the older copy.
    content::storeProgress(lang::Bytes(10, 0x22));
    const lang::Bytes later = fileBytes(GameWorld::PROGRESS_FILE);
    testing::internal::CaptureStderr();
    GameWorld::loadProgress();
    // Ten bytes of 0x22 give whole flags, a whole endless best score and half an ending flag. The
    // flags 0x22222222 contain bits the game never sets and are reset, while the score 0x22222222
    // is merely large and is taken.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Progress: frothRs.rms: reset what was cut off (the ending flag and level slots 0-89) and what held "
              "values the game never writes (the flags), the rest taken; the file as read is kept in frothRs.rms.bak\n");
    EXPECT_EQ(GameWorld::endlessBestScore, 0x22222222);
    EXPECT_EQ(fileBytes(GameWorld::PROGRESS_COPY), later);
}

// Levels 1-1 to 1-3 completed, two hints and the world select seen.
ProgressRecord playedProgress() {
    ProgressRecord r;
    // Sets bits 0, 4 and 11. They all lie below 0x1000, the bit a later case adds as one the game
    // never sets.
    r.progressFlags = 0x811;
    r.endlessBestScore = 5000;
    r.slots[0] = {2, 1500, 7, 61000};
    r.slots[1] = {1, 900, 4, 80000};
    r.slots[2] = {2, 2000, 9, 45000};
    return r;
}

TEST_F(WorldProgressRecord, DamagedStoresKeepWhatIsReadableAndAreWrittenAgain) {
    struct Case {
        testsupport::StoreDamage damage;
        // The level slots of 1-1 to 1-3 and the three fields kept.
        int32_t slotsKept;
        bool fieldsKept;
        // The store's line when it is written anew, and the progress line.
        std::string storeDamage, progressLine;
    };
    // The random bytes go over level slots 0 to 3.
    const auto damages = testsupport::oneRecordStoreDamages(ProgressRecord::BYTES, 12, 64);
    const std::string fresh = " holds no readable progress; a fresh progress is started";
    // The two cuts inside the record show where whole slots end. With 726 bytes there, (726 - 12)
    // / 16 gives 44 and a rest, so slots 0 to 43 are whole and 44 is the first one reset; 920
    // bytes give 56 in the same way. Both cuts lie far behind slot 2, so the three played levels
    // survive. A cut in the length of record 100 costs no progress at all, and so has no progress
    // line.
    const Case cases[] = {
        {damages[0], 0, false, "it declares no record slots", fresh},
        {damages[1], 0, false, "its slot count is cut off", fresh},
        {damages[2], 0, false, "it ends in the length of record 1", fresh},
        {damages[3], 3, true, "it ends inside record 1, 726 of its 1452 bytes there",
         ": reset what was cut off (level slots 44-89), the rest taken"},
        {damages[4], 3, true, "it ends inside record 1, 920 of its 1452 bytes there",
         ": reset what was cut off (level slots 56-89), the rest taken"},
        {damages[5], 3, true, "it ends in the length of record 100", ""},
        {damages[6], 0, true, "",
         ": reset what held values the game never writes (level slots 0-3), the rest taken"},
        {damages[7], 0, false, "its slot count -1 is negative", fresh},
    };
    const ProgressRecord played = playedProgress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.name);
        rms::RecordStore::resetForTests();
        // A backup left by the case before would upset the check that no copy is made, and one
        // with progress would send the new copy to another name.
        fs::remove(dir.file(GameWorld::PROGRESS_COPY));
        content::storeProgress(content::progressRecord(played));
        const std::string whole = testsupport::readFile(dir.file(GameWorld::PROGRESS_FILE));
        const std::string hurt = testsupport::damaged(whole, c.damage);
        testsupport::writeFile(dir.file(GameWorld::PROGRESS_FILE), hurt);
        // Reset once more after the direct write, so that nothing the store held from
        // storeProgress stands between the load and the damaged bytes.
        rms::RecordStore::resetForTests();

        testing::internal::CaptureStderr();
        GameWorld::loadProgress();
        const std::string log = testing::internal::GetCapturedStderr();
        // Starts as a fresh record and takes over just what the case says survives, so everything
        // else is expected at its fresh value.
        ProgressRecord want;
        for (int32_t i = 0; i < c.slotsKept; ++i) want.slots[size_t(i)] = played.slots[size_t(i)];
        if (c.fieldsKept) {
            want.progressFlags = played.progressFlags;
            want.endlessBestScore = played.endlessBestScore;
        }
        EXPECT_EQ(content::readProgressRecord(GameWorld::progressBytes()).slots, want.slots);
        EXPECT_EQ(GameWorld::progressFlags, want.progressFlags);
        EXPECT_EQ(GameWorld::endlessBestScore, want.endlessBestScore);
        std::string lines;
        if (!c.storeDamage.empty())
            lines += "Record store frothRs.rms was damaged (" + c.storeDamage + "); it is written anew\n";
        if (!c.progressLine.empty()) {
            // With nothing readable the order is the other way round: the fresh progress is
            // announced first, and the store's line follows when that progress is written.
            const std::string progress =
                "Progress: frothRs.rms" + c.progressLine + "; the file as read is kept in frothRs.rms.bak\n";
            // A store read with its record is written anew as it is closed,
            // before the progress is checked.
            lines = c.fieldsKept ? lines + progress : progress + lines;
            // The copy must hold the damaged bytes as they were read, even where the store's file
            // has already been written anew by the time the progress is checked.
            EXPECT_EQ(testsupport::readFile(dir.file(GameWorld::PROGRESS_COPY)), hurt);
        } else {
            EXPECT_FALSE(fs::exists(dir.file(GameWorld::PROGRESS_COPY)));
        }
        EXPECT_EQ(log, lines);

        // The store is whole again, holding the progress; the next save
        // writes it as any other.
        const lang::Bytes file = fileBytes(GameWorld::PROGRESS_FILE);
        int32_t inFile = 0;
        EXPECT_EQ(rms::RecordStore::recordInFile(file, 1, &inFile), GameWorld::progressBytes());
        EXPECT_EQ(inFile, int32_t(ProgressRecord::BYTES));
        // The slot count, the length of record 1, its 1452 bytes, then a four-byte length for each
        // of the 99 other record slots: 1856 bytes.
        EXPECT_EQ(file.size(), 4 + 4 + ProgressRecord::BYTES + 99 * 4);
        GameWorld::levelRecords[3] = {1, 10, 1, 1000};
        testing::internal::CaptureStderr();
        GameWorld::saveProgress();
        // Silence shows that the damage was dealt with by the load and is not reported a second
        // time.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // The slot comes back even in the cases where levels 1-1 to 1-3 were lost, so
        // readProgressRecord does not itself apply the rule that levels are completed in order.
        EXPECT_EQ(content::readProgressRecord(*content::storedProgress()).slots[3], GameWorld::levelRecords[3]);
    }
}

// Values the game never writes, each reset alone: the rest of the record is
// taken, and the line names what was reset.
TEST_F(WorldProgressRecord, ValuesTheGameNeverWritesAreResetAlone) {
    struct Case {
        const char* what;
        std::function<void(ProgressRecord&)> change;
        std::string reset;  // "" : nothing
        // The default lets the cases that reset a field, or nothing, leave the list out.
        std::vector<size_t> slotsReset = {};
    };
    const int32_t MIN = std::numeric_limits<int32_t>::min();
    // Each case changes one thing in a played record. Slots 0 to 2 are completed there, so slot 5
    // follows the uncompleted slot 4, and slot 10 opens the second ten while the first is
    // unfinished. Slot 9 is unused, yet its values are still held to their ranges: a mark of -1 is
    // reset.
    const Case cases[] = {
        {"as played", [](ProgressRecord&) {}, ""},
        {"a flag the game never sets", [](ProgressRecord& r) { r.progressFlags |= 0x1000; }, "the flags"},
        {"a negative endless best", [&](ProgressRecord& r) { r.endlessBestScore = MIN; }, "the endless best score"},
        {"an ending flag of 2", [](ProgressRecord& r) { r.endingSeen = 2; }, "the ending flag"},
        {"a mark of 4", [](ProgressRecord& r) { r.slots[1][0] = 4; }, "level slot 1", {1}},
        {"a negative score", [&](ProgressRecord& r) { r.slots[2][1] = MIN; }, "level slot 2", {2}},
        {"a negative chain", [](ProgressRecord& r) { r.slots[0][2] = -1; }, "level slot 0", {0}},
        {"a time below -1", [](ProgressRecord& r) { r.slots[2][3] = -2; }, "level slot 2", {2}},
        {"a level completed after one that is not",
         [](ProgressRecord& r) { r.slots[5] = {1, 10, 1, 100}; }, "level slot 5", {5}},
        {"a world's first level completed before the world is open",
         [](ProgressRecord& r) { r.slots[10] = {1, 10, 1, 100}; }, "level slot 10", {10}},
        {"an unused slot out of range", [](ProgressRecord& r) { r.slots[9] = {-1, 0, 0, -1}; }, "level slot 9", {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rms::RecordStore::resetForTests();
        fs::remove(dir.file(GameWorld::PROGRESS_COPY));
        ProgressRecord stored = playedProgress();
        c.change(stored);
        content::storeProgress(content::progressRecord(stored));
        testing::internal::CaptureStderr();
        GameWorld::loadProgress();
        const std::string log = testing::internal::GetCapturedStderr();
        ProgressRecord want = playedProgress();
        // The text expected in the log also picks the field expected at zero, so these strings
        // must match those in the table exactly.
        if (c.reset == "the flags") want.progressFlags = 0;
        if (c.reset == "the endless best score") want.endlessBestScore = 0;
        for (size_t i : c.slotsReset) want.slots[i] = {0, 0, 0, -1};
        EXPECT_EQ(content::readProgressRecord(GameWorld::progressBytes()).slots, want.slots);
        EXPECT_EQ(GameWorld::progressFlags, want.progressFlags);
        EXPECT_EQ(GameWorld::endlessBestScore, want.endlessBestScore);
        // Holds for every case, as the played record never sets the flag and the stored 2 is
        // reset.
        EXPECT_FALSE(GameWorld::endingSeen);
        if (c.reset.empty()) {
            EXPECT_EQ(log, "");
            continue;
        }
        EXPECT_EQ(log, "Progress: frothRs.rms: reset what held values the game never writes (" + c.reset +
                           "), the rest taken; the file as read is kept in frothRs.rms.bak\n");
        // The repaired progress is already on disk after the load; no save has been called.
        EXPECT_EQ(content::storedProgress(), GameWorld::progressBytes());
    }

    // A record of 0xFF holds nothing readable.
    fs::remove(dir.file(GameWorld::PROGRESS_COPY));
    // At full length nothing is cut off, but every int32 reads as -1: the flags, the best score,
    // the ending flag and each slot's mark are all out of range. That a time of -1 is valid does
    // not make a slot worth keeping.
    content::storeProgress(lang::Bytes(ProgressRecord::BYTES, 0xFF));
    testing::internal::CaptureStderr();
    GameWorld::loadProgress();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Progress: frothRs.rms holds no readable progress; a fresh progress is started; the file as read is "
              "kept in frothRs.rms.bak\n");
    EXPECT_EQ(content::storedProgress(), content::progressRecord(ProgressRecord{}));
}

TEST_F(WorldProgressRecord, ABackupWithProgressIsNeverReplacedByOneWithout) {
    content::storeProgress(content::progressRecord(playedProgress()));
    const std::string whole = testsupport::readFile(dir.file(GameWorld::PROGRESS_FILE));
    // Stands for one start of the game on a damaged store. The damage is applied to the same whole
    // file each time, so the repairs of the previous start do not carry over, but the backup files
    // do.
    const auto start = [&](const testsupport::StoreDamage& damage) {
        rms::RecordStore::resetForTests();
        testsupport::writeFile(dir.file(GameWorld::PROGRESS_FILE), testsupport::damaged(whole, damage));
        testing::internal::CaptureStderr();
        GameWorld::loadProgress();
        return testing::internal::GetCapturedStderr();
    };
    const auto damages = testsupport::oneRecordStoreDamages(ProgressRecord::BYTES, 12, 64);
    // Cut at half: levels 1-1 to 1-3 survive, and the cut file is the backup.
    start(damages[4]);
    // Confirms that the cut file really holds progress; the rest of the test depends on that.
    EXPECT_EQ(GameWorld::levelRecords[2], playedProgress().slots[2]);
    const std::string halfCut = testsupport::readFile(dir.file(GameWorld::PROGRESS_COPY));

    // Then zeros, then 0xFF: the backup keeps the cut file, the newest copy
    // without progress stands beside it.
    for (const auto& damage : {damages[0], damages[7]}) {
        SCOPED_TRACE(damage.name);
        const std::string log = start(damage);
        // Searched for rather than compared, because the log also carries the record store's own
        // line about the damage.
        EXPECT_NE(log.find("Progress: frothRs.rms holds no readable progress; a fresh progress is started; the file "
                           "as read is kept in frothRs.rms.damaged (frothRs.rms.bak holds an older copy with "
                           "progress)\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(testsupport::readFile(dir.file(GameWorld::PROGRESS_COPY)), halfCut);
        // The second round must overwrite the copy of the first, so this file follows the latest
        // damage while the backup above stays the same.
        EXPECT_EQ(testsupport::readFile(dir.file(GameWorld::PROGRESS_DAMAGED_COPY)), testsupport::damaged(whole, damage));
        EXPECT_EQ(GameWorld::levelRecords[0], (std::array<int32_t, 4>{0, 0, 0, -1}));
        EXPECT_EQ(content::storedProgress(), content::progressRecord(ProgressRecord{}));
    }

    // A copy with progress replaces a backup, and one without progress
    // replaces a backup without any.
    start(damages[6]);
    // The random bytes spoil slots 0 to 3 but leave the flags and the best score of 5000, which is
    // enough to count as progress.
    EXPECT_EQ(testsupport::readFile(dir.file(GameWorld::PROGRESS_COPY)), testsupport::damaged(whole, damages[6]));
    // Forty zero bytes hold no progress, so this backup has nothing to protect and the next copy
    // may take its place.
    testsupport::writeFile(dir.file(GameWorld::PROGRESS_COPY), std::string(40, '\0'));
    start(damages[1]);
    EXPECT_EQ(testsupport::readFile(dir.file(GameWorld::PROGRESS_COPY)), testsupport::damaged(whole, damages[1]));
}

TEST_F(WorldProgressRecord, AStoreThatCannotBeReadIsLeftAlone) {
    // A folder where the store's file should be: nothing can read or copy it.
    fs::create_directory(dir.file(GameWorld::PROGRESS_FILE));
    // A file inside lets the test see that the folder's contents were left alone too, not just
    // that a folder is still there.
    testsupport::writeFile(dir.file(std::string(GameWorld::PROGRESS_FILE) + "/inside"), "old");
    testing::internal::CaptureStderr();
    GameWorld::loadProgress();
    // Gives the save something new to write, so that a store left alone is not simply one with no
    // changes.
    GameWorld::levelRecords[0][0] = 1;
    GameWorld::saveProgress();
    GameWorld::setPanelState(4, false);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Progress: frothRs.rms could not be read nor copied"), std::string::npos) << log;
    EXPECT_NE(log.find("it is left alone and progress is not saved"), std::string::npos) << log;
    // One line for the load, the save and the panel switch together: the load reports the trouble
    // and the later calls stay silent.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_TRUE(fs::is_directory(dir.file(GameWorld::PROGRESS_FILE)));
    EXPECT_EQ(testsupport::readFile(dir.file(std::string(GameWorld::PROGRESS_FILE) + "/inside")), "old");
    EXPECT_FALSE(fs::exists(dir.file(GameWorld::PROGRESS_COPY)));
    // The fresh progress is played with all the same.
    EXPECT_EQ(GameWorld::levelRecords[1], (std::array<int32_t, 4>{0, 0, 0, -1}));
}

TEST_F(WorldProgressRecord, AFailedSaveIsLoggedOnceAndKeepsTheProgress) {
    GameWorld::loadProgress();
    const lang::Bytes before = fileBytes(GameWorld::PROGRESS_FILE);
    // From here each replacement of a file fails at its rename step, until the hook is set back to
    // None.
    host::failReplaceFileForTests(host::ReplaceStep::Rename);
    GameWorld::levelRecords[2] = {1, 50, 2, 9000};
    testing::internal::CaptureStderr();
    GameWorld::saveProgress();
    // The second save has to fail as well, or the file would differ from its earlier bytes below,
    // but it must not log again.
    GameWorld::saveProgress();
    const std::string log = testing::internal::GetCapturedStderr();
    // A search backwards from position 0 can match at the very start and nowhere else, so this
    // checks the beginning of the log.
    EXPECT_EQ(log.rfind("Progress not saved: ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(fileBytes(GameWorld::PROGRESS_FILE), before);
    EXPECT_EQ(GameWorld::levelRecords[2], (std::array<int32_t, 4>{1, 50, 2, 9000}));

    host::failReplaceFileForTests(host::ReplaceStep::None);
    // The failure is not final: once replacing works again, the next save writes the progress that
    // stayed in memory.
    GameWorld::saveProgress();
    EXPECT_EQ(content::readProgressRecord(*content::storedProgress()).slots[2], GameWorld::levelRecords[2]);
}

TEST_F(WorldProgressRecord, ThePanelSwitchLeavesPlayAndPreparesItsPanel) {
    GameWorld::cheatMode = true;
    GameWorld::currentWorld = 2;
    // World 2 remembers level 6, which the strip has to pick up as the current level and the
    // cursor's place.
    GameWorld::worldLevelChoice = {0, 0, 6, 0};
    struct Case {
        int32_t from, state;
        std::vector<ViewCall> calls;
        // The strip's lists are built; the message panel opens.
        bool strip, panel;
    };
    // The outcome depends on both ends of the switch. State 0 opens the message panel when it is
    // entered from 5 but not from 1, and the effects are killed on the way into 1 or 4, not into
    // 0, 5 or 2.
    const Case cases[] = {
        {0, 1, {{"killEffects", {}}}, true, false},
        {1, 4, {{"killEffects", {}}}, false, false},
        {5, 0, {}, false, true},
        {1, 0, {}, false, false},
        {1, 5, {}, false, false},
        {5, 2, {}, false, false},
    };
    for (const Case& c : cases) {
        // Packs both states into one number for the failure message: 14 is the switch from 1 to 4.
        SCOPED_TRACE(c.from * 10 + c.state);
        GameWorld::panelState = c.from;
        GameWorld::gameMode = GameWorld::MODE_COMPLETE;
        // Clocks start at 99 so that a reset to 0 can be told from a clock that was never touched.
        GameWorld::stripMoveClock = GameWorld::noticeClock = 99;
        view.overlayTimer = view.panelTimer = 99;
        view.calls.clear();
        GameWorld::levelStrip.clear();
        GameWorld::closeMenu();
        GameWorld::setPanelState(c.state, false);
        EXPECT_EQ(view.calls, c.calls);
        // The strip was emptied before the switch, so a size of 0 means that this switch did not
        // build it.
        EXPECT_EQ(GameWorld::levelStrip.size(), c.strip ? world::TuningTables::worldLevels[2].size() : 0u);
        EXPECT_EQ(GameWorld::menuList != nullptr, c.panel);
        EXPECT_EQ(GameWorld::menuState, c.panel ? 1 : 0);
        EXPECT_EQ(GameWorld::panelState, c.state);
        EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_NONE);
        EXPECT_EQ(GameWorld::stripMoveClock, 0);
        EXPECT_EQ(view.overlayTimer + view.panelTimer, 0);
        // The notice clock restarts on entering state 5 and keeps its value in the other cases.
        EXPECT_EQ(GameWorld::noticeClock, c.state == 5 ? 0 : 99);
    }
    // Set by the first case and still in place after the other switches. The cursor holds the
    // level in its upper 16 bits: 6 << 16 is 393216.
    EXPECT_EQ(GameWorld::currentLevel, 6);
    EXPECT_EQ(GameWorld::levelCursor, 6 << 16);

    // With refresh, the panel's soft keys: the strip binds 5 and 0.
    GameWorld::closeMenu();
    // The last case left the panel in state 2, so this is a real change of state; the switches
    // above passed false and left the soft keys unchecked.
    GameWorld::setPanelState(1, true);
    EXPECT_EQ(kit::ToolkitCanvas::leftCommand, 5);
    EXPECT_EQ(kit::ToolkitCanvas::rightCommand, 0);
}

}  // namespace
}  // namespace worldtest
