#pragma once
// The game's only door to the advertising SDK: one banner, one interstitial and one
// rewarded video, the consent hand-over at start-up, the interstitial gate and the outcome
// events of every show.
//
// One interstitial and one rewarded video are kept loaded: a new load after every show,
// and after a failed load a retry 2, 4, 8 ... 64 seconds of game time later. Every show
// ends in exactly one completion event on the hub ("OnInterstitialAdsCompleted", or
// "OnRewardAdDisplayed" with the placement), and a rewarded show pays at most once
// ("OnRewardAdDisplayedAndRewarded"), never for a show that failed to display.
//
// While a full-screen ad covers the game, the game is frozen (time scale 0) and the
// "Music" and "Effects" buses are muted; both come back as they were when the ad closes or
// fails, or when the watchdog gives up on an ad that never reports its close.
//
// The SDK is the advertising service (engine::Services::Advertising()); the manager ticks
// it every frame with the unscaled clock.
#include <functional>
#include <memory>
#include <string>

#include "game/ads_analytics/AdsSettings.h"
#include "game/common/Singleton.h"

namespace Plumwick::AppLovin {

class AppLovinManager : public Plumwick::Base::Singleton<AppLovinManager> {
public:
    // Starts the SDK; once it is initialised exactly one of the two is called, once:
    // `onAppliesGdpr` when consent rules apply to this user, else `onDoesNotApplyGdpr(false)`.
    void InitializeAds(std::function<void()> onAppliesGdpr, std::function<void(bool)> onDoesNotApplyGdpr);
    // Sets up the three units; called once consent is settled (later calls do nothing).
    void Initialize();
    // Tells the SDK that the user has given consent.
    void SetHasUserConsent(bool consent);

    void ShowBannerAds();
    void HideBannerAds();
    bool BannerShown() const { return _bannerShown; }
    float LastTimeAdWatched() const { return _lastTimeAdWatched; }

    bool CanDisplayInterstitial() const;
    bool ShowInterstitial();
    bool IsRewardAdReady() const;
    bool ShowRewardedAd(const std::string& adPlacement, bool needLevelInformation, bool needPrevLevel);

    // The settings in use: the ones set here, else the first loaded AdsSettings asset, else
    // data/settings/ads.json (a bad file is logged once and leaves empty ids).
    void SetSettings(std::shared_ptr<const AdsSettings> settings) { _settings = std::move(settings); }
    const AdsSettings& Settings() const;

    // A full-screen ad is on screen (asked for and not yet closed or failed).
    bool FullScreenAdShowing() const { return _showing != Showing::None; }
    // Failed loads in a row, and the game-clock time of the next scheduled retry (-1: none).
    int InterstitialRetryAttempt() const { return _interstitialAdRetryAttempt; }
    int RewardedRetryAttempt() const { return _rewardedAdRetryAttempt; }
    double InterstitialRetryAt() const { return _interstitialRetryAt; }
    double RewardedRetryAt() const { return _rewardedRetryAt; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    enum class Showing { None, Interstitial, Rewarded };

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    void OnSdkInitialized(bool consentApplies);
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed();
    void OnInterstitialClicked();
    void OnInterstitialDisplayFailed();
    void OnInterstitialHidden();
    void OnRewardedLoaded();
    void OnRewardedLoadFailed();
    void OnRewardedClicked();
    void OnRewardedDisplayFailed();
    void OnRewardedHidden();
    void OnRewardReceived();

    // Freezes and mutes the game behind a full-screen ad, and gives both back.
    void BeginFullScreen(Showing kind);
    void EndFullScreen();
    void ReportWatch(const std::string& result, bool withLevelInformation) const;
    static double RetryDelay(int attempt);
    double UnscaledNow() const;
    double GameNow() const;

    std::shared_ptr<const AdsSettings> _settings;
    mutable std::shared_ptr<const AdsSettings> _fallbackSettings;

    int _interstitialAdRetryAttempt = 0;
    int _rewardedAdRetryAttempt = 0;
    bool _adClicked = false;
    std::string _lastRewardedAdPlacement;
    float _lastTimeAdWatched = 0;
    bool _bannerShown = false;
    bool _adCanceled = false;
    bool _rewardCollected = false;
    bool _needLevelInformation = false;

    std::function<void()> _onAppliesGdpr;
    std::function<void(bool)> _onDoesNotApplyGdpr;
    bool _consentAnswered = false;
    bool _unitsInitialized = false;
    double _interstitialRetryAt = -1;
    double _rewardedRetryAt = -1;

    Showing _showing = Showing::None;
    double _showingSince = 0;
    float _timeScaleBefore = 1;
    bool _musicMutedBefore = false;
    bool _effectsMutedBefore = false;
};

}  // namespace Plumwick::AppLovin
