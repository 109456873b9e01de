/*
 * Draws the view's shapes, masks, walls and loaded sprites onto in-memory sheets and compares each
 * sheet with a stored picture. Most tests follow one path: load the images the drawing needs, make
 * a checkered background, draw at fixed places, then match. The contact sheet goes further and
 * lays out a world's scenery and its loaded sprite fields with names, so a changed picture can be
 * traced to a field. Positions and drawing order are part of the expected result, so moving or
 * reordering a call changes the golden.
 */
#include <gtest/gtest.h>

#include <string>

#include "GoldenImage.h"
#include "TestFont.h"
#include "ViewFixture.h"

namespace viewtest {
namespace {

using lcdui::Graphics;
using testsupport::matchesGolden;

std::string golden(const std::string& name) { return "tests/game/view/goldens/" + name + ".png"; }

// Adds the sheet helpers to the view fixture. The font is black and serves to label cells.
class ViewGoldens : public ViewFixture {
protected:
    const kit::BitmapFont font = testsupport::testFont(0x000000);

    // A background that shows what a fill leaves alone: grey and white
    // squares of 20 pixels.
    static std::shared_ptr<lcdui::Image> checker(int32_t w, int32_t h) {
        // A square's shade follows the parity of its column plus row: pixel (25, 5) is in square 1
        // + 0, odd and grey, while (25, 25) is in 1 + 1, even and near white. Every pixel is
        // opaque.
        auto image = canvas(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                image->writablePixels()[size_t(y * w + x)] = ((x / 20 + y / 20) % 2) ? 0xFFD0D0D0u : 0xFFF4F4F4u;
        return image;
    }
    // Pastes src into dst at (x, y).
    static void paste(lcdui::Image& dst, const lcdui::Image& src, int32_t x, int32_t y) {
        // Copies whole rows without blending or bounds checks, so src has to fit inside dst at the
        // given place.
        for (int32_t r = 0; r < src.getHeight(); ++r)
            std::copy_n(src.pixels() + size_t(r * src.getWidth()), src.getWidth(),
                        dst.writablePixels() + size_t((y + r) * dst.getWidth() + x));
    }
};

// Rings (full, holed, clipped), letterbox bars and three fade strips; a
// centred iris, a centred one of radius 800 (all of the view inside it)
// and one of radius 800 in the corner.
TEST_F(ViewGoldens, RingsIrisesLetterboxAndFades) {
    view->buildViewImage();
    // Four views of 800 by 600 fill this sheet exactly: the rings at the top left and one iris in
    // each other quarter.
    auto sheet = canvas(1600, 1200);

    auto a = checker(800, 600);
    auto g = graphicsOf(a);
    g->setColor(0xF3270C);
    // The last two arguments are radius and thickness. A thickness of 100 exceeds the radius of
    // 70, so no hole is left.
    view->fillRing(*g, 120, 150, 70, 100);
    g->setColor(0x15A9D1);
    view->fillRing(*g, 330, 150, 90, 24);
    g->setColor(0x907329);
    // Fits in the hole of the ring before it, whose inner radius is 90 - 24 = 66.
    view->fillRing(*g, 330, 150, 50, 4);
    g->setColor(0x22A3D9);
    view->fillRing(*g, 760, 60, 120, 40);  // cut by the top and right edges
    view->drawLetterbox(*g, 128);
    // Three fade overlays, each clipped to a band of its own.
    const std::pair<int32_t, int32_t> fades[] = {{900, 1000}, {500, 1000}, {0, 1000}};
    // The bands start at x 40, 290 and 540 and are 220 wide, which leaves gaps of 30. The clip
    // keeps each overlay in its band, so the three amounts do not add up on top of each other.
    for (int32_t i = 0; i < 3; ++i) {
        g->setClip(40 + 250 * i, 300, 220, 250);
        g->setColor(0x342AF4);
        g->fillRect(40 + 250 * i, 300, 220, 250);
        g->setColor(0xFFB061);
        g->fillRect(60 + 250 * i, 320, 60, 60);
        view->drawFadeOverlay(*g, fades[i].first, fades[i].second);
    }
    paste(*sheet, *a, 0, 0);

    // Each entry is centre x, centre y and a radius, which is passed for both radius arguments of
    // the mask.
    const std::array<std::array<int32_t, 3>, 3> irises = {{{400, 300, 260}, {400, 300, 800}, {0, 0, 800}}};
    for (size_t i = 0; i < irises.size(); ++i) {
        auto b = checker(800, 600);
        view->drawIrisMask(*graphicsOf(b), irises[i][0], irises[i][1], irises[i][2], irises[i][2], 0x332D19);
        // Iris 0 goes to (800, 0), iris 1 to (0, 600) and iris 2 to (800, 600), which keeps clear
        // of the rings at (0, 0).
        paste(*sheet, *b, i == 1 ? 0 : 800, i == 0 ? 0 : 600);
    }
    EXPECT_TRUE(matchesGolden(*sheet, golden("rings_irises_fades")));
}

// The 11 dot shapes at scales 128 and 256, plain and outlined.
TEST_F(ViewGoldens, DotShapes) {
    writeSample();
    // Only loading step 30 is run, so the dots must not come to depend on images of another step.
    view->loadGameImages(30);
    // Eleven columns of 90 and four rows of 100; each shape is drawn around the middle of its
    // cell, the first at (45, 50) and the last at (945, 350).
    auto image = checker(11 * 90, 4 * 100);
    auto g = graphicsOf(image);
    const std::pair<int32_t, bool> rows[] = {{128, false}, {128, true}, {256, false}, {256, true}};
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t s = 0; s < 11; ++s)
            view->drawLayerShape(*g, s, 45 + 90 * s, 50 + 100 * r, rows[r].first, rows[r].second);
    EXPECT_TRUE(matchesGolden(*image, golden("dot_shapes")));
}

// World 1's walls: a capped row and column, and an uncapped frame.
TEST_F(ViewGoldens, WallsOfOneWorld) {
    writeSample();
    // Has to be set before the load, which takes the current world from this static.
    GameWorld::currentWorld = 1;
    view->loadGameImages(50);
    auto image = checker(480, 360);
    auto g = graphicsOf(image);
    view->drawWallRow(*g, 40, 30, 6, true);
    view->drawWallColumn(*g, 40, 90, 7, true);
    // The two rows are 224 apart, 7 times 32, and the two columns 256 apart, 8 times 32. With
    // pieces of 32 pixels, rows of nine and columns of eight meet in shared corners and close the
    // frame.
    view->drawWallRow(*g, 150, 100, 9, false);
    view->drawWallRow(*g, 150, 324, 9, false);
    view->drawWallColumn(*g, 150, 100, 8, false);
    view->drawWallColumn(*g, 406, 100, 8, false);
    EXPECT_TRUE(matchesGolden(*image, golden("walls_world1")));
}

// The image store of one world: the scenery at its layout positions over
// the sky row, then every sprite field (each animation of it) at frame 0
// in a cell of its own, named.
class ContactSheet : public ViewGoldens {
protected:
    static constexpr int32_t CELL = 100, COLUMNS = 8;

