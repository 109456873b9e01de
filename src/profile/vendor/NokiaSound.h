// com.nokia.mid.sound: a sound that plays nothing and logs its calls.
#pragma once

#include <optional>
#include <vector>

#include "lang/Lang.h"

namespace vendor::nokia::sound {

class Sound;

class SoundListener {
public:
    virtual ~SoundListener() = default;
    virtual void soundStateChanged(Sound* sound, int event) = 0;
};

// The state is fixed, not tracked, so a caller that polls getState() after stop() still reads
// SOUND_PLAYING and never SOUND_STOPPED.
class Sound {
public:
    static constexpr int SOUND_PLAYING = 0, SOUND_STOPPED = 1, SOUND_UNINITIALIZED = 3;
    static constexpr int FORMAT_TONE = 1, FORMAT_WAV = 5;

    Sound(int frequency, int64_t duration);
    Sound(const lang::Bytes& data, int type);
    virtual ~Sound() = default;

    virtual int getGain() { return emuGain; }
    // Always SOUND_PLAYING.
    virtual int getState() { return SOUND_PLAYING; }
    virtual void init(int, int64_t) {}
    virtual void init(const lang::Bytes&, int) {}
    virtual void play(int loop);
    virtual void release();
    virtual void resume();
    virtual void setGain(int gain);
    // The pointer is dropped, so no sound made here calls soundStateChanged().
    virtual void setSoundListener(SoundListener*) {}
    virtual void stop();
    static int getConcurrentSoundCount(int) { return 0; }
    // No value at all rather than an empty list, so a caller has to test the result before it
    // reads it.
    static std::optional<std::vector<int>> getSupportedFormats() { return std::nullopt; }

    // What getGain() answers: 100 until setGain() stores another value.
    int emuGain = 100;
};

}  // namespace vendor::nokia::sound
