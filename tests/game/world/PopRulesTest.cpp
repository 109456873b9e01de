// What a contact means: popping and the chain reaction, growth, sticking
// and landing, the chameleon, stunned clusters, the teleporter, sinks and
// the special levels' targets.
#include <gtest/gtest.h>

#include "WorldScene.h"

namespace worldtest {
namespace {

using world::EntityHandle;

// One pixel in 16.16 fixed point, the unit of x, y and velocities. Radii, heights and the
// positions passed to the scene's helpers are whole pixels.
constexpr int32_t PX = 65536;
// Plain colours are entity kinds. The same numbers index colourCounts and form the upper part of
// an effect's first argument.
constexpr int32_t RED = 1, BLUE = 2, GREEN = 3;

// Scene for the contact rules: a reach of 51 pixels for two full bubbles, a distant goal and free
// trackers. Most tests place a flying shot against one target and check three things: the returned
// answer (true means the pair is pushed apart), the states left on both, and the recorded view
// calls.
class WorldPopRules : public WorldScene {
protected:
    // Tests also call this between their cases, so each case starts from these values again.
    // Anything a case needs changed must be set after the call.
    void SetUp() override {
        WorldScene::SetUp();
        // popReachTable[0]: 52 * 127 / 100 + 127; two full radii reach
        // ((17 + 17) * 193) >> 7 = 51 pixels.
        GameWorld::popReach = 193;
        // Far from the goal: the last-bubbles recolouring stays out of the way.
        GameWorld::popGoal = 1000;
        // With the trackers free, the first combo of a test is found at trackers[0].
        freeTrackers();
    }
    // A rectangle keeps its width in radius, the field that is the radius of a circle.
    static Entity& rect(int32_t x, int32_t y, int32_t w, int32_t h) {
        Entity& e = spawn(Entity::TYPE_RECTANGLE, 10);
        e.setPosition(x, y);
        e.radius = w;
        e.height = h;
        return e;
    }
    // Gives the arguments of the recorded playGameEvent calls in call order: the event number, x
    // and y, then the kind or power-up. The positions in play are raw 16.16 values, so
    // expectations use b1.x and not 100.
    std::vector<std::vector<int32_t>> events() const {
        std::vector<std::vector<int32_t>> out;
        for (const ViewCall& c : view.named("playGameEvent")) out.push_back(c.args);
        return out;
    }
};

// The shot pops at once and marks b1 in the same call. From there the burst travels one bubble per
// ended countdown, b1 to b2 to b3, and each bubble gets a depth one higher than the one that
// caught it: 2, 3, 4.
TEST_F(WorldPopRules, ABigSameColourHitPopsAndSpreadsWithChainDepths) {
    Entity& b1 = bubble(100, 100, RED);
    Entity& b2 = bubble(100, 134, RED);
    Entity& b3 = bubble(100, 168, RED);
    Entity& blue = bubble(134, 100, BLUE);
    Entity& s = shot(100, 70, RED);

    EXPECT_FALSE(Entity::collideCircles(s, b1, false));  // popped: no push
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_FLYING));
    EXPECT_EQ(s.popState, Entity::POP_GONE);
    // Only b1 is within 51 px of the shot; b2 is 64 away.
    EXPECT_EQ(events(), (std::vector<std::vector<int32_t>>{{3, b1.x, b1.y, RED, 17, 1}}));
    EXPECT_EQ(b1.popState, Entity::POP_BURSTING);
    // b1 stays in play while this countdown runs, which is what delays the next link of the chain
    // reaction.
    EXPECT_EQ(b1.popCountdown, 9);
    EXPECT_EQ(b1.chainDepth, 2);
    // The shot's group is handed on to what it pops. The tracker below is keyed by that group, so
    // the whole chain counts as one combo.
    EXPECT_EQ(b1.group, s.group);
    EXPECT_EQ(b2.popState, 0);

