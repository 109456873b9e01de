// A copy of the play state: everything the world's tick reads or writes, so
// that a world restored from it and advanced the same way comes out the
// same. It holds the class-level fields of GameWorld (all but those listed
// by WorldSnapshot::leftOutFields, which play never changes), the entities
// and links of the pools with the order of their tables, the entity and
// pool statics, both random generators, the soft keys the game modes bind,
// and the view's play state: the seam's fields and, for the real view, its
// effects, camera and clocks (the sprites' own frames only change what is
// painted, and are left out).
//
//   WorldSnapshot before = WorldSnapshot::take();
//   ... try something on the world ...
//   before.restore();
//
// The in-play lists (the results list, the message panel, the level strip)
// are kept as the lists themselves, not copies: a snapshot is for play, in
// which none is built.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/view/GameView.h"
#include "game/world/BubbleLink.h"
#include "game/world/Entity.h"
#include "game/world/EntityPool.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"

namespace testsupport::play {

// The GameWorld fields a snapshot holds.
#define FF_SNAPSHOT_WORLD_FIELDS(X)                                                                                   \
    X(randomSeed) X(colourSeed) X(bubblesPopped) X(anyPopped) X(chainCount) X(chainTotal) X(longestChain)             \
    X(trackers) X(advanceBudget) X(moveOnPop) X(screenWidth) X(screenHeight) X(currentWorld) X(currentLevel)          \
    X(pendingValue) X(loadedWorld) X(levelRecords) X(progressFlags) X(newProgressFlags) X(endlessMode) X(gameMode)    \
    X(menuState) X(menuList) X(cheatMode) X(modeTimer) X(playTime) X(fireCooldown) X(levelEvents) X(levelWidth)       \
    X(levelHeight) X(launcherPosX) X(launcherPosY) X(minAngle) X(maxAngle) X(levelKind) X(levelMode) X(levelClock)    \
    X(timeInterval) X(fadeRadius) X(popGoal) X(bubbleCount) X(colourCounts) X(hasType4Spawner) X(hasType5Spawner)     \
    X(levelPowerUps) X(activePowerUp) X(armedPowerUp) X(projectile) X(levelObjects) X(levelObjectCount)               \
    X(teleporter) X(teleportExitX) X(teleportExitY) X(teleportExitW) X(teleportExitH) X(teleportExitMode) X(sinks)    \
    X(sinkCount) X(popPull) X(contactTermK) X(contactTermL) X(popReach) X(spawnerEntities) X(spawnTotal)              \
    X(specialPhase) X(launcherKick) X(aimAngle) X(currentColour) X(nextColour) X(trajectoryPoints)                    \
    X(worldLevelChoice) X(dangerClock) X(launcherRecoilTimer) X(launcherTurnTimer) X(launcherFlip) X(launcherFacing)  \
    X(powerUpColour) X(levelPowerUpIndex) X(powerUpClock) X(powerUpDuration) X(powerUpReach) X(pulseClock)            \
    X(burstDone) X(burstX) X(burstY) X(beams) X(swingReference) X(swingReset) X(pointerAimed) X(modeRuleOff)          \
    X(specialRuleClock) X(stripItemWidth) X(stripItemHeight) X(messagePanelWidth) X(messagePanelHeight)               \
    X(levelData) X(introPending) X(modeClock) X(failClock) X(shotsLeft) X(bubbleFired) X(shotTaken) X(uiFlags)        \
    X(pointerTravel) X(pointerArmed) X(endlessBestScore) X(newEndlessBest) X(panelState) X(hintState) X(hintText)     \
    X(hintTimer) X(hintWidth) X(hintOffset) X(hintScrollLeft) X(hintStepTimer) X(hintClock) X(steerInverted)          \
    X(shotsPerAdvance) X(popDivisor) X(advanceSeconds) X(moveSize) X(advancePerShot) X(intervalClock)                 \
    X(powerUpChance) X(powerUpsEnabled) X(multicolourSkip) X(kind9Skip) X(kind10Skip) X(dangerZone)                   \
    X(dangerAnyBubble) X(dangerFlag) X(spawners) X(spawnerColours) X(spawnerInitialCounts) X(spawnerCount)            \
    X(spawnAreas) X(spawnAreaCount) X(objectTargets) X(chainParam) X(chainTargetX0) X(chainTargetY0)                  \
    X(chainTargetX1) X(chainTargetY1) X(radiusStart) X(radiusEnd) X(tiltRate) X(tiltThreshold) X(tiltParamH)          \
    X(tiltParamI) X(tilt) X(specialTargetX) X(specialTargetY) X(wobbleRate) X(headOffset) X(specialBubbleCap)         \
    X(specialStartX) X(lapTopY) X(segmentColours) X(segmentCount) X(specialRuleTimed) X(demoMode) X(endlessWave)      \
    X(specialClock) X(phaseClock) X(specialProgress) X(heldSpawner) X(lapCount) X(lapClock) X(lapStartX) X(lapStartY) \
    X(lapDeltaX) X(lapDeltaY) X(physicsClock) X(endlessRampClock) X(endlessWaveClock) X(bestScoreBefore)              \
    X(unlockedWorld) X(lastWorld) X(levelsOpen) X(levelCursor) X(stripTransitionTime) X(stripMoveClock)               \
    X(noticeClock) X(tiltBalance) X(aimSpeed) X(fireDelay) X(endingSeen) X(progressStoreHeld) X(saveFailureLogged)    \
    X(freshEntry) X(previousLevel) X(endingClock)

// The view seam's fields.
#define FF_SNAPSHOT_SEAM_FIELDS(X)                                                                                    \
    X(backdropAngle) X(viewHeight) X(cameraPosX) X(cameraPosY) X(aimTargetX) X(aimTargetY) X(cameraSpeed) X(boundsX)  \
    X(boundsY) X(boundsW) X(boundsH) X(scrollX) X(scrollY) X(scrollCentreX) X(scrollCentreY) X(slideOffsetY)          \
    X(viewClock) X(animClock) X(shakeTimer) X(impactTimer) X(overlayTimer) X(panelTimer) X(messageTimer)

// The real view's play state beyond the seam: the effects pool, the banner,
// the cameras and the clocks of the per-frame update and the scene.
#define FF_SNAPSHOT_GAME_VIEW_FIELDS(X)                                                                               \
    X(effects) X(ambientClock) X(bannerValue) X(bannerTimer) X(cameraGoalX) X(cameraGoalY) X(cameraX) X(cameraY)      \
    X(sceneClock) X(bannerSparkClock) X(viewCounter) X(nextSparkleTime) X(screenSizeSet) X(viewWidth)                 \
    X(panelBrightness) X(paletteRow)

class WorldSnapshot {
public:
    static WorldSnapshot take();
    // Puts the play state back as it was taken. The pools' storage never
    // moves, so the handles and link ends of the copy stay valid.
    void restore() const;

