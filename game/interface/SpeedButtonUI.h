#pragma once
// The match's speed button (top left, beside the pause button): switches the match between
// normal speed and double speed, free. Double speed plays two of the same fixed steps per
// frame (engine::Time::stepsPerFrame), so a match ends the same way at either speed, in half
// the wall time. Back to normal speed as soon as the match is over or left; a paused match
// stays paused at either speed.
#include "engine/services/Localization.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane::InGame {

class SpeedButtonUI : public ViewPanel {
public:
    static constexpr int NormalSteps = 1;
    static constexpr int FastSteps = 2;

    static SpeedButtonUI* Create(engine::RectTransform* parent);

    void ShowUI() override;
    void HideUI(bool force = false) override;
    // The tap: normal to double speed and back, while a match is being played.
    void OnSpeedButton();
    // The fixed steps a frame plays right now (1 or 2).
    int Steps() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetSteps(int steps);
    void RefreshCaption();

    engine::Ref<engine::Text> _caption;
    engine::Localization::SubscriptionId _language = 0;
};

}  // namespace Korvane::InGame
