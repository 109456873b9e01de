// Stand-ins: the view operations that the scene, the overlay and the
// front-end view will fill. Until then each does nothing, as the quiet view
// does.
#include "game/view/GameView.h"

namespace view {

// Result screens' update (stand-in).
void GameView::updateResultEffects(int32_t) {}

// Painters (stand-in).
void GameView::paintScene(lcdui::Graphics&) {}
void GameView::paintOverlay(lcdui::Graphics&) {}
void GameView::drawLoadingProgress(lcdui::Graphics&, int32_t, int32_t) {}
void GameView::drawMenuBackdrop(lcdui::Graphics&) {}
void GameView::updateAmbientParticles() {}

// The level-complete screen's results list and level strip, and the in-play
// message panel (stand-ins).
void GameView::openResultsList(int32_t) {}
void GameView::buildLevelStrip() {}
void GameView::openMessagePanel(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace view
