// The game's canvas and its static toolkit. The toolkit's operations are
// spread over one .cpp per concern, named in the comment above each group.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/kit/DataInput.h"
#include "game/kit/SyncHashMap.h"
#include "lang/Lang.h"
#include "profile/lcdui/GameCanvas.h"
#include "profile/media/PlayerListener.h"

namespace lcdui {
class Font;
class Graphics;
class Image;
}  // namespace lcdui

namespace media {
class InputStream;
class Player;
}  // namespace media

namespace midlet {
class MIDlet;
}

namespace kit {

class AnimationPlayer;
class BitmapFont;
class LoopingMidlet;

// The one instance is the host's current canvas; everything else is
// class-level state.
class ToolkitCanvas : public lcdui::GameCanvas, public media::PlayerListener {
public:
    // ---- ToolkitCanvasPacks.cpp: resource packs and resource ids -------------
    // A resource id is pack << 16 | entry; -1 is no resource.
    static constexpr int32_t NO_RESOURCE = -1;

    // Reads the pack file `name` of the pack folder whole; true when it is
    // now the open pack (at once when it already was).
    static bool openPack(const std::string& name);
    // A copy of entry `index` of the open pack; lang::IndexOutOfBoundsException
    // for an index past the count or an entry outside the table and the size.
    static lang::Bytes packEntry(int32_t index);
    // The big-endian int at `offset` of the open pack; offsets 0..3 read 0.
    static int32_t readPackInt(int32_t offset);
    // The entry's bytes, cached for the run and shared: every call for an id
    // returns the same array. Null for -1. lang::ClassCastException when the
    // id is cached as an image.
    static std::shared_ptr<const lang::Bytes> getResource(int32_t id);
    // A new big-endian stream over getResource(id); none for -1.
    static std::optional<DataInput> readPackChars(int32_t id);
    // The PNG entry decoded, cached in place of its bytes; null for -1.
    // lang::IOException when the bytes do not decode (the bytes stay cached);
    // lang::ClassCastException when the id is cached as bytes already read.
    static std::shared_ptr<lcdui::Image> createPackImage(int32_t id);
    // Empties the resource and text caches and forgets the open pack
    // (clearCaches(CACHE_RESOURCES | CACHE_TEXTS)).
    static void clearResourceCaches();

    // The data pack file of a resource id: "r" + pack number.
    static std::string dataPackName(int32_t id);
    // The path of a pack file: the name in the pack folder, beside the
    // executable.
    static std::string packFilePath(const std::string& name);
    // How messages name a pack file and one of its entries: "the pack file
    // <path>" and "entry <index> of the pack file <path>".
    static std::string packFileText(const std::string& name);
    static std::string packEntryText(const std::string& name, int32_t index);

    using CachedResource = std::variant<std::shared_ptr<const lang::Bytes>, std::shared_ptr<lcdui::Image>>;

    // The open pack. packBytes holds the pack's declared size S of bytes with
    // elements 0..3 zeroed; four zeros after a failed open; none after
    // clearResourceCaches.
    static std::optional<std::string> openPackName;
    static std::optional<lang::Bytes> packBytes;
    // Why the last open failed, naming the file (none after one that
    // succeeded): packEntry on the four zeros raises with it.
    static std::optional<std::string> packFailure;
    static SyncHashMap<int32_t, CachedResource> resourceCache;

    // ---- ToolkitCanvasCaches.cpp: emptying the caches in one place -----------
    // Bits of clearCaches' choice.
    static constexpr uint32_t CACHE_RESOURCES = 1;       // entries and pack images, the open pack
    static constexpr uint32_t CACHE_TEXTS = 2;           // texts of the current language
    static constexpr uint32_t CACHE_SOUNDS = 4;          // preloaded sound players
    static constexpr uint32_t CACHE_IMAGE_VARIANTS = 8;  // ImageFactory::variantCache
    static constexpr uint32_t CACHE_ALL = 15;
    // Empties the chosen caches. Cached players are closed, except the music
    // and the effect player in use, which play on and are only forgotten by
    // the cache. Any thread.
    static void clearCaches(uint32_t which);

    // ---- ToolkitCanvasTexts.cpp: texts, languages, configuration, start-up ---
    // A text id is bank << 16 | entry.
    static constexpr int32_t NO_TEXT = -1;
    static constexpr int32_t EMPTY_TEXT = -2;
    static constexpr int32_t CONFIG_SLOTS = 21;
    // Slots 1..KMINT_SLOTS come from the application properties "KMINT-" + n.
    static constexpr int32_t KMINT_SLOTS = 20;
    // The language index is kept in a signed byte, so the scan looks for no
    // language past index 127.
    static constexpr int32_t MAX_LANGUAGES = 128;

