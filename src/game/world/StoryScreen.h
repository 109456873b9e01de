// The intro's timed story with its self-playing demo level, and the ending
// scene of the world-select screen. So far only the flag the level loader
// reads.
#pragma once

namespace world {

class StoryScreen {
public:
    // Set only while a loading step of the intro runs: every level start
    // then loads the intro's own level (GameWorld::INTRO_SLOT).
    static bool specialLevel;
};

}  // namespace world
