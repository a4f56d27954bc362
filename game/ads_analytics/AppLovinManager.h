#pragma once
// The game's only door to the advertising SDK: one banner, one interstitial and one
// rewarded video, the consent hand-over at start-up, the interstitial gate and the outcome
// events of every show.
#include <functional>
#include <string>

#include "game/common/Singleton.h"

namespace Plumwick::AppLovin {

class AppLovinManager : public Plumwick::Base::Singleton<AppLovinManager> {
public:
    // Starts the SDK; once it is initialised exactly one of the two is called, once:
    // `onAppliesGdpr` when consent rules apply to this user, else `onDoesNotApplyGdpr(false)`.
    void InitializeAds(std::function<void()> onAppliesGdpr, std::function<void(bool)> onDoesNotApplyGdpr);
    // Sets up the three units; called once consent is settled.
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

protected:
    void Update() override;

private:
    std::function<void(bool)> _pendingDoesNotApply;
    bool _bannerShown = false;
    float _lastTimeAdWatched = 0;
};

}  // namespace Plumwick::AppLovin
