// The front-end handler on its own: the settings record and its writers,
// the splash nodes, the item filters and fixed texts, list placement, the
// loading bar, the access code, the more-games link and the hand-over.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "FrontEndFixture.h"
#include "LogCapture.h"
#include "StoreDamage.h"
#include "game/frontend/FrontEndSettings.h"
#include "lang/Console.h"
#include "profile/lcdui/Graphics.h"
#include "profile/lcdui/Image.h"

namespace frontendtest {
namespace {

using ListRef = frontend::MenuHandler::ListRef;

// Gives a list with its item places already laid out, so that a test can fill and read them
// without the handler's configureList.
ListRef newList(int32_t mode, int32_t count) {
    auto list = std::make_shared<MenuList>();
    list->initItems(mode, count, 0);
    return list;
}

// ---- The settings record ----------------------------------------------------------------------

struct RecordCase {
    const char* name;
    // No value means that no store is written at all, while an empty value is a record of no
    // bytes. The host must treat both as nothing stored.
    std::optional<lang::Bytes> record;
    int32_t languageIndex;  // after construction
    int32_t volume;
    // The language change is expected from the constructor itself, and only where the record holds
    // a language that exists.
    std::vector<std::string> midletCalls;
    // The record written again in place of one with a value the game never
    // writes, and the line that says so.
    std::optional<lang::Bytes> rewritten = std::nullopt;
    // The whole of stderr during construction, so a case that leaves it empty also asserts that
    // nothing is reported.
    std::string line = "";
};

class Settings : public FrontEndTest {};

TEST_F(Settings, TheRecordIsReadOnlyWhereItMakesSense) {
    // Two languages; the kit starts silent.
    const std::string never = ", which the game never writes; the default is used and the record written again\n";
    // Byte 0 is the language and byte 1 the level, both read as signed: 0xFF is -1, 0xFE is -2 and
    // 0xF0 is -16. They are judged apart, so {2, 3, 0} loses the language but keeps level 3, and
    // {0, 9, 0} keeps language 0 but falls back to silence.
    const std::vector<RecordCase> cases = {
        {"no record", std::nullopt, -1, 0, {}},
        {"one language, level 4", lang::Bytes{1, 4, 0}, 1, 4, {"changeLanguage 1"}},
        {"none chosen yet", lang::Bytes{0xFF, 2, 0}, -1, 2, {}},
        {"too short: ignored", lang::Bytes{1}, -1, 0, {}},
        {"empty: ignored", lang::Bytes{}, -1, 0, {}},
        {"a language that does not exist", lang::Bytes{2, 3, 0}, -1, 3, {}, lang::Bytes{0xFF, 3, 0},
         "Settings: settings.rms held the language 2" + never},
        {"a negative language below -1", lang::Bytes{0xFE, 3, 0}, -1, 3, {}, lang::Bytes{0xFF, 3, 0},
         "Settings: settings.rms held the language -2" + never},
        {"a level above 5", lang::Bytes{0, 9, 0}, 0, 0, {"changeLanguage 0"}, lang::Bytes{0, 0, 0},
         "Settings: settings.rms held the volume level 9" + never},
        {"a negative level", lang::Bytes{0, 0xF0, 0}, 0, 0, {"changeLanguage 0"}, lang::Bytes{0, 0, 0},
         "Settings: settings.rms held the volume level -16" + never},
        {"both", lang::Bytes{5, 6, 0}, -1, 0, {}, lang::Bytes{0xFF, 0, 0},
         "Settings: settings.rms held the language 5 and the volume level 6" + never},
        {"two bytes are enough", lang::Bytes{1, 1}, 1, 1, {"changeLanguage 1"}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset and the removal go together, so that a case without a record does not find the
        // one of the case before it.
        rms::RecordStore::resetForTests();
        std::filesystem::remove(dir.file("settings.rms"));
        // The volumes belong to the class and outlive the host. Without this the level 2 of "none
        // chosen yet" would still stand in the next case, which expects 0.
        ToolkitCanvas::setMusicVolume(0);
        ToolkitCanvas::setSoundVolume(0);
        if (c.record) storeSettings(*c.record);
        midlet.take();
        // The capture has to be running before the host is made, because the record is read, and
        // if need be written again, in the constructor.
        testing::internal::CaptureStderr();
        auto host = makeHost();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(host->languageIndex, c.languageIndex);
        EXPECT_EQ(ToolkitCanvas::getVolume(), c.volume);
        EXPECT_EQ(ToolkitCanvas::soundVolume.load(), c.volume);
        EXPECT_EQ(midlet.take(), c.midletCalls);
        // In order: the corrected record where one is expected, otherwise the record as it was
        // stored, otherwise nothing. The one-byte record {1} is ignored but also left as it is.
        EXPECT_EQ(storedSettings(), c.rewritten ? c.rewritten : c.record && !c.record->empty() ? c.record : std::nullopt);
    }
}

// Each damage on the store as the game writes it: the values whose bytes
// survive are taken, the others are the defaults, and the next save writes
// the store whole.
TEST_F(Settings, DamagedStoresAreWrittenAgainAtTheNextSave) {
    // The messages of the start and of the first save are kept apart, because a damaged store may
    // be rebuilt at either moment.
    struct Case {
        testsupport::StoreDamage damage;
        int32_t languageIndex, volume;
        std::string readLines, saveLines;
    };
    // The cases below pick the damages by index, so their order in the helper matters: the
    // expected messages belong to the places 0 to 7.
    const auto damages = testsupport::oneRecordStoreDamages(MenuHost::SETTINGS_BYTES);
    const auto rebuilt = [](const std::string& why) {
        return "Record store settings.rms was damaged (" + why + "); it is written anew\n";
    };
    // The stored record is {1, 4, 0}. If the slots or record 1's length are lost, nothing can be
    // read, and the rebuilding waits for the save. If record 1 is cut after one byte, language 1
    // survives, the level comes out as -1 and becomes 0, and the store is rebuilt at once. Damage
    // further back, at record 50 or 100, leaves both values whole.
    const Case cases[] = {
        {damages[0], -1, 0, "", rebuilt("it declares no record slots")},
        {damages[1], -1, 0, "", rebuilt("its slot count is cut off")},
        {damages[2], -1, 0, "", rebuilt("it ends in the length of record 1")},
        {damages[3], 1, 0,
         rebuilt("it ends inside record 1, 1 of its 3 bytes there") +
             "Settings: settings.rms held the volume level -1, which the game never writes; the default is used and "
             "the record written again\n",
         ""},
        {damages[4], 1, 4, rebuilt("it ends in the length of record 50"), ""},
        {damages[5], 1, 4, rebuilt("it ends in the length of record 100"), ""},
        {damages[6], 0, 0, "", ""},  // random bytes: checked for their ranges only
        {damages[7], -1, 0, "", rebuilt("its slot count -1 is negative")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.name);
        rms::RecordStore::resetForTests();
        std::filesystem::remove(dir.file("settings.rms"));
        // A sound store is written first, and the damage is then done to the bytes of its file.
        storeSettings({1, 4, 0});
        const std::string file = dir.file("settings.rms");
        testsupport::writeFile(file, testsupport::damaged(testsupport::readFile(file), c.damage));
        ToolkitCanvas::setMusicVolume(0);
        ToolkitCanvas::setSoundVolume(0);

        testing::internal::CaptureStderr();
        auto host = makeHost();
        const std::string readLines = testing::internal::GetCapturedStderr();
        // A second capture, so that the lines of the save cannot be taken for those of the start.
        testing::internal::CaptureStderr();
        host->saveSettings();
        const std::string saveLines = testing::internal::GetCapturedStderr();
        // Random bytes may happen to form a readable store, so no fixed value or message can be
        // expected. With two languages the index must lie between -1 and 1, and the level between
        // 0 and 5.
        if (c.damage.kind == testsupport::StoreDamage::RandomBytes) {
            EXPECT_GE(host->languageIndex, -1);
            EXPECT_LT(host->languageIndex, 2);
            EXPECT_GE(ToolkitCanvas::getVolume(), 0);
            EXPECT_LE(ToolkitCanvas::getVolume(), 5);
        } else {
            EXPECT_EQ(readLines, c.readLines);
            EXPECT_EQ(saveLines, c.saveLines);
            EXPECT_EQ(host->languageIndex, c.languageIndex);
            EXPECT_EQ(ToolkitCanvas::getVolume(), c.volume);
        }
        // Taken from the host's final values, which makes the check fit the random case too. An
        // index of -1 becomes the byte 0xFF.
        const lang::Bytes expected = {uint8_t(host->languageIndex), uint8_t(ToolkitCanvas::getVolume()), 0};
        const std::string whole = testsupport::readFile(file);
        EXPECT_EQ(whole.size(), 407u);
        // The record is taken straight from the bytes of the file. Opening the store instead could
        // hide a file that is still damaged.
        EXPECT_EQ(rms::RecordStore::recordInFile(lang::Bytes(whole.begin(), whole.end()), 1), expected);
    }

    // A second damage after a first: each start takes what it can and the
    // store is whole after each save.
    rms::RecordStore::resetForTests();
    storeSettings({1, 4, 0});
    const std::string file = dir.file("settings.rms");
    // The rounds build on each other, with no fresh store between them. The first damage leaves
    // {1, 0, 0}, the second loses that and leaves {0xFF, 0, 0}, and the third spares record 1, so
    // -1 and 0 are read back.
    for (const auto& [damage, language, volume] :
         {std::tuple{damages[3], 1, 0}, std::tuple{damages[0], -1, 0}, std::tuple{damages[4], -1, 0}}) {
        SCOPED_TRACE(std::string("then ") + damage.name);
        testsupport::writeFile(file, testsupport::damaged(testsupport::readFile(file), damage));
        ToolkitCanvas::setMusicVolume(0);
        testing::internal::CaptureStderr();
        auto host = makeHost();
        host->saveSettings();
        // The text is thrown away, but the call is needed: it ends the capture, and gtest allows
        // only one at a time.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(host->languageIndex, language);
        EXPECT_EQ(ToolkitCanvas::getVolume(), volume);
        const std::string whole = testsupport::readFile(file);
        EXPECT_EQ(rms::RecordStore::recordInFile(lang::Bytes(whole.begin(), whole.end()), 1),
                  (lang::Bytes{uint8_t(language), uint8_t(volume), 0}));
    }
}

// Each makeHost works the language out again from the configuration, the language table and the
// record as they stand at that moment. The steps share these, so their order matters.
TEST_F(Settings, TheLanguageDefaultComesFromConfigurationSevenOrTheOnlyLanguage) {
    EXPECT_EQ(makeHost()->languageIndex, -1);
    setConfig(7, "fr");
    ToolkitCanvas::setLanguage(1);
    EXPECT_EQ(makeHost()->languageIndex, 1);
    // An empty string 7 counts as none.
    setConfig(7, "");
    EXPECT_EQ(makeHost()->languageIndex, -1);
    setLanguages({"de"});
    EXPECT_EQ(makeHost()->languageIndex, 0);
    // The record has the last word.
    setLanguages({"en", "fr"});
    storeSettings({1, 2, 0});
    EXPECT_EQ(makeHost()->languageIndex, 1);
}

TEST_F(Settings, EveryWriterWritesLanguageLevelAndZero) {
    auto host = makeHost();
    // Set directly rather than by an action, so that nothing has been stored before the first
    // writer runs.
    host->languageIndex = 1;
    ToolkitCanvas::setMusicVolume(4);
    const lang::Bytes expected = {1, 4, 0};

    // Leaving the options node, changed or not.
    host->screenEntered(MenuHost::OPTIONS, MenuHost::MAIN_MENU, nullptr);
    EXPECT_EQ(storedSettings(), expected);

    // The full-screen item disagreeing with the flag while node 1 is shown.
    std::filesystem::remove(dir.file("settings.rms"));
    rms::RecordStore::resetForTests();
    auto options = newList(MenuList::MODE_MENU, 6);
    options->setChoiceItem(MenuHost::FULL_SCREEN_ITEM, text(u"Full"), std::nullopt,
                           std::vector<MenuList::Text>{text(u"Off"), text(u"On")}, std::nullopt, 13);
    host->screenEntered(MenuHost::MAIN_MENU, MenuHost::OPTIONS, options);
    // The item stands at "Off" and the flag is off as well, so this frame must write nothing. Once
    // the flag is set, the next frame moves the item to 1 and saves.
    host->updateScreen(MenuHost::OPTIONS, options, 40);
    EXPECT_FALSE(storedSettings());
    MenuEngine::setFullScreenFlag(true);
    host->updateScreen(MenuHost::OPTIONS, options, 40);
    EXPECT_EQ(options->currentOptions[MenuHost::FULL_SCREEN_ITEM], 1);
    EXPECT_EQ(storedSettings(), expected);

    // A language switch from the options.
    std::filesystem::remove(dir.file("settings.rms"));
    rms::RecordStore::resetForTests();
    auto languages = newList(MenuList::MODE_MENU, 0);
    // These two calls are how the host gets hold of the language list. The action below then reads
    // the highlighted index from it.
    host->configureList(MenuHost::OPTIONS_LANGUAGE, languages, 0, 0, 0);
    host->listPhase(MenuHost::OPTIONS_LANGUAGE, languages, 1);
    languages->selectedIndex = 0;
    // Makes the kit's language differ from the highlighted one, so that the choice is a real
    // change.
    ToolkitCanvas::setLanguage(1);
    midlet.take();
    host->doAction(MenuHost::OPTIONS_LANGUAGE, MenuHost::TARGET_OPTIONS_LANGUAGE);
    EXPECT_EQ(midlet.take(), std::vector<std::string>{"changeLanguage 0"});
    // The language comes from the list and the level from the kit, where it is still the 4 set at
    // the top.
    EXPECT_EQ(storedSettings(), (lang::Bytes{0, 4, 0}));

    // Choosing the language already current writes nothing and resets nothing.
    std::filesystem::remove(dir.file("settings.rms"));
    rms::RecordStore::resetForTests();
    host->doAction(MenuHost::OPTIONS_LANGUAGE, MenuHost::TARGET_OPTIONS_LANGUAGE);
    EXPECT_TRUE(midlet.take().empty());
    EXPECT_FALSE(storedSettings());

    // A second save replaces record 1 rather than adding one.
    host->saveSettings();
    ToolkitCanvas::setMusicVolume(2);
    host->saveSettings();
    EXPECT_EQ(storedSettings(), (lang::Bytes{0, 2, 0}));
    // False means that the store is not to be created, so the save must have made it. Two saves
    // with a single record in the end show that the first record was overwritten.
    auto store = rms::RecordStore::openRecordStore(MenuHost::SETTINGS_STORE, false);
    EXPECT_EQ(store->getNumRecords(), 1);
    store->closeRecordStore();
}

TEST_F(Settings, SoundOnAndOffAndTheVolumeItem) {
    auto host = makeHost();
    // Sound on from silence takes level 3; from level 4 it keeps 4.
    host->doAction(MenuHost::SOUND_QUESTION, MenuHost::TARGET_SOUND_ON);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 3);
    EXPECT_EQ(ToolkitCanvas::soundVolume.load(), 3);
    EXPECT_FALSE(host->languageFont);
    ToolkitCanvas::setMusicVolume(4);
    host->doAction(MenuHost::SOUND_QUESTION, MenuHost::TARGET_SOUND_ON);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 4);
    host->doAction(MenuHost::SOUND_QUESTION, MenuHost::TARGET_SOUND_OFF);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 0);
    EXPECT_EQ(ToolkitCanvas::soundVolume.load(), 0);
    // Nothing of them is written until node 1 is left.
    EXPECT_FALSE(storedSettings());

