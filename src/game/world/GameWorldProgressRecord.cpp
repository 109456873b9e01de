#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"
#include "game/world/ViewSeam.h"
#include "host/FileIO.h"
#include "lang/Console.h"
#include "lang/Lang.h"
#include "profile/rms/RecordStore.h"

namespace world {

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

// ---- Checking a record ----------------------------------------------------------------------------

using Slot = std::array<int32_t, 4>;
constexpr Slot FRESH_SLOT = {0, 0, 0, -1};

// The progress a record holds, each value the game never writes replaced by
// its fresh value.
struct CheckedProgress {
    int32_t flags = 0;
    int32_t endlessBest = 0;
    bool endingSeen = false;
    std::array<Slot, GameWorld::LEVEL_SLOTS> slots;
    // What was reset, in the record's order ("the flags", "the endless best
    // score", "the ending flag", "level slots 3-89"): the values cut off
    // with the record, and those that held values the game never writes.
    std::vector<std::string> cut, wrong;
    // Values taken from the record.
    int32_t kept = 0;
};

bool slotInRange(const Slot& s) {
    return s[0] >= 0 && s[0] <= GameWorld::MAX_COMPLETION_MARK && s[1] >= 0 && s[2] >= 0 && s[3] >= -1;
}

// "a, b and c".
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return out;
}

// "0-3, 7 and 10-89".
std::string slotList(const std::vector<int32_t>& slots) {
    std::vector<std::string> runs;
    for (size_t i = 0; i < slots.size();) {
        size_t j = i;
        while (j + 1 < slots.size() && slots[j + 1] == slots[j] + 1) ++j;
        runs.push_back(j == i ? std::to_string(slots[i]) : std::to_string(slots[i]) + "-" + std::to_string(slots[j]));
        i = j + 1;
    }
    return joined(runs);
}

// A record read as far as its bytes in the file go (those cut off with it
// are reset, whatever bytes stand in for them) and checked value by value:
// the flags against those the game sets, the ending flag 0 or 1, the
// scores, chains and times not below 0 (-1 is no time), the marks 0 to 3,
// and a level completed only where the level before it (the last of the
// world before, for a world's first level) is completed or could not be
// read. A level slot with a value out of range is reset as a whole and
// alone; the other slots are kept.
CheckedProgress checkProgress(const std::vector<uint8_t>& bytes, size_t bytesInFile) {
    const size_t whole = std::min(bytes.size(), bytesInFile);
    std::vector<uint8_t> record(bytes.begin(), bytes.begin() + std::min(whole, size_t(GameWorld::PROGRESS_BYTES)));
    record.resize(size_t(GameWorld::PROGRESS_BYTES), 0xFF);
    CheckedProgress c;
    // A field: taken when it is there and in range.
    const auto field = [&](size_t at, const char* name, auto inRange) {
        const int32_t v = getInt(record, at);
        if (at + 4 > whole) {
            c.cut.push_back(name);
        } else if (!inRange(v)) {
            c.wrong.push_back(name);
        } else {
            ++c.kept;
            return std::optional<int32_t>(v);
        }
        return std::optional<int32_t>();
    };
    c.flags = field(0, "the flags", [](int32_t v) { return (v & ~GameWorld::KNOWN_PROGRESS_FLAGS) == 0; }).value_or(0);
    c.endlessBest = field(4, "the endless best score", [](int32_t v) { return v >= 0; }).value_or(0);
    c.endingSeen = field(8, "the ending flag", [](int32_t v) { return v == 0 || v == 1; }).value_or(0) == 1;

    enum SlotState { TAKEN, CUT, WRONG };
    std::array<SlotState, GameWorld::LEVEL_SLOTS> state;
    size_t at = 12;
    for (size_t i = 0; i < c.slots.size(); ++i) {
        for (int32_t& v : c.slots[i]) {
            v = getInt(record, at);
            at += 4;
        }
        state[i] = at > whole ? CUT : slotInRange(c.slots[i]) ? TAKEN : WRONG;
    }
    // The levels of the worlds in play order: whether the one before is
    // completed (or could not be read).
    bool before = true;
    for (int32_t w = 0; w < TuningTables::WORLDS; ++w)
        for (int32_t l = 0; l < GameWorld::levelCount(w); ++l) {
            const size_t i = size_t(GameWorld::levelSlot(w, l));
            if (state[i] != TAKEN) {
                before = true;
                continue;
            }
            const bool done = c.slots[i][0] != 0;
            if (done && !before) state[i] = WRONG;
            before = done;
        }
    std::vector<int32_t> cut, wrong;
    for (size_t i = 0; i < c.slots.size(); ++i) {
        if (state[i] == TAKEN) {
            ++c.kept;
            continue;
        }
        c.slots[i] = FRESH_SLOT;
        (state[i] == CUT ? cut : wrong).push_back(int32_t(i));
    }
    const auto slots = [](const std::vector<int32_t>& list) {
        return std::string(list.size() == 1 ? "level slot " : "level slots ") + slotList(list);
    };
    if (!cut.empty()) c.cut.push_back(slots(cut));
    if (!wrong.empty()) c.wrong.push_back(slots(wrong));
    return c;
}

