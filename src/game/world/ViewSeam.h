// The one way from the world to the play screen's view: every view operation
// the rules call and every view field they read or write. The real view
// derives from ViewSeam; tests stand a recorder in. The world holds the seam
// in GameWorld::view and never names the view's own class.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {
class AnimationPlayer;
}

namespace lcdui {
class Graphics;
class Image;
}  // namespace lcdui

namespace world {

class ViewSeam {
public:
    virtual ~ViewSeam() = default;

    // ---- Effects and game events ------------------------------------------------
    // kindWord: effect kind in bits 0..7, its parameter (a colour, a number)
    // above. x, y are level pixels when scaled (the view doubles them), view
    // pixels otherwise. Starts at most count effects of cycles cycles each.
    virtual void spawnEffects(int32_t kindWord, int32_t x, int32_t y, int32_t count, int32_t cycles,
                              bool scaled) = 0;
    // Event kind 0..9 at x, y (16.16 level pixels); colour and the two
    // event-specific values a, b.
    virtual void playGameEvent(int32_t kind, int32_t x, int32_t y, int32_t colour, int32_t a, int32_t b) = 0;
    // One effect on every resting plain bubble of the pool.
    virtual void flashAllBubbles() = 0;
    virtual void bumpImpactTimer() = 0;
    // Every effect slot free with all its fields 0; every effect ended with
    // its other fields kept.
    virtual void clearEffects() = 0;
    virtual void killEffects() = 0;