    // The volume item: its value applied, the sample played as the music
    // unless the level is 0.
    auto options = newList(MenuList::MODE_MENU, 6);
    // The numbers are the current value 2, the highest value 5 and the target 11.
    options->setRangeItemImages(MenuHost::VOLUME_ITEM, text(u"Volume"), std::nullopt, 2, 5, 11);
    // Entering the node hands the list to the host. The volume action that follows gets no list of
    // its own and reads the value from this one.
    host->screenEntered(MenuHost::MAIN_MENU, MenuHost::OPTIONS, options);
    host->doAction(MenuHost::OPTIONS, MenuHost::TARGET_VOLUME);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 2);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), MenuHost::VOLUME_SAMPLE);
    EXPECT_EQ(ToolkitCanvas::musicLoopCount.load(), 1);
    options->currentOptions[MenuHost::VOLUME_ITEM] = 0;
    host->doAction(MenuHost::OPTIONS, MenuHost::TARGET_VOLUME);
    EXPECT_EQ(ToolkitCanvas::getVolume(), 0);
    EXPECT_EQ(ToolkitCanvas::soundVolume.load(), 0);
    // The loop count is still that of the sample played before. That nothing plays at level 0
    // shows in the missing player.
    EXPECT_EQ(ToolkitCanvas::musicLoopCount.load(), 1);
    EXPECT_FALSE(ToolkitCanvas::musicPlayer);
}

