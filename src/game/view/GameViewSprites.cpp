#include <algorithm>
#include <exception>
#include <string>

#include "game/kit/KitErrors.h"
#include "game/view/GameView.h"
#include "lang/Console.h"

namespace view {

namespace {

GameView::ImageLoader& imageLoader() {
    static GameView::ImageLoader loader;
    return loader;
}

std::vector<int32_t>& loggedIds() {
    static std::vector<int32_t> ids;
    return ids;
}

// A value of a decoded record, 0 outside it.
int32_t valueAt(const std::vector<int16_t>& a, int64_t i) {
    return i >= 0 && i < int64_t(a.size()) ? a[size_t(i)] : 0;
}

}  // namespace

void GameView::setImageLoaderForTests(ImageLoader loader) { imageLoader() = std::move(loader); }

const std::vector<int32_t>& GameView::defaultedIds() { return loggedIds(); }

void GameView::resetLoggedIdsForTests() { loggedIds().clear(); }

kit::Sprite GameView::loadRecord(int32_t id, bool prepareNow) {
    // Guarded: a missing or unreadable image (the kit raises) is drawn as
    // the kit's default sprite, so that every loading stage still
    // completes; each id is reported once.
    kit::Sprite record;
    std::string why;
    try {
        record = imageLoader() ? imageLoader()(id) : kit::ImageFactory::loadImage(id, prepareNow);
        if (!record) why = "no record";
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (record) return record;
    std::vector<int32_t>& logged = loggedIds();
    if (std::find(logged.begin(), logged.end(), id) == logged.end()) {
        logged.push_back(id);
        lang::writeStderrLine("Image " + kit::resourceName(id) + " not loaded (" + why +
                              "): the default sprite stands in");
    }
    return kit::ImageFactory::defaultSprite;
}

Sprite GameView::imageById(int32_t id) {
    return std::make_shared<kit::AnimationPlayer>(kit::AnimationSet{loadRecord(id)}, true);
}

Sprite GameView::spriteFromIds(std::span<const int32_t> ids) {
    if (ids.empty()) return nullptr;
    kit::AnimationSet set;
    set.reserve(ids.size());
    for (int32_t id : ids) set.push_back(loadRecord(id));
    return std::make_shared<kit::AnimationPlayer>(std::move(set), true);
}

Sprite GameView::releaseSprite(const Sprite& sprite) {
    if (sprite && sprite->set) sprite->release();
    return nullptr;
}

int32_t GameView::framePartValue(const Sprite& sprite, int32_t part, int32_t which) {
    // Guarded: the level loader passes a part number from level data, so a
    // part past the frame's count, or a value other than 0..4, reads 0, as
    // does an absent or released sprite.
    if (!sprite || !sprite->set || !sprite->current || which < 0 || which > 4) return 0;
    const std::vector<int16_t>& a = *sprite->current;
    const int64_t start = sprite->frameStart;
    const int32_t count = valueAt(a, start);
    if (which == 4) return count;
    if (part < 0 || part >= count) return 0;
    return valueAt(a, start + 5 * int64_t(part) + 2 + which);
}

int32_t GameView::spriteFrameValue(int32_t index, int32_t part, int32_t which) {
    // Guarded: the index comes from level data; only the two shapes exist.
    if (index < 0 || index > 1) return 0;
    return framePartValue(shapeSprites[size_t(index)], part, which);
}

void GameView::loadMenuImages(int32_t step) {
    switch (step) {
        case 10:
            for (size_t i = 0; i < menuIcons.size(); ++i) menuIcons[i] = imageById(menuIconIds[i]);
            menuBadge = imageById(MENU_BADGE_ID);
            break;
        case 30:
            overlaySprite = spriteFromIds(overlayIds);
            break;
        case 50:
            levelNumberSprite = spriteFromIds(levelNumberIds);
            break;
        case 70:
            ambientSprite = spriteFromIds(ambientIds);
            break;
        default:
            break;
    }
}

}  // namespace view
