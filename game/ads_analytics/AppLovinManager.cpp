#include "game/ads_analytics/AppLovinManager.h"

namespace Plumwick::AppLovin {

// Stand-in until the ads service lands: consent rules never apply, no ad is ever ready.
void AppLovinManager::InitializeAds(std::function<void()> onAppliesGdpr, std::function<void(bool)> onDoesNotApplyGdpr) {
    (void)onAppliesGdpr;
    _pendingDoesNotApply = std::move(onDoesNotApplyGdpr);
}

void AppLovinManager::Update() {
    if (auto cb = std::move(_pendingDoesNotApply)) {
        _pendingDoesNotApply = nullptr;
        cb(false);
    }
}

void AppLovinManager::Initialize() {}
void AppLovinManager::SetHasUserConsent(bool) {}
void AppLovinManager::ShowBannerAds() { _bannerShown = true; }
void AppLovinManager::HideBannerAds() { _bannerShown = false; }
bool AppLovinManager::CanDisplayInterstitial() const { return false; }
bool AppLovinManager::ShowInterstitial() { return false; }
bool AppLovinManager::IsRewardAdReady() const { return false; }
bool AppLovinManager::ShowRewardedAd(const std::string&, bool, bool) { return false; }

}  // namespace Plumwick::AppLovin
