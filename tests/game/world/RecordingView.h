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

namespace worldtest {

struct ViewCall {
    std::string name;
    std::vector<int32_t> args;

    friend bool operator==(const ViewCall&, const ViewCall&) = default;
    friend std::ostream& operator<<(std::ostream& os, const ViewCall& c) {
        os << c.name << "(";
        for (size_t i = 0; i < c.args.size(); ++i) os << (i ? ", " : "") << c.args[i];
        return os << ")";
    }
};

class RecordingView final : public world::ViewSeam {
public:
    std::vector<ViewCall> calls;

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
    void openResultsList(int32_t kind) override { add("openResultsList", {kind}); }
    void buildLevelStrip() override { add("buildLevelStrip", {}); }
    void openMessagePanel(int32_t icon, int32_t title, int32_t text, int32_t extra) override {
        add("openMessagePanel", {icon, title, text, extra});
    }

    // What spriteFrameValue answers: the table's value for (index, part,
    // which), else frameValue.
    std::map<std::array<int32_t, 3>, int32_t> frameValues;
    int32_t frameValue = 0;

private:
    void add(std::string name, std::vector<int32_t> args) { calls.push_back({std::move(name), std::move(args)}); }
};

}  // namespace worldtest
