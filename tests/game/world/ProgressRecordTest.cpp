// The progress record in the "frothRs" store of a temporary working folder:
// its bytes, reading and writing, cheat mode, damaged and unreadable stores,
// failed saves and the world-select panel switch.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlayScene.h"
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

class WorldProgressRecord : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        rms::RecordStore::resetForTests();
        cwd.emplace(dir.path());
    }
    void TearDown() override {
        host::failReplaceFileForTests(host::ReplaceStep::None);
        rms::RecordStore::resetForTests();
        cwd.reset();
        PlayScene::TearDown();
    }
    lang::Bytes fileBytes(const std::string& name) { return host::readFile(dir.file(name)); }

    testsupport::TempDir dir;
    std::optional<testsupport::ScopedChdir> cwd;
};

TEST_F(WorldProgressRecord, WithoutAStoreTheFreshProgressIsWrittenByteForByte) {
    GameWorld::loadProgress();
    const std::optional<lang::Bytes> stored = content::storedProgress();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 1452u);
    EXPECT_EQ(*stored, content::progressRecord(ProgressRecord{}));
    EXPECT_EQ(content::storedProgressRecords(), 1);
    EXPECT_EQ(GameWorld::levelRecords[89], (std::array<int32_t, 4>{0, 0, 0, -1}));
    EXPECT_FALSE(fs::exists(dir.file(GameWorld::PROGRESS_COPY)));
}

TEST_F(WorldProgressRecord, ARecordReadsBackAndSavesTheSameBytes) {
    ProgressRecord r;
    r.progressFlags = 0x2A5;
    r.endlessBestScore = 123456;
    r.endingSeen = 1;
    r.slots[0] = {2, 1500, 7, 61000};
    r.slots[38] = {1, -5, 0, 0x7FFFFFFF};
    r.slots[89] = {-1, 2, 3, 4};
    content::storeProgress(content::progressRecord(r));
    GameWorld::loadProgress();
    EXPECT_EQ(GameWorld::progressFlags, 0x2A5);
    EXPECT_EQ(GameWorld::endlessBestScore, 123456);
    EXPECT_TRUE(GameWorld::endingSeen);
    EXPECT_EQ(GameWorld::levelRecords[38], r.slots[38]);

    GameWorld::levelRecords[5][1] = 99;
    r.slots[5][1] = 99;
    GameWorld::saveProgress();
    GameWorld::saveProgress();
    EXPECT_EQ(content::storedProgress(), content::progressRecord(r));
    // Saving again replaces record 1: the store never holds a second record.
    EXPECT_EQ(content::storedProgressRecords(), 1);
}

TEST_F(WorldProgressRecord, OnlyAStoredOneMeansTheEndingWasSeen) {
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
    GameWorld::saveProgress();
    GameWorld::setPanelState(4, false);
    EXPECT_TRUE(GameWorld::endingSeen);
    EXPECT_FALSE(content::storedProgress());
}

TEST_F(WorldProgressRecord, ADamagedStoreIsKeptInACopyBeforeTheFreshProgressReplacesIt) {
    // A short record: the rest of a slot table cut off.
    content::storeProgress(lang::Bytes(300, 0x11));
    const lang::Bytes damaged = fileBytes(GameWorld::PROGRESS_FILE);
    testing::internal::CaptureStderr();
    GameWorld::loadProgress();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Progress: frothRs.rms could not be read; a copy is kept in frothRs.rms.bak\n");
    EXPECT_EQ(content::storedProgress(), content::progressRecord(ProgressRecord{}));
    EXPECT_EQ(fileBytes(GameWorld::PROGRESS_COPY), damaged);

    // Play to a save: a failed level restarted.
    playOneStage(levels::dangerFails());
    ASSERT_TRUE(runUntilMode(GameWorld::MODE_FAILED));
    for (int32_t i = 0; i < 63; ++i) tick(40);
    GameWorld::levelRecords[3][1] = 777;
    replay.pressKey('5');
    tick(40);
    ASSERT_EQ(GameWorld::gameMode, GameWorld::MODE_INTRO_CAMERA);
    EXPECT_EQ(content::readProgressRecord(*content::storedProgress()).slots[3][1], 777);
    EXPECT_EQ(fileBytes(GameWorld::PROGRESS_COPY), damaged);

    // A later damaged store replaces the older copy.
    content::storeProgress(lang::Bytes(10, 0x22));
    const lang::Bytes later = fileBytes(GameWorld::PROGRESS_FILE);
    testing::internal::CaptureStderr();
    GameWorld::loadProgress();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileBytes(GameWorld::PROGRESS_COPY), later);
}

