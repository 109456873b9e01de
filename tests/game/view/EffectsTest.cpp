// The effects pool: spawning into free slots, the cycle start of every kind
// with its random draws in order, the advance, the homing orb, clearing and
// the ambient and flash spawns.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "EffectsFixture.h"
#include "game/world/Entity.h"

namespace viewtest {
namespace {

using world::Entity;
using world::EntityPool;
using Effect = GameView::Effect;

using Effects = EffectsFixture;

// The kind-3 ring draws no random numbers: a marker of where a spawn went.
constexpr int32_t RING = 3;
// Stands in for an occupied slot: its kind word differs from the ring's, so the scan for slots
// taken by a spawn never counts it.
constexpr int32_t STILL = 17;

// A slot counts as live while its cycles left are above 0, so the test occupies slots by writing
// that field directly. A spawn must step over them, and whatever finds no free slot is dropped.
TEST_F(Effects, SpawnsTakeTheFreeSlotsInIndexOrder) {
    struct Case {
        const char* name;
        std::vector<int32_t> live;  // slots live before the spawn
        int32_t count;
        std::vector<int32_t> expected;  // slots the spawn took
    };
    std::vector<int32_t> allBut4;
    // Leaves exactly four slots free, so a request for ten fills 3, 50, 120 and 199 and the other
    // six effects are lost without touching a live one.
    for (int32_t i = 0; i < GameView::EFFECT_SLOTS; ++i)
        if (i != 3 && i != 50 && i != 120 && i != 199) allBut4.push_back(i);
    const Case cases[] = {
        {"ten into four free slots", allBut4, 10, {3, 50, 120, 199}},
        {"low slots live", {0, 1, 2, 3, 4, 5, 7}, 3, {6, 8, 9}},
        {"a count of 0", {0}, 0, {}},
        {"a negative count", {}, -3, {}},
        {"one", {}, 1, {0}},
    };
    for (const Case& c : cases) {
        view->clearEffects();
        for (int32_t i : c.live) {
            slot(i)[GameView::CYCLES_LEFT] = 1;
            slot(i)[GameView::KIND_WORD] = STILL;
        }
        // The ring draws nothing, so a spawn must leave the seed as it is, also when the count is
        // 0 or negative or the pool runs full.
        const int64_t seed = GameWorld::randomSeed;
        // Kind and parameter share one word, the kind in the low byte and the parameter from bit 8
        // up: 3 | 5 << 8 is 1283. The 2 is the number of cycles and the last argument asks for
        // doubled coordinates.
        view->spawnEffects(RING | 5 << 8, 10, 20, c.count, 2, true);
        std::vector<int32_t> took;
        for (int32_t i = 0; i < GameView::EFFECT_SLOTS; ++i)
            if (slot(i)[GameView::KIND_WORD] == (RING | 5 << 8)) took.push_back(i);
        EXPECT_EQ(took, c.expected) << c.name;
        for (int32_t i : took) {
            EXPECT_EQ(slot(i)[GameView::CYCLES_LEFT], 2) << c.name;
            EXPECT_EQ(slot(i)[GameView::ORIGIN_X], 20) << c.name;  // level pixels doubled
            EXPECT_EQ(slot(i)[GameView::ORIGIN_Y], 40) << c.name;
            EXPECT_EQ(slot(i)[GameView::PHASE_TIME], 400) << c.name;
        }
        // The live slots from before the spawn must still be there beside the new ones; an
        // overwritten slot would make the sum too small.
        EXPECT_EQ(liveSlots().size(), c.live.size() + c.expected.size()) << c.name;
        EXPECT_EQ(GameWorld::randomSeed, seed) << c.name;
    }
}

// The record each kind starts with, built from the draws in the order the
// kind takes them: angle then speed, both before the cosine and sine; the
// phase time after them. A draw out of order shifts every later effect and
// the world's own draws.
TEST_F(Effects, EveryKindDrawsItsRandomNumbersInOrder) {
    // Two different values that are not 0, so a kind that takes them as its acceleration shows it,
    // and swapped axes would show too.
    EntityPool::physicsB = 7;
    EntityPool::physicsC = -3;
    constexpr int32_t OX = 100, OY = 50, P = 3;
    // Velocity along a random angle, a full turn being 512 steps. The two draws stand in separate
    // initialisers, which C++ runs from left to right, so the angle is drawn first.
    auto polar = [](Draws& r, int32_t range, int32_t base = 0) {
        const int32_t a = r(512), s = r(range) + base;
        return std::pair{(GameWorld::cos512(a) * s) >> 12, (GameWorld::sin512(a) * s) >> 12};
    };
    // Velocity at a right angle to the one polar gives for the same angle: (sin, -cos) instead of
    // (cos, sin). The 6500 is added to the draw, so these shards have a minimum speed.
    auto across = [](Draws& r) {
        const int32_t a = r(512), s = r(26000) + 6500;
        return std::pair{(GameWorld::sin512(a) * s) >> 12, (-GameWorld::cos512(a) * s) >> 12};
    };
    // A point on a circle of radius 8, cut to whole pixels before it becomes 16.16 fixed point. A
    // cosine of 2896 gives 23168 >> 12 = 5, stored as 5 << 16, so no fraction survives.
    auto ring8 = [](Draws& r) {
        const int32_t a = r(512);
        return std::pair{((GameWorld::cos512(a) * 8) >> 12) << 16, ((GameWorld::sin512(a) * 8) >> 12) << 16};
    };
    // A whole-pixel offset in 16.16, with x drawn before y.
    auto jitter = [](Draws& r) {
        const int32_t x = (r(16) - 8) << 16;
        return std::pair{x, (r(16) - 8) << 16};
    };
    // offsets, velocity, acceleration, phase time, layer.
    auto record = [&](int32_t kind, std::pair<int32_t, int32_t> o, std::pair<int32_t, int32_t> v,
                      std::pair<int32_t, int32_t> acc, int32_t phase, int32_t layer) {
        // The 1 is the single cycle that the spawn below asks for. Kind 5 with P = 3 has the kind
        // word 5 | 768 = 773.
        return Effect{o.first, o.second, v.first, v.second, acc.first, acc.second, phase, 1, kind | P << 8,
                      OX, OY, layer};
    };
    const std::pair<int32_t, int32_t> zero{0, 0}, pull{7, -3};
    // Each entry first makes its offsets and velocity in statements of their own and leaves at
    // most one draw, the phase time, among the arguments of record, so the order of the draws is
    // fixed. That order differs by kind: 5 draws its velocity before its offset, 6 the other way
    // round. Kind 19 keeps its start point in the velocity fields and its origin at 0.
    const std::map<int32_t, std::function<Effect(Draws&)>> kinds = {
        {0, [&](Draws& r) { auto v = polar(r, 5000); return record(0, zero, v, zero, r(600) + 400, 0); }},
        {1, [&](Draws&) { return record(1, zero, zero, zero, 800, 1); }},
        {2, [&](Draws& r) { auto o = jitter(r); auto v = polar(r, 1000); return record(2, o, v, zero, r(600), 1); }},
        {3, [&](Draws&) { return record(3, zero, zero, zero, 400, 1); }},
        {4, [&](Draws& r) { auto v = across(r); return record(4, zero, v, zero, r(250) + 250, 1); }},
        {5, [&](Draws& r) { auto v = polar(r, 5000); auto o = ring8(r); return record(5, o, v, pull, r(800), 0); }},
        {6, [&](Draws& r) { auto o = ring8(r); auto v = polar(r, 1000); return record(6, o, v, pull, r(600), 0); }},
        {7, [&](Draws& r) { auto o = ring8(r); auto v = polar(r, 5000); return record(7, o, v, zero, r(3000), 1); }},
        {8, [&](Draws& r) { auto v = polar(r, 5000); return record(8, zero, v, zero, r(150) + 850, 1); }},
        {9, [&](Draws& r) { auto v = across(r); return record(9, zero, v, zero, r(250) + 250, 0); }},
        {10, [&](Draws&) { return record(10, zero, zero, zero, 300, 1); }},
        {13, [&](Draws&) { return record(13, zero, zero, zero, 300, 1); }},
        {14, [&](Draws& r) { auto o = jitter(r); auto v = polar(r, 1000); return record(14, o, v, zero, r(600), 1); }},
        {15, [&](Draws& r) { auto o = ring8(r); auto v = polar(r, 5000); return record(15, o, v, zero, r(3000), 1); }},
        {16, [&](Draws& r) { auto o = ring8(r); return record(16, o, zero, pull, r(800), 1); }},
        {17, [&](Draws& r) { auto o = jitter(r); auto v = polar(r, 1000); return record(17, o, v, zero, 1500, 1); }},
        {18, [&](Draws& r) { auto v = polar(r, 5000); return record(18, zero, v, zero, r(600) + 400, 1); }},
        {19, [&](Draws&) { return Effect{0, 0, OX, OY, 0, 0, 750, 1, 19 | P << 8, 0, 0, 1}; }},
        {20, [&](Draws& r) { auto [x, y] = across(r); return record(20, zero, {2 * x, 2 * y}, zero, r(250) + 250, 1); }},
        {21, [&](Draws& r) { auto v = polar(r, 5000); return record(21, zero, v, zero, 1000, 0); }},
        {22, [&](Draws& r) { auto v = polar(r, 5000); return record(22, zero, v, zero, r(150) + 850, 1); }},
        {23, [&](Draws& r) { auto v = polar(r, 5000); return record(23, zero, v, zero, r(500), 1); }},
    };
    for (const auto& [kind, make] : kinds) {
        view->clearEffects();
        Draws r;
        // The second effect goes on drawing where the first one stopped: a spawn finishes one
        // record before it begins the next. Both are built before the spawn, which moves the
        // world's seed.
        const Effect first = make(r), second = make(r);
        view->spawnEffects(kind | P << 8, OX, OY, 2, 1, false);
        EXPECT_EQ(slot(0), first) << "kind " << kind;
        EXPECT_EQ(slot(1), second) << "kind " << kind;
        EXPECT_EQ(GameWorld::randomSeed, r.seed) << "kind " << kind << ": the world's next draws shift";
    }
}

// Only the random values are renewed at a restart; the origin stays at the doubled spawn point, 60
// and 80, and the offset goes back to 0.
TEST_F(Effects, ThreeCyclesRestartFromOneOriginWithFreshValues) {
    view->spawnEffects(0, 30, 40, 1, 3, true);
    std::vector<std::pair<int32_t, int32_t>> velocities;
    for (int32_t cycle = 3; cycle >= 1; --cycle) {
        // A reference into the pool, not a copy, so the reads after each update see the slot's new
        // state.
        const Effect& e = slot(0);
        ASSERT_EQ(e[GameView::CYCLES_LEFT], cycle);
        EXPECT_EQ(e[GameView::ORIGIN_X], 60);
        EXPECT_EQ(e[GameView::ORIGIN_Y], 80);
        EXPECT_EQ(e[GameView::OFFSET_X], 0);
        velocities.emplace_back(e[GameView::VELOCITY_X], e[GameView::VELOCITY_Y]);
        // Runs to the last millisecond of the cycle, then past it.
        view->updateEffects(e[GameView::PHASE_TIME]);
        EXPECT_EQ(e[GameView::CYCLES_LEFT], cycle);
        // A phase time of exactly 0 still belongs to the running cycle. This millisecond takes it
        // below 0, which starts the next cycle or, after the last one, frees the slot.
        view->updateEffects(1);
    }
    EXPECT_TRUE(liveSlots().empty());
    // Neighbouring cycles must differ, which shows that each restart draws again instead of
    // reusing the first velocity.
    EXPECT_NE(velocities[0], velocities[1]);
    EXPECT_NE(velocities[1], velocities[2]);
}

TEST_F(Effects, TheStepVelocityOfSparksAndShardsAndTheAccelerationAfterIt) {
    // Kind 0 slows with its phase time; kind 4 moves at a fifth of its
    // velocity; the acceleration is added after the step velocity is taken.
    struct Case {
        int32_t kind, phase, vx, accel, dt;
        int32_t offsetX, velocityX;
    };
    // Kind 0 uses the phase time from before the step: 500 * 2000 / 1000 = 1000 per ms, so 10000
    // in 10 ms; with the reduced 490 it would be 9800. Kind 5 moves 10 * 1000 with its old
    // velocity and only then gains 3 * 10; adding the acceleration first would give an offset of
    // 10300. Kind 18 moves at its full velocity.
    const Case cases[] = {
        {0, 500, 2000, 0, 10, 10 * (500 * 2000 / 1000), 2000},
        {4, 450, 5000, 0, 10, 10 * (100 * 5000 / 500), 5000},
        {5, 700, 1000, 3, 10, 10 * 1000, 1000 + 30},
        {18, 900, -640, 0, 7, 7 * -640, -640},
    };
    for (const Case& c : cases) {
        // The slot is filled by hand to keep random draws out, so the fields not set below have to
        // start at 0.
        view->clearEffects();
        Effect& e = slot(0);
        e[GameView::CYCLES_LEFT] = 1;
        e[GameView::KIND_WORD] = c.kind;
        e[GameView::PHASE_TIME] = c.phase;
        e[GameView::VELOCITY_X] = c.vx;
        e[GameView::ACCEL_X] = c.accel;
        view->updateEffects(c.dt);
        EXPECT_EQ(e[GameView::OFFSET_X], c.offsetX) << "kind " << c.kind;
        EXPECT_EQ(e[GameView::VELOCITY_X], c.velocityX) << "kind " << c.kind;
        EXPECT_EQ(e[GameView::PHASE_TIME], c.phase - c.dt) << "kind " << c.kind;
    }
}

TEST_F(Effects, AScoreNumberLivesByItsValueAndANumberOfZeroStillLives) {
    // The lives fit 500 ms plus 100 ms for each point, with a ceiling of 1500: -4 gives 100, 4
    // gives 900, and 50 would give 5500 but stops at 1500.
    for (const auto& [value, life] : std::vector<std::pair<int32_t, int32_t>>{{0, 500}, {-4, 100}, {4, 900}, {50, 1500}}) {
        view->clearEffects();
        // A negative value has to keep its sign in the packed word: 1 | -4 << 8 is -1023, and
        // shifting that right by 8 gives -4 again.
        view->spawnEffects(1 | value << 8, 0, 0, 1, 1, false);
        EXPECT_EQ(slot(0)[GameView::PHASE_TIME], life) << value;
        view->updateEffects(life);
        EXPECT_EQ(liveSlots().size(), 1u) << value;
        view->updateEffects(1);
        EXPECT_TRUE(liveSlots().empty()) << value;
    }
}

// The orb starts where it was spawned, reaches the launcher's point as its
// 750 ms end and leaves a trail of two puffs and two flashes at its point
// at most every 75 ms.
TEST_F(Effects, TheHomingOrbReachesTheLauncherAsItsCycleEnds) {
    view->boundsW = 1600;
    view->boundsH = 1200;
    GameWorld::launcherPosX = 400;
    GameWorld::launcherPosY = 560;
    GameWorld::gameMode = 0;
    // The target is doubled because the orb, spawned as scaled, moves in doubled level pixels.
    const int32_t tx = 2 * GameWorld::launcherScreenX(), ty = 2 * GameWorld::launcherScreenY();
    view->spawnEffects(19 | 4 << 8, 100, 50, 1, 1, true);
    // The orb carries its start point, 2 * 100, in the velocity field. Its origin stays 0 because
    // its offsets hold the absolute point, so code that treats these fields as in other kinds
    // would misplace it.
    ASSERT_EQ(slot(0)[GameView::VELOCITY_X], 200);
    ASSERT_EQ(slot(0)[GameView::ORIGIN_X], 0);
    // Removes the orb's own spawn from the record, so the loop sees nothing but the trail.
    takeSpawns();
    int32_t lastTrail = -1;
    // 75 steps of 10 ms use up the 750 ms exactly and leave the phase time at 0, with the cycle
    // still running.
    for (int32_t elapsed = 0; elapsed < 750; elapsed += 10) {
        view->updateEffects(10);
        const std::vector<Spawn> spawns = takeSpawns();
        if (spawns.empty()) continue;
        const int32_t x = slot(0)[GameView::OFFSET_X] >> 16, y = slot(0)[GameView::OFFSET_Y] >> 16;
        // The trail is spawned unscaled, since the orb's point is already in doubled pixels;
        // scaling it again would put the puffs at twice the distance.
        ASSERT_EQ(spawns, (std::vector<Spawn>{{5, x, y, 2, 1, false}, {6, x, y, 2, 1, false}})) << elapsed;
        // With steps of 10 ms, a gap above 75 means at least 80 ms between two trails.
        if (lastTrail >= 0) {
            EXPECT_GT(elapsed - lastTrail, 75);
        }
        lastTrail = elapsed;
    }
    ASSERT_EQ(slot(0)[GameView::PHASE_TIME], 0);
    // A step of 0 ms places the orb for the time it has left, which is 0, so it must stand exactly
    // on the target while its cycle is still live.
    view->updateEffects(0);
    EXPECT_EQ(slot(0)[GameView::OFFSET_X], tx << 16);
    EXPECT_EQ(slot(0)[GameView::OFFSET_Y], ty << 16);
    EXPECT_EQ(slot(0)[GameView::CYCLES_LEFT], 1);
    view->updateEffects(1);
    EXPECT_EQ(slot(0)[GameView::CYCLES_LEFT], 0);
}

TEST_F(Effects, ClearingAndKillingFreeEverySlotIncludingOrbsInFlight) {
    writeSample();
    // The checks below count painted pixels, so the pictures are loaded before anything is
    // spawned.
    for (int32_t step : {60, 70, 90}) view->loadGameImages(step);
    // Paints both layers on a fresh canvas and counts the pixels that are not opaque black; 0
    // means that no effect was drawn.
    auto paintBoth = [&] {
        auto image = canvas(800, 600);
        for (int32_t layer : {0, 1}) view->paintEffects(*graphicsOf(image), layer, false);
        int32_t lit = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) lit += pixel(*image, x, y) != 0xFF000000u;
        return lit;
    };
    // The event comes before the other spawn so that its orb takes slot 0, which the checks below
    // rely on.
    view->playGameEvent(8, 100 << 16, 60 << 16, 2, 0, 0);
    view->spawnEffects(7 | 3 << 8, 5, 5, 30, 4, true);
    view->updateEffects(20);
    ASSERT_FALSE(liveSlots().empty());
    ASSERT_EQ(slot(0)[GameView::KIND_WORD], 19 | 2 << 8);
    // A copy, because killing changes the slot itself.
    const Effect orb = slot(0);

