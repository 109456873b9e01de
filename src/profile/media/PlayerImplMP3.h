#pragma once

#include <memory>
#include <string>

#include "profile/media/InputStream.h"
#include "profile/media/Player.h"
#include "profile/media/VolumeControlImpl.h"

namespace media {

// Plays MPEG audio: decoded to PCM and written to an output line by a
// playback thread per start. Any thread may call any operation.
class PlayerImplMP3 : public PlayerWithoutMediaTime {
public:
    // The copy block of the playback thread, in bytes.
    static constexpr int BLOCK_SIZE = 4096;
    // How far back a replay can return in the caller's stream, in bytes.
    static constexpr int MARK_LIMIT = 10485760;

    // `type` is not used.
    PlayerImplMP3(std::shared_ptr<InputStream> stream, const std::string& type);
    // Ends a run as stop() would, without its log lines.
    ~PlayerImplMP3() override;

    std::shared_ptr<Control> getControl(const std::string& name) override;
    void close() override;
    void deallocate() override;
    int getState() override;
    void prefetch() override;
    void realize() override;
    void setLoopCount(int count) override;
    void start() override;
    void stop() override;

    // Stops the MPEG player started last, if it was not stopped since.
    static void emuStopAllSounds();

    struct Core;

private:
    std::shared_ptr<Core> core_;
    std::shared_ptr<VolumeControlImpl> volumeControl_;
};

}  // namespace media
