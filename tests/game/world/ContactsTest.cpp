// Contact responses: circle pairs, circles against rectangles (edges,
// corners, obstacles, the wall pop) and arenas, and the pair filter.
#include <gtest/gtest.h>

#include "WorldScene.h"

namespace worldtest {
namespace {

// Places bodies at exact pixel positions, runs one collision call and compares the resulting
// position, velocity and contact data with numbers worked out by hand. Most tests walk a table of
// cases and call SetUp again for each one, so that bodies, mode settings and recorded view calls
// do not carry over. Positions and velocities are 16.16 fixed point, normals are in 1/256, and
// velocity is read back as position minus previous position. The last test asks the pair filter
// directly, without any contact geometry.
constexpr int32_t PX = 65536;  // one pixel in 16.16

class WorldContacts : public WorldScene {
protected:
    // A fixed rectangle with its top-left corner at pixel (x, y).
    static Entity& wall(int32_t x, int32_t y, int32_t w, int32_t h, int32_t strength = 256) {
        Entity& e = spawn(Entity::TYPE_RECTANGLE, 10);
        e.setPosition(x, y);
        // A rectangle keeps its width in the radius field; only the height has a field of its own.
        e.radius = w;
        e.height = h;
        // For a wall, strength is the share of speed returned, in 1/256: 256 returns all of it and
        // 128 half.
        e.strength = strength;
        return e;
    }
    static Entity& arena(int32_t x, int32_t y, int32_t radius) {
        Entity& e = spawn(Entity::TYPE_ARENA, 1000);
        // Unlike a rectangle, an arena is placed by its centre.
        e.setPosition(x, y);
        e.radius = radius;
        e.kind = Entity::KIND_LEVEL_OBJECT;
        // Fixed, so a push moves only the circle and the arena stays where it was put.
        e.setFlags(Entity::FLAG_FIXED, true);
        return e;
    }
};

TEST_F(WorldContacts, CircleAgainstRectangleEdgesAndCorners) {
    // A wall [100, 220) x [100, 130); a resting bubble of radius 17 moving
    // 2 px a step toward it, strength 128 (half restitution).
    struct Case {
        const char* what;
        // Positions and contacts are in whole pixels and are scaled by PX where they are used,
        // while the velocities are already in 16.16.
        int32_t cx, cy, vx, vy;
        bool touches;
        int32_t contactX, contactY, normalX, normalY;
    } cases[] = {
        {"above the top edge", 150, 90, 0, 2 * PX, true, 150, 83, 0, -256},
        {"just out of reach above", 150, 82, 0, 2 * PX, false, 0, 0, 0, 0},
        {"below the bottom edge", 150, 140, 0, -2 * PX, true, 150, 147, 0, 256},
        {"left of the left edge", 90, 115, 2 * PX, 0, true, 83, 115, -256, 0},
        {"right of the right edge", 230, 115, -2 * PX, 0, true, 237, 115, 256, 0},
        // (88, 88) to the corner (100, 100): d = 12 + (53 * 12 >> 7) = 16,
        // normal (-192, -192), contact 100 + (-192 * 17 >> 8) = 87.
        {"near the top-left corner", 88, 88, PX, PX, true, 87, 87, -192, -192},
        {"off the corner", 86, 86, PX, PX, false, 0, 0, 0, 0},
    };
    // The edge cases turn on the radius of 17: a centre at y = 90 is 10 px from the top edge and
    // touches, one at 82 is 18 px away and does not. For the corner miss at (86, 86), d = 14 + (53
    // * 14 >> 7) = 19, which is beyond 17.
    for (const Case& c : cases) {
        SetUp();
        Entity& w = wall(100, 100, 120, 30, 128);
        Entity& b = bubble(c.cx, c.cy);
        b.setVelocity(c.vx, c.vy);
        EXPECT_EQ(Entity::collide(b, w), c.touches) << c.what;
        // Without a touch there is no contact data to compare, only the position, which must not
        // have moved.
        if (!c.touches) {
            EXPECT_EQ(b.x, c.cx * PX) << c.what;
            continue;
        }
        EXPECT_EQ((std::array{EntityPool::contactX, EntityPool::contactY, EntityPool::normalX, EntityPool::normalY}),
                  (std::array{c.contactX * PX, c.contactY * PX, c.normalX, c.normalY}))
            << c.what;
        // The bubble's centre is put on the contact point itself, one radius off the surface: 100
        // - 17 = 83 for the top edge.
        EXPECT_EQ(b.x, c.contactX * PX) << c.what;
        EXPECT_EQ(b.y, c.contactY * PX) << c.what;
    }
}

// Strength scales the bounce only for a resting bubble on a plain wall: 2 px * 128 / 256 gives 1
// px a step upwards. A flying bubble and an obstacle both return the full 2 px, the obstacle even
// with strength 0.
TEST_F(WorldContacts, RestitutionOfWallsAndObstacles) {
    // Falling at 2 px a step onto the top of a wall.
    struct Case {
        const char* what;
        bool flying;
        int32_t wallKind, strength;
        int32_t expectVy;
    } cases[] = {
        {"a resting bubble off a half wall", false, 0, 128, -PX},
        {"the shot off a half wall: free flight bounces fully", true, 0, 128, -2 * PX},
        {"a resting bubble off an obstacle", false, Entity::KIND_LEVEL_OBJECT, 0, -2 * PX},
    };
    for (const Case& c : cases) {
        SetUp();
        Entity& w = wall(100, 100, 120, 30, c.strength);
        w.kind = int8_t(c.wallKind);
        Entity& b = bubble(150, 90);
        b.setFlags(Entity::FLAG_FLYING, c.flying);
        b.setVelocity(0, 2 * PX);
        ASSERT_TRUE(Entity::collide(b, w)) << c.what;
        // The centre at 90 is moved to 83, only 7 px, so the flying bubble too stays below the
        // depth at which a wall pops a shot.
        EXPECT_TRUE(b.hasFlags(Entity::FLAG_IN_PLAY)) << c.what;
        // The bounce shows up as the difference to prevY, so the collision has to rewrite the
        // previous position along with the current one.
        EXPECT_EQ(b.y - b.prevY, c.expectVy) << c.what;
    }
}

TEST_F(WorldContacts, AnObstacleTakesABubbleFromBelowOntoItsTop) {
    Entity& w = wall(100, 100, 120, 30);
    w.kind = Entity::KIND_LEVEL_OBJECT;
    Entity& b = bubble(150, 140);
    b.x += PX / 2;  // the side position keeps its fraction
    b.setVelocity(0, -PX);
    ASSERT_TRUE(Entity::collide(b, w));
    // The bubble came from below, yet it ends above the top edge with the normal pointing up. A
    // plain wall would have put it at 147 with normal +256, as the edge test shows.
    EXPECT_EQ(b.y, (100 - 17) * PX);
    EXPECT_EQ(b.x, 150 * PX + PX / 2);
    EXPECT_EQ(EntityPool::normalY, -256);
}

// A shot pops when it is at least 16 px deep while flyCooldown is still above 0; otherwise it
// bounces. The cases sit on both sides of each limit: 16 against 15 px, and 1 against 0 steps.
TEST_F(WorldContacts, TheWallPop) {
    // A shot whose centre is past the top edge: the contact point lies
    // depth pixels from it.
    struct Case {
        const char* what;
        int32_t depth;
        int8_t flyCooldown;
        bool pops;
    } cases[] = {
        {"16 px deep within five steps of flight", 16, 5, true},
        {"16 px deep on the last counted step", 16, 1, true},
        {"15 px deep bounces", 15, 5, false},
        {"deep, but the flight is long over", 16, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Entity& w = wall(100, 100, 120, 30, 128);
        // With depth 16 the centre is at y = 99 and the contact point at 83, so the two are
        // exactly 16 px apart.
        Entity& s = shot(150, 100 - 17 + c.depth, 3);
        s.flyCooldown = c.flyCooldown;
        s.setVelocity(0, 3 * PX);
        // The collision reports a touch in both outcomes; whether the shot survived must be read
        // from its flags.
        ASSERT_TRUE(Entity::collide(s, w)) << c.what;
        EXPECT_EQ(s.hasFlags(Entity::FLAG_IN_PLAY), !c.pops) << c.what;
        if (c.pops) {
            EXPECT_EQ(s.popState, Entity::POP_GONE) << c.what;
            // Exactly one event is expected, carrying the shot's position in 16.16.
            EXPECT_EQ(view.named("playGameEvent"), (std::vector<ViewCall>{{"playGameEvent", {3, s.x, s.y, 3, 3, 0}}}))
                << c.what;
        } else {
            EXPECT_EQ(s.y, 83 * PX) << c.what;
            // The wall has strength 128, but a flying shot ignores it and keeps its full 3 px a
            // step.
            EXPECT_EQ(s.y - s.prevY, -3 * PX) << c.what;
            // A bounce makes no view call of any kind.
            EXPECT_TRUE(view.calls.empty()) << c.what;
        }
    }
}

// The term m adds up what drives the push: the two strengths give 2 + 2 = 4, and flight adds a
// contact term to each side. An obstacle in level mode 0 brings it down to 2.
TEST_F(WorldContacts, CirclesArePushedApartByStrengthAndTerms) {
    // a at (100, 100), b at (130, 100), both radius 17 and strength 2:
    // f = (1156 << 8) / (1156 + 900) = 143, px = -30 * 143 = -4290.
    // The push of a term m is ((-4290 * m) >> 7) << 7.
    const auto pushOf = [](int32_t m) { return ((-4290 * m) >> 7) << 7; };
    // The shift down and up again clears the low seven bits and rounds towards minus infinity. For
    // m = 4: -17160 >> 7 = -135, and -135 << 7 = -17280, about a quarter of a pixel.
    struct Case {
        const char* what;
        bool aFlies;
        int32_t levelMode, bKind;
        int32_t pushA, pushB;
    } cases[] = {
        {"two resting bubbles: the strengths", false, 0, 1, pushOf(4), pushOf(4)},
        {"an obstacle in level mode 0: a push of 2", false, 0, Entity::KIND_LEVEL_OBJECT, pushOf(2), pushOf(2)},
        {"an obstacle in another mode", false, 3, Entity::KIND_LEVEL_OBJECT, pushOf(4), pushOf(4)},
        // a flies and b has no links: a takes L (7), b takes K (12).
        {"a flying shot", true, 0, 1, pushOf(4 + 7), pushOf(4 + 12)},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::levelMode = c.levelMode;
        // K and L have different values so that giving them to the wrong circles would show in the
        // result.
        GameWorld::contactTermK = 12;
        GameWorld::contactTermL = 7;
        Entity& a = bubble(100, 100, 2);
        Entity& b = bubble(130, 100, c.bKind);
        a.strength = b.strength = 2;
        a.setFlags(Entity::FLAG_FLYING, c.aFlies);
        ASSERT_TRUE(Entity::collideCircles(a, b, false)) << c.what;
        EXPECT_EQ(a.x, 100 * PX + c.pushA) << c.what;
        // The push is negative, so adding it moves a to the left and subtracting it moves b to the
        // right.
        EXPECT_EQ(b.x, 130 * PX - c.pushB) << c.what;
        // The centres are level, so nothing may be pushed along y.
        EXPECT_EQ(a.y, 100 * PX) << c.what;
    }

    // Apart, or fixed: no push.
    SetUp();
    Entity& a = bubble(100, 100);
    // The distance of 34 equals the sum of the radii, 17 + 17: circles that just touch do not
    // count as colliding.
    Entity& far = bubble(134, 100);
    EXPECT_FALSE(Entity::collideCircles(a, far, false));
    Entity& pinned = bubble(120, 100);
    pinned.setFlags(Entity::FLAG_FIXED, true);
    a.strength = pinned.strength = 2;
    // A fixed partner still counts as a contact, but only the free circle moves.
    EXPECT_TRUE(Entity::collideCircles(a, pinned, false));
    EXPECT_EQ(pinned.x, 120 * PX);
    EXPECT_LT(a.x, 100 * PX);
}

TEST_F(WorldContacts, AnArenaHoldsCirclesInside) {
    // Arena radius 100 at (200, 200), strength 10; a circle of radius 17
    // and strength 10 at distance 90: R = -83, D = 8100,
    // f = (6889 << 8) / 14989 = 117, k = 2340, push = ((90 * 2340) >> 7) << 7.
    Entity& ring = arena(200, 200, 100);
    // The factor k is f times the sum of both strengths, 117 * (10 + 10) = 2340, so changing
    // either strength changes the expected push.
    ring.strength = 10;
    Entity& b = bubble(290, 200);
    b.strength = 10;
    ASSERT_TRUE(Entity::collide(b, ring));
    // The circle may reach 100 - 17 = 83 px from the centre and stands at 90. The push is 210560,
    // about 3.2 px inwards, so a single call eases it back rather than setting it on the limit.
    EXPECT_EQ(b.x, 290 * PX - ((90 * 2340) >> 7 << 7));
    EXPECT_EQ(ring.x, 200 * PX);

    // At distance 50 the circle's far side reaches 67 px, well within the radius of 100, so there
    // is no contact.
    Entity& inside = bubble(250, 200);
    EXPECT_FALSE(Entity::collide(inside, ring));
    EXPECT_EQ(inside.x, 250 * PX);
    Entity& outside = bubble(400, 200);  // the bounding squares do not meet
    EXPECT_FALSE(Entity::collide(outside, ring));
}

TEST_F(WorldContacts, InLevelMode8TheArenaIsSolidForTheShot) {
    GameWorld::levelMode = 8;
    Entity& ring = arena(200, 200, 40);
    ring.strength = 4;
    Entity& s = shot(200, 150, 1);  // 50 px away, radii 40 + 17
    // Saved before the call, because the collision moves the shot.
    const int32_t before = s.y;
    ASSERT_TRUE(Entity::collide(s, ring));
    // The shot is above the centre, so a smaller y means away from the arena; holding it in would
    // have increased y.
    EXPECT_LT(s.y, before);  // pushed out, not held in
    EXPECT_TRUE(view.named("flashAllBubbles").empty());

    // With the special rule off the shot does not meet the arena at all.
    SetUp();
    // The mode is set again after the new set-up, so the rule switch is the only difference from
    // the first half.
    GameWorld::levelMode = 8;
    GameWorld::modeRuleOff = true;
    Entity& ring2 = arena(200, 200, 40);
    Entity& s2 = shot(200, 150, 1);
    EXPECT_FALSE(Entity::collide(s2, ring2));
}

// The filter decides from type, kind, flags, link count and level state. Every circle stands at
// the origin and the other shapes are not placed at all, so distance plays no part in the expected
// answers.
TEST_F(WorldContacts, CanCollide) {
    enum Shape { CIRCLE, FLYING, FIXED, LINKED, RECT, ARENA, OBSTACLE_RECT, GHOST_WALL, NODE_LINKED };
    const auto make = [&](Shape s) -> Entity& {
        switch (s) {
            case FLYING: {
                Entity& e = bubble(0, 0);
                e.setFlags(Entity::FLAG_FLYING, true);
                return e;
            }
            case FIXED: return anchor(0, 0);
            case LINKED: {
                Entity& e = bubble(0, 0);
                // Only the link count is set and no link is created; for this test the count alone
                // makes a circle linked.
                e.attachedLinks = 1;
                return e;
            }
            case NODE_LINKED: {
                Entity& e = bubble(0, 0, Entity::KIND_NODE);
                e.attachedLinks = 1;
                return e;
            }
            case RECT: return spawn(Entity::TYPE_RECTANGLE, 10);
            case ARENA: return spawn(Entity::TYPE_ARENA, 1000);
            case OBSTACLE_RECT: {
                Entity& e = spawn(Entity::TYPE_RECTANGLE, 10);
                e.kind = Entity::KIND_LEVEL_OBJECT;
                return e;
            }
            case GHOST_WALL: {
                Entity& e = spawn(Entity::TYPE_RECTANGLE, 10);
                // This lets only the shot through: a resting circle still collides with the same
                // wall.
                e.blocksShots = false;
                return e;
            }
            // CIRCLE has no case of its own and ends up here as a plain resting bubble.
            default: return bubble(0, 0);
        }
    };
    struct Case {
        const char* what;
        // The order of a and b matters. A linked node given first does not collide with a linked
        // bubble, but the same pair the other way round does.
        Shape a, b;
        int32_t levelKind, levelMode;
        bool ruleOff;
        int32_t phase;
        bool expected;
    } cases[] = {
        {"two resting circles", CIRCLE, CIRCLE, 0, 0, false, 0, true},
        {"two resting circles in level kind 2", CIRCLE, CIRCLE, 2, 0, false, 0, false},
        {"the shot and a circle in level kind 2", FLYING, CIRCLE, 2, 0, false, 0, true},
        {"both anchored", FIXED, FIXED, 0, 0, false, 0, false},
        {"a rectangle is fixed itself", FIXED, RECT, 0, 0, false, 0, false},
        {"both flying", FLYING, FLYING, 0, 0, false, 0, false},
        {"the shot and a wall that lets shots pass", FLYING, GHOST_WALL, 0, 0, false, 0, false},
        {"a resting circle and that wall", CIRCLE, GHOST_WALL, 0, 0, false, 0, true},
        {"two rectangles", RECT, RECT, 0, 0, false, 0, false},
        {"a circle and a rectangle", CIRCLE, RECT, 0, 0, false, 0, true},
        {"the shot and an arena", FLYING, ARENA, 0, 0, false, 0, false},
        {"the shot and an arena in mode 8", FLYING, ARENA, 0, 8, false, 0, true},
        {"the shot and an arena in mode 8, rule off", FLYING, ARENA, 0, 8, true, 0, false},
        {"mode 12, phase 0: no arena contact", CIRCLE, ARENA, 0, 12, false, 0, false},
        {"mode 12, phase 1", CIRCLE, ARENA, 0, 12, false, 1, true},
        {"mode 12, phase 1, a linked circle", LINKED, ARENA, 0, 12, false, 1, false},
        {"linked to linked", LINKED, LINKED, 0, 0, false, 0, true},
        {"a linked node to a linked bubble", NODE_LINKED, LINKED, 0, 0, false, 0, false},
        {"a linked bubble to a linked node", LINKED, NODE_LINKED, 0, 0, false, 0, true},
        {"the shot and an obstacle rectangle", FLYING, OBSTACLE_RECT, 0, 0, false, 0, false},
        {"a resting circle and an obstacle rectangle", CIRCLE, OBSTACLE_RECT, 0, 0, false, 0, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // The level state is applied after the set-up and before the query, since the same two
        // shapes can get different answers: the shot meets an arena in mode 8 but not in mode 0.
        GameWorld::levelKind = c.levelKind;
        GameWorld::levelMode = c.levelMode;
        GameWorld::modeRuleOff = c.ruleOff;
        GameWorld::specialPhase = int8_t(c.phase);
        Entity& a = make(c.a);
        Entity& b = make(c.b);
        EXPECT_EQ(GameWorld::canCollide(a, b), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace worldtest
