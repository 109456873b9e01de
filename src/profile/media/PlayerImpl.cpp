/*
 * Plays a MIDI file held in memory, building a new sequencer and synthesizer for each start. The
 * constructor copies the bytes, and start() parses them, wires up the engine and publishes it in
 * the shared Core. Stop, end of track, a newer start and destruction each take the sequencer out
 * of Core under its mutex and close it after unlocking, so just one of them gets to close it. A
 * global weak pointer to a started Core lets emuStopAllSounds() reach it without the player
 * object.
 */
#include "profile/media/PlayerImpl.h"

#include "host/Emulator.h"
#include "host/Process.h"
#include "lang/Console.h"
#include "profile/media/MidiSystem.h"

namespace media {

using host::Emulator;

// Shared with the end-of-track listener, which runs on the sequencer's
// thread. `mutex` guards every field; sequencers are closed only after it
// is released, because closing one waits for its thread, which may be
// waiting for `mutex` in the listener.
struct PlayerImpl::Core {
    std::mutex mutex;
    // Recorded for getState(); no method here checks it before acting.
    int state = UNREALIZED;
    lang::Bytes m_data;
    std::optional<Sequence> m_sequence;
    std::shared_ptr<MidiSequencer> m_sequencer;
    std::shared_ptr<MidiSynthesizer> m_synthesizer;
    int mLoopCount = 1;

