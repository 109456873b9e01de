#include "profile/media/PlayerImplMP3.h"

#include <cmath>
#include <optional>

#include "host/Emulator.h"
#include "host/Process.h"
#include "lang/Console.h"
#include "profile/media/AudioOutput.h"
#include "profile/media/MpegAudio.h"

namespace media {

using host::Emulator;

namespace {

// One start's playback: its thread, its line and its copy buffer. A run is
// current while the player's mp3Thread points at it.
struct Run {
    std::unique_ptr<SourceDataLine> line;
    lang::Bytes data;
    uint64_t generation = 0;  // the player's start count when this run began
};

}  // namespace

// The player's state, shared with its playback threads so that a run can
// finish after the player is gone. `mutex` guards every field; the copy
// loop holds it while it reads a block (never while it writes to the line),
// so a rewind never meets a read and a stopped run never reads again.
struct PlayerImplMP3::Core {
    std::mutex mutex;
    int state = UNREALIZED;
    std::shared_ptr<AudioInputStream> in;
    std::optional<AudioFormat> decodedFormat;
    std::unique_ptr<DecodedAudioStream> din;
    std::shared_ptr<Run> mp3Thread;
    int loopCount = 0;
    std::shared_ptr<VolumeControlImpl> volumeControl;
    uint64_t starts = 0;  // tells an ending run whether the player was started since

