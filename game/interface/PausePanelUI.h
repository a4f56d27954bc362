#pragma once
// The match's pause: sound and vibration switches, back to the battle, or back to the main
// menu. While it is open the match stands still.
#include "engine/services/Localization.h"
#include "game/interface/SettingsToggles.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame::UI {

class PausePanelUI : public ViewPanel {
public:
    static PausePanelUI* Create(engine::RectTransform* parent);

    void ShowUI() override { ShowView(); }
    void HideUI(bool force = false) override;
    void ShowView();
    void ExitView();
    void GoToMainMenu();
    SettingsToggles& Toggles() { return _toggles; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    SettingsToggles _toggles;
    engine::Localization::SubscriptionId _language = 0;
};

}  // namespace Korvane::InGame::UI
