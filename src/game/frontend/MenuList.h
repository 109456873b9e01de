// The list widget of every menu screen, text page and in-play menu: a plain
// object of plain fields, filled by its owner through the item operations,
// laid out into cells, painted, and driven by keys and a per-frame update
// that hands out at most one event. The operations are spread over one .cpp
// per concern, named above each group; the class-level fonts and arrows are
// shared by every list.
//
// Modes: 0 menu (one item per row, a selection bar, choice and range
// widgets), 1 text page (wrapped paragraphs, floating icons, table rows,
// scrolled by the direction keys), 101 carousel (one row of animated items).
// Coordinates are pixels; cells are relative to the item area, the item area
// and the arrows to the list's top inside its frame.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lang/Lang.h"

namespace lcdui {
class Graphics;
class Image;
}  // namespace lcdui

namespace kit {
class AnimationPlayer;
class BitmapFont;
class ValueHolder;
}  // namespace kit

namespace frontend {

class MenuList {
public:
    // A text, or none.
    using Text = std::optional<lang::String16>;
    // Laid-out lines: never none, at least one.
    using Lines = std::vector<lang::String16>;
    using Font = std::shared_ptr<kit::BitmapFont>;
    using ImageRef = std::shared_ptr<lcdui::Image>;
    using Player = std::shared_ptr<kit::AnimationPlayer>;
    // An array that may be none.
    template <class T>
    using Array = std::optional<std::vector<T>>;
    // {event type, value}: type 1 an item event with the item's value, 0 a
    // soft-key command event with the command.
    using Event = std::array<int32_t, 2>;

    static constexpr int32_t MODE_MENU = 0;
    static constexpr int32_t MODE_TEXT_PAGE = 1;
    static constexpr int32_t MODE_CAROUSEL = 101;

    static constexpr int32_t KIND_EMPTY = -1;
    static constexpr int32_t KIND_PLAIN = 0;
    static constexpr int32_t KIND_LABEL = 1;
    static constexpr int32_t KIND_LABEL_2 = 2;
    static constexpr int32_t KIND_SOFT_KEY_ONLY = 3;
    static constexpr int32_t KIND_RANGE = 4;
    static constexpr int32_t KIND_CHOICE = 5;
    static constexpr int32_t KIND_TABLE_ROW = 6;
    static constexpr int32_t KIND_SOFT_KEY_ICON = 7;

    // Item states: the index into an item's icons and its animation set.
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_SELECTED = 1;
    static constexpr int32_t STATE_DISABLED = 2;
    static constexpr int32_t STATE_AT_ZERO = 3;

    static constexpr int32_t EVENT_COMMAND = 0;
    static constexpr int32_t EVENT_ITEM = 1;
    // Soft-key commands: none, and the list's default in an item's pair.
    static constexpr int32_t NO_COMMAND = -1;
    static constexpr int32_t INHERIT_COMMAND = -2;

    // The index paintIcon and paintItemText take for the title.
    static constexpr int32_t TITLE_INDEX = -2;
    // paintedX and paintedY after a final layout, before the first paint.
    static constexpr int32_t NOT_PAINTED = 0x7FFFFFFF;
    // Milliseconds a carousel move slides, during which further moves wait.
    static constexpr int32_t CAROUSEL_SLIDE_MS = 300;
    // The range-step animation: packed resource 90:5. Frames 1..5 are the
    // steps off, 6..10 the steps on.
    static constexpr int32_t RANGE_BAR_ID = 0x5A0005;
    // How far left of its 7 pixels a value the range bar's first step
    // stands: the steps are painted from the cell's right edge less the
    // widget less this lead.
    static constexpr int32_t RANGE_BAR_LEAD = 101;
    static constexpr int32_t SCREEN_WIDTH = 800;
    static constexpr int32_t SCREEN_HEIGHT = 600;

    MenuList();
    MenuList(const MenuList&) = delete;
    MenuList& operator=(const MenuList&) = delete;

