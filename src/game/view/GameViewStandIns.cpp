// Stand-ins: the level-complete screen's results list and the level strip,
// which the screens build. Until then each does nothing, as the quiet view
// does.
#include "game/view/GameView.h"

namespace view {

void GameView::openResultsList(int32_t) {}
void GameView::buildLevelStrip() {}

}  // namespace view
