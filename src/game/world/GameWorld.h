// The play model: one world per process, held as class-level state that the
// rules, the view and the screens read and write directly. The operations
// are spread over one .cpp per concern, named above each group; every field
// starts at its class-initialisation value (set by that group's init
// function) and resetForTests restores them all.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/world/EntityHandle.h"
#include "lang/Lang.h"

namespace kit {
class BitmapFont;
}

namespace frontend {
class MenuList;
}

namespace kit {
class AnimationPlayer;
}

namespace lcdui {
class Graphics;
}

namespace world {

class Entity;
class StoryScreen;
class ViewSeam;

class GameWorld {
public:
    // The one world: see the play tick's block for the constructor.

    // ---- GameWorldNumerics.cpp: fixed point, angles, generators ---------------------------------
    // Positions are 16.16 level pixels, unit vectors and restitutions 8.8,
    // angles 512 steps a turn, sines scaled by 4096. All arithmetic wraps
    // at 32 bits.
    static constexpr int32_t ANGLE_MASK = 511;
    static constexpr int32_t QUARTER_TURN = 128;
    // Seed the constructor gives the 48-bit generator (low 48 bits used).
    static constexpr int64_t RANDOM_SEED_START = 0xFFFA14125CD3;

    // Fills sineTable unless it is built.
    static void buildSineTable();
    // 4096 = 1.0; any angle, taken modulo 512.
    static int32_t sin512(int32_t angle);
    static int32_t cos512(int32_t angle);
    // 0 .. 16777215: one step of the 48-bit generator on randomSeed.
    static int32_t nextRandom24();
    // 0 .. n - 1: one step of the 32-bit generator on colourSeed.
    static int32_t nextRandom(int32_t n);
    // A bubble colour 1..6: nextRandom(6) + 1.
    static int32_t randomColour();
    // max(|dx|, |dy|) + 53/128 min(|dx|, |dy|).
    static int32_t approxDistance(int32_t dx, int32_t dy);
    // 16.16 product; the fraction is 16 bits whatever shift says, mask
    // selects the low halves.
    static int32_t fixedMul(int32_t a, int32_t b, int32_t shift = 16, int32_t mask = 0xFFFF);
    static bool isSpecialLevelMode();
    static bool isGameModeActive();
    // Index of levelRecords: world * 10 + level.
    static int32_t levelSlot(int32_t world, int32_t level);

    // Only the low 48 bits of randomSeed are used. Tests may set both seeds.
    static int64_t randomSeed;
    static int32_t colourSeed;
    static std::array<int32_t, 512> sineTable;
    static bool sineTableBuilt;

    // ---- GameWorldPops.cpp: pop statistics and combo trackers ------------------------------------
    static constexpr int32_t TRACKERS = 5;
    static constexpr int32_t TRACKER_FIELDS = 5;  // key, count, timer (ms), x, y (pixels)
    static constexpr int32_t FREE_TRACKER = int32_t(0x80000000u);
    // 0.7 of the field advance, 16.16.
    static constexpr int32_t ADVANCE_SPEND_KNEE = 0xB333;

    // Counts one pop under key at (x, y); the new count, 0 when all five
    // trackers hold other keys.
    static int32_t trackPop(int32_t key, int32_t x, int32_t y);
    // Milliseconds a combo stays open after its last pop.
    static int32_t comboWindow();
    static bool hasActiveTrackers();
    static void countChain(int32_t size);
    static void onBubblesPopped(int32_t count);

    static int32_t bubblesPopped;
    static bool anyPopped;
    static int32_t chainCount, chainTotal, longestChain;
    static std::array<int32_t, TRACKERS * TRACKER_FIELDS> trackers;
    // Field advance and what each popped bubble spends of it, 16.16.
    static int32_t advanceBudget;
    static int32_t moveOnPop;

    // ---- GameWorldState.cpp: progress, play state, level, launcher, companions ------------------
    // Logic in the rules, levels, progress, tick and screens; here the fields
    // and their class-initialisation values.
    static int32_t screenWidth, screenHeight;
    // Progress position: world 0..3, level 0..8 within it, stage 0 or 1 of
    // the level; the world whose images are loaded (-1 none).
    static int32_t currentWorld, currentLevel, pendingValue, loadedWorld;
    static constexpr int32_t LEVEL_SLOTS = 90;
    static std::array<std::array<int32_t, 4>, LEVEL_SLOTS> levelRecords;
    static int32_t progressFlags, newProgressFlags;
    static bool endlessMode;
    // -1 no level, 0 play, 1 failed, 2 complete, 3 intro camera, 4 stage
    // cleared, 5 intro wait.
    static int32_t gameMode;
    // In-play menu: 0 closed, 1 .. 999 opening (ms), 1000 open; its list
    // (none while closed).
    static int32_t menuState;
    static std::shared_ptr<frontend::MenuList> menuList;
    static bool cheatMode;
    // Milliseconds in the stage-cleared mode; of play in game mode 0.
    static int32_t modeTimer;
    static int32_t playTime;
    // Milliseconds before canFire reports the launcher ready; may go negative.
    static int32_t fireCooldown;
    // Input bits of the current tick: 0x1 left, 0x2 right, 0x4 up, 0x8 down,
    // 0x10 confirm or fire, 0x200 colour swap, 0x400 skip.
    static int32_t levelEvents;

