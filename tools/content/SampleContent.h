// The sample content set: what the game reads at start-up, made from scratch
// so that it starts on a fresh machine. Each group adds its entries to the
// set from a table; content grows by adding rows or groups.
#pragma once

#include <string>

#include "content/ContentSet.h"

namespace content {

// Resource ids the start-up reads.
namespace ids {
constexpr int32_t PALETTE_LIST = 0x5D0037;
constexpr int32_t COMMAND_TABLE = 0x5D0032;
constexpr int32_t CURSOR_A = 0x59002E;
constexpr int32_t CURSOR_B = 0x590028;
constexpr int32_t FIRST_ARROW = 0x5D0002;
constexpr int32_t LAST_ARROW = 0x5D000B;
constexpr int32_t MUSIC = 0x70000;
// The menus: both descriptions, the range steps, the language flags, the
// splash pictures, the menu music.
constexpr int32_t IN_GAME_MENU = 0xC000B;
constexpr int32_t FRONT_END_MENU = 0xC000C;
constexpr int32_t RANGE_BAR = 0x5A0005;
constexpr int32_t FLAG_EN = 0x590035;
constexpr int32_t FLAG_FR = 0x590033;
constexpr int32_t FLAG_DE = 0x5A0001;
constexpr int32_t FIRST_SPLASH = 0x5B0001;
constexpr int32_t SECOND_SPLASH = 0x20000;
constexpr int32_t MENU_MUSIC = 0xB0000;
constexpr int32_t LEVEL_DATA = 0xC000A;
// The level-data slot of the intro's self-playing level.
constexpr int32_t INTRO_LEVEL_SLOT = 64;
// First-time hints of the level screen, texts 76..81 of bank 0.
constexpr int32_t FIRST_HINT_TEXT = 76;
constexpr int32_t LAST_HINT_TEXT = 81;
// Animations that show every primitive kind (pack 100).
constexpr int32_t SHOWCASE_FIRST = 0x640000;
constexpr int32_t SHOWCASE_LAST = 0x640003;
}  // namespace ids

struct SampleOptions {
    bool sounds = true;  // needs sox and lame
    bool profileFonts = true;
};

void addSampleContent(ContentSet& set, const SampleOptions& options = {});

// Loads the set written in `folder` through the game's own readers (packs,
// palettes, sprites and their images, texts, fonts, sounds) and raises
// lang::Exception at the first thing that does not load. The game's pack
// folder is pointed at `folder` meanwhile.
void checkSampleContent(const std::string& folder, const SampleOptions& options = {});

// ---- SampleLevels.cpp ------------------------------------------------------------
// The level data: a loadable level in each of the 65 slots.
lang::Bytes sampleLevelData();
// Through the game's own loader: every slot loads whole, with a positive
// size and entities or spawners to play with.
void checkSampleLevels();

// ---- SampleShowcase.cpp ------------------------------------------------------------
// Needs the palettes in the set already.
void addShowcaseAnimations(ContentSet& set);
// Through the game's readers, with the pack folder and palettes in place:
// the showcase sprites load with every image, draw every frame and finish;
// a game font measures and draws.
void checkShowcaseAnimations();
void checkGameFont(int32_t sheetId, int32_t descriptionId);

// ---- SampleViewImages.cpp ------------------------------------------------------------
// A picture for every id of the play screen's image store, menu images and
// common images, from the view's own id tables, and the world layout
// tables of the scenery.
void addViewImages(ContentSet& set);
// Through the kit's reader, with the pack folder in place: every one of
// those ids loads, has the frames its painters pick and uses no frame-table
// slot; the dot shapes have their points; every scenery position lies in
// its world's layout table.
void checkViewImages();

// ---- SampleViewStages.cpp ------------------------------------------------------------
// With the pack folder in place: the view builds its fade strips, loads its
// common and menu images and every stage of each of the four worlds, and no
// image falls back to the kit's default sprite.
void checkViewStages();

// ---- SampleGameTexts.cpp ---------------------------------------------------------------
// The play screens' bank-0 texts in every sample language.
void addGameTexts(ContentSet& set);
// With the pack folder in place and the languages found: every bank-0 text
// the game names by number is there, not empty, in each language.
void checkGameTexts();

// ---- SampleMenus.cpp ------------------------------------------------------------------
// The front-end and in-game menu descriptions.
lang::Bytes frontEndMenu();
lang::Bytes inGameMenu();
// Both descriptions, their texts in every sample language, the command
// table, the range steps, the flags and the splash pictures.
void addSampleMenus(ContentSet& set);
// With the pack folder in place: both descriptions pass the menu engine's
// own validation and build every list; their node kinds are those the
// handlers rely on; the front end's handler-filled pages have no items or
// title of their own; every command they and the play screens bind has a
// label, and every text they show exists in every language.
void checkSampleMenus();

}  // namespace content
