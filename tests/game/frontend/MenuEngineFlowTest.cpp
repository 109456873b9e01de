/*
 * Drives MenuEngine frame by frame over a nine-node menu graph and checks the handler's call log,
 * the back history and the spread of loading over frames. The base fixture settles on node 0 and
 * empties the log, so a test sees just the calls it causes. A frame's screen result requests a
 * move, and later frames plan, load and switch. Handler tables such as partOf, groupSteps and
 * screenSteps must therefore be filled before the frame that reads them. The loading tests add a
 * fake clock, which decides how many steps fit into one frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeGameClock.h"
#include "RecordingHandler.h"
#include "content/ContentSet.h"
#include "content/Images.h"
#include "game/kit/ImageFactory.h"
#include "profile/lcdui/Image.h"

namespace frontendtest {
namespace {

using Calls = std::vector<std::string>;

// Three plain items with targets t1, t2, t3; Select on the left, Back (with
// a transition when backTarget is set) on the right.
ListRecord threeItems(int32_t backTarget = N) {
    ListRecord r;
    r.style = 2;
    r.title = 40;
    r.leftCommand = 0;
    r.rightCommand = 2;
    // With N the Back command has no transition, so the engine goes back through its history. With
    // a target, as on node 3, the engine moves forward to that target instead.
    r.rightTarget = backTarget;
    r.items = {I::plain(41, 1), I::plain(42, 2), I::plain(43, 3)};
    return r;
}

// Nodes: lists 0 and 1 (group 1), 2 (group 2), 3 (no group, Back leads to
// t2); jump 4 (no group) {t0}; branches 5 {t7, t7} and 6 {t5, t5} (a
// cycle), 7 {none, none}, 8 {t1, t2}. Targets t0..t5 open nodes 0..5, t6 is
// an action, t7 opens 6, t8 7 and t9 8. S = 9.
lang::Bytes graph() {
    MenuWriter w;
    const int32_t a = w.record(threeItems());
    // The position is the target number and the value the node it opens. The two part after t5: t6
    // opens nothing, so go(8) ends on node 7 and go(9) asks for node 8.
    w.targets({0, 1, 2, 3, 4, 5, -1, 6, 7, 8})
        .listNode(1, a)
        .listNode(1, a)
        .listNode(2, a)
        .listNode(-1, w.record(threeItems(2)))
        .jumpNode(-1, w.record(JumpRecord{{0}}))
        .branchNode(-1, w.record(BranchRecord{7, 7}))
        .branchNode(-1, w.record(BranchRecord{5, 5}))
        .branchNode(-1, w.record(BranchRecord{N, N}))
        .branchNode(-1, w.record(BranchRecord{1, 2}))
        .initialNode(0);
    return w.build();
}

// Copies just the live part of the history, oldest entry first. Slots at or beyond historyDepth
// may hold stale nodes and must not take part in a comparison.
std::vector<int16_t> history(const MenuEngine& e) {
    return std::vector<int16_t>(e.backHistory.begin(), e.backHistory.begin() + e.historyDepth);
}

// Public: the cases of a table reach the fixture through a reference.
class EngineFlow : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        // Nodes without a group keep group 1 loaded.
        handler.partOf = {{1, -1}};
        // Comes after partOf is set, because settling performs the first switch and that already
        // asks the handler about groups.
        engine = engineOver(graph());
        settle(*engine);
        handler.take();
    }
    // One frame whose screen result is target.
    void go(int32_t target) { result(*engine, target); }

    std::unique_ptr<MenuEngine> engine;
};

TEST_F(EngineFlow, TheFirstSwitchEntersTheInitialNodeFromNowhere) {
    handler.take();
    handler.partOf.clear();
    auto fresh = engineOver(graph());
    // Construction only notes the initial node as pending and calls nothing on the handler; the
    // switch itself belongs to updateMenu.
    EXPECT_EQ(fresh->currentScreen, -1);
    EXPECT_EQ(fresh->pendingScreen, 0);
    EXPECT_TRUE(handler.calls.empty());
    fresh->updateMenu(40);
    const Calls planned = {"isGroupPartOf 1,-1", "getGroupLoadSteps 1", "getScreenLoadSteps 0", "getPrepareShare 0",
                           "loadingChanged 1"};
    EXPECT_EQ(handler.take(), planned);
    settle(*fresh);
    // With currentScreen at -1 there is neither a screen to leave nor a loaded group to drop, so
    // both calls must be absent.
    EXPECT_EQ(handler.count("screenLeaving"), 0);
    EXPECT_EQ(handler.count("unloadGroup"), 0);
    EXPECT_EQ(handler.calls.back(), "screenEntered -1,0,1");
    // Both lists of group 1 were built, in order.
    EXPECT_TRUE(fresh->screenLists[0] && fresh->screenLists[1]);
    EXPECT_FALSE(fresh->screenLists[2]);
}

TEST_F(EngineFlow, CallOrderOfOneSwitchToAListOfAnotherGroup) {
    // Nothing here advances the fake clock, so the group step and the screen step both fit into
    // one frame's budget.
    kittest::FakeGameClock clock;
    handler.partOf.clear();
    // One step for the group and one for the screen give the switch something to load. With no
    // steps at all it would skip the loading stage and its loadingChanged calls.
    handler.groupSteps = {{2, 1}};
    handler.screenSteps = {{2, 1}};
    handler.updates = {2};
    engine->updateMenu(40);
    EXPECT_EQ(handler.take(), (Calls{"updateScreen 0,40", "doAction 0,2"}));

    engine->updateMenu(40);
    // The group question is asked both ways. Group 1 is not part of 2, so it is unloaded; group 2
    // is not part of 1, so its steps are counted. The handler hears screenLeaving only after the
    // old group has been unloaded.
    EXPECT_EQ(handler.take(), (Calls{"isGroupPartOf 1,2", "unloadGroup 1", "screenLeaving 0,2", "isGroupPartOf 2,1",
                                     "getGroupLoadSteps 2", "getScreenLoadSteps 2", "getPrepareShare 2",
                                     "loadingChanged 1"}));
    // Group 1's lists went with it.
    EXPECT_FALSE(engine->screenLists[0] || engine->screenLists[1]);

    engine->updateMenu(40);
    // The list is built after both load steps, so its texts and images may depend on what they
    // loaded. The title asks for its text with item number -1, the items with their own index; the
    // last number of addItem is the item's target.
    EXPECT_EQ(handler.take(),
              (Calls{"loadGroupStep 2,0", "loadScreenStep 2,0", "isScreenEnabled 2", "listPhase 2,0",
                     "configureList 2,0,3,0", "setListStyle 2", "getItemText 2,40,-1", "setTitleImage 2,0",
                     "setListSoftKey 0,0", "setListSoftKey 2,1", "getItemText 2,41,0", "addItem 2,0,0,1",
                     "getItemText 2,42,1", "addItem 2,1,0,2", "getItemText 2,43,2", "addItem 2,2,0,3",
                     "listPhase 2,1", "listBuilt 2"}));

    engine->updateMenu(40);
    EXPECT_EQ(handler.take(), (Calls{"loadingChanged 0", "listPhase 2,2", "listPhase 2,3", "isInHistory 2",
                                     "screenEntered 0,2,1"}));
    EXPECT_EQ(engine->currentScreen, 2);
    EXPECT_EQ(engine->currentList, engine->screenLists[2]);
}

TEST_F(EngineFlow, NavigationAndHistory) {
    struct Case {
        const char* what;
        std::function<void(EngineFlow&)> steps;
        int32_t current;
        std::vector<int16_t> history;
        int32_t selected = -2;  // the current list's selection, -2 not checked
    };
    const Case cases[] = {
        {"back with an empty history stays", [](EngineFlow& t) { t.go(MenuEngine::GO_BACK); }, 0, {}},
        {"-2 on a list screen does nothing", [](EngineFlow& t) { t.go(MenuEngine::FOLLOW_JUMP); }, 0, {}},
        {"-2 on a jump node follows it",
         [](EngineFlow& t) {
             // Going to node 4 pushes 0. The jump record then leads through t0 to node 0, which is
             // on top of the history, so the entry is popped and nothing remains.
             t.go(4);
             t.go(MenuEngine::FOLLOW_JUMP);
         },
         0, {}},
        {"an action target stays",
         [](EngineFlow& t) {
             t.go(6);
             EXPECT_EQ(t.handler.count("doAction 0,6"), 1);
         },
         0, {}},
        {"a forward move onto the top pops it and restores its selection",
         [](EngineFlow& t) {
             t.engine->currentList->select(2);
             t.go(1);
             EXPECT_EQ(history(*t.engine), std::vector<int16_t>{0});
             EXPECT_EQ(t.engine->currentList->selectedIndex, 0);
             t.go(0);
         },
         0, {}, 2},
        {"forward to a node deeper in the history drops it and what is above",
         [](EngineFlow& t) {
             t.go(1);
             t.go(3);
             EXPECT_EQ(history(*t.engine), (std::vector<int16_t>{0, 1}));
             t.go(0);
         },
         0, {}, 0},
        {"two navigations in one frame: the later wins, each pushes",
         [](EngineFlow& t) {
             // The event planted in the list asks for t3 while the screen result asks for t1. The
             // result is handled first and the event second, so node 3 wins. The current node is
             // still 0 for both, hence the history {0, 0}.
             t.engine->currentList->pendingEvent = {MenuList::EVENT_ITEM, 3};
             t.engine->currentList->eventPending = true;
             t.go(1);
         },
         3, {0, 0}},
        {"a soft-key command without a transition and of kind 2 goes back",
         [](EngineFlow& t) {
             t.go(1);
             // The key only leaves an event in the list; the following frame, with no screen
             // result of its own, turns it into the move back.
             t.engine->keyEvent(EngineTest::BACK, kit::ToolkitCanvas::KEY_COMMAND);
             t.go(-1);
         },
         0, {}},
        {"a command with no kind entry is not back",
         [](EngineFlow& t) {
             t.go(1);
             // Makes 77 the list's right soft key, so that the key is one the list knows and just
             // its kind is missing.
             t.engine->currentList->defaultSoftKeys[1] = 77;
             t.engine->keyEvent(77, kit::ToolkitCanvas::KEY_COMMAND);
             t.go(-1);
         },
         1, {0}},
        {"a transition of the screen wins over back",
         [](EngineFlow& t) {
             t.go(3);
             t.engine->keyEvent(EngineTest::BACK, kit::ToolkitCanvas::KEY_COMMAND);
             t.go(-1);
         },
         2, {0, 3}},
        {"a branch chain resolves in the same frame",
         [](EngineFlow& t) {
             // A true condition takes the first target, t1. The first update requests node 8, the
             // second switches and lands on node 1 directly; node 8 never enters the history.
             t.handler.conditions[8] = true;
             t.handler.updates = {9};
             t.engine->updateMenu(40);
             t.engine->updateMenu(40);
             EXPECT_EQ(t.handler.count("testCondition 8"), 1);
         },
         1, {0}},
        {"a branch taking -1 stays on the branch node without a list",
         [](EngineFlow& t) {
             t.go(8);
             EXPECT_FALSE(t.engine->currentList);
             EXPECT_EQ(t.engine->pendingScreen, -1);
         },
         7, {0}},
        {"a move while no node is current (lists reset) pushes nothing",
         [](EngineFlow& t) {
             // Resetting leaves currentScreen at -1 with node 0 pending; navigate then replaces
             // the pending node and has no current one to push.
             t.engine->resetLists();
             t.engine->navigate(1);
             settle(*t.engine);
         },
         1, {}},
        {"a history that would overflow drops its oldest entry",
         [](EngineFlow& t) {
             MenuEngine& e = *t.engine;
             // Fills the nine slots with 1 2 3 4 1 2 3 4 1, leaving 0 out so that the newly pushed
             // node stands out. The push shifts out the leading 1. Node 2 is in the history yet is
             // not trimmed here, so trimming belongs to the switch and not to navigate.
             for (int32_t i = 0; i < 9; ++i) e.backHistory[size_t(i)] = int16_t(i % 4 + 1);
             e.historyDepth = 9;
             e.navigate(2);
             EXPECT_EQ(history(e), (std::vector<int16_t>{2, 3, 4, 1, 2, 3, 4, 1, 0}));
             // Twenty pushes are more than the nine slots, so only zeros remain and the switch to
             // node 2 finds no entry of its own to trim.
             for (int32_t i = 0; i < 20; ++i) e.navigate(2);
             settle(e);
         },
         2, std::vector<int16_t>(9, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is set up and torn down by hand for each case, so no history, selection or
        // handler table carries over to the next.
        SetUp();
        c.steps(*this);
        EXPECT_EQ(engine->currentScreen, c.current);
        EXPECT_EQ(engine->pendingScreen, -1);
        EXPECT_EQ(history(*engine), c.history);
        if (c.selected != -2) {
            ASSERT_TRUE(engine->currentList);
            EXPECT_EQ(engine->currentList->selectedIndex, c.selected);
        }
        TearDown();
    }
}

TEST_F(EngineFlow, ABranchCycleStopsOnABranchNodeAndIsReportedOnce) {
    testing::internal::CaptureStderr();
    go(5);
    EXPECT_GE(engine->currentScreen, 5);
    EXPECT_LE(engine->currentScreen, 6);
    EXPECT_EQ(engine->pendingScreen, -1);
    // Nodes 5 and 6 lead to each other for ever, so the engine gives up after nine conditions, as
    // many as the graph has nodes. Which of the two it stops on is left open above.
    EXPECT_EQ(handler.count("testCondition"), 9);
    go(-1);
    go(0);
    go(5);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Menu description test: branch nodes form a cycle"), std::string::npos) << err;
    // Searches on from just behind the first hit. Without a first hit, npos + 1 wraps to 0 and
    // this check would pass, so it relies on the one before it.
    EXPECT_EQ(err.find("cycle", err.find("cycle") + 1), std::string::npos) << err;
    // Nine for each visit: the idle frame on the branch node and the move to node 0 test nothing.
    EXPECT_EQ(handler.count("testCondition"), 18);
}

TEST_F(EngineFlow, AListNeverBuiltIsBuiltWhenItsScreenIsEntered) {
    // Set before the engine exists, because the lists of group 1 are built during the first
    // switch. The screen stays disabled throughout, so entering it builds the list regardless of
    // that answer.
    handler.disabledScreens = {1};
    auto e = engineOver(graph());
    settle(*e);
    EXPECT_FALSE(e->screenLists[1]);
    handler.take();
    handler.updates = {1};
    e->updateMenu(40);
    settle(*e);
    // Asked again on the switch within its group, and built on entry.
    EXPECT_EQ(handler.count("isScreenEnabled 1"), 1);
    EXPECT_EQ(e->currentScreen, 1);
    ASSERT_TRUE(e->currentList);
    EXPECT_EQ(e->currentList->itemCount, 3);
}

TEST_F(EngineFlow, ResetListsReentersTheScreenAndKeepsHeldListsAlive) {
    go(1);
    const ListRef held = engine->currentList;
    handler.take();
    engine->resetLists();
    EXPECT_EQ(engine->currentScreen, -1);
    EXPECT_EQ(engine->pendingScreen, 1);
    EXPECT_FALSE(engine->currentList);
    // The released list is still there for the one who holds it, emptied.
    EXPECT_EQ(held->itemCount, 3);
    // The item count survives while the kinds are cleared, so painting a held list must cope with
    // items that have no content.
    EXPECT_EQ(held->itemKinds[0], MenuList::KIND_EMPTY);
    auto image = lcdui::Image::createImage(300, 400);
    held->paint(*image->getGraphics());

    settle(*engine);
    EXPECT_EQ(handler.count("screenLeaving"), 0);
    // Asked as if no group were loaded, the same question as at the very first switch.
    EXPECT_EQ(handler.count("isGroupPartOf 1,-1"), 1);
    EXPECT_EQ(engine->currentScreen, 1);
    ASSERT_TRUE(engine->currentList);
    EXPECT_NE(engine->currentList, held);
    EXPECT_EQ(history(*engine), std::vector<int16_t>{0});
}

// The loading screen over a fake clock: screen steps of 60 ms each in a
// budget of 100 ms a frame, then the images the steps queued.
class StagedLoading : public EngineFlow {
protected:
    void SetUp() override {
        // Runs first so that entering node 0 is over before the step callback and its clock
        // advances are in place.
        EngineFlow::SetUp();
        handler.onScreenStep = [this](int32_t, int32_t step) {
            // Steps start at 0 and 60 ms; at 120 the budget is spent, so the third step waits for
            // the next frame.
            clock.advance(60);
            if (step == 0 && queueImages) kit::ImageFactory::loadImage(SPRITE, false);
        };
        handler.screenSteps = {{4, 3}};
        handler.prepareShares = {{4, 40}};
        content::ContentSet set;
        for (int32_t i = 0; i < 2; ++i)
            set.put(PICTURE + i, content::rgbaPng(2, 2, std::vector<uint32_t>(4, 0x808080FFu + uint32_t(i))));
        set.put(SPRITE, content::SpriteBuilder(0, 0, 4, 2)
                            .frame(100)
                            .imagePart(0, 0, content::imageReference(1, 0, PICTURE, content::KIND_PNG))
                            .imagePart(2, 0, content::imageReference(1, 0, PICTURE + 1, content::KIND_PNG))
                            .build());
        set.writeTo(dir.path());
    }
    // Paints once and returns the percentage the handler was given, or -1 if no loading screen was
    // painted. The call log is set aside and put back, so painting leaves no trace in it.
    int32_t paintedPercent() {
        auto image = lcdui::Image::createImage(8, 8);
        handler.loadingPercents.clear();
        const Calls before = handler.take();
        engine->paintMenu(*image->getGraphics());
        handler.calls = before;
        return handler.loadingPercents.empty() ? -1 : handler.loadingPercents.back();
    }

    static constexpr int32_t SPRITE = 0x640030, PICTURE = 0x640031;
    kittest::FakeGameClock clock;
    bool queueImages = false;
};

TEST_F(StagedLoading, StepsRunWithinTheFrameBudgetThenTheSwitch) {
    handler.updates = {4};
    engine->updateMenu(40);
    handler.take();
    engine->updateMenu(40);  // planned
    EXPECT_EQ(handler.take(), (Calls{"isGroupPartOf 1,-1", "screenLeaving 0,4", "getScreenLoadSteps 4",
                                     "getPrepareShare 4", "loadingChanged 1"}));
    EXPECT_EQ(engine->getLoadPercent(), 0);
    EXPECT_EQ(paintedPercent(), 0);

    engine->updateMenu(40);
    EXPECT_EQ(handler.take(), (Calls{"loadScreenStep 4,0", "loadScreenStep 4,1"}));
    // Two of three steps are 200 / 3, cut to 66. The bar gets 2 * 60 / 3 = 40; taking 60 % of the
    // already cut 66 would give only 39.
    EXPECT_EQ(engine->getLoadPercent(), 66);
    EXPECT_EQ(paintedPercent(), 40);  // 60 % of the bar for the steps
    engine->updateMenu(40);
    EXPECT_EQ(handler.take(), (Calls{"loadScreenStep 4,2"}));
    // The last step is done, but the switch waits for the following frame.
    EXPECT_EQ(engine->currentScreen, 0);

    engine->updateMenu(40);
    EXPECT_EQ(handler.take(), (Calls{"loadingChanged 0", "isInHistory 4", "screenEntered 0,4,0"}));
    EXPECT_EQ(engine->currentScreen, 4);
    EXPECT_EQ(engine->getLoadPercent(), -1);
    EXPECT_EQ(paintedPercent(), -1);
}

TEST_F(StagedLoading, QueuedImagesArePreparedAfterTheSteps) {
    queueImages = true;
    handler.updates = {4};
    // The four frames are the request, the plan, steps 0 and 1, then step 2. The sprite queued by
    // step 0 has two image parts, hence two pending images.
    for (int i = 0; i < 4; ++i) engine->updateMenu(40);
    ASSERT_EQ(kit::ImageFactory::pendingImageCount(), 2);
    EXPECT_TRUE(engine->loading);

    engine->updateMenu(40);  // the steps are done: two images wait
    EXPECT_TRUE(engine->preparingImages);
    // The total now counts images instead of steps. The bar stands at 60, the steps' full share,
    // and the images fill the other 40.
    EXPECT_EQ(engine->loadTotal, 2);
    EXPECT_EQ(paintedPercent(), 60);
    EXPECT_EQ(handler.count("loadingChanged 0"), 0);

    engine->updateMenu(40);
    EXPECT_EQ(kit::ImageFactory::pendingImageCount(), 0);
    EXPECT_EQ(paintedPercent(), 100);
    for (const auto& image : kit::ImageFactory::frameImages) EXPECT_TRUE(image);

    handler.take();
    engine->updateMenu(40);
    EXPECT_EQ(handler.calls.front(), "loadingChanged 0");
    EXPECT_EQ(engine->currentScreen, 4);
}

TEST_F(StagedLoading, NothingToLoadSwitchesAtOnce) {
    handler.screenSteps.clear();
    handler.updates = {4};
    engine->updateMenu(40);
    engine->updateMenu(40);
    EXPECT_EQ(engine->currentScreen, 4);
    EXPECT_EQ(handler.count("loadingChanged"), 0);
}

TEST_F(StagedLoading, InputWaitsWhileLoading) {
    handler.updates = {4};
    engine->updateMenu(40);
    engine->updateMenu(40);
    ASSERT_TRUE(engine->loading);
    handler.take();
    // Outside loading this press would flip the full-screen flag, so an unchanged flag shows that
    // the key was dropped before the engine's own handling too.
    engine->keyEvent(MenuEngine::KEY_FULL_SCREEN, kit::ToolkitCanvas::KEY_PRESS);
    engine->pointerEvent(10, 10, kit::ToolkitCanvas::POINTER_PRESS);
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_FALSE(MenuEngine::getFullScreenFlag());
}

}  // namespace
}  // namespace frontendtest
