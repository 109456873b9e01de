// The play screen's view: the drawing kit, the image store, the effects and
// game events, the camera and the per-frame update, the launcher and
// heads-up painters, and (in later files) the scene painters. One instance lives in
// GameWorld::view for the whole run; the view's class-level state is the
// state of that instance, and the constant tables are static. The world
// reaches the view only through world::ViewSeam. The operations are spread
// over one .cpp per concern, named above each group.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "game/kit/AnimationPlayer.h"
#include "game/kit/ImageFactory.h"
#include "game/world/ViewSeam.h"
#include "lang/Lang.h"

namespace lcdui {
class Graphics;
class Image;
}  // namespace lcdui

namespace kit {
class BitmapFont;
}

namespace world {
class Entity;
}

namespace view {

using Sprite = std::shared_ptr<kit::AnimationPlayer>;

// One background sprite of a world: its image, its entry of the world's
// layout table and the layer (0 back .. 5 front) that paints it.
struct SceneryEntry {
    int32_t imageId;
    int32_t position;
    int32_t layer;
};

class GameView : public world::ViewSeam {
public:
    GameView();

    // ---- GameViewPalette.cpp: view size, colour tables, palette rows ------------------------
    static constexpr int32_t WORLDS = 4;
    static constexpr int32_t PALETTE_ROWS = 10;

    // Gradient stops of each world's sky (palette row 0); world 3 has three.
    static constexpr std::array<int32_t, 2> skyWorld0 = {0x0CC8F6, 0x58DFFB};
    static constexpr std::array<int32_t, 2> skyWorld1 = {0x2ECEFF, 0x06B7E0};
    static constexpr std::array<int32_t, 2> skyWorld2 = {0x2ECEFF, 0x06B7E0};
    static constexpr std::array<int32_t, 3> skyWorld3 = {0x3EC7F4, 0xFFFFFF, 0xF2FCB1};
    static constexpr std::array<std::span<const int32_t>, WORLDS> worldSkyColours = {skyWorld0, skyWorld1, skyWorld2,
                                                                                      skyWorld3};
    // Palette rows 1..4: red to orange, orange to yellow, yellow to green,
    // green to blue.
    static constexpr std::array<int32_t, 5> rainbowStops = {0xF3270C, 0xFF8426, 0xFFF459, 0x00CC0E, 0x342AF4};
    // The concentric rings of each world's goal hole, innermost first.
    static constexpr std::array<int32_t, 3> ringsWorld0 = {0xF3270C, 0xFF8426, 0xFFF459};
    static constexpr std::array<int32_t, 2> ringsWorld1 = {0x15A9D1, 0xFFFFFF};
    static constexpr std::array<int32_t, 3> ringsWorld2 = {0x907329, 0xDDE438, 0xA08A2C};
    static constexpr std::array<int32_t, 3> ringsWorld3 = {0x22A3D9, 0xF8F8DE, 0x00C3F2};
    static constexpr std::array<std::span<const int32_t>, WORLDS> worldRingColours = {ringsWorld0, ringsWorld1,
                                                                                       ringsWorld2, ringsWorld3};
    // Bubble colours 1..6 at entries 0..5.
    static constexpr std::array<int32_t, 6> bubbleColours = {0xFF99D2, 0x7AE500, 0x7FC4FF, 0xF7F751, 0x8585FF, 0xFFB061};

    // Line y of palette row r is panelColours[r][y], 0xRRGGBB; empty while
    // released.
    std::vector<std::vector<int32_t>> panelColours;
    // The gradient fillPaletteRow writes next: 0xRRGGBB ends, lines.
    int32_t gradientFrom = 0, gradientTo = 0, gradientStart = 0, gradientEnd = 0;
    // Added to every channel of a written palette line and of the backdrop.
    int32_t panelBrightness = 0;
    // The logical view's width, pixels (its height, viewHeight, is a field
    // of the seam: the menu lists read it).
    int32_t viewWidth = 800;
    // Set when the backdrop must be painted afresh.
    bool screenSizeSet = false;

    void applyWorldPalette() override;
    void setGradient(int32_t from, int32_t to, int32_t start, int32_t end);
    void fillPaletteRow(int32_t row, bool partial);
    // Line `line` of palette row `row`; 0 for a row or line outside the
    // rows or while they are released.
    int32_t paletteColour(int32_t row, int32_t line) const;
    // The start of slideOffsetY, 16.16: -(2 x viewHeight) / 5.
    int32_t slideStartOffset() const;
    const Sprite& getOverlaySprite() const { return overlaySprite; }
    // Milliseconds: 500 + 100 x min(level, 10).
    static int32_t effectDuration(int32_t level);
    void setScreenSize() override;

