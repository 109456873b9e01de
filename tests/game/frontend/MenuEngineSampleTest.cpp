// The sample's two descriptions against the layout their handlers rely on:
// the node kinds and groups, every jump, branch and item target, and a few
// walks through them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "RecordingHandler.h"
#include "content/SampleContent.h"

namespace frontendtest {
namespace {

// Stands both for a branch side that leads nowhere and for an item without a target. The same -1
// appears unnamed in the target maps and in the soft key pairs.
constexpr int32_t NONE = -1;
constexpr int32_t PLAIN = 0, RANGE = 2, CHOICE = 3;

// One expectation can stand for several nodes of the same layout, as for 5, 6 and 9 to 15 of the
// front end. The values are compared with what the handler was told during buildList and with the
// list it produced.
struct ListExpectation {
    std::vector<int32_t> nodes;
    int32_t count, mode, align, style, title;
    std::array<int32_t, 2> softKeys;
    std::vector<int16_t> transitions;
    std::vector<AddedItem> items;
};

// Jump and branch nodes are given by node number, not by index. Nodes are numbered lists first,
// then jumps, then branches: 17 lists, 10 jumps and 3 branches make 0 to 16, 17 to 26 and 27 to
// 29.
struct DescriptionExpectation {
    int32_t lists, jumps, branches, initial;
    std::vector<int16_t> targets;
    std::vector<int8_t> groups;
    std::vector<std::pair<int32_t, std::vector<int16_t>>> jumpTargets;
    std::vector<std::pair<int32_t, std::array<int16_t, 2>>> branchTargets;
    std::vector<ListExpectation> lists_;
};

class SampleMenus : public EngineTest {
protected:
    void check(const lang::Bytes& bytes, const DescriptionExpectation& x) {
        auto e = engineOver(bytes);
        EXPECT_EQ(e->listScreenCount, x.lists);
        EXPECT_EQ(e->jumpNodeCount, x.jumps);
        EXPECT_EQ(e->branchNodes.size(), size_t(x.branches));
        EXPECT_EQ(e->pendingScreen, x.initial);
        EXPECT_EQ(e->targetMap, x.targets);
        EXPECT_EQ(e->nodeGroups, x.groups);
        for (const auto& [node, targets] : x.jumpTargets) {
            SCOPED_TRACE("jump node " + std::to_string(node));
            // The node number less the base is the index. The assertion comes before the
            // dereference, and its failure leaves check() but not the test that called it.
            ASSERT_TRUE(e->jumpNodes[size_t(node - e->jumpNodeBase)]);
            EXPECT_EQ(*e->jumpNodes[size_t(node - e->jumpNodeBase)], targets);
        }
        for (const auto& [node, targets] : x.branchTargets) {
            SCOPED_TRACE("branch node " + std::to_string(node));
            ASSERT_TRUE(e->branchNodes[size_t(node - e->branchNodeBase)]);
            EXPECT_EQ(*e->branchNodes[size_t(node - e->branchNodeBase)], targets);
        }
        int32_t covered = 0;
        for (const ListExpectation& l : x.lists_)
            for (int32_t node : l.nodes) {
                SCOPED_TRACE("list node " + std::to_string(node));
                ++covered;
                // Drops the calls recorded so far. Styles and text ids repeat between nodes, so
                // the counts of 1 below hold only for the calls of one build.
                handler.take();
                e->buildList(node);
                const ListRef& list = e->screenLists[size_t(node)];
                ASSERT_TRUE(list);
                // The handler gets the mode before the count, the other way round from the
                // expectation: node 0 of the front end, with count 5, mode 0 and align 1, must
                // give "configureList 0,0,5,1".
                EXPECT_EQ(handler.count("configureList " + std::to_string(node) + "," + std::to_string(l.mode) + "," +
                                        std::to_string(l.count) + "," + std::to_string(l.align)),
                          1);
                EXPECT_EQ(handler.count("setListStyle " + std::to_string(l.style)), 1);
                // The title is asked for as item -1. A list without a title still asks, with text
                // id -1, so node 5 gives "getItemText 5,-1,-1".
                EXPECT_EQ(handler.count("getItemText " + std::to_string(node) + "," + std::to_string(l.title) + ",-1"), 1);
                EXPECT_EQ(list->defaultSoftKeys, l.softKeys);
                EXPECT_EQ(e->screenTransitions[size_t(node)], l.transitions);
                EXPECT_EQ(handler.items[node], l.items);
            }
        // A list node left out of the expectations changes the sum, so a new list cannot go
        // unchecked by mere omission.
        EXPECT_EQ(covered, x.lists);
    }
};

TEST_F(SampleMenus, FrontEndNodesTargetsAndItems) {
    const std::vector<AddedItem> none;
    DescriptionExpectation x;
    x.lists = 17;
    x.jumps = 10;
    x.branches = 3;
    x.initial = 17;
    // Items, jumps and branches hold indexes into this map, not node numbers. "Play" has target 4,
    // and entry 4 is node 26; target 16 is entry 16, branch 28. Inserting an entry shifts the
    // meaning of those behind it.
    x.targets = {0, 1, 7, 8, 26, 26, 6, 9, 10, -1, 11, -1, 12, -1, 1, 7, 28, 28, 2, 13, 14, 4, 21, 16, 3, 18, 27, 29, 2};
    x.groups = {4, 4, 2, 2, 4, -1, 8, 4, 8, 8, 8, 8, 8, 8, 8, -1, 4, 7, 7, -1, -1, 4, -1, -1, -1, -1, 4, 2, 4, 4};
    x.jumpTargets = {{17, {25}}, {18, {26}}, {19, {0}}, {20, {0}}, {21, {0}}, {22, {0}},
                     {23, {0}},  {24, {0}},  {25, {0}}, {26, {27}}};
    // The first index is followed when the condition is true, the second when it is false. Branch
    // 27 goes by 24 to node 3 or by 28 to node 2.
    x.branchTargets = {{27, {24, 28}}, {28, {NONE, 0}}, {29, {0, NONE}}};
    // The count may exceed the items added: node 1 declares 6 and adds 0, 1, 2, 3 and 5, leaving
    // place 4 unfilled.
    x.lists_ = {
        {{0}, 5, 0, 1, 16, 91, {0, -1}, {}, {{0, PLAIN, 92, 4}, {1, PLAIN, 93, 5}, {2, PLAIN, 94, 1}, {3, PLAIN, 95, 2}, {4, PLAIN, 96, 9}}},
        {{1}, 6, 0, 1, 16, 94, {0, 2}, {},
         {{0, PLAIN, 116, NONE}, {1, RANGE, 97, 11}, {2, PLAIN, 117, NONE}, {3, PLAIN, 98, 21}, {5, CHOICE, 99, 13}}},
        {{2}, 2, 0, 1, 3, 102, {0, -1}, {}, {{0, PLAIN, 103, 16}, {1, PLAIN, 104, 17}}},
        {{3}, 0, 0, 1, 3, 98, {0, -1}, {}, none},
        {{4}, 0, 0, 1, 16, 98, {0, 2}, {}, none},
        {{5, 6, 9, 10, 11, 12, 13, 14, 15}, 0, 1, 0, 16, -1, {2, -1}, {}, none},
        {{7}, 9, 0, 1, 16, 95, {0, 2}, {},
         {{0, PLAIN, 116, NONE}, {1, PLAIN, 105, 3}, {2, PLAIN, 124, 23}, {3, PLAIN, 116, NONE}, {4, PLAIN, 116, NONE},
          {5, PLAIN, 116, NONE}, {6, PLAIN, 116, NONE}, {7, PLAIN, 106, 12}, {8, PLAIN, 107, 22}}},
        {{8}, 7, 0, 1, 16, 105, {0, 2}, {},
         {{0, PLAIN, 62, 6}, {1, PLAIN, 64, 7}, {2, PLAIN, 66, 8}, {3, PLAIN, 68, 10}, {4, PLAIN, 74, 12},
          {5, PLAIN, 72, 19}, {6, PLAIN, 70, 20}}},
        {{16}, 2, 0, 1, 4, 108, {0, 2}, {}, {{0, PLAIN, 110, 2}, {1, PLAIN, 109, 15}}},
    };
    check(content::frontEndMenu(), x);
}

TEST_F(SampleMenus, InGameNodesTargetsAndItems) {
    DescriptionExpectation x;
    x.lists = 6;
    x.jumps = 7;
    x.branches = 9;
    x.initial = 10;
    x.targets = {19, 0, 6, 20, 12, 15, -1, -1, 17, 6, 10, 16, 0, 13, 11, 21, 18, 14};
    x.groups = {1, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    x.jumpTargets = {{6, {10}}, {7, {10}}, {8, {10}}, {9, {10}}, {10, {16}}, {11, {13}}, {12, {14}}};
    // Both sides of branch 20 hold 14, so it leads to node 11 whatever its condition says.
    x.branchTargets = {{13, {NONE, 10}}, {14, {NONE, 3}}, {15, {14, 9}}, {16, {NONE, 9}}, {17, {14, 15}},
                       {18, {4, 5}},     {19, {4, 8}},     {20, {14, 14}}, {21, {2, 10}}};
    x.lists_ = {
        {{0}, 8, 0, 1, 4, 111, {0, 2}, {2, 0},
         {{0, PLAIN, 112, 0}, {1, PLAIN, 116, NONE}, {2, CHOICE, 99, 6}, {3, RANGE, 97, 7}, {4, PLAIN, 117, NONE},
          {5, PLAIN, 113, 9}, {6, PLAIN, 114, 17}, {7, PLAIN, 115, 10}}},
        {{1, 2, 3, 4, 5}, 0, 1, 0, 3, -1, {2, -1}, {2, 1}, {}},
    };
    check(content::inGameMenu(), x);
}

TEST_F(SampleMenus, WalksThroughTheFrontEnd) {
    // The splashes and the sound question stay off the back history.
    handler.notInHistory = {17, 18, 2};
    auto e = engineOver(content::frontEndMenu());
    settle(*e);
    EXPECT_EQ(e->currentScreen, 17);
    // Both splashes end with -2; no language chosen yet is the branch's
    // false: the sound question.
    result(*e, MenuEngine::FOLLOW_JUMP);
    EXPECT_EQ(e->currentScreen, 18);
    result(*e, MenuEngine::FOLLOW_JUMP);
    EXPECT_EQ(e->currentScreen, 2);
    // "Sound on" passes branch 28 to the main menu.
    itemEvent(*e, 16);
    EXPECT_EQ(e->currentScreen, 0);
    // The handler sees the raw target 16, not node 28 that the map makes of it.
    EXPECT_EQ(handler.count("doAction 2,16"), 1);
    // Extras, the reset question, No: back to the extras.
    for (int32_t target : {2, 23, 2}) itemEvent(*e, target);
    EXPECT_EQ(e->currentScreen, 7);
    // backHistory is longer than what is in use, so only the first historyDepth entries count.
    // Returning to the extras has left neither them nor the question behind.
    EXPECT_EQ(std::vector<int16_t>(e->backHistory.begin(), e->backHistory.begin() + e->historyDepth),
              std::vector<int16_t>{0});
    // Play: the hand-over node, then back from the game through 29.
    result(*e, MenuEngine::GO_BACK);
    itemEvent(*e, 4);
    EXPECT_EQ(e->currentScreen, 26);
    // Must be set before the jump is followed: node 26 goes by target 27 to branch 29, whose false
    // side leads nowhere.
    handler.conditions[29] = true;
    result(*e, MenuEngine::FOLLOW_JUMP);
    EXPECT_EQ(e->currentScreen, 0);
}

TEST_F(SampleMenus, WalksThroughTheGame) {
    auto e = engineOver(content::inGameMenu());
    settle(*e);
    EXPECT_EQ(e->currentScreen, 10);
    // Entering: the intro was seen (18 false), no endless run (15 false):
    // start play on the level screen.
    result(*e, MenuEngine::FOLLOW_JUMP);
    EXPECT_EQ(e->currentScreen, 6);
    // Pause, then Back on the pause list: 19 (true) resumes the intro.
    result(*e, 1);
    EXPECT_EQ(e->currentScreen, 0);
    // True takes target 4, node 12; false would take target 8, branch 17. Back itself reaches
    // branch 19 through the list's transition pair {2, 0}, command 2 to target 0.
    handler.conditions[19] = true;
    e->keyEvent(EngineTest::BACK, kit::ToolkitCanvas::KEY_COMMAND);
    e->updateMenu(40);
    settle(*e);
    EXPECT_EQ(e->currentScreen, 12);
    // Quit level from the pause list: 14 (false) and 20 lead to the world
    // select.
    result(*e, 1);
    itemEvent(*e, 17);
    EXPECT_EQ(e->currentScreen, 11);
}

}  // namespace
}  // namespace frontendtest
