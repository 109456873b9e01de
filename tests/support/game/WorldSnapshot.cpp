/*
 * Copies the play state out of static fields and pools into a WorldSnapshot, writes it back, and
 * names what differs between two copies. The field lists of the header drive the copying,
 * restoring and comparing of the world's and view's fields, so a name added there is handled in
 * all three. The pools, the entity statics and the soft keys are written out by hand, and a new
 * one needs its line in take, restore and differences alike. GameWorld::view must be set before
 * take or restore, as both dereference it.
 */
#include "WorldSnapshot.h"

#include <algorithm>

#include "game/kit/ToolkitCanvas.h"

namespace testsupport::play {

using kit::ToolkitCanvas;
using world::BubbleLink;
using world::Entity;
using world::EntityPool;
using world::GameWorld;

namespace {

// The storage behind a pointer table: its tables are permutations of the
// storage, so their lowest pointer is the storage's first record.
template <class T, size_t N>
T* storageOf(const std::array<T*, N>& table) {
    // Position in the table plays no part: entries pointing at records 2, 0, 1 still give record
    // 0.
    return *std::min_element(table.begin(), table.end());
}

// Saves the records by storage slot and the table as slot numbers. With entries pointing at slots
// 2, 0, 1, order becomes 2, 0, 1 while values stays in slot order 0, 1, 2. A slot number has to
// fit in int16_t, and M must be no smaller than N.
template <class T, size_t N, size_t M>
void takePool(const std::array<T*, N>& table, std::array<T, N>& values, std::array<int16_t, M>& order) {
    T* base = storageOf(table);
    for (size_t i = 0; i < N; ++i) {
        order[i] = int16_t(table[i] - base);
        values[i] = base[i];
    }
}

template <class T, size_t N, size_t M>
void restorePool(std::array<T*, N>& table, const std::array<T, N>& values, const std::array<int16_t, M>& order) {
    // The base has to be found before the loop: a half-rewritten table can hold one slot twice and
    // lack slot 0, which would shift the lowest pointer.
    T* base = storageOf(table);
    for (size_t i = 0; i < N; ++i) {
        // The two lines share i but not its meaning: place i of the table gets its pointer back,
        // and storage slot i its record.
        table[i] = base + order[i];
        base[i] = values[i];
    }
}

// Turns each field name into a string followed by a comma, so the names come from the same list as
// the stored fields and cannot drift from them.
#define FF_SNAPSHOT_NAME(name) #name,
const std::vector<std::string> heldNames = {FF_SNAPSHOT_WORLD_FIELDS(FF_SNAPSHOT_NAME)};
#undef FF_SNAPSHOT_NAME

// Kept by hand: a GameWorld field that is in neither this list nor the header's is not noticed by
// anything here.
const std::vector<std::string> leftOutNames = {
    // The world's companions, made once.
    "view", "mainFont", "altFont", "accentFont", "upArrowPlayer", "downArrowPlayer",
    // Built once, never changed.
    "sineTable", "sineTableBuilt",
    // The screens' texts and the level strip, built by their set-up.
    "levelStrip", "worldTexts", "featureTitles", "levelMessage", "endlessIntroLines"};

}  // namespace

// The plain integer members have no initial value, so one that is not assigned here would be
// indeterminate when restore or differences reads it.
WorldSnapshot WorldSnapshot::take() {
    WorldSnapshot s;
#define FF_SNAPSHOT_TAKE(name) s.world_.name = GameWorld::name;
    FF_SNAPSHOT_WORLD_FIELDS(FF_SNAPSHOT_TAKE)
#undef FF_SNAPSHOT_TAKE
    const world::ViewSeam& seam = *GameWorld::view;
#define FF_SNAPSHOT_TAKE(name) s.seam_.name = seam.name;
    FF_SNAPSHOT_SEAM_FIELDS(FF_SNAPSHOT_TAKE)
#undef FF_SNAPSHOT_TAKE
    if (const auto* v = dynamic_cast<const view::GameView*>(GameWorld::view)) {
        // Set only when the cast succeeds. Otherwise gameView_ was never filled, and restore and
        // differences leave it alone.
        s.hasGameView_ = true;
#define FF_SNAPSHOT_TAKE(name) s.gameView_.name = v->name;
        FF_SNAPSHOT_GAME_VIEW_FIELDS(FF_SNAPSHOT_TAKE)
#undef FF_SNAPSHOT_TAKE
    }

    // Every record of both pools is copied whatever the counts say, so the records beyond them
    // come back too.
    takePool(EntityPool::entities, s.entities_, s.entityOrder_);
    takePool(EntityPool::links, s.links_, s.linkOrder_);
    s.entityCount_ = EntityPool::entityCount;
    s.linkCount_ = EntityPool::linkCount;
    s.contactX_ = EntityPool::contactX;
    s.contactY_ = EntityPool::contactY;
    s.normalX_ = EntityPool::normalX;
    s.normalY_ = EntityPool::normalY;
    s.flowField_ = EntityPool::flowField;
    s.flowColumns_ = EntityPool::flowColumns;
    s.flowRows_ = EntityPool::flowRows;
    s.flowStrength_ = EntityPool::flowStrength;
    s.physicsB_ = EntityPool::physicsB;
    s.physicsC_ = EntityPool::physicsC;
    s.clusterFlag_ = EntityPool::clusterFlag;
    s.defaultStrength_ = Entity::defaultStrength;
    s.serialCounter_ = Entity::serialCounter;
    s.groupCounter_ = Entity::groupCounter;
    s.boxX_ = Entity::boxX;
    s.boxY_ = Entity::boxY;
    s.boxW_ = Entity::boxW;
    s.boxH_ = Entity::boxH;

    s.leftCommand_ = ToolkitCanvas::leftCommand;
    s.rightCommand_ = ToolkitCanvas::rightCommand;
    s.leftKind_ = ToolkitCanvas::leftKind;
    s.rightKind_ = ToolkitCanvas::rightKind;
    s.leftLabel_ = ToolkitCanvas::leftLabel;
    s.rightLabel_ = ToolkitCanvas::rightLabel;
    return s;
}

// Copies and never moves, so one snapshot can be restored many times. The view's fields go into
// the object GameWorld::view points at now, as the pointer itself is not part of the snapshot.
void WorldSnapshot::restore() const {
#define FF_SNAPSHOT_RESTORE(name) GameWorld::name = world_.name;
    FF_SNAPSHOT_WORLD_FIELDS(FF_SNAPSHOT_RESTORE)
#undef FF_SNAPSHOT_RESTORE
    world::ViewSeam& seam = *GameWorld::view;
#define FF_SNAPSHOT_RESTORE(name) seam.name = seam_.name;
    FF_SNAPSHOT_SEAM_FIELDS(FF_SNAPSHOT_RESTORE)
#undef FF_SNAPSHOT_RESTORE
    if (auto* v = dynamic_cast<view::GameView*>(GameWorld::view); v && hasGameView_) {
#define FF_SNAPSHOT_RESTORE(name) v->name = gameView_.name;
        // Reached only if the view was the real one at take and is so now; with another kind on
        // either side, just the seam's fields are restored.
        FF_SNAPSHOT_GAME_VIEW_FIELDS(FF_SNAPSHOT_RESTORE)
#undef FF_SNAPSHOT_RESTORE
    }

    restorePool(EntityPool::entities, entities_, entityOrder_);
    restorePool(EntityPool::links, links_, linkOrder_);
    EntityPool::entityCount = entityCount_;
    EntityPool::linkCount = linkCount_;
    EntityPool::contactX = contactX_;
    EntityPool::contactY = contactY_;
    EntityPool::normalX = normalX_;
    EntityPool::normalY = normalY_;
    EntityPool::flowField = flowField_;
    EntityPool::flowColumns = flowColumns_;
    EntityPool::flowRows = flowRows_;
    EntityPool::flowStrength = flowStrength_;
    EntityPool::physicsB = physicsB_;
    EntityPool::physicsC = physicsC_;
    EntityPool::clusterFlag = clusterFlag_;
    Entity::defaultStrength = defaultStrength_;
    Entity::serialCounter = serialCounter_;
    Entity::groupCounter = groupCounter_;
    Entity::boxX = boxX_;
    Entity::boxY = boxY_;
    Entity::boxW = boxW_;
    Entity::boxH = boxH_;

    ToolkitCanvas::leftCommand = leftCommand_;
    ToolkitCanvas::rightCommand = rightCommand_;
    ToolkitCanvas::leftKind = leftKind_;
    ToolkitCanvas::rightKind = rightKind_;
    ToolkitCanvas::leftLabel = leftLabel_;
    ToolkitCanvas::rightLabel = rightLabel_;
}

// Lists the differences in a fixed order: world, view, entities, links, pool values, soft keys.
// The seam's fields and the real view's share the prefix "view".
std::vector<std::string> WorldSnapshot::differences(const WorldSnapshot& o) const {
    std::vector<std::string> out;
#define FF_SNAPSHOT_COMPARE(name) \
    if (!(world_.name == o.world_.name)) out.push_back("world " #name);
    FF_SNAPSHOT_WORLD_FIELDS(FF_SNAPSHOT_COMPARE)
#undef FF_SNAPSHOT_COMPARE
#define FF_SNAPSHOT_COMPARE(name) \
    if (!(seam_.name == o.seam_.name)) out.push_back("view " #name);
    FF_SNAPSHOT_SEAM_FIELDS(FF_SNAPSHOT_COMPARE)
#undef FF_SNAPSHOT_COMPARE
    if (hasGameView_ != o.hasGameView_) {
        // One side's gameView_ was never filled in this case, so a single line stands for the
        // whole group and its fields are not compared.
        out.push_back("view kind");
    } else if (hasGameView_) {
#define FF_SNAPSHOT_COMPARE(name) \
    if (!(gameView_.name == o.gameView_.name)) out.push_back("view " #name);
        FF_SNAPSHOT_GAME_VIEW_FIELDS(FF_SNAPSHOT_COMPARE)
#undef FF_SNAPSHOT_COMPARE
    }
    // The number is the storage slot, not the place in the table. Two snapshots whose tables alone
    // are permuted differently report "entity order" and no single entity.
    for (size_t i = 0; i < entities_.size(); ++i)
        if (!(entities_[i] == o.entities_[i])) out.push_back("entity " + std::to_string(i));
    if (entityOrder_ != o.entityOrder_) out.push_back("entity order");
    for (size_t i = 0; i < links_.size(); ++i)
        if (!(links_[i] == o.links_[i])) out.push_back("link " + std::to_string(i));
    if (linkOrder_ != o.linkOrder_) out.push_back("link order");
    // Generic parameters let one helper compare numbers, vectors and arrays. Values passed
    // together as an array yield one line: if boxX and boxW both differ, the result is just "pool
    // entity statics".
    const auto pool = [&](const char* name, auto a, auto b) {
        if (!(a == b)) out.push_back(std::string("pool ") + name);
    };
    pool("entityCount", entityCount_, o.entityCount_);
    pool("linkCount", linkCount_, o.linkCount_);
    pool("contact", std::array{contactX_, contactY_, normalX_, normalY_},
         std::array{o.contactX_, o.contactY_, o.normalX_, o.normalY_});
    pool("flowField", flowField_, o.flowField_);
    pool("flow", std::array{flowColumns_, flowRows_, flowStrength_, physicsB_, physicsC_},
         std::array{o.flowColumns_, o.flowRows_, o.flowStrength_, o.physicsB_, o.physicsC_});
    pool("clusterFlag", clusterFlag_, o.clusterFlag_);
    pool("entity statics", std::array{defaultStrength_, serialCounter_, groupCounter_, boxX_, boxY_, boxW_, boxH_},
         std::array{o.defaultStrength_, o.serialCounter_, o.groupCounter_, o.boxX_, o.boxY_, o.boxW_, o.boxH_});
    pool("soft keys", std::array{leftCommand_, rightCommand_, leftKind_, rightKind_},
         std::array{o.leftCommand_, o.rightCommand_, o.leftKind_, o.rightKind_});
    // Separate from the commands and kinds because std::array deduces a single element type, and
    // the labels are optional strings where those are integers.
    pool("soft-key labels", std::array{leftLabel_, rightLabel_}, std::array{o.leftLabel_, o.rightLabel_});
    return out;
}

// Both functions return references to vectors filled during this file's static initialisation, so
// another file's static initialiser must not rely on them.
const std::vector<std::string>& WorldSnapshot::worldFields() { return heldNames; }
const std::vector<std::string>& WorldSnapshot::leftOutFields() { return leftOutNames; }

}  // namespace testsupport::play
