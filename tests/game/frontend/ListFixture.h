// What the list tests share: the pixel font (9 pixels high, 6 a character),
// solid icons, sprites of coloured boxes built in code, soft-key commands in
// the toolkit's table, and a recording view behind the world's view seam.
// Class-level state of the list, the toolkit's soft keys and packs and the
// world is reset before and after each test, and the packs are read from a
// folder of the test's own (empty unless the test writes content there).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../world/RecordingView.h"
#include "TestFont.h"
#include "TestSupport.h"
#include "game/frontend/MenuList.h"
#include "game/kit/AnimationPlayer.h"
#include "game/kit/BitmapFont.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "host/FileIO.h"
#include "profile/lcdui/Image.h"

namespace frontendtest {

using frontend::MenuList;
using kit::AnimationPlayer;
using kit::AnimationSet;
using kit::Sprite;

// One box w x h of one colour per frame, hotspot (hx, hy); frames of
// durationMs each.
inline Sprite boxSprite(int32_t w, int32_t h, std::vector<uint32_t> frameColours, int32_t hx = 0, int32_t hy = 0,
                        int32_t durationMs = 100) {
    const size_t n = frameColours.size();
    std::vector<int16_t> a = {int16_t(hx), int16_t(hy), int16_t(w), int16_t(h), int16_t(n)};
    a.resize(5 + 2 * n);
    for (size_t f = 0; f < n; ++f) {
        a[5 + 2 * f] = int16_t(a.size());
        a[6 + 2 * f] = int16_t(durationMs);
        const uint32_t rgb = frameColours[f];
        a.insert(a.end(), {0, 1, 2, int16_t(int8_t(rgb >> 16)), int16_t(rgb & 0xFFFF), 0, 0, int16_t(w), int16_t(h)});
    }
    return std::make_shared<const std::vector<int16_t>>(std::move(a));
}

// A player over one single-frame box animation per size, on animation 0.
inline MenuList::Player boxPlayer(const std::vector<std::pair<int32_t, int32_t>>& sizes, uint32_t colour = 0x808080,
                                  bool loop = true) {
    AnimationSet set;
    for (auto [w, h] : sizes) set.push_back(boxSprite(w, h, {colour}));
    return std::make_shared<AnimationPlayer>(std::move(set), loop);
}

inline MenuList::ImageRef solidImage(int32_t w, int32_t h, uint32_t rgb) {
    auto image = lcdui::Image::createImage(w, h);
    std::fill(image->writablePixels(), image->writablePixels() + w * h, 0xFF000000u | rgb);
    return image;
}

inline MenuList::Font pixelFont(uint32_t colour = 0x000000) {
    return std::make_shared<kit::BitmapFont>(testsupport::testFont(colour));
}

inline MenuList::Text text(const char16_t* s) { return lang::String16(s); }

inline void defineCommand(int32_t command, int32_t kind) {
    kit::ToolkitCanvas::commandTable.put(command, -1);
    kit::ToolkitCanvas::commandTable.put(command | kit::ToolkitCanvas::KIND_KEY, kind);
}

inline void resetListState() {
    MenuList::resetForTests();
    kit::ToolkitCanvas::clearResourceCaches();
    kit::ToolkitCanvas::resetCanvasForTests();
    kit::ToolkitCanvas::clearSoftKeys();
    kit::ImageFactory::resetForTests();
    world::GameWorld::resetForTests();
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetListState();
        host::setProgramFolderForTests(dir.path());
        world::GameWorld::view = &view;
        font = pixelFont();
        MenuList::setDefaultFonts(font, font, font);
    }
    void TearDown() override {
        resetListState();
        host::setProgramFolderForTests("");
    }

    // Rows of the pixel font: 9 high, 6 a character.
    static constexpr int32_t FONT_HEIGHT = 9;
    static constexpr int32_t ADVANCE = 6;

    testsupport::TempDir dir;
    worldtest::RecordingView view;
    MenuList::Font font;
};

}  // namespace frontendtest
