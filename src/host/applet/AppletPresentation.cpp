#include <algorithm>

#include "host/Emulator.h"
#include "profile/lcdui/Image.h"
#include "profile/lcdui/Raster.h"

namespace host {

std::recursive_mutex Emulator::backBufferLock;
WakeFlag Emulator::emuAppletStopped{false};

void Emulator::update(lcdui::Raster& g) {
    const int zoom = std::max(1, canvasZoom.load());
    auto image = doubleBufferImg.load();
    {
        std::lock_guard lock(backBufferLock);
        const HostImage* picture = image ? image->picture() : nullptr;
        if (picture) {
            g.drawScaled(*picture, 0, 0, picture->width, picture->height, 0, 0, picture->width * zoom,
                         picture->height * zoom);
        } else {
            g.setColor(0xFFFFFF);
            g.setClip(0, 0, canvasWidth.load() * zoom, canvasHeight.load() * zoom);
            g.fillRect(0, 0, canvasWidth.load() * zoom, canvasHeight.load() * zoom);
        }
    }
    emuMakePaint = false;
}

void Emulator::paint(lcdui::Raster& g) { update(g); }

}  // namespace host
