/*
 * Describes the emulator's menu as flat rows of tokens, parses them into a tree of items, and
 * carries out the command whose id is chosen. makeMenuTokens supplies the rows, buildMenuBar turns
 * them into menus, and menuCommand maps an id to key strokes, canvas changes, flags or information
 * boxes. The id strings tie these together: an id has to be spelled alike in the token table, in
 * the lookup tables and in the branches of menuCommand. A command that changes the canvas is
 * finished only after the hold on the frame-step thread is lifted.
 */
#include "host/HostMenu.h"

#include <SDL.h>

#include <thread>
#include <utility>

#include "host/Emulator.h"
#include "host/Process.h"
#include "lang/Console.h"

namespace host {
namespace {

using Tok = std::optional<std::string>;
// buildMenuBar hands out references to this object for tokens past the end of a row, so it must
// outlive the parsing.
const Tok none;

// Appends four tokens: kind, label, accelerator, id. buildMenuBar advances by the same four, so a
// token added here must be counted there too.
void item(MenuTokens& row, const char* kind, const char* label, const char* accel, const char* id) {
    row.push_back(std::string(kind));
    row.push_back(std::string(label));
    row.push_back(accel ? Tok(accel) : none);
    row.push_back(std::string(id));
}
// Two tokens, not four: the absent label is what tells the parser that this is a separator.
void separator(MenuTokens& row) {
    row.push_back(std::string(" "));
    row.push_back(none);
}
// A lone token that forms no element; the parser consumes it together with the element that
// follows.
void endSubmenu(MenuTokens& row) { row.push_back(std::string("X")); }

// Any other token, " " included, gives a plain item.
MenuItem::Kind kindOf(const std::string& k) {
    if (k == "S") return MenuItem::Kind::Submenu;
    if (k == "C") return MenuItem::Kind::Check;
    if (k == "O") return MenuItem::Kind::Option;
    return MenuItem::Kind::Plain;
}

// The ids repeat those of the Screen Size entries in makeMenuTokens; an id missing here falls
// through to the later branches of menuCommand.
const struct {
    const char* id;
    int width, height;
} kScreenSizes[] = {
    {"idScreenSize_S30", 101, 80},  {"idScreenSize_S40", 128, 128}, {"idScreenSize_S40e", 128, 160},
    {"idScreenSize_S60", 176, 208}, {"idScreenSize_S80", 240, 320}, {"idScreenSize_S90", 352, 416},
    {"idScreenSize_WEB", 480, 360}, {"idScreenSize_PC", 800, 600},
};

}  // namespace

std::vector<MenuTokens> makeMenuTokens() {
    MenuTokens emu = {std::string(" "), std::string("LumivoxEmu")};
    item(emu, " ", "Open MIDlet", nullptr, "idOpenMIDlet");
    item(emu, " ", "Reset MIDlet", nullptr, "idResetMIDlet");
    item(emu, " ", "Close MIDlet", nullptr, "idCloseMIDlet");
    separator(emu);
    item(emu, " ", "Exit", nullptr, "idSalir");

    // 40 items of four tokens, five separators of two, four closing tokens and the two leading
    // ones make the 176 tokens of this row.
    MenuTokens e = {std::string(" "), std::string("Emulation")};
    item(e, " ", "Pause after repaint()", "P", "idPause");
    item(e, " ", "Step to next repaint()", "T", "idTick");
    item(e, " ", "Step to next Graphics event", "G", "idGraphics");
    item(e, " ", "Incoming Call", "I", "idICall");
    separator(e);
    item(e, " ", "Rotate screen", "R", "idRotate");
    item(e, " ", "Erase Screen", "E", "idErase");
    item(e, " ", "ScreenShot", "H", "idShot");
    item(e, " ", "View RMS", "H", "idRms");
    separator(e);
    item(e, "C", "Always on TOP", nullptr, "idAlwaysOnTop");
    // Kind "S" opens a submenu, so the order of the calls matters: items up to endSubmenu land
    // inside it.
    item(e, "S", "Screen Size", nullptr, "idScreenSize");
    item(e, "O", "S30 - Small (101x80)", nullptr, "idScreenSize_S30");
    item(e, "O", "S40 - Medium (128x128)", nullptr, "idScreenSize_S40");
    item(e, "O", "S40 - Medium-ext (128x160)", nullptr, "idScreenSize_S40e");
    item(e, "O", "S60 - Large (176x208)", nullptr, "idScreenSize_S60");
    item(e, "O", "S80 - Qvga (240x320)", nullptr, "idScreenSize_S80");
    item(e, "O", "S90 - Hvga (352x416)", nullptr, "idScreenSize_S90");
    item(e, "O", "WEB_Generic (480x360)", nullptr, "idScreenSize_WEB");
    item(e, "O", "PC_Generic (800x600)", nullptr, "idScreenSize_PC");
    item(e, " ", "Set custom...", nullptr, "idScreenSize_Custom");
    endSubmenu(e);
    item(e, "S", "Screen Zoom", nullptr, "idSize");
    item(e, "O", "x1", nullptr, "idSize_x1");
    item(e, "O", "x2", nullptr, "idSize_x2");
    item(e, "O", "x3", nullptr, "idSize_x3");
    item(e, "O", "x4", nullptr, "idSize_x4");
    item(e, " ", "Auto", nullptr, "idSize_Auto");
    endSubmenu(e);
    item(e, "C", "set full screen", nullptr, "idFullScreen");
    separator(e);
    item(e, "S", "keymap", nullptr, "idKeymap");
    item(e, "O", "Generic", nullptr, "idKeymap_Generic");
    item(e, "O", "SI-SL55", nullptr, "idKeymap_SI-SL55");
    item(e, " ", "Define softkeys", nullptr, "idKeymap_Softkeys");
    endSubmenu(e);
    separator(e);
    item(e, "S", "System Fonts", nullptr, "idSystemFonts");
    item(e, "O", "Siemens SL55", nullptr, "idSystemFonts_SI-SL55");
    item(e, "O", "Nokia 3300", nullptr, "idSystemFonts_NK-3300");
    item(e, "O", "Nokia 6020", nullptr, "idSystemFonts_NK-6020");
    item(e, "O", "Nokia 6600", nullptr, "idSystemFonts_NK-6600");
    item(e, "O", "Sony Ericsson S700", nullptr, "idSystemFonts_SE-S700");
    endSubmenu(e);
    separator(e);
    item(e, "C", "Emu Debug output", "D", "idDebug");
    item(e, "C", "Set Sound Mute", "M", "idSoundMute");
    item(e, " ", "Set maxFPS", nullptr, "idSetMaxFps");
    item(e, "C", "Show fps", "F", "idFps");

    MenuTokens help = {std::string(" "), std::string("Help")};
    item(help, " ", "Help page", nullptr, "idHelp");
    item(help, " ", "About", nullptr, "idAbout");

    return {std::move(emu), std::move(e), std::move(help)};
}

// Walks each row once with a variable step: two tokens for a separator, four for an item, one more
// when a closing "X" comes first. The tokens carry no length, so one missing token would shift the
// reading of the rest of the row.
MenuBar buildMenuBar(const std::vector<MenuTokens>& rows) {
    MenuBar bar;
    for (const auto& row : rows) {
        Menu top;
        top.title = row.size() > 1 && row[1] ? *row[1] : "";
        // Points at the list being filled. It stays valid because top is moved only after the row
        // is done, and because submenu items live on the heap, where growth of the outer vector
        // does not move them.
        std::vector<std::shared_ptr<MenuItem>>* current = &top.items;
        auto at = [&row](size_t k) -> const Tok& { return k < row.size() ? row[k] : none; };
        // The first two tokens, " " and the title, are already dealt with.
        size_t i = 2;
        // An element needs at least two tokens. An "X" that ends a row therefore stops the loop
        // unread, which does no harm as the next row starts with its own list.
        while (i + 1 < row.size()) {
            size_t k = i;
            if (at(k) == std::optional<std::string>("X")) {
                // Closing leads back to the top menu, not to a parent submenu, so the token format
                // supports one level of nesting.
                current = &top.items;
                ++k;
            }
            const Tok& kind = at(k);
            const Tok& label = at(k + 1);
            if (!label) {
                auto sep = std::make_shared<MenuItem>();
                sep->kind = MenuItem::Kind::Separator;
                current->push_back(sep);
                // Counted from k, so that a preceding "X" is skipped too: with "X" at 10 the
                // separator starts at 11 and the next element at 13.
                i = k + 2;
                continue;
            }
            auto it = std::make_shared<MenuItem>();
            it->kind = kindOf(kind.value_or(" "));
            it->label = *label;
            // An absent or empty accelerator leaves both characters at 0, meaning none; of a
            // longer one the first character is used.
            if (const Tok& accel = at(k + 2); accel && !accel->empty()) {
                it->mnemonic = (*accel)[0];
                it->accelerator = (*accel)[0];
            }
            it->commandId = at(k + 3).value_or("");
            current->push_back(it);
            // Switched after the push, so that the submenu itself goes into the outer list and the
            // items after it go inside.
            if (it->kind == MenuItem::Kind::Submenu) current = &it->items;
            i = k + 4;
        }
        bar.menus.push_back(std::move(top));
    }
    return bar;
}

std::shared_ptr<MenuItem> findMenuItem(const MenuBar& bar, const std::string& id) {
    for (const auto& menu : bar.menus) {
        for (const auto& it : menu.items) {
            if (!it) continue;
            // A submenu's own id is tested before its children, so an id such as "idSize" finds
            // the submenu entry.
            if (it->commandId == id && it->kind != MenuItem::Kind::Separator) return it;
            if (it->kind == MenuItem::Kind::Submenu) {
                for (const auto& sub : it->items) {
                    if (sub && sub->commandId == id && sub->kind != MenuItem::Kind::Separator) return sub;
                }
            }
        }
    }
    return nullptr;
}

// width and height are written only on a match; otherwise the caller's values stay.
bool screenSizeForCommand(const std::string& id, int& width, int& height) {
    for (const auto& s : kScreenSizes) {
        if (id == s.id) {
            width = s.width;
            height = s.height;
            return true;
        }
    }
    return false;
}

// The thresholds are tested from large to small and must stay in that order. 240x320 is 76800 and
// gives 1, 176x208 is 36608 and gives 2, 128x128 is 16384 and gives 3, 101x80 is 8080 and gives 4.
int autoZoomForArea(int area) {
    if (area >= 56000) return 1;
    if (area >= 28000) return 2;
    if (area >= 12000) return 3;
    return 4;
}

const char* const HELP_TEXT =
    "--- Key mapping ---\n"
    "\n"
    "leftSoftkey = Delete\n"
    "rightSoftkey = NextPage\n"
    "Pad Ok button = End / Enter\n"
    "Pad Directions = Direction keys\n"
    "* (asterisk) = C\n"
    "# (pound) = V\n"
    "Phone number keys = Numeric keys\n"
    "\n"
    "\n"
    "--- Command Line options ---\n"
    "\n"
    "-canvas width height [-canvas 240 320]\n"
    "-softkeys leftSoftkey rightSoftkey [-softkeys -21 -22]\n"
    "-zoom factor [-zoom 2]\n"
    "-debug (enable debug output) [-debug]\n"
    "-font (select customFont) [-font NK-3100]\n"
    "-maxFPS maxFPS [-maxFPS 60]\n"
    "-keymap (select custom keymap) [-keymap SI-SL55]\n"
    "-MIDletClass (classname to be launched) [-MIDletClass KMCairn]\n";

const char* const ABOUT_TEXT =
    "LumivoxEmu\n"
    "v2.1 - Rev.5 (18.11.2007)\n"
    "\n"
    "A phone-profile device emulator for the desktop.\n"
    "Written by the FrothFrolic developers.\n";

}  // namespace host

