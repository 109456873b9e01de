// Small helpers the list's .cpp files share: animation sizes and switches
// that tolerate a missing player or animation, font measures that tolerate a
// missing font, and the list's once-only log lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/frontend/MenuList.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/BitmapFont.h"
#include "profile/lcdui/Image.h"

namespace frontend::listdetail {

// A player that can still switch animations (its set not released).
inline bool hasSet(const MenuList::Player& p) { return p && p->set.has_value(); }

inline int32_t animationCount(const MenuList::Player& p) { return hasSet(p) ? int32_t(p->set->size()) : 0; }

// Header values of the player's current animation: 0, 1 origin, 2, 3 size.
inline int32_t header(const MenuList::Player& p, size_t at) {
    if (!p || !p->current || p->current->size() <= at) return 0;
    return (*p->current)[at];
}
inline int32_t originX(const MenuList::Player& p) { return header(p, 0); }
inline int32_t originY(const MenuList::Player& p) { return header(p, 1); }
inline int32_t animationWidth(const MenuList::Player& p) { return header(p, 2); }
inline int32_t animationHeight(const MenuList::Player& p) { return header(p, 3); }

// Whether animation index of the set exists (a state or option with no
// entry draws nothing).
inline bool hasAnimation(const MenuList::Player& p, int32_t index) {
    return hasSet(p) && index >= 0 && size_t(index) < p->set->size() && (*p->set)[size_t(index)];
}

// Makes animation index current, from its first frame, unless the player
// already shows it; false when the set has no such animation.
inline bool showAnimation(const MenuList::Player& p, int32_t index, int32_t loops) {
    if (!hasAnimation(p, index)) return false;
    if (p->current != (*p->set)[size_t(index)]) p->setAnimation(index, loops, false);
    return true;
}

// Makes animation index current from its first frame, whatever it shows.
inline bool playAnimation(const MenuList::Player& p, int32_t index, int32_t loops) {
    if (!hasAnimation(p, index)) return false;
    p->setAnimation(index, loops, false);
    return true;
}

inline int32_t imageWidth(const MenuList::ImageRef& image) { return image ? image->getWidth() : 0; }
inline int32_t imageHeight(const MenuList::ImageRef& image) { return image ? image->getHeight() : 0; }

inline int32_t fontHeight(const MenuList::Font& font) { return font ? font->getHeight() : 0; }
inline int32_t textWidth(const MenuList::Font& font, std::u16string_view text) {
    return font ? font->stringWidth(text) : 0;
}
inline void drawText(const MenuList::Font& font, lcdui::Graphics& g, std::u16string_view text, int32_t x, int32_t y,
                     int32_t anchor) {
    if (font) font->drawString(g, text, x, y, anchor);
}

// The pixels one character adds to a line: its glyph's advance and the
// letter spacing (a character without a glyph measures as the space), or
// the profile font's width without a sheet.
int32_t charAdvance(const kit::BitmapFont& font, char16_t c);

// Debug-log lines the list writes at most once a run.
enum class Once { SLOT_OUT_OF_RANGE, UNBOUND_COMMAND, RANGE_BAR_MISSING, COUNT };
void logOnce(Once which, const std::string& line);
void resetLogOnce();

}  // namespace frontend::listdetail
