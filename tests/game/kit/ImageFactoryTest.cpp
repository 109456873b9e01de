/*
 * Tests how ImageFactory decodes packed sprite descriptions into flat int16 arrays and turns the
 * image parts they name into shared images. Tests usually put resources into a ContentSet, publish
 * it to a pack folder and then load by id, so publish() must come after the puts and before the
 * loads. The factory's palettes, part table, queue and variant cache are static, and the fixture
 * resets them before and after a test. A part is made either while its sprite loads or later from
 * the queue, and both ways fill the same frameImages table.
 */
#include <memory>

#include "PackFixture.h"
#include "content/ContentSet.h"
#include "content/Images.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/KitErrors.h"
#include "profile/lcdui/Image.h"

using content::imageReference;
using content::SpriteBuilder;
using kit::ImageFactory;
using lang::Bytes;

namespace {

constexpr int32_t PALETTES = 0x5D0037;
// Colours are given as 0xRRGGBB. Loading shifts them up and puts 0xFF in the low byte, so 0xFF0000
// becomes 0xFF0000FF.
const std::vector<uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

class ImageFactoryTest : public PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        ImageFactory::resetForTests();
        set.put(0x5D0040, content::palette(kColours));
        set.put(0x5D0041, content::palette({0x000000, 0xFFFFFF}));
        set.put(PALETTES, content::paletteList({0x5D0040, 0x5D0041}));
    }
    void TearDown() override {
        ImageFactory::resetForTests();
        PackFolderTest::TearDown();
    }
    // Writes the set and loads the palettes.
    void publish() {
        set.writeTo(dir.path());
        // Tests may publish several times under the same id, as decode() does with 0x10000.
        // Without clearing the caches, the second load could be answered with the first sprite.
        kit::ToolkitCanvas::clearResourceCaches();
        ImageFactory::loadPalettes();
    }
    std::vector<int16_t> decode(int32_t id, bool prepareNow = true) { return *ImageFactory::loadImage(id, prepareNow); }
    std::vector<int16_t> decode(const Bytes& sprite) {
        set.put(0x10000, sprite);
        publish();
        return decode(0x10000);
    }
    int32_t partIndex(int32_t spriteId) {
        auto a = ImageFactory::loadImage(spriteId, true);
        // A decoded sprite holds four box values, the frame count, then a start and a duration for
        // each frame. Bit 15 of a start marks a reused frame and is masked off here.
        const int32_t start = (*a)[5] & 0x7FFF;
        // A frame starts with its box count and five values for each box, followed by the
        // primitive count. The part index is the fourth value of the first primitive, hence + 1 +
        // 3. The sprite must therefore begin with an image part.
        return (*a)[size_t(start + 1 + 5 * (*a)[size_t(start)] + 1 + 3)];
    }
    static uint32_t pixel(const std::shared_ptr<lcdui::Image>& image, int x, int y) {
        return image->pixels()[size_t(y * image->getWidth() + x)];
    }

    content::ContentSet set;
};

// A one-frame sprite drawing one image part.
Bytes partSprite(const Bytes& reference) {
    return SpriteBuilder(0, 0, 4, 4).frame(10).imagePart(0, 0, reference).build();
}

}  // namespace

TEST_F(ImageFactoryTest, DefaultSpriteIsSharedForNoResource) {
    auto a = ImageFactory::loadImage(-1, true);
    EXPECT_EQ(a, ImageFactory::loadImage(-1, false));
    // An empty box, one frame starting at index 7 with the duration 32767, no boxes and no
    // primitives. The same shared array is returned whatever prepareNow says.
    EXPECT_EQ(*a, (std::vector<int16_t>{0, 0, 0, 0, 1, 7, 32767, 0, 0}));
}