    // ---- MenuListItems.cpp: set-up, styles, fonts, arrows, items, clearing ------------------
    static void setDefaultFonts(Font titleFont, Font textFont, Font itemFont);
    // New per-item arrays of count slots, all empty; style 2; the default
    // fonts. The option and table arrays are made on first use.
    void initItems(int32_t mode, int32_t count, int32_t align);
    void setStyle(int32_t style);
    // Each font given replaces the list's font and its line height.
    void setFonts(Font titleFont, Font textFont, Font itemFont);
    // The arrow heights only grow, over every animation of each set; the
    // players are left on their last animation.
    void setCursors(Player upArrow, Player downArrow);
    void setSideCursors(Player leftArrow, Player rightArrow);
    void setTitleImage(Text text, ImageRef image, int32_t align);
    void setTitleAnimation(Text text, Player animation);
    // Item operations: each clears an occupied slot first. An index outside
    // 0 .. itemCount - 1 does nothing (logged once).
    void setItemImages(int32_t i, int32_t kind, Text text, Array<ImageRef> icons, int32_t value);
    void setItemAnimation(int32_t i, int32_t kind, Text text, Player animation, int32_t value);
    void setRangeItemImages(int32_t i, Text text, Array<ImageRef> icons, int32_t current, int32_t maximum,
                            int32_t value);
    void setRangeItem(int32_t i, Text text, Player animation, int32_t current, int32_t maximum, int32_t value);
    void setChoiceItem(int32_t i, Text text, Array<ImageRef> icons, Array<Text> optionTexts,
                       Array<ImageRef> optionImages, int32_t value);
    void setChoiceAnimation(int32_t i, Text text, Player animation, Array<Text> optionTexts, Player optionAnimation,
                            int32_t value);
    // A table row: per column -1 (natural width) or a percentage of the
    // width left over; per column alignment flags (1 centre across, 4 right,
    // 2 centre down, 8 bottom); the cell texts row by row.
    void setOptions(int32_t i, Array<int32_t> columnSpecs, Array<int32_t> columnAligns, Array<Text> cellTexts);
    // Moves a selection on the slot away first, then empties the slot and
    // releases its animations' sets. Values, disabled marks and soft keys
    // stay.
    void clearItem(int32_t i);
    void clearAll();

    // ---- MenuListLayout.cpp: cells, lines, viewport and arrows ------------------------------
    // measuring: the texts stay so that layout can run again; a final
    // layout drops them after wrapping, widens range and choice cells and
    // settles the selection.
    void layout(int32_t width, int32_t height, bool measuring);
    int32_t measureWidth(int32_t width);
    int32_t measureHeight(int32_t width, int32_t height);
    void setBounds(int32_t x, int32_t y, int32_t width, int32_t height);

    // ---- MenuListPaint.cpp: painting --------------------------------------------------------
    void paint(lcdui::Graphics& g);
    // (x, y): the list's outer top-left.
    void paintAt(lcdui::Graphics& g, int32_t x, int32_t y);
    void paintTitle(lcdui::Graphics& g, int32_t x, int32_t y, int32_t h);
    void paintItem(lcdui::Graphics& g, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t listLeft);
    void paintIcon(lcdui::Graphics& g, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h);
    void paintItemText(lcdui::Graphics& g, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h);

    // ---- MenuListInput.cpp: keys, events, selection, soft keys ------------------------------
    // type 0 press, 1 release, 2 repeat (ignored), 3 soft-key command (key is
    // the command). Ignored while an event is pending.
    void keyEvent(int32_t key, int32_t type);
    // The per-frame update (elapsed milliseconds); the pending event once,
    // else none.
    std::optional<Event> getEvent(int32_t elapsedMs);
    // The first selectable item at or after index, wrapping, scrolled into
    // view.
    void select(int32_t index);
    int32_t nextSelectable(int32_t index) const;
    int32_t previousSelectable(int32_t index) const;
    bool isSelectable(int32_t index) const;
    void applySoftKeys();
    void restart();
    // One step of the working marquee fields.
    void advanceMarquee(int32_t elapsedMs, int32_t textWidth, int32_t boxWidth);