TEST_F(Settings, TheVolumeItemFollowsTheLevelUnlessJustTouched) {
    auto host = makeHost();
    auto options = newList(MenuList::MODE_MENU, 6);
    options->setRangeItemImages(MenuHost::VOLUME_ITEM, text(u"Volume"), std::nullopt, 0, 5, 11);
    ToolkitCanvas::setMusicVolume(3);
    // Phase 2 brings the item from its own 0 to the level of the kit, 3, before the list is first
    // shown.
    host->listPhase(MenuHost::OPTIONS, options, 2);
    EXPECT_EQ(options->currentOptions[MenuHost::VOLUME_ITEM], 3);
    host->screenEntered(MenuHost::MAIN_MENU, MenuHost::OPTIONS, options);
    // The player moves it: the frame leaves it for its action.
    options->currentOptions[MenuHost::VOLUME_ITEM] = 1;
    // The key marks the options as touched, which holds back the next frame from setting the item
    // to the level. That frame also clears the mark, so the protection lasts for one frame: the
    // item stays at 1, then goes back to 3.
    host->keyEvent(MenuHost::OPTIONS, '6', ToolkitCanvas::KEY_PRESS);
    host->updateScreen(MenuHost::OPTIONS, options, 40);
    EXPECT_EQ(options->currentOptions[MenuHost::VOLUME_ITEM], 1);
    EXPECT_FALSE(host->optionsTouched);
    // The level changed elsewhere (the host's volume keys): it follows.
    host->updateScreen(MenuHost::OPTIONS, options, 40);
    EXPECT_EQ(options->currentOptions[MenuHost::VOLUME_ITEM], 3);
    // Pointer input marks the options in the same way, here with the secondary button.
    host->pointerEvent(MenuHost::OPTIONS, 1, 1, ToolkitCanvas::POINTER_PRESS_SECONDARY);
    EXPECT_TRUE(host->optionsTouched);
}

// ---- Languages ---------------------------------------------------------------------------------

class Languages : public FrontEndTest {};

TEST_F(Languages, TheListsHoldOneItemPerLanguageWithItsFlag) {
    // One code in capitals and one that is not known, to cover both ways in which a flag has to be
    // found.
    setLanguages({"en", "FR", "xx", "de"});
    auto host = makeHost();
    for (int32_t node : {MenuHost::FIRST_LANGUAGE, MenuHost::OPTIONS_LANGUAGE}) {
        SCOPED_TRACE(node);
        auto list = std::make_shared<MenuList>();
        // The record's count and items do not matter.
        host->configureList(node, list, 0, 9, 1);
        host->addItem(node, list, 0, 0, text(u"record"), nullptr, std::nullopt, 4);
        host->addItem(node, list, 7, 0, text(u"record"), nullptr, std::nullopt, 4);
        ASSERT_EQ(list->itemCount, 4);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(list->itemKinds[size_t(i)], MenuList::KIND_PLAIN);
            EXPECT_EQ(list->itemTexts[size_t(i)], lang::toUtf16("Language " + std::to_string(i)));
            // In the front end's target map 18 is node 2, the sound question, and 14 is node 1,
            // the options. The same items thus lead on at first start and back from the options.
            EXPECT_EQ(list->itemValues[size_t(i)], node == MenuHost::FIRST_LANGUAGE ? 18 : 14);
        }
    }
    // Codes without regard to case; an unknown code counts as "en".
    EXPECT_EQ(MenuHost::flagImageOf(lang::toUtf16("FR")), 0x590033);
    EXPECT_EQ(MenuHost::flagImageOf(lang::toUtf16("xx")), 0x590035);
    EXPECT_EQ(MenuHost::flagImageOf(std::nullopt), 0x590035);
    EXPECT_EQ(MenuHost::flagImageOf(lang::toUtf16("It")), 0x590031);
}

