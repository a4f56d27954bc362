#pragma once
// The bonus level's timer: a bar at the top of the screen that fills as the level's time runs out.
#include "engine/core/Object.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
class Slider;
}  // namespace engine

namespace Korvane::InGame::UI {

class BonusLevelTimerView : public ViewPanel {
public:
    static BonusLevelTimerView* Create(engine::RectTransform* parent);

    void ShowUI() override;
    void HideUI(bool force = false) override;
    bool IsShown() const override { return _shown; }
    float Value() const;

protected:
    void Update() override;

private:
    engine::Ref<engine::Slider> _progressionSlider;
    bool _shown = false;
};

}  // namespace Korvane::InGame::UI
