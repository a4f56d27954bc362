#pragma once
// The match's restart button (top right), shown a few seconds into a normal level by the
// match driver: plays the same level again from its start.
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame {

class RestartButtonUI : public ViewPanel {
public:
    static RestartButtonUI* Create(engine::RectTransform* parent);

    void ShowUI() override;
    void HideUI(bool force = false) override;
    // Shown from the match driver's point of view: set at once by ShowUI, not after the animation.
    bool IsShown() const override { return _shown; }
    bool IsShowed() const { return _shown; }
    void OnRestartButton();

private:
    bool _shown = false;
};

}  // namespace Korvane::InGame
