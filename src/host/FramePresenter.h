// Shows a canvas-sized ARGB picture in a window at a whole-number zoom, each
// canvas pixel a zoom x zoom block at the window's top-left corner. It keeps
// a copy of the picture it last presented: a picture equal to it uploads and
// presents nothing (the window keeps what it shows), a changed one uploads
// only its changed rows. Two ways to the screen: an SDL renderer with a
// streaming texture (vsync where the driver offers it), or, where that
// renderer would draw in software anyway, the window's own surface, which
// sends only the changed rows to the display. Window thread only.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace host {

class FramePresenter {
public:
    enum class Path { NONE, RENDERER, WINDOW_SURFACE };
    enum class Choice { AUTO, RENDERER, WINDOW_SURFACE };

    FramePresenter() = default;
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Opens the way to window's screen: AUTO takes a renderer (vsync first,
    // accelerated first) unless it draws in software, then the window
    // surface. False when neither can be had.
    bool open(SDL_Window* window, Choice choice = Choice::AUTO);
    // Presents through renderer, which the caller keeps (a test's software
    // target).
    void useRenderer(SDL_Renderer* renderer);
    // Lets go of the renderer, texture and window.
    void close();

    // Presents picture (width x height, rows packed) at zoom. Only the rows
    // that differ from the last presented picture are uploaded; with none
    // (and no full presentation owed) nothing is presented and false is
    // returned.
    bool present(const uint32_t* picture, int width, int height, int zoom);
    // White over the canvas area (width x height at zoom): the picture
    // before there is one. Owes a full presentation afterwards.
    void presentBlank(int width, int height, int zoom);
    // Shows the last presented picture again, in full, without a new
    // picture (an exposed window); white over the canvas area before the
    // first.
    void showAgain();
    // The next present() presents the whole picture (a resize, a new form
    // of the window).
    void invalidate() { fullOwed_ = true; }

    Path path() const { return path_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Whether the presentations wait for the display's refresh.
    bool vsync() const;
    // The size of the last presented picture.
    int pictureWidth() const { return width_; }
    int pictureHeight() const { return height_; }

    // What has gone to the screen since open: presentations (present,
    // presentBlank and showAgain that drew) and picture rows uploaded.
    int64_t presentations() const { return presentations_; }
    int64_t rowsUploaded() const { return rowsUploaded_; }

    // Whether a renderer draws in software (SDL's own, or OpenGL on a
    // software rasterizer); for the renderer current on this thread.
    static bool drawsInSoftware(SDL_Renderer* renderer);

private:
    struct Rows {
        int first, count;
    };
    // The changed rows of picture as runs, copied into last_ as they are found.
    std::vector<Rows> takeChangedRows(const uint32_t* picture);
    void upload(const uint32_t* picture, const std::vector<Rows>& runs);
    void show(const std::vector<Rows>& runs, bool whole);
    bool ensureTexture();

    Path path_ = Path::NONE;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    SDL_Surface* surface_ = nullptr;  // the window surface last drawn on

    std::vector<uint32_t> last_;  // the last presented picture
    int width_ = 0, height_ = 0, zoom_ = 1;
    bool fullOwed_ = true;
    bool blank_ = true;  // white over the canvas area is showing, or nothing yet
    int blankWidth_ = 0, blankHeight_ = 0;

    int64_t presentations_ = 0;
    int64_t rowsUploaded_ = 0;
};

}  // namespace host
