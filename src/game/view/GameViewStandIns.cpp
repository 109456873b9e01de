// Stand-ins: the level-complete screen's results list and the level strip,
// which the screens build. Until then each does nothing, as the quiet view
// does.
#include "game/view/GameView.h"

namespace view {

// The level-complete screen's results list and level strip, and the in-play
// message panel (stand-ins).
void GameView::openResultsList(int32_t) {}
void GameView::buildLevelStrip() {}
void GameView::openMessagePanel(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace view
