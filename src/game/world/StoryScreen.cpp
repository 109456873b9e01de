/*
 * Plays the intro and the ending, both driven by elapsed, a clock in milliseconds that the update
 * methods advance and the paint methods only read. The intro opens in phase 0, shows timed
 * pictures in phase 1, hands over to a self-playing level in phases 2 and 3, and is over at phase
 * 4. Its loading steps must run from 0 to 99 before the first update, since step 0 resets the
 * clock and loads the figures. Both sequences use the same clock, figures and request, so the
 * ending must be prepared before it is updated.
 */
#include "game/world/StoryScreen.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/kit/AnimationPlayer.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"
#include "profile/lcdui/Graphics.h"

namespace world {

using kit::ToolkitCanvas;
using lang::div32;
using lang::rem32;
using lang::sar;
using lang::wadd;
using lang::wmul;
using lang::wsub;

bool StoryScreen::specialLevel = false;
// The value of elapsed after which the ending fires its next pair of bursts.
int32_t StoryScreen::nextBurst = 0;
std::function<int64_t()> StoryScreen::wallClock;

namespace {

// The figures of the intro; the ending uses the first eight.
const std::vector<int32_t> introImageIds = {0x390013, 0x390006, 0x390011, 0x390014, 0x390019, 0x39001E,
                                            0x390015, 0x39001B, 0x570001, 0x560002, 0x570004};
constexpr size_t ENDING_IMAGES = 8;
constexpr int32_t BURST_KIND = 7, STAR_KIND = 8;
constexpr int32_t IRIS_COLOUR = 0x332D19;
constexpr int32_t SKY_COLOUR = 0x92E2FC;
constexpr int32_t BACKDROP_TURN_MS = 20000;
// The slots around the centre, and their offsets in the falling row.
constexpr std::array<int32_t, 4> sideSlots = {0, 1, 3, 4};
// Paired with sideSlots by index, so both arrays must keep the same order and length.
constexpr std::array<int32_t, 4> fallOffsets = {-2, -1, 1, 2};

// The figures' sprite over the first count images, looping on animation 0.
std::shared_ptr<kit::AnimationPlayer> figures(size_t count) {
    // count must not exceed the length of the image list, as the range is not checked.
    return GameWorld::view->loadSprite(
        std::vector<int32_t>(introImageIds.begin(), introImageIds.begin() + std::ptrdiff_t(count)));
}

int64_t wallMillis() {
    // An installed wallClock replaces the system clock, which lets a caller fix the time the
    // backdrop turns by.
    if (StoryScreen::wallClock) return StoryScreen::wallClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Sets the intro's level flag for one loading step.
class SpecialLevelScope {
public:
    SpecialLevelScope() { StoryScreen::specialLevel = true; }
    ~SpecialLevelScope() { StoryScreen::specialLevel = false; }
    // A copy would clear the flag in its own destructor while the loading step is still running.
    SpecialLevelScope(const SpecialLevelScope&) = delete;
    SpecialLevelScope& operator=(const SpecialLevelScope&) = delete;
};

}  // namespace

// Slots hold x and y pairs in 1/1024 of the screen: 512 on a width of 240 gives 120.
int32_t StoryScreen::slotX(int32_t s) { return sar(wmul(actorSlots[size_t(2 * s)], GameWorld::screenWidth), 10); }
int32_t StoryScreen::slotY(int32_t s) {
    return sar(wmul(actorSlots[size_t(2 * s + 1)], GameWorld::screenHeight), 10);
}

// ---- The intro -------------------------------------------------------------------------------

void StoryScreen::loadIntroStep(int32_t s) {
    // Guarded: the flag is cleared however the step ends, so a step that
    // throws cannot leave every later level start on the intro's slot.
    SpecialLevelScope scope;
    if (s == 0) {
        GameWorld::loadedWorld = -1;
        GameWorld::currentWorld = 0;
        GameWorld::currentLevel = 3;
        elapsed = request = 0;
        phase = step = 0;
        actors = figures(introImageIds.size());
    }
    GameWorld::demoMode = true;
    world.loadLevelStep(s);
    // Step 99 is the last one; only then does the level go into play and lose its soft keys.
    if (s != 99) return;
    GameWorld::refreshSoftKeys();
    // The level start clears the demo flag.
    GameWorld::demoMode = true;
    GameWorld::setGameMode(GameWorld::MODE_PLAY);
    ToolkitCanvas::clearSoftKeys();
}

void StoryScreen::introEntered() {
    ToolkitCanvas::clearSoftKeys();
    ToolkitCanvas::setSoftKeys(REQUEST_NEXT, 0);
    ToolkitCanvas::setSoftKeys(GameWorld::COMMAND_PAUSE, 0);
    GameWorld::restartFrameClock();
}

// Returns 0 while the intro runs on, or the request that ends it. Input only stores its wish in
// request, which the next update hands back.
int32_t StoryScreen::updateIntro(int32_t dt) {
    ViewSeam& view = *GameWorld::view;
    elapsed = wadd(elapsed, dt);
    // Phase ends are times since the start of the intro, not lengths. At most one phase is passed
    // per call, so a long frame catches up over several calls.
    if (phase < 4 && phaseEnds[size_t(phase)] < elapsed) {
        phase = int8_t(phase + 1);
        if (phase == 4) return REQUEST_NEXT;
    }
    if (phase >= 4) return REQUEST_NEXT;
    // The index is held at 6, so a step beyond the table still reads its last entry.
    if (phase == 1 && stepTimes[size_t(std::min<int32_t>(step, 6))] < elapsed) {
        step = int8_t(step + 1);
        // The bubbles falling in step 3 reach their slots just as step 4 begins, so the bursts go
        // off where they land, two to a slot.
        if (step == 4) {
            view.bumpImpactTimer();
            for (int32_t slot : sideSlots)
                for (int32_t k = 0; k < 2; ++k)
                    view.spawnEffects((introColours[size_t(slot)] << 8) | BURST_KIND, slotX(slot), slotY(slot), 10, 1,
                                      false);
        } else if (step == 5) {
            view.bumpImpactTimer();
            view.bumpImpactTimer();
            view.spawnEffects(STAR_KIND, slotX(CENTRE_SLOT), slotY(CENTRE_SLOT), 8, 1, false);
        }
    }
    if (phase >= 2) {
        // From phase 2 on the loaded level itself is run, with the demo flag doing the aiming.
        world.updateWorld(dt);
    } else {
        view.setCameraPos(step <= 1 ? 266 : 400);
        view.slideOffsetY = 0;
        view.followCamera(1);
        if (view.menuBackdropReady() && step == 1) {
            view.slideOffsetY = lang::shl(div32(-2 * view.viewHeight, 5), 16);
            // A full turn is 512 units in 20000 ms, so 5000 ms gives 128. The second remainder
            // keeps the angle from going negative for a clock before the epoch.
            view.backdropAngle =
                int32_t(((wallMillis() % BACKDROP_TURN_MS + BACKDROP_TURN_MS) % BACKDROP_TURN_MS) << 9) /
                BACKDROP_TURN_MS;
            view.updateAmbientParticles();
        }
    }
    if (phase != 2) view.updateEffects(dt);
    return request;
}

void StoryScreen::introKeyEvent(int32_t key, int32_t type) {
    if (type == GameWorld::KEY_PRESS && GameWorld::normaliseKey(key) == '5') request = REQUEST_NEXT;
    if (type == GameWorld::KEY_COMMAND) {
        if (key == REQUEST_NEXT) request = REQUEST_NEXT;
        if (key == GameWorld::COMMAND_PAUSE) request = REQUEST_MENU;
    }
}

void StoryScreen::introPointerEvent(int32_t type) {
    if (type == GameWorld::POINTER_PRESS) request = REQUEST_NEXT;
}

void StoryScreen::drawActor(lcdui::Graphics& g, int32_t slot, int32_t animation) {
    // Guarded: nothing once introLeft has released the figures.
    if (!actors || !actors->set) return;
    // Each slot runs 150 ms ahead of the one before, so that the figures do not move in step.
    // Animation 6 is the one that plays once and does not loop.
    GameWorld::view->drawTimedSprite(g, actors, animation, animation != 6, wadd(elapsed, 150 * slot), slotX(slot),
                                     slotY(slot));
}

void StoryScreen::paintIntro(lcdui::Graphics& g) {
    if (phase >= 4) return;
    ViewSeam& view = *GameWorld::view;
    const int32_t W = GameWorld::screenWidth, H = GameWorld::screenHeight;
    // Phases 0 and 1 share one time base, the start of the intro; later phases count from the end
    // of the one before.
    const int32_t phaseTime = phase <= 1 ? elapsed : wsub(elapsed, phaseEnds[size_t(phase - 1)]);
    int32_t f = 0;
    if (phase == 1) {
        const int32_t end = stepTimes[size_t(std::min<int32_t>(step, 6))];
        const int32_t start = step >= 2 ? stepTimes[size_t(std::min<int32_t>(step - 1, 6))] : 0;
        // f is the progress through the step, from 0 to about 1024. The | 1 keeps the divisor from
        // being 0: a step of 2000 ms divides by 2001, so f is 511 halfway. Step 1 measures from
        // time 0 and not from its own start.
        f = div32(wmul(wsub(elapsed, start), 1024), wsub(end, start) | 1);
    }
    const int32_t shift = sar(wmul(f, H), 10);
    auto bubbleRow = [&](auto place) {
        for (size_t k = 0; k < sideSlots.size(); ++k) {
            const int32_t slot = sideSlots[k];
            auto [x, y] = place(k, slot);
            view.drawBubble(g, introColours[size_t(slot)], x, y);
        }
    };

    if (phase >= 2) {
        GameWorld::paintWorld(g);
    } else {
        if (actors && actors->set)
            view.drawTimedSprite(g, actors, 1, true, elapsed, W / 2, H / 2);
        switch (step) {
            case 0:
                view.drawGradientPanelRows(g, true);
                drawActor(g, 0, 0);
                for (int32_t s = 1; s < 5; ++s) drawActor(g, s, s & 3);
                break;
            case 1: {
                if (view.menuBackdropReady()) {
                    g.setClip(0, 0, W, H);
                    view.drawMenuBackdrop(g);
                } else {
                    g.setColor(SKY_COLOUR);
                    g.fillRect(0, 0, W, H);
                }
                if (f > 512) {
                    // Squaring makes the fall speed up: b is 128 at f = 768 and 512 at f = 1024,
                    // so half of the time covers only a quarter of the way.
                    const int32_t b = sar(wmul(f - 512, f - 512), 9);
                    bubbleRow([&](size_t k, int32_t) {
                        return std::pair{wadd(W / 2, sar(wmul(fallOffsets[k] * 30, b), 9)),
                                         wadd(H / 3, sar(wmul(H / 2, b), 9))};
                    });
                }
                // The title sprites loop, as the colour-7 bubbles they
                // also are.
                for (int32_t t = 0; t < 2; ++t)
                    view.drawTimedSprite(g, view.titlePicture(t), 0, true, elapsed, W / 2, H / 3);
                break;
            }
            case 2:
                view.drawGradientPanelRows(g, true);
                drawActor(g, 0, 0);
                for (int32_t s = 1; s < 5; ++s) drawActor(g, s, s & 1);
                break;
            case 3:
                view.drawGradientPanelRows(g, true);
                for (int32_t s = 0; s < 5; ++s) drawActor(g, s, 5);
                // Each bubble starts one screen height above its slot and arrives when shift
                // reaches H.
                bubbleRow([&](size_t, int32_t slot) { return std::pair{slotX(slot), wsub(slotY(slot), H - shift)}; });
                break;
            case 4: {
                view.drawGradientPanelRows(g, true);
                view.paintEffects(g, 0, false);
                drawActor(g, CENTRE_SLOT, f < 400 ? 5 : 6);
                // The side figures rise faster and faster: with H = 320 and f = 512, shift is 160
                // and the rise is 80. The lower bound of 1 prevents a division by 0.
                const int32_t rise = div32(wmul(shift, shift), std::max(H, 1));
                if (actors && actors->set)
                    for (size_t k = 0; k < sideSlots.size(); ++k) {
                        const int32_t slot = sideSlots[k];
                        view.drawTimedSprite(g, actors, 7 + int32_t(k), true, wadd(elapsed, 150 * slot), slotX(slot),
                                             wsub(slotY(slot), rise));
                    }
                break;
            }
            case 5: {
                view.drawGradientPanelRows(g, true);
                view.paintEffects(g, 0, false);
                const int32_t r = sar(wmul(f, 10), 10);
                // A full circle is 512 units, so the launcher goes round once in 1024 ms.
                const int32_t a = (phaseTime / 2) & 511;
                // The circle widens with r, while half of shift carries the launcher to the right
                // and, in the line below, upwards.
                const int32_t x = wadd(wadd(slotX(CENTRE_SLOT), sar(wmul(GameWorld::sin512(a), r), 12)), shift / 2);
                const int32_t y = wsub(wadd(slotY(CENTRE_SLOT), sar(wmul(GameWorld::cos512(a), r), 12)), shift / 2);
                view.paintLauncherAt(g, x, y, true, elapsed);
                break;
            }
            default: view.drawGradientPanelRows(g, true); break;
        }
    }

    if (phase <= 1) view.paintEffects(g, 1, false);
    if (phase == 1 && step == 6) view.drawFadeOverlay(g, 1024 - f, 1024);
    if (phase == 1 && step == 1 && f > 1000) view.drawFadeOverlay(g, 1024 - f, 24);
    // This value climbs from 0 where the one for step 6 has just fallen to 0, so the two fades
    // meet at the change to the level.
    if (phase == 2 && phaseTime < 1024) view.drawFadeOverlay(g, phaseTime, 1024);
    const int32_t reach = std::max(W, H);
    if (phase == 3) {
        // The iris closes on the launcher over 1500 ms, with half of reach left at 750. Phase 0
        // does the reverse, opening from the middle of the screen.
        const int32_t r = div32(wmul(reach, 1500 - phaseTime), 1500);
        // Launcher positions are in level pixels and the scroll in view pixels, twice as many,
        // hence the factor 2.
        view.drawIrisMask(g, wsub(2 * GameWorld::launcherScreenX(), view.scrollX),
                          wsub(2 * GameWorld::launcherScreenY(), view.scrollY), r, r, IRIS_COLOUR);
    }
    if (phase == 0) {
        const int32_t r = div32(wmul(reach, phaseTime), 1500);
        view.drawIrisMask(g, W / 2, H / 2, r, r, IRIS_COLOUR);
    }
    // Drawn last, so that the letterbox covers the fades and the iris too.
    view.drawLetterbox(g, 255);
}

void StoryScreen::introLeft() {
    GameWorld::currentWorld = 0;
    GameWorld::keepProgressFlag(GameWorld::FLAG_INTRO_SEEN);
    // The figures are released before the pointer is dropped; drawActor tests for both.
    if (actors) actors->release();
    actors = nullptr;
}

// ---- The ending ------------------------------------------------------------------------------

void StoryScreen::prepareEnding() {
    // Reset together with elapsed: a value left from an earlier showing would hold back the bursts
    // until the new clock had passed it.
    nextBurst = 0;
    elapsed = 0;
    actors = figures(ENDING_IMAGES);
    request = 0;
    step = 0;
}

void StoryScreen::updateEnding(int32_t dt) {
    ViewSeam& view = *GameWorld::view;
    elapsed = wadd(elapsed, dt);
    view.setCameraPos(800);
    view.slideOffsetY = 0;
    view.followCamera(1);
    view.updateEffects(dt);
    if (nextBurst >= elapsed) return;
    // The next pair comes at least 50 ms later, plus a random part, so the bursts have no steady
    // beat.
    nextBurst = wadd(wadd(elapsed, 50), GameWorld::nextRandom(350));
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t c = 1 + GameWorld::nextRandom(4);
        const int32_t x = GameWorld::nextRandom(GameWorld::screenWidth);
        // Only the upper half of the screen gets bursts.
        const int32_t y = GameWorld::nextRandom(GameWorld::screenHeight / 2);
        view.spawnEffects((c << 8) | BURST_KIND, x, y, 10, 1, false);
    }
}

void StoryScreen::paintEnding(lcdui::Graphics& g) {
    ViewSeam& view = *GameWorld::view;
    view.drawGradientPanelRows(g, true);
    view.paintEffects(g, 0, false);
    view.paintEffects(g, 1, false);
    // Slots 0 to 4 take animations 2, 3, 0, 1 and 2, so no two neighbours show the same one.
    for (int32_t s = 0; s < 5; ++s) drawActor(g, s, (s + 2) % 4);
}

}  // namespace world
