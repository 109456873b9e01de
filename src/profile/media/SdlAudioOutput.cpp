// The program's back end: the SDL audio device, opened once on first use and
// closed by an exit hook.
#include <SDL.h>

#include <atomic>
#include <cstring>

#include "host/Process.h"
#include "profile/media/Mixer.h"

namespace media {
namespace {

class SdlAudioOutput : public AudioOutput {
protected:
    std::shared_ptr<Mixer> mixer() override {
        std::lock_guard lock(mutex_);
        // One attempt is made: after a failed open, later calls throw the stored reason again
        // without trying the device.
        if (!tried_) {
            tried_ = true;
            open();
        }
        if (!mixer_) throw LineUnavailableException(failure_);
        return mixer_;
    }

private:
    // The device's thread. Silence until the mixer is made, which needs the
    // rate the device granted.
    static void callback(void* userdata, Uint8* stream, int len) {
        auto* m = static_cast<std::atomic<Mixer*>*>(userdata)->load();
        if (!m) {
            std::memset(stream, 0, size_t(len));
            return;
        }
        std::lock_guard lock(m->mutex);
        // Turns the byte count into frames: 8192 bytes are 2048 floats, or 1024 frames of two
        // channels.
        m->mixLocked(reinterpret_cast<float*>(stream), len / int(sizeof(float)) / m->channels);
    }

    void open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure_ = std::string("no audio output: ") + SDL_GetError();
            return;
        }
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = callback;
        want.userdata = &published_;
        SDL_AudioSpec have{};
        // Only the rate may differ from the request; SDL converts the rest, so the callback can
        // count on native floats in two channels.
        SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (dev == 0) {
            failure_ = std::string("no audio output device: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        mixer_ = std::make_shared<Mixer>(have.freq, 2, false);
        // Published before the device is unpaused, and through an atomic because the callback
        // reads it without taking mutex_.
        published_ = mixer_.get();
        device_ = dev;
        SDL_PauseAudioDevice(dev, 0);
        host::addExitHook([this] { close(); });
    }

    // The device handle is taken and zeroed under mutex_, so a second call does not close the
    // device again. The mixer and the device are closed after that lock is released. mixer_ stays
    // set, which keeps the pointer in published_ valid for a callback still running.
    void close() {
        std::shared_ptr<Mixer> m;
        SDL_AudioDeviceID dev = 0;
        {
            std::lock_guard lock(mutex_);
            m = mixer_;
            dev = device_;
            device_ = 0;
            failure_ = "audio output closed";
        }
        if (m) m->closeAll();
        if (dev) SDL_CloseAudioDevice(dev);
    }

    std::mutex mutex_;
    bool tried_ = false;
    std::string failure_;
    std::shared_ptr<Mixer> mixer_;
    SDL_AudioDeviceID device_ = 0;
    std::atomic<Mixer*> published_{nullptr};
};

std::mutex& currentMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<AudioOutput>& sdlOutput() {
    // Never destroyed: the device's callback may run until the process ends.
    static auto* out = new std::shared_ptr<AudioOutput>(std::make_shared<SdlAudioOutput>());
    return *out;
}

std::shared_ptr<AudioOutput>& installed() {
    static auto* out = new std::shared_ptr<AudioOutput>();
    return *out;
}

}  // namespace

// An output installed through setCurrent takes precedence, and installing null brings the SDL one
// back. Fetching the SDL output opens nothing: the device waits for the first mixer() call.
std::shared_ptr<AudioOutput> AudioOutput::current() {
    std::lock_guard lock(currentMutex());
    if (installed()) return installed();
    return sdlOutput();
}

void AudioOutput::setCurrent(std::shared_ptr<AudioOutput> output) {
    std::lock_guard lock(currentMutex());
    installed() = std::move(output);
}

}  // namespace media
