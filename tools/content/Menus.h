// The menu description writer: the target map, the nodes in their kind
// order (list screens, jump nodes, branch nodes) with their resource groups,
// and the records they point at, which nodes may share.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "lang/Lang.h"

namespace content {

// A byte target's "none".
constexpr int32_t NO_TARGET = 255;

// One entry of an image spec: a resource id (-1 none) and its kind (0 pack
// image, 1 image variant, 2 or 3 animation).
struct ImageEntry {
    int32_t id = -1;
    int32_t kind = 0;
};
using ImageSpec = std::vector<ImageEntry>;
// n entries of id -1: no picture, the bytes still written.
inline ImageSpec noImages(int32_t n) { return ImageSpec(size_t(n)); }

// One item record. Item records are numbered as the engine numbers them:
// every record counts, also those that add nothing.
struct MenuItem {
    int32_t kind = 0;
    int32_t text = -1;
    // Plain 3, choice and range 4, text 1 entries; two-text records 3.
    ImageSpec images;
    int32_t target = NO_TARGET;
    // Choice: option texts and their spec (one entry an option).
    std::vector<int32_t> options;
    ImageSpec optionImages;
    // Written in place of options.size() when set (malformed fixtures).
    std::optional<int32_t> optionCountByte;
    // Range: current value and maximum. Two-text records: the second text.
    int32_t current = 0, maximum = 0;
    int32_t secondText = -1;

    static MenuItem plain(int32_t text, int32_t target, ImageSpec images = noImages(3));
    static MenuItem choice(int32_t text, std::vector<int32_t> options, int32_t target);
    static MenuItem range(int32_t text, int32_t current, int32_t maximum, int32_t target);
    static MenuItem twoTexts(int32_t text, int32_t secondText);
    static MenuItem textOnly(int32_t text, ImageSpec images = noImages(1));
    // A record of another kind: that byte alone.
    static MenuItem other(int32_t kind);

    lang::Bytes bytes() const;
};

struct ListRecord {
    // Layout byte 1 (the list mode), layout byte 2 (the alignment), style.
    int32_t mode = 0, align = 0, style = 0;
    int32_t title = -1;
    ImageEntry titleImage;
    int32_t titleStyle = 0;
    int32_t leftCommand = -1, leftTarget = NO_TARGET;
    int32_t rightCommand = -1, rightTarget = NO_TARGET;
    std::vector<MenuItem> items;
    // Written in place of items.size() when set.
    std::optional<int32_t> countByte;
};

struct JumpRecord {
    std::vector<int32_t> targets;
};

struct BranchRecord {
    int32_t ifTrue = NO_TARGET, ifFalse = NO_TARGET;
};

class MenuWriter {
public:
    using Record = std::variant<ListRecord, JumpRecord, BranchRecord>;

    // The target map: the node of each target, -1 an action only.
    MenuWriter& targets(std::vector<int32_t> nodes);
    // A record for one or more nodes; the number to give them.
    int32_t record(Record r);
    // Nodes in their kind order, numbered as added within it: every list
    // screen before every jump node before every branch node.
    MenuWriter& listNode(int32_t group, int32_t record);
    MenuWriter& jumpNode(int32_t group, int32_t record);
    MenuWriter& branchNode(int32_t group, int32_t record);
    MenuWriter& initialNode(int32_t node);

    // The header, then the records in the order made.
    lang::Bytes build() const;
    // Where the header puts them, for fixtures that change single bytes.
    size_t countsAt() const { return 3 + 2 * targets_.size(); }
    size_t groupAt(int32_t node) const { return 6 + 2 * targets_.size() + size_t(node); }
    size_t offsetAt(int32_t node) const { return 6 + 2 * targets_.size() + nodeCount() + 2 * size_t(node); }
    size_t initialAt() const { return 6 + 2 * targets_.size() + 3 * nodeCount(); }
    size_t nodeCount() const { return lists_.size() + jumps_.size() + branches_.size(); }

private:
    struct Node {
        int32_t group, record;
    };
    std::vector<int32_t> targets_;
    std::vector<Record> records_;
    std::vector<Node> lists_, jumps_, branches_;
    int32_t initial_ = 0;
};

}  // namespace content