    // The text in the current language; none for NO_TEXT and for a text that
    // cannot be loaded (nothing is cached then), the empty text for EMPTY_TEXT.
    static std::optional<lang::String16> getString(int32_t id);
    // A text entry: a 16-bit big-endian byte count, then that many bytes of
    // modified UTF-8; bytes after them are ignored. None for a malformed
    // entry or a count that runs past the entry.
    static std::optional<lang::String16> decodeText(const lang::Bytes& entry);
    // The text pack of a text id in a language: "l" + language + "_" + bank.
    static std::string textPackName(int32_t language, int32_t id);
    // Writes `line` on standard error when it is the first report of the
    // text pack `name` since start-up: one line for each damaged pack a run,
    // however many of its texts are asked for.
    static void reportTextPack(const std::string& name, const std::string& line);
    static void forgetTextPackReports();

    static int32_t getLanguage() { return languageIndex; }
    using LanguagePair = std::array<std::optional<lang::String16>, 2>;
    // One pair (own name, menu text) per language found at start-up.
    static const std::vector<LanguagePair>& getLanguages() { return languageTable; }
    // lang::IndexOutOfBoundsException outside 0 .. languages - 1.
    static std::optional<lang::String16> getLanguageCode(int32_t index);
    // Sets the language and empties textCache.
    static void setLanguage(int32_t index);
    // Slot n of 1..21; lang::IndexOutOfBoundsException outside.
    static std::optional<lang::String16> getConfig(int32_t n);
    // Enters a command: its label text id under command, its label under
    // command | LABEL_KEY (none stored when there is no label), its kind
    // under command | KIND_KEY.
    static void defineCommand(int32_t command, int32_t textId, int32_t kind);
    // Sets up every piece of toolkit state; the game loop's first pass.
    static void initToolkit();

    static SyncHashMap<int32_t, lang::String16> textCache;
    static std::atomic<int32_t> languageIndex;
    static std::vector<LanguagePair> languageTable;
    static std::vector<std::optional<lang::String16>> languageCodes;
    // Slot n is element n - 1.
    static std::array<std::optional<lang::String16>, CONFIG_SLOTS> configStrings;

    static constexpr int32_t LABEL_KEY = 0x1000000;
    static constexpr int32_t KIND_KEY = 0x3000000;
    // A command's label text id and kind (integers) and its label (a text).
    using CommandValue = std::variant<int32_t, lang::String16>;
    static SyncHashMap<int32_t, CommandValue> commandTable;
    // Set when start-up has logged that the cursor could not be built; the
    // failure is logged once a run.
    static bool cursorFailureLogged;
    // The text packs reported since start-up.
    static std::set<std::string> reportedTextPacks;
    static std::mutex reportedTextPacksLock;

    // ---- Fields of the soft keys, the cursor and frame output that start-up
    // sets (ToolkitCanvasInputState.cpp) -----------------------------------------
    // Command bound to each soft key; -1 none.
    static std::atomic<int32_t> leftCommand, rightCommand;
    static lcdui::Font* toolkitFont;
    // Pixels at the bottom of the screen in which presses are tested against
    // the soft-key labels.
    static int32_t softKeyBarHeight;
    static std::shared_ptr<lcdui::Graphics> backBufferGraphics;
    // The pointer cursor's head and trail; none while they cannot be built.
    static std::shared_ptr<AnimationPlayer> cursorPlayerA, cursorPlayerB;

    // ---- ToolkitCanvasSound.cpp: music and sound effects ------------------------
    // Volume steps run 0..5 (0 = off); a player's level is 20 x step.
    static constexpr int32_t MAX_VOLUME_STEP = 5;
    static constexpr int32_t LEVEL_PER_STEP = 20;