    EXPECT_GT(paintBoth(), 0);

    view->killEffects();
    EXPECT_TRUE(liveSlots().empty());
    // Killing only sets the cycles left to 0 and leaves the rest of the record in place. A later
    // spawn therefore finds old values in the slot and has to overwrite each field its kind relies
    // on.
    Effect kept = orb;
    kept[GameView::CYCLES_LEFT] = 0;
    EXPECT_EQ(slot(0), kept);
    EXPECT_EQ(paintBoth(), 0);

    // Kind 16 takes the orb's slot and starts at rest (the slot held the
    // orb's start point as its velocity).
    ASSERT_NE(kept[GameView::VELOCITY_X], 0);
    view->spawnEffects(16, 10, 10, 1, 1, true);
    EXPECT_EQ(slot(0)[GameView::VELOCITY_X], 0);
    EXPECT_EQ(slot(0)[GameView::VELOCITY_Y], 0);

    // Clearing goes further than killing and zeroes whole records.
    view->clearEffects();
    for (int32_t i = 0; i < GameView::EFFECT_SLOTS; ++i) EXPECT_EQ(slot(i), Effect{}) << i;
}

TEST_F(Effects, AmbientSparklesEvery300MsAndNoneForAnEmptyLevel) {
    // 150 + 149 = 299 ms, one short of the interval, so nothing may appear yet; the single
    // millisecond further down completes it.
    view->spawnAmbientEffects(150, 640, 480);
    view->spawnAmbientEffects(149, 640, 480);
    EXPECT_TRUE(takeSpawns().empty());
    EXPECT_EQ(view->ambientClock, 299);
    Draws r;
    // The sparkle's place takes two draws, x from the width and then y from the height; drawing
    // them the other way round would move it.
    const int32_t x = r(640), y = r(480);
    view->spawnAmbientEffects(1, 640, 480);
    EXPECT_EQ(takeSpawns(), (std::vector<Spawn>{{22, x, y, 8, 1, false}}));
    EXPECT_EQ(view->ambientClock, 0);

    // A level without width or height still resets the clock, so no overdue sparkle is waiting
    // when the size becomes valid.
    for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{0, 480}, {640, 0}, {-5, -5}}) {
        view->spawnAmbientEffects(300, w, h);
        EXPECT_TRUE(takeSpawns().empty()) << w << " x " << h;
        EXPECT_EQ(view->ambientClock, 0);
    }
}

