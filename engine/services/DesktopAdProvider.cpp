/*
 * Simulates an advertising SDK with a small state machine for each of two units, index 0 for
 * interstitials and 1 for rewarded ads. A load moves its unit from Empty through Loading to Ready
 * or back to Empty, and a show holds it in Showing until EndShow empties it. Timers compare
 * against the clock value from the latest Tick, so nothing advances between ticks. Outcomes are
 * queued as closures that capture this provider, and Tick runs them after it has updated the
 * state.
 */
#include "engine/services/DesktopAdProvider.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by the enum's numeric value, so the order must match AdForcedMode, and the loop bound in
// ParseAdForcedMode must match the number of names.
constexpr std::string_view kModeNames[] = {"none", "always_fill", "never_fill", "fail_to_display", "close_early"};
}

std::string_view AdForcedModeName(AdForcedMode mode) { return kModeNames[static_cast<int>(mode)]; }

std::optional<AdForcedMode> ParseAdForcedMode(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (kModeNames[i] == name) return static_cast<AdForcedMode>(i);
    return std::nullopt;
}

DesktopAdProvider::DesktopAdProvider(DesktopAdSettings settings, std::uint64_t seed)
    : Settings(settings), _random(seed) {}

void DesktopAdProvider::Initialize(const std::string&, std::function<void(const AdSdkConfiguration&)> onInitialized) {
    _onInitialized = std::move(onInitialized);
    Post([this] {
        _initialized = true;
        // Consent is read on delivery, so a change to Settings before the next tick still counts.
        if (auto callback = std::move(_onInitialized)) callback(AdSdkConfiguration{Settings.ConsentApplies});
    });
}

bool DesktopAdProvider::WillFill() {
    // Every forced mode but never_fill needs an ad to act on, so it fills every load.
    if (Settings.ForcedMode == AdForcedMode::NeverFill) return false;
    if (Settings.ForcedMode != AdForcedMode::None) return true;
    if (Settings.FillRate >= 1.0f) return true;
    if (Settings.FillRate <= 0.0f) return false;
    // Only rates strictly between 0 and 1 draw a number, so forced modes and the extremes leave
    // the seeded sequence where it was.
    return _random.Value() < Settings.FillRate;
}

void DesktopAdProvider::Load(int unit, const std::string&) {
    Unit& u = _units[unit];
    // One ad per unit: a load while one is loading, loaded or on screen changes nothing.
    if (u.state != State::Empty) return;
    u.state = State::Loading;
    // The outcome is fixed at the request; changing the settings during the delay does not alter
    // it.
    u.willFill = WillFill();
    // Requested at 10 s with a delay of 1, the load settles on the first tick at or after 11 s. A
    // zero or negative delay still needs a tick.
    u.loadDoneAt = _now + std::max(0.0f, Settings.LoadDelaySeconds);
}

void DesktopAdProvider::Show(int unit, const std::string&, const std::string& placement) {
    Unit& u = _units[unit];
    if (u.state != State::Ready || _show || Settings.ForcedMode == AdForcedMode::FailToDisplay) {
        // An ad that could not be shown is spent all the same, as with a real SDK.
        if (u.state == State::Ready) u.state = State::Empty;
        Post([this, unit] {
            if (auto& h = _units[unit].handlers.DisplayFailed) h("the ad could not be displayed");
        });
        return;
    }
    u.state = State::Showing;
    HouseAdShow show;
    show.Kind = unit == 1 ? HouseAdKind::Rewarded : HouseAdKind::Interstitial;
    show.Placement = placement;
    show.StartedAt = _now;
    show.CountdownSeconds =
        std::max(0.0f, unit == 1 ? Settings.RewardedCountdownSeconds : Settings.InterstitialCountdownSeconds);
    _show = show;
    Post([this, unit] {
        if (auto& h = _units[unit].handlers.Displayed) h();
    });
}

float DesktopAdProvider::CountdownLeft() const {
    if (!_show) return 0;
    // Started at 20 with a countdown of 5, an ad has 1.5 left at 23.5. The times are subtracted as
    // doubles before narrowing, which keeps precision when the clock is large.
    return std::max(0.0f, _show->CountdownSeconds - static_cast<float>(_now - _show->StartedAt));
}

bool DesktopAdProvider::Close() {
    if (!CanClose()) return false;
    EndShow();
    return true;
}

void DesktopAdProvider::Click() {
    if (!_show) return;
    const int unit = ShowingUnit();
    Post([this, unit] {
        if (auto& h = _units[unit].handlers.Clicked) h();
    });
}

void DesktopAdProvider::EndShow() {
    // Read the unit before the reset: with no show, ShowingUnit returns 0, and a rewarded ad's
    // Hidden would go to the interstitial handlers.
    const int unit = ShowingUnit();
    _units[unit].state = State::Empty;
    _show.reset();
    Post([this, unit] {
        if (auto& h = _units[unit].handlers.Hidden) h();
    });
}

void DesktopAdProvider::CreateBanner(const std::string&, BannerPosition position, Color background) {
    _bannerCreated = true;
    _bannerPosition = position;
    _bannerBackground = background;
}

void DesktopAdProvider::ShowBanner(const std::string&) { _bannerShown = true; }
void DesktopAdProvider::HideBanner(const std::string&) { _bannerShown = false; }

void DesktopAdProvider::Tick(double unscaledSeconds) {
    // The clock never runs backwards; an earlier time leaves it unchanged.
    _now = std::max(_now, unscaledSeconds);
    for (int i = 0; i < 2; ++i) {
        Unit& u = _units[i];
        if (u.state != State::Loading || _now < u.loadDoneAt) continue;
        u.state = u.willFill ? State::Ready : State::Empty;
        if (u.willFill) {
            Post([this, i] {
                if (auto& h = _units[i].handlers.Loaded) h();
            });
        } else {
            Post([this, i] {
                if (auto& h = _units[i].handlers.LoadFailed) h("no fill");
            });
        }
    }
    if (_show) {
        const float elapsed = static_cast<float>(_now - _show->StartedAt);
        if (_show->Kind == HouseAdKind::Rewarded && !_show->RewardEarned && elapsed >= _show->CountdownSeconds &&
            Settings.ForcedMode != AdForcedMode::CloseEarly) {
            // Marks the reward as granted, so later ticks with the ad still open do not grant it
            // again.
            _show->RewardEarned = true;
            Post([this] {
                if (auto& h = _units[1].handlers.RewardGranted) h();
            });
        }
        // Half the countdown caps the delay: with a setting of 1, a 15-second ad closes after 1
        // second, but a 1-second ad after 0.5.
        if (Settings.ForcedMode == AdForcedMode::CloseEarly &&
            elapsed >= std::min(Settings.CloseEarlySeconds, _show->CountdownSeconds * 0.5f))
            EndShow();
    }
    // Handlers may ask for more (a reload after a close); what they post waits for the next tick.
    std::vector<std::function<void()>> due;
    // Swapping first keeps the loop valid, since a handler that posts would otherwise grow the
    // vector being walked. Outcomes queued earlier in this tick are still delivered now.
    due.swap(_posted);
    for (auto& notification : due) notification();
}

}  // namespace engine
