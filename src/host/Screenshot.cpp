/*
 * Saves an image as a numbered PNG: the file is claimed first, then the pixels are wrapped without
 * copying, encoded and written. Whatever fails after the claim removes the file again, and each
 * failure ends in one line on standard output.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "host/Emulator.h"
#include "host/Process.h"
#include "host/codec/PngEncoder.h"
#include "lang/Console.h"
#include "profile/lcdui/Image.h"

namespace host {
namespace {

bool writeAllBytes(int fd, const lang::Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal may interrupt the write before any byte is taken; nothing is lost, so the same
        // range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The ARGB raster of a profile image, read in place.
std::shared_ptr<RasterImage> rasterOf(const std::shared_ptr<lcdui::Image>& image) {
    auto r = std::make_shared<RasterImage>();
    r->width = image->getWidth();
    r->height = image->getHeight();
    r->transferType = RasterImage::TYPE_INT;
    r->numDataElements = 1;
    r->ints = std::span<const uint32_t>(image->pixels(), size_t(r->width) * size_t(r->height));
    // The span above only points into the image's pixels, so the raster holds the image to keep
    // them alive.
    r->owner = image;
    return r;
}

}  // namespace

void Emulator::saveScreenShot(const std::shared_ptr<lcdui::Image>& image) {
    std::error_code ignored;
    std::filesystem::create_directories("Screenshots", ignored);

    // The file is taken by creating it exclusively, so a number is never
    // shared with a file that appears between a check and the write.
    std::string name;
    int fd = -1;
    for (;;) {
        std::string text = std::to_string(screenShotCnt);
        if (text.size() == 1) text = "0" + text;
        // The counter moves on before the open, so a taken name leads to the next number: 07, 08,
        // and later 100 unpadded.
        ++screenShotCnt;
        name = "Screenshots/shot_" + text + ".png";
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) break;
    }
    println("saving screenshot: " + name);

    bool ok = false;
    if (fd >= 0) {
        PngEncoderB encoder(image ? rasterOf(image) : nullptr, false, PngEncoder::FILTER_NONE, 9);
        const std::optional<lang::Bytes> png = encoder.pngEncode(false);
        ok = png && writeAllBytes(fd, *png);
        // A write error may surface only at close, so its result counts too.
        if (::close(fd) != 0) ok = false;
        if (!ok) ::unlink(name.c_str());
    }
    if (!ok) lang::writeStdoutLine("Error Grabando: " + name);
}

}  // namespace host
