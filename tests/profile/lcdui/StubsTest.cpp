/*
 * Pins down the neutral answers of the form, text, sprite, tile and connection classes: zero,
 * false, null or no value, whatever was passed in before. A canvas is the exception and reports
 * the host's size. A second test fixes the numeric values of public constants.
 */
#include <gtest/gtest.h>

#include "host/Emulator.h"
#include "profile/io/Connector.h"
#include "profile/lcdui/Canvas.h"
#include "profile/lcdui/GameLayers.h"
#include "profile/lcdui/Stubs.h"

using lang::String16;

namespace {

class SizedCanvas : public lcdui::Canvas {
public:
    void paint(lcdui::Graphics&) override {}
};

}  // namespace

TEST(ProfileStubs, EveryOperationAnswersNothing) {
    lcdui::Form form(u"title");
    EXPECT_EQ(form.getWidth(), 0);
    EXPECT_EQ(form.getHeight(), 0);
    // The returned index is 0 and nothing is kept: get(0) and size() below still report an empty
    // form.
    EXPECT_EQ(form.append(u"x"), 0);
    EXPECT_EQ(form.get(0), nullptr);
    EXPECT_EQ(form.size(), 0);
    {
        // The inner scope ends the canvas's life before the other checks run.
        SizedCanvas canvas;  // a canvas reports the host canvas size
        EXPECT_EQ(canvas.getWidth(), host::Emulator::canvasWidth.load());
        EXPECT_EQ(canvas.getHeight(), host::Emulator::canvasHeight.load());
        // Cleared while the canvas still exists, so this static pointer cannot be left referring
        // to the destroyed local.
        host::Emulator::canvas = nullptr;
    }

    lcdui::TextField field(u"label", u"text", 10, lcdui::TextField::ANY);
    // No value at all, which differs from an empty string.
    EXPECT_FALSE(field.getString().has_value());  // never the constructor's text
    EXPECT_EQ(field.size(), 0);
    EXPECT_EQ(field.setMaxSize(20), 0);
    EXPECT_EQ(field.getMaxSize(), 0);
    lcdui::Ticker ticker(u"news");
    EXPECT_FALSE(ticker.getString().has_value());
    EXPECT_FALSE(field.getLabel().has_value());

    lcdui::Sprite sprite(nullptr, 8, 8);
    lcdui::Sprite other(sprite);
    EXPECT_FALSE(sprite.collidesWith(other, true));
    EXPECT_FALSE(sprite.collidesWith(nullptr, 0, 0, false));
    EXPECT_FALSE(sprite.isVisible());
    // The setter has no visible effect, as the repeated check shows.
    sprite.setVisible(true);
    EXPECT_FALSE(sprite.isVisible());
    lcdui::TiledLayer tiles(4, 4, nullptr, 8, 8);
    EXPECT_EQ(tiles.getColumns(), 0);
    EXPECT_EQ(tiles.createAnimatedTile(1), 0);

    // The three calls differ in scheme and in how many arguments they pass, and each returns null.
    EXPECT_EQ(io::Connector::open("http://example.com/"), nullptr);
    EXPECT_EQ(io::Connector::open("socket://x:1", io::Connector::READ_WRITE, true), nullptr);
    EXPECT_EQ(io::Connector::openInputStream("file:///etc/passwd"), nullptr);
}

TEST(ProfileStubs, Constants) {
    // The transforms cover 0 to 7 without gaps. LAYOUT_VCENTER is 16 + 32, so it sets two bits,
    // while PASSWORD is the single bit 1 << 16.
    const std::vector<std::pair<int, int>> values = {
        {lcdui::Sprite::TRANS_NONE, 0},        {lcdui::Sprite::TRANS_MIRROR_ROT180, 1},
        {lcdui::Sprite::TRANS_MIRROR, 2},      {lcdui::Sprite::TRANS_ROT180, 3},
        {lcdui::Sprite::TRANS_MIRROR_ROT270, 4}, {lcdui::Sprite::TRANS_ROT90, 5},
        {lcdui::Sprite::TRANS_ROT270, 6},      {lcdui::Sprite::TRANS_MIRROR_ROT90, 7},
        {lcdui::Item::LAYOUT_VCENTER, 48},     {lcdui::Item::LAYOUT_2, 16384},
        {lcdui::TextField::PASSWORD, 65536},   {lcdui::TextField::INITIAL_CAPS_SENTENCE, 2097152},
        {io::Connector::READ_WRITE, 3},        {io::HttpConnection::HTTP_NOT_FOUND, 404},
    };
    for (auto [got, want] : values) EXPECT_EQ(got, want);
}