TEST_F(ImageFactoryTest, TwentyByteExampleDecodesToSixteenValues) {
    // The first two bytes are the decoded length, 16 values. Byte 8 is 0xFF for a frame with
    // content of its own, byte 9 its duration of 100, byte 10 ends the box list, byte 11 is the
    // primitive type and the last byte ends the primitive list.
    const Bytes resource = {0x00, 0x10, 0x00, 0x01, 0x00, 0x00, 0x08, 0x08, 0xFF, 0x64,
                            0x00, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x00};
    // After the box come one frame, its start 7 and its duration 100; then no boxes and one
    // primitive of type 2. The colour takes two values, the sign-extended red byte (0xFF gives -1)
    // and the low 16 bits (0).
    EXPECT_EQ(decode(resource), (std::vector<int16_t>{0, 0, 8, 8, 1, 7, 100, 0, 1, 2, -1, 0, 0, 0, 8, 8}));
    // The builder writes the same bytes.
    EXPECT_EQ(SpriteBuilder(0, 0, 8, 8).frame(100).fillRect(0xFF0000, 0, 0, 8, 8).build(), resource);
}

TEST_F(ImageFactoryTest, FrameReuseMarksTheEarlierStart) {
    auto a = decode(SpriteBuilder(1, 2, 3, 4)
                        .frame(10)
                        .box(4, 1, 2, 3, 4)
                        .reuseFrame(0, 20)
                        .frame(30)
                        .line(0x010203, -1, -2, 3, 4)
                        .build());
    ASSERT_EQ(a[4], 3);
    // Three frames take 3 * 2 values behind the frame count at index 4, so the first content
    // starts at 5 + 6 = 11.
    EXPECT_EQ(a[5], 11);
    // The reused frame adds no content: it points at frame 0 with bit 15 set but keeps its own
    // duration of 20. Frame 2 therefore starts right behind frame 0, at 18.
    EXPECT_EQ(uint16_t(a[7]), 11 | 0x8000);
    EXPECT_EQ(a[6], 10);
    EXPECT_EQ(a[8], 20);
    EXPECT_EQ(a[10], 30);
    // Frame 0: one box of kind 4, no primitives; frame 2 follows directly.
    EXPECT_EQ(std::vector<int16_t>(a.begin() + 11, a.begin() + 18), (std::vector<int16_t>{1, 4, 1, 2, 3, 4, 0}));
    EXPECT_EQ(a[9], 18);
    EXPECT_EQ(std::vector<int16_t>(a.begin() + 18, a.end()),
              (std::vector<int16_t>{0, 1, 4, 1, 0x0203, -1, -2, 3, 4}));
}

TEST_F(ImageFactoryTest, SingleFrameFollowsTheHeader) {
    auto a = decode(SpriteBuilder(-3, 4, 200, 5).singleFrame().frame(0).fillEllipse(0x808080, 1, 2, 3, 4).build());
    // The frame is built with duration 0 but decodes to 32767, the same value as in the default
    // sprite.
    EXPECT_EQ(std::vector<int16_t>(a.begin(), a.begin() + 9), (std::vector<int16_t>{-3, 4, 200, 5, 1, 7, 32767, 0, 1}));
    // The red byte 0x80 is sign-extended to -128, while green and blue stay together in the second
    // value.
    EXPECT_EQ(std::vector<int16_t>(a.begin() + 9, a.end()),
              (std::vector<int16_t>{5, -128, int16_t(0x8080), 1, 2, 3, 4}));
}

TEST_F(ImageFactoryTest, WideCoordinatesAndDurations) {
    // These boxes, coordinates and durations do not fit into a byte, so both wide forms of the
    // encoding are needed.
    auto a = decode(SpriteBuilder(-300, 400, 1000, 2)
                        .wideCoordinates()
                        .wideDurations()
                        .frame(20000)
                        .box(0, -1000, 1000, 30000, 1)
                        .fillPolygon(0x0000FF, {{-500, 0}, {500, 0}, {0, 700}})
                        .drawRect(0xFFFFFF, -2, -3, 600, 700)
                        .build());
    EXPECT_EQ(std::vector<int16_t>(a.begin(), a.begin() + 7), (std::vector<int16_t>{-300, 400, 1000, 2, 1, 7, 20000}));
    // One box of kind 0, then two primitives. The polygon, type 6, has its point count 3 in front
    // of the x, y pairs, so its length varies; the rectangle, type 3, has just its four
    // coordinates.
    EXPECT_EQ(std::vector<int16_t>(a.begin() + 7, a.end()),
              (std::vector<int16_t>{1, 0, -1000, 1000, 30000, 1, 2, 6, 0, 0xFF, 3, -500, 0, 500, 0, 0, 700, 3, -1,
                                    int16_t(0xFFFF), -2, -3, 600, 700}));
}

