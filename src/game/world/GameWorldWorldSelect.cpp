// The world-select screen's flow: world choice, the level strip, the strip
// advance with its feature panels, the world unlock, the ending, the notice
// and the fade-out, each a panel state advanced once a frame.
#include <algorithm>

#include "game/frontend/MenuList.h"
#include "game/world/GameWorld.h"
#include "game/world/StoryScreen.h"
#include "game/world/TuningTables.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace world {

using lang::shl;
using lang::wadd;
using lang::wmul;
using lang::wsub;

namespace {

// panelTimer starts at plus or minus this value, the sign giving the direction of the slide. No
// further step is taken until it is back at 0.
constexpr int32_t SLIDE_MS = 300;
constexpr int32_t STRIP_STEP_MS = 4000;
constexpr int32_t UNLOCK_MS = 4000;
constexpr int32_t ENDING_PANEL_MS = 5000;
constexpr int32_t NOTICE_MS = 5000;
constexpr int32_t FADE_OUT_MS = 1500;
constexpr int32_t FADE_STRIPS = 16;
// Strip cursor speeds, 16.16 levels a ms: a plain step, a jump (a wrap).
constexpr int32_t CURSOR_SPEED = 150, CURSOR_JUMP_SPEED = 600;
// The feature whose panel shows the badge and texts 40 to 42.
constexpr int32_t BADGE_FEATURE = -5;

// 1 or 2 from the 48-bit generator: 1 + bit 16 of the new seed.
int32_t randomMark() { return 1 + (GameWorld::nextRandom24() & 1); }

// The first locked world; the number of worlds when none is.
int32_t firstLockedWorld() {
    for (int32_t w = 0; w < TuningTables::WORLDS; ++w)
        if (GameWorld::isWorldLocked(w)) return w;
    return TuningTables::WORLDS;
}

// Hands out a reference, so callers can both test and set the mark; 0 means the level has none
// yet. World and level must be valid, since the slot is not checked here.
int32_t& recordMark(int32_t world, int32_t level) {
    return GameWorld::levelRecords[size_t(GameWorld::levelSlot(world, level))][0];
}

}  // namespace

void GameWorld::worldChoiceFrame() {
    ViewSeam& v = *view;
    const int32_t worlds = TuningTables::WORLDS;
    // The event bit is cleared only when the step is taken, so a press made during a slide is
    // still there on the next frame.
    if ((levelEvents & 0x1) && v.panelTimer == 0) {
        currentWorld = currentWorld <= 0 ? worlds - 1 : currentWorld - 1;
        v.panelTimer = SLIDE_MS;
        levelEvents &= ~0x1;
    }
    if ((levelEvents & 0x2) && v.panelTimer == 0) {
        currentWorld = currentWorld >= worlds - 1 ? 0 : currentWorld + 1;
        v.panelTimer = -SLIDE_MS;
        levelEvents &= ~0x2;
    }
    if (cheatMode && (levelEvents & 0x400)) {
        // Guarded: with no world locked the search yields the number of
        // worlds both times, so currentWorld stays the last world.
        unlockedWorld = firstLockedWorld() - 1;
        // unlockedWorld is now the last open world. Marking all of its levels is what can open the
        // one after it.
        if (unlockedWorld != worlds - 1) {
            for (int32_t i = 0; i < levelCount(unlockedWorld); ++i) recordMark(unlockedWorld, i) = randomMark();
            // The state is set directly and not through setPanelState, so the soft keys are
            // applied by hand below.
            panelState = PANEL_UNLOCK;
            stripTransitionTime = 0;
        }
        applyPanelSoftKeys();
        // Searched again after the marks are written, so the choice moves on to a world they have
        // just opened.
        currentWorld = firstLockedWorld() - 1;
    }
    if ((levelEvents & 0x10) || worldRequest == 2) {
        // Events are cleared even when the world is locked, so that confirm is dropped and does
        // not fire later on another world.
        levelEvents = uiFlags = 0;
        if (!isWorldLocked(currentWorld)) setPanelState(PANEL_STRIP, true);
    }
    lastWorld = currentWorld;
}

