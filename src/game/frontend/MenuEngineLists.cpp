// List building from a list-screen record (o = the record's offset):
//   o+0  item count n, signed (0 or less: none)
//   o+1  layout byte 1, o+2 layout byte 2, o+3 list style (signed)
//   o+4  title text id, o+8 title image spec (one entry), o+13 title style
//   o+14 left command (signed), o+15 its byte target,
//   o+16 right command, o+17 its byte target
//   o+18 n item records, each a kind byte and then, by kind:
//     0 plain   text id, spec(3), value                         21 bytes
//     1 choice  text id, spec(4), m, m option text ids, spec(m), value
//                                                               27 + 9m
//     2 range   text id, spec(4), current, maximum (unsigned), value  28
//     3 two texts (dropped): a byte, two text ids, spec(3), two bytes  27
//     4 text    text id, spec(1)                                10
//     any other kind: that byte alone, no item
// An image spec of N entries is N x (resource id, entry kind).
#include <algorithm>

#include "game/frontend/MenuEngine.h"
#include "game/kit/DataInput.h"

namespace frontend {

namespace {

int32_t byteTarget(int32_t b) { return b == MenuEngine::BYTE_NO_TARGET ? MenuEngine::NO_TARGET : b; }

// Sequential reads of the record, with image specs read in place.
class RecordReader {
public:
    RecordReader(const std::shared_ptr<const lang::Bytes>& d, int32_t at) : d_(d), in_(d, size_t(at)) {}
    int32_t s8() { return in_.readByte(); }
    int32_t u8() { return in_.readUnsignedByte(); }
    int32_t s32() { return in_.readInt(); }
    void skip(int32_t n) {
        for (int32_t i = 0; i < n; ++i) in_.readUnsignedByte();
    }
    void spec(int32_t count, MenuList::Player& animation, MenuList::Array<MenuList::ImageRef>& images) {
        const int32_t after = MenuEngine::readImageSpec(animation, images, count, int32_t(in_.position()), *d_);
        in_ = kit::DataInput(d_, size_t(after));
    }

private:
    std::shared_ptr<const lang::Bytes> d_;
    kit::DataInput in_;
};

}  // namespace

void MenuEngine::buildList(int32_t s) {
    MenuHandler& h = *handler;
    RecordReader in(description, recordOffsets[size_t(s)]);
    const int32_t count = in.s8();
    const int32_t layout1 = in.s8();
    const int32_t layout2 = in.s8();
    const int32_t style = in.s8();

    auto list = std::make_shared<MenuList>();
    h.listPhase(s, list, 0);
    // Guarded: a negative count (the record's "no items") reaches the
    // handler as 0, so that no list is prepared for a negative number of
    // slots.
    h.configureList(s, list, layout1, std::max(count, 0), layout2);
    h.setListStyle(list, style);

    const int32_t titleId = in.s32();
    const MenuList::Text title = h.getItemText(s, titleId, -1);
    MenuList::Player animation;
    MenuList::Array<MenuList::ImageRef> icons;
    in.spec(1, animation, icons);
    const int32_t titleStyle = in.s8();
    const MenuList::ImageRef firstImage = icons && !icons->empty() ? icons->front() : nullptr;
    if (animation)
        h.setTitle(s, list, title, animation, titleStyle);
    else if ((title && !title->empty()) || firstImage)
        h.setTitleImage(s, list, title, firstImage, titleStyle);

    std::vector<int16_t> transitions;
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t command = in.s8();
        const int32_t target = in.u8();
        h.setListSoftKey(list, command, side);
        if (target != BYTE_NO_TARGET) transitions.insert(transitions.end(), {int16_t(command), int16_t(target)});
    }

    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = in.s8();
        switch (kind) {
            case 0: {
                const MenuList::Text text = h.getItemText(s, in.s32(), i);
                in.spec(3, animation, icons);
                h.addItem(s, list, i, 0, text, animation, icons, byteTarget(in.u8()));
                break;
            }
            case 1: {
                const MenuList::Text text = h.getItemText(s, in.s32(), i);
                in.spec(4, animation, icons);
                const int32_t m = in.s8();
                std::vector<MenuList::Text> options;
                for (int32_t k = 0; k < m; ++k) options.push_back(h.getItemText(s, in.s32(), i));
                MenuList::Player optionAnimation;
                MenuList::Array<MenuList::ImageRef> optionIcons;
                in.spec(m, optionAnimation, optionIcons);
                h.addChoiceItem(s, list, i, text, animation, icons, std::move(options), optionAnimation, optionIcons,
                                byteTarget(in.u8()));
                break;
            }
            case 2: {
                const MenuList::Text text = h.getItemText(s, in.s32(), i);
                in.spec(4, animation, icons);
                const int32_t current = in.u8();
                const int32_t maximum = in.u8();
                h.addRangeItem(s, list, i, text, animation, icons, current, maximum, byteTarget(in.u8()));
                break;
            }
            case 3: {
                in.skip(1);
                const int32_t first = in.s32();
                const int32_t second = in.s32();
                h.getItemText(s, first, i);
                h.getItemText(s, second, i);
                in.skip(15 + 2);
                break;
            }
            case 4: {
                const MenuList::Text text = h.getItemText(s, in.s32(), i);
                in.spec(1, animation, icons);
                h.addItem(s, list, i, 1, text, animation, icons, NO_TARGET);
                break;
            }
            default:
                break;
        }
    }

    h.listPhase(s, list, 1);
    h.listBuilt(s, list);
    list->select(0);
    screenLists[size_t(s)] = list;
    if (!transitions.empty()) screenTransitions[size_t(s)] = std::move(transitions);
}

void MenuEngine::releaseList(int32_t s) {
    // Guarded: lists are shared, so a handler still holding a released list
    // holds an emptied one, never freed memory.
    ListRef& list = screenLists[size_t(s)];
    if (!list) return;
    list->clearAll();
    list = nullptr;
}

void MenuEngine::resetLists() {
    for (int32_t s = listScreenCount - 1; s >= 0; --s) releaseList(s);
    if (pendingScreen == -1) pendingScreen = currentScreen;
    currentScreen = -1;
    loading = false;
    // Nothing is current until the screen is entered again.
    currentList = nullptr;
    currentJumpNode.reset();
    currentBranchNode.reset();
}

}  // namespace frontend
