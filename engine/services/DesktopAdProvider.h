#pragma once
// House ads for the desktop: every path a real SDK can take, made real in the game window.
// Loads take a while and fill at a set rate, a shown ad stays on screen with a countdown
// until the player closes it (after the countdown) or clicks it, and a rewarded ad earns its
// reward only when its countdown runs out. A forced mode makes scripts and tests certain of
// the outcome. Timers run on the unscaled clock handed to Tick, so an ad counts down while
// the game behind it is frozen.
//
// The provider only keeps the state; a game component draws CurrentShow() and the banner
// and passes the player's close and click back (Close, Click).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/services/Advertising.h"

namespace engine {

enum class AdForcedMode { None, AlwaysFill, NeverFill, FailToDisplay, CloseEarly };

// "none", "always_fill", "never_fill", "fail_to_display", "close_early".
std::string_view AdForcedModeName(AdForcedMode mode);
std::optional<AdForcedMode> ParseAdForcedMode(std::string_view name);

struct DesktopAdSettings {
    bool ConsentApplies = true;     // the SDK asks for the consent dialog
    float FillRate = 1.0f;          // share of loads that get an ad (0..1)
    float LoadDelaySeconds = 1.0f;  // from a load request to its outcome
    float InterstitialCountdownSeconds = 5.0f;
    float RewardedCountdownSeconds = 15.0f;
    AdForcedMode ForcedMode = AdForcedMode::None;  // any but none and never_fill fills every load
    float CloseEarlySeconds = 1.0f;                // close_early: the ad closes itself this long after it appeared
};

enum class HouseAdKind { Interstitial, Rewarded };

// The full-screen ad on screen.
struct HouseAdShow {
    HouseAdKind Kind = HouseAdKind::Interstitial;
    std::string Placement;  // empty for interstitials
    double StartedAt = 0;   // unscaled seconds
    float CountdownSeconds = 0;
    bool RewardEarned = false;  // rewarded: the countdown has run out
};

class DesktopAdProvider : public Advertising {
public:
    explicit DesktopAdProvider(DesktopAdSettings settings = {}, std::uint64_t seed = 1);

    void Initialize(const std::string& sdkKey, std::function<void(const AdSdkConfiguration&)> onInitialized) override;
    bool IsInitialized() const override { return _initialized; }
    void SetHasUserConsent(bool consent) override { _consent = consent; }

    void SetInterstitialHandlers(AdUnitHandlers handlers) override { _units[0].handlers = std::move(handlers); }
    void LoadInterstitial(const std::string& adUnitId) override { Load(0, adUnitId); }
    bool IsInterstitialReady(const std::string&) const override { return _units[0].state == State::Ready; }
    void ShowInterstitial(const std::string& adUnitId) override { Show(0, adUnitId, {}); }

    void SetRewardedHandlers(AdUnitHandlers handlers) override { _units[1].handlers = std::move(handlers); }
    void LoadRewarded(const std::string& adUnitId) override { Load(1, adUnitId); }
    bool IsRewardedReady(const std::string&) const override { return _units[1].state == State::Ready; }
    void ShowRewarded(const std::string& adUnitId, const std::string& placement) override {
        Show(1, adUnitId, placement);
    }

    void CreateBanner(const std::string& adUnitId, BannerPosition position, Color background) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void DismissFullScreen() override {
        if (_show) EndShow();
    }
    void Tick(double unscaledSeconds) override;

    // --- what the house-ad view draws and what the player does --------------------------
    const HouseAdShow* CurrentShow() const { return _show ? &*_show : nullptr; }
    // Seconds left on the countdown of the ad on screen (0 when none or over).
    float CountdownLeft() const;
    // The close button is offered once the countdown is over.
    bool CanClose() const { return _show && CountdownLeft() <= 0; }
    // The player's close; refused (false) before the countdown is over.
    bool Close();
    // The player's tap on the ad's picture.
    void Click();

    bool BannerVisible() const {
        return _bannerCreated && _bannerShown && Settings.ForcedMode != AdForcedMode::NeverFill;
    }
    Color BannerBackground() const { return _bannerBackground; }
    BannerPosition BannerAt() const { return _bannerPosition; }
    bool UserConsent() const { return _consent; }
    double Now() const { return _now; }

    DesktopAdSettings Settings;

private:
    enum class State { Empty, Loading, Ready, Showing };
    struct Unit {
        AdUnitHandlers handlers;
        State state = State::Empty;
        double loadDoneAt = 0;
        bool willFill = false;
    };
    void Load(int unit, const std::string& adUnitId);
    void Show(int unit, const std::string& adUnitId, const std::string& placement);
    void EndShow();
    bool WillFill();
    // Notifications wait for the next tick, so no caller hears of an outcome mid-call.
    void Post(std::function<void()> notification) { _posted.push_back(std::move(notification)); }
    int ShowingUnit() const { return _show && _show->Kind == HouseAdKind::Rewarded ? 1 : 0; }

    engine::Random _random;
    Unit _units[2];
    std::optional<HouseAdShow> _show;
    std::vector<std::function<void()>> _posted;
    std::function<void(const AdSdkConfiguration&)> _onInitialized;
    bool _initialized = false;
    bool _consent = false;
    bool _bannerCreated = false;
    bool _bannerShown = false;
    BannerPosition _bannerPosition = BannerPosition::BottomCenter;
    Color _bannerBackground{1, 1, 1, 1};
    double _now = 0;
};

}  // namespace engine
