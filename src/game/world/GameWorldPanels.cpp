// The lists the in-play screens show besides the results: the level strip of
// the world-select screen (one small list per level of the current world)
// and the in-play message panel.
#include <algorithm>
#include <string>

#include "game/frontend/MenuList.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace world {

using frontend::MenuList;
using kit::ToolkitCanvas;
using lang::div32;
using lang::wmul;

namespace {

constexpr int32_t TEXT_SCORE = 7;
constexpr int32_t TEXT_OPEN = 15;
constexpr int32_t TEXT_LEVEL = 58;
constexpr int32_t TEXT_LOCKED = 59;

lang::String16 number(int32_t v) { return lang::toUtf16(std::to_string(v)); }

// Guarded: a missing text is an empty line in a text made of several.
lang::String16 textOrEmpty(int32_t id) { return ToolkitCanvas::getString(id).value_or(lang::String16()); }

}  // namespace

GameWorld::Sprite GameWorld::listPlayer(const Sprite& picture) {
    // Guarded: a list releases the sets of its items' players when it clears
    // them, so it never holds the view's own sprite; an absent picture (not
    // loaded) gives no player.
    if (!picture || !picture->set || picture->set->empty()) return nullptr;
    return std::make_shared<kit::AnimationPlayer>(*picture->set, true);
}

void GameWorld::buildLevelStrip() {
    levelStrip.clear();
    const int32_t world = currentWorld;
    const int32_t levels = levelCount(world);
    const int32_t open = countOpenLevels(world);
    stripItemWidth = div32(wmul(screenWidth, 80), 100);
    for (int32_t i = 0; i < levels; ++i) {
        auto list = std::make_shared<MenuList>();
        list->initItems(MenuList::MODE_TEXT_PAGE, 1, 1);
        list->setStyle(2);
        list->setFonts(accentFont, altFont, mainFont);
        list->setCursors(upArrowPlayer, downArrowPlayer);
        list->setTitleAnimation(textOrEmpty(TEXT_LEVEL) + u" " + number(lang::wadd(world, 1)) + u" - " + number(i + 1),
                                nullptr);
        lang::String16 text;
        if (levelRecords[size_t(levelSlot(world, i))][0] != 0)
            // Two lines: the score's name and the best score.
            text = textOrEmpty(TEXT_SCORE) + u"\\n" + number(levelRecords[size_t(levelSlot(world, i))][1]);
        else
            text = textOrEmpty(i < open ? TEXT_OPEN : TEXT_LOCKED);
        list->setItemImages(0, MenuList::KIND_LABEL, std::move(text), std::nullopt, -1);
        stripItemHeight = list->measureHeight(stripItemWidth, div32(screenHeight, 2));
        list->layout(stripItemWidth, stripItemHeight, false);
        list->restart();
        levelStrip.push_back(std::move(list));
    }
    ToolkitCanvas::clearCaches(ToolkitCanvas::CACHE_RESOURCES | ToolkitCanvas::CACHE_TEXTS);
}

void GameWorld::openMessagePanel(Sprite icon, int32_t title, int32_t text, int32_t extra) {
    if (menuState != 0) return;
    auto list = std::make_shared<MenuList>();
    list->initItems(MenuList::MODE_TEXT_PAGE, 3, 1);
    list->setStyle(2);
    list->setFonts(mainFont, altFont, accentFont);
    list->setCursors(upArrowPlayer, downArrowPlayer);
    list->setTitleAnimation(ToolkitCanvas::getString(title), nullptr);
    if (icon) list->setItemAnimation(0, MenuList::KIND_LABEL, std::nullopt, listPlayer(icon), -1);
    // Guarded: a missing text (or -1) gives no item.
    if (auto t = ToolkitCanvas::getString(text)) list->setItemImages(1, MenuList::KIND_LABEL, std::move(t), std::nullopt, -1);
    if (auto t = ToolkitCanvas::getString(extra))
        list->setItemImages(2, MenuList::KIND_LABEL, std::move(t), std::nullopt, -1);
    messagePanelWidth = div32(wmul(screenWidth, 80), 100);
    messagePanelHeight = div32(wmul(screenHeight, 70), 100);
    list->layout(messagePanelWidth, messagePanelHeight, false);
    menuList = list;
    menuState = std::max(menuState, 1);
    list->applySoftKeys();
    ToolkitCanvas::clearCaches(ToolkitCanvas::CACHE_RESOURCES | ToolkitCanvas::CACHE_TEXTS);
}

}  // namespace world