    void startLocked(const std::shared_ptr<Core>& self);
    void stopLocked();
    void rewindLocked();
    void applyVolumeLocked(SourceDataLine& line);
    static void play(std::shared_ptr<Core> self, std::shared_ptr<Run> run);
};

namespace {

std::mutex currentMutex;
std::weak_ptr<PlayerImplMP3::Core> currentPlayerImpl;

void setCurrent(const std::shared_ptr<PlayerImplMP3::Core>& core) {
    std::lock_guard lock(currentMutex);
    currentPlayerImpl = core;
}

}  // namespace

PlayerImplMP3::PlayerImplMP3(std::shared_ptr<InputStream> stream, const std::string&)
    : core_(std::make_shared<Core>()), volumeControl_(std::make_shared<VolumeControlImpl>()) {
    Emulator::println("Player: Loading Mp3");
    try {
        if (!stream) throw lang::NullPointerException("no input stream");
        stream->mark(MARK_LIMIT);
        core_->in = AudioInputStream::open(stream);
        const AudioFormat& source = core_->in->getFormat();
        core_->decodedFormat = AudioFormat{source.sampleRate, source.channels};
        core_->din = std::make_unique<DecodedAudioStream>(core_->in, *core_->decodedFormat);
    } catch (const std::exception& e) {
        Emulator::println(std::string("MP3 load exception: ") + e.what());
    }
    core_->volumeControl = volumeControl_;
    core_->state = UNREALIZED;
}

PlayerImplMP3::~PlayerImplMP3() {
    std::lock_guard lock(core_->mutex);
    core_->mp3Thread.reset();
}

std::shared_ptr<Control> PlayerImplMP3::getControl(const std::string& name) {
    if (name == "VolumeControl") return volumeControl_;
    return nullptr;
}

int PlayerImplMP3::getState() {
    std::lock_guard lock(core_->mutex);
    return core_->state;
}

void PlayerImplMP3::realize() {
    Emulator::println("Player::public void realize()");
    std::lock_guard lock(core_->mutex);
    core_->state = REALIZED;
}

void PlayerImplMP3::prefetch() {
    Emulator::println("Player::public void prefetch()");
    std::lock_guard lock(core_->mutex);
    core_->state = PREFETCHED;
}

void PlayerImplMP3::deallocate() {
    lang::writeStdoutLine("Player::deallocate()");
    Emulator::println("Player::public void deallocate()");
    std::lock_guard lock(core_->mutex);
    core_->state = REALIZED;
}

void PlayerImplMP3::setLoopCount(int count) {
    {
        std::lock_guard lock(core_->mutex);
        core_->loopCount = count;
    }
    Emulator::println("Player::public void setLoopCount(int loops)");
}

void PlayerImplMP3::start() {
    Emulator::println("Player::public void start()");
    std::lock_guard lock(core_->mutex);
    core_->startLocked(core_);
}

void PlayerImplMP3::stop() {
    std::lock_guard lock(core_->mutex);
    core_->stopLocked();
}

void PlayerImplMP3::close() {
    lang::writeStdoutLine("Player::close()");
    Emulator::println("Player::close()");
    std::lock_guard lock(core_->mutex);
    core_->stopLocked();
    core_->state = CLOSED;
}

void PlayerImplMP3::emuStopAllSounds() {
    std::shared_ptr<Core> core;
    {
        std::lock_guard lock(currentMutex);
        core = currentPlayerImpl.lock();
    }
    if (!core) return;
    std::lock_guard lock(core->mutex);
    core->stopLocked();
}

// ---- Core --------------------------------------------------------------------

void PlayerImplMP3::Core::startLocked(const std::shared_ptr<Core>& self) {
    if (mp3Thread) stopLocked();
    ++starts;
    try {
        auto run = std::make_shared<Run>();
        run->generation = starts;
        run->data.assign(BLOCK_SIZE, 0);
        if (!decodedFormat) throw LineUnavailableException("no line for an unknown audio format");
        run->line = AudioOutput::current()->openLine(*decodedFormat);
        applyVolumeLocked(*run->line);
        run->line->start();
        Emulator::println("*** MP3 START");
        // The run cannot look at mp3Thread before this lock is released.
        lang::startThread([self, run] { play(self, run); }, "mp3 playback");
        mp3Thread = run;
    } catch (const std::exception& e) {
        Emulator::println(std::string("MP3 Start Exception: ") + e.what());
    }
    state = STARTED;
    setCurrent(self);
}

void PlayerImplMP3::Core::stopLocked() {
    Emulator::println("Player::stop()");
    if (mp3Thread) {
        mp3Thread.reset();
        Emulator::println("Stop: ready for next play");
        try {
            rewindLocked();
        } catch (const std::exception& e) {
            Emulator::println(std::string("Stop:") + e.what());
        }
    }
    state = CLOSED;
    std::lock_guard lock(currentMutex);
    currentPlayerImpl.reset();
}

void PlayerImplMP3::Core::rewindLocked() {
    if (!in || !decodedFormat) throw lang::NullPointerException("no audio stream");
    in->reset();
    din.reset();
    din = std::make_unique<DecodedAudioStream>(in, *decodedFormat);
}

// Master gain in dB: 20 x log10(level / 100), level 0 taken as 0.01.
void PlayerImplMP3::Core::applyVolumeLocked(SourceDataLine& line) {
    double v = double(volumeControl->getLevel()) / 100.0;
    if (v == 0.0) v = 0.0001;
    line.setMasterGain(float(std::log(v) / std::log(10.0) * 20.0));
}

void PlayerImplMP3::Core::play(std::shared_ptr<Core> self, std::shared_ptr<Run> run) {
    Core& c = *self;
    try {
        bool stopped = false;
        for (;;) {
            // One pass: copy blocks until the end of the stream or a stop.
            for (;;) {
                int n;
                {
                    std::lock_guard lock(c.mutex);
                    if (c.mp3Thread != run) {
                        stopped = true;
                        break;
                    }
                    if (!c.din) throw lang::NullPointerException("no decoded stream");
                    n = c.din->read(run->data.data(), BLOCK_SIZE);
                }
                if (n < 0) break;
                run->line->write(run->data.data(), n);
            }
            if (stopped) break;
            // A further pass plays on, in this run and on this line, from
            // the beginning, with the log lines and the volume of a restart.
            std::lock_guard lock(c.mutex);
            if (c.mp3Thread != run) break;
            bool more = c.loopCount < 0 || c.loopCount > 1;
            if (c.loopCount > 1) --c.loopCount;
            if (!more) break;
            Emulator::println("loop: " + std::to_string(c.loopCount) + " " +
                              (c.in->markSupported() ? "true" : "false"));
            c.rewindLocked();
            Emulator::println("Player::public void start()");
            Emulator::println("Player::stop()");
            Emulator::println("Stop: ready for next play");
            c.applyVolumeLocked(*run->line);
            Emulator::println("*** MP3 START");
        }
        run->line->drain();
        run->line->stop();
        run->line->close();
        Emulator::println("ready for next play");
        std::lock_guard lock(c.mutex);
        // After a newer start, the streams and the state are not this
        // run's. After a stop, the stop has rewound already.
        if (c.starts == run->generation) {
            if (c.mp3Thread == run) c.rewindLocked();
            c.mp3Thread.reset();
            c.state = PREFETCHED;
        }
    } catch (const std::exception& e) {
        lang::writeStdoutLine(std::string("MP3 runtime exception: ") + e.what());
        run->line->close();
    }
}

}  // namespace media
