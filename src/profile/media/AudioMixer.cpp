/*
 * Mixes several PCM lines into one float stream. A writer puts 16-bit samples into its line's SDL
 * audio stream, which converts them to the mixer's rate and channels; a back end then calls
 * mixLocked to pull, scale and add them. One mutex guards the line states, and the changed
 * condition is signalled when data arrives, room is made or a line stops or closes. A started line
 * is open and has a stream, because closing clears all three together under the mutex; the mixing
 * code relies on this.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "profile/media/Mixer.h"

namespace media {

using Clock = std::chrono::steady_clock;

Mixer::Mixer(int rate_, int channels_, bool recordHeads_, std::chrono::milliseconds stallLimit_)
    : rate(rate_), channels(channels_), recordHeads(recordHeads_), stallLimit(stallLimit_) {}

Mixer::~Mixer() { closeAll(); }

// The line starts out stopped. The format is checked before the lock is taken, and a mixer that
// has been closed refuses new lines.
std::shared_ptr<LineState> Mixer::addLine(const AudioFormat& format) {
    if (format.sampleRate <= 0 || format.channels < 1 || format.channels > 8) {
        throw LineUnavailableException("line format not supported: " + std::to_string(format.sampleRate) +
                                       " Hz, " + std::to_string(format.channels) + " channels");
    }
    std::lock_guard lock(mutex);
    if (closed_) throw LineUnavailableException("audio output closed");
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16LSB, Uint8(format.channels), format.sampleRate,
                                                 AUDIO_F32SYS, Uint8(channels), rate);
    if (!stream) throw LineUnavailableException(std::string("line conversion not available: ") + SDL_GetError());
    auto line = std::make_shared<LineState>();
    line->format = format;
    line->stream = stream;
    // A quarter of a second, in both formats.
    line->bufferSize = std::max(format.sampleRate / 4, 1024) * format.frameSize();
    // bufferSize counts bytes before conversion, capacity bytes after it. For 44100 Hz stereo on
    // both sides that is 11025 * 4 = 44100 and 11025 * 2 * 4 = 88200. The floor of 1024 frames
    // applies to rates below 4096 Hz.
    line->capacity = std::max(rate / 4, 1024) * channels * int(sizeof(float));
    lines.push_back(line);
    // This second reference outlives closeLine, so the record of a closed line can still be read.
    if (recordHeads) recorded.push_back(line);
    return line;
}

void Mixer::closeLine(LineState& line) {
    {
        std::lock_guard lock(mutex);
        // A second close, or one after closeAll, stops here, so the stream is freed once.
        if (!line.open) return;
        line.open = false;
        line.started = false;
        SDL_FreeAudioStream(line.stream);
        line.stream = nullptr;
        std::erase_if(lines, [&](const auto& l) { return l.get() == &line; });
    }
    // Waiting writers and drains wake, see open is false and leave without touching the freed
    // stream.
    changed.notify_all();
}

void Mixer::closeAll() {
    {
        std::lock_guard lock(mutex);
        closed_ = true;
        for (auto& l : lines) {
            l->open = false;
            l->started = false;
            SDL_FreeAudioStream(l->stream);
            l->stream = nullptr;
        }
        lines.clear();
    }
    changed.notify_all();
}

// The caller must hold the mutex. Data in a stopped line does not count, since mixLocked would
// skip it.
bool Mixer::hasDataLocked() const {
    for (const auto& l : lines) {
        if (l->started && SDL_AudioStreamAvailable(l->stream) > 0) return true;
    }
    return false;
}

// The caller must hold the mutex. Fills the whole block, with silence where lines run short, and
// returns the frames of the line that gave most: lines giving 300 and 1024 frames yield 1024.
int Mixer::mixLocked(float* out, int frames) {
    const size_t samples = size_t(frames) * size_t(channels);
    std::fill(out, out + samples, 0.0f);
    scratch_.resize(samples);
    int produced = 0;
    for (auto& l : lines) {
        if (!l->started) continue;
        int got = SDL_AudioStreamGet(l->stream, scratch_.data(), int(samples * sizeof(float)));
        if (got <= 0) continue;
        // Writers and drains watch this count to tell a slow output from a stuck one.
        l->taken += uint64_t(got);
        size_t n = size_t(got) / sizeof(float);
        for (size_t i = 0; i < n; ++i) out[i] += scratch_[i] * l->gain;
        produced = std::max(produced, int(n / size_t(channels)));
    }
    // Clamped after the sum, not per line, so that lines may offset each other: 0.8 + 0.7 becomes
    // 1.0, but 0.8 + 0.7 - 0.6 stays 0.9.
    for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (produced > 0) changed.notify_all();
    return produced;
}

// ---- SourceDataLine ----------------------------------------------------------

SourceDataLine::SourceDataLine(std::shared_ptr<Mixer> mixer, std::shared_ptr<LineState> state)
    : mixer_(std::move(mixer)), state_(std::move(state)) {}

SourceDataLine::~SourceDataLine() { close(); }

const AudioFormat& SourceDataLine::getFormat() const { return state_->format; }

int SourceDataLine::getBufferSize() const { return state_->bufferSize; }

void SourceDataLine::start() {
    std::lock_guard lock(mixer_->mutex);
    if (state_->open) state_->started = true;
}

void SourceDataLine::stop() {
    {
        std::lock_guard lock(mixer_->mutex);
        state_->started = false;
    }
    mixer_->changed.notify_all();
}

bool SourceDataLine::isOpen() const {
    std::lock_guard lock(mixer_->mutex);
    return state_->open;
}

int SourceDataLine::write(const uint8_t* data, int len) {
    LineState& st = *state_;
    const int frame = st.format.frameSize();
    // A trailing partial frame is left out and not counted in the result: 10 bytes of stereo
    // become 8.
    len -= len % frame;
    // Queued in pieces so that a large write is paced like several small ones.
    const int piece = std::max(frame, (st.bufferSize / 4) / frame * frame);
    std::unique_lock lock(mixer_->mutex);
    int done = 0;
    uint64_t lastTaken = st.taken;
    auto lastProgress = Clock::now();
    while (done < len && st.open) {
        // Fullness is tested before a piece is queued, so the line can exceed its capacity by up
        // to one converted piece.
        if (SDL_AudioStreamAvailable(st.stream) < st.capacity) {
            int n = std::min(piece, len - done);
            if (SDL_AudioStreamPut(st.stream, data + done, n) != 0) break;
            if (mixer_->recordHeads && st.head.size() < Mixer::HEAD_SAMPLES) {
                size_t take = std::min(Mixer::HEAD_SAMPLES - st.head.size(), size_t(n / 2));
                for (size_t i = 0; i < take; ++i) {
                    const uint8_t* p = data + done + 2 * i;
                    // Low byte first: 0x34, 0x12 gives 0x1234.
                    st.head.push_back(int16_t(uint16_t(p[0] | (p[1] << 8))));
                }
            }
            done += n;
            st.bytesWritten += n;
            mixer_->changed.notify_all();
            continue;
        }
        // Full: only the mixer makes room, and it takes nothing from a
        // stopped line.
        if (!st.started) break;
        if (st.taken != lastTaken) {
            lastTaken = st.taken;
            lastProgress = Clock::now();
        } else if (Clock::now() - lastProgress > mixer_->stallLimit) {
            break;
        }
        // The wait releases the mutex so the mixer can run. The 20 ms bound makes the stall limit
        // get checked even when no signal comes.
        mixer_->changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    return done;
}

void SourceDataLine::drain() {
    LineState& st = *state_;
    std::unique_lock lock(mixer_->mutex);
    if (!st.open) return;
    // Makes the converter give out the frames it holds back for resampling.
    SDL_AudioStreamFlush(st.stream);
    mixer_->changed.notify_all();
    uint64_t lastTaken = st.taken;
    auto lastProgress = Clock::now();
    // open must be tested first, because a close during the wait has set the stream to null.
    while (st.open && st.started && SDL_AudioStreamAvailable(st.stream) > 0) {
        if (st.taken != lastTaken) {
            lastTaken = st.taken;
            lastProgress = Clock::now();
        } else if (Clock::now() - lastProgress > mixer_->stallLimit) {
            break;
        }
        mixer_->changed.wait_for(lock, std::chrono::milliseconds(20));
    }
}

void SourceDataLine::close() { mixer_->closeLine(*state_); }

void SourceDataLine::setMasterGain(float db) {
    // NaN (the gain of a negative level) counts as the lowest gain.
    float v = std::isnan(db) ? MIN_GAIN_DB : std::clamp(db, MIN_GAIN_DB, MAX_GAIN_DB);
    std::lock_guard lock(mixer_->mutex);
    state_->gainDb = v;
    // Decibels to an amplitude factor: -20 dB gives 0.1, 0 dB gives 1, and MAX_GAIN_DB about 2.
    // The clamped decibel value is kept beside it for getMasterGain.
    state_->gain = std::pow(10.0f, v / 20.0f);
}

float SourceDataLine::getMasterGain() const {
    std::lock_guard lock(mixer_->mutex);
    return state_->gainDb;
}

// ---- AudioOutput ----------------------------------------------------------------

std::unique_ptr<SourceDataLine> AudioOutput::openLine(const AudioFormat& format) {
    auto m = mixer();
    auto state = m->addLine(format);
    return std::make_unique<SourceDataLine>(std::move(m), std::move(state));
}

}  // namespace media