    // Loads the images, gathers the sprite fields, turns them into cells, then paints the scenery
    // on top and the cells below it. The sample must already be written.
    std::shared_ptr<lcdui::Image> sheetOf(int32_t world) {
        enterWorld(world);
        view->loadCommonImages();
        for (int32_t step : {10, 30, 50, 70}) view->loadMenuImages(step);
        EXPECT_TRUE(GameView::defaultedIds().empty());

        // The order of this list fixes the place of each cell. A field inserted in the middle
        // shifts the cells after it and so changes the goldens of both worlds.
        std::vector<std::pair<std::string, Sprite>> fields;
        auto one = [&](const std::string& name, const Sprite& s) { fields.emplace_back(name, s); };
        auto many = [&](const std::string& name, const auto& sprites) {
            for (size_t i = 0; i < sprites.size(); ++i) one(name + std::to_string(i), sprites[i]);
        };
        // The dot in some prefixes keeps the index apart from a number in the name: colour7.0, not
        // colour70.
        many("colour7.", view->colourSevenSprites);
        one("stage0set", view->stageZeroSet);
        many("worldSprite", view->worldSprites);
        one("stunned", view->stunnedOverlay);
        many("shape", view->shapeSprites);
        one("shot", view->shotSprite);
        many("mode8.", view->mode8Sprites);
        many("mode10.", view->mode10Sprites);
        one("mode10link", view->mode10LinkSprite);
        many("mode12.", view->mode12Sprites);
        one("markerBase", view->markerBase);
        one("markerEven", view->markerEven);
        one("markerOdd", view->markerOdd);
        one("markerHiA", view->markerHighlightA);
        one("markerHiB", view->markerHighlightB);
        one("finale", view->finaleSprite);
        one("launcher", view->launcherSprite);
        one("failCue", view->failCueSprite);
        one("bomb", view->bombOverlay);
        one("guideDot", view->guideDotSprite);
        one("dangerDot", view->dangerDotSprite);
        one("inFlight", view->flightOverlay);
        many("hint", view->pointerHints);
        one("aimDot", view->aimDotSprite);
        one("wallRow", view->wallRowSprite);
        one("wallColumn", view->wallColumnSprite);
        one("spark", view->sparkSprite);
        many("colourIcon", view->colourIcons);
        one("effect", view->effectSprite);
        one("ambient", view->ambientSprite);
        one("shard", view->shardSprite);
        many("special", view->specialBubbleSprites);
        one("link", view->linkSprite);
        one("carrier", view->carrierSprite);
        many("bubble", view->bubbleSprites);
        many("orb", view->orbSprites);
        one("beam", view->beamSprite);
        one("banner", view->bannerSprite);
        many("menuIcon", view->menuIcons);
        one("menuBadge", view->menuBadge);
        one("overlay", view->overlaySprite);
        one("levelNumber", view->levelNumberSprite);
        one("hud", view->hudSprite);
        one("border", view->borderSprite);
        one("strip", view->backdropStrip);
        one("loadingBar", view->loadingBarSprite);
        one("titlePanel", view->titlePanelSprite);
        one("textBox", view->textBoxSprite);
        one("results", view->resultsPicture);
        many("rating", view->ratingSprites);

        // One cell per animation of each loaded field.
        struct Cell {
            std::string name;
            Sprite sprite;
            int32_t animation;
        };
        std::vector<Cell> cells;
        for (const auto& [name, s] : fields) {
            // A field this world did not load gets no cell, so the number of cells and the height
            // of the sheet can differ between worlds.
            if (!s) continue;
            const size_t n = s->set->size();
            // The animation number is added only when there is more than one: a sprite of 13
            // animations named overlay gives overlay.0 to overlay.12.
            for (size_t a = 0; a < n; ++a) cells.push_back({n > 1 ? name + "." + std::to_string(a) : name, s, int32_t(a)});
        }
        // Rounds up, so a part-filled last row still gets its space: 17 cells need (17 + 7) / 8 =
        // 3 rows.
        const int32_t rows = (int32_t(cells.size()) + COLUMNS - 1) / COLUMNS;
        auto sheet = checker(COLUMNS * CELL, 600 + rows * CELL);
        auto g = graphicsOf(sheet);

        // The scenery, back to front.
        g->setClip(0, 0, 800, 600);
        // The palette gives one colour per screen row, so the sky is painted as 600 lines one
        // pixel high.
        for (int32_t y = 0; y < 600; ++y) {
            g->setColor(view->paletteColour(0, y));
            g->fillRect(0, y, 800, 1);
        }
        const auto& scenery = GameView::worldSceneryTable[size_t(world)];
        // One pass per layer from 0 to 5 puts higher layers in front; within a layer the table
        // order decides. An entry with a layer outside that range would not be drawn.
        for (int32_t layer = 0; layer < 6; ++layer)
            for (size_t i = 0; i < scenery.size(); ++i) {
                if (scenery[i].layer != layer) continue;
                const auto [x, y] = view->layoutPosition(scenery[i].position);
                // The scenery table and worldImages run in parallel: entry i of one places image i
                // of the other.
                view->worldImages[i]->drawFrame(*g, x, y);
            }

        for (size_t i = 0; i < cells.size(); ++i) {
            // Cell 10, for example, is column 2 of row 1, so its corner is at (200, 700), below
            // the 600 rows of scenery.
            const int32_t cx = int32_t(i % COLUMNS) * CELL, cy = 600 + int32_t(i / COLUMNS) * CELL;
            // The clip stops a large sprite from spilling into its neighbours, and being one pixel
            // short of the cell it leaves a thin line of background between them.
            g->setClip(cx, cy, CELL - 1, CELL - 1);
            g->setColor(0x5D8DB0);
            g->fillRect(cx, cy, CELL - 1, CELL - 1);
            // Cells of one field share the same sprite object, so the animation has to be chosen
            // right before each draw.
            cells[i].sprite->setAnimation(cells[i].animation, 1, false);
            // Raised by 6, half the 12 pixels at the bottom that go to the label. The label strip
            // is painted afterwards and covers any part of the sprite that reaches into it.
            cells[i].sprite->drawFrame(*g, cx + CELL / 2, cy + CELL / 2 - 6);
            g->setColor(0xFFFFFF);
            g->fillRect(cx, cy + CELL - 12, CELL - 1, 11);
            font.drawString(*g, lang::toUtf16(cells[i].name), cx + 2, cy + CELL - 11, Graphics::TOP | Graphics::LEFT);
        }
        return sheet;
    }
};

// The sample is written first, since sheetOf loads from the pack folder straight away.
TEST_F(ContactSheet, WorldZero) {
    writeSample();
    EXPECT_TRUE(matchesGolden(*sheetOf(0), golden("store_world0")));
}

// The same sheet for a second world, which covers the images that are chosen by world.
TEST_F(ContactSheet, WorldTwo) {
    writeSample();
    EXPECT_TRUE(matchesGolden(*sheetOf(2), golden("store_world2")));
}

}  // namespace
}  // namespace viewtest