TEST_F(WorldProgressRecord, AStoreThatCannotBeReadIsLeftAlone) {
    // A folder where the store's file should be: nothing can read or copy it.
    fs::create_directory(dir.file(GameWorld::PROGRESS_FILE));
    testsupport::writeFile(dir.file(std::string(GameWorld::PROGRESS_FILE) + "/inside"), "old");
    testing::internal::CaptureStderr();
    GameWorld::loadProgress();
    GameWorld::levelRecords[0][0] = 1;
    GameWorld::saveProgress();
    GameWorld::setPanelState(4, false);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Progress: frothRs.rms could not be read nor copied"), std::string::npos) << log;
    EXPECT_NE(log.find("it is left alone and progress is not saved"), std::string::npos) << log;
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
    host::failReplaceFileForTests(host::ReplaceStep::Rename);
    GameWorld::levelRecords[2] = {1, 50, 2, 9000};
    testing::internal::CaptureStderr();
    GameWorld::saveProgress();
    GameWorld::saveProgress();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.rfind("Progress not saved: ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(fileBytes(GameWorld::PROGRESS_FILE), before);
    EXPECT_EQ(GameWorld::levelRecords[2], (std::array<int32_t, 4>{1, 50, 2, 9000}));

    host::failReplaceFileForTests(host::ReplaceStep::None);
    GameWorld::saveProgress();
    EXPECT_EQ(content::readProgressRecord(*content::storedProgress()).slots[2], GameWorld::levelRecords[2]);
}

TEST_F(WorldProgressRecord, ThePanelSwitchLeavesPlayAndPreparesItsPanel) {
    GameWorld::cheatMode = true;
    GameWorld::currentWorld = 2;
    GameWorld::worldLevelChoice = {0, 0, 6, 0};
    struct Case {
        int32_t from, state;
        std::vector<ViewCall> calls;
        // The strip's lists are built; the message panel opens.
        bool strip, panel;
    };
    const Case cases[] = {
        {0, 1, {{"killEffects", {}}}, true, false},
        {1, 4, {{"killEffects", {}}}, false, false},
        {5, 0, {}, false, true},
        {1, 0, {}, false, false},
        {1, 5, {}, false, false},
        {5, 2, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.state);
        GameWorld::panelState = c.from;
        GameWorld::gameMode = GameWorld::MODE_COMPLETE;
        GameWorld::stripMoveClock = GameWorld::noticeClock = 99;
        view.overlayTimer = view.panelTimer = 99;
        view.calls.clear();
        GameWorld::levelStrip.clear();
        GameWorld::closeMenu();
        GameWorld::setPanelState(c.state, false);
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_EQ(GameWorld::levelStrip.size(), c.strip ? world::TuningTables::worldLevels[2].size() : 0u);
        EXPECT_EQ(GameWorld::menuList != nullptr, c.panel);
        EXPECT_EQ(GameWorld::menuState, c.panel ? 1 : 0);
        EXPECT_EQ(GameWorld::panelState, c.state);
        EXPECT_EQ(GameWorld::gameMode, GameWorld::MODE_NONE);
        EXPECT_EQ(GameWorld::stripMoveClock, 0);
        EXPECT_EQ(view.overlayTimer + view.panelTimer, 0);
        EXPECT_EQ(GameWorld::noticeClock, c.state == 5 ? 0 : 99);
    }
    EXPECT_EQ(GameWorld::currentLevel, 6);
    EXPECT_EQ(GameWorld::levelCursor, 6 << 16);

    // With refresh, the panel's soft keys: the strip binds 5 and 0.
    GameWorld::closeMenu();
    GameWorld::setPanelState(1, true);
    EXPECT_EQ(kit::ToolkitCanvas::leftCommand, 5);
    EXPECT_EQ(kit::ToolkitCanvas::rightCommand, 0);
}

}  // namespace
}  // namespace worldtest
