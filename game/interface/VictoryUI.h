#pragma once
// The screen after a won level: the level's name, its coin reward and the claim button.
// Claiming pays the reward through the flying coins and, after a short wait, hands back to
// the game flow. (The video that multiplies the reward plugs in here.)
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane::InGame::UI {

class VictoryUI : public ViewPanel {
public:
    static VictoryUI* Create(engine::RectTransform* parent);

    // Pays `reward` coins with the flying coins from a screen point (set by the interface).
    std::function<void(int reward, engine::Vec2 fromScreen)> PayOut;
    // Wait between paying and closing.
    float EndParticlesDelay = 2.0f;

    void ShowUI() override;
    void HideUI(bool force = false) override;
    void OnClaimRewardUI();
    bool ClaimUnderWay() const { return _claimRewardClicked; }
    int Reward() const { return _reward; }

private:
    engine::Routine ClaimAndClose();

    engine::Ref<engine::Text> _levelName;
    engine::Ref<engine::Text> _rewardText;
    engine::Ref<engine::RectTransform> _claimButton;
    bool _claimRewardClicked = false;
    int _reward = 0;
};

}  // namespace Korvane::InGame::UI
