// The real entry with test MIDlets registered under the game's class name.
// EMU_TEST_MIDLET picks the behaviour:
//   idle   - keeps running until killed
//   exit   - calls notifyDestroyed right after startApp
//   throw  - startApp fails
//   ctor   - the constructor fails
//   unregistered - no MIDlet class is registered under the name
//   sound  - plays the MPEG file EMU_TEST_MP3 twice (a loop count of 2) and
//            then the MIDI file EMU_TEST_MIDI, through the audio device, and
//            exits when both have ended
// EMU_ENTRY=pc runs the alternative desktop entry instead of the real one.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "host/Emulator.h"
#include "host/Launch.h"
#include "host/LaunchPC.h"
#include "profile/media/Manager.h"
#include "profile/media/PlayerImpl.h"
#include "profile/midlet/MIDlet.h"
#include "profile/midlet/MIDletRegistry.h"

namespace {

std::shared_ptr<media::InputStream> fileStream(const char* variable) {
    const char* path = std::getenv(variable);
    std::ifstream in(path ? path : "", std::ios::binary);
    lang::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_shared<media::ByteArrayInputStream>(std::move(bytes));
}

// Waits for `ended`, at most a minute.
template <class F>
void waitFor(F ended) {
    for (int i = 0; i < 6000 && !ended(); ++i) lang::sleepMillis(10);
}

void playSounds() {
    auto mp3 = media::Manager::createPlayer(fileStream("EMU_TEST_MP3"), "audio/mpeg");
    mp3->setLoopCount(2);
    mp3->start();
    waitFor([&] { return mp3->getState() != media::Player::STARTED; });
    host::Emulator::println("test MIDlet: MP3 ended");
    auto midi = std::make_shared<media::PlayerImpl>(fileStream("EMU_TEST_MIDI"), "audio/midi");
    midi->start();
    waitFor([&] { return !midi->hasSequencer(); });
    host::Emulator::println("test MIDlet: MIDI ended");
}

std::string mode() {
    const char* m = std::getenv("EMU_TEST_MIDLET");
    return m ? m : "idle";
}

class TestMidlet : public midlet::MIDlet {
public:
    TestMidlet() {
        if (mode() == "ctor") throw std::runtime_error("constructor fails");
    }
    void startApp() override {
        if (mode() == "throw") throw std::runtime_error("startApp fails");
        host::Emulator::println("test MIDlet started");
        if (mode() == "sound") {
            lang::startThread([this] {
                playSounds();
                notifyDestroyed();
            });
        }
        if (mode() == "exit") {
            lang::startThread([this] {
                lang::sleepMillis(50);
                notifyDestroyed();
            });
        }
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
    void appEventOccurred(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
    // "unregistered": the host looks for a MIDlet class that is not there.
    if (mode() != "unregistered") midlet::registerMIDlet<TestMidlet>(host::Launch::MIDLET_CLASS);
    const char* entry = std::getenv("EMU_ENTRY");
    if (entry && std::string(entry) == "pc") host::LaunchPC::main(argc, argv);
    host::Launch::main(argc, argv);
}