TEST_F(Languages, TheSelectLabelReadsInTheHighlightedLanguage) {
    auto host = makeHost();
    // The select command's label.
    auto label = []() -> MenuList::Text {
        const auto value = ToolkitCanvas::commandTable.get(ToolkitCanvas::LABEL_KEY);
        if (!value) return std::nullopt;
        return std::get<lang::String16>(*value);
    };
    // No list yet: nothing changes (and nothing raises).
    host->keyEvent(MenuHost::FIRST_LANGUAGE, '8', ToolkitCanvas::KEY_PRESS);
    EXPECT_FALSE(label());

    auto list = std::make_shared<MenuList>();
    host->configureList(MenuHost::FIRST_LANGUAGE, list, 0, 0, 0);
    host->listPhase(MenuHost::FIRST_LANGUAGE, list, 1);
    // The test moves the highlight itself, since no list handles the key here. The host looks at
    // selectedIndex when the event arrives and takes the word of that language.
    list->selectedIndex = 1;
    host->keyEvent(MenuHost::FIRST_LANGUAGE, '8', ToolkitCanvas::KEY_PRESS);
    EXPECT_EQ(label(), text(u"Select 1"));
    list->selectedIndex = 0;
    host->pointerEvent(MenuHost::FIRST_LANGUAGE, 5, 5, ToolkitCanvas::POINTER_MOVE);
    EXPECT_EQ(label(), text(u"Select 0"));

    // A language without its word, or no selection: the label stays.
    ToolkitCanvas::languageTable[1][1] = std::nullopt;
    list->selectedIndex = 1;
    host->keyEvent(MenuHost::FIRST_LANGUAGE, '2', ToolkitCanvas::KEY_PRESS);
    list->selectedIndex = -1;
    host->keyEvent(MenuHost::FIRST_LANGUAGE, '2', ToolkitCanvas::KEY_PRESS);
    EXPECT_EQ(label(), text(u"Select 0"));
    // Other keys leave it.
    list->selectedIndex = 0;
    // The new word makes a wrong update visible: if key 4 counted, the label would change to
    // "Pick".
    ToolkitCanvas::languageTable[0][1] = text(u"Pick");
    host->keyEvent(MenuHost::FIRST_LANGUAGE, '4', ToolkitCanvas::KEY_PRESS);
    EXPECT_EQ(label(), text(u"Select 0"));
}

TEST_F(Languages, ChoosingAtFirstStartWithAndWithoutTheList) {
    auto host = makeHost();
    // This condition is what branch 27 asks after the splashes; true leads to the language list.
    EXPECT_TRUE(host->testCondition(MenuHost::NO_LANGUAGE_YET));
    EXPECT_TRUE(host->isScreenEnabled(MenuHost::FIRST_LANGUAGE));
    // Without its list the action does nothing.
    host->doAction(MenuHost::FIRST_LANGUAGE, MenuHost::TARGET_FIRST_LANGUAGE);
    host->doAction(MenuHost::OPTIONS_LANGUAGE, MenuHost::TARGET_OPTIONS_LANGUAGE);
    EXPECT_TRUE(midlet.take().empty());
    EXPECT_EQ(host->languageIndex, -1);

    auto list = std::make_shared<MenuList>();
    host->configureList(MenuHost::FIRST_LANGUAGE, list, 0, 0, 0);
    host->listPhase(MenuHost::FIRST_LANGUAGE, list, 1);
    list->selectedIndex = 1;
    host->doAction(MenuHost::FIRST_LANGUAGE, MenuHost::TARGET_FIRST_LANGUAGE);
    EXPECT_EQ(host->languageIndex, 1);
    // The host lets go of the list once the choice is made, so nothing holds on to a list that is
    // no longer shown.
    EXPECT_FALSE(host->languageList);
    EXPECT_EQ(midlet.take(), std::vector<std::string>{"changeLanguage 1"});
    // Written at once, not on leaving a node. The level is 0 because the sound question has not
    // been answered yet.
    EXPECT_EQ(storedSettings(), (lang::Bytes{1, 0, 0}));
    EXPECT_FALSE(host->testCondition(MenuHost::NO_LANGUAGE_YET));
    EXPECT_FALSE(host->isScreenEnabled(MenuHost::FIRST_LANGUAGE));
    // A chosen language closes the list of the first start but not that of the options, where the
    // language can still be changed.
    EXPECT_TRUE(host->isScreenEnabled(MenuHost::OPTIONS_LANGUAGE));

    // With one language neither list is built and node 1 has no language
    // entry.
    setLanguages({"en"});
    // A new host is needed, since the language is worked out in the constructor. The record still
    // names language 1, which no longer exists, so the only language, 0, is taken.
    auto single = makeHost();
    EXPECT_EQ(single->languageIndex, 0);
    EXPECT_FALSE(single->testCondition(MenuHost::NO_LANGUAGE_YET));
    EXPECT_FALSE(single->isScreenEnabled(MenuHost::FIRST_LANGUAGE));
    EXPECT_FALSE(single->isScreenEnabled(MenuHost::OPTIONS_LANGUAGE));
    EXPECT_FALSE(single->isItemShown(MenuHost::OPTIONS, MenuHost::LANGUAGE_ITEM));
}

TEST_F(Languages, TheLanguageFontGoesToNodesTwoAndThreeUntilTheFirstSoundAction) {
    auto languageFont = pixelFont(0xFF0000);
    // Built by hand to pass a separate language font. The other three are one and the same font,
    // so a list that has the language font can be told from any other.
    MenuHost host(midlet, font, font, font, languageFont);
    for (int32_t node : {MenuHost::SOUND_QUESTION, MenuHost::FIRST_LANGUAGE, MenuHost::MAIN_MENU}) {
        auto list = std::make_shared<MenuList>();
        host.configureList(node, list, 0, 2, 0);
        host.listPhase(node, list, 1);
        // One comparison covers both outcomes: the sound question and the first language list must
        // have the font, the main menu must not.
        EXPECT_EQ(list->itemFont == languageFont, node != MenuHost::MAIN_MENU) << node;
        EXPECT_EQ(list->textFont == languageFont, node != MenuHost::MAIN_MENU) << node;
    }
    // Either answer to the sound question ends the use of the language font. The list is then
    // built afresh, since fonts are given out when a list is set up.
    host.doAction(MenuHost::SOUND_QUESTION, MenuHost::TARGET_SOUND_OFF);
    auto list = std::make_shared<MenuList>();
    host.configureList(MenuHost::SOUND_QUESTION, list, 0, 2, 0);
    host.listPhase(MenuHost::SOUND_QUESTION, list, 1);
    EXPECT_NE(list->itemFont, languageFont);
}