    // Level geometry and parameters: pixels, 16.16 angles.
    static int32_t levelWidth, levelHeight;
    static int32_t launcherPosX, launcherPosY;
    static int32_t minAngle, maxAngle;
    static int32_t levelKind, levelMode;
    // Milliseconds since the level started.
    static int32_t levelClock;
    static int32_t timeInterval;
    // Fade reach of popping bubbles in level kind 2 (steps).
    static int32_t fadeRadius;
    static int32_t popGoal;
    // Plain bubbles at rest seen by the last field survey.
    static int32_t bubbleCount;
    // Bubbles of each colour seen by the last field survey.
    static std::array<int32_t, 13> colourCounts;
    static bool hasType4Spawner, hasType5Spawner;
    // The level's power-up kinds; 0xFF ends the list.
    static std::array<uint8_t, 32> levelPowerUps;
    // Running and armed power-up kinds, -1 none.
    static constexpr int32_t NO_POWER_UP = -1;
    static constexpr int32_t POWER_UP_COLOUR_BLAST = 0;
    static constexpr int32_t POWER_UP_PAINT = 1;
    static constexpr int32_t POWER_UP_LIGHTNING = 2;
    static constexpr int32_t POWER_UP_PIERCING = 3;
    static constexpr int32_t POWER_UP_PAINTED_SHOT = 4;
    static constexpr int32_t POWER_UP_FREEZE = 5;
    static constexpr int32_t POWER_UP_BURST = 6;
    static constexpr int32_t POWER_UP_BEAM_SWEEP = 7;
    static constexpr int32_t POWER_UP_FADE = 8;
    static int32_t activePowerUp, armedPowerUp;
    // The shot in flight.
    static EntityHandle projectile;

    // Level objects (obstacles, chains, special-level bodies): places
    // [0, levelObjectCount) of levelObjects, a place none when the level left
    // it empty. Filled by the level loader.
    static std::vector<EntityHandle> levelObjects;
    static int32_t levelObjectCount;
    // The teleporter rectangle and its exit area (pixels) and exit mode 0..9.
    static EntityHandle teleporter;
    static int32_t teleportExitX, teleportExitY, teleportExitW, teleportExitH;
    static int32_t teleportExitMode;
    // Sink rectangles: places [0, sinkCount) of sinks, a place none when the
    // level left it empty.
    static std::vector<EntityHandle> sinks;
    static int32_t sinkCount;
    // Steps a stuck shot is pulled on before it lands.
    static int32_t popPull;
    // Contact push terms of flying entities: L without links, K otherwise.
    static int32_t contactTermK, contactTermL;
    // Pop reach of a resting bubble, 128 = the sum of the two radii.
    static int32_t popReach;
    // Spawner bodies [0, 10) and per spawner the last bubble it spawned [10, 20).
    static constexpr int32_t SPAWNER_ENTITIES = 20;
    static std::array<EntityHandle, SPAWNER_ENTITIES> spawnerEntities;
    // Bubbles spawned in this level.
    static int32_t spawnTotal;
    // Level mode 12: the phase of the special level.
    static int8_t specialPhase;
    // Recoil of the launcher, 500 at a shot, decays by the frame time.
    static int32_t launcherKick;

    // Aim (16.16 angle) and the launcher's colours 1..6.
    static int32_t aimAngle;
    static int32_t currentColour, nextColour;
    // Six x, y pairs of the beam sweep, level pixels.
    static std::array<int32_t, 12> trajectoryPoints;
    // Per world the level last chosen on its strip.
    static std::array<int32_t, 4> worldLevelChoice;

    // Read by the view's launcher and marker painters; their logic comes
    // with the play tick, the field survey and the launcher control.
    // The ms a bubble has been in the danger zone in a row.
    static int32_t dangerClock;
    // ms left of the launcher's shot or swap animation (500 at its start).
    static int32_t launcherRecoilTimer;
    // ms left of the launcher's turn (500 at its start); the turn animation
    // 0 or 1; the side the launcher faces, 0 or 1.
    static int32_t launcherTurnTimer, launcherFlip, launcherFacing;

    // Camera start of a level: ten rows of two percentages.
    static const std::array<std::array<int32_t, 2>, 10> cameraPresets;
    // Text ids of the feature titles and texts, and (text, flag) pairs of
    // the worlds, read by the screen set-up and results code.
    static const std::array<int32_t, 9> featureTitleTexts;
    static const std::array<int32_t, 9> featureTexts;
    static const std::array<int32_t, 16> worldTextTable;

    // The view the rules reach (never null: a quiet view until the real one
    // is set) and the game's three fonts.
    static ViewSeam* view;
    static std::shared_ptr<kit::BitmapFont> mainFont, altFont, accentFont;

    // Whether e is the shot in flight.
    static bool isProjectile(const Entity& e);

    // ---- GameWorldContacts.cpp: pair filter, pop rules, contact filter ---------------------------
    // The contact responses themselves are Entity::collide and
    // Entity::collideCircles (EntityContacts.cpp).
    // Whether a and b may touch at all.
    static bool canCollide(const Entity& a, const Entity& b);
    // Two touching circles: pops, recolours, growth, power-ups and linking;
    // true when the contact push is to be applied.
    static bool popRules(Entity& a, Entity& b);
    // A circle touching a rectangle: teleporter, sinks, the level-mode-10
    // target; false vetoes the response.
    static bool contactFilter(Entity& obstacle, Entity& mover);
    // Place i of the level objects; none past levelObjectCount, for an
    // empty place or a stale handle.
    static Entity* levelObject(int32_t i);

