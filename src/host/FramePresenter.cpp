/*
 * Puts a picture on a window either through an SDL renderer and texture or by writing into the
 * window's surface, chosen when it is opened. present compares the picture with the kept copy in
 * last_, turns the differences into runs of rows, then passes them to upload and on to show. The
 * texture holds the picture unscaled and is enlarged when drawn, whereas the surface receives
 * pixels already enlarged. A new size, zoom, texture or surface, a blank screen or an explicit
 * invalidation forces the whole picture through. Until open or useRenderer succeeds, the
 * presenting calls do nothing.
 */
#include "host/FramePresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "host/PresentPacer.h"

namespace host {

namespace {

// Unchanged rows between two changed ones that are uploaded with them
// rather than starting a new upload.
constexpr int MERGE_GAP_ROWS = 2;

// text is a copy and is lowered here; the words are compared as given, so they must be lower case
// already.
bool containsAny(std::string text, std::initializer_list<const char*> words) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* w : words) {
        if (text.find(w) != std::string::npos) return true;
    }
    return false;
}

// Writes rows [first, first + count) of picture into surface, each pixel a
// zoom x zoom block, clipped to the surface. The surface is 32 bits a pixel
// with the picture's channel layout (its alpha byte, where it has one, is
// written opaque by the picture's own).
void scaleRowsInto(SDL_Surface* s, const uint32_t* picture, int width, int first, int count, int zoom) {
    // Rounded up so that a partly visible last block is still drawn: a surface 10 pixels wide at
    // zoom 3 needs 4 columns, and outWidth cuts the fourth block to 1 pixel.
    const int columns = std::min(width, (s->w + zoom - 1) / zoom);
    const int outWidth = std::min(width * zoom, s->w);
    auto* base = static_cast<uint8_t*>(s->pixels);
    for (int y = first; y < first + count; ++y) {
        const int top = y * zoom;
        if (top >= s->h) break;
        // pitch counts bytes and may exceed the width times 4, so lines are located through the
        // byte pointer.
        auto* out = reinterpret_cast<uint32_t*>(base + size_t(top) * s->pitch);
        const uint32_t* in = picture + size_t(y) * width;
        if (zoom == 1) {
            std::memcpy(out, in, size_t(columns) * 4);
        } else {
            for (int x = 0, X = 0; x < columns; ++x) {
                for (int k = 0; k < zoom && X < outWidth; ++k) out[X++] = in[x];
            }
        }
        // The first line of the block is finished, so the other zoom - 1 lines are copies of it,
        // stopping at the surface's bottom edge.
        for (int k = 1; k < zoom && top + k < s->h; ++k) {
            std::memcpy(base + size_t(top + k) * s->pitch, out, size_t(outWidth) * 4);
        }
    }
}

// The same through SDL's scaled blit, for a surface of another format.
void blitRowsInto(SDL_Surface* s, const uint32_t* picture, int width, int height, int first, int count, int zoom) {
    // The source surface wraps the picture's memory without copying it, so the picture must
    // outlive the blit; it is only read, which is why the const can be cast away.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!src) return;
    // Without this the blit would blend by the picture's alpha instead of copying the pixels.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect from{0, first, width, count};
    SDL_Rect to{0, first * zoom, width * zoom, count * zoom};
    SDL_BlitScaled(src, &from, s, &to);
    SDL_FreeSurface(src);
}

// Both formats keep red, green and blue in the same bits of a 32-bit pixel; RGB888 merely ignores
// the top byte. Picture rows can therefore be copied without conversion.
bool directFormat(const SDL_Surface* s) {
    const uint32_t f = s->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

FramePresenter::~FramePresenter() { close(); }

bool FramePresenter::drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) || std::string(info.name) == "software") return true;
    // A prefix test, so that "opengles2" counts as well as "opengl". Other drivers are taken to be
    // accelerated.
    if (std::string(info.name).rfind("opengl", 0) != 0) return false;
    // The OpenGL renderer's context is current on the thread that made it.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = getString(GL_RENDERER_NAME);
    return name && containsAny(reinterpret_cast<const char*>(name), {"llvmpipe", "softpipe", "swrast", "software"});
}

