// The menu description format (big-endian, offsets from the start):
//   0          T, the number of target-map entries
//   2          T signed 16-bit entries: the node of target t, -1 an action only
//   3+2T..5+2T L, J, K: list screens, jump nodes, branch nodes (S = L + J + K)
//   6+2T       S signed group bytes, -1 none
//   6+2T+S     S signed 16-bit record offsets
//   6+2T+3S    the initial node
// Records lie anywhere; nodes may share one. A jump record is a count n and
// n byte targets, a branch record two byte targets (true, false), a list
// record 18 bytes of layout, title and soft keys and then its item records.
#include <string>
#include <utility>

#include "game/frontend/MenuEngine.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/DataInput.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/KitErrors.h"
#include "game/kit/ToolkitCanvas.h"
#include "profile/lcdui/Image.h"

namespace frontend {

using kit::ResourceFormatException;

namespace {

// A byte target as a navigation target.
int16_t byteTarget(int32_t b) { return int16_t(b == MenuEngine::BYTE_NO_TARGET ? MenuEngine::NO_TARGET : b); }

// Reads a description at fixed positions; every read is checked against its
// length and a fault names the description.
class Fields {
public:
    Fields(const lang::Bytes& d, std::string name) : d_(d), name_(std::move(name)) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw ResourceFormatException("menu description " + name_ + " (" + std::to_string(d_.size()) +
                                      " bytes): " + what);
    }
    void need(int64_t at, int64_t n, const std::string& what) const {
        if (at < 0 || n < 0 || at + n > int64_t(d_.size()))
            fail(what + " at " + std::to_string(at) + " (" + std::to_string(n) + " bytes) runs past the end");
    }
    int32_t u8(int64_t at, const std::string& what) const {
        need(at, 1, what);
        return d_[size_t(at)];
    }
    int32_t s8(int64_t at, const std::string& what) const { return lang::sbyte(uint8_t(u8(at, what))); }
    int32_t s16(int64_t at, const std::string& what) const {
        need(at, 2, what);
        return int16_t(uint16_t(d_[size_t(at)] << 8 | d_[size_t(at) + 1]));
    }

private:
    const lang::Bytes& d_;
    std::string name_;
};

// Sizes of the item records by kind, the kind byte included; a choice adds
// 9 bytes an option.
constexpr int32_t PLAIN_ITEM_SIZE = 21;
constexpr int32_t CHOICE_ITEM_SIZE = 27;
constexpr int32_t CHOICE_COUNT_AT = 25;
constexpr int32_t RANGE_ITEM_SIZE = 28;
constexpr int32_t TWO_TEXT_ITEM_SIZE = 27;
constexpr int32_t TEXT_ITEM_SIZE = 10;

// Walks a list record's items at o: the position after them.
int64_t checkListRecord(const Fields& f, int32_t node, int64_t o) {
    const std::string where = "list record of node " + std::to_string(node);
    f.need(o, MenuEngine::LIST_RECORD_HEADER, where);
    const int32_t n = f.s8(o, where);
    int64_t p = o + MenuEngine::LIST_RECORD_HEADER;
    for (int32_t i = 0; i < n; ++i) {
        const std::string item = "item " + std::to_string(i) + " of node " + std::to_string(node);
        int64_t size = 1;
        switch (f.s8(p, item)) {
            case 0: size = PLAIN_ITEM_SIZE; break;
            case 1: {
                const int32_t m = f.s8(p + CHOICE_COUNT_AT, item);
                if (m < 0) f.fail(item + ": a choice of " + std::to_string(m) + " options");
                size = CHOICE_ITEM_SIZE + 9 * int64_t(m);
                break;
            }
            case 2: size = RANGE_ITEM_SIZE; break;
            case 3: size = TWO_TEXT_ITEM_SIZE; break;
            case 4: size = TEXT_ITEM_SIZE; break;
            default: break;
        }
        f.need(p, size, item);
        p += size;
    }
    return p;
}

}  // namespace

MenuEngine::Header MenuEngine::validateMenu(const lang::Bytes& d, const std::string& name) {
    const Fields f(d, name);
    Header h;
    const int32_t t = f.u8(0, "target count");
    f.need(2, 2 * int64_t(t), "target map");
    const int64_t counts = 3 + 2 * int64_t(t);
    h.listCount = f.u8(counts, "list screen count");
    h.jumpCount = f.u8(counts + 1, "jump node count");
    h.branchCount = f.u8(counts + 2, "branch node count");
    const int32_t s = h.nodeCount();
    const int64_t groupsAt = 6 + 2 * int64_t(t);
    const int64_t offsetsAt = groupsAt + s;
    f.need(groupsAt, s, "node groups");
    f.need(offsetsAt, 2 * int64_t(s), "record offsets");
    h.initialNode = f.u8(offsetsAt + 2 * int64_t(s), "initial node");
    if (h.initialNode >= s)
        f.fail("initial node " + std::to_string(h.initialNode) + " is not below " + std::to_string(s) + " nodes");

    for (int32_t i = 0; i < t; ++i) {
        const int32_t node = f.s16(2 + 2 * int64_t(i), "target map");
        if (node < -1 || node >= s)
            f.fail("target " + std::to_string(i) + " opens node " + std::to_string(node) + " of " + std::to_string(s));
        h.targetMap.push_back(int16_t(node));
    }
    for (int32_t node = 0; node < s; ++node) {
        h.groups.push_back(int8_t(f.s8(groupsAt + node, "node groups")));
        const int32_t o = f.s16(offsetsAt + 2 * int64_t(node), "record offsets");
        if (o < 0 || o >= int32_t(d.size()))
            f.fail("record offset " + std::to_string(o) + " of node " + std::to_string(node) + " lies outside");
        h.offsets.push_back(int16_t(o));
        if (node < h.listCount) {
            checkListRecord(f, node, o);
        } else if (node < h.listCount + h.jumpCount) {
            f.need(o, 1 + f.u8(o, "jump record"), "jump record of node " + std::to_string(node));
        } else {
            f.need(o, 2, "branch record of node " + std::to_string(node));
        }
    }
    return h;
}