// ---- Splash, cursor, music ------------------------------------------------------------------------

class Splash : public FrontEndTest {};

TEST_F(Splash, ASplashEndsWhenSkippedOrAfterFiveSeconds) {
    auto host = makeHost();
    // The commands 0 and 2 must be defined for the table below, which uses them as select and
    // back; 77 is left undefined on purpose.
    defineCommand(0, 0);
    defineCommand(2, 2);
    struct Skip {
        const char* name;
        std::function<void(MenuHost&, int32_t)> input;
        bool skips;
    };
    // Fire, the select command and a pointer press end a splash. The rest must not, including the
    // release of a key that skips when pressed.
    const std::vector<Skip> inputs = {
        {"fire digit", [](MenuHost& h, int32_t n) { h.keyEvent(n, '5', ToolkitCanvas::KEY_PRESS); }, true},
        {"select command", [](MenuHost& h, int32_t n) { h.keyEvent(n, 0, ToolkitCanvas::KEY_COMMAND); }, true},
        {"pointer press", [](MenuHost& h, int32_t n) { h.pointerEvent(n, 3, 3, ToolkitCanvas::POINTER_PRESS); }, true},
        {"back command", [](MenuHost& h, int32_t n) { h.keyEvent(n, 2, ToolkitCanvas::KEY_COMMAND); }, false},
        {"unknown command", [](MenuHost& h, int32_t n) { h.keyEvent(n, 77, ToolkitCanvas::KEY_COMMAND); }, false},
        {"fire released", [](MenuHost& h, int32_t n) { h.keyEvent(n, '5', ToolkitCanvas::KEY_RELEASE); }, false},
        {"other digit", [](MenuHost& h, int32_t n) { h.keyEvent(n, '7', ToolkitCanvas::KEY_PRESS); }, false},
        {"pointer release", [](MenuHost& h, int32_t n) { h.pointerEvent(n, 3, 3, ToolkitCanvas::POINTER_RELEASE); }, false},
    };
    for (int32_t node : {MenuHost::FIRST_SPLASH, MenuHost::SECOND_SPLASH})
        for (const Skip& s : inputs) {
            SCOPED_TRACE(std::string(s.name) + " on " + std::to_string(node));
            // Entering the node again sets the clock back to its full time, so a skip in one case
            // does not carry over to the next.
            host->screenEntered(0, node, nullptr);
            EXPECT_EQ(host->splashClock, MenuHost::SPLASH_MS);
            s.input(*host, node);
            // The input itself returns nothing; its effect shows in the next frame. That frame
            // lasts 1 ms, far too short to end the splash by time.
            EXPECT_EQ(host->updateScreen(node, nullptr, 1), s.skips ? MenuEngine::FOLLOW_JUMP : MenuEngine::NO_TARGET);
        }
    // Never skipped: over once the frames add up to more than 5000 ms.
    host->screenEntered(0, MenuHost::FIRST_SPLASH, nullptr);
    // 125 frames of 40 ms make exactly 5000 ms, and that is not yet enough. One more millisecond,
    // 5001 in all, ends the splash.
    for (int i = 0; i < 125; ++i) ASSERT_EQ(host->updateScreen(MenuHost::FIRST_SPLASH, nullptr, 40), -1) << i;
    EXPECT_EQ(host->updateScreen(MenuHost::FIRST_SPLASH, nullptr, 1), MenuEngine::FOLLOW_JUMP);
}

TEST_F(Splash, TheCursorIsHiddenFromTheFirstSplashUntilTheSecondIsLeft) {
    auto host = makeHost();
    // The -1 stands for no node before this one, as at the start of the program.
    host->screenEntered(-1, MenuHost::FIRST_SPLASH, nullptr);
    EXPECT_FALSE(ToolkitCanvas::cursorShown);
    // Entered twice (a way back to it): still hidden, and shown again once
    // the second splash is left.
    host->screenEntered(MenuHost::FIRST_SPLASH, MenuHost::FIRST_SPLASH, nullptr);
    EXPECT_FALSE(ToolkitCanvas::cursorShown);
    host->screenEntered(MenuHost::FIRST_SPLASH, MenuHost::SECOND_SPLASH, nullptr);
    EXPECT_FALSE(ToolkitCanvas::cursorShown);
    host->screenEntered(MenuHost::SECOND_SPLASH, MenuHost::SOUND_QUESTION, nullptr);
    EXPECT_TRUE(ToolkitCanvas::cursorShown);
    host->screenEntered(MenuHost::SOUND_QUESTION, MenuHost::MAIN_MENU, nullptr);
    EXPECT_TRUE(ToolkitCanvas::cursorShown);
}

TEST_F(Splash, MissingPicturesLeaveWhiteScreensReportedOnce) {
    auto host = makeHost();
    auto image = lcdui::Image::createImage(800, 600);
    auto g = image->getGraphics();
    testing::internal::CaptureStderr();
    // The loading is gone through twice, yet two lines in all are expected: one for each picture
    // and none for the second attempt.
    for (int round = 0; round < 2; ++round) {
        host->loadGroupStep(MenuHost::SPLASH_GROUP, 0);
        host->loadGroupStep(MenuHost::SPLASH_GROUP, 1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(host->firstSplashImage);
    EXPECT_FALSE(host->secondSplashImage);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    for (int32_t node : {MenuHost::FIRST_SPLASH, MenuHost::SECOND_SPLASH}) {
        // Another colour is painted first, so that white in the middle and in the corner can only
        // come from paintScreen.
        g->setColor(0x123456);
        g->fillRect(0, 0, 800, 600);
        host->paintScreen(node, *g);
        EXPECT_EQ(image->pixels()[300 * 800 + 400] & 0xFFFFFF, 0xFFFFFFu) << node;
        EXPECT_EQ(image->pixels()[0] & 0xFFFFFF, 0xFFFFFFu) << node;
    }
}

TEST_F(Splash, TheMenuMusicPlaysOnItsNodesAndRemembersItsIdWhenSilent) {
    auto host = makeHost();
    // Silent: remembered, not played.
    host->screenEntered(-1, MenuHost::MAIN_MENU, nullptr);
    // The id is noted although nothing is played at level 0, which is why the kit still has -1.
    EXPECT_EQ(host->menuMusicId, MenuHost::MENU_MUSIC);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), -1);
    ToolkitCanvas::setMusicVolume(2);
    // The same id goes on: nothing new is started.
    host->screenEntered(MenuHost::MAIN_MENU, 9, nullptr);
    // The volume is up by now, but the id remembered is the one node 9 wants, so entering it does
    // not start the music.
    EXPECT_EQ(ToolkitCanvas::musicId.load(), -1);
    // After a pause (or a loading) the next entry starts it again.
    host->onPause();
    host->screenEntered(9, 6, nullptr);
    EXPECT_EQ(ToolkitCanvas::musicId.load(), MenuHost::MENU_MUSIC);
    host->screenEntered(6, MenuHost::OPTIONS, nullptr);
    EXPECT_EQ(host->menuMusicId, -1);
    // The options have no menu music: entering them both stops the music and clears the id
    // remembered.
    EXPECT_EQ(ToolkitCanvas::musicId.load(), -1);
    for (int32_t node : {0, 6, 10, 15}) EXPECT_EQ(MenuHost::menuMusicOf(node), MenuHost::MENU_MUSIC) << node;
    for (int32_t node : {1, 2, 5, 16, 17, 26}) EXPECT_EQ(MenuHost::menuMusicOf(node), -1) << node;
}