TEST_F(ImageFactoryTest, PrimitiveListMayRunToTheEnd) {
    Bytes sprite = SpriteBuilder(0, 0, 8, 8).frame(5).fillRect(0x112233, 0, 0, 2, 2).openEnded().build();
    Bytes closed = SpriteBuilder(0, 0, 8, 8).frame(5).fillRect(0x112233, 0, 0, 2, 2).build();
    // The open-ended form lacks only the closing byte; the end of the resource closes the list in
    // its place.
    EXPECT_EQ(sprite.size() + 1, closed.size());
    EXPECT_EQ(decode(sprite), decode(closed));
}

TEST_F(ImageFactoryTest, PartsAreSharedByKey) {
    set.put(0x20000, content::rgbaSource(2, 1, {0xFF0000FFu, 0x00FF00FFu}));
    set.put(0x10001, partSprite(imageReference(1, 0, 0x20000, content::KIND_RGBA)));
    set.put(0x10002, partSprite(imageReference(1, 0, 0x20000, content::KIND_RGBA)));
    set.put(0x10003, partSprite(imageReference(1, 1, 0x20000, content::KIND_RGBA)));
    set.put(0x10004, partSprite(imageReference(2, 0, 0x20000, content::KIND_RGBA)));
    set.put(0x10005, partSprite(imageReference(1, 0, -1, content::KIND_PNG)));
    set.put(0x10006, partSprite(imageReference(3, 1, -1, content::KIND_PNG)));
    publish();
    const int32_t plain = partIndex(0x10001);
    EXPECT_EQ(partIndex(0x10002), plain);
    const int32_t mirrored = partIndex(0x10003);
    const int32_t doubled = partIndex(0x10004);
    EXPECT_NE(mirrored, plain);
    EXPECT_NE(doubled, plain);
    EXPECT_NE(doubled, mirrored);
    // Four sprites have been loaded, but the first two name the same source, kind, scale and
    // mirroring and share an entry.
    EXPECT_EQ(ImageFactory::frameSources.size(), 3u);

    auto image = ImageFactory::frameImages[size_t(plain)];
    ASSERT_TRUE(image);
    EXPECT_EQ(pixel(image, 0, 0), 0xFFFF0000u);
    // Mirrored, the second source pixel, green, comes first.
    EXPECT_EQ(pixel(ImageFactory::frameImages[size_t(mirrored)], 0, 0), 0xFF00FF00u);
    EXPECT_EQ(ImageFactory::frameImages[size_t(doubled)]->getWidth(), 4);

    // Source -1 matches any earlier -1 entry whatever its key, and has no image.
    const int32_t none = partIndex(0x10005);
    EXPECT_EQ(partIndex(0x10006), none);
    EXPECT_FALSE(ImageFactory::frameImages[size_t(none)]);
}

