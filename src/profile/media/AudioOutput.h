// The sampled-audio output: one device, mixed by our own small mixer. Each
// player writes 16-bit signed little-endian PCM to a SourceDataLine of its
// own; the line converts it to the device's format (any rate, one or two
// channels) and the mixer adds all lines together with their gains.
//
// Two back ends: the SDL audio device (the program's) and an in-memory
// capture that mixes as fast as lines are written (the tests').
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "lang/Lang.h"

namespace media {

class LineUnavailableException : public lang::Exception {
public:
    using lang::Exception::Exception;
};

// 16-bit signed little-endian PCM; frames of 2 x channels bytes.
struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;
    int frameSize() const { return 2 * channels; }
    bool operator==(const AudioFormat&) const = default;
};

struct LineState;
class Mixer;

class SourceDataLine {
public:
    // Master gain range in dB; setMasterGain clamps to it.
    static constexpr float MIN_GAIN_DB = -80.0f;
    static constexpr float MAX_GAIN_DB = 6.0206f;

    SourceDataLine(std::shared_ptr<Mixer> mixer, std::shared_ptr<LineState> state);
    ~SourceDataLine();  // closes
    SourceDataLine(const SourceDataLine&) = delete;
    SourceDataLine& operator=(const SourceDataLine&) = delete;

    const AudioFormat& getFormat() const;
    // The line's buffer, in bytes of its own format.
    int getBufferSize() const;
    // The mixer takes data from the line only while it is started.
    void start();
    void stop();
    // Queues len bytes (whole frames), waiting while the line holds a full
    // buffer. Returns the bytes taken: fewer than len only when the line was
    // closed or stopped, or the output took no data for longer than the
    // stall limit, so a write never waits without bound.
    int write(const uint8_t* data, int len);
    // Waits until the mixer has taken everything queued (bounded as write).
    void drain();
    // Drops what is queued and wakes a waiting writer. Idempotent.
    void close();
    bool isOpen() const;

    void setMasterGain(float db);
    float getMasterGain() const;

private:
    std::shared_ptr<Mixer> mixer_;
    std::shared_ptr<LineState> state_;
};

// A back end: where lines are mixed to.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A new, stopped line for the format. LineUnavailableException when
    // there is no output device or the format is not PCM the mixer takes.
    std::unique_ptr<SourceDataLine> openLine(const AudioFormat& format);

    // The back end the players use: the SDL device, unless a test installed
    // another. setCurrent(nullptr) returns to the SDL device.
    static std::shared_ptr<AudioOutput> current();
    static void setCurrent(std::shared_ptr<AudioOutput> output);

protected:
    // The mixer of the device; opens the device on first use. Throws
    // LineUnavailableException.
    virtual std::shared_ptr<Mixer> mixer() = 0;
};

// The mix of every line, in memory. A pump thread mixes whenever a started
// line holds data, at no particular pace, so captured length is the length
// of what the lines were given (after conversion to the capture's rate).
class CaptureAudioOutput : public AudioOutput {
public:
    // A pump that the scheduler starves on a loaded machine is no stuck
    // device, and a hold is meant to make writers wait: the stall limit of
    // the capture's lines is far above the device's.
    static constexpr std::chrono::milliseconds STALL_LIMIT{30000};

    // What one line was given, for tests.
    struct LineRecord {
        AudioFormat format;
        int64_t bytesWritten = 0;
        std::vector<int16_t> head;  // the first samples written
        float gainDb = 0;
        bool open = true;
    };

    explicit CaptureAudioOutput(int sampleRate = 44100, std::chrono::milliseconds stallLimit = STALL_LIMIT);
    ~CaptureAudioOutput() override;

    int sampleRate() const;
    // Interleaved stereo samples in [-1, 1].
    std::vector<float> captured() const;
    int64_t capturedFrames() const;
    std::vector<LineRecord> lineRecords() const;
    void clear();
    // While held, nothing is mixed and full lines make their writers wait.
    void hold(bool held);

protected:
    std::shared_ptr<Mixer> mixer() override;

private:
    struct Pump;
    std::shared_ptr<Pump> pump_;
};

}  // namespace media