// Returns true when the chosen level is to start. levelCursor is a 16.16 level number that glides
// after currentLevel: at 150 a ms one level takes about 437 ms, and a wrap runs four times as
// fast. The move is worked out in 64 bits and stopped at the target, so a long frame cannot
// overshoot.
bool GameWorld::levelStripFrame(int32_t dt) {
    ViewSeam& v = *view;
    stripMoveClock = wadd(stripMoveClock, dt);
    const int32_t target = shl(currentLevel, 16);
    const int32_t jump = std::abs(int64_t(currentLevel) - previousLevel) > 1 ? CURSOR_JUMP_SPEED : CURSOR_SPEED;
    const int64_t move = int64_t(jump) * dt;
    if (levelCursor < target)
        levelCursor = int32_t(std::min<int64_t>(int64_t(levelCursor) + move, target));
    else if (levelCursor > target)
        levelCursor = int32_t(std::max<int64_t>(int64_t(levelCursor) - move, target));

    const int32_t last = levelCount(currentWorld) - 1;
    auto stepTo = [&](int32_t level, int32_t bit, int32_t timer) {
        stripMoveClock = 0;
        previousLevel = currentLevel;
        // The cursor is put on the old level before currentLevel changes, so the glide starts
        // there even if the last one was unfinished.
        levelCursor = shl(currentLevel, 16);
        currentLevel = level;
        levelEvents &= ~bit;
        v.panelTimer = timer;
    };
    if ((levelEvents & 0x1) && v.panelTimer == 0) stepTo(currentLevel <= 0 ? last : currentLevel - 1, 0x1, SLIDE_MS);
    // The step above sets panelTimer, so with both bits raised only the first step is taken in
    // this frame.
    if ((levelEvents & 0x2) && v.panelTimer == 0) stepTo(currentLevel >= last ? 0 : currentLevel + 1, 0x2, -SLIDE_MS);
    if (currentWorld >= 0 && currentWorld < int32_t(worldLevelChoice.size()))
        worldLevelChoice[size_t(currentWorld)] = currentLevel;

    if (cheatMode && (levelEvents & 0x400)) {
        // Counted before the mark is written: stripAdvanceFrame takes its length from the
        // difference between this and the new count.
        levelsOpen = countOpenLevels(currentWorld);
        stripTransitionTime = 0;
        if (currentLevel >= 0 && currentLevel <= last) recordMark(currentWorld, currentLevel) = randomMark();
        levelCursor = shl(countOpenLevels(currentWorld) - 1, 16);
        setPanelState(PANEL_ADVANCE, true);
    }
    if ((levelEvents & 0x10) || worldRequest == 2) {
        const int32_t open = countOpenLevels(currentWorld);
        // A confirm on an open level during a slide is kept and takes effect when the slide is
        // over.
        if (currentLevel < open && v.panelTimer == 0) {
            levelsOpen = open;
            unlockedWorld = lastUnlockedWorld();
            return true;
        }
        // Guarded: a confirm on a locked level is dropped, not kept to
        // start whatever level the cursor reaches next.
        if (currentLevel >= open) levelEvents &= ~0x10;
    }
    return false;
}

void GameWorld::stripAdvanceFrame(int32_t dt) {
    // A time of 0 marks the first frame, so the code that opens this panel must reset it or the
    // sound is not played.
    if (stripTransitionTime == 0) playSound(SOUND_WORLD_SELECT);
    stripTransitionTime = wadd(stripTransitionTime, dt);
    // Each newly opened level gets 4000 ms: two of them take 8000, and none ends the advance on
    // its first frame.
    if (stripTransitionTime < wmul(wsub(countOpenLevels(currentWorld), levelsOpen), STRIP_STEP_MS)) return;
    setPanelState(PANEL_STRIP, true);
    const int32_t open = countOpenLevels(currentWorld);
    // Moves on to the first open level without a mark, searching from the current one upwards. If
    // each of them has a mark, the choice stays.
    for (int32_t i = std::max(currentLevel, 0); i < open; ++i)
        if (recordMark(currentWorld, i) == 0) {
            currentLevel = i;
            break;
        }
    if (currentWorld >= 0 && currentWorld < int32_t(worldLevelChoice.size()))
        worldLevelChoice[size_t(currentWorld)] = currentLevel;
    // The unlock table's triples name the feature each level introduces; a
    // panel opens only while none is shown, so the first match wins.
    for (const auto& [w, level, feature] : TuningTables::powerUpUnlocks) {
        if (w != currentWorld || level != currentLevel) continue;
        // featureTexts is read with an index checked against featureTitleTexts only, so the two
        // lists must keep the same length.
        if (feature == BADGE_FEATURE)
            openMessagePanel(view->featureBadge(), 40, 41, 42);
        else if (feature >= 0 && feature < int32_t(featureTitleTexts.size()))
            openMessagePanel(view->featureIcon(feature), 39, featureTitleTexts[size_t(feature)],
                             featureTexts[size_t(feature)]);
    }
}

