// Everything that moves or collides on the play field: bubbles, the shot,
// walls, obstacles, chain nodes and arenas. Entities live only in
// EntityPool's preallocated storage and are never freed one by one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace world {

class Entity {
public:
    // ---- Type, kind and flag values ---------------------------------------------------
    static constexpr int32_t TYPE_CIRCLE = 1;
    static constexpr int32_t TYPE_PLAIN = 2;
    static constexpr int32_t TYPE_RECTANGLE = 3;
    static constexpr int32_t TYPE_ARENA = 4;

    static constexpr int32_t KIND_NODE = 0;  // colourless chain node
    static constexpr int32_t KIND_ANCHOR = 7;
    static constexpr int32_t KIND_MULTICOLOUR = 8;
    static constexpr int32_t KIND_CHAMELEON = 10;
    static constexpr int32_t KIND_LEVEL_OBJECT = 11;
    static constexpr int32_t KIND_POWER_UP = 12;

    // popState values.
    static constexpr int32_t POP_AT_REST = 0;
    static constexpr int32_t POP_GROWING = 1;      // a small bubble becoming big
    static constexpr int32_t POP_BURSTING = 2;     // short timer, then the chain reaction
    static constexpr int32_t POP_GONE = 3;
    static constexpr int32_t POP_RECOLOURING = 4;  // turns targetColour
    static constexpr int32_t POP_LANDING = 5;      // a shot that touched, pulled on to rest
    static constexpr int32_t POP_DELAYED = 6;      // pops when popCountdown reaches 0
    static constexpr int32_t POP_FADING = 7;
    static constexpr int32_t POP_STUNNED = 8;
    static constexpr int32_t POP_LANDED = 9;       // at rest, waiting to be linked

    static constexpr int32_t FLAG_IN_PLAY = 0x01;
    static constexpr int32_t FLAG_FLYING = 0x02;
    static constexpr int32_t FLAG_FIXED = 0x04;
    static constexpr int32_t FLAG_SPLITS = 0x08;
    static constexpr int32_t FLAG_DEFAULT = 0x20;
    static constexpr int32_t FLAG_ATTRACTS = 0x40;

    static constexpr int32_t MOTION_FREE = 0;
    static constexpr int32_t MOTION_PENDULUM = 1;
    static constexpr int32_t MOTION_PARAMS = 10;

    static constexpr int32_t FULL_RADIUS = 17;  // pixels
    static constexpr int32_t DEFAULT_MASS = 100;
    // Restitution 1.0 in 8.8.
    static constexpr int32_t FULL_RESTITUTION = 256;
    // Largest velocity component of a resting entity, 16.16 pixels a step.
    static constexpr int32_t MAX_SPEED = 350000;
    // Steps a circle may fly before its flight ends.
    static constexpr int32_t FLIGHT_STEPS = 60;
    // Damping of everything but free flight, 8.8.
    static constexpr int32_t DAMPING = 254;

    // ---- Record (all public) -------------------------------------------------------------
    // Running number from serialCounter; -1 while the storage was never
    // handed out since the pools were made.
    int32_t serial = -1;
    int32_t group = 0;
    int32_t type = 0;
    // 16.16 level pixels: circle centre, rectangle top-left corner. The
    // velocity is the difference to the previous position.
    int32_t x = 0, y = 0;
    int32_t prevX = 0, prevY = 0;
    // Force for the next step; divided by mass when applied.
    int32_t forceX = 0, forceY = 0;
    int32_t mass = DEFAULT_MASS;
    // Pixels: circle radius or rectangle width; rectangle height.
    int32_t radius = 0;
    int32_t height = 0;
    int32_t popCountdown = 0;
    // Second pop-state counter; steps at rest, hence also the flight age.
    int32_t sparkTimer = 0;
    // Contact stiffness of a circle; 8.8 restitution of a rectangle or arena.
    int32_t strength = 0;
    int32_t flags = 0;
    int32_t motion = MOTION_FREE;
    // Pendulum: [0] swing speed, [2] length in pixels. A count of 0 is none.
    std::array<int32_t, MOTION_PARAMS> motionParams{};
    int32_t motionParamCount = 0;
    int8_t flyCooldown = 0;
    int8_t kind = 0;
    int8_t attachedLinks = 0;
    int8_t popState = 0;
    int8_t chainDepth = 0;
    int8_t targetColour = 0;
    bool blocksShots = false;
    int8_t fadeOnPop = 0;
    int8_t powerUpKind = 0;
    int8_t spawnAreaId = 0;

    friend bool operator==(const Entity&, const Entity&) = default;

    // ---- Entity.cpp: record operations, bounds ----------------------------------------------
    // Integer pixels; the velocity becomes 0.
    void setPosition(int32_t px, int32_t py);
    // 16.16 pixels a step.
    void setVelocity(int32_t vx, int32_t vy);
    void setFlags(int32_t mask, bool on);
    bool hasFlags(int32_t mask) const { return (flags & mask) != 0; }
    // A circle of a colour 1..6 or multicolour.
    bool isPlainBubble() const;
    void clearForce() { forceX = forceY = 0; }
    // Flying without links: the shot in free flight.
    bool fliesFree() const { return hasFlags(FLAG_FLYING) && attachedLinks == 0; }

    // Sets boxX .. boxH (pixels) from a circle, rectangle or arena; other
    // types leave them.
    static void measureBounds(const Entity& e);
    // Strict overlap with the box registers.
    static bool overlapsBounds(int32_t x, int32_t y, int32_t w, int32_t h);
    static bool rectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                             int32_t h2);

    // ---- EntityMotion.cpp: the physics step, bounce and flow ------------------------------------
    // One step: pendulum, pop-state counting, flight end, clamped Verlet.
    static void step(Entity& e);
    // Reflects e off the surface in EntityPool's contact registers;
    // restitution 8.8.
    static void bounce(Entity& e, int32_t restitution);
    // Adds the flow field's push at e's cell to its force.
    static void applyFlow(Entity& e);

    // ---- EntityContacts.cpp: contact responses -------------------------------------------------
    // a moving against b: circle-circle, circle in or against an arena,
    // circle against a rectangle; true when a response happened. The rules
    // (GameWorld::canCollide, popRules, contactFilter) decide what a contact
    // means first.
    static bool collide(Entity& a, Entity& b);
    // Pushes two overlapping circles apart; force skips the pop rules.
    static bool collideCircles(Entity& a, Entity& b, bool force);
    // Contact within this many pixels (Manhattan) of a recent shot's centre
    // is a bounce; deeper, the shot pops.
    static constexpr int32_t WALL_POP_DEPTH = 15;

    // ---- Entity statics (Entity.cpp) ------------------------------------------------------------
    static int32_t defaultStrength;
    static int32_t serialCounter;
    static int32_t groupCounter;
    // Bounding box of the last measureBounds, pixels.
    static int32_t boxX, boxY, boxW, boxH;
    static void resetForTests();
};

}  // namespace world