// ---- Items, texts, lists --------------------------------------------------------------------------

class Items : public FrontEndTest {};

TEST_F(Items, TheFiltersAndFixedTextsOfTheOptionsExtrasAndHelp) {
    ToolkitCanvas::textCache.put(105, lang::toUtf16("Help"));
    ToolkitCanvas::textCache.put(124, lang::toUtf16("Reset"));
    for (int32_t t : {62, 64, 66, 68, 74, 72, 70}) ToolkitCanvas::textCache.put(t, lang::toUtf16("T" + std::to_string(t)));
    for (bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        // The configuration is emptied for each round before the host is made, so string 5 is
        // present in the second round only.
        ToolkitCanvas::configStrings.fill(std::nullopt);
        if (extra) setConfig(5, "x");
        auto host = makeHost();
        // Sends every item through the host's filter. An item the host refuses keeps the empty
        // kind that its place had from the start, which is what the comparisons below look at.
        auto fill = [&](int32_t node, int32_t count) {
            auto list = newList(MenuList::MODE_MENU, count);
            for (int32_t i = 0; i < count; ++i)
                host->addItem(node, list, i, 0, lang::toUtf16("own " + std::to_string(i)), nullptr, std::nullopt, i);
            return list;
        };
        auto kinds = [](const ListRef& l) { return l->itemKinds; };
        const int32_t E = MenuList::KIND_EMPTY, P = MenuList::KIND_PLAIN;
        // Items 0 and 2 are refused. Item 3, the language, is present because there are two
        // languages here; with one it would be missing.
        EXPECT_EQ(kinds(fill(MenuHost::OPTIONS, 6)), (std::vector<int32_t>{E, P, E, P, P, P}));
        // The list is made longer than the 9 places the front end declares, so that the rules for
        // the higher items show too. Item 8 is the one that depends on configuration string 5.
        EXPECT_EQ(kinds(fill(MenuHost::EXTRAS, 13)),
                  (std::vector<int32_t>{E, P, P, E, E, E, E, P, extra ? P : E, E, P, P, E}));
        auto extras = fill(MenuHost::EXTRAS, 3);
        // The text handed to addItem was "own 1"; the host puts the cached text 105 in its place,
        // and 124 for item 2.
        EXPECT_EQ(extras->itemTexts[1], text(u"Help"));
        EXPECT_EQ(extras->itemTexts[2], text(u"Reset"));
        auto help = fill(MenuHost::HELP, 9);
        EXPECT_EQ(kinds(help), (std::vector<int32_t>{P, P, P, P, P, P, P, E, P}));
        // The ids stand in the order of the items, in which 74 comes before 72 and 70, as in node
        // 8 of the front end's description.
        const std::array<int32_t, 7> helpTexts = {62, 64, 66, 68, 74, 72, 70};
        for (size_t i = 0; i < helpTexts.size(); ++i)
            EXPECT_EQ(help->itemTexts[i], lang::toUtf16("T" + std::to_string(helpTexts[i])));
        EXPECT_EQ(help->itemTexts[8], text(u"own 8"));
    }
}

TEST_F(Items, TextsOfTheExtrasAndTheTwoSpecialIds) {
    auto host = makeHost();
    ToolkitCanvas::textCache.put(40, lang::toUtf16("forty"));
    EXPECT_EQ(host->getItemText(0, -1, 0), std::nullopt);
    // Id -2 gives a text without characters, which is not the same as the missing text of -1.
    EXPECT_EQ(host->getItemText(0, -2, 0), lang::String16());
    EXPECT_EQ(host->getItemText(0, 40, 3), text(u"forty"));
    // For the extras some items get no text even though the id has one. The title, asked for as
    // item -1, is not among them.
    for (int32_t item : {0, 2, 6, 12}) EXPECT_EQ(host->getItemText(MenuHost::EXTRAS, 40, item), std::nullopt) << item;
    for (int32_t item : {-1, 1, 3, 7}) EXPECT_EQ(host->getItemText(MenuHost::EXTRAS, 40, item), text(u"forty")) << item;
}

TEST_F(Items, ACarouselListIsSetUpLikeAnyOther) {
    auto host = makeHost();
    auto list = std::make_shared<MenuList>();
    // Left over from an earlier use, as it were: setting the list up must clear both values.
    list->carouselClock = 120;
    list->carouselPrevious = 2;
    host->configureList(MenuHost::MAIN_MENU, list, MenuList::MODE_CAROUSEL, 3, 0);
    EXPECT_EQ(list->itemCount, 3);
    EXPECT_EQ(list->carouselClock, 0);
    EXPECT_EQ(list->carouselPrevious, 0);
    for (int32_t i = 0; i < 3; ++i) host->addItem(MenuHost::MAIN_MENU, list, i, 0, text(u"Item"), nullptr, std::nullopt, i);
    host->setListStyle(list, 3);
    host->listBuilt(MenuHost::MAIN_MENU, list);
    auto image = lcdui::Image::createImage(800, 600);
    // Nothing is compared here; the painting only has to run through without raising anything.
    host->paintList(MenuHost::MAIN_MENU, *image->getGraphics(), list);
}

