// The results panel at the end of a level: a text page over the field with
// the title, the rating, the score lines and a new best.
#include <algorithm>
#include <string>

#include "game/frontend/MenuList.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using frontend::MenuList;
using kit::ToolkitCanvas;
using lang::div32;
using lang::wmul;

namespace {

// Text ids of bank 0.
constexpr int32_t TEXT_NEW_BEST = 6;
constexpr int32_t TEXT_SCORE = 7;
constexpr int32_t TEXT_COMPLETE = 8;
constexpr int32_t TEXT_LONGEST_CHAIN = 9;
constexpr int32_t TEXT_TIME = 10;
constexpr int32_t TEXT_POPPED = 11;
constexpr int32_t TEXT_FAILED = 47;
constexpr int32_t TEXT_ENDLESS_OVER = 48;
constexpr int32_t TEXT_ENDLESS_BEST = 60;
constexpr int32_t RESULT_ITEMS = 7;

lang::String16 twoDigits(int32_t v) {
    const lang::String16 digits = lang::toUtf16(std::to_string(v));
    return v < 10 ? u"0" + digits : digits;
}

// Fills the slots of a list from the first one on; a missing text gives no
// item.
class Items {
public:
    explicit Items(MenuList& list) : list_(list) {}

    void picture(const ViewSeam::Sprite& sprite) {
        if (full()) return;
        list_.setItemAnimation(next_++, MenuList::KIND_LABEL, std::nullopt, GameWorld::listPlayer(sprite), -1);
    }
    // A table row: the text, and the value at the right.
    void row(int32_t textId, lang::String16 value) {
        // Guarded: a missing text gives no line.
        std::optional<lang::String16> text = ToolkitCanvas::getString(textId);
        if (!text || full()) return;
        list_.setOptions(next_++, std::vector<int32_t>{60, 40}, std::vector<int32_t>{0, 4},
                         std::vector<MenuList::Text>{std::move(text), std::move(value)});
    }
    void row(int32_t textId, int32_t value) { row(textId, lang::toUtf16(std::to_string(value))); }
    // The new best: a line of its own kind.
    void highlight(int32_t textId) {
        std::optional<lang::String16> text = ToolkitCanvas::getString(textId);
        if (!text || full()) return;
        list_.setItemImages(next_++, MenuList::KIND_LABEL_2, std::move(text), std::nullopt, -1);
    }

private:
    bool full() const { return next_ >= list_.itemCount; }
    MenuList& list_;
    int32_t next_ = 0;
};

}  // namespace

lang::String16 GameWorld::timeText(int32_t ms) {
    const int32_t seconds = div32(ms, 1000);
    return twoDigits(div32(seconds, 60)) + u":" + twoDigits(lang::rem32(seconds, 60));
}

void GameWorld::openResultsList(bool failed) {
    if (menuState != 0) return;
    auto list = std::make_shared<MenuList>();
    list->initItems(MenuList::MODE_TEXT_PAGE, RESULT_ITEMS, 1);
    list->setStyle(2);
    list->setCursors(upArrowPlayer, downArrowPlayer);
    list->setFonts(mainFont, altFont, accentFont);

    Items items(*list);
    const int32_t titleId = !failed ? TEXT_COMPLETE : endlessMode ? TEXT_ENDLESS_OVER : TEXT_FAILED;
    list->setTitleAnimation(ToolkitCanvas::getString(titleId), nullptr);
    if (!failed) items.picture(view->ratingPicture(levelRating(currentWorld, currentLevel, true)));
    items.picture(view->listPicture());

    const int32_t score = computeLevelScore();
    if (!isSpecialLevelMode() && !endlessMode && levelKind != 0) {
        if (levelKind == 2) {
            items.row(TEXT_LONGEST_CHAIN, longestChain);
            items.row(TEXT_SCORE, score);
        } else if (levelKind == 1) {
            items.row(TEXT_POPPED, bubblesPopped);
            items.row(TEXT_SCORE, score);
        }
    } else {
        if (!failed || endlessMode) items.row(TEXT_SCORE, score);
        items.row(TEXT_LONGEST_CHAIN, longestChain);
        if (endlessMode)
            items.row(TEXT_POPPED, bubblesPopped);
        else
            items.row(TEXT_TIME, timeText(playTime));
        items.picture(view->listPicture());
    }

    if (endlessMode) {
        if (newEndlessBest)
            items.highlight(TEXT_NEW_BEST);
        else
            items.row(TEXT_ENDLESS_BEST, endlessBestScore);
    } else if (!failed && score > bestScoreBefore) {
        items.highlight(TEXT_NEW_BEST);
    }

    messagePanelWidth = div32(wmul(screenWidth, 80), 100);
    messagePanelHeight = div32(wmul(screenHeight, gameMode == MODE_FAILED ? 60 : 70), 100);
    list->layout(messagePanelWidth, messagePanelHeight, false);
    // Guarded: the list's restart binds the list's own soft keys; a failed
    // level's list carries retry and quit, which would otherwise be gone
    // from the soft keys while the panel is shown.
    if (failed) list->defaultSoftKeys = {COMMAND_RETRY, COMMAND_QUIT};
    menuList = list;
    menuState = std::max(menuState, 1);
    list->restart();
    // The panel stays while the player reads it: the sounds and images
    // loaded so far are not needed meanwhile.
    ToolkitCanvas::clearCaches(ToolkitCanvas::CACHE_SOUNDS | ToolkitCanvas::CACHE_RESOURCES);
}

}  // namespace world
