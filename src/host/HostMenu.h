// The host's menu: the token table it is built from, a toolkit-neutral model
// of the bar, and the texts of its two information boxes. The program builds
// no bar (Emulator::EMULATOR_MENU is false); the handler is
// Emulator::menuCommand.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

// One row of the token table: " ", the title, then the elements. An absent
// token is an empty optional.
using MenuTokens = std::vector<std::optional<std::string>>;

struct MenuItem {
    enum class Kind { Plain, Check, Option, Submenu, Separator };
    Kind kind = Kind::Plain;
    std::string label;
    char mnemonic = 0;     // 0: none
    char accelerator = 0;  // typed without a modifier; 0: none
    std::string commandId;
    bool selected = false;  // check and option items; each toggles on its own
    std::vector<std::shared_ptr<MenuItem>> items;  // a submenu's items
};

struct Menu {
    std::string title;
    std::vector<std::shared_ptr<MenuItem>> items;
};

struct MenuBar {
    std::vector<Menu> menus;
};

// The three rows ("LumivoxEmu", "Emulation", "Help") of 20, 176 and 10 tokens.
std::vector<MenuTokens> makeMenuTokens();

// Builds a bar from the rows: a top menu per row, "X" closing a submenu just
// before the next element, an absent label making a separator.
MenuBar buildMenuBar(const std::vector<MenuTokens>& rows);

// The item with that command id, searching submenus one level deep; null
// when there is none.
std::shared_ptr<MenuItem> findMenuItem(const MenuBar& bar, const std::string& id);

// The texts of the "Help" and "About" boxes.
extern const char* const HELP_TEXT;
extern const char* const ABOUT_TEXT;

// The canvas size a "idScreenSize_..." command sets, if id is one.
bool screenSizeForCommand(const std::string& id, int& width, int& height);
// The zoom "idSize_Auto" picks for a canvas area.
int autoZoomForArea(int area);

}  // namespace host