    // ---- GameViewTables.cpp: per-world resource tables ------------------------------------
    static constexpr std::array<std::array<int32_t, 2>, WORLDS> worldShapeIds = {{
        {0x160008, 0x180000}, {0x260013, 0x260013}, {0x460008, 0x460008}, {0x38000B, 0x370021}}};
    // Per world: [0] the chain's node, [1] its link piece.
    static constexpr std::array<std::array<int32_t, 2>, WORLDS> worldSpriteIds = {{
        {0x180001, 0x180003}, {0x260011, 0x270005}, {0x4B0008, 0x4B0006}, {0x370014, 0x370012}}};
    static constexpr std::array<SceneryEntry, 9> sceneryWorld0 = {{{0x0F0001, 0, 0},
                                                                   {0x0F0004, 5, 5},
                                                                   {0x0F0004, 6, 5},
                                                                   {0x0F0004, 7, 5},
                                                                   {0x0F000E, 1, 0},
                                                                   {0x10000D, 2, 1},
                                                                   {0x110004, 3, 2},
                                                                   {0x130008, 4, 3},
                                                                   {0x13000E, 8, 4}}};
    static constexpr std::array<SceneryEntry, 7> sceneryWorld1 = {{{0x1D0004, 6, 5},
                                                                   {0x1E0006, 5, 4},
                                                                   {0x200003, 4, 3},
                                                                   {0x210001, 3, 2},
                                                                   {0x220000, 2, 1},
                                                                   {0x22000C, 1, 0},
                                                                   {0x230002, 0, 0}}};
    static constexpr std::array<SceneryEntry, 11> sceneryWorld2 = {{{0x39001F, 0, 0},
                                                                    {0x3A0003, 1, 0},
                                                                    {0x3A0013, 2, 1},
                                                                    {0x3D0007, 3, 1},
                                                                    {0x3F0001, 4, 2},
                                                                    {0x3F0002, 5, 3},
                                                                    {0x3F0002, 6, 3},
                                                                    {0x3F0002, 7, 3},
                                                                    {0x3F0005, 12, 4},
                                                                    {0x420003, 13, 5},
                                                                    {0x44000C, 14, 5}}};
    static constexpr std::array<SceneryEntry, 9> sceneryWorld3 = {{{0x2B0017, 0, 0},
                                                                   {0x2B001E, 1, 1},
                                                                   {0x2C0004, 2, 2},
                                                                   {0x2D0003, 3, 3},
                                                                   {0x300004, 4, 4},
                                                                   {0x310003, 5, 4},
                                                                   {0x320001, 6, 4},
                                                                   {0x330001, 7, 4},
                                                                   {0x330003, 8, 4}}};
    static constexpr std::array<std::span<const SceneryEntry>, WORLDS> worldSceneryTable = {
        sceneryWorld0, sceneryWorld1, sceneryWorld2, sceneryWorld3};
    // Power-up kinds 0..8; -1 would leave a slot empty.
    static constexpr std::array<int32_t, 9> orbSpriteIds = {0x240007, 0x240009, 0x24000B, 0x24000D, 0x250002,
                                                            0x250004, 0x250006, 0x250008, 0x25000A};
    static constexpr std::array<int32_t, 9> menuIconIds = {0x530001, 0x530003, 0x530005, 0x530007, 0x530009,
                                                           0x53000B, 0x53000D, 0x53000F, 0x530011};
    // The island of the 3-D menu backdrop, 20 x 20 cells row by row: 15
    // water, 0 land, other values object kinds.
    static const std::array<uint8_t, 400> backdropMap;
    // The last point the backdrop projection made: x, y, depth.
    std::array<int32_t, 4> projectionScratch = {};

