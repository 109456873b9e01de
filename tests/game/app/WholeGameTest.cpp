// The whole game, headless, as a new player meets it: the game's MIDlet over
// the built sample content set, a fresh working folder, a fake clock and
// recording sound players. From the loading bar through the first-start
// questions and the intro, then every level of every world in order, each
// played by the scripted player through the MIDlet's key and pointer
// hooks, through the world select, each level's results, each world's
// unlock and its panels, into the ending and back to the front end.
// Afterwards the progress record holds every level done with its mark and
// best time, and a second start in the same folder goes straight to the
// world choice with every world open and no first-entry notice.
//
// The quick run puts a one-shot stage in every slot of the level data, so
// that the whole path runs whatever the sample's stages are; the run over
// the sample's own stages waits for its designed set (disabled).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "../frontend/RecordingHandler.h"
#include "FakeGameClock.h"
#include "FrameDriver.h"
#include "LevelFixtures.h"
#include "RecordingSound.h"
#include "ScriptedPlayer.h"
#include "TestSupport.h"
#include "content/Levels.h"
#include "content/Pack.h"
#include "content/SampleContent.h"
#include "game/app/KMFrolic2Go.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/MenuEngine.h"
#include "game/frontend/MenuHost.h"
#include "game/frontend/MenuList.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"
#include "game/world/TuningTables.h"
#include "host/FileIO.h"
#include "profile/rms/RecordStore.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using app::KMFrolic2Go;
using frontend::GameApp;
using frontend::MenuEngine;
using frontend::MenuHost;
using frontend::MenuList;
using kit::ToolkitCanvas;
using testsupport::play::Controls;
using testsupport::play::ScriptedPlayer;
using world::GameWorld;
using world::TuningTables;

constexpr int32_t FRAME_MS = 40;
constexpr int32_t CAMERA_REST_MS = 1500;
constexpr int32_t PRESS = 0, RELEASE = 1, COMMAND = 3;
constexpr int32_t POINTER_RELEASE = 3;
constexpr int32_t RETRY = 23;
constexpr int32_t LEVEL_COMPLETE_SOUND = 0xC0007;
// Attempts at one level, and frames of play of one stage, before the run
// gives up on it. A stage that runs out its frames is left through the
// pause list's restart and counts as a failure.
constexpr int32_t ATTEMPTS = 6;
constexpr int32_t ATTEMPT_FRAMES = 300000 / FRAME_MS;
constexpr int32_t RESTART_WAIT_FRAMES = 50;
// The run's colours start from a fixed seed, so it repeats.
constexpr int32_t COLOUR_SEED = 20270105;

lang::Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t be32(const lang::Bytes& b, size_t at) { return lang::readU32BE(&b[at]); }

// The bytes of slot `slot` of level data: from its table entry to the next
// slot's start (slots lie in order).
lang::Bytes slotBytes(const lang::Bytes& data, int32_t slot) {
    const auto start = [&](int32_t s) { return size_t(be32(data, size_t(4 * s + 1))) + size_t(4 * s); };
    const size_t from = start(slot), to = slot + 1 < content::LevelData::SLOTS ? start(slot + 1) : data.size();
    return lang::Bytes(data.begin() + long(from), data.begin() + long(to));
}

// A stage one shot clears: three touching bubbles of one colour under the
// launcher's aim, a goal of two.
content::LevelWriter oneShotStage(int32_t slot) {
    content::LevelWriter w(testsupport::levels::SCREEN_COLUMNS, testsupport::levels::SCREEN_ROWS);
    content::LevelProperties p = testsupport::levels::screenField();
    p.popGoal = 2;
    w.properties(p);
    const int32_t colour = 1 + slot % 6;
    for (int32_t c = 0; c < 3; ++c)
        w.bubble({.column = 11 + c, .row = 6 + (c == 1), .kind = colour, .big = true, .fixed = true});
    return w;
}

