/*
 * Thin static entry points that forward to the emulator and the lcdui classes; the state they read
 * or change lives there. The sound calls throw, and a full-screen change is only requested here,
 * not performed.
 */
#include "host/HostApi.h"

#include "host/Emulator.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace lvemuapi {

using host::Emulator;

std::optional<std::string> HostApi::GetAppletParameters() { return Emulator::appletParameters; }

void HostApi::HelloWorld() {}

std::shared_ptr<lcdui::Image> HostApi::createImageNotBlocking(const lang::Bytes& bytes, int offset, int length) {
    return lcdui::Image::createImageNotBlocking(bytes, offset, length);
}

std::shared_ptr<lcdui::Raster> HostApi::getHostGraphics(const lcdui::Graphics& g) { return g.getGraphics(); }

std::shared_ptr<host::HostImage> HostApi::getHostImage(const lcdui::Image& image) { return image.hostImage(); }

void HostApi::pauseSound() { throw lang::RuntimeException("HostApi.pauseSound has no body"); }

void HostApi::resumeSound() { throw lang::RuntimeException("HostApi.resumeSound has no body"); }

void HostApi::setFullScreen(bool on) {
    const std::string text = on ? "true" : "false";
    // The request below is a bare toggle with no direction, so asking for the state already in
    // force must stop here or it would switch the wrong way.
    if (on == Emulator::emuFullScreenEnabled.load()) {
        Emulator::println("Full screen already set to " + text);
        return;
    }
    // The state before the switch; the switch stores the new one once done.
    Emulator::saveSettings();
    Emulator::println("Toggle screen" + text);
    Emulator::emuToggleScreen = true;
}

void HostApi::setIcon(const std::shared_ptr<lcdui::Image>& image) {
    // A null pointer leaves the current icon alone, unlike an image without a decoded picture,
    // which clears it.
    if (!image) return;
    // A blank image has no decoded picture: the icon becomes none.
    Emulator::setIcon(image->hostImage() ? image : nullptr);
}

void HostApi::setTitle(const std::string& text) { Emulator::setTitle(text); }

void HostApi::waitForImages() { lcdui::Image::waitForImages(); }

bool HostApi::windowHasFocus() { return Emulator::emuHasFocus.load(); }

}  // namespace lvemuapi
