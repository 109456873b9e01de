#include <algorithm>

#include "host/Emulator.h"
#include "profile/lcdui/Image.h"
#include "profile/lcdui/Raster.h"

namespace host {

std::recursive_mutex Emulator::backBufferLock;
WakeFlag Emulator::emuAppletStopped{false};

void Emulator::update(lcdui::Raster& g) {
    const int zoom = std::max(1, canvasZoom.load());
    // Only a frame step's request finds the back buffer whole: the game may
    // be drawing the next frame during any other update (an expose), which
    // leaves the area with the frame it last showed.
    const bool requested = presentRequested.exchange(false);
    auto image = doubleBufferImg.load();
    {
        std::lock_guard lock(backBufferLock);
        const HostImage* picture = image ? image->picture() : nullptr;
        if (picture && !requested) {
            // The containers keep the area between presentations.
        } else if (picture) {
            g.drawScaled(*picture, 0, 0, picture->width, picture->height, 0, 0, picture->width * zoom,
                         picture->height * zoom);
        } else {
            g.setColor(0xFFFFFF);
            g.setClip(0, 0, canvasWidth.load() * zoom, canvasHeight.load() * zoom);
            g.fillRect(0, 0, canvasWidth.load() * zoom, canvasHeight.load() * zoom);
        }
    }
    if (requested) emuMakePaint = false;
}

void Emulator::paint(lcdui::Raster& g) { update(g); }

}  // namespace host