    // The fields that differ from other's, by name ("world aimAngle",
    // "entity 3", "view effects", ...); empty when the two are the same.
    std::vector<std::string> differences(const WorldSnapshot& other) const;
    bool operator==(const WorldSnapshot& other) const { return differences(other).empty(); }

    // The names of the GameWorld fields held, and of those left out: the
    // world's companions (the view, the fonts, the lists' arrows), the sine
    // table, and the screens' texts and strip lists, which the screens' set-up
    // builds and play never changes.
    static const std::vector<std::string>& worldFields();
    static const std::vector<std::string>& leftOutFields();

private:
#define FF_SNAPSHOT_DECLARE(name) std::remove_cvref_t<decltype(world::GameWorld::name)> name;
    struct WorldFields {
        FF_SNAPSHOT_WORLD_FIELDS(FF_SNAPSHOT_DECLARE)
    } world_;
#undef FF_SNAPSHOT_DECLARE
#define FF_SNAPSHOT_DECLARE(name) std::remove_cvref_t<decltype(std::declval<world::ViewSeam&>().name)> name;
    struct SeamFields {
        FF_SNAPSHOT_SEAM_FIELDS(FF_SNAPSHOT_DECLARE)
    } seam_;
#undef FF_SNAPSHOT_DECLARE
#define FF_SNAPSHOT_DECLARE(name) std::remove_cvref_t<decltype(std::declval<view::GameView&>().name)> name;
    struct GameViewFields {
        FF_SNAPSHOT_GAME_VIEW_FIELDS(FF_SNAPSHOT_DECLARE)
    } gameView_;
#undef FF_SNAPSHOT_DECLARE
    // Whether the view was the real one.
    bool hasGameView_ = false;

    // The pools: each storage slot's record, and the slot each place of
    // the tables holds.
    std::array<world::Entity, world::EntityPool::MAX_ENTITIES> entities_;
    std::array<int16_t, world::EntityPool::MAX_ENTITIES> entityOrder_;
    std::array<world::BubbleLink, world::EntityPool::MAX_LINKS> links_;
    std::array<int16_t, world::EntityPool::MAX_LINKS> linkOrder_;
    int32_t entityCount_, linkCount_;
    int32_t contactX_, contactY_, normalX_, normalY_;
    std::vector<int32_t> flowField_;
    int32_t flowColumns_, flowRows_, flowStrength_, physicsB_, physicsC_;
    bool clusterFlag_;
    int32_t defaultStrength_, serialCounter_, groupCounter_, boxX_, boxY_, boxW_, boxH_;

    // The soft keys.
    int32_t leftCommand_, rightCommand_, leftKind_, rightKind_;
    std::optional<std::u16string> leftLabel_, rightLabel_;
};

}  // namespace testsupport::play