void MenuEngine::loadMenu(int32_t resourceId, MenuHandler& h) {
    // Guarded: the description is checked whole here, and a missing or
    // malformed one ends the game naming it, never a screen that waits for
    // ever.
    if (resourceId == kit::ToolkitCanvas::NO_RESOURCE) kit::missingResource("menu description -1 names no resource");
    const std::string name = kit::resourceName(resourceId);
    std::shared_ptr<const lang::Bytes> bytes = kit::requireResource(resourceId);
    try {
        loadMenu(std::move(bytes), h, name);
    } catch (const ResourceFormatException& e) {
        kit::missingResource(e.what());
    }
}

void MenuEngine::loadMenu(std::shared_ptr<const lang::Bytes> bytes, MenuHandler& h, std::string name) {
    handler = &h;
    descriptionName = std::move(name);
    Header header = validateMenu(*bytes, descriptionName);
    description = std::move(bytes);
    targetMap = std::move(header.targetMap);
    recordOffsets = std::move(header.offsets);
    nodeGroups = std::move(header.groups);
    pendingScreen = header.initialNode;

    const int32_t lists = header.listCount;
    listScreenCount = lists;
    jumpNodeBase = lists;
    jumpNodeCount = header.jumpCount;
    branchNodeBase = lists + header.jumpCount;
    screenLists.assign(size_t(lists), nullptr);
    screenTransitions.assign(size_t(lists), {});
    savedSelections.assign(size_t(lists), 0);
    jumpNodes.assign(size_t(header.jumpCount), std::nullopt);
    branchNodes.assign(size_t(header.branchCount), std::nullopt);
    backHistory.assign(size_t(header.nodeCount()), 0);
    historyDepth = 0;
    currentInHistory = false;

    for (int32_t node = jumpNodeBase; node < branchNodeBase; ++node) loadJumpNode(node);
    for (int32_t node = branchNodeBase; node < header.nodeCount(); ++node) loadBranchNode(node);
}

void MenuEngine::loadJumpNode(int32_t node) {
    kit::DataInput in(description, size_t(recordOffsets[size_t(node)]));
    const int32_t n = in.readUnsignedByte();
    std::vector<int16_t> targets;
    targets.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) targets.push_back(byteTarget(in.readUnsignedByte()));
    jumpNodes[size_t(node - jumpNodeBase)] = std::move(targets);
}

void MenuEngine::loadBranchNode(int32_t node) {
    kit::DataInput in(description, size_t(recordOffsets[size_t(node)]));
    const int16_t ifTrue = byteTarget(in.readUnsignedByte());
    const int16_t ifFalse = byteTarget(in.readUnsignedByte());
    branchNodes[size_t(node - branchNodeBase)] = std::array<int16_t, 2>{ifTrue, ifFalse};
}

int32_t MenuEngine::readImageSpec(MenuList::Player& animationOut, MenuList::Array<MenuList::ImageRef>& imagesOut,
                                  int32_t count, int32_t position, const lang::Bytes& d) {
    animationOut.reset();
    imagesOut.reset();
    const Fields f(d, "image spec");
    std::vector<int32_t> ids(size_t(std::max(count, 0)));
    std::vector<int32_t> kinds(ids.size());
    bool anyId = false, animated = false;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int64_t at = position + 5 * int64_t(i);
        f.need(at, 5, "image spec entry");
        ids[i] = kit::bigEndianInt(d.data() + at);
        kinds[i] = d[size_t(at) + 4];
        anyId = anyId || ids[i] != -1;
        animated = animated || kinds[i] == 2 || kinds[i] == 3;
    }
    const int32_t after = position + 5 * int32_t(ids.size());
    if (!anyId) return after;

    // A picture that cannot be loaded leaves its slot empty (an animation
    // its default frame), and the menu goes on without it.
    if (animated) {
        kit::AnimationSet set;
        for (int32_t id : ids) {
            kit::Sprite sprite = kit::ImageFactory::defaultSprite;
            try {
                sprite = kit::ImageFactory::loadImage(id, false);
            } catch (const std::exception&) {
            }
            set.push_back(std::move(sprite));
        }
        animationOut = std::make_shared<kit::AnimationPlayer>(std::move(set), true);
        return after;
    }
    std::vector<MenuList::ImageRef> images(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        try {
            if (kinds[i] == 0)
                images[i] = kit::ToolkitCanvas::createPackImage(ids[i]);
            else if (kinds[i] == 1)
                images[i] = kit::ImageFactory::loadImageVariant(ids[i], 0, 0x10000);
        } catch (const std::exception&) {
        }
    }
    imagesOut = std::move(images);
    return after;
}

}  // namespace frontend
