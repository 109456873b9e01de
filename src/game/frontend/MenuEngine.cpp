/*
 * Runs a menu description as a graph of nodes (list screens, jump nodes and branch nodes),
 * advanced by one updateMenu call a frame. navigate only records the wish in pendingScreen; the
 * switch itself follows in three stages: planSwitch leaves the old screen and counts the load
 * steps, continueLoading works them off in slices of time, and doSwitch enters the node. Going
 * back relies on backHistory for the node and on savedSelections for the selected item. The
 * full-screen flag is shared by the whole class and reaches the host in idle frames.
 */
#include "game/frontend/MenuEngine.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "game/kit/GameClock.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/LoopingMidlet.h"
#include "game/kit/ToolkitCanvas.h"
#include "host/Emulator.h"
#include "lang/Console.h"

namespace frontend {

using kit::ToolkitCanvas;

// ---- Class state ------------------------------------------------------------------------------

std::atomic<bool> MenuEngine::fullScreenFlag{false};

namespace {
// Set last in initClass with release order, so a thread that sees true also sees the flag read
// from the host.
std::atomic<bool> classReady{false};
std::mutex classLock;
}  // namespace

// Reads the host's full-screen state once, on first use. The check without the lock keeps later
// calls cheap.
void MenuEngine::initClass() {
    if (classReady.load(std::memory_order_acquire)) return;
    std::lock_guard lock(classLock);
    // Another thread may have finished the set-up while this one waited for the lock.
    if (classReady.load(std::memory_order_relaxed)) return;
    fullScreenFlag = host::Emulator::getFullScreen();
    classReady.store(true, std::memory_order_release);
}

bool MenuEngine::getFullScreenFlag() {
    initClass();
    return fullScreenFlag;
}

void MenuEngine::setFullScreenFlag(bool on) {
    // Must come before the store: a first initialisation after it would overwrite the new value
    // with the host's state.
    initClass();
    fullScreenFlag = on;
}

void MenuEngine::resetForTests() {
    std::lock_guard lock(classLock);
    // The next use of the flag reads the host's state again, so the false below lasts only until
    // then.
    classReady = false;
    fullScreenFlag = false;
}

// ---- Construction -----------------------------------------------------------------------------

MenuEngine::MenuEngine(int32_t resourceId, MenuHandler& h) {
    initClass();
    currentScreen = -1;
    pendingScreen = -1;
    loadMenu(resourceId, h);
}

MenuEngine::MenuEngine(std::shared_ptr<const lang::Bytes> bytes, MenuHandler& h, std::string name) {
    initClass();
    currentScreen = -1;
    pendingScreen = -1;
    loadMenu(std::move(bytes), h, std::move(name));
}

int32_t MenuEngine::groupOf(int32_t node) const {
    // Node -1, meaning no screen, also ends here and so counts as having no group.
    if (node < 0 || size_t(node) >= nodeGroups.size()) return -1;
    return nodeGroups[size_t(node)];
}

int32_t MenuEngine::getLoadPercent() const {
    if (!loading || loadTotal <= 0) return -1;
    // Widened before multiplying so that large counts cannot overflow; 30 of 120 steps give 25.
    // The image stage has its own total, so the percentage starts again from 0 there.
    return int32_t(int64_t(loadDone) * 100 / loadTotal);
}

void MenuEngine::notifyPause() { handler->onPause(); }

void MenuEngine::resetFrameClock() {
    if (kit::LoopingMidlet* midlet = kit::LoopingMidlet::instance.load()) midlet->resetFrameClock();
}

// ---- Per-frame update ---------------------------------------------------------------------------

void MenuEngine::updateMenu(int32_t frameTime) {
    // One budget for the whole frame, shared by all switches made in it, so that a chain of branch
    // nodes is bounded.
    int32_t branchSteps = 0;
    if (loading) {
        if (!continueLoading()) return;
        // This switch was planned before loading began. Planning it again would unload and count
        // anew, so only the switches that follow from it go through runSwitches.
        doSwitch(branchSteps);
        runSwitches(branchSteps);
        return;
    }
    if (pendingScreen != -1) {
        runSwitches(branchSteps);
        return;
    }
    idleFrame(frameTime);
}

void MenuEngine::idleFrame(int32_t frameTime) {
    const bool wish = getFullScreenFlag();
    // The host is called only on a difference, since this runs in every idle frame.
    if (host::Emulator::getFullScreen() != wish) host::Emulator::setFullScreen(wish);

    navigate(handler->updateScreen(currentScreen, currentList, frameTime));

    // The action of the screen's result may have released the lists
    // (resetLists); then nothing is current until the screen is re-entered.
    const ListRef list = currentList;
    if (!list) return;
    const int32_t screen = currentScreen;
    const std::optional<MenuList::Event> event = list->getEvent(frameTime);
    // Kept up to date each idle frame, so that coming back finds the selection even when the
    // screen is left without navigate saving it.
    savedSelections[size_t(screen)] = uint8_t(list->selectedIndex);
    if (!event) return;
    if ((*event)[0] == MenuList::EVENT_ITEM)
        navigate((*event)[1]);
    else if ((*event)[0] == MenuList::EVENT_COMMAND)
        followCommand(screen, (*event)[1]);
}

void MenuEngine::followCommand(int32_t screen, int32_t command) {
    // A copy: an action may replace the screen's transitions (resetLists and
    // a rebuild) while they are followed.
    const std::vector<int16_t> transitions = screenTransitions[size_t(screen)];
    bool matched = false;
    // The transitions are pairs of command and target, and every matching pair is followed: with
    // 5, 9, 5, 12 the command 5 navigates to 9 and then to 12. An odd value at the end is ignored.
    for (size_t i = 0; i + 1 < transitions.size(); i += 2) {
        if (transitions[i] != command) continue;
        matched = true;
        navigate(transitions[i + 1]);
    }
    if (matched) return;
    // Guarded: a command missing from the command table has no kind, so it
    // is not taken for back (the table's reader would raise).
    int32_t kind = -1;
    try {
        kind = ToolkitCanvas::getCommandKind(command);
    } catch (const lang::NullPointerException&) {
    }
    // Back is only the fallback: a transition listed for the command takes precedence over its
    // kind.
    if (kind == 2) navigate(GO_BACK);
}

// ---- Navigation ---------------------------------------------------------------------------------

void MenuEngine::pushHistory(int32_t node) {
    // Guarded: the history holds at most S entries; a push onto a full one
    // drops the oldest entry.
    if (historyDepth >= int32_t(backHistory.size())) {
        if (backHistory.empty()) return;
        // Shifts the entries down by one: a full history of 2, 4, 7 becomes 4, 7 with the last
        // place free for the new node.
        std::move(backHistory.begin() + 1, backHistory.end(), backHistory.begin());
        historyDepth = int32_t(backHistory.size()) - 1;
    }
    backHistory[size_t(historyDepth++)] = int16_t(node);
}

void MenuEngine::navigate(int32_t target) {
    // Read before anything is popped or pushed, as both the way back and the test for a forward
    // step onto the previous node need it.
    const int32_t top = historyDepth > 0 ? backHistory[size_t(historyDepth - 1)] : -1;
    if (target == FOLLOW_JUMP) {
        // A jump node stands for its first target. Without a current jump node, or with an empty
        // one, nothing happens.
        if (currentJumpNode && !currentJumpNode->empty()) navigate(currentJumpNode->front());
        return;
    }
    if (target == GO_BACK) {
        movingForward = false;
        // With an empty history this is -1, so no switch follows and one already pending is
        // dropped.
        pendingScreen = top;
        if (historyDepth > 0) --historyDepth;
        return;
    }
    // Other negative targets neither switch nor reach the handler's action.
    if (target < 0) return;

    // A target outside the map, or mapped to -1, changes no screen and only runs the action below.
    if (size_t(target) < targetMap.size() && targetMap[size_t(target)] != -1) {
        const int32_t node = targetMap[size_t(target)];
        movingForward = true;
        pendingScreen = node;
        if (isListScreen(currentScreen) && currentList)
            savedSelections[size_t(currentScreen)] = uint8_t(currentList->selectedIndex);
        // A forward target that leads to the previous node counts as going back: from 9 with
        // history 4, 7, a target for 7 leaves 4 in the history and restores the selection of 7
        // instead of pushing 9.
        if (node == top) {
            movingForward = false;
            --historyDepth;
        } else if (currentInHistory && currentScreen != -1) {
            // Guarded: between resetLists and the next entry no node is
            // current, and none is pushed (nor a selection saved).
            pushHistory(currentScreen);
        }
    }
    // Runs after the switch is recorded but before it is made, so the handler is still given the
    // screen being left.
    handler->doAction(currentScreen, target);
}

// ---- Planning, loading and switching -----------------------------------------------------------

bool MenuEngine::planSwitch() {
    // Returns true when the node can be entered at once, false when loading was started and
    // continueLoading has to finish first.
    MenuHandler& h = *handler;
    const int32_t oldScreen = currentScreen;
    const int32_t newScreen = pendingScreen;
    const int32_t oldGroup = groupOf(oldScreen);
    const int32_t newGroup = groupOf(newScreen);

    if (oldScreen != -1) {
        // A list without a group is released as soon as it is left. Lists of a group stay until a
        // switch to a group that the old one is not part of, and then go together.
        if (oldGroup == -1) {
            if (isListScreen(oldScreen)) releaseList(oldScreen);
        } else if (newGroup != oldGroup && !h.isGroupPartOf(oldGroup, newGroup)) {
            h.unloadGroup(oldGroup);
            for (int32_t node = nodeCount() - 1; node >= 0; --node)
                if (isListScreen(node) && groupOf(node) == oldGroup) releaseList(node);
        }
        h.screenLeaving(oldScreen, newScreen);
        // A list that is left keeps no event: a press between the
        // navigation and this switch would otherwise fire when the list is
        // shown again.
        if (currentList) currentList->eventPending.store(false, std::memory_order_release);
        currentList = nullptr;
        currentJumpNode.reset();
        currentBranchNode.reset();
        ToolkitCanvas::clearSoftKeys();
    }

    groupLoadSteps = 0;
    screensToBuild.clear();
    if (newGroup != -1 && newGroup != oldGroup) {
        // Guarded: a negative step count counts as none.
        if (!h.isGroupPartOf(newGroup, oldGroup)) groupLoadSteps = std::max(h.getGroupLoadSteps(newGroup), 0);
        for (int32_t s = 0; s < listScreenCount; ++s)
            if (groupOf(s) == newGroup && !screenLists[size_t(s)]) screensToBuild.push_back(int16_t(s));
    } else if (isListScreen(newScreen) && !screenLists[size_t(newScreen)]) {
        // Reached for a node without a group or within the same group. After the release above, an
        // ungrouped list is therefore built again at each entry.
        screensToBuild.push_back(int16_t(newScreen));
    }
    screenLoadSteps = std::max(h.getScreenLoadSteps(newScreen), 0);
    loadTotal = groupLoadSteps + screenLoadSteps + int32_t(screensToBuild.size());
    prepareShare = h.getPrepareShare(newScreen);
    if (loadTotal <= 0) return true;

    h.loadingChanged(true);
    loadDone = 0;
    loading = true;
    preparingImages = false;
    ToolkitCanvas::clearSoftKeys();
    return false;
}

bool MenuEngine::continueLoading() {
    // At least one step runs per frame, even if it alone exceeds the budget. The frame that does
    // the last step still returns false, so loading ends in a later call at the earliest.
    if (loadDone < loadTotal) {
        const int64_t start = kit::GameClock::nowMillis();
        do {
            loadStep(loadDone);
            ++loadDone;
        } while (loading && loadDone < loadTotal && kit::GameClock::nowMillis() - start < LOAD_BUDGET_MS);
        return false;
    }
    // Once the planned steps are done, images still waiting become a second stage that reuses the
    // same counters. preparingImages keeps this from being entered twice.
    if (!preparingImages) {
        loadTotal = kit::ImageFactory::pendingImageCount();
        if (loadTotal > 0) {
            loadDone = 0;
            preparingImages = true;
            return false;
        }
    }
    handler->loadingChanged(false);
    loading = false;
    resetFrameClock();
    return true;
}

void MenuEngine::loadStep(int32_t d) {
    if (preparingImages) {
        kit::ImageFactory::preparePendingImage();
        return;
    }
    // Steps are numbered through group, screen and lists in turn. With 10 group steps, 100 screen
    // steps and 2 lists, d = 9 is the last group step, d = 10 is screen step 0 and d = 110 builds
    // the first list.
    if (d < groupLoadSteps) {
        handler->loadGroupStep(groupOf(pendingScreen), d);
        return;
    }
    if (d < groupLoadSteps + screenLoadSteps) {
        handler->loadScreenStep(pendingScreen, d - groupLoadSteps);
        return;
    }
    const size_t i = size_t(d - groupLoadSteps - screenLoadSteps);
    if (i >= screensToBuild.size()) return;
    const int32_t s = screensToBuild[i];
    // A disabled screen still uses up its step, which keeps the count right, but its list stays
    // unbuilt.
    if (handler->isScreenEnabled(s)) buildList(s);
}

void MenuEngine::runSwitches(int32_t& branchSteps) {
    // Entering a branch node sets pendingScreen again, so one call can pass several nodes. It
    // stops when a node needs loading; updateMenu then resumes from there.
    while (pendingScreen != -1 && !loading) {
        if (!planSwitch()) return;
        doSwitch(branchSteps);
    }
}

void MenuEngine::doSwitch(int32_t& branchSteps) {
    MenuHandler& h = *handler;
    const int32_t oldScreen = currentScreen;
    const int32_t node = pendingScreen;
    currentScreen = node;
    // Cleared before the handler and the branch below run, since either result may set the next
    // switch.
    pendingScreen = -1;

    // Entering a node that is already in the history cuts it back to before that node: with 3, 5,
    // 8, entering 5 leaves 3. Going back therefore cannot run round a loop.
    for (int32_t i = historyDepth - 1; i >= 0; --i) {
        if (backHistory[size_t(i)] == node) {
            historyDepth = i;
            break;
        }
    }

    if (isListScreen(node)) {
        // Guarded: a list screen whose list was never built (its handler
        // disabled it) builds it now rather than showing no list.
        if (!screenLists[size_t(node)]) buildList(node);
        currentList = screenLists[size_t(node)];
        // A forward entry starts at the first item, a way back at the item last selected.
        currentList->select(movingForward ? 0 : savedSelections[size_t(node)]);
        h.listPhase(node, currentList, 2);
        currentList->restart();
        h.listPhase(node, currentList, 3);
        currentInHistory = h.isInHistory(node);
    } else if (node < branchNodeBase) {
        std::optional<std::vector<int16_t>>& record = jumpNodes[size_t(node - jumpNodeBase)];
        if (!record) loadJumpNode(node);
        currentJumpNode = *record;
        currentInHistory = h.isInHistory(node);
    } else {
        std::optional<std::array<int16_t, 2>>& record = branchNodes[size_t(node - branchNodeBase)];
        if (!record) loadBranchNode(node);
        currentBranchNode = *record;
        // Branch nodes are not pushed, so going back skips them instead of testing the condition
        // again.
        currentInHistory = false;
    }
    h.screenEntered(oldScreen, node, currentList);

    if (currentBranchNode) {
        // Guarded: a frame follows at most S branch steps, so branch nodes
        // that lead round in a cycle stop on a branch node (reported once)
        // instead of looping for ever.
        if (branchSteps >= nodeCount()) {
            if (!cycleReported) {
                cycleReported = true;
                lang::writeStderrLine("Menu description " + descriptionName + ": branch nodes form a cycle through node " +
                                      std::to_string(node) + "; the chain stops there");
            }
        } else {
            ++branchSteps;
            const std::array<int16_t, 2> targets = *currentBranchNode;
            // The first target is for a true condition, the second for a false one. The test comes
            // after screenEntered, so it sees the state the handler set on entry.
            navigate(h.testCondition(node) ? targets[0] : targets[1]);
        }
    }
    // A pending switch is planned by the caller in this frame.
    if (pendingScreen == -1) resetFrameClock();
}

}  // namespace frontend