// The sample's level data with a one-shot stage in every slot a level plays.
lang::Bytes oneShotLevels() {
    const lang::Bytes sample = content::sampleLevelData();
    content::LevelData data;
    data.slot(0, slotBytes(sample, 0));
    data.slot(content::ids::INTRO_LEVEL_SLOT, slotBytes(sample, content::ids::INTRO_LEVEL_SLOT));
    for (int32_t slot = 1; slot < content::ids::INTRO_LEVEL_SLOT; ++slot) data.slot(slot, oneShotStage(slot));
    return data.build();
}

// The player's inputs through the game's MIDlet, as the window gives them.
class MidletControls final : public Controls {
public:
    explicit MidletControls(KMFrolic2Go& m) : m_(m) {}
    void key(int32_t key, int32_t type) override { m_.keyEvent(key, type); }
    void pointer(int32_t x, int32_t y, int32_t type) override {
        m_.pointerEvent(x, y, type);
        if (type == PRESS) m_.pointerEvent(x, y, POINTER_RELEASE);
    }

private:
    KMFrolic2Go& m_;
};

// What a run went through: entries into each panel state of the world
// select, message panels opened there, levels completed (game mode 2
// entered), levels failed, frames of the intro.
struct Journey {
    std::map<int32_t, int32_t> panels;
    int32_t messagePanels = 0, completed = 0, failures = 0, introFrames = 0;
};