TEST_F(Effects, AFlashOnEveryRestingColouredBubble) {
    // Starts from empty entity pools, so the flashes can come only from the bubbles made here.
    world::EntityPool::initPools();
    auto bubble = [](int32_t px, int32_t py, int32_t kind, int32_t type = Entity::TYPE_CIRCLE) -> Entity& {
        Entity* e = EntityPool::spawnEntity(type, 1000);
        e->setPosition(px, py);
        e->kind = int8_t(kind);
        return *e;
    };
    bubble(10, 20, 1);
    bubble(30, 40, 8);
    bubble(50, 60, 7);                             // an anchor
    bubble(70, 80, 3).setFlags(Entity::FLAG_FLYING, true);  // the shot
    bubble(90, 100, 4, Entity::TYPE_RECTANGLE);
    bubble(110, 120, 6);
    // Of the six entities, the circles of kinds 1, 8 and 6 that are not flying get a flash, in the
    // order they were created. Positions are passed on in level pixels and left to the spawn to
    // double.
    view->flashAllBubbles();
    EXPECT_EQ(takeSpawns(), (std::vector<Spawn>{{10, 10, 20, 1, 1, true}, {10, 30, 40, 1, 1, true},
                                                {10, 110, 120, 1, 1, true}}));
}

TEST_F(Effects, InitViewEmptiesThePoolAndTheBeamsAndSetsTheSlide) {
    view->spawnEffects(RING, 1, 1, 5, 1, false);
    // The beam and the slide get values that initView has to replace, so the checks cannot pass on
    // leftovers.
    GameWorld::beams[0] = 1;
    view->slideOffsetY = 0;
    view->initView();
    EXPECT_TRUE(liveSlots().empty());
    EXPECT_EQ(GameWorld::beams[0], 0);
    // 240 pixels upwards in 16.16 fixed point.
    EXPECT_EQ(view->slideOffsetY, -240 * 65536);
}

}  // namespace
}  // namespace viewtest
