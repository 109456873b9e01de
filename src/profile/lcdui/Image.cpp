/*
 * Creates pictures from PNG bytes, named resources, ARGB arrays or a blank size, and reads their
 * pixels back. A decoded picture sits in `image`, while a drawable one sits in `buffImage`, shared
 * with the Raster of its own Graphics. Decoding in the background goes through a Pending record
 * held by the image, the decoding thread and, weakly, a process-wide tracker. The thread only
 * fills that record; `decoded` moves the result into `image` when somebody next asks for the size
 * or pixels. Waiting for the pictures is therefore optional, and before completion the size
 * getters answer -1.
 */
#include "profile/lcdui/Image.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "host/ClassOpen.h"
#include "host/Emulator.h"
#include "host/codec/ByteArray.h"
#include "host/codec/PNGReader.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Raster.h"

namespace lcdui {

using host::Emulator;

namespace {

struct ImageTag {};
void opened() { host::classOpenedOnce<ImageTag>("javax.microedition.lcdui.Image"); }

void checkSize(int width, int height) {
    // The product is taken in 64 bits because two valid ints, such as 65536 x 65536, can exceed
    // the int range and slip under the limit.
    if (width <= 0 || height <= 0 || int64_t(width) * height > host::kMaxImagePixels) {
        throw lang::IllegalArgumentException("image size " + std::to_string(width) + "x" + std::to_string(height));
    }
}

void checkRange(const lang::Bytes& data, int offset, int length) {
    // The sum is widened so that a large offset plus length cannot wrap. An empty range at the
    // very end, offset == size with length 0, passes.
    if (offset < 0 || length < 0 || int64_t(offset) + length > int64_t(data.size())) {
        throw lang::IndexOutOfBoundsException("bytes " + std::to_string(offset) + "+" + std::to_string(length));
    }
}

// The host's own PNG decoder of the browser edition.
std::shared_ptr<host::HostImage> decodeBrowser(const lang::Bytes& data, int offset, int length) {
    host::ByteArray in(lang::Bytes(data.begin() + offset, data.begin() + offset + length));
    return host::PNGReader().read(in);
}

// A name of the form "/" + path names the resource path of the program's
// folder; the host refuses ".." components, so nothing outside it is read.
std::optional<lang::Bytes> loadNamed(const std::string& name) {
    // "/a.png" asks for "a.png"; a bare "/" or a name without the leading slash gives none, which
    // `createImage(name)` turns into an IOException.
    if (name.size() < 2 || name[0] != '/') return std::nullopt;
    return Emulator::loadResource(name.substr(1));
}

std::shared_ptr<Image> nullImage() {
    Emulator::println("--- Image is null!!!");
    return nullptr;
}

}  // namespace

// A picture decoding on another thread, as tracked by the class-level tracker.
struct Image::Pending {
    // Guards `done` and `result`. Both change under one lock, so whoever sees `done` set also sees
    // the final result, which is null after a failed decoding.
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::shared_ptr<host::HostImage> result;

    void finish(std::shared_ptr<host::HostImage> r) {
        std::lock_guard lock(mutex);
        result = std::move(r);
        done = true;
        doneChanged.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex);
        // The predicate covers both a spurious wakeup and a `finish` that ran before the wait
        // began.
        doneChanged.wait(lock, [&] { return done; });
    }
};

namespace {

// The class-level tracker: every picture ever started by createImageNotBlocking.
struct Tracker {
    std::mutex mutex;
    // Weak, so tracking does not keep a dropped picture's record alive, and typed void because
    // Pending is private to Image; `waitForImages` casts back.
    std::vector<std::weak_ptr<void>> started;
    std::function<void()> decodeHook;
};
Tracker& tracker() {
    static Tracker t;
    return t;
}

}  // namespace

// Works for a negative scan too, where later rows lie lower in the array. With offset 10, scan -4,
// w 4 and h 3, step is -8, so the region spans [2, 14) and needs a size of at least 14. Expects h
// of at least 1, since h - 1 counts the steps between rows.
void checkArrayRegion(size_t size, int offset, int scan, int w, int h) {
    const int64_t step = int64_t(h - 1) * scan;
    const int64_t first = int64_t(offset) + std::min<int64_t>(0, step);
    const int64_t end = int64_t(offset) + std::max<int64_t>(0, step) + w;
    if (first < 0 || end > int64_t(size)) {
        throw lang::IndexOutOfBoundsException("array region " + std::to_string(offset) + "/" + std::to_string(scan));
    }
}

Image::Image() { opened(); }
Image::~Image() = default;

// ---- Creation -------------------------------------------------------------------