    // ---- GameWorldChainPops.cpp: the chain reaction --------------------------------------------
    // Pops every resting or stunned bubble of e's colour within reach of e.
    static void spreadPop(Entity& e);
    // The view's impact flash: 200 from below zero, else 200 more, at most 1600.
    static void raiseImpactTimer();
    // Out of play, popState 3, and the burst event for a plain bubble.
    static void popEntity(Entity& e);
    // The end of e's pop countdown: the chain reaction, then e fades or goes.
    static void finishPopTimer(Entity& e);
    // 34 (R^2 - c^2) / R^2 with R = fadeRadius, c = e.popCountdown; 0 while
    // fadeRadius is 0.
    static int32_t fadeByDistance(const Entity& e);

    // ---- GameWorldPowerUps.cpp: power-ups and lightning beams -------------------------------------
    static constexpr int32_t BEAMS = 30;
    static constexpr int32_t BEAM_FIELDS = 7;  // active, fromX, fromY, toX, toY, timeLeft (ms), duration (ms)
    // Starts the armed power-up on the shot just fired.
    static void applyArmedPowerUp();
    // Ends the running power-up; level kind 1 activates the next listed one.
    static void endPowerUp();
    // One lightning beam along the aim, popping the nearest bubble on it.
    static void fireBeam();
    // The power-up sound and banner, then arms (or for 2 starts) kind.
    static void activatePowerUp(int32_t kind);
    // The next kind of levelPowerUps (0 for an empty list); the cursor
    // wraps at the 0xFF terminator.
    static int32_t nextListedPowerUp();
    // min(powerUpReach * powerUpClock / 750, powerUpReach), pixels.
    static int32_t powerUpReachNow();
    // Point i (0..2) of the burst ring, 16.16 level pixels.
    static int32_t burstPointX(int32_t i);
    static int32_t burstPointY(int32_t i);

    // Colour of power-ups 1 and 4.
    static int32_t powerUpColour;
    // Position in levelPowerUps.
    static int8_t levelPowerUpIndex;
    // Running power-up: ms since its start, ms it lasts (-1 none), full
    // reach (pixels).
    static int32_t powerUpClock, powerUpDuration, powerUpReach;
    // Power-up 2: clock at its last pulse; 1 and 4: the colour; 7: the
    // sweep's centre angle (whole steps).
    static int32_t pulseClock;
    // Power-up 6: exploded flag and centre (16.16).
    static int32_t burstDone, burstX, burstY;
    // BEAMS records of BEAM_FIELDS ints.
    static std::array<int32_t, BEAMS * BEAM_FIELDS> beams;

    // ---- GameWorldScore.cpp: score, rating, colours --------------------------------------------
    static int32_t computeLevelScore();
    // Whether the spawners may still add bubbles.
    static bool moreBubblesNeeded();
    // A random colour 1..6 among those on the field other than exclude;
    // exclude (1 for -1) when there is none.
    static int32_t pickColourOnField(int32_t exclude);
    // 0, 1 or 2 against the level's two thresholds; the current score or
    // the slot's best.
    static int32_t levelRating(int32_t world, int32_t level, bool useCurrentScore);

    // ---- GameWorldLauncher.cpp: launcher geometry, aim, camera target, pointer ----------------------
    // The drawn launcher's position in level pixels; scaled doubles the
    // offsets (not the base position) for the view.
    static int32_t launcherX(bool scaled, bool withKick);
    static int32_t launcherY(bool scaled, bool withKick);
    static int32_t launcherScreenX() { return launcherX(true, true); }
    static int32_t launcherScreenY() { return launcherY(true, true); }
    // 16.16 aim angle from the launcher to (x, y) in view pixels.
    static int32_t angleToPoint(int32_t x, int32_t y);
    // The six sample points of the beam sweep into trajectoryPoints.
    static void computeTrajectory();
    // The view's camera speed and aim target from the launcher and the aim.
    static void updateCameraTarget();
    static bool canFire();
    // A pointer event in play: 0 press, 1 right-button press, 6 drag;
    // (x, y) in screen pixels.
    static void handlePointer(int32_t x, int32_t y, int32_t type);

    // Pointer swing milestone: reference aim (16.16, 0 none) and restart flag.
    static int32_t swingReference;
    static bool swingReset;
    // Set by every pointer event in play; the steering then leaves the aim
    // unclamped.
    static bool pointerAimed;

    // ---- GameWorldProgress.cpp: flags, locks, special mode, small queries ---------------------------
    static void setProgressFlag(int32_t mask);
    // Sets the mask's bits for good: a situation outside any level run (the
    // intro seen, the world select entered) is never taken back with a
    // run's new flags.
    static void keepProgressFlag(int32_t mask);
    static bool hasProgressFlag(int32_t mask);
    static bool isLevelLocked(int32_t world, int32_t level);
    static bool isWorldLocked(int32_t world);
    // The last world that is open.
    static int32_t lastUnlockedWorld();
    // 1 + completed levels of the world, at most its level count.
    static int32_t countOpenLevels(int32_t world);
    // The levels of a world; 0 for a world outside the table.
    static int32_t levelCount(int32_t world);
    static bool specialModeActive();
    static void setModeRuleOff(bool off);
    static int32_t manhattanDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static void closeMenu();

