/*
 * Exercises the fixed-size entity and link pools: taking slots, resolving handles, joining bubbles
 * into groups, cutting links, laying chains and the small geometry helpers. The pools and the game
 * state are static, so a test that runs several cases calls SetUp() again before each one to get
 * an empty scene. Tests build bubbles and links through the scene's helpers, call one pool
 * function, then read the counts, flags and groups it left. Where bubbles drop, the recorded view
 * calls show which effects were asked for and in what order.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "WorldScene.h"

namespace worldtest {
namespace {

using world::EntityHandle;

using WorldPools = WorldScene;

// Both pools are filled to the brim and asked once more. The extra request gives nullptr and
// leaves the count at its maximum, so callers have to check the result before they use it.
TEST_F(WorldPools, FullPoolsAnswerNone) {
    for (int i = 0; i < EntityPool::MAX_ENTITIES; ++i) ASSERT_NE(EntityPool::spawnEntity(1, 1000), nullptr) << i;
    EXPECT_EQ(EntityPool::spawnEntity(1, 1000), nullptr);
    EXPECT_EQ(EntityPool::entityCount, EntityPool::MAX_ENTITIES);

    for (int i = 0; i < EntityPool::MAX_LINKS; ++i) ASSERT_NE(EntityPool::newLink(1, 34), nullptr) << i;
    EXPECT_EQ(EntityPool::newLink(1, 34), nullptr);
    EXPECT_EQ(EntityPool::linkCount, EntityPool::MAX_LINKS);
}

// The type decides what happens to the length passed in: types 1 and 2 keep it (30 and 24), type 3
// ignores the 99 and rests at 0. Type 2 also gets stiffness 100. A new link is active at once but
// has no ends until something joins it.
TEST_F(WorldPools, NewLinkSetsItsType) {
    BubbleLink* plain = EntityPool::newLink(1, 30);
    BubbleLink* chain = EntityPool::newLink(2, 24);
    BubbleLink* other = EntityPool::newLink(3, 99);
    EXPECT_TRUE(plain->active && chain->active && other->active);
    EXPECT_EQ(plain->restLength, 30);
    EXPECT_EQ(plain->stiffness, 0);
    EXPECT_EQ(chain->restLength, 24);
    EXPECT_EQ(chain->stiffness, 100);
    EXPECT_EQ(other->restLength, 0);
    EXPECT_EQ(plain->entityA, nullptr);
}

// A handle is matched by serial as well as by slot, so an old handle cannot reach the bubble that
// later takes the same slot. A null entity gives the none handle, and none resolves to nullptr.
TEST_F(WorldPools, HandlesAnswerNoneOnceTheirSlotIsRenewedOrReused) {
    Entity& e = bubble(10, 10);
    const EntityHandle h = EntityPool::handleOf(&e);
    EXPECT_EQ(EntityPool::resolve(h), &e);
    EXPECT_TRUE(EntityPool::handleOf(nullptr).isNone());
    EXPECT_EQ(EntityPool::resolve({}), nullptr);
    EXPECT_EQ(EntityPool::resolve({500, 0}), nullptr);

    // The slot handed out again (after a removal) holds another serial.
    EntityPool::entityCount = 0;
    // With the count back at 0 the next spawn takes slot 0 again. The address is the same as
    // before, so comparing pointers could not tell the two bubbles apart.
    Entity& reused = bubble(20, 20);
    ASSERT_EQ(&reused, &e);
    EXPECT_EQ(EntityPool::resolve(h), nullptr);

    // New pools at a level start: nothing taken before resolves.
    const EntityHandle taken = EntityPool::handleOf(&reused);
    // The projectile is kept as a handle too. After initPools() slot 0 still holds the same
    // object, yet it must not pass for the old shot.
    GameWorld::projectile = taken;
    EntityPool::initPools();
    EXPECT_EQ(EntityPool::resolve(taken), nullptr);
    EXPECT_FALSE(GameWorld::isProjectile(*EntityPool::entities[0]));
    Entity& first = bubble(30, 30);
    // Spawning into slot 0 after the reset must not bring the old serial back; a handle taken now
    // does resolve.
    EXPECT_EQ(EntityPool::resolve(taken), nullptr);
    EXPECT_EQ(EntityPool::resolve(EntityPool::handleOf(&first)), &first);
}

// Joining a loose bubble to a pair must give it the pair's group whichever argument comes first.
// If the loose bubble's group won instead, a would be left behind in a group of its own.
TEST_F(WorldPools, LinkingKeepsTheClusterGroupFromEitherSide) {
    for (bool freshFirst : {true, false}) {
        SetUp();
        Entity& a = bubble(0, 0);
        Entity& b = bubble(34, 0);
        link(a, b);
        const int32_t cluster = a.group;
        ASSERT_EQ(b.group, cluster);
        Entity& fresh = bubble(68, 0);
        if (freshFirst)
            link(fresh, b);
        else
            link(b, fresh);
        EXPECT_EQ(fresh.group, cluster) << freshFirst;
        EXPECT_EQ(a.group, cluster) << freshFirst;
        // b sits in the middle, so it counts the links to a and to fresh.
        EXPECT_EQ(b.attachedLinks, 2);
        EXPECT_EQ(fresh.attachedLinks, 1);
    }
}

// The cluster hangs as top - b1 - b2 - b3. Cutting top - b1 leaves three bubbles with no anchor
// among them, so they leave play together; the anchor and the unlinked bubble stay.
TEST_F(WorldPools, RemovingTheOnlyLinkDropsTheFreeCluster) {
    freeTrackers();
    GameWorld::bubbleCount = 20;  // a full field: the last-bubbles rule stays out
    Entity& top = anchor(100, 0);
    Entity& b1 = bubble(100, 34, 1);
    Entity& b2 = bubble(100, 68, 2);
    Entity& b3 = bubble(134, 68, 3);
    BubbleLink& holder = link(top, b1);
    link(b1, b2);
    link(b2, b3);
    Entity& other = bubble(300, 300, 4);  // not linked at all

    EntityPool::removeLink(linkIndex(holder));
    EXPECT_FALSE(holder.active);
    EXPECT_TRUE(top.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_TRUE(other.hasFlags(Entity::FLAG_IN_PLAY));
    for (Entity* m : {&b1, &b2, &b3}) EXPECT_FALSE(m->hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(top.attachedLinks, 0);
    // Just the cut link is taken off the count: b1 still counts its link to b2 although both have
    // left play.
    EXPECT_EQ(b1.attachedLinks, 1);
    // One effect per dropped bubble, walking outward from the cut. The first number packs the
    // colour above the low byte: colour 1 gives (1 << 8) | 4 = 260.
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{
                              {"spawnEffects", {(1 << 8) | 4, 100, 34, 10, 1, 1}},
                              {"spawnEffects", {(2 << 8) | 4, 100, 68, 10, 1, 1}},
                              {"spawnEffects", {(3 << 8) | 4, 134, 68, 10, 1, 1}},
                          }));
    EXPECT_EQ(GameWorld::bubblesPopped, 3);
    EXPECT_TRUE(GameWorld::anyPopped);
    // One combo for the dropped group, at the last member.
    EXPECT_EQ(GameWorld::trackers[0], b1.group);
    // The first tracker holds the group at 0, the number of bubbles at 1 and the x of the last
    // member, b3, at 3. Index 5 is still free, so the drop took a single tracker.
    EXPECT_EQ(GameWorld::trackers[1], 3);
    EXPECT_EQ(GameWorld::trackers[3], 134);
    EXPECT_EQ(GameWorld::trackers[5], GameWorld::FREE_TRACKER);
}

// The chain is holder - base - hanging, cut between holder and base. Whether base and hanging stay
// depends on base alone: being fixed or being an anchor body holds them, but a stunned base
// (popState 8) holds nothing even though it is fixed.
TEST_F(WorldPools, WhatAnchorsACluster) {
    struct Case {
        const char* what;
        int32_t kind;
        bool fixed;
        int8_t popState;
        bool anchored;
    } cases[] = {
        {"fixed bubble", 1, true, 0, true},
        {"anchor body, not fixed", Entity::KIND_ANCHOR, false, 0, true},
        {"stunned bubble", 1, true, 8, false},
        {"loose bubble", 1, false, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Entity& holder = bubble(0, 0, 5);
        Entity& base = bubble(0, 34, c.kind);
        base.setFlags(Entity::FLAG_FIXED, c.fixed);
        base.popState = c.popState;
        Entity& hanging = bubble(0, 68, 2);
        BubbleLink& cut = link(holder, base);
        link(base, hanging);
        holder.setFlags(Entity::FLAG_IN_PLAY, false);  // popped: only the far side regroups
        EntityPool::removeLink(linkIndex(cut));
        EXPECT_EQ(hanging.hasFlags(Entity::FLAG_IN_PLAY), c.anchored) << c.what;
        EXPECT_EQ(base.hasFlags(Entity::FLAG_IN_PLAY), c.anchored) << c.what;
        // Only plain bubbles shatter.
        EXPECT_EQ(view.named("spawnEffects").size(), size_t(c.anchored ? 0 : c.kind == 1 ? 2 : 1)) << c.what;
    }
}

// The three bodies form a triangle. Without the side a - b, both bubbles still reach top directly,
// so the group stays as it was and no effect is spawned.
TEST_F(WorldPools, RemovingALinkInsideAClusterKeepsItWhole) {
    Entity& top = anchor(0, 0);
    Entity& a = bubble(0, 34);
    Entity& b = bubble(34, 34);
    link(top, a);
    link(top, b);
    BubbleLink& side = link(a, b);
    EntityPool::removeLink(linkIndex(side));
    EXPECT_TRUE(a.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_TRUE(b.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(a.group, top.group);
    EXPECT_EQ(b.group, top.group);
    EXPECT_TRUE(view.calls.empty());

    EntityPool::removeLink(-1);  // out of range: nothing
    EntityPool::removeLink(EntityPool::linkCount);
    BubbleLink* unjoined = EntityPool::newLink(1, 34);
    // This link was never joined, so both its ends are null. Removing it has to cope with that and
    // still mark it inactive.
    EntityPool::removeLink(linkIndex(*unjoined));
    EXPECT_FALSE(unjoined->active);
}

// The span is divided by the number of gaps: 64 pixels over 3 - 1 gaps puts nodes at 0, 32 and 64.
// The links rest at 24, twice the node radius of 12, which is less than the 32 pixels between
// nodes.
TEST_F(WorldPools, SpawnChainNodesAndLinks) {
    EntityPool::spawnChain(0, 0, 64, 0, 3);
    ASSERT_EQ(EntityPool::entityCount, 3);
    ASSERT_EQ(EntityPool::linkCount, 2);
    const int32_t xs[] = {0, 32, 64};
    for (int i = 0; i < 3; ++i) {
        const Entity& n = *EntityPool::entities[size_t(i)];
        EXPECT_EQ(px(n), xs[i]);
        EXPECT_EQ(n.radius, 12);
        EXPECT_EQ(n.kind, 0);
        EXPECT_EQ(n.mass, 1000);
        // The two end nodes are fixed and hold the chain; the middle one is free to move.
        EXPECT_EQ(n.hasFlags(Entity::FLAG_FIXED), i != 1) << i;
        EXPECT_EQ(n.group, EntityPool::entities[0]->group);
    }
    for (int i = 0; i < 2; ++i) {
        const BubbleLink& l = *EntityPool::links[size_t(i)];
        EXPECT_EQ(l.linkType, 2);
        EXPECT_EQ(l.restLength, 24);
        EXPECT_EQ(l.stiffness, 100);
        EXPECT_EQ(l.entityA, EntityPool::entities[size_t(i)]);
        EXPECT_EQ(l.entityB, EntityPool::entities[size_t(i + 1)]);
    }
}

// Counts 1 and 0 both give one fixed node without a link, and negative counts give nothing. Count
// 1 has no gap to divide the span by, so it needs its own way through.
TEST_F(WorldPools, SpawnChainDegenerateCounts) {
    struct Case {
        int32_t count, nodes, links;
    } cases[] = {{1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {-500, 0, 0}, {2, 2, 1}};
    for (const Case& c : cases) {
        SetUp();
        EntityPool::spawnChain(0, 0, 100, 50, c.count);
        EXPECT_EQ(EntityPool::entityCount, c.nodes) << c.count;
        EXPECT_EQ(EntityPool::linkCount, c.links) << c.count;
        if (c.nodes == 1) {
            EXPECT_TRUE(EntityPool::entities[0]->hasFlags(Entity::FLAG_FIXED));
        }
    }
}

// The step is cut to 1/256 pixel, so the last node can fall just short of the end point. From 88
// to 320 in 3 gaps the step is 232 * 256 / 3 = 19797, and three steps give 231.99 pixels, hence
// 319 and not 320.
TEST_F(WorldPools, SpawnChainRunsBetweenItsTwoPointsWhereverTheyAre) {
    struct Case {
        int32_t x0, y0, x1, y1, count;
        std::vector<std::pair<int32_t, int32_t>> nodes;  // pixels; steps keep 8 fractional bits
    } cases[] = {
        {256, 0, 512, 0, 2, {{256, 0}, {512, 0}}},
        {88, 248, 320, 240, 4, {{88, 248}, {165, 245}, {242, 242}, {319, 240}}},
        {256, 100, 0, 100, 3, {{256, 100}, {128, 100}, {0, 100}}},
        {40, 300, 40, 100, 3, {{40, 300}, {40, 200}, {40, 100}}},
    };
    for (const Case& c : cases) {
        SetUp();
        EntityPool::spawnChain(c.x0, c.y0, c.x1, c.y1, c.count);
        ASSERT_EQ(EntityPool::entityCount, c.count);
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            const Entity& n = *EntityPool::entities[i];
            EXPECT_EQ(std::make_pair(px(n), py(n)), c.nodes[i]) << c.x0 << "," << c.y0 << " node " << i;
        }
    }
}

// Two entity slots are left for a chain of five. It gets nodes 118 and 119 and the one link
// between them, and the last node it got is fixed as an end.
TEST_F(WorldPools, SpawnChainStopsAtTheLastEntityOrLinkItCanGet) {
    for (int i = 0; i < EntityPool::MAX_ENTITIES - 2; ++i) spawn(1, 1000);
    EntityPool::spawnChain(0, 0, 400, 0, 5);
    EXPECT_EQ(EntityPool::entityCount, EntityPool::MAX_ENTITIES);
    EXPECT_EQ(EntityPool::linkCount, 1);
    EXPECT_TRUE(EntityPool::entities[118]->hasFlags(Entity::FLAG_FIXED));
    EXPECT_TRUE(EntityPool::entities[119]->hasFlags(Entity::FLAG_FIXED));
    EntityPool::spawnChain(0, 0, 400, 0, 5);  // no entity left at all
    EXPECT_EQ(EntityPool::linkCount, 1);

    SetUp();
    for (int i = 0; i < EntityPool::MAX_LINKS - 1; ++i) EntityPool::newLink(1, 34);
    // With one link left but plenty of entities, the four nodes are still spawned. The first pair
    // gets the link and node 2 stays unlinked.
    EntityPool::spawnChain(0, 0, 300, 0, 4);
    EXPECT_EQ(EntityPool::entityCount, 4);
    EXPECT_EQ(EntityPool::linkCount, EntityPool::MAX_LINKS);
    EXPECT_EQ(EntityPool::entities[0]->attachedLinks, 1);
    EXPECT_EQ(EntityPool::entities[2]->attachedLinks, 0);
}

TEST_F(WorldPools, ContactPointAndRadius) {
    EntityPool::contactPoint(10, 0, 0, 0, 5);
    EXPECT_EQ(EntityPool::normalX, 256);
    EXPECT_EQ(EntityPool::normalY, 0);
    EXPECT_EQ(EntityPool::contactX, 5 << 16);
    EXPECT_EQ(EntityPool::contactY, 0);

    EntityPool::contactPoint(0, 0, 40, 30, 10);  // length estimate 40 + (53 * 30 >> 7) = 52
    EXPECT_EQ(EntityPool::normalX, (-40 << 8) / 52);
    EXPECT_EQ(EntityPool::normalY, (-30 << 8) / 52);
    // Traced: -10240 / 52 = -196, then (-196 * 10) >> 8 = -8 because the shift rounds down, so the
    // contact is at x = 40 - 8 = 32.
    EXPECT_EQ(EntityPool::contactX, (40 + ((((-40 << 8) / 52) * 10) >> 8)) << 16);

    // A centre exactly on the corner: no division by zero, the contact is
    // the corner.
    EntityPool::contactPoint(7, 9, 7, 9, 17);
    EXPECT_EQ(EntityPool::normalX, 0);
    EXPECT_EQ(EntityPool::normalY, 0);
    EXPECT_EQ(EntityPool::contactX, 7 << 16);
    EXPECT_EQ(EntityPool::contactY, 9 << 16);

    EXPECT_TRUE(EntityPool::withinRadius(3, 4, 6, 0, 0));
    EXPECT_FALSE(EntityPool::withinRadius(3, 4, 5, 0, 0));  // on the circle is outside
    EXPECT_FALSE(EntityPool::withinRadius(-4, -3, 5, 0, 0));
}

// The force is the direction scaled by flowStrength, here 150 * 100 / 100 = 150, then multiplied
// up to 450000 toward the painted shot. Other colours, bubbles that are painted themselves and the
// shot get none.
TEST_F(WorldPools, AttractSameColourPullsItsKindTowardTheShot) {
    EntityPool::flowStrength = 150;
    Entity& painted = bubble(100, 100, 3);
    painted.setFlags(Entity::FLAG_ATTRACTS, true);
    Entity& same = bubble(0, 100, 3);
    same.forceY = 999;  // replaced, not added to
    Entity& otherKind = bubble(0, 100, 4);
    Entity& alsoPainted = bubble(0, 100, 3);
    alsoPainted.setFlags(Entity::FLAG_ATTRACTS, true);
    Entity& onTop = bubble(100, 100, 3);

    EntityPool::attractSameColour(painted);
    EXPECT_EQ(same.forceX, (150 * 100 / 100) * 3 * 1000);
    EXPECT_EQ(same.forceY, 0);
    EXPECT_EQ(otherKind.forceX, 0);
    EXPECT_EQ(alsoPainted.forceX, 0);
    EXPECT_EQ(painted.forceX, 0);
    EXPECT_EQ(onTop.forceX, 0);  // zero distance divides by 1
}

}  // namespace
}  // namespace worldtest
