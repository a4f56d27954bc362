/*
 * Runs the interstitial, rewarded and banner ads on top of the engine's advertising service.
 * InitializeAds starts the SDK and reports whether consent rules apply; Initialize then registers
 * the handlers and requests the first ads. A full-screen show goes through BeginFullScreen, which
 * freezes time and mutes sound, and ends in a hidden or display-failed handler that restores both,
 * publishes the outcome and loads the next ad. _showing says which kind is on screen, and the
 * handlers use it to ignore late or repeated callbacks. Update drives the service, the load
 * retries and the watchdog.
 */
#include "game/ads_analytics/AppLovinManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/services/Services.h"
#include "game/ads_analytics/AdPlacement.h"
#include "game/ads_analytics/AppMetricaEvents.h"
#include "game/ads_analytics/VideoAdsWatchResult.h"
#include "game/common/InGameEvents.h"
#include "game/flow/GameManager.h"
#include "game/progress/PlayerData.h"

namespace Plumwick::AppLovin {

namespace {

using Korvane::AppMetricas::AdType;
using Korvane::AppMetricas::AppMetricaEvents;
using Korvane::Data::PlayerData;
using Korvane::InGame::InGameEvents;

// Counted in unscaled seconds from the last show or close of either full-screen kind.
constexpr float kSecondsBetweenInterstitials = 45.0f;
// The first level number at which an interstitial is allowed.
constexpr int kLevelNumberForInterstitials = 3;

// Handlers handed to the SDK outlive nothing: they find the manager through a weak
// reference and do nothing once it is gone.
template <class F>
std::function<void()> Weak(AppLovinManager* manager, F method) {
    // Captured by value in the handler, so each handler carries its own weak reference.
    engine::Ref<AppLovinManager> self(manager);
    return [self, method] {
        if (AppLovinManager* m = self.get()) (m->*method)();
    };
}

template <class F>
std::function<void(const std::string&)> WeakWithError(AppLovinManager* manager, F method) {
    engine::Ref<AppLovinManager> self(manager);
    // The error text is dropped: a failure is handled the same way whatever its cause.
    return [self, method](const std::string&) {
        if (AppLovinManager* m = self.get()) (m->*method)();
    };
}

Korvane::Managers::LevelStartParameters LevelParameters() {
    // The running game knows the level being played; without one the profile's counters stand in,
    // with an empty name and the Normal type.
    if (auto* game = Korvane::Managers::GameManager::Instance()) return game->GetLevelStartParameters();
    const PlayerData& data = PlayerData::Instance();
    return {data.LevelNumber, data.LevelCount, "", data.LevelLoop, Korvane::Managers::LevelType::Normal};
}

}  // namespace

// Looks in order at the settings given to this manager, a loaded asset, and the default file. The
// file is read at most once: its result is kept, and after a load error plain defaults are kept in
// its place, so the error is not logged again on each call.
const AdsSettings& AppLovinManager::Settings() const {
    if (_settings) return *_settings;
    if (const AdsSettings* loaded = engine::Assets::First<AdsSettings>()) return *loaded;
    if (!_fallbackSettings) {
        try {
            _fallbackSettings = std::make_shared<AdsSettings>(AdsSettings::LoadFile(AdsSettings::DefaultFile()));
        } catch (const engine::DataError& e) {
            engine::Log::Error(e.what());
            _fallbackSettings = std::make_shared<AdsSettings>();
        }
    }
    return *_fallbackSettings;
}

// The watchdog and the pause between interstitials use this clock, since a full-screen ad sets the
// time scale to 0; load retries use the game clock below.
double AppLovinManager::UnscaledNow() const { return scene().time().unscaledTime; }
double AppLovinManager::GameNow() const { return scene().time().time; }

// --- start-up ------------------------------------------------------------------------------

void AppLovinManager::InitializeAds(std::function<void()> onAppliesGdpr, std::function<void(bool)> onDoesNotApplyGdpr) {
    _onAppliesGdpr = std::move(onAppliesGdpr);
    _onDoesNotApplyGdpr = std::move(onDoesNotApplyGdpr);
    // Allows one new answer for the callbacks just stored.
    _consentAnswered = false;
    engine::Ref<AppLovinManager> self(this);
    engine::Services::Advertising().Initialize(Settings().SdkKey,
                                               [self](const engine::AdSdkConfiguration& configuration) {
                                                   if (AppLovinManager* m = self.get())
                                                       m->OnSdkInitialized(configuration.ConsentApplies);
                                               });
}

void AppLovinManager::OnSdkInitialized(bool consentApplies) {
    // Exactly one answer, once: a late initialisation after the time-out changes nothing.
    if (_consentAnswered) return;
    // Set before the callbacks run, so an answer arriving from inside one of them is ignored.
    _consentAnswered = true;
    if (consentApplies) {
        if (_onAppliesGdpr) _onAppliesGdpr();
    } else {
        if (_onDoesNotApplyGdpr) _onDoesNotApplyGdpr(false);
    }
}

void AppLovinManager::SetHasUserConsent(bool consent) { engine::Services::Advertising().SetHasUserConsent(consent); }

// Repeated calls do nothing, so the handlers are registered and the banner is created only once.
void AppLovinManager::Initialize() {
    if (_unitsInitialized) return;
    _unitsInitialized = true;
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

void AppLovinManager::InitializeInterstitialAds() {
    engine::AdUnitHandlers h;
    h.Loaded = Weak(this, &AppLovinManager::OnInterstitialLoaded);
    h.LoadFailed = WeakWithError(this, &AppLovinManager::OnInterstitialLoadFailed);
    h.DisplayFailed = WeakWithError(this, &AppLovinManager::OnInterstitialDisplayFailed);
    h.Hidden = Weak(this, &AppLovinManager::OnInterstitialHidden);
    // Nothing is sent at display time; the "started" event goes out with the first click, the
    // close or the failure, when the outcome is known.
    h.Displayed = [] {};
    h.Clicked = Weak(this, &AppLovinManager::OnInterstitialClicked);
    // Registered before the load, so even an answer given at once reaches the manager.
    engine::Services::Advertising().SetInterstitialHandlers(std::move(h));
    LoadInterstitial();
}

void AppLovinManager::InitializeRewardedAds() {
    engine::AdUnitHandlers h;
    h.Loaded = Weak(this, &AppLovinManager::OnRewardedLoaded);
    h.LoadFailed = WeakWithError(this, &AppLovinManager::OnRewardedLoadFailed);
    h.Displayed = [] {};
    h.Clicked = Weak(this, &AppLovinManager::OnRewardedClicked);
    h.Hidden = Weak(this, &AppLovinManager::OnRewardedHidden);
    h.DisplayFailed = WeakWithError(this, &AppLovinManager::OnRewardedDisplayFailed);
    // Only the rewarded unit has this handler; it is the one way a reward gets paid.
    h.RewardGranted = Weak(this, &AppLovinManager::OnRewardReceived);
    engine::Services::Advertising().SetRewardedHandlers(std::move(h));
    LoadRewardedAd();
}

void AppLovinManager::InitializeBannerAds() {
    engine::Services::Advertising().CreateBanner(Settings().BannerAdUnitId, engine::BannerPosition::BottomCenter,
                                                 {1, 1, 1, 1});
    ShowBannerAds();
}

void AppLovinManager::ShowBannerAds() {
    // The flag makes repeated calls harmless, and ShowBannerAds and HideBannerAds can be called in
    // any order once the banner exists.
    if (_bannerShown) return;
    engine::Services::Advertising().ShowBanner(Settings().BannerAdUnitId);
    _bannerShown = true;
}

void AppLovinManager::HideBannerAds() {
    if (!_bannerShown) return;
    engine::Services::Advertising().HideBanner(Settings().BannerAdUnitId);
    _bannerShown = false;
}

void AppLovinManager::LoadInterstitial() {
    // -1 means no retry is planned. Clearing it first keeps Update from asking again on the next
    // frame while this load is under way.
    _interstitialRetryAt = -1;
    engine::Services::Advertising().LoadInterstitial(Settings().InterstitialAdUnitId);
}

void AppLovinManager::LoadRewardedAd() {
    _rewardedRetryAt = -1;
    engine::Services::Advertising().LoadRewarded(Settings().RewardedAdUnitId);
}

// The counter is raised before this is called, so the waits are 2, 4, 8, 16, 32 and 64 seconds,
// and stay at 64 from the sixth failure on until a load succeeds.
double AppLovinManager::RetryDelay(int attempt) { return std::pow(2.0, std::min(6, attempt)); }

// --- the frame -----------------------------------------------------------------------------

void AppLovinManager::Update() {
    // Comes first, so that a close reported during the tick has cleared _showing before the
    // watchdog looks at it.
    engine::Services::Advertising().Tick(UnscaledNow());

    if (_interstitialRetryAt >= 0 && GameNow() >= _interstitialRetryAt) LoadInterstitial();
    if (_rewardedRetryAt >= 0 && GameNow() >= _rewardedRetryAt) LoadRewardedAd();

    // An ad that never reports its close must not leave the game frozen and mute.
    if (_showing != Showing::None && UnscaledNow() - _showingSince >= Settings().FullScreenWatchdogSeconds) {
        engine::Log::Warning("A full-screen ad did not close; the game takes over again.");
        // Copied because the dismissal may itself report the close and reset _showing; the Hidden
        // call below then returns at its own check and nothing ends twice.
        const Showing stuck = _showing;
        engine::Services::Advertising().DismissFullScreen();
        if (stuck == Showing::Interstitial) OnInterstitialHidden();
        else OnRewardedHidden();
    }
}

void AppLovinManager::OnDestroy() {
    // The audio service is not owned by this object, so the mutes must be undone before it goes
    // away.
    if (_showing != Showing::None) EndFullScreen();
}

// Saves the time scale and both mute states before changing them. It must not run twice without
// EndFullScreen between, or the frozen and muted state would be saved as the one to return to;
// both Show methods refuse while _showing is set.
void AppLovinManager::BeginFullScreen(Showing kind) {
    _showing = kind;
    _showingSince = UnscaledNow();
    _timeScaleBefore = scene().time().timeScale;
    engine::AudioManager& audio = engine::Services::Audio();
    _musicMutedBefore = audio.IsBusMuted("Music");
    _effectsMutedBefore = audio.IsBusMuted("Effects");
    scene().SetTimeScale(0.0f);
    audio.SetBusMuted("Music", true);
    audio.SetBusMuted("Effects", true);
}

void AppLovinManager::EndFullScreen() {
    _showing = Showing::None;
    scene().SetTimeScale(_timeScaleBefore);
    engine::AudioManager& audio = engine::Services::Audio();
    // Puts back what was found, so a player who had music off does not get it switched on by an
    // ad.
    audio.SetBusMuted("Music", _musicMutedBefore);
    audio.SetBusMuted("Effects", _effectsMutedBefore);
}

// --- interstitial --------------------------------------------------------------------------

bool AppLovinManager::CanDisplayInterstitial() const {
    const PlayerData& profile = PlayerData::Instance();
    if (profile.RateUsAttempts < 1) return false;
    if (profile.LevelNumber < kLevelNumberForInterstitials) return false;
    // After an ad that closed at 200 s this turns true at 245 s.
    return UnscaledNow() - static_cast<double>(_lastTimeAdWatched) >= kSecondsBetweenInterstitials;
}

bool AppLovinManager::ShowInterstitial() {
    engine::Advertising& ads = engine::Services::Advertising();
    // One full-screen ad at a time: a second one would reset the flags of the first.
    if (_showing != Showing::None || !ads.IsInterstitialReady(Settings().InterstitialAdUnitId)) {
        AppMetricaEvents::SendVideoAdsAvailable(AdType::Interstitial, AdPlacement::InterstitialAfterLevel, false);
        return false;
    }
    AppMetricaEvents::SendVideoAdsAvailable(AdType::Interstitial, AdPlacement::InterstitialAfterLevel, true);
    // Everything the handlers read is set before the SDK call below, because they ignore events
    // while _showing is None and a failure could be reported at once.
    _adCanceled = false;
    _adClicked = false;
    _lastTimeAdWatched = static_cast<float>(UnscaledNow());
    BeginFullScreen(Showing::Interstitial);
    ads.ShowInterstitial(Settings().InterstitialAdUnitId);
    PlayerData& profile = PlayerData::Instance();
    profile.LevelFinishedAfterLastAd = 0;
    profile.Save();
    // True means the show was requested, not that it was seen; the end, good or bad, is announced
    // by OnInterstitialAdsCompleted.
    return true;
}

void AppLovinManager::OnInterstitialLoaded() {
    _interstitialAdRetryAttempt = 0;
    _interstitialRetryAt = -1;
}

void AppLovinManager::OnInterstitialLoadFailed() {
    _interstitialAdRetryAttempt += 1;
    // RetryDelay takes the raised counter, so the first failure waits 2 seconds.
    _interstitialRetryAt = GameNow() + RetryDelay(_interstitialAdRetryAttempt);
}

void AppLovinManager::OnInterstitialClicked() {
    // Only the first click of a show is reported. It also settles the result, as the close then
    // sends no "watched".
    if (_showing != Showing::Interstitial || _adClicked) return;
    AppMetricaEvents::SendVideoAdsStarted(AdType::Interstitial, AdPlacement::InterstitialAfterLevel, true);
    ReportWatch(VideoAdsWatchResult::Clicked, true);
    _adClicked = true;
}

void AppLovinManager::OnInterstitialDisplayFailed() {
    if (_showing != Showing::Interstitial) {
        LoadInterstitial();
        return;
    }
    AppMetricaEvents::SendVideoAdsStarted(AdType::Interstitial, AdPlacement::InterstitialAfterLevel, false);
    EndFullScreen();
    // Published on failure too, so a flow waiting for the ad to end goes on.
    engine::EventHub::Instance().Publish(InGameEvents::OnInterstitialAdsCompleted);
    _adCanceled = true;
    LoadInterstitial();
}

void AppLovinManager::OnInterstitialHidden() {
    // A close of a show that has already ended (or never began) is not a second ending.
    if (_showing != Showing::Interstitial) return;
    if (!_adClicked && !_adCanceled) {
        // Must stay ahead of EndFullScreen, since ReportWatch takes the ad type from _showing.
        AppMetricaEvents::SendVideoAdsStarted(AdType::Interstitial, AdPlacement::InterstitialAfterLevel, true);
        ReportWatch(VideoAdsWatchResult::Watched, true);
    }
    EndFullScreen();
    // Subscribers run after time and sound are restored and _showing is cleared.
    engine::EventHub::Instance().Publish(InGameEvents::OnInterstitialAdsCompleted);
    LoadInterstitial();
    // Moves the pause to start at the close: an ad shown at 100 s and closed at 130 s holds the
    // next back until 175 s, not 145 s.
    _lastTimeAdWatched = static_cast<float>(UnscaledNow());
}

// --- rewarded ------------------------------------------------------------------------------

bool AppLovinManager::IsRewardAdReady() const {
    engine::Advertising& ads = engine::Services::Advertising();
    // AdButton polls this; the unit is only asked about once the SDK is initialised.
    return ads.IsInitialized() && ads.IsRewardedReady(Settings().RewardedAdUnitId);
}

bool AppLovinManager::ShowRewardedAd(const std::string& adPlacement, bool needLevelInformation, bool needPrevLevel) {
    (void)needPrevLevel;
    if (_showing != Showing::None || !IsRewardAdReady()) {
        AppMetricaEvents::SendVideoAdsAvailable(AdType::Rewarded, adPlacement, false);
        return false;
    }
    // Stored only after the check above, so a request refused during a show cannot change the
    // placement that the running show reports.
    _lastRewardedAdPlacement = adPlacement;
    AppMetricaEvents::SendVideoAdsAvailable(AdType::Rewarded, adPlacement, true);
    _adClicked = false;
    _adCanceled = false;
    _rewardCollected = false;
    _lastTimeAdWatched = static_cast<float>(UnscaledNow());
    _needLevelInformation = needLevelInformation;
    BeginFullScreen(Showing::Rewarded);
    // The result arrives later through the handlers, which use the stored placement and flags.
    engine::Services::Advertising().ShowRewarded(Settings().RewardedAdUnitId, _lastRewardedAdPlacement);
    return true;
}

void AppLovinManager::OnRewardedLoaded() {
    _rewardedAdRetryAttempt = 0;
    _rewardedRetryAt = -1;
}

void AppLovinManager::OnRewardedLoadFailed() {
    _rewardedAdRetryAttempt += 1;
    _rewardedRetryAt = GameNow() + RetryDelay(_rewardedAdRetryAttempt);
}

void AppLovinManager::OnRewardedClicked() {
    // A click settles the reported result but not the reward, which OnRewardReceived can still
    // pay.
    if (_showing != Showing::Rewarded || _adClicked) return;
    AppMetricaEvents::SendVideoAdsStarted(AdType::Rewarded, _lastRewardedAdPlacement, true);
    ReportWatch(VideoAdsWatchResult::Clicked, _needLevelInformation);
    _adClicked = true;
}

void AppLovinManager::OnRewardReceived() {
    // Paid once per show, only while the show is on screen and has not failed.
    if (_showing != Showing::Rewarded || _rewardCollected || _adCanceled) return;
    // Set before publishing, so a repeated grant, even from inside a subscriber, pays nothing.
    _rewardCollected = true;
    engine::EventHub::Instance().Publish(InGameEvents::OnRewardAdDisplayedAndRewarded, _lastRewardedAdPlacement);
}

void AppLovinManager::OnRewardedDisplayFailed() {
    // A failure with no rewarded show running only leads to a fresh load; nothing is reported or
    // restored.
    if (_showing != Showing::Rewarded) {
        LoadRewardedAd();
        return;
    }
    AppMetricaEvents::SendVideoAdsStarted(AdType::Rewarded, _lastRewardedAdPlacement, false);
    EndFullScreen();
    // The same closing event as after a normal show, but without OnRewardAdDisplayedAndRewarded
    // before it, which is how listeners can tell that nothing was earned.
    engine::EventHub::Instance().Publish(InGameEvents::OnRewardAdDisplayed, _lastRewardedAdPlacement);
    _adCanceled = true;
    LoadRewardedAd();
}

void AppLovinManager::OnRewardedHidden() {
    if (_showing != Showing::Rewarded) return;
    if (!_adClicked) {
        AppMetricaEvents::SendVideoAdsStarted(AdType::Rewarded, _lastRewardedAdPlacement, true);
        // The reward has to arrive before the close to count as watched; closing earlier reports
        // canceled, and a grant after the close is ignored.
        ReportWatch(_rewardCollected ? VideoAdsWatchResult::Watched : VideoAdsWatchResult::Canceled,
                    _needLevelInformation);
    }
    EndFullScreen();
    // Sent for every close, so a watched video produces two events: first the reward, then this
    // one.
    engine::EventHub::Instance().Publish(InGameEvents::OnRewardAdDisplayed, _lastRewardedAdPlacement);
    LoadRewardedAd();
    _lastTimeAdWatched = static_cast<float>(UnscaledNow());
}

void AppLovinManager::ReportWatch(const std::string& result, bool withLevelInformation) const {
    // Has to be called before EndFullScreen: with _showing back at None, a rewarded video would be
    // reported as an interstitial.
    const AdType type = _showing == Showing::Rewarded ? AdType::Rewarded : AdType::Interstitial;
    const std::string placement = type == AdType::Rewarded ? _lastRewardedAdPlacement
                                                           : std::string(AdPlacement::InterstitialAfterLevel);
    // Interstitials always ask for the level details; for a rewarded video the caller of
    // ShowRewardedAd decides.
    if (!withLevelInformation) {
        AppMetricaEvents::SendVideoAdsWatch(type, placement, result);
        return;
    }
    const auto p = LevelParameters();
    AppMetricaEvents::SendVideoAdsWatch(type, placement, result, p.LevelNumber, p.LevelCount, p.LevelName, p.LevelLoop,
                                        p.LevelType);
}

}  // namespace Plumwick::AppLovin