void GameWorld::panelTail(int32_t dt) {
    if (menuState == 0) return;
    // Taken before the clock moves on, so the soft keys are refreshed just once, on the frame that
    // completes the opening.
    const bool opening = menuState < MENU_OPEN;
    menuState = std::min(wadd(menuState, dt), MENU_OPEN);
    if (menuState < MENU_OPEN || !menuList) return;
    menuList->getEvent(dt);
    if (opening) refreshSoftKeys();
}

// Returns 3 to start a level, in which case the message panel gets no time this frame, and
// otherwise worldRequest.
int32_t GameWorld::updateWorldSelect(int32_t dt) {
    view->updateResultEffects(dt);
    switch (panelState) {
        case PANEL_WORLDS: worldChoiceFrame(); break;
        case PANEL_STRIP:
            if (levelStripFrame(dt)) return 3;
            break;
        case PANEL_ADVANCE: stripAdvanceFrame(dt); break;
        case PANEL_UNLOCK:
            stripTransitionTime = wadd(stripTransitionTime, dt);
            if (stripTransitionTime >= UNLOCK_MS) {
                panelState = PANEL_WORLDS;
                // The newly opened world starts with its first level chosen.
                if (currentWorld >= 0 && currentWorld < int32_t(worldLevelChoice.size()))
                    worldLevelChoice[size_t(currentWorld)] = 0;
                openMessagePanel(nullptr, 43, 44, -1);
                applyPanelSoftKeys();
            }
            break;
        case PANEL_ENDING:
            endingClock = wadd(endingClock, dt);
            storyScreen().updateEnding(dt);
            if (endingClock >= ENDING_PANEL_MS) openMessagePanel(nullptr, 46, 45, -1);
            break;
        case PANEL_NOTICE:
            noticeClock = wadd(noticeClock, dt);
            if (noticeClock >= NOTICE_MS) setPanelState(PANEL_WORLDS, true);
            break;
        case PANEL_FADE_OUT:
            endingClock = wadd(endingClock, dt);
            storyScreen().updateEnding(dt);
            if (endingClock >= FADE_OUT_MS) worldRequest = 2;
            break;
        default: break;
    }
    panelTail(dt);
    return worldRequest;
}

void GameWorld::paintWorldSelect(lcdui::Graphics& g) {
    const bool ending = panelState == PANEL_ENDING || panelState == PANEL_FADE_OUT;
    if (ending) storyScreen().paintEnding(g);
    view->paintOverlay(g);
    if (ending) view->drawLetterbox(g, 255);
    if (panelState != PANEL_FADE_OUT || endingClock <= 0) return;
    // endingClock - 1 is held to 0..1499, so the strip index stays in 0..15: a clock of 1 gives
    // strip 0, and 1500 or more gives strip 15.
    const int32_t t = std::min(endingClock - 1, FADE_OUT_MS - 1);
    std::shared_ptr<lcdui::Image> strip = view->fadeStrip(FADE_STRIPS * t / FADE_OUT_MS);
    // Guarded: no strips (not built) or an empty one draws nothing.
    if (!strip || strip->getHeight() <= 0) return;
    // The strip is repeated down the whole view height.
    for (int32_t y = 0; y < view->viewHeight; y += strip->getHeight())
        g.drawImage(strip, 0, y, lcdui::Graphics::TOP | lcdui::Graphics::LEFT);
}

}  // namespace world
