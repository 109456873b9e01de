// A stand-in for the play screen's view: every call the world makes through
// the seam, with its arguments, in order.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/world/ViewSeam.h"
#include "profile/lcdui/Image.h"

namespace worldtest {

// Turns calls through the view seam into plain values that a test can compare: a name and a list
// of integers each. The recording view appends one such value per recorded call, in the order the
// world makes them, and answers questions from fields the test fills in beforehand. Pictures and
// regions are handed out without a record, while drawing and state changes leave one. The few
// clocks that the world's own timing relies on are kept running, so play can advance without a
// real view.
struct ViewCall {
    std::string name;
    std::vector<int32_t> args;

    // Name and arguments must both match, in order, so a whole list of expected calls can be
    // compared at once.
    friend bool operator==(const ViewCall&, const ViewCall&) = default;
    // Lets a failed comparison print the call readably, for example setCameraTarget(3, 4), or
    // killEffects() when there are no arguments.
    friend std::ostream& operator<<(std::ostream& os, const ViewCall& c) {
        os << c.name << "(";
        for (size_t i = 0; i < c.args.size(); ++i) os << (i ? ", " : "") << c.args[i];
        return os << ")";
    }
};

// Tests clear calls before the step they look at and read it afterwards; nothing in here empties
// it. Graphics arguments are not recorded, and flags are stored as 1 or 0 so that all arguments
// fit one integer list.
class RecordingView final : public world::ViewSeam {
public:
    // Mutable: the const painters of the seam record too.
    mutable std::vector<ViewCall> calls;

    // Returns copies in the order of the calls, so the result stays valid when calls is cleared or
    // grows. It is empty if there was no such call.
    std::vector<ViewCall> named(const std::string& name) const {
        std::vector<ViewCall> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [&](const ViewCall& c) { return c.name == name; });
        return out;
    }

