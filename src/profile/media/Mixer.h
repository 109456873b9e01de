// The mixer behind every back end of AudioOutput.h (not used elsewhere).
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "profile/media/AudioOutput.h"

namespace media {

// One line's state. Every field is guarded by the mutex of its mixer.
struct LineState {
    AudioFormat format;
    SDL_AudioStream* stream = nullptr;  // owned; converts to the mixer's format
    int bufferSize = 0;                 // bytes of the line's format
    int capacity = 0;                   // bytes of the mixer's format held at most
    bool started = false;
    bool open = true;
    float gainDb = 0.0f;
    float gain = 1.0f;                  // linear factor of gainDb
    uint64_t taken = 0;                 // bytes the mixer has taken: a writer's progress
    int64_t bytesWritten = 0;
    std::vector<int16_t> head;          // kept only when the mixer records heads
};

// Interleaved 32-bit float frames at `rate` with `channels` channels.
class Mixer {
public:
    // How long a writer or a drain waits for the device to take any data
    // before it gives up: the device is gone or stuck.
    static constexpr std::chrono::milliseconds STALL_LIMIT{2000};
    static constexpr size_t HEAD_SAMPLES = 8192;

    Mixer(int rate, int channels, bool recordHeads, std::chrono::milliseconds stallLimit = STALL_LIMIT);
    ~Mixer();

    std::shared_ptr<LineState> addLine(const AudioFormat& format);
    void closeLine(LineState& line);
    // Closes every line and refuses new ones (the device is closing).
    void closeAll();

    // Mixes up to `frames` frames of the started lines into out and returns
    // how many frames carried line data; the rest of out is silence. The
    // caller holds `mutex`.
    int mixLocked(float* out, int frames);
    bool hasDataLocked() const;

    const int rate;
    const int channels;
    const bool recordHeads;
    // The stall limit of this mixer's writers and drains.
    const std::chrono::milliseconds stallLimit;
    std::mutex mutex;
    // Notified whenever data is queued or taken and when lines close.
    std::condition_variable changed;
    std::vector<std::shared_ptr<LineState>> lines;     // the open lines
    std::vector<std::shared_ptr<LineState>> recorded;  // every line, when recording

private:
    bool closed_ = false;
    std::vector<float> scratch_;
};

}  // namespace media
