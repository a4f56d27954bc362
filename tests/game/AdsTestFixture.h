/*
 * Gives each test a fresh scene and set of service doubles, and takes them down again so that no
 * state leaks through the singletons. A test acts as the SDK by calling notices through Ads, moves
 * time with Frames or At, and then reads Hub and AdReports. Tests that need loaded ads call
 * StartAds first. The doubles belong to Services; the raw pointers here just observe them until
 * TearDown.
 */
#pragma once
// The ads manager in a scene over the recording advertising and analytics doubles, with a
// game manager that names the level being played and a log of the ad events on the hub.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/services/RecordingAdvertising.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/RecordingAudioManager.h"
#include "engine/services/RecordingPlatform.h"
#include "engine/services/Services.h"
#include "game/PlayerDataTestSupport.h"
#include "game/ads_analytics/AnalyticsPreference.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/common/InGameEvents.h"
#include "game/flow/GameManager.h"

namespace SiegeTests {

class AdsFixture : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        Korvane::AppMetricas::AnalyticsPreference::Reset();
        auto ads = std::make_unique<engine::RecordingAdvertising>();
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards. The
        // other doubles below follow the same order.
        Ads = ads.get();
        engine::Services::SetAdvertising(std::move(ads));
        auto analytics = std::make_unique<engine::RecordingAnalytics>();
        Analytics = analytics.get();
        engine::Services::SetAnalytics(std::move(analytics));
        auto audio = std::make_unique<engine::RecordingAudioManager>();
        Audio = audio.get();
        engine::Services::SetAudio(std::move(audio));
        auto platform = std::make_unique<engine::RecordingPlatform>();
        Platform = platform.get();
        engine::Services::SetPlatform(std::move(platform));

        Scene = std::make_unique<engine::Scene>();
        Game = Scene->CreateObject("Game")->AddComponent<Korvane::Managers::GameManager>();
        Game->SetCurrentLevelStartParameters(
            Korvane::Managers::LevelStartParameters(7, 12, "Twin Fords", 2, Korvane::Managers::LevelType::Normal));
        Manager = Scene->CreateObject("Ads")->AddComponent<Plumwick::AppLovin::AppLovinManager>();
        auto settings = std::make_shared<Plumwick::AppLovin::AdsSettings>();
        settings->SdkKey = "test-key";
        settings->InterstitialAdUnitId = "inter";
        settings->RewardedAdUnitId = "reward";
        settings->BannerAdUnitId = "banner";
        // The settings must be in place before InitializeAds, which passes the key to the SDK. The
        // unit ids reappear in the double's load lists, for example "inter" for the interstitial.
        Manager->SetSettings(settings);

        auto& hub = engine::EventHub::Instance();
        using Korvane::InGame::InGameEvents;
        // Entries are appended as events arrive, so Hub checks order as well as count. The ids are
        // kept because the handlers capture this fixture and the hub outlives it.
        _subs.push_back(
            hub.Subscribe(InGameEvents::OnInterstitialAdsCompleted, [this] { Hub.push_back("completed"); }));
        _subs.push_back(hub.Subscribe(InGameEvents::OnRewardAdDisplayedAndRewarded,
                                      [this](std::string p) { Hub.push_back("rewarded:" + p); }));
        _subs.push_back(hub.Subscribe(InGameEvents::OnRewardAdDisplayed,
                                      [this](std::string p) { Hub.push_back("displayed:" + p); }));
    }
    void TearDown() override {
        // Unsubscribing comes first so that nothing published during the teardown reaches a dying
        // fixture. The scene goes before the services, so its components are destroyed while the
        // doubles are still installed.
        for (auto id : _subs) engine::EventHub::Instance().Unsubscribe(id);
        Scene.reset();
        engine::Services::ResetAll();
        Korvane::AppMetricas::AnalyticsPreference::Reset();
        SaveFolderTest::TearDown();
    }

    // Initialises the SDK (no consent rules) and the three units, with both units loaded.
    void StartAds() {
        // The order matters: InitializeAds hands over the callbacks, the SDK then reports, and
        // Initialize asks for the loads. The flags are set by hand and no Loaded notice is sent.
        Manager->InitializeAds([] {}, [](bool) {});
        Ads->FinishInitialization(false);
        Manager->Initialize();
        Ads->Ready[engine::RecordingAdvertising::InterstitialUnit] = true;
        Ads->Ready[engine::RecordingAdvertising::RewardedUnit] = true;
    }
    // Moves the unscaled clock to `seconds` without a frame.
    void At(double seconds) { Scene->mutableTime().unscaledTime = seconds; }
    // Moves the unscaled clock by n * dt. Game time follows the time scale and stands still at
    // scale 0.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Scene->Tick(dt);
    }

    // "name:ad_type/placement/result" per ad event, "name" for the others.
    std::vector<std::string> AdReports() const {
        std::vector<std::string> out;
        for (const auto& e : Analytics->Events) {
            std::string line = e.Name;
            // A parameter that is absent or not a string gives "", so a report without a result
            // ends in a bare "/" instead of failing here.
            auto text = [&e](const char* key) -> std::string {
                for (const auto& [k, v] : e.Params)
                    if (k == key && std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
                return "";
            };
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            if (e.Name.rfind("video_ads_", 0) == 0)
                line += ":" + text("ad_type") + "/" + text("placement") + "/" + text("result");
            out.push_back(line);
        }
        return out;
    }

    std::unique_ptr<engine::Scene> Scene;
    Korvane::Managers::GameManager* Game = nullptr;
    Plumwick::AppLovin::AppLovinManager* Manager = nullptr;
    engine::RecordingAdvertising* Ads = nullptr;
    engine::RecordingAnalytics* Analytics = nullptr;
    engine::RecordingAudioManager* Audio = nullptr;
    engine::RecordingPlatform* Platform = nullptr;
    std::vector<std::string> Hub;

private:
    std::vector<engine::SubscriptionId> _subs;
};

}  // namespace SiegeTests
