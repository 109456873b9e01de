#pragma once

#include <memory>
#include <string>

#include "profile/media/InputStream.h"
#include "profile/media/Player.h"
#include "profile/media/VolumeControlImpl.h"

namespace media {

// Plays a standard MIDI file on the platform's sequencer and synthesizer.
// The volume control is kept but never applied. Any thread may call any
// operation.
class PlayerImpl : public PlayerWithoutMediaTime {
public:
    // Reads what the stream reports available, in one read; `type` is not used.
    PlayerImpl(std::shared_ptr<InputStream> stream, const std::string& type);
    // Closes the sequencer and the synthesizer, without log lines.
    ~PlayerImpl() override;

    std::shared_ptr<Control> getControl(const std::string& name) override;
    void close() override;
    void deallocate() override;
    int getState() override;
    void prefetch() override;
    void realize() override;
    void setLoopCount(int count) override;
    void start() override;
    void stop() override;

    static void emuStopAllSounds();
    // Whether a sequencer is held: false once the end of track has closed
    // it. For tests.
    bool hasSequencer();

    struct Core;

private:
    std::shared_ptr<Core> core_;
    std::shared_ptr<VolumeControlImpl> volumeControl_;
};

}  // namespace media
