#pragma once
// The helmet shop's rules: the random draw that wins a locked skin for coins, equipping an
// owned skin, and coins for a rewarded video. The shop screen owns this component, hands
// it the skins of the open page and shows what it asks for through the card hooks.
//
// Draw: the price of the page (Common or Epic) buys one of the page's locked skins. With one
// candidate it is won at once; with more, a highlight runs over the shuffled candidates for
// three seconds, slowing down along the pacing curve, and the one it stops on is won. The
// profile is saved only once the skin is unlocked; a draw cut short gives the coins back.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/events/EventHub.h"
#include "game/battle/PlayerHelmetSkinInformation.h"

namespace Korvane::InGame {

class HelmetSkinDraw : public engine::Component {
public:
    static constexpr float DrawDuration = 3.0f;       // seconds of highlight steps
    static constexpr float FastestStep = 0.1f;        // wait after a step at the start of the curve
    static constexpr float SlowestStep = 0.4f;        // ... and at its end
    static constexpr float CoinsFlightTime = 1.5f;    // coins of a video flying to the counter
    static constexpr float PreparedCardScale = 1.1f;  // candidate cards during a draw
    static constexpr const char* AddCoinsPlacement = "reward_add_coins";

    // Shop settings.
    int SkinCost = 1000;
    int EpicSkinCost = 2000;
    int AddCoinsCount = 200;
    float DisableAddButtonInterval = 1.5f;
    // Draw progress (0..1) to step pacing (0 = fastest, 1 = slowest).
    engine::AnimationCurve UnlockRandomSelectionSpeed = engine::AnimationCurve::Linear(0, 0, 1, 1);

    // Card effects of the shop screen; unset ones do nothing.
    struct CardHooks {
        std::function<void(int skinId)> PrepareToUnlock;    // enlarge a candidate
        std::function<void(int skinId)> UnprepareToUnlock;  // back to normal size
        std::function<void(int skinId)> SelectForUnlock;    // show the highlight border
        std::function<void(int skinId)> UnselectForUnlock;  // hide it
        std::function<void(int skinId)> Equipped;           // mark the worn skin's card selected
    };
    CardHooks Cards;

    // Parts wired later; unset hooks do nothing (the coin payout falls back to crediting at once).
    // The analytics "skin_unlock" event; unset, AppMetricaEvents::SendSkinUnlockEvent reports it.
    std::function<void(int skinId, const std::string& skinName, SkinRarity rarity)> SkinUnlockAnalytics;
    // Asks for a rewarded video with the placement (with level information, without the
    // previous level); true when it starts.
    std::function<bool(const std::string& placement)> ShowRewardedVideo;
    // The coin payout animation; it credits the coins and saves when the first coin lands.
    std::function<void(int coins)> StartCoinAnimation;

    int PriceOf(SkinRarity page) const { return page == SkinRarity::Epic ? EpicSkinCost : SkinCost; }

    // Starts a draw over the locked skins among `shownSkinIds` (the open page's cards, in
    // page order). Refused while a draw runs or a video is pending; ends at once without
    // charging when the coins are short or nothing is left to win. True when coins were paid.
    bool UnlockRandom(SkinRarity page, const std::vector<int>& shownSkinIds);
    bool DrawRunning() const { return _drawRunning; }
    // The skin the highlight is on during a draw (0 before the first step).
    int HighlightedSkin() const;
    // The last skin won by a draw (0 before any).
    int LastWonSkin() const { return _lastWonSkin; }

    // Wears an owned skin; an unowned one is ignored.
    void OnSelectSkin(int skinId);

    // Coins for a rewarded video. Refused while a draw runs.
    bool OnAddCoinsButton();
    bool VideoPending() const { return _videoPending; }
    // The video button stays disabled for a while after each press and while coins fly.
    bool AddCoinsButtonBlocked() const;
    // While coins fly, page switches and leaving the shop are refused.
    bool CoinsInFlight() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DrawRoutine(std::vector<int> candidates);
    void Win(int skinId);
    void ReportUnlock(int skinId) const;
    void OnRewardAdDisplayed(const std::string& placement);
    void OnRewardAdDisplayedAndRewarded(const std::string& placement);
    double Now() const;

    bool _drawRunning = false;
    int _drawPrice = 0;  // coins taken by the running draw and not yet turned into a skin
    std::vector<int> _candidates;
    int _highlight = -1;
    int _lastWonSkin = 0;
    engine::RoutineId _drawRoutine = 0;
    bool _videoPending = false;
    double _addButtonBlockedUntil = -1.0;
    double _coinsFlyingUntil = -1.0;
    engine::SubscriptionId _displayedSubscription = 0;
    engine::SubscriptionId _rewardedSubscription = 0;
};

}  // namespace Korvane::InGame
