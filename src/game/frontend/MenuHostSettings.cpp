// The settings record (record 1 of "settings": the language index as a
// signed byte, -1 none chosen; the music level 0..5; 0), the options node,
// sound on and off, the two language lists with their flags and select
// label, the language switch and the menu music.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "game/frontend/GameApp.h"
#include "game/frontend/MenuEngine.h"
#include "game/frontend/MenuHost.h"
#include "game/frontend/MenuMidlet.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "lang/Console.h"

namespace frontend {

using kit::ToolkitCanvas;

namespace {

int32_t languageCount() { return int32_t(ToolkitCanvas::getLanguages().size()); }

// The selected item of a language list when it is a language.
std::optional<int32_t> selectedLanguage(const MenuHandler::ListRef& list) {
    if (!list) return std::nullopt;
    const int32_t i = list->selectedIndex;
    if (i < 0 || i >= languageCount()) return std::nullopt;
    return i;
}

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool sameCode(const lang::String16& a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace

// ---- The record -----------------------------------------------------------------------------------

lang::Bytes MenuHost::settingsBytes() const {
    return {uint8_t(languageIndex), uint8_t(ToolkitCanvas::getVolume()), 0};
}

void MenuHost::saveSettings() const { ToolkitCanvas::saveRecord(SETTINGS_STORE, settingsBytes()); }

void MenuHost::readSettings() {
    const std::optional<lang::Bytes> record = ToolkitCanvas::loadRecord(SETTINGS_STORE);
    // Guarded: a record shorter than its two bytes read is ignored.
    if (!record || record->size() < 2) return;
    // Guarded: a value the game never writes (a language that does not
    // exist, a level outside 0..5) leaves its default, and the record is
    // written again with it; -1 is no language chosen yet.
    std::vector<std::string> wrong;
    const int32_t language = lang::sbyte((*record)[0]);
    if (language >= -1 && language < languageCount()) {
        languageIndex = language;
        if (language != -1) midlet->changeLanguage(language);
    } else {
        wrong.push_back("the language " + std::to_string(language));
    }
    const int32_t level = lang::sbyte((*record)[1]);
    if (level >= 0 && level <= ToolkitCanvas::MAX_VOLUME_STEP) {
        ToolkitCanvas::setMusicVolume(level);
        ToolkitCanvas::setSoundVolume(level);
    } else {
        wrong.push_back("the volume level " + std::to_string(level));
    }
    if (wrong.empty()) return;
    lang::writeStderrLine(std::string("Settings: ") + SETTINGS_STORE + ".rms held " + wrong.front() +
                          (wrong.size() > 1 ? " and " + wrong.back() : std::string()) +
                          ", which the game never writes; the default is used and the record written again");
    saveSettings();
}

// ---- The options node -------------------------------------------------------------------------------

void MenuHost::refreshOptions(const ListRef& list) {
    if (list) GameApp::refreshOptions(*list, FULL_SCREEN_ITEM, VOLUME_ITEM);
}

void MenuHost::followOptions() {
    if (shownList && GameApp::followOptions(*shownList, FULL_SCREEN_ITEM, VOLUME_ITEM, optionsTouched)) saveSettings();
}

void MenuHost::applyVolumeLevel(int32_t level) {
    ToolkitCanvas::setMusicVolume(level);
    ToolkitCanvas::setSoundVolume(level);
    // The sample of the new level plays as the music, once.
    if (ToolkitCanvas::getVolume() != 0) ToolkitCanvas::playMusic(VOLUME_SAMPLE, 1);
}

void MenuHost::applyVolume() {
    if (!shownList) return;
    if (const int32_t* volume = GameApp::optionValue(*shownList, VOLUME_ITEM)) applyVolumeLevel(*volume);
}

void MenuHost::toggleFullScreen() { MenuEngine::setFullScreenFlag(!MenuEngine::getFullScreenFlag()); }

// ---- Sound on and off ---------------------------------------------------------------------------------

void MenuHost::soundOn() {
    const int32_t level = ToolkitCanvas::getVolume() == 0 ? DEFAULT_SOUND_ON_LEVEL : ToolkitCanvas::getVolume();
    ToolkitCanvas::setSoundVolume(level);
    ToolkitCanvas::setMusicVolume(level);
    languageFont = nullptr;
}

void MenuHost::soundOff() {
    ToolkitCanvas::setSoundVolume(0);
    ToolkitCanvas::setMusicVolume(0);
    languageFont = nullptr;
}

// ---- Languages ------------------------------------------------------------------------------------------

int32_t MenuHost::flagImageOf(const std::optional<lang::String16>& code) {
    int32_t flag = languageFlags[0].imageId;
    if (!code) return flag;
    for (const LanguageFlag& f : languageFlags)
        if (sameCode(*code, f.code)) flag = f.imageId;
    return flag;
}

void MenuHost::configureLanguageList(int32_t screen, const ListRef& list, int32_t layout1, int32_t layout2) {
    const int32_t n = languageCount();
    if (screen == OPTIONS_LANGUAGE && gameApp)
        gameApp->configureFrontEndList(screen, list, layout1, n, layout2);
    else
        list->initItems(layout1, n, layout2);
    const int32_t value = screen == FIRST_LANGUAGE ? TARGET_FIRST_LANGUAGE : TARGET_OPTIONS_LANGUAGE;
    for (int32_t i = 0; i < n; ++i) {
        ImageRef flag;
        try {
            flag = kit::ImageFactory::loadImageVariant(flagImageOf(ToolkitCanvas::getLanguageCode(i)), 0, 0x10000);
        } catch (const std::exception&) {
            // Guarded: a flag that cannot be loaded leaves the item without
            // its picture.
        }
        list->setItemImages(i, MenuList::KIND_PLAIN, ToolkitCanvas::getLanguages()[size_t(i)][0],
                            std::vector<ImageRef>{flag, flag, nullptr}, value);
    }
}

void MenuHost::updateSelectLabel() {
    // Guarded: without the list, a highlighted language or its word the
    // label stays (the kit refuses a none label).
    const std::optional<int32_t> i = selectedLanguage(languageList);
    if (!i) return;
    const std::optional<lang::String16>& word = ToolkitCanvas::getLanguages()[size_t(*i)][1];
    if (!word) return;
    ToolkitCanvas::setCommandZeroLabel(word);
}

void MenuHost::chooseFirstLanguage() {
    // Guarded: nothing without the list or a highlighted language.
    const std::optional<int32_t> i = selectedLanguage(languageList);
    if (!i) return;
    languageIndex = *i;
    switchLanguage();
    languageList = nullptr;
}

void MenuHost::chooseOptionsLanguage() {
    // Guarded: as for the first start.
    const std::optional<int32_t> i = selectedLanguage(optionsLanguageList);
    if (!i) return;
    languageIndex = *i;
    if (languageIndex == ToolkitCanvas::getLanguage()) return;
    switchLanguage();
}

void MenuHost::switchLanguage() {
    midlet->changeLanguage(languageIndex);
    saveSettings();
}

// ---- Menu music -----------------------------------------------------------------------------------------

int32_t MenuHost::menuMusicOf(int32_t screen) {
    return screen == MAIN_MENU || (screen >= 6 && screen <= 15) ? MENU_MUSIC : -1;
}

void MenuHost::selectMenuMusic(int32_t screen) {
    const int32_t id = menuMusicOf(screen);
    if (id == -1)
        ToolkitCanvas::stopMusic();
    else if (id != menuMusicId && ToolkitCanvas::getVolume() != 0)
        ToolkitCanvas::playMusic(id, -1);
    menuMusicId = id;
}

}  // namespace frontend