// ---- The handler ----------------------------------------------------------------

namespace host {

WakeFlag Emulator::emuMenuHold{false};

MenuBar Emulator::menuBarCreate() { return buildMenuBar(menusStr); }

std::shared_ptr<MenuItem> Emulator::findMenuItem(const std::string& id) {
    // The host:: prefix is needed because the member of the same name hides the free function.
    // Without a bar the result is null.
    return menuBar ? host::findMenuItem(*menuBar, id) : nullptr;
}

void Emulator::showInfoBox(const std::string& title, const std::string& text) {
    // The call returns once the box is closed, so menuCommand keeps its hold on the frame step
    // until then.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), frame);
}

namespace {

// The letter keys a command feeds to the host's own key translation.
int letterForCommand(const std::string& id) {
    static const std::pair<const char*, char> letters[] = {
        {"idPause", 'p'}, {"idTick", 't'},  {"idSize", 's'},  {"idRotate", 'r'},
        {"idErase", 'e'}, {"idShot", 'h'},  {"idDebug", 'd'},
    };
    for (auto [name, letter] : letters) {
        if (id == name) return letter;
    }
    return 0;
}

}  // namespace

void Emulator::menuCommand(const std::string& id) {
    // The frame-step thread stops at its next frame step; the handler never
    // waits for it, since it may itself be waiting for this thread.
    const bool hold = bool(MIDletThread.get());
    if (hold) {
        lang::writeStdoutLine("suspend - yield");
        emuMenuHold = true;
        std::this_thread::yield();
    }

    bool resized = false;
    int width = 0, height = 0;
    if (id == "idSalir") {
        exitProcess(0);
    } else if (id == "idAbout") {
        showInfoBox("About", ABOUT_TEXT);
    } else if (id == "idHelp") {
        showInfoBox("Help", HELP_TEXT);
    } else if (id == "idCloseMIDlet") {
        emuCloseMIDletRequest = true;
    } else if (int letter = letterForCommand(id)) {
        keyPressed(letter);
        keyReleased(letter);
    } else if (id == "idICall") {
        // The key stays down for a second, and the calling thread sleeps through it.
        keyPressed('i');
        lang::sleepMillis(1000);
        keyReleased('i');
    } else if (screenSizeForCommand(id, width, height)) {
        canvasWidth = width;
        canvasHeight = height;
        // This size alone resets the zoom; the others keep the current one.
        if (id == "idScreenSize_PC") canvasZoom = 1;
        resized = true;
    } else if (id.size() == 9 && id.compare(0, 8, "idSize_x") == 0 && id[8] >= '1' && id[8] <= '4') {
        canvasZoom = id[8] - '0';
        resized = true;
    } else if (id == "idSize_Auto") {
        canvasZoom = autoZoomForArea(lang::wmul(canvasWidth, canvasHeight));
        resized = true;
    } else if (id == "idAlwaysOnTop") {
        emuAlwaysOnTop = !emuAlwaysOnTop.load();
    } else if (id == "idFullScreen") {
        // The window is taken down before the flag flips and set up again with the new value, so
        // each call runs under the mode it belongs to.
        setdownWindow();
        lang::sleepMillis(500);
        emuFullScreenEnabled = !emuFullScreenEnabled.load();
        setupWindow(emuFullScreenEnabled);
    }
    // "idOpenMIDlet" would offer a file choice that nothing uses; the other
    // ids change nothing.

    if (hold) {
        lang::writeStdoutLine("resume");
        // Lifted before the canvas is rebuilt; as a WakeFlag, the change also wakes threads
        // waiting on HostWake.
        emuMenuHold = false;
    }
    if (resized) {
        // A painter keeps the buffer it loaded for its frame; the next frame
        // step paints into the new one.
        emuInit();
        resizeWindow();
        println("new Zoom factor: " + std::to_string(canvasWidth) + "x" + std::to_string(canvasHeight));
        for (int z = 1; z <= 4; ++z) {
            // Items toggle on their own, so the marks of the other zoom factors are cleared here.
            // Without a bar the lookup gives null and nothing is marked.
            if (auto item = findMenuItem("idSize_x" + std::to_string(z))) item->selected = z == canvasZoom;
        }
    }
}

}  // namespace host