    // ---- MenuListText.cpp: text wrapping and gradient fill ----------------------------------
    // Lines for a pixel width in wrapFont, which is cleared on return: the
    // first indentLines lines get width - indentWidth. Breaks at the
    // two-character marker backslash-n and at spaces, else after a '.' or
    // '/'. None wraps as the empty text.
    static Lines wrapText(const Text& text, int32_t width, int32_t indentWidth, int32_t indentLines);
    static Lines wrapTextWithFont(const Text& text, Font font, int32_t width);
    // One colour, or bands of band rows stepping from the top colour toward
    // the bottom colour (0xRRGGBB).
    static void fillFramedBox(lcdui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t topColour,
                              int32_t bottomColour, int32_t band);

    // Restores the class-level fields. Tests only.
    static void resetForTests();

    // ---- Class-level fields ------------------------------------------------------------------
    static Font defaultTitleFont;
    static Player defaultUpArrow;
    static Font defaultTextFont;
    static Player defaultDownArrow;
    static Font defaultItemFont;
    static Player defaultLeftArrow;
    static Player defaultRightArrow;
    // The font wrapText measures with, set by its caller just before.
    static Font wrapFont;

    // ---- Instance fields, in their order -----------------------------------------------------
    // Text-page scroll motion: 0 none, 1 down, 2 up, 3 fast up, 4 fast down
    // (one step each).
    int32_t scrollMotion = 0;
    // Pixels, 0 .. contentHeight - viewportHeight.
    int32_t scrollOffset = 0;
    // Milliseconds not yet turned into text-page scrolling.
    int32_t scrollClock = 0;
    int32_t contentHeight = 0;
    int32_t arrowX = 0;
    int32_t upArrowY = 0;
    int32_t downArrowY = 0;
    // 0 direction key just pressed, 1 a scroll step done, 2 released before
    // the first step.
    int32_t scrollKeyPhase = 0;
    // The working marquee: offset (pixels), direction (1 growing, 0
    // shrinking), time budget (milliseconds).
    int32_t marqueeOffset = 0;
    int32_t marqueeDirection = 0;
    int32_t marqueeClock = 0;
    Font titleFont;
    int32_t titleFontHeight = 0;
    Font textFont;
    int32_t textFontHeight = 0;
    Font itemFont;
    int32_t itemFontHeight = 0;
    int32_t listStyle = 0;
    // 0xRRGGBB.
    int32_t bodyTopColour = 0;
    int32_t bodyBottomColour = 0;
    int32_t titleTopColour = 0;
    int32_t titleBottomColour = 0;
    int32_t highlightColour = 0;
    int32_t sideMargin = 0;
    int32_t topMargin = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t listMode = 0;
    int32_t listX = 0, listY = 0;
    int32_t innerWidth = 0, innerHeight = 0;
    int32_t itemCount = 0;
    Event pendingEvent{};
    int32_t paintedX = 0, paintedY = 0;
    // The list's first and second soft-key commands.
    std::array<int32_t, 2> defaultSoftKeys{};
    // Bit 0: centre the title.
    int32_t titleAlign = 0;
    // Offset, direction, clock of the title's marquee.
    std::array<int32_t, 3> titleMarquee{};
    Text titleText;
    Array<lang::String16> titleLines;
    ImageRef titleImage;
    Player titleAnimation;
    int32_t titleX = 0;
    int32_t titleHeight = 0;
    int32_t titleTextWidth = 0;
    int32_t titleImageWidth = 0;
    int32_t contentLeft = 0;
    int32_t contentTop = 0;
    int32_t contentWidth = 0;
    int32_t viewportHeight = 0;
    // Bit 0: centre cells across (and text-page lines); bit 1: centre short
    // content down.
    int32_t itemAlign = 0;
    std::vector<int32_t> itemKinds;
    // Four per item: x, y, width, height.
    std::vector<int32_t> itemCells;
    std::vector<int32_t> iconLineSpans;
    std::vector<int32_t> textColumnWidths;
    std::vector<int32_t> iconColumnWidths;
    // Icons by item state.
    std::vector<Array<ImageRef>> itemIcons;
    // Animation index = item state.
    std::vector<Player> itemAnimations;
    std::vector<Text> itemTexts;
    std::vector<Array<lang::String16>> itemLines;
    int32_t selectedIndex = 0;
    // 1 never activated; any value but 0 shows state 2.
    std::vector<int32_t> itemDisabled;
    std::vector<int32_t> itemValues;
    int32_t pageLines = 0;
    int32_t lineHeight = 0;
    std::array<int32_t, 3> itemMarquee{};
    // Option and table arrays: none (empty) until an item needs them, then
    // itemCount entries.
    std::vector<int32_t> optionTextWidths;
    // Choice: the option image column; range: 7 x optionCounts.
    std::vector<int32_t> optionImageWidths;
    // Choice: the current option; range: the current value.
    std::vector<int32_t> currentOptions;
    // Choice: the number of options; range: maximum + 1.
    std::vector<int32_t> optionCounts;
    std::vector<Array<Text>> optionTexts;
    std::vector<Array<ImageRef>> optionImages;
    // Animation index = current option.
    std::vector<Player> optionAnimations;
    std::vector<Array<int32_t>> tableColumnSpecs;
    std::vector<Array<int32_t>> tableColumnAligns;
    // Cells row by row: cell = row x columns + column.
    std::vector<Array<Text>> tableCellTexts;
    std::vector<Array<Array<lang::String16>>> tableCellLines;
    std::vector<Array<ImageRef>> tableCellImages;
    std::vector<Array<Player>> tableCellAnimations;
    std::vector<Array<int32_t>> tableColumnWidths;
    std::vector<Array<int32_t>> tableRowHeights;
    // Milliseconds since the last carousel move, capped at 300.
    int32_t carouselClock = 0;
    int32_t carouselPrevious = 0;
    int32_t maxLineCount = 0;
    // The animated backdrop's shared clock (milliseconds); none without one.
    std::shared_ptr<kit::ValueHolder> backdropClock;
    Player upArrow, downArrow;
    Player rightArrow, leftArrow;
    int32_t carouselCellWidth = 0, carouselCellHeight = 0;
    // Per item its first and second commands; -2 the list's, -1 none.
    std::vector<std::array<int32_t, 2>> itemSoftKeys;
    Player rangeBar;
    std::array<int32_t, 7> rangeStepOffsets{};
    int16_t upArrowHeight = 0;
    int16_t downArrowHeight = 0;
    bool bodyFilled = false;
    bool framed = false;
    bool titleFilled = false;
    bool keepArrows = false;
    // Set after both entries of pendingEvent are written (key thread), read
    // before them (game thread).
    std::atomic<bool> eventPending{false};
    bool hasTitle = false;

private:
    // MenuListItems.cpp
    bool validSlot(int32_t i) const;
    void prepareSlot(int32_t i);
    void ensureOptionValues();
    void ensureChoiceArrays();
    void ensureTableArrays();
    Player newRangeBar();
    void releaseSlot(int32_t i);

    // MenuListLayout.cpp
    struct Visible {
        int32_t withoutArrows, withArrows;
    };
    Visible visibleHeights(int32_t top) const;
    void layoutItem(int32_t i, bool measuring, int32_t iconW, int32_t iconH);
    void layoutTableRow(int32_t i, bool measuring);
    void placeCells(bool measuring, int32_t top, int32_t viewport);
    int32_t textRowHeight() const { return textFontHeight + 4; }

    // MenuListPaint.cpp
    int32_t itemState(int32_t index) const;
    void paintChoice(lcdui::Graphics& g, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h);
    void paintRange(lcdui::Graphics& g, int32_t i, int32_t x, int32_t y, int32_t w, int32_t h);
    void paintTableRow(lcdui::Graphics& g, int32_t i, int32_t x, int32_t y);
    void paintCarousel(lcdui::Graphics& g);
    void paintArrow(lcdui::Graphics& g, const Player& arrow, int32_t cx, int32_t cy);

    // MenuListInput.cpp
    int32_t firstCommand() const;
    int32_t secondCommand() const;
    bool selectedEnabled() const;
    void stepValue(int32_t i, int32_t delta, bool wrap);
    void bindSoftKey(int32_t command);
};

}  // namespace frontend
