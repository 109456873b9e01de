// The one way from the world to the play screen's view: every view operation
// the rules call and every view field they read or write. The real view
// derives from ViewSeam; tests stand a recorder in. The world holds the seam
// in GameWorld::view and never names the view's own class.
#pragma once

#include <cstdint>

namespace lcdui {
class Graphics;
}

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

    // ---- Levels: level start and game modes (begin) -------------------------------------
    // Stand-ins for the level-complete screen's results list (kind 0 the
    // results menu) and its level strip, which the screens code owns.
    virtual void openResultsList(int32_t kind) = 0;
    virtual void buildLevelStrip() = 0;
    // ---- Levels: level start and game modes (end) ---------------------------------------

    // ---- Play tick: world-select stand-in (begin) ----------------------------------------
    // Stand-in for the in-play message panel, which the screens code owns:
    // an icon image (0 none), title and text ids and one more line (-1 none).
    virtual void openMessagePanel(int32_t icon, int32_t title, int32_t text, int32_t extra) = 0;
    // ---- Play tick: world-select stand-in (end) ------------------------------------------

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
    // Levels (begin)
    void openResultsList(int32_t) override {}
    void buildLevelStrip() override {}
    // Levels (end)
    // Play tick (begin)
    void openMessagePanel(int32_t, int32_t, int32_t, int32_t) override {}
    // Play tick (end)
};

}  // namespace world
