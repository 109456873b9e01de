#include <filesystem>
#include <memory>
#include <system_error>

#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "host/FileIO.h"
#include "lang/Console.h"
#include "lang/Lang.h"
#include "profile/rms/RecordStore.h"

namespace world {

using kit::ToolkitCanvas;
using lang::shl;

bool GameWorld::endingSeen;
bool GameWorld::progressStoreHeld;
bool GameWorld::saveFailureLogged;

namespace {

void putInt(std::vector<uint8_t>& out, int32_t v) {
    const auto u = uint32_t(v);
    out.push_back(uint8_t(u >> 24));
    out.push_back(uint8_t(u >> 16));
    out.push_back(uint8_t(u >> 8));
    out.push_back(uint8_t(u));
}

int32_t getInt(const std::vector<uint8_t>& in, size_t at) {
    return int32_t(uint32_t(in[at]) << 24 | uint32_t(in[at + 1]) << 16 | uint32_t(in[at + 2]) << 8 | in[at + 3]);
}

// Closes the store on every road out, so that a failure never leaves it
// open.
struct StoreCloser {
    std::shared_ptr<rms::RecordStore> store;
    ~StoreCloser() {
        if (!store) return;
        try {
            store->closeRecordStore();
        } catch (const lang::Exception&) {
        }
    }
};

// Writes the record as record 1 of the store through the record store's
// atomic file replacement. A failure is logged once a run; the player
// sees nothing and the progress in memory stays.
void writeRecord(const std::vector<uint8_t>& bytes) {
    if (GameWorld::progressStoreHeld) return;
    std::string why;
    try {
        StoreCloser closer{rms::RecordStore::openRecordStore(GameWorld::PROGRESS_STORE, true)};
        if (!closer.store) {
            why = "the store cannot be opened";
        } else if (closer.store->getNumRecords() > 0) {
            closer.store->setRecord(1, bytes, 0, int(bytes.size()));
        } else {
            closer.store->addRecord(bytes, 0, int(bytes.size()));
        }
    } catch (const lang::Exception& e) {
        // The store's errors carry no message of their own.
        why = *e.what() != '\0' ? e.what() : "the record store could not write it";
    }
    if (why.empty() || GameWorld::saveFailureLogged) return;
    GameWorld::saveFailureLogged = true;
    lang::writeStderrLine(std::string("Progress not saved: ") + why);
}

// A store file that holds bytes but no readable progress is kept beside
// itself before the fresh progress replaces it. A file that cannot even be
// copied is left alone, and nothing is saved over it in this run.
void keepUnreadableStore() {
    std::error_code ec;
    const std::string file = GameWorld::PROGRESS_FILE;
    if (!std::filesystem::exists(file, ec)) return;
    const bool regular = std::filesystem::is_regular_file(file, ec);
    if (regular && std::filesystem::file_size(file, ec) == 0 && !ec) return;
    try {
        const lang::Bytes old = host::readFile(file);
        host::replaceFile(GameWorld::PROGRESS_COPY, old);
        lang::writeStderrLine(std::string("Progress: ") + file + " could not be read; a copy is kept in " +
                              GameWorld::PROGRESS_COPY);
    } catch (const lang::Exception& e) {
        GameWorld::progressStoreHeld = true;
        lang::writeStderrLine(std::string("Progress: ") + file + " could not be read nor copied (" + e.what() +
                              "); it is left alone and progress is not saved");
    }
}

}  // namespace

std::vector<uint8_t> GameWorld::progressBytes() {
    std::vector<uint8_t> out;
    out.reserve(size_t(PROGRESS_BYTES));
    putInt(out, progressFlags);
    putInt(out, endlessBestScore);
    putInt(out, endingSeen ? 1 : 0);
    for (const auto& slot : levelRecords)
        for (int32_t v : slot) putInt(out, v);
    return out;
}

bool GameWorld::readProgressBytes(const std::vector<uint8_t>& record) {
    // A record that ends early is no progress; bytes past the layout are
    // not read.
    if (record.size() < size_t(PROGRESS_BYTES)) return false;
    progressFlags = getInt(record, 0);
    endlessBestScore = getInt(record, 4);
    endingSeen = getInt(record, 8) == 1;
    size_t at = 12;
    for (auto& slot : levelRecords)
        for (int32_t& v : slot) {
            v = getInt(record, at);
            at += 4;
        }
    return true;
}

void GameWorld::resetProgress() {
    progressFlags = 0;
    endlessBestScore = 0;
    endingSeen = false;
    for (auto& slot : levelRecords) slot = {0, 0, 0, -1};
    worldLevelChoice = {};
    lastWorld = 0;
}

void GameWorld::saveProgress() {
    if (cheatMode) return;
    writeRecord(progressBytes());
}

void GameWorld::loadProgress() {
    const std::optional<lang::Bytes> record = ToolkitCanvas::loadRecord(PROGRESS_STORE);
    if (record && readProgressBytes(*record)) return;
    resetProgress();
    if (cheatMode) return;
    // Guarded: a save that exists but cannot be read is never lost
    // without a copy.
    keepUnreadableStore();
    writeRecord(progressBytes());
}

void GameWorld::setPanelState(int32_t state, bool refresh) {
    view->overlayTimer = 0;
    view->panelTimer = 0;
    gameMode = MODE_NONE;
    if (state == 1) {
        view->killEffects();
        buildLevelStrip();
        // Guarded: a world outside the table keeps the level it has.
        if (currentWorld >= 0 && currentWorld < int32_t(worldLevelChoice.size()))
            currentLevel = worldLevelChoice[size_t(currentWorld)];
        levelCursor = shl(currentLevel, 16);
    } else if (state == 4) {
        view->killEffects();
        endingSeen = true;
        saveProgress();
    } else if (state == 0 && panelState == 5) {
        openMessagePanel(nullptr, 50, 49, -1);
    } else if (state == 5) {
        noticeClock = 0;
    }
    panelState = state;
    stripMoveClock = 0;
    if (refresh) applyPanelSoftKeys();
}

}  // namespace world
