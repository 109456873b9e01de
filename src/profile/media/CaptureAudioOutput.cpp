/*
 * Runs a mixer with no device behind it: a pump thread pulls blocks as soon as a started line has
 * data and appends them to a vector. The pump's flags and samples share the mixer's mutex, so
 * readers get consistent copies while it runs.
 */
#include <thread>

#include "profile/media/Mixer.h"

namespace media {

struct CaptureAudioOutput::Pump {
    std::shared_ptr<Mixer> mixer;
    // Guarded by mixer->mutex.
    bool held = false;
    bool stopping = false;
    std::vector<float> captured;
    std::thread thread;

    void run() {
        constexpr int BLOCK = 1024;
        std::vector<float> block(size_t(BLOCK) * size_t(mixer->channels));
        std::unique_lock lock(mixer->mutex);
        while (!stopping) {
            // Waiting releases the mutex, which lets writers queue data and hold or the destructor
            // change the flags.
            if (held || !mixer->hasDataLocked()) {
                mixer->changed.wait_for(lock, std::chrono::milliseconds(20));
                continue;
            }
            int got = mixer->mixLocked(block.data(), BLOCK);
            // Only the frames produced are kept, not the block's silent tail: 300 stereo frames
            // append 600 samples.
            captured.insert(captured.end(), block.begin(), block.begin() + got * mixer->channels);
        }
    }
};

CaptureAudioOutput::CaptureAudioOutput(int sampleRate, std::chrono::milliseconds stallLimit)
    : pump_(std::make_shared<Pump>()) {
    pump_->mixer = std::make_shared<Mixer>(sampleRate, 2, true, stallLimit);
    // The thread borrows a raw pointer, which stays valid because the destructor joins before
    // pump_ is released. It starts last, once the mixer is set.
    pump_->thread = std::thread([p = pump_.get()] { p->run(); });
}

CaptureAudioOutput::~CaptureAudioOutput() {
    {
        std::lock_guard lock(pump_->mixer->mutex);
        pump_->stopping = true;
    }
    pump_->mixer->changed.notify_all();
    // Joined without the mutex, which the pump needs in order to see stopping and return.
    pump_->thread.join();
    pump_->mixer->closeAll();
}

std::shared_ptr<Mixer> CaptureAudioOutput::mixer() { return pump_->mixer; }

int CaptureAudioOutput::sampleRate() const { return pump_->mixer->rate; }

std::vector<float> CaptureAudioOutput::captured() const {
    std::lock_guard lock(pump_->mixer->mutex);
    return pump_->captured;
}

int64_t CaptureAudioOutput::capturedFrames() const {
    std::lock_guard lock(pump_->mixer->mutex);
    return int64_t(pump_->captured.size()) / pump_->mixer->channels;
}

std::vector<CaptureAudioOutput::LineRecord> CaptureAudioOutput::lineRecords() const {
    std::lock_guard lock(pump_->mixer->mutex);
    std::vector<LineRecord> out;
    for (const auto& l : pump_->mixer->recorded) {
        out.push_back({l->format, l->bytesWritten, l->head, l->gainDb, l->open});
    }
    return out;
}

void CaptureAudioOutput::clear() {
    std::lock_guard lock(pump_->mixer->mutex);
    pump_->captured.clear();
    // Lines still open keep playing but no longer appear in lineRecords.
    pump_->mixer->recorded.clear();
}

void CaptureAudioOutput::hold(bool held) {
    {
        std::lock_guard lock(pump_->mixer->mutex);
        pump_->held = held;
    }
    pump_->mixer->changed.notify_all();
}

}  // namespace media
