#pragma once
// The screen after a lost level: the level's name and the way back to the main menu.
// (The video that skips the level plugs in here.)
#include "engine/core/Object.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane::InGame {

class DefeatUI : public ViewPanel {
public:
    static DefeatUI* Create(engine::RectTransform* parent);

    void ShowUI() override;
    void HideUI(bool force = false) override;
    void OnBackToMainMenu();

private:
    engine::Ref<engine::Text> _levelName;
    bool _backButtonClicked = false;
};

}  // namespace Korvane::InGame