    // Ids of the image store's stages and of the menu images, in loading
    // order. Animation k of a sprite made from a list is its k-th id.
    static constexpr int32_t LAYOUT_WORLD0 = 0x5D0033, LAYOUT_WORLD1 = 0x5D0034;
    // Worlds 2 and 3 read their layouts in this crossed order.
    static constexpr int32_t LAYOUT_WORLD2 = 0x5D0036, LAYOUT_WORLD3 = 0x5D0035;
    static constexpr std::array<int32_t, WORLDS> worldLayoutIds = {LAYOUT_WORLD0, LAYOUT_WORLD1, LAYOUT_WORLD2,
                                                                   LAYOUT_WORLD3};
    // Stage 0. One picture serves both the colour-7 bubble (layers 1 and 2)
    // and the intro's title.
    static constexpr std::array<int32_t, 2> colourSevenIds = {0x450017, 0x450014};
    static constexpr std::array<int32_t, 3> stageZeroSetIds = {0x26000B, 0x38000E, 0x38000D};
    // Stage 20: animation 0 over small bubbles, 1 over big ones.
    static constexpr std::array<int32_t, 2> stunnedOverlayIds = {0x230006, 0x230004};
    // Animation 1 is the shots-left icon.
    static constexpr std::array<int32_t, 2> shotSpriteIds = {0x510007, 0x37001B};
    // Stage 30: 11 frames, frame s the dots of digit s, frame 10 a plus.
    static constexpr int32_t DOT_SHAPES_ID = 0x370016;
    // Stage 40, the special set of each world, in loading order; each
    // finale is animation 0 (the cleared stage) and 1 (the level complete).
    static constexpr std::array<int32_t, 7> mode8SpriteIds = {0x1A001C, 0x540003, 0x540001, 0x530017,
                                                              0x230008, 0x51000E, 0x540005};
    static constexpr std::array<int32_t, 2> mode8FinaleIds = {0x39001B, 0x390011};
    static constexpr std::array<int32_t, 5> mode10SpriteIds = {0x4F0005, 0x510006, 0x4F000C, 0x500004, 0x4C0038};
    static constexpr int32_t MODE10_LINK_ID = 0x510004;
    static constexpr std::array<int32_t, 2> mode10FinaleIds = {0x560002, 0x390011};
    // The world-2 markers: the two tracker sprites, then even, odd and base.
    static constexpr std::array<int32_t, 2> mode9TrackerIds = {0x45000D, 0x450011};
    static constexpr std::array<int32_t, 3> mode9SpriteIds = {0x550007, 0x550001, 0x450012};
    static constexpr std::array<int32_t, 2> mode9FinaleIds = {0x570001, 0x390011};
    static constexpr std::array<int32_t, 6> mode12SpriteIds = {0x4F0008, 0x460024, 0x490006,
                                                               0x460006, 0x4B0002, 0x490007};
    static constexpr std::array<int32_t, 2> mode12FinaleIds = {0x570004, 0x390011};
    // 0 base, 1 recoil, 2 and 3 the turn, then the calm, worried and
    // excited pose pairs (facing right, left), 10 and 11 the top layers.
    static constexpr std::array<int32_t, 12> launcherIds = {0x2A0011, 0x2A0016, 0x2A001E, 0x2A0024,
                                                            0x2A0025, 0x2B0003, 0x2B0004, 0x2B000E,
                                                            0x2B000F, 0x2B0011, 0x2B0012, 0x2B0016};
    static constexpr int32_t FAIL_CUE_ID = 0x4C0002;
    // Stage 50.
    static constexpr int32_t BOMB_OVERLAY_ID = 0x240002;
    static constexpr int32_t GUIDE_DOT_ID = 0x380015;
    static constexpr int32_t DANGER_DOT_ID = 0x370017;
    static constexpr int32_t FLIGHT_OVERLAY_ID = 0x38000C;
    // Left arrow, tap mark, right arrow, and their blinking companion.
    static constexpr std::array<int32_t, 4> pointerHintIds = {0x390002, 0x380019, 0x390004, 0x460004};
    // Animation c - 1 in the next colour c; 2 also while a power-up runs.
    static constexpr std::array<int32_t, 7> aimDotIds = {0x2A0002, 0x2A0004, 0x2A0006, 0x2A0008,
                                                         0x2A000A, 0x2A000C, 0x2A000E};
    // Animations 0..2 tiles, 3 the capped first, 4 the capped last; the
    // last row serves every world past 2.
    static constexpr std::array<std::array<int32_t, 5>, WORLDS> wallRowIds = {{
        {0x280023, 0x280025, 0x280027, 0x280029, 0x28002B},
        {0x280035, 0x280037, 0x280039, 0x28003A, 0x28003C},
        {0x460012, 0x460014, 0x460016, 0x460017, 0x460019},
        {0x370001, 0x370003, 0x370005, 0x370006, 0x370008}}};
    static constexpr std::array<std::array<int32_t, 5>, WORLDS> wallColumnIds = {{
        {0x28002C, 0x28002E, 0x280030, 0x280032, 0x280034},
        {0x28003D, 0x28003F, 0x280041, 0x280042, 0x280044},
        {0x46001B, 0x46001D, 0x46001F, 0x460020, 0x460022},
        {0x370009, 0x37000B, 0x37000D, 0x37000E, 0x370010}}};
    // Stage 60: big-bubble burst, small burst, chain burst.
    static constexpr std::array<int32_t, 3> sparkIds = {0x1A000E, 0x190040, 0x1A0015};
    // Colours 1..6.
    static constexpr std::array<int32_t, 6> colourIconIds = {0x260001, 0x18000F, 0x260006,
                                                             0x18000A, 0x250010, 0x180005};
    // Stage 70: spark, trail puff, impact flash, glitter.
    static constexpr std::array<int32_t, 4> effectIds = {0x190040, 0x190045, 0x19004B, 0x1A0007};
    static constexpr std::array<int32_t, 4> ambientIds = {0x4C0023, 0x4C0019, 0x4C002D, 0x4C000F};
    // Colours 1..6; the frames play from the last to the first.
    static constexpr std::array<int32_t, 6> shardIds = {0x19001F, 0x190035, 0x190009, 0x190014, 0x180014, 0x19002A};
    // Stage 80: colours 8 (rainbow), 9 and 10 (-1: the kit's empty sprite),
    // big then small.
    static constexpr std::array<int32_t, 6> specialBubbleIds = {0x1C0004, 0x1A001A, -1, 0x1C0004, 0x1A001A, -1};
    static constexpr int32_t LINK_SPRITE_ID = 0x4C0037;
    static constexpr int32_t CARRIER_ID = 0x360005;
    // Index = colour: 0..7 big, 8..15 small (0 and 8 never drawn).
    static constexpr std::array<int32_t, 16> bubbleIds = {0xC000E, 0xD0007, 0xD0003, 0xD0009, 0xD0001, 0xE000D,
                                                          0xE0007, 0x1A001A, 0xC000E, 0xD0005, 0xE0001, 0xE0003,
                                                          0xE0005, 0xE0009, 0xE000B, 0x1A000C};
    // Stage 90.
    static constexpr int32_t BEAM_ID = 0x38000F;
    // Animation 0 behind the endless-run message, 1 behind the power-up
    // banner, 2 behind the level message.
    static constexpr std::array<int32_t, 3> bannerIds = {0x530013, 0x530015, 0x530015};
    // Menu images (loadMenuImages): the badge at step 10 and stage 90.
    static constexpr int32_t MENU_BADGE_ID = 0x1C0004;
    static constexpr std::array<int32_t, 13> overlayIds = {0x27001D, 0x27001F, 0x270021, 0x270022, 0x270023,
                                                           0x270025, 0x270027, 0x270029, 0x27002B, 0x27002D,
                                                           0x27002F, 0x270031, 0x37001F};
    // Animation 1 shows number n as frame n + 1.
    static constexpr std::array<int32_t, 2> levelNumberIds = {0x280001, 0x28000C};
    // Common images. The store names only 0x450009 and 0x270007; the rest
    // are this game's own choice, in pack 94. hudSprite: 0..7 the frame
    // pieces (corners and edges clockwise from the top left), 8 and 13 the
    // dots of the in-play menu panel, 9..12 studs for the panel corners.
    static constexpr std::array<int32_t, 14> hudIds = {0x5E0000, 0x5E0001, 0x5E0002, 0x5E0003, 0x5E0004,
                                                       0x5E0005, 0x5E0006, 0x5E0007, 0x5E0008, 0x5E0009,
                                                       0x5E000A, 0x5E000B, 0x5E000C, 0x5E000D};
    // 0 top-left, 1 top tile, 2 top-right, 3 bottom-left, 4 bottom tile, 5
    // bottom-right.
    static constexpr std::array<int32_t, 6> borderIds = {0x5E0010, 0x5E0011, 0x5E0012, 0x5E0013, 0x5E0014, 0x5E0015};
    // 0 the empty bar, 1 the full bar.
    static constexpr std::array<int32_t, 2> loadingBarIds = {0x5E0018, 0x5E0019};
    // Left cap, middle tile, right cap of the title panel and the text box.
    static constexpr std::array<int32_t, 3> titlePanelIds = {0x5E0020, 0x5E0021, 0x5E0022};
    static constexpr std::array<int32_t, 3> textBoxIds = {0x5E0024, 0x5E0025, 0x5E0026};
    // One animation per level rating 0, 1, 2 (the results list).
    static constexpr std::array<int32_t, 3> ratingIds = {0x5E0028, 0x5E0029, 0x5E002A};
    // The flat backdrop's tile and the results list's picture.
    static constexpr int32_t BACKDROP_STRIP_ID = 0x270007;
    static constexpr int32_t RESULTS_PICTURE_ID = 0x450009;

