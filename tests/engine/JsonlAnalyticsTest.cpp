/*
 * Checks that analytics events become one JSON line each and reach the file only on a send or when
 * the log closes. A clock passed in as a function fixes the timestamps, so complete lines can be
 * compared. Each test gets a fresh temporary folder, and the failure test counts captured log
 * messages instead of reading a file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/JsonlAnalytics.h"

namespace {

using engine::AnalyticsParams;
using engine::JsonlAnalytics;

std::chrono::system_clock::time_point At(long long unixMillis) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(unixMillis));
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class JsonlAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "siege-jsonl-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs the string's writable buffer.
        _folder = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    std::string _folder;
};

TEST_F(JsonlAnalyticsTest, OneLinePerEventWithTheKeysInReportedOrder) {
    // The keys are deliberately not alphabetical: a container that sorts them would put "alpha"
    // first and fail the comparison.
    const AnalyticsParams params{{"zeta", 3}, {"alpha", true}, {"mid", std::string("a \"b\"")}};
    EXPECT_EQ(
        JsonlAnalytics::FormatLine(At(1714564800250), "level_start", params),
        R"({"time":"2024-05-01T12:00:00.250Z","event":"level_start","params":{"zeta":3,"alpha":true,"mid":"a \"b\""}})");
    EXPECT_EQ(JsonlAnalytics::FormatLine(At(0), "tutorial", {}),
              R"({"time":"1970-01-01T00:00:00.000Z","event":"tutorial","params":{}})");
}

TEST_F(JsonlAnalyticsTest, LinesReachTheFileWhenSentAndAreAppendedToWhatIsThere) {
    const std::string path = _folder + "/sub/analytics.jsonl";
    {
        // The "sub" folder does not exist yet, so the log has to create it. The inner scope makes
        // the destructor run before the file is opened again.
        JsonlAnalytics log(path, [] { return At(1000); });
        log.ReportEvent("a", {{"n", 1}});
        EXPECT_FALSE(std::filesystem::exists(path)) << "buffered until a send";
        log.SendEventsBuffer();
        EXPECT_EQ(Read(path), R"({"time":"1970-01-01T00:00:01.000Z","event":"a","params":{"n":1}})"
                              "\n");
        log.ReportEvent("b", {});
    }  // what is left goes out when the log closes
    JsonlAnalytics again(path, [] { return At(2000); });
    again.ReportEvent("c", {});
    again.SendEventsBuffer();
    std::istringstream lines(Read(path));
    std::string line;
    std::vector<std::string> events;
    while (std::getline(lines, line)) events.push_back(line.substr(line.find("\"event\"")));
    EXPECT_EQ(events, (std::vector<std::string>{R"("event":"a","params":{"n":1}})", R"("event":"b","params":{}})",
                                                R"("event":"c","params":{}})"}));
}

TEST_F(JsonlAnalyticsTest, AFailureToWriteIsLoggedOnceAndTheGameGoesOn) {
    std::filesystem::create_directories(_folder + "/taken");  // a folder where the file should be
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    JsonlAnalytics analytics(_folder + "/taken");
    // Each round sends, so three writes fail, yet one warning is expected.
    for (int i = 0; i < 3; ++i) {
        analytics.ReportEvent("level_start", {});
        analytics.SendEventsBuffer();
    }
    engine::Log::SetConsoleEnabled(true);
    int warnings = 0;
    for (const auto& e : log.Entries())
        if (e.message.find("cannot write the analytics event log") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.ContainsText(_folder + "/taken"));
}

}  // namespace