    // A new player over the entry's bytes, neither cached nor started; null
    // for -1 and for an entry that cannot be read.
    static std::shared_ptr<media::Player> createSoundPlayer(int32_t id);
    // Builds a player for the id into playerCache (replacing, unstopped, an
    // earlier one); nothing for -1 or an entry that cannot be read.
    static void preloadSound(int32_t id);
    // The cached player of the id (unless it is closed) or a new uncached
    // one, prefetched, looped, at level volume x 20, started. Null when none
    // could be built; on a failure the player as far as it got.
    static std::shared_ptr<media::Player> playSoundResource(int32_t id, int32_t loopCount, int32_t volume);
    // Replaces the music; nothing while musicVolume is 0 or for -1.
    static void playMusic(int32_t id, int32_t loopCount);
    // Replaces the effect, played once; nothing while soundVolume is 0 or for -1.
    static void playSound(int32_t id);
    // Stops the music and keeps it (player, id, loop count) for a restart.
    static void pauseMusic();
    // Stops and forgets the music; musicId becomes -1.
    static void stopMusic();
    // Stops and forgets the effect.
    static void closeEffectPlayer();
    // Stops the player when there is one; failures are ignored.
    static void closePlayer(const std::shared_ptr<media::Player>& player);
    // Steps outside 0..5 are taken as the nearest of them. A non-zero step
    // restarts held music from its beginning at the new level; 0 stops it
    // and keeps it.
    static void setMusicVolume(int32_t step);
    // 0 also stops and forgets the effect; a playing effect keeps its level.
    static void setSoundVolume(int32_t step);
    static int32_t getVolume() { return musicVolume; }

    // The game thread plays; the window thread stops the players on pause.
    // musicPlayer and effectPlayer are read and replaced only under soundLock,
    // which every operation above takes for its whole run.
    static std::recursive_mutex soundLock;
    static std::shared_ptr<media::Player> musicPlayer;
    static std::shared_ptr<media::Player> effectPlayer;
    static std::atomic<int32_t> musicId;
    // -1 endless, 1 once.
    static std::atomic<int32_t> musicLoopCount;
    static std::atomic<int32_t> musicVolume;
    static std::atomic<int32_t> soundVolume;
    static SyncHashMap<int32_t, std::shared_ptr<media::Player>> playerCache;
    // Every sound is built with element 3, "audio/mpeg".
    static const std::array<std::string, 4> contentTypes;

    // Tests only: builds players instead of media::Manager::createPlayer,
    // from the entry's bytes, the content type and the resource id; an empty
    // function restores it.
    using PlayerMaker = std::function<std::shared_ptr<media::Player>(std::shared_ptr<media::InputStream>,
                                                                     const std::string& type, int32_t id)>;
    static void setPlayerMakerForTests(PlayerMaker maker);

    // ---- ToolkitCanvasRecords.cpp: record 1 of a named record store -------------
    // The bytes of record 1 of the store (created empty when missing); none
    // when it is empty or cannot be read.
    static std::optional<lang::Bytes> loadRecord(const std::string& name);
    // Makes data record 1 of the store, keeping any other records; with no
    // data, asks for the store to be deleted. Failures are dropped. The store
    // is closed again on every path.
    static void saveRecord(const std::string& name, const std::optional<lang::Bytes>& data);

    // ---- ToolkitCanvasInput.cpp: the game's canvas, held keys, soft keys ------
    // The logical screen.
    static constexpr int32_t SCREEN_WIDTH = 800;
    static constexpr int32_t SCREEN_HEIGHT = 600;
    static constexpr int32_t LEFT_SOFT_KEY = -6;
    static constexpr int32_t RIGHT_SOFT_KEY = -7;
    static constexpr int32_t NO_COMMAND = -1;
    // keyEvent types.
    static constexpr int KEY_PRESS = 0, KEY_RELEASE = 1, KEY_REPEAT = 2, KEY_COMMAND = 3;
    // pointerEvent types.
    static constexpr int POINTER_PRESS = 0, POINTER_PRESS_SECONDARY = 1, POINTER_RELEASE = 3;
    static constexpr int POINTER_MOVE = 6, WHEEL_UP = 7, WHEEL_DOWN = 8;
    static constexpr int32_t HELD_KEYS_START = 5;

    // Makes the canvas singleton on first use (it becomes the host's current
    // canvas) and makes l the receiver of every event.
    static void registerListener(LoopingMidlet* l);
    // Only arms skipShowNotify; the MIDlet is not kept.
    static void showCanvas(midlet::MIDlet* m);
    // side 1 left, 0 placed by the command's kind, any other right.
    // lang::NullPointerException for a command with no kind entry; nothing
    // changes then.
    static void setSoftKeys(int32_t command, int32_t side);
    static void clearSoftKeys();
    // The band only grows: max(band, font height + 4). None keeps the band
    // and turns the band's hit test off.
    static void setSoftKeyFont(std::shared_ptr<BitmapFont> f);
    // lang::NullPointerException for a none text; nothing changes then.
    static void setCommandZeroLabel(std::optional<lang::String16> text);
    // lang::NullPointerException for a command with no kind entry.
    static int32_t getCommandKind(int32_t command);
    // keep false: one release per held key, oldest first, then the stack is
    // empty. keep true: nothing.
    static void releaseHeldKeys(bool keep);
    // The keypad digit that stands for a key ('0'..'9', '*', '#' as they
    // are; the host's directions and select as '2' '8' '4' '6' '5'); 0 else.
    static int32_t gameActionOf(int32_t key);
    static void toggleCursor();
    // The held keys, oldest first.
    static std::vector<int32_t> heldKeyList();