    // ---- GameViewSprites.cpp: sprites from resource ids, frame parts, menu images -----------
    // What makes one animation record of a resource id; tests may replace
    // it (an empty function restores ImageFactory::loadImage).
    using ImageLoader = std::function<kit::Sprite(int32_t id)>;
    static void setImageLoaderForTests(ImageLoader loader);
    // The record of id, or the kit's default sprite when the id cannot be
    // loaded (logged once per id). prepareNow as ImageFactory::loadImage's.
    static kit::Sprite loadRecord(int32_t id, bool prepareNow = true);
    // A new looping sprite of one record or of one record per id.
    static Sprite imageById(int32_t id);
    static Sprite spriteFromIds(std::span<const int32_t> ids);
    // Drops the sprite's set; returns null for the caller's reference.
    static Sprite releaseSprite(const Sprite& sprite);
    // A value of the sprite's current frame: which 0..3 value of part
    // `part`, which 4 the part count; 0 where there is no such value.
    static int32_t framePartValue(const Sprite& sprite, int32_t part, int32_t which);
    int32_t spriteFrameValue(int32_t index, int32_t part, int32_t which) override;
    void loadMenuImages(int32_t step) override;
    // Ids that fell back to the default sprite, in the order first met.
    static const std::vector<int32_t>& defaultedIds();
    static void resetLoggedIdsForTests();

    std::array<Sprite, 9> menuIcons;
    Sprite menuBadge;
    Sprite overlaySprite;
    Sprite levelNumberSprite;
    Sprite ambientSprite;

    // ---- GameViewImages.cpp: the image store ------------------------------------------------
    void loadGameImages(int32_t step) override;
    void loadWorldLayout() override;
    void loadWorldImages() override;
    void releaseGameImages() override;
    void buildViewImage() override;
    void loadCommonImages() override;
    // A new random loading tip (text 0x33 + i, i in 0..5, never the last
    // one) wrapped in the main font into loadingHints.
    void pickLoadingTip();
    // Entry `position` of the world's layout table, view pixels; (0, 0)
    // for an entry or offset outside the table or while there is none.
    std::pair<int32_t, int32_t> layoutPosition(int32_t position) const;
    // The launcher sprite back on its first animation, from its first frame
    // (a pointer press or drag in play); nothing while it is not loaded.
    void restartLauncherSprite() override;

