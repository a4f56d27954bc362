/*
 * Feeds event-log lines to the analytics summary and checks the totals it keeps per level and per
 * ad placement. Good lines are made by the log's own formatter, so writer and reader are tested
 * against each other, while the malformed ones are typed by hand. AddLine returns nothing for a
 * line it accepts and a description of the problem for one it rejects, and the totals build up
 * from call to call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "engine/services/JsonlAnalytics.h"
#include "game/ads_analytics/AnalyticsSummary.h"
#include "game/ads_analytics/AppMetricaEvents.h"

namespace {

using Korvane::AppMetricas::AnalyticsSummary;

// Lines as the event log writes them.
std::string Line(const char* event, const engine::AnalyticsParams& params) {
    // The timestamp is fixed at the clock's epoch, since none of the totals checked here depend on
    // when an event happened.
    return engine::JsonlAnalytics::FormatLine(std::chrono::system_clock::time_point{}, event, params);
}

// A null result builds the parameters of a level start: result and time are left out and the time
// argument is ignored.
engine::AnalyticsParams Level(int number, const char* result, int time) {
    engine::AnalyticsParams p{{"level_number", number},
                              {"level_name", std::string("twin_fords")},
                              {"level_count", 1},
                              {"level_type", std::string("normal")}};
    if (result) {
        p.emplace_back("result", std::string(result));
        p.emplace_back("time", time);
    }
    return p;
}

engine::AnalyticsParams Ad(const char* placement, const char* result) {
    return {{"ad_type", std::string("rewarded")},
            {"placement", std::string(placement)},
            {"result", std::string(result)},
            {"connection", 1}};
}

TEST(AnalyticsSummary, CountsLevelEndsAndVideoOutcomesWithTheMedianTime) {
    AnalyticsSummary s;
    // Four starts of one level, each ended in a different way, followed by two placements. The
    // "upgrade" event and the empty line must be accepted too, although neither adds to a level or
    // a placement.
    const std::string lines[] = {
        Line("level_start", Level(3, nullptr, 0)),
        Line("level_finish", Level(3, "lose", 40)),
        Line("level_start", Level(3, nullptr, 0)),
        Line("level_finish", Level(3, "restart", 10)),
        Line("level_start", Level(3, nullptr, 0)),
        Line("level_finish", Level(3, "win", 90)),
        Line("level_start", Level(3, nullptr, 0)),
        Line("level_finish", Level(3, "skip_level", 70)),
        Line("video_ads_available", Ad("reward_after_level", "success")),
        Line("video_ads_started", Ad("reward_after_level", "start")),
        Line("video_ads_watch", Ad("reward_after_level", "watched")),
        Line("video_ads_available", Ad("reward_after_level", "not_available")),
        Line("video_ads_available", Ad("reward_freeze", "success")),
        Line("video_ads_started", Ad("reward_freeze", "start")),
        Line("video_ads_watch", Ad("reward_freeze", "canceled")),
        Line("upgrade", {{"upgrade_name", std::string("turret")}}),
        "",
    };
    for (const auto& line : lines) EXPECT_EQ(s.AddLine(line), std::nullopt) << line;
    // A level is keyed by its type and number together. at() throws if the key is missing, which
    // fails the test at once.
    const auto& level = s.Levels().at({"normal", 3});
    EXPECT_EQ(level.Name, "twin_fords");
    EXPECT_EQ((std::vector<int>{level.Starts, level.Wins, level.Losses, level.Restarts, level.Skips}),
              (std::vector<int>{4, 1, 1, 1, 1}));
    // All four endings count, the restart and the skip included. With an even number of times the
    // median is the mean of the middle two: (40 + 70) / 2 = 55.
    EXPECT_DOUBLE_EQ(level.MedianTime(), 55.0);  // 10, 40, 70, 90
    const auto& after = s.Placements().at("reward_after_level");
    // Requested counts both "success" and "not_available", which gives 2, while the single start
    // gives Shown 1.
    EXPECT_EQ((std::vector<int>{after.Requested, after.Shown, after.Watched, after.Canceled}),
              (std::vector<int>{2, 1, 1, 0}));
    const auto& freeze = s.Placements().at("reward_freeze");
    EXPECT_EQ((std::vector<int>{freeze.Requested, freeze.Shown, freeze.Watched, freeze.Canceled}),
              (std::vector<int>{1, 1, 0, 1}));
    EXPECT_NE(s.Format().find("twin_fords"), std::string::npos);
}

TEST(AnalyticsSummary, BadLinesAreNamedAndLeftOut) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // Each case gets one step further than a plain parse failure: valid JSON of the wrong shape,
    // then a missing name, then parameters of the wrong kind. The level number "3" is refused
    // because it is text, not an integer.
    const Case cases[] = {
        {"{\"event\": \"level_start\"", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{\"params\": {}}", "no \"event\" name"},
        {"{\"event\": \"level_start\", \"params\": 3}", "no \"params\" object"},
        {"{\"event\": \"level_start\", \"params\": {\"level_number\": \"3\", \"level_type\": \"normal\"}}",
         "level_start without an integer \"level_number\" and a \"level_type\""},
        {"{\"event\": \"video_ads_watch\", \"params\": {\"result\": \"watched\"}}",
         "video_ads_watch without a \"placement\" and a \"result\""},
    };
    AnalyticsSummary s;
    for (const Case& c : cases) EXPECT_EQ(s.AddLine(c.line), std::optional<std::string>(c.problem)) << c.line;
    // Nothing may remain from any of the six lines: a rejected line must not leave an empty level
    // or placement behind.
    EXPECT_TRUE(s.Levels().empty());
    EXPECT_TRUE(s.Placements().empty());
}

}  // namespace
