// The intro's timed story with its self-playing demo level, and the ending
// scene of the world-select screen. Both run on `elapsed` milliseconds and
// draw with the play screen's own painters; each frame is recomputed from
// the time, so a late frame changes only what is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace kit {
class AnimationPlayer;
}

namespace lcdui {
class Graphics;
}

namespace world {

class GameWorld;

class StoryScreen {
public:
    explicit StoryScreen(GameWorld& world) : world(world) {}

    // ---- The intro (screen 12) ---------------------------------------------------------------
    // One loading step, 0 first and 99 last.
    void loadIntroStep(int32_t step);
    // The screen became current: soft keys 14 and 9, a fresh frame clock.
    void introEntered();
    // One frame of dt ms; 0 to stay, else the request (12 or 14).
    int32_t updateIntro(int32_t dt);
    // type 0 press ('5' skips), 3 soft-key command (14 skips, 9 the menu).
    void introKeyEvent(int32_t key, int32_t type);
    // A press skips.
    void introPointerEvent(int32_t type);
    void paintIntro(lcdui::Graphics& g);
    // The screen was left for another than screen 0: world 0, the intro
    // seen, the figures' images released.
    void introLeft();

    // ---- The ending (world-select panel states 4 and 6) ----------------------------------------
    // Step 0 of the world-select loading while the ending is due.
    void prepareEnding();
    void updateEnding(int32_t dt);
    void paintEnding(lcdui::Graphics& g);

    // Animation `animation` of the figures at slot `slot`, advanced by
    // elapsed + 150 * slot from its first frame (animation 6 plays once).
    void drawActor(lcdui::Graphics& g, int32_t slot, int32_t animation);
    // Slot s's position in screen pixels.
    static int32_t slotX(int32_t s);
    static int32_t slotY(int32_t s);

    GameWorld& world;
    int32_t elapsed = 0;
    std::shared_ptr<kit::AnimationPlayer> actors;
    // 0 none, 14 or 12.
    int32_t request = 0;
    // Intro phase 0..3, 4 finished; story step 0..7.
    int8_t phase = 0;
    int8_t step = 0;

    static constexpr int32_t REQUEST_NEXT = 14;
    static constexpr int32_t REQUEST_MENU = 12;
    static constexpr int32_t CENTRE_SLOT = 2;

    // Set only while a loading step of the intro runs: every level start
    // then loads the intro's own level (GameWorld::INTRO_SLOT).
    static bool specialLevel;
    static constexpr std::array<int32_t, 4> phaseEnds = {1500, 19400, 30000, 31500};
    static constexpr std::array<int32_t, 7> stepTimes = {4000, 8000, 10500, 13000, 15000, 18500, 19400};
    // Five (x, y) positions in 1/1024 of the screen's width and height.
    static constexpr std::array<int32_t, 10> actorSlots = {256, 750, 768, 750, 512, 760, 380, 850, 680, 850};
    // Bubble colour per slot (the centre's is not used).
    static constexpr std::array<int32_t, 5> introColours = {2, 6, 1, 1, 4};
    // The ending: elapsed at which the next fireworks burst is due.
    static int32_t nextBurst;
    // Wall-clock milliseconds for the backdrop's turn; tests set their own.
    static std::function<int64_t()> wallClock;
};

}  // namespace world
