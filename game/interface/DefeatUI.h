#pragma once
// The screen after a lost level: the level's name, the offer to skip the level for a video
// (paying half the level's reward), and the way back to the main menu, which comes after a
// short delay while the skip is offered.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/events/EventHub.h"
#include "engine/services/Localization.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane::InGame {

namespace UI {
class AdButton;
}

class DefeatUI : public ViewPanel {
public:
    static constexpr const char* Placement = "reward_skip_level";

    static DefeatUI* Create(engine::RectTransform* parent);

    // Half the level's reward; an exact half goes to the even neighbour (5 pays 2, 15 pays 8).
    static int SkipReward(int levelReward);

    // Pays `reward` coins with the flying coins from a screen point (set by the interface).
    std::function<void(int reward, engine::Vec2 fromScreen)> PayOut;
    // The skip offer exists; without it the continue button is there at once.
    bool EnableSkip = true;
    float DelayBeforeContinueButton = 2.5f;
    float EndParticlesDelay = 2.0f;

    void ShowUI() override;
    void HideUI(bool force = false) override;
    // The skip button: a rewarded video, then half the reward and the next level.
    void OnSkipLevel();
    // The continue button: back to the menu, the level lost.
    void OnBackToMainMenu();

    int Reward() const { return _reward; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRewarded(const std::string& placement);
    void RefreshSkipText();
    engine::Routine ShowContinueLater();
    engine::Routine SkipAfterPayout();

    engine::Ref<engine::Text> _levelName;
    engine::Ref<UI::AdButton> _skipLevelButton;
    engine::Ref<engine::Text> _skipLevelText;
    engine::Ref<engine::Button> _continueButton;
    bool _backButtonClicked = false;
    bool _skipPaid = false;
    int _reward = 0;
    engine::SubscriptionId _rewardedSubscription = 0;
    engine::SubscriptionId _displayedSubscription = 0;
    engine::Localization::SubscriptionId _languageSubscription = 0;
};

}  // namespace Korvane::InGame