std::shared_ptr<Image> Image::buffered(int width, int height) {
    checkSize(width, height);
    auto img = std::make_shared<Image>();
    img->buffImage = std::make_shared<host::HostImage>();
    img->buffImage->width = width;
    img->buffImage->height = height;
    img->buffImage->pixels.assign(size_t(width) * size_t(height), 0u);
    // The Raster receives the same HostImage, so what the Graphics draws shows up in later reads
    // of this image.
    img->graphics = std::make_shared<Graphics>(std::make_shared<Raster>(img->buffImage));
    return img;
}

std::shared_ptr<Image> Image::internalCreateImage(const lang::Bytes& data, int offset, int length) {
    opened();
    checkRange(data, offset, length);
    auto img = std::make_shared<Image>();
    if (Emulator::applet) {
        try {
            img->image = decodeBrowser(data, offset, length);
        } catch (const std::exception&) {
            // An image without a picture: 0 x 0, draws nothing.
        }
        return img;
    }
    try {
        img->image = host::decodeImage(data.data() + offset, size_t(length));
    } catch (const std::exception&) {
        return nullptr;
    }
    // A picture decoded with width 0 counts as a failure, like an exception from the decoder.
    return img->image->width > 0 ? img : nullptr;
}

std::shared_ptr<Image> Image::createImage(const lang::Bytes& data, int offset, int length) {
    opened();
    Emulator::println("Image.createImage(byte[], offset, length)");
    auto img = internalCreateImage(data, offset, length);
    return img ? img : nullImage();
}

