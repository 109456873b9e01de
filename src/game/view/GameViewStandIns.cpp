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

// The world-select overlay's layout, the menu backdrop and the background
// layers (stand-ins).
world::ViewSeam::SelectRegions GameView::selectRegions() { return {}; }
world::ViewSeam::Box GameView::levelTile(int32_t) { return {}; }
bool GameView::menuBackdropReady() const { return false; }
void GameView::drawGradientPanelRows(lcdui::Graphics&, bool) {}

}  // namespace view