TEST_F(ImageFactoryTest, EveryPixelSourceKind) {
    const Bytes indices = {0, 1, 2, 3, 3, 2};
    set.put(0x20001, content::indexedSource(3, 2, indices, kColours));
    set.put(0x20002, content::rgbSource(2, 1, {0x102030, 0x405060}));
    set.put(0x20003, content::rgbaSource(1, 1, {0x11223344u}));
    set.put(0x20004, content::rgbaPng(3, 1, {0xFFFFFFFFu, 0x000000FFu, 0x00000000u}));
    publish();

    // The second argument is the palette index for an indexed source, and one of the KIND_ values
    // otherwise. Here 0 selects kColours.
    auto indexed = ImageFactory::buildImage(0x20001, 0, 0, 65536);
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->getWidth(), 3);
    EXPECT_EQ(indexed->getHeight(), 2);
    EXPECT_EQ(pixel(indexed, 0, 0) >> 24, 0u);  // index 0 is transparent
    EXPECT_EQ(pixel(indexed, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(indexed, 0, 1), 0xFF0000FFu);
    // Mirrored and scaled, the checksums are computed, not copied.
    auto turned = ImageFactory::buildImage(0x20001, 0, 3, 2 * 65536);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->getWidth(), 6);
    // Half a turn brings the last index, 2, to the front, and palette 0 has green there.
    EXPECT_EQ(pixel(turned, 0, 0), 0xFF00FF00u);
    // The same indices through the second palette.
    EXPECT_EQ(pixel(ImageFactory::buildImage(0x20001, 1, 0, 65536), 1, 0), 0xFFFFFFFFu);

    auto rgb = ImageFactory::buildImage(0x20002, content::KIND_RGB, 1, 65536);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(pixel(rgb, 0, 0), 0xFF405060u);
    auto rgba = ImageFactory::buildImage(0x20003, content::KIND_RGBA, 0, 65536);
    // The source stores R, G, B, A; the image holds ARGB, so 0x11223344 becomes 0x44112233.
    EXPECT_EQ(pixel(rgba, 0, 0), 0x44112233u);
    auto png = ImageFactory::buildImage(0x20004, content::KIND_PNG, 3, 4 * 65536);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->getWidth(), 3);  // a PNG is used at its own size
    // Mirror 3 and scale 4 had no effect on the PNG, and asking again with other values returns
    // the very same image.
    EXPECT_EQ(ImageFactory::buildImage(0x20004, content::KIND_PNG, 0, 65536), png);
    // A PNG reference without a source gives no image instead of an error. For indexed and RGBA
    // parts, a missing source is an error, as the malformed cases below show.
    EXPECT_EQ(ImageFactory::buildImage(-1, content::KIND_PNG, 0, 65536), nullptr);
}

TEST_F(ImageFactoryTest, QueueIsPreparedInSourceOrder) {
    for (int32_t source : {7, 3, 5, 3})
        set.put(0x20000 + source, content::rgbaSource(1, 1, {0xFFFFFFFFu}));
    set.put(0x10001, partSprite(imageReference(1, 0, 0x20007, content::KIND_RGBA)));
    set.put(0x10002, partSprite(imageReference(1, 0, 0x20003, content::KIND_RGBA)));
    set.put(0x10003, partSprite(imageReference(1, 0, 0x20005, content::KIND_RGBA)));
    set.put(0x10004, partSprite(imageReference(1, 1, 0x20003, content::KIND_RGBA)));
    publish();
    // With prepareNow false the parts get their table entries at once but are only queued, so
    // frameImages stays empty.
    for (int32_t id : {0x10001, 0x10002, 0x10003, 0x10004}) ImageFactory::loadImage(id, false);
    ASSERT_EQ(ImageFactory::pendingImageCount(), 4);
    for (const auto& image : ImageFactory::frameImages) EXPECT_FALSE(image);

    // A sprite that finds a queued part does not make it, even with prepareNow.
    EXPECT_EQ(partIndex(0x10001), 0);
    EXPECT_FALSE(ImageFactory::frameImages[0]);

    // Table indices 0..3 hold sources 7, 3, 5, 3 (the last mirrored): the
    // queue prepares 3, 3 (in queuing order), 5, 7.
    const std::vector<int32_t> order = {1, 3, 2, 0};
    for (size_t step = 0; step < order.size(); ++step) {
        ImageFactory::preparePendingImage();
        // One call makes one image. After step 1, for example, parts 1 and 3 must exist while 2
        // and 0 must not.
        for (size_t k = 0; k < order.size(); ++k)
            EXPECT_EQ(bool(ImageFactory::frameImages[size_t(order[k])]), k <= step) << "step " << step << " part " << k;
    }
    EXPECT_EQ(ImageFactory::pendingImageCount(), 0);
    ImageFactory::preparePendingImage();  // nothing left: no effect
    EXPECT_EQ(ImageFactory::pendingImageCount(), 0);
}

TEST_F(ImageFactoryTest, AFailingQueuedPartDoesNotStopTheQueue) {
    set.put(0x20005, content::rgbaSource(1, 1, {0xFFFFFFFFu}));
    set.put(0x10001, partSprite(imageReference(1, 0, 0x20004, content::KIND_RGBA)));  // an empty entry
    set.put(0x10002, partSprite(imageReference(1, 0, 0x20005, content::KIND_RGBA)));
    publish();
    ImageFactory::loadImage(0x10001, false);
    ImageFactory::loadImage(0x10002, false);
    // The lower source id is taken first, so the missing source fails before the good one is
    // reached.
    EXPECT_THROW(ImageFactory::preparePendingImage(), kit::ResourceFormatException);
    // The failure leaves the count at 2. The next call gets past the failed part, makes the other
    // one and brings the count to 0, so a broken part is not tried forever.
    EXPECT_EQ(ImageFactory::pendingImageCount(), 2);
    ImageFactory::preparePendingImage();
    EXPECT_EQ(ImageFactory::pendingImageCount(), 0);
    EXPECT_FALSE(ImageFactory::frameImages[0]);
    EXPECT_TRUE(ImageFactory::frameImages[1]);
}