    // ---- Camera and per-frame update ----------------------------------------------
    // Level pixels; stored as 16.16 aim target and camera goal.
    virtual void setCameraTarget(int32_t x, int32_t y) = 0;
    virtual void setCameraGoal(int32_t x, int32_t y) = 0;
    // Level pixels; the view keeps them doubled in boundsX .. boundsH.
    virtual void setViewBounds(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    // The scroll camera's centre on level pixel x of the top line.
    virtual void setScroll(int32_t x) = 0;
    // The view's clocks and timers at their level-start values.
    virtual void resetViewTimers() = 0;
    // The play field shakes for 300 ms from now.
    virtual void startShake() = 0;
    // Level pixels a second.
    virtual void setCameraSpeed(int32_t speed) = 0;
    // The background camera at (400, 300), or at (x, 600); followCamera
    // moves it toward its goal for dt milliseconds.
    virtual void centreCamera() = 0;
    virtual void setCameraPos(int32_t x) = 0;
    virtual void followCamera(int32_t dt) = 0;
    // dt in milliseconds.
    virtual void updateView(int32_t dt) = 0;
    virtual void updateEffects(int32_t dt) = 0;
    virtual void updateResultEffects(int32_t dt) = 0;

    // ---- Construction and staged image loading --------------------------------------
    virtual void setScreenSize() = 0;
    virtual void buildViewImage() = 0;
    virtual void initView() = 0;
    virtual void loadCommonImages() = 0;
    virtual void applyWorldPalette() = 0;
    virtual void loadGameImages(int32_t step) = 0;
    virtual void loadMenuImages(int32_t step) = 0;
    virtual void loadWorldLayout() = 0;
    virtual void loadWorldImages() = 0;
    virtual void releaseGameImages() = 0;
    // A part value of one of the world's shape sprites (read by the level
    // loader).
    virtual int32_t spriteFrameValue(int32_t index, int32_t part, int32_t which) = 0;

    // ---- Painting -------------------------------------------------------------------
    virtual void paintScene(lcdui::Graphics& g) = 0;
    virtual void paintOverlay(lcdui::Graphics& g) = 0;
    // percent 0..100, 150 for the backdrop without the bar.
    virtual void drawLoadingProgress(lcdui::Graphics& g, int32_t percent, int32_t screen) = 0;

    // ---- Play rules: launcher sprite (begin) ------------------------------------------
    // Restarts the launcher sprite on its first animation (a pointer press
    // or drag in play).
    virtual void restartLauncherSprite() = 0;
    // ---- Play rules: launcher sprite (end) --------------------------------------------
    // ==== Menu lists: the island backdrop behind a list with a backdrop clock ====
    // The lists' own use of the view, kept together: a list whose body stands
    // on the island paints it, and its per-frame update turns and slides it
    // (slideOffsetY, above, as 16.16 there).
    // The whole island backdrop over the screen, in the clip the list set.
    virtual void drawMenuBackdrop(lcdui::Graphics& g) = 0;
    // Projects and sorts the island's items for the current backdropAngle.
    virtual void updateAmbientParticles() = 0;
    // Turn of the island, 512ths of a turn.
    int32_t backdropAngle = 0;
    // Height of the view in pixels.
    int32_t viewHeight = 600;
    // ==== End of the menu lists' block ==========================================

    // ---- Screens: what the world's lists, the world select, the intro and the ending use (begin) ----
    using Sprite = std::shared_ptr<kit::AnimationPlayer>;
    // Pictures the world's lists show, none while not loaded: the rating
    // animation of rating 0..2, the results list's picture, the icon of
    // feature 0..8, the badge of the first special feature.
    virtual Sprite ratingPicture(int32_t rating) = 0;
    virtual Sprite listPicture() = 0;
    virtual Sprite featureIcon(int32_t feature) = 0;
    virtual Sprite featureBadge() = 0;
    // The width of the HUD frame's icon; 0 without the frame.
    virtual int32_t hudIconWidth() = 0;
    // The play images of loadedWorld are loaded; the menu backdrop is built.
    virtual bool playImagesLoaded() const = 0;
    virtual bool menuBackdropReady() const = 0;
    // Fade strip k, 0 the faintest .. 15 opaque; none before they are built.
    virtual std::shared_ptr<lcdui::Image> fadeStrip(int32_t k) = 0;

    // The world-select overlay's regions as its painter lays them out now:
    // x, y, w, h in screen pixels.
    struct Box {
        int32_t x = 0, y = 0, w = 0, h = 0;
        bool contains(int32_t px, int32_t py) const {
            return px >= x && py >= y && int64_t(px) < int64_t(x) + w && int64_t(py) < int64_t(y) + h;
        }
    };
    struct SelectRegions {
        Box leftArrow, rightArrow;
        // The current world's text block (world choice).
        Box textBlock;
        // The strip's band between the arrows (level strip).
        Box stripBand;
    };
    virtual SelectRegions selectRegions() = 0;
    // The tile of level i on the strip, laid out from the strip's scroll.
    virtual Box levelTile(int32_t i) = 0;

    // Painters of the screens around play, drawn unscrolled.
    // The current world's six background layers.
    virtual void drawGradientPanelRows(lcdui::Graphics& g, bool frontEnd) = 0;
    // The live effects of layer 0 (below) or 1 (above).
    virtual void paintEffects(lcdui::Graphics& g, int32_t layer, bool scrolled) = 0;
    // The launcher at (x, y) in its still pose when preview is set, its
    // layers on the clock launcherClock.
    virtual void paintLauncherAt(lcdui::Graphics& g, int32_t x, int32_t y, bool preview, int32_t launcherClock) = 0;
    // The big bubble sprite of colour 1..6 at (x, y).
    virtual void drawBubble(lcdui::Graphics& g, int32_t colour, int32_t x, int32_t y) = 0;
    // Title picture i (0 or 1) of the intro; none while not loaded.
    virtual Sprite titlePicture(int32_t i) = 0;
    // A looping sprite with one animation per image resource id; a missing
    // image is the kit's default sprite.
    virtual Sprite loadSprite(const std::vector<int32_t>& ids) = 0;
    // Animation `animation` of sprite (looping or played once) from its
    // first frame, advanced by ms, drawn with its hotspot at (x, y). A
    // looping one advances by ms modulo its total time. Nothing for an
    // absent sprite or animation. The sprite's play state is left as it
    // was: the title pictures are the scene's colour-7 bubbles too.
    virtual void drawTimedSprite(lcdui::Graphics& g, const Sprite& sprite, int32_t animation, bool loop, int32_t ms,
                                 int32_t x, int32_t y) = 0;
    virtual void drawFadeOverlay(lcdui::Graphics& g, int32_t elapsed, int32_t total) const = 0;
    virtual void drawIrisMask(lcdui::Graphics& g, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                              int32_t colour) const = 0;
    virtual void drawLetterbox(lcdui::Graphics& g, int32_t amount) const = 0;
    // ---- Screens (end) --------------------------------------------------------------------------------

    // ---- Fields the world reads and writes ------------------------------------------
    // The background camera's position, 16.16.
    int32_t cameraPosX = 0, cameraPosY = 0;
    // Scroll camera: target in 16.16 level pixels, speed in level pixels a second.
    int32_t aimTargetX = 0, aimTargetY = 0;
    int32_t cameraSpeed = 0;
    // The level's view rectangle in view pixels (level pixels doubled).
    int32_t boundsX = 0, boundsY = 0, boundsW = 0, boundsH = 0;
    // Top-left of the screen in view pixels, and the camera centre that
    // produces it (16.16 level pixels).
    int32_t scrollX = 0, scrollY = 0;
    int32_t scrollCentreX = 0, scrollCentreY = 0;
    // Vertical play-field offset: whole pixels during play, 16.16 on the
    // result screens.
    int32_t slideOffsetY = 0;
    // Clocks and timers, milliseconds.
    int32_t viewClock = 0;
    int32_t animClock = 0;
    int32_t shakeTimer = 0;
    int32_t impactTimer = 0;
    int32_t overlayTimer = 0;
    int32_t panelTimer = 0;
    int32_t messageTimer = 0;
};

// A view that does nothing: the world's view until the real one is set, so
// that the rules can run without a screen.
class QuietView final : public ViewSeam {
public:
    void spawnEffects(int32_t, int32_t, int32_t, int32_t, int32_t, bool) override {}
    void playGameEvent(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void flashAllBubbles() override {}
    void bumpImpactTimer() override {}
    void clearEffects() override {}
    void killEffects() override {}
    void setCameraTarget(int32_t, int32_t) override {}
    void setCameraGoal(int32_t, int32_t) override {}
    void setViewBounds(int32_t, int32_t, int32_t, int32_t) override {}
    void setScroll(int32_t) override {}
    void resetViewTimers() override {}
    void startShake() override {}
    void setCameraSpeed(int32_t) override {}
    void centreCamera() override {}
    void setCameraPos(int32_t) override {}
    void followCamera(int32_t) override {}
    void updateView(int32_t) override {}
    void updateEffects(int32_t) override {}
    void updateResultEffects(int32_t) override {}
    void setScreenSize() override {}
    void buildViewImage() override {}
    void initView() override {}
    void loadCommonImages() override {}
    void applyWorldPalette() override {}
    void loadGameImages(int32_t) override {}
    void loadMenuImages(int32_t) override {}
    void loadWorldLayout() override {}
    void loadWorldImages() override {}
    void releaseGameImages() override {}
    int32_t spriteFrameValue(int32_t, int32_t, int32_t) override { return 0; }
    void paintScene(lcdui::Graphics&) override {}
    void paintOverlay(lcdui::Graphics&) override {}
    void drawLoadingProgress(lcdui::Graphics&, int32_t, int32_t) override {}
    // Play rules (begin)
    void restartLauncherSprite() override {}
    // Play rules (end)
    // Menu lists' block.
    void drawMenuBackdrop(lcdui::Graphics&) override {}
    void updateAmbientParticles() override {}
    // Screens (begin)
    Sprite ratingPicture(int32_t) override { return nullptr; }
    Sprite listPicture() override { return nullptr; }
    Sprite featureIcon(int32_t) override { return nullptr; }
    Sprite featureBadge() override { return nullptr; }
    int32_t hudIconWidth() override { return 0; }
    bool playImagesLoaded() const override { return false; }
    bool menuBackdropReady() const override { return false; }
    std::shared_ptr<lcdui::Image> fadeStrip(int32_t) override { return nullptr; }
    SelectRegions selectRegions() override { return {}; }
    Box levelTile(int32_t) override { return {}; }
    void drawGradientPanelRows(lcdui::Graphics&, bool) override {}
    void paintEffects(lcdui::Graphics&, int32_t, bool) override {}
    void paintLauncherAt(lcdui::Graphics&, int32_t, int32_t, bool, int32_t) override {}
    void drawBubble(lcdui::Graphics&, int32_t, int32_t, int32_t) override {}
    Sprite titlePicture(int32_t) override { return nullptr; }
    Sprite loadSprite(const std::vector<int32_t>&) override { return nullptr; }
    void drawTimedSprite(lcdui::Graphics&, const Sprite&, int32_t, bool, int32_t, int32_t, int32_t) override {}
    void drawFadeOverlay(lcdui::Graphics&, int32_t, int32_t) const override {}
    void drawIrisMask(lcdui::Graphics&, int32_t, int32_t, int32_t, int32_t, int32_t) const override {}
    void drawLetterbox(lcdui::Graphics&, int32_t) const override {}
    // Screens (end)
};

}  // namespace world
