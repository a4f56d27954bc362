/*
 * Checks the language choice, the vibration switch, toasts, localized labels and the shipped
 * translations. Services is global, so a test hands it a recording object, keeps a raw pointer to
 * that object and reads from it what the code under test did. Labels are driven through the shared
 * Localization: changing its language rewrites the text of the labels subscribed at that moment.
 * The test of the shipped tables uses no fixture and loads them into a Localization of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/RecordingPlatform.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/device/LanguageHandler.h"
#include "game/device/LocalizedTextLabel.h"
#include "game/device/ToastUtility.h"
#include "game/device/Vibration.h"

namespace {

using engine::HapticType;
using engine::Services;
using Korvane::Localization::LanguageHandler;
using Korvane::Localization::LocalizedTextLabel;
using Korvane::Localization::SupportedLanguage;

// Services and the vibration switch are reset on both sides of a test: before, so that nothing
// left by earlier code counts, and after, so that nothing leaks onward. Scenes are locals of the
// test bodies, so they are gone before TearDown resets the services.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ResetAll();
        Utility::Vibration::Enabled = false;
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Services::ResetAll();
        Utility::Vibration::Enabled = false;
        engine::Log::SetConsoleEnabled(true);
    }
};

TEST_F(DeviceTest, SetLanguageSelectsRussianOnlyForRussian) {
    struct Case {
        SupportedLanguage language;
        const char* expected;
    };
    // The casts make values that match neither named language; they must fall back to English
    // rather than fail.
    const Case cases[] = {
        {SupportedLanguage::Russian, "Russian"},
        {SupportedLanguage::English, "English"},
        {static_cast<SupportedLanguage>(7), "English"},
        {static_cast<SupportedLanguage>(-1), "English"},
    };
    engine::Scene scene;
    auto* handler = scene.CreateObject("Language")->AddComponent<LanguageHandler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        EXPECT_EQ(LanguageHandler::GetLanguageString(c.language), c.expected);
        // Start from the other language so the choice is visible.
        Services::Localization().SetCurrentLanguage(std::string(c.expected) == "English" ? "Russian" : "English");
        handler->SetLanguage(c.language);
        EXPECT_EQ(Services::Localization().CurrentLanguage(), c.expected);
    }
}

TEST_F(DeviceTest, VibrationPlaysOnlyWhenSwitchedOn) {
    auto haptics = std::make_unique<engine::RecordingHaptics>();
    // Taken before the move, which leaves the unique_ptr null. The pointer is good only while
    // Services keeps this object installed.
    auto* played = haptics.get();
    Services::SetHaptics(std::move(haptics));
    const std::vector<HapticType> all{HapticType::Selection, HapticType::Success, HapticType::MediumImpact,
                                      HapticType::SoftImpact};

    for (HapticType type : all) Utility::Vibration::Vibrate(type);
    EXPECT_TRUE(played->Played.empty());

    Utility::Vibration::Enabled = true;
    for (HapticType type : all) Utility::Vibration::Vibrate(type);
    // Comparing with the whole list also proves that the four calls made while switched off were
    // dropped, not held back and played now.
    EXPECT_EQ(played->Played, all);
}

TEST_F(DeviceTest, ToastOnDesktopIsOnlyALogLine) {
    auto platform = std::make_unique<engine::RecordingPlatform>(false);
    auto* device = platform.get();
    Services::SetPlatform(std::move(platform));
    {
        // The inner braces end this capture before the second one starts, so the empty log
        // expected below concerns the second toast alone.
        engine::LogCapture log;
        Utility::ToastUtility::ShowToastMessage("hello");
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ToastMessage: hello"));
        EXPECT_TRUE(device->Toasts.empty());
    }
    // The same platform object changes its answer, so the choice between log and toast has to be
    // made at each call.
    device->Android = true;
    engine::LogCapture log;
    Utility::ToastUtility::ShowToastMessage("hello");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(device->Toasts, std::vector<std::string>{"hello"});
}

TEST_F(DeviceTest, LocalizedTextLabelFollowsLanguageOnlyWhileEnabled) {
    auto& loc = Services::Localization();
    loc.SetTable("English", {{"UI.Settings.Sound", "Sound"}});
    loc.SetTable("Russian", {{"UI.Settings.Sound", "Звук"}});

    engine::Scene scene;
    engine::GameObject* go = scene.CreateObject("SoundCaption");
    auto* text = go->AddComponent<engine::Text>();
    // Created disabled, the way a scene sets the key before the label first runs.
    auto* label = go->AddComponent<LocalizedTextLabel>();
    label->SetEnabled(false);
    label->LocalizationKey = "UI.Settings.Sound";
    label->SetEnabled(true);
    // No language has been chosen yet, so this relies on English being current after ResetAll.
    EXPECT_EQ(text->text(), "Sound");

    loc.SetCurrentLanguage("Russian");
    EXPECT_EQ(text->text(), "Звук");

    label->SetEnabled(false);
    loc.SetCurrentLanguage("English");
    // The change to English came while the label was disabled, so the old Russian text stays until
    // it is enabled again.
    EXPECT_EQ(text->text(), "Звук");
    label->SetEnabled(true);  // catches up when enabled again
    EXPECT_EQ(text->text(), "Sound");

    go->SetActive(false);  // deactivating the object unsubscribes as well
    loc.SetCurrentLanguage("Russian");
    EXPECT_EQ(text->text(), "Sound");
    go->SetActive(true);
    EXPECT_EQ(text->text(), "Звук");

    scene.DestroyImmediate(go);
    // A subscription left behind would let the next language change call into a destroyed label.
    EXPECT_EQ(loc.SubscriberCount(), 0u);
    loc.SetCurrentLanguage("English");  // nothing left to call
}

TEST_F(DeviceTest, LocalizedTextLabelWithoutTextWarnsOnce) {
    engine::Scene scene;
    // Capturing starts before the label exists, so a warning given while it is being added would
    // count as well.
    engine::LogCapture log;
    engine::GameObject* go = scene.CreateObject("Bare");
    go->AddComponent<LocalizedTextLabel>()->LocalizationKey = "UI.Settings.On";
    Services::Localization().SetCurrentLanguage("Russian");
    Services::Localization().SetCurrentLanguage("English");
    int warnings = 0;
    // The comparison yields 0 or 1, so this counts matching entries. Two language changes must
    // still add up to a single warning.
    for (const auto& e : log.Entries()) warnings += e.message.find("has no Text") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// The shipped tables: both load cleanly, hold the same keys, every key the game's screens
// ask for, and the same placeholders per key (a lost {2} would drop a number from a card).
TEST(LocalizationData, ShippedTablesAreCompleteAndAgree) {
    engine::Localization loc;
    engine::LogCapture log;
    ASSERT_TRUE(loc.LoadFolder(std::string(SIEGE_DATA_DIR) + "/localization"));
    EXPECT_TRUE(log.Entries().empty());
    // Stops the test here if a table is absent, because the lines below dereference what FindTable
    // returns. The order of the names is compared too.
    ASSERT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Russian"}));
    const auto& english = *loc.FindTable("English");
    const auto& russian = *loc.FindTable("Russian");

    std::set<std::string> englishKeys, russianKeys;
    for (const auto& [key, text] : english) englishKeys.insert(key);
    for (const auto& [key, text] : russian) russianKeys.insert(key);
    EXPECT_EQ(englishKeys, russianKeys);

    std::vector<std::string> used{"UI.Settings.Sound", "UI.Settings.Vibration",   "UI.Settings.On",
                                  "UI.Settings.Off",   "UI.BoostBtn.BtnCaption1", "UI.BoostBtn.BtnCaption2",
                                  "UI.Defeat.SkipBtn", "UI.MainMenu.LevelCaption"};
    for (const char* prefix : {"Barracks", "Turret", "MagicTower", "CannonTower", "ShieldTower"}) {
        used.push_back(std::string("Twr.") + prefix + ".Name");
        used.push_back(std::string("Twr.") + prefix + ".UpgradeDescription");
    }
    // Collects the numbered placeholders as a set, so a translation may reorder or repeat them.
    // The text "{0} of {12}" gives {0} and {12}.
    auto placeholders = [](const std::string& text) {
        std::set<std::string> found;  // every "{digits}" in the text
        for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            // Finds the first character after the digits. For "{12}" at 0 that is 3, and four
            // characters are taken. "{}" fails because close is only open + 1, "{a}" for the same
            // reason, and an unclosed "{2" at the end gives npos.
            std::size_t close = text.find_first_not_of("0123456789", open + 1);
            if (close != std::string::npos && close > open + 1 && text[close] == '}')
                found.insert(text.substr(open, close - open + 1));
        }
        return found;
    };
    for (const std::string& key : used) {
        SCOPED_TRACE(key);
        // Has to be an ASSERT, as at() on the next line throws for a key that is not there.
        ASSERT_TRUE(englishKeys.count(key));
        EXPECT_FALSE(english.at(key).empty());
        EXPECT_FALSE(russian.at(key).empty());
    }
    for (const std::string& key : englishKeys) {
        SCOPED_TRACE(key);
        // The key sets were compared with EXPECT, which lets the test go on after a mismatch. Keys
        // without a Russian text are passed over here, since at() would throw; the earlier
        // comparison has already reported them.
        if (russian.count(key)) {
            EXPECT_EQ(placeholders(english.at(key)), placeholders(russian.at(key)));
        }
    }
}

}  // namespace