    // The special rule is off (specialModeActive is false while set); ms
    // since it last changed.
    static bool modeRuleOff;
    static int32_t specialRuleClock;

    // ==== Scene: what the view paints of the world select and the screens (begin) ====
    // Fields whose logic comes with the screens' set-up and lists; here
    // their class-initialisation values (GameWorldSceneFields.cpp). The
    // strip's cursor and clocks are the play tick's.
    // The level strip's lists, one per level of the current world, and their
    // size; the in-play menu panel's size.
    static std::vector<std::shared_ptr<frontend::MenuList>> levelStrip;
    static int32_t stripItemWidth, stripItemHeight;
    static int32_t messagePanelWidth, messagePanelHeight;
    // One wrapped text block per pair of worldTextTable; the feature titles
    // (none for a missing text); the level message; the endless run's intro.
    static std::vector<std::vector<std::u16string>> worldTexts;
    static std::vector<std::optional<std::u16string>> featureTitles;
    static std::optional<std::u16string> levelMessage;
    static std::vector<std::u16string> endlessIntroLines;
    // ==== Scene (end) ====================================================================================

    // ---- GameWorldModes.cpp: game modes, the hint ticker, soft keys ----------------------------------
    static constexpr int32_t MODE_NONE = -1;
    static constexpr int32_t MODE_PLAY = 0;
    static constexpr int32_t MODE_FAILED = 1;
    static constexpr int32_t MODE_COMPLETE = 2;
    static constexpr int32_t MODE_INTRO_CAMERA = 3;
    static constexpr int32_t MODE_STAGE_CLEARED = 4;
    static constexpr int32_t MODE_INTRO_WAIT = 5;
    // Milliseconds a failed level waits before it offers retry and quit.
    static constexpr int32_t FAIL_WAIT = 2500;

    // Enters mode: its entry actions, then the mode, cleared input and the
    // mode's soft keys.
    static void setGameMode(int32_t mode);
    // Starts text sliding into the one-line ticker; none leaves it as it is.
    static void showHint(std::optional<std::u16string> text);
    static void updateHint(int32_t dt);
    // Starts the slide-out of a hint that is sliding in or shown.
    static void closeHint();
    // Soft keys of the play screen for the game mode and the in-play menu.
    static void refreshSoftKeys();
    // Soft keys of the world-select screen for its panel.
    static void applyPanelSoftKeys();
    // The game loop's frame clock starts again, when a game MIDlet runs.
    static void restartFrameClock();

    // The level data all levels load from (none until a screen sets it).
    static std::shared_ptr<const std::vector<uint8_t>> levelData;
    // The level starts in the intro wait (mode 5) instead of the camera.
    static bool introPending;
    // Milliseconds in the current game mode; of the failed mode.
    static int32_t modeClock, failClock;
    // Shots left in level kinds 1 and 2.
    static int32_t shotsLeft;
    // The shots a level of `kind` starts with (only kinds 1 and 2 spend them).
    static constexpr int32_t startingShots(int32_t kind) { return kind == 1 ? 15 : 7; }
    // A bubble was fired in this level; a fire action happened in it.
    static bool bubbleFired, shotTaken;
    // Input bits held down (the bits of levelEvents).
    static int32_t uiFlags;
    // Pointer steering: travel since the press, and whether a release fires.
    static int32_t pointerTravel;
    static bool pointerArmed;
    // Best score of the endless run, and whether this run just beat it.
    static int32_t endlessBestScore;
    static bool newEndlessBest;
    // The world-select screen's panel: 0 .. 4.
    static int32_t panelState;
    // Hint ticker: 0 none, 1 sliding in, 2 shown, 3 sliding out; its text,
    // ms in the state, the text's width and x (pixels), the scroll
    // direction and ms to the next scroll step; ms towards the timed hints.
    static int8_t hintState;
    static std::optional<std::u16string> hintText;
    static int32_t hintTimer, hintWidth, hintOffset;
    static bool hintScrollLeft;
    static int32_t hintStepTimer;
    static int32_t hintClock;

    // ---- GameWorldLevel.cpp: level data; GameWorldLevelStart.cpp: the level start ------------------
    // The level data (resource 0xC000A): a table of LEVEL_DATA_SLOTS slot
    // offsets, each slot a header and tagged records.
    static constexpr int32_t LEVEL_DATA_SLOTS = 65;
    // The intro's own level.
    static constexpr int32_t INTRO_SLOT = 64;
    static constexpr int32_t MAX_SPAWNERS = 10;
    static constexpr int32_t SPAWNER_FIELDS = 16;
    static constexpr int32_t SPAWN_AREA_FIELDS = 21;

    // Builds the play field from slot `slot` of the level data (slot 64
    // while the intro's scene loads); postLoadSetup ends it. False when the
    // slot or one of its records runs past the data: the load ended there,
    // keeping what it had built.
    static bool loadLevel(const std::vector<uint8_t>& data, int32_t slot);
    // Entities onto their spawn areas, the special modes started, the camera.
    static void postLoadSetup();
    // moveSize, advancePerShot and moveOnPop from the level's three timing values.
    static void computeLevelTiming();
    // Whether the unlock table opens power-up kind by the current progress.
    static bool isPowerUpUnlocked(int32_t kind);
    // Radius of the ring or arena of record types 12 and 13 at the current
    // specialProgress (objectRadiusNow is the same value).
    static int32_t ringRadius();
    // Per-level reset, load of the current world, level and stage (or the
    // endless run's slot), then the level's first game mode.
    static void startLevel();

