// com.siemens.mp.game: sound and lights that do nothing.
#pragma once

namespace vendor::siemens::game {

class Sound {
public:
    static void playTone(int, int) {}
};

class Light {
public:
    static void setLightOff() {}
    static void setLightOn() {}
};

}  // namespace vendor::siemens::game
