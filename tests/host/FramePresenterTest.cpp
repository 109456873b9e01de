#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/FramePresenter.h"

using host::FramePresenter;

namespace {

constexpr int W = 40, H = 30;

// A colour that names its canvas pixel, and a changed one for the same pixel.
uint32_t colourOf(int x, int y, uint32_t generation = 0) {
    return 0xFF000000u | generation << 20 | uint32_t(x) << 10 | uint32_t(y);
}

struct Case {
    const char* name;
    FramePresenter::Choice choice;
    FramePresenter::Path path;
    int zoom;
};

// A window on the dummy video driver, presented to both ways.
class Presenter : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        const int zoom = GetParam().zoom;
        window = SDL_CreateWindow("t", 0, 0, W * zoom + 6, H * zoom + 4, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_TRUE(presenter.open(window, GetParam().choice)) << SDL_GetError();
        ASSERT_EQ(presenter.path(), GetParam().path);
        picture.resize(size_t(W) * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) picture[size_t(y) * W + x] = colourOf(x, y);
    }
    void TearDown() override {
        presenter.close();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The window's pixel (X, Y) as 0xRRGGBB.
    uint32_t shown(int X, int Y) {
        uint32_t p = 0;
        if (presenter.path() == FramePresenter::Path::RENDERER) {
            SDL_Rect r{X, Y, 1, 1};
            SDL_RenderReadPixels(presenter.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        } else {
            SDL_Surface* s = SDL_GetWindowSurface(window);
            p = static_cast<const uint32_t*>(s->pixels)[size_t(Y) * (s->pitch / 4) + X];
        }
        return p & 0xFFFFFF;
    }
    // Pixels of the canvas area that do not show picture at the zoom.
    int wrongPixels() {
        const int zoom = GetParam().zoom;
        int wrong = 0;
        for (int Y = 0; Y < H * zoom; ++Y)
            for (int X = 0; X < W * zoom; ++X) {
                wrong += shown(X, Y) != (picture[size_t(Y / zoom) * W + X / zoom] & 0xFFFFFF);
            }
        return wrong;
    }
    bool present() { return presenter.present(picture.data(), W, H, GetParam().zoom); }

    SDL_Window* window = nullptr;
    FramePresenter presenter;
    std::vector<uint32_t> picture;
};

}  // namespace

TEST_P(Presenter, UnchangedPictureIsNotPresentedAndAChangedOneUploadsItsRowsOnce) {
    EXPECT_TRUE(present());
    EXPECT_EQ(presenter.presentations(), 1);
    EXPECT_EQ(presenter.rowsUploaded(), H);
    EXPECT_EQ(wrongPixels(), 0);
    EXPECT_EQ(shown(W * GetParam().zoom + 2, 0), 0u);  // black beyond the canvas

    for (int i = 0; i < 3; ++i) EXPECT_FALSE(present());
    EXPECT_EQ(presenter.presentations(), 1);
    EXPECT_EQ(presenter.rowsUploaded(), H);

    // Rows 5 and 20 change: two uploads of one row each, one presentation.
    picture[size_t(5) * W + 7] = colourOf(7, 5, 1);
    picture[size_t(20) * W + 39] = colourOf(39, 20, 1);
    EXPECT_TRUE(present());
    EXPECT_EQ(presenter.presentations(), 2);
    EXPECT_EQ(presenter.rowsUploaded(), H + 2);
    EXPECT_EQ(wrongPixels(), 0);
    EXPECT_FALSE(present());

    // Rows 10 and 12 change: the unchanged row between goes with them.
    picture[size_t(10) * W] = colourOf(0, 10, 2);
    picture[size_t(12) * W] = colourOf(0, 12, 2);
    EXPECT_TRUE(present());
    EXPECT_EQ(presenter.rowsUploaded(), H + 2 + 3);
    EXPECT_EQ(wrongPixels(), 0);

    // A resize or a new form of the window: the whole picture again.
    presenter.invalidate();
    EXPECT_TRUE(present());
    EXPECT_EQ(presenter.presentations(), 4);
    EXPECT_EQ(presenter.rowsUploaded(), 2 * H + 5);
    EXPECT_EQ(wrongPixels(), 0);
}

TEST_P(Presenter, ExposeShowsTheLastPresentedPictureAndBlankIsWhite) {
    presenter.showAgain();  // nothing presented yet: nothing but black
    EXPECT_EQ(shown(0, 0), 0u);
    presenter.presentBlank(W, H, GetParam().zoom);
    EXPECT_EQ(shown(0, 0), 0xFFFFFFu);
    EXPECT_EQ(shown(W * GetParam().zoom - 1, H * GetParam().zoom - 1), 0xFFFFFFu);
    EXPECT_EQ(shown(W * GetParam().zoom + 1, 0), 0u);
    EXPECT_TRUE(present());  // after white the picture is owed whole
    EXPECT_EQ(presenter.rowsUploaded(), H);
    const int64_t presented = presenter.presentations();
    presenter.showAgain();
    EXPECT_EQ(presenter.presentations(), presented + 1);
    EXPECT_EQ(presenter.rowsUploaded(), H);  // an expose uploads nothing
    EXPECT_EQ(wrongPixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, Presenter,
    ::testing::Values(Case{"Renderer", FramePresenter::Choice::RENDERER, FramePresenter::Path::RENDERER, 1},
                      Case{"RendererZoom2", FramePresenter::Choice::RENDERER, FramePresenter::Path::RENDERER, 2},
                      Case{"WindowSurface", FramePresenter::Choice::WINDOW_SURFACE,
                           FramePresenter::Path::WINDOW_SURFACE, 1},
                      Case{"WindowSurfaceZoom3", FramePresenter::Choice::WINDOW_SURFACE,
                           FramePresenter::Path::WINDOW_SURFACE, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PresenterChoice, SoftwareRenderersPresentThroughTheWindowSurface) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, W, H, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The dummy driver's only renderer is SDL's software one.
        FramePresenter presenter;
        ASSERT_TRUE(presenter.open(window));
        EXPECT_EQ(presenter.path(), FramePresenter::Path::WINDOW_SURFACE);
        EXPECT_FALSE(presenter.vsync());
        EXPECT_EQ(presenter.renderer(), nullptr);
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    EXPECT_TRUE(FramePresenter::drawsInSoftware(software));
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