TEST_F(ImageFactoryTest, VariantsAreCachedByIdAndScale) {
    set.put(0x20000, content::rgbSource(3, 2, std::vector<uint32_t>(6, 0x00FF00)));
    set.put(0x30000, imageReference(1, 1, 0x20000, content::KIND_RGB));
    set.put(0x30001, imageReference(2, 0, 0x20000, content::KIND_RGB));
    set.put(0x30002, imageReference(1, 0, -1, content::KIND_PNG));
    set.put(0x30003, imageReference(1, 0, 0x20001, content::KIND_PNG));
    set.put(0x20001, Bytes{1, 2, 3});
    publish();
    auto plain = ImageFactory::loadImageVariant(0x30000, 0, 65536);
    ASSERT_TRUE(plain);
    EXPECT_EQ(ImageFactory::loadImageVariant(0x30000, 0, 65536), plain);
    EXPECT_EQ(plain->getWidth(), 3);
    auto doubled = ImageFactory::loadImageVariant(0x30001, 0, 65536);
    EXPECT_EQ(doubled->getWidth(), 6);
    EXPECT_EQ(doubled->getHeight(), 4);
    // The caller's scale multiplies the one in the reference: 2 * 0.5 is 1.0, so the image has the
    // source's width of 3.
    auto half = ImageFactory::loadImageVariant(0x30001, 0, 32768);
    EXPECT_NE(half, doubled);
    EXPECT_EQ(half->getWidth(), 3);
    // 196608 is 0x30000: the key is made of the second argument, the scale and the reference id,
    // in decimal.
    EXPECT_TRUE(ImageFactory::variantCache.contains("0.65536.196608"));

    // Failed variants are not cached.
    EXPECT_EQ(ImageFactory::loadImageVariant(0x30002, 0, 65536), nullptr);
    EXPECT_THROW(ImageFactory::loadImageVariant(0x30003, 0, 65536), lang::IOException);
    // Only the plain, doubled and half variants are kept; neither the null result nor the failed
    // decode left an entry.
    EXPECT_EQ(ImageFactory::variantCache.size(), 3u);
    EXPECT_EQ(ImageFactory::loadImageVariant(-1, 0, 65536), nullptr);
}

