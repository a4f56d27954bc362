/*
 * Runs the shop's paid random unlock and its coins-for-a-video button. UnlockRandom takes the
 * price and starts a routine that moves a highlight over the shuffled locked skins, slowing as its
 * curve dictates; the card lit when time runs out goes to Win, which unlocks, reports and equips
 * it. The price is remembered until the skin is unlocked, so OnDisable can refund an unfinished
 * draw. A draw and a pending video exclude each other, and the button delays are deadlines on the
 * scene clock.
 */
#include "game/progress/HelmetSkinDraw.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "game/ads_analytics/AppMetricaEvents.h"
#include "game/common/ArrayExtensions.h"
#include "game/common/InGameEvents.h"
#include "game/device/SoundNames.h"
#include "game/progress/HelmetSkins.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame {

using Data::HelmetSkins;
using Data::PlayerData;

namespace {

void Call(const std::function<void(int)>& hook, int skinId) {
    if (hook) hook(skinId);
}

}  // namespace

double HelmetSkinDraw::Now() const { return scene().time().time; }

int HelmetSkinDraw::HighlightedSkin() const {
    // The highlight is -1 before a draw's first step, which gives 0 here. It is not reset when a
    // draw ends, so afterwards this still names the winner.
    if (_highlight < 0 || static_cast<std::size_t>(_highlight) >= _candidates.size()) return 0;
    return _candidates[static_cast<std::size_t>(_highlight)];
}

bool HelmetSkinDraw::UnlockRandom(SkinRarity page, const std::vector<int>& shownSkinIds) {
    // All refusals come before the money is touched, so false means that nothing was changed or
    // charged.
    if (_drawRunning || _videoPending) return false;
    const int price = PriceOf(page);
    PlayerData& data = PlayerData::Instance();
    if (data.Money < price) return false;
    std::vector<int> candidates = HelmetSkins::LockedOf(shownSkinIds);
    if (candidates.empty()) return false;

    // Paid now, saved only with the skin: a run that ends here changes nothing on disk.
    data.Money -= price;
    engine::EventHub::Instance().Publish(InGameEvents::OnCoinsUIUpdated);
    _drawRunning = true;
    _drawPrice = price;

    // With one skin left there is nothing to draw, so it is won within this call, without the card
    // hooks of the highlight show.
    if (candidates.size() == 1) {
        _candidates = candidates;
        _highlight = 0;
        HelmetSkins::Unlock(candidates.front());
        // Cleared as soon as the skin is unlocked; a refund after this point would give both the
        // skin and the coins.
        _drawPrice = 0;
        OnSelectSkin(candidates.front());
        _lastWonSkin = candidates.front();
        ReportUnlock(candidates.front());
        _drawRunning = false;
        return true;
    }
    _drawRoutine = StartRoutine(DrawRoutine(std::move(candidates)));
    return true;
}

// Takes the list by value so that the coroutine owns it while suspended; a reference to the
// caller's vector would dangle.
engine::Routine HelmetSkinDraw::DrawRoutine(std::vector<int> candidates) {
    for (int id : candidates) Call(Cards.PrepareToUnlock, id);
    // The number of steps follows from the timing, so the chance lies in this shuffle. With 3
    // candidates and 14 steps the highlight ends on index 13 % 3 = 1, and the second shuffled skin
    // wins.
    Plumwick::Base::ArrayExtensions::Shuffle(candidates, engine::Random::Shared());
    // Kept in a member so that HighlightedSkin and OnDisable can reach the cards while the routine
    // waits.
    _candidates = std::move(candidates);
    _highlight = -1;
    const double start = Now();
    while (Now() < start + DrawDuration) {
        int previous = _highlight;
        // Starting from -1, the first step lands on index 0; with three cards it then goes 1, 2, 0
        // and so on.
        _highlight = (_highlight + 1) % static_cast<int>(_candidates.size());
        if (previous >= 0) Call(Cards.UnselectForUnlock, _candidates[static_cast<std::size_t>(previous)]);
        Call(Cards.SelectForUnlock, _candidates[static_cast<std::size_t>(_highlight)]);
        float elapsed = static_cast<float>(Now() - start);
        float pace = UnlockRandomSelectionSpeed.Evaluate(elapsed / DrawDuration);
        // The curve's value is clamped, so the wait stays between the two step times: 0 gives the
        // fastest step, 1 the slowest. The time is tested only after the wait, so the last lit
        // card gets its full wait before it wins.
        co_await engine::WaitForSeconds{engine::math::Lerp(FastestStep, SlowestStep, engine::math::Clamp01(pace))};
    }
    // Forgotten before Win runs its hooks, so that an OnDisable caused by one of them does not
    // stop the routine it is running in.
    _drawRoutine = 0;
    Win(_candidates[static_cast<std::size_t>(_highlight)]);
}

