// Bodies of the vendor classes that log or reach the host.
#include <string>

#include "host/ClassOpen.h"
#include "host/Emulator.h"
#include "profile/vendor/NokiaSound.h"
#include "profile/vendor/NokiaUi.h"
#include "profile/vendor/SiemensColorGame.h"

namespace vendor {

using host::Emulator;

namespace siemens::color_game {

// The flag stays unnamed because nothing reads it; getKeyStates() answers 0 either way.
GameCanvas::GameCanvas(bool) { host::classOpenedOnce<GameCanvas>("com.siemens.mp.color_game.GameCanvas"); }
void GameCanvas::flushGraphics() { repaint(); }
// Same work as the form without arguments: flushing a 10 by 10 corner requests a repaint of the
// whole canvas.
void GameCanvas::flushGraphics(int, int, int, int) { repaint(); }
// Gives the context the host holds at this moment, not one owned by the canvas, so two canvases
// asking in turn can draw into the same buffer. The returned pointer shares ownership; a caller
// that keeps it does not follow a later change of the host's pointer.
std::shared_ptr<lcdui::Graphics> GameCanvas::getGraphics() { return Emulator::doubleBufferGfx.load(); }

}  // namespace siemens::color_game

namespace nokia::ui {

FullCanvas::FullCanvas() { host::classOpenedOnce<FullCanvas>("com.nokia.mid.ui.FullCanvas"); }
// Thrown without looking at the argument, so a null command raises it as well.
void FullCanvas::addCommand(lcdui::Command*) { throw lang::IllegalStateException("FullCanvas takes no commands"); }
void FullCanvas::setCommandListener(lcdui::CommandListener*) {
    throw lang::IllegalStateException("FullCanvas takes no command listener");
}

namespace {
// Reports the interface's name, not DirectGraphicsImpl, since that is the name programs use.
void opened() { host::classOpenedOnce<DirectGraphics>("com.nokia.mid.ui.DirectGraphics"); }
// Builds the line from the bare operation name: log("drawImage") prints "DirectGraphics -
// drawImage". The name must not be null, because it is appended to a std::string.
void log(const char* op) { Emulator::println(std::string("DirectGraphics - ") + op); }
}  // namespace

DirectGraphicsImpl::DirectGraphicsImpl() { opened(); }
void DirectGraphicsImpl::drawImage(const std::shared_ptr<lcdui::Image>&, int, int, int, int) { log("drawImage"); }
// The three overloads write the same line, so the log does not tell which pixel type was passed.
void DirectGraphicsImpl::drawPixels(const std::vector<int8_t>&, const std::vector<int8_t>&, int, int, int, int, int,
                                    int, int, int) {
    log("drawPixels");
}
void DirectGraphicsImpl::drawPixels(const std::vector<int32_t>&, bool, int, int, int, int, int, int, int, int) {
    log("drawPixels");
}
void DirectGraphicsImpl::drawPixels(const std::vector<int16_t>&, bool, int, int, int, int, int, int, int, int) {
    log("drawPixels");
}
void DirectGraphicsImpl::drawPolygon(const std::vector<int>&, int, const std::vector<int>&, int, int, int) {
    log("drawPolygon");
}
void DirectGraphicsImpl::drawTriangle(int, int, int, int, int, int, int) { log("drawTriangle"); }
void DirectGraphicsImpl::fillPolygon(const std::vector<int>&, int, const std::vector<int>&, int, int, int) {
    log("fillPolygon");
}
void DirectGraphicsImpl::fillTriangle(int, int, int, int, int, int, int) { log("fillTriangle"); }
int DirectGraphicsImpl::getNativePixelFormat() {
    log("getNativePixelFormat");
    return 0;
}
void DirectGraphicsImpl::getPixels(std::vector<int8_t>&, std::vector<int8_t>&, int, int, int, int, int, int, int) {
    log("getPixels");
}
void DirectGraphicsImpl::getPixels(std::vector<int32_t>&, int, int, int, int, int, int, int) { log("getPixels"); }
void DirectGraphicsImpl::getPixels(std::vector<int16_t>&, int, int, int, int, int, int, int) { log("getPixels"); }
// The colour is not stored, so it changes nothing in later calls.
void DirectGraphicsImpl::setARGBColor(int) { log("setARGBColor"); }

namespace {
// These helpers need names of their own, because opened() in this namespace already stands for
// DirectGraphics.
void utilsOpened() { host::classOpenedOnce<DirectUtils>("com.nokia.mid.ui.DirectUtils"); }
void controlOpened() { host::classOpenedOnce<DeviceControl>("com.nokia.mid.ui.DeviceControl"); }
}  // namespace

// The letter at the end of the line tells the overloads apart: B for a size and colour, A for
// encoded bytes.
std::shared_ptr<lcdui::Image> DirectUtils::createImage(int, int, int) {
    utilsOpened();
    Emulator::println("DirectUtils - createImage B");
    return nullptr;
}
std::shared_ptr<lcdui::Image> DirectUtils::createImage(const lang::Bytes&, int, int) {
    utilsOpened();
    Emulator::println("DirectUtils - createImage A");
    return nullptr;
}
// Two classes get reported here, DirectUtils first and then DirectGraphics from the constructor of
// the new object. Asking twice for the same context gives two separate objects.
std::shared_ptr<DirectGraphics> DirectUtils::getDirectGraphics(lcdui::Graphics&) {
    utilsOpened();
    return std::make_shared<DirectGraphicsImpl>();
}

// The four operations only report the class; unlike the drawing calls they log no operation name
// or argument.
void DeviceControl::flashLights(int64_t) { controlOpened(); }
void DeviceControl::setLights(int, int) { controlOpened(); }
void DeviceControl::startVibra(int, int64_t) { controlOpened(); }
void DeviceControl::stopVibra() { controlOpened(); }

}  // namespace nokia::ui

namespace nokia::sound {

namespace {
// The sound's calls are written in the class-open form of the debug log.
void opened() { host::classOpenedOnce<Sound>("com.nokia.mid.sound.Sound"); }
// This pair may reuse the names opened and log because the other pair sits in nokia::ui, so
// neither is visible from the other.
void log(const std::string& text) { Emulator::printlnClassOpen(text); }
}  // namespace

// A tone leaves no creation line of its own; only the byte form below logs one.
Sound::Sound(int, int64_t) { opened(); }
// With FORMAT_WAV the line ends in "type:5". The data is neither parsed nor kept, so empty or
// malformed bytes construct a sound too.
Sound::Sound(const lang::Bytes&, int type) {
    opened();
    log("Nokia Sound created from byte[], type:" + std::to_string(type));
}
void Sound::play(int loop) { log("Nokia Sound.play() loop:" + std::to_string(loop)); }
void Sound::stop() { log("Nokia Sound.stop()"); }
void Sound::resume() { log("Nokia Sound.resume()"); }
// Nothing is held that could be freed, so the object still takes play() and the other calls
// afterwards.
void Sound::release() { log("Nokia Sound.release()"); }
// The value is stored without a range check: after setGain(300), getGain() answers 300.
void Sound::setGain(int gain) {
    emuGain = gain;
    log("Nokia Sound.setGain(" + std::to_string(gain) + ")");
}

}  // namespace nokia::sound

}  // namespace vendor