    // Level properties of record 0. steerInverted swaps left and right.
    static bool steerInverted;
    // Timing: shots per full advance, the pop divisor and the seconds of a
    // full timed advance as stored (0 stored as never: INT32_MAX); the
    // derived 16.16 advances per timed step and per shot.
    static int32_t shotsPerAdvance, popDivisor, advanceSeconds;
    static int32_t moveSize, advancePerShot;
    // Time towards the next timed advance step (ms).
    static int32_t intervalClock;
    // Chance of a power-up bubble per mille; the number of kinds listed.
    static int32_t powerUpChance, powerUpsEnabled;
    // Per-cent chances that colour codes 8, 9 and 10 are skipped.
    static int32_t multicolourSkip, kind9Skip, kind10Skip;
    // Danger rectangle x, y, width, height (pixels; width or height 0 is
    // none); any bubble in it counts, else only anchored clusters. The
    // flag: the last survey saw danger.
    static std::array<int32_t, 4> dangerZone;
    static bool dangerAnyBubble;
    static bool dangerFlag;

    // Spawners [0, spawnerCount): SPAWNER_FIELDS ints each, their colour
    // codes and initial bubble counts; bodies and last bubbles are in
    // spawnerEntities.
    static std::array<std::array<int32_t, SPAWNER_FIELDS>, MAX_SPAWNERS> spawners;
    static std::array<std::vector<int32_t>, MAX_SPAWNERS> spawnerColours;
    static std::array<int32_t, MAX_SPAWNERS> spawnerInitialCounts;
    static int32_t spawnerCount;
    // Spawn areas [0, spawnAreaCount), SPAWN_AREA_FIELDS ints each: [0]
    // eased, [1] pause (ms), [2] speed, [3..14] waypoints, [15] timer, [16]
    // segment duration, [17] current waypoint, [18], [19] current position,
    // [20] area id.
    static std::vector<int32_t> spawnAreas;
    static int32_t spawnAreaCount;
    // Target point (pixels) of each level object of an object group, x at
    // [2i], y at [2i + 1].
    static std::vector<int32_t> objectTargets;

    // Level-object geometry. Chain (mode 4): link stretch and the two end
    // targets (pixels).
    static int32_t chainParam;
    static int32_t chainTargetX0, chainTargetY0, chainTargetX1, chainTargetY1;
    // Ring and arena (modes 0, 2, 6): radius at the start and at a full
    // advance (pixels).
    static int32_t radiusStart, radiusEnd;
    // Tilting and wave floors (modes 3 and 5): rate and threshold, the
    // floor's high and low offsets (pixels); the tilt itself (16.16).
    static int32_t tiltRate, tiltThreshold, tiltParamH, tiltParamI;
    static int32_t tilt;
    // Special levels (modes 8 to 12): the homing target, wobble and head
    // offset, the cap on bubbles, the start and top of the mode-9 lap, its
    // segment colours and count; the special rule switches on after a time.
    static int32_t specialTargetX, specialTargetY;
    static int8_t wobbleRate, headOffset;
    static int32_t specialBubbleCap;
    static int32_t specialStartX, lapTopY;
    static int32_t segmentColours, segmentCount;
    static bool specialRuleTimed;
    // The self-playing intro: power-up bubbles always allowed.
    static bool demoMode;
    // Endless run: codes of a spawner's colour sequence in use.
    static int32_t endlessWave;

    // ---- GameWorldSpawners.cpp: spawners, spawn areas; GameWorldSpecial.cpp: special levels ----------
    // One bubble from spawner `spawner`, or split off source when given.
    static void spawnBubble(int32_t spawner, Entity* source);
    // The spawner's initial bubbles, and its fast period where it applies.
    static void primeSpawner(int32_t i);
    // Puts e on its spawn area's current offset.
    static void rideSpawnArea(Entity& e);
    // One step of the special level's geometry; dt 0 restarts the lap.
    static void updateSpecialLevel(int32_t dt);
    static void planLap(int32_t progress, bool forward);
    // Level mode 9: closes the gaps between segments, refilling them when asked.
    static void refillSegments(bool refill);
    static bool isSegment(const Entity* e);
    // Level mode 12: the next phase.
    static void advanceSpecialPhase();
    static bool isFeatureUnlocked(int32_t feature);
    // The level screen: the loading screen in game mode 5, else the scene.
    static void paintWorld(lcdui::Graphics& g);

    // The special level's clocks (ms), its smoothed advance (16.16, 0 ..
    // 1.0) and the spawner held back in mode 12 (-1 none).
    static int32_t specialClock, phaseClock;
    static int32_t specialProgress;
    static int32_t heldSpawner;
    // The mode-9 lap: count, clock (ms), start and travel (pixels).
    static int32_t lapCount, lapClock;
    static int32_t lapStartX, lapStartY, lapDeltaX, lapDeltaY;

    // ---- GameWorldPhysics.cpp: cluster and link physics ----------------------------------------------
    // Simulates dt ms in 33 ms substeps.
    static void physicsStep(int32_t dt);
    static int32_t objectRadiusNow();
    // Time not yet simulated (ms).
    static int32_t physicsClock;