class WholeGame : public frontendtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The built sample set, linked entry by entry into a folder of the
        // test's own, so that the level data can be replaced.
        const std::regex contentFile("r[0-9]+|l[0-9]+_[0-9]+|p|LumivoxEmuFonts");
        for (const auto& entry : fs::directory_iterator(FF_BINARY_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name != "r12" && std::regex_match(name, contentFile))
                fs::create_symlink(entry.path(), fs::path(content.path()) / name);
        }
        samplePack12 = readBytes(fs::path(FF_BINARY_DIR) / "r12");
        resetClassState();
        cwd.emplace(work.path());
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        m.reset();
        cwd.reset();
        resetClassState();
        host::setProgramFolderForTests("");
        EngineTest::TearDown();
    }
    // What a new process starts with; the stores' files stay.
    static void resetClassState() {
        MenuHost::resetForTests();
        GameApp::resetForTests();
        MenuEngine::resetForTests();
        rms::RecordStore::resetForTests();
        GameWorld::resetForTests();
        world::Entity::resetForTests();
        world::EntityPool::resetForTests();
        world::StoryScreen::specialLevel = false;
        ToolkitCanvas::clearResourceCaches();
        ToolkitCanvas::clearSoftKeys();
        ToolkitCanvas::commandTable.clear();
        ToolkitCanvas::setMusicVolume(0);
        ToolkitCanvas::setSoundVolume(0);
        kit::ImageFactory::resetForTests();
    }
    void useLevelData(const lang::Bytes& data) {
        content::Pack pack = content::Pack::read(samplePack12);
        pack.set(content::ids::LEVEL_DATA & 0xFFFF, data);
        content::writeFileAtomically(content.path(), "r12", pack.build());
    }

    // A new start of the game: its MIDlet loads, the front end takes over.
    void start() {
        m.reset();
        resetClassState();
        host::setProgramFolderForTests(content.path());
        // As the game loop's first pass does.
        ToolkitCanvas::initToolkit();
        m = std::make_unique<KMFrolic2Go>();
        driver.restartFrameClock();
        ASSERT_TRUE(until([&] { return m->currentEngine && m->currentEngine == m->frontEngine.get(); }, 200));
    }
    void frame() { driver.run(*m, 1, FRAME_MS); }
    bool until(const std::function<bool()>& done, int32_t maxFrames) {
        for (int32_t i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    MenuEngine& engine() { return *m->currentEngine; }
    // Where the game is, for the messages.
    std::string where() {
        if (!m || !m->currentEngine) return "no engine";
        return std::string(inGame() ? "game" : "front end") + " screen " + std::to_string(engine().currentScreen) +
               (engine().loading ? " loading" : "") + ", pending " + std::to_string(engine().pendingScreen) +
               ", world " + std::to_string(GameWorld::currentWorld) + " level " + std::to_string(GameWorld::currentLevel) +
               " stage " + std::to_string(GameWorld::pendingValue) + ", panel " + std::to_string(GameWorld::panelState) +
               ", mode " + std::to_string(GameWorld::gameMode) +
               ", frames " + std::to_string(driver.frames()) + listText();
    }
    std::string listText() {
        const auto list = engine().currentList;
        if (!list) return ", no list";
        std::string t = ", list mode " + std::to_string(list->listMode) + " selected " +
                        std::to_string(list->selectedIndex) + " of " + std::to_string(list->itemCount) + ":";
        for (int32_t i = 0; i < list->itemCount; ++i)
            t += " " + std::to_string(list->itemKinds[size_t(i)]) + "/" + std::to_string(list->itemValues[size_t(i)]);
        return t + (list->eventPending ? " pending" : "");
    }
    bool inGame() const { return m->currentEngine == m->gameEngine.get(); }
    // The current engine shows node, loaded.
    bool showing(bool game, int32_t node) {
        return m->currentEngine == (game ? m->gameEngine.get() : m->frontEngine.get()) && !engine().loading &&
               engine().pendingScreen == -1 && engine().currentScreen == node;
    }
    // A key pressed, a frame, the key released.
    void tap(int32_t key) {
        m->keyEvent(key, PRESS);
        frame();
        m->keyEvent(key, RELEASE);
    }
    // The front end's current list: down until the item of value is
    // selected, then select.
    void choose(int32_t value) {
        const auto list = engine().currentList;
        ASSERT_TRUE(list);
        for (int32_t i = 0; i < list->itemCount && list->itemValues[size_t(list->selectedIndex)] != value; ++i) tap('8');
        ASSERT_EQ(list->itemValues[size_t(list->selectedIndex)], value);
        tap('5');
    }

    // The level the player goes for next: the first without a mark.
    static std::optional<std::pair<int32_t, int32_t>> nextLevel() {
        for (int32_t w = 0; w < TuningTables::WORLDS; ++w)
            for (int32_t l = 0; l < TuningTables::LEVELS_PER_WORLD; ++l)
                if (GameWorld::levelRecords[size_t(GameWorld::levelSlot(w, l))][0] <= 0) return std::pair{w, l};
        return std::nullopt;
    }

    // One frame of the world select as the player works it: a message panel
    // read and closed, the world and then the level of `target` chosen;
    // the timed panels watched.
    void worldSelectFrame(std::pair<int32_t, int32_t> target) {
        const bool still = GameWorld::view->panelTimer == 0;
        if (GameWorld::menuState >= GameWorld::MENU_OPEN) return tap('5');
        if (GameWorld::menuState != 0 || !still) return frame();
        if (GameWorld::panelState == GameWorld::PANEL_WORLDS)
            return tap(GameWorld::currentWorld == target.first ? '5' : '6');
        if (GameWorld::panelState == GameWorld::PANEL_STRIP) {
            if (GameWorld::currentWorld != target.first) {
                // Back to the world choice.
                m->keyEvent(GameWorld::COMMAND_PANEL, COMMAND);
                return frame();
            }
            return tap(GameWorld::currentLevel == target.second ? '5' : '6');
        }
        frame();
    }

    // One frame of the level screen as the player plays: the intro wait
    // confirmed, a shot when the field is ready, a failed level retried, the
    // results read.
    void levelFrame(ScriptedPlayer& player, MidletControls& controls, int32_t& failures) {
        switch (GameWorld::gameMode) {
            case GameWorld::MODE_INTRO_WAIT: return tap('5');
            case GameWorld::MODE_COMPLETE:
                if (GameWorld::menuState >= GameWorld::MENU_OPEN) return tap('5');
                return frame();
            case GameWorld::MODE_FAILED:
                if (GameWorld::failClock < GameWorld::FAIL_WAIT) return frame();
                failures += 1;
                m->keyEvent(RETRY, COMMAND);
                return frame();
            case GameWorld::MODE_PLAY:
                // The camera comes to rest first.
                if (GameWorld::playTime > CAMERA_REST_MS) player.takeTurn(controls);
                return frame();
            default: return frame();
        }
    }

    // From the front end's main menu, the game of worlds played through to
    // the ending and back to the main menu (or, for fewer than four worlds,
    // until those are done).
    Journey playThrough(int32_t worlds) {
        Journey j;
        choose(MenuHost::TARGET_PLAY);
        ScriptedPlayer player(*m->gameApp->world, {.frameMs = FRAME_MS});
        MidletControls controls(*m);
        int32_t panel = -1, mode = GameWorld::gameMode, menu = 0, frames = 0, attemptFrames = 0;
        bool restarting = false;
        int32_t restartWait = 0;
        GameWorld::colourSeed = COLOUR_SEED;
        const int32_t maxFrames = 60000 * worlds;
        for (; frames < maxFrames; ++frames) {
            if (showing(false, MenuHost::MAIN_MENU)) break;
            if (!inGame() || engine().loading || engine().pendingScreen != -1) {
                frame();
                continue;
            }
            const int32_t screen = engine().currentScreen;
            const std::optional<std::pair<int32_t, int32_t>> target = nextLevel();
            if (screen == GameApp::WORLD_SELECT_SCREEN) {
                if (GameWorld::panelState != panel) j.panels[panel = GameWorld::panelState] += 1;
                if (GameWorld::menuState != 0 && menu == 0) j.messagePanels += 1;
                menu = GameWorld::menuState;
                // The worlds asked for are done.
                if (target && target->first >= worlds && GameWorld::panelState <= GameWorld::PANEL_STRIP) break;
                worldSelectFrame(target.value_or(std::pair{0, 0}));
            } else if (screen == GameApp::LEVEL_SCREEN) {
                panel = -1;
                if (GameWorld::gameMode != mode && GameWorld::gameMode == GameWorld::MODE_COMPLETE) j.completed += 1;
                if (GameWorld::gameMode != mode && GameWorld::gameMode == GameWorld::MODE_INTRO_CAMERA) attemptFrames = 0;
                mode = GameWorld::gameMode;
                if (restarting) {
                    // The pause list is on its way, unless the stage ended
                    // before the pause was taken.
                    if (++restartWait > RESTART_WAIT_FRAMES) restarting = false;
                    frame();
                    continue;
                }
                if (GameWorld::gameMode == GameWorld::MODE_PLAY && ++attemptFrames > ATTEMPT_FRAMES) {
                    // A stage the player could not end: restart the level.
                    std::cout << "restarting a stage that did not end: " << where() << ", "
                              << GameWorld::bubblesPopped << " popped of " << GameWorld::popGoal << "\n";
                    j.failures += 1;
                    restarting = true;
                    restartWait = 0;
                    m->keyEvent(GameWorld::COMMAND_PAUSE, COMMAND);
                    frame();
                } else {
                    levelFrame(player, controls, j.failures);
                }
                if (j.failures > ATTEMPTS * (j.completed + 1)) {
                    ADD_FAILURE() << "gave up after " << j.failures << " failures: " << where();
                    return j;
                }
            } else if (screen == GameApp::OPTIONS_SCREEN && restarting) {
                restarting = false;
                attemptFrames = 0;
                choose(GameApp::TARGET_START_PLAY);
            } else {
                j.introFrames += screen == GameApp::INTRO_SCREEN;
                frame();
            }
        }
        EXPECT_LT(frames, maxFrames) << "the run did not end: " << where();
        return j;
    }

    // The front end's first start: the splashes run out, the first language
    // is chosen and the sound switched on; the main menu follows.
    void firstStart() {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(until([&] { return showing(false, MenuHost::FIRST_LANGUAGE); }, 1000)) << where();
        tap('5');
        ASSERT_TRUE(until([&] { return showing(false, MenuHost::SOUND_QUESTION); }, 500)) << where();
        ASSERT_NO_FATAL_FAILURE(choose(MenuHost::TARGET_SOUND_ON));
        ASSERT_TRUE(until([&] { return showing(false, MenuHost::MAIN_MENU); }, 500)) << where();
    }

    // A later start in the same folder: the front end to its main menu (the
    // sound question answered if it asks), then Play: the world select
    // loads with no intro, every world open, and (noNotice) opens on the
    // world choice without the first-entry notice.
    void secondStart(bool noNotice) {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(until(
            [&] {
                if (showing(false, MenuHost::SOUND_QUESTION)) choose(MenuHost::TARGET_SOUND_ON);
                return showing(false, MenuHost::MAIN_MENU) || showing(false, MenuHost::FIRST_LANGUAGE);
            },
            1000))
            << where();
        ASSERT_TRUE(showing(false, MenuHost::MAIN_MENU)) << "the language is asked again";
        choose(MenuHost::TARGET_PLAY);
        bool intro = false, notice = false;
        ASSERT_TRUE(until(
            [&] {
                intro = intro || (inGame() && engine().currentScreen == GameApp::INTRO_SCREEN);
                const bool there = showing(true, GameApp::WORLD_SELECT_SCREEN);
                notice = notice || (there && GameWorld::panelState == GameWorld::PANEL_NOTICE);
                return there && GameWorld::menuState == 0;
            },
            1000))
            << where();
        for (int32_t i = 0; i < 50; ++i) {
            notice = notice || GameWorld::panelState == GameWorld::PANEL_NOTICE || GameWorld::menuState != 0;
            frame();
        }
        EXPECT_FALSE(intro);
        if (noNotice) {
            EXPECT_FALSE(notice);
            EXPECT_EQ(GameWorld::panelState, GameWorld::PANEL_WORLDS);
        }
        for (int32_t w = 0; w < TuningTables::WORLDS; ++w) EXPECT_FALSE(GameWorld::isWorldLocked(w)) << w;
    }

    void playTheGame(int32_t worlds, bool noticeOnce);

    testsupport::TempDir content, work;
    lang::Bytes samplePack12;
    std::optional<testsupport::ScopedChdir> cwd;
    kittest::FakeGameClock clock;
    kittest::FrameDriver driver{clock};
    std::unique_ptr<KMFrolic2Go> m;
};

// The progress record as the store holds it: the flags, whether the ending
// was seen, and per level slot the mark and the best time.
struct StoredProgress {
    int32_t flags = 0;
    bool endingSeen = false;
    std::vector<std::array<int32_t, 4>> slots;
};
std::optional<StoredProgress> storedProgress() {
    const std::optional<lang::Bytes> r = ToolkitCanvas::loadRecord(GameWorld::PROGRESS_STORE);
    if (!r || r->size() < size_t(GameWorld::PROGRESS_BYTES)) return std::nullopt;
    StoredProgress p;
    p.flags = int32_t(be32(*r, 0));
    p.endingSeen = be32(*r, 8) == 1;
    for (size_t i = 0; i < size_t(GameWorld::LEVEL_SLOTS); ++i)
        p.slots.push_back({int32_t(be32(*r, 12 + 16 * i)), int32_t(be32(*r, 16 + 16 * i)),
                           int32_t(be32(*r, 20 + 16 * i)), int32_t(be32(*r, 24 + 16 * i))});
    return p;
}

// After the run through `worlds` worlds: every level of them done in the
// record with its mark and best time, the panels of the way seen; after the
// whole game, the ending.
void checkJourney(const Journey& j, int32_t worlds) {
    const int32_t levels = worlds * TuningTables::LEVELS_PER_WORLD;
    EXPECT_GE(j.introFrames, 31500 / FRAME_MS - 2);  // the intro ran out
    EXPECT_EQ(j.completed, levels);
    std::map<int32_t, int32_t> panels = j.panels;
    EXPECT_EQ(panels[GameWorld::PANEL_NOTICE], 1);
    // The strip advances after every level but a world's last; worlds open.
    EXPECT_EQ(panels[GameWorld::PANEL_ADVANCE], worlds * (TuningTables::LEVELS_PER_WORLD - 1));
    EXPECT_EQ(panels[GameWorld::PANEL_UNLOCK], std::min(worlds, TuningTables::WORLDS - 1));
    const bool whole = worlds == TuningTables::WORLDS;
    EXPECT_EQ(panels[GameWorld::PANEL_ENDING], whole ? 1 : 0);
    EXPECT_EQ(panels[GameWorld::PANEL_FADE_OUT], whole ? 1 : 0);
    // The notice's welcome, a panel per feature the levels bring, each
    // opened world's and the ending's.
    int32_t features = 0;
    for (const auto& row : TuningTables::powerUpUnlocks) features += row[0] < worlds && row[1] > 0;
    EXPECT_EQ(j.messagePanels, 1 + features + panels[GameWorld::PANEL_UNLOCK] + (whole ? 1 : 0));

    const std::optional<StoredProgress> p = storedProgress();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->endingSeen, whole);
    for (int32_t w = 0; w < TuningTables::WORLDS; ++w)
        for (int32_t l = 0; l < TuningTables::LEVELS_PER_WORLD; ++l) {
            const auto& slot = p->slots[size_t(GameWorld::levelSlot(w, l))];
            SCOPED_TRACE("world " + std::to_string(w) + " level " + std::to_string(l));
            if (w < worlds) {
                EXPECT_TRUE(slot[0] == 1 || slot[0] == 2);
                EXPECT_GT(slot[3], 0);
            } else {
                EXPECT_EQ(slot[0], 0);
                EXPECT_EQ(slot[3], -1);
            }
        }
}