// A copy of the store file holds progress when its record gives at least
// one value the check keeps.
bool holdsProgress(const lang::Bytes& file) {
    int32_t inFile = 0;
    const std::optional<lang::Bytes> record = rms::RecordStore::recordInFile(file, 1, &inFile);
    return record && checkProgress(*record, size_t(inFile)).kept > 0;
}

// Record 1 of the store and how many of its bytes the file held; none when
// the store or the record cannot be read.
std::optional<lang::Bytes> readRecord(int32_t& bytesInFile) {
    try {
        StoreCloser closer{rms::RecordStore::openRecordStore(GameWorld::PROGRESS_STORE, false)};
        if (!closer.store) return std::nullopt;
        std::optional<lang::Bytes> record = closer.store->getRecord(1);
        if (record) bytesInFile = closer.store->getRecordBytesInFile(1);
        return record;
    } catch (const lang::Exception&) {
        return std::nullopt;
    }
}

// What a line on a record read in part says was reset.
std::string resetText(const CheckedProgress& c) {
    std::vector<std::string> parts;
    if (!c.cut.empty()) parts.push_back("what was cut off (" + joined(c.cut) + ")");
    if (!c.wrong.empty()) parts.push_back("what held values the game never writes (" + joined(c.wrong) + ")");
    return joined(parts);
}

// The store file as read goes beside it before anything replaces it: to the
// backup, unless the backup holds progress and the file as read holds none;
// that one goes to its own name, where the newest such copy stays. A copy
// that cannot be written keeps the store file from being saved over in
// this run. Returns where the copy went.
std::optional<std::string> keepCopy(const lang::Bytes& asRead) {
    std::string to = GameWorld::PROGRESS_COPY;
    if (!holdsProgress(asRead)) {
        try {
            if (holdsProgress(host::readFile(GameWorld::PROGRESS_COPY))) to = GameWorld::PROGRESS_DAMAGED_COPY;
        } catch (const lang::Exception&) {
            // No backup, or none that can be read: the copy takes its place.
        }
    }
    try {
        host::replaceFile(to, asRead);
        return to;
    } catch (const lang::Exception& e) {
        GameWorld::progressStoreHeld = true;
        lang::writeStderrLine(std::string("Progress: ") + GameWorld::PROGRESS_FILE + " could not be copied to " + to +
                              " (" + e.what() + "); it is left alone and progress is not saved");
        return std::nullopt;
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

void GameWorld::resetProgress() {
    progressFlags = 0;
    endlessBestScore = 0;
    endingSeen = false;
    for (auto& slot : levelRecords) slot = FRESH_SLOT;
    worldLevelChoice = {};
    lastWorld = 0;
}

void GameWorld::saveProgress() {
    if (cheatMode) return;
    writeRecord(progressBytes());
}

void GameWorld::loadProgress() {
    // The file as the store is about to read it: reading a damaged store
    // may write it anew, and what was there is kept beside it when anything
    // of it is not taken.
    std::optional<lang::Bytes> asRead;
    std::error_code ec;
    if (std::filesystem::exists(PROGRESS_FILE, ec)) {
        try {
            asRead = host::readFile(PROGRESS_FILE);
        } catch (const lang::Exception& e) {
            // Guarded: a store file that cannot even be read (a folder of
            // that name) is left alone, and nothing is saved over it.
            progressStoreHeld = true;
            lang::writeStderrLine(std::string("Progress: ") + PROGRESS_FILE + " could not be read nor copied (" +
                                  e.what() + "); it is left alone and progress is not saved");
        }
    }
    int32_t bytesInFile = 0;
    const std::optional<lang::Bytes> record = readRecord(bytesInFile);
    std::optional<CheckedProgress> c;
    if (record) c = checkProgress(*record, size_t(bytesInFile));
    if (c && c->kept > 0) {
        progressFlags = c->flags;
        endlessBestScore = c->endlessBest;
        endingSeen = c->endingSeen;
        levelRecords = c->slots;
        if (c->cut.empty() && c->wrong.empty()) return;
    } else {
        resetProgress();
    }
    if (cheatMode) return;
    // Guarded: a save that exists but cannot be read whole is never lost
    // without a copy.
    if (asRead && !asRead->empty() && !progressStoreHeld) {
        const std::optional<std::string> copy = keepCopy(*asRead);
        if (!copy) return;
        std::string line = std::string("Progress: ") + PROGRESS_FILE +
                           (c && c->kept > 0 ? ": reset " + resetText(*c) + ", the rest taken"
                                             : " holds no readable progress; a fresh progress is started") +
                           "; the file as read is kept in " + *copy;
        if (*copy == PROGRESS_DAMAGED_COPY)
            line += std::string(" (") + PROGRESS_COPY + " holds an older copy with progress)";
        lang::writeStderrLine(line);
    }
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