    bool gameImagesLoaded = false;
    // The current world's layout table; null while there is none.
    std::shared_ptr<const lang::Bytes> worldLayout;
    // Stage 0.
    std::array<Sprite, 2> colourSevenSprites;
    Sprite stageZeroSet;
    // Stage 10: the chain of level mode 4, [0] node, [1] link piece.
    std::array<Sprite, 2> worldSprites;
    // Stage 20.
    Sprite stunnedOverlay;
    std::array<Sprite, 2> shapeSprites;
    Sprite shotSprite;
    // Stage 30: one sprite per entry of the world's scenery, same order.
    std::vector<Sprite> worldImages;
    // Shape s: points (x, y) at entries 2j, 2j + 1, unscaled pixels about
    // the shape's centre.
    std::array<std::vector<int32_t>, 11> dotShapes;
    // Stage 40: the current world's special set (the others stay null).
    std::array<Sprite, 7> mode8Sprites;
    std::array<Sprite, 5> mode10Sprites;
    Sprite mode10LinkSprite;
    std::array<Sprite, 6> mode12Sprites;
    Sprite markerBase, markerEven, markerOdd, markerHighlightA, markerHighlightB;
    Sprite finaleSprite;
    Sprite launcherSprite;
    Sprite failCueSprite;
    // Stage 50.
    Sprite bombOverlay;
    Sprite guideDotSprite, dangerDotSprite;
    Sprite flightOverlay;
    std::array<Sprite, 4> pointerHints;
    Sprite aimDotSprite;
    Sprite wallRowSprite, wallColumnSprite;
    // Stage 60.
    Sprite sparkSprite;
    std::array<Sprite, 6> colourIcons;
    // Stage 70.
    Sprite effectSprite;
    Sprite shardSprite;
    // Stage 80: [0..2] big colours 8..10, [3..5] small.
    std::array<Sprite, 6> specialBubbleSprites;
    Sprite linkSprite;
    Sprite carrierSprite;
    std::array<Sprite, 16> bubbleSprites;
    // Stage 90.
    std::array<Sprite, 9> orbSprites;
    Sprite beamSprite;
    Sprite bannerSprite;
    // Common images, for the whole run.
    Sprite hudSprite;
    Sprite borderSprite;
    Sprite backdropStrip;
    Sprite loadingBarSprite;
    Sprite titlePanelSprite;
    Sprite textBoxSprite;
    Sprite resultsPicture;
    std::array<Sprite, 3> ratingSprites;
    // 16 screen-wide white strips, strip k of alpha (255 x k) >> 4.
    std::array<std::shared_ptr<lcdui::Image>, 16> fadeStrips;
    // The lines of the current tip; none for no tip.
    std::optional<std::vector<lang::String16>> loadingHints;
    int32_t loadingHintWidth = 533;
    // The index of the last tip drawn, -1 before the first.
    int32_t lastTip = -1;

    // ---- GameViewFills.cpp: fills, masks, dot shapes, wall tiles -----------------------------
    // Two black bars of ((viewHeight >> 4) x amount) >> 8 lines.
    void drawLetterbox(lcdui::Graphics& g, int32_t amount) const override;
    // The view covered by one fade strip: the most opaque at elapsed 0,
    // none once elapsed reaches total.
    void drawFadeOverlay(lcdui::Graphics& g, int32_t elapsed, int32_t total) const override;
    // A filled annulus in the current colour, one-pixel rows.
    void fillRing(lcdui::Graphics& g, int32_t cx, int32_t cy, int32_t radius, int32_t thickness) const;
    // The view outside the ellipse of radii rx, ry filled in colour.
    void drawIrisMask(lcdui::Graphics& g, int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t colour) const override;
    // Dot shape `shape` at (x, y); scale 128 = its own spacing, 256 twice it.
    void drawLayerShape(lcdui::Graphics& g, int32_t shape, int32_t x, int32_t y, int32_t scale, bool outlined) const;
    void drawWallRow(lcdui::Graphics& g, int32_t x, int32_t y, int32_t tiles, bool capped) const;
    void drawWallColumn(lcdui::Graphics& g, int32_t x, int32_t y, int32_t tiles, bool capped) const;

    static constexpr int32_t DOT_BROWN = 0xB35900;
    static constexpr int32_t DOT_CREAM = 0xFFFFDC;
    static constexpr int32_t WALL_TILE = 32;

    // ---- GameViewFrames.cpp: selecting, drawing and advancing sprite frames -------------------
    // An absent sprite (a released one, another world's, an empty slot)
    // and an animation or frame outside the sprite's tables make these do
    // nothing (and answer 0 or false).
    // Animation `animation` current, played once, from frame 0.
    static bool selectAnimation(const Sprite& sprite, int32_t animation);
    // Of the current animation: frames, width and height.
    static int32_t frameCount(const Sprite& sprite);
    static int32_t animationWidth(const Sprite& sprite);
    static int32_t animationHeight(const Sprite& sprite);
    // The current animation's hotspot.
    static int32_t animationHotspotX(const Sprite& sprite);
    static int32_t animationHotspotY(const Sprite& sprite);
    // Selects the animation played once, sets frame frameOf(n) of its n
    // frames and draws it with its hotspot at (x, y); the frame drawn, or
    // -1 for none.
    template <class FrameOf>
    static int32_t drawAnimationFrameOf(lcdui::Graphics& g, const Sprite& sprite, int32_t animation,
                                        FrameOf frameOf, int32_t x, int32_t y) {
        if (!selectAnimation(sprite, animation)) return -1;
        const int32_t n = frameCount(sprite);
        if (n <= 0) return -1;
        const int32_t frame = frameOf(n);
        if (frame < 0 || frame >= n) return -1;
        sprite->setFrame(frame);
        sprite->drawFrame(g, x, y);
        return frame;
    }
    // Frame `frame` of the animation played once, at (x, y).
    static void drawAnimationFrame(lcdui::Graphics& g, const Sprite& sprite, int32_t animation, int32_t frame,
                                   int32_t x, int32_t y) {
        drawAnimationFrameOf(g, sprite, animation, [frame](int32_t) { return frame; }, x, y);
    }
    // The current frame at (x, y).
    static void drawCurrentFrame(lcdui::Graphics& g, const Sprite& sprite, int32_t x, int32_t y);
    static void advanceSprite(const Sprite& sprite, int32_t ms);
    // Back to frame 0 of the current animation, its loops restored and its
    // clock at 0; and that followed by an advance of ms.
    static void resetSprite(const Sprite& sprite);
    static void resetAndAdvance(const Sprite& sprite, int32_t ms);

