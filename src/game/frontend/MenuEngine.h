// The data-driven menu and screen-flow engine: runs the screen graph of one
// menu description, keeps the back history, plans and runs the staged
// loading of a screen change, builds the list of each list screen through its
// handler, turns list events and soft keys into navigation, and hands every
// frame's update, input and paint to its MenuHandler. The operations are
// spread over one .cpp per concern, named above each group.
//
// A description holds S = L + J + K nodes: 0 .. L-1 list screens, L .. L+J-1
// jump nodes, L+J .. S-1 branch nodes. Navigation targets: 0 or more a target
// of the description's target map (always also handed to the handler's
// doAction), -1 none, -2 follow the current jump node, -3 back. A byte target
// in a record is 0..254, its 255 read as -1.
//
// Every call runs on the game thread: updates, paints and pointer events
// come from the frame, and keys reach it through the host's call queue.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frontend/MenuHandler.h"
#include "game/frontend/MenuList.h"
#include "lang/Lang.h"

namespace lcdui {
class Graphics;
}

namespace frontend {

class MenuEngine {
public:
    using ListRef = MenuHandler::ListRef;

    // Navigation targets below 0.
    static constexpr int32_t NO_TARGET = -1;
    static constexpr int32_t FOLLOW_JUMP = -2;
    static constexpr int32_t GO_BACK = -3;
    // A byte target's "none".
    static constexpr int32_t BYTE_NO_TARGET = 255;
    // The host's function keys: full screen, volume down, volume up.
    static constexpr int32_t KEY_FULL_SCREEN = 1003;
    static constexpr int32_t KEY_VOLUME_DOWN = 1004;
    static constexpr int32_t KEY_VOLUME_UP = 1005;
    // Each loading frame runs steps until this many milliseconds have passed
    // (at least one step).
    static constexpr int64_t LOAD_BUDGET_MS = 100;
    // Bytes of a list-screen record before its items.
    static constexpr int32_t LIST_RECORD_HEADER = 18;

    // The description's header, read and checked whole.
    struct Header {
        std::vector<int16_t> targetMap;
        int32_t listCount = 0, jumpCount = 0, branchCount = 0;
        std::vector<int8_t> groups;
        std::vector<int16_t> offsets;
        int32_t initialNode = 0;
        int32_t nodeCount() const { return listCount + jumpCount + branchCount; }
    };

    // Reads the description of resourceId through the kit's resource cache.
    // The game cannot run without it: a missing entry or one that does not
    // follow the format ends the game naming the resource
    // (kit::missingResource).
    MenuEngine(int32_t resourceId, MenuHandler& handler);
    // Over description bytes given whole, named `name` in its errors;
    // kit::ResourceFormatException when they do not follow the format.
    MenuEngine(std::shared_ptr<const lang::Bytes> bytes, MenuHandler& handler, std::string name);
    MenuEngine(const MenuEngine&) = delete;
    MenuEngine& operator=(const MenuEngine&) = delete;

    // ---- MenuEngineDescription.cpp: the description format ---------------------------------
    void loadMenu(int32_t resourceId, MenuHandler& handler);
    // The whole description checked once: every access within its length,
    // the counts, the record offsets, every jump, branch and list record and
    // item read through, target-map entries -1 or a node, the initial node.
    // kit::ResourceFormatException naming `name` for the first fault.
    static Header validateMenu(const lang::Bytes& description, const std::string& name);
    void loadJumpNode(int32_t node);
    void loadBranchNode(int32_t node);
    // Clears both outputs, reads count entries of 5 bytes at position and
    // fills at most one output: an animation when any entry is of kind 2 or
    // 3, else images when any id is not -1. Returns the position after the
    // entries.
    static int32_t readImageSpec(MenuList::Player& animationOut, MenuList::Array<MenuList::ImageRef>& imagesOut,
                                 int32_t count, int32_t position, const lang::Bytes& description);

    // ---- MenuEngineLists.cpp: list building and release -------------------------------------
    // Builds the list of list screen s from its record through the handler
    // and keeps it in screenLists.
    void buildList(int32_t s);
    void releaseList(int32_t s);
    // Releases every built list and enters the current screen again at the
    // next update, as from nowhere.
    void resetLists();