TEST_F(Items, ListsArePlacedByStyle) {
    auto host = makeHost();
    // Takes a list of two items through listBuilt, the step that gives it its place on the screen.
    auto build = [&](int32_t style) {
        auto list = newList(MenuList::MODE_MENU, 2);
        list->setItemImages(0, MenuList::KIND_PLAIN, text(u"One"), std::nullopt, 0);
        list->setItemImages(1, MenuList::KIND_PLAIN, text(u"Two two"), std::nullopt, 1);
        list->setStyle(style);
        host->listBuilt(0, list);
        return list;
    };
    // Full screen: every style without a rule, 11 among them (it holds 3).
    for (int32_t style : {0, 3, 11}) {
        auto l = build(style);
        // A framed list loses 8 of its inner width to the frame, so 792 of 800 remain; without a
        // frame it keeps the full 800.
        EXPECT_EQ(std::tie(l->listX, l->listY, l->innerWidth), std::make_tuple(0, 0, 800 - (l->framed ? 8 : 0)))
            << style;
    }
    // Centred within 788.
    for (int32_t style : {4, 5, 9, 16}) {
        auto probe = build(style);
        // The same items in a list the host never sees. Measuring it gives the width and height
        // from which the expected place is worked out, independent of the host's own placing.
        auto l = newList(MenuList::MODE_MENU, 2);
        l->setItemImages(0, MenuList::KIND_PLAIN, text(u"One"), std::nullopt, 0);
        l->setItemImages(1, MenuList::KIND_PLAIN, text(u"Two two"), std::nullopt, 1);
        l->setStyle(style);
        const int32_t w = l->measureWidth(788), h = l->measureHeight(w, 600);
        EXPECT_EQ(probe->listX, (800 - w) / 2) << style;
        EXPECT_EQ(probe->listY, (600 - h) / 2) << style;
        // The items must be narrower than the limit of 788, otherwise the width would be that of
        // the limit and not of the texts.
        EXPECT_LT(w, 788) << style;
    }
    // 14: along the top; 10: one line of the alternate font lower.
    auto top = build(14);
    EXPECT_EQ(std::tie(top->listX, top->listY), std::make_tuple(6, 8));
    auto lowered = build(10);
    EXPECT_EQ(lowered->listY, FONT_HEIGHT);
}

TEST_F(Items, TheFixedPagesIgnoreTheirRecordsItemsAndTitle) {
    auto host = makeHost();
    // The contents are set on the list directly, past the host, so they can serve as the mark that
    // nothing was changed.
    auto page = newList(MenuList::MODE_TEXT_PAGE, 1);
    page->setItemImages(0, MenuList::KIND_LABEL, text(u"page"), std::nullopt, -1);
    page->setTitleImage(text(u"title"), nullptr, 1);
    for (int32_t node : {6, 9, 14}) {
        host->addItem(node, page, 0, 1, text(u"own"), nullptr, std::nullopt, -1);
        // Place 3 does not exist in a list of one item, so this call has to be dropped before it
        // reaches the list.
        host->addItem(node, page, 3, 1, text(u"own"), nullptr, std::nullopt, -1);
        host->addRangeItem(node, page, 0, text(u"own"), nullptr, std::nullopt, 1, 5, 2);
        host->addChoiceItem(node, page, 0, text(u"own"), nullptr, std::nullopt, {text(u"a")}, nullptr, std::nullopt, 2);
        host->setTitleImage(node, page, text(u"own"), nullptr, 0);
        host->setTitle(node, page, text(u"own"), nullptr, 0);
        EXPECT_EQ(page->itemTexts[0], text(u"page")) << node;
        EXPECT_EQ(page->titleText, text(u"title")) << node;
    }
}

// ---- Loading, the access code, the link, the hand-over ---------------------------------------------

class Flow : public FrontEndTest {};

TEST_F(Flow, TheGroupsAndTheirSteps) {
    auto host = makeHost();
    for (auto [group, steps] : std::vector<std::pair<int32_t, int32_t>>{{4, 10}, {7, 2}, {8, 1}, {0, 0}, {2, 0}, {-1, 0}})
        EXPECT_EQ(host->getGroupLoadSteps(group), steps) << group;
    // Group a counts as contained in b only for these pairs and, for group 4, for any b from 10 to
    // 20. The loops go one step past that range at both ends, to -1 and 21.
    const std::vector<std::pair<int32_t, int32_t>> partOf = {{0, 1}, {4, 8}, {4, 10}, {4, 20}};
    for (int32_t a = -1; a <= 21; ++a)
        for (int32_t b = -1; b <= 21; ++b) {
            const bool expected = std::find(partOf.begin(), partOf.end(), std::make_pair(a, b)) != partOf.end() ||
                                  (a == 4 && b >= 10 && b <= 20);
            EXPECT_EQ(host->isGroupPartOf(a, b), expected) << a << " in " << b;
        }
    // Goes through the 30 nodes of the front end: a loading step for 19, 20, 24 and 25, a share of
    // 75 except for 8 and 17, and no way back to the splashes, the sound question or the first
    // language list.
    for (int32_t node = 0; node < 30; ++node) {
        EXPECT_EQ(host->getScreenLoadSteps(node), node == 19 || node == 20 || node == 24 || node == 25 ? 1 : 0);
        EXPECT_EQ(host->getPrepareShare(node), node == 8 || node == 17 ? 0 : 75);
        EXPECT_EQ(host->isInHistory(node), !(node == 2 || node == 3 || node == 17 || node == 18));
    }
}

TEST_F(Flow, ThePlainLoadingBarBetweenGroupTwoAndAnyGroup) {
    auto host = makeHost();
    auto image = lcdui::Image::createImage(800, 600);
    auto g = image->getGraphics();
    // Pixels lie row after row, 800 to a row; the mask drops the alpha.
    auto at = [&](int32_t x, int32_t y) { return image->pixels()[y * 800 + x] & 0xFFFFFF; };
    // The last two numbers are the groups, and the plain bar appears when either is 2. It starts
    // at x 52 and is 696 wide when full, so 747 is the last coloured pixel at 100 percent. At 50
    // percent 348 are filled, up to 399.
    host->paintLoading(*g, 100, 0, 5, 4, 2);
    EXPECT_EQ(at(52 + 695, 290), 0xFC3754u);
    EXPECT_EQ(at(52 + 696, 290), 0xFFFFFFu);
    EXPECT_EQ(at(50, 285), 0x730F22u);
    EXPECT_EQ(at(10, 10), 0xFFFFFFu);
    host->paintLoading(*g, 50, 0, 5, 2, 8);
    EXPECT_EQ(at(52 + 347, 290), 0xFC3754u);
    EXPECT_EQ(at(52 + 348, 290), 0xFFFFFFu);
    // Otherwise the view's loading screen, the backdrop afresh for groups 0,
    // 1, 3 and 7.
    view.calls.clear();
    host->paintLoading(*g, 30, 0, 5, 4, 8);
    host->paintLoading(*g, 30, 17, 2, 7, 4);
    // Only the first of the two calls leaves an entry in the view's log, with its 30 and 5; the
    // one from group 7 to 4 adds none.
    EXPECT_EQ(view.calls, (std::vector<worldtest::ViewCall>{{"drawLoadingProgress", {30, 5}}}));
}