    // ---- GameViewEffects.cpp: the effects pool and the effect kinds ------------------------
    static constexpr int32_t EFFECT_SLOTS = 200;
    static constexpr int32_t EFFECT_FIELDS = 12;
    static constexpr int32_t EFFECT_KINDS = 24;
    // The fields of an effect record. Kind 19 keeps its absolute point in
    // the offsets (16.16), its start point (view pixels) in the velocity
    // and the phase time of its last trail spawn in ACCEL_X (0 none yet).
    enum EffectField : int32_t {
        OFFSET_X,  // 16.16 from the origin
        OFFSET_Y,
        VELOCITY_X,  // 1/65536 pixel per ms
        VELOCITY_Y,
        ACCEL_X,  // added to the velocity per ms
        ACCEL_Y,
        PHASE_TIME,   // ms left of the cycle
        CYCLES_LEFT,  // the slot is free at 0 or less
        KIND_WORD,    // kind in bits 0..7, its parameter above
        ORIGIN_X,     // view pixels before scrolling
        ORIGIN_Y,
        LAYER,  // the paint pass: 0 below the bubbles, 1 above
    };
    using Effect = std::array<int32_t, EFFECT_FIELDS>;
    // 0 .. n - 1 from the world's 48-bit generator, which the effects
    // share with the rules (n > 0).
    static int32_t randomBelow(int32_t n);
    // A level coordinate in view pixels (doubled).
    static int32_t toViewPixels(int32_t v) { return lang::sar(lang::wmul(v, 512), 8); }
    // The kind-word's kind and its parameter.
    static int32_t effectKind(int32_t kindWord) { return kindWord & 0xFF; }
    static int32_t effectParameter(int32_t kindWord) { return kindWord >> 8; }

    // The pool (every slot free), the slide offset's start and the world's
    // beams, all inactive.
    void initView() override;
    // Starts up to count effects in the free slots from slot 0 on; x, y are
    // level pixels when scaled (doubled), view pixels otherwise.
    void spawnEffects(int32_t kindWord, int32_t x, int32_t y, int32_t count, int32_t cycles, bool scaled) override;
    // Stores kindWord, layer 0, and starts a cycle of slot index by its kind
    // with fresh random values.
    void setEffectState(int32_t index, int32_t kindWord);
    void updateEffects(int32_t dt) override;
    // The live effects of one layer, slot order; scrolled subtracts the
    // scroll position (never for kinds 22 and 23).
    void paintEffects(lcdui::Graphics& g, int32_t layer, bool scrolled) override;
    void clearEffects() override;
    void killEffects() override;
    // Every 300 ms of dt, eight sparkles (kind 22) at a random point of
    // width x height view pixels.
    void spawnAmbientEffects(int32_t dt, int32_t width, int32_t height);
    void flashAllBubbles() override;

    std::array<Effect, EFFECT_SLOTS> effects{};
    // ms toward the next ambient sparkles.
    int32_t ambientClock = 0;

    // ---- GameViewEvents.cpp: game events and the banner -------------------------------------
    // Event kind 0..9 at x, y (16.16 level pixels): its effects, sounds and
    // timers. Any other kind does nothing.
    void playGameEvent(int32_t kind, int32_t x, int32_t y, int32_t colour, int32_t a, int32_t b) override;
    // The banner of event 2 shows (game mode 0 while its time runs).
    bool bannerVisible() const;

    static constexpr int32_t BANNER_MS = 2500;
    // The title the banner shows (an index of the feature titles), and its
    // ms left.
    int32_t bannerValue = 0;
    int32_t bannerTimer = 0;