// Under the sanitizers the sample's own stages are played for one world.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int32_t SAMPLE_WORLDS = 1;
#else
constexpr int32_t SAMPLE_WORLDS = TuningTables::WORLDS;
#endif

// The first start, the game of worlds played through `worlds` worlds (to
// the ending for all four) and checked, then a second start.
void WholeGame::playTheGame(int32_t worlds, bool noticeOnce) {
    kittest::RecordingSound sound;
    ASSERT_NO_FATAL_FAILURE(firstStart());
    const Journey j = playThrough(worlds);
    ASSERT_FALSE(HasFatalFailure());
    if (worlds == TuningTables::WORLDS) {
        EXPECT_TRUE(showing(false, MenuHost::MAIN_MENU)) << where();
    }
    checkJourney(j, worlds);
    // Each level's completion is heard (the intro's own level may add one).
    int32_t completeSounds = 0;
    for (const kittest::SoundCall& c : sound.log().calls())
        completeSounds += c.id == LEVEL_COMPLETE_SOUND && c.what == "start";
    EXPECT_GE(completeSounds, worlds * TuningTables::LEVELS_PER_WORLD);
    if (worlds == TuningTables::WORLDS) {
        ASSERT_NO_FATAL_FAILURE(secondStart(noticeOnce));
    }
}

TEST_F(WholeGame, OneShotStagesFromTheFirstStartToTheEndingAndASecondStart) {
    useLevelData(oneShotLevels());
    playTheGame(TuningTables::WORLDS, false);
}

// The first-entry notice is remembered once the world select was entered.
TEST_F(WholeGame, ASecondStartShowsNoFirstEntryNotice) {
    useLevelData(oneShotLevels());
    playTheGame(TuningTables::WORLDS, true);
}

// The sample's own stages.
TEST_F(WholeGame, TheSampleStagesFromTheFirstStartToTheEnding) {
    useLevelData(content::sampleLevelData());
    playTheGame(SAMPLE_WORLDS, true);
}

}  // namespace
}  // namespace apptest
