// What the tests of the two menu handlers share: the list fixture (pixel
// fonts, a recording view, a program folder of the test's own) with that
// folder also the working folder of the record stores, the recording
// MIDlet, a language table and configuration strings set by the test, the
// sound silent, and the class state of the handlers, the engines and the
// kit reset before and after each test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ListFixture.h"
#include "RecordingMidlet.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/MenuEngine.h"
#include "game/frontend/MenuHost.h"
#include "game/kit/ToolkitCanvas.h"
#include "game/world/GameWorld.h"
#include "host/Emulator.h"
#include "profile/rms/RecordStore.h"

namespace frontendtest {

using frontend::GameApp;
using frontend::MenuEngine;
using frontend::MenuHost;
using kit::ToolkitCanvas;
using world::GameWorld;

class FrontEndTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        rms::RecordStore::resetForTests();
        cwd.emplace(dir.path());
        resetHandlers();
        setLanguages({"en", "fr"});
    }
    void TearDown() override {
        resetHandlers();
        ToolkitCanvas::languageTable.clear();
        ToolkitCanvas::languageCodes.clear();
        ToolkitCanvas::setLanguage(0);
        rms::RecordStore::resetForTests();
        cwd.reset();
        ListTest::TearDown();
    }
    static void resetHandlers() {
        MenuHost::resetForTests();
        GameApp::resetForTests();
        MenuEngine::resetForTests();
        host::Emulator::emuFullScreenEnabled = false;
        host::Emulator::emuToggleScreen = false;
        ToolkitCanvas::configStrings.fill(std::nullopt);
        ToolkitCanvas::stopMusic();
        ToolkitCanvas::closeEffectPlayer();
        ToolkitCanvas::setMusicVolume(0);
        ToolkitCanvas::setSoundVolume(0);
        ToolkitCanvas::cursorShown = true;
        GameWorld::freshEntry = false;
        GameWorld::upArrowPlayer = nullptr;
        GameWorld::downArrowPlayer = nullptr;
    }
    // One language per code: named "Language <i>", its select word
    // "Select <i>".
    static void setLanguages(const std::vector<std::string>& codes) {
        ToolkitCanvas::languageTable.clear();
        ToolkitCanvas::languageCodes.clear();
        for (size_t i = 0; i < codes.size(); ++i) {
            ToolkitCanvas::languageTable.push_back(
                {lang::toUtf16("Language " + std::to_string(i)), lang::toUtf16("Select " + std::to_string(i))});
            ToolkitCanvas::languageCodes.push_back(lang::toUtf16(codes[i]));
        }
        ToolkitCanvas::setLanguage(0);
    }
    static void setConfig(int32_t n, const std::string& value) {
        ToolkitCanvas::configStrings[size_t(n - 1)] = lang::toUtf16(value);
    }
    static void storeSettings(const lang::Bytes& bytes) { ToolkitCanvas::saveRecord(MenuHost::SETTINGS_STORE, bytes); }
    static std::optional<lang::Bytes> storedSettings() { return ToolkitCanvas::loadRecord(MenuHost::SETTINGS_STORE); }
    std::unique_ptr<MenuHost> makeHost() {
        return std::make_unique<MenuHost>(midlet, font, font, font, font);
    }

    RecordingMidlet midlet;
    std::optional<testsupport::ScopedChdir> cwd;
};

}  // namespace frontendtest
