/*
 * Checks text lookup by language, change notifications and the loading of JSON tables. The fixture
 * starts with English and a smaller Russian table, mutes the console and provides a folder for
 * table files. Most checks on failure read a LogCapture, because a missing text or a bad file
 * shows up as a returned key or false plus a log entry, not as an exception. Notification tests
 * record the calls they receive, so both their number and their order can be compared.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Localization.h"

namespace {

using engine::Localization;
using engine::LogCapture;
using engine::LogLevel;

// The comparison adds 1 for a match and 0 otherwise.
int CountLevel(const LogCapture& log, LogLevel level) {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.level == level;
    return n;
}

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        loc.SetTable("English", {{"UI.Settings.Sound", "Sound"}, {"UI.Settings.On", "On"}});
        // "UI.Settings.On" is left out so that a lookup in Russian has a key that only English
        // knows.
        loc.SetTable("Russian", {{"UI.Settings.Sound", "Звук"}});
        _dir =
            std::filesystem::temp_directory_path() / ("siege-loc-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(_dir);
        engine::Log::SetConsoleEnabled(true);
    }
    std::string WriteFile(const std::string& name, const std::string& content) {
        std::string path = (_dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    Localization loc;
    std::filesystem::path _dir;
};

TEST_F(LocalizationTest, LooksUpCurrentLanguageAndFallsBackToTheKeyWarningOncePerKey) {
    LogCapture log;
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.GetText("UI.Settings.Sound"), "Sound");
    EXPECT_EQ(loc.GetText("UI.Missing"), "UI.Missing");
    EXPECT_EQ(loc.GetText("UI.Missing"), "UI.Missing");
    EXPECT_EQ(CountLevel(log, LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsText("UI.Missing"));

    EXPECT_TRUE(loc.SetCurrentLanguage("Russian"));
    EXPECT_EQ(loc.GetText("UI.Settings.Sound"), "Звук");
    // Present in English only: the key, and a warning of its own for this language.
    EXPECT_EQ(loc.GetText("UI.Settings.On"), "UI.Settings.On");
    EXPECT_EQ(loc.GetText("UI.Settings.On"), "UI.Settings.On");
    // One warning for "UI.Missing" in English and one for "UI.Settings.On" in Russian; the
    // repeated lookups add none.
    EXPECT_EQ(CountLevel(log, LogLevel::Warning), 2);
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Russian"}));
}

TEST_F(LocalizationTest, LanguageWithoutTableShowsKeysWithOneWarning) {
    LogCapture log;
    // The result is false, yet the language does change, as the next check shows.
    EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
    EXPECT_EQ(loc.CurrentLanguage(), "Klingon");
    EXPECT_EQ(loc.GetText("UI.Settings.Sound"), "UI.Settings.Sound");
    EXPECT_EQ(loc.GetText("UI.Settings.On"), "UI.Settings.On");
    // Two different keys were looked up, but a language without a table warns once in all, not
    // once per key.
    EXPECT_EQ(CountLevel(log, LogLevel::Warning), 1);
}

TEST_F(LocalizationTest, NotifiesOnlyOnRealChangesAndSurvivesChangesToSubscribersDuringNotification) {
    std::vector<std::string> calls;
    // Declared before the callbacks because these capture them by reference and read the ids only
    // when a notification runs, after the assignments below.
    Localization::SubscriptionId second = 0, self = 0;
    loc.SubscribeLanguageChanged([&] {
        calls.push_back("first:" + loc.CurrentLanguage());
        loc.UnsubscribeLanguageChanged(second);  // a later subscriber, removed before its turn
        loc.SubscribeLanguageChanged([&] { calls.push_back("late"); });
    });
    second = loc.SubscribeLanguageChanged([&] { calls.push_back("second"); });
    self = loc.SubscribeLanguageChanged([&] {
        calls.push_back("self");
        loc.UnsubscribeLanguageChanged(self);
    });

    loc.SetCurrentLanguage("Russian");
    // "second" was removed before its turn, and "late", added during this round, has to wait for
    // the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Russian", "self"}));
    calls.clear();
    loc.SetCurrentLanguage("Russian");  // no change, no notification
    EXPECT_TRUE(calls.empty());
    loc.SetCurrentLanguage("English");
    // "self" removed itself in the first round. The "late" from that round now runs, while the one
    // that "first" adds in this round does not.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:English", "late"}));
    EXPECT_EQ(loc.SubscriberCount(), 3u);  // first + two "late" ones

    // Ids are unique across instances: another instance's id removes nothing here.
    Localization other;
    auto foreign = other.SubscribeLanguageChanged([] {});
    EXPECT_FALSE(loc.UnsubscribeLanguageChanged(foreign));
    EXPECT_EQ(loc.SubscriberCount(), 3u);
}

TEST_F(LocalizationTest, LoadsATableFileNamedAfterItsLanguage) {
    std::string path = WriteFile("German.json", R"({"UI.Settings.Sound": "Ton", "UI.Settings.On": "An"})");
    ASSERT_TRUE(loc.LoadFile(path));
    int notified = 0;
    loc.SubscribeLanguageChanged([&] { ++notified; });
    loc.SetCurrentLanguage("German");
    EXPECT_EQ(loc.GetText("UI.Settings.On"), "An");
    // Reloading the current language's table refreshes what labels show.
    WriteFile("German.json", R"({"UI.Settings.On": "Ein"})");
    ASSERT_TRUE(loc.LoadFile(path));
    EXPECT_EQ(loc.GetText("UI.Settings.On"), "Ein");
    // One call for the switch to German and one for the reload. The first load came before the
    // subscription.
    EXPECT_EQ(notified, 2);
}

TEST_F(LocalizationTest, BadFileIsRefusedWithOneMessageNamingFileAndProblem) {
    struct Case {
        const char* content;
        const char* problem;
    };
    // The cases are cut-off JSON, a top level that is no object, and a bad value after a good one.
    // The last would leave "UI.A" behind if entries were stored while the file was still being
    // checked.
    const Case cases[] = {
        {"{\"UI.A\": \"a\",", "parse error"},
        {"[\"UI.A\"]", "(top level): expected an object"},
        {"{\"UI.A\": \"a\", \"UI.B\": 3}", "UI.B: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::string path = WriteFile("French.json", c.content);
        // A new capture for each case, so the count below covers this load alone.
        LogCapture log;
        EXPECT_FALSE(loc.LoadFile(path));
        // An assertion, because the checks after it index the first entry.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_NE(log.Entries()[0].message.find(path + ": "), std::string::npos) << log.Entries()[0].message;
        EXPECT_NE(log.Entries()[0].message.find(c.problem), std::string::npos) << log.Entries()[0].message;
        EXPECT_EQ(loc.FindTable("French"), nullptr);  // refused whole, not half loaded
    }
    // The game goes on with the key texts.
    loc.SetCurrentLanguage("French");
    EXPECT_EQ(loc.GetText("UI.A"), "UI.A");
}

TEST_F(LocalizationTest, FolderLoadKeepsGoodFilesWhenOneIsBad) {
    // Starts without the fixture's tables, so Languages() can list only what the folder load
    // brought in.
    Localization fresh;
    WriteFile("English.json", R"({"UI.Settings.Off": "Off"})");
    WriteFile("Broken.json", "{");
    WriteFile("notes.txt", "not a table");
    LogCapture log;
    // One bad file makes the result false even though English was loaded. The text file causes no
    // error, so the single one belongs to Broken.json.
    EXPECT_FALSE(fresh.LoadFolder(_dir.string()));
    EXPECT_EQ(CountLevel(log, LogLevel::Error), 1);
    EXPECT_EQ(fresh.Languages(), std::vector<std::string>{"English"});
    EXPECT_EQ(fresh.GetText("UI.Settings.Off"), "Off");

    // Without this, the error from Broken.json would be counted again along with the one for the
    // absent folder.
    log.Clear();
    EXPECT_FALSE(fresh.LoadFolder((_dir / "absent").string()));
    EXPECT_EQ(CountLevel(log, LogLevel::Error), 1);
}

}  // namespace
