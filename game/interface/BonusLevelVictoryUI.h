#pragma once
// The bonus level's result: the gold gathered and one claim button that pays it with the
// flying coins; then the game flow finishes the level as won.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane::InGame::UI {

class BonusLevelVictoryUI : public ViewPanel {
public:
    static BonusLevelVictoryUI* Create(engine::RectTransform* parent);

    std::function<void(int reward, engine::Vec2 fromScreen)> PayOut;
    float EndParticlesDelay = 2.0f;

    void ShowUI() override;
    void HideUI(bool force = false) override;
    bool IsShown() const override { return _shown; }
    void OnClaimReward();
    int Reward() const { return _reward; }

private:
    engine::Routine CloseAfterPayout();

    engine::Ref<engine::Text> _rewardText;
    engine::Ref<engine::Button> _claimButton;
    bool _claimRewardClicked = false;
    int _reward = 0;
    bool _shown = false;
};

}  // namespace Korvane::InGame::UI
