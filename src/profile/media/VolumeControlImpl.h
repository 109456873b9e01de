#pragma once

#include <atomic>

#include "profile/media/VolumeControl.h"

namespace media {

// Stores a level and a mute flag; players read the level when they start.
// Neither is clamped nor applied here.
class VolumeControlImpl : public VolumeControl {
public:
    int getLevel() override { return emuLevel.load(); }
    bool isMuted() override { return emuIsMuted.load(); }
    int setLevel(int level) override {
        emuLevel = level;
        return level;
    }
    void setMute(bool muted) override { emuIsMuted = muted; }

    // Read by playback threads, written by the game thread.
    std::atomic<int> emuLevel{100};
    std::atomic<bool> emuIsMuted{false};
};

}  // namespace media
