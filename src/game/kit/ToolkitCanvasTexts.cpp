#include <filesystem>

#include "game/kit/AnimationPlayer.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/KitErrors.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"
#include "host/FileIO.h"
#include "lang/Console.h"
#include "profile/lcdui/Font.h"
#include "profile/midlet/MIDlet.h"

namespace kit {

std::atomic<int32_t> ToolkitCanvas::languageIndex{0};
std::vector<ToolkitCanvas::LanguagePair> ToolkitCanvas::languageTable;
std::vector<std::optional<lang::String16>> ToolkitCanvas::languageCodes;
std::array<std::optional<lang::String16>, ToolkitCanvas::CONFIG_SLOTS> ToolkitCanvas::configStrings;
SyncHashMap<int32_t, ToolkitCanvas::CommandValue> ToolkitCanvas::commandTable;
bool ToolkitCanvas::cursorFailureLogged = false;
std::set<std::string> ToolkitCanvas::reportedTextPacks;
std::mutex ToolkitCanvas::reportedTextPacksLock;

namespace {

// Bank 0 texts that start-up reads from every language.
constexpr int32_t LANGUAGE_NAME_TEXT = 0;
constexpr int32_t LANGUAGE_CODE_TEXT = 1;
constexpr int32_t LANGUAGE_MENU_TEXT = 83;
// Slot 7 holds the code of the start language.
constexpr int32_t START_LANGUAGE_SLOT = 7;

constexpr int32_t CURSOR_A_SPRITE = 0x59002E;
constexpr int32_t CURSOR_B_SPRITE = 0x590028;
// The trail shows frames 0, 1 and 3 of cursor B.
constexpr int32_t CURSOR_TRAIL_FRAMES = 4;

// The profile's answer for an application property.
std::string appProperty(const std::string& key) {
    midlet::MIDlet* m = midlet::MIDlet::currentMIDlet.load();
    return m ? m->getAppProperty(key) : std::string();
}

// The records of "p": a slot byte (1..21), then a text entry. The end of the
// file, a slot outside 1..21 or a malformed text ends the reading; the slots
// stored before stay.
void readConfigResource() {
    const std::filesystem::path file = std::filesystem::path(host::programFolder()) / "p";
    lang::Bytes p;
    try {
        p = host::readFile(file.string());
    } catch (const lang::IOException&) {
        return;  // the resource is optional
    }
    DataInput in(std::make_shared<const lang::Bytes>(std::move(p)));
    for (int32_t b = in.read(); b >= 0; b = in.read()) {
        const int32_t slot = lang::sbyte(uint8_t(b));
        if (slot < 1 || slot > ToolkitCanvas::CONFIG_SLOTS) return;
        try {
            ToolkitCanvas::configStrings[size_t(slot - 1)] = in.readUTF();
        } catch (const lang::IOException&) {
            return;
        }
    }
}

// The cursor's head (frame 1 of a one-loop animation) and trail player
// (frame 0), both or neither.
void buildCursorPlayers() {
    auto a = std::make_shared<AnimationPlayer>(AnimationSet{ImageFactory::loadImage(CURSOR_A_SPRITE, true)}, false);
    a->setAnimation(0, 1, false);
    a->setFrame(1);
    auto b = std::make_shared<AnimationPlayer>(AnimationSet{ImageFactory::loadImage(CURSOR_B_SPRITE, true)}, false);
    // Checked here, or every frame's paint would fail on the missing frame.
    if (const int32_t frames = b->current->at(4); frames < CURSOR_TRAIL_FRAMES)
        throw ResourceFormatException("cursor trail sprite has " + std::to_string(frames) + " frames, not " +
                                      std::to_string(CURSOR_TRAIL_FRAMES));
    b->setAnimation(0, 1, false);
    b->setFrame(0);
    ToolkitCanvas::cursorPlayerA = std::move(a);
    ToolkitCanvas::cursorPlayerB = std::move(b);
}

}  // namespace

std::string ToolkitCanvas::textPackName(int32_t language, int32_t id) {
    return "l" + std::to_string(language) + "_" + std::to_string(uint32_t(id) >> 16);
}

std::optional<lang::String16> ToolkitCanvas::decodeText(const lang::Bytes& entry) {
    try {
        return DataInput(std::make_shared<const lang::Bytes>(entry)).readUTF();
    } catch (const lang::IOException&) {
        return std::nullopt;
    }
}

void ToolkitCanvas::reportTextPack(const std::string& name, const std::string& line) {
    {
        std::lock_guard lock(reportedTextPacksLock);
        if (!reportedTextPacks.insert(name).second) return;
    }
    lang::writeStderrLine(line);
}

void ToolkitCanvas::forgetTextPackReports() {
    std::lock_guard lock(reportedTextPacksLock);
    reportedTextPacks.clear();
}

std::optional<lang::String16> ToolkitCanvas::getString(int32_t id) {
    if (id == NO_TEXT) return std::nullopt;
    if (id == EMPTY_TEXT) return lang::String16();
    if (auto cached = textCache.get(id)) return cached;
    const std::string pack = textPackName(languageIndex, id);
    const int32_t entry = id & 0xFFFF;
    std::string why;
    std::optional<lang::String16> text;
    try {
        openPack(pack);
        text = decodeText(packEntry(entry));
        if (!text) why = packEntryText(pack, entry) + " is no well-formed text";
    } catch (const lang::Exception& e) {
        why = e.what();
    }
    if (!text) {
        reportTextPack(pack, "Text " + pack + " entry " + std::to_string(entry) + " not loaded (" + why + ")");
        return std::nullopt;
    }
    textCache.put(id, *text);
    return text;
}

std::optional<lang::String16> ToolkitCanvas::getLanguageCode(int32_t index) {
    if (index < 0 || size_t(index) >= languageCodes.size())
        throw lang::IndexOutOfBoundsException("language " + std::to_string(index) + " of " +
                                              std::to_string(languageCodes.size()));
    return languageCodes[size_t(index)];
}

void ToolkitCanvas::setLanguage(int32_t index) {
    languageIndex = index;
    textCache.clear();
}

std::optional<lang::String16> ToolkitCanvas::getConfig(int32_t n) {
    if (n < 1 || n > CONFIG_SLOTS)
        throw lang::IndexOutOfBoundsException("configuration slot " + std::to_string(n));
    return configStrings[size_t(n - 1)];
}

void ToolkitCanvas::defineCommand(int32_t command, int32_t textId, int32_t kind) {
    commandTable.put(command, textId);
    // No label (text -1, or one that cannot be loaded) leaves an earlier
    // label of the command in place, as every entry keeps its old values;
    // the kind is still entered.
    if (std::optional<lang::String16> label = getString(textId)) commandTable.put(command | LABEL_KEY, *label);
    commandTable.put(command | KIND_KEY, kind);
}

void ToolkitCanvas::initToolkit() {
    configStrings.fill(std::nullopt);
    readConfigResource();
    for (int32_t n = 1; n <= KMINT_SLOTS; ++n)
        configStrings[size_t(n - 1)] = lang::toUtf16(appProperty("KMINT-" + std::to_string(n)));

    resourceCache.clear();
    textCache.clear();
    forgetTextPackReports();

    // Language 0 always counts; language k + 1 when its bank-0 pack opens,
    // which leaves it open for the next pass's texts.
    std::vector<std::optional<lang::String16>> scanned;
    int32_t k = 0;
    for (;;) {
        textCache.clear();
        languageIndex = k;
        for (int32_t text : {LANGUAGE_NAME_TEXT, LANGUAGE_CODE_TEXT, LANGUAGE_MENU_TEXT})
            scanned.push_back(getString(text));
        if (k + 1 >= MAX_LANGUAGES) break;
        const std::string next = textPackName(k + 1, 0);
        if (!openPack(next)) {
            // No such file is where the languages end; one that is there
            // but cannot be read is named.
            std::error_code ec;
            if (std::filesystem::exists(packFilePath(next), ec))
                reportTextPack(next, "Language " + std::to_string(k + 1) + " not loaded (" +
                                         packFailure.value_or(packFileText(next) + " cannot be read") + ")");
            break;
        }
        ++k;
    }
    const size_t languages = size_t(k) + 1;
    languageTable.assign(languages, LanguagePair{});
    languageCodes.assign(languages, std::nullopt);
    int32_t start = 0;
    const std::optional<lang::String16>& wanted = configStrings[START_LANGUAGE_SLOT - 1];
    for (size_t i = 0; i < languages; ++i) {
        languageTable[i] = LanguagePair{scanned[3 * i], scanned[3 * i + 2]};
        languageCodes[i] = scanned[3 * i + 1];
        // A language without a code is never the start language.
        if (languageCodes[i] && wanted && *languageCodes[i] == *wanted) start = int32_t(i);
    }
    languageIndex = start;
    textCache.clear();

    commandTable.clear();
    leftCommand = -1;
    rightCommand = -1;

    toolkitFont = lcdui::Font::getCachedFont(lcdui::Font::FACE_SYSTEM, lcdui::Font::STYLE_BOLD,
                                             lcdui::Font::SIZE_SMALL);
    softKeyBarHeight = toolkitFont->getHeight() + 6;
    backBufferGraphics = host::Emulator::doubleBufferGfx.load();

    // Without its sprites the game runs without a cursor rather than failing
    // this start-up on every pass of the game loop.
    if (!cursorPlayerA) {
        try {
            buildCursorPlayers();
        } catch (const lang::Exception& e) {
            if (!cursorFailureLogged) {
                cursorFailureLogged = true;
                host::Emulator::println(std::string("Cursor not available: ") + e.what());
            }
        }
    }

    playerCache.clear();
}

}  // namespace kit
