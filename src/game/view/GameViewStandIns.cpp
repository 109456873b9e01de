// Stand-ins: the level-complete screen's results list, the level strip and
// the in-play message panel, which the screens build. Until then each does
// nothing, as the quiet view does.
#include "game/view/GameView.h"

namespace view {

void GameView::openResultsList(int32_t) {}
void GameView::buildLevelStrip() {}
void GameView::openMessagePanel(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace view