    // The end of track of `sequencer`: closes and forgets it and the
    // synthesizer, unless a newer start has replaced it.
    static void meta(const std::weak_ptr<Core>& weak, const std::weak_ptr<MidiSequencer>& sequencer, int type);
    // `self` owns this same object; the listener's weak pointer is made from it.
    void startSound(const std::shared_ptr<Core>& self);
    // Stops, closes and forgets the sequencer, ignoring any failure; the
    // synthesizer stays open. Sets the state of a stop in the same step, so
    // that a start on another thread comes wholly before or after it.
    void stopSound();
};

namespace {

// Guards currentPlayerImpl. Where both locks are held, a Core's mutex is taken first and this one
// second; the reverse order could deadlock.
std::mutex currentMutex;
std::weak_ptr<PlayerImpl::Core> currentPlayerImpl;

void trace(const std::exception& e) { lang::writeStderrLine(e.what()); }

}  // namespace

PlayerImpl::PlayerImpl(std::shared_ptr<InputStream> stream, const std::string&)
    : core_(std::make_shared<Core>()), volumeControl_(std::make_shared<VolumeControlImpl>()) {
    core_->mLoopCount = 1;
    try {
        if (stream) {
            int n = stream->available();
            if (n > 0) {
                core_->m_data.resize(size_t(n));
                int got = stream->read(core_->m_data.data(), n);
                // Shrinks to what really arrived: 500 of 800 announced bytes leave 500, and a
                // negative result leaves none.
                core_->m_data.resize(size_t(std::max(got, 0)));
            }
        }
    } catch (const std::exception&) {
        // The player keeps whatever was read.
    }
    core_->state = UNREALIZED;
}

PlayerImpl::~PlayerImpl() {
    std::shared_ptr<MidiSequencer> sequencer;
    std::shared_ptr<MidiSynthesizer> synthesizer;
    {
        std::lock_guard lock(core_->mutex);
        sequencer.swap(core_->m_sequencer);
        // With both pointers taken out, a late end-of-track event finds no matching sequencer and
        // does nothing.
        synthesizer.swap(core_->m_synthesizer);
    }
    if (sequencer) sequencer->close();
    if (synthesizer) synthesizer->close();
}

std::shared_ptr<Control> PlayerImpl::getControl(const std::string& name) {
    if (name == "VolumeControl") return volumeControl_;
    return nullptr;
}

int PlayerImpl::getState() {
    std::lock_guard lock(core_->mutex);
    return core_->state;
}

void PlayerImpl::realize() {
    Emulator::println("Player::public void realize()");
    std::lock_guard lock(core_->mutex);
    core_->state = REALIZED;
}

void PlayerImpl::prefetch() {
    Emulator::println("Player::public void prefetch()");
    std::lock_guard lock(core_->mutex);
    core_->state = PREFETCHED;
}

void PlayerImpl::deallocate() {
    Emulator::println("Player::public void deallocate()");
    std::lock_guard lock(core_->mutex);
    core_->state = REALIZED;
}

void PlayerImpl::setLoopCount(int count) {
    std::lock_guard lock(core_->mutex);
    core_->mLoopCount = count;
    // A playing sequencer gets the new count at once; otherwise the stored count serves the next
    // start.
    if (core_->m_sequencer) core_->m_sequencer->setLoopCount(count);
}

void PlayerImpl::start() {
    // Must run before the lock below, because startSound takes the same non-recursive mutex. It
    // traces its failures instead of throwing them.
    core_->startSound(core_);
    std::lock_guard lock(core_->mutex);
    core_->state = STARTED;
    std::lock_guard current(currentMutex);
    currentPlayerImpl = core_;
}

void PlayerImpl::stop() {
    Emulator::println("Player::stop()");
    core_->stopSound();
}

void PlayerImpl::close() {
    Emulator::println("Player::close()");
    // Comes first because stopSound sets PREFETCHED, which would otherwise overwrite CLOSED, and
    // because it locks the mutex itself.
    stop();
    std::lock_guard lock(core_->mutex);
    core_->state = CLOSED;
}

bool PlayerImpl::hasSequencer() {
    std::lock_guard lock(core_->mutex);
    return core_->m_sequencer != nullptr;
}

void PlayerImpl::emuStopAllSounds() {
    std::shared_ptr<Core> core;
    {
        std::lock_guard lock(currentMutex);
        // Takes a strong reference and lets go of currentMutex before stopSound, which locks that
        // mutex again after the Core's own.
        core = currentPlayerImpl.lock();
    }
    if (!core) return;
    Emulator::println("Player::stop()");
    core->stopSound();
}

// ---- Core ---------------------------------------------------------------------

void PlayerImpl::Core::stopSound() {
    std::shared_ptr<MidiSequencer> sequencer;
    {
        std::lock_guard lock(mutex);
        // m_synthesizer is left in place; the next startSound or the destructor closes it.
        sequencer.swap(m_sequencer);
        state = PREFETCHED;
        std::lock_guard current(currentMutex);
        currentPlayerImpl.reset();
    }
    if (sequencer) {
        try {
            sequencer->stop();
            sequencer->close();
        } catch (const std::exception&) {
        }
    }
}

void PlayerImpl::Core::meta(const std::weak_ptr<Core>& weak, const std::weak_ptr<MidiSequencer>& ended, int type) {
    if (type != MidiSequencer::END_OF_TRACK) return;
    auto core = weak.lock();
    auto sequencer = ended.lock();
    if (!core || !sequencer) return;
    std::shared_ptr<MidiSequencer> endedSequencer;
    std::shared_ptr<MidiSynthesizer> endedSynthesizer;
    {
        std::lock_guard lock(core->mutex);
        // If A was replaced by B, a late event from A finds B here and returns, so B plays on.
        // After a stop the pointer is null and the event is dropped too.
        if (core->m_sequencer != sequencer) return;
        endedSequencer.swap(core->m_sequencer);
        endedSynthesizer.swap(core->m_synthesizer);
    }
    // This runs on the thread of the sequencer being closed, which its close() permits.
    endedSequencer->close();
    if (endedSynthesizer) endedSynthesizer->close();
}

// A start while a sequence plays replaces it: the playing sequencer is
// stopped and closed before the new one starts.
void PlayerImpl::Core::startSound(const std::shared_ptr<Core>& self) {
    lang::Bytes data;
    int loopCount;
    std::shared_ptr<MidiSequencer> previous;
    std::shared_ptr<MidiSynthesizer> previousSynthesizer;
    {
        std::lock_guard lock(mutex);
        // Works on a copy, so that parsing and opening devices happen without the lock.
        data = m_data;
        loopCount = mLoopCount;
        previous.swap(m_sequencer);
        previousSynthesizer.swap(m_synthesizer);
    }
    if (previous) previous->close();
    if (previousSynthesizer) previousSynthesizer->close();

    std::shared_ptr<MidiSequencer> sequencer;
    std::shared_ptr<MidiSynthesizer> synthesizer;
    try {
        Sequence sequence = Sequence::read(data);
        {
            std::lock_guard lock(mutex);
            m_sequence = sequence;
        }
        sequencer = MidiSystem::getSequencer();
        if (!sequencer) {
            lang::writeStdoutLine("SimpleMidiPlayer.main(): can't get a Sequencer");
            throw MidiUnavailableException("no MIDI sequencer");
        }
        // Weak, because the sequencer keeps the listener: a strong pointer to the sequencer would
        // form a cycle and keep it alive.
        std::weak_ptr<Core> weak = self;
        std::weak_ptr<MidiSequencer> mine = sequencer;
        // Registered before start(), so that the end of even a very short sequence is not missed.
        sequencer->addMetaEventListener([weak, mine](int type) { meta(weak, mine, type); });
        sequencer->open();
        sequencer->setLoopCount(loopCount);
        sequencer->setSequence(sequence);
        if (!sequencer->isSynthesizer()) {
            try {
                synthesizer = MidiSystem::getSynthesizer();
                synthesizer->open();
                sequencer->connect(synthesizer);
            } catch (const std::exception& e) {
                // A missing soundfont or output line does not abort the start: the sequence runs
                // silent, and its end of track is still reported.
                trace(e);
                if (synthesizer) synthesizer->close();
                synthesizer.reset();
            }
        }
        lang::writeStdoutLine("Player::public void setLoopCount(int loops)");
        std::shared_ptr<MidiSequencer> displaced;
        std::shared_ptr<MidiSynthesizer> displacedSynthesizer;
        {
            // Another thread may have started meanwhile; the later start wins.
            std::lock_guard lock(mutex);
            // Two threads may both have found nothing to replace above. If A is stored first, the
            // second thread takes A out here, stores B and closes A after unlocking.
            displaced.swap(m_sequencer);
            displacedSynthesizer.swap(m_synthesizer);
            m_sequencer = sequencer;
            m_synthesizer = synthesizer;
            // Reads the count again: if 1 was copied above and setLoopCount(3) came before this
            // sequencer was stored, that call changed just the field, and 3 is applied here.
            sequencer->setLoopCount(mLoopCount);
            // Started under the lock, so a stop on another thread finds either no new sequencer or
            // one already started.
            sequencer->start();
        }
        if (displaced) displaced->close();
        if (displacedSynthesizer) displacedSynthesizer->close();
    } catch (const std::exception& e) {
        trace(e);
        if (sequencer) sequencer->close();
        if (synthesizer) synthesizer->close();
    }
}

}  // namespace media
