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
class PlayerImpl : public Player {
public:
    // Reads what the stream reports available, in one read; `type` is not used.
    PlayerImpl(std::shared_ptr<InputStream> stream, const std::string& type);
    // Closes the sequencer and the synthesizer, without log lines.
    ~PlayerImpl() override;

    std::shared_ptr<Control> getControl(const std::string& name) override;
    std::optional<std::vector<std::shared_ptr<Control>>> getControls() override { return std::nullopt; }
    void addPlayerListener(std::shared_ptr<PlayerListener>) override {}
    void removePlayerListener(std::shared_ptr<PlayerListener>) override {}
    void close() override;
    void deallocate() override;
    std::string getContentType() override { return ""; }
    int64_t getDuration() override { return 0; }
    int64_t getMediaTime() override { return 0; }
    int64_t setMediaTime(int64_t) override { return 0; }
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
