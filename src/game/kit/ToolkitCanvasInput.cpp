/*
 * Turns the host's key, pointer and visibility callbacks into calls on one LoopingMidlet listener.
 * Pressed keys go onto a static stack, so that releaseHeldKeys can later send releases for those
 * still down. Soft keys are reported as the command bound to their side, and setSoftKeys picks
 * that side from the kinds stored in commandTable. Labels, font and bar height kept here also
 * decide whether a pointer press counts as a soft key. registerListener must run first, since the
 * callbacks drop their events while there is no listener.
 */
#include <algorithm>
#include <exception>

#include "game/kit/BitmapFont.h"
#include "game/kit/LoopingMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"
#include "profile/lcdui/Canvas.h"

namespace kit {

std::atomic<ToolkitCanvas*> ToolkitCanvas::canvas{nullptr};
// Each callback loads this once into a local, so its null test and its call use the same pointer
// even if another thread swaps the listener between them.
std::atomic<LoopingMidlet*> ToolkitCanvas::listener{nullptr};
std::vector<int32_t> ToolkitCanvas::heldKeys;
// Index of the newest held key, -1 when none is held. Slots of heldKeys above it are stale and
// must not be read.
int32_t ToolkitCanvas::heldKeyTop = -1;
std::atomic<bool> ToolkitCanvas::skipShowNotify{false};
int32_t ToolkitCanvas::leftKind = 0;
int32_t ToolkitCanvas::rightKind = 0;
std::optional<lang::String16> ToolkitCanvas::leftLabel;
std::optional<lang::String16> ToolkitCanvas::rightLabel;
std::shared_ptr<BitmapFont> ToolkitCanvas::softKeyFont;

// In MIDP, false means game key events are not suppressed, so keyPressed and its companions still
// receive them.
ToolkitCanvas::ToolkitCanvas() : lcdui::GameCanvas(false) {}

// The canvas object itself survives and becomes the host's current canvas again; only the static
// state around it is put back.
void ToolkitCanvas::resetCanvasForTests() {
    listener = nullptr;
    heldKeys.assign(HELD_KEYS_START, 0);
    heldKeyTop = -1;
    skipShowNotify = false;
    leftCommand = rightCommand = 0;
    leftKind = rightKind = 0;
    leftLabel.reset();
    rightLabel.reset();
    softKeyFont.reset();
    softKeyBarHeight = 0;
    commandTable.clear();
    toolkitFont = nullptr;
    backBufferGraphics.reset();
    cursorPlayerA.reset();
    cursorPlayerB.reset();
    cursorX = cursorY = 0;
    cursorShown = true;
    cursorTrailReady = false;
    cursorTrail = {};
    cursorTrailOffsets = {};
    if (ToolkitCanvas* c = canvas.load()) host::Emulator::canvas = c;
}

// ---- Listener and the command table -------------------------------------------------
void ToolkitCanvas::registerListener(LoopingMidlet* l) {
    // Only the first call builds the canvas and empties the key stack; a later call just swaps the
    // listener and leaves held keys as they are.
    if (!canvas.load()) {
        canvas = new ToolkitCanvas();  // the host's current canvas for the rest of the process
        heldKeys.assign(HELD_KEYS_START, 0);
        heldKeyTop = -1;
    }
    listener = l;
}

// The flag is used up by the next showNotify, which then does not call startApp; later ones do.
void ToolkitCanvas::showCanvas(midlet::MIDlet*) { skipShowNotify = true; }

int32_t ToolkitCanvas::getCommandKind(int32_t command) {
    // Kind and label of a command share one table and are told apart by the flag or-ed into the
    // key, so the stored type has to be checked on reading.
    std::optional<CommandValue> v = commandTable.get(command | KIND_KEY);
    if (!v) throw lang::NullPointerException("command " + std::to_string(command) + " has no kind");
    const int32_t* kind = std::get_if<int32_t>(&*v);
    if (!kind) throw lang::ClassCastException("kind of command " + std::to_string(command) + " is a text");
    return *kind;
}

// Label and kind are both looked up before any field is written, so a command with a bad entry
// throws and leaves the old binding whole. A missing label is allowed and leaves the side without
// text.
void ToolkitCanvas::bindSoftKey(int32_t command, bool left) {
    std::optional<lang::String16> label;
    if (std::optional<CommandValue> v = commandTable.get(command | LABEL_KEY)) {
        const lang::String16* text = std::get_if<lang::String16>(&*v);
        if (!text) throw lang::ClassCastException("label of command " + std::to_string(command) + " is a number");
        label = *text;
    }
    const int32_t kind = getCommandKind(command);
    if (left) {
        leftCommand = command;
        leftKind = kind;
        leftLabel = std::move(label);
    } else {
        rightCommand = command;
        rightKind = kind;
        rightLabel = std::move(label);
    }
}

void ToolkitCanvas::setSoftKeys(int32_t command, int32_t side) {
    // Looked up even when the side is given, so an unknown command throws before any key changes.
    // Side 1 means left, 0 lets the kinds decide, and any other value means right.
    const int32_t kind = getCommandKind(command);
    if (side == 1) {
        bindSoftKey(command, true);
        return;
    }
    if (side != 0) {
        bindSoftKey(command, false);
        return;
    }
    // Kinds 0 and 1 look at the left key and take it from a command whose
    // kind is not greater; other kinds look at the right key and take it
    // from one whose kind is not smaller. The loser moves to the other side.
    if (kind == 0 || kind == 1) {
        if (leftCommand == NO_COMMAND) {
            // With the left key empty there is no kind to compare, and the command goes to the
            // right.
            bindSoftKey(command, false);
        } else if (leftKind <= kind) {
            bindSoftKey(command, true);
        } else {
            // Saved because clearSoftKeys wipes it. For example, a new command of kind 1 replaces
            // a left command of kind 0, but against a left command of kind 3 that one is bound to
            // the left again and the new one goes right.
            const int32_t former = leftCommand;
            clearSoftKeys();
            setSoftKeys(former, 1);
            bindSoftKey(command, false);
        }
    } else {
        if (rightCommand == NO_COMMAND) {
            bindSoftKey(command, true);
        } else if (rightKind >= kind) {
            bindSoftKey(command, false);
        } else {
            const int32_t former = rightCommand;
            clearSoftKeys();
            setSoftKeys(former, 3);
            bindSoftKey(command, true);
        }
    }
}

// The kinds keep their old values, so test a side for NO_COMMAND before reading its kind, as
// setSoftKeys does.
void ToolkitCanvas::clearSoftKeys() {
    leftCommand = NO_COMMAND;
    leftLabel.reset();
    rightCommand = NO_COMMAND;
    rightLabel.reset();
}

void ToolkitCanvas::setSoftKeyFont(std::shared_ptr<BitmapFont> f) {
    if (!f) {
        softKeyFont.reset();
        return;
    }
    // The bar only grows: fonts of height 16 and then 12 give 20 and still 20. Removing the font
    // keeps the height too.
    softKeyBarHeight = std::max(softKeyBarHeight, f->getHeight() + 4);
    softKeyFont = std::move(f);
}

void ToolkitCanvas::setCommandZeroLabel(std::optional<lang::String16> text) {
    if (!text) throw lang::NullPointerException("command label");
    // LABEL_KEY alone is the label key of command 0, because 0 | LABEL_KEY is LABEL_KEY. Sides
    // already bound to command 0 hold their own copy of the text and are updated below.
    commandTable.put(LABEL_KEY, *text);
    if (leftCommand == 0) leftLabel = text;
    if (rightCommand == 0) rightLabel = text;
}

// ---- Held keys ----------------------------------------------------------------------
std::vector<int32_t> ToolkitCanvas::heldKeyList() {
    return std::vector<int32_t>(heldKeys.begin(), heldKeys.begin() + (heldKeyTop + 1));
}

void ToolkitCanvas::releaseHeldKeys(bool keep) {
    if (keep) return;
    // Taken first: a release handler that presses or releases keys works on
    // the emptied stack.
    const std::vector<int32_t> held = heldKeyList();
    // The stack is emptied even when there is no listener to tell.
    heldKeyTop = -1;
    LoopingMidlet* l = listener.load();
    if (!l) return;
    for (int32_t key : held) l->keyEvent(key, KEY_RELEASE);
}

int32_t ToolkitCanvas::gameActionOf(int32_t key) {
    // Digits, star and hash stand for themselves; other keys go through the canvas's game action
    // and come back as the matching digit, so a key acting as LEFT gives '4'. No canvas, a failed
    // lookup or an unmapped action gives 0.
    if ((key >= '0' && key <= '9') || key == '*' || key == '#') return key;
    int action = 0;
    try {
        if (ToolkitCanvas* c = canvas.load()) action = c->getGameAction(key);
    } catch (const std::exception&) {
        action = 0;
    }
    switch (action) {
        case lcdui::Canvas::FIRE: return '5';
        case lcdui::Canvas::UP: return '2';
        case lcdui::Canvas::DOWN: return '8';
        case lcdui::Canvas::LEFT: return '4';
        case lcdui::Canvas::RIGHT: return '6';
        default: return 0;
    }
}

void ToolkitCanvas::toggleCursor() { cursorShown = !cursorShown; }

// ---- Canvas callbacks -------------------------------------------------------------
void ToolkitCanvas::hideNotify() {
    try {
        if (LoopingMidlet* l = listener.load()) l->pauseApp();
    } catch (const std::exception&) {
    }
}

void ToolkitCanvas::showNotify() {
    // exchange reads and clears the flag in one step, so one showCanvas call skips one
    // notification.
    if (skipShowNotify.exchange(false)) return;
    try {
        if (LoopingMidlet* l = listener.load()) l->startApp();
    } catch (const std::exception&) {
    }
}

// Key callbacks do not catch: a failing key hook reaches the host, which
// logs it and goes on with the next event.
void ToolkitCanvas::keyPressed(int key) {
    // Recorded before the listener check, so the stack stays right while nobody listens. A key
    // pressed twice without a release is stored twice.
    ++heldKeyTop;
    if (heldKeyTop == int32_t(heldKeys.size())) heldKeys.push_back(0);
    heldKeys[size_t(heldKeyTop)] = key;

    LoopingMidlet* l = listener.load();
    if (!l) return;
    if (key == LEFT_SOFT_KEY) {
        if (leftCommand != NO_COMMAND) l->keyEvent(leftCommand, KEY_COMMAND);
    } else if (key == RIGHT_SOFT_KEY) {
        if (rightCommand != NO_COMMAND) l->keyEvent(rightCommand, KEY_COMMAND);
    } else {
        l->keyEvent(key, KEY_PRESS);
    }
}

void ToolkitCanvas::keyReleased(int key) {
    auto held = heldKeys.begin() + (heldKeyTop + 1);
    // Removes every copy of the key and keeps the others in order. With 50, 52, 50 held, releasing
    // 50 leaves 52 and lowers heldKeyTop from 2 to 0.
    auto kept = std::remove(heldKeys.begin(), held, key);
    heldKeyTop -= int32_t(held - kept);
    // The listener saw the soft key's press as a command, so it gets no release for it.
    if (key == LEFT_SOFT_KEY || key == RIGHT_SOFT_KEY) return;
    if (LoopingMidlet* l = listener.load()) l->keyEvent(key, KEY_RELEASE);
}

void ToolkitCanvas::keyRepeated(int key) {
    // Holding a soft key down therefore sends its command once, not repeatedly.
    if (key == LEFT_SOFT_KEY || key == RIGHT_SOFT_KEY) return;
    if (LoopingMidlet* l = listener.load()) l->keyEvent(key, KEY_REPEAT);
}

void ToolkitCanvas::pointerDragged(int x, int y) {
    cursorX = x;
    cursorY = y;
    try {
        if (LoopingMidlet* l = listener.load()) l->pointerEvent(x, y, POINTER_MOVE);
    } catch (const std::exception&) {
    }
}

void ToolkitCanvas::pointerPressed(int x, int y, bool secondary) {
    try {
        LoopingMidlet* l = listener.load();
        if (!l) return;
        if (y > SCREEN_HEIGHT - softKeyBarHeight && softKeyFont) {
            // Each label's zone follows its text width: at 40 pixels the left one takes x below 44
            // and the right one x above 756. A press in the bar that hits neither, or a secondary
            // press, goes on as an ordinary pointer event.
            const bool onLeft = leftLabel && x < softKeyFont->stringWidth(view(leftLabel)) + 4;
            const bool onRight = rightLabel && x > 796 - softKeyFont->stringWidth(view(rightLabel));
            if (leftCommand != NO_COMMAND && onLeft && !secondary) {
                l->keyEvent(leftCommand, KEY_COMMAND);
                return;
            }
            if (rightCommand != NO_COMMAND && onRight && !secondary) {
                l->keyEvent(rightCommand, KEY_COMMAND);
                return;
            }
        }
        l->pointerEvent(x, y, secondary ? POINTER_PRESS_SECONDARY : POINTER_PRESS);
    } catch (const std::exception&) {
    }
}

void ToolkitCanvas::pointerReleased(int x, int y) {
    try {
        if (LoopingMidlet* l = listener.load()) l->pointerEvent(x, y, POINTER_RELEASE);
    } catch (const std::exception&) {
    }
}

void ToolkitCanvas::wheelScrolled(int x, int y, bool up) {
    try {
        if (LoopingMidlet* l = listener.load()) l->pointerEvent(x, y, up ? WHEEL_UP : WHEEL_DOWN);
    } catch (const std::exception&) {
    }
}

void ToolkitCanvas::playerUpdate(media::Player*, const std::string&, const void*) {}

}  // namespace kit