    // ---- Physics and spawners (begin) ----------------------------------------------------------------
    // The physics substep (ms), and how far specialProgress follows
    // advanceBudget in one (16.16).
    static constexpr int32_t PHYSICS_STEP_MS = 33;
    static constexpr int32_t PROGRESS_STEP = 300;
    // The spawn areas' motion along their waypoints, once a play tick
    // (GameWorldSpawners.cpp).
    static void moveSpawnAreas(int32_t dt);
    // ---- Physics and spawners (end) ------------------------------------------------------------------

    // ==== Play tick: the world tick, level flow, field survey, launcher control, progress, construction ====
    // ---- GameWorldConstruction.cpp: the world itself -------------------------------------------------
    // Builds the one world: screen size, sine table, the three fonts, the
    // preloaded sounds, the view's set-up through the seam, the seeded
    // generator, the pools, the launcher's colours and the progress record.
    GameWorld();
    // A world over the class-level state as it stands, without any of the
    // construction steps. Tests only.
    struct Unbuilt {};
    explicit GameWorld(Unbuilt) {}
    // The sounds the constructor preloads, in order.
    static const std::array<int32_t, 7> preloadedSounds;

    // ---- GameWorldTick.cpp: the world tick and mode dispatch -----------------------------------------
    static constexpr int32_t MIN_TICK_MS = 1;
    static constexpr int32_t MAX_TICK_MS = 300;
    // The input bits the tick reads (levelEvents and uiFlags).
    static constexpr int32_t INPUT_LEFT = 0x1;
    static constexpr int32_t INPUT_RIGHT = 0x2;
    static constexpr int32_t INPUT_FIRE = 0x10;
    static constexpr int32_t INPUT_SWAP = 0x200;
    static constexpr int32_t INPUT_SKIP = 0x400;
    // The level music, looping, started by the first confirm of the intro wait.
    static constexpr int32_t LEVEL_MUSIC = 0x70000;
    // Milliseconds of the stage-cleared mode; its bubbles pop at this many a second.
    static constexpr int32_t STAGE_CLEARED_MS = 4000;
    static constexpr int32_t STAGE_POPS_PER_SECOND = 32;
    // Milliseconds of the intro camera (view clock) before play starts.
    static constexpr int32_t INTRO_CAMERA_MS = 3000;

    // One tick of dt milliseconds (clamped to MIN_TICK_MS .. MAX_TICK_MS
    // after the intro wait); the screen request, worldRequest.
    int32_t updateWorld(int32_t dt);
    // The combo trackers' countdown: a finished combo becomes a chain.
    static void updateTrackers(int32_t dt);
    // The beams' countdown.
    static void updateBeams(int32_t dt);
    // Game mode 4: the remaining bubbles popping, then the next stage or mode 2.
    static void updateStageCleared(int32_t dt);
    // Game mode 0: steps 11 to 33 of the tick.
    static void playTick(int32_t dt);

    // Screen request for the caller, who clears it after every tick: 0 none,
    // 1 the in-play menu (set by the key handler), 2 leave the level.
    int32_t worldRequest = 0;

    // ---- GameWorldLevelFlow.cpp: completion, the run reset, timed hints, endless pacing, in-play menu --
    // The confirm in game mode 2: the slot's record, the save, the world-select
    // panel that follows and worldRequest 2.
    void completeLevel();
    // The reset before every start and restart of a level run.
    static void resetLevelRun();
    // The first-time hints that wait for a time or an event in play.
    static void updateTimedHints(int32_t dt);
    static void startEndlessPacing();
    // The endless run's waves and the tightening of its pace.
    static void updateEndlessPacing(int32_t dt);
    static void updateInPlayMenu(int32_t dt);

    // Endless run: ms towards the next tightening, ms left of the wave.
    static int32_t endlessRampClock, endlessWaveClock;
    // Best score of the current slot when the run started.
    static int32_t bestScoreBefore;
    // World-select state the level end hands on: the highest open world
    // when the level started, the world shown last, the levels open when
    // the strip advance starts, the strip cursor (16.16 levels), the
    // clocks of the strip (ms), the notice panel's clock (ms).
    static int32_t unlockedWorld, lastWorld, levelsOpen, levelCursor;
    static int32_t stripTransitionTime, stripMoveClock, noticeClock;

    // ---- GameWorldSurvey.cpp: tilt, field survey, end rules, danger, timed advance, spawner timers -----
    static constexpr int32_t DANGER_MS = 3000;
    // The tilt of level mode 3 stays within +-25.0 (16.16).
    static constexpr int32_t TILT_LIMIT = 0x190000;
    // Plain bubbles at rest from which the spawners of ordinary levels stop.
    static constexpr int32_t FIELD_FULL = 32;

    static void updateTilt(int32_t dt);
    // Colour counts, bubble count, danger flag, splitting, riding, pop states.
    static void surveyField();
    // The rules that end a stage, per level kind (not in an endless run).
    static void applyEndRules();
    static void updateDangerClock(int32_t dt);
    static void updateTimedAdvance(int32_t dt);
    static void updateSpawnerTimers(int32_t dt);
    // The period of spawner i for n bubbles (fast below record[10], normal
    // from record[13], in between on a straight line).
    static int32_t spawnerPeriod(int32_t i, int32_t n);

    // Level mode 3: plain bubbles in the left half minus those in the right.
    static int32_t tiltBalance;

