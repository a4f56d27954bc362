/*
 * Plays the same level to its end with autoplay under four seeds and compares what the recording
 * analytics received with the result the simulator returned. Each pass installs a fresh recorder
 * before the simulator loads the level, so events of an earlier match are not counted. The
 * services are global, so the fixture resets them after the test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/services/RecordingAnalytics.h"
#include "engine/services/Services.h"
#include "game/PlayerDataTestSupport.h"
#include "game/ads_analytics/AnalyticsPreference.h"
#include "game/ads_analytics/AppMetricaEvents.h"
#include "game/flow/GameManager.h"
#include "game/sim/MatchSimulator.h"

namespace {

class LevelAnalyticsMatchTest : public SiegeTests::SaveFolderTest {
protected:
    void TearDown() override {
        engine::Services::ResetAll();
        Korvane::AppMetricas::AnalyticsPreference::Reset();
        SaveFolderTest::TearDown();
    }
};

// Whole matches played headless: a won level's end reaches the analytics through the game
// flow's hook; a lost one is reported by the flow's own defeat handling, not here.
TEST_F(LevelAnalyticsMatchTest, APlayedMatchReportsAWinWithItsTime) {
    int wins = 0;
    for (std::uint64_t seed : {3, 4, 1, 2}) {
        SCOPED_TRACE(seed);
        auto analytics = std::make_unique<engine::RecordingAnalytics>();
        // The raw pointer is taken before the move, because the unique_ptr is empty once Services
        // owns the recorder.
        auto* recorded = analytics.get();
        engine::Services::SetAnalytics(std::move(analytics));
        Korvane::Sim::SimOptions options;
        options.levelPath = std::string(SIEGE_TEST_DATA_DIR) + "/levels/six_castles.json";
        options.autoplay = true;
        options.seed = seed;
        options.dt = 1.0f / 30.0f;
        Korvane::Sim::MatchSimulator sim(options);
        sim.Load();
        auto* game = Korvane::Managers::GameManager::Instance();
        ASSERT_NE(game, nullptr);
        std::ostringstream out;
        const Korvane::Sim::SimResult result = sim.Run(out);
        if (result.result != "win") {
            EXPECT_TRUE(recorded->Events.empty());
            continue;
        }
        ++wins;
        ASSERT_EQ(recorded->Names(), std::vector<std::string>{"level_finish"});
        const auto& params = recorded->Events[0].Params;
        // An absent key gives a default value, so a missing parameter fails the comparison below.
        auto value = [&params](const char* key) {
            for (const auto& [k, v] : params)
                if (k == key) return v;
            return engine::AnalyticsValue{};
        };
        EXPECT_EQ(value("result"), engine::AnalyticsValue{std::string("win")});
        EXPECT_EQ(value("level_type"), engine::AnalyticsValue{std::string("normal")});
        EXPECT_TRUE(recorded->Events[0].Flushed);
        // The type is asserted first because std::get throws when the variant holds another type.
        ASSERT_TRUE(std::holds_alternative<int>(value("time")));
        EXPECT_GE(std::get<int>(value("time")), 1);
    }
    // Lost seeds skip the win checks, so without this the test could pass with no win event
    // examined.
    EXPECT_GT(wins, 0) << "no seed won; pick others";
}

}  // namespace