    // Each burst's countdown ends in turn (the field survey's work).
    view.calls.clear();
    // The order matters: ending b1's countdown is what sets b2 bursting, and ending b2's does the
    // same for b3. Each neighbour is 34 pixels away, inside the reach of 51.
    GameWorld::finishPopTimer(b1);
    GameWorld::finishPopTimer(b2);
    EXPECT_EQ(events(), (std::vector<std::vector<int32_t>>{{3, b2.x, b2.y, RED, 17, 1}, {3, b3.x, b3.y, RED, 17, 1}}));
    EXPECT_EQ(b2.chainDepth, 3);
    EXPECT_EQ(b3.chainDepth, 4);
    EXPECT_FALSE(b1.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(b1.popState, Entity::POP_GONE);
    // Blue is also 34 pixels from b1 and so within reach; its colour alone keeps it out.
    EXPECT_EQ(blue.popState, 0);
    EXPECT_TRUE(blue.hasFlags(Entity::FLAG_IN_PLAY));

    EXPECT_EQ(GameWorld::bubblesPopped, 3);
    // One tracker collects the chain: three bubbles, placed at b3 (100, 168), the last one caught,
    // whose own countdown has not ended yet.
    EXPECT_EQ(GameWorld::trackers[0], s.group);
    EXPECT_EQ(GameWorld::trackers[1], 3);
    EXPECT_EQ((std::array{GameWorld::trackers[3], GameWorld::trackers[4]}), (std::array{100, 168}));
    EXPECT_EQ(view.impactTimer, 600);
}

// The multicolour bubble matches on both sides. A blue shot pops it, and it then catches a green
// neighbour that would not have matched the shot. Its own event is number 5, not the 3 of a plain
// bubble.
TEST_F(WorldPopRules, MulticolourMatchesAnyColour) {
    Entity& multi = bubble(100, 100, Entity::KIND_MULTICOLOUR);
    Entity& green = bubble(134, 100, GREEN);
    Entity& s = shot(100, 70, BLUE);
    EXPECT_FALSE(Entity::collideCircles(s, multi, false));
    EXPECT_EQ(events(), (std::vector<std::vector<int32_t>>{{5, multi.x, multi.y, 8, 17, 0}}));
    view.calls.clear();
    GameWorld::finishPopTimer(multi);
    EXPECT_EQ(events(), (std::vector<std::vector<int32_t>>{{3, green.x, green.y, GREEN, 17, 1}}));
}

// The shot is used up to feed a bubble smaller than full size, so nothing counts as popped. The
// radius goes from 12 to 17, which is 5 pixels over 25 steps.
TEST_F(WorldPopRules, ASmallSameColourBubbleGrowsOver25Steps) {
    Entity& small = bubble(100, 100, RED);
    small.radius = 12;
    Entity& neighbour = bubble(129, 100, BLUE);
    BubbleLink& l = link(small, neighbour);  // rest length 12 + 17
    // The centres are 25 pixels apart and the radii sum to 12 + 17 = 29, so the two touch.
    Entity& s = shot(100, 75, RED);

    EXPECT_FALSE(Entity::collideCircles(s, small, false));
    EXPECT_EQ(events(), (std::vector<std::vector<int32_t>>{{9, small.x, small.y, RED, 0, 0}}));
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_EQ(GameWorld::bubblesPopped, 0);
    EXPECT_EQ(small.popState, Entity::POP_GROWING);

    for (int i = 0; i < 25; ++i) Entity::step(small);
    EXPECT_EQ(small.radius, 17);
    EXPECT_EQ(small.popState, Entity::POP_GROWING);
    // Full size is reached on step 25, but the state is cleared on step 26. By then the link rests
    // at 17 + 17 = 34 where it began at 29, so the neighbour is no longer held too close.
    Entity::step(small);
    EXPECT_EQ(small.popState, 0);
    EXPECT_EQ(l.restLength, 34);

    SetUp();
    Entity& stunned = bubble(100, 100, RED);
    stunned.radius = 12;
    stunned.popState = Entity::POP_STUNNED;
    stunned.setFlags(Entity::FLAG_FIXED, true);
    Entity& s2 = shot(100, 75, RED);
    // The stunned-field rule comes first: a stunned small bubble that is hit
    // pops with the field instead of growing.
    EXPECT_FALSE(Entity::collideCircles(s2, stunned, false));
    EXPECT_EQ(stunned.popState, Entity::POP_GONE);
}

// A shot of another colour is pushed off yet keeps flying for a while in the landing state. With
// popPull at 4 it still flies after three steps and comes down on the fourth. What it becomes
// depends on the spawners: POP_LANDED with one of type 4 or 5, otherwise an ordinary bubble.
TEST_F(WorldPopRules, AMismatchSticksIsPulledOnAndLands) {
    struct Case {
        const char* what;
        bool type4, type5;
        int32_t landsIn;
    } cases[] = {
        {"no spawner", false, false, 0},
        {"a spawner of record type 4", true, false, Entity::POP_LANDED},
        {"a spawner of record type 5", false, true, Entity::POP_LANDED},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::popPull = 4;
        GameWorld::hasType4Spawner = c.type4;
        GameWorld::hasType5Spawner = c.type5;
        Entity& blue = bubble(100, 100, BLUE);
        Entity& s = shot(100, 70, RED);
        EXPECT_TRUE(Entity::collideCircles(s, blue, false)) << c.what;  // pushed apart
        EXPECT_EQ(s.popState, Entity::POP_LANDING) << c.what;
        EXPECT_EQ(s.sparkTimer, 56) << c.what;
        for (int i = 0; i < 3; ++i) Entity::step(s);
        EXPECT_TRUE(s.hasFlags(Entity::FLAG_FLYING)) << c.what;
        Entity::step(s);
        EXPECT_FALSE(s.hasFlags(Entity::FLAG_FLYING)) << c.what;
        EXPECT_TRUE(s.hasFlags(Entity::FLAG_IN_PLAY)) << c.what;
        EXPECT_EQ(s.popState, c.landsIn) << c.what;
        EXPECT_EQ(blue.popState, 0) << c.what;
    }
}

// Linking needs a bubble in POP_LANDED that has no link yet, a spawner of type 4 or 5, and a
// partner that is not a chain node. On a special level the partner must already belong to a
// cluster, or two loose bubbles would start one of their own.
TEST_F(WorldPopRules, ALandedBubbleLinksToWhatItTouches) {
    struct Case {
        const char* what;
        bool spawner, special, landedHasLink, otherLinked;
        int32_t otherKind;
        bool links;
    } cases[] = {
        {"a plain bubble", true, false, false, false, RED, true},
        {"an anchor", true, false, false, false, Entity::KIND_ANCHOR, true},
        {"a power-up bubble", true, false, false, false, Entity::KIND_POWER_UP, true},
        {"a chain node", true, false, false, false, Entity::KIND_NODE, false},
        {"no spawner of type 4 or 5", false, false, false, false, RED, false},
        {"already linked", true, false, true, false, RED, false},
        {"special level, other not in a cluster", true, true, false, false, RED, false},
        {"special level, other in a cluster", true, true, false, true, RED, true},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::hasType5Spawner = c.spawner;
        GameWorld::levelMode = c.special ? 11 : 0;
        Entity& other = bubble(100, 100, c.otherKind);
        Entity& landed = bubble(100, 130, BLUE);
        landed.popState = Entity::POP_LANDED;
        // Setting the count by hand is enough to look linked; no real link is made, so the pool
        // count below is not affected.
        if (c.landedHasLink) landed.attachedLinks = 1;
        if (c.otherLinked) link(other, bubble(100, 60, RED));
        // Counted after the optional link above, so the comparison sees just what popRules adds.
        // The same number is then the index of the new link.
        const int32_t links = EntityPool::linkCount;
        // The answer is true in each row: the pair is pushed apart whether or not it gets linked.
        EXPECT_TRUE(GameWorld::popRules(other, landed)) << c.what;
        EXPECT_EQ(EntityPool::linkCount, links + (c.links ? 1 : 0)) << c.what;
        if (!c.links) continue;
        const BubbleLink& l = *EntityPool::links[size_t(links)];
        // The link rests 3 pixels beyond touching, 17 + 17 + 3 = 37.
        EXPECT_EQ(l.restLength, 17 + 17 + 3) << c.what;
        EXPECT_EQ(l.entityA, &landed) << c.what;
        EXPECT_EQ(landed.group, other.group) << c.what;
    }

    // Both landed: the second argument is the one that links; a full link
    // pool leaves the pair alone.
    SetUp();
    GameWorld::hasType4Spawner = true;
    Entity& a = bubble(100, 100, RED);
    Entity& b = bubble(100, 130, RED);
    a.popState = b.popState = Entity::POP_LANDED;
    EXPECT_TRUE(GameWorld::popRules(a, b));
    EXPECT_EQ(EntityPool::links[0]->entityA, &b);
    // Raising the count to the maximum makes the pool look full without filling it. The contact
    // must then go on as a plain push and leave the link count of d at 0.
    EntityPool::linkCount = EntityPool::MAX_LINKS;
    Entity& c = bubble(200, 100, RED);
    Entity& d = bubble(200, 130, RED);
    d.popState = Entity::POP_LANDED;
    EXPECT_TRUE(GameWorld::popRules(c, d));
    EXPECT_EQ(d.attachedLinks, 0);
}

// The chameleon takes the lowest colour that is on the field and differs from the shot's. With 2
// and 4 present and shot 3 it becomes 2. If no other colour is left, or the field is empty, it
// falls back to the shot's colour.
TEST_F(WorldPopRules, TheChameleonTakesTheLowestOtherColourOnTheField) {
    struct Case {
        const char* what;
        std::vector<int32_t> onField;
        int32_t shotColour, becomes;
    } cases[] = {
        {"colours 3 and 5, shot 3", {3, 5}, 3, 5},
        {"only colour 3, shot 3", {3}, 3, 3},
        {"colours 2 and 4, shot 3", {2, 4}, 3, 2},
        {"colours 1 and 2, shot 1", {1, 2}, 1, 2},
        {"an empty field", {}, 4, 4},
    };
    for (const Case& c : cases) {
        SetUp();
        // The choice reads this table and not the bubbles themselves, so no bubbles of these
        // colours have to be spawned.
        for (int32_t colour : c.onField) GameWorld::colourCounts[size_t(colour)] = 2;
        GameWorld::colourCounts[10] = 1;  // the chameleon itself is counted
        Entity& chameleon = bubble(100, 100, Entity::KIND_CHAMELEON);
        Entity& s = shot(100, 70, c.shotColour);
        // The contact answers as a mismatch even where the chameleon has just turned into the
        // shot's own colour: it does not pop on this hit.
        EXPECT_TRUE(Entity::collideCircles(s, chameleon, false)) << c.what;
        EXPECT_EQ(chameleon.kind, c.becomes) << c.what;
        EXPECT_EQ(events(), (std::vector<std::vector<int32_t>>{{7, chameleon.x, chameleon.y, c.becomes, 0, 0}}))
            << c.what;
        EXPECT_EQ(s.popState, Entity::POP_LANDING) << c.what;  // the shot sticks
    }
}

// Neither colour nor distance matters here: a green shot on one red bubble takes out a blue one
// far outside the reach, and a chain node as well. The free red bubble next to the hit one stays,
// because it is not stunned.
TEST_F(WorldPopRules, AHitOnAStunnedBubblePopsTheWholeStunnedField) {
    Entity& hit = bubble(100, 100, RED);
    Entity& far = bubble(300, 300, BLUE);
    Entity& node = bubble(400, 400, Entity::KIND_NODE);
    Entity& free = bubble(134, 100, RED);
    for (Entity* e : {&hit, &far, &node}) {
        e->popState = Entity::POP_STUNNED;
        e->setFlags(Entity::FLAG_FIXED, true);
    }
    Entity& s = shot(100, 70, GREEN);

    EXPECT_FALSE(GameWorld::popRules(s, hit));
    for (Entity* e : {&hit, &far, &node}) {
        EXPECT_FALSE(e->hasFlags(Entity::FLAG_IN_PLAY));
        EXPECT_EQ(e->popState, Entity::POP_GONE);
    }
    EXPECT_TRUE(free.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_TRUE(s.hasFlags(Entity::FLAG_FLYING));  // the shot flies on
    // Burst events for the two bubbles (the node is no bubble), one shake.
    EXPECT_EQ(events(), (std::vector<std::vector<int32_t>>{{3, hit.x, hit.y, RED, 3, 0}, {3, far.x, far.y, BLUE, 3, 0}}));
    EXPECT_EQ(view.named("bumpImpactTimer").size(), 1u);
    EXPECT_EQ(view.shakeTimer, 300);
    // The node has no burst event but does count as popped, and the three together make one chain
    // of length 3.
    EXPECT_EQ(GameWorld::bubblesPopped, 3);
    EXPECT_EQ(GameWorld::chainCount, 1);
    EXPECT_EQ(GameWorld::longestChain, 3);
}

// Chain nodes and level objects answer false and leave the shot as it was, so it flies through
// them. A painted shot is different: it stops where it hits but stays in play.
TEST_F(WorldPopRules, NodesAndObstaclesLetTheShotPassAndAPaintedShotStops) {
    for (int32_t kind : {int32_t(Entity::KIND_NODE), int32_t(Entity::KIND_LEVEL_OBJECT)}) {
        SetUp();
        Entity& o = bubble(100, 100, kind);
        Entity& s = shot(100, 70, RED);
        EXPECT_FALSE(Entity::collideCircles(s, o, false)) << kind;
        EXPECT_TRUE(s.hasFlags(Entity::FLAG_FLYING)) << kind;
        EXPECT_EQ(s.popState, 0) << kind;
    }
    SetUp();
    Entity& o = bubble(100, 100, BLUE);
    Entity& s = shot(100, 70, RED);
    s.setFlags(Entity::FLAG_ATTRACTS, true);
    EXPECT_FALSE(GameWorld::popRules(o, s));  // the mover is found either way round
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_FLYING));
    EXPECT_TRUE(s.hasFlags(Entity::FLAG_IN_PLAY));
}

