// com.samsung.util: no light, no audio.
#pragma once

#include <string>

#include "lang/Lang.h"

namespace vendor::samsung::util {

class LCDLight {
public:
    // A program that asks first will skip the light; one that does not ask gets calls without
    // effect.
    static bool isSupported() { return false; }
    static void off() {}
    static void on(int) {}
};

class AudioClip {
public:
    static constexpr int TYPE_MMF = 1, TYPE_MP3 = 2, TYPE_MIDI = 3;

    // Construction accepts any type and name and reports no failure, even though isSupported()
    // answers false.
    AudioClip(int, const std::string&) {}
    AudioClip(int, const lang::Bytes&, int, int) {}
    virtual ~AudioClip() = default;
    virtual void pause() {}
    virtual void play(int, int) {}
    virtual void resume() {}
    virtual void stop() {}
    static bool isSupported() { return false; }
};

}  // namespace vendor::samsung::util
