// What the two menu handlers (MenuHost and GameApp) ask of the running game
// MIDlet: switching between the two menu engines, the language switch with
// its command table, the frame clock, the browser link and the end of the
// game. The start-up loader's MIDlet implements it; tests stand a recorder
// in. The handlers reach the MIDlet through nothing else.
#pragma once

#include <cstdint>
#include <string>

namespace frontend {

class MenuMidlet {
public:
    // selectMenus' choice.
    static constexpr int32_t FRONT_END_MENUS = 1;
    static constexpr int32_t IN_GAME_MENUS = 2;

    virtual ~MenuMidlet() = default;

    // The requested engine (FRONT_END_MENUS or IN_GAME_MENUS) becomes
    // current at the start of the next frame.
    virtual void selectMenus(int32_t which) = 0;
    // Once the start-up loading has finished, every built list of both
    // engines is reset; then the kit's language becomes index (its text
    // cache emptied), the command table is marked not loaded and loaded
    // again for the new language.
    virtual void changeLanguage(int32_t index) = 0;
    // Loads the command table (labels and kinds) of the current language.
    virtual void loadCommandTable() = 0;
    // The command table's not-loaded mark: the next loadCommandTable reads
    // it afresh.
    virtual void markCommandTableNotLoaded() = 0;
    // The game loop's frame clock starts again (the next average is 40 ms).
    virtual void resetFrameClock() = 0;
    // kit::LoopingMidlet::openUrl: the host's checked opener (http or
    // https only, the address as one argument, no shell). May raise; the
    // caller drops every failure.
    virtual void openUrl(const std::string& address) = 0;
    // Sets the game loop's quit flag: the loop ends at its next pass.
    virtual void setQuit() = 0;
};

}  // namespace frontend