// Shot and orb both leave play, and the orb's powerUpKind becomes the armed power-up. The effect
// shown is the shot's, (3 << 8) | 4 = 772 at the shot's place; the orb has event 8 instead.
TEST_F(WorldPopRules, APowerUpBubbleIsCollected) {
    Entity& orb = bubble(100, 100, Entity::KIND_POWER_UP);
    orb.powerUpKind = 5;
    Entity& s = shot(100, 70, GREEN);
    EXPECT_FALSE(GameWorld::popRules(s, orb));
    EXPECT_FALSE(orb.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_FLYING));
    EXPECT_EQ(GameWorld::armedPowerUp, 5);
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{
                              {"playGameEvent", {8, orb.x, orb.y, 5, 0, 0}},
                              {"spawnEffects", {(GREEN << 8) | 4, 100, 70, 10, 1, 1}},
                              {"playGameEvent", {2, 0, 0, 5, 0, 0}},  // the banner
                          }));
}

// Modes 0 to 3 force a direction whatever the sign on entry, so each is tried with both signs:
// mode 0 turns VY into -VY and leaves -VY alone. Modes 5 and 6 flip the sign instead, and 7 to 9
// drop one or both parts. Negative y is up.
TEST_F(WorldPopRules, TeleporterExitModes) {
    constexpr int32_t VX = 2 * PX, VY = 3 * PX;
    struct Case {
        int32_t mode, vx, vy, outX, outY;
    } cases[] = {
        {0, VX, VY, VX, -VY},   {0, VX, -VY, VX, -VY},  // up
        {1, VX, VY, -VX, VY},   {1, -VX, VY, -VX, VY},  // left
        {2, VX, -VY, VX, VY},   {2, VX, VY, VX, VY},    // down
        {3, -VX, VY, VX, VY},   {3, VX, VY, VX, VY},    // right
        {4, VX, VY, VX, VY},                            // unchanged
        {5, -VX, VY, VX, VY},   {6, VX, -VY, VX, VY},   // always negated
        {7, VX, VY, 0, 0},      {8, VX, VY, VX, 0},     {9, VX, VY, 0, VY},
        {10, VX, VY, VX, VY},                           // unknown: unchanged
    };
    for (const Case& c : cases) {
        SetUp();
        Entity& tele = rect(100, 100, 40, 40);
        GameWorld::teleporter = EntityPool::handleOf(&tele);
        GameWorld::teleportExitX = 400;
        GameWorld::teleportExitY = 50;
        // An exit of no size puts the shot exactly at (400, 50), and the random seed must stay
        // untouched.
        GameWorld::teleportExitW = GameWorld::teleportExitH = 0;
        GameWorld::teleportExitMode = c.mode;
        Entity& s = shot(120, 90, RED);
        s.setVelocity(c.vx, c.vy);
        const int32_t seed = GameWorld::colourSeed;
        EXPECT_FALSE(Entity::collide(s, tele)) << c.mode;  // no bounce
        EXPECT_EQ(s.x, 400 * PX) << c.mode;
        EXPECT_EQ(s.y, 50 * PX) << c.mode;
        // Velocity is the difference between the position and the previous one. A jump therefore
        // has to move prevX and prevY too, or the distance jumped would turn into speed.
        EXPECT_EQ(s.x - s.prevX, c.outX) << c.mode;
        EXPECT_EQ(s.y - s.prevY, c.outY) << c.mode;
        EXPECT_EQ(GameWorld::colourSeed, seed) << "no spread, no draw";
    }
}