TEST_F(ImageFactoryTest, MalformedDescriptionsAreFormatErrors) {
    set.put(0x20000, content::rgbaSource(1, 1, {0xFFFFFFFFu}));
    // An indexed source stores its width but no height, which has to follow from the number of
    // indices. With width 0 that is impossible.
    set.put(0x20001, Bytes{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});  // indexed, width 0
    set.put(0x20002, content::indexedSource(1, 1, {1}, kColours));
    Bytes example = {0x00, 0x10, 0x00, 0x01, 0x00, 0x00, 0x08, 0x08, 0xFF, 0x64,
                     0x00, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x00};
    // Changes one byte of the valid example: offset 1 is the low byte of the decoded length and
    // offset 11 the primitive type.
    auto with = [&](size_t at, uint8_t v) {
        Bytes b = example;
        b[at] = v;
        return b;
    };
    struct Case {
        const char* name;
        Bytes sprite;
    };
    // Byte 8 tells which frame's content frame 0 reuses. Only an earlier frame has a known start,
    // so neither a later frame nor the frame itself can be named.
    Bytes laterFrame = SpriteBuilder(0, 0, 1, 1).frame(1).frame(1).build();
    laterFrame[8] = 1;  // frame 0 names frame 1
    Bytes ownFrame = laterFrame;
    ownFrame[8] = 0;  // frame 0 names itself
    const Case cases[] = {
        {"empty", {}},
        {"cut header", Bytes(example.begin(), example.begin() + 6)},
        {"cut in a primitive", Bytes(example.begin(), example.begin() + 15)},
        {"no box list end", Bytes(example.begin(), example.begin() + 10)},
        {"decoded length too small", with(1, 0x0F)},
        {"decoded length zero", with(1, 0x00)},
        {"frame names a later frame", laterFrame},
        {"frame names itself", ownFrame},
        {"unknown primitive type", with(11, 0x07)},
        {"negative primitive type", with(11, 0xF0)},
        {"zero width source", partSprite(imageReference(1, 0, 0x20001, 0))},
        {"palette past the palettes", partSprite(imageReference(1, 0, 0x20002, 2))},
        {"indexed part without a source", partSprite(imageReference(1, 0, -1, 0))},
        {"RGBA part without a source", partSprite(imageReference(1, 0, -1, content::KIND_RGBA))},
        {"missing source", partSprite(imageReference(1, 0, 0x20009, content::KIND_RGBA))},
    };
    publish();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sprite goes straight into the resource cache under its id, so the set need not be
        // written again for each case.
        kit::ToolkitCanvas::resourceCache.put(0x10000, std::make_shared<const Bytes>(c.sprite));
        EXPECT_THROW(ImageFactory::loadImage(0x10000, true), lang::Exception);
    }
    // The same for a variant reference: a missing source, a source too large.
    set.put(0x20003, content::rgbaSource(4000, 1, std::vector<uint32_t>(4000, 0xFFFFFFFFu)));
    // The reference's scale of 16 and the caller's 16 multiply to 256, which would make the 4000
    // pixels 1024000 wide.
    set.put(0x30000, imageReference(16, 0, 0x20003, content::KIND_RGBA));
    publish();
    EXPECT_THROW(ImageFactory::loadImageVariant(0x30000, 0, 65536 * 16), kit::ResourceFormatException);
    EXPECT_TRUE(ImageFactory::variantCache.empty());
}

TEST_F(ImageFactoryTest, FrameTableStopsAtItsDrawableSize) {
    // The sources named here are never put into the set. That does no harm, because the parts are
    // only queued and no image is made.
    for (int32_t i = 0; i < 2049; ++i) set.put(0x10000 + i, partSprite(imageReference(1, 0, 0x200000 + i, content::KIND_RGBA)));
    publish();
    for (int32_t i = 0; i < 2048; ++i) ImageFactory::loadImage(0x10000 + i, false);
    EXPECT_EQ(ImageFactory::frameSources.size(), 2048u);
    EXPECT_THROW(ImageFactory::loadImage(0x10000 + 2048, false), kit::ResourceFormatException);
    // The refused part must not leave an entry behind, so the table still has 2048.
    EXPECT_EQ(ImageFactory::frameSources.size(), 2048u);
}

TEST_F(ImageFactoryTest, FrameStartsStayWithinFifteenBits) {
    // Frame 1 starts past index 32767, where it would read as a reused frame.
    SpriteBuilder big(0, 0, 1, 1);
    big.wideCoordinates().frame(1);
    // A rectangle decodes to 7 values: type, two for the colour and four coordinates. With frame 0
    // at index 9 and two counts, frame 1 would start at 9 + 2 + 4700 * 7 = 32911, which has bit 15
    // set.
    for (int i = 0; i < 4700; ++i) big.fillRect(0, 0, 0, 1, 1);
    big.frame(1).fillRect(0, 0, 0, 1, 1);
    Bytes bytes = big.build();
    set.put(0x10000, bytes);
    publish();
    EXPECT_THROW(ImageFactory::loadImage(0x10000, true), kit::ResourceFormatException);
}

TEST_F(ImageFactoryTest, PalettesFromTheList) {
    publish();
    ASSERT_EQ(ImageFactory::palettes.size(), 2u);
    EXPECT_EQ(ImageFactory::palettes[0],
              (std::vector<int32_t>{0x000000FF, int32_t(0xFF0000FFu), 0x00FF00FF, 0x0000FFFF}));
    // White with the low byte 0xFF is 0xFFFFFFFF, which is -1 as an int32_t.
    EXPECT_EQ(ImageFactory::palettes[1], (std::vector<int32_t>{0x000000FF, -1}));
}