    // ---- GameViewCamera.cpp: camera, scrolling and the per-frame update ---------------------
    void setScroll(int32_t x) override;
    // Level pixels, kept as 16.16.
    void setCameraTarget(int32_t x, int32_t y) override;
    void setCameraGoal(int32_t x, int32_t y) override;
    void centreCamera() override;
    void setCameraPos(int32_t x) override;
    void followCamera(int32_t dt) override;
    void setViewBounds(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void startShake() override;
    void setCameraSpeed(int32_t speed) override;
    // 200 from below zero, else 200 more, at most 1600.
    void bumpImpactTimer() override;
    void resetViewTimers() override;
    void updateView(int32_t dt) override;

    static constexpr int32_t SHAKE_MS = 300;
    static constexpr int32_t IMPACT_STEP = 200, IMPACT_MAX = 1600, IMPACT_AT_START = 400;
    // The background camera: its goal (16.16 level pixels) and the whole
    // pixels of its position (cameraPosX, cameraPosY, the seam's).
    int32_t cameraGoalX = 0, cameraGoalY = 0;
    int32_t cameraX = 0, cameraY = 0;
    // Free-running clock of the scene and the launcher layers, ms.
    int32_t sceneClock = 0;
    // ms toward the next banner sparkles and the next power-up sparkles.
    int32_t bannerSparkClock = 0;
    int32_t viewCounter = 0;
    // Level time from which the scene may start the next sparkle of a
    // power-up bubble.
    int32_t nextSparkleTime = 0;

    // ---- GameViewHud.cpp: the launcher and the heads-up painters ----------------------------
    // The launcher at screen (x, y), or at its own place when both are
    // LAUNCHER_OWN_PLACE; preview forces the still pose.
    static constexpr int32_t LAUNCHER_OWN_PLACE = int32_t(0x80000000u);
    void paintLauncher(lcdui::Graphics& g, int32_t x, int32_t y, bool preview);
    // The icon of power-up kind 0..8 at (x, y).
    void drawPowerUpIcon(lcdui::Graphics& g, int32_t kind, int32_t x, int32_t y);
    // World 2's markers over a free big bubble or the first level object;
    // halfWidth <= 0 takes the base marker's width.
    void drawBubbleMarker(lcdui::Graphics& g, const world::Entity& entity, bool highlight, int32_t halfWidth);
    // text in the main font centred on the view, revealed a character at a
    // time over period - 1000 ms of each period.
    void drawRevealText(lcdui::Graphics& g, int32_t y, std::optional<std::u16string_view> text, int32_t elapsed,
                        int32_t period);
    // A framed panel: the interior x, y, w, h and the frame around it.
    void drawHudPanel(lcdui::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h);
    // Lines of the accent font in a full-width panel from line y; the
    // height of the text block.
    int32_t drawTextPanel(lcdui::Graphics& g, std::span<const lang::String16> lines, int32_t y);
    // Lines of font centred on x, one font line apart from y.
    void drawTextLines(lcdui::Graphics& g, std::span<const lang::String16> lines, const kit::BitmapFont& font,
                       int32_t x, int32_t y) const;
    // The width of the HUD frame's top edge; 0 without the frame.
    int32_t hudIconWidth() override;

    static constexpr int32_t HUD_PANEL_COLOUR = 0xEFEF63;

    // ---- GameViewBackdrop.cpp: the menu backdrops and the loading screen ---------------------
    static constexpr int32_t BACKDROP_ITEMS = 400;
    static constexpr int32_t BACKDROP_FIELDS = 7;
    // The fields of a backdrop item.
    enum BackdropField : int32_t {
        ITEM_U,  // ground plane, pixels about the island's centre
        ITEM_HEIGHT,  // always 0
        ITEM_W,
        ITEM_SCREEN_X,  // written by the projection
        ITEM_SCREEN_Y,
        ITEM_DEPTH,
        ITEM_KIND,  // 0 grass dot, 31 shore dot, 1..8 a sprite of backdropSprites
    };
    static constexpr int32_t GRASS_DOT = 0, SHORE_DOT = 31, WATER_CELL = 15;
    // Kinds 1..8; kind 7 sits at the water's edge and is drawn first.
    static constexpr std::array<int32_t, 8> backdropSpriteIds = {0x270009, 0x27000B, 0x27000D, 0x27000F,
                                                                 0x270011, 0x270013, 0x270015, 0x27001B};
    static constexpr int32_t SKY_COLOUR = 0x5DE0FB;
    static constexpr int32_t BAND_TOP_COLOUR = 0x6EE3FC, BAND_BOTTOM_COLOUR = 0xB9F0FD;
    static constexpr int32_t SEA_COLOUR = 0x09B2F4, HORIZON_COLOUR = 0x45D3F9;

    // The island's items from the map (fresh dot offsets from the world's
    // generator), its sprites, the palette and a first projection.
    void initMenuBackdrop();
    // One pass over the items in drawing order: the dots of `layer` (0:
    // every odd item of kinds 0 and 31) in the colour scaled by depth, or
    // the sprites of kind `layer`.
    void drawBackdropLayer(lcdui::Graphics& g, int32_t red, int32_t green, int32_t blue, int32_t sizeScale,
                           int32_t brightScale, int32_t maxDepth, int32_t layer);
    void drawMenuBackdrop(lcdui::Graphics& g) override;
    void drawSkyBackdrop(lcdui::Graphics& g);
    void drawPanelBorder(lcdui::Graphics& g, bool bottom);
    // percent 0..100, or 150 for the backdrop (and the tip) without the bar.
    void drawLoadingProgress(lcdui::Graphics& g, int32_t percent, int32_t screen) override;

    // Items [0, backdropCount) of BACKDROP_FIELDS ints; empty until built.
    std::vector<std::array<int32_t, BACKDROP_FIELDS>> backdropParticles;
    int32_t backdropCount = 0;
    // Item indexes, farthest first.
    std::vector<int32_t> backdropOrder;
    std::array<Sprite, 8> backdropSprites;
    // The projection's height and distance terms.
    int32_t backdropCameraY = -80, backdropCameraZ = -600;
    // ms since the island was built: the ring's wobble and the overlay's
    // opening iris.
    int32_t backdropTime = 0;
    bool backdropReady = false;

    // ---- GameViewFrontEnd.cpp: the backdrop's projection, the front-end screens' update -------
    // Turns, projects and sorts the island's items (stable, farthest first).
    void updateAmbientParticles() override;
    void updateResultEffects(int32_t dt) override;
    // One frame of the ring's turn toward target (512ths): the shorter way
    // round at 12000/65536 a ms, never past its goal, then within a turn.
    void turnRing(int32_t target, int32_t dt);

    // The ring's turn (16.16, 512ths) moving toward the current world's
    // target turn.
    int32_t ringTurn = 0;
    int32_t ringTarget = 0;

    // ---- GameViewOverlay.cpp: gradient panels, the selection overlay, the in-play menu panel -----
    // One of the current world's six background layers; frontEnd sets the
    // front-end placements (no bobbing, a ground sprite on the bottom edge).
    void drawGradientPanel(lcdui::Graphics& g, int32_t layer, bool frontEnd);
    // Layers 0 to 5.
    void drawGradientPanelRows(lcdui::Graphics& g, bool frontEnd) override;
    // The in-play menu's growing box with its two turning dot circles, while
    // the menu state is above 1.
    void paintMenuPanel(lcdui::Graphics& g);
    void paintOverlay(lcdui::Graphics& g) override;

    int32_t overlayBaseWidth();
    int32_t overlayTotalWidth();
    int32_t hudIconHeight();
    int32_t overlayTitleHeight();
    int32_t overlayTitleWidth();
    int32_t overlaySlideTime() const;
    int32_t overlaySlideOffset();
    int32_t levelStripScroll();
    int32_t levelStripLeft();
    int32_t worldTextHeight();
    // x of cell i of the level strip before its reference x.
    int32_t levelStripCellX(int32_t i);

    // The overlay's layout, shared by its painter and the world-select
    // screen's pointer regions (the seam's Box: x, y, w, h in screen pixels).
    struct OverlayLayout {
        // The title row's centre line and the arrows' hotspots on it.
        int32_t titleY = 0;
        int32_t leftArrowX = 0, rightArrowX = 0;
        // The arrows' boxes at rest and the title panel's interior.
        Box leftArrow, rightArrow, titlePanel;
        // The world's text block (panel state 0), where it is drawn now.
        Box textBlock;
        // The strip (panel states 1 and 2): its clip band, the first cell's
        // hotspot x and the step between cells.
        Box stripBand;
        int32_t firstCellX = 0, cellStep = 0;
        int32_t cellCount = 0;
    };
    OverlayLayout overlayLayout();
    // The box of cell i of the strip.
    Box levelCellBox(const OverlayLayout& layout, int32_t i);
    // The worldTexts rows of world w: its name line and its text block.
    static int32_t worldNameRow(int32_t w) { return w; }
    static int32_t worldTextRow(int32_t w) { return WORLDS + w; }

    static constexpr int32_t IRIS_COLOUR = 0x332D19;

    // ---- GameViewScene.cpp: the scene painter ----------------------------------------------------
    // One frame of the play field; nothing while no level runs.
    void paintScene(lcdui::Graphics& g) override;
    // The banner's top line: it rises two main-font lines as it runs out.
    int32_t bannerY() const;
    // Line `line` (held to 0..viewHeight) of palette row paletteRow with
    // panelBrightness added, each channel held to 0..255.
    int32_t panelColourAt(int32_t line) const;

    // The row of panelColours that panelColourAt reads.
    int32_t paletteRow = 0;

    // ---- GameViewDecorations.cpp: the level decorations and the heads-up elements --------------
    // The level's objects by level mode, between the background and the
    // bubbles (steps 3 and 15 of the scene).
    void paintLevelDecorations(lcdui::Graphics& g);
    void paintHeadsUp(lcdui::Graphics& g);

    // ---- GameViewScreens.cpp: what the world's lists and the story screens take from the view ----------
    // The overlay's pointer regions (from overlayLayout) and the strip's tiles.
    SelectRegions selectRegions() override;
    Box levelTile(int32_t i) override;
    bool menuBackdropReady() const override;
    Sprite ratingPicture(int32_t rating) override;
    Sprite listPicture() override;
    Sprite featureIcon(int32_t feature) override;
    Sprite featureBadge() override;
    bool playImagesLoaded() const override;
    std::shared_ptr<lcdui::Image> fadeStrip(int32_t k) override;
    void paintLauncherAt(lcdui::Graphics& g, int32_t x, int32_t y, bool preview, int32_t launcherClock) override;
    void drawBubble(lcdui::Graphics& g, int32_t colour, int32_t x, int32_t y) override;
    Sprite titlePicture(int32_t i) override;
    Sprite loadSprite(const std::vector<int32_t>& ids) override { return spriteFromIds(ids); }
    void drawTimedSprite(lcdui::Graphics& g, const Sprite& sprite, int32_t animation, bool loop, int32_t ms, int32_t x,
                         int32_t y) override;

private:
    // The scene's steps.
    void paintBubble(lcdui::Graphics& g, const world::Entity& e, int32_t sx, int32_t sy, int32_t levelMode);
    void paintRectangleWalls(const world::Entity& e, lcdui::Graphics& g, int32_t sx, int32_t sy);
    void paintLinkChains(lcdui::Graphics& g);
    void paintLinkSparks(lcdui::Graphics& g);
    void paintBeams(lcdui::Graphics& g);
    // A triangle in one-pixel rows of the current colour.
    void fillTriangleRows(lcdui::Graphics& g, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2) const;
    // The decorations by level mode.
    void paintGoalHole(lcdui::Graphics& g, int32_t t);
    void paintRail(lcdui::Graphics& g, int32_t t);
    void paintChain(lcdui::Graphics& g, int32_t t);
    void paintRisingShapes(lcdui::Graphics& g, int32_t t);
    void paintMachine(lcdui::Graphics& g, int32_t t);
    void paintLevelStrip(lcdui::Graphics& g, const OverlayLayout& layout);
    // An open or completed cell i of n with its marks, rating and numbers.
    void paintLevelCell(lcdui::Graphics& g, int32_t x, int32_t cy, int32_t i, int32_t n);
    void drawWallTile(lcdui::Graphics& g, const Sprite& sprite, int32_t animation, int32_t x, int32_t y) const;
    void buildDotShapes(const Sprite& source);
    void paintScoreNumber(lcdui::Graphics& g, int32_t value, int32_t t, int32_t x, int32_t y) const;
    // The follow rule: q moves toward t at cameraSpeed for dt ms (16.16).
    void follow(int32_t& qx, int32_t& qy, int32_t tx, int32_t ty, int32_t dt) const;
    void updatePowerUpSparkles(int32_t dt);
    void advanceDecorations(int32_t dt);
};

}  // namespace view
