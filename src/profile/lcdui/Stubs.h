// The profile's form-based user-interface classes. They exist so that a
// MIDlet written against the profile links; none of them does anything on
// this host, keeps its arguments or writes to the debug log.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "lang/Lang.h"
#include "profile/lcdui/Displayable.h"

namespace lcdui {

// Forward declarations are enough here: these classes appear only as pointers, or inside a
// shared_ptr taken by reference.
class Command;
class Image;
class Item;

// Implemented by the MIDlet. Form::setItemStateListener drops the pointer it is given, so
// registering one leads to no callback from these classes.
class ItemStateListener {
public:
    virtual ~ItemStateListener() = default;
    virtual void itemStateChanged(Item* item) = 0;
};

class ItemCommandListener {
public:
    virtual ~ItemCommandListener() = default;
    virtual void commandAction(Command* c, Item* item) = 0;
};

// The text is dropped both at construction and in setString, so getString answers an empty
// optional even right after a set. Callers have to handle that case.
class Ticker {
public:
    explicit Ticker(const lang::String16&) {}
    virtual ~Ticker() = default;
    virtual std::optional<lang::String16> getString() { return std::nullopt; }
    virtual void setString(const lang::String16&) {}
};

class Screen : public Displayable {
public:
    Screen() = default;
};

// Concrete rather than abstract, so a MIDlet can create or derive from it. Setters discard their
// values and getters return fixed ones: getLayout is 0 (LAYOUT_DEFAULT) whatever setLayout was
// given.
class Item {
public:
    static constexpr int PLAIN = 0, HYPERLINK = 1, BUTTON = 2;
    // The horizontal values form a two-bit field, not independent flags: LEFT | RIGHT is 1 | 2 =
    // 3, which is CENTER. Compare the masked field instead of testing one bit.
    static constexpr int LAYOUT_DEFAULT = 0, LAYOUT_LEFT = 1, LAYOUT_RIGHT = 2, LAYOUT_CENTER = 3;
    // Same scheme in the next field: TOP | BOTTOM is 16 | 32 = 48, which is VCENTER.
    static constexpr int LAYOUT_TOP = 16, LAYOUT_BOTTOM = 32, LAYOUT_VCENTER = 48;
    static constexpr int LAYOUT_NEWLINE_BEFORE = 256, LAYOUT_NEWLINE_AFTER = 512;
    static constexpr int LAYOUT_SHRINK = 1024, LAYOUT_EXPAND = 2048, LAYOUT_VSHRINK = 4096;
    static constexpr int LAYOUT_VEXPAND = 8192, LAYOUT_2 = 16384;

    Item() = default;
    virtual ~Item() = default;
    virtual void addCommand(Command*) {}
    virtual std::optional<lang::String16> getLabel() { return std::nullopt; }
    virtual int getLayout() { return 0; }
    virtual int getMinimumHeight() { return 0; }
    virtual int getMinimumWidth() { return 0; }
    virtual int getPreferredHeight() { return 0; }
    virtual int getPreferredWidth() { return 0; }
    virtual void notifyStateChanged() {}
    virtual void removeCommand(Command*) {}
    virtual void setDefaultCommand(Command*) {}
    virtual void setItemCommandListener(ItemCommandListener*) {}
    virtual void setLabel(const lang::String16&) {}
    virtual void setLayout(int) {}
    virtual void setPreferredSize(int, int) {}
};

class TextField : public Item {
public:
    // These are plain numbers, not bits, held in the low 16 bits of a constraints value.
    static constexpr int ANY = 0, EMAILADDR = 1, NUMERIC = 2, PHONENUMBER = 3, URL = 4, DECIMAL = 5;
    // The mask separates the number from the modifier bits, which start at 65536. For PASSWORD |
    // NUMERIC, 65538 & 65535 gives 2, NUMERIC.
    static constexpr int CONSTRAINT_MASK = 65535, PASSWORD = 65536, UNEDITABLE = 131072;
    static constexpr int SENSITIVE = 262144, NON_PREDICTIVE = 524288;
    static constexpr int INITIAL_CAPS_WORD = 1048576, INITIAL_CAPS_SENTENCE = 2097152;

    TextField(const lang::String16&, const lang::String16&, int, int) {}
    virtual void delete_(int, int) {}  // the profile's delete(offset, length)
    virtual int getCaretPosition() { return 0; }
    // Leaves the array untouched and reports 0 characters copied.
    virtual int getChars(std::vector<char16_t>&) { return 0; }
    virtual int getConstraints() { return 0; }
    virtual int getMaxSize() { return 0; }
    virtual std::optional<lang::String16> getString() { return std::nullopt; }
    virtual void insert(const lang::String16&, int) {}
    virtual void insert(const std::vector<char16_t>&, int, int, int) {}
    virtual void setChars(const std::vector<char16_t>&, int, int) {}
    virtual void setConstraints(int) {}
    virtual void setInitialInputMode(const std::string&) {}
    // Returns 0 rather than the requested size, so a caller that trusts the result sees a field
    // with no room.
    virtual int setMaxSize(int) { return 0; }
    virtual void setString(const lang::String16&) {}
    virtual int size() { return 0; }
};

// Items passed in are neither stored nor deleted, so their ownership stays with the caller.
class Form : public Screen {
public:
    explicit Form(const lang::String16&) {}
    Form(const lang::String16&, const std::vector<Item*>&) {}
    // A form reports no size, unlike other displayables.
    int getHeight() override { return 0; }
    int getWidth() override { return 0; }
    // Each append returns index 0 and size() stays 0, so the result does not identify an item:
    // get(0) is still null afterwards.
    virtual int append(const lang::String16&) { return 0; }
    virtual int append(const std::shared_ptr<Image>&) { return 0; }
    virtual int append(Item*) { return 0; }
    virtual void delete_(int) {}  // the profile's delete(index)
    virtual void deleteAll() {}
    virtual Item* get(int) { return nullptr; }
    virtual void insert(int, Item*) {}
    virtual void set(int, Item*) {}
    virtual void setItemStateListener(ItemStateListener*) {}
    virtual int size() { return 0; }
};

}  // namespace lcdui