std::shared_ptr<Image> Image::createImage(int width, int height) {
    opened();
    Emulator::println("createImage(" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return buffered(width, height);
}

std::shared_ptr<Image> Image::createRGBImage(const std::vector<int32_t>& rgb, int width, int height,
                                             bool processAlpha) {
    opened();
    Emulator::println("Image.createRGBImage(" + std::to_string(width) + "x" + std::to_string(height) + ")");
    // Must precede the computation of n: a negative size cast to size_t would become a huge count.
    checkSize(width, height);
    const size_t n = size_t(width) * size_t(height);
    if (rgb.size() < n) throw lang::IndexOutOfBoundsException("rgb array shorter than the image");
    auto img = buffered(width, height);
    // OR-ed into each pixel: 0x00123456 becomes 0xFF123456 when alpha is ignored, and stays as
    // given when it is processed.
    const uint32_t opaque = processAlpha ? 0u : 0xFF000000u;
    uint32_t* p = img->buffImage->pixels.data();
    for (size_t i = 0; i < n; ++i) p[i] = uint32_t(rgb[i]) | opaque;
    // Without alpha processing every pixel was just forced opaque, so the scan is needed only in
    // the other case.
    img->buffImage->opaque = !processAlpha || host::allOpaque(p, n);
    return img;
}

std::optional<lang::Bytes> Image::_loadFile_(const std::string& name) {
    opened();
    return loadNamed(name);
}

std::shared_ptr<Image> Image::createImage(const std::string& name) {
    opened();
    Emulator::println("Image.createImage(" + name + ")");
    std::optional<lang::Bytes> bytes = loadNamed(name);
    if (!bytes) throw lang::IOException("cannot read image " + name);
    auto img = internalCreateImage(*bytes, 0, int(bytes->size()));
    return img ? img : nullImage();
}

std::shared_ptr<Image> Image::createImage(std::istream&) {
    opened();
    Emulator::println("Image.createImage(InputStream) TBD!!!");
    return nullImage();
}

std::shared_ptr<Image> Image::createImage(const std::shared_ptr<Image>&) {
    opened();
    Emulator::println("Image.createImage(Image) TBD!!!");
    return nullImage();
}

std::shared_ptr<Image> Image::createImage(const std::shared_ptr<Image>&, int, int, int, int, int) {
    opened();
    Emulator::println("Image.createImage(Image,i,i,i,i,i) TBD!!!");
    return nullImage();
}

std::shared_ptr<Image> Image::createImageNotBlocking(const lang::Bytes& data, int offset, int length) {
    opened();
    // Checked before the thread starts, so a bad range throws to the caller instead of on the
    // decoding thread.
    checkRange(data, offset, length);
    auto img = std::make_shared<Image>();
    auto pending = std::make_shared<Pending>();
    img->pending = pending;
    std::function<void()> hook;
    {
        Tracker& t = tracker();
        std::lock_guard lock(t.mutex);
        // Records whose image and thread are both gone are dropped here, which keeps the list from
        // growing with every picture ever started.
        std::erase_if(t.started, [](const std::weak_ptr<void>& w) { return w.expired(); });
        t.started.push_back(pending);
        // Copied under the lock, so a hook set later affects only pictures started after it.
        hook = t.decodeHook;
    }
    // The thread needs its own copy, as the caller may change or free `data` once this call
    // returns.
    lang::Bytes bytes(data.begin() + offset, data.begin() + offset + length);
    // Captures the Pending and not the Image, so the image may be destroyed while its decoding
    // still runs.
    lang::startThread(
        [pending, hook = std::move(hook), bytes = std::move(bytes)] {
            std::shared_ptr<host::HostImage> result;
            if (hook) hook();
            try {
                // An exception leaves `result` null and `finish` still runs; otherwise
                // `waitForImages` would block forever on a corrupt picture.
                result = host::decodeImage(bytes);
            } catch (const std::exception&) {
            }
            pending->finish(std::move(result));
        },
        "ImageDecoder");
    return img;
}

void Image::setDecodeHookForTests(std::function<void()> hook) {
    Tracker& t = tracker();
    std::lock_guard lock(t.mutex);
    t.decodeHook = std::move(hook);
}

void Image::waitForImages() {
    opened();
    std::vector<std::shared_ptr<Pending>> all;
    {
        Tracker& t = tracker();
        std::lock_guard lock(t.mutex);
        for (auto& w : t.started) {
            if (auto p = std::static_pointer_cast<Pending>(w.lock())) all.push_back(std::move(p));
        }
    }
    // Waits after the tracker lock is released, so other threads can start pictures meanwhile;
    // those are not in the snapshot and are not waited for. The shared pointers keep each record
    // alive during its wait.
    for (auto& p : all) p->wait();
}

// ---- Instance operations ------------------------------------------------------------

const host::HostImage* Image::decoded() const {
    if (!image && pending) {
        std::lock_guard lock(pending->mutex);
        if (!pending->done) return nullptr;
        image = pending->result;
    }
    return image.get();
}

const host::HostImage* Image::picture() const {
    if (const host::HostImage* d = decoded()) return d;
    return buffImage.get();
}

int Image::getWidth() const {
    if (const host::HostImage* d = decoded()) return d->width;
    if (buffImage) return buffImage->width;
    // `pending` stays set after a failed decoding, so -1 persists; an image with no picture and no
    // background decoding gives 0.
    return pending ? -1 : 0;
}

int Image::getHeight() const {
    if (const host::HostImage* d = decoded()) return d->height;
    if (buffImage) return buffImage->height;
    return pending ? -1 : 0;
}

std::shared_ptr<Graphics> Image::getGraphics() {
    if (graphics && buffImage) {
        // The same Graphics object is handed out each time with a new Raster. Its recorded colour,
        // clip and translation are not reset by this, and earlier holders of it switch to the new
        // Raster as well.
        graphics->setGraphics(std::make_shared<Raster>(buffImage));
        return graphics;
    }
    return Emulator::doubleBufferGfx.load();
}

void Image::getRGB(std::vector<int32_t>& rgbData, int offset, int scanlength, int x, int y, int width,
                   int height) const {
    Emulator::println("Image.getRGB");
    const host::HostImage* pic = picture();
    // Returning early on an empty region also guarantees the h of at least 1 that
    // `checkArrayRegion` relies on.
    if (!pic || width <= 0 || height <= 0) return;
    if (int64_t(width) * height > host::kMaxImagePixels) throw lang::IllegalArgumentException("getRGB region");
    checkArrayRegion(rgbData.size(), offset, scanlength, width, height);
    // Only a buffered image rejects a region crossing its edges; for a decoded one the region goes
    // on to `readRegion`.
    if (pic == buffImage.get() &&
        (x < 0 || y < 0 || int64_t(x) + width > pic->width || int64_t(y) + height > pic->height)) {
        throw lang::IndexOutOfBoundsException("getRGB region outside the image");
    }
    int32_t* out = rgbData.data() + offset;
    readRegion(*pic, x, y, width, height, out, scanlength);
    if (pic == buffImage.get()) return;
    // A decoded picture is read as if drawn onto transparent black: pixels
    // of alpha 0 give 0, whatever colour the file stored under them.
    for (int j = 0; j < height; ++j) {
        // Widened before multiplying; a negative scanlength steps back from `out`, within the
        // bounds checked above.
        int32_t* row = out + int64_t(j) * scanlength;
        for (int i = 0; i < width; ++i) {
            if ((uint32_t(row[i]) >> 24) == 0) row[i] = 0;
        }
    }
}

bool Image::isMutable() const {
    Emulator::println("Image.isMutable() TBD!!!");
    return false;
}

}  // namespace lcdui
