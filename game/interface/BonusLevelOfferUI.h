#pragma once
// The main menu's offer of a bonus level: watch a video and play a timed level that pays
// the gold gathered, or let it go (that choice comes after a second).
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/events/EventHub.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace Korvane::InGame::UI {

class AdButton;

class BonusLevelOfferUI : public ViewPanel {
public:
    static constexpr const char* Placement = "reward_bonus_level";
    static constexpr float LoseItDelay = 1.0f;
    static constexpr float StartDelay = 0.5f;

    static BonusLevelOfferUI* Create(engine::RectTransform* parent);

    void ShowUI() override;
    void HideUI(bool force = false) override;
    bool IsShown() const override { return _shown; }
    void OnStartLevelButton();
    void OnLoseIt();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnVideoClosed(const std::string& placement);
    engine::Routine ShowLoseItLater();
    engine::Routine StartLevelLater();

    engine::Ref<AdButton> _startLevelButton;
    engine::Ref<engine::Button> _loseItButton;
    bool _startLevelButtonClicked = false;
    bool _shown = false;
    bool _rewarded = false;
    engine::SubscriptionId _rewardedSubscription = 0;
    engine::SubscriptionId _displayedSubscription = 0;
};

}  // namespace Korvane::InGame::UI