// The exit area adds a random offset below its width and height. The rectangle comes first in this
// call, so the filter has to find the bubble in either place.
TEST_F(WorldPopRules, TheTeleporterSpreadsItsExitAndIgnoresObstacles) {
    Entity& tele = rect(100, 100, 40, 40);
    GameWorld::teleporter = EntityPool::handleOf(&tele);
    GameWorld::teleportExitX = 400;
    GameWorld::teleportExitY = 50;
    GameWorld::teleportExitW = 16;
    GameWorld::teleportExitH = 32;
    Entity& s = shot(120, 90, RED);
    const int32_t seed = GameWorld::colourSeed;
    // The test draws the same two numbers first and then rewinds the seed. The order is part of
    // the rule: x is drawn before y, and swapping them would change both.
    const int32_t dx = GameWorld::nextRandom(16), dy = GameWorld::nextRandom(32);
    GameWorld::colourSeed = seed;
    EXPECT_FALSE(GameWorld::contactFilter(tele, s));
    EXPECT_EQ(s.x, (400 + dx) * PX);
    EXPECT_EQ(s.y, (50 + dy) * PX);

    Entity& obstacle = bubble(120, 90, Entity::KIND_LEVEL_OBJECT);
    // A level object is answered with true, a normal contact, and keeps its place.
    EXPECT_TRUE(GameWorld::contactFilter(tele, obstacle));
    EXPECT_EQ(obstacle.x, 120 * PX);
}

