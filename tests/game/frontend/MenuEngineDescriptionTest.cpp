#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingHandler.h"
#include "content/ContentSet.h"
#include "content/Images.h"
#include "game/kit/KitErrors.h"

namespace frontendtest {
namespace {


// One list screen (node 0) with the given items, one jump node (1) and one
// branch node (2); targets t0 -> 0, t1 -> 1, t2 -> 2.
MenuWriter smallMenu(std::vector<I> items, std::vector<int32_t> targets = {0, 1, 2}) {
    MenuWriter w;
    ListRecord list;
    list.title = 7;
    list.leftCommand = 0;
    list.items = std::move(items);
    w.targets(std::move(targets))
        .listNode(-1, w.record(list))
        .jumpNode(-1, w.record(JumpRecord{{0, N}}))
        .branchNode(-1, w.record(BranchRecord{0, 1}))
        .initialNode(0);
    return w;
}

void putS16(lang::Bytes& b, size_t at, int32_t v) {
    b.at(at) = uint8_t(v >> 8);
    b.at(at + 1) = uint8_t(v);
}

using DescriptionTest = EngineTest;

TEST_F(DescriptionTest, MalformedDescriptionsAreRefusedNamingThem) {
    struct Case {
        const char* what;
        std::function<lang::Bytes()> bytes;
        const char* fault;  // a part of the message
    };
    const Case cases[] = {
        {"empty", [] { return lang::Bytes{}; }, "target count"},
        {"truncated header",
         [] {
             lang::Bytes b = smallMenu({}).build();
             b.resize(smallMenu({}).countsAt() + 1);
             return b;
         },
         "jump node count"},
        {"counts past the end",
         [] {
             MenuWriter w = smallMenu({});
             lang::Bytes b = w.build();
             b.at(w.countsAt()) = 200;
             return b;
         },
         "past the end"},
        {"a record offset outside",
         [] {
             MenuWriter w = smallMenu({});
             lang::Bytes b = w.build();
             putS16(b, w.offsetAt(1), int32_t(b.size()) + 10);
             return b;
         },
         "record offset"},
        {"a negative record offset",
         [] {
             MenuWriter w = smallMenu({});
             lang::Bytes b = w.build();
             putS16(b, w.offsetAt(2), -1);
             return b;
         },
         "lies outside"},
        {"a target-map entry past S", [] { return smallMenu({}, {0, 3}).build(); }, "target 1 opens node 3"},
        {"a target-map entry below -1", [] { return smallMenu({}, {-2}).build(); }, "target 0 opens node -2"},
        {"a bad initial node",
         [] {
             MenuWriter w = smallMenu({});
             w.initialNode(3);
             return w.build();
         },
         "initial node 3"},
        {"a negative choice count",
         [] {
             I choice = I::choice(5, {}, 0);
             choice.optionCountByte = -2;
             return smallMenu({choice}).build();
         },
         "a choice of -2 options"},
        {"items running past the end",
         [] {
             lang::Bytes b = smallMenu({I::plain(5, 0)}).build();
             // The list record comes first: move the other two records'
             // offsets before the end, then cut into the item.
             MenuWriter w = smallMenu({I::plain(5, 0)});
             putS16(b, w.offsetAt(1), int32_t(w.initialAt()));
             putS16(b, w.offsetAt(2), int32_t(w.initialAt()));
             b.resize(b.size() - 3 - 2 - 5);
             return b;
         },
         "item 0 of node 0"},
        {"a jump record running past the end",
         [] {
             MenuWriter w = smallMenu({});
             lang::Bytes b = w.build();
             putS16(b, w.offsetAt(1), int32_t(b.size()) - 1);
             b.back() = 9;
             return b;
         },
         "jump record of node 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            engineOver(c.bytes());
            ADD_FAILURE() << "accepted";
        } catch (const kit::ResourceFormatException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("menu description test"), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

TEST_F(DescriptionTest, ValidEdgesOfTheFormat) {
    // An unknown kind is one byte; a two-text record is 27 and asks for both
    // texts with its item number; a choice without options has its value
    // right after the count; every record counts as an item number.
    auto engine = engineOver(smallMenu({I::other(127), I::twoTexts(11, 12), I::other(-5), I::choice(13, {}, 1),
                                        I::plain(14, 2), I::textOnly(15)})
                                 .build());
    settle(*engine);
    ASSERT_EQ(engine->currentScreen, 0);
    const std::vector<AddedItem> expected = {{3, 3, 13, 1}, {4, 0, 14, 2}, {5, 1, 15, -1}};
    EXPECT_EQ(handler.items[0], expected);
    for (const char* call : {"getItemText 0,11,1", "getItemText 0,12,1", "getItemText 0,7,-1"})
        EXPECT_EQ(handler.count(call), 1) << call;
    EXPECT_EQ(handler.count("configureList 0,0,6,0"), 1);

    // A negative item count is "no items": the list is prepared for none.
    ListRecord negative;
    negative.countByte = -3;
    MenuWriter w;
    w.targets({}).listNode(-1, w.record(negative)).initialNode(0);
    handler.take();
    auto none = engineOver(w.build());
    settle(*none);
    EXPECT_EQ(handler.count("configureList 0,0,0,0"), 1);
    EXPECT_EQ(none->currentList->itemCount, 0);

    // T = 0: the counts sit at 3, 4 and 5 and every target is an action.
    EXPECT_EQ(w.countsAt(), 3u);
    EXPECT_TRUE(none->targetMap.empty());
    handler.take();
    none->navigate(0);
    EXPECT_EQ(handler.take(), std::vector<std::string>{"doAction 0,0"});
    EXPECT_EQ(none->pendingScreen, -1);

    // An entry of 0xFFFF inside the map is an action too.
    auto action = engineOver(smallMenu({}, {0, -1, 2}).build());
    settle(*action);
    handler.take();
    action->navigate(1);
    EXPECT_EQ(handler.take(), std::vector<std::string>{"doAction 0,1"});
    EXPECT_EQ(action->pendingScreen, -1);
    // The jump record's 255 reads as none.
    ASSERT_TRUE(action->jumpNodes[0]);
    EXPECT_EQ(*action->jumpNodes[0], (std::vector<int16_t>{0, -1}));
}

TEST_F(DescriptionTest, ImageSpecsGiveAnimationsImagesOrNothing) {
    constexpr int32_t WIDE = 0x640010, TALL = 0x640011, PNG = 0x640020, REFERENCE = 0x640021, SOURCE = 0x640022;
    content::ContentSet set;
    set.put(WIDE, content::SpriteBuilder(0, 0, 10, 4).frame(100).fillRect(0xFF0000, 0, 0, 10, 4).build());
    set.put(TALL, content::SpriteBuilder(0, 0, 3, 12).frame(100).fillRect(0x00FF00, 0, 0, 3, 12).build());
    set.put(PNG, content::rgbaPng(5, 2, std::vector<uint32_t>(10, 0x112233FFu)));
    set.put(SOURCE, content::rgbaSource(6, 3, std::vector<uint32_t>(18, 0x445566FFu)));
    set.put(REFERENCE, content::imageReference(1, 0, SOURCE, content::KIND_RGBA));
    set.writeTo(dir.path());

    auto spec = [](std::vector<std::pair<int32_t, int32_t>> entries) {
        lang::Bytes b = {0xAA};  // the entries start at offset 1, after a filler byte
        for (auto [id, kind] : entries) {
            for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(uint32_t(id) >> shift));
            b.push_back(uint8_t(kind));
        }
        return b;
    };
    MenuList::Player animation;
    MenuList::Array<MenuList::ImageRef> images;

    // None at all, or every id -1: nothing, the bytes still consumed.
    EXPECT_EQ(MenuEngine::readImageSpec(animation, images, 0, 1, spec({})), 1);
    EXPECT_FALSE(animation || images);
    EXPECT_EQ(MenuEngine::readImageSpec(animation, images, 3, 1, spec({{-1, 2}, {-1, 0}, {-1, 1}})), 16);
    EXPECT_FALSE(animation || images);

    // One animated entry makes the whole spec an animation: every id is a
    // sequence, whatever its kind.
    EXPECT_EQ(MenuEngine::readImageSpec(animation, images, 2, 1, spec({{WIDE, 0}, {TALL, 3}})), 11);
    EXPECT_FALSE(images);
    ASSERT_TRUE(animation && animation->set);
    ASSERT_EQ(animation->set->size(), 2u);
    EXPECT_EQ((*(*animation->set)[0])[2], 10);
    EXPECT_EQ((*(*animation->set)[1])[3], 12);
    EXPECT_EQ(animation->loopsLeft, -1);

    // Otherwise images by kind: 0 the pack's PNG, 1 an image variant, any
    // other none; a missing picture leaves its slot empty.
    EXPECT_EQ(MenuEngine::readImageSpec(animation, images, 4, 1,
                                        spec({{PNG, 0}, {REFERENCE, 1}, {PNG, 7}, {0x640099, 0}})),
              21);
    EXPECT_FALSE(animation);
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 4u);
    ASSERT_TRUE((*images)[0] && (*images)[1]);
    EXPECT_EQ((*images)[0]->getWidth(), 5);
    EXPECT_EQ((*images)[1]->getWidth(), 6);
    EXPECT_FALSE((*images)[2]);
    EXPECT_FALSE((*images)[3]);

    // Both outputs are cleared first.
    EXPECT_EQ(MenuEngine::readImageSpec(animation, images, 1, 1, spec({{-1, 0}})), 6);
    EXPECT_FALSE(animation || images);
}

TEST_F(DescriptionTest, AMissingOrMalformedResourceEndsTheGameNamingIt) {
    EXPECT_EXIT(MenuEngine(0xC000C, handler), ::testing::ExitedWithCode(253), "Missing game resource: r12 entry 12");
    content::ContentSet set;
    set.put(0xC000C, smallMenu({}, {0, 9}).build());
    set.writeTo(dir.path());
    EXPECT_EXIT(MenuEngine(0xC000C, handler), ::testing::ExitedWithCode(253),
                "menu description r12 entry 12 .*target 1 opens node 9");
    EXPECT_EXIT(MenuEngine(-1, handler), ::testing::ExitedWithCode(253), "menu description -1");
}

}  // namespace
}  // namespace frontendtest
