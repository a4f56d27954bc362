/*
 * Puts the desktop ad services in place and checks what reaches the event hub and the event log.
 * The path override and the installed services are static state that outlives a test, so the
 * fixture clears them each time. The longest test goes through install, initialization, a full
 * rewarded view and close, in that order. The others cover the log path, refused settings files
 * and the shipped settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/services/Services.h"
#include "game/AdsTestFixture.h"
#include "game/ads_analytics/AdPlacement.h"
#include "game/ads_analytics/AdsSettings.h"
#include "game/ads_analytics/DesktopAdsServices.h"

namespace {

using Plumwick::AppLovin::AdsSettings;
using Plumwick::AppLovin::DesktopAdsServices;

class DesktopAdsServicesTest : public SiegeTests::AdsFixture {
protected:
    // This fixture's overrides and settings asset go first, while everything AdsFixture set up
    // still stands.
    void TearDown() override {
        DesktopAdsServices::SetForcedModeOverride(std::nullopt);
        DesktopAdsServices::SetAnalyticsPathOverride("");
        engine::Assets::Remove<AdsSettings>();
        AdsFixture::TearDown();
    }
    // Events of the log file, by name.
    std::vector<std::string> LoggedEvents(const std::string& path) {
        // A file that cannot be opened gives an empty list, so a missing log shows up as a failed
        // comparison.
        std::ifstream in(path);
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find("\"event\":\"");
            // The marker is 9 characters long, so the name starts at at + 9 and runs to the next
            // quote. With at = 0 and the name abc, that quote is at 12 and the length is 12 - 0 -
            // 9 = 3.
            if (at != std::string::npos) names.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
        }
        return names;
    }
};

TEST_F(DesktopAdsServicesTest, AWatchedRewardedHouseAdIsLoggedToTheEventLog) {
    const std::string log = Folder() + "/logs/events.jsonl";
    DesktopAdsServices::SetAnalyticsPathOverride(log);
    DesktopAdsServices::SetForcedModeOverride(engine::AdForcedMode::AlwaysFill);
    ASSERT_EQ(DesktopAdsServices::Install("", 3), std::nullopt);
    engine::DesktopAdProvider* ads = DesktopAdsServices::Provider();
    ASSERT_NE(ads, nullptr);
    Manager->SetSettings(nullptr);  // the installed asset serves
    EXPECT_EQ(Manager->Settings().RewardedAdUnitId.size(), 16u);

    Manager->InitializeAds([] {}, [](bool) {});
    Frames(2, 0.1f);
    Manager->Initialize();
    Frames(30, 0.1f);
    ASSERT_TRUE(Manager->ShowRewardedAd(Plumwick::AppLovin::AdPlacement::RewardAfterLevel, true, false));
    // Ten frames of 0.1 s make a second; the two extra cover the fraction the cast drops. A
    // countdown of 5 s would give 52 frames.
    Frames(static_cast<int>(ads->Settings.RewardedCountdownSeconds * 10) + 2, 0.1f);
    ASSERT_TRUE(ads->Close());
    Frames(2, 0.1f);
    EXPECT_EQ(Hub, (std::vector<std::string>{"rewarded:reward_after_level", "displayed:reward_after_level"}));
    // The long watch report sends the buffer, so all three lines are in the file now.
    EXPECT_EQ(LoggedEvents(log),
              (std::vector<std::string>{"video_ads_available", "video_ads_started", "video_ads_watch"}));
}

TEST_F(DesktopAdsServicesTest, TheEventLogDefaultsToTheSaveFolder) {
    EXPECT_EQ(DesktopAdsServices::AnalyticsPath(), Folder() + "/analytics.jsonl");
    DesktopAdsServices::SetAnalyticsPathOverride("/tmp/x.jsonl");
    EXPECT_EQ(DesktopAdsServices::AnalyticsPath(), "/tmp/x.jsonl");
}

TEST_F(DesktopAdsServicesTest, ABadSettingsFileIsRefusedWithFilePathAndProblem) {
    struct Case {
        const char* json;
        const char* problem;
    };
    const std::string ids =
        R"("SdkKey": ")" + std::string(86, 'k') +
        R"(", "InterstitialAdUnitId": "0123456789abcdef", "RewardedAdUnitId": "0123456789abcdef", "BannerAdUnitId": "0123456789abcdef")";
    const Case cases[] = {
        {"{}", "SdkKey"},
        {R"({"SdkKey": "short", "InterstitialAdUnitId": "0123456789abcdef", "RewardedAdUnitId": "0123456789abcdef", "BannerAdUnitId": "0123456789abcdef"})",
         "SdkKey: expected 86 letters, digits, '-' or '_'"},
        {nullptr, "FillRate: 1.5 is above the maximum 1"},
        {nullptr, "ForcedMode: 'sometimes' is not none, always_fill, never_fill, fail_to_display or close_early"},
        {nullptr, "LoadDelay"},
    };
    // Runs parallel to cases: a null json there means the valid ids plus the extra at the same
    // index, so only the extra can be at fault. The first two entries are empty because those
    // cases bring their whole text.
    const std::string extras[] = {"", "", R"(, "FillRate": 1.5)", R"(, "ForcedMode": "sometimes")",
                                  R"(, "LoadDelay": 1)"};
    std::filesystem::create_directories(Folder() + "/data/settings");
    const std::string file = Folder() + "/data/settings/ads.json";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Install reads it.
        std::ofstream(file) << (cases[i].json ? std::string(cases[i].json) : "{" + ids + extras[i] + "}");
        auto problem = DesktopAdsServices::Install(Folder() + "/data", 1);
        ASSERT_TRUE(problem.has_value());
        // With a start position of 0, rfind can match only at the front, which makes this a prefix
        // check.
        EXPECT_EQ(problem->rfind(file + ": ", 0), 0u) << *problem;
        EXPECT_NE(problem->find(cases[i].problem), std::string::npos) << *problem;
        EXPECT_EQ(DesktopAdsServices::Provider(), nullptr) << "nothing installed";
    }
}

TEST_F(DesktopAdsServicesTest, TheShippedSettingsLoad) {
    const AdsSettings s = AdsSettings::LoadFile(AdsSettings::DefaultFile());
    EXPECT_TRUE(s.Desktop.ConsentApplies);
    EXPECT_EQ(s.Desktop.ForcedMode, engine::AdForcedMode::None);
    EXPECT_EQ(s.SdkKey.size(), 86u);
}

}  // namespace