// A sink removes a resting bubble and lowers spawnTotal by one, but not below 0. A flying bubble
// also gets false, here meaning that it passes and stays in play. In game mode 1 the sink is just
// a wall.
TEST_F(WorldPopRules, SinksTakeRestingBubblesAndLetFlyingOnesPass) {
    struct Case {
        const char* what;
        bool flying;
        int32_t gameMode, sinkCount, spawnTotal;
        bool response, removed;
        int32_t spawnTotalAfter;
    } cases[] = {
        {"a resting bubble", false, 0, 2, 5, false, true, 4},
        {"a resting bubble, nothing spawned yet", false, 0, 2, 0, false, true, 0},
        {"a flying bubble passes", true, 0, 2, 5, false, false, 5},
        {"game mode 1: a plain wall", false, 1, 2, 5, true, false, 5},
        {"the sink past sinkCount", false, 0, 1, 5, true, false, 5},
        {"sinkCount past the stored places", false, 0, 9, 5, false, true, 4},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::gameMode = c.gameMode;
        Entity& sink = rect(100, 100, 40, 40);
        // The loader fills the places from the last one down; the first
        // stays empty here.
        GameWorld::sinks = {EntityHandle{}, EntityPool::handleOf(&sink)};
        // The sink sits at index 1, so a count of 1 does not reach it. A count of 9 has to be held
        // to the two stored places, or the search would read past them.
        GameWorld::sinkCount = c.sinkCount;
        GameWorld::spawnTotal = c.spawnTotal;
        Entity& b = bubble(120, 90, RED);
        b.setFlags(Entity::FLAG_FLYING, c.flying);
        EXPECT_EQ(GameWorld::contactFilter(sink, b), c.response) << c.what;
        EXPECT_EQ(b.hasFlags(Entity::FLAG_IN_PLAY), !c.removed) << c.what;
        EXPECT_EQ(GameWorld::spawnTotal, c.spawnTotalAfter) << c.what;
    }
}

