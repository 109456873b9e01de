// The callbacks through which a MenuEngine hands every decision its menu
// description cannot make to the application: branch conditions, actions
// behind navigation targets, per-screen update, input and painting, the
// content of list items, loading per resource group and per screen, and the
// loading screen. The 32 operations are declared in their slot order; each
// engine has one handler, fixed at construction, which outlives it.
//
// Arguments: screen and node are node numbers of the engine's description
// (-1 when none is current); target a navigation target; group a node's
// resource group (-1 none); item an item number inside a list-screen record
// (every item record counts); textId a kit text id (bank << 16 | entry);
// value an item's byte target (-1 none); frameTime the average frame time in
// milliseconds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/frontend/MenuList.h"

namespace lcdui {
class Graphics;
}

namespace frontend {

class MenuHandler {
public:
    // Lists are shared: the engine keeps the built list of each list screen,
    // and a handler may hold one past its release.
    using ListRef = std::shared_ptr<MenuList>;
    using Text = MenuList::Text;
    using Player = MenuList::Player;
    using ImageRef = MenuList::ImageRef;
    using Icons = MenuList::Array<MenuList::ImageRef>;

    virtual ~MenuHandler() = default;

    // 0: the application was paused or resumed.
    virtual void onPause() = 0;
    // 1: the number of loadGroupStep calls the group needs (0 or more).
    virtual int32_t getGroupLoadSteps(int32_t group) = 0;
    // 2: the group is left for one it is not part of; its lists are released
    // after this call.
    virtual void unloadGroup(int32_t group) = 0;
    // 3: a branch node became current: true takes its first target.
    virtual bool testCondition(int32_t node) = 0;
    // 4: every navigation target of 0 or more, after any switch it causes was
    // recorded; screen is the node current then.
    virtual void doAction(int32_t screen, int32_t target) = 0;
    // 5: groupA's resources are contained in groupB's.
    virtual bool isGroupPartOf(int32_t groupA, int32_t groupB) = 0;
    // 6: a text of a list being built: the title (item -1), item and option
    // texts, and the dropped texts of two-text records.
    virtual Text getItemText(int32_t screen, int32_t textId, int32_t item) = 0;
    // 7: every key event while nothing loads, after the list had it.
    virtual void keyEvent(int32_t screen, int32_t key, int32_t type) = 0;
    // 8: every pointer event while nothing loads, after the list handling.
    virtual void pointerEvent(int32_t screen, int32_t x, int32_t y, int32_t type) = 0;
    // 9: a switch is done; the new node is current with its list (or none).
    virtual void screenEntered(int32_t oldScreen, int32_t newScreen, const ListRef& list) = 0;
    // 10: every item of a new list was added and phase 1 reported.
    virtual void listBuilt(int32_t screen, const ListRef& list) = 0;
    // 11: once a frame while no switch is pending and nothing loads, before
    // the list's update: a navigation target (-1 nothing, -2 follow the jump
    // node, -3 back, 0 or more a target).
    virtual int32_t updateScreen(int32_t screen, const ListRef& list, int32_t frameTime) = 0;
    // 12: phase 0 the list was created, 1 its items were added, 2 its screen
    // was entered (selection restored), 3 the list restarted on entry.
    virtual void listPhase(int32_t screen, const ListRef& list, int32_t phase) = 0;
    // 13: right after phase 0, with the record's layout byte 1, item count
    // (0 or more) and layout byte 2; the list must then hold count slots.
    virtual void configureList(int32_t screen, const ListRef& list, int32_t layout1, int32_t count,
                               int32_t layout2) = 0;
    // 14: a plain record (kind 0, three-entry image spec) or a text record
    // (kind 1, one-entry spec, value -1).
    virtual void addItem(int32_t screen, const ListRef& list, int32_t item, int32_t kind, Text text,
                         Player animation, Icons icons, int32_t value) = 0;
    // 15: a range record; current and maximum as unsigned bytes.
    virtual void addRangeItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player animation,
                              Icons icons, int32_t current, int32_t maximum, int32_t value) = 0;
    // 16: a choice record with its option texts and the options' image spec.
    virtual void addChoiceItem(int32_t screen, const ListRef& list, int32_t item, Text text, Player animation,
                               Icons icons, std::vector<Text> options, Player optionAnimation, Icons optionIcons,
                               int32_t value) = 0;
    // 17: the title's image spec gave an animation.
    virtual void setTitle(int32_t screen, const ListRef& list, Text title, Player animation, int32_t style) = 0;
    // 18: no title animation, and a title text or a first title image.
    virtual void setTitleImage(int32_t screen, const ListRef& list, Text title, ImageRef image,
                               int32_t style) = 0;
    // 19: every frame while nothing loads, first: everything but the list.
    virtual void paintScreen(int32_t screen, lcdui::Graphics& g) = 0;
    // 20: after paintScreen while a list is current.
    virtual void paintList(int32_t screen, lcdui::Graphics& g, const ListRef& list) = 0;
    // 21: after configureList, with the record's style byte.
    virtual void setListStyle(const ListRef& list, int32_t style) = 0;
    // 22: twice a list, side 0 the record's left command, then side 1 its
    // right command.
    virtual void setListSoftKey(const ListRef& list, int32_t command, int32_t side) = 0;
    // 23: every frame while loading, instead of 19 and 20; percent 0..100.
    virtual void paintLoading(lcdui::Graphics& g, int32_t percent, int32_t fromScreen, int32_t toScreen,
                              int32_t fromGroup, int32_t toGroup) = 0;
    // 24: true when a staged loading starts, false when it ends.
    virtual void loadingChanged(bool started) = 0;
    // 25: a switch to screen is planned: its loadScreenStep count.
    virtual int32_t getScreenLoadSteps(int32_t screen) = 0;
    // 26: in the loading step that would build the screen's list: false
    // leaves it unbuilt.
    virtual bool isScreenEnabled(int32_t screen) = 0;
    // 27: loading steps 0 .. group steps - 1.
    virtual void loadGroupStep(int32_t group, int32_t step) = 0;
    // 28: a switch to screen is planned: the percent of the progress bar
    // given to image preparation (0..100).
    virtual int32_t getPrepareShare(int32_t screen) = 0;
    // 29: a list screen or jump node became current: true pushes it on the
    // back history when it is left forward.
    virtual bool isInHistory(int32_t screen) = 0;
    // 30: the loading steps after the group steps.
    virtual void loadScreenStep(int32_t screen, int32_t step) = 0;
    // 31: a switch is planned, after unloading and before loading; never for
    // the first node.
    virtual void screenLeaving(int32_t fromScreen, int32_t toScreen) = 0;
};

}  // namespace frontend
