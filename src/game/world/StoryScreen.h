// The intro's timed story with its self-playing demo level, and the ending
// scene of the world-select screen. So far only the flag the level loader
// reads.
#pragma once

#include <cstdint>

namespace lcdui {
class Graphics;
}

namespace world {

class GameWorld;

class StoryScreen {
public:
    // Set only while a loading step of the intro runs: every level start
    // then loads the intro's own level (GameWorld::INTRO_SLOT).
    static bool specialLevel;

    // ==== Front end: stand-ins for the intro's operations (begin) ====
    // What the in-game controller calls of the intro until the screens
    // code brings it (StoryScreenStandIns.cpp): the requests of its keys and
    // pointer, the intro's end; its loading and painting do nothing.
    explicit StoryScreen(GameWorld& world) : world(&world) {}
    // One loading step (0 first, 99 last).
    void loadIntroStep(int32_t step);
    // One frame: 0 to stay, or the request (12 or 14).
    int32_t updateIntro(int32_t dt);
    // A press of the normalised '5' or command 14 requests 14, command 9
    // requests 12.
    void introKeyEvent(int32_t key, int32_t type);
    // A press requests 14.
    void introPointerEvent(int32_t type);
    void paintIntro(lcdui::Graphics& g);
    // World 0 and the intro marked seen.
    void introLeft();

    GameWorld* world;
    // The controller's navigation request: 0 none, 14 or 12.
    int32_t request = 0;
    // ==== Front end: stand-ins (end) ====
};

}  // namespace world
