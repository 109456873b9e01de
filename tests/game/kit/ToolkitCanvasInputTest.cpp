/*
 * These tests feed key, pointer and wheel events to the canvas and compare the events that reach
 * the midlet, which the fixture logs as text. They also cover the binding of commands to the two
 * soft keys, the drawing of their labels, the presenting of a frame and the trail that follows the
 * cursor. Nearly all toolkit state is static, so the tests set the fields they depend on and often
 * clear the soft keys before binding. Calling take both reads and empties the log, which is how
 * setup events are kept out of a comparison.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "KitMidletFixture.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"
#include "profile/lcdui/Font.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

using kit::ToolkitCanvas;
using kittest::KitMidlet;
using kittest::Log;

namespace {

using HeldKeys = KitMidlet;
using SoftKeys = KitMidlet;
using FrameOutput = KitMidlet;
using Cursor = KitMidlet;

// The fixture must have created the canvas already, since the loaded pointer is dereferenced
// unchecked.
ToolkitCanvas& canvas() { return *ToolkitCanvas::canvas.load(); }

// Writes a command's entries: 0 or -1 for with or without a label, the label under LABEL_KEY and
// the kind under KIND_KEY. Without a label the LABEL_KEY entry is not touched, so one from an
// earlier definition of the same number would remain.
void defineCommand(int32_t command, int32_t kind, std::optional<std::u16string> label) {
    ToolkitCanvas::commandTable.put(command, label ? 0 : -1);
    if (label) ToolkitCanvas::commandTable.put(command | ToolkitCanvas::LABEL_KEY, *label);
    ToolkitCanvas::commandTable.put(command | ToolkitCanvas::KIND_KEY, kind);
}

// Records the drawing calls that the label drawing makes.
struct RecordingGraphics {
    void setClip(int x, int y, int w, int h) { add("clip", x, y, w, h); }
    // Logs which font was set by comparing pointers, as the label drawing is expected to select
    // the toolkit's own font.
    void setFont(lcdui::Font* f) {
        calls.push_back(f == ToolkitCanvas::toolkitFont ? "font toolkit" : "font other");
    }
    void setColor(int rgb) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%06X", rgb);
        calls.push_back(std::string("colour ") + buf);
    }
    void drawString(std::optional<std::u16string_view> s, int x, int y, int anchor) {
        add("text " + (s ? lang::toUtf8(*s) : std::string("none")), x, y, anchor);
    }
    // A d of -1 stands for a missing fourth number, so a real -1 in that place would be left out
    // of the log.
    void add(const std::string& what, int a, int b, int c, int d = -1) {
        std::string s = what + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
        if (d != -1) s += " " + std::to_string(d);
        calls.push_back(s);
    }
    Log calls;
};

// A label font whose text is 7 pixels per character.
struct FakeLabelFont {
    // A missing label measures 0, which puts a right-hand label's start at the right margin
    // itself.
    int32_t stringWidth(std::optional<std::u16string_view> s) const { return s ? int32_t(s->size()) * 7 : 0; }
    // Logs "font text" instead of "text", so a comparison can tell text drawn through the label
    // font from text drawn directly on the graphics.
    void drawString(RecordingGraphics& g, std::optional<std::u16string_view> s, int x, int y, int anchor) const {
        g.add("font text " + (s ? lang::toUtf8(*s) : std::string("none")), x, y, anchor);
    }
};

}  // namespace

// Each press pushes the key onto a stack whose top index is heldKeyTop, with -1 for empty. A
// release through keyReleased takes out every copy of the key but sends one event.
TEST_F(HeldKeys, StackGrowsAndReleasesRemoveEveryCopy) {
    ToolkitCanvas::leftCommand = ToolkitCanvas::NO_COMMAND;
    ToolkitCanvas::rightCommand = 9;
    struct Case {
        std::vector<int> presses;
        std::vector<int> releases;
        std::vector<int32_t> held;  // afterwards, oldest first
        Log sent;
    };
    const Case cases[] = {
        // Six keys: the stack grows from 5 to 6 slots; any release order empties it.
        {{49, 50, 51, 52, 53, 54},
         {52, 49, 54, 50, 53, 51},
         {},
         {"key 52 1", "key 49 1", "key 54 1", "key 50 1", "key 53 1", "key 51 1"}},
        // F2 stacked twice by the auto-repeat: its release removes both copies.
        {{1004, 50, 1004}, {1004}, {50}, {"key 1004 1"}},
        // The left soft key with no command sends nothing but is stacked.
        {{-6}, {}, {-6}, {}},
        {{-6}, {-6}, {}, {}},
        // The right one sends its command on press, nothing on release.
        {{-7}, {-7}, {}, {"key 9 3"}},
        // A key that is not held changes nothing, but its release is sent.
        {{50}, {51}, {50}, {"key 51 1"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Emptying the stack by its index leaves the array at the size it has grown to, which the
        // last check relies on.
        ToolkitCanvas::heldKeyTop = -1;
        for (int k : cases[i].presses) canvas().keyPressed(k);
        // Taken before the releases, because plain presses are not part of the expected log; only
        // the soft-key commands among them, which end in " 3", are put back below.
        Log presses = midlet->take();
        for (int k : cases[i].releases) canvas().keyReleased(k);
        EXPECT_EQ(ToolkitCanvas::heldKeyList(), cases[i].held) << "case " << i;
        Log sent = midlet->take();
        // Presses of soft keys are in `sent` of their own case; fold them in.
        for (auto& p : presses)
            if (p.ends_with(" 3")) sent.insert(sent.begin(), p);
        EXPECT_EQ(sent, cases[i].sent) << "case " << i;
    }
    EXPECT_EQ(ToolkitCanvas::heldKeys.size(), 6u) << "grown by one slot, never shrunk";
}

TEST_F(HeldKeys, ReleaseAllSendsOneReleasePerCopyUnlessKept) {
    for (int k : {1004, 50, 1004, -7}) canvas().keyPressed(k);
    midlet->take();
    ToolkitCanvas::releaseHeldKeys(true);
    // Index 3 means that all four presses are still stacked. The log checked below holds just four
    // releases, so the call with true sent none.
    EXPECT_EQ(ToolkitCanvas::heldKeyTop, 3);
    ToolkitCanvas::releaseHeldKeys(false);
    // Unlike keyReleased, this sends one release per stacked copy, oldest first, and a raw release
    // for the soft key as well.
    EXPECT_EQ(midlet->take(), (Log{"key 1004 1", "key 50 1", "key 1004 1", "key -7 1"}));
    EXPECT_EQ(ToolkitCanvas::heldKeyTop, -1);
}

// The press is stacked before the hook runs, so a hook that throws does not lose the key. The
// exception is caught per event during delivery, so the second event still runs, and both failures
// are logged.
TEST_F(HeldKeys, KeyHookFailureStacksThePressFirstAndReachesTheHostBoundary) {
    midlet->onKey = [](int, int) { throw lang::RuntimeException("menu key fails"); };
    testing::internal::CaptureStderr();
    emu->canvasCalls.post(ToolkitCanvas::canvas.load(), [](lcdui::Canvas& c) { c.keyPressed(50); });
    emu->canvasCalls.post(ToolkitCanvas::canvas.load(), [](lcdui::Canvas& c) { c.keyPressed(52); });
    emu->deliverCanvasCalls();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Event exception: menu key fails\nEvent exception: menu key fails\n");
    EXPECT_EQ(ToolkitCanvas::heldKeyList(), (std::vector<int32_t>{50, 52})) << "both events were handled";
}

TEST_F(HeldKeys, GameActionOfGivesTheKeypadDigit) {
    // Digits, star and hash stand for themselves, and -1 to -5 become the keypad's 2, 8, 4, 6 and
    // 5. Any other key in the table, such as 65 or the soft key -6, gives 0.
    const std::pair<int, int> cases[] = {{'7', '7'}, {'*', '*'}, {'#', '#'}, {-1, '2'}, {-2, '8'},
                                         {-3, '4'},  {-4, '6'},  {-5, '5'},  {65, 0},   {-6, 0}};
    for (auto [key, digit] : cases) EXPECT_EQ(ToolkitCanvas::gameActionOf(key), digit) << "key " << key;
}

TEST_F(SoftKeys, PlacementByKind) {
    // Commands 1..4 of kinds 0, 2, 1, 4; command 5 of kind 0.
    defineCommand(1, 0, u"Back");
    defineCommand(2, 2, u"Menu");
    defineCommand(3, 1, u"Ok");
    defineCommand(4, 4, u"Quit");
    defineCommand(5, 0, u"Exit");
    // Clears both sides, then binds the commands in order with side 0, which lets their kinds
    // decide the place.
    auto bind = [](std::initializer_list<int> commands) {
        ToolkitCanvas::clearSoftKeys();
        for (int c : commands) ToolkitCanvas::setSoftKeys(c, 0);
        return std::pair{ToolkitCanvas::leftCommand.load(), ToolkitCanvas::rightCommand.load()};
    };
    using P = std::pair<int32_t, int32_t>;  // (left, right)
    // Kind 0 goes right and kind 2 goes left, so the order of binding does not matter for this
    // pair.
    EXPECT_EQ(bind({1, 2}), P(2, 1));
    EXPECT_EQ(bind({2, 1}), P(2, 1));
    // Both commands have kind 0, so the later one replaces the earlier on the right and the left
    // stays empty.
    EXPECT_EQ(bind({1, 5}), P(-1, 5));
    EXPECT_EQ(bind({2, 4}), P(4, -1)) << "another kind takes the left while the right is empty";
    // Left bound with kind 2; a kind-0 command finds leftKind 2 > 0: the
    // former left is re-bound on the left, the new one goes right.
    EXPECT_EQ(bind({2, 3}), P(2, 3));
    // Kind 0 on the left (side 1), kind 1 takes it (0 <= 1).
    ToolkitCanvas::clearSoftKeys();
    // Side 1 asks for the left whatever the kind. Side 3, used further down, places the command on
    // the right.
    ToolkitCanvas::setSoftKeys(1, 1);
    ToolkitCanvas::setSoftKeys(3, 0);
    EXPECT_EQ(P(ToolkitCanvas::leftCommand.load(), ToolkitCanvas::rightCommand.load()), P(3, -1));
    // The label and the kind change together with the command, so none of the three is left over
    // from command 1.
    EXPECT_EQ(ToolkitCanvas::leftLabel, u"Ok");
    EXPECT_EQ(ToolkitCanvas::leftKind, 1);
    // Right bound with kind 2 (side 3); kind 4 finds rightKind 2 < 4: the
    // former right is re-bound right, the new one goes left.
    ToolkitCanvas::clearSoftKeys();
    ToolkitCanvas::setSoftKeys(2, 3);
    ToolkitCanvas::setSoftKeys(4, 0);
    EXPECT_EQ(P(ToolkitCanvas::leftCommand.load(), ToolkitCanvas::rightCommand.load()), P(4, 2));
    // Right bound with kind 4; kind 2 takes it (4 >= 2).
    ToolkitCanvas::clearSoftKeys();
    ToolkitCanvas::setSoftKeys(4, 3);
    ToolkitCanvas::setSoftKeys(2, 0);
    EXPECT_EQ(P(ToolkitCanvas::leftCommand.load(), ToolkitCanvas::rightCommand.load()), P(-1, 2));
    EXPECT_EQ(ToolkitCanvas::rightLabel, u"Menu");
}

TEST_F(SoftKeys, CommandWithoutKindFailsBeforeAnythingChanges) {
    defineCommand(1, 0, u"Back");
    ToolkitCanvas::clearSoftKeys();
    ToolkitCanvas::setSoftKeys(1, 0);
    // Command 77 has no kind in the table. The lookup fails before either side is written, so
    // command 1 keeps its place and its label on the right.
    EXPECT_THROW(ToolkitCanvas::setSoftKeys(77, 0), lang::NullPointerException);
    EXPECT_THROW(ToolkitCanvas::getCommandKind(77), lang::NullPointerException);
    EXPECT_EQ(ToolkitCanvas::rightCommand, 1);
    EXPECT_EQ(ToolkitCanvas::rightLabel, u"Back");
    EXPECT_THROW(ToolkitCanvas::setCommandZeroLabel(std::nullopt), lang::NullPointerException);
}

TEST_F(SoftKeys, CommandZeroLabelReachesTheBoundSide) {
    defineCommand(0, 4, u"Old");
    ToolkitCanvas::clearSoftKeys();
    ToolkitCanvas::setSoftKeys(0, 1);
    // Updates both the table and the label of the side that command 0 is bound to. The right side
    // is unbound and stays without a label.
    ToolkitCanvas::setCommandZeroLabel(u"New");
    EXPECT_EQ(ToolkitCanvas::leftLabel, u"New");
    EXPECT_FALSE(ToolkitCanvas::rightLabel);
    ToolkitCanvas::setSoftKeys(0, 2);
    EXPECT_EQ(ToolkitCanvas::rightLabel, u"New") << "the table holds the new label";
}

// A press counts as a soft key when it lies below y = 600 - band and within the label's width plus
// a small margin: x up to wl + 3 on the left, x from 797 - wr on the right. Anything else is
// passed on as a pointer event, and so is a secondary press even inside the band.
TEST_F(SoftKeys, BandHitTestEdges) {
    defineCommand(1, 4, u"Menu");
    defineCommand(2, 0, u"Back");
    ToolkitCanvas::clearSoftKeys();
    ToolkitCanvas::setSoftKeys(1, 1);
    ToolkitCanvas::setSoftKeys(2, 2);
    ToolkitCanvas::softKeyBarHeight = 20;
    auto font = std::make_shared<kit::BitmapFont>(nullptr, std::nullopt, lcdui::Font::getDefaultFont(), 0xFFFFFF, -1);
    // Setting a font can raise the band to the font's height plus 4 but does not lower it, as the
    // check with 100 at the end shows.
    ToolkitCanvas::setSoftKeyFont(font);
    const int band = ToolkitCanvas::softKeyBarHeight;
    EXPECT_EQ(band, std::max(20, font->getHeight() + 4));
    const int wl = font->stringWidth(u"Menu"), wr = font->stringWidth(u"Back");
    // The first row inside the band; the row at 600 - band itself still belongs to the game.
    const int inBand = 600 - band + 1;
    struct Case {
        int x, y;
        bool secondary;
        std::string sent;
    };
    // The cases come in pairs one pixel apart, so a shifted comparison at any of the three edges
    // turns a command into a pointer event or the reverse.
    const Case cases[] = {
        {wl + 3, inBand, false, "key 1 3"},
        {wl + 4, inBand, false, "pointer " + std::to_string(wl + 4) + " " + std::to_string(inBand) + " 0"},
        {wl + 3, 600 - band, false, "pointer " + std::to_string(wl + 3) + " " + std::to_string(600 - band) + " 0"},
        {797 - wr, inBand, false, "key 2 3"},
        {796 - wr, inBand, false, "pointer " + std::to_string(796 - wr) + " " + std::to_string(inBand) + " 0"},
        {0, 599, true, "pointer 0 599 1"},
    };
    for (const Case& c : cases) {
        canvas().pointerPressed(c.x, c.y, c.secondary);
        EXPECT_EQ(midlet->take(), Log{c.sent}) << c.x << "," << c.y;
    }
    // Without the font the band is not sensitive; the band stays.
    ToolkitCanvas::setSoftKeyFont(nullptr);
    EXPECT_EQ(ToolkitCanvas::softKeyBarHeight, band);
    canvas().pointerPressed(1, 599, false);
    EXPECT_EQ(midlet->take(), Log{"pointer 1 599 0"});
    // A lower font leaves the band as it is.
    ToolkitCanvas::softKeyBarHeight = 100;
    ToolkitCanvas::setSoftKeyFont(font);
    EXPECT_EQ(ToolkitCanvas::softKeyBarHeight, 100);
}

TEST_F(SoftKeys, PointerCallbacksForwardWithTheirTypes) {
    canvas().pointerDragged(10, 20);
    canvas().pointerReleased(11, 21);
    canvas().wheelScrolled(12, 22, true);
    canvas().wheelScrolled(12, 22, false);
    // The last number is the event type: 6 for a drag, 3 for a release, 7 and 8 for the two wheel
    // directions.
    EXPECT_EQ(midlet->take(), (Log{"pointer 10 20 6", "pointer 11 21 3", "pointer 12 22 7", "pointer 12 22 8"}));
    // The cursor stays where the drag put it: neither the release at (11, 21) nor the wheel at
    // (12, 22) moves it.
    EXPECT_EQ(ToolkitCanvas::cursorX, 10);
    EXPECT_EQ(ToolkitCanvas::cursorY, 20);
}

TEST_F(FrameOutput, LabelsWithTheSoftKeyFont) {
    defineCommand(1, 4, u"Menu");
    defineCommand(2, 0, u"Back");
    ToolkitCanvas::clearSoftKeys();
    ToolkitCanvas::setSoftKeys(1, 1);
    ToolkitCanvas::setSoftKeys(2, 2);
    RecordingGraphics g;
    FakeLabelFont font;
    ToolkitCanvas::drawSoftKeyLabels(g, &font);
    // The right label is placed by its measured width, 4 * 7 = 28, and drawn from x = 770 with a
    // left anchor. Anchor 36 is BOTTOM | LEFT, 32 + 4.
    EXPECT_EQ(g.calls, (Log{"clip 0 0 800 600", "font toolkit", "font text Menu 2 598 36",
                            "font text Back " + std::to_string(798 - 28) + " 598 36"}));
}

TEST_F(FrameOutput, LabelsOutlinedWithoutAFont) {
    defineCommand(1, 4, u"Menu");
    defineCommand(2, 0, u"Back");
    ToolkitCanvas::clearSoftKeys();
    ToolkitCanvas::setSoftKeys(1, 1);
    ToolkitCanvas::setSoftKeys(2, 2);
    RecordingGraphics g;
    // The null pointer is cast to the fake font's type because a bare nullptr would not tell the
    // template which font type to use.
    ToolkitCanvas::drawSoftKeyLabels(g, static_cast<const FakeLabelFont*>(nullptr));
    // Four black copies, one pixel to each side of the centre, form the outline, and the white
    // copy is drawn last so that it covers them. The left label is centred at (3, 597), the right
    // one at (798, 597) with anchor 40, which is BOTTOM | RIGHT.
    EXPECT_EQ(g.calls, (Log{"clip 0 0 800 600", "font toolkit",
                            "colour 000000", "text Menu 2 597 36", "text Menu 3 596 36", "text Menu 4 597 36",
                            "text Menu 3 598 36", "colour FFFFFF", "text Menu 3 597 36",
                            "colour 000000", "text Back 797 597 40", "text Back 798 596 40", "text Back 799 597 40",
                            "text Back 798 598 40", "colour FFFFFF", "text Back 798 597 40"}));

    // Unbound keys draw nothing; a bound key without a label draws none.
    ToolkitCanvas::clearSoftKeys();
    defineCommand(3, 0, std::nullopt);
    ToolkitCanvas::setSoftKeys(3, 2);
    RecordingGraphics g2;
    FakeLabelFont font;
    ToolkitCanvas::drawSoftKeyLabels(g2, &font);
    // A label without text has width 0, so it starts at 798 - 0. The unbound left side adds no
    // call at all.
    EXPECT_EQ(g2.calls, (Log{"clip 0 0 800 600", "font toolkit", "font text none 798 598 36"}));
}

TEST_F(FrameOutput, PresentFramePaintsThenPresentsWithTheCursorOnTop) {
    ToolkitCanvas::initToolkit();
    ToolkitCanvas::presentFrame();
    EXPECT_EQ(midlet->paints.load(), 1);
    EXPECT_EQ(emu->presentations(), 1);
    EXPECT_TRUE(ToolkitCanvas::cursorTrailReady) << "the frame step painted the cursor";

    // Without the back buffer's graphics the frame step throws instead of skipping the frame.
    ToolkitCanvas::backBufferGraphics.reset();
    EXPECT_THROW(ToolkitCanvas::presentFrame(), lang::NullPointerException);
}

// Part i moves by gap * (i + 1) / 40 in x and gap * (3 - i) / 40 in y, truncated toward zero. A
// gap of 39 gives part 0 an x step of 39 / 40 = 0, raised to 1, and a y step of 117 / 40 = 2. The
// minimum of one pixel lets a part close the last of the gap, while a gap of 0 moves nothing.
TEST_F(Cursor, TrailEasesByFortiethsWithAOnePixelMinimum) {
    struct Case {
        int32_t gap;            // pointer minus part, on both axes
        int32_t step[3][2];     // per part: x step, y step
    };
    const Case cases[] = {
        {1, {{1, 1}, {1, 1}, {1, 1}}},
        {39, {{1, 2}, {1, 1}, {2, 1}}},
        {-41, {{-1, -3}, {-2, -2}, {-3, -1}}},
        {400, {{10, 30}, {20, 20}, {30, 10}}},
        {0, {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        ToolkitCanvas::cursorX = 100 + c.gap;
        ToolkitCanvas::cursorY = 200 + c.gap;
        // All three parts start from the same point in each case, so one gap holds for every part.
        for (auto& p : ToolkitCanvas::cursorTrail) p = {100, 200};
        ToolkitCanvas::easeCursorTrail();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ToolkitCanvas::cursorTrail[size_t(i)][0] - 100, c.step[i][0]) << "gap " << c.gap << " part " << i;
            EXPECT_EQ(ToolkitCanvas::cursorTrail[size_t(i)][1] - 200, c.step[i][1]) << "gap " << c.gap << " part " << i;
        }
    }
}

TEST_F(Cursor, PaintBuildsOffsetsOnceAndEasesWhileHidden) {
    // A 12 x 16 head of four empty frames, and a trail player over the same.
    auto sprite = std::make_shared<const std::vector<int16_t>>(
        std::vector<int16_t>{0, 0, 12, 16, 4, 13, 100, 15, 100, 17, 100, 19, 100, 0, 0, 0, 0, 0, 0, 0, 0});
    ToolkitCanvas::cursorPlayerA = std::make_shared<kit::AnimationPlayer>(kit::Sprite(sprite));
    ToolkitCanvas::cursorPlayerB = std::make_shared<kit::AnimationPlayer>(kit::Sprite(sprite));
    ToolkitCanvas::cursorX = 50;
    ToolkitCanvas::cursorY = 60;
    auto image = lcdui::Image::createImage(800, 600);
    auto g = image->getGraphics();
    // The first paint builds the offsets and places the trail at the pointer, which the eased
    // position checked further down starts from.
    canvas().paint(*g);
    EXPECT_EQ(ToolkitCanvas::cursorTrailOffsets,
              (std::array<std::array<int32_t, 3>, 3>{{{9, 5, 0}, {19, 13, 1}, {16, 25, 3}}}));
    // After the offsets are built, player B stands on the last of its four frames.
    EXPECT_EQ(ToolkitCanvas::cursorPlayerB->frameIndex, 3);

    ToolkitCanvas::toggleCursor();
    ToolkitCanvas::cursorX = 90;  // the pointer moves 40 to the right while hidden
    canvas().paint(*g);
    // The trail is eased even while the cursor is hidden: part 2 goes from 50 by 40 * 3 / 40 = 3
    // to 53.
    EXPECT_EQ(ToolkitCanvas::cursorTrail[2][0], 53);
    ToolkitCanvas::cursorX = 0;
    canvas().paint(*g);
    EXPECT_EQ(ToolkitCanvas::cursorTrailOffsets[0][0], 9) << "built once";
}