// Starts from the closed state, so a failed open leaves no path, and a second open drops the
// earlier renderer and resets the counters.
bool FramePresenter::open(SDL_Window* window, Choice choice) {
    close();
    window_ = window;
    if (!window) return false;
    if (choice != Choice::WINDOW_SURFACE) {
        if (SDL_Renderer* r = createPacedRenderer(window)) {
            // An explicit RENDERER choice accepts a software renderer; AUTO destroys it first,
            // because SDL does not allow a window's surface to be used alongside a renderer on the
            // same window.
            if (choice == Choice::RENDERER || !drawsInSoftware(r)) {
                renderer_ = r;
                ownsRenderer_ = true;
                path_ = Path::RENDERER;
                return true;
            }
            SDL_DestroyRenderer(r);
        }
    }
    // The window's surface as the display's own image, not a texture of yet
    // another renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Surface* s = SDL_GetWindowSurface(window)) {
        surface_ = s;
        path_ = Path::WINDOW_SURFACE;
        return true;
    }
    // Only AUTO gets here with something left to try: RENDERER has already failed to get one, and
    // WINDOW_SURFACE rules it out.
    if (choice == Choice::AUTO) {
        // No surface: the software renderer it is, after all.
        if (SDL_Renderer* r = createPacedRenderer(window)) {
            renderer_ = r;
            ownsRenderer_ = true;
            path_ = Path::RENDERER;
            return true;
        }
    }
    window_ = nullptr;
    return false;
}

// No window is recorded, and close will not destroy this renderer, though it does destroy the
// texture made on it. A null renderer leaves the presenter closed.
void FramePresenter::useRenderer(SDL_Renderer* renderer) {
    close();
    renderer_ = renderer;
    ownsRenderer_ = false;
    path_ = renderer ? Path::RENDERER : Path::NONE;
}

