#include <memory>

#include "game/frontend/MenuList.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "profile/lcdui/Font.h"

namespace world {

using kit::BitmapFont;
using kit::ToolkitCanvas;

const std::array<int32_t, 7> GameWorld::preloadedSounds = {
    SOUND_BURST, SOUND_FIRE, SOUND_LEVEL_FAILED, SOUND_LEVEL_COMPLETE, SOUND_IMPACT, SOUND_POWER_UP, SOUND_VOLUME_SAMPLE,
};

namespace {

// The fonts' glyph sheets and glyph descriptions.
constexpr int32_t ALT_SHEET = 0x50003, ALT_GLYPHS = 0x50004;
constexpr int32_t MAIN_SHEET = 0x50001, MAIN_GLYPHS = 0x50002;
constexpr int32_t ACCENT_SHEET = 0x40000, ACCENT_GLYPHS = 0x50000;
// Text and outline colours: plain black without outline; yellow on black.
constexpr int32_t PLAIN_TEXT = 0, NO_OUTLINE = -1;
constexpr int32_t ACCENT_TEXT = 0xFFFF00, ACCENT_OUTLINE = 0;

}  // namespace

GameWorld::GameWorld() {
    screenWidth = 800;
    screenHeight = 600;
    buildSineTable();
    // The system font stands in for characters the bitmap fonts lack.
    lcdui::Font* fallback = lcdui::Font::getFont(0, 0, 8);
    const auto altSheet = ToolkitCanvas::createPackImage(ALT_SHEET);
    const auto mainSheet = ToolkitCanvas::createPackImage(MAIN_SHEET);
    const auto accentSheet = ToolkitCanvas::createPackImage(ACCENT_SHEET);
    altFont = std::make_shared<BitmapFont>(altSheet, ToolkitCanvas::readPackChars(ALT_GLYPHS), fallback, PLAIN_TEXT,
                                           NO_OUTLINE);
    mainFont = std::make_shared<BitmapFont>(mainSheet, ToolkitCanvas::readPackChars(MAIN_GLYPHS), fallback,
                                            PLAIN_TEXT, NO_OUTLINE);
    accentFont = std::make_shared<BitmapFont>(accentSheet, ToolkitCanvas::readPackChars(ACCENT_GLYPHS), fallback,
                                              ACCENT_TEXT, ACCENT_OUTLINE);
    frontend::MenuList::setDefaultFonts(accentFont, altFont, mainFont);
    ToolkitCanvas::setSoftKeyFont(mainFont);
    for (int32_t id : preloadedSounds) ToolkitCanvas::preloadSound(id);
    levelRecords = {};
    // The view is set up through the seam (the play screen's view once it
    // is made here).
    view->setScreenSize();
    view->buildViewImage();
    view->initView();
    view->loadCommonImages();
    randomSeed = RANDOM_SEED_START;
    EntityPool::initPools();
    currentColour = randomColour();
    nextColour = randomColour();
    loadProgress();
}

}  // namespace world
