/*
 * Turns menu descriptions held in plain structs into one block of bytes. Callers add records to a
 * MenuWriter, pass the numbers it returns to the nodes, and call build(), which serialises each
 * record on its own, derives the offsets from their sizes and then writes header and records in
 * one pass. Fields are checked as they are written, so a bad value tends to surface in build() or
 * MenuItem::bytes() and not where it was set.
 */
#include "content/Menus.h"

#include <string>
#include <type_traits>

#include "content/ByteWriter.h"

namespace content {

namespace {

// Five bytes an entry and no count in front, so callers must fix the number of entries themselves.
void writeSpec(ByteWriter& w, const ImageSpec& spec) {
    for (const ImageEntry& e : spec) {
        requireRange(e.kind, 0, 255, "image spec entry kind");
        w.s32(e.id).u8(e.kind);
    }
}

void writeTarget(ByteWriter& w, int32_t target) {
    requireRange(target, 0, 255, "byte target");
    w.u8(target);
}

// A spec one entry short or long would shift every later field by 5 bytes, so the size is checked
// before anything of the spec is written.
void requireEntries(const ImageSpec& spec, size_t n, const char* what) {
    if (spec.size() != n) throw lang::IllegalArgumentException(std::string(what) + ": an image spec of " +
                                                               std::to_string(n) + " entries");
}

// Setting countByte changes only the count; all items are still written. Without it, 128 items
// fail the check, since the count is a signed byte.
lang::Bytes listBytes(const ListRecord& r) {
    ByteWriter w;
    const int32_t count = r.countByte.value_or(int32_t(r.items.size()));
    requireRange(count, -128, 127, "item count");
    w.s8(count).s8(r.mode).s8(r.align).s8(r.style).s32(r.title);
    writeSpec(w, {r.titleImage});
    w.s8(r.titleStyle).s8(r.leftCommand);
    writeTarget(w, r.leftTarget);
    w.s8(r.rightCommand);
    writeTarget(w, r.rightTarget);
    for (const MenuItem& item : r.items) w.bytes(item.bytes());
    return w.take();
}

// One count byte, then a byte a target: three targets take 4 bytes, an empty list the single byte
// 0.
lang::Bytes jumpBytes(const JumpRecord& r) {
    ByteWriter w;
    requireRange(int64_t(r.targets.size()), 0, 255, "jump target count");
    w.u8(int32_t(r.targets.size()));
    for (int32_t t : r.targets) writeTarget(w, t);
    return w.take();
}

lang::Bytes branchBytes(const BranchRecord& r) {
    ByteWriter w;
    writeTarget(w, r.ifTrue);
    writeTarget(w, r.ifFalse);
    return w.take();
}

}  // namespace

MenuItem MenuItem::plain(int32_t text, int32_t target, ImageSpec images) {
    MenuItem m;
    m.kind = 0;
    m.text = text;
    m.images = std::move(images);
    m.target = target;
    return m;
}

// The item gets one empty picture per option, which keeps optionImages at the length bytes()
// demands.
MenuItem MenuItem::choice(int32_t text, std::vector<int32_t> options, int32_t target) {
    MenuItem m;
    m.kind = 1;
    m.text = text;
    m.images = noImages(4);
    // Must come before the move below, which leaves options without a dependable size.
    m.optionImages = noImages(int32_t(options.size()));
    m.options = std::move(options);
    m.target = target;
    return m;
}

MenuItem MenuItem::range(int32_t text, int32_t current, int32_t maximum, int32_t target) {
    MenuItem m;
    m.kind = 2;
    m.text = text;
    m.images = noImages(4);
    m.current = current;
    m.maximum = maximum;
    m.target = target;
    return m;
}

MenuItem MenuItem::twoTexts(int32_t text, int32_t secondText) {
    MenuItem m;
    m.kind = 3;
    m.text = text;
    m.secondText = secondText;
    m.images = noImages(3);
    return m;
}

MenuItem MenuItem::textOnly(int32_t text, ImageSpec images) {
    MenuItem m;
    m.kind = 4;
    m.text = text;
    m.images = std::move(images);
    return m;
}

// Kinds 0 to 4 still select their full layout in bytes() and throw there, because images is empty.
MenuItem MenuItem::other(int32_t kind) {
    MenuItem m;
    m.kind = kind;
    return m;
}

lang::Bytes MenuItem::bytes() const {
    ByteWriter w;
    requireRange(kind, -128, 127, "item kind");
    w.s8(kind);
    switch (kind) {
        case 0:
            requireEntries(images, 3, "plain item");
            w.s32(text);
            writeSpec(w, images);
            writeTarget(w, target);
            break;
        // All option ids come first, then all their image entries: two options give 1 + 4 + 20 + 1
        // + 8 + 10 + 1 = 45 bytes. The specs are matched against options.size(), even when
        // optionCountByte stores another number.
        case 1: {
            requireEntries(images, 4, "choice item");
            requireEntries(optionImages, options.size(), "choice options");
            const int32_t m = optionCountByte.value_or(int32_t(options.size()));
            requireRange(m, -128, 127, "option count");
            w.s32(text);
            writeSpec(w, images);
            w.s8(m);
            for (int32_t id : options) w.s32(id);
            writeSpec(w, optionImages);
            writeTarget(w, target);
            break;
        }
        case 2:
            requireEntries(images, 4, "range item");
            requireRange(current, 0, 255, "range value");
            requireRange(maximum, 0, 255, "range maximum");
            w.s32(text);
            writeSpec(w, images);
            w.u8(current).u8(maximum);
            writeTarget(w, target);
            break;
        // No target is stored for this kind or the next, so a target set on such an item has no
        // effect.
        case 3:
            requireEntries(images, 3, "two-text item");
            w.u8(0).s32(text).s32(secondText);
            writeSpec(w, images);
            w.u8(0).u8(0);
            break;
        case 4:
            requireEntries(images, 1, "text item");
            w.s32(text);
            writeSpec(w, images);
            break;
        default:
            break;
    }
    return w.take();
}

MenuWriter& MenuWriter::targets(std::vector<int32_t> nodes) {
    requireRange(int64_t(nodes.size()), 0, 255, "target count");
    targets_ = std::move(nodes);
    return *this;
}

// The number is an index from 0 and stays valid, as records are only ever appended.
int32_t MenuWriter::record(Record r) {
    records_.push_back(std::move(r));
    return int32_t(records_.size()) - 1;
}

// The record number is not checked until build() looks up its offset.
MenuWriter& MenuWriter::listNode(int32_t group, int32_t record) {
    lists_.push_back({group, record});
    return *this;
}

MenuWriter& MenuWriter::jumpNode(int32_t group, int32_t record) {
    jumps_.push_back({group, record});
    return *this;
}

MenuWriter& MenuWriter::branchNode(int32_t group, int32_t record) {
    branches_.push_back({group, record});
    return *this;
}

MenuWriter& MenuWriter::initialNode(int32_t node) {
    initial_ = node;
    return *this;
}

// Bodies are made first because the header holds their offsets, which depend on the sizes of all
// earlier ones.
lang::Bytes MenuWriter::build() const {
    for (const auto* nodes : {&lists_, &jumps_, &branches_})
        requireRange(int64_t(nodes->size()), 0, 255, "node count");
    std::vector<lang::Bytes> bodies;
    for (const Record& r : records_) {
        // The decay strips const and the reference from rec's type; without it no comparison would
        // match.
        bodies.push_back(std::visit(
            [](const auto& rec) {
                using T = std::decay_t<decltype(rec)>;
                if constexpr (std::is_same_v<T, ListRecord>) return listBytes(rec);
                else if constexpr (std::is_same_v<T, JumpRecord>) return jumpBytes(rec);
                else return branchBytes(rec);
            },
            r));
    }
    std::vector<int32_t> offsets;
    // Records start right after the initial node byte. With 2 targets and 3 nodes that byte is at
    // 6 + 4 + 9 = 19, so the first record is at 20; if it takes 4 bytes, the next is at 24.
    int64_t at = int64_t(initialAt()) + 1;
    for (const lang::Bytes& b : bodies) {
        offsets.push_back(int32_t(at));
        at += int64_t(b.size());
    }
    // No record is empty, so each one starts at or before the last byte, at - 1, and this one
    // check covers every offset.
    requireRange(at - 1, 0, 32767, "description length for 16-bit record offsets");

    ByteWriter w;
    w.u8(int32_t(targets_.size())).u8(0);
    for (int32_t node : targets_) {
        requireRange(node, -32768, 32767, "target map entry");
        w.s16(node);
    }
    w.u8(0).u8(int32_t(lists_.size())).u8(int32_t(jumps_.size())).u8(int32_t(branches_.size()));
    // Groups and offsets must run in the same kind order, since a node's number is only its
    // position: with two lists the first jump node is 2, and a third list makes it 3.
    for (const auto* nodes : {&lists_, &jumps_, &branches_})
        for (const Node& n : *nodes) {
            requireRange(n.group, -128, 127, "node group");
            w.s8(n.group);
        }
    // Nodes sharing a record get the same offset. A number record() never returned makes at()
    // throw.
    for (const auto* nodes : {&lists_, &jumps_, &branches_})
        for (const Node& n : *nodes) w.s16(offsets.at(size_t(n.record)));
    requireRange(initial_, 0, 255, "initial node");
    w.u8(initial_);
    for (const lang::Bytes& b : bodies) w.bytes(b);
    return w.take();
}

}  // namespace content
