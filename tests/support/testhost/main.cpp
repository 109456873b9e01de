// The real entry with test MIDlets registered under the game's class name.
// EMU_TEST_MIDLET picks the behaviour:
//   idle   - keeps running until killed
//   exit   - calls notifyDestroyed right after startApp
//   throw  - startApp fails
//   ctor   - the constructor fails
// EMU_ENTRY=pc runs the alternative desktop entry instead of the real one.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "host/Emulator.h"
#include "host/Launch.h"
#include "host/LaunchPC.h"
#include "profile/midlet/MIDlet.h"
#include "profile/midlet/MIDletRegistry.h"

namespace {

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
    midlet::registerMIDlet<TestMidlet>(host::Launch::MIDLET_CLASS);
    const char* entry = std::getenv("EMU_ENTRY");
    if (entry && std::string(entry) == "pc") host::LaunchPC::main(argc, argv);
    host::Launch::main(argc, argv);
}
