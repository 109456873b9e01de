/*
 * Builds the host's menu bar from its token rows and checks the result against fixed expectations.
 * The rows from makeMenuTokens go through buildMenuBar, and findMenuItem then looks items up by
 * command id, inside submenus too. Separate tests cover the functions that turn a size command
 * into a width and height and an area into a zoom, and the help and about texts.
 */
#include <gtest/gtest.h>

#include "host/HostMenu.h"

using namespace host;
using Kind = MenuItem::Kind;

TEST(HostMenu, TokenRowsHaveTheirLengths) {
    auto rows = makeMenuTokens();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].size(), 20u);
    EXPECT_EQ(rows[1].size(), 176u);
    EXPECT_EQ(rows[2].size(), 10u);
}

TEST(HostMenu, BarStructure) {
    MenuBar bar = buildMenuBar(makeMenuTokens());
    ASSERT_EQ(bar.menus.size(), 3u);
    EXPECT_EQ(bar.menus[0].title, "LumivoxEmu");
    EXPECT_EQ(bar.menus[1].title, "Emulation");
    EXPECT_EQ(bar.menus[2].title, "Help");

    const auto& first = bar.menus[0].items;
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[3]->kind, Kind::Separator);
    EXPECT_EQ(first[4]->label, "Exit");
    EXPECT_EQ(first[4]->commandId, "idSalir");

    // Emulation, top level: what follows each "X" lands in Emulation itself.
    std::vector<std::string> top;
    // Separators have an empty command id, so "-" stands in for them and the comparison fixes
    // their places as well as the order of the commands.
    for (const auto& it : bar.menus[1].items) top.push_back(it->kind == Kind::Separator ? "-" : it->commandId);
    const std::vector<std::string> expected = {
        "idPause", "idTick", "idGraphics", "idICall", "-", "idRotate", "idErase", "idShot", "idRms", "-",
        "idAlwaysOnTop", "idScreenSize", "idSize", "idFullScreen", "-", "idKeymap", "-", "idSystemFonts", "-",
        "idDebug", "idSoundMute", "idSetMaxFps", "idFps"};
    EXPECT_EQ(top, expected);

    int submenus = 0;
    for (const auto& it : bar.menus[1].items) {
        if (it->kind != Kind::Submenu) continue;
        ++submenus;
        // Nesting stops at one level: a submenu directly under Emulation holds no further submenu.
        for (const auto& sub : it->items) EXPECT_NE(sub->kind, Kind::Submenu);
    }
    EXPECT_EQ(submenus, 4);
    EXPECT_EQ(findMenuItem(bar, "idScreenSize")->items.size(), 9u);
    EXPECT_EQ(findMenuItem(bar, "idSize")->items.size(), 5u);
    EXPECT_EQ(findMenuItem(bar, "idKeymap")->items.size(), 3u);
    EXPECT_EQ(findMenuItem(bar, "idSystemFonts")->items.size(), 5u);
    EXPECT_EQ(findMenuItem(bar, "idAlwaysOnTop")->kind, Kind::Check);
    EXPECT_EQ(findMenuItem(bar, "idSize_x2")->kind, Kind::Option);
    EXPECT_EQ(findMenuItem(bar, "idSize_Auto")->kind, Kind::Plain);
    // Building the bar leaves this option unselected.
    EXPECT_FALSE(findMenuItem(bar, "idSize_x2")->selected);
}

TEST(HostMenu, AcceleratorsAndFinder) {
    MenuBar bar = buildMenuBar(makeMenuTokens());
    EXPECT_EQ(findMenuItem(bar, "idShot")->accelerator, 'H');
    // Two commands may share an accelerator: idShot and idRms both answer to 'H'.
    EXPECT_EQ(findMenuItem(bar, "idRms")->accelerator, 'H');
    EXPECT_EQ(findMenuItem(bar, "idPause")->mnemonic, 'P');
    EXPECT_EQ(findMenuItem(bar, "idFps")->accelerator, 'F');
    // Zero means that the item has no accelerator.
    EXPECT_EQ(findMenuItem(bar, "idSalir")->accelerator, 0);
    EXPECT_EQ(findMenuItem(bar, "idHelp")->label, "Help page");
    EXPECT_EQ(findMenuItem(bar, "nothing"), nullptr);
    EXPECT_EQ(findMenuItem(bar, ""), nullptr);  // separators have no id
}

TEST(HostMenu, SizeAndZoomTables) {
    const std::vector<std::tuple<const char*, int, int>> sizes = {
        {"idScreenSize_S30", 101, 80},  {"idScreenSize_S40", 128, 128}, {"idScreenSize_S40e", 128, 160},
        {"idScreenSize_S60", 176, 208}, {"idScreenSize_S80", 240, 320}, {"idScreenSize_S90", 352, 416},
        {"idScreenSize_WEB", 480, 360}, {"idScreenSize_PC", 800, 600},
    };
    for (auto [id, w, h] : sizes) {
        // Starting from 0 makes a call that returns true without filling in the sizes fail below.
        int gw = 0, gh = 0;
        ASSERT_TRUE(screenSizeForCommand(id, gw, gh)) << id;
        EXPECT_EQ(gw, w);
        EXPECT_EQ(gh, h);
    }
    int w = 0, h = 0;
    // The custom size has no fixed width and height, so the lookup returns false.
    EXPECT_FALSE(screenSizeForCommand("idScreenSize_Custom", w, h));
    // A smaller area gets a larger zoom: 76800 pixels give 1, 36608 give 2, 16384 give 3 and 8080
    // give 4.
    EXPECT_EQ(autoZoomForArea(240 * 320), 1);
    EXPECT_EQ(autoZoomForArea(176 * 208), 2);
    EXPECT_EQ(autoZoomForArea(128 * 128), 3);
    EXPECT_EQ(autoZoomForArea(101 * 80), 4);
}

TEST(HostMenu, HelpTextEndsEveryLine) {
    std::string help = HELP_TEXT;
    EXPECT_EQ(help.substr(0, 20), "--- Key mapping ---\n");
    EXPECT_EQ(help.back(), '\n');
    EXPECT_NE(help.find("-MIDletClass (classname to be launched) [-MIDletClass KMCairn]\n"), std::string::npos);
    // The first two lines take 11 + 26 = 37 characters, line ends included.
    EXPECT_EQ(std::string(ABOUT_TEXT).substr(0, 37), "LumivoxEmu\nv2.1 - Rev.5 (18.11.2007)\n");
}
