#include "game/app/KMFrolic2Go.h"

#include <algorithm>
#include <exception>
#include <set>
#include <vector>

#include "game/frontend/MenuList.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/DataInput.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/KitErrors.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "lang/Console.h"
#include "profile/lcdui/Font.h"
#include "profile/lcdui/Graphics.h"

namespace app {

using frontend::MenuEngine;
using frontend::MenuList;
using kit::ImageFactory;
using kit::ToolkitCanvas;

KMFrolic2Go::~KMFrolic2Go() = default;

// ---- The loop's hooks -------------------------------------------------------------------------

void KMFrolic2Go::updateFrame(int averageMs) {
    if (loaded) {
        if (currentEngine != requestedEngine) currentEngine = requestedEngine;
        if (currentEngine) {
            currentEngine->updateMenu(averageMs);
            if (engineLoadPercent != -1) engineLoadPercent = currentEngine->getLoadPercent();
        }
        return;
    }
    if (!loading) {
        // The first frame arms the loader and runs no step.
        loaderStepCount = LOADER_STEPS;
        loaderStep = 0;
        loading = true;
        return;
    }
    if (loaderStep < loaderStepCount) {
        // A step that fails leaves loaderStep as it is: the loop drops the
        // rest of the pass and the step runs again next frame.
        runLoaderStep(loaderStep);
        loaderStep += 1;
        return;
    }
    loaded = true;
    loading = false;
    requestedEngine = frontEngine.get();
    LoopingMidlet::resetFrameClock();
}

void KMFrolic2Go::keyEvent(int key, int type) {
    if (!loading && currentEngine) currentEngine->keyEvent(key, type);
}

void KMFrolic2Go::pointerEvent(int x, int y, int type) {
    if (!loading && currentEngine) currentEngine->pointerEvent(x, y, type);
}

void KMFrolic2Go::paintFrame(lcdui::Graphics& g) {
    if (loading) {
        drawLoadingScreen(g, 0, 0, loaderStep * 50 / loaderStepCount, 0);
    } else if (currentEngine) {
        if (engineLoadPercent != -1)
            drawLoadingScreen(g, 0, 0, 50 + engineLoadPercent / 2, 0);
        else
            currentEngine->paintMenu(g);
    }
    // Otherwise the frame that ends the loader: the last bar stays.
}

void KMFrolic2Go::appEvent(int event) {
    if (loading || !currentEngine || !currentEngine->handler) return;
    if (event == 0 || event == 1) currentEngine->handler->onPause();
}

// ---- Services of the menu handlers ------------------------------------------------------------

void KMFrolic2Go::selectMenus(int32_t which) {
    if (which == FRONT_END_MENUS)
        requestedEngine = frontEngine.get();
    else if (which == IN_GAME_MENUS)
        requestedEngine = gameEngine.get();
}

void KMFrolic2Go::changeLanguage(int32_t language) {
    // Guarded: a language index outside the languages found changes
    // nothing; the kit would otherwise look its texts up in packs that do
    // not exist and every text of the game would go missing.
    if (language < 0 || language >= int32_t(ToolkitCanvas::getLanguages().size())) return;
    if (loaded) {
        if (frontEngine) frontEngine->resetLists();
        if (gameEngine) gameEngine->resetLists();
    }
    ToolkitCanvas::setLanguage(language);
    commandTableLoaded = false;
    loadCommandTable();
}

void KMFrolic2Go::loadCommandTable() {
    if (commandTableLoaded) return;
    // Guarded: the soft keys cannot work without it, so a missing or empty
    // table ends the game naming it, rather than failing this step on every
    // frame behind a frozen bar.
    const std::shared_ptr<const lang::Bytes> table = kit::requireResource(COMMAND_TABLE);
    const lang::Bytes& data = *table;
    if (data.empty()) kit::missingResource(kit::resourceName(COMMAND_TABLE) + " (the command table is empty)");
    const int32_t declared = int8_t(data[0]);
    const int32_t whole = int32_t((data.size() - 1) / COMMAND_ENTRY_BYTES);
    // Guarded: a table shorter than its count reads its whole entries only
    // and reports the rest, instead of reading past its end.
    const int32_t count = std::min(declared, whole);
    if (declared > whole)
        lang::writeStderrLine("Command table: " + std::to_string(declared - whole) + " of its " +
                              std::to_string(declared) + " entries are missing");
    static std::set<int32_t> missingIcons;
    for (int32_t k = 0; k < count; ++k) {
        const size_t o = 1 + size_t(k) * COMMAND_ENTRY_BYTES;
        const auto int32At = [&data](size_t at) {
            return int32_t(uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                           uint32_t(data[at + 3]));
        };
        const int32_t command = int8_t(data[o]);
        const int32_t textId = int32At(o + 1);
        const int32_t imageId = int32At(o + 5);
        const int32_t kind = int8_t(data[o + 9]);
        if (imageId != -1) {
            // The icon is made ready in the image caches, where the soft keys
            // find it by its id. A missing icon is reported once; the game
            // goes on without it.
            try {
                if (!ImageFactory::loadImageVariant(imageId, 0, 65536)) ToolkitCanvas::createPackImage(imageId);
            } catch (const std::exception& e) {
                if (missingIcons.insert(imageId).second)
                    lang::writeStderrLine("Command icon " + kit::resourceName(imageId) + " not loaded: " + e.what());
            }
        }
        ToolkitCanvas::defineCommand(command, textId, kind);
    }
    commandTableLoaded = true;
}

void KMFrolic2Go::drawLoadingScreen(lcdui::Graphics& g, int32_t, int32_t, int32_t percent, int32_t) {
    MenuList::fillFramedBox(g, 0, 0, 800, 600, 0xFFFFFF, 0xFFFFFF, 3);
    g.setColor(BAR_FRAME_COLOUR);
    g.fillRect(BAR_X, BAR_Y, BAR_W, BAR_H);
    g.setColor(0xFFFFFF);
    g.fillRect(BAR_X + 1, BAR_Y + 1, BAR_W - 2, BAR_H - 3);
    g.setColor(BAR_FILL_COLOUR);
    g.fillRect(BAR_X + 2, BAR_Y + 2, percent * BAR_FILL_WIDTH / 100, BAR_H - 5);
}

// ---- The loader's steps -----------------------------------------------------------------------

void KMFrolic2Go::runLoaderStep(int32_t step) {
    switch (step) {
        case 0: loadPalettes(); break;
        case 1: loadFonts(); break;
        case 2: loadDefaultAnimations(); break;
        case 3:
        case 4:
        case 5:
        case 6: buildHandlersAndEngines(step); break;
        case 7: break;
        case 8: loadCommandTable(); break;
        case 9:
            for (int32_t i = 0; i < ImageFactory::pendingImageCount(); ++i) ImageFactory::preparePendingImage();
            break;
        default: break;
    }
}

void KMFrolic2Go::loadPalettes() {
    // Guarded: every recoloured picture of the game needs its palette, so a
    // palette list or palette that cannot be read ends the game naming it,
    // instead of failing this step on every frame behind a frozen bar.
    try {
        ImageFactory::loadPalettes();
    } catch (const std::exception& e) {
        kit::missingResource(std::string("palettes: ") + e.what());
    }
}

void KMFrolic2Go::loadFonts() {
    struct FontRow {
        int32_t sheet, description;
        int style, size;
        int32_t textColour, outlineColour;
    };
    // altFont, mainFont, accentFont, fourthFont.
    static constexpr std::array<FontRow, 4> rows = {{
        {0x50003, 0x50004, 0, 8, 0x000000, -1},
        {0x50001, 0x50002, 1, 8, 0xFFFFFF, 0x000000},
        {0x40000, 0x50000, 1, 0, 0xFFFF00, 0x000000},
        {0x60000, 0x60001, 0, 8, 0x000000, -1},
    }};
    std::array<std::shared_ptr<kit::BitmapFont>, 4> fonts;
    int32_t current = rows[0].sheet;
    // Guarded: the game cannot draw a text without its fonts, so a glyph
    // sheet or description that cannot be read ends the game naming it,
    // instead of going on with no font set to fail later.
    try {
        std::array<std::shared_ptr<lcdui::Image>, 4> sheets;
        for (size_t i = 0; i < rows.size(); ++i) {
            current = rows[i].sheet;
            sheets[i] = ToolkitCanvas::createPackImage(current);
            if (!sheets[i]) throw lang::IOException("no glyph sheet");
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            current = rows[i].description;
            std::optional<kit::DataInput> description = ToolkitCanvas::readPackChars(current);
            if (!description) throw lang::IOException("no font description");
            lcdui::Font* fallback = lcdui::Font::getCachedFont(32, rows[i].style, rows[i].size);
            fonts[i] = std::make_shared<kit::BitmapFont>(sheets[i], std::move(description), fallback, rows[i].textColour,
                                                         rows[i].outlineColour);
        }
    } catch (const std::exception& e) {
        kit::missingResource("game font " + kit::resourceName(current) + " (" + e.what() + ")");
    }
    MenuList::setDefaultFonts(fonts[2], fonts[0], fonts[1]);
    altFont = fonts[0];
    mainFont = fonts[1];
    accentFont = fonts[2];
    fourthFont = fonts[3];
}

void KMFrolic2Go::loadDefaultAnimations() {
    const auto looping = [](kit::AnimationSet set) {
        auto player = std::make_shared<kit::AnimationPlayer>(std::move(set), true);
        player->setAnimation(0, -1, false);
        return player;
    };
    // A list mark that does not load is the kit's default sprite, reported
    // once, and the loader goes on.
    const auto set = [](std::initializer_list<int32_t> ids, bool prepareNow) {
        kit::AnimationSet out;
        for (int32_t id : ids) out.push_back(view::GameView::loadRecord(id, prepareNow));
        return out;
    };
    MenuList::defaultUpArrow = looping(set({0x5D0002, 0x5D0004, 0x5D0003}, false));
    MenuList::defaultDownArrow = looping(set({0x5D0005, 0x5D0007, 0x5D0006}, false));
    MenuList::defaultLeftArrow = looping(set({0x5D0008, 0x5D0009}, true));
    MenuList::defaultRightArrow = looping(set({0x5D000A, 0x5D000B}, true));
}

// Steps 3 to 6: the front-end handler, the in-game controller, joining them
// with the world's fonts and the front-end engine, the in-game engine.
void KMFrolic2Go::buildHandlersAndEngines(int32_t step) {
    switch (step) {
        case 3: menuHost = std::make_unique<frontend::MenuHost>(*this, accentFont, altFont, mainFont, fourthFont); break;
        case 4: gameApp = std::make_unique<frontend::GameApp>(*this); break;
        case 5: {
            menuHost->gameApp = gameApp.get();
            gameApp->frontEndHandler = menuHost.get();
            const auto fonts = menuHost->getFonts();
            world::GameWorld::altFont = fonts[0];
            world::GameWorld::mainFont = fonts[1];
            world::GameWorld::accentFont = fonts[2];
            frontEngine = std::make_unique<MenuEngine>(FRONT_END_MENU, *menuHost);
            break;
        }
        case 6: gameEngine = std::make_unique<MenuEngine>(IN_GAME_MENU, *gameApp); break;
        default: break;
    }
}

}  // namespace app
