#pragma once
// The screen after a won level: the level's name, its coin reward, and the offer to multiply
// the reward by watching a video. The multiplier grows each time the player declines (up to
// 5) and falls back to 2 once a video is watched; the tutorial level only has a claim button.
// The coins are paid through the flying coins and, after a short wait, the game flow takes over.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/events/EventHub.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane::InGame::UI {

class AdButton;

class VictoryUI : public ViewPanel {
public:
    static constexpr const char* Placement = "reward_after_level";
    static constexpr int MaxRewardMultiplier = 5;
    // The no-thanks button comes this long after the screen, fading in over NoThanksFade.
    static constexpr float NoThanksDelay = 1.5f;
    static constexpr float NoThanksFade = 0.5f;
    static constexpr float ButtonsFadeOut = 0.3f;

    static VictoryUI* Create(engine::RectTransform* parent);

    // Pays `reward` coins with the flying coins from a screen point (set by the interface).
    std::function<void(int reward, engine::Vec2 fromScreen)> PayOut;
    // Wait between paying and closing.
    float EndParticlesDelay = 2.0f;

    void ShowUI() override;
    void HideUI(bool force = false) override;
    // The video button: a rewarded video for the multiplied reward.
    void OnClaimRewardForAd();
    // The no-thanks button and the tutorial's claim button: the plain reward.
    void OnClaimRewardUI();

    bool ClaimUnderWay() const { return _claimRewardClicked; }
    int Reward() const { return _reward; }
    int CurrentRewardMultiplier() const { return _currentRewardMultiplier; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRewarded(const std::string& placement);
    void FadeOutOffers();
    void Pay(int coins);
    engine::Routine ShowNoThanksLater();
    engine::Routine CloseAfterPayout();

    engine::Ref<engine::Text> _levelName;
    engine::Ref<engine::Text> _rewardText;
    engine::Ref<AdButton> _rewardForAdsButton;
    engine::Ref<engine::Text> _claimRewardText;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<engine::Button> _claimWithoutAdsButton;
    bool _claimRewardClicked = false;
    int _reward = 0;
    int _currentRewardMultiplier = 2;
    bool _tutorial = false;
    engine::SubscriptionId _rewardedSubscription = 0;
    engine::SubscriptionId _displayedSubscription = 0;
};

}  // namespace Korvane::InGame::UI