// Modes 8 and 12 have their target at index 1 of levelObjects, mode 9 at index 0. A hit switches
// the mode's rule off, resets its clock, flashes the bubbles once and removes the shot. With the
// rule already off, the mode 9 object is an ordinary contact.
TEST_F(WorldPopRules, SpecialLevelTargets) {
    struct Case {
        const char* what;
        int32_t mode;
        bool ruleOff;
        int32_t objectCount, targetPlace;
        bool hit, answer;
    } cases[] = {
        {"mode 8: the second object", 8, false, 2, 1, true, false},
        {"mode 8 with one level object: no target", 8, false, 1, 1, false, false},
        {"mode 9: the first object", 9, false, 1, 0, true, false},
        {"mode 9, rule off: an ordinary contact", 9, true, 1, 0, false, true},
        {"mode 9: the second place is no target", 9, false, 2, 1, false, false},
        {"mode 12: the second object", 12, false, 2, 1, true, false},
        {"mode 12 with no level objects", 12, false, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::levelMode = c.mode;
        GameWorld::modeRuleOff = c.ruleOff;
        GameWorld::specialPhase = 1;
        GameWorld::specialRuleClock = 700;
        Entity& target = bubble(100, 100, GREEN);
        Entity& spare = bubble(300, 300, Entity::KIND_NODE);
        const EntityHandle t = EntityPool::handleOf(&target), o = EntityPool::handleOf(&spare);
        // Both places are filled in each row, so objectCount decides how many of them count. Mode
        // 8 with a count of 1 finds no target although index 1 holds one.
        GameWorld::levelObjects = c.targetPlace == 0 ? std::vector<EntityHandle>{t, o} : std::vector<EntityHandle>{o, t};
        GameWorld::levelObjectCount = c.objectCount;
        Entity& s = shot(100, 70, RED);
        EXPECT_EQ(GameWorld::popRules(s, target), c.answer) << c.what;
        EXPECT_EQ(view.named("flashAllBubbles").size(), c.hit ? 1u : 0u) << c.what;
        if (!c.hit) continue;
        EXPECT_TRUE(GameWorld::modeRuleOff) << c.what;
        EXPECT_EQ(GameWorld::specialRuleClock, 0) << c.what;
        EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY)) << c.what;
        // The two effects are at the shot and at the target, and both carry the shot's colour: (1
        // << 8) | 4 = 260 and (1 << 8) | 7 = 263. The target's green is not used.
        EXPECT_EQ(view.named("spawnEffects"), (std::vector<ViewCall>{
                                                  {"spawnEffects", {(RED << 8) | 4, 100, 70, 10, 1, 1}},
                                                  {"spawnEffects", {(RED << 8) | 7, 100, 100, 10, 1, 1}},
                                              }))
            << c.what;
    }
}