void FramePresenter::close() {
    // The texture goes before the renderer, since destroying an SDL renderer frees its textures
    // and would leave this pointer dangling. The surface belongs to the window, so it is just
    // forgotten.
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
    if (renderer_ && ownsRenderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    ownsRenderer_ = false;
    surface_ = nullptr;
    window_ = nullptr;
    path_ = Path::NONE;
    last_.clear();
    width_ = height_ = 0;
    fullOwed_ = blank_ = true;
    blankWidth_ = blankHeight_ = 0;
    presentations_ = rowsUploaded_ = 0;
}

bool FramePresenter::vsync() const {
    SDL_RendererInfo info{};
    return path_ == Path::RENDERER && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

// True means the texture was replaced and has no picture yet, so every row must be uploaded.
// Creation can fail, so the caller must still check texture_; a null texture is tried again on the
// next call.
bool FramePresenter::ensureTexture() {
    if (texture_ && textureWidth_ == width_ && textureHeight_ == height_) return false;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    textureWidth_ = width_;
    textureHeight_ = height_;
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        // Nearest sampling keeps each canvas pixel a sharp block when the copy enlarges it.
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    return true;
}

// Needs last_ to hold width_ x height_ pixels. Because differences are copied as they are found, a
// second call with the same picture returns nothing, so the caller must upload the runs it gets.
std::vector<FramePresenter::Rows> FramePresenter::takeChangedRows(const uint32_t* picture) {
    std::vector<Rows> runs;
    const size_t rowBytes = size_t(width_) * 4;
    int gap = 0;
    for (int y = 0; y < height_; ++y) {
        uint32_t* kept = last_.data() + size_t(y) * width_;
        const uint32_t* row = picture + size_t(y) * width_;
        if (std::memcmp(kept, row, rowBytes) == 0) {
            ++gap;
            continue;
        }
        std::memcpy(kept, row, rowBytes);
        // If rows 3 and 6 changed, the gap is 2 and they form one run with first 3 and count 6 + 1
        // - 3 = 4. If rows 3 and 7 changed, the gap is 3 and a second run starts.
        if (!runs.empty() && gap <= MERGE_GAP_ROWS) {
            runs.back().count = y + 1 - runs.back().first;
        } else {
            runs.push_back({y, 1});
        }
        gap = 0;
    }
    return runs;
}

bool FramePresenter::present(const uint32_t* picture, int width, int height, int zoom) {
    if (path_ == Path::NONE || !picture || width <= 0 || height <= 0) return false;
    zoom = std::max(1, zoom);
    // The check on last_ also protects the row comparison, which indexes that buffer by the new
    // width and height.
    bool whole = fullOwed_ || blank_ || width != width_ || height != height_ || zoom != zoom_ ||
                 last_.size() != size_t(width) * size_t(height);
    width_ = width;
    height_ = height;
    zoom_ = zoom;
    if (path_ == Path::RENDERER) {
        if (ensureTexture()) whole = true;
        if (!texture_) return false;
    } else {
        // Fetched on each call because SDL replaces the surface when the window changes size,
        // which makes the old pointer invalid. Failure returns before last_ is touched.
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) return false;
        if (s != surface_) whole = true;  // a resize made it anew
        surface_ = s;
    }
    std::vector<Rows> runs;
    if (whole) {
        last_.assign(picture, picture + size_t(width) * size_t(height));
        runs.push_back({0, height});
    } else {
        runs = takeChangedRows(picture);
        if (runs.empty()) return false;  // the window keeps what it shows
    }
    // Reads from last_, which by now equals the new picture, including the unchanged rows merged
    // into a run.
    upload(last_.data(), runs);
    show(runs, whole);
    fullOwed_ = blank_ = false;
    ++presentations_;
    // Counts canvas rows, not screen lines: a run of 4 adds 4 at any zoom, merged unchanged rows
    // included.
    for (const Rows& r : runs) rowsUploaded_ += r.count;
    return true;
}

void FramePresenter::upload(const uint32_t* picture, const std::vector<Rows>& runs) {
    if (path_ == Path::RENDERER) {
        for (const Rows& r : runs) {
            SDL_Rect area{0, r.first, width_, r.count};
            // The source pointer is moved to the run's first row, because SDL applies the area to
            // the texture and not to the source pixels.
            SDL_UpdateTexture(texture_, &area, picture + size_t(r.first) * width_, width_ * 4);
        }
        return;
    }
    SDL_Surface* s = surface_;
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    for (const Rows& r : runs) {
        if (directFormat(s)) {
            scaleRowsInto(s, picture, width_, r.first, r.count, zoom_);
        } else {
            blitRowsInto(s, picture, width_, height_, r.first, r.count, zoom_);
        }
    }
    if (locked) SDL_UnlockSurface(s);
}

// Brings uploaded rows to the screen. The renderer path ignores both arguments and redraws
// everything, as the back buffer's content is not dependable after a present.
void FramePresenter::show(const std::vector<Rows>& runs, bool whole) {
    if (path_ == Path::RENDERER) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect area{0, 0, width_ * zoom_, height_ * zoom_};
        SDL_RenderCopy(renderer_, texture_, nullptr, &area);
        SDL_RenderPresent(renderer_);
        return;
    }
    if (whole) {
        // Black beyond the canvas: the rest of a full screen.
        SDL_Surface* s = surface_;
        // A 240 x 320 canvas at zoom 2 covers 480 x 640. On an 800 x 700 surface, right is 320 x
        // 700 at x = 480 and below is 480 x 60 at y = 640, so the two do not overlap. A canvas
        // larger than the surface gives empty rectangles.
        const int w = width_ * zoom_, h = height_ * zoom_;
        SDL_Rect right{w, 0, std::max(0, s->w - w), s->h};
        SDL_Rect below{0, h, std::min(w, s->w), std::max(0, s->h - h)};
        SDL_FillRect(s, &right, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_FillRect(s, &below, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(runs.size());
    for (const Rows& r : runs) {
        const int top = r.first * zoom_;
        const int rows = std::min(r.count * zoom_, surface_->h - top);
        if (rows > 0) rects.push_back({0, top, std::min(width_ * zoom_, surface_->w), rows});
    }
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

void FramePresenter::presentBlank(int width, int height, int zoom) {
    if (path_ == Path::NONE) return;
    zoom = std::max(1, zoom);
    blank_ = true;
    fullOwed_ = true;
    // Stored already multiplied by the zoom, which is why showAgain passes them back with zoom 1.
    blankWidth_ = width * zoom;
    blankHeight_ = height * zoom;
    SDL_Rect area{0, 0, blankWidth_, blankHeight_};
    if (path_ == Path::RENDERER) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // An area with no width or height leaves the window entirely black.
        if (!SDL_RectEmpty(&area)) {
            SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
            SDL_RenderFillRect(renderer_, &area);
        }
        SDL_RenderPresent(renderer_);
    } else {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) return;
        surface_ = s;
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        if (!SDL_RectEmpty(&area)) SDL_FillRect(s, &area, SDL_MapRGB(s->format, 255, 255, 255));
        SDL_UpdateWindowSurface(window_);
    }
    ++presentations_;
}

// Redraws from what is already held, without comparing pictures or clearing an owed full
// presentation.
void FramePresenter::showAgain() {
    if (path_ == Path::NONE) return;
    if (blank_) {
        presentBlank(blankWidth_, blankHeight_, 1);
        return;
    }
    if (path_ == Path::RENDERER) {
        // The texture still holds the picture, so no upload is needed; the empty run list is not
        // used on this path.
        show({}, true);
    } else {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) return;
        if (s != surface_) {
            // A new surface holds nothing yet: the kept picture goes on it.
            surface_ = s;
            upload(last_.data(), {{0, height_}});
            show({}, true);
        } else {
            // The same surface still has its pixels, so sending it to the window again is enough.
            SDL_UpdateWindowSurface(window_);
        }
    }
    ++presentations_;
}

}  // namespace host
