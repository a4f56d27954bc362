/*
 * Stands in for an ad SDK by writing requests into public fields and calling back only when a test
 * says so. Requests for the two full-screen formats land in arrays indexed by Unit, while banner
 * calls keep the latest settings and counts. The code under test first registers its handlers; the
 * test then fires them through InterstitialAd() or RewardedAd(). Initialisation is split the same
 * way: Initialize stores the callback and FinishInitialization runs it.
 */
#pragma once
// Test double of the advertising SDK: keeps every request it was given, reports readiness as
// the test sets it, and plays the SDK's notifications when the test asks (at once, not on a
// tick, so a test reads top to bottom).
//
//   ads->Ready[RecordingAdvertising::RewardedUnit] = true;
//   manager->ShowRewardedAd("reward_after_level", true, false);
//   ads->RewardedAd().RewardGranted();
//   ads->RewardedAd().Hidden();
#include <functional>
#include <string>
#include <vector>

#include "engine/services/Advertising.h"

namespace engine {

class RecordingAdvertising : public Advertising {
public:
    // The values index Ready, Loads, Shows and _handlers, so they must stay 0 and 1 while those
    // arrays have two elements.
    enum Unit { InterstitialUnit = 0, RewardedUnit = 1 };

    void Initialize(const std::string& sdkKey, std::function<void(const AdSdkConfiguration&)> onInitialized) override {
        SdkKey = sdkKey;
        ++Initializations;
        // Only stored: IsInitialized() stays false until the test calls FinishInitialization.
        _onInitialized = std::move(onInitialized);
    }
    bool IsInitialized() const override { return _initialized; }
    // Each call is appended, so a test can check the order of consent changes as well as the last
    // value.
    void SetHasUserConsent(bool consent) override { ConsentGiven.push_back(consent); }

    void SetInterstitialHandlers(AdUnitHandlers handlers) override {
        _handlers[InterstitialUnit] = std::move(handlers);
    }
    // A load does not make the ad ready; the test sets Ready itself, and fires Loaded if the code
    // waits for that.
    void LoadInterstitial(const std::string& adUnitId) override { Loads[InterstitialUnit].push_back(adUnitId); }
    bool IsInterstitialReady(const std::string&) const override { return Ready[InterstitialUnit]; }
    void ShowInterstitial(const std::string& adUnitId) override {
        Shows[InterstitialUnit].push_back(adUnitId);
        // Showing uses up the loaded ad. A test that shows two in a row must set Ready to true
        // again in between. Displayed and Hidden do not follow by themselves.
        Ready[InterstitialUnit] = false;
    }

    void SetRewardedHandlers(AdUnitHandlers handlers) override { _handlers[RewardedUnit] = std::move(handlers); }
    void LoadRewarded(const std::string& adUnitId) override { Loads[RewardedUnit].push_back(adUnitId); }
    bool IsRewardedReady(const std::string&) const override { return Ready[RewardedUnit]; }
    void ShowRewarded(const std::string& adUnitId, const std::string& placement) override {
        Shows[RewardedUnit].push_back(adUnitId);
        // Grows together with the rewarded Shows list, so equal indexes describe the same request.
        RewardedPlacements.push_back(placement);
        Ready[RewardedUnit] = false;
    }

    void CreateBanner(const std::string& adUnitId, BannerPosition position, Color background) override {
        BannerCreated = adUnitId;
        BannerAt = position;
        BannerBackground = background;
    }
    void ShowBanner(const std::string&) override { ++BannerShows; }
    void HideBanner(const std::string&) override { ++BannerHides; }
    void DismissFullScreen() override { ++Dismissals; }

    // The SDK reports that it has initialised.
    void FinishInitialization(bool consentApplies) {
        // Set before the callback, so code that asks IsInitialized() from inside it gets true.
        _initialized = true;
        // Calls a copy, so a callback that calls Initialize again does not replace the function
        // while it is running.
        if (auto callback = _onInitialized) callback(AdSdkConfiguration{consentApplies});
    }

    // The notifications of a unit, to call by hand; unset handlers are replaced by no-ops.
    struct Notifications {
        // Points into the double's own handler array: handlers registered later are seen through
        // an earlier Notifications, which must not outlive the double.
        AdUnitHandlers* h;
        void Loaded() const {
            if (h->Loaded) h->Loaded();
        }
        void LoadFailed() const {
            // The reason text is fixed, so tests can expect exactly "no fill" here and "display
            // failed" below.
            if (h->LoadFailed) h->LoadFailed("no fill");
        }
        void Displayed() const {
            if (h->Displayed) h->Displayed();
        }
        void DisplayFailed() const {
            if (h->DisplayFailed) h->DisplayFailed("display failed");
        }
        void Clicked() const {
            if (h->Clicked) h->Clicked();
        }
        void Hidden() const {
            if (h->Hidden) h->Hidden();
        }
        void RewardGranted() const {
            if (h->RewardGranted) h->RewardGranted();
        }
    };
    Notifications InterstitialAd() { return {&_handlers[InterstitialUnit]}; }
    Notifications RewardedAd() { return {&_handlers[RewardedUnit]}; }
    // Hidden alone stands for the whole set: a set registered without it counts as absent.
    bool HasHandlers(Unit unit) const { return static_cast<bool>(_handlers[unit].Hidden); }

    std::string SdkKey;
    int Initializations = 0;
    std::vector<bool> ConsentGiven;
    bool Ready[2] = {false, false};
    std::vector<std::string> Loads[2];
    std::vector<std::string> Shows[2];
    std::vector<std::string> RewardedPlacements;
    std::string BannerCreated;
    BannerPosition BannerAt = BannerPosition::TopCenter;
    Color BannerBackground{0, 0, 0, 0};
    int BannerShows = 0;
    int BannerHides = 0;
    int Dismissals = 0;

private:
    std::function<void(const AdSdkConfiguration&)> _onInitialized;
    bool _initialized = false;
    AdUnitHandlers _handlers[2];
};

}  // namespace engine
