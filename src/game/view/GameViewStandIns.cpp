// Stand-ins: the view operations that the effects, the camera and the
// painters will fill. Until then each does nothing, as the quiet view does.
#include "game/view/GameView.h"

namespace view {

// Effects pool and game events (stand-in).
void GameView::spawnEffects(int32_t, int32_t, int32_t, int32_t, int32_t, bool) {}
void GameView::playGameEvent(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void GameView::flashAllBubbles() {}
void GameView::updateEffects(int32_t) {}
void GameView::updateResultEffects(int32_t) {}
void GameView::initView() {}

// Camera and per-frame update (stand-in).
void GameView::bumpImpactTimer() {}
void GameView::setCameraTarget(int32_t, int32_t) {}
void GameView::setCameraGoal(int32_t, int32_t) {}
void GameView::setViewBounds(int32_t, int32_t, int32_t, int32_t) {}
void GameView::updateView(int32_t) {}

// Painters (stand-in).
void GameView::paintScene(lcdui::Graphics&) {}
void GameView::paintOverlay(lcdui::Graphics&) {}
void GameView::drawLoadingProgress(lcdui::Graphics&, int32_t, int32_t) {}
void GameView::drawMenuBackdrop(lcdui::Graphics&) {}
void GameView::updateAmbientParticles() {}

}  // namespace view
