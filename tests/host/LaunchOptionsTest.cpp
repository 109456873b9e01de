/*
 * Checks how start-up arguments become emulator settings. Each table case resets the static
 * Emulator state, runs Launch::scanArguments, picks a font set by canvas area if none was named,
 * and copies the statics into a Settings value to compare with the expected one. Two further
 * tables check the helpers on their own: the choice of font set by area and the strict integer
 * parser. Since the settings are static, a case must start from a reset or it would see what the
 * case before it left.
 */
#include <gtest/gtest.h>

#include "host/Emulator.h"
#include "host/Launch.h"

using host::Emulator;
using host::Launch;

namespace {

// The member defaults are the values expected when no option changes anything, so an expected
// result needs to state just its differences. A changed emulator default has to be changed here
// too.
struct Settings {
    int width = 800, height = 600, zoom = 1;
    int left = -6, right = -7;
    int up = -1, down = -2, keyLeft = -3, keyRight = -4, ok = -5;
    bool debug = false;
    std::string keymap = "Generic";
    std::string font = "SE-S700";
};

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    Settings expected;
};

// Returns the defaults after f has edited them, which lets a table row name just the fields its
// arguments affect.
Settings with(std::function<void(Settings&)> f) {
    Settings s;
    f(s);
    return s;
}

// Runs the option part of the start-up (constructor defaults, scan, font set).
Settings scan(const std::vector<std::string>& args) {
    // The reset comes before initStatics so that options scanned in an earlier case cannot show
    // through in this one.
    Emulator::resetForTests();
    Emulator::initStatics();
    Launch::scanArguments(args);
    // An explicit font skips this step, whatever the canvas. Otherwise the final canvas decides:
    // 176 x 208 = 36608 gives NK-6600, while the default 800 x 600 = 480000 gives SE-S700.
    if (!Emulator::emuHandsetFont) {
        Emulator::emuHandsetFont = Launch::fontSetForArea(Emulator::canvasWidth * Emulator::canvasHeight);
    }
    // Each field is overwritten below, so the defaults of Settings cannot hide a wrong emulator
    // value.
    Settings s;
    s.width = Emulator::canvasWidth;
    s.height = Emulator::canvasHeight;
    s.zoom = Emulator::canvasZoom;
    s.left = Emulator::leftSoftkey;
    s.right = Emulator::rightSoftkey;
    s.up = Emulator::keypadUp;
    s.down = Emulator::keypadDown;
    s.keyLeft = Emulator::keypadLeft;
    s.keyRight = Emulator::keypadRight;
    s.ok = Emulator::keypadOk;
    s.debug = Emulator::emuShowDebugInfo;
    s.keymap = Emulator::emuKeyMap;
    s.font = *Emulator::emuHandsetFont;
    return s;
}

// The SI-SL55 keymap sets the softkeys as well as the keypad, so the order of options matters: a
// later -softkeys replaces its -1 and -4, and an earlier one is lost.
const Settings kSl55Keys = with([](Settings& s) {
    s.up = -59, s.down = -60, s.keyLeft = -61, s.keyRight = -62, s.ok = -5, s.left = -1, s.right = -4;
    s.keymap = "SI-SL55";
});

}  // namespace