    void spawnEffects(int32_t kindWord, int32_t x, int32_t y, int32_t count, int32_t cycles, bool scaled) override {
        add("spawnEffects", {kindWord, x, y, count, cycles, scaled ? 1 : 0});
    }
    void playGameEvent(int32_t kind, int32_t x, int32_t y, int32_t colour, int32_t a, int32_t b) override {
        add("playGameEvent", {kind, x, y, colour, a, b});
    }
    void flashAllBubbles() override { add("flashAllBubbles", {}); }
    void bumpImpactTimer() override { add("bumpImpactTimer", {}); }
    void clearEffects() override { add("clearEffects", {}); }
    void killEffects() override { add("killEffects", {}); }
    void setCameraTarget(int32_t x, int32_t y) override { add("setCameraTarget", {x, y}); }
    void setCameraGoal(int32_t x, int32_t y) override { add("setCameraGoal", {x, y}); }
    void setViewBounds(int32_t x, int32_t y, int32_t w, int32_t h) override { add("setViewBounds", {x, y, w, h}); }
    void setScroll(int32_t x) override { add("setScroll", {x}); }
    // The view's clocks back at their level start, as the real view's.
    void resetViewTimers() override {
        add("resetViewTimers", {});
        // The impact timer goes to 400 and not to 0 like the clocks here. Other timers, such as
        // overlayTimer and panelTimer, keep their values.
        viewClock = animClock = messageTimer = 0;
        impactTimer = 400;
    }
    void startShake() override { add("startShake", {}); }
    void setCameraSpeed(int32_t speed) override { add("setCameraSpeed", {speed}); }
    void centreCamera() override { add("centreCamera", {}); }
    void setCameraPos(int32_t x) override { add("setCameraPos", {x}); }
    void followCamera(int32_t dt) override { add("followCamera", {dt}); }
    // The view clock runs as the real view's does, so that the intro
    // camera's time passes.
    void updateView(int32_t dt) override {
        add("updateView", {dt});
        // Adds up the steps: after a reset, three updates of 40 leave the clock at 120. If it
        // stood still, code that waits for this clock would never get further.
        viewClock += dt;
    }
    void updateEffects(int32_t dt) override { add("updateEffects", {dt}); }
    void updateResultEffects(int32_t dt) override { add("updateResultEffects", {dt}); }
    void setScreenSize() override { add("setScreenSize", {}); }
    void buildViewImage() override { add("buildViewImage", {}); }
    void initView() override { add("initView", {}); }
    void loadCommonImages() override { add("loadCommonImages", {}); }
    void applyWorldPalette() override { add("applyWorldPalette", {}); }
    void loadGameImages(int32_t step) override { add("loadGameImages", {step}); }
    void loadMenuImages(int32_t step) override { add("loadMenuImages", {step}); }
    void loadWorldLayout() override { add("loadWorldLayout", {}); }
    void loadWorldImages() override { add("loadWorldImages", {}); }
    void releaseGameImages() override { add("releaseGameImages", {}); }
    // An exact entry for all three numbers wins over the common frameValue, so a test lists just
    // the frames it cares about. The call is recorded either way.
    int32_t spriteFrameValue(int32_t index, int32_t part, int32_t which) override {
        add("spriteFrameValue", {index, part, which});
        auto found = frameValues.find({index, part, which});
        return found != frameValues.end() ? found->second : frameValue;
    }
    void paintScene(lcdui::Graphics&) override { add("paintScene", {}); }
    void paintOverlay(lcdui::Graphics&) override { add("paintOverlay", {}); }
    void drawLoadingProgress(lcdui::Graphics&, int32_t percent, int32_t screen) override {
        add("drawLoadingProgress", {percent, screen});
    }
    void restartLauncherSprite() override { add("restartLauncherSprite", {}); }
    // Menu lists' block: the backdrop calls, with the angle and slide the
    // view held at the time.
    void drawMenuBackdrop(lcdui::Graphics&) override { add("drawMenuBackdrop", {backdropAngle, slideOffsetY}); }
    void updateAmbientParticles() override { add("updateAmbientParticles", {backdropAngle, slideOffsetY}); }
    // Screens' block: the pictures and regions the fields below give; the
    // painters record their arguments (a sprite as its index in `sprites`,
    // -1 for none, -2 for one not there).
    Sprite ratingPicture(int32_t rating) override { return pick(ratings, rating); }
    Sprite listPicture() override { return picture; }
    Sprite featureIcon(int32_t feature) override { return pick(icons, feature); }
    Sprite featureBadge() override { return badge; }
    int32_t hudIconWidth() override { return hudWidth; }
    bool playImagesLoaded() const override { return imagesLoaded; }
    bool menuBackdropReady() const override { return backdropReady; }
    // Recorded even when there is no strip for k, so a test sees the request as well as the empty
    // answer.
    std::shared_ptr<lcdui::Image> fadeStrip(int32_t k) override {
        add("fadeStrip", {k});
        return k >= 0 && size_t(k) < strips.size() ? strips[size_t(k)] : nullptr;
    }
    SelectRegions selectRegions() override { return regions; }
    // An index outside the list gives a default box, so a test that does not care about tiles need
    // not fill them in.
    Box levelTile(int32_t i) override {
        return i >= 0 && size_t(i) < tiles.size() ? tiles[size_t(i)] : Box{};
    }
    void drawGradientPanelRows(lcdui::Graphics&, bool frontEnd) override {
        add("drawGradientPanelRows", {frontEnd ? 1 : 0});
    }
    void paintEffects(lcdui::Graphics&, int32_t layer, bool scrolled) override {
        add("paintEffects", {layer, scrolled ? 1 : 0});
    }
    void paintLauncherAt(lcdui::Graphics&, int32_t x, int32_t y, bool preview, int32_t clock) override {
        add("paintLauncherAt", {x, y, preview ? 1 : 0, clock});
    }
    void drawBubble(lcdui::Graphics&, int32_t colour, int32_t x, int32_t y) override {
        add("drawBubble", {colour, x, y});
    }
    Sprite titlePicture(int32_t i) override { return pick(titles, i); }
    // Records how many ids were asked for, not which: three ids appear as loadSprite(3). Every
    // call gets the same sprite back.
    Sprite loadSprite(const std::vector<int32_t>& ids) override {
        add("loadSprite", {int32_t(ids.size())});
        return loaded;
    }
    void drawTimedSprite(lcdui::Graphics&, const Sprite& sprite, int32_t animation, bool loop, int32_t ms, int32_t x,
                         int32_t y) override {
        // The sprite becomes a number so that it fits the integer list; a test that wants to
        // recognise one puts it in sprites first.
        add("drawTimedSprite", {indexOf(sprite), animation, loop ? 1 : 0, ms, x, y});
    }
    // A const painter can still record, because both add and the mutable list allow it.
    void drawFadeOverlay(lcdui::Graphics&, int32_t elapsed, int32_t total) const override {
        add("drawFadeOverlay", {elapsed, total});
    }
    void drawIrisMask(lcdui::Graphics&, int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t colour) const override {
        add("drawIrisMask", {cx, cy, rx, ry, colour});
    }
    void drawLetterbox(lcdui::Graphics&, int32_t amount) const override { add("drawLetterbox", {amount}); }

    // What the screens' block answers.
    std::vector<Sprite> ratings, icons, titles;
    Sprite picture, badge;
    // What loadSprite answers.
    Sprite loaded;
    int32_t hudWidth = 0;
    // False until a test says otherwise, so code that asks first finds no play images and no
    // backdrop ready.
    bool imagesLoaded = false;
    bool backdropReady = false;
    std::vector<std::shared_ptr<lcdui::Image>> strips;
    SelectRegions regions;
    std::vector<Box> tiles;
    // Sprites the painters' records name by index.
    std::vector<Sprite> sprites;

    // What spriteFrameValue answers: the table's value for (index, part,
    // which), else frameValue.
    std::map<std::array<int32_t, 3>, int32_t> frameValues;
    int32_t frameValue = 0;

private:
    // Const so that const painters can call it; it changes nothing but the mutable list.
    void add(std::string name, std::vector<int32_t> args) const {
        calls.push_back({std::move(name), std::move(args)});
    }
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    // Both ends out of range give a null sprite.
    static Sprite pick(const std::vector<Sprite>& from, int32_t i) {
        return i >= 0 && size_t(i) < from.size() ? from[size_t(i)] : nullptr;
    }
    // Null is sorted out first, so it gives -1 even if the list itself holds a null entry. A
    // sprite listed twice is reported at its first place.
    int32_t indexOf(const Sprite& sprite) const {
        if (!sprite) return -1;
        for (size_t i = 0; i < sprites.size(); ++i)
            if (sprites[i] == sprite) return int32_t(i);
        // Kept apart from -1, so a record tells a sprite the test did not list from no sprite at
        // all.
        return -2;
    }
};

}  // namespace worldtest
