#include <algorithm>

#include "game/frontend/MenuList.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/view/GameView.h"
#include "game/world/GameWorld.h"
#include "profile/lcdui/Image.h"

namespace view {

using world::GameWorld;

namespace {

bool worldInRange(int32_t w) { return w >= 0 && w < GameView::WORLDS; }

template <size_t N>
void loadEach(std::array<Sprite, N>& into, const std::array<int32_t, N>& ids) {
    for (size_t i = 0; i < N; ++i) into[i] = GameView::imageById(ids[i]);
}

template <size_t N>
void releaseEach(std::array<Sprite, N>& sprites) {
    for (Sprite& s : sprites) s = GameView::releaseSprite(s);
}

// Empties the fields of the four worlds' special sets and their finale.
void releaseSpecialSets(GameView& v) {
    releaseEach(v.mode8Sprites);
    releaseEach(v.mode10Sprites);
    v.mode10LinkSprite = GameView::releaseSprite(v.mode10LinkSprite);
    releaseEach(v.mode12Sprites);
    for (Sprite* m : {&v.markerBase, &v.markerEven, &v.markerOdd, &v.markerHighlightA, &v.markerHighlightB,
                      &v.finaleSprite})
        *m = GameView::releaseSprite(*m);
}

// A big-endian 16-bit value at i of the table; none when it lies outside.
std::optional<int32_t> readU16(const lang::Bytes& b, int64_t i) {
    if (i < 0 || i + 1 >= int64_t(b.size())) return std::nullopt;
    return int32_t(b[size_t(i)]) << 8 | b[size_t(i) + 1];
}

}  // namespace

void GameView::loadGameImages(int32_t step) {
    const int32_t w = GameWorld::currentWorld;
    switch (step) {
        case 0:
            loadWorldLayout();
            loadEach(colourSevenSprites, colourSevenIds);
            stageZeroSet = spriteFromIds(stageZeroSetIds);
            break;
        case 10:
            applyWorldPalette();
            if (worldInRange(w)) loadEach(worldSprites, worldSpriteIds[size_t(w)]);
            break;
        case 20:
            stunnedOverlay = spriteFromIds(stunnedOverlayIds);
            if (worldInRange(w)) loadEach(shapeSprites, worldShapeIds[size_t(w)]);
            shotSprite = spriteFromIds(shotSpriteIds);
            break;
        case 30: {
            loadWorldImages();
            buildDotShapes(imageById(DOT_SHAPES_ID));
            break;
        }
        case 40:
            // Only the current world's special set exists; the others'
            // fields are emptied, so a painter never finds a stale machine.
            releaseSpecialSets(*this);
            if (w == 3) {
                loadEach(mode12Sprites, mode12SpriteIds);
                finaleSprite = spriteFromIds(mode12FinaleIds);
            } else if (w == 2) {
                // The world-2 markers are not tied to ids by name: the two
                // tracker sprites are the highlights, then even, odd and the
                // base (whose width is the marker half-width).
                markerHighlightA = imageById(mode9TrackerIds[0]);
                markerHighlightB = imageById(mode9TrackerIds[1]);
                markerEven = imageById(mode9SpriteIds[0]);
                markerOdd = imageById(mode9SpriteIds[1]);
                markerBase = imageById(mode9SpriteIds[2]);
                finaleSprite = spriteFromIds(mode9FinaleIds);
            } else if (w == 1) {
                loadEach(mode10Sprites, mode10SpriteIds);
                mode10LinkSprite = imageById(MODE10_LINK_ID);
                finaleSprite = spriteFromIds(mode10FinaleIds);
            } else if (w == 0) {
                loadEach(mode8Sprites, mode8SpriteIds);
                finaleSprite = spriteFromIds(mode8FinaleIds);
            }
            launcherSprite = spriteFromIds(launcherIds);
            failCueSprite = imageById(FAIL_CUE_ID);
            break;
        case 50: {
            bombOverlay = imageById(BOMB_OVERLAY_ID);
            guideDotSprite = imageById(GUIDE_DOT_ID);
            dangerDotSprite = imageById(DANGER_DOT_ID);
            flightOverlay = imageById(FLIGHT_OVERLAY_ID);
            loadEach(pointerHints, pointerHintIds);
            aimDotSprite = spriteFromIds(aimDotIds);
            const size_t walls = w >= 0 && w <= 2 ? size_t(w) : 3;
            wallRowSprite = spriteFromIds(wallRowIds[walls]);
            wallColumnSprite = spriteFromIds(wallColumnIds[walls]);
            break;
        }
        case 60:
            sparkSprite = spriteFromIds(sparkIds);
            loadEach(colourIcons, colourIconIds);
            break;
        case 70:
            effectSprite = spriteFromIds(effectIds);
            ambientSprite = spriteFromIds(ambientIds);
            shardSprite = spriteFromIds(shardIds);
            break;
        case 80:
            loadEach(specialBubbleSprites, specialBubbleIds);
            linkSprite = imageById(LINK_SPRITE_ID);
            carrierSprite = imageById(CARRIER_ID);
            loadEach(bubbleSprites, bubbleIds);
            break;
        case 90:
            for (size_t i = 0; i < orbSprites.size(); ++i)
                orbSprites[i] = orbSpriteIds[i] == -1 ? nullptr : imageById(orbSpriteIds[i]);
            beamSprite = imageById(BEAM_ID);
            bannerSprite = spriteFromIds(bannerIds);
            loadMenuImages(10);
            gameImagesLoaded = true;
            break;
        default:
            break;
    }
}

void GameView::loadWorldLayout() {
    const int32_t w = GameWorld::currentWorld;
    if (!worldInRange(w)) return;
    // Guarded: a missing table reads as an empty one, every position
    // (0, 0).
    try {
        worldLayout = kit::ToolkitCanvas::getResource(worldLayoutIds[size_t(w)]);
    } catch (const std::exception&) {
        worldLayout = nullptr;
    }
}

std::pair<int32_t, int32_t> GameView::layoutPosition(int32_t position) const {
    // Guarded: the table comes from a file, so an entry or an offset
    // outside it gives (0, 0) instead of a read past its end.
    if (!worldLayout || position < 0) return {0, 0};
    const lang::Bytes& b = *worldLayout;
    const std::optional<int32_t> offset = readU16(b, 2 * int64_t(position));
    if (!offset) return {0, 0};
    const std::optional<int32_t> x = readU16(b, *offset + 1), y = readU16(b, *offset + 3);
    if (!x || !y) return {0, 0};
    return {int16_t(*x), int16_t(*y)};
}

void GameView::restartLauncherSprite() {
    if (launcherSprite && launcherSprite->set) launcherSprite->setAnimation(0, -1, false);
}

void GameView::loadWorldImages() {
    for (Sprite& s : worldImages) releaseSprite(s);
    worldImages.clear();
    const int32_t w = GameWorld::currentWorld;
    if (!worldInRange(w)) return;
    for (const SceneryEntry& e : worldSceneryTable[size_t(w)]) worldImages.push_back(imageById(e.imageId));
}

void GameView::buildDotShapes(const Sprite& source) {
    // Frame s of the dot-shape sprite is shape s; each of its parts is one
    // point, value 0 its x and value 1 its y. Frames the sprite lacks give
    // empty shapes.
    const int32_t frames = source && source->current ? (*source->current)[4] : 0;
    for (int32_t s = 0; s < int32_t(dotShapes.size()); ++s) {
        std::vector<int32_t>& points = dotShapes[size_t(s)];
        points.clear();
        if (s >= frames) continue;
        source->setFrame(s);
        const int32_t count = framePartValue(source, 0, 4);
        for (int32_t p = 0; p < count; ++p) {
            points.push_back(framePartValue(source, p, 0));
            points.push_back(framePartValue(source, p, 1));
        }
    }
}

void GameView::releaseGameImages() {
    // Also after a load cut short (memory ran out during a stage): what the
    // stages loaded so far is dropped just the same. Guarded: released
    // tables read as empty (no palette rows, no scenery, no layout entries)
    // and released sprites as absent, never as a dangling reference.
    releaseEach(worldSprites);
    releaseEach(shapeSprites);
    for (Sprite& s : worldImages) releaseSprite(s);
    worldImages.clear();
    worldLayout = nullptr;
    panelColours.clear();
    releaseSpecialSets(*this);
    gameImagesLoaded = false;
}

void GameView::buildViewImage() {
    // White strips, though the intro's and the world select's fades are
    // called fades to black: the store's white is kept.
    const int32_t w = viewWidth, h = (viewHeight + 8) / 8;
    lang::Bytes pixels(size_t(w) * size_t(h) * 4);
    for (size_t k = 0; k < fadeStrips.size(); ++k) {
        const uint8_t alpha = uint8_t((255 * k) >> 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
            pixels[i + 3] = alpha;
        }
        const lang::Bytes png =
            kit::ImageFactory::buildPng({}, pixels, w, h, kit::ImageFactory::FORMAT_RGBA, 0, 0, 65536);
        fadeStrips[k] = lcdui::Image::createImage(png, 0, int32_t(png.size()));
    }
}

void GameView::loadCommonImages() {
    // Only 0x450009 (the results list's picture) and 0x270007 (the flat
    // backdrop's tile) are the store's own ids; the others are chosen in
    // GameView.h.
    hudSprite = spriteFromIds(hudIds);
    borderSprite = spriteFromIds(borderIds);
    backdropStrip = imageById(BACKDROP_STRIP_ID);
    loadingBarSprite = spriteFromIds(loadingBarIds);
    titlePanelSprite = spriteFromIds(titlePanelIds);
    textBoxSprite = spriteFromIds(textBoxIds);
    resultsPicture = imageById(RESULTS_PICTURE_ID);
    loadEach(ratingSprites, ratingIds);
}

void GameView::pickLoadingTip() {
    int32_t i = GameWorld::nextRandom24() % 6;
    while (i == lastTip) i = GameWorld::nextRandom24() % 6;
    lastTip = i;
    loadingHintWidth = 533;
    // Guarded: a missing tip text gives no tip.
    const std::optional<lang::String16> text = kit::ToolkitCanvas::getString(0x33 + i);
    if (!text) {
        loadingHints.reset();
        return;
    }
    loadingHints = frontend::MenuList::wrapTextWithFont(text, GameWorld::mainFont, loadingHintWidth);
}

}  // namespace view