    // ---- MenuEngine.cpp: per-frame update, switching, navigation -------------------------
    // One frame of work; frameTime the average frame time, milliseconds.
    void updateMenu(int32_t frameTime);
    void navigate(int32_t target);
    // node < L; no node (-1) is none.
    bool isListScreen(int32_t node) const { return node >= 0 && node < listScreenCount; }
    // The group of a node, -1 for none and for no node.
    int32_t groupOf(int32_t node) const;
    // While loading, loadDone * 100 / loadTotal; otherwise -1.
    int32_t getLoadPercent() const;
    void notifyPause();

    // ---- MenuEngineInput.cpp: keys, pointer, painting ---------------------------------------
    // type 0 press, 1 release, 2 repeat, 3 soft-key command (key = command).
    void keyEvent(int32_t key, int32_t type);
    // type 0 press, 1 secondary press, 3 release, 6 drag, 7 wheel up, 8 down.
    void pointerEvent(int32_t x, int32_t y, int32_t type);
    void paintMenu(lcdui::Graphics& g);

    // ---- Class state ---------------------------------------------------------------------------
    // The full-screen wish shared by both engines: copied from the host when
    // the class is first used, flipped by key 1003 and by handler actions,
    // pushed to the host by updateMenu.
    static bool getFullScreenFlag();
    static void setFullScreenFlag(bool on);
    // Tests only: the flag is taken from the host again at the next use.
    static void resetForTests();

    // ---- Instance fields, in their order -----------------------------------------------------
    std::shared_ptr<const lang::Bytes> description;
    MenuHandler* handler = nullptr;
    std::vector<int16_t> targetMap;
    std::vector<int16_t> recordOffsets;
    std::vector<int8_t> nodeGroups;
    int32_t currentScreen = -1;
    int32_t pendingScreen = -1;
    ListRef currentList;
    std::optional<std::vector<int16_t>> currentJumpNode;
    std::optional<std::array<int16_t, 2>> currentBranchNode;
    std::vector<ListRef> screenLists;
    // Per list screen, flat (command, target) pairs from its soft keys.
    std::vector<std::vector<int16_t>> screenTransitions;
    // None while a record is not in memory.
    std::vector<std::optional<std::vector<int16_t>>> jumpNodes;
    std::vector<std::optional<std::array<int16_t, 2>>> branchNodes;
    int32_t listScreenCount = 0;
    int32_t jumpNodeBase = 0;
    int32_t jumpNodeCount = 0;
    int32_t branchNodeBase = 0;
    // A stack of S entries, historyDepth of them in use.
    std::vector<int16_t> backHistory;
    int32_t historyDepth = 0;
    int32_t loadTotal = 0;
    int32_t loadDone = 0;
    int32_t groupLoadSteps = 0;
    int32_t screenLoadSteps = 0;
    // Percent of the progress bar reserved for image preparation (0..100).
    int32_t prepareShare = 0;
    // List screens whose lists the running loading builds, ascending.
    std::vector<int16_t> screensToBuild;
    // The last selected item per list screen as a byte (-1 reads back as 255).
    lang::Bytes savedSelections;
    bool movingForward = false;
    bool currentInHistory = false;
    bool loading = false;
    bool preparingImages = false;

    // The name of the description in reports; a branch cycle is reported
    // once an engine.
    std::string descriptionName;
    bool cycleReported = false;

    static std::atomic<bool> fullScreenFlag;

private:
    void loadMenu(std::shared_ptr<const lang::Bytes> bytes, MenuHandler& handler, std::string name);
    static void initClass();
    int32_t nodeCount() const { return branchNodeBase + int32_t(branchNodes.size()); }
    // MenuEngine.cpp
    void idleFrame(int32_t frameTime);
    void followCommand(int32_t screen, int32_t command);
    // Plans the pending switch: true when it can be done at once, false when
    // a staged loading started.
    bool planSwitch();
    // Runs one frame of the staged loading: true when it is over.
    bool continueLoading();
    void loadStep(int32_t d);
    void doSwitch(int32_t& branchSteps);
    // Plans and does pending switches (a branch node may leave another)
    // until none is pending or a loading starts.
    void runSwitches(int32_t& branchSteps);
    void pushHistory(int32_t node);
    static void resetFrameClock();
};

}  // namespace frontend