// The answer and the sticking are separate results. False lets the shot through, true with no
// landing state is a mere push, and true with POP_LANDING holds the shot. Mode 9 holds it on
// clusters but not on free bubbles; mode 12 changes from pushing to holding with phase 2.
TEST_F(WorldPopRules, SpecialModesLetTheShotThroughOrHoldIt) {
    struct Case {
        const char* what;
        int32_t mode;
        bool ruleOff;
        int32_t phase;
        bool otherLinked;
        int32_t otherKind;
        bool answer;
        bool sticks;
    } cases[] = {
        {"mode 8, rule off: an obstacle lets the shot pass", 8, true, 0, false, Entity::KIND_LEVEL_OBJECT, false,
         false},
        {"mode 8, rule on: bubbles do not hold the shot", 8, false, 0, false, BLUE, false, false},
        {"mode 10, rule on: an ordinary push", 10, false, 0, false, BLUE, true, false},
        {"mode 9, rule on: a free bubble lets it pass", 9, false, 0, false, BLUE, false, false},
        {"mode 9, rule on: a cluster holds it", 9, false, 0, true, BLUE, true, true},
        {"mode 12, phase 1: an ordinary push", 12, false, 1, false, BLUE, true, false},
        {"mode 12, phase 2: a free bubble holds it", 12, false, 2, false, BLUE, true, true},
        {"mode 12, rule off: the colour rules", 12, true, 1, false, BLUE, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::levelMode = c.mode;
        GameWorld::modeRuleOff = c.ruleOff;
        GameWorld::specialPhase = int8_t(c.phase);
        Entity& other = bubble(100, 100, c.otherKind);
        // The link makes the target part of a cluster, which is the difference between the two
        // mode 9 rows.
        if (c.otherLinked) link(other, bubble(100, 134, BLUE));
        Entity& s = shot(100, 70, RED);
        EXPECT_EQ(GameWorld::popRules(s, other), c.answer) << c.what;
        EXPECT_EQ(s.popState == Entity::POP_LANDING, c.sticks) << c.what;
    }

    // In mode 12 the first three spawner bodies let the shot through.
    SetUp();
    GameWorld::levelMode = 12;
    GameWorld::modeRuleOff = true;
    Entity& body = anchor(100, 100);
    // Index 2 is the last of the three places that let the shot through.
    GameWorld::spawnerEntities[2] = EntityPool::handleOf(&body);
    Entity& s = shot(100, 70, RED);
    EXPECT_FALSE(GameWorld::popRules(s, body));
    EXPECT_EQ(s.popState, 0);
}

// This target is a rectangle, so the hit is decided in contactFilter and not in popRules. Just a
// flying shot sets it off; after that the rule is off and the block answers true like any wall.
TEST_F(WorldPopRules, TheLevelMode10TargetInTheContactFilter) {
    GameWorld::levelMode = 10;
    Entity& block = rect(100, 100, 80, 20);
    GameWorld::levelObjects = {EntityPool::handleOf(&block)};
    GameWorld::levelObjectCount = 1;
    GameWorld::specialRuleClock = 900;
    Entity& resting = bubble(300, 300, BLUE);
    Entity& s = shot(120, 90, GREEN);

    // A resting bubble touching the block is an ordinary contact.
    EXPECT_TRUE(GameWorld::contactFilter(block, resting));
    EXPECT_FALSE(GameWorld::contactFilter(block, s));
    EXPECT_TRUE(GameWorld::modeRuleOff);
    EXPECT_EQ(GameWorld::specialRuleClock, 0);
    EXPECT_FALSE(s.hasFlags(Entity::FLAG_IN_PLAY));
    // The effect at the resting bubble comes first, then the shot's two. Both of those are at the
    // shot's own position (120, 90), not at the block's: (3 << 8) | 4 = 772 and (3 << 8) | 7 =
    // 775.
    EXPECT_EQ(view.named("spawnEffects"), (std::vector<ViewCall>{
                                              {"spawnEffects", {10, 300, 300, 1, 1, 1}},
                                              {"spawnEffects", {(GREEN << 8) | 4, 120, 90, 10, 1, 1}},
                                              {"spawnEffects", {(GREEN << 8) | 7, 120, 90, 10, 1, 1}},
                                          }));
    // Once the rule is off the block is a wall again.
    Entity& s2 = shot(120, 90, GREEN);
    EXPECT_TRUE(GameWorld::contactFilter(block, s2));
}

// The three neighbours are red and 30 pixels away, well within reach, so state alone decides. The
// piercing shot and the growing bubble are passed over, while a stunned bubble is caught like a
// plain one.
TEST_F(WorldPopRules, SpreadPopExclusions) {
    // The shot of a piercing power-up never joins the chain.
    GameWorld::activePowerUp = GameWorld::POWER_UP_PIERCING;
    Entity& popping = bubble(100, 100, RED);
    Entity& s = shot(100, 130, RED);
    Entity& stunned = bubble(130, 100, RED);
    stunned.popState = Entity::POP_STUNNED;
    Entity& growing = bubble(70, 100, RED);
    growing.popState = Entity::POP_GROWING;
    GameWorld::spreadPop(popping);
    EXPECT_EQ(s.popState, 0);
    EXPECT_EQ(stunned.popState, Entity::POP_BURSTING);
    EXPECT_EQ(growing.popState, Entity::POP_GROWING);

    // Once the shot's slot was taken by a new bubble, that bubble is no shot.
    SetUp();
    GameWorld::activePowerUp = GameWorld::POWER_UP_PIERCING;
    Entity& popping2 = bubble(100, 100, RED);
    Entity& old = shot(100, 130, RED);
    // The shot was spawned last, so lowering the count frees exactly its slot. The new bubble has
    // the same address but another serial, and must burst like any other.
    EntityPool::entityCount -= 1;  // the shot removed ...
    Entity& reused = bubble(100, 130, RED);  // ... and its slot spawned again
    ASSERT_EQ(&reused, &old);
    GameWorld::spreadPop(popping2);
    EXPECT_EQ(reused.popState, Entity::POP_BURSTING);

    // Level mode 12 in phase 2 keeps clusters out of the chain.
    SetUp();
    GameWorld::levelMode = 12;
    GameWorld::specialPhase = 2;
    Entity& popping3 = bubble(100, 100, RED);
    Entity& held = bubble(100, 134, RED);
    Entity& loose = bubble(134, 100, RED);
    // The link puts held into a cluster. Both red bubbles are 34 pixels from the popping one, so
    // the cluster is what keeps held out of the chain.
    link(held, bubble(100, 168, BLUE));
    GameWorld::spreadPop(popping3);
    EXPECT_EQ(held.popState, 0);
    EXPECT_EQ(loose.popState, Entity::POP_BURSTING);
}

// The distance must be less than the reach, so each reach is tried one pixel inside and exactly on
// it: 50 and 51, 41 and 42, 16 and 17. With a fade radius of 0 the bubble's own radius of 17 is
// all that is left.
TEST_F(WorldPopRules, FadingPopsReachByTheFadeAndStayInView) {
    struct Case {
        const char* what;
        int32_t fadeRadius, countdown, distance;
        bool inView, pops;
    } cases[] = {
        // fadeByDistance 34 (countdown 0) plus the radius 17: reach 51.
        {"full fade reach", 40, 0, 50, true, true},
        {"past the full fade reach", 40, 0, 51, true, false},
        {"outside the view bounds", 40, 0, 30, false, false},
        // 34 * (1600 - 400) / 1600 = 25: reach 42.
        {"half way", 40, 20, 41, true, true},
        {"half way, too far", 40, 20, 42, true, false},
        {"fade radius 0: only the radius", 0, 10, 16, true, true},
        {"fade radius 0, too far", 0, 10, 17, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::levelKind = 2;
        GameWorld::fadeRadius = c.fadeRadius;
        view.boundsX = view.boundsY = 0;
        // A view 100 wide stops the spread at a distance of 30, which the full reach of 51 would
        // otherwise cover.
        view.boundsW = c.inView ? 1000 : 100;
        view.boundsH = 1000;
        Entity& fading = bubble(20, 100, RED);
        fading.popState = Entity::POP_FADING;
        fading.popCountdown = c.countdown;
        Entity& o = bubble(20 + c.distance, 100, RED);
        GameWorld::spreadPop(fading);
        EXPECT_EQ(o.popState, c.pops ? Entity::POP_FADING : 0) << c.what;
        if (c.pops) {
            // A bubble caught by a fade starts its own fade from the full radius, not from the
            // countdown of the bubble that caught it.
            EXPECT_EQ(o.popCountdown, c.fadeRadius) << c.what;
        }
    }
}

// The result is 34 * (r * r - c * c) / (r * r), cut toward zero: for radius 40 and countdown 20
// that is 34 * 1200 / 1600 = 25. Squaring drops the countdown's sign. A countdown beyond the
// radius goes negative and is not held at 0: 34 * (100 - 900) / 100 = -272. A radius of 0 answers
// 0 without dividing.
TEST_F(WorldPopRules, FadeByDistance) {
    struct Case {
        int32_t radius, countdown, expected;
    } cases[] = {{40, 0, 34}, {40, 20, 25}, {40, 40, 0}, {40, -40, 0}, {10, 30, -272}, {0, 0, 0}, {0, 25, 0}};
    for (const Case& c : cases) {
        GameWorld::fadeRadius = c.radius;
        Entity e;
        e.popCountdown = c.countdown;
        EXPECT_EQ(GameWorld::fadeByDistance(e), c.expected) << c.radius << " " << c.countdown;
    }
}

// In level kind 2 a bursting bubble goes on to fade, but the shot, whose popState is 0, is gone at
// once. A bubble marked with fadeOnPop fades in other level kinds too.
TEST_F(WorldPopRules, FinishPopTimerFadesInLevelKind2AndAfterTheFadePowerUp) {
    struct Case {
        const char* what;
        int32_t levelKind, popState, fadeOnPop;
        bool fades;
    } cases[] = {
        {"a burst in level kind 0", 0, Entity::POP_BURSTING, 0, false},
        {"a burst in level kind 2", 2, Entity::POP_BURSTING, 0, true},
        {"the shot in level kind 2", 2, 0, 0, false},
        {"marked by the fade power-up", 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        GameWorld::levelKind = c.levelKind;
        Entity& e = bubble(100, 100, RED);
        e.popState = int8_t(c.popState);
        e.fadeOnPop = int8_t(c.fadeOnPop);
        GameWorld::finishPopTimer(e);
        // A fading bubble has to stay in play, since it can still catch neighbours while it fades.
        EXPECT_EQ(e.hasFlags(Entity::FLAG_IN_PLAY), c.fades) << c.what;
        EXPECT_EQ(e.popState, c.fades ? Entity::POP_FADING : Entity::POP_GONE) << c.what;
        if (c.fades) {
            // The countdown starts equal to the fade radius. There fadeByDistance gives 0, so the
            // reach begins at the bubble's own radius and grows as the countdown falls.
            EXPECT_EQ(e.popCountdown, 40) << c.what;
            EXPECT_EQ(GameWorld::fadeRadius, 40) << c.what;
        }
    }
}

}  // namespace
}  // namespace worldtest