// "skin_unlock" for a skin just won.
void HelmetSkinDraw::ReportUnlock(int skinId) const {
    const auto* info = HelmetSkins::Find(skinId);
    if (!info) return;
    // A hook replaces the built-in event; the unlock is not reported twice.
    if (SkinUnlockAnalytics) SkinUnlockAnalytics(info->Id(), info->SkinName(), info->Rarity());
    else AppMetricas::AppMetricaEvents::SendSkinUnlockEvent(info->Id(), info->SkinName(), info->Rarity());
}

void HelmetSkinDraw::Win(int skinId) {
    HelmetSkins::Unlock(skinId);
    _drawPrice = 0;
    _lastWonSkin = skinId;
    ReportUnlock(skinId);
    for (int id : _candidates) Call(Cards.UnprepareToUnlock, id);
    // Each step has already unselected the card before it, so only the winner is still lit.
    Call(Cards.UnselectForUnlock, skinId);
    OnSelectSkin(skinId);
    _drawRunning = false;
}

void HelmetSkinDraw::OnSelectSkin(int skinId) {
    // Equipping needs an unlocked skin, so callers must unlock first, as UnlockRandom and Win do.
    if (!HelmetSkins::IsUnlocked(skinId)) return;
    HelmetSkins::Equip(skinId);
    Call(Cards.Equipped, skinId);
}

bool HelmetSkinDraw::OnAddCoinsButton() {
    if (_drawRunning) return false;
    // Pending only when the hook accepts the request; otherwise draws would stay refused with no
    // video to end the wait.
    if (ShowRewardedVideo && ShowRewardedVideo(AddCoinsPlacement)) _videoPending = true;
    // The later deadline wins, so a press cannot shorten a block that is already running: one
    // until 12 s stays when this gives 11 s.
    _addButtonBlockedUntil = std::max(_addButtonBlockedUntil, Now() + DisableAddButtonInterval);
    return true;
}

bool HelmetSkinDraw::AddCoinsButtonBlocked() const { return Now() < _addButtonBlockedUntil; }

bool HelmetSkinDraw::CoinsInFlight() const { return Now() < _coinsFlyingUntil; }

void HelmetSkinDraw::OnRewardAdDisplayed(const std::string& placement) {
    if (placement == AddCoinsPlacement) _videoPending = false;
}

void HelmetSkinDraw::OnRewardAdDisplayedAndRewarded(const std::string& placement) {
    if (placement != AddCoinsPlacement) return;
    // A reward also means the video is over, even if its "displayed" report went astray.
    _videoPending = false;
    engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Reward);
    // With a hook set, the amount is only passed on; the balance is neither changed nor saved
    // here.
    if (StartCoinAnimation) {
        StartCoinAnimation(AddCoinsCount);
    } else {
        PlayerData& data = PlayerData::Instance();
        data.Money += AddCoinsCount;
        data.Save();
        engine::EventHub::Instance().Publish(InGameEvents::OnCoinsUIUpdated);
    }
    // Set with or without an animation, and the button stays blocked at least as long.
    _coinsFlyingUntil = Now() + CoinsFlightTime;
    _addButtonBlockedUntil = std::max(_addButtonBlockedUntil, _coinsFlyingUntil);
}

void HelmetSkinDraw::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    // The handlers capture this object, so OnDisable has to unsubscribe them before it goes away.
    _displayedSubscription = hub.Subscribe(InGameEvents::OnRewardAdDisplayed,
                                           [this](std::string placement) { OnRewardAdDisplayed(placement); });
    _rewardedSubscription = hub.Subscribe(InGameEvents::OnRewardAdDisplayedAndRewarded,
                                          [this](std::string placement) { OnRewardAdDisplayedAndRewarded(placement); });
}

void HelmetSkinDraw::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    hub.Unsubscribe(_displayedSubscription);
    hub.Unsubscribe(_rewardedSubscription);
    _displayedSubscription = _rewardedSubscription = 0;
    if (_drawRunning) {
        // The shop went away mid-draw: no skin was won, so the coins go back.
        if (_drawRoutine) StopRoutine(_drawRoutine);
        _drawRoutine = 0;
        for (int id : _candidates) {
            Call(Cards.UnselectForUnlock, id);
            Call(Cards.UnprepareToUnlock, id);
        }
        // This is 0 when the skin was already unlocked, so a completed win is never refunded.
        PlayerData::Instance().Money += _drawPrice;
        _drawPrice = 0;
        _drawRunning = false;
        engine::EventHub::Instance().Publish(InGameEvents::OnCoinsUIUpdated);
    }
    // A video still out when the shop closes cannot reward this shop any more.
    _videoPending = false;
}

}  // namespace Korvane::InGame