    // ---- GameWorldLauncherControl.cpp: autoplay, running power-up, camera, colours, steering, firing ----
    static constexpr int32_t MAX_AIM_SPEED = 10000;
    static constexpr int32_t AIM_RAMP = 35;
    static constexpr int32_t FIRE_DELAY_MS = 1000;
    static constexpr int32_t FIRE_COOLDOWN_MS = 1200;
    static constexpr int32_t LAUNCHER_ANIMATION_MS = 500;

    static void autoplayAim();
    static void updateRunningPowerUp(int32_t dt);
    static void updateFireDelay(int32_t dt);
    // Follows the shot in flight, else the launcher's aim target.
    static void updatePlayCamera();
    static void updateColourQueue();
    static void updateSteering(int32_t dt);
    static void fire();
    static void skipAndSwap();

    // 16.16 angle units a ms, -MAX_AIM_SPEED .. MAX_AIM_SPEED; positive turns left.
    static int32_t aimSpeed;
    // ms before the next fire action is accepted.
    static int32_t fireDelay;

    // ---- GameWorldProgressRecord.cpp: the saved progress ------------------------------------------------
    // The record store, its file, and the copies kept of a file that could
    // not be read whole: the backup, and the newest copy without progress
    // that found a backup with progress in its place.
    static constexpr const char* PROGRESS_STORE = "frothRs";
    static constexpr const char* PROGRESS_FILE = "frothRs.rms";
    static constexpr const char* PROGRESS_COPY = "frothRs.rms.bak";
    static constexpr const char* PROGRESS_DAMAGED_COPY = "frothRs.rms.damaged";
    static constexpr int32_t PROGRESS_BYTES = 12 + 16 * LEVEL_SLOTS;  // 1452
    // The progress flags the game sets: the first-time hints 0x1 to 0x20,
    // the pointer and colour-swap milestones 0x40 to 0x200, the intro seen
    // 0x400 and the world select entered 0x800.
    static constexpr int32_t KNOWN_PROGRESS_FLAGS = 0xFFF;
    // The highest completion mark a level slot holds.
    static constexpr int32_t MAX_COMPLETION_MARK = 3;

    // Writes the progress as record 1 of the store; nothing in cheat mode.
    static void saveProgress();
    // Reads it at construction, value by value: what a cut store lost and
    // what the game never writes are reset (a level slot as a whole and
    // alone), the rest taken; a missing record gives a fresh progress. When
    // anything was reset, the file as read is kept beside it first, and the
    // progress is written back at once.
    static void loadProgress();
    // Fresh progress: no flags, best 0, ending not seen, every slot
    // {0, 0, 0, -1}, the strip choices and the last world 0.
    static void resetProgress();
    // The record's bytes of the progress.
    static std::vector<uint8_t> progressBytes();
    // The world-select panel: 1 the strip, 2 the strip advance, 3 a world
    // unlock, 4 the ending, 5 a notice, 0 the world panel.
    static void setPanelState(int32_t state, bool refresh);

    static bool endingSeen;
    // The store's file could be neither read nor copied: it is left alone
    // and nothing is saved over it in this run.
    static bool progressStoreHeld;
    // A failed save has been logged (once a run).
    static bool saveFailureLogged;
    // ==== End of the play tick's block ==================================================================

    // ==== Screens: the results list, the in-play lists, the play screens' input, set-up and flow (begin) ====
    // The world's own lists (the results list, the level strip, the message
    // panel), the key and pointer handlers of the level and world-select
    // screens, their staged set-up and the world-select screen's flow. The
    // intro and the ending are the StoryScreen's (StoryScreen.h).
    using Sprite = std::shared_ptr<kit::AnimationPlayer>;

    // Soft-key commands of the play screens (keys of the kit's command table).
    static constexpr int32_t COMMAND_SELECT = 0;
    static constexpr int32_t COMMAND_BACK = 1;
    static constexpr int32_t COMMAND_PANEL = 5;
    static constexpr int32_t COMMAND_PAUSE = 9;
    static constexpr int32_t COMMAND_QUIT = 13;
    static constexpr int32_t COMMAND_SKIP = 14;
    static constexpr int32_t COMMAND_RETRY = 23;
    static constexpr int32_t COMMAND_CONFIRM = 32;
    // Key and pointer event types: press, release, repeat, soft-key command;
    // pointer drag.
    static constexpr int32_t KEY_PRESS = 0, KEY_RELEASE = 1, KEY_REPEAT = 2, KEY_COMMAND = 3;
    static constexpr int32_t POINTER_PRESS = 0, POINTER_DRAG = 6;
    // menuState once the in-play menu is fully open.
    static constexpr int32_t MENU_OPEN = 1000;
    // Progress flags of the screens: the intro seen, the game of worlds
    // entered once.
    static constexpr int32_t FLAG_INTRO_SEEN = 0x400;
    static constexpr int32_t FLAG_WORLDS_ENTERED = 0x800;
    // The world-select screen's panels.
    static constexpr int32_t PANEL_WORLDS = 0, PANEL_STRIP = 1, PANEL_ADVANCE = 2, PANEL_UNLOCK = 3, PANEL_ENDING = 4,
                             PANEL_NOTICE = 5, PANEL_FADE_OUT = 6;
    // The level data's resource id.
    static constexpr int32_t LEVEL_DATA_ID = 0xC000A;

