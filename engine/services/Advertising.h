#pragma once
// The advertising mediation SDK as the game sees it: initialise with a key and hear back
// whether consent rules apply, one banner, one interstitial and one rewarded unit with load,
// is-ready and show, and the outcome notifications of each show.
//
// Notifications arrive on the main thread from Tick(), never from inside the call that
// caused them, so a caller that has just asked for a show can still get ready to hear how
// it went. The game ticks the service once a frame with the unscaled clock.
//
// The headless default (NullAdvertising) initialises with consent rules not applying and
// never fills a unit; DesktopAdProvider serves house ads in the window; RecordingAdvertising
// lets tests play the SDK's part by hand.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// What the SDK reports once it is initialised.
struct AdSdkConfiguration {
    bool ConsentApplies = false;  // the consent dialog must be shown to this user
};

// The handlers of one full-screen unit; unset ones are not called. `RewardGranted` only
// ever comes from the rewarded unit.
struct AdUnitHandlers {
    std::function<void()> Loaded;
    std::function<void(const std::string& error)> LoadFailed;
    std::function<void()> Displayed;
    std::function<void(const std::string& error)> DisplayFailed;
    std::function<void()> Clicked;
    std::function<void()> Hidden;
    std::function<void()> RewardGranted;
};

enum class BannerPosition { BottomCenter, TopCenter };

class Advertising {
public:
    virtual ~Advertising() = default;

    virtual void Initialize(const std::string& sdkKey,
                            std::function<void(const AdSdkConfiguration&)> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetHasUserConsent(bool consent) = 0;

    virtual void SetInterstitialHandlers(AdUnitHandlers handlers) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void SetRewardedHandlers(AdUnitHandlers handlers) = 0;
    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position, Color background) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Takes down a full-screen ad that never closed (the game gave up waiting on it); its
    // later notifications are no longer wanted.
    virtual void DismissFullScreen() {}

    // Delivers what is due by `unscaledSeconds` (seconds since start, unaffected by time scale).
    virtual void Tick(double unscaledSeconds) { (void)unscaledSeconds; }
};

// No ads at all: initialises on the first tick with consent rules not applying; loads never
// complete, so nothing is ever ready.
class NullAdvertising : public Advertising {
public:
    void Initialize(const std::string&, std::function<void(const AdSdkConfiguration&)> onInitialized) override {
        _pending = std::move(onInitialized);
    }
    bool IsInitialized() const override { return _initialized; }
    void SetHasUserConsent(bool) override {}
    void SetInterstitialHandlers(AdUnitHandlers) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void SetRewardedHandlers(AdUnitHandlers) override {}
    void LoadRewarded(const std::string&) override {}
    bool IsRewardedReady(const std::string&) const override { return false; }
    void ShowRewarded(const std::string&, const std::string&) override {}
    void CreateBanner(const std::string&, BannerPosition, Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void Tick(double) override {
        if (!_pending) return;
        auto callback = std::move(_pending);
        _pending = nullptr;
        _initialized = true;
        callback(AdSdkConfiguration{});
    }

private:
    std::function<void(const AdSdkConfiguration&)> _pending;
    bool _initialized = false;
};

}  // namespace engine
