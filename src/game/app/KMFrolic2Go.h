// The game's MIDlet: a ten-step start-up loader, one step a frame, that
// builds the fonts, the default list animations, the two menu handlers and
// their engines and the command table while it paints a loading bar; then
// every frame, paint, key and pointer event goes to the current menu engine.
// It also switches between the front-end and the in-game engine, changes the
// language and reads the command table.
//
// Frames: frame 1 arms the loader (bar at 0 %), frames 2 to 11 run steps 0
// to 9 (bar 5 % to 50 %), frame 12 ends the loader and paints nothing new;
// from frame 13 the front-end engine is current and its first screen load
// takes the bar from 50 % to 100 %.
//
// Command table (resource 0x5D0032), big-endian: a signed count byte N (0 or
// less: no entries), then N entries of 10 bytes at 1 + 10 k: the command
// (signed byte), its label's text id (int32; -1 none, -2 the empty text), its
// icon's image id (int32; -1 none) and its kind (signed byte).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/GameApp.h"
#include "game/frontend/MenuEngine.h"
#include "game/frontend/MenuHost.h"
#include "game/frontend/MenuMidlet.h"
#include "game/kit/LoopingMidlet.h"

namespace lcdui {
class Graphics;
}
namespace kit {
class BitmapFont;
}

namespace app {

class KMFrolic2Go : public kit::LoopingMidlet, public frontend::MenuMidlet {
public:
    static constexpr int32_t LOADER_STEPS = 10;
    static constexpr int32_t FRONT_END_MENU = 0xC000C;
    static constexpr int32_t IN_GAME_MENU = 0xC000B;
    static constexpr int32_t COMMAND_TABLE = 0x5D0032;
    static constexpr int32_t COMMAND_ENTRY_BYTES = 10;
    // The loading screen's bar.
    static constexpr int32_t BAR_FRAME_COLOUR = 0x730F22;
    static constexpr int32_t BAR_FILL_COLOUR = 0xFC3754;
    static constexpr int32_t BAR_X = 50, BAR_Y = 285, BAR_W = 700, BAR_H = 30;
    static constexpr int32_t BAR_FILL_WIDTH = 696;

    KMFrolic2Go() = default;
    ~KMFrolic2Go() override;

    // ---- The loop's hooks ---------------------------------------------------------------------
    void updateFrame(int averageMs) override;
    void keyEvent(int key, int type) override;
    void pointerEvent(int x, int y, int type) override;
    void paintFrame(lcdui::Graphics& g) override;
    // 0 and 1 (paused, interrupted): the current handler's onPause; 2 and 3
    // nothing. Dropped while the loader runs.
    void appEvent(int event) override;

    // ---- Services of the menu handlers ----------------------------------------------------------
    // 1 the front-end engine, 2 the in-game engine, from the next frame on;
    // other values nothing.
    void selectMenus(int32_t which) override;
    // Once loaded, both engines' lists are reset (rebuilt in the new language
    // at their next update); then the kit's language and the command table.
    void changeLanguage(int32_t language) override;
    void loadCommandTable() override;
    void markCommandTableNotLoaded() override { commandTableLoaded = false; }
    void resetFrameClock() override { LoopingMidlet::resetFrameClock(); }
    void openUrl(const std::string& address) override { LoopingMidlet::openUrl(address); }
    void setQuit() override { quit = true; }

    // The loading screen at percent 0..100 on a white ground: a frame, its
    // white inside and the filled part, BAR_FILL_WIDTH pixels at 100 %. a, b
    // and c are not used.
    static void drawLoadingScreen(lcdui::Graphics& g, int32_t a, int32_t b, int32_t percent, int32_t c);

    // One step of the loader (0..9).
    void runLoaderStep(int32_t step);

    // ---- Fields, in their order -------------------------------------------------------------------
    std::unique_ptr<frontend::MenuEngine> frontEngine;
    std::unique_ptr<frontend::MenuEngine> gameEngine;
    frontend::MenuEngine* currentEngine = nullptr;
    frontend::MenuEngine* requestedEngine = nullptr;
    int32_t loaderStepCount = 0;
    int32_t loaderStep = 0;
    // The front-end engine's first screen load, 0..100; -1 once it is over.
    int32_t engineLoadPercent = 0;
    std::shared_ptr<kit::BitmapFont> altFont;
    std::shared_ptr<kit::BitmapFont> mainFont;
    std::shared_ptr<kit::BitmapFont> accentFont;
    std::shared_ptr<kit::BitmapFont> fourthFont;
    std::unique_ptr<frontend::MenuHost> menuHost;
    std::unique_ptr<frontend::GameApp> gameApp;
    bool loaded = false;
    bool loading = false;
    bool commandTableLoaded = false;

private:
    void loadPalettes();
    void loadFonts();
    void loadDefaultAnimations();
    void buildHandlersAndEngines(int32_t step);
};

// The MIDlet class the host starts by name.
class KMFrothFrolic final : public KMFrolic2Go {
public:
    KMFrothFrolic() = default;
};

}  // namespace app
