// Host features that the phone profile does not offer, for MIDlets written
// for this emulator: the window's title, icon, focus and full-screen state,
// the host drawing context and picture behind a profile Graphics or Image,
// and image decoding without waiting. Stateless; nothing in the program
// calls it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/codec/HostImage.h"
#include "lang/Lang.h"

namespace lcdui {
class Graphics;
class Image;
class Raster;
}  // namespace lcdui

namespace lvemuapi {

class HostApi {
public:
    HostApi() = default;

    // Never set in this program: always none.
    static std::optional<std::string> GetAppletParameters();
    static void HelloWorld();
    // Returns at once; the picture decodes on another thread and its size
    // reads -1 until then (waitForImages waits for it).
    static std::shared_ptr<lcdui::Image> createImageNotBlocking(const lang::Bytes& bytes, int offset, int length);
    static std::shared_ptr<lcdui::Raster> getHostGraphics(const lcdui::Graphics& g);
    // Null for an image made blank (its pixels are a buffer) and for one not
    // decoded yet.
    static std::shared_ptr<host::HostImage> getHostImage(const lcdui::Image& image);
    // No bodies: both raise lang::RuntimeException.
    static void pauseSound();
    static void resumeSound();
    // Stores the state before the switch in "emu_settings" and asks the host
    // for the switch, which the next frame step carries out.
    static void setFullScreen(bool on);
    // Without a window the picture or text is kept for the next window.
    static void setIcon(const std::shared_ptr<lcdui::Image>& image);
    static void setTitle(const std::string& text);
    static void waitForImages();
    static bool windowHasFocus();
};

}  // namespace lvemuapi