    // ---- GameWorldResults.cpp: the results list -----------------------------------------------------
    // The results panel of a completed (failed false) or failed level, unless
    // an in-play menu is shown already.
    static void openResultsList(bool failed);
    // "mm:ss" of a time in ms (each part at least two digits).
    static lang::String16 timeText(int32_t ms);

    // ---- GameWorldPanels.cpp: the level strip and the message panel ---------------------------------
    // One list per level of the current world, each stripItemWidth by
    // stripItemHeight.
    static void buildLevelStrip();
    // The in-play message panel, only while none is shown: an icon (none),
    // a title and two texts (text ids, -1 none).
    static void openMessagePanel(Sprite icon, int32_t title, int32_t text, int32_t extra);
    // A list's own player over a view picture's animations, from its first
    // frame; none for an absent picture.
    static Sprite listPlayer(const Sprite& picture);

    // The level strip's lists and their size, the message panel's size: the
    // scene's block above. The arrows of every in-game list; none until the controller makes them.
    static Sprite upArrowPlayer, downArrowPlayer;

    // ---- GameWorldInput.cpp: keys and pointer of the level and world-select screens ------------------
    // Digits, '*' and '#' as they are; the game actions UP, DOWN, LEFT,
    // RIGHT and FIRE as '2', '8', '4', '6' and '5'; anything else 0.
    static int32_t normaliseKey(int32_t key);
    // type: KEY_PRESS, KEY_RELEASE, KEY_REPEAT or KEY_COMMAND (key = the command).
    void levelKeyEvent(int32_t key, int32_t type);
    void worldSelectKeyEvent(int32_t key, int32_t type);
    // (x, y) screen pixels; POINTER_PRESS, or POINTER_DRAG on the strip.
    void worldSelectPointerEvent(int32_t x, int32_t y, int32_t type);
    // The world-select screen's message panel closes: the panel's soft keys
    // and fresh input, and after the ending's panel the fade-out.
    static void closeWorldSelectPanel();

    // worldRequest (the tick's) on the world-select screen: 1 the in-game
    // menu, 2 the end of the fade-out, 4 quit the world select;
    // updateWorldSelect returns 3 to start the chosen level.

    // ---- GameWorldScreenSetup.cpp: the staged set-up of the level and world-select screens -----------
    // One loading step (0 first, 99 last).
    void loadLevelStep(int32_t step);
    void loadWorldSelectStep(int32_t step);
    // The world's StoryScreen, made on first use.
    StoryScreen& storyScreen();
    // Step 0's texts and flags (the intro's step 0 runs them too).
    static void prepareLevelTexts();
    // A run's counters at its start, after the level start: the pending
    // value, the overlay timer, the play time, the input, the chains, the
    // new progress flags, and outside an endless run the slot's best score
    // before it.
    static void resetRunCounters();
    // worldTexts from worldTextTable, clear of the HUD frame's icons.
    static void wrapWorldTexts();

    // The story of this world (none until first used).
    std::shared_ptr<StoryScreen> story;
    // Set when the front end starts the game of worlds; step 99 of the
    // world-select screen reads and clears it.
    static bool freshEntry;
    // featureTitles, levelMessage, endlessIntroLines and worldTexts: the
    // scene's block above; bestScoreBefore and the endless clocks the tick's.

    // ---- GameWorldWorldSelect.cpp: the world-select screen's flow --------------------------------------
    // One frame of dt ms; the request (worldRequest, or 3 to start a level).
    int32_t updateWorldSelect(int32_t dt);
    void paintWorldSelect(lcdui::Graphics& g);
    // One frame of panel states 0, 1 (true: start the chosen level) and 2;
    // the message panel's opening and its list.
    void worldChoiceFrame();
    bool levelStripFrame(int32_t dt);
    static void stripAdvanceFrame(int32_t dt);
    static void panelTail(int32_t dt);

    // World-select state besides the tick's: the level the strip cursor
    // left at the last step; ms in the ending and its fade-out.
    static int32_t previousLevel;
    static int32_t endingClock;
    // ==== Screens (end) ===========================================================================

    // ---- GameWorldSounds.cpp: sound effects -------------------------------------------------------
    static constexpr int32_t SOUND_BURST = 0xC0002;
    static constexpr int32_t SOUND_POWER_UP = 0xC0003;
    static constexpr int32_t SOUND_IMPACT = 0xC0004;
    static constexpr int32_t SOUND_WORLD_SELECT = 0xC0005;
    static constexpr int32_t SOUND_FIRE = 0xC0006;
    static constexpr int32_t SOUND_LEVEL_COMPLETE = 0xC0007;
    static constexpr int32_t SOUND_LEVEL_FAILED = 0xC0008;
    static constexpr int32_t SOUND_VOLUME_SAMPLE = 0xC0009;
    // Plays id once on the kit's effect player, cutting the one before;
    // nothing for -1 or while the sound level is 0.
    static void playSound(int32_t id);

    // Every field back at its class-initialisation value. Tests only.
    static void resetForTests();

private:
    static void initNumerics();
    static void initPops();
    static void initState();
    static void initPowerUps();
    static void initLauncher();
    static void initProgress();
    static void initModes();
    static void initLevel();
    static void initSpawners();
    static void initPhysics();
    static void initTick();
    static void initSceneFields();
    static void initScreens();
    // Runs the init functions once, at program start.
    static const bool classInitialised;
};

}  // namespace world