TEST_F(Flow, TheAccessCodeCountsOnlyWhileEnabledAndRestartsOnAWrongDigit) {
    ToolkitCanvas::textCache.put(3, lang::toUtf16("Extras open"));
    // Types the digits as key presses on the extras, the node on which they count.
    auto type = [](MenuHost& host, const std::string& digits) {
        for (char c : digits) host.keyEvent(MenuHost::EXTRAS, c, ToolkitCanvas::KEY_PRESS);
    };
    // Without configuration string 16 nothing counts.
    {
        auto host = makeHost();
        const std::string digits(MenuHost::accessCode.begin(), MenuHost::accessCode.end());
        type(*host, digits);
        EXPECT_FALSE(host->messageList);
        EXPECT_FALSE(GameWorld::cheatMode);
    }
    // Whether the code is enabled is held by the class, not by the host, so it must be reset
    // before the configuration is changed and a new host made.
    MenuHost::resetForTests();
    setConfig(16, "on");
    auto host = makeHost();
    ASSERT_TRUE(MenuHost::codeEnabled);
    const std::string digits(MenuHost::accessCode.begin(), MenuHost::accessCode.end());
    ASSERT_EQ(digits.size(), 6u);
    for (char c : digits) ASSERT_TRUE(c >= '0' && c <= '9');
    // A wrong fourth digit; the first digit itself when it differs.
    const char wrong = digits[0] != digits[3] ? digits[0] : digits[3] == '9' ? '8' : char(digits[3] + 1);

    // Both outputs are collected from here on, because the digits must not appear in stderr or in
    // the log.
    testing::internal::CaptureStderr();
    testsupport::LogCapture log;
    // A wrong digit in the middle starts again; the wrong key is not taken
    // as a first digit, even when it is one.
    type(*host, digits.substr(0, 3) + wrong);
    EXPECT_EQ(host->codePosition, 0);
    // Had the wrong key been counted as the first digit, these remaining five would complete the
    // code and open the message.
    type(*host, digits.substr(1));
    EXPECT_FALSE(host->messageList);
    // The five digits may have ended in the start of the code, so the position is put back by hand
    // before the next check.
    host->codePosition = 0;
    // Only presses count.
    for (char c : digits) host->keyEvent(MenuHost::EXTRAS, c, ToolkitCanvas::KEY_RELEASE);
    EXPECT_EQ(host->codePosition, 0);
    // On another node digits do nothing.
    for (char c : digits) host->keyEvent(MenuHost::MAIN_MENU, c, ToolkitCanvas::KEY_PRESS);
    EXPECT_EQ(host->codePosition, 0);
    type(*host, digits);
    const std::string out = log.take();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find(digits), std::string::npos);
    EXPECT_EQ(err.find(digits), std::string::npos);

    EXPECT_TRUE(GameWorld::cheatMode);
    ASSERT_TRUE(host->messageList);
    // The position is back at the start after the last digit, so the code can be typed again.
    EXPECT_EQ(host->codePosition, 0);
    EXPECT_EQ(host->messageClock, 5000);
    // A second reference keeps the list alive when the host drops it, so that its state can still
    // be looked at below.
    const ListRef message = host->messageList;
    EXPECT_EQ(message->itemCount, 2);
    ASSERT_TRUE(message->itemLines[0]);
    EXPECT_EQ(message->itemLines[0]->at(0), u"Extras open");
    EXPECT_EQ(message->listStyle, 4);
    EXPECT_EQ(message->defaultSoftKeys[0], 1);
    EXPECT_EQ(std::tie(message->listX, message->listY), std::make_tuple(100, 75));

    // Painted over the extras' list only; gone after 5 s on any node.
    auto extras = newList(MenuList::MODE_MENU, 1);
    extras->setBounds(0, 0, 800, 600);
    auto image = lcdui::Image::createImage(800, 600);
    host->paintList(MenuHost::EXTRAS, *image->getGraphics(), extras);
    // 4999 ms leave the message up and the next one removes it: it is gone at exactly 5000, where
    // a splash needs more than that. The clock runs on other nodes too, without a list.
    host->updateScreen(MenuHost::MAIN_MENU, nullptr, 4999);
    EXPECT_TRUE(host->messageList);
    host->updateScreen(MenuHost::OPTIONS, nullptr, 1);
    EXPECT_FALSE(host->messageList);
    // The host empties the items as well as letting go of the list, so even someone still holding
    // it sees nothing in it.
    EXPECT_EQ(message->itemKinds[0], MenuList::KIND_EMPTY);
    // A flag of the class that would otherwise stay set for the tests run after this one.
    GameWorld::cheatMode = false;
}

TEST_F(Flow, TheLinkOpensTheBuildsAddressAndAlwaysGoesBack) {
    auto host = makeHost();
    const std::string address = std::string(frontend::settings::MORE_GAMES_SITE) + "/?aid=19&iid=0&type=menu";
    EXPECT_EQ(MenuHost::moreGamesAddress(), address);
    // rfind with position 0 looks at the beginning only, so this asks whether the address starts
    // with one of the two schemes.
    EXPECT_TRUE(address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0);
    EXPECT_EQ(host->updateScreen(MenuHost::MORE_GAMES, nullptr, 40), MenuEngine::GO_BACK);
    EXPECT_EQ(midlet.take(), std::vector<std::string>{"openUrl " + address});
    // The refused address must give the same result. The node has no list of its own, and going
    // back is how the player leaves it.
    midlet.refuseUrls = true;
    EXPECT_EQ(host->updateScreen(MenuHost::MORE_GAMES, nullptr, 40), MenuEngine::GO_BACK);
    EXPECT_EQ(midlet.take(), std::vector<std::string>{"openUrl " + address});
}

TEST_F(Flow, TheGameActionsOfTheFrontEnd) {
    auto host = makeHost();
    // Set beforehand, so that the false after "Play" is the work of the action and not just the
    // initial value.
    GameWorld::endlessMode = true;
    host->doAction(MenuHost::MAIN_MENU, MenuHost::TARGET_PLAY);
    EXPECT_FALSE(GameWorld::endlessMode);
    EXPECT_TRUE(GameWorld::freshEntry);
    // Follows the play action on purpose: the two targets set the same flag in opposite ways.
    host->doAction(MenuHost::MAIN_MENU, MenuHost::TARGET_ENDLESS);
    EXPECT_TRUE(GameWorld::endlessMode);
    host->doAction(MenuHost::MAIN_MENU, MenuHost::TARGET_QUIT);
    EXPECT_EQ(midlet.take(), std::vector<std::string>{"setQuit"});
    // Other targets do nothing.
    for (int32_t t : {0, 1, 2, 3, 6, 7, 8, 10, 12, 19, 30}) host->doAction(MenuHost::MAIN_MENU, t);
    EXPECT_TRUE(midlet.take().empty());
    // True without any preparation, so the way back from the game leads through branch 29 to the
    // main menu.
    EXPECT_TRUE(host->testCondition(MenuHost::BACK_FROM_GAME));
    // False for 28 matters as well: its false side is the one that leads from the sound question
    // to the main menu.
    for (int32_t node : {0, 26, 28, 30}) EXPECT_FALSE(host->testCondition(node)) << node;
}

}  // namespace
}  // namespace frontendtest