    // Canvas callbacks; the host runs them on the game thread (keys and
    // visibility drained from its event queue at the frame step).
    void hideNotify() override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void keyRepeated(int key) override;
    void pointerDragged(int x, int y) override;
    using lcdui::Canvas::pointerPressed;
    void pointerPressed(int x, int y, bool secondary) override;
    void pointerReleased(int x, int y) override;
    void showNotify() override;
    void wheelScrolled(int x, int y, bool up) override;
    void playerUpdate(media::Player* player, const std::string& event, const void* eventData) override;

    // Restores this concern's class state (the singleton stays). Tests only.
    static void resetCanvasForTests();

    // The singleton; lives for the process.
    static std::atomic<ToolkitCanvas*> canvas;
    static std::atomic<LoopingMidlet*> listener;
    // The key codes now held, oldest at 0; heldKeyTop is the newest, -1 when
    // none. Grows one slot at a time, never shrinks. Game thread.
    static std::vector<int32_t> heldKeys;
    static int32_t heldKeyTop;
    static std::atomic<bool> skipShowNotify;
    static int32_t leftKind, rightKind;
    static std::optional<lang::String16> leftLabel, rightLabel;
    static std::shared_ptr<BitmapFont> softKeyFont;

    // ---- ToolkitCanvasFrame.cpp: frame output and the cursor -------------------
    // The end of every pass of the game loop: the MIDlet paints the frame,
    // the soft-key labels go over it and the host's frame step presents it
    // (the cursor is painted there). Game thread; failures reach the loop.
    static void presentFrame();
    // Draws the cursor: the head at the pointer and three trail parts.
    void paint(lcdui::Graphics& g) override;
    // One frame of easing of the three trail parts toward the pointer.
    static void easeCursorTrail();

    // The labels of the bound soft keys on the bottom edge: with the font,
    // or with toolkitFont as white text with a black one-pixel outline. The
    // context is left with the full-screen clip and toolkitFont. G and F are
    // lcdui::Graphics and BitmapFont in the program.
    template <class G, class F>
    static void drawSoftKeyLabels(G& g, const F* font);

    static int32_t cursorX, cursorY;
    static bool cursorShown;
    static bool cursorTrailReady;
    // Eased (x, y) of each trail part.
    static std::array<std::array<int32_t, 2>, 3> cursorTrail;
    // Per trail part: x offset, y offset, frame of cursorPlayerB.
    static std::array<std::array<int32_t, 3>, 3> cursorTrailOffsets;

private:
    ToolkitCanvas();
    static void bindSoftKey(int32_t command, bool left);
    static std::optional<std::u16string_view> view(const std::optional<lang::String16>& text) {
        if (!text) return std::nullopt;
        return std::u16string_view(*text);
    }
};

template <class G, class F>
void ToolkitCanvas::drawSoftKeyLabels(G& g, const F* font) {
    constexpr int LEFT = 4, RIGHT = 8, BOTTOM = 32;
    g.setClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    g.setFont(toolkitFont);
    // Outline offsets around the label's place, then the label itself.
    constexpr int ring[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    if (leftCommand != NO_COMMAND) {
        if (font) {
            font->drawString(g, view(leftLabel), 2, 598, LEFT | BOTTOM);
        } else {
            g.setColor(0x000000);
            for (auto& d : ring) g.drawString(view(leftLabel), 3 + d[0], 597 + d[1], LEFT | BOTTOM);
            g.setColor(0xFFFFFF);
            g.drawString(view(leftLabel), 3, 597, LEFT | BOTTOM);
        }
    }
    if (rightCommand != NO_COMMAND) {
        if (font) {
            const int w = font->stringWidth(view(rightLabel));
            font->drawString(g, view(rightLabel), 798 - w, 598, LEFT | BOTTOM);
        } else {
            g.setColor(0x000000);
            for (auto& d : ring) g.drawString(view(rightLabel), 798 + d[0], 597 + d[1], RIGHT | BOTTOM);
            g.setColor(0xFFFFFF);
            g.drawString(view(rightLabel), 798, 597, RIGHT | BOTTOM);
        }
    }
}


}  // namespace kit