TEST(LaunchOptions, ScanTable) {
    // A value that fails to parse is not used up but looked at again as an option. With "-canvas
    // 240 -zoom 3" the width becomes 240, "-zoom" fails as the height, which stays 600, and is
    // then read as an option that sets the zoom to 3. A text value such as a font name is taken as
    // it is, even "-debug". The limits are checked from both sides where it matters: zoom 16 is
    // accepted, 0 and 17 are refused; a canvas side of 0, -480 or 4097 is refused.
    const std::vector<OptionCase> cases = {
        {"no arguments", {}, Settings{}},
        {"canvas", {"-canvas", "176", "208"}, with([](Settings& s) { s.width = 176, s.height = 208, s.font = "NK-6600"; })},
        {"canvas then bad value keeps both and ignores next", {"-canvas", "x", "320"}, Settings{}},
        {"canvas width then bad height", {"-canvas", "240", "x"}, with([](Settings& s) { s.width = 240; })},
        {"canvas width at the end", {"-canvas", "240"}, with([](Settings& s) { s.width = 240; })},
        {"zoom not a number", {"-zoom", "two"}, Settings{}},
        {"zoom then debug: zoom fails, debug on", {"-zoom", "-debug"}, with([](Settings& s) { s.debug = true; })},
        {"font takes -debug as its name", {"-font", "-debug"}, with([](Settings& s) { s.font = "-debug"; })},
        {"explicit font wins over canvas", {"-font", "NK-3300", "-canvas", "800", "600"},
         with([](Settings& s) { s.font = "NK-3300"; })},
        {"keymap SI-SL55", {"-keymap", "SI-SL55"}, kSl55Keys},
        {"keymap then softkeys", {"-keymap", "SI-SL55", "-softkeys", "-6", "-7"},
         with([](Settings& s) { s = kSl55Keys, s.left = -6, s.right = -7; })},
        {"softkeys then keymap", {"-softkeys", "-6", "-7", "-keymap", "SI-SL55"}, kSl55Keys},
        {"other keymap changes no code", {"-keymap", "Foo"}, with([](Settings& s) { s.keymap = "Foo"; })},
        {"final option without value", {"-zoom"}, Settings{}},
        {"final font without value", {"-font"}, Settings{}},
        {"final keymap without value", {"-keymap"}, Settings{}},
        {"unknown options ignored", {"-maxFPS", "10", "-MIDletClass", "X"}, Settings{}},
        {"plus sign fails", {"-zoom", "+2"}, Settings{}},
        {"overflow fails", {"-softkeys", "2147483648", "1"}, Settings{}},
        {"int32 extremes", {"-softkeys", "-2147483648", "2147483647"},
         with([](Settings& s) { s.left = INT32_MIN, s.right = INT32_MAX; })},
        {"zoom 0 refused", {"-zoom", "0"}, Settings{}},
        {"zoom 17 refused", {"-zoom", "17"}, Settings{}},
        {"zoom 16 accepted", {"-zoom", "16"}, with([](Settings& s) { s.zoom = 16; })},
        {"canvas 0 refused", {"-canvas", "0", "600"}, Settings{}},
        {"canvas negative height refused", {"-canvas", "640", "-480"},
         with([](Settings& s) { s.width = 640; })},
        {"canvas 4097 refused", {"-canvas", "4097", "600"}, Settings{}},
        {"canvas then zoom as failed height", {"-canvas", "240", "-zoom", "3"},
         with([](Settings& s) { s.width = 240, s.zoom = 3, s.font = "SE-S700"; })},
        {"repeated options: last wins", {"-zoom", "2", "-zoom", "3"}, with([](Settings& s) { s.zoom = 3; })},
        {"font with slash falls back", {"-font", "../etc"}, Settings{}},
        {"font dot-dot falls back", {"-font", ".."}, Settings{}},
        {"font empty falls back", {"-font", ""}, Settings{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings got = scan(c.args);
        const Settings& e = c.expected;
        EXPECT_EQ(got.width, e.width);
        EXPECT_EQ(got.height, e.height);
        EXPECT_EQ(got.zoom, e.zoom);
        EXPECT_EQ(got.left, e.left);
        EXPECT_EQ(got.right, e.right);
        EXPECT_EQ(got.up, e.up);
        EXPECT_EQ(got.down, e.down);
        EXPECT_EQ(got.keyLeft, e.keyLeft);
        EXPECT_EQ(got.keyRight, e.keyRight);
        EXPECT_EQ(got.ok, e.ok);
        EXPECT_EQ(got.debug, e.debug);
        EXPECT_EQ(got.keymap, e.keymap);
        EXPECT_EQ(got.font, e.font);
    }
    // Clears what the last case set, so that later tests in the same process do not inherit it.
    Emulator::resetForTests();
}

TEST(LaunchOptions, FontSetByArea) {
    // The lower bound of a range belongs to it: 56000 still gives SE-S700 and 55999 drops to
    // NK-6600. Zero and negative areas fall through to the smallest set.
    const std::vector<std::pair<int32_t, const char*>> cases = {
        {480000, "SE-S700"}, {56000, "SE-S700"}, {55999, "NK-6600"}, {36608, "NK-6600"},
        {28000, "NK-6600"},  {20480, "NK-6020"}, {18000, "NK-6020"}, {16384, "NK-3300"},
        {12000, "NK-3300"},  {8080, "SI-SL55"},  {0, "SI-SL55"},     {-5, "SI-SL55"},
    };
    for (auto [area, font] : cases) {
        // Compares the characters, since the function hands back a C string.
        EXPECT_STREQ(Launch::fontSetForArea(area), font) << area;
    }
}

TEST(LaunchOptions, ParseInt) {
    // The whole text must be an optional minus sign and decimal digits. Leading zeros do not mean
    // octal, so "007" is 7, and spaces, a plus sign or a hexadecimal prefix fail. Both ends of the
    // 32-bit range parse, and one step beyond either end fails.
    const std::vector<std::tuple<std::string, bool, int32_t>> cases = {
        {"0", true, 0},        {"-0", true, 0},           {"42", true, 42},
        {"-7", true, -7},      {"007", true, 7},          {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},                 {"2147483648", false, 0},
        {"-2147483649", false, 0}, {"99999999999999999999", false, 0},
        {"", false, 0},        {"-", false, 0},           {"+1", false, 0},
        {" 1", false, 0},      {"1 ", false, 0},          {"1x", false, 0},
        {"0x10", false, 0},    {"--1", false, 0},
    };
    for (const auto& [text, ok, value] : cases) {
        // A value that no row expects: it must still be there after a failed parse, which shows
        // that the output is written on success alone.
        int32_t v = 12345;
        EXPECT_EQ(Launch::parseInt(text, v), ok) << "'" << text << "'";
        EXPECT_EQ(v, ok ? value : 12345) << "'" << text << "'";
    }
}
